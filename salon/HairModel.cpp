/*
 * Reads the strand table into rows and turns those rows into hair sprites. parseStrandTable
 * filters the text by character, strandTable keeps both results, HairModel::build makes one sprite
 * per row, and SetDefaultHait then applies the row's rotation, length and curl picture. A row's
 * place in its table is the strand's index in the arrays of its HairSet, so order matters
 * throughout. build must run first, since the later steps work on the sprites it stores.
 */
#include "salon/HairModel.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

// The text of salon/StrandTables.csv, built into the game by the build.
extern const char* const kStrandTableText;

const char* strandPicture(int state) {
    switch (state) {
        case kCurlHair: return "Curl_Hair_1.png";
        case kSoftCurlHair: return "Soft_Curl_Hair_1.png";
        default: return "Straight_Hair_1.png";
    }
}

const char* flutterPicture(int state) {
    switch (state) {
        case kCurlHair: return "Curl_Hair_2.png";
        case kSoftCurlHair: return "Soft_Curl_Hair_2.png";
        default: return "Straight_Hair_2.png";
    }
}

namespace {

// Succeeds only if the whole cell was used up, so "12.5x" and an empty cell both fail.
bool toFloat(std::string_view s, float& out) {
    // from_chars for floats is there in the standard library we build with.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Same rule as toFloat: "3.0" is refused because reading stops at the point.
bool toInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

StrandTable parseStrandTable(std::string_view text, std::string_view character) {
    StrandTable t;
    size_t lineNo = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        // Without this a file with Windows line ends would lose every row, as toInt refuses a last
        // cell with a trailing carriage return.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string_view cells[8];
        size_t n = 0;
        for (; n < 8 && !line.empty(); ++n) {
            size_t comma = line.find(',');
            cells[n] = line.substr(0, comma);
            line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
        }
        // Too few fields leave n below 8; a ninth field leaves text in line. An empty last field
        // also counts as missing, because the loop stops once line is empty.
        if (n != 8 || !line.empty()) {
            eng::log("strand table line %zu: expected 8 fields", lineNo);
            continue;
        }
        if (cells[0] != character) continue;
        std::vector<StrandRow>* set = cells[1] == "front" ? &t.front : cells[1] == "back" ? &t.back : nullptr;
        StrandRow row;
        int index = -1;
        // from_chars also reads "inf" and "nan" as floats, hence the isfinite tests on rotation
        // and length.
        if (!set || !toInt(cells[2], index) || !toFloat(cells[3], row.root.x) || !toFloat(cells[4], row.root.y) ||
            !toFloat(cells[5], row.rotation) || !toFloat(cells[6], row.length) || !toInt(cells[7], row.state) ||
            row.state < kStraightHair || row.state > kSoftCurlHair || !std::isfinite(row.rotation) ||
            !std::isfinite(row.length)) {
            eng::log("strand table line %zu: bad value", lineNo);
            continue;
        }
        // Keeps index and vector position equal. If row 5 is refused, row 6 is refused too, since
        // the size is still 5, and so are the later rows of that set. The upper limit is the room
        // in the saved rotation and drag angle arrays, the smallest in HairSet.
        if (index != static_cast<int>(set->size()) || set->size() >= HairSet::kSavedRoom) {
            eng::log("strand table line %zu: index %d out of order", lineNo, index);
            continue;
        }
        set->push_back(row);
    }
    return t;
}

// The first call parses both characters, whichever is asked for. The statics live on, so the
// returned reference stays valid.
const StrandTable& strandTable(SalonHair who) {
    static const StrandTable mother = parseStrandTable(kStrandTableText, "mother");
    static const StrandTable baby = parseStrandTable(kStrandTableText, "baby");
    return who == SalonHair::Mother ? mother : baby;
}

bool isIntact(const eng::Node* strand) {
    return strand && strand->isVisible() && strand->getScaleX() > kIntactMinWidth;
}

// Looks at geometry only: a hidden strand can still be hit, and isIntact answers the other
// question.
bool strandHit(const eng::Sprite* strand, eng::Vec2 point) {
    if (!strand) return false;
    const eng::Vec2 local = strand->parentToNodeTransform().apply(point);
    const eng::Size& size = strand->getContentSize();
    return eng::Rect(0, 0, size.width, size.height).containsPoint(local);
}

void HairModel::build(eng::Node* parent, const StrandTable& table) {
    const std::vector<StrandRow>* rows[2] = {&table.front, &table.back};
    int k = 0;
    for (HairSet* set : sets()) {
        set->positions.clear();
        // count() is the size of positions, so filling it here sets the bound for the loops over
        // this set.
        for (const StrandRow& row : *rows[k]) set->positions.push_back(row.root);
        for (size_t i = 0; i < set->count(); ++i) {
            eng::Sprite* s = eng::Sprite::create(strandPicture(kStraightHair));
            s->setPosition(set->positions[i]);
            s->setScale(1.0f, 1.0f);
            s->setAnchorPoint(set->anchor());
            s->setColor(kHairTint);
            parent->addChild(s, set->zOrder());
            set->hair[i] = s;
            set->straight[i] = kStraightHair;
        }
        ++k;
    }
}

void HairModel::SetDefaultHait(const StrandTable& table) {
    const std::vector<StrandRow>* rows[2] = {&table.front, &table.back};
    int k = 0;
    for (HairSet* set : sets()) {
        for (size_t i = 0; i < set->count() && i < rows[k]->size(); ++i) {
            const StrandRow& row = (*rows[k])[i];
            set->hair[i]->setRotation(row.rotation);
            set->hair[i]->setScaleY(row.length);
            set->straight[i] = row.state;
        }
        ++k;
    }
    // The pictures follow the recorded states in a pass of their own, which also covers strands
    // that had no row in the table.
    for (HairSet* set : sets())
        for (size_t i = 0; i < set->count(); ++i) set->hair[i]->setTexture(strandPicture(set->straight[i]));
    SetPreviousRotation();
}

void HairModel::SetPreviousRotation() {
    for (HairSet* set : sets())
        for (size_t i = 0; i < set->count(); ++i) set->previousRotation[i] = set->hair[i]->getRotation();
}

void HairModel::savePreviousRotation(HairSet& set, size_t i) { set.previousRotation[i] = set.hair[i]->getRotation(); }
