// The spa's data files read into their typed view (SpaLayout.h).
#include <string>

#include "common/CharacterPose.h"
#include "common/DataTable.h"
#include "spa/SpaLayout.h"

// The texts of the spa's data files, built into the game by the build.
extern const char* const kSpaShelfText;
extern const char* const kSpaMarkersText;
extern const char* const kSpaMasksText;
extern const char* const kSpaCloseUpText;

namespace spa {

namespace {

// What each mask is apart from its pieces: brush, shelf item, sound, the
// pieces' pictures and z-orders, and how many markers its brush can hide.
Mask maskLook(int m) {
    switch (m) {
        case 0:
            // The last number is how far brushMove goes through the markers: 40 means indices 0 to
            // 39, so marker 40 does not count for this mask, while the 41 of the blue mask takes
            // it in.
            return {"Face_Mask_01_brush.png", false, kPurpleItem, "purple mask.mp3", {"mask_mummy_1_%d.png", 100, {}},
                    {"mask_babby_1_%d.png", 10, {}}, 40};
        case 1:
            return {"Face_Mask_02_brush.png", true, kPinkItem, "pink mask.mp3", {"mask_mummy_2_%d.png", 10, {}},
                    {"mask_babby_2_%d.png", 10, {}}, 40};
        default:
            return {"Face_Mask_03_brush.png", true, kBlueItem, "blue mask.mp3", {"mask_mummy_3_%d.png", 10, {}},
                    {"mask_babby_3_%d.png", 10, {}}, 41};
    }
}

// The cell is compared as text, so "01" fails. On failure out keeps its old value and the result
// of row.bad is passed on. The size test comes first so that a short row is not read past its end.
bool readFlag(const DataRow& row, size_t i, bool& out) {
    if (i < row.cells.size() && (row.cells[i] == "0" || row.cells[i] == "1")) {
        out = row.cells[i] == "1";
        return true;
    }
    return row.bad("a flag is not 0 or 1");
}


void readShelf(std::string_view text, SpaTables& t) {
    // item,x,y,shelf,hint_x,hint_y,what
    for (const DataRow& row : dataRows(text, "SpaShelf.csv")) {
        size_t i = 0;
        ShelfItem item;
        // The tests run left to right and stop at the first failure, so hasCells has to lead:
        // cells[3] is read below with no size test of its own.
        if (!row.hasCells(7) || !row.index(0, 1, kItemCount, i) || !row.point(1, item.position) ||
            !row.point(4, item.hintPoint))
            continue;
        if (row.cells[3] != "left" && row.cells[3] != "right") {
            row.bad("the shelf is neither left nor right");
            continue;
        }
        item.right = row.cells[3] == "right";
        // Stored once the whole row has passed. A skipped row leaves the default ShelfItem in
        // place, and a later row with the same number overwrites an earlier one.
        t.shelfItems[i] = item;
    }
}

// The index also decides whose face a marker belongs to: buildMarkersAndDrops puts those below
// kMotherMarkers on the mother's layer and the rest on the baby's.
void readMarkers(std::string_view text, SpaTables& t) {
    // index,x,y
    for (const DataRow& row : dataRows(text, "SpaMarkers.csv")) {
        size_t i = 0;
        Vec2 home;
        if (row.hasCells(3) && row.index(0, 0, kMarkerCount, i) && row.point(1, home)) t.markerHomes[i] = home;
    }
}

void readMasks(std::string_view text, SpaTables& t) {
    // mask,character,piece,x,y,sparkles
    for (const DataRow& row : dataRows(text, "SpaMasks.csv")) {
        size_t m = 0, piece = 0;
        MaskPiece p;
        std::vector<Vec2> sparkles;
        if (!row.hasCells(6) || !row.index(0, 1, kMaskCount, m) || !row.point(3, p.position)) continue;
        MaskSide* side = row.cells[1] == "mother" ? &t.masks[m].mother : row.cells[1] == "baby" ? &t.masks[m].baby : nullptr;
        if (!side) {
            row.bad("the character is neither mother nor baby");
            continue;
        }
        if (!row.index(2, 1, kMaxMaskPieces, piece)) continue;
        if (!pointList(row.cells[5], sparkles)) {
            row.bad("the sparkles are not x y pairs separated by ';'");
            continue;
        }
        bool fits = true;
        // Once a push fails, fits stays false and && skips the remaining pushes; the row is then
        // dropped whole instead of keeping some of its sparkles.
        for (const Vec2& s : sparkles) fits = fits && p.sparkles.push(s);
        if (!fits) {
            row.bad("more sparkles than a piece has room for");
            continue;
        }
        side->pieces.put(static_cast<int>(piece), p);
    }
}

void readCloseUp(std::string_view text, SpaTables& t) {
    // kind,index,picture,mirrored,x,y,target_x,target_y
    for (const DataRow& row : dataRows(text, "SpaCloseUp.csv")) {
        if (!row.hasCells(8)) continue;
        const bool pimple = row.cells[0] == "pimple";
        if (!pimple && row.cells[0] != "hair") {
            row.bad("the kind is neither pimple nor hair");
            continue;
        }
        size_t i = 0;
        bool mirrored = false;
        Vec2 position, target;
        // The kind picks the range of the index, because pimples and hairs are counted separately.
        // The mirrored flag must be valid in a pimple row too, though just the hairs store it.
        if (!row.index(1, 0, pimple ? kPimpleCount : kHairCount, i) || !readFlag(row, 3, mirrored) ||
            !row.point(4, position) || !row.point(6, target))
            continue;
        std::string file(row.cells[2]);
        if (pimple)
            t.pimples[i] = {std::move(file), position, target};
        else
            t.hairs[i] = {std::move(file), mirrored, position, target};
    }
}

}  // namespace

SpaTables readSpaTables(const SpaTableTexts& texts) {
    SpaTables t;
    // maskLook replaces a whole Mask, pieces included, so this has to run before readMasks, which
    // adds pieces to what is there.
    for (int m = 0; m < kMaskCount; ++m) t.masks[static_cast<size_t>(m)] = maskLook(m);
    readShelf(texts.shelf, t);
    readMarkers(texts.markers, t);
    readMasks(texts.masks, t);
    readCloseUp(texts.closeUp, t);
    return t;
}

const SpaTables& spaTables() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const SpaTables tables = readSpaTables({kSpaShelfText, kSpaMarkersText, kSpaMasksText, kSpaCloseUpText});
    return tables;
}

const SpaCharacters& spaCharacters() {
    static const SpaCharacters characters = [] {
        const CharacterPose& pose = chairPose();
        auto part = [&](const char* who, const char* name) { return Part{pose.picture(who, name, 1), pose.at(who, name)}; };
        SpaCharacters c;
        // A name's place in this list becomes its index in c.mother, so reordering it changes
        // which picture an index means. A list shorter than the count would still compile and
        // leave null names at the end.
        const char* const mother[kMotherPartCount] = {"back_hair", "body",     "eye_white", "left_eye", "right_eye",
                                                      "face",      "eyebrows", "lips",      "dirt_b",   "dirt_a"};
        // The order differs from the mother's: index 6 is the lips here and the eyebrows there, so
        // an index can't be carried from one character to the other.
        const char* const baby[kBabyPartCount] = {"back_hair", "body",     "eye_white", "left_eye",  "right_eye",
                                                  "face",      "lips",     "eyebrows",  "left_lash", "right_lash",
                                                  "left_liner", "right_liner", "dress"};
        for (size_t i = 0; i < c.mother.size(); ++i) c.mother[i] = part("mother", mother[i]);
        for (size_t i = 0; i < c.baby.size(); ++i) c.baby[i] = part("baby", baby[i]);
        c.motherFrontHair = part("mother", "front_hair");
        c.babyFrontHair = part("baby", "front_hair");
        c.motherEyePicture5 = part("mother", "lashes");
        c.motherEyePicture6 = part("mother", "liner");
        c.motherBlink = part("mother", "blink");
        c.babyBlink = part("baby", "blink");
        c.chair = pose.at("prop", "chair");
        c.table = pose.at("prop", "table");
        return c;
    }();
    return characters;
}

}  // namespace spa
