// The pose files (common/ChairPose.csv, shared by the spa and the make-up
// table; menus/MainScreenPose.csv): the game reads every row, the asset
// generator reads the same values, a row that does not read is told, and the
// spa finds every part it places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GeneratorTables.h"
#include "common/CharacterPose.h"
#include "spa/SpaLayout.h"

extern const char* const kChairPoseText;
extern const char* const kMainScreenPoseText;

namespace {

using testsupport::exactNumber;

// The game's reading in the generator's dump format (data_tables.py).
std::vector<std::string> gameReading(const CharacterPose& pose) {
    std::vector<std::string> lines;
    for (const PosePart& p : pose.parts())
        lines.push_back("part " + p.who + " " + p.name + " " + p.picture + " " + exactNumber(p.position.x) + " " +
                        exactNumber(p.position.y));
    return lines;
}

struct PoseFile {
    const char* kind;  // the generator's name for it (data_tables.py --dump KIND)
    const char* const* text;
    const char* file;
};
const PoseFile kPoseFiles[] = {
    {"chair", &kChairPoseText, "ChairPose.csv"},
    {"main", &kMainScreenPoseText, "MainScreenPose.csv"},
};

class PoseFiles : public ::testing::TestWithParam<PoseFile> {};

TEST_P(PoseFiles, TheGameAndTheGeneratorReadTheSameRowsAndTheGameWithoutAWord) {
    const PoseFile& f = GetParam();
    std::vector<std::string> game;
    const std::vector<std::string> told =
        testsupport::logged([&] { game = gameReading(CharacterPose(*f.text, f.file)); });
    EXPECT_TRUE(told.empty()) << told.front();
    const std::vector<std::string> generator = testsupport::generatorReading(f.kind);
    ASSERT_FALSE(generator.empty()) << "the generator's reading did not run";
    EXPECT_EQ(game, generator);
}

INSTANTIATE_TEST_SUITE_P(Files, PoseFiles, ::testing::ValuesIn(kPoseFiles),
                         [](const ::testing::TestParamInfo<PoseFile>& info) { return std::string(info.param.kind); });

TEST(ChairPose, TheSpaFindsEveryPartItPlaces) {
    // A part the file lacks reads as "-": the spa asks for none such. It
    // shows every look picture at value 1, from the same rows.
    const spa::SpaCharacters& c = spa::spaCharacters();
    for (const spa::Part& p : c.mother) EXPECT_NE(p.file, "-");
    for (const spa::Part& p : c.baby) EXPECT_NE(p.file, "-");
    for (const spa::Part* p : {&c.motherFrontHair, &c.babyFrontHair, &c.motherEyePicture5, &c.motherEyePicture6,
                               &c.motherBlink, &c.babyBlink})
        EXPECT_NE(p->file, "-");
    EXPECT_EQ(c.mother[spa::kMLips].file, "ph2_use_item_1_1.png");
    EXPECT_EQ(c.mother[spa::kMLips].position, chairPose().at("mother", "lips"));
    EXPECT_EQ(c.baby[spa::kBLeftEye].file, "ph2_use_item_babby_7_1.png");
    EXPECT_EQ(c.chair, chairPose().at("prop", "chair"));
}

TEST(ChairPose, PicturesTakeTheLookValueAndAMissingPartIsTold) {
    const CharacterPose pose("mother,lips,lips_%d.png,1,2\nbaby,body,body.png,3,4\n", "Test.csv");
    EXPECT_EQ(pose.picture("mother", "lips", 4), "lips_4.png");
    EXPECT_EQ(pose.picture("baby", "body", 4), "body.png");
    // Who and name together pick the part: the baby has no lips here.
    const std::vector<std::string> lines = testsupport::logged([&] {
        EXPECT_EQ(pose.part("baby", "lips").picture, "-");
        EXPECT_EQ(pose.at("baby", "lips"), eng::Vec2(0, 0));
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Test.csv has no baby lips"), std::string::npos) << lines[0];
}

TEST(ChairPose, APartNamedASecondTimeIsToldAndTheFirstKept) {
    std::string text(kChairPoseText);
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    text += "mother,lips,elsewhere_%d.png,1,1\n";
    std::vector<std::string> a;
    const std::vector<std::string> told =
        testsupport::logged([&] { a = gameReading(CharacterPose(text, "ChairPose.csv")); });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("ChairPose.csv line " + std::to_string(lines + 1) + ": a part is named a second time"),
              std::string::npos)
        << told[0];
    EXPECT_EQ(a, gameReading(chairPose()));
}

struct BadRow {
    const char* name;
    const char* line;
    const char* message;
};

const BadRow kBadRows[] = {
    {"CellsMissing", "mother,back_hair,ph2_mummy_hair%d_2.png,606", "expected 5 cells"},
    {"Who", "granny,back_hair,ph2_mummy_hair%d_2.png,606,508", "not mother, baby or prop"},
    {"NoName", "mother,,ph2_mummy_hair%d_2.png,606,508", "a part has no name"},
    {"NotANumber", "mother,back_hair,ph2_mummy_hair%d_2.png,606,5o8", "a cell is not a number"},
    {"PictureFormat", "mother,back_hair,ph2_mummy_hair%s_2.png,606,508", "other than one %d"},
};

class ChairPoseBadRow : public ::testing::TestWithParam<BadRow> {};

TEST_P(ChairPoseBadRow, IsToldWithItsFileAndLineAndLeftOut) {
    const BadRow& c = GetParam();
    std::string text(kChairPoseText);
    const size_t line = testsupport::replaceFirstRow(text, c.line);

    std::vector<std::string> a;
    const std::vector<std::string> lines =
        testsupport::logged([&] { a = gameReading(CharacterPose(text, "ChairPose.csv")); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ChairPose.csv line " + std::to_string(line) + ": "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    // Only the broken row (the mother's back hair) is left out.
    std::vector<std::string> b = gameReading(chairPose());
    ASSERT_FALSE(b.empty());
    b.erase(b.begin());
    EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Rows, ChairPoseBadRow, ::testing::ValuesIn(kBadRows),
                         [](const ::testing::TestParamInfo<BadRow>& info) { return std::string(info.param.name); });

}  // namespace
