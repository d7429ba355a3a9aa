#pragma once
// Frame animations: a list of pictures shown one after another on a sprite,
// each for the same delay. `Animate` is the action that plays one.
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/Texture.h"

namespace eng {

class Sprite;

class Animation : public Ref {
public:
    struct Frame {
        RefPtr<Texture> texture;  // null when the picture is missing
        std::string file;
    };

    // Autoreleased. Missing pictures stay in the list (the sprite shows
    // nothing while on them) and log one line each.
    static Animation* create(const std::vector<std::string>& files, float delayPerFrame);
    static Animation* createWithTextures(const std::vector<Texture*>& textures, float delayPerFrame);
    static Animation* create();

    void addFrameWithFile(const std::string& file);
    void addFrameWithTexture(Texture* tex);
    const std::vector<Frame>& getFrames() const { return frames_; }
    void setDelayPerUnit(float d) { delay_ = d > 0 ? d : 0; }
    float getDelayPerUnit() const { return delay_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }
    // Puts the sprite's picture back when the animation stops.
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }

private:
    std::vector<Frame> frames_;
    float delay_ = 0;
    bool restore_ = false;
};

// Plays an animation on a sprite: frame i shows from i · delay on; the last
// frame stays when it ends (unless the animation restores the original).
class Animate : public ActionInterval {
public:
    // Null for a null or empty animation.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return animation_; }

private:
    Animation* animation_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
    RefPtr<Texture> originalTexture_;
    Rect originalRect_;
    std::string originalFile_;
};

}  // namespace eng
