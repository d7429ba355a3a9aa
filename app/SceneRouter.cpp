/*
 * Maps scene ids to factories and builds scenes on request. Start-up fills the table through
 * registerScene, makeScene calls the entry, and the last result is remembered so that a scene
 * pointer can be traced back to its id.
 */
#include "app/SceneRouter.h"

#include <array>

#include "engine/core/Log.h"

namespace {

// Relies on DressUp being the last id; the names below must follow the enum's order.
constexpr size_t kSceneCount = static_cast<size_t>(SceneId::DressUp) + 1;

constexpr std::array<const char*, kSceneCount> kSceneNames = {
    "Splash", "Main", "ActivitySelection", "CharacterSelection", "MummySalon", "BabySalon", "Spa", "MakeUp", "DressUp",
};

std::array<SceneFactory, kSceneCount>& factories() {
    // Starts with every entry null, which makeScene takes as not registered.
    static std::array<SceneFactory, kSceneCount> table{};
    return table;
}

size_t indexOf(SceneId id) { return static_cast<size_t>(id); }

struct Made {
    SceneId id = SceneId::Splash;
    const eng::Scene* scene = nullptr;  // compared, never used
};
Made& lastMade() {
    static Made made;
    return made;
}

}  // namespace

void registerScene(SceneId id, SceneFactory factory) {
    if (indexOf(id) >= kSceneCount) return;
    factories()[indexOf(id)] = factory;
}

eng::Scene* makeScene(SceneId id) {
    SceneFactory f = indexOf(id) < kSceneCount ? factories()[indexOf(id)] : nullptr;
    if (!f) {
        eng::log("no scene registered for %s", sceneIdName(id));
        return nullptr;
    }
    eng::Scene* scene = f();
    // A null from the factory is recorded too, but idOfLastMadeScene rejects null before
    // comparing.
    lastMade() = {id, scene};
    return scene;
}

bool idOfLastMadeScene(const eng::Scene* scene, SceneId& id) {
    if (!scene || lastMade().scene != scene) return false;
    id = lastMade().id;
    return true;
}

const char* sceneIdName(SceneId id) { return indexOf(id) < kSceneCount ? kSceneNames[indexOf(id)] : "unknown scene"; }
