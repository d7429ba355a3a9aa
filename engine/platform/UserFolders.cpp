/*
 * Works out where a desktop user's data and pictures go by trying candidates in a fixed order and
 * accepting only absolute paths. FolderEnvironment::ofProcess() takes a snapshot of the variables
 * and the account's home, and the lookups work from that snapshot; only TMPDIR is read straight
 * from the process. userDataFolder() creates the folder it returns, while userPicturesFolder()
 * only names one, which may not exist.
 */
#include "engine/platform/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace eng {

namespace {

std::string variable(const char* name) {
    const char* v = std::getenv(name);
    // getenv gives null for an unset variable, which must not reach std::string; unset and empty
    // look the same from here on.
    return v ? std::string(v) : std::string();
}

bool absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool isFolder(const std::string& path) {
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs; empty when it names none.
std::string userDirsPictures(const std::string& configHome, const std::string& home) {
    std::vector<uint8_t> bytes;
    std::string why;
    const std::string path = configHome + "/user-dirs.dirs";
    const ReadStatus read = readRegularFile(path, limits::kConfig, bytes, why);
    if (read != ReadStatus::Ok) {
        // A missing user-dirs.dirs is ordinary and stays silent; other read failures are logged.
        if (read != ReadStatus::Missing) log("Folders: cannot read \"%s\": %s", path.c_str(), why.c_str());
        return "";
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        // The key must start the line, so a commented-out entry is skipped.
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        // The quotes go first, or the $HOME test below would see a quote at the front.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // Drops the five characters of $HOME: with home /home/ann, $HOME/Pictures becomes
        // /home/ann/Pictures.
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        // A relative value does not end the search; a later line may still give an absolute one.
        if (absolute(v)) return v;
    }
    return "";
}

}  // namespace

FolderEnvironment FolderEnvironment::ofProcess() {
    FolderEnvironment env;
    env.home = variable("HOME");
    env.dataHome = variable("XDG_DATA_HOME");
    env.configHome = variable("XDG_CONFIG_HOME");
    env.picturesDir = variable("XDG_PICTURES_DIR");
    // getpwuid may return null and its record can be overwritten by a later call, so the path is
    // copied at once.
    if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) env.accountHome = pw->pw_dir;
    return env;
}

std::string userHome(const FolderEnvironment& env) {
    if (absolute(env.home) && isFolder(env.home)) return env.home;
    return absolute(env.accountHome) ? env.accountHome : std::string();
}

std::string userDataFolder(const FolderEnvironment& env, const std::string& app) {
    std::vector<std::string> candidates;
    if (absolute(env.dataHome)) candidates.push_back(env.dataHome + "/" + app);
    else if (!env.dataHome.empty()) log("Folders: XDG_DATA_HOME \"%s\" is not an absolute path; ignored", env.dataHome.c_str());
    if (absolute(env.home)) candidates.push_back(env.home + "/.local/share/" + app);
    // Skipped when equal to $HOME, so the same folder is not tried and logged twice.
    if (absolute(env.accountHome) && env.accountHome != env.home)
        candidates.push_back(env.accountHome + "/.local/share/" + app);
    for (size_t i = 0; i < candidates.size(); ++i) {
        std::string why;
        if (makeFolders(candidates[i], why)) return withSlash(candidates[i]);
        if (i + 1 < candidates.size())
            log("Folders: cannot make the data folder \"%s\": %s; using \"%s\"", candidates[i].c_str(), why.c_str(),
                candidates[i + 1].c_str());
        else
            log("Folders: cannot make the data folder \"%s\": %s", candidates[i].c_str(), why.c_str());
    }
    // Nowhere of the user's: a folder of this run's own, never the current one.
    std::string tmp = variable("TMPDIR");
    if (!absolute(tmp)) tmp = "/tmp";
    std::string pattern = tmp + "/" + app + "-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data())) {
        log("Folders: no data folder can be made for the user; this run keeps its files in \"%s\", which nothing "
            "reads again",
            name.data());
        return withSlash(name.data());
    }
    log("Folders: no data folder can be made at all; nothing is stored");
    // This folder is not created here; the path keeps the result absolute, so names appended to it
    // do not land in the current folder.
    return withSlash(tmp + "/" + app + "-unwritable");
}

std::string userPicturesFolder(const FolderEnvironment& env) {
    if (absolute(env.picturesDir)) return env.picturesDir;
    if (!env.picturesDir.empty())
        log("Folders: XDG_PICTURES_DIR \"%s\" is not an absolute path; ignored", env.picturesDir.c_str());
    const std::string home = userHome(env);
    if (home.empty()) return "";
    const std::string config = absolute(env.configHome) ? env.configHome : home + "/.config";
    std::string fromConfig = userDirsPictures(config, home);
    return fromConfig.empty() ? home + "/Pictures" : fromConfig;
}

}  // namespace eng
