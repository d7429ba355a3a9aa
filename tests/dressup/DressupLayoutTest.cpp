// The dress-up's data file (dressup/DressupLayout.csv): the game reads every
// row, the asset generator reads the same values, and a row that does not
// read is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeneratorTables.h"
#include "app/Globals.h"
#include "dressup/DressupLayout.h"

// Checks the dress-up's tables by turning them into lines of text. gameReading flattens a
// DressupTables into the dump's format, with lookName, showsName and pt spelling the single cells,
// and the first test compares that list with the generator's, line by line. The other tests read
// the built-in text and check its entries, try partShows over the look values, and put one broken
// row at a time into a copy of the text. Because the comparison is of ordered strings, the order
// of the lines and the spelling of each cell matter as much as the values.
extern const char* const kDressupLayoutText;

namespace {

using namespace dressup;
using testsupport::exactNumber;

// Both sides are compared as text, so a coordinate has to be spelled exactly as the generator
// spells it; exactNumber does that for x and y alike.
std::string pt(const Vec2& p) { return exactNumber(p.x) + " " + exactNumber(p.y); }

// The name of a look variable, as the data file and the generator write it.
std::string lookName(const int* look) {
    // The match is by the variable's address, not its value, so the result does not depend on what
    // is being worn when the test runs.
    struct Named {
        const char* name;
        const int* variable;
    };
    const Named looks[] = {
        {"ph3_mummy_hair", &ph3_mummy_hair},         {"ph3_baby_hair", &ph3_baby_hair},
        {"ph3_mummy_dress", &ph3_mummy_dress},       {"ph3_baby_dress", &ph3_baby_dress},
        {"ph3_muumy_neckless", &ph3_muumy_neckless}, {"ph3_mummy_cloth_up", &ph3_mummy_cloth_up},
        {"var_eyeBall", &var_eyeBall},               {"var_eyeBraow", &var_eyeBraow},
        {"var_lips", &var_lips},                     {"var_faceBlush", &var_faceBlush},
        {"var_eyeShadow", &var_eyeShadow},           {"var_eyeLance", &var_eyeLance},
        {"var_eyeLiner", &var_eyeLiner},
    };
    // A part without a look variable has a null pointer here, and "-" is also how a row writes
    // that.
    if (!look) return "-";
    for (const Named& n : looks)
        if (n.variable == look) return n.name;
    // A variable missing from the table gives "?", which shows up as a differing line in the
    // comparison instead of passing unseen. A new look variable needs its entry above.
    return "?";
}

const char* showsName(Shows s) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new condition that has no name here.
    switch (s) {
    case Shows::Always: return "always";
    case Shows::WhenWorn: return "worn";
    case Shows::MummyStyleBack: return "mummy_back";
    case Shows::BabyStyleBack: return "baby_back";
    case Shows::WithDress2: return "dress2";
    case Shows::WithDress5: return "dress5";
    }
    return "?";
}

// The scene's points by the names the data file gives them, in name order.
struct NamedPoint {
    const char* name;
    // A pointer to member, so one table serves whichever DressupTables is being looked at:
    // t.points.*p.point picks the field.
    Vec2 Points::*point;
};
// gameReading writes the points in this order, so a new point has to go in at its place by name or
// the lists stop matching.
const NamedPoint kPoints[] = {{"done_button", &Points::doneButton},
                              {"hint", &Points::hint},
                              {"previous_menu", &Points::previousMenu},
                              {"previous_menu_done", &Points::previousMenuDone}};

// The game's reading in the generator's dump format (data_tables.py).
std::vector<std::string> gameReading(const DressupTables& t) {
    std::vector<std::string> lines;
    // Parts are numbered from 0, as their rows number them, while items, and the layers of
    // sparkles, are numbered from 1.
    auto parts = [&](const char* who, const auto& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Part& p = list[i];
            lines.push_back(std::string("part ") + who + " " + std::to_string(i) + " " + p.pattern + " " +
                            lookName(p.look) + " " + pt(p.position) + " " + showsName(p.shows));
        }
    };
    parts("mother", t.mummy);
    parts("baby", t.baby);
    for (size_t i = 0; i < t.items.size(); ++i) {
        const Item& it = t.items[i];
        std::string line = "item " + std::to_string(i + 1) + " " + it.shelfPattern + " " + pt(it.preview) +
                           (it.right ? " right " : " left ") + std::to_string(it.firstPreview) + " " +
                           lookName(it.look) + " " + pt(it.plate);
        // An unused flight has an empty pattern and adds nothing, so an item with one flight
        // simply gives a shorter line.
        for (const Flight& f : it.flights)
            if (!f.pattern.empty()) line += " " + f.pattern + " " + pt(f.target);
        lines.push_back(line);
    }
    // Sparkles take a second pass because their lines come after those of all items. A layer
    // without a sparkle is skipped: items[4].sparkles[1], when set, becomes "sparkle 5 2" and its
    // point.
    for (size_t i = 0; i < t.items.size(); ++i)
        for (size_t layer = 0; layer < t.items[i].sparkles.size(); ++layer)
            if (const auto& at = t.items[i].sparkles[layer])
                lines.push_back("sparkle " + std::to_string(i + 1) + " " + std::to_string(layer + 1) + " " + pt(*at));
    for (const NamedPoint& p : kPoints) lines.push_back(std::string("point ") + p.name + " " + pt(t.points.*p.point));
    return lines;
}

TEST(DressupLayout, TheGameAndTheGeneratorReadTheSameRows) {
    const std::vector<std::string> generator = testsupport::generatorReading("dressup");
    // Stops here with a plain reason, rather than reporting every row of the game as a difference
    // from an empty list.
    ASSERT_FALSE(generator.empty()) << "the generator's reading did not run";
    EXPECT_EQ(gameReading(dressupTables()), generator);
}

TEST(DressupLayout, TheBuiltInFileReadsWithoutAWordAndFillsEveryEntry) {
    DressupTables t;
    // The lambda assigns to the outer t, so the tables read while the log is captured are the ones
    // checked below.
    EXPECT_TRUE(testsupport::logged([&] { t = readDressupTables(kDressupLayoutText); }).empty());
    for (const Part& p : t.mummy) EXPECT_GT(p.position.x, 0) << p.pattern;
    for (const Part& p : t.baby) EXPECT_GT(p.position.x, 0) << p.pattern;
    EXPECT_EQ(t.mummy[0].shows, Shows::MummyStyleBack);
    EXPECT_EQ(t.mummy[0].look, &ph3_mummy_hair);
    EXPECT_EQ(t.mummy[2].look, nullptr);
    EXPECT_EQ(t.baby[14].shows, Shows::WhenWorn);
    // These arrays are indexed from 0, so index 4, the one with a second sparkle, is item 5 in the
    // data file.
    const bool right[kItemCount] = {false, false, false, true, true, true};
    const int flights[kItemCount] = {2, 2, 1, 1, 2, 2};
    // Every landing bursts on layer 1; the necklace's face design on layer 2 too.
    const bool secondSparkle[kItemCount] = {false, false, false, false, true, false};
    for (size_t i = 0; i < t.items.size(); ++i) {
        const Item& it = t.items[i];
        EXPECT_EQ(it.right, right[i]) << i;
        EXPECT_NE(it.look, nullptr) << i;
        EXPECT_GT(it.plate.x, 0) << i;
        int n = 0;
        // Adds 1 for each flight with a pattern, so n is the number of flights in use.
        for (const Flight& f : it.flights) n += !f.pattern.empty();
        EXPECT_EQ(n, flights[i]) << i;
        EXPECT_TRUE(it.sparkles[0].has_value()) << i;
        EXPECT_EQ(it.sparkles[1].has_value(), secondSparkle[i]) << i;
    }
    for (const NamedPoint& p : kPoints) {
        EXPECT_GT((t.points.*p.point).x, 0) << p.name;
        EXPECT_GT((t.points.*p.point).y, 0) << p.name;
    }
}

TEST(DressupLayout, PartsShowByTheirLookValue) {
    struct Case {
        Shows shows;
        std::vector<int> showing;  // the look values 1 to 6 at which the part shows
    };
    // Value 6 is what tells Always from WhenWorn: the first still shows there, the second does
    // not.
    const Case cases[] = {
        {Shows::Always, {1, 2, 3, 4, 5, 6}}, {Shows::WhenWorn, {1, 2, 3, 4, 5}},
        {Shows::MummyStyleBack, {1, 4, 5}},  {Shows::BabyStyleBack, {1, 3, 4}},
        {Shows::WithDress2, {2}},            {Shows::WithDress5, {5}},
    };
    for (const Case& c : cases) {
        std::vector<int> showing;
        // The showing values are collected before comparing, so a failure prints the whole set and
        // not just one value.
        for (int v = 1; v <= 6; ++v)
            if (partShows(c.shows, v)) showing.push_back(v);
        EXPECT_EQ(showing, c.showing) << showsName(c.shows);
    }
}

struct BadRow {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits, as
    // GoogleTest demands.
    const char* name;
    const char* line;     // put in place of the file's first row
    const char* message;  // in the log line
};

// Each row breaks one rule and keeps its other cells plausible, so that the expected message is
// the one that comes up. For example, "flight,1,3" names an existing item but a third flight, and
// "sparkle,7,1" an existing layer but a seventh item.
const BadRow kBadRows[] = {
    {"Kind", "gown,mother,0,x.png,-,1,1,always", "none of part, item, flight, sparkle, point"},
    {"PartCellsMissing", "part,mother,0,x.png,-,1,1", "expected 8 cells"},
    {"PartCharacter", "part,granny,0,x.png,-,1,1,always", "neither mother nor baby"},
    {"PartIndex", "part,mother,20,x.png,-,1,1,always", "a row number out of range"},
    {"PartLook", "part,mother,0,x_%d.png,var_nose,1,1,always", "no such look variable"},
    {"PartShows", "part,mother,0,x.png,-,1,1,sometimes", "no such condition"},
    {"PartNotANumber", "part,mother,0,x.png,-,1x,1,always", "a cell is not a number"},
    {"PictureFormat", "part,mother,0,x_%s.png,ph3_mummy_hair,1,1,always", "other than one %d"},
    {"PictureTwoFormats", "part,mother,0,x_%d_%d.png,ph3_mummy_hair,1,1,always", "other than one %d"},
    {"ItemSide", "item,1,x_%d.png,50,602,middle,2,ph3_mummy_hair,77,500", "neither left nor right"},
    {"ItemWithoutLook", "item,1,x_%d.png,50,602,left,2,-,77,500", "changes no look variable"},
    {"FlightIndex", "flight,1,3,x_%d.png,1,1", "a row number out of range"},
    {"SparkleCellsMissing", "sparkle,5,2,383", "expected 5 cells"},
    {"SparkleLayer", "sparkle,5,3,383,339", "a row number out of range"},
    {"SparkleItem", "sparkle,7,1,383,339", "a row number out of range"},
    {"PointName", "point,next_button,915,710", "no such point"},
    {"PointNotANumber", "point,hint,164,top", "a cell is not a number"},
};

class DressupLayoutBadRow : public ::testing::TestWithParam<BadRow> {};

TEST_P(DressupLayoutBadRow, IsToldWithItsFileAndLineAndLeftOut) {
    const BadRow& c = GetParam();
    std::string text(kDressupLayoutText);
    // Changes the copy in place and returns the number of the replaced line, which the log message
    // must then name.
    const size_t line = testsupport::replaceFirstRow(text, c.line);

    DressupTables t;
    const std::vector<std::string> lines = testsupport::logged([&] { t = readDressupTables(text); });
    // Exactly one line: a broken row is told once and sets off no complaint about the good rows
    // after it. The assertion also guards the use of lines[0] below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("DressupLayout.csv line " + std::to_string(line) + ": "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    // The broken row is left out (the mother's first part keeps its default);
    // every other row is read.
    const DressupTables good = readDressupTables(kDressupLayoutText);
    std::vector<std::string> a = gameReading(t), b = gameReading(good);
    // The sizes must agree before the loop indexes both lists by the same i.
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    EXPECT_EQ(differ, 1u);
    // gameReading starts with the mother's parts, so index 0 is the entry whose row was replaced.
    // With the count of 1 above, this proves that no other entry changed, whatever kind of row was
    // put in.
    EXPECT_NE(a[0], b[0]);
}

INSTANTIATE_TEST_SUITE_P(Rows, DressupLayoutBadRow, ::testing::ValuesIn(kBadRows),
                         [](const ::testing::TestParamInfo<BadRow>& info) { return std::string(info.param.name); });

}  // namespace
