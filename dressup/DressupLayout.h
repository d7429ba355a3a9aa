#pragma once
// The dress-up's layout: where the mother's and the baby's pictures stand,
// which look variable each one follows and when it shows, the six wardrobe
// items with their plates, the pieces an item's tap sends flying and where
// its landing sparkles, and the scene's buttons and hint. The
// rows live in one data file (dressup/DressupLayout.csv) that the build
// compiles into the game and the asset generator reads too; this header is
// their typed view (dressupTables()).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace dressup {

using eng::Vec2;

constexpr int kMummyPartCount = 20;  // ph3_dressup::Mummy
constexpr int kBabyPartCount = 15;   // ph3_dressup::Baby
constexpr int kItemCount = 6;        // ph3_dressup::Item
constexpr int kNothingWorn = 6;      // look value of "nothing worn"

// When a part of a character shows.
enum class Shows {
    Always,
    WhenWorn,        // look value 6 is "nothing worn": picture 1, hidden
    MummyStyleBack,  // mother's back hair: styles 1, 4 and 5 only
    BabyStyleBack,   // baby's back hair: styles 1, 3 and 4 only
    WithDress2,      // the dress-2 arm overlay
    WithDress5,      // the dress-5 arm overlay
};

bool mummyHairHasBack(int style);
bool babyHairHasBack(int style);
bool partShows(Shows s, int value);

struct Part {
    std::string pattern;  // picture, "%d" taking the look value
    int* look = nullptr;  // look variable read for the picture and the condition; null: a fixed picture
    Vec2 position;        // design points
    Shows shows = Shows::Always;
};

// A flying picture: the new piece, from the finger to its place on the character.
struct Flight {
    std::string pattern;  // "%d" takes the new look value
    Vec2 target;          // design points
};

struct Item {
    std::string shelfPattern;      // preview picture, "%d" taking the shelf counter
    Vec2 preview;                  // preview position in its wardrobe
    bool right = false;            // in the right wardrobe
    int firstPreview = 1;          // picture shown on arrival
    int* look = nullptr;           // look variable the item changes
    Vec2 plate;                    // the item's plate in its wardrobe (right ones mirrored)
    std::array<Flight, 2> flights; // the second only for pieces in two parts
    // Where the landing bursts on celebration layers 1 and 2; none: no burst there.
    std::array<std::optional<Vec2>, 2> sparkles;
};

// The scene's own points, design points.
struct Points {
    Vec2 doneButton;
    Vec2 hint;              // where the hint hand blinks
    Vec2 previousMenu;      // the previous button's menu; the button shows 76.8 right of it
    Vec2 previousMenuDone;  // the same menu once the look is done
};

struct DressupTables {
    std::array<Part, kMummyPartCount> mummy;
    std::array<Part, kBabyPartCount> baby;
    std::array<Item, kItemCount> items;
    Points points;
};

// The tables read from the data file's text; a row that does not read is
// logged with its line and left out.
DressupTables readDressupTables(std::string_view text);
// The built-in file's tables, read once.
const DressupTables& dressupTables();

}  // namespace dressup
