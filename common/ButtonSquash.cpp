/*
 * Builds the button press animation, 0.75 s long in total; it ends at scale 1 whatever the
 * button's scale was before.
 */
#include "common/ButtonSquash.h"

#include "engine/actions/Actions.h"

eng::FiniteTimeAction* buttonSquash() {
    using eng::ScaleTo;
    return eng::Sequence::create(ScaleTo::create(0.15f, 0.95f, 1.0f), ScaleTo::create(0.15f, 1.0f, 0.95f),
                                 ScaleTo::create(0.15f, 0.95f, 1.0f), ScaleTo::create(0.15f, 1.0f, 0.95f),
                                 ScaleTo::create(0.15f, 1.0f, 1.0f));
}
