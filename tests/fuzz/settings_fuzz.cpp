// libFuzzer target: the settings reader must survive any file it finds in the
// data folder (a truncated save, a garbled or foreign property list), and a
// value written after reading it must read back from the saved file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace {
std::string scratchFile() {
    // In memory where there is a tmpfs: every save syncs the file to disk.
    char dir[] = "/dev/shm/settings_fuzz.XXXXXX";
    if (access("/dev/shm", W_OK) != 0) std::snprintf(dir, sizeof dir, "/tmp/settings_fuzz.XXXXXX");
    if (!mkdtemp(dir)) std::abort();
    return std::string(dir) + "/Settings.plist";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        eng::setLogToStderr(false);
        return scratchFile();
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    eng::Settings& s = eng::Settings::instance();
    s.setFilePath(path);
    // The keys the game stores, and a few the input may or may not hold.
    for (const char* key : {"LANGUAGE", "LANGUAGE_SELECTED", "MUSIC", "SOUND", "a", "", "integer"}) {
        (void)s.getBool(key, true);
        (void)s.getInt(key, -3);
        (void)s.hasKey(key);
    }
    s.setInt("LANGUAGE", 7);
    s.setBool("MUSIC", false);
    if (!s.flush()) std::abort();
    s.setFilePath(path);  // read back what was saved
    if (s.getInt("LANGUAGE", -1) != 7 || s.getBool("MUSIC", true)) std::abort();
    return 0;
}
