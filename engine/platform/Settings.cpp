#include "engine/platform/Settings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Trace.h"
#include "engine/platform/Plist.h"

namespace eng {

namespace {

void appendXmlEscaped(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

Settings& Settings::instance() {
    static Settings s;
    return s;
}

void Settings::setFilePath(std::string path) {
    std::scoped_lock lock(fileMu_, mu_);
    path_ = std::move(path);
    values_.clear();
    loaded_ = false;
}

std::string Settings::filePath() {
    std::lock_guard lock(mu_);
    if (path_.empty()) path_ = dataPath(kFileName);
    return path_;
}

void Settings::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    if (path_.empty()) path_ = dataPath(kFileName);

    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // no file yet: every key reads as its default
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();

    PlistValue root;
    std::string error;
    if (!tryParsePlist(text, root, error) || !root.isDict()) {
        if (error.empty()) error = "not a dictionary";
        log("Settings: \"%s\" is unreadable (%s); using defaults until the next save", path_.c_str(),
            error.c_str());
        return;
    }
    for (const std::string& key : root.keys()) {
        const PlistValue& v = root[key];
        if (v.type() == PlistValue::Type::Bool) {
            values_[key] = Value{true, v.asBool() ? 1 : 0};
        } else if (v.type() == PlistValue::Type::Integer) {
            int64_t n = v.asInt();
            if (n < INT32_MIN || n > INT32_MAX) continue;
            values_[key] = Value{false, static_cast<int>(n)};
        }
    }
}

bool Settings::getBool(std::string_view key, bool fallback) {
    std::lock_guard lock(mu_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.isBool) return fallback;
    return it->second.number != 0;
}

int Settings::getInt(std::string_view key, int fallback) {
    std::lock_guard lock(mu_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end() || it->second.isBool) return fallback;
    return it->second.number;
}

bool Settings::hasKey(std::string_view key) {
    std::lock_guard lock(mu_);
    ensureLoaded();
    return values_.find(key) != values_.end();
}

void Settings::set(std::string_view key, Value v) {
    {
        std::lock_guard lock(mu_);
        ensureLoaded();
        auto it = values_.find(key);
        if (it == values_.end())
            values_.emplace(std::string(key), v);
        else
            it->second = v;
    }
    JsonObject ev;
    ev.str("key", key);
    if (v.isBool)
        ev.boolean("value", v.number != 0);
    else
        ev.num("value", v.number);
    traceEvent("store", ev);
}

void Settings::setBool(std::string_view key, bool value) { set(key, Value{true, value ? 1 : 0}); }

void Settings::setInt(std::string_view key, int value) { set(key, Value{false, value}); }

bool Settings::flush() {
    // Held until the rename, so that the last flush to start also writes last
    // and a slower earlier flush never puts older values back.
    std::lock_guard fileLock(fileMu_);
    std::string path;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    {
        std::lock_guard lock(mu_);
        ensureLoaded();
        path = path_;
        for (const auto& [key, v] : values_) {
            text += "\t<key>";
            appendXmlEscaped(text, key);
            text += "</key>\n\t";
            if (v.isBool)
                text += v.number ? "<true/>" : "<false/>";
            else
                text += "<integer>" + std::to_string(v.number) + "</integer>";
            text += "\n";
        }
    }
    text += "</dict>\n</plist>\n";

    // First launch: the data directory may not exist yet.
    std::error_code ec;
    std::filesystem::create_directories(directoryOf(path), ec);

    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("Settings: cannot write \"%s\": %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        log("Settings: cannot write \"%s\": %s", tmp.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        log("Settings: cannot replace \"%s\": %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng
