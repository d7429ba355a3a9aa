#pragma once
// Particle systems in the common particle property-list format (the keys of
// the usual particle editors). Loading places the system at
// (sourcePositionx, sourcePositiony); emission runs from the node's update
// while it is on stage. Random numbers come from the game's random source, so
// a run is repeatable by its seed.
//
// Emitter types: 0 gravity (speed, angle, gravity, radial and tangential
// acceleration), 1 radius (particles circle the emitter from maxRadius to
// minRadius at rotatePerSecond). Particles that are emitted stay where they
// were emitted when the system moves afterwards.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

class PlistValue;

struct ParticleConfig {
    // Most particles one system holds; a file asking for more gets this many
    // (the game's own files ask for a few hundred).
    static constexpr int kMaxParticles = 10000;
    int maxParticles = 0;
    float duration = -1;  // seconds of emission; -1 = forever
    int emitterType = 0;  // 0 gravity, 1 radius
    int positionType = 0; // 0 free (emitted particles stay put), 1/2 move with the system
    float angle = 0, angleVariance = 0;
    float life = 0, lifeVariance = 0;
    float startSize = 0, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;  // -1: keep the start size
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    Color4F startColor{0, 0, 0, 0}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{0, 0, 0, 0}, finishColorVariance{0, 0, 0, 0};
    Vec2 sourcePosition, sourcePositionVariance;
    BlendFunc blend = kBlendPremultiplied;  // as the file gives it
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0, tangentialAccel = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;
    // Radius mode.
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    std::string textureFileName;

    // Reads every key it knows from a particle dictionary (missing keys keep
    // their defaults).
    static ParticleConfig fromPlist(const PlistValue& dict);
};

class ParticleSystem : public Node {
public:
    // Never null: a missing or broken file gives an empty system (one log line).
    static ParticleSystem* create(const std::string& plistFile);
    // From a configuration and a texture (null draws nothing).
    static ParticleSystem* createWithConfig(const ParticleConfig& cfg, Texture* tex);
    const char* typeName() const override { return "ParticleSystem"; }

    // Restart: emission starts again from the beginning (live particles go).
    void resetSystem();
    // Ends emission; the live particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    // Stopped with no particle left. A finished system costs nothing per
    // frame: it is neither updated nor drawn until it is restarted.
    bool isFinished() const { return !active_ && particles_.empty(); }
    size_t getParticleCount() const { return particles_.size(); }
    // Removes the system from its parent once it has stopped and the last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    const ParticleConfig& config() const { return cfg_; }
    ParticleConfig& config() { return cfg_; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* tex) { texture_ = RefPtr<Texture>(tex); }
    float getEmissionRate() const { return emissionRate_; }

    // A live particle, in the system's own space.
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void update(float dt) override;
    void visit(Renderer& r, const AffineTransform& parentToWorld) override;
    using Node::visit;
    void draw(Renderer& r, const AffineTransform& nodeToWorld) override;

protected:
    const char* dumpTextureName() const override {
        return cfg_.textureFileName.empty() ? nullptr : cfg_.textureFileName.c_str();
    }
    void dumpExtraFields(JsonObject& o) const override;

private:
    void setup(const ParticleConfig& cfg, Texture* tex);
    void addParticle();

    ParticleConfig cfg_;
    RefPtr<Texture> texture_;
    std::string file_;
    std::vector<Particle> particles_;
    std::vector<Quad> quads_;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = false;
    bool autoRemove_ = false;
};

}  // namespace eng
