#pragma once
// Process-wide facts about how the program runs, set once by the host program
// before the game starts.
#include <map>
#include <string>

namespace eng {

struct PlatformConfig {
    bool headless = false;       // offscreen, no audio device, virtual clock
    std::string resourcesDir;    // pictures, sounds, fonts, property lists
    std::string dataDir;         // writable: stored settings, saved pictures
    std::string deviceLanguage;  // language code the host reports ("en", "fr", "pt-BR", ...)
    // Host-given settings by name (for example "analytics-endpoint"); empty when not given.
    std::map<std::string, std::string> options;
};

PlatformConfig& platform();

// Full path of a resource file name (file names may contain spaces).
std::string resourcePath(const std::string& file);
// Full path of a file in the writable data directory.
std::string dataPath(const std::string& file);

}  // namespace eng
