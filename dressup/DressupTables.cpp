// The dress-up's data file read into its typed view (DressupLayout.h).
#include <string>

#include "app/Globals.h"
#include "common/DataTable.h"
#include "dressup/DressupLayout.h"

// The text of the dress-up's data file, built into the game by the build.
extern const char* const kDressupLayoutText;

namespace dressup {

// Styles with a second picture behind the head. The part conditions, the number of flying pictures
// and the landing all ask these two functions, so a style changed here stays consistent in all
// three.
bool mummyHairHasBack(int style) { return style == 1 || style == 4 || style == 5; }
bool babyHairHasBack(int style) { return style == 1 || style == 3 || style == 4; }

// The value is the part's look variable, or 1 for a part that has none. The switch has no default,
// so a compiler can warn about a condition left unhandled.
bool partShows(Shows s, int value) {
    switch (s) {
    case Shows::Always: return true;
    case Shows::WhenWorn: return value != kNothingWorn;
    case Shows::MummyStyleBack: return mummyHairHasBack(value);
    case Shows::BabyStyleBack: return babyHairHasBack(value);
    case Shows::WithDress2: return value == 2;
    case Shows::WithDress5: return value == 5;
    }
    return true;
}

namespace {

constexpr const char* kFile = "DressupLayout.csv";

// The look variable named in cell `i` ("-": none).
bool lookIn(const DataRow& row, size_t i, int*& out) {
    struct Named {
        std::string_view name;
        int* variable;
    };
    const Named looks[] = {
        {"ph3_mummy_hair", &ph3_mummy_hair},       {"ph3_baby_hair", &ph3_baby_hair},
        {"ph3_mummy_dress", &ph3_mummy_dress},     {"ph3_baby_dress", &ph3_baby_dress},
        {"ph3_muumy_neckless", &ph3_muumy_neckless}, {"ph3_mummy_cloth_up", &ph3_mummy_cloth_up},
        {"var_eyeBall", &var_eyeBall},             {"var_eyeBraow", &var_eyeBraow},
        {"var_lips", &var_lips},                   {"var_faceBlush", &var_faceBlush},
        {"var_eyeShadow", &var_eyeShadow},         {"var_eyeLance", &var_eyeLance},
        {"var_eyeLiner", &var_eyeLiner},
    };
    // A dash succeeds with a null pointer: a part may do without a look variable, but readItem
    // turns the null down.
    if (row.cells[i] == "-") {
        out = nullptr;
        return true;
    }
    for (const Named& n : looks) {
        if (n.name == row.cells[i]) {
            out = n.variable;
            return true;
        }
    }
    return row.bad("no such look variable");
}

bool showsIn(const DataRow& row, size_t i, Shows& out) {
    struct Named {
        std::string_view name;
        Shows shows;
    };
    const Named names[] = {{"always", Shows::Always},          {"worn", Shows::WhenWorn},
                           {"mummy_back", Shows::MummyStyleBack}, {"baby_back", Shows::BabyStyleBack},
                           {"dress2", Shows::WithDress2},      {"dress5", Shows::WithDress5}};
    for (const Named& n : names) {
        if (n.name == row.cells[i]) {
            out = n.shows;
            return true;
        }
    }
    return row.bad("no such condition for a part to show");
}

void readPart(const DataRow& row, DressupTables& t) {
    // part,who,index,picture,look,x,y,shows
    if (!row.hasCells(8)) return;
    const bool mother = row.cells[1] == "mother";
    if (!mother && row.cells[1] != "baby") {
        row.bad("the character is neither mother nor baby");
        return;
    }
    size_t i = 0;
    // The row is gathered in a local part and stored only once its cells have been read, so a bad
    // row leaves the table's entry as it was.
    Part p;
    // Part numbers start at 0 and follow the scene's Mummy and Baby enumerations, which index the
    // same arrays. The point takes cells 5 and 6, so the condition comes from cell 7.
    if (!row.index(2, 0, mother ? kMummyPartCount : kBabyPartCount, i) || !row.picture(3, p.pattern) ||
        !lookIn(row, 4, p.look) || !row.point(5, p.position) || !showsIn(row, 7, p.shows))
        return;
    (mother ? t.mummy[i] : t.baby[i]) = std::move(p);
}

void readItem(const DataRow& row, DressupTables& t) {
    // item,index,shelf_picture,x,y,side,first_picture,look,plate_x,plate_y
    if (!row.hasCells(10)) return;
    size_t i = 0;
    std::string pattern;
    Vec2 preview, plate;
    int first = 0;
    int* look = nullptr;
    if (!row.index(1, 1, kItemCount, i) || !row.picture(2, pattern) || !row.point(3, preview) ||
        !row.integer(6, first) || !lookIn(row, 7, look) || !row.point(8, plate))
        return;
    if (row.cells[5] != "left" && row.cells[5] != "right") {
        row.bad("the wardrobe is neither left nor right");
        return;
    }
    // A tap reads and writes through this pointer without testing it, so an item must have a
    // variable.
    if (!look) {
        row.bad("an item changes no look variable");
        return;
    }
    // The fields are set one by one because the item's flights and sparkles come from rows of
    // their own, which may stand earlier in the file; assigning a whole new Item would wipe them.
    Item& out = t.items[i];
    out.shelfPattern = std::move(pattern);
    out.preview = preview;
    out.right = row.cells[5] == "right";
    out.firstPreview = first;
    out.look = look;
    out.plate = plate;
}

void readFlight(const DataRow& row, DressupTables& t) {
    // flight,item,index,picture,x,y
    if (!row.hasCells(6)) return;
    size_t item = 0, k = 0;
    Flight f;
    // Flights are taken from the front, so an item that sends a single picture uses flight 1.
    if (!row.index(1, 1, kItemCount, item) || !row.index(2, 1, 2, k) || !row.picture(3, f.pattern) ||
        !row.point(4, f.target))
        return;
    t.items[item].flights[k] = std::move(f);
}

void readSparkle(const DataRow& row, DressupTables& t) {
    // sparkle,item,layer,x,y
    if (!row.hasCells(5)) return;
    size_t item = 0, layer = 0;
    Vec2 at;
    if (!row.index(1, 1, kItemCount, item) || !row.index(2, 1, 2, layer) || !row.point(3, at)) return;
    // A layer without a row stays empty, and the landing then skips that sparkle.
    t.items[item].sparkles[layer] = at;
}

void readPoint(const DataRow& row, DressupTables& t) {
    // point,name,x,y
    if (!row.hasCells(4)) return;
    struct Named {
        std::string_view name;
        Vec2 Points::*point;
    };
    const Named names[] = {{"done_button", &Points::doneButton},
                           {"hint", &Points::hint},
                           {"previous_menu", &Points::previousMenu},
                           {"previous_menu_done", &Points::previousMenuDone}};
    for (const Named& n : names) {
        if (n.name != row.cells[1]) continue;
        // The name has matched, so the function returns even after a bad point; otherwise the row
        // would also be called an unknown point.
        Vec2 at;
        if (row.point(2, at)) t.points.*n.point = at;
        return;
    }
    row.bad("no such point");
}

}  // namespace

DressupTables readDressupTables(std::string_view text) {
    DressupTables t;
    for (const DataRow& row : dataRows(text, kFile)) {
        // A row without cells has no cell 0 to read; its empty kind matches nothing and ends in
        // the last branch.
        const std::string_view kind = row.cells.empty() ? std::string_view() : row.cells[0];
        if (kind == "part")
            readPart(row, t);
        else if (kind == "item")
            readItem(row, t);
        else if (kind == "flight")
            readFlight(row, t);
        else if (kind == "sparkle")
            readSparkle(row, t);
        else if (kind == "point")
            readPoint(row, t);
        else
            row.bad("the kind is none of part, item, flight, sparkle, point");
    }
    return t;
}

const DressupTables& dressupTables() {
    // Read on the first call and kept from then on, so callers may hold references into the
    // tables. Later calls do not read the text again.
    static const DressupTables tables = readDressupTables(kDressupLayoutText);
    return tables;
}

}  // namespace dressup
