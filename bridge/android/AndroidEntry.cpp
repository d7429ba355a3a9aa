/*
 * Receives the native calls made from Java and passes them on to the bridge. Library load sets up
 * the VM, the class loader and the host, in that order. The renderer's init call then either
 * starts the application or, on later calls, refreshes it through the registered hooks. The hooks
 * and the started flag share one mutex.
 */
#include "bridge/android/AndroidEntry.h"

#include <jni.h>

#include <mutex>

#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"
#include "bridge/android/JniHelper.h"
#include "bridge/android/JniHost.h"
#include "engine/core/Log.h"

namespace bridge::android {

namespace {
std::mutex g_mu;
AppHooks g_hooks;
bool g_started = false;
}  // namespace

void setAppHooks(AppHooks hooks) {
    std::lock_guard lock(g_mu);
    g_hooks = std::move(hooks);
}

void rendererInitialised(int width, int height) {
    AppHooks hooks;
    bool first;
    {
        std::lock_guard lock(g_mu);
        // Copying the hooks lets the later ones run after the lock is released, so they may call
        // setAppHooks. hasView runs while the lock is held and must not do so, because the mutex
        // is not recursive.
        hooks = g_hooks;
        first = hooks.hasView ? !hooks.hasView() : !g_started;
        g_started = true;
    }
    if (first) {
        if (hooks.startApplication)
            hooks.startApplication(width, height);
        else
            eng::log("Renderer initialised (%dx%d) with no application to start", width, height);
        return;
    }
    if (hooks.reloadShaders) hooks.reloadShaders();
    if (hooks.postNotification) hooks.postNotification("event_come_to_foreground");
}

}  // namespace bridge::android

extern "C" {

// Library load: hand the VM to the JNI layer, talk to the host through it.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    bridge::jni::setJavaVM(vm);
    // env() reads the VM stored just above, so this cannot come first. The thread loading the
    // library can see the app's classes.
    if (JNIEnv* e = bridge::jni::env()) bridge::jni::cacheClassLoader(e, bridge::kAndroidJniClass);
    bridge::setHost(std::make_unique<bridge::JniHost>());
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_eng_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    bridge::android::rendererInitialised(width, height);
}

JNIEXPORT void JNICALL Java_com_bramblo_dazzleduo_AndroidJNI_ScaleMyView(JNIEnv* env, jobject, jstring text) {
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
