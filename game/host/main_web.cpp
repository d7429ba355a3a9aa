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
#include "app/SceneRouter.h"
#include "engine/driver/Runner.h"
#include "engine/scene/ArrivedFiles.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace {

// The page's address and settings, read without eval (the page may forbid it):
// 0 location.search, 1 location.origin, 2 the analytics endpoint the page names.
EM_JS(char*, dz_page_value, (int which), {
    var s = "";
    if (which == 0) s = location.search;
    else if (which == 1) s = location.origin;
    else if (which == 2) {
        var m = document.querySelector('meta[name="analytics-endpoint"]');
        s = m ? (m.getAttribute("content") || "") : "";
    }
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

std::string pageString(int which) {
    char* s = dz_page_value(which);
    std::string out = s ? std::string(s) : std::string();
    std::free(s);
    return out;
}

}  // namespace

// The share, as the game's share button opens it: lets the page (and its
// test) offer the saved picture without playing a whole activity first.
extern "C" EMSCRIPTEN_KEEPALIVE void dz_open_share_sheet() { demoClass::Open_Share_Sheet(); }

// The files the shown scene waited for (under the page's wheel) have come:
// it was built without them, so it is built again now, as the child would
// have found it (pictures in their places, buttons that answer). What else
// had waited for them (fonts, sounds, the music) takes them up as well.
extern "C" EMSCRIPTEN_KEEPALIVE void dz_scene_files_arrived() {
    eng::takeUpArrivedFiles();
    eng::Director& d = eng::Director::instance();
    eng::Scene* shown = d.getNextScene() ? d.getNextScene() : d.getRunningScene();
    eng::Scene* inner = shown && shown->asTransition() ? shown->asTransition()->getInScene() : nullptr;
    SceneId id;
    if (!idOfLastMadeScene(shown, id) && !idOfLastMadeScene(inner, id)) return;
    eng::log("Files arrived: %s built again with them", sceneIdName(id));
    if (eng::Scene* again = makeScene(id)) d.replaceScene(again);
}

int main() {
    std::string query = pageString(0);
    std::string origin = pageString(1);
    // A page opened from a file has the origin "null": no analytics there.
    if (origin == "null") origin.clear();
    PageArguments page = pageArguments(
        query, origin,
        [](const std::string& path) {
            std::error_code ec;
            return std::filesystem::is_regular_file(path, ec);
        },
        pageString(2));
    for (const std::string& r : page.rejected) eng::log("page address: ignored %s", r.c_str());

    std::vector<std::string> args = {"dazzle-duo"};
    args.insert(args.end(), page.args.begin(), page.args.end());
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return eng::runProgram(static_cast<int>(argv.size()), argv.data(), gameHooks());
}
