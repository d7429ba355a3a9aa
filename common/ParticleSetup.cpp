/*
 * Turns a booking into one sound and one new particle system: ResetParticle keeps the kind and
 * place in members and starts a one-shot timer, and ResetTimer reads them when it fires. The touch
 * handlers only update location_, which the celebrations do not use.
 */
#include "common/ParticleSetup.h"

#include "engine/platform/Sound.h"
#include "engine/scene/ParticleSystem.h"

using namespace eng;

ParticleSetup* ParticleSetup::create() { return createAuto<ParticleSetup>(); }

bool ParticleSetup::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ParticleSetup::ResetParticle(bool phaseComplete, const Vec2& position, float delay) {
    phaseComplete_ = phaseComplete;
    position_ = position;
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetTimer(float) {
    if (!phaseComplete_) {
        audio().playEffect(kToolCompleteSound);
        ParticleSystem* burst = ParticleSystem::create(kToolCompleteParticles);
        burst->setScale(1.0f);
        burst->setPosition(position_);
        addChild(burst, kToolCompleteZ);
        burst->resetSystem();
        return;
    }
    // Silencing comes first, because the other order would cut off the cheer as well.
    audio().stopAllEffects();
    audio().playEffect(kPhaseCompleteSound);
    // It stays where its property list puts it.
    ParticleSystem* burst = ParticleSystem::create(kPhaseCompleteParticles);
    burst->setScale(1.0f);
    // The higher z-order draws this burst over tool bursts still in the layer.
    addChild(burst, kPhaseCompleteZ);
}

void ParticleSetup::noteTouch(const std::vector<Touch*>& touches) {
    // An empty touch list leaves the last noted place unchanged.
    if (!touches.empty()) location_ = convertToNodeSpace(touches.front()->getLocation());
}

void ParticleSetup::onTouchesBegan(const std::vector<Touch*>& touches) { noteTouch(touches); }
void ParticleSetup::onTouchesMoved(const std::vector<Touch*>& touches) { noteTouch(touches); }
void ParticleSetup::onTouchesEnded(const std::vector<Touch*>& touches) { noteTouch(touches); }
