#pragma once
// Scene transitions.
//
// A transition is a temporary scene handed to the director like any other
// (the `scene` trace event names its incoming scene). When it takes the stage
// it holds the outgoing scene (the one running until then) and the incoming
// one; both stay on stage, drawn outgoing first, for the transition's length.
// No touches are dispatched meanwhile (the back key is).
//
// Writing one: override startTransition() (or onEnter(), calling the base's
// first: both scenes enter) to run actions on the scenes or on children of the
// transition, call hideOutShowIn() at the half-way point if the effect has
// one, and finish() at the end. A subclass always ends itself; only a plain
// TransitionScene made by TransitionScene::create() waits for its duration
// and finishes on its own. finish() hands the incoming scene to the
// director quietly (no second `scene` event); it becomes the running scene at
// the start of the next frame, without being entered a second time, and gets
// onEnterTransitionDidFinish() then. The outgoing scene leaves the stage and
// is released at that moment.
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    // Tag for the picture or overlay a transition lays over the scenes.
    static constexpr int kSceneFadeTag = 0x7ADEFADE;


    static TransitionScene* create(float duration, Scene* incoming);
    bool initWithDuration(float duration, Scene* incoming);
    const char* typeName() const override { return "TransitionScene"; }
    TransitionScene* asTransition() override { return this; }

    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    // The director gives the transition the scene it replaces just before
    // the transition enters.
    void setOutScene(Scene* outgoing);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& r, const AffineTransform& parentToWorld) override;

    // The step between the halves: outgoing hidden, incoming shown.
    void hideOutShowIn();
    // Ends the transition (once; later calls do nothing).
    virtual void finish();

    ~TransitionScene() override;

protected:
    // Starts the effect, at the end of onEnter(). Nothing by default.
    virtual void startTransition() {}
    // true: the incoming scene draws above the outgoing one.
    virtual bool isInSceneOnTop() const { return true; }
    void dumpChildren(std::string& out) const override;

    Scene* in_ = nullptr;   // retained
    Scene* out_ = nullptr;  // retained
    float duration_ = 0;
    bool finished_ = false;
    bool waitsForDuration_ = false;  // a plain transition: finishes on a timer
};

// Fades to a colour over the first half, swaps the scenes, and fades back
// from the colour over the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* incoming, const Color3B& color = Color3B{0, 0, 0});
    bool initWithDuration(float duration, Scene* incoming, const Color3B& color);
    const char* typeName() const override { return "TransitionFade"; }
    // The overlay whose opacity makes the fade (tests look at it).
    LayerColor* overlay() const { return overlay_; }

protected:
    void startTransition() override;
    Color3B color_{0, 0, 0};
    LayerColor* overlay_ = nullptr;  // a child of the transition
};

}  // namespace eng
