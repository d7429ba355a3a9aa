#pragma once
// Reader for XML property lists (the localisation tables, particle files and
// the language list), reading them as the usual peers (Python's plistlib,
// the platforms' own readers) do: text exactly as written, integers of any
// size and in hex, the encoding a byte-order mark or the declaration names.
// Malformed input never crashes: it reads as None and leaves one line in the log;
// so does a list that memory cannot be had for.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool, Data, Date };

    PlistValue() = default;

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Lenient scalar reads: numbers from integer, real, bool or a numeric
    // string; `fallback` when the value is not convertible (asInt of an
    // integer beyond 64 bits signed, such as an unsigned 64-bit value).
    double asDouble(double fallback = 0) const;
    int64_t asInt(int64_t fallback = 0) const;
    bool asBool(bool fallback = false) const;
    // An integer beyond the signed 64-bit range; asString() has its exact digits.
    bool isWideInteger() const { return type_ == Type::Integer && wide_; }
    // Strings and dates as written; integers, reals and bools as text.
    std::string asString(const std::string& fallback = "") const;

    const std::vector<uint8_t>& data() const;            // decoded base64 of <data>
    const std::vector<PlistValue>& array() const;        // empty unless Array
    const PlistValue& operator[](std::string_view key) const;  // None when missing / not a dict
    const PlistValue& operator[](size_t index) const;          // None when out of range
    std::vector<std::string> keys() const;               // dict keys in file order
    size_t size() const;                                 // entries of a dict or array, else 0

    // Builders (used by the reader; handy in tests).
    static PlistValue makeString(std::string s, Type t = Type::String);
    static PlistValue makeInteger(int64_t v);
    static PlistValue makeWideInteger(std::string decimalDigits);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);
    static PlistValue makeData(std::vector<uint8_t> bytes);
    static PlistValue makeArray(std::vector<PlistValue> items);
    static PlistValue makeDict(std::vector<std::pair<std::string, PlistValue>> entries);

private:
    Type type_ = Type::None;
    std::string text_;       // String, Date; a wide Integer's decimal digits
    bool wide_ = false;      // Integer beyond int64
    int64_t int_ = 0;        // Integer, Bool
    double real_ = 0;        // Real
    std::vector<uint8_t> bytes_;
    std::vector<PlistValue> items_;   // Array items, or Dict values
    std::vector<std::string> keys_;   // Dict keys, parallel to items_
};

PlistValue parsePlist(std::string_view xmlText);       // None + one log line on malformed input
PlistValue loadPlistFile(const std::string& path);     // None + one log line when missing or malformed
// Same as parsePlist without the log line: false, None and the reason in `error`
// (`outOfMemory` set when the reason is that memory for it could not be had).
bool tryParsePlist(std::string_view xmlText, PlistValue& out, std::string& error, bool* outOfMemory = nullptr);

}  // namespace eng
