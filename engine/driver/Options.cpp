/*
 * Turns the command line into a DriverOptions, reading the arguments once from left to right. Each
 * option that takes a value fetches it through one shared helper, and numbers then go through
 * strict parsers that accept nothing but a complete number. The first problem ends the parse with
 * an empty result and a message in `error`. When an option is repeated, the last value stands.
 */
#include "engine/driver/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/driver/Script.h"

namespace eng {

namespace {
// Largest window side: beyond, one frame is gigabytes and seconds.
constexpr int kMaxWindowSide = 8192;

// strtod stops at the first character it cannot use, so the end pointer must sit on the
// terminator: "1.5" passes and "1.5s" does not. An empty string would also end there, hence its
// own test. The finite check turns away "inf", "nan" and overflow such as "1e999".
bool parseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}
// from_chars takes no leading space or plus sign, and no minus for an unsigned type, so "-1" fails
// as a seed. A number too large for T sets `ec`; in "12x" the parse succeeds but stops short of
// the end, which the second test catches.
template <class T>
bool parseInt(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* driverUsage() {
    return "usage: dazzle-duo [--headless] [--until S] [--script FILE] [--trace FILE|-] [--data-dir DIR]\n"
           "                  [--resources DIR] [--lang CODE] [--seed N] [--window WxH]\n"
           "                  [--analytics-endpoint URL] [--monkey N] [--draw-every-frame]\n";
}

std::optional<DriverOptions> parseDriverOptions(int argc, const char* const* argv, std::string& error) {
    DriverOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Accept both "--opt value" and "--opt=value".
        std::string inlineValue;
        // Kept apart from the text itself, so that "--lang=" counts as an empty value given inline
        // and does not swallow the next argument.
        bool hasInline = false;
        // Only the first equals sign splits, so a value may contain more of them: "--script=a=b"
        // gives "a=b". Arguments without the two leading dashes are left whole.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        // Taking the next argument advances the loop's own `i`, so the value is not read again as
        // an option. It is taken as it stands, which lets "--trace -" through.
        auto value = [&](std::string& out) {
            if (hasInline) {
                out = inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                error = "missing value for " + a;
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--until") {
            double d;
            if (!value(v)) return std::nullopt;
            if (!parseDouble(v, d) || d < 0 || d > kMaxScriptSeconds) {
                error = "--until needs a number of seconds from 0 to " + std::to_string(static_cast<int64_t>(kMaxScriptSeconds));
                return std::nullopt;
            }
            o.until = d;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return std::nullopt;
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--resources") {
            if (!value(o.resourcesDir)) return std::nullopt;
        } else if (a == "--lang") {
            if (!value(o.lang)) return std::nullopt;
        } else if (a == "--analytics-endpoint") {
            if (!value(o.analyticsEndpoint)) return std::nullopt;
        } else if (a == "--seed") {
            uint64_t s;
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, s)) {
                error = "--seed needs a whole number";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--monkey") {
            if (!value(v)) return std::nullopt;
            // Parsed straight into the result, which is harmless on failure because the whole of
            // `o` is then dropped.
            if (!parseInt(v, o.monkey) || o.monkey < 0) {
                error = "--monkey needs a whole number";
                return std::nullopt;
            }
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            // For "1024x768" the split is at index 4, giving "1024" and "768". "1024x" fails on
            // its empty second half, and "800x600x2" on the text left after 600.
            auto x = v.find_first_of("xX");
            int w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w <= 0 ||
                h <= 0) {
                error = "--window needs WxH, for example 1024x768";
                return std::nullopt;
            }
            // Tested after the form is known to be good, so an oversized window gets its own
            // message; a side of exactly 8192 is accepted.
            if (w > kMaxWindowSide || h > kMaxWindowSide) {
                error = "--window: at most " + std::to_string(kMaxWindowSide) + " pixels a side";
                return std::nullopt;
            }
            o.windowW = w;
            o.windowH = h;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace eng
