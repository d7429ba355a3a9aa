#pragma once
// The program around a game: parses the command line, sets up the platform,
// the window (or the offscreen surface), the renderer and the trace, and runs
// the frame loop, either for real (desktop) or on a virtual clock fed by a
// script (headless).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Application;

struct HostHooks {
    // Creates the game's application object (after the platform is set up).
    std::function<std::unique_ptr<Application>()> makeApplication;
    // A host callback from the script: `T host NAME [ARG]`.
    std::function<void(const std::string& name, const std::string& arg, bool hasArg)> hostCallback;
    // The window opened but its graphics cannot run the game (no GL ES 2
    // context, shaders the driver rejects): tell the player, in the game's
    // words. `reason` is the driver's; the program then ends with status 1.
    std::function<void(const std::string& reason)> graphicsUnavailable;
    std::string windowTitle = "Dazzle Duo";
    std::string appFolderName = "DazzleDuo";  // per-user data folder name
    // Scenes (trace names) on which the back key ends the program: the monkey
    // sends none there, so a run delivers every gesture it was asked for.
    std::vector<std::string> monkeyNoBackOn;
};

// Runs the program; returns its exit status (128 + the signal when
// requestStop() ended it).
int runProgram(int argc, const char* const* argv, const HostHooks& hooks);

// Asks the frame loop to end after the current frame, as the program's
// reaction to `signal` (SIGTERM, SIGINT). Async-signal-safe: the program's
// signal handler calls it.
void requestStop(int signal);

// The language part of the environment's locale, as a desktop program would
// read it ("fr", "pt-BR", ...; LC_ALL, LC_MESSAGES, LANG in that order); "en"
// when nothing is set.
std::string localeLanguage();

// The per-user data folder of `appFolderName` (created): the XDG one, or
// from the password database's home when the environment names none that can
// be made; never the current folder (engine/platform/UserFolders.h).
std::string defaultDataDir(const std::string& appFolderName);

// A point in window coordinates (what SDL's mouse events and its touches,
// times the window size, give) to drawable pixels: on a high-density screen
// (a high-DPI window, a page at a pixel ratio above 1) the drawable has more
// pixels than the window has points. Sizes of 0 or less leave it unchanged.
struct PixelPoint {
    float x = 0, y = 0;
};
PixelPoint windowToPixels(float wx, float wy, int windowW, int windowH, int pixelW, int pixelH);

}  // namespace eng
