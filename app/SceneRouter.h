#pragma once
// The one way to change scene: every scene of the game has an id, and each
// scene folder registers its own factories at start-up (menus/Register.h,
// salon/Register.h, ...). Frames, components and buttons ask for a scene by
// id, so app/ and common/ never need a particular scene's header.
namespace eng {
class Scene;
}

enum class SceneId { Splash, Main, ActivitySelection, CharacterSelection, MummySalon, BabySalon, Spa, MakeUp, DressUp };

using SceneFactory = eng::Scene* (*)();

// Registering an id again replaces its factory (a second start-up call is harmless).
void registerScene(SceneId id, SceneFactory factory);

// A new scene for `id`; null (with one log line) when nothing registered it.
eng::Scene* makeScene(SceneId id);

// The id of `scene` if it is the scene makeScene made last (the one the game
// shows or is about to); false otherwise. Compares the pointer only.
bool idOfLastMadeScene(const eng::Scene* scene, SceneId& id);

// The id's name, for log lines ("ActivitySelection", ...).
const char* sceneIdName(SceneId id);
