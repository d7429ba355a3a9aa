// Index of this file:
// [SECTION] numbers       integers, reals and base64 read as Python's plistlib reads them
// [SECTION] reader        the XML tree to values, each rule broken told with its place
// [SECTION] values        making values and reading them with fallbacks
// [SECTION] entry points  parsing text and loading files

#include "engine/platform/Plist.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <new>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace eng {

namespace {

// ---------------------------------------------------------------- [SECTION] numbers
const PlistValue& noneValue() {
    // One shared None, built on first use and kept until the program ends, so the references
    // operator[] hands out for failed lookups stay valid. Lookups can therefore be chained:
    // v["a"]["b"] on a missing "a" is simply None again.
    static const PlistValue none;
    return none;
}

const std::vector<uint8_t>& noBytes() {
    static const std::vector<uint8_t> empty;
    return empty;
}

const std::vector<PlistValue>& noItems() {
    static const std::vector<PlistValue> empty;
    return empty;
}

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    // Text of only whitespace has no first character to keep and comes back empty. The result
    // otherwise points into the caller's text, which has to outlive it.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Digits with single underscores between them, as Python's int() and
// float() accept ("1_000"); the underscores are dropped. False when an
// underscore is misplaced.
bool dropUnderscores(std::string_view s, std::string& out, bool hexDigits = false) {
    auto digit = [hexDigits](char c) {
        return hexDigits ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9');
    };
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        // Characters other than underscores pass through unchecked; the number parsers refuse the
        // wrong ones afterwards.
        if (s[i] != '_') {
            out.push_back(s[i]);
            continue;
        }
        // The neighbours are looked up in the source text, not in the output, so "1__0" fails: the
        // first underscore is followed by another underscore, not by a digit.
        bool digitBefore = i > 0 && digit(s[i - 1]);
        bool digitAfter = i + 1 < s.size() && digit(s[i + 1]);
        if (!digitBefore || !digitAfter) return false;
    }
    return true;
}

// Whole-text decimal integer with an optional sign.
bool parseInteger(std::string_view s, int64_t& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // from_chars accepts a minus but no plus, so the plus is taken off by hand. Without this
        // test "+-5" would then read as -5.
        if (!s.empty() && s.front() == '-') return false;
    }
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Stopping early, as at the "a" of "12abc", is a failure, and so is a value beyond int64;
    // asInt then tries the text as a real.
    return ec == std::errc() && p == s.data() + s.size();
}

// An <integer> as the peers read it (Python's plistlib: int(text), or
// int(text, 16) after a "0x"): surrounding whitespace, a sign, underscores
// between digits, leading zeros, and any size. Values that fit 64 bits
// signed come back in `value`; others (such as the unsigned 64-bit values
// some writers store) are kept exactly as decimal `digits` with fits=false.
struct IntegerText {
    int64_t value = 0;
    bool fits = true;
    std::string digits;  // canonical decimal, with "-" when negative
};

bool parsePlistInteger(std::string_view raw, IntegerText& out) {
    // The prefix is looked for before any trimming or sign, so " 0x10" and "-0x10" count as
    // decimal and fail at the "x".
    bool hex = raw.size() > 2 && raw[0] == '0' && (raw[1] == 'x' || raw[1] == 'X');
    std::string_view s = hex ? raw.substr(2) : trim(raw);
    if (hex) {
        // Just one underscore is taken off here: "0x__ff" leaves "_ff", which dropUnderscores
        // refuses because no digit stands before it.
        if (!s.empty() && s.front() == '_') s.remove_prefix(1);  // "0x_ff" is allowed
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    }
    bool neg = false;
    if (!hex && !s.empty() && (s.front() == '+' || s.front() == '-')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    std::string digits;
    if (s.empty() || !dropUnderscores(s, digits, hex) || digits.empty()) return false;
    const unsigned base = hex ? 16 : 10;
    // Magnitude as base-10^9 limbs, so any length converts exactly.
    std::vector<uint32_t> limbs;  // little-endian, base 1e9
    for (char c : digits) {
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else return false;
        uint64_t carry = d;
        // Each digit multiplies the whole number by the base and is added as the first carry: hex
        // "1f" goes from 1 to 1 * 16 + 15 = 31. A limb is below 10^9, so the product stays far
        // inside 64 bits and the carry stays below the base.
        for (uint32_t& l : limbs) {
            uint64_t v = uint64_t(l) * base + carry;
            l = static_cast<uint32_t>(v % 1000000000u);
            carry = v / 1000000000u;
        }
        // A carry of zero adds no limb, so leading zeros leave the list empty, and an empty list
        // is the number 0.
        while (carry) {
            limbs.push_back(static_cast<uint32_t>(carry % 1000000000u));
            carry /= 1000000000u;
        }
    }
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
    std::string dec = limbs.empty() ? "0" : std::to_string(limbs.back());
    // Limbs under the top one are padded to nine digits, or their zeros would be lost: 1000000007
    // is held as 7 and 1, and has to come out as "1" and "000000007".
    for (size_t i = limbs.size(); i-- > 1;) {
        std::string part = std::to_string(limbs[i - 1]);
        dec += std::string(9 - part.size(), '0') + part;
    }
    // Zero never gets a sign, so "-0" and "0" give the same digits.
    if (neg && dec != "0") dec.insert(dec.begin(), '-');
    out.digits = dec;
    // Let from_chars decide whether the number fits, with the sign already in place:
    // -9223372036854775808 fits, 9223372036854775808 does not.
    auto [p, ec] = std::from_chars(dec.data(), dec.data() + dec.size(), out.value);
    out.fits = ec == std::errc() && p == dec.data() + dec.size();
    if (!out.fits) out.value = 0;
    return true;
}

// Whole-text real number as Python's float() reads it: surrounding
// whitespace, a sign, underscores between digits, "inf", "infinity" and
// "nan"; too large saturates to infinity, too small (however many digits) to 0.
bool parseReal(std::string_view s, double& out) {
    s = trim(s);
    std::string text;
    // Only decimal digits count as neighbours here, so "1_0.5" passes and "1_e5" does not.
    if (!dropUnderscores(s, text)) return false;
    std::string_view t = text;
    bool neg = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        neg = t.front() == '-';
        t.remove_prefix(1);
    }
    // A second sign has to be refused here, since from_chars would take the minus of "--1" itself
    // and the result would be negated twice.
    if (t.empty() || t.front() == '+' || t.front() == '-') return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // Text such as "1.5px" ends here with `out` already set to 1.5, so callers must go by the
    // return value. The test also works for numbers out of range, because from_chars still reports
    // where their text ends.
    if (p != t.data() + t.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // strtod knows which way it went (and from_chars already checked the syntax).
        out = std::strtod(std::string(t).c_str(), nullptr);
    } else if (ec != std::errc()) {
        return false;
    }
    // The sign goes on last, so it also reaches saturated values: "-1e999" becomes minus infinity.
    if (neg) out = -out;
    return true;
}

// Takes both the standard alphabet (+ and /) and the URL-safe one (- and _), even mixed in one
// text. Anything else gives -1, so whitespace and padding have to be handled before the call.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

// Base64 with whitespace anywhere and optional '=' padding at the end.
bool decodeBase64(std::string_view s, std::vector<uint8_t>& out) {
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        if (padding) return false;  // data after the padding
        int d = base64Digit(c);
        if (d < 0) return false;
        // Only the low `bits` bits of `acc` are still waiting; older ones may fall off the top.
        // "TQ==" shows the steps: 19 and 16 make 1232 in 12 bits, 1232 >> 4 is 77, the byte "M",
        // and the 4 bits left over are dropped.
        acc = (acc << 6) | static_cast<uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bytes are appended and `out` is not cleared, so the caller passes an empty vector.
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // A single leftover digit (6 bits) cannot encode a byte.
    return bits < 6;
}

// ---------------------------------------------------------------- [SECTION] reader
std::string textOf(const pugi::xml_node& n) {
    // The text of one element can lie in several nodes: "a<![CDATA[b]]>" is two pieces and reads
    // as "ab". Text inside child elements is not collected, which is why callers check
    // hasElementChild first.
    std::string s;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
    }
    return s;
}

bool hasElementChild(const pugi::xml_node& n) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return true;
    return false;
}

// Every nested array or dict costs another round of recursion, so this bounds the stack that a
// deeply nested list can use. The root value is at depth 0; depth 200 is still read and 201 is
// refused.
constexpr int kMaxDepth = 200;

// Turns an element into a value by recursion, with read and readDict calling each other for nested
// containers. The first failure stores its reason in `error` and every level above returns false
// at once. Containers are filled in local variables and handed to `out` only when complete, so a
// failed read leaves `out` as it was.
class Reader {
public:
    std::string error;

    bool read(const pugi::xml_node& n, PlistValue& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        std::string_view name = n.name();
        if (name == "dict") return readDict(n, out, depth);
        if (name == "array") {
            std::vector<PlistValue> items;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                // Text between the items, such as indentation, is skipped rather than refused.
                if (c.type() != pugi::node_element) continue;
                PlistValue v;
                if (!read(c, v, depth + 1)) return false;
                items.push_back(std::move(v));
            }
            out = PlistValue::makeArray(std::move(items));
            return true;
        }
        // From here on only scalars are left. Refusing child elements at this point keeps textOf
        // from silently losing the text inside them.
        if (hasElementChild(n)) return fail("<" + std::string(name) + "> holds elements");
        if (name == "string") {
            out = PlistValue::makeString(textOf(n));
            return true;
        }
        if (name == "date") {
            std::string t = textOf(n);
            // A date stays text and is not checked for being a valid date; unlike a string it
            // loses its surrounding whitespace.
            out = PlistValue::makeString(std::string(trim(t)), PlistValue::Type::Date);
            return true;
        }
        if (name == "integer") {
            IntegerText v;
            std::string t = textOf(n);
            // Messages quote at most 40 characters of the input, so a huge value cannot flood the
            // log.
            if (!parsePlistInteger(t, v)) return fail("bad integer \"" + t.substr(0, 40) + "\"");
            out = v.fits ? PlistValue::makeInteger(v.value) : PlistValue::makeWideInteger(std::move(v.digits));
            return true;
        }
        if (name == "real") {
            double v = 0;
            std::string t = textOf(n);
            if (!parseReal(t, v)) return fail("bad real \"" + t.substr(0, 40) + "\"");
            out = PlistValue::makeReal(v);
            return true;
        }
        if (name == "true" || name == "false") {
            out = PlistValue::makeBool(name == "true");
            return true;
        }
        if (name == "data") {
            std::vector<uint8_t> bytes;
            if (!decodeBase64(textOf(n), bytes)) return fail("bad base64 in <data>");
            out = PlistValue::makeData(std::move(bytes));
            return true;
        }
        return fail("unknown element <" + std::string(name).substr(0, 40) + ">");
    }

private:
    // Returns false so that callers can record the reason and leave in one statement.
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }

    bool readDict(const pugi::xml_node& n, PlistValue& out, int depth) {
        std::vector<std::pair<std::string, PlistValue>> entries;
        std::unordered_map<std::string, size_t> index;  // key -> entry, so building stays linear
        pugi::xml_node c = n.first_child();
        auto nextElement = [](pugi::xml_node x) {
            while (x && x.type() != pugi::node_element) x = x.next_sibling();
            return x;
        };
        // Each round uses up two elements, a key and its value: `c` is moved onto the value at the
        // end, and the step of the loop goes on to the next key.
        for (c = nextElement(c); c; c = nextElement(c.next_sibling())) {
            if (std::string_view(c.name()) != "key") return fail("dictionary entry without a <key>");
            if (hasElementChild(c)) return fail("<key> holds elements");
            std::string key = textOf(c);
            // The value is whatever element follows, so in "<key>a</key><key>b</key>" the second
            // key is taken as the value of "a" and refused by read as an unknown element.
            pugi::xml_node v = nextElement(c.next_sibling());
            if (!v) return fail("key \"" + key.substr(0, 40) + "\" has no value");
            PlistValue value;
            if (!read(v, value, depth + 1)) return false;
            // The index gets its own copy of the key, which leaves `key` free to be moved into
            // `entries`. A repeated key keeps its first position: a=1, b=2, a=3 is stored as a=3,
            // b=2.
            auto [it, fresh] = index.try_emplace(key, entries.size());
            if (fresh) entries.emplace_back(std::move(key), std::move(value));
            else entries[it->second].second = std::move(value);  // a repeated key: the later value wins
            c = v;
        }
        out = PlistValue::makeDict(std::move(entries));
        return true;
    }
};

// Parses into `out`; on failure returns false with the reason in `error`.
bool parseInto(std::string_view xml, PlistValue& out, std::string& error) {
    // The document owns the nodes and dies with this call. The values hold their own copies of the
    // text, so the result does not depend on it.
    pugi::xml_document doc;
    // Text exactly as written (a value or key of only whitespace is kept),
    // in the encoding the byte-order mark or the declaration names
    // (UTF-8, UTF-16, UTF-32, ISO-8859-1).
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                                               pugi::encoding_auto);
    // pugixml reports this as a status, not an exception. Throwing brings it to the same handler
    // in parseOrRefuse as a failed allocation while the values are built.
    if (r.status == pugi::status_out_of_memory) throw std::bad_alloc();  // as any other allocation of the parse
    if (!r) {
        error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "no root element";
        return false;
    }
    for (pugi::xml_node c = root.next_sibling(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element || c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            error = "content after the root element";
            return false;
        }
    }
    // The <plist> wrapper is optional: a bare <dict> or other value as the root is read too.
    // Inside a wrapper there must be exactly one element.
    if (std::string_view(root.name()) == "plist") {
        pugi::xml_node first;
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (first) {
                error = "more than one value in <plist>";
                return false;
            }
            first = c;
        }
        if (!first) {
            error = "empty <plist>";
            return false;
        }
        // The wrapper is not counted as a level, so the value inside it also starts at depth 0.
        root = first;
    }
    Reader reader;
    if (!reader.read(root, out, 0)) {
        error = reader.error;
        out = PlistValue();
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] values
PlistValue PlistValue::makeString(std::string s, Type t) {
    PlistValue v;
    // Any type other than Date becomes String, so a value made here cannot carry a type that does
    // not match its text.
    v.type_ = (t == Type::Date) ? Type::Date : Type::String;
    v.text_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeInteger(int64_t i) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.int_ = i;
    return v;
}

// The digits are taken as given: the caller passes canonical decimal text that really lies outside
// int64. int_ stays 0 in such a value, so code that reads an Integer has to look at wide_ first.
PlistValue PlistValue::makeWideInteger(std::string digits) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.wide_ = true;
    v.text_ = std::move(digits);
    return v;
}

PlistValue PlistValue::makeReal(double d) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = d;
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    // Bools share int_ with integers, which lets asInt return them directly as 1 or 0.
    v.int_ = b ? 1 : 0;
    return v;
}

PlistValue PlistValue::makeData(std::vector<uint8_t> bytes) {
    PlistValue v;
    v.type_ = Type::Data;
    v.bytes_ = std::move(bytes);
    return v;
}

PlistValue PlistValue::makeArray(std::vector<PlistValue> items) {
    PlistValue v;
    v.type_ = Type::Array;
    v.items_ = std::move(items);
    return v;
}

// Splits the pairs into two parallel lists, where keys_[i] belongs to items_[i]; both must always
// change together. Repeated keys are not merged here, and a lookup would find only the first;
// readDict has already merged them.
PlistValue PlistValue::makeDict(std::vector<std::pair<std::string, PlistValue>> entries) {
    PlistValue v;
    v.type_ = Type::Dict;
    v.keys_.reserve(entries.size());
    v.items_.reserve(entries.size());
    for (auto& e : entries) {
        v.keys_.push_back(std::move(e.first));
        v.items_.push_back(std::move(e.second));
    }
    return v;
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
    // A wide integer is rounded to the nearest double: 18446744073709551615 becomes
    // 18446744073709551616. Its exact digits are available only from asString.
    case Type::Integer: return wide_ ? std::strtod(text_.c_str(), nullptr) : static_cast<double>(int_);
    case Type::Real: return real_;
    case Type::Bool: return int_ ? 1.0 : 0.0;
    case Type::String: {
        double d = 0;
        return parseReal(text_, d) ? d : fallback;
    }
    default: return fallback;
    }
}

int64_t PlistValue::asInt(int64_t fallback) const {
    // Casting a double outside int64 is undefined, so the range is tested first. The upper bound
    // is 2^63, one more than the largest int64, hence >=; -2^63 itself is a valid value and
    // passes.
    auto fromReal = [fallback](double d) -> int64_t {
        // Truncates toward zero; values outside the range of int64 are not convertible.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return fallback;
        return static_cast<int64_t>(d);
    };
    switch (type_) {
    case Type::Integer: return wide_ ? fallback : int_;
    case Type::Bool: return int_;
    case Type::Real: return fromReal(real_);
    case Type::String: {
        int64_t i = 0;
        // Integer text is tried first because a double would round it: "9007199254740993" stays
        // exact this way. Text such as "3.9" goes on to the real and gives 3.
        if (parseInteger(text_, i)) return i;
        double d = 0;
        return parseReal(text_, d) ? fromReal(d) : fallback;
    }
    default: return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
    case Type::Integer: return wide_ || int_ != 0;  // a wide integer is never 0
    case Type::Bool: return int_ != 0;
    case Type::Real: return real_ != 0;
    case Type::String: {
        std::string_view t = trim(text_);
        // The words are matched exactly, case included, so "True" gives the fallback. Other text
        // counts as a number: "2" is true, "0.0" is false.
        if (t == "true" || t == "YES" || t == "yes") return true;
        if (t == "false" || t == "NO" || t == "no") return false;
        double d = 0;
        return parseReal(t, d) ? d != 0 : fallback;
    }
    default: return fallback;
    }
}

std::string PlistValue::asString(const std::string& fallback) const {
    switch (type_) {
    case Type::String:
    case Type::Date: return text_;
    case Type::Integer: return wide_ ? text_ : std::to_string(int_);
    case Type::Bool: return int_ ? "true" : "false";
    case Type::Real: {
        char buf[64];
        // Without a format, to_chars writes the shortest text that reads back as the same double,
        // so 0.1 gives "0.1" and 1.0 gives "1". It writes no terminating zero, which is why the
        // string is built from the two ends.
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, real_);
        return ec == std::errc() ? std::string(buf, p) : fallback;
    }
    default: return fallback;
    }
}

const std::vector<uint8_t>& PlistValue::data() const { return type_ == Type::Data ? bytes_ : noBytes(); }

const std::vector<PlistValue>& PlistValue::array() const { return type_ == Type::Array ? items_ : noItems(); }

const PlistValue& PlistValue::operator[](std::string_view key) const {
    if (type_ != Type::Dict) return noneValue();
    // The keys are searched one after another, so a lookup takes time in proportion to the size of
    // the dict. The reference points into this value and lasts only as long as its items stay in
    // place.
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return items_[i];
    return noneValue();
}

const PlistValue& PlistValue::operator[](size_t index) const {
    // A dict is refused although its values lie in items_ as well: they are reached by key, not by
    // position.
    if (type_ != Type::Array || index >= items_.size()) return noneValue();
    return items_[index];
}

std::vector<std::string> PlistValue::keys() const { return type_ == Type::Dict ? keys_ : std::vector<std::string>(); }

size_t PlistValue::size() const { return (type_ == Type::Dict || type_ == Type::Array) ? items_.size() : 0; }

// ---------------------------------------------------------------- [SECTION] entry points
namespace {
// A list that memory cannot be had for (its document or its values) reads
// as one that cannot be read, with that reason.
bool parseOrRefuse(std::string_view xml, PlistValue& out, std::string& error, bool* outOfMemory = nullptr) {
    // Cleared before the parse, so after a failure it is true only when memory was the reason.
    if (outOfMemory) *outOfMemory = false;
    try {
        return parseInto(xml, out, error);
    } catch (const std::bad_alloc&) {
        // The exception jumps past the reset in parseInto, so `out` is set to None here.
        out = PlistValue();
        error = notEnoughMemory(static_cast<long long>(xml.size()));
        if (outOfMemory) *outOfMemory = true;
        return false;
    }
}
}  // namespace

bool tryParsePlist(std::string_view xmlText, PlistValue& out, std::string& error, bool* outOfMemory) {
    // parseInto leaves `out` untouched when the XML itself is malformed, so an old value of the
    // caller's has to be cleared first.
    out = PlistValue();
    return parseOrRefuse(xmlText, out, error, outOfMemory);
}

PlistValue parsePlist(std::string_view xmlText) {
    PlistValue v;
    std::string error;
    if (!parseOrRefuse(xmlText, v, error)) {
        log("Plist: malformed property list: %s", error.c_str());
        return PlistValue();
    }
    return v;
}

PlistValue loadPlistFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string why;
    const ReadStatus read = readRegularFile(path, limits::kPropertyList, bytes, why);
    if (read != ReadStatus::Ok) {
        if (read == ReadStatus::Missing)
            log("Plist: cannot open \"%s\"", path.c_str());
        else
            log("Plist: cannot read \"%s\": %s", path.c_str(), why.c_str());
        return PlistValue();
    }
    // A view with an explicit length, since the bytes carry no terminating zero of their own here.
    // `bytes` has to stay alive until the parse is done; the values made from it are copies.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    PlistValue v;
    std::string error;
    bool outOfMemory = false;
    // The flag only chooses the wording, so that a well-formed file is not called malformed when
    // memory ran out. Both cases log one line and return None.
    if (!parseOrRefuse(text, v, error, &outOfMemory)) {
        if (outOfMemory)
            log("Plist: cannot read \"%s\": %s", path.c_str(), error.c_str());
        else
            log("Plist: malformed property list \"%s\": %s", path.c_str(), error.c_str());
        return PlistValue();
    }
    return v;
}

}  // namespace eng
