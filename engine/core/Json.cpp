/*
 * Escapes strings and formats numbers into a growing text buffer, and builds objects from them
 * member by member. JsonObject's typed setters first call key(), which writes the separator and
 * the name, then append the value straight into buf_. They return the object so that calls can be
 * chained.
 */
#include "engine/core/Json.h"

#include <cmath>
#include <cstdio>

namespace eng {

namespace {
// Length of the valid UTF-8 sequence at s[i], or 0 if it is not valid.
size_t utf8SeqLen(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes; a stray
    // continuation byte such as 0x80 matches nothing and yields 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text is rejected before the loop could read past it.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}
}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
    out.push_back('"');
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            size_t n = utf8SeqLen(s, i);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                // Skips one byte only, so a good character right after a bad byte survives: 0xC3
                // then 'A' gives U+FFFD and 'A'.
                ++i;
            } else {
                out.append(s.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char tmp[8];
                    std::snprintf(tmp, sizeof tmp, "\\u%04x", c);
                    out += tmp;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
}

void appendJsonNumber(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    char tmp[40];
    // The bound keeps the digits well inside tmp; 1e15 itself takes the other branch and prints as
    // 1e+15.
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(tmp, sizeof tmp, "%.0f", v);
        if (std::string_view(tmp) == "-0") tmp[0] = '0', tmp[1] = 0;
    } else {
        std::snprintf(tmp, sizeof tmp, "%.6g", v);
    }
    out += tmp;
}

void JsonObject::key(std::string_view k) {
    // An empty buffer means no member yet. The closing brace is never stored, so members can still
    // be added after text().
    buf_.push_back(buf_.empty() ? '{' : ',');
    appendJsonString(buf_, k);
    buf_.push_back(':');
}

JsonObject& JsonObject::str(std::string_view k, std::string_view value) {
    key(k);
    appendJsonString(buf_, value);
    return *this;
}

JsonObject& JsonObject::num(std::string_view k, double value) {
    key(k);
    appendJsonNumber(buf_, value);
    return *this;
}

JsonObject& JsonObject::boolean(std::string_view k, bool value) {
    key(k);
    buf_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::null(std::string_view k) {
    key(k);
    buf_ += "null";
    return *this;
}

JsonObject& JsonObject::raw(std::string_view k, std::string_view json) {
    key(k);
    buf_ += json;
    return *this;
}

}  // namespace eng
