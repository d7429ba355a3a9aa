// Index of this file:
// [SECTION] writing               the stored values as property-list XML
// [SECTION] syncing               bursts of saves synced to the disk once
// [SECTION] reading               the file's place, loading it once, the getters
// [SECTION] setting and flushing  a value changed (nothing when it is the same); the file written whole

#include "engine/platform/Settings.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Platform.h"
#include "engine/core/Trace.h"
#include "engine/platform/Files.h"
#include "engine/platform/Plist.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebStorage.h"
#endif

namespace eng {

namespace {

// ---------------------------------------------------------------- [SECTION] writing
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

// One value as plist XML, for keys the game keeps without using them.
void appendValueXml(std::string& out, const PlistValue& v, int depth) {
    static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // depth is the number of tabs on the line where the value starts. The caller has already
    // written those and adds the newline afterwards, so only inner lines and the closing tag are
    // indented here.
    const std::string indent(static_cast<size_t>(depth), '\t');
    switch (v.type()) {
    case PlistValue::Type::String: out += "<string>"; appendXmlEscaped(out, v.asString()); out += "</string>"; break;
    case PlistValue::Type::Date: out += "<date>"; appendXmlEscaped(out, v.asString()); out += "</date>"; break;
    case PlistValue::Type::Integer: out += "<integer>" + v.asString() + "</integer>"; break;
    case PlistValue::Type::Bool: out += v.asBool() ? "<true/>" : "<false/>"; break;
    case PlistValue::Type::Real: {
        double d = v.asDouble();
        char buf[64];
        // These spellings are the ones parseReal accepts. For finite numbers 17 significant digits
        // are enough to read back the same double.
        if (std::isnan(d)) std::snprintf(buf, sizeof buf, "nan");
        else if (std::isinf(d)) std::snprintf(buf, sizeof buf, d > 0 ? "inf" : "-inf");
        else std::snprintf(buf, sizeof buf, "%.17g", d);
        out += std::string("<real>") + buf + "</real>";
        break;
    }
    case PlistValue::Type::Data: {
        out += "<data>";
        const auto& b = v.data();
        for (size_t i = 0; i < b.size(); i += 3) {
            // Packs up to three bytes into 24 bits and cuts them into four digits. The bytes 77
            // and 97 give the digits 19, 22 and 4, written "TWE=", with '=' standing in for the
            // missing third byte.
            uint32_t n = uint32_t(b[i]) << 16 | (i + 1 < b.size() ? uint32_t(b[i + 1]) << 8 : 0) |
                         (i + 2 < b.size() ? uint32_t(b[i + 2]) : 0);
            out += kBase64[(n >> 18) & 63];
            out += kBase64[(n >> 12) & 63];
            out += i + 1 < b.size() ? kBase64[(n >> 6) & 63] : '=';
            out += i + 2 < b.size() ? kBase64[n & 63] : '=';
        }
        out += "</data>";
        break;
    }
    case PlistValue::Type::Array:
        out += "<array>\n";
        for (const PlistValue& item : v.array()) {
            out += indent + "\t";
            appendValueXml(out, item, depth + 1);
            out += "\n";
        }
        out += indent + "</array>";
        break;
    case PlistValue::Type::Dict:
        out += "<dict>\n";
        for (const std::string& k : v.keys()) {
            out += indent + "\t<key>";
            appendXmlEscaped(out, k);
            out += "</key>\n" + indent + "\t";
            appendValueXml(out, v[k], depth + 1);
            out += "\n";
        }
        out += indent + "</dict>";
        break;
    // Every key has to be followed by a value element, or the dictionary could not be read again,
    // so None is written as an empty string.
    case PlistValue::Type::None: out += "<string></string>"; break;
    }
}

// "s.plist" gives ".", "/s.plist" gives "/", and "/d/s.plist" gives "/d", so the result can always
// be opened as a folder name.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] syncing
Settings& Settings::instance() {
    static Settings s;
    return s;
}

namespace {

// Saves closer together than this to the last disk sync form a burst.
constexpr std::chrono::milliseconds kBurst{500};
// A burst's last save is synced once no save came for this long ...
constexpr std::chrono::milliseconds kQuiet{100};
// ... or once its oldest unsynced save is this old, however busy it stays.
constexpr std::chrono::milliseconds kLongestUnsynced{1000};

// The file's contents and its name in the folder are synced separately, since a rename changes the
// folder and not the file. The result reports the file's sync alone.
bool syncFileAndFolder(const std::string& path) {
    bool ok = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ok = ::fsync(fd) == 0;
        ::close(fd);
    }
    int dfd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return ok;
}

}  // namespace

// No later frame will look at an unfinished burst, so the sync is forced without waiting for a
// quiet moment.
Settings::~Settings() { syncPending(true); }

unsigned Settings::diskSyncs() {
    std::lock_guard fileLock(fileMu_);
    return syncs_;
}

// Ends a burst when it is due, or else schedules another look. It does nothing when no save is
// waiting, so a leftover callback is harmless.
void Settings::syncPending(bool force) {
    std::lock_guard fileLock(fileMu_);
    if (unsyncedPath_.empty()) return;
    const Clock::time_point now = Clock::now();
    // Waits only while both limits hold. With saves running from 0 to 950 ms, a look at 990 ms
    // waits, as the last save is 40 ms old; a look at 1000 ms syncs although the last is just 50
    // ms old.
    if (!force && now - lastSave_ < kQuiet && now - firstUnsynced_ < kLongestUnsynced) {
        runOnMainThread([] { Settings::instance().syncPending(); });  // still busy: look again next frame
        return;
    }
    if (!syncFileAndFolder(unsyncedPath_) && errno != ENOENT)
        log("Settings: cannot sync \"%s\" to disk: %s", unsyncedPath_.c_str(), std::strerror(errno));
    ++syncs_;
    // flush measures bursts from here, so a save less than kBurst after this sync is deferred
    // again.
    lastSynced_ = now;
    unsyncedPath_.clear();
}

// ---------------------------------------------------------------- [SECTION] reading
void Settings::setFilePath(std::string path) {
    std::scoped_lock lock(fileMu_, mu_);
    if (!unsyncedPath_.empty()) {  // the old file's burst ends here
        syncFileAndFolder(unsyncedPath_);
        ++syncs_;
        unsyncedPath_.clear();
    }
    path_ = std::move(path);
    values_.clear();
    loaded_ = false;
    notReadForMemory_ = false;
}

std::string Settings::filePath() {
    std::lock_guard lock(mu_);
    // The default path is resolved on first need, and asking for it does not load the file.
    if (path_.empty()) path_ = dataPath(kFileName);
    return path_;
}

void Settings::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    if (path_.empty()) path_ = dataPath(kFileName);

    eng::removeStaleTemporaries(path_, std::string(kFileName) + ".tmp");

    // Never a link: the game writes this file itself, and renames it into place.
    std::vector<uint8_t> bytes;
    std::string why;
    const ReadStatus read = readRegularFile(path_, limits::kSettings, bytes, why, Links::Refuse);
    if (read == ReadStatus::Missing) return;  // no file yet: every key reads as its default
    if (read == ReadStatus::OutOfMemory) {
        // Nothing is wrong with the file: it is left as it is (no save replaces it this run).
        notReadForMemory_ = true;
        log("Settings: cannot read \"%s\": %s; using defaults, and the file is left as it is", path_.c_str(),
            why.c_str());
        return;
    }
    if (read != ReadStatus::Ok) {
        unreadable_ = true;
        log("Settings: cannot read \"%s\": %s; using defaults, and it is kept aside at the next save",
            path_.c_str(), why.c_str());
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    PlistValue root;
    std::string error;
    bool outOfMemory = false;
    const bool parsed = tryParsePlist(text, root, error, &outOfMemory);
    if (!parsed && outOfMemory) {
        notReadForMemory_ = true;
        log("Settings: cannot read \"%s\": %s; using defaults, and the file is left as it is", path_.c_str(),
            error.c_str());
        return;
    }
    if (!parsed || !root.isDict()) {
        if (error.empty()) error = "not a dictionary";
        unreadable_ = true;
        log("Settings: \"%s\" is unreadable (%s); using defaults, and it is kept aside at the next save",
            path_.c_str(), error.c_str());
        return;
    }
    try {
        for (const std::string& key : root.keys()) {
            const PlistValue& v = root[key];
            int64_t n = v.asInt(0);
            if (v.type() == PlistValue::Type::Bool)
                values_[key] = Value{true, v.asBool() ? 1 : 0, false, {}};
            else if (v.type() == PlistValue::Type::Integer && !v.isWideInteger() && n >= INT32_MIN && n <= INT32_MAX)
                values_[key] = Value{false, static_cast<int>(n), false, {}};
            else
                values_[key] = Value{false, 0, true, v};  // kept as it is; the getters see no such key
        }
    } catch (const std::bad_alloc&) {
        values_.clear();
        notReadForMemory_ = true;
        log("Settings: cannot read \"%s\": %s; using defaults, and the file is left as it is", path_.c_str(),
            notEnoughMemory(static_cast<long long>(bytes.size())).c_str());
    }
}

bool Settings::getBool(std::string_view key, bool fallback) {
    std::lock_guard lock(mu_);
    ensureLoaded();
    auto it = values_.find(key);
    // There is no conversion between the kinds: a key stored as an integer gives the fallback
    // here, just as a bool does in getInt.
    if (it == values_.end() || !it->second.isBool || it->second.foreign) return fallback;
    return it->second.number != 0;
}

int Settings::getInt(std::string_view key, int fallback) {
    std::lock_guard lock(mu_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end() || it->second.isBool || it->second.foreign) return fallback;
    return it->second.number;
}

// True for a bool as well as an integer, so a key can exist and still give the fallback from the
// getter of the other kind.
bool Settings::hasKey(std::string_view key) {
    std::lock_guard lock(mu_);
    ensureLoaded();
    auto it = values_.find(key);
    return it != values_.end() && !it->second.foreign;
}

bool Settings::isStored(std::string_view key) {
    std::lock_guard lock(mu_);
    ensureLoaded();
    return values_.find(key) != values_.end();
}

bool Settings::hasInt(std::string_view key) {
    std::lock_guard lock(mu_);
    ensureLoaded();
    auto it = values_.find(key);
    return it != values_.end() && !it->second.foreign && !it->second.isBool;
}

// ---------------------------------------------------------------- [SECTION] setting and flushing
void Settings::set(std::string_view key, Value v) {
    {
        std::lock_guard lock(mu_);
        ensureLoaded();
        // Setting a key replaces whatever was there, including a foreign value or one of the other
        // kind. This changes memory only; the disk sees it at the next flush.
        auto it = values_.find(key);
        if (it == values_.end())
            values_.emplace(std::string(key), v);
        else
            it->second = v;
    }
    // Built and sent after the block above has released mu_, so tracing does not hold up other
    // users of the settings.
    JsonObject ev;
    ev.str("key", key);
    if (v.isBool)
        ev.boolean("value", v.number != 0);
    else
        ev.num("value", v.number);
    traceEvent("store", ev);
}

void Settings::setBool(std::string_view key, bool value) { set(key, Value{true, value ? 1 : 0, false, {}}); }

void Settings::setInt(std::string_view key, int value) { set(key, Value{false, value, false, {}}); }

bool Settings::flush() {
    // Held until the rename, so that the last flush to start also writes last
    // and a slower earlier flush never puts older values back.
    std::lock_guard fileLock(fileMu_);
    const Clock::time_point now = Clock::now();
    const bool inBurst = syncs_ > 0 && now - lastSynced_ < kBurst;
    std::string path;
    bool keepAside = false;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    {
        std::lock_guard lock(mu_);
        ensureLoaded();
        path = path_;
        keepAside = unreadable_;
        if (notReadForMemory_) {
            // Saving now would put defaults in place of what the player stored.
            log("Settings: \"%s\" was not read (not enough memory); it is left as it is, and this change is not saved",
                path.c_str());
            return false;
        }
        for (const auto& [key, v] : values_) {
            text += "\t<key>";
            appendXmlEscaped(text, key);
            text += "</key>\n\t";
            if (v.foreign)
                appendValueXml(text, v.other, 1);
            else if (v.isBool)
                text += v.number ? "<true/>" : "<false/>";
            else
                text += "<integer>" + std::to_string(v.number) + "</integer>";
            text += "\n";
        }
    }
    text += "</dict>\n</plist>\n";

    // First launch: the data directory may not exist yet.
    std::string why;
    makeFolders(directoryOf(path), why);

    // A temporary of this save's own: another program on the same folder
    // never writes into it, and a killed run's leftover is recognisable by its pid.
    AtomicFile file;
    // Inside a burst the sync waits for the burst's end (syncPending).
    if (!file.create(path, why) || !file.write(text.data(), text.size(), why) || !file.close(!inBurst, why)) {
        log("Settings: cannot write \"%s\": %s", path.c_str(), why.c_str());
        return false;
    }
    if (keepAside) {
        // The unreadable file may be all that is left of a player's choice: keep it.
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
        std::string aside = path + ".unreadable-" + stamp;
        // A second name for it: the settings file never goes missing meanwhile.
        int rc = ::link(path.c_str(), aside.c_str());
        for (int n = 2; rc != 0 && errno == EEXIST && n < 100; ++n) {
            aside = path + ".unreadable-" + stamp + "-" + std::to_string(n);
            rc = ::link(path.c_str(), aside.c_str());
        }
        if (rc == 0)
            log("Settings: kept the unreadable \"%s\" as \"%s\"", path.c_str(), aside.c_str());
        else if (errno != ENOENT)
            log("Settings: cannot keep the unreadable \"%s\" aside: %s", path.c_str(), std::strerror(errno));
        std::lock_guard lock(mu_);
        if (path_ == path) unreadable_ = false;
    }
    if (!file.commit(false, why)) {
        log("Settings: cannot replace \"%s\": %s", path.c_str(), why.c_str());
        return false;
    }
    lastSave_ = now;
    if (inBurst) {
        if (unsyncedPath_.empty()) {
            firstUnsynced_ = now;
            runOnMainThread([] { Settings::instance().syncPending(); });
        } else if (unsyncedPath_ != path) {
            syncFileAndFolder(unsyncedPath_);  // another file's burst: finish it now
            firstUnsynced_ = now;
        }
        unsyncedPath_ = path;
    } else {
        // Make the rename itself durable.
        int dfd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        ++syncs_;
        lastSynced_ = now;
        if (unsyncedPath_ == path) unsyncedPath_.clear();
    }
#ifdef __EMSCRIPTEN__
    persistDataDir();
#endif
    return true;
}

}  // namespace eng
