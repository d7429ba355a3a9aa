#include "engine/scene/Director.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Ref.h"
#include "engine/core/Trace.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/Transition.h"

#if __has_include("engine/render/Renderer.h")
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#define DZ_HAVE_RENDERER 1
#endif

namespace eng {

struct Director::Impl {
    Scheduler scheduler;
    ActionManager actions;
    TouchDispatcher touches;
    Scene* running = nullptr;  // retained
    Scene* next = nullptr;     // retained; takes over at the start of the next frame
};

Director& Director::instance() {
    // Never destroyed: nodes released during program exit still reach it.
    static Director* d = new Director();
    return *d;
}

Director::Director() : impl_(std::make_unique<Impl>()) {}
Director::~Director() = default;

Scheduler& Director::getScheduler() { return impl_->scheduler; }
ActionManager& Director::getActionManager() { return impl_->actions; }
TouchDispatcher& Director::getTouchDispatcher() { return impl_->touches; }
Scene* Director::getRunningScene() const { return impl_->running; }
Scene* Director::getNextScene() const { return impl_->next; }

std::string Director::sceneName(Scene* scene) {
    if (!scene) return "";
    if (TransitionScene* t = scene->asTransition()) {
        if (t->getInScene()) return sceneName(t->getInScene());
    }
    for (Node* c : scene->getChildren())
        if (const char* cls = c->className()) return cls;
    if (const char* cls = scene->className()) return cls;
    return scene->typeName();
}

void Director::announce(Scene* scene) {
    JsonObject o;
    o.str("name", sceneName(scene));
    traceEvent("scene", o);
}

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    announce(scene);
    handOver(scene);
}

void Director::handOver(Scene* scene) {
    if (!scene || scene == impl_->next) return;
    scene->retain();
    // A scene handed over earlier in this frame never made it to the stage.
    if (impl_->next) impl_->next->release();
    impl_->next = scene;
}

void Director::setNextScene() {
    Scene* incoming = impl_->next;  // stays "next" while the old scene leaves
    Scene* old = impl_->running;
    if (incoming == old) {
        impl_->next = nullptr;
        incoming->release();
        return;
    }
    // Touches in progress end with the scene they began in: the new one
    // never sees the rest of a touch whose start it did not see.
    impl_->touches.forgetTouches();
    TransitionScene* transition = incoming->asTransition();
    if (transition) {
        // The transition takes over the old scene: it holds it and lets it
        // leave the stage when it finishes.
        transition->setOutScene(old);
    } else if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    impl_->next = nullptr;
    impl_->running = incoming;  // the reference taken in handOver
    // The incoming scene of a finished transition is already on stage.
    if (!incoming->isRunning()) incoming->onEnter();
    if (!transition) incoming->onEnterTransitionDidFinish();
    if (old) old->release();
}

void Director::reset() {
    Impl& im = *impl_;
    if (im.next) {
        Scene* n = im.next;
        im.next = nullptr;
        n->release();
    }
    if (Scene* old = im.running) {
        im.running = nullptr;
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
        old->release();
    }
    ReleasePool::instance().drain();
    im.actions.removeAllActions();
    im.scheduler.unscheduleEverything();
    im.touches.clear();
    totalTime_ = 0;
    frames_ = 0;
    fullFrameWanted_ = true;
    ending_ = false;
    nextDeltaZero_ = true;
    Trace::instance().setTime(0);
}

void Director::mainLoop(float dt) {
    Impl& im = *impl_;
    // Frame k runs at game time k · dt; everything it does is stamped so.
    Trace::instance().setTime(totalTime_);
    MainThreadQueue::instance().runPending();
    if (im.next) setNextScene();
    Trace::instance().setTime(totalTime_);
    // Nothing has elapsed yet on the first frame after a start.
    float tick = nextDeltaZero_ ? 0.0f : dt;
    nextDeltaZero_ = false;
    im.scheduler.update(tick);
    im.actions.update(tick);
    if (renderer_ && !graphicsLost_) drawSceneIfChanged();
    ReleasePool::instance().drain();
    flushLog();
    totalTime_ += dt;
    ++frames_;
    // Input fed between frames belongs to the coming frame.
    Trace::instance().setTime(totalTime_);
}

void Director::graphicsLost() {
#ifdef DZ_HAVE_RENDERER
    if (graphicsLost_) return;
    graphicsLost_ = true;
    log("Graphics: the GL context is gone, drawing waits for a new one");
    if (renderer_) renderer_->forgetGL();
    fullFrameWanted_ = true;
    Texture::forgetAllGLNames();
    RenderTexture::forgetAllTargets();
#endif
}

bool Director::graphicsRestored() {
#ifdef DZ_HAVE_RENDERER
    graphicsLost();  // whatever the old context held is gone, if nobody said so yet
    if (renderer_ && !renderer_->init()) {
        log("Graphics: the new GL context cannot draw: %s", renderer_->failure().c_str());
        return false;
    }
    graphicsLost_ = false;
    fullFrameWanted_ = true;
    ++graphicsGeneration_;
    RenderTexture::restoreAllTargets();
    log("Graphics: a new GL context, everything made again");
#endif
    return true;
}

void Director::drawScene() {
#ifdef DZ_HAVE_RENDERER
    if (!renderer_ || graphicsLost_) return;
    renderer_->beginFrame();
    if (impl_->running) impl_->running->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
    ++drawnFrames_;
#endif
}

bool Director::drawSceneIfChanged() {
#ifdef DZ_HAVE_RENDERER
    if (!renderer_ || graphicsLost_) return false;
    if (!renderer_->beginComparison(frameW_, frameH_, designSize_)) return false;
    if (impl_->running) impl_->running->visit(*renderer_, AffineTransform::identity());
    const bool changed = renderer_->endComparison();
    lastFrameChanged_ = changed;
    if (!changed && !fullFrameWanted_) {
        renderer_->dropComparison();
        return false;
    }
    // The frame as the pass wrote it down; the scene is walked again only
    // when the pass could not write it all down.
    if (renderer_->drawComparison(fullFrameWanted_)) ++drawnFrames_;
    else drawScene();
    fullFrameWanted_ = false;
    return true;
#else
    return false;
#endif
}

bool Director::isInTransition() const { return impl_->running && impl_->running->asTransition(); }

void Director::handleTouch(TouchPhase phase, int id, const Vec2& designPoint) {
    // No touches while a transition runs.
    if (isInTransition()) return;
    impl_->touches.dispatchTouch(phase, id, designPoint);
}

bool Director::handleBackKey() { return impl_->touches.dispatchBackKey(); }

void Director::cancelTouches() { impl_->touches.cancelTouches(); }

Vec2 Director::convertToGL(const Vec2& pixel) const {
    float sx = frameW_ > 0 ? designSize_.width / static_cast<float>(frameW_) : 1.0f;
    float sy = frameH_ > 0 ? designSize_.height / static_cast<float>(frameH_) : 1.0f;
    return {pixel.x * sx, designSize_.height - pixel.y * sy};
}

Rect Director::designToPixels(const Rect& r) const {
    float sx = designSize_.width > 0 ? static_cast<float>(frameW_) / designSize_.width : 1.0f;
    float sy = designSize_.height > 0 ? static_cast<float>(frameH_) / designSize_.height : 1.0f;
    return {r.origin.x * sx, r.origin.y * sy, r.size.width * sx, r.size.height * sy};
}

}  // namespace eng
