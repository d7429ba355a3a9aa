// The Android side of the bridge in a real JVM: the host's classes are small
// Java stand-ins that record what they are asked to do.
#include <gtest/gtest.h>
#include <jni.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bridge/ViewSqueeze.h"
#include "bridge/Host.h"
#include "bridge/android/AndroidEntry.h"
#include "bridge/android/JniHelper.h"
#include "bridge/demoClass.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Trace.h"
#include "engine/platform/Settings.h"

// Declared here so that a test can call the entry point directly, besides the JVM calling it on
// load. It needs C linkage because the JVM looks it up by its plain name.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

JavaVM* g_vm = nullptr;
// A JNIEnv belongs to one thread. This one is valid on the thread that created the JVM, so the
// helpers that use it must run there; another thread has to get its own through g_vm.
JNIEnv* g_env = nullptr;

// One JVM for the process (a JVM cannot be created twice); the library is
// loaded through System.load, which runs JNI_OnLoad.
class JvmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set-up can run again in the same process, for example when the tests are repeated, and
        // then the existing JVM is reused.
        if (g_vm) return;
        std::string cp = std::string("-Djava.class.path=") + DZ_JNI_CLASSES;
        JavaVMOption options[2];
        // The option holds a pointer into cp, not a copy, so cp must outlive the JNI_CreateJavaVM
        // call.
        options[0].optionString = const_cast<char*>(cp.c_str());
        // Makes the JVM check JNI calls for misuse, such as calling on with an exception pending.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the JVM does not know makes its creation fail instead of being dropped
        // silently.
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
        callStatic("loadLibrary", "(Ljava/lang/String;)V", DZ_JNI_LIBRARY);
    }

    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        eng::setLogToStderr(false);
        eng::Trace::instance().startCapture();
        take();  // forget earlier calls
        eng::Settings::instance().setFilePath(dir_ + "/Settings.plist");
    }
    void TearDown() override {
        // Tasks a test left in the queue run here, while its trace capture and settings path are
        // still in place, instead of leaking into the next test.
        eng::MainThreadQueue::instance().runPending();
        eng::Trace::instance().stopCapture();
        eng::Settings::instance().setFilePath("");
        std::filesystem::remove_all(dir_);
        EXPECT_FALSE(g_env->ExceptionCheck());
    }

    // Calls a static method of the test's Calls class with an optional string
    // (or two ints), failing the test on a Java exception.
    static void callStatic(const char* name, const char* sig, const char* arg = nullptr, const char* arg2 = nullptr) {
        JNIEnv* e = g_env;
        jclass cls = e->FindClass("com/bramblo/dazzleduo/Calls");
        ASSERT_NE(cls, nullptr);
        jmethodID m = e->GetStaticMethodID(cls, name, sig);
        ASSERT_NE(m, nullptr) << name;
        jstring a = arg ? e->NewStringUTF(arg) : nullptr;
        jstring b = arg2 ? e->NewStringUTF(arg2) : nullptr;
        // The number of arguments passed must agree with sig, because JNI's variadic calls do not
        // check it. A null arg with a non-null arg2 still takes the first branch and passes a Java
        // null.
        if (b)
            e->CallStaticVoidMethod(cls, m, a, b);
        else if (a)
            e->CallStaticVoidMethod(cls, m, a);
        else
            e->CallStaticVoidMethod(cls, m);
        // Most JNI functions must not be called while an exception is pending, so it is printed
        // and cleared before the clean-up and the next call.
        if (e->ExceptionCheck()) {
            e->ExceptionDescribe();
            e->ExceptionClear();
            ADD_FAILURE() << "Java exception in " << name;
        }
        if (a) e->DeleteLocalRef(a);
        if (b) e->DeleteLocalRef(b);
        e->DeleteLocalRef(cls);
    }

    // The default is an empty string and not null: with a null second string callStatic would take
    // its one-argument branch, although this signature needs two.
    static void fromHostThread(const char* callback, const char* arg = "") {
        callStatic("onHostThread", "(Ljava/lang/String;Ljava/lang/String;)V", callback, arg);
    }

    // The calls the stand-ins recorded since the last take.
    static std::vector<std::string> take() {
        JNIEnv* e = g_env;
        jclass cls = e->FindClass("com/bramblo/dazzleduo/Calls");
        jmethodID m = e->GetStaticMethodID(cls, "take", "()[Ljava/lang/String;");
        auto arr = static_cast<jobjectArray>(e->CallStaticObjectMethod(cls, m));
        std::vector<std::string> out;
        // The added failure matters because the empty list returned here would satisfy a test that
        // expects no calls.
        if (e->ExceptionCheck() || !arr) {
            e->ExceptionClear();
            ADD_FAILURE() << "Calls.take failed";
            return out;
        }
        for (jsize i = 0; i < e->GetArrayLength(arr); ++i) {
            auto s = static_cast<jstring>(e->GetObjectArrayElement(arr, i));
            out.push_back(bridge::jni::toStdString(e, s));
            // Releasing each element inside the loop keeps the number of live local references
            // constant, however many calls were recorded.
            e->DeleteLocalRef(s);
        }
        e->DeleteLocalRef(arr);
        e->DeleteLocalRef(cls);
        return out;
    }

    static void setStaticBool(const char* field, bool v) {
        jclass cls = g_env->FindClass("com/bramblo/dazzleduo/Calls");
        g_env->SetStaticBooleanField(cls, g_env->GetStaticFieldID(cls, field, "Z"), v ? JNI_TRUE : JNI_FALSE);
        g_env->DeleteLocalRef(cls);
    }

    // Takes the captured trace and keeps the lines containing part; the others are dropped with
    // it. An empty part matches each line, so traceLines("") serves to discard what was captured
    // so far.
    static std::vector<std::string> traceLines(const std::string& part) {
        std::vector<std::string> out;
        std::string all = eng::Trace::instance().takeCaptured();
        size_t pos = 0;
        while (pos < all.size()) {
            size_t end = all.find('\n', pos);
            // Without a final newline end is npos, and the huge count end - pos is cut by substr
            // to the rest of the text. For "a\nb" the first pass gives "a" and moves pos to 2, the
            // second gives "b" and sets pos to 3, which ends the loop.
            std::string line = all.substr(pos, end - pos);
            if (line.find(part) != std::string::npos) out.push_back(line);
            pos = end == std::string::npos ? all.size() : end + 1;
        }
        return out;
    }

    // gtest builds a new fixture object for each test, so each gets its own directory. mkdtemp
    // writes the final name over the X characters, hence a writable array and not a pointer to a
    // literal.
    std::string dir_ = [] {
        char tmpl[] = "/tmp/dzjni-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
};

TEST_F(JvmTest, LibraryLoadHandsOverTheVmAndReportsJni14) {
    EXPECT_EQ(bridge::jni::javaVM(), g_vm);
    // The entry point has already run during the load; a second call with the same VM must return
    // the same version and leave the stored VM as it was.
    EXPECT_EQ(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(bridge::jni::javaVM(), g_vm);
}

TEST_F(JvmTest, EveryOperationCallsItsJavaMethodWithItsArgument) {
    struct Case {
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*op)();
        const char* recorded;
    };
    const Case cases[] = {
        {demoClass::ZORQPromotion_ShowMoreButton, "dazzleduo.showMore"},
        {demoClass::ZORQPromotion_HideMoreButton, "dazzleduo.hideMore"},
        {[] { demoClass::ZORQPromotion_ShowHomeScreenPopup(true); }, "dazzleduo.mainScreenTrue"},
        {[] { demoClass::ZORQPromotion_ShowHomeScreenPopup(false); }, "dazzleduo.mainScreenFalse"},
        {[] { demoClass::My_LanguageCodeIs(13); }, "dazzleduo.call_multilang(13)"},
        {[] { demoClass::My_LanguageCodeIs(54); }, "dazzleduo.call_multilang(54)"},
        {demoClass::Open_Share_Sheet, "AndroidJNI.SaveImageAndroidJNI(Image_Save.png)"},
        {demoClass::ShowFullScreenAd, "EngineActivity.showInterstitialAd"},
        {demoClass::MainScreen_BackKey, "dazzleduo.getInstance"},
    };
    // The JVM resolves a static method only by its exact name and signature,
    // so a recorded call proves both.
    for (const Case& c : cases) {
        c.op();
        // Comparing with a one-element list also catches an operation that calls Java twice. take
        // empties the record, so each case starts afresh.
        EXPECT_EQ(take(), std::vector<std::string>{c.recorded});
        EXPECT_FALSE(g_env->ExceptionCheck());
    }
}

TEST_F(JvmTest, CallsReleaseTheirLocalReferences) {
    // This thread never returns to Java, so a local reference the bridge kept
    // (the string argument, the returned object) would keep its object alive.
    demoClass::My_LanguageCodeIs(19);
    demoClass::ZORQPromotion_ShowMoreButton();
    // Shows that both calls reached Java; otherwise the collection check below would say nothing
    // about their references.
    EXPECT_EQ(take().size(), 2u);
    jclass cls = g_env->FindClass("com/bramblo/dazzleduo/Calls");
    jmethodID collected = g_env->GetStaticMethodID(cls, "argAndResultCollected", "()Z");
    EXPECT_TRUE(g_env->CallStaticBooleanMethod(cls, collected));
    g_env->DeleteLocalRef(cls);
}

TEST_F(JvmTest, AMissingMethodOrClassDoesNothingAndLeavesNoException) {
    // A failed class or method lookup leaves a Java exception pending, which the bridge has to
    // clear. JNI matches the return type too, so a real method name with the wrong one is not
    // found.
    const bridge::HostCall missing[] = {
        {"com/bramblo/dazzleduo/dazzleduo", "noSuchMethod", "()V", std::nullopt},
        {"com/bramblo/dazzleduo/dazzleduo", "showMore", "()V", std::nullopt},  // wrong signature
        {"com/bramblo/dazzleduo/NoSuchClass", "showMore", "()Lcom/bramblo/dazzleduo/dazzleduo;", std::nullopt},
        {"com/bramblo/dazzleduo/dazzleduo", "call_multilang", "(I)V", std::nullopt},
    };
    for (const auto& call : missing) {
        SCOPED_TRACE(call.method + call.signature);
        bridge::host()->callStatic(call);
        EXPECT_FALSE(g_env->ExceptionCheck());
        EXPECT_TRUE(take().empty());
    }
    // The next call works as usual.
    demoClass::ZORQPromotion_HideMoreButton();
    EXPECT_EQ(take(), std::vector<std::string>{"dazzleduo.hideMore"});
}

TEST_F(JvmTest, AJavaExceptionInTheHostIsCleared) {
    setStaticBool("throwNext", true);
    demoClass::ShowFullScreenAd();
    EXPECT_FALSE(g_env->ExceptionCheck());
    // The flag is set again for the second call. The third runs without it, to show that the
    // bridge still works after two exceptions.
    setStaticBool("throwNext", true);
    demoClass::My_LanguageCodeIs(3);
    EXPECT_FALSE(g_env->ExceptionCheck());
    demoClass::MainScreen_BackKey();
    EXPECT_EQ(take(), (std::vector<std::string>{"EngineActivity.showInterstitialAd", "dazzleduo.call_multilang(3)",
                                                "dazzleduo.getInstance"}));
}

TEST_F(JvmTest, CallsFromAThreadJavaDidNotStartAttachIt) {
    std::thread worker([] {
        JNIEnv* e = nullptr;
        // JNI_EDETACHED confirms that the thread has no environment yet, so the call below works
        // only if the bridge attaches the thread itself.
        EXPECT_EQ(g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4), JNI_EDETACHED);
        demoClass::My_LanguageCodeIs(7);
    });
    // The join comes before take, so the worker's call is complete when the record is read on the
    // JVM's own thread.
    worker.join();
    EXPECT_EQ(take(), std::vector<std::string>{"dazzleduo.call_multilang(7)"});
}

TEST_F(JvmTest, DeviceLanguageAndMessageBoxGoThroughTheEngineActivity) {
    EXPECT_EQ(bridge::host()->deviceLanguage(), "pt");
    bridge::host()->showMessageBox("Title", "Text");
    EXPECT_EQ(take(), std::vector<std::string>{"EngineActivity.showMessageBox(Title|Text)"});
}

TEST_F(JvmTest, ScaleMyViewReachesTheGame) {
    // Discards earlier trace lines so that the count below covers this callback alone.
    traceLines("");
    fromHostThread("ScaleMyView", "-20");
    float v = 0;
    ASSERT_TRUE(squeeze::takeNewSqueeze(v));
    // The text "-20" arrives as -19, while the trace line checked next keeps the text as sent.
    EXPECT_FLOAT_EQ(v, -19.0f);
    EXPECT_EQ(traceLines("\"text\":\"-20 View Scale\"").size(), 1u);
    fromHostThread("ScaleMyView", "garbage");
    // The first take used up the new value, and unreadable text must not announce another or
    // change ScalePixels.
    EXPECT_FALSE(squeeze::takeNewSqueeze(v));  // ignored
    EXPECT_FLOAT_EQ(ScalePixels.load(), -19.0f);
    // ScalePixels is global and outlives the test, so it is set back for those that follow.
    ScalePixels = 100.0f;
}

TEST_F(JvmTest, AdvertCallbacksShowTheBoxAndStoreTheKeyOnTheGameThread) {
    fromHostThread("isAdColonyAdAvailable");
    EXPECT_TRUE(take().empty());  // waits for the game's frame loop
    // Stands in for the game's frame loop: the callback has only queued its work, and the message
    // box and the stored key appear once the queue runs.
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(take(), std::vector<std::string>{"EngineActivity.showMessageBox(AdColony ad Available|AdColony ad Available)"});
    eng::Settings::instance().setFilePath(dir_ + "/Settings.plist");  // read back what was flushed
    EXPECT_TRUE(eng::Settings::instance().getBool("isAdColonyAdAvailable"));

    fromHostThread("AdColonyVideoShown");
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(take(),
              std::vector<std::string>{"EngineActivity.showMessageBox(AdColony Video Compelte|AdColony Video Compelte)"});
    eng::Settings::instance().setFilePath(dir_ + "/Settings.plist");
    // The default of true makes the check meaningful: a missing key would return true, so false
    // must have been stored.
    EXPECT_FALSE(eng::Settings::instance().getBool("isAdColonyAdAvailable", true));
}

TEST_F(JvmTest, SaveShareCallbackLogsSharingDone) {
    traceLines("");
    fromHostThread("saveShareCallback");
    EXPECT_EQ(traceLines("\"text\":\"Sharing Done\"").size(), 1u);
}

TEST_F(JvmTest, RendererInitStartsTheAppOnceThenReloads) {
    std::vector<std::string> events;
    // The hooks are given by position, and their lambdas hold events by reference, so they must
    // not be called after this test returns.
    bridge::android::setAppHooks({
        nullptr,
        [&](int w, int h) {
            events.push_back("start " + std::to_string(w) + "x" + std::to_string(h));
            return true;
        },
        [&] { events.push_back("reload shaders"); },
        [&](const std::string& n) { events.push_back("notify " + n); },
    });
    JNIEnv* e = g_env;
    jclass cls = e->FindClass("com/bramblo/dazzleduo/Calls");
    jmethodID m = e->GetStaticMethodID(cls, "rendererInit", "(II)V");
    e->CallStaticVoidMethod(cls, m, 1280, 800);
    ASSERT_FALSE(e->ExceptionCheck());
    // The same size again, as when a phone hands over a new surface: the app must not start twice,
    // but reload its shaders and then announce the return to the foreground, in that order.
    e->CallStaticVoidMethod(cls, m, 1280, 800);
    ASSERT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(cls);
    EXPECT_EQ(events, (std::vector<std::string>{"start 1280x800", "reload shaders", "notify event_come_to_foreground"}));
    // Replaces the hooks before events goes out of scope.
    bridge::android::setAppHooks({});
}

}  // namespace
