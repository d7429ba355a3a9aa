#pragma once
// Rows of one of the game's data files: a CSV table kept in its scene's
// folder (spa/SpaMarkers.csv, ...) that the build compiles into the game and
// the asset generator reads too, so a position is written once. Lines are
// comma-separated cells; blank lines and lines starting with '#' are skipped.
// A row that does not read is logged with its file and line and left out:
// the tables' tests hold each file to its expected rows.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct DataRow {
    std::string_view file;  // the data file's name, for messages
    size_t line = 0;        // 1-based line in the file
    std::vector<std::string_view> cells;

    // Cell `i` read as a number; false (and one log line) when it is not one.
    bool number(size_t i, float& out) const;
    bool integer(size_t i, int& out) const;
    // Cells `i` and `i + 1` as a point.
    bool point(size_t i, eng::Vec2& out) const;
    // Cell `i` as a picture name: a format with at most one "%d" (a look
    // value) and no other '%', since the name goes through snprintf.
    bool picture(size_t i, std::string& out) const;
    // Exactly `n` cells; false (and one log line) otherwise.
    bool hasCells(size_t n) const;
    // A 0-based index from cell `i` into a table of `count` rows, written
    // 1-based (`first` = 1) or 0-based.
    bool index(size_t i, int first, int count, size_t& out) const;
    // Logs "<file> line <n>: <what>" and returns false.
    bool bad(const char* what) const;
};

// The rows of `text`, the contents of the data file `file`. Views into `text`.
std::vector<DataRow> dataRows(std::string_view text, std::string_view file);

// Cells split from one list cell ("10 30;15 40" is two points) into points.
bool pointList(std::string_view cell, std::vector<eng::Vec2>& out);
