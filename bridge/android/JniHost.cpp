/*
 * Carries out host calls by reflection-like JNI lookups on static Java methods. Each operation
 * gets the thread's JNIEnv, resolves class and method through StaticMethod, builds its string
 * arguments, makes the call and clears what was thrown. Local references are deleted by hand
 * because a native thread that stays attached does not return to Java, where they would be freed.
 */
#include "bridge/android/JniHost.h"

#include <jni.h>

#include <cstring>

#include "bridge/android/JniHelper.h"
#include "engine/core/Log.h"

namespace bridge {

// The desktop and web hosts define this same function, so a program can link only one of the
// three.
std::unique_ptr<Host> makeDefaultHost() { return std::make_unique<JniHost>(); }

namespace {

// The parameter lists the bridge passes: none, or one string.
enum class Params { None, OneString, Unsupported };

// The closing parenthesis is part of each prefix, so "(Ljava/lang/String;)V" is OneString while
// "(Ljava/lang/String;I)V" is Unsupported.
Params paramsOf(const std::string& sig) {
    if (sig.rfind("()", 0) == 0) return Params::None;
    if (sig.rfind("(Ljava/lang/String;)", 0) == 0) return Params::OneString;
    return Params::Unsupported;
}

// Takes the first character after the parameter list: "()V" has its parenthesis at index 1 and
// gives 'V'. A signature that ends there, or has none, gives '?', which callStatic logs and does
// not call.
char returnKind(const std::string& sig) {
    size_t close = sig.find(')');
    return (close == std::string::npos || close + 1 >= sig.size()) ? '?' : sig[close + 1];
}

// A static method looked up with its class; releases the class on scope exit.
struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID id = nullptr;

    StaticMethod(JNIEnv* e, const char* className, const char* name, const char* sig) : env(e) {
        cls = jni::findClass(e, className);
        if (!cls) return;
        id = e->GetStaticMethodID(cls, name, sig);
        if (!id) jni::clearException(e);
    }
    ~StaticMethod() {
        if (cls) env->DeleteLocalRef(cls);
    }
    // A copy would delete the same local reference twice.
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;
    explicit operator bool() const { return id != nullptr; }
};

}  // namespace

void JniHost::callStatic(const HostCall& call) {
    JNIEnv* e = jni::env();
    if (!e) return;
    Params params = paramsOf(call.signature);
    // The signature and the argument must agree, as JNI does not check them: a string parameter
    // without an argument, or an argument for "()", is refused before any lookup.
    if (params == Params::Unsupported || (params == Params::OneString) != call.arg.has_value()) {
        eng::log("JNI: cannot pass these arguments to %s%s", call.method.c_str(), call.signature.c_str());
        return;
    }
    StaticMethod m(e, call.className.c_str(), call.method.c_str(), call.signature.c_str());
    if (!m) return;  // the host has no such method: nothing to do

    jstring arg = nullptr;
    if (call.arg) {
        arg = e->NewStringUTF(call.arg->c_str());
        if (!arg) {
            jni::clearException(e);
            return;
        }
    }
    // JNI has a separate call function for each return type, so the kind selects the function even
    // though the result is dropped.
    switch (returnKind(call.signature)) {
    case 'V':
        if (arg)
            e->CallStaticVoidMethod(m.cls, m.id, arg);
        else
            e->CallStaticVoidMethod(m.cls, m.id);
        break;
    case 'L':
    case '[': {
        jobject result = arg ? e->CallStaticObjectMethod(m.cls, m.id, arg) : e->CallStaticObjectMethod(m.cls, m.id);
        if (result) e->DeleteLocalRef(result);
        break;
    }
    case 'Z':
        if (arg)
            e->CallStaticBooleanMethod(m.cls, m.id, arg);
        else
            e->CallStaticBooleanMethod(m.cls, m.id);
        break;
    case 'I':
        if (arg)
            e->CallStaticIntMethod(m.cls, m.id, arg);
        else
            e->CallStaticIntMethod(m.cls, m.id);
        break;
    default:
        eng::log("JNI: cannot call %s%s", call.method.c_str(), call.signature.c_str());
        break;
    }
    jni::clearException(e);  // the host's method threw: ignore, as any result
    if (arg) e->DeleteLocalRef(arg);
}

void JniHost::showMessageBox(const std::string& title, const std::string& text) {
    JNIEnv* e = jni::env();
    if (!e) return;
    StaticMethod m(e, kEngineActivityClass, "showMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!m) return;
    jstring t = e->NewStringUTF(title.c_str());
    // If the first string failed, an exception is pending and no second string may be created. The
    // clear below handles either failure.
    jstring x = t ? e->NewStringUTF(text.c_str()) : nullptr;
    if (t && x) e->CallStaticVoidMethod(m.cls, m.id, t, x);
    jni::clearException(e);
    if (x) e->DeleteLocalRef(x);
    if (t) e->DeleteLocalRef(t);
}

std::string JniHost::deviceLanguage() {
    JNIEnv* e = jni::env();
    if (!e) return "en";
    StaticMethod m(e, kEngineActivityClass, "getCurrentLanguage", "()Ljava/lang/String;");
    if (!m) return "en";
    auto* s = static_cast<jstring>(e->CallStaticObjectMethod(m.cls, m.id));
    // A throwing method and a null result both fall back to "en", as does an empty string further
    // down.
    if (jni::clearException(e) || !s) {
        if (s) e->DeleteLocalRef(s);
        return "en";
    }
    std::string code = jni::toStdString(e, s);
    e->DeleteLocalRef(s);
    return code.empty() ? "en" : code;
}

}  // namespace bridge
