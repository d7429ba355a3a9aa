#include "bridge/desktop/DesktopHost.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/Files.h"
#include "engine/platform/UserFolders.h"
#include "engine/scene/Director.h"

namespace bridge {

namespace {

// The name a picture is written under before it gets its own.
constexpr const char* kTemporaryStem = "Dazzle Duo share";

// A variable set to the empty string counts as unset.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

}  // namespace

std::unique_ptr<Host> makeDefaultHost() { return std::make_unique<DesktopHost>(); }

DesktopHost::DesktopHost(std::function<void()> quit) : quit_(std::move(quit)) {}

std::string DesktopHost::picturesDir() const {
    if (!picturesDir_.empty()) return picturesDir_;
    if (eng::platform().headless) return eng::dataPath("Pictures");
    // From the same home as the data folder; with no home at all, beside the settings.
    const std::string dir = eng::userPicturesFolder(eng::FolderEnvironment::ofProcess());
    return dir.empty() ? eng::dataPath("Pictures") : dir;
}

std::string DesktopHost::sharePicture(const std::string& source) {
    // Never through a link: the game renames its picture into place.
    std::vector<uint8_t> bytes;
    std::string why;
    if (eng::readRegularFile(source, eng::limits::kPicture, bytes, why, eng::Links::Refuse) != eng::ReadStatus::Ok) {
        eng::log("Share: cannot read \"%s\": %s", source.c_str(), why.c_str());
        return "";
    }
    return savePicture(bytes);
}

std::string DesktopHost::savePicture(const std::vector<uint8_t>& png) {
    const std::string dir = picturesDir();
    std::string why;
    if (!eng::makeFolders(dir, why)) {
        eng::log("Share: cannot make the folder \"%s\": %s", dir.c_str(), why.c_str());
        return "";
    }
    // The data folder's own "Pictures" is the program's: a link in its
    // place is someone else's and leads elsewhere. (The user's pictures
    // folder may well be a link of the user's.)
    if (picturesDir_.empty() && eng::platform().headless) {
        struct stat st {};
        if (::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            eng::log("Share: \"%s\" is a link, not the program's folder; the picture is not saved", dir.c_str());
            return "";
        }
    }
    eng::removeStaleTemporaries(dir + "/" + kTemporaryStem);

    eng::AtomicFile file;
    if (!file.create(dir + "/" + kTemporaryStem, why) || !file.write(png.data(), png.size(), why) ||
        !file.close(true, why)) {
        eng::log("Share: cannot write a picture in \"%s\": %s", dir.c_str(), why.c_str());
        return "";
    }

    char stamp[64];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);

    // A new file every time: never over an earlier picture, nor over one
    // another program puts there meanwhile.
    for (int n = 1; n < 1000; ++n) {
        std::string name = std::string("Dazzle Duo ") + stamp + (n > 1 ? " (" + std::to_string(n) + ")" : "") + ".png";
        std::string path = dir + "/" + name;
        int err = 0;
        if (file.commitAsNew(path, why, err)) {
            eng::log("Share: picture saved to \"%s\"", path.c_str());
            return path;
        }
        if (err != EEXIST) {
            eng::log("Share: cannot save \"%s\": %s", path.c_str(), why.c_str());
            return "";
        }
    }
    eng::log("Share: no free file name in \"%s\"", dir.c_str());
    return "";
}

void DesktopHost::callStatic(const HostCall& call) {
    if (call.arg)
        eng::log("Host: %s(\"%s\")", call.method.c_str(), call.arg->c_str());
    else
        eng::log("Host: %s()", call.method.c_str());

    if (call.method == "SaveImageAndroidJNI") {
        // The picture as the game saved it when the game hands it over:
        // another instance on the same data folder may have saved its own
        // under the same name since.
        if (call.file)
            savePicture(*call.file);
        else
            sharePicture(eng::dataPath(call.arg ? *call.arg : "Image_Save.png"));
    } else if (call.method == "getInstance") {
        // The main screen hands its back key to the host: leave, as an app does.
        if (quit_)
            quit_();
        else
            eng::Director::instance().end();  // both the window and the headless loop stop after this frame
    }
    // showMore, hideMore, mainScreenTrue/False, call_multilang, showInterstitialAd:
    // nothing on the desktop.
}

void DesktopHost::showMessageBox(const std::string& title, const std::string& text) {
    if (eng::platform().headless) return;
    // If SDL cannot show the box, the text goes to the log instead.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0)
        eng::log("Message box \"%s\": %s", title.c_str(), text.c_str());
}

std::string DesktopHost::deviceLanguage() {
    // A language set in the platform settings overrides the environment.
    if (!eng::platform().deviceLanguage.empty()) return eng::platform().deviceLanguage;
    // As a desktop program would: LC_ALL, LC_MESSAGES, LANG ("fr_FR.UTF-8" gives "fr").
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = envOr(var, "");
        if (v.empty() || v == "C" || v == "POSIX") continue;
        size_t end = v.find_first_of("_.@");
        // Without a separator end is npos and the whole value is kept, so "de" stays "de".
        return v.substr(0, end);
    }
    return "en";
}

}  // namespace bridge
