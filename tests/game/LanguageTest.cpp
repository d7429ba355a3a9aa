// The language index, the device language, the stored choice and the
// localised text.
#include <gtest/gtest.h>

#include "GameTestUtil.h"
#include "app/Globals.h"
#include "app/LanguageIndex.h"
#include "app/StoredKeys.h"
#include "app/ZorqMultiLanguageString.h"
#include "engine/platform/Settings.h"

using gametest::GameTest;

// A language's index is its position here, and that number is what gets stored, sent to the host
// and used to look up texts. Moving an entry would change the meaning of stored choices. Strictly
// rising order also rules out duplicates.
TEST(LanguageIndex, HoldsTheFiftyFiveCodesOfTheLanguageListInOrder) {
    const std::vector<std::string_view>& codes = languageCodes();
    ASSERT_EQ(codes.size(), 55u);
    EXPECT_EQ(codes.front(), "ad");
    EXPECT_EQ(codes.back(), "zh");
    EXPECT_EQ(codes[kEnglishLanguageID], "en");
    for (std::string_view c : codes) EXPECT_EQ(c.size(), 2u) << c;
    for (size_t i = 1; i < codes.size(); ++i) EXPECT_LT(codes[i - 1], codes[i]) << i;
}

TEST(LanguageIndex, MapsCodesToTheirIndex) {
    struct Case {
        const char* code;
        int index;
    } cases[] = {
        {"ad", 0},  {"en", 13}, {"de", 10}, {"fr", 19}, {"es", 15}, {"ar", 2},  {"hi", 21},
        {"ja", 26}, {"ko", 29}, {"nl", 34}, {"ru", 41}, {"zh", 54}, {"pt", 38}, {"hr", 22},
        {"lv", 31}, {"th", 49}, {"it", 25}, {"em", 12}, {"px", 39},
        // Not in the list, compared whole: English.
        {"fil", 13}, {"f", 13}, {"", 13}, {"EN", 13}, {"pt-BR", 13}, {"zz", 13},
    };
    // The codes at the end of the table show that the match is exact: "f" does not find "fr", and
    // "pt-BR" gives 13 rather than the 38 of "pt". A caller holding a full locale has to cut it
    // down first.
    for (const Case& c : cases) EXPECT_EQ(languageIndexOfCode(c.code), c.index) << c.code;
}

// Everything from the first '-', '_' or '@' on is dropped, so "pt_BR.UTF-8" loses its encoding
// along with its region. A code without such a mark stays whole, whatever its length: "fil" is not
// shortened to two letters and later counts as English.
TEST(LanguageIndex, TakesTheLanguagePartOfALocale) {
    EXPECT_EQ(languagePartOfLocale("pt-BR"), "pt");
    EXPECT_EQ(languagePartOfLocale("pt_BR.UTF-8"), "pt");
    EXPECT_EQ(languagePartOfLocale("sr@latin"), "sr");
    EXPECT_EQ(languagePartOfLocale("fil"), "fil");
    EXPECT_EQ(languagePartOfLocale(""), "");
}

// Adds nothing to GameTest but a name for the group; host_ supplies the device language and data_
// the folder for the settings file.
class LanguageChoiceTest : public GameTest {};

TEST_F(LanguageChoiceTest, DeviceLanguageComesFromTheHost) {
    struct Case {
        const char* device;
        int index;
    } cases[] = {{"pt", 38}, {"pt-BR", 38}, {"fil", 13}, {"hr", 22}, {"lv", 31}, {"th", 49}, {"it", 25}};
    // "pt-BR" gives 38 here although the plain code lookup gives 13, so the locale is cut down
    // before the lookup. With no choice stored, both functions give the same answer.
    for (const Case& c : cases) {
        host_->language = c.device;
        EXPECT_EQ(getCurrentLanguageID(), c.index) << c.device;
        EXPECT_EQ(chosenLanguageID(), c.index) << c.device;
    }
}

TEST_F(LanguageChoiceTest, StoredChoiceWinsOverTheDevice) {
    host_->language = "fr";
    // The choice is kept under two keys, an index and a flag saying that it counts. With the index
    // alone, the device's 19 still wins over 26.
    eng::Settings::instance().setInt(kMyMultiLanguageID, 26);
    EXPECT_EQ(chosenLanguageID(), 19) << "the index counts only once the choice flag is set";
    eng::Settings::instance().setBool(kIsLocalAppLanguage, true);
    EXPECT_EQ(chosenLanguageID(), 26);
    // 0 is a real language ("ad"), so it must not be taken for "nothing chosen".
    eng::Settings::instance().setInt(kMyMultiLanguageID, 0);
    EXPECT_EQ(chosenLanguageID(), 0);
}

TEST_F(LanguageChoiceTest, StoredIndexOutsideTheTablesCountsAsNoChoice) {
    host_->language = "de";
    eng::Settings::instance().setBool(kIsLocalAppLanguage, true);
    // Valid indexes run from 0 to 54. 55 is the first one past the end, and like the others it
    // falls back on the device's 10 instead of reading outside the tables.
    for (int bad : {55, -1, 1000}) {
        eng::Settings::instance().setInt(kMyMultiLanguageID, bad);
        EXPECT_EQ(chosenLanguageID(), 10) << bad;
    }
    eng::Settings::instance().setInt(kMyMultiLanguageID, 54);
    EXPECT_EQ(chosenLanguageID(), 54);

    // Throws away the lines logged so far, so that only the value 77 is looked for.
    trace();
    eng::Settings::instance().setInt(kMyMultiLanguageID, 77);
    chosenLanguageID();
    chosenLanguageID();
    // Two reads of the same bad value leave one line, which keeps a value that is read again and
    // again from filling the log.
    EXPECT_EQ(gametest::matching(trace(), {"\"log\"", "MyMultiLanguageID 77"}).size(), 1u);
}

TEST_F(LanguageChoiceTest, StoredIndexOfAnotherTypeCountsAsNoChoice) {
    host_->language = "de";
    // Writes a settings file with the flag set and the given value as the index, makes Settings
    // read it, and returns the language that results. An empty value leaves the index key out
    // altogether.
    auto stored = [&](const std::string& value) {
        data_.write("Settings.plist",
                    gametest::plist("<dict><key>IsLocalAppLanguage</key><true/>" +
                                    (value.empty() ? "" : "<key>MyMultiLanguageID</key>" + value) + "</dict>"));
        eng::Settings::instance().setFilePath(data_.file("Settings.plist"));  // read again
        return chosenLanguageID();
    };
    const char* others[] = {
        "<string>5</string>", "<string></string>", "<real>5.0</real>", "<true/>", "<false/>",
        "<data>BQ==</data>", "<date>2026-01-01T00:00:00Z</date>", "<array><integer>5</integer></array>", "<dict/>",
        // Beyond int: 2^32 + 5 and -(2^32) + 5 would wrap to 5, the rest to anything.
        "<integer>4294967301</integer>", "<integer>-4294967291</integer>", "<integer>2147483648</integer>",
        "<integer>99999999999999999999</integer>",
    };
    // Any value read as 5 after all would show up here, because the device's language gives 10.
    for (const char* v : others) EXPECT_EQ(stored(v), 10) << v;
    // A key that is not there reads as its default, as every stored key does.
    EXPECT_EQ(stored(""), 0);
    // Only an integer that fits an int is accepted; the hexadecimal form counts too, 0x20 being
    // 32.
    EXPECT_EQ(stored("<integer>5</integer>"), 5);
    EXPECT_EQ(stored("<integer>0x20</integer>"), 32);

    trace();
    stored("<string>7</string>");
    stored("<string>7</string>");
    // The message does not name the value, and the loop above has already met wrong types, so no
    // new line is as acceptable as one.
    EXPECT_LE(gametest::matching(trace(), {"\"log\"", "MyMultiLanguageID is not an integer"}).size(), 1u);
}

// The text table built here: "Dazzle Duo" has one entry per index ("T0" ..
// "T54"), "Short" has only three.
class LocalisedTextTest : public GameTest {
protected:
    // The folder holds no MultiLanguage.plist until a test writes one, which lets a test choose
    // between a missing, a broken and a complete table.
    std::string resourcesDir() override { return res_.path(); }
    void writeTable() {
        std::string texts;
        // Each text names its own position, so the string that comes back shows which index was
        // used.
        for (int i = 0; i < 55; ++i) texts += "<string>T" + std::to_string(i) + "</string>";
        res_.write("MultiLanguage.plist",
                   gametest::plist("<dict><key>Dazzle Duo</key><array>" + texts +
                                   "</array><key>Short</key><array><string>a</string><string>b</string>"
                                   "<string>c</string></array></dict>"));
    }
    gametest::TempDir res_;
};

// The device language is asked for at each call, so a change between two calls takes effect at
// once. LanguageID is set as a side effect, also when an unknown code falls back to 13.
TEST_F(LocalisedTextTest, FollowsTheDeviceLanguageAndSetsLanguageID) {
    writeTable();
    host_->language = "ko";
    EXPECT_EQ(ZorqMultiLanguageString("Dazzle Duo"), "T29");
    EXPECT_EQ(LanguageID, 29);
    host_->language = "xx";
    EXPECT_EQ(ZorqMultiLanguageString("Dazzle Duo"), "T13");
    EXPECT_EQ(LanguageID, 13);
}

TEST_F(LocalisedTextTest, StoredChoiceWinsAndResetsLanguageID) {
    writeTable();
    host_->language = "ko";
    // Neither the stored 41 nor the device's 29, so the check at the end shows that the call
    // overwrote it.
    LanguageID = 3;
    eng::Settings::instance().setBool(kIsLocalAppLanguage, true);
    eng::Settings::instance().setInt(kMyMultiLanguageID, 41);
    EXPECT_EQ(ZorqMultiLanguageString("Dazzle Duo"), "T41");
    EXPECT_EQ(LanguageID, 41);
}

TEST_F(LocalisedTextTest, MissingTextsAreEmptyAndLogged) {
    // No table at all.
    EXPECT_EQ(ZorqMultiLanguageString("Dazzle Duo"), "");
    // Taking the lines here also empties the trace, so the later checks see only what their own
    // calls logged.
    auto lines = trace();
    EXPECT_FALSE(gametest::matching(lines, {"\"log\"", "MultiLanguage.plist"}).empty());

    // The earlier failure is not remembered: a table written afterwards is picked up by the next
    // calls.
    writeTable();
    EXPECT_EQ(ZorqMultiLanguageString("No such key"), "");
    EXPECT_EQ(gametest::matching(trace(), {"\"log\"", "No such key"}).size(), 1u);

    // An array shorter than the index.
    host_->language = "de";
    // "de" is index 10 and the array ends at index 2, so the text is missing. Index 0 in the same
    // array still works, as the last check shows.
    EXPECT_EQ(ZorqMultiLanguageString("Short"), "");
    EXPECT_EQ(gametest::matching(trace(), {"\"log\"", "Short", "language 10"}).size(), 1u);
    host_->language = "ad";
    EXPECT_EQ(ZorqMultiLanguageString("Short"), "a");
}

// The file breaks off inside the array. The caller gets an empty text and can carry on.
TEST_F(LocalisedTextTest, BrokenTableGivesEmptyText) {
    res_.write("MultiLanguage.plist", "<plist><dict><key>Dazzle Duo</key><array><string>x");
    EXPECT_EQ(ZorqMultiLanguageString("Dazzle Duo"), "");
}
