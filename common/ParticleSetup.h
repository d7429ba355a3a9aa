#pragma once
// The celebration layer: a small burst with a sparkle where a tool has just
// finished its work, and a full-screen burst with a cheer when a whole phase
// is complete. ResetParticle books one celebration after a delay; its kind
// and place are read when the timer fires, so booking again before then
// replaces the pending one. A scene keeps several of these layers when it
// needs several celebrations pending at once.
//
// Each celebration adds a new particle system; a finished one stays in the
// layer until the scene goes, and costs nothing per frame meanwhile (the
// engine neither updates nor draws a finished, empty system).
#include "engine/core/Math.h"
#include "engine/scene/Layer.h"

class ParticleSetup : public eng::Layer {
public:
    static constexpr const char* kToolCompleteParticles = "toolComplete123.plist";
    static constexpr const char* kPhaseCompleteParticles = "PhaseCompleteParticle.plist";
    static constexpr const char* kToolCompleteSound = "sparkle.mp3";
    static constexpr const char* kPhaseCompleteSound = "particle 2.mp3";
    static constexpr int kToolCompleteZ = 10000;
    static constexpr int kPhaseCompleteZ = 100000;

    static ParticleSetup* create();
    bool init() override;
    const char* className() const override { return "ParticleSetup"; }

    // Books a celebration `delay` seconds from now: phase complete when
    // `phaseComplete`, else a tool-complete burst at `position` (design points).
    void ResetParticle(bool phaseComplete, const eng::Vec2& position, float delay);
    // Plays the booked celebration. A phase-complete one first silences every
    // effect that is playing (the scene's voices), then cheers.
    void ResetTimer(float dt = 0);

    // They only note where the finger is; nothing is consumed.
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

private:
    void noteTouch(const std::vector<eng::Touch*>& touches);

    eng::Vec2 location_;
    bool phaseComplete_ = false;  // kind of the booked celebration
    eng::Vec2 position_;          // where a tool-complete burst goes
};
