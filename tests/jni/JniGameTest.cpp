// The whole game as an Android host runs it: the native library loaded into
// a real JVM, driven through org.eng.GameHost (the class a host's
// GLSurfaceView.Renderer and activity forward to) on one thread with a real
// offscreen GL context, which the test takes away and gives back as a
// phone does with its surface. The frames move the clock by 1/60 s each, so
// the run is the same on any machine.
#include <gtest/gtest.h>
#include <jni.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LoggedLines.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/driver/Hosted.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kW = 512, kH = 384;  // the surface: half the design space each way

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

std::unique_ptr<eng::GLContext> surface() {
    eng::GLContext::Options o;
    o.width = kW;
    o.height = kH;
    o.headless = true;
    return eng::GLContext::create(o);
}

class AndroidHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (g_vm) return;
        std::string cp = std::string("-Djava.class.path=") + DZ_JNI_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = const_cast<char*>(cp.c_str());
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
        jclass calls = g_env->FindClass("com/bramblo/dazzleduo/Calls");
        jmethodID load = g_env->GetStaticMethodID(calls, "loadLibrary", "(Ljava/lang/String;)V");
        jstring path = g_env->NewStringUTF(DZ_GAME_LIBRARY);
        g_env->CallStaticVoidMethod(calls, load, path);
        ASSERT_FALSE(g_env->ExceptionCheck());
        g_env->DeleteLocalRef(path);
        g_env->DeleteLocalRef(calls);
    }

    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        eng::setLogToStderr(false);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        gl_ = surface();
        ASSERT_NE(gl_, nullptr);
        eng::Trace::instance().startCapture();
        char tmpl[] = "/tmp/dzhost-XXXXXX";
        data_ = mkdtemp(tmpl);
        JNIEnv* e = g_env;
        cls_ = static_cast<jclass>(e->NewGlobalRef(e->FindClass("org/eng/GameHost")));
        ASSERT_NE(cls_, nullptr);
        jmethodID ctor = e->GetMethodID(cls_, "<init>", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        jstring res = e->NewStringUTF(DZ_RESOURCES_DIR), dat = e->NewStringUTF(data_.c_str()), lang = e->NewStringUTF("en");
        host_ = e->NewGlobalRef(e->NewObject(cls_, ctor, res, dat, lang));
        ASSERT_NE(host_, nullptr);
        e->DeleteLocalRef(res);
        e->DeleteLocalRef(dat);
        e->DeleteLocalRef(lang);
    }

    void TearDown() override {
        eng::hosted::shutDown();
        eng::Trace::instance().stopCapture();
        gl_.reset();
        g_env->DeleteGlobalRef(host_);
        g_env->DeleteGlobalRef(cls_);
        std::filesystem::remove_all(data_);
        EXPECT_FALSE(g_env->ExceptionCheck());
    }

    // The host's calls, by name and signature.
    jmethodID method(const char* name, const char* sig) {
        jmethodID m = g_env->GetMethodID(cls_, name, sig);
        EXPECT_NE(m, nullptr) << name << sig;
        return m;
    }
    void check() {
        if (g_env->ExceptionCheck()) {
            g_env->ExceptionDescribe();
            g_env->ExceptionClear();
            ADD_FAILURE() << "Java exception";
        }
    }
    bool surfaceCreated() {
        bool ok = g_env->CallBooleanMethod(host_, method("surfaceCreated", "(II)Z"), kW, kH);
        check();
        g_env->CallVoidMethod(host_, method("surfaceChanged", "(II)V"), kW, kH);
        check();
        return ok;
    }
    void frames(double seconds) {
        jmethodID draw = method("drawFrame", "(F)V");
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
            g_env->CallVoidMethod(host_, draw, 1.0f / 60.0f);
            check();
        }
    }
    void call(const char* name) {
        g_env->CallVoidMethod(host_, method(name, "()V"));
        check();
    }
    bool back() {
        bool used = g_env->CallBooleanMethod(host_, method("backKey", "()Z"));
        check();
        return used;
    }
    // Touches at design points (origin bottom-left), as surface pixels from the top-left.
    static float px(float x) { return x * kW / 1024.0f; }
    static float py(float y) { return (768.0f - y) * kH / 768.0f; }
    void down(int id, float x, float y) {
        g_env->CallVoidMethod(host_, method("touchDown", "(IFF)V"), id, px(x), py(y));
        check();
    }
    void up(int id, float x, float y) {
        g_env->CallVoidMethod(host_, method("touchUp", "(IFF)V"), id, px(x), py(y));
        check();
    }
    void many(const char* name, const std::vector<int>& ids, const std::vector<std::pair<float, float>>& at) {
        JNIEnv* e = g_env;
        const jsize n = static_cast<jsize>(ids.size());
        jintArray ja = e->NewIntArray(n);
        jfloatArray xa = e->NewFloatArray(n), ya = e->NewFloatArray(n);
        std::vector<jint> ji(ids.begin(), ids.end());
        std::vector<jfloat> xs, ys;
        for (auto& [x, y] : at) {
            xs.push_back(px(x));
            ys.push_back(py(y));
        }
        e->SetIntArrayRegion(ja, 0, n, ji.data());
        e->SetFloatArrayRegion(xa, 0, n, xs.data());
        e->SetFloatArrayRegion(ya, 0, n, ys.data());
        e->CallVoidMethod(host_, method(name, "([I[F[F)V"), ja, xa, ya);
        check();
        e->DeleteLocalRef(ja);
        e->DeleteLocalRef(xa);
        e->DeleteLocalRef(ya);
    }
    void tap(float x, float y) {
        down(0, x, y);
        frames(0.1);
        up(0, x, y);
        frames(0.1);
    }
    // A finger dragged from one point to another over `seconds`, a move a frame.
    void drag(float x0, float y0, float x1, float y1, double seconds) {
        down(0, x0, y0);
        const int n = static_cast<int>(seconds * 60);
        for (int i = 1; i <= n; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(n);
            many("touchMove", {0}, {{x0 + (x1 - x0) * f, y0 + (y1 - y0) * f}});
            frames(1.0 / 60);
        }
        up(0, x1, y1);
        frames(0.1);
    }
    static std::string scene() { return eng::Director::sceneName(eng::Director::instance().getRunningScene()); }
    std::vector<uint8_t> picture() { return gl_->readPixels(0, 0, kW, kH); }
    static size_t lit(const std::vector<uint8_t>& p) {
        size_t n = 0;
        for (size_t i = 0; i < p.size(); i += 4) n += (p[i] + p[i + 1] + p[i + 2]) > 60;
        return n;
    }
    static double differingShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int(a[i + c]) - int(b[i + c])) > 48) {
                    ++n;
                    break;
                }
        return static_cast<double>(n) / static_cast<double>(a.size() / 4);
    }
    // The trace since the last call.
    std::vector<std::string> trace() {
        std::vector<std::string> lines;
        std::string all = eng::Trace::instance().takeCaptured();
        for (size_t pos = 0; pos < all.size();) {
            size_t end = all.find('\n', pos);
            if (end == std::string::npos) end = all.size();
            lines.push_back(all.substr(pos, end - pos));
            pos = end + 1;
        }
        return lines;
    }
    static size_t count(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
        size_t n = 0;
        for (const auto& l : lines) {
            bool all = true;
            for (const char* p : parts) all = all && l.find(p) != std::string::npos;
            n += all;
        }
        return n;
    }
    // A new surface with a new context, as after the phone took the old one.
    void loseTheSurface() {
        gl_.reset();
        gl_ = surface();
        ASSERT_NE(gl_, nullptr);
    }
    // From the start to the baby's salon, by hand.
    void playToTheSalon() {
        ASSERT_TRUE(surfaceCreated());
        frames(4.0);
        ASSERT_EQ(scene(), "MainScreen");
        tap(280, 280);  // play
        frames(2.0);
        ASSERT_EQ(scene(), "level_screen");
        frames(2.0);
        tap(512, 384);  // the activity's picture
        frames(2.0);
        ASSERT_EQ(scene(), "charcater_selection");
        frames(1.0);
        tap(761, 250);  // the baby
        frames(3.5);
        ASSERT_EQ(scene(), "HairSalon");
    }

    std::unique_ptr<eng::GLContext> gl_;
    std::string data_;
    jclass cls_ = nullptr;
    jobject host_ = nullptr;
};

TEST_F(AndroidHostTest, PlaysPausesLosesItsSurfaceAndComesBack) {
    playToTheSalon();
    trace();
    drag(450, 540, 660, 540, 1.2);  // a stroke of shampoo
    drag(440, 460, 690, 470, 1.2);
    frames(1.0);
    const std::vector<uint8_t> before = picture();
    ASSERT_GT(lit(before), before.size() / 4 / 5) << "the salon is not drawn";

    call("pause");
    auto lines = trace();
    EXPECT_EQ(count(lines, {"\"ev\":\"music\"", "\"op\":\"volume\"", "\"value\":0"}), 1u);
    // The phone takes the surface while the app is away; the activity comes
    // back and the renderer gets a new surface with a new context.
    loseTheSurface();
    call("resume");
    ASSERT_TRUE(surfaceCreated());
    lines = trace();
    EXPECT_EQ(count(lines, {"\"ev\":\"music\"", "\"op\":\"volume\"", "\"value\":1"}), 1u) << "the music is not back";
    EXPECT_EQ(count(lines, {"notification event_come_to_foreground"}), 1u);
    EXPECT_EQ(count(lines, {"\"ev\":\"scene\""}), 0u) << "the game started again";
    frames(0.5);
    EXPECT_EQ(scene(), "HairSalon");
    const std::vector<uint8_t> after = picture();
    EXPECT_GT(lit(after), after.size() / 4 / 5) << "nothing drawn after the new surface";
    EXPECT_LT(differingShare(before, after), 0.03) << "the salon does not look as before the loss";

    // The back key leads to the activity selection; pressed again during
    // the round fade, the game still holds it and changes scene only once.
    frames(3.0);
    EXPECT_TRUE(back());
    frames(0.5);
    EXPECT_TRUE(eng::Director::instance().isInTransition());
    EXPECT_TRUE(back());
    frames(2.0);
    EXPECT_EQ(scene(), "level_screen");
    lines = trace();
    EXPECT_EQ(count(lines, {"\"ev\":\"scene\"", "level_screen"}), 1u);

    // Paused once more and back with its surface: the selection's music plays on.
    call("pause");
    loseTheSurface();
    call("resume");
    ASSERT_TRUE(surfaceCreated());
    frames(1.0);
    lines = trace();
    EXPECT_EQ(count(lines, {"\"ev\":\"music\"", "\"op\":\"volume\"", "\"value\":1"}), 1u);
    EXPECT_GT(lit(picture()), before.size() / 4 / 5);
    call("lowMemory");
    frames(0.5);
    EXPECT_GT(lit(picture()), before.size() / 4 / 5);
}

// The host's surface swaps after every frame, so every frame is drawn in
// full; the host still learns which frames showed nothing new.
TEST_F(AndroidHostTest, TheHostLearnsWhichFramesChangedNothing) {
    ASSERT_TRUE(surfaceCreated());
    frames(4.0);
    tap(280, 280);  // play
    frames(3.0);
    ASSERT_EQ(scene(), "level_screen");
    jmethodID draw = method("drawFrame", "(F)V"), changed = method("frameChanged", "()Z");
    std::vector<uint8_t> last = picture();
    unsigned same = 0, differing = 0;
    auto frame = [&] {
        g_env->CallVoidMethod(host_, draw, 1.0f / 60.0f);
        check();
        const bool c = g_env->CallBooleanMethod(host_, changed);
        check();
        std::vector<uint8_t> now = picture();
        if (!c) {
            EXPECT_EQ(now, last) << "said unchanged, drawn otherwise";
            ++same;
        } else {
            differing += now != last;
        }
        last = std::move(now);
    };
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_GT(same, 0u) << "the selection never came to rest";
    // A drag along the strip of activities scrolls it.
    down(0, 800, 384);
    for (int i = 1; i <= 20; ++i) {
        many("touchMove", {0}, {{800.0f - 25.0f * static_cast<float>(i), 384}});
        frame();
    }
    up(0, 300, 384);
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_GT(differing, 0u) << "a drag changed nothing";
}

TEST_F(AndroidHostTest, TwoPointersDownAtOnce) {
    playToTheSalon();
    frames(1.0);
    trace();
    // Two fingers on the hair at once, moving together, lifted one by one;
    // then two more that the system cancels.
    down(0, 450, 540);
    down(1, 600, 480);
    frames(1.0 / 60);
    for (int i = 1; i <= 40; ++i) {
        many("touchMove", {0, 1}, {{450.0f + i * 5.0f, 540.0f}, {600.0f - i * 4.0f, 480.0f - i}});
        frames(1.0 / 60);
    }
    up(1, 440, 440);
    frames(0.1);
    up(0, 650, 540);
    frames(0.2);
    down(3, 500, 500);
    down(4, 520, 300);
    many("touchMove", {3, 4}, {{510, 510}, {530, 310}});
    many("touchCancel", {3, 4}, {{510, 510}, {530, 310}});
    frames(0.5);
    EXPECT_EQ(scene(), "HairSalon");
    EXPECT_GT(lit(picture()), static_cast<size_t>(kW * kH / 5));
    // Still answering: the surface goes and comes, and a single finger works.
    loseTheSurface();
    ASSERT_TRUE(surfaceCreated());
    frames(3.0);
    EXPECT_TRUE(back());
    frames(2.5);
    EXPECT_EQ(scene(), "level_screen");
}

}  // namespace
