#include "makeup/Ph2_MakeUpView.h"

bool Ph2_MakeUpView::init() { return initActivity({3, 0, "ph2_i_pad_bg.png", "DZDU_makeUpView"}); }
