/*
 * Parses a pose table into parts and answers lookups by character and part name. The constructor
 * turns rows from dataRows() into PosePart entries, logging and skipping the bad ones; part()
 * searches those entries, and picture() builds on it to fill in a look value.
 */
#include "common/CharacterPose.h"

#include <cstdio>

#include "common/DataTable.h"
#include "engine/core/Log.h"

// The text of the chair's pose file, built into the game by the build.
extern const char* const kChairPoseText;

CharacterPose::CharacterPose(std::string_view text, std::string_view file) : file_(file) {
    for (const DataRow& row : dataRows(text, file)) {
        if (!row.hasCells(5)) continue;
        PosePart p;
        p.who = std::string(row.cells[0]);
        p.name = std::string(row.cells[1]);
        if (p.who != "mother" && p.who != "baby" && p.who != "prop") {
            row.bad("the first cell is not mother, baby or prop");
            continue;
        }
        if (p.name.empty()) {
            row.bad("a part has no name");
            continue;
        }
        if (!row.picture(2, p.picture) || !row.point(3, p.position)) continue;
        bool twice = false;
        // The name alone may repeat: mother and baby can both have "lips". For the same pair the
        // first row wins.
        for (const PosePart& q : parts_) twice = twice || (q.who == p.who && q.name == p.name);
        if (twice) {
            row.bad("a part is named a second time");
            continue;
        }
        parts_.push_back(std::move(p));
    }
}

const PosePart& CharacterPose::part(std::string_view who, std::string_view name) const {
    for (const PosePart& p : parts_)
        if (p.who == who && p.name == name) return p;
    eng::log("%s has no %.*s %.*s", file_.c_str(), static_cast<int>(who.size()), who.data(),
             static_cast<int>(name.size()), name.data());
    // Static, because the caller receives a reference that has to outlive this call.
    static const PosePart missing{"", "", "-", {0, 0}};
    return missing;
}

std::string CharacterPose::picture(std::string_view who, std::string_view name, int value) const {
    const std::string& pattern = part(who, name).picture;
    if (pattern.find("%d") == std::string::npos) return pattern;
    // The constructor let in patterns with at most one "%d", so the single int matches the format:
    // "lips_%d.png" with 3 gives "lips_3.png". A result longer than 127 characters is cut off.
    char out[128];
    std::snprintf(out, sizeof out, pattern.c_str(), value);
    return out;
}

const CharacterPose& chairPose() {
    static const CharacterPose pose(kChairPoseText, "ChairPose.csv");
    return pose;
}
