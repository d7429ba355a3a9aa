#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "ServiceTestUtil.h"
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
        relaunch();
        EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 7);
        EXPECT_TRUE(svctest::matching(trace.lines(), {"\"ev\":\"log\""}).empty());
    }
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

TEST_F(SettingsTest, AFailedFlushKeepsTheOldFileAndReportsFailure) {
    settings().setInt("MyMultiLanguageID", 1);
    ASSERT_TRUE(settings().flush());
    // The temporary file's place is taken by a directory: the new file cannot be written.
    std::filesystem::create_directory(path() + ".tmp");
    settings().setInt("MyMultiLanguageID", 2);
    svctest::TraceCapture trace;
    EXPECT_FALSE(settings().flush());
    EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "Settings"}).size(), 1u);
    std::filesystem::remove(path() + ".tmp");
    relaunch();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 1);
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
