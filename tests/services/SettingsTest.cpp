#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include <string>
#include <thread>
#include <vector>

#include "ServiceTestUtil.h"
#include "engine/core/MainThread.h"
#include "engine/core/Platform.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Settings.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { settings().setFilePath(path()); }
    void TearDown() override { settings().setFilePath(""); }
    eng::Settings& settings() { return eng::Settings::instance(); }
    std::string path() const { return dir_.file("Settings.plist"); }
    // Forgets the values in memory and reads the file again, as a new launch does.
    void relaunch() { settings().setFilePath(path()); }
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().rfind("Settings.plist.unreadable-", 0) == 0) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    svctest::TempDir dir_;
};

TEST_F(SettingsTest, MissingFileAndKeysReadAsDefaults) {
    EXPECT_FALSE(settings().getBool("IsLocalAppLanguage"));
    EXPECT_TRUE(settings().getBool("IsLocalAppLanguage", true));
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 0);
    EXPECT_EQ(settings().getInt("MyMultiLanguageID", 13), 13);
    EXPECT_FALSE(settings().hasKey("MyMultiLanguageID"));
}

TEST_F(SettingsTest, RoundTripThroughTheFile) {
    svctest::TraceCapture trace;
    settings().setBool("IsLocalAppLanguage", true);
    settings().setInt("MyMultiLanguageID", 19);
    settings().setInt("negative", -2147483647 - 1);
    settings().setBool("isAdColonyAdAvailable", false);
    settings().setInt("with <odd> & key", 5);
    ASSERT_TRUE(settings().flush());
    relaunch();
    EXPECT_TRUE(settings().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 19);
    EXPECT_EQ(settings().getInt("negative"), -2147483647 - 1);
    EXPECT_FALSE(settings().getBool("isAdColonyAdAvailable", true));
    EXPECT_EQ(settings().getInt("with <odd> & key"), 5);
    // The file is a plain property list, and nothing is left over beside it.
    EXPECT_TRUE(eng::loadPlistFile(path())["IsLocalAppLanguage"].asBool());
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));

    auto lines = trace.lines();
    EXPECT_EQ(svctest::matching(lines, {"\"ev\":\"store\"", "\"key\":\"IsLocalAppLanguage\"", "\"value\":true"}).size(), 1u);
    EXPECT_EQ(svctest::matching(lines, {"\"ev\":\"store\"", "\"key\":\"MyMultiLanguageID\"", "\"value\":19"}).size(), 1u);
    EXPECT_EQ(svctest::matching(lines, {"\"ev\":\"store\""}).size(), 5u);
}

TEST_F(SettingsTest, AKeyReadAsTheOtherTypeGivesTheDefault) {
    settings().setInt("MyMultiLanguageID", 3);
    settings().setBool("IsLocalAppLanguage", true);
    EXPECT_TRUE(settings().getBool("MyMultiLanguageID", true));
    EXPECT_EQ(settings().getInt("IsLocalAppLanguage", 7), 7);
}

TEST_F(SettingsTest, WritesAreNotSavedUntilFlushed) {
    settings().setInt("MyMultiLanguageID", 4);
    ASSERT_TRUE(settings().flush());
    settings().setInt("MyMultiLanguageID", 5);
    relaunch();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 4);
}

TEST_F(SettingsTest, TornOrGarbledFilesReadAsDefaultsAndAreReplaced) {
    settings().setBool("IsLocalAppLanguage", true);
    settings().setInt("MyMultiLanguageID", 41);
    ASSERT_TRUE(settings().flush());
    const std::string good = svctest::readFile(path());

    const std::string bad[] = {
        good.substr(0, good.size() / 2),              // cut off in the middle
        good.substr(0, good.find("</plist>")),        // cut off before the end tag
        std::string("\0\0\0\0garbage\xff\xfe", 13),   // binary rubbish
        "<plist><dict><key>MyMultiLanguageID</key></dict></plist>",
        "<plist><array><integer>3</integer></array></plist>",  // not a dictionary
        "",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(testing::PrintToString(text));
        svctest::writeFile(path(), text);
        svctest::TraceCapture trace;
        relaunch();
        EXPECT_FALSE(settings().getBool("IsLocalAppLanguage"));
        EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 0);
        EXPECT_EQ(settings().getInt("MyMultiLanguageID", 2), 2);
        EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\""}).size(), 1u);  // logged once

        settings().setInt("MyMultiLanguageID", 7);
        ASSERT_TRUE(settings().flush());
        // The unreadable file was kept aside, as it was, before it was replaced.
        auto kept = svctest::matching(trace.lines(), {"\"ev\":\"log\""});
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(kept[0].find("kept the unreadable"), std::string::npos) << kept[0];
        std::vector<std::string> aside = asideFiles();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(svctest::readFile(aside.back()), text);
        for (const std::string& f : aside) std::filesystem::remove(f);
        relaunch();
        EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 7);
        EXPECT_TRUE(svctest::matching(trace.lines(), {"\"ev\":\"log\""}).empty());
        // Once replaced, later saves keep nothing more aside.
        ASSERT_TRUE(settings().flush());
        EXPECT_TRUE(asideFiles().empty());
    }
}

// What is not a regular file of a settings file's size is refused before it
// is read (never waited on, never read forever), logged with the reason, and
// kept aside as it is when the next save replaces it with a file.
TEST_F(SettingsTest, NoFileOrAnOversizedOneIsRefusedUnreadAndKeptAside) {
    namespace fs = std::filesystem;
    svctest::TempDir elsewhere;
    elsewhere.write("other.plist", "<plist><dict><key>MyMultiLanguageID</key><integer>9</integer></dict></plist>");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
        fs::file_type kept;
    } cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a FIFO, not a regular file",
         fs::file_type::fifo},
        {"endless", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "a link",
         fs::file_type::symlink},
        {"link", [&](const std::string& p) { fs::create_symlink(elsewhere.file("other.plist"), p); }, "a link",
         fs::file_type::symlink},
        {"sparse",
         [](const std::string& p) {
             svctest::writeFile(p, "");
             fs::resize_file(p, uintmax_t{2} << 30);  // 2 GiB, no disk taken
         },
         "2147483648 bytes, more than the", fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(path());
        svctest::TraceCapture trace;
        relaunch();
        EXPECT_EQ(settings().getInt("MyMultiLanguageID", 3), 3);
        auto logs = svctest::matching(trace.lines(), {"\"ev\":\"log\"", "Settings.plist"});
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(c.why), std::string::npos) << logs[0];

        settings().setInt("MyMultiLanguageID", 4);
        ASSERT_TRUE(settings().flush());
        std::vector<std::string> aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), c.kept);
        EXPECT_EQ(fs::symlink_status(path()).type(), fs::file_type::regular);
        relaunch();
        EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 4);
        fs::remove(aside[0]);
        fs::remove(path());
    }
    // What the link led to was only looked at.
    EXPECT_EQ(svctest::readFile(elsewhere.file("other.plist")),
              "<plist><dict><key>MyMultiLanguageID</key><integer>9</integer></dict></plist>");
}

TEST_F(SettingsTest, AFileThatCannotBeOpenedIsLoggedAndKept) {
    std::filesystem::create_directory(path());  // opens, but cannot be read as a file
    svctest::writeFile(path() + "/inside", "x");
    svctest::TraceCapture trace;
    relaunch();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID", 3), 3);
    auto logs = svctest::matching(trace.lines(), {"\"ev\":\"log\"", "Settings"});
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("Settings.plist"), std::string::npos);
    settings().setInt("MyMultiLanguageID", 4);
    EXPECT_FALSE(settings().flush());
    EXPECT_TRUE(std::filesystem::exists(path() + "/inside"));  // nothing of it was lost
}

TEST_F(SettingsTest, KeysOfOtherTypesAreKeptAndReadAsMissing) {
    svctest::writeFile(path(),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>MyMultiLanguageID</key><string>5</string>"
                       "<key>IsLocalAppLanguage</key><integer>1</integer>"
                       "<key>big</key><integer>18446744073709551615</integer>"
                       "<key>beyondInt</key><integer>4294967296</integer>"
                       "<key>hostThing</key><dict><key>list</key><array><real>0.5</real><string>a &amp; b</string>"
                       "<data>AAEC/w==</data><date>2026-12-23T21:00:00Z</date><false/></array></dict>"
                       "<key>name</key><string> spaced </string>"
                       "</dict></plist>");
    relaunch();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID", 9), 9);  // a string is no language index
    EXPECT_FALSE(settings().hasKey("MyMultiLanguageID"));
    EXPECT_FALSE(settings().getBool("IsLocalAppLanguage"));  // an integer is no bool
    EXPECT_EQ(settings().getInt("big", -1), -1);
    EXPECT_EQ(settings().getInt("beyondInt", -1), -1);
    settings().setInt("MyMultiLanguageID", 12);
    ASSERT_TRUE(settings().flush());
    eng::PlistValue saved = eng::loadPlistFile(path());
    EXPECT_EQ(saved["MyMultiLanguageID"].asInt(), 12);
    EXPECT_EQ(saved["IsLocalAppLanguage"].type(), eng::PlistValue::Type::Integer);
    EXPECT_EQ(saved["big"].asString(), "18446744073709551615");
    EXPECT_EQ(saved["beyondInt"].asInt(), 4294967296);
    EXPECT_EQ(saved["name"].asString(), " spaced ");
    const eng::PlistValue& list = saved["hostThing"]["list"];
    ASSERT_EQ(list.size(), 5u);
    EXPECT_DOUBLE_EQ(list[0].asDouble(), 0.5);
    EXPECT_EQ(list[1].asString(), "a & b");
    EXPECT_EQ(list[2].data(), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(list[3].type(), eng::PlistValue::Type::Date);
    EXPECT_EQ(list[4].type(), eng::PlistValue::Type::Bool);
}

TEST_F(SettingsTest, TemporariesOfKilledRunsAreRemovedAndLiveOnesKept) {
    // The pid of a process that has ended.
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string dead = path() + "." + std::to_string(gone) + "-3.tmp";
    const std::string live = path() + "." + std::to_string(getppid()) + "-1.tmp";  // a running process's
    const std::string shared = path() + ".tmp";                                   // older versions' one name
    for (const std::string& f : {dead, live, shared}) svctest::writeFile(f, "<plist><dict><key>a</key><inte");
    auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(shared, old);
    relaunch();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 0);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_FALSE(std::filesystem::exists(shared));
    EXPECT_TRUE(std::filesystem::exists(live));
}

// Two programs on one data folder: each save goes through a temporary of its
// own, so the file is always whole and nothing fails to replace it.
TEST_F(SettingsTest, TwoProgramsSavingIntoOneFolderNeverLeaveAnEmptyFile) {
    settings().setInt("MyMultiLanguageID", 1);
    ASSERT_TRUE(settings().flush());
    constexpr int kRounds = 300;
    pid_t other = fork();
    if (other == 0) {
        // The second program (its own copy of the settings, same file).
        int failed = 0;
        for (int i = 0; i < kRounds; ++i) {
            eng::Settings::instance().setInt("MyMultiLanguageID", 1000 + i);
            failed += eng::Settings::instance().flush() ? 0 : 1;
        }
        _exit(failed == 0 ? 0 : 1);
    }
    ASSERT_GT(other, 0);
    svctest::TraceCapture trace;
    int emptyOrTorn = 0;
    for (int i = 0; i < kRounds; ++i) {
        settings().setInt("MyMultiLanguageID", 2000 + i);
        EXPECT_TRUE(settings().flush());
        eng::PlistValue v;
        std::string error;
        if (!eng::tryParsePlist(svctest::readFile(path()), v, error)) ++emptyOrTorn;
    }
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(emptyOrTorn, 0);
    EXPECT_TRUE(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "cannot"}).empty());
    relaunch();
    int last = settings().getInt("MyMultiLanguageID");
    EXPECT_TRUE(last == 1000 + kRounds - 1 || last == 2000 + kRounds - 1) << last;  // the last writer's, whole
    for (auto& e : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().extension(), ".plist") << e.path();  // no temporary left behind
}

TEST_F(SettingsTest, SavesInABurstShareOneDiskSyncAndTheFileAlwaysHoldsTheLatest) {
    settings().setInt("MyMultiLanguageID", 1);
    ASSERT_TRUE(settings().flush());  // a burst starts after a synced save
    const unsigned before = settings().diskSyncs();
    const auto start = std::chrono::steady_clock::now();
    constexpr int kSaves = 300;
    for (int i = 0; i < kSaves; ++i) {
        settings().setInt("MyMultiLanguageID", i);
        ASSERT_TRUE(settings().flush());
        eng::PlistValue v = eng::parsePlist(svctest::readFile(path()));
        ASSERT_EQ(v["MyMultiLanguageID"].asInt(), i);  // each save is in the file at once
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // One sync for every half second the saves took at the most (a slow
    // machine's burst may end and start again), never one a save.
    const unsigned syncs = settings().diskSyncs() - before;
    EXPECT_LE(syncs, 1 + static_cast<unsigned>(seconds / 0.5)) << kSaves << " saves in " << seconds << " s";
    // The game's thread syncs the burst's last save once it has gone quiet.
    eng::MainThreadQueue::instance().runPending();  // too soon: looks again at the next frame
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(settings().diskSyncs() - before, syncs + 1);
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(settings().diskSyncs() - before, syncs + 1) << "nothing waits any more";
    relaunch();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), kSaves - 1);
    for (auto& e : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().extension(), ".plist") << e.path();  // no temporary left behind
}

TEST_F(SettingsTest, AStaleTemporaryFileFromACrashIsIgnored) {
    settings().setInt("MyMultiLanguageID", 10);
    ASSERT_TRUE(settings().flush());
    // A crash between writing the new file and the rename leaves both behind.
    svctest::writeFile(path() + ".tmp", "<plist><dict><key>MyMultiLanguageID</key><integ");
    relaunch();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 10);
    settings().setInt("MyMultiLanguageID", 11);
    ASSERT_TRUE(settings().flush());
    relaunch();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 11);
}

TEST_F(SettingsTest, AFailedFlushReportsFailure) {
    // The folder's place is taken by a file: nothing can be written there.
    svctest::writeFile(dir_.file("not a folder"), "x");
    settings().setFilePath(dir_.file("not a folder/Settings.plist"));
    settings().setInt("MyMultiLanguageID", 2);
    svctest::TraceCapture trace;
    EXPECT_FALSE(settings().flush());
    EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "Settings"}).size(), 1u);
}

TEST_F(SettingsTest, DefaultFileIsInTheDataDirectory) {
    std::string saved = eng::platform().dataDir;
    eng::platform().dataDir = dir_.path();
    settings().setFilePath("");
    EXPECT_EQ(settings().filePath(), dir_.file(eng::Settings::kFileName));
    settings().setBool("IsLocalAppLanguage", true);
    EXPECT_TRUE(settings().flush());
    EXPECT_TRUE(std::filesystem::exists(dir_.file("Settings.plist")));
    eng::platform().dataDir = saved;
}

TEST_F(SettingsTest, TheFirstFlushCreatesTheDataDirectory) {
    std::string nested = dir_.file("new/data dir/Settings.plist");
    settings().setFilePath(nested);
    settings().setInt("MyMultiLanguageID", 8);
    ASSERT_TRUE(settings().flush());
    settings().setFilePath(nested);
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 8);
}

TEST_F(SettingsTest, TwoThreadsWritingAndFlushingAtOnce) {
    // The host's thread stores its advert key while the game's thread stores
    // the language; every flush must leave a whole file, and the last values win.
    constexpr int kRounds = 200;
    std::thread host([&] {
        for (int i = 0; i < kRounds; ++i) {
            settings().setBool("isAdColonyAdAvailable", i % 2 == 0);
            EXPECT_TRUE(settings().flush());
        }
    });
    std::thread game([&] {
        for (int i = 0; i < kRounds; ++i) {
            settings().setInt("MyMultiLanguageID", i);
            (void)settings().getBool("isAdColonyAdAvailable");
            EXPECT_TRUE(settings().flush());
        }
    });
    // A reader on the side sees either an old or a new file, never a torn one.
    std::thread reader([&] {
        for (int i = 0; i < kRounds; ++i) {
            std::string text = svctest::readFile(path());
            if (text.empty()) continue;  // not written yet
            eng::PlistValue v;
            std::string error;
            EXPECT_TRUE(eng::tryParsePlist(text, v, error)) << error;
        }
    });
    host.join();
    game.join();
    reader.join();
    relaunch();
    EXPECT_FALSE(settings().getBool("isAdColonyAdAvailable", true));  // last host write: i = 199
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), kRounds - 1);
}

}  // namespace
