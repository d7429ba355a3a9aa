/*
 * Carries calls from Java into the game. Loading the library installs the VM and the JNI host;
 * afterwards the exported functions pass surface, frame, touch and lifecycle calls to eng::hosted,
 * and the AndroidJNI callbacks to the bridge. The application's hooks and the host's folders meet
 * in one registry under a mutex, since they may be set and read on different threads. Hooks and
 * folders have to be in place before the first surface, which starts the application; later
 * surfaces only restore it.
 */
#include "bridge/android/AndroidEntry.h"

#include <jni.h>

#include <mutex>
#include <vector>

#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"
#include "bridge/android/JniHelper.h"
#include "bridge/android/JniHost.h"
#include "engine/core/Log.h"
#include "engine/driver/Hosted.h"

namespace bridge::android {

namespace {
// Function-local: the game registers its hooks while the library loads (a
// static initialiser of its own), perhaps before this file's statics exist.
struct Registry {
    std::mutex mu;
    AppHooks hooks;
    Folders folders;
    // Consulted only when there is no hasView hook. The first surface sets it whatever
    // startApplication returns.
    bool started = false;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

void setAppHooks(AppHooks hooks) {
    Registry& r = registry();
    std::lock_guard lock(r.mu);
    r.hooks = std::move(hooks);
    // Without a hasView hook, the next surface after new hooks counts as a first one again and
    // starts the application.
    r.started = false;
}

void setFolders(Folders f) {
    Registry& r = registry();
    std::lock_guard lock(r.mu);
    r.folders = std::move(f);
}

Folders folders() {
    Registry& r = registry();
    std::lock_guard lock(r.mu);
    // A copy, made while the lock is held, so a later setFolders cannot change what the caller is
    // reading.
    return r.folders;
}

bool rendererInitialised(int width, int height) {
    Registry& r = registry();
    AppHooks hooks;
    bool first;
    {
        std::lock_guard lock(r.mu);
        // Copied so that the hooks below run after the lock is released: startApplication may call
        // folders(), which takes the same non-recursive mutex. hasView is the exception; it runs
        // under the lock and must not call back into the registry.
        hooks = r.hooks;
        first = hooks.hasView ? !hooks.hasView() : !r.started;
        r.started = true;
    }
    if (first) {
        if (hooks.startApplication) return hooks.startApplication(width, height);
        eng::log("Renderer initialised (%dx%d) with no application to start", width, height);
        return false;
    }
    // The shaders come first, so that whoever reacts to the notification finds them usable in the
    // new context. A missing hook is skipped and the result is still true.
    if (hooks.reloadShaders) hooks.reloadShaders();
    if (hooks.postNotification) hooks.postNotification("event_come_to_foreground");
    return true;
}

}  // namespace bridge::android

extern "C" {

// Library load: hand the VM to the JNI layer, talk to the host through it.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The VM has to be set first, because env() gives null without it and the class loader would
    // not be cached.
    bridge::jni::setJavaVM(vm);
    if (JNIEnv* e = bridge::jni::env()) bridge::jni::cacheClassLoader(e, bridge::kAndroidJniClass);
    bridge::setHost(std::make_unique<bridge::JniHost>());
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_eng_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    bridge::android::rendererInitialised(width, height);
}

// org.eng.GameHost: the lifecycle a host's renderer and activity forward.
JNIEXPORT void JNICALL Java_org_eng_GameHost_nativeConfigure(JNIEnv* env, jclass, jstring resources, jstring data,
                                                             jstring language) {
    // Positional: the order must stay that of the fields in Folders.
    bridge::android::setFolders({bridge::jni::toStdString(env, resources), bridge::jni::toStdString(env, data),
                                 bridge::jni::toStdString(env, language)});
}

JNIEXPORT jboolean JNICALL Java_org_eng_GameHost_nativeSurfaceCreated(JNIEnv*, jclass, jint width, jint height) {
    return bridge::android::rendererInitialised(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_eng_GameHost_nativeSurfaceChanged(JNIEnv*, jclass, jint width, jint height) {
    eng::hosted::surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_org_eng_GameHost_nativeDrawFrame(JNIEnv*, jclass, jfloat seconds) {
    eng::hosted::drawFrame(seconds);
}

JNIEXPORT jboolean JNICALL Java_org_eng_GameHost_nativeFrameChanged(JNIEnv*, jclass) {
    return eng::hosted::frameChanged() ? JNI_TRUE : JNI_FALSE;
}

namespace {
eng::TouchPhase phaseOf(jint phase) {
    switch (phase) {
        case 0: return eng::TouchPhase::Began;
        case 1: return eng::TouchPhase::Moved;
        case 2: return eng::TouchPhase::Ended;
        // Callers reject phases outside 0 to 3 beforehand, so only 3 arrives here.
        default: return eng::TouchPhase::Cancelled;
    }
}
}  // namespace

JNIEXPORT void JNICALL Java_org_eng_GameHost_nativeTouch(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y) {
    if (phase < 0 || phase > 3) return;
    eng::hosted::touch(phaseOf(phase), id, x, y);
}

JNIEXPORT void JNICALL Java_org_eng_GameHost_nativeTouches(JNIEnv* env, jclass, jint phase, jintArray ids,
                                                           jfloatArray xs, jfloatArray ys) {
    // Checked before any JNI call, since GetArrayLength must not be given a null array.
    if (phase < 0 || phase > 3 || !ids || !xs || !ys) return;
    const jsize n = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) != n || env->GetArrayLength(ys) != n) return;  // arrays that do not match: nothing
    std::vector<jint> id(static_cast<size_t>(n));
    std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    // A failed copy drops the whole batch, so no finger is reported with half-read coordinates.
    if (bridge::jni::clearException(env)) return;
    // One call per finger, in array order and all with the same phase: phase 1 with ids 4 and 7
    // gives two Moved touches.
    for (size_t i = 0; i < id.size(); ++i) eng::hosted::touch(phaseOf(phase), id[i], x[i], y[i]);
}

JNIEXPORT jboolean JNICALL Java_org_eng_GameHost_nativeBackKey(JNIEnv*, jclass) {
    return eng::hosted::backKey() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_eng_GameHost_nativePause(JNIEnv*, jclass) { eng::hosted::pause(); }

JNIEXPORT void JNICALL Java_org_eng_GameHost_nativeResume(JNIEnv*, jclass) { eng::hosted::resume(); }

JNIEXPORT void JNICALL Java_org_eng_GameHost_nativeLowMemory(JNIEnv*, jclass) { eng::hosted::lowMemory(); }

JNIEXPORT void JNICALL Java_com_bramblo_dazzleduo_AndroidJNI_ScaleMyView(JNIEnv* env, jobject, jstring text) {
    // A null string becomes "", which holds no number and leaves the squeeze as it is; "49" stores
    // 50, half the height.
    bridge::onScaleMyView(bridge::jni::toStdString(env, text));
}

JNIEXPORT void JNICALL Java_com_bramblo_dazzleduo_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jobject) {
    bridge::onAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_bramblo_dazzleduo_AndroidJNI_AdColonyVideoShown(JNIEnv*, jobject) {
    bridge::onAdColonyVideoShown();
}

JNIEXPORT void JNICALL Java_com_bramblo_dazzleduo_AndroidJNI_saveShareCallback(JNIEnv*, jobject) {
    bridge::onSaveShareCallback();
}

}  // extern "C"
