#include "common/ComplimentGate.h"

#include "engine/scene/Node.h"

namespace {
constexpr const char* kReopenKey = "compliment gate";
}

bool ComplimentGate::pass() {
    if (!open_) return false;
    closeFor(kGap);
    return true;
}

void ComplimentGate::hold() { closeFor(kGap); }

void ComplimentGate::open() {
    if (owner_) owner_->unschedule(kReopenKey);
    open_ = true;
}

void ComplimentGate::closeFor(float seconds) {
    open_ = false;
    if (!owner_) return;
    // A reopening still counting down from an earlier line would open early.
    owner_->unschedule(kReopenKey);
    owner_->scheduleOnce(kReopenKey, [this](float) { open_ = true; }, seconds);
}
