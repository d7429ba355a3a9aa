#pragma once
// The frame every scene class of the game shares: a touch-enabled layer with
// a static scene() factory, create(), delayed input (key_true, setTouchOn,
// touch_true), the view squeeze (ScaleMyView, ScaleMyView_Init) and the ways
// of changing scene (go to a scene; next / previous activity).
//
//   class MainScreen : public SceneFrame<MainScreen> { bool init() override; ... };
//   MainScreen::scene()   // a new scene holding a new MainScreen
#include "app/ActivityChain.h"
#include "app/Globals.h"
#include "app/SceneRouter.h"
#include "common/ButtonSquash.h"
#include "common/PanelHost.h"
#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
class Menu;
class FiniteTimeAction;
class Sprite;
}  // namespace eng
class SettingPanal;

// Length of the round-fade for ordinary scene changes.
inline constexpr float kSceneChangeDuration = 1.5f;

class GameLayer : public eng::Layer {
public:
    // Input switched on by one-shot schedules a few seconds after init.
    void key_true(float dt = 0);    // the back key
    void setTouchOn(float dt = 0);  // touches
    void touch_true(float dt = 0);  // touches

    // View squeeze. ScaleMyView_Init applies the current value at once;
    // ScaleMyView (every frame) animates a value the host has just sent.
    void ScaleMyView_Init();
    void ScaleMyView(float dt = 0);

    // Back key off and the pending input switches dropped: the layer is on
    // its way out (a back key during the transition must not change scene again).
    void stopInput();
    // The scene starts leaving: input off, and everything it still had
    // pending in its whole tree stops (timers, actions, so the voice
    // sequences, flights, celebrations and completions still to come), so
    // nothing of it sounds over the scene that comes in. The particle systems
    // keep emitting: the scene stays in view while the iris closes. Whatever
    // the way out starts after this (the pressed button's squash) runs on.
    // Once per scene; the ways out of the frame call it first.
    void startLeaving();
    bool isLeaving() const { return leaving_; }
    // A scene on its way out takes no more input, whatever sent it away:
    // a way out that did not call startLeaving gets it here.
    void onExitTransitionDidStart() override;

    // Five 0.15 s scale-to steps: (0.95, 1), (1, 0.95), (0.95, 1), (1, 0.95), (1, 1).
    static eng::FiniteTimeAction* buttonSquash();

protected:
    // Schedules ScaleMyView on every frame.
    void scheduleViewSqueeze();
    // Drops the pending one-shot switches of touches and the back key.
    void stopPendingInput();

public:
    // Replaces the running scene with a new `target` through the round-fade
    // (nothing happens when no scene is registered for it).
    static void replaceWithRoundFade(SceneId target, float duration = kSceneChangeDuration);

protected:
    // "Go to" a scene: the scene starts leaving, every sound effect stopped,
    // then the round-fade to a new `target`.
    void goToScene(SceneId target, float duration = kSceneChangeDuration);
    // Next / previous activity, the common form: the scene starts leaving
    // (which stops the pressed button's and the layer's actions too); every
    // sound effect stopped; the button sound; the button's menu stops taking
    // touches; the button squash; the round-fade to `target`.
    void changeActivity(eng::Node* pressed, eng::Menu* menu, SceneId target);

private:
    bool leaving_ = false;
};

// The common frame of the activity scenes: the opening (the scene's row of
// the activity chain, app/ActivityChain.h: its level, its room, its settings
// panel; touches on, the view squeeze, the back key after 3 s, the analytics
// hit), its next and previous arrows' targets, and the back key to the
// activity selection. It is the panel's host: a scene overrides the PanelHost
// calls to hand the panel its previous-button menu and its controls for the
// share picture.
class ActivityLayer : public GameLayer, public PanelHost {
public:
    void keyBackClicked() override;
    // The panel's menu button takes the scene away.
    void panelLeavesScene() override { startLeaving(); }
    eng::Sprite* background() const { return background_; }
    SettingPanal* settingPanel() const { return panel_; }

protected:
    // `postsItsOwnHit`: the scene posts its analytics hit itself, at the end of its init.
    bool initActivity(SceneId scene, bool postsItsOwnHit = false);
    // The settings panel comes in the scene after the components that share
    // its z-order (the celebrations, the hints): it draws over them.
    void raisePanel();
    // The next / previous activity of the chain (changeActivity with the
    // chain's target); nothing when the scene has none that way.
    void goToNextActivity(eng::Node* pressed, eng::Menu* menu);
    void goToPreviousActivity(eng::Node* pressed, eng::Menu* menu);

private:
    eng::Sprite* background_ = nullptr;
    SettingPanal* panel_ = nullptr;
    const ActivityScene* activity_ = nullptr;
};

template <class T, class Base = GameLayer>
class SceneFrame : public Base {
public:
    // A new scene whose only child is a new layer of this class.
    static eng::Scene* scene() {
        eng::Scene* s = eng::Scene::create();
        if (T* layer = T::create()) s->addChild(layer);
        return s;
    }
    // A new layer (auto-released) after init(); null when init() fails.
    static T* create() { return eng::createAuto<T>(); }
};
