/*
 * Resolves file names against directories in one shared configuration, read afresh on each call.
 */
#include "engine/core/Platform.h"

namespace eng {

PlatformConfig& platform() {
    static PlatformConfig cfg;
    return cfg;
}

static std::string joinPath(const std::string& dir, const std::string& file) {
    // Absolute names bypass the directory; returning on an empty one keeps back() below valid.
    if (dir.empty() || (!file.empty() && file.front() == '/')) return file;
    if (dir.back() == '/') return dir + file;
    return dir + "/" + file;
}

std::string resourcePath(const std::string& file) { return joinPath(platform().resourcesDir, file); }
std::string dataPath(const std::string& file) { return joinPath(platform().dataDir, file); }

}  // namespace eng
