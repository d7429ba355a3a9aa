#pragma once
// The director: one running scene, scene replacement (taking effect at the
// start of the next frame), the frame loop, the design space and the mapping
// of window pixels to design points.
//
// One frame: main-thread queue, pending scene change, scheduler tick, action
// step, draw, release pool.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Scene;
class Renderer;
class Scheduler;
class ActionManager;
class TouchDispatcher;
struct Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Director {
public:
    static Director& instance();

    // --- scenes
    // Both hand the scene over (a `scene` trace event names it); it takes the
    // stage at the start of the next frame. Handing over a transition names
    // its incoming scene.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const;
    // The scene waiting for the next frame, if any.
    Scene* getNextScene() const;
    // A finished transition hands its incoming scene over this way: no
    // second `scene` event, and the scene (already on stage) is not entered again.
    void handOver(Scene* scene);
    bool isInTransition() const;
    // The name the trace uses for a scene: the class of its layer (the first
    // child with a class name), else the scene's own class, else its kind.
    static std::string sceneName(Scene* scene);
    // Releases the running scene and everything pending (program exit, tests).
    void reset();

    // --- services of the frame loop
    Scheduler& getScheduler();
    ActionManager& getActionManager();
    TouchDispatcher& getTouchDispatcher();
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const { return renderer_; }

    // --- geometry: the design space (1024 × 768 by default) is stretched to
    // the window in both directions (aspect not kept, no borders).
    void setDesignSize(const Size& s) { designSize_ = s; }
    const Size& getWinSize() const { return designSize_; }
    void setFramePixels(int w, int h) { frameW_ = w; frameH_ = h; }
    int getFramePixelsW() const { return frameW_; }
    int getFramePixelsH() const { return frameH_; }
    // Window pixel (origin top-left, y down) to design point (origin bottom-left, y up).
    Vec2 convertToGL(const Vec2& pixel) const;
    // Design rectangle to window pixels for glScissor (origin bottom-left).
    Rect designToPixels(const Rect& r) const;

    // --- the frame loop
    // Runs one frame, dt seconds after the previous one (draws only when a
    // renderer is set). The frame's time is getTotalTime() before the call.
    // Frame k (counting from 0) runs at game time getTotalTime() = k · dt;
    // the time advances when the frame is over, so input fed between frames
    // is stamped with the coming frame's time.
    //
    // A frame whose picture would be the one already on the screen is not
    // drawn (the scene is walked, its quads compared with those of the last
    // frame drawn): the host then neither swaps nor presents, and waits.
    // The clock, the timers, the actions and the trace run the same either way.
    void mainLoop(float dt);
    // Draws the running scene in full, whatever was drawn before.
    void drawScene();
    // Draws the running scene only when its picture differs from the one on
    // the screen (or a full frame was asked for); true when it drew.
    bool drawSceneIfChanged();
    // Frames drawn to the screen since the start: a host that sees it
    // unchanged after a frame leaves the screen as it is (no swap).
    unsigned getDrawnFrameCount() const { return drawnFrames_; }
    // The next frame is drawn in full even if nothing in the scene changed:
    // the window's pixels were lost or uncovered, a screenshot is due.
    void requestFullFrame() { fullFrameWanted_ = true; }
    // The last frame's picture differed from the one drawn before it (a
    // frame drawn in full on request may not have).
    bool lastFrameChanged() const { return lastFrameChanged_; }
    double getTotalTime() const { return totalTime_; }
    unsigned getFrameCount() const { return frames_; }

    // --- input from the host
    void handleTouch(TouchPhase phase, int id, const Vec2& designPoint);
    // True when a layer took it.
    bool handleBackKey();
    // Cancels the touches in progress (Application does it when the app goes
    // to the background, as a phone's system does).
    void cancelTouches();

    // Seconds per frame the host should aim for (1/60 by default).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds > 0 ? seconds : animationInterval_; }
    double getAnimationInterval() const { return animationInterval_; }
    // The frame-statistics display (frame rate, draw calls) is requested on or off.
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // The frame loop runs only while animating (the app in the background stops it).
    void stopAnimation() { animating_ = false; }
    // The first frame after (re)starting has no elapsed time: timers and
    // actions created before it start counting from that frame.
    void startAnimation() { animating_ = true; nextDeltaZero_ = true; }
    bool isAnimating() const { return animating_; }
    // Time passes while the loop is stopped: the host still advances the clock.
    void advanceStoppedClock(float dt) { totalTime_ += dt; }

    // Losing the GL context (a phone's surface destroyed, a page's WebGL
    // context lost, a driver reset): every GL object is forgotten, never
    // deleted, and nothing is drawn while it lasts; the game goes on.
    void graphicsLost();
    // A new GL context is current: the renderer's shaders and buffers are
    // made again, textures reload from their sources when next drawn, and
    // every render texture is painted as it was. False (and the renderer
    // stays without a context) when the shaders cannot be made.
    bool graphicsRestored();
    bool isGraphicsLost() const { return graphicsLost_; }
    // Counts the restores: whatever was drawn with a smaller number is gone
    // (the whole screen must be drawn again, nothing on it can be kept).
    unsigned graphicsGeneration() const { return graphicsGeneration_; }

    // Ends the program at the end of this frame (desktop back key on the main screen).
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

private:
    Director();
    ~Director();
    void setNextScene();
    void announce(Scene* scene);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    Renderer* renderer_ = nullptr;
    Size designSize_{1024, 768};
    int frameW_ = 1024, frameH_ = 768;
    double totalTime_ = 0;
    unsigned frames_ = 0;
    unsigned drawnFrames_ = 0;
    bool fullFrameWanted_ = true;
    bool lastFrameChanged_ = true;
    bool ending_ = false;
    bool animating_ = true;
    bool nextDeltaZero_ = true;
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool graphicsLost_ = false;
    unsigned graphicsGeneration_ = 0;
};

}  // namespace eng
