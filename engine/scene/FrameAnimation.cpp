/*
 * Animation collects frames that hold their own texture references, and Animate maps an action's
 * progress onto them. startWithTarget() notes the sprite's picture, update() swaps pictures as
 * progress moves on, and stop() may put the noted one back. The Animate retains its Animation
 * throughout.
 */
#include "engine/scene/FrameAnimation.h"

#include <algorithm>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace eng {

Animation* Animation::create() {
    Animation* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::create(const std::vector<std::string>& files, float delayPerFrame) {
    Animation* a = create();
    for (const std::string& f : files) a->addFrameWithFile(f);
    a->setDelayPerUnit(delayPerFrame);
    return a;
}

Animation* Animation::createWithTextures(const std::vector<Texture*>& textures, float delayPerFrame) {
    Animation* a = create();
    for (Texture* t : textures) a->addFrameWithTexture(t);
    a->setDelayPerUnit(delayPerFrame);
    return a;
}

void Animation::addFrameWithFile(const std::string& file) {
    frames_.push_back({RefPtr<Texture>(TextureCache::instance().addImage(file)), file});
}

void Animation::addFrameWithTexture(Texture* tex) {
    // A null here adds no frame and so shortens the animation, while a missing file keeps its slot
    // and its time.
    if (!tex) return;
    frames_.push_back({RefPtr<Texture>(tex), tex->fileName()});
}

Animate* Animate::create(Animation* animation) {
    Animate* a = new Animate();
    if (!a->initWithAnimation(animation)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation || animation->getFrames().empty()) return false;
    // Retained before the old one is released, so passing the current animation again cannot
    // destroy it.
    animation->retain();
    if (animation_) animation_->release();
    animation_ = animation;
    return initWithDuration(animation->getDuration());
}

Animate::~Animate() {
    if (animation_) animation_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // On a target that is no sprite this is null, and update() and stop() then touch no picture.
    sprite_ = dynamic_cast<Sprite*>(target);
    shown_ = -1;
    if (sprite_) {
        originalTexture_ = RefPtr<Texture>(sprite_->getTexture());
        originalRect_ = sprite_->getTextureRect();
        originalFile_ = sprite_->getFileName();
    }
}

void Animate::update(float t) {
    if (!sprite_) return;
    const auto& frames = animation_->getFrames();
    const int n = static_cast<int>(frames.size());
    // With 4 frames, t = 0.5 gives frame 2; t = 1 gives 4, which is clamped to the last frame, 3.
    int i = std::clamp(static_cast<int>(t * static_cast<float>(n)), 0, n - 1);
    // shown_ starts at -1, so the first update sets a picture; later ones do so only when the
    // frame changes.
    if (i == shown_) return;
    shown_ = i;
    sprite_->setDisplayFrame(frames[static_cast<size_t>(i)].texture.get(), frames[static_cast<size_t>(i)].file);
}

void Animate::stop() {
    if (sprite_ && animation_->getRestoreOriginalFrame()) {
        sprite_->setDisplayFrame(originalTexture_.get(), originalFile_);
        if (originalTexture_) sprite_->setTextureRect(originalRect_);
    }
    // Once cleared, a second stop() restores nothing.
    sprite_ = nullptr;
    originalTexture_.reset();
    ActionInterval::stop();
}

}  // namespace eng
