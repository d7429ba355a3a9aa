/*
 * Gives native code a JNIEnv on whichever thread it runs and finds app classes from there. The VM
 * is stored first, since env() depends on it. The class loader is then cached from a thread that
 * can see the app's classes, and findClass falls back to it when the plain lookup fails. The
 * loader and its method id are guarded by one mutex.
 */
#include "bridge/android/JniHelper.h"

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"

namespace bridge::jni {

namespace {
std::atomic<JavaVM*> g_vm{nullptr};
std::mutex g_loaderMu;
jobject g_loader = nullptr;       // global reference
jmethodID g_loadClass = nullptr;  // ClassLoader.loadClass(String)

// Detaches threads that env() attached, when they end.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
// Its vm is set only when env() did the attaching, so threads that Java started are never detached
// here. Android aborts if an attached native thread exits without detaching.
thread_local Attachment t_attachment;
}  // namespace

void setJavaVM(JavaVM* vm) { g_vm = vm; }

JavaVM* javaVM() { return g_vm; }

JNIEnv* env() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    JNIEnv* e = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4);
    if (rc == JNI_OK) return e;
    // Only a detached thread can be helped by attaching; another error, such as an unsupported
    // version, ends here.
    if (rc != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) {
        eng::logLine("JNI: cannot attach the thread to the Java VM");
        return nullptr;
    }
    t_attachment.vm = vm;
    return e;
}

bool clearException(JNIEnv* e) {
    if (!e->ExceptionCheck()) return false;
    e->ExceptionClear();
    return true;
}

void cacheClassLoader(JNIEnv* e, const char* appClass) {
    jclass cls = e->FindClass(appClass);
    if (!cls) {
        clearException(e);
        return;
    }
    jclass classClass = e->GetObjectClass(cls);
    jmethodID getLoader = classClass ? e->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jobject loader = getLoader ? e->CallObjectMethod(cls, getLoader) : nullptr;
    // Covers both a failed method lookup and a throwing call; either one leaves loader null.
    clearException(e);
    if (loader) {
        jclass loaderClass = e->FindClass("java/lang/ClassLoader");
        jmethodID loadClass =
            loaderClass ? e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
        clearException(e);
        if (loadClass) {
            std::lock_guard lock(g_loaderMu);
            if (g_loader) e->DeleteGlobalRef(g_loader);
            // A local reference would die with this native call, so a global one is kept for other
            // threads.
            g_loader = e->NewGlobalRef(loader);
            g_loadClass = loadClass;
        }
        if (loaderClass) e->DeleteLocalRef(loaderClass);
        e->DeleteLocalRef(loader);
    }
    if (classClass) e->DeleteLocalRef(classClass);
    e->DeleteLocalRef(cls);
}

jclass findClass(JNIEnv* e, const char* name) {
    jclass cls = e->FindClass(name);
    if (cls) return cls;
    // The failed lookup left an exception pending, which must go before the string is created
    // below.
    clearException(e);
    std::lock_guard lock(g_loaderMu);
    if (!g_loader) return nullptr;
    // ClassLoader.loadClass wants dots: "com.bramblo.dazzleduo.AndroidJNI".
    std::string dotted = name;
    for (char& c : dotted)
        if (c == '/') c = '.';
    jstring jname = e->NewStringUTF(dotted.c_str());
    if (!jname) {
        clearException(e);
        return nullptr;
    }
    auto* found = static_cast<jclass>(e->CallObjectMethod(g_loader, g_loadClass, jname));
    e->DeleteLocalRef(jname);
    if (clearException(e)) {
        if (found) e->DeleteLocalRef(found);
        return nullptr;
    }
    return found;
}

std::string toStdString(JNIEnv* e, jstring s) {
    if (!s) return "";
    const char* chars = e->GetStringUTFChars(s, nullptr);
    if (!chars) {
        clearException(e);
        return "";
    }
    // Copied before the release, after which chars is no longer valid.
    std::string out(chars);
    e->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace bridge::jni
