// The hair salons: the strand tables, the tools' rules on the strands, the
// shelf and the differences between the mother's and the baby's chair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "../game/GameTestUtil.h"
#include "GeneratorTables.h"
#include "app/Globals.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "salon/HairSalon.h"
#include "salon/SalonShelf.h"
#include "salon/hair_saloon_mummy_new.h"

namespace {

using gametest::GameTest;

// The expected figures for one style: row counts, the first roots, the bounding box of the roots
// and the number of strands in each state. They are tied to the strand data, so an intended change
// to a row may need a change here too.
struct TableCase {
    SalonHair who;
    size_t front, back;
    eng::Vec2 frontFirst, backFirst;
    float frontX0, frontX1, frontY0, frontY1, backX0, backX1, backY0, backY1;
    // Compared for rotation, length and state. Its root stays empty in the cases because
    // frontFirst already holds that position.
    StrandRow frontRow0;
    std::array<int, 3> frontStates, backStates;  // straight, curl, soft curl
};

// The three state counts add up to the row count of their set: 158 + 0 + 14 = 172 and 40 + 18 + 31
// = 89 for the mother, 20 + 0 + 58 = 78 and 32 + 9 + 14 = 55 for the baby.
const TableCase kTableCases[] = {
    {SalonHair::Mother, 172, 89, {417.16f, 501.7f}, {413.1f, 495.71f}, 417.16f, 651.75f, 496.76f, 617.55f, 411.16f,
     647.70f, 278.13f, 617.55f, {{}, -130.544f, 1.092857f, 1}, {158, 0, 14}, {40, 18, 31}},
    {SalonHair::Baby, 78, 55, {438.07f, 441.8f}, {443.1f, 428.83f}, 433.04f, 658.73f, 441.80f, 562.58f, 433.04f,
     656.78f, 296.05f, 564.61f, {{}, -156.975f, 1.0f, 1}, {20, 0, 58}, {32, 9, 14}},
};

// States run from 1 to 3 and are shifted down by one to index the array. A row must therefore
// carry one of these three values, and a fourth state would need a larger array here.
std::array<int, 3> stateCounts(const std::vector<StrandRow>& rows) {
    std::array<int, 3> n{};
    for (const StrandRow& r : rows) ++n[r.state - 1];
    return n;
}

TEST(StrandTables, CountsRangesFirstRowsAndStyles) {
    for (const TableCase& c : kTableCases) {
        const StrandTable& t = strandTable(c.who);
        // These two stop the test on a wrong count, because the code below reads rows by fixed
        // index and would run past the end of a shorter table.
        ASSERT_EQ(t.front.size(), c.front);
        ASSERT_EQ(t.back.size(), c.back);
        EXPECT_EQ(t.front[0].root, c.frontFirst);
        EXPECT_EQ(t.back[0].root, c.backFirst);
        // Finds the smallest box around the roots of a set. The limits start far outside the
        // screen, so the first row replaces them.
        auto range = [](const std::vector<StrandRow>& rows, float x0, float x1, float y0, float y1) {
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            for (const StrandRow& r : rows) {
                minX = std::min(minX, r.root.x), maxX = std::max(maxX, r.root.x);
                minY = std::min(minY, r.root.y), maxY = std::max(maxY, r.root.y);
            }
            EXPECT_FLOAT_EQ(minX, x0);
            EXPECT_FLOAT_EQ(maxX, x1);
            EXPECT_FLOAT_EQ(minY, y0);
            EXPECT_FLOAT_EQ(maxY, y1);
        };
        range(t.front, c.frontX0, c.frontX1, c.frontY0, c.frontY1);
        range(t.back, c.backX0, c.backX1, c.backY0, c.backY1);
        EXPECT_FLOAT_EQ(t.front[0].rotation, c.frontRow0.rotation);
        EXPECT_FLOAT_EQ(t.front[0].length, c.frontRow0.length);
        EXPECT_EQ(t.front[0].state, c.frontRow0.state);
        EXPECT_EQ(stateCounts(t.front), c.frontStates);
        EXPECT_EQ(stateCounts(t.back), c.backStates);
    }
    // The given rows of both styles.
    const StrandTable& m = strandTable(SalonHair::Mother);
    // Rows 1 to 4 share a rotation but not a state: row 1 is a soft curl and row 4 is straight.
    // Direction and style are separate columns.
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(m.front[i].rotation, -141.576f);
    EXPECT_EQ(m.front[1].state, 3);
    EXPECT_EQ(m.front[4].state, 1);
    const StrandTable& b = strandTable(SalonHair::Baby);
    EXPECT_FLOAT_EQ(b.front[10].length, 0.864286f);
    EXPECT_FLOAT_EQ(b.front[21].length, 0.364286f);
    EXPECT_FLOAT_EQ(b.back[8].rotation, 192.886f);
    // The mother's layered cut: exactly the named blocks are short.
    int shortCount = 0;
    for (size_t i = 0; i < m.front.size(); ++i) {
        // A row below 1.0 counts as short and must then be at most 0.62, so a length such as 0.8
        // fails. That empty stretch is what keeps the layered cut distinct from the long hair.
        const bool isShort = m.front[i].length < 1.0f;
        shortCount += isShort;
        if (isShort) EXPECT_LE(m.front[i].length, 0.62f) << i;
        else EXPECT_LE(m.front[i].length, 1.1f) << i;
    }
    EXPECT_EQ(shortCount, 57);
}

// The styles' own figures: each family's rotations from end to end, the most
// frequent rotations, and the short and long ends of the lengths.
struct Span {
    float low, high;
};
// Gives the lowest and highest value of one column over the rows the test function accepts. The
// function also gets the row's index, as some families are known by their place in the table. If
// no row is accepted the result stays at 1e9 and -1e9, which matches no expected span.
Span span(const std::vector<StrandRow>& rows, bool (*member)(const StrandRow&, size_t), float StrandRow::*field) {
    Span s{1e9f, -1e9f};
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!member(rows[i], i)) continue;
        s.low = std::min(s.low, rows[i].*field);
        s.high = std::max(s.high, rows[i].*field);
    }
    return s;
}
bool hangsLeft(const StrandRow& r, size_t) { return r.rotation < 0; }
// The upper limit keeps out the cowlick at 351.998, which is positive but does not hang to the
// right. Without the limit it would become the high end of the right-hand family.
bool hangsRight(const StrandRow& r, size_t) { return r.rotation > 0 && r.rotation < 270; }
bool anyStrand(const StrandRow&, size_t) { return true; }
// Chosen by index: three rows from 26 to 28 and six from 68 to 73. Adding or removing a back row
// before them shifts these numbers.
bool motherBackShort(const StrandRow&, size_t i) { return (i >= 26 && i <= 28) || (i >= 68 && i <= 73); }
bool motherBackLong(const StrandRow& r, size_t i) { return !motherBackShort(r, i); }
bool shortStrand(const StrandRow& r, size_t) { return r.length < 1.0f; }
bool fullStrand(const StrandRow& r, size_t) { return r.length >= 1.0f; }
bool babyCurl(const StrandRow& r, size_t) { return r.state == kSoftCurlHair; }

TEST(StrandTables, TheStylesFiguresFromEndToEnd) {
    const StrandTable& m = strandTable(SalonHair::Mother);
    const StrandTable& b = strandTable(SalonHair::Baby);
    struct Case {
        const char* what;
        const std::vector<StrandRow>* rows;
        bool (*member)(const StrandRow&, size_t);
        float StrandRow::*field;
        Span expected;
    };
    // Each case names a column and the family whose two ends are expected. The ends are compared
    // as well as the limits kept, so a family that became narrower fails too.
    const Case cases[] = {
        {"mother front, hanging left", &m.front, hangsLeft, &StrandRow::rotation, {-176.177f, -130.544f}},
        {"mother front, hanging right", &m.front, hangsRight, &StrandRow::rotation, {141.221f, 170.105f}},
        {"mother front, layered cut", &m.front, shortStrand, &StrandRow::length, {0.39f, 0.62f}},
        {"mother front, long", &m.front, fullStrand, &StrandRow::length, {1.0f, 1.1f}},
        {"mother back, hanging left", &m.back, hangsLeft, &StrandRow::rotation, {-176.177f, -129.162f}},
        {"mother back, hanging right", &m.back, hangsRight, &StrandRow::rotation, {126.106f, 173.35f}},
        {"mother back, short", &m.back, motherBackShort, &StrandRow::length, {0.475f, 0.63f}},
        {"mother back, long", &m.back, motherBackLong, &StrandRow::length, {1.0f, 1.1f}},
        {"baby front, curls", &b.front, babyCurl, &StrandRow::length, {0.3f, 1.0f}},
        {"baby back", &b.back, anyStrand, &StrandRow::length, {0.25f, 1.1f}},
    };
    for (const Case& c : cases) {
        const Span s = span(*c.rows, c.member, c.field);
        EXPECT_FLOAT_EQ(s.low, c.expected.low) << c.what;
        EXPECT_FLOAT_EQ(s.high, c.expected.high) << c.what;
    }
    // The mother's back cowlick, the one strand outside both families.
    EXPECT_EQ(std::count_if(m.back.begin(), m.back.end(), [](const StrandRow& r) { return r.rotation == 351.998f; }),
              1);
    // The mother's front: the most frequent rotations, in order.
    std::vector<std::pair<int, float>> frequency;
    for (const StrandRow& r : m.front) {
        // Looks the rotation up by exact value, so two strands share an entry when their numbers
        // are the same and not when they are merely close. New entries are added at the end, in
        // table order.
        auto it = std::find_if(frequency.begin(), frequency.end(), [&](auto& f) { return f.second == r.rotation; });
        if (it == frequency.end()) frequency.push_back({1, r.rotation});
        else ++it->first;
    }
    // Sorts by count, highest first, and a stable sort leaves equal counts in table order. The
    // check that place four beats place five then makes sure such a tie does not decide who is
    // among the first four.
    std::stable_sort(frequency.begin(), frequency.end(), [](auto& x, auto& y) { return x.first > y.first; });
    ASSERT_GE(frequency.size(), 5u);
    const float mostFrequent[] = {170.105f, -141.576f, 149.312f, -130.544f};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(frequency[i].second, mostFrequent[i]) << i;
    EXPECT_GT(frequency[3].first, frequency[4].first) << "four values lead";
    // The baby's given rows: the curls 9 to 21 and the back fan 7 to 9.
    const float curls[] = {0.9f, 0.864286f, 0.814286f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(b.front[9 + i].rotation, 109.528f);
        EXPECT_FLOAT_EQ(b.front[9 + i].length, curls[i]);
        EXPECT_EQ(b.front[9 + i].state, kSoftCurlHair);
    }
    for (int i = 12; i <= 21; ++i) {
        EXPECT_FLOAT_EQ(b.front[i].rotation, 124.284f) << i;
        EXPECT_EQ(b.front[i].state, kSoftCurlHair) << i;
        // Row 12 begins a new run and is skipped here: at 0.857143 it is longer than row 11 at
        // 0.814286. From row 13 on each curl must be shorter than the one before it.
        if (i > 12) {
            EXPECT_LT(b.front[i].length, b.front[i - 1].length) << i;
        }
    }
    EXPECT_FLOAT_EQ(b.front[12].length, 0.857143f);
    const float fan[] = {196.513f, 192.886f, 189.058f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(b.back[7 + i].rotation, fan[i]);
        EXPECT_FLOAT_EQ(b.back[7 + i].length, 1.0f);
        EXPECT_EQ(b.back[7 + i].state, kCurlHair);
    }
    // The baby's straight front locks hang down-left at full length.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 27, 28, 29, 57, 58}) {
        EXPECT_FLOAT_EQ(b.front[i].rotation, -156.975f) << i;
        EXPECT_FLOAT_EQ(b.front[i].length, 1.0f) << i;
        EXPECT_EQ(b.front[i].state, kStraightHair) << i;
    }
}

// Builds the same text from the game's tables as the generator prints from its own reading, then
// compares the two lists as a whole. A difference in one number, in the order or in the row count
// fails.
TEST(StrandTables, TheGameAndTheGeneratorReadTheSameRows) {
    const std::vector<std::string> generator = testsupport::generatorReading("salon");
    ASSERT_FALSE(generator.empty()) << "the generator's reading did not run";
    using testsupport::exactNumber;
    std::vector<std::string> game;
    for (auto [who, name] : {std::pair{SalonHair::Mother, "mother"}, std::pair{SalonHair::Baby, "baby"}}) {
        const StrandTable& t = strandTable(who);
        for (auto [rows, kind] : {std::pair{&t.front, "front"}, std::pair{&t.back, "back"}}) {
            for (size_t i = 0; i < rows->size(); ++i) {
                const StrandRow& r = (*rows)[i];
                // One line per strand, as in "strand mother front 0" followed by x, y, rotation,
                // length and state. The order is mother before baby, front before back, then by
                // index, and it has to match the generator's output line by line.
                game.push_back(std::string("strand ") + name + " " + kind + " " + std::to_string(i) + " " +
                               exactNumber(r.root.x) + " " + exactNumber(r.root.y) + " " + exactNumber(r.rotation) +
                               " " + exactNumber(r.length) + " " + std::to_string(r.state));
            }
        }
    }
    EXPECT_EQ(game, generator);
}

TEST(StrandTables, BadLinesAreSkippedAndTheRestKept) {
    // Two rows survive. Row 0 is good, "x" is no number, index 5 comes where 1 is due, and state 9
    // does not exist. The next line with index 1 is then accepted, because a rejected row does not
    // use up its index. The mother's line belongs to another style and the last one has too few
    // fields.
    const StrandTable t = parseStrandTable(
        "# comment\nbaby,front,0,1,2,3,0.5,1\nbaby,front,1,x,2,3,0.5,1\nbaby,front,5,1,2,3,0.5,1\n"
        "baby,front,1,4,5,6,0.7,9\nbaby,front,1,4,5,6,0.7,2\nmother,front,0,1,1,1,1,1\nbaby,back,0,1,2\n",
        "baby");
    ASSERT_EQ(t.front.size(), 2u);
    // The root (4, 5) and state 2 come from the later line with index 1, which shows that the
    // wrong attempts at that index left nothing behind.
    EXPECT_EQ(t.front[1].root, eng::Vec2(4, 5));
    EXPECT_EQ(t.front[1].state, 2);
    EXPECT_TRUE(t.back.empty());
}

class SalonTest : public GameTest {
protected:
    // Opens either chair through the class they share, so one test body can run on both. The cast
    // gives null if the running layer is not a salon.
    SalonLayer* open(bool mother = true) {
        start(mother ? hair_saloon_mummy_new::scene() : HairSalon::scene());
        SalonLayer* s = dynamic_cast<SalonLayer*>(runningLayer());
        EXPECT_NE(s, nullptr);
        return s;
    }
    // One front strand set up alone for a cutting test: pointing straight up
    // from its root at the given length; every other strand out of the way.
    eng::Sprite* lone(SalonLayer* s, float length) {
        // Changes the sprites directly and leaves the set's saved rotations as they were. A test
        // of something that depends on those, such as the comb, has to save them itself after this
        // call.
        HairModel& h = s->hair();
        for (HairSet* set : h.sets())
            for (size_t i = 0; i < set->count(); ++i) set->hair[i]->setVisible(false);
        eng::Sprite* t = h.FrontHair.hair[0];
        t->setVisible(true);
        t->setRotation(0);
        t->setScale(1.0f, length);
        return t;
    }
    // The root as the set stores it. The tests place the finger relative to it, since the tools
    // measure a cut from there.
    eng::Vec2 root(SalonLayer* s) { return s->hair().FrontHair.positions[0]; }
    static size_t bubbles(SalonLayer* s) { return s->bubbleLayer()->getChildrenCount(); }
    static size_t drops(SalonLayer* s) { return s->dropLayer()->getChildrenCount(); }
};

TEST_F(SalonTest, OpensWithTheDefaultStyleAndTheShampooPicked) {
    for (bool mother : {true, false}) {
        SalonLayer* s = open(mother);
        const StrandTable& t = strandTable(mother ? SalonHair::Mother : SalonHair::Baby);
        HairModel& h = s->hair();
        EXPECT_EQ(h.FrontHair.count(), t.front.size());
        EXPECT_EQ(h.BackHair.count(), t.back.size());
        for (size_t i = 0; i < h.FrontHair.count(); ++i) {
            EXPECT_FLOAT_EQ(h.FrontHair.hair[i]->getRotation(), t.front[i].rotation);
            // The picture follows from the row's state, so the strand must show the picture of its
            // own style from the start.
            EXPECT_EQ(h.FrontHair.hair[i]->getFileName(), strandPicture(t.front[i].state));
            EXPECT_EQ(h.FrontHair.hair[i]->getLocalZOrder() >= 2, true);
            EXPECT_FLOAT_EQ(h.FrontHair.previousRotation[i], t.front[i].rotation);
        }
        EXPECT_EQ(hay_hair_sallon, mother ? 1 : 2);
        EXPECT_TRUE(s->isActive(kShampoo));
        EXPECT_EQ(s->page(), 1);
        EXPECT_GT(s->tool(kShampoo)->getNumberOfRunningActions(), 0u);
        // A drag over the hair at once foams.
        const eng::Vec2 p = h.FrontHair.positions[40];
        down(p.x, p.y + 5);
        frame();
        // A frame after each move lets the layer handle every step of the drag separately. No tool
        // has been tapped before, so any foam comes from the shampoo picked on opening.
        for (int k = 1; k <= 3; ++k) move(p.x + 12 * k, p.y + 5), frame();
        up(p.x + 36, p.y + 5);
        frame();
        EXPECT_GT(bubbles(s), 0u);
    }
}

TEST_F(SalonTest, CuttingToolsCutToTheFingerAndTreatShortStrandsTheirOwnWay) {
    SalonLayer* s = open();
    // At a vertical scale of 1 a strand is as long as its picture is high. Dividing a distance in
    // points by this height gives the scale that the cutting tools set.
    const float h = s->hair().FrontHair.hair[0]->getContentSize().height;
    ASSERT_GT(h, 0);
    // Scissors: a long strand is cut to where the finger is (truncated distance / picture height).
    eng::Sprite* t = lone(s, 1.0f);
    // The distance is about 100.7008 points and is cut down to 100, so the expected scale is 100 /
    // h. The fraction is there to tell truncation from rounding, which would give 101.
    const eng::Vec2 at = root(s) + eng::Vec2(0.4f, 100.7f);
    s->SccisorMethod(at);
    EXPECT_FLOAT_EQ(t->getScaleY(), 100.0f / h);
    // Dragging away from the root never lengthens it.
    s->SccisorMethod(root(s) + eng::Vec2(0, 0.2f * h + 0.5f * h * 0.9f));
    EXPECT_FLOAT_EQ(t->getScaleY(), 100.0f / h);

    // A long strand: each tool cuts it to L, the piece falls half the time.
    // A short one (0.2 or less): scissors leave it, the trimmer shaves it to a
    // 0.04 stub, the razor takes it away.
    struct Case {
        const char* tool;
        void (SalonLayer::*method)(eng::Vec2);
        float length;  // before
        float width, after;  // expected (after < 0: the cut length L)
        bool visible;
    };
    // The length 0.2 lies exactly on the limit and already counts as short. A short strand under
    // the razor keeps its size and is hidden, while the trimmer keeps it visible but shrinks both
    // its width and its length to 0.04.
    const Case cases[] = {
        {"scissors, long", &SalonLayer::SccisorMethod, 1.0f, 1.0f, -1, true},
        {"trimmer, long", &SalonLayer::TrimmerMethod, 1.0f, 1.0f, -1, true},
        {"razor, long", &SalonLayer::RazorMethod, 1.0f, 1.0f, -1, true},
        {"scissors, short", &SalonLayer::SccisorMethod, 0.2f, 1.0f, 0.2f, true},
        {"trimmer, short", &SalonLayer::TrimmerMethod, 0.2f, 0.04f, 0.04f, true},
        {"razor, short", &SalonLayer::RazorMethod, 0.2f, 1.0f, 0.2f, false},
    };
    for (const Case& c : cases) {
        // Each case sets the strand up afresh, because the one before may have cut, thinned or
        // hidden it.
        t = lone(s, c.length);
        // Halfway along the strand and 3 points to the side. With a picture 300 points high a long
        // strand would be touched at a distance of about 150.03, truncated to 150, and so cut to
        // 0.5.
        const eng::Vec2 q = root(s) + eng::Vec2(3, c.length * h * 0.5f);
        (s->*c.method)(q);
        const float L = std::trunc(root(s).distance(q)) / h;
        EXPECT_FLOAT_EQ(t->getScaleX(), c.width) << c.tool;
        EXPECT_NEAR(t->getScaleY(), c.after < 0 ? L : c.after, 1e-5) << c.tool;
        EXPECT_EQ(t->isVisible(), c.visible) << c.tool;
    }
}

TEST_F(SalonTest, StubsAreLeftByOtherToolsButTheRazorFindsThem) {
    SalonLayer* s = open();
    // At 0.15 the strand is under the limit of 0.2, so a single pass of the trimmer makes it a
    // stub.
    eng::Sprite* t = lone(s, 0.15f);
    const eng::Vec2 p = root(s) + eng::Vec2(0, 10);
    s->TrimmerMethod(p);
    ASSERT_FLOAT_EQ(t->getScaleX(), 0.04f);
    ASSERT_FALSE(isIntact(t));
    const eng::Color3B before = t->getColor();
    // Gives the colour tool a tint to apply. Otherwise an unchanged colour would say nothing about
    // whether the stub was skipped.
    s->pickBottle(11);
    s->ColorMethod(root(s));
    s->StraightMethod(root(s));
    s->CurlMethod(root(s));
    // The comb takes its angle from where the touch began to where the finger is. Starting 50
    // points to the left gives it a real direction, so a rotation that stays at 0 means the stub
    // was left alone.
    s->setTouchStart(root(s) - eng::Vec2(50, 0));
    s->CombMethod(root(s));
    EXPECT_EQ(t->getColor(), before);
    EXPECT_EQ(t->getFileName(), "Straight_Hair_1.png");
    EXPECT_FLOAT_EQ(t->getRotation(), 0.0f);
    // The stub is a speck; a finger 15 points off still reaches it with the razor.
    s->RazorMethod(root(s) + eng::Vec2(15, 15));
    EXPECT_FALSE(t->isVisible());
    // Hair grow brings it back: full width at once, a tenth of length per move.
    s->HairOilMethod(root(s));
    EXPECT_TRUE(t->isVisible());
    EXPECT_FLOAT_EQ(t->getScaleX(), 1.0f);
    // Growth starts from the stub's own length: 0.04 + 0.1 = 0.14. The width does not grow in
    // steps but returns to 1 in one go.
    EXPECT_NEAR(t->getScaleY(), 0.14f, 1e-5);
}

TEST_F(SalonTest, HairGrowStopsAtFullLength) {
    SalonLayer* s = open();
    eng::Sprite* t = lone(s, 0.95f);
    const eng::Vec2 p = root(s) + eng::Vec2(0, 30);
    s->HairOilMethod(p);
    // The limit is tested before the step is added. At 0.95 the strand may still grow and ends at
    // 1.05, a little over full length, and the next move finds it long enough and adds nothing.
    EXPECT_NEAR(t->getScaleY(), 1.05f, 1e-5);
    s->HairOilMethod(p);
    EXPECT_NEAR(t->getScaleY(), 1.05f, 1e-5);
}

TEST_F(SalonTest, CombAfterTheBlowerAddsTheDifference) {
    SalonLayer* s = open();
    HairModel& h = s->hair();
    eng::Sprite* t = lone(s, 1.0f);
    // lone() turned the sprite to 0 but the saved rotation is still the one from the table. Saving
    // now makes 0 the starting point for the comb's arithmetic.
    h.SetPreviousRotation();
    // The blower turns the strand away from itself without saving.
    s->BlowerMethod(root(s) + eng::Vec2(-300, 0));  // blower to the left: the strand points right
    const float blown = t->getRotation();
    // The strand may hold the same direction as 90, 450 or -270. Adding 720 before taking the
    // remainder brings such values into the range from 0 to 360.
    EXPECT_NEAR(std::fmod(blown + 720.0f, 360.0f), 90.0f, 1e-3);
    EXPECT_FLOAT_EQ(h.FrontHair.previousRotation[0], 0.0f);
    // A comb drag to the right from 50 points left of the finger: a = 90.
    const eng::Vec2 on = t->convertToWorldSpace(eng::Vec2(22, 150));
    s->setTouchStart(on - eng::Vec2(0, 50));  // straight up: a = 0
    // The comb adds the drag's angle minus the saved one, here 0 - 0, so the strand does not move
    // although the blower has turned it. Afterwards the blown rotation is the saved one.
    s->CombMethod(on);
    EXPECT_NEAR(t->getRotation(), blown + (0.0f - 0.0f), 1e-3);
    s->setTouchStart(on - eng::Vec2(50, 0));  // to the right: a = 90, saved now = blown
    const eng::Vec2 on2 = t->convertToWorldSpace(eng::Vec2(22, 150));
    s->CombMethod(on2);
    // The second drag points right, at 90, and the saved angle is now the blown one. The sum comes
    // to 90 whatever full turns the blown value contained.
    EXPECT_NEAR(t->getRotation(), blown + (90.0f - blown), 1e-3);
    EXPECT_NEAR(h.FrontHair.dragAngle[0], 90.0f, 1e-3);
}

TEST_F(SalonTest, ShowerRinsesOneBubbleAndWetsOneStrandPerSetEachMoveUnderItsCeiling) {
    SalonLayer* s = open();
    HairModel& h = s->hair();
    // Foam along the crown.
    for (int k = 0; k < 30; ++k) s->Shampoo_Method(h.FrontHair.positions[20 + k * 4] + eng::Vec2(0, -5));
    const size_t foam = bubbles(s);
    ASSERT_GT(foam, 5u);
    s->pickTool(kShower);
    EXPECT_EQ(bubbles(s), foam) << "a tool pick keeps the foam";
    // A strand counts as wet when it hangs straight down, at exactly 180. Strands may have that
    // rotation already, so the counts are compared with those taken before the shower.
    auto wet = [&](HairSet& set) {
        int n = 0;
        for (size_t i = 0; i < set.count(); ++i) n += set.hair[i]->getRotation() == 180.0f;
        return n;
    };
    const int front0 = wet(h.FrontHair), back0 = wet(h.BackHair);
    const eng::Vec2 bubble = s->bubbleLayer()->getChildren().front()->getPosition();
    // The water lands 70 points left of the finger and 51 above it. Placing the finger at the
    // bubble plus (70, -51) therefore puts the probe right on that bubble.
    s->Shower_Method(bubble + eng::Vec2(70, -51));
    EXPECT_EQ(bubbles(s), foam - 1);
    EXPECT_LE(wet(h.FrontHair), front0 + 1);
    EXPECT_LE(wet(h.BackHair), back0 + 1);
    // Neither set may gain more than one, so a total gain of two means exactly one strand from the
    // front and one from the back.
    EXPECT_EQ(wet(h.FrontHair) + wet(h.BackHair), front0 + back0 + 2) << "both sets reach the probe here";
    // The mother's shower head is drawn 90 points above the finger, which would be 810 here. It
    // stops at its ceiling of 636 instead.
    s->Shower_Method(eng::Vec2(500, 720));
    EXPECT_FLOAT_EQ(s->movingShower()->getPositionY(), 636.0f);
}

TEST_F(SalonTest, TowelWipesEveryBubbleAndDropUnderIt) {
    SalonLayer* s = open();
    // A patch of foam on the crown's top lock, along the middle of it.
    const eng::Vec2 p = s->hair().FrontHair.hair[16]->convertToWorldSpace(eng::Vec2(22, 90));
    // Lays twelve bubbles in a grid of four by three, 3 points apart, so the patch measures 9 by 6
    // points. The check that follows makes sure that none of the dabs was refused.
    for (int k = 0; k < 12; ++k) s->Shampoo_Method(p + eng::Vec2(k % 4 * 3.0f, k / 4 * 3.0f));
    ASSERT_EQ(bubbles(s), 12u);
    s->pickTool(kTowel);
    s->setTouchStart(p);
    // One stroke of 15 by 10 points has to clear the whole patch. The shower, by contrast, takes a
    // single bubble per move.
    s->Towel_Method(p + eng::Vec2(15, 10));
    EXPECT_EQ(bubbles(s), 0u);
}

TEST_F(SalonTest, PagingRemovesFoamAndDropsAndWalksTheGroups) {
    SalonLayer* s = open();
    for (int k = 0; k < 6; ++k) s->Shampoo_Method(eng::Vec2(520 + 10.0f * k, 580));
    s->pickTool(kShower);
    // Moves the shower along the hair until a drop appears, since not every position has to give
    // one. The limit of 40 steps keeps the loop from running on if none comes.
    for (int k = 0; k < 40 && drops(s) == 0; ++k) s->Shower_Method(eng::Vec2(440 + 6.0f * k, 520));
    ASSERT_GT(bubbles(s) + drops(s), 0u);
    run(0.5);
    tapNode(s->nextArrow());
    EXPECT_EQ(s->page(), 2);
    EXPECT_EQ(bubbles(s) + drops(s), 0u);
    EXPECT_TRUE(s->isActive(kHairGrow));
    EXPECT_TRUE(s->previousArrow()->isVisible());
    for (int page = 3; page <= 6; ++page) {
        // A pause between two page turns, so that the next tap on an arrow comes after the shelf
        // has settled.
        run(0.4);
        tapNode(s->nextArrow());
        EXPECT_EQ(s->page(), page);
    }
    EXPECT_FALSE(s->nextArrow()->isVisible());
    EXPECT_TRUE(s->colourActive());
    // Arriving on the last page picks its first bottle, number 7, without a tap. The colour tool
    // is active and already holds that tint.
    EXPECT_EQ(s->currentColour(), kBottleTints[7]);
    for (int n = 7; n <= 12; ++n) EXPECT_TRUE(s->bottle(n)->isVisible());
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(s->bottle(n)->isVisible());
    for (int page = 5; page >= 1; --page) {
        run(0.4);
        tapNode(s->previousArrow());
        EXPECT_EQ(s->page(), page);
    }
    EXPECT_FALSE(s->previousArrow()->isVisible());
    // Going back to the first page picks its shampoo again rather than the tool that was in use
    // when the page was left.
    EXPECT_TRUE(s->isActive(kShampoo));
    for (int n : {1, 2, 3}) EXPECT_TRUE(s->tool(n)->isVisible());
}

TEST_F(SalonTest, LiftingAFingerOverTheShelfAfterUsingAToolNeverPicks) {
    SalonLayer* s = open();
    run(0.5);
    const eng::Vec2 towel = centreOf(s->tool(kTowel));
    const eng::Vec2 hair = s->hair().FrontHair.positions[60];
    // The touch begins on the hair and goes on to the towel without being lifted. What counts is
    // where it began and that a tool was at work, not where it ended, so the lift must not select.
    // The fresh tap at the end shows the same spot does select otherwise.
    down(hair.x, hair.y);
    frame();
    move(hair.x + 20, hair.y - 20);
    frame();
    ASSERT_TRUE(s->toolInUse());
    move(towel.x, towel.y);
    frame();
    up(towel.x, towel.y);
    frame();
    EXPECT_TRUE(s->isActive(kShampoo));
    EXPECT_FALSE(s->isActive(kTowel));
    tap(towel.x, towel.y);
    EXPECT_TRUE(s->isActive(kTowel));
}

TEST_F(SalonTest, AfterAShelfTapWithTheBlowerPickedTheNextToolSounds) {
    // The mother's blower starts its sound as the finger lands, also on a
    // shelf tap; the tap must leave the next tool free to start its own.
    struct Case {
        bool mother;
        bool byArrow;  // the tap is the next-page arrow (scissors preselected), else the comb
        const char* sound;
    };
    // Both chairs are tried with both ways of changing the tool: a tap on the comb on the same
    // page, and the arrow, which leads to the next page and its scissors.
    const Case cases[] = {{true, false, "comb.mp3"}, {true, true, "scissor cut.mp3"},
                          {false, false, "comb.mp3"}, {false, true, "scissor cut.mp3"}};
    for (const Case& c : cases) {
        SalonLayer* s = open(c.mother);
        run(0.5);
        tapNode(s->nextArrow());
        run(0.4);
        tapNode(s->tool(kBlower));
        ASSERT_TRUE(s->isActive(kBlower));
        run(0.4);
        // Clears the log after the blower has been picked, so the blower count below covers just
        // the tap that leaves it.
        forget();
        tapNode(c.byArrow ? s->nextArrow() : s->tool(kComb));
        ASSERT_TRUE(s->isActive(c.byArrow ? kScissors : kComb)) << c.mother;
        EXPECT_EQ(count({"\"sfx\"", "blower.mp3"}), c.mother ? 1u : 0u) << "the blower sounds as the finger lands";
        const eng::Vec2 p = s->hair().FrontHair.positions[40];
        down(p.x, p.y);
        frame();
        for (int k = 1; k <= 3; ++k) move(p.x + 12 * k, p.y - 20 * k), frame();
        up(p.x + 36, p.y - 60);
        frame();
        // Three moves give one sound, so a tool starts its sound once per drag. A count of 0 would
        // mean that the blower's sound still held the place.
        EXPECT_EQ(count({"\"play\"", c.sound}), 1u) << c.mother << " " << c.sound;
    }
}

TEST_F(SalonTest, TheScreenHitIsTheLastThingInit) {
    for (bool mother : {true, false}) {
        // Made with create() and never put on stage, because a drawn layer may have its children
        // sorted. The casts give both branches of the conditional one type.
        SalonLayer* s = mother ? static_cast<SalonLayer*>(hair_saloon_mummy_new::create())
                               : static_cast<SalonLayer*>(HairSalon::create());
        ASSERT_NE(s, nullptr);
        // Children in the order init added them (nothing has drawn, so nothing is sorted).
        const eng::Node* last = s->getChildren().back();
        EXPECT_STREQ(last->className(), "GoogleAnalytics") << mother;
        // Done by hand because the layer was not handed to a running scene. Neither s nor last may
        // be used after this line.
        eng::ReleasePool::instance().drain();
    }
}

TEST_F(SalonTest, TheTwoChairsDiffer) {
    // Bubble limit: x 800 foams for the baby, not for the mother.
    for (bool mother : {true, false}) {
        SalonLayer* s = open(mother);
        HairModel& h = s->hair();
        // Looks for the strand rooted furthest to the right, as that one reaches furthest over the
        // limit once it is laid flat.
        size_t right = 0;
        for (size_t i = 0; i < h.FrontHair.count(); ++i)
            if (h.FrontHair.positions[i].x > h.FrontHair.positions[right].x) right = i;
        eng::Sprite* t = h.FrontHair.hair[right];
        t->setRotation(90);  // lies to the right, across x 800
        t->setScale(1.0f, 1.0f);
        const eng::Vec2 p = t->convertToWorldSpace(eng::Vec2(22, 0.95f * t->getContentSize().height));
        // Makes sure the strand really extends to where the foam is tried. If it fell short, the
        // mother's 0 bubbles would come from missing hair and not from her limit.
        ASSERT_GT(p.x, 790);
        s->Shampoo_Method(eng::Vec2(800, p.y));
        EXPECT_EQ(bubbles(s), mother ? 0u : 1u) << mother;
        // The baby's next button hides at any move, the mother's only while a tool works.
        s->pickBottle(1);
        // Leaves no tool at work, so the drag that follows is a plain move. The mother's next
        // button stays visible during it and the baby's disappears until the finger is lifted.
        s->ResetAllFlag();
        down(100, 600);
        frame();
        move(130, 600);
        frame();
        EXPECT_EQ(s->nextMenu()->isVisible(), mother) << mother;
        up(130, 600);
        frame();
        EXPECT_TRUE(s->nextMenu()->isVisible());
        EXPECT_FLOAT_EQ(s->movingShower()->getPositionY(), SalonLayer::kOffScreen.y);
        s->pickTool(kShower);
        s->Shower_Method(eng::Vec2(300, 300));
        // The height of the shower head above the finger differs: 300 + 90 = 390 for the mother
        // and 300 + 80 = 380 for the baby.
        EXPECT_FLOAT_EQ(s->movingShower()->getPositionY(), mother ? 390.0f : 380.0f);
    }
}

}  // namespace

namespace {

TEST_F(SalonTest, ShareHidesTheShelfPageOnViewAndPutsBackExactlyThat) {
    SalonLayer* s = open();
    ASSERT_NE(s->settingPanel(), nullptr);
    struct Case {
        int page;
        std::vector<int> tools;
        bool bottles, next, previous;
    };
    // The first page has no way back and the last no way on, while page 3 has both arrows. The
    // pages must be listed in rising order, as the loop below turns forward only.
    const Case cases[] = {{1, {1, 2, 3}, false, true, false},
                          {3, {7, 8, 12}, false, true, true},
                          {6, {}, true, false, true}};
    for (const Case& c : cases) {
        while (s->page() < c.page) {
            run(0.4);
            tapNode(s->nextArrow());
        }
        s->hideForCapture();
        EXPECT_FALSE(s->shelfPanel()->isVisible());
        EXPECT_FALSE(s->nextMenu()->isVisible());
        EXPECT_FALSE(s->nextArrow()->isVisible());
        EXPECT_FALSE(s->previousArrow()->isVisible());
        for (int n : c.tools) EXPECT_FALSE(s->tool(n)->isVisible()) << c.page;
        if (c.bottles) {
            // Fails if either the bottle or its overlay is still showing. The two are separate
            // sprites and have to be hidden together.
            for (int n = 7; n <= 12; ++n) EXPECT_FALSE(s->bottle(n)->isVisible() || s->overlay(n)->isVisible());
        }
        s->restoreAfterCapture();
        EXPECT_TRUE(s->shelfPanel()->isVisible());
        EXPECT_TRUE(s->nextMenu()->isVisible());
        // The arrows must return to what they were on this page. Showing both after every capture
        // would put a way back on page 1 and a way on after page 6.
        EXPECT_EQ(s->nextArrow()->isVisible(), c.next) << c.page;
        EXPECT_EQ(s->previousArrow()->isVisible(), c.previous) << c.page;
        for (int n : c.tools) EXPECT_TRUE(s->tool(n)->isVisible()) << c.page;
        if (c.bottles) {
            for (int n = 7; n <= 12; ++n) EXPECT_TRUE(s->bottle(n)->isVisible() && s->overlay(n)->isVisible());
        }
    }
}

}  // namespace
