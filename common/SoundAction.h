#pragma once
// A sound effect tied to an action's lifetime: the effect starts when the
// action starts and is cut when the action stops, which the engine does when
// the duration is over, when a sequence moves on to its next step, and when
// the target's actions are stopped. A sound shorter than the duration ends by
// itself and the action waits out its time. It changes nothing on its target,
// so it can stand anywhere in sequences and spawns:
//
//   sprite->runAction(Sequence::create(DelayTime::create(1.0f),
//                                      SoundAction::create(2.6f, "sparkle.mp3"), nullptr));
//
// Muted effects (effects switch off) still run for the full duration.
#include <cstdint>
#include <string>

#include "engine/actions/Action.h"

class SoundAction : public eng::ActionInterval {
public:
    // Autoreleased; `duration` in seconds, `file` a sound resource name.
    static SoundAction* create(float duration, const std::string& file);
    static SoundAction* create(const std::string& file, float duration) { return create(duration, file); }

    virtual bool init(const std::string& file, float duration);
    // Plays the effect once (not looped) and keeps its id.
    void startWithTarget(eng::Node* target) override;
    // Cuts the effect that this run started.
    void stop() override;
    // Both give a new action with the same file and duration.
    virtual SoundAction* reverse() const;
    virtual SoundAction* clone() const;

    virtual const std::string& getFileName() const { return file_; }
    // The id of the effect this action started; 0 before it first started.
    virtual uint32_t getID() const { return id_; }

private:
    std::string file_;
    uint32_t id_ = 0;
    bool playing_ = false;  // started and not yet stopped
};
