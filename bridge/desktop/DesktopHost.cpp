/*
 * Plays the host's part on a desktop system. callStatic logs each call and acts on two method
 * names: one copies the share picture into the pictures folder, the other ends the program. The
 * remaining operations show a message box and work out the user's language, both consulting the
 * platform settings first. Class name and signature play no part in the choice.
 */
#include "bridge/desktop/DesktopHost.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/scene/Director.h"

namespace bridge {

namespace {

// A variable set to the empty string counts as unset.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs.
std::string userDirsPictures(const std::string& home) {
    std::string config = envOr("XDG_CONFIG_HOME", home + "/.config");
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // With home "/home/user", "$HOME/Pictures" loses its first five characters and becomes
        // "/home/user/Pictures". A value that is still not absolute is skipped and the search goes
        // on.
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        if (!v.empty() && v.front() == '/') return v;
    }
    return "";
}

bool copyFile(const std::string& from, int toFd) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    char buf[64 * 1024];
    while (in) {
        in.read(buf, sizeof buf);
        // The last read usually comes up short and ends the stream, but its bytes are still
        // written. A 150000-byte file arrives as 65536, 65536 and 18928.
        std::streamsize n = in.gcount();
        const char* p = buf;
        while (n > 0) {
            // write may accept fewer bytes than asked, so the loop advances by what was taken. An
            // interrupted call is simply repeated.
            ssize_t w = ::write(toFd, p, static_cast<size_t>(n));
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            p += w;
            n -= w;
        }
    }
    // Reaching the end sets the eof and fail bits, which is normal; only a real read error sets
    // bad.
    return !in.bad();
}

}  // namespace

std::unique_ptr<Host> makeDefaultHost() { return std::make_unique<DesktopHost>(); }

DesktopHost::DesktopHost(std::function<void()> quit) : quit_(std::move(quit)) {}

// A folder set by the caller wins even in headless runs, and the headless check comes before the
// environment is read.
std::string DesktopHost::picturesDir() const {
    if (!picturesDir_.empty()) return picturesDir_;
    if (eng::platform().headless) return eng::dataPath("Pictures");
    std::string xdg = envOr("XDG_PICTURES_DIR", "");
    if (!xdg.empty()) return xdg;
    std::string home = envOr("HOME", ".");
    std::string fromConfig = userDirsPictures(home);
    return fromConfig.empty() ? home + "/Pictures" : fromConfig;
}

std::string DesktopHost::sharePicture(const std::string& source) {
    std::string dir = picturesDir();
    std::error_code ec;
    // An error here is not examined, since the open below fails and logs the cause if the folder
    // is missing.
    std::filesystem::create_directories(dir, ec);

    char stamp[64];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);

    // A new file every time: never overwrite an earlier picture.
    for (int n = 1; n < 1000; ++n) {
        std::string name = std::string("Dazzle Duo ") + stamp + (n > 1 ? " (" + std::to_string(n) + ")" : "") + ".png";
        std::string path = dir + "/" + name;
        // O_EXCL makes the existence test and the creation one step, so two programs cannot claim
        // the same name. When a name is taken, the second try ends in " (2).png"; any other error
        // stops at once.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            eng::log("Share: cannot create \"%s\": %s", path.c_str(), std::strerror(errno));
            return "";
        }
        bool ok = copyFile(source, fd);
        // close stands first so that the descriptor is released even after a failed copy. It can
        // also report a late write error.
        ok = (::close(fd) == 0) && ok;
        // Removes the partial file so that no broken picture stays behind.
        if (!ok) {
            ::unlink(path.c_str());
            eng::log("Share: cannot copy \"%s\" to \"%s\"", source.c_str(), path.c_str());
            return "";
        }
        eng::log("Share: picture saved to \"%s\"", path.c_str());
        return path;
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
