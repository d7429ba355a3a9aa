#pragma once
// One process-wide component pointer (app/Globals.h), held by the scene that
// set it. When the holder goes, the global is cleared, unless another scene
// has set it since: a global never points into a released scene.
//
//   SceneGlobal<LanguageSelection> slot_{lang};     // a member of the popup
//   slot_.set(popup);                               // lang now points at it
template <class T>
class SceneGlobal {
public:
    SceneGlobal() = default;
    explicit SceneGlobal(T*& global) : global_(&global) {}
    SceneGlobal(const SceneGlobal&) = delete;
    SceneGlobal& operator=(const SceneGlobal&) = delete;
    ~SceneGlobal() { reset(); }

    // Points the global at `p` (null clears it).
    void set(T* p) {
        reset();
        if (!global_) return;
        *global_ = p;
        mine_ = p;
    }
    // The same, for a global chosen at run time (an array entry, a scene's slot).
    void set(T*& global, T* p) {
        reset();
        global_ = &global;
        set(p);
    }
    // Clears the global if it still holds what this one set.
    void reset() {
        if (global_ && mine_ && *global_ == mine_) *global_ = nullptr;
        mine_ = nullptr;
    }
    T* get() const { return mine_; }

private:
    T** global_ = nullptr;
    T* mine_ = nullptr;
};
