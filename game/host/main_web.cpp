// The program in a page: the options come from the page's address.
#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameHooks.h"  // beside this file
#include "PageQuery.h"  // beside this file
#include "bridge/demoClass.h"
#include "engine/core/Log.h"
#include "engine/driver/Runner.h"

namespace {

std::string pageString(const char* js) {
    char* s = emscripten_run_script_string(js);
    return s ? std::string(s) : std::string();
}

}  // namespace

// The share, as the game's share button opens it: lets the page (and its
// test) offer the saved picture without playing a whole activity first.
extern "C" EMSCRIPTEN_KEEPALIVE void dz_open_share_sheet() { demoClass::Open_Share_Sheet(); }

int main() {
    std::string query = pageString("location.search");
    std::string origin = pageString("location.origin");
    PageArguments page = pageArguments(query, origin, [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    });
    for (const std::string& r : page.rejected) eng::log("page address: ignored %s", r.c_str());

    std::vector<std::string> args = {"dazzle-duo"};
    args.insert(args.end(), page.args.begin(), page.args.end());
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return eng::runProgram(static_cast<int>(argv.size()), argv.data(), gameHooks());
}
