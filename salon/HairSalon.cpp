/*
 * Starts the baby's salon by passing its settings to initActivity.
 */
#include "salon/HairSalon.h"

bool HairSalon::init() { return initActivity({1, 2, "ph4_i-pad_bg.png", "DZDU_hairSaloonBabby"}); }
