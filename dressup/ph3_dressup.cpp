#include "dressup/ph3_dressup.h"

bool ph3_dressup::init() { return initActivity({4, 0, "phase3_i-pad_bg.png", "DZDU_dressUpView"}); }
