#pragma once
// The engine's JNI layer: the Java VM handed over at library load, a JNIEnv
// for the calling thread (attaching it when needed), class lookup that also
// works on native threads, and exception hygiene. A pending Java exception
// would make the next JNI call crash, so every helper clears it on failure.
#include <jni.h>

#include <string>

namespace bridge::jni {

void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's JNIEnv; attaches the thread to the VM (and detaches it
// again when the thread ends) if needed. Null without a VM.
JNIEnv* env();

// Remembers the class loader of `appClass` (a class of the app), so that
// findClass also finds the app's classes on threads that Java did not start.
void cacheClassLoader(JNIEnv* env, const char* appClass);

// A local reference to the class, or null (no exception left pending).
jclass findClass(JNIEnv* env, const char* name);

// Clears a pending exception; true if there was one.
bool clearException(JNIEnv* env);

// Java string to UTF-8 (a null string gives "").
std::string toStdString(JNIEnv* env, jstring s);

}  // namespace bridge::jni
