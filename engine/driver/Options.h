#pragma once
// Command line of the program (desktop window or headless driver).
#include <optional>
#include <string>

namespace eng {

struct DriverOptions {
    bool headless = false;
    std::optional<double> until;  // seconds of game time
    std::string scriptFile;
    std::string traceFile;
    std::string dataDir;
    std::string resourcesDir;
    std::string lang;
    std::optional<uint64_t> seed;
    int windowW = 1024, windowH = 768;
    std::string analyticsEndpoint;
    int monkey = 0;
    bool drawEveryFrame = false;  // headless: fill the screen on every frame, not only for screenshots
    bool help = false;
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<DriverOptions> parseDriverOptions(int argc, const char* const* argv, std::string& error);
const char* driverUsage();

}  // namespace eng
