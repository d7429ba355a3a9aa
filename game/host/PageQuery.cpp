/*
 * Turns the page's query string into driver options, letting through only known names whose values
 * pass a check. Each pair is split off, decoded, then either appended to the arguments or listed
 * as rejected. The analytics endpoint is settled last, since it depends on whether a pair has
 * already chosen one.
 */
#include "PageQuery.h"  // beside this file

#include <cctype>

namespace {

// Returns -1 for a character that is no hex digit, which the decoder uses as its test.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%41" becomes 4 × 16 + 1 = 65, the letter A. An incomplete or malformed escape such as "%4" or
// "%zz" is copied as it stands.
std::string percentDecoded(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// An empty value fails, so a name without a value never becomes an option here.
bool allOf(const std::string& s, size_t maxLen, bool (*ok)(char)) {
    if (s.empty() || s.size() > maxLen) return false;
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}

// The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
// Neither a dot nor a slash passes, so a script name cannot leave its directory.
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool decimalChar(char c) { return digit(c) || c == '.'; }
bool langChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

}  // namespace

PageArguments pageArguments(std::string_view query, std::string_view origin,
                            const std::function<bool(const std::string& path)>& scriptExists,
                            std::string_view pageEndpoint) {
    PageArguments out;
    bool endpointGiven = false;
    out.args = {"--resources", kPageResourcesDir, "--data-dir", kPageDataDir};
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        // Decoding comes after splitting, so an encoded "&" or "=" stays part of its value.
        // Without a "=", the whole pair is the name and the value is empty.
        std::string name = percentDecoded(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? std::string() : percentDecoded(pair.substr(eq + 1));
        bool ok = false;
        if (name == "script" && allOf(value, 64, nameChar)) {
            std::string path = std::string(kPageScriptsDir) + "/" + value + ".script";
            // "script=demo" asks for /scripts/demo.script; if it does not exist, the pair is
            // rejected and no headless run is requested.
            if (scriptExists(path)) {
                out.args.insert(out.args.end(), {"--headless", "--script", path});
                ok = true;
            }
        } else if (name == "trace" && value == "console") {
            out.args.insert(out.args.end(), {"--trace", "-"});
            // Nine digits at most keep the number, up to 999999999, within a 32-bit int.
            ok = true;
        } else if ((name == "seed" || name == "monkey") && allOf(value, 9, digit)) {
            out.args.insert(out.args.end(), {"--" + name, value});
            ok = true;
        } else if (name == "until" && allOf(value, 9, decimalChar)) {
            out.args.insert(out.args.end(), {"--until", value});
            ok = true;
        } else if (name == "lang" && allOf(value, 16, langChar)) {
            out.args.insert(out.args.end(), {"--lang", value});
            ok = true;
        } else if (name == "analytics" && value == "here" && !origin.empty()) {
            out.args.insert(out.args.end(), {"--analytics-endpoint", std::string(origin)});
            ok = endpointGiven = true;
        }
        // Known names with a refused value end up here too, not just unknown names.
        if (!ok) out.rejected.push_back(name + "=" + value);
    }
    if (!endpointGiven) {
        // Only a whole http(s) address the page's own author wrote.
        const bool web = pageEndpoint.rfind("https://", 0) == 0 || pageEndpoint.rfind("http://", 0) == 0;
        // An empty endpoint or one with another scheme becomes "none"; the prefix test is
        // case-sensitive.
        out.args.insert(out.args.end(), {"--analytics-endpoint", web ? std::string(pageEndpoint) : "none"});
    }
    return out;
}
