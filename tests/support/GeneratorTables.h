#pragma once
// The asset generator's reading of the game's data files, for the tests that
// hold the game's reading to it: tools/assetgen/data_tables.py --dump KIND
// writes one line a row, numbers as 32-bit floats written out exactly. Also
// what those tests do to a file's text to break a row (LoggedLines.h then
// collects what the reading told).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "LoggedLines.h"

namespace testsupport {

// The number as the generator's dump writes it.
inline std::string exactNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// The generator's lines for `kind` ("spa", "salon", "dressup", "chair"); empty when it could not run.
inline std::vector<std::string> generatorReading(const char* kind) {
    const std::string command =
        std::string("python3 '") + DZ_SOURCE_DIR + "/tools/assetgen/data_tables.py' --dump " + kind;
    std::vector<std::string> lines;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return lines;
    std::string line;
    for (int c; (c = std::fgetc(p)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    if (pclose(p) != 0) lines.clear();
    return lines;
}

// Puts `row` in place of the first row of a data file's `text` (the line
// after its comment lines); returns that row's line number.
inline size_t replaceFirstRow(std::string& text, const std::string& row) {
    size_t first = 0;
    while (text[first] == '#') first = text.find('\n', first) + 1;
    const size_t line = static_cast<size_t>(std::count(text.begin(), text.begin() + first, '\n')) + 1;
    text.replace(first, text.find('\n', first) - first, row);
    return line;
}

}  // namespace testsupport
