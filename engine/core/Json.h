#pragma once
// Minimal JSON text builder used by the event trace and the scene dump.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// Appends `s` to `out` as a JSON string literal (quotes included). Invalid
// UTF-8 bytes are replaced by U+FFFD so the output always parses.
void appendJsonString(std::string& out, std::string_view s);
// Appends a number the way JSON wants it: integers without a fraction,
// others with up to 6 significant decimals; NaN and infinities become 0.
void appendJsonNumber(std::string& out, double v);

// Builds one JSON object: JsonObject().str("a","x").num("b",1).text()
class JsonObject {
public:
    JsonObject& str(std::string_view key, std::string_view value);
    JsonObject& num(std::string_view key, double value);
    JsonObject& boolean(std::string_view key, bool value);
    JsonObject& null(std::string_view key);
    // `json` must already be valid JSON (an array or nested object).
    JsonObject& raw(std::string_view key, std::string_view json);
    std::string text() const { return buf_.empty() ? "{}" : buf_ + "}"; }
    bool empty() const { return buf_.empty(); }

private:
    void key(std::string_view k);
    std::string buf_;
};

}  // namespace eng
