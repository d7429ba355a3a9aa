#include "bridge/web/WebHost.h"

#include <emscripten.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/driver/Runner.h"
#include "engine/platform/Plist.h"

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

namespace {

// The language table's code for a language id ("de" for 10, shown "DE"):
// the page's <html lang> follows it, and the page keeps it for its own
// messages. The table's English rows, shown by country ("US", "AU", "GB",
// "EN"), are plain English.
std::string languageCode(const std::string& id) {
    char* end = nullptr;
    const long n = std::strtol(id.c_str(), &end, 10);
    if (id.empty() || *end || n < 0) return "";
    static const eng::PlistValue table = eng::loadPlistFile(eng::resourcePath("LanguageName.plist"));
    std::string code = table["LanguageCode"][static_cast<size_t>(n)].asString();
    if (code.empty() || code.size() > 8) return "";
    for (char& c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return "";
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "us" || code == "au" || code == "gb" || code == "ad" || code == "em" || code == "px") code = "en";
    return code;
}

}  // namespace

void WebHost::callStatic(const HostCall& call) {
    if (call.arg)
        eng::log("Host: %s(\"%s\")", call.method.c_str(), call.arg->c_str());
    else
        eng::log("Host: %s()", call.method.c_str());

    if (call.method == "SaveImageAndroidJNI") offerPicture(eng::dataPath(call.arg ? *call.arg : "Image_Save.png"));
    if (call.method == "call_multilang" && call.arg) {
        const std::string code = languageCode(*call.arg);
        if (!code.empty()) {
            EM_ASM(
                {
                    var code = UTF8ToString($0);
                    document.documentElement.lang = code;
                    if (typeof dzGameLanguage == "function") dzGameLanguage(code);
                },
                code.c_str());
        }
    }
    // showMore, hideMore, mainScreenTrue/False, showInterstitialAd,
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
