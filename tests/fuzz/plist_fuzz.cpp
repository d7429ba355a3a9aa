// libFuzzer target: the property-list reader must survive any input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Plist.h"

namespace {
// Touches every accessor so that a bad value structure shows up under ASan.
size_t walk(const eng::PlistValue& v, int depth) {
    size_t n = 1;
    (void)v.asDouble(1.5);
    (void)v.asInt(7);
    (void)v.asBool(true);
    n += v.asString("x").size();
    n += v.data().size();
    if (v.isDict()) {
        for (const std::string& k : v.keys()) n += walk(v[k], depth + 1);
    } else if (v.isArray()) {
        for (size_t i = 0; i <= v.size(); ++i) n += walk(v[i], depth + 1);
    }
    (void)v["missing"];
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    eng::PlistValue v = eng::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size));
    walk(v, 0);
    return 0;
}
