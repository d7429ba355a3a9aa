#pragma once
// Stored key/value settings (bool and int), kept in one file in the data
// directory. Writes change the values in memory; flush() saves them.
//
// Saving writes a new file under a name of its own ("Settings.plist.<pid>-<n>.tmp"
// beside it), syncs it to disk and renames it over the old one, so a crash or
// power cut leaves either the old or the new settings, and two programs that
// share the folder each replace the file whole (the last one wins).
// Saves that come in a burst share one disk sync, so they do not each stall a
// frame: the first save of a burst is synced before its rename; the next ones
// within half a second are renamed at once, and syncPending() syncs the last
// of them on the game's thread once the burst has gone quiet (at most a second
// later, and at exit). A killed process still leaves a whole file: the rename
// is what replaces it.
// Temporaries left by a run that was killed are removed on first use.
//
// A file that memory cannot be had for (a small machine) reads as all
// defaults and is logged; it is left as it is: no save replaces it in that run.
// A file that cannot be read (truncated, garbled, not permitted) reads as all
// defaults and is logged; before a save replaces it, it is kept aside as
// "Settings.plist.unreadable-<time>" (logged too). Keys of other types than
// bool and int, or integers beyond int, are kept as they are and written
// back; the getters treat them as missing.
//
// Safe to use from several threads at once: the host's callbacks write a key
// from the host's thread while the game's thread reads and writes others.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/platform/Plist.h"

namespace eng {

class Settings {
public:
    static constexpr const char* kFileName = "Settings.plist";

    static Settings& instance();

    // A missing key (or one stored with the other type) reads as `fallback`.
    bool getBool(std::string_view key, bool fallback = false);
    int getInt(std::string_view key, int fallback = 0);
    bool hasKey(std::string_view key);
    // Whether anything is stored under `key`, of whatever type (hasKey: a
    // bool or an int the getters read; hasInt: an int).
    bool isStored(std::string_view key);
    bool hasInt(std::string_view key);

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);

    // Saves every value; false (and a log line) when the file cannot be written.
    bool flush();
    // Syncs to disk a burst's last save if one waits (posted to the game's
    // thread by flush; also run at exit). `force`: now, even mid-burst.
    void syncPending(bool force = false);
    // Disk syncs done so far (each flush outside a burst, each burst's end).
    unsigned diskSyncs();

    ~Settings();

    // The settings file; by default "Settings.plist" in the data directory,
    // resolved on first use. Setting it drops the values in memory and reads
    // the new file on the next access.
    void setFilePath(std::string path);
    std::string filePath();

private:
    struct Value {
        bool isBool = false;
        int number = 0;
        bool foreign = false;  // a value the game does not use, kept in `other`
        PlistValue other;
    };

    void ensureLoaded();  // mu_ held
    void set(std::string_view key, Value v);

    std::mutex mu_;       // values_, path_, loaded_
    std::mutex fileMu_;   // one save at a time; held from snapshot to rename
    std::map<std::string, Value, std::less<>> values_;
    std::string path_;
    bool loaded_ = false;
    bool unreadable_ = false;  // the file on disk could not be read: keep it before replacing it
    bool notReadForMemory_ = false;  // not read for lack of memory: never replaced this run

    // Burst bookkeeping, fileMu_ held.
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastSynced_{};      // the last disk sync
    Clock::time_point lastSave_{};        // the last save
    Clock::time_point firstUnsynced_{};   // the oldest save not yet synced
    std::string unsyncedPath_;            // the file whose newest save waits for its sync
    unsigned syncs_ = 0;
};

}  // namespace eng
