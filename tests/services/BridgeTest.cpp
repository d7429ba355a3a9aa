/*
 * Checks the calls between the game and its host in both directions, then the desktop host by
 * itself. Game operations go through the installed bridge::Host, where a recording host keeps them
 * for comparison, and the trace is captured alongside to check what was logged. Advert callbacks
 * come in on a separate thread and must wait in the main thread queue until runPending is called,
 * so those tests join the thread first and then run the queue by hand. The host, the settings, the
 * queue and the platform config are shared by the whole process, so the fixtures point them at
 * temporary folders and put them back or clear them afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ServiceTestUtil.h"
#include "bridge/ViewSqueeze.h"
#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"
#include "bridge/demoClass.h"
#include "bridge/desktop/DesktopHost.h"
#include "engine/core/MainThread.h"
#include "engine/core/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"

namespace {

// Keeps what the bridge sends in vectors owned by the test. The pointers are borrowed and nothing
// is locked, so the vectors must outlive the host and be read only when no other thread is calling
// it.
struct RecordingHost : bridge::Host {
    std::vector<bridge::HostCall>* calls;
    std::vector<std::pair<std::string, std::string>>* boxes;
    RecordingHost(std::vector<bridge::HostCall>* c, std::vector<std::pair<std::string, std::string>>* b)
        : calls(c), boxes(b) {}
    void callStatic(const bridge::HostCall& call) override { calls->push_back(call); }
    void showMessageBox(const std::string& t, const std::string& x) override { boxes->emplace_back(t, x); }
    std::string deviceLanguage() override { return "pt"; }
};

// Installs the recording host and a settings file in a temporary folder for each test, so neither
// calls nor stored keys carry over.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        bridge::setHost(std::make_unique<RecordingHost>(&calls, &boxes));
        eng::Settings::instance().setFilePath(dir.file("Settings.plist"));
    }
    void TearDown() override {
        // The host goes first because it points into this fixture's vectors. Work still queued
        // then runs without it and cannot leak into the next test.
        bridge::setHost(nullptr);
        eng::Settings::instance().setFilePath("");
        eng::MainThreadQueue::instance().runPending();
    }
    std::vector<bridge::HostCall> calls;
    std::vector<std::pair<std::string, std::string>> boxes;
    svctest::TempDir dir;
};

// Runs a table of game operations and compares the class, method, signature and argument that
// reach the host, then the trace line for the same call.
TEST_F(BridgeTest, EveryOperationCallsItsHostMethod) {
    struct Case {
        // A plain function pointer: operations that take a parameter are wrapped in lambdas
        // without captures, which convert to it.
        void (*op)();
        const char* cls;
        const char* method;
        const char* signature;
        const char* arg;  // null: none
    };
    const char* main = "com/bramblo/dazzleduo/dazzleduo";
    const char* getter = "()Lcom/bramblo/dazzleduo/dazzleduo;";
    const Case cases[] = {
        {demoClass::ZORQPromotion_ShowMoreButton, main, "showMore", getter, nullptr},
        {demoClass::ZORQPromotion_HideMoreButton, main, "hideMore", getter, nullptr},
        {[] { demoClass::ZORQPromotion_ShowHomeScreenPopup(true); }, main, "mainScreenTrue", getter, nullptr},
        {[] { demoClass::ZORQPromotion_ShowHomeScreenPopup(false); }, main, "mainScreenFalse", getter, nullptr},
        {[] { demoClass::My_LanguageCodeIs(13); }, main, "call_multilang", "(Ljava/lang/String;)V", "13"},
        {[] { demoClass::My_LanguageCodeIs(0); }, main, "call_multilang", "(Ljava/lang/String;)V", "0"},
        {demoClass::Open_Share_Sheet, "com/bramblo/dazzleduo/AndroidJNI", "SaveImageAndroidJNI",
         "(Ljava/lang/String;)V", "Image_Save.png"},
        {demoClass::ShowFullScreenAd, "org/eng/EngineActivity", "showInterstitialAd", "()V", nullptr},
        {demoClass::MainScreen_BackKey, main, "getInstance", getter, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Emptied for each row, so that the count of one below belongs to this operation alone.
        calls.clear();
        svctest::TraceCapture trace;
        c.op();
        // Must be an ASSERT, since calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].className, c.cls);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].signature, c.signature);
        EXPECT_EQ(calls[0].arg.has_value(), c.arg != nullptr);
        if (c.arg) {
            EXPECT_EQ(*calls[0].arg, c.arg);
        }
        // The recording host writes no trace, so this line has to come from the code that calls
        // it. The closing quote in the pattern stops a longer method name from matching.
        auto host = svctest::matching(trace.lines(), {"\"ev\":\"host\"", std::string("\"call\":\"") + c.method + "\""});
        ASSERT_EQ(host.size(), 1u);
        // A call without an argument must leave the key out altogether.
        EXPECT_EQ(host[0].find("\"arg\"") != std::string::npos, c.arg != nullptr);
        if (c.arg) {
            EXPECT_NE(host[0].find(std::string("\"arg\":\"") + c.arg + "\""), std::string::npos);
        }
    }
}

// Follows each advert callback from the host's thread through the queue to the message box, the
// trace and the settings file.
TEST_F(BridgeTest, AdvertCallbacksShowTheirBoxAndStoreTheKeyOnTheGameThread) {
    struct Case {
        void (*callback)();
        // Expected as both the title and the text of the box, and compared exactly.
        const char* message;
        bool stored;
    };
    const Case cases[] = {
        {bridge::onAdColonyAdAvailable, "AdColony ad Available", true},
        {bridge::onAdColonyVideoShown, "AdColony Video Compelte", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        boxes.clear();
        // Start from the opposite value, so that the callback has to change it: the row that
        // stores true begins with false. The trace starts afterwards and does not see this step.
        eng::Settings::instance().setBool("isAdColonyAdAvailable", !c.stored);
        svctest::TraceCapture trace;
        std::thread hostThread(c.callback);  // the host calls on its own thread
        hostThread.join();
        EXPECT_TRUE(boxes.empty());  // nothing happens until the frame loop runs
        eng::MainThreadQueue::instance().runPending();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, c.message);
        EXPECT_EQ(boxes[0].second, c.message);
        auto lines = trace.lines();
        EXPECT_EQ(svctest::matching(lines, {"\"ev\":\"message\"", std::string("\"title\":\"") + c.message + "\"",
                                            std::string("\"text\":\"") + c.message + "\""}).size(), 1u);
        EXPECT_EQ(svctest::matching(lines, {"\"ev\":\"store\"", "\"key\":\"isAdColonyAdAvailable\"",
                                            std::string("\"value\":") + (c.stored ? "true" : "false")}).size(), 1u);
        // Flushed: a new launch reads it back.
        eng::Settings::instance().setFilePath(dir.file("Settings.plist"));
        // The default is the opposite of what is expected, so a key missing from the file fails
        // too.
        EXPECT_EQ(eng::Settings::instance().getBool("isAdColonyAdAvailable", !c.stored), c.stored);
    }
}

// A paused game runs nothing the host posts; on resume a burst of advert
// callbacks comes down to what really changed.
TEST_F(BridgeTest, AdvertCallbacksWhilePausedAreMerged) {
    // The expected boxes depend on where a burst ends compared with the last value shown, not on
    // how many callbacks it holds.
    struct Case {
        const char* name;
        // Left empty for the two long rows, whose bursts are built in the loop.
        std::vector<bool> burst;  // true: ad available, false: video shown
        std::vector<std::string> boxes;
        bool stored;
    };
    // Before each burst the player was last told "video shown" (false).
    const Case cases[] = {
        {"300 pairs", {}, {}, false},
        {"300 pairs and one more", {}, {"AdColony ad Available"}, true},
        {"one", {true}, {"AdColony ad Available"}, true},
        {"repeats", {true, true, true}, {"AdColony ad Available"}, true},
        {"back where it was", {true, false}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 300 pairs make 600 callbacks ending in false, which is what the player already saw, so
        // no box is due. One more true makes 601 and ends in a change, so one box is due.
        std::vector<bool> burst = c.burst;
        if (burst.empty())
            for (int i = 0; i < 300; ++i) burst.insert(burst.end(), {true, false});
        if (std::string(c.name) == "300 pairs and one more") burst.push_back(true);
        // The state the player last saw: the video was shown.
        bridge::onAdColonyVideoShown();
        // Runs the starting callback by itself. Its box is then cleared, and the trace opens only
        // afterwards, so neither is counted with the burst.
        eng::MainThreadQueue::instance().runPending();
        boxes.clear();
        svctest::TraceCapture trace;
        std::thread hostThread([&] {
            for (bool available : burst) available ? bridge::onAdColonyAdAvailable() : bridge::onAdColonyVideoShown();
        });
        hostThread.join();
        EXPECT_TRUE(boxes.empty());
        eng::MainThreadQueue::instance().runPending();  // resumed: the first frame
        // A second frame must add nothing: the merged result is shown once, with no leftovers
        // queued behind it.
        eng::MainThreadQueue::instance().runPending();
        std::vector<std::string> shown;
        for (auto& b : boxes) shown.push_back(b.first);
        EXPECT_EQ(shown, c.boxes);
        // One store is expected in every row, even when no box is shown: true then false ends
        // where it began but still writes the key once.
        EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"store\"", "\"key\":\"isAdColonyAdAvailable\""}).size(),
                  1u);
        eng::Settings::instance().setFilePath(dir.file("Settings.plist"));  // what was flushed
        EXPECT_EQ(eng::Settings::instance().getBool("isAdColonyAdAvailable", !c.stored), c.stored);
    }
}

// A call in flight on one thread while another replaces the host (the
// library loaded again): the old host lives until that call returns.
TEST_F(BridgeTest, ACallInFlightKeepsItsHostAlive) {
    // Shared by the test thread and the calling thread, hence atomic. It lives outside the host
    // because the host's destructor still writes to it.
    struct Flags {
        std::atomic<bool> entered{false}, release{false}, gone{false}, aliveAtTheEnd{false};
    };
    struct SlowHost : bridge::Host {
        Flags* f;
        std::string name = "slow";  // read after the wait: freed memory would show
        explicit SlowHost(Flags* flags) : f(flags) {}
        ~SlowHost() override { f->gone = true; }
        void callStatic(const bridge::HostCall&) override {
            // Tells the test that the call is inside the host. The call then stays there until
            // release is set, which leaves time to swap hosts.
            f->entered = true;
            while (!f->release) std::this_thread::yield();
            f->aliveAtTheEnd = !f->gone && name == "slow";
        }
        void showMessageBox(const std::string&, const std::string&) override {}
        std::string deviceLanguage() override { return "en"; }
    };
    Flags flags;
    bridge::setHost(std::make_shared<SlowHost>(&flags));
    std::thread caller([] { demoClass::ZORQPromotion_ShowMoreButton(); });
    while (!flags.entered) std::this_thread::yield();
    // The bridge now holds the new host, so only the call in flight can be keeping the old one
    // alive.
    bridge::setHost(std::make_unique<RecordingHost>(&calls, &boxes));
    // An EXPECT and not an ASSERT: returning here would leave the caller spinning and destroy a
    // thread that was never joined, which ends the process.
    EXPECT_FALSE(flags.gone.load());  // still in use
    flags.release = true;
    caller.join();
    EXPECT_TRUE(flags.aliveAtTheEnd.load());
    // Read after the join, when the caller can no longer hold a reference.
    EXPECT_TRUE(flags.gone.load());  // and gone once the call returned
    demoClass::ZORQPromotion_HideMoreButton();
    // Just one call: the earlier one went to the old host, and this one reached the replacement.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "hideMore");
}

// The queue is not run before the check, so the callback has to write its log line directly.
TEST_F(BridgeTest, SaveShareCallbackLogsSharingDone) {
    svctest::TraceCapture trace;
    bridge::onSaveShareCallback();
    EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "\"text\":\"Sharing Done\""}).size(), 1u);
}

// The text "-20" must come out as -19, one more than was sent, while the log keeps the text as
// received. This too has to work without running the queue.
TEST_F(BridgeTest, ScaleMyViewCallbackSetsTheSqueeze) {
    svctest::TraceCapture trace;
    std::thread hostThread([] { bridge::onScaleMyView("-20"); });
    hostThread.join();
    float v = 0;
    // Must succeed before v is compared, as v would otherwise still be the 0 set above.
    ASSERT_TRUE(squeeze::takeNewSqueeze(v));
    EXPECT_FLOAT_EQ(v, -19.0f);
    EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "\"text\":\"-20 View Scale\""}).size(), 1u);
    // A global that the fixture does not manage, so the test sets it itself for whatever runs
    // next.
    ScalePixels = 100.0f;
}

// Saves the whole platform config and restores it afterwards, so tests may change fields such as
// headless or deviceLanguage freely. Source and destination are separate folders, so a test can
// check that nothing was saved.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = eng::platform();
        eng::platform().dataDir = data.path();
    }
    void TearDown() override { eng::platform() = saved; }
    eng::PlatformConfig saved;
    svctest::TempDir data;
    svctest::TempDir pictures;
};

TEST_F(DesktopHostTest, ShareCopiesThePictureToANewFileEachTime) {
    // The length is given explicitly: 8 signature bytes and 13 of text make 21.
    svctest::writeFile(data.file("Image_Save.png"), std::string("\x89PNG\r\n\x1a\n fake picture", 21));
    bridge::DesktopHost host;
    host.setPicturesDir(pictures.file("sub folder"));  // created when missing
    svctest::TraceCapture trace;
    // No picture bytes are passed here, so the host has to read the named file from the data
    // folder.
    host.callStatic({"com/bramblo/dazzleduo/AndroidJNI", "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                     std::string("Image_Save.png")});
    host.callStatic({"com/bramblo/dazzleduo/AndroidJNI", "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                     std::string("Image_Save.png")});
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(pictures.file("sub folder"))) files.push_back(e.path());
    // Both shares name the same picture, so two files prove that the second did not overwrite the
    // first.
    ASSERT_EQ(files.size(), 2u);
    for (auto& f : files) {
        EXPECT_EQ(svctest::readFile(f.string()), svctest::readFile(data.file("Image_Save.png")));
        EXPECT_EQ(f.extension(), ".png");
    }
    // The log says where each copy went.
    auto lines = trace.lines();
    // Searched by file name, so each copy must be logged exactly once under its own name.
    for (auto& f : files)
        EXPECT_EQ(svctest::matching(lines, {"\"ev\":\"log\"", f.filename().string()}).size(), 1u) << f;
    EXPECT_EQ(svctest::matching(lines, {"\"ev\":\"log\"", "SaveImageAndroidJNI"}).size(), 2u);
}

TEST_F(DesktopHostTest, ShareWithoutAPictureCreatesNothing) {
    bridge::DesktopHost host;
    host.setPicturesDir(pictures.path());
    svctest::TraceCapture trace;
    // The data folder is new and the picture was never written, so there is no source to copy.
    EXPECT_EQ(host.sharePicture(data.file("Image_Save.png")), "");
    EXPECT_TRUE(std::filesystem::is_empty(pictures.path()));
    EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "Share"}).size(), 1u);
}

// The picture the game hands over is the one shared, whatever the file of
// that name holds by then (another instance on the same data folder may have
// saved its own); each copy is readable by all, writable by its owner only,
// whatever the umask.
TEST_F(DesktopHostTest, ShareSavesThePictureItIsHanded) {
    // Differs from the bytes handed over below, so a host that read the file instead would fail
    // the content check.
    svctest::writeFile(data.file("Image_Save.png"), "another instance's picture");
    bridge::DesktopHost host;
    host.setPicturesDir(pictures.path());
    auto mine = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3});
    // With a umask of 0 nothing is masked off. Under the common 022, a file created as 0666 would
    // also end up 0644 and hide a missing explicit mode.
    const mode_t old = ::umask(0);
    host.callStatic({"com/bramblo/dazzleduo/AndroidJNI", "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                     std::string("Image_Save.png"), mine});
    ::umask(old);
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(pictures.path())) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(svctest::readFile(files[0].string()), std::string(mine->begin(), mine->end()));
    struct stat st {};
    ASSERT_EQ(::stat(files[0].c_str(), &st), 0);
    // The mask drops the file type but keeps the set-id and sticky bits, so those must be clear as
    // well.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// The data folder's "Pictures" is the program's own: a link in its place is
// someone else's, and nothing is saved through it.
TEST_F(DesktopHostTest, HeadlessSharesRefuseALinkInThePicturesPlace) {
    eng::platform().headless = true;
    // The link leads to a real, empty folder, so a save that followed it would leave a file there
    // to be found.
    std::filesystem::create_symlink(pictures.path(), data.file("Pictures"));
    bridge::DesktopHost host;
    svctest::TraceCapture trace;
    EXPECT_EQ(host.savePicture({1, 2, 3}), "");
    EXPECT_TRUE(std::filesystem::is_empty(pictures.path()));
    EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "is a link"}).size(), 1u);
}

// No folder is set here, so this is the default the host chooses when headless.
TEST_F(DesktopHostTest, HeadlessSharesGoToTheDataDirectory) {
    eng::platform().headless = true;
    bridge::DesktopHost host;
    EXPECT_EQ(host.picturesDir(), data.file("Pictures"));
}

// getInstance is what the game's back key operation sends, as the table in the first test shows.
// It alone may call the quit function.
TEST_F(DesktopHostTest, BackKeyEndsTheProgramAndTheRestDoesNothing) {
    int quits = 0;
    bridge::DesktopHost host([&] { ++quits; });
    host.setPicturesDir(pictures.path());
    for (const char* m : {"showMore", "hideMore", "mainScreenTrue", "mainScreenFalse", "showInterstitialAd"})
        host.callStatic({"com/bramblo/dazzleduo/dazzleduo", m, "()V", std::nullopt});
    host.callStatic({"com/bramblo/dazzleduo/dazzleduo", "call_multilang", "(Ljava/lang/String;)V", "19"});
    // Checked before the back key is sent, so the single quit below can only come from that call.
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(std::filesystem::is_empty(pictures.path()));
    host.callStatic({"com/bramblo/dazzleduo/dazzleduo", "getInstance", "()Lcom/bramblo/dazzleduo/dazzleduo;",
                     std::nullopt});
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopHostTest, BackKeyEndsTheFrameLoopByDefault) {
    // The director is shared by the process, so this must hold first for the check after the call
    // to mean anything.
    EXPECT_FALSE(eng::Director::instance().isEnding());
    bridge::DesktopHost host;
    host.callStatic({"com/bramblo/dazzleduo/dazzleduo", "getInstance", "()Lcom/bramblo/dazzleduo/dazzleduo;",
                     std::nullopt});
    EXPECT_TRUE(eng::Director::instance().isEnding());
}

// Walks down the order of sources: the platform setting, then the environment, then "en".
TEST_F(DesktopHostTest, DeviceLanguage) {
    bridge::DesktopHost host;
    eng::platform().deviceLanguage = "fr";
    EXPECT_EQ(host.deviceLanguage(), "fr");
    eng::platform().deviceLanguage = "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    // Only the part before the underscore is kept: "de_DE.UTF-8" gives "de".
    EXPECT_EQ(host.deviceLanguage(), "de");
    // "C" names no language, so the host must go on to LANG. LC_MESSAGES is cleared so that a
    // value inherited from the shell cannot get in between.
    setenv("LC_ALL", "C", 1);
    unsetenv("LC_MESSAGES");
    setenv("LANG", "pt", 1);
    EXPECT_EQ(host.deviceLanguage(), "pt");
    unsetenv("LC_ALL");
    unsetenv("LANG");
    EXPECT_EQ(host.deviceLanguage(), "en");
}

// Goes through bridge::showMessage and not the host directly, so the desktop host has to be
// installed first.
TEST_F(DesktopHostTest, HeadlessMessageBoxesOnlyReachTheTrace) {
    eng::platform().headless = true;
    bridge::setHost(std::make_unique<bridge::DesktopHost>());
    svctest::TraceCapture trace;
    bridge::showMessage("AdColony ad Available", "AdColony ad Available");  // must not block
    EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"message\"", "\"title\":\"AdColony ad Available\""}).size(), 1u);
    // This fixture's TearDown restores only the platform config, so the test removes its host
    // itself.
    bridge::setHost(nullptr);
}

}  // namespace
