#include "common/SoundAction.h"

#include "engine/platform/Sound.h"

SoundAction* SoundAction::create(float duration, const std::string& file) {
    return eng::createAuto<SoundAction>(file, duration);
}

bool SoundAction::init(const std::string& file, float duration) {
    if (!initWithDuration(duration)) return false;
    file_ = file;
    return true;
}

void SoundAction::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    id_ = eng::audio().playEffect(file_, false);
    playing_ = true;
}

void SoundAction::stop() {
    ActionInterval::stop();
    // A sequence stops its step and the action manager then stops the finished
    // sequence's parts again: the effect is cut once.
    if (!playing_) return;
    playing_ = false;
    eng::audio().stopEffect(id_);
}

SoundAction* SoundAction::reverse() const { return create(duration(), getFileName()); }

SoundAction* SoundAction::clone() const { return create(duration(), getFileName()); }
