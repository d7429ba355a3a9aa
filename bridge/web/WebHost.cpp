/*
 * Plays the host's part inside a web page. callStatic logs each call and acts only on the share
 * request, which reads the saved picture from the page's file system and hands its bytes to
 * JavaScript. Message boxes become log lines.
 */
#include "bridge/web/WebHost.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/driver/Runner.h"

namespace bridge {

std::unique_ptr<Host> makeDefaultHost() { return std::make_unique<WebHost>(); }

bool WebHost::offerPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) bytes.clear();
    // A file that cannot be opened and one that is empty both end here, so the page is never
    // offered zero bytes.
    if (bytes.empty()) {
        eng::log("Share: cannot read \"%s\"", path.c_str());
        return false;
    }
    // The page's dzOfferPicture picks the share sheet or a download.
    EM_ASM(
        {
            var bytes = HEAPU8.slice($0, $0 + $1);
            if (typeof dzOfferPicture == "function") dzOfferPicture(bytes);
            else console.warn("Share: the page cannot offer pictures");
        },
        bytes.data(), bytes.size());
    eng::log("Share: picture offered (%zu bytes)", bytes.size());
    return true;
}

void WebHost::callStatic(const HostCall& call) {
    if (call.arg)
        eng::log("Host: %s(\"%s\")", call.method.c_str(), call.arg->c_str());
    else
        eng::log("Host: %s()", call.method.c_str());

    if (call.method == "SaveImageAndroidJNI") offerPicture(eng::dataPath(call.arg ? *call.arg : "Image_Save.png"));
    // showMore, hideMore, mainScreenTrue/False, call_multilang, showInterstitialAd,
    // getInstance: nothing in a page.
}

void WebHost::showMessageBox(const std::string& title, const std::string& text) {
    eng::log("Message box \"%s\": %s", title.c_str(), text.c_str());
}

std::string WebHost::deviceLanguage() {
    // A language set in the platform settings takes precedence over the browser's locale.
    if (!eng::platform().deviceLanguage.empty()) return eng::platform().deviceLanguage;
    return eng::localeLanguage();
}

}  // namespace bridge
