/*
 * Splits table text into rows of trimmed cells and converts single cells on request. dataRows()
 * makes the rows without judging their contents; the DataRow readers then check a cell, and on
 * failure log through bad() and return false, so callers can chain them with && or ||. Rows and
 * cells are views, so both the text and the file name must outlive them.
 */
#include "common/DataTable.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace {

bool toFloat(std::string_view s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole cell has to be used up, so "1.5x" fails. from_chars also accepts "inf" and "nan",
    // which isfinite turns away.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Strips spaces at both ends and the '\r' that a Windows line ending leaves at the back; tabs
// stay.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool DataRow::bad(const char* what) const {
    eng::log("%.*s line %zu: %s", static_cast<int>(file.size()), file.data(), line, what);
    return false;
}

bool DataRow::picture(size_t i, std::string& out) const {
    if (i >= cells.size()) return bad("a picture name is missing");
    const std::string_view cell = cells[i];
    int formats = 0;
    for (size_t k = 0; k < cell.size(); ++k) {
        if (cell[k] != '%') continue;
        // "hat_%d.png" passes; "50%", "%%" and "%d_%d" do not.
        if (k + 1 >= cell.size() || cell[k + 1] != 'd' || ++formats > 1)
            return bad("a picture name holds a '%' other than one %d");
        ++k;
    }
    if (cell.empty()) return bad("a picture name is empty");
    out = std::string(cell);
    return true;
}

bool DataRow::number(size_t i, float& out) const {
    if (i >= cells.size() || !toFloat(cells[i], out)) return bad("a cell is not a number");
    return true;
}

bool DataRow::hasCells(size_t n) const {
    // The message is built only when the count differs, since || stops at a match.
    return cells.size() == n || bad(("expected " + std::to_string(n) + " cells").c_str());
}

bool DataRow::index(size_t i, int first, int count, size_t& out) const {
    int n = 0;
    if (!integer(i, n)) return false;
    // With first 1 and count 4, the cell may hold 1 to 4 and out becomes 0 to 3.
    if (n < first || n >= first + count) return bad("a row number out of range");
    out = static_cast<size_t>(n - first);
    return true;
}

bool DataRow::integer(size_t i, int& out) const {
    if (i < cells.size()) {
        auto r = std::from_chars(cells[i].data(), cells[i].data() + cells[i].size(), out);
        if (r.ec == std::errc() && r.ptr == cells[i].data() + cells[i].size()) return true;
    }
    return bad("a cell is not a whole number");
}

bool DataRow::point(size_t i, eng::Vec2& out) const { return number(i, out.x) && number(i + 1, out.y); }

std::vector<DataRow> dataRows(std::string_view text, std::string_view file) {
    std::vector<DataRow> rows;
    size_t lineNo = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        // On a last line without a newline nl is npos, so substr takes all that remains and the
        // next statement empties text, ending the loop.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Counted before blank and comment lines are skipped, so logged numbers match the file.
        ++lineNo;
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        DataRow row{file, lineNo, {}};
        // Empty cells are kept: "a,,b" gives three cells and "a," gives two. There is no quoting,
        // so a comma always splits.
        for (;;) {
            const size_t comma = line.find(',');
            row.cells.push_back(trimmed(line.substr(0, comma)));
            if (comma == std::string_view::npos) break;
            line.remove_prefix(comma + 1);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// An empty cell is a valid list of no points, and a ';' at the end is accepted. On false, out
// still holds the points read before the bad one, and nothing is logged here.
bool pointList(std::string_view cell, std::vector<eng::Vec2>& out) {
    out.clear();
    cell = trimmed(cell);
    while (!cell.empty()) {
        const size_t semi = cell.find(';');
        std::string_view pair = trimmed(cell.substr(0, semi));
        cell = semi == std::string_view::npos ? std::string_view() : trimmed(cell.substr(semi + 1));
        const size_t space = pair.find(' ');
        if (space == std::string_view::npos) return false;
        eng::Vec2 p;
        if (!toFloat(trimmed(pair.substr(0, space)), p.x) || !toFloat(trimmed(pair.substr(space + 1)), p.y)) return false;
        out.push_back(p);
    }
    return true;
}
