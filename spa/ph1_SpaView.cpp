#include "spa/ph1_SpaView.h"

bool ph1_SpaView::init() { return initActivity({2, 0, "ph2_i_pad_bg.png", "DZDU_spaView"}); }
