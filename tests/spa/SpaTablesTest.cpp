// The spa's data files (spa/*.csv): the game reads every row, the asset
// generator reads the same values, and a row that does not read is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeneratorTables.h"
#include "spa/SpaLayout.h"

// The spa tables as texts built into the program; declared here by hand, so type and name must
// match their definitions or the link fails.
extern const char* const kSpaShelfText;
extern const char* const kSpaMarkersText;
extern const char* const kSpaMasksText;
extern const char* const kSpaCloseUpText;

namespace {

using namespace spa;
using testsupport::exactNumber;

// Points are compared as text further on, so both coordinates go through the same number format as
// the generator's dump.
std::string pt(const Vec2& p) { return exactNumber(p.x) + " " + exactNumber(p.y); }

// The game's reading in the generator's dump format (data_tables.py).
std::vector<std::string> gameReading(const SpaTables& t) {
    // The order of the blocks and of the lines in them is part of the format, since the readings
    // are compared element by element.
    std::vector<std::string> lines;
    // Shelf items, masks and pieces are numbered from 1 in the dump, markers, pimples and hairs
    // from 0: shelfItems[3] prints as "shelf 4".
    for (int i = 0; i < kItemCount; ++i) {
        const ShelfItem& it = t.shelfItems[static_cast<size_t>(i)];
        lines.push_back("shelf " + std::to_string(i + 1) + " " + pt(it.position) + (it.right ? " right " : " left ") +
                        pt(it.hintPoint));
    }
    for (int i = 0; i < kMarkerCount; ++i)
        lines.push_back("marker " + std::to_string(i) + " " + pt(t.markerHomes[static_cast<size_t>(i)]));
    for (const char* who : {"mother", "baby"}) {
        for (int m = 0; m < kMaskCount; ++m) {
            const Mask& mask = t.masks[static_cast<size_t>(m)];
            // The std::string makes this a comparison of characters; two plain const char* would
            // compare addresses.
            const MaskSide& side = std::string(who) == "mother" ? mask.mother : mask.baby;
            // Only the pieces present give lines, so a side with fewer pieces moves all later
            // lines up.
            for (int k = 0; k < side.pieces.size(); ++k) {
                std::string line = "mask " + std::to_string(m + 1) + " " + who + " " + std::to_string(k + 1) + " " +
                                   pt(side.pieces[k].position) + " sparkles";
                for (const Vec2& s : side.pieces[k].sparkles) line += " " + pt(s);
                lines.push_back(line);
            }
        }
    }
    for (int i = 0; i < kPimpleCount; ++i) {
        const Pimple& p = t.pimples[static_cast<size_t>(i)];
        lines.push_back("pimple " + std::to_string(i) + " " + p.file + " " + pt(p.position) + " " + pt(p.target));
    }
    for (int i = 0; i < kHairCount; ++i) {
        const Hair& h = t.hairs[static_cast<size_t>(i)];
        lines.push_back("hair " + std::to_string(i) + " " + h.file + " " + (h.mirrored ? "1 " : "0 ") + pt(h.position) +
                        " " + pt(h.target));
    }
    return lines;
}

// All four members take the same kind of text, so a swapped pair would still compile; keep them in
// the order of the struct.
SpaTableTexts builtIn() { return {kSpaShelfText, kSpaMarkersText, kSpaMasksText, kSpaCloseUpText}; }

TEST(SpaTables, TheGameAndTheGeneratorReadTheSameRows) {
    const std::vector<std::string> generator = testsupport::generatorReading("spa");
    ASSERT_FALSE(generator.empty()) << "the generator's reading did not run";
    EXPECT_EQ(gameReading(spaTables()), generator);
}

TEST(SpaTables, TheBuiltInFilesReadWithoutAWordAndFillEveryEntry) {
    SpaTables t;
    // The read runs inside the lambda so that whatever it logs is captured; an empty capture means
    // no row was refused.
    EXPECT_TRUE(testsupport::logged([&] { t = readSpaTables(builtIn()); }).empty());
    for (const ShelfItem& it : t.shelfItems) EXPECT_GT(it.position.x, 0);
    // Entries 3 and 4 are items 4 and 5, where the shelf changes from left to right.
    EXPECT_FALSE(t.shelfItems[3].right);
    EXPECT_TRUE(t.shelfItems[4].right);
    for (const Vec2& home : t.markerHomes) EXPECT_GT(home.x, 0);
    const int pieces[kMaskCount] = {5, 1, 5};
    for (int m = 0; m < kMaskCount; ++m) {
        EXPECT_EQ(t.masks[static_cast<size_t>(m)].mother.pieces.size(), pieces[m]) << m;
        EXPECT_EQ(t.masks[static_cast<size_t>(m)].baby.pieces.size(), pieces[m]) << m;
    }
    EXPECT_EQ(t.masks[1].mother.pieces[0].sparkles.size(), 6);
    for (const Pimple& p : t.pimples) EXPECT_EQ(p.file, "ph1_pimple_1.png");
    // rfind with position 0 can match only at the start, so this checks the prefix.
    for (const Hair& h : t.hairs) EXPECT_EQ(h.file.rfind("ph1_", 0), 0u) << h.file;
    EXPECT_TRUE(t.hairs[9].mirrored);
    EXPECT_EQ(t.masks[0].mother.z, 100);
    EXPECT_STREQ(t.masks[2].rubSound, "blue mask.mp3");
}

// The member pointer picks which of the four texts gets the bad row, so one test body serves every
// file.
struct BadRow {
    const char* name;
    std::string_view SpaTableTexts::*file;
    const char* line;      // put in place of the file's first row
    const char* message;   // in the log line
};

const BadRow kBadRows[] = {
    {"ShelfCellsMissing", &SpaTableTexts::shelf, "1,63,606,left,160", "SpaShelf.csv line 5: expected 7 cells"},
    {"ShelfSide", &SpaTableTexts::shelf, "1,63,606,middle,160,590,x", "neither left nor right"},
    {"ShelfNumber", &SpaTableTexts::shelf, "9,63,606,left,160,590,x", "a row number out of range"},
    {"MarkerNotANumber", &SpaTableTexts::markers, "0,56x,606", "SpaMarkers.csv line 5: a cell is not a number"},
    {"MaskCharacter", &SpaTableTexts::masks, "1,granny,1,608,540,10 30", "neither mother nor baby"},
    {"MaskSparkles", &SpaTableTexts::masks, "1,mother,1,608,540,10;30", "not x y pairs"},
    {"CloseUpKind", &SpaTableTexts::closeUp, "wart,0,ph1_pimple_1.png,0,571,602,580,635", "neither pimple nor hair"},
    {"CloseUpFlag", &SpaTableTexts::closeUp, "pimple,0,ph1_pimple_1.png,2,571,602,580,635", "a flag is not 0 or 1"},
};

class SpaTablesBadRow : public ::testing::TestWithParam<BadRow> {};

TEST_P(SpaTablesBadRow, IsToldWithItsFileAndLineAndLeftOut) {
    const BadRow& c = GetParam();
    SpaTableTexts texts = builtIn();
    // The table texts are only views, so the row is replaced in an owned copy.
    std::string text(texts.*c.file);
    testsupport::replaceFirstRow(text, c.line);
    // Set after the edit, because changing the string could move its characters; the string must
    // outlive every read through the view.
    texts.*c.file = text;

    SpaTables t;
    const std::vector<std::string> lines = testsupport::logged([&] { t = readSpaTables(texts); });
    // Exactly one complaint: the bad row is told once and no other row is. Stops here otherwise,
    // as the next line needs an entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    // The other rows are all there; the broken one is left out.
    const SpaTables good = readSpaTables(builtIn());
    std::vector<std::string> a = gameReading(t), b = gameReading(good);
    size_t differ = 0;
    // Counts the places where the readings disagree, up to the shorter one. Markers always give
    // kMarkerCount lines, so losing marker 0 changes just its own line and counts 1.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) differ += a[i] != b[i];
    EXPECT_LE(differ, 5u) << "more than the broken row changed";
    // At least one difference proves that the broken row's values were not taken over as if they
    // were good.
    EXPECT_GE(differ, 1u);
}

// The case name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, SpaTablesBadRow, ::testing::ValuesIn(kBadRows),
                         [](const ::testing::TestParamInfo<BadRow>& info) { return std::string(info.param.name); });

}  // namespace
