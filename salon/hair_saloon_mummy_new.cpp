/*
 * Starts the scene by passing one settings record to initActivity and returning its result.
 */
#include "salon/hair_saloon_mummy_new.h"

bool hair_saloon_mummy_new::init() { return initActivity({1, 1, "ph4_i-pad_bg.png", "DZDU_hairSaloonMummy"}); }
