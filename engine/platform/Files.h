#pragma once
// Reading and writing the files the game keeps, as a program must on a
// machine it does not control.
//
// Reading: only a regular file, opened without blocking (a FIFO or a device
// in a file's place is refused, never waited on or read forever) and refused
// before a byte is read when it is larger than its kind may be. The caller
// writes the one log line, naming the file, with the reason given here.
//
// Writing: a temporary of its own beside the target ("<name>.<pid>-<n>.tmp",
// created exclusively, never through a link), with fixed permissions whatever
// the umask, written, synced and renamed over the target. A failed write of
// any kind (no space, a file-size limit, a folder in the target's place)
// removes its temporary and leaves the old file as it was. A link in the
// target's place is replaced, never written through.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The largest file of each kind the game reads.
namespace limits {
// The stored settings: the game writes three keys, well under a kilobyte;
// a megabyte leaves room for keys other versions keep.
inline constexpr size_t kSettings = size_t{1} << 20;
// Pictures: a 4096 x 4096 picture of four channels stored without any
// compression, twice the design size at double density and more than any
// texture a phone draws whole.
inline constexpr size_t kPicture = size_t{64} << 20;
// Sound effects and voices are decoded whole: 16 MiB holds 90 s of CD-quality
// WAV, where our longest effect is a few seconds.
inline constexpr size_t kSound = size_t{16} << 20;
// Music is streamed from memory: 32 MiB holds a 10-minute track at 320 kbit/s.
inline constexpr size_t kMusic = size_t{32} << 20;
// Fonts: the largest families with CJK glyphs are about 20 MiB.
inline constexpr size_t kFont = size_t{32} << 20;
// Pictures are refused unread above this many pixels, whatever their file's
// size (a 1 MB PNG can declare 16384 x 16384 pixels: 1 GiB decoded). The
// largest picture the game draws is 1088 x 832 (0.9 million pixels); 2048 x
// 2048 leaves room for all of its art drawn again at double density (2176 x
// 1664 for that one, 2048 x 1536 for a background), and a picture at the cap
// takes 16 MiB decoded, some 50 MiB while it is converted and handed to GL.
inline constexpr size_t kPicturePixels = size_t{2048} * 2048;
// Property lists (text tables, particle files with their picture inside):
// a few kilobytes each; a particle picture inflates to at most 64 MiB anyway.
inline constexpr size_t kPropertyList = size_t{16} << 20;
// Driver scripts: a line is some 20 bytes, so about 800,000 lines.
inline constexpr size_t kScript = size_t{16} << 20;
// Small configuration files of the desktop (user-dirs.dirs).
inline constexpr size_t kConfig = size_t{64} << 10;
}  // namespace limits

enum class ReadStatus {
    Ok,
    Missing,  // no such file (or a folder on its path missing)
    Refused,  // not a regular file, a link where none may be, or too large
    Failed,   // could not be opened or read
    OutOfMemory,  // no memory to hold it: refused as any other file the game cannot use
};

enum class Links { Follow, Refuse };

// Reads the whole of `path` into `out` if it is a regular file of at most
// `limit` bytes. With Links::Refuse a link in the file's place is refused
// (files the game made itself are never links). `why` gets the reason of
// anything but Ok ("a FIFO, not a regular file", "2147483648 bytes, more
// than the 1048576 it may have", ...). Memory that cannot be had for the
// file's bytes (a machine or a process with little) is OutOfMemory, never
// an exception.
ReadStatus readRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string& why,
                           Links links = Links::Follow);

// The reason given for a file that memory could not be had for ("not
// enough memory for its 79453 bytes").
std::string notEnoughMemory(long long bytes);

// Whether `path` names a regular file (after links), without opening it.
bool isRegularFile(const std::string& path);
// Whether something other than a folder is at `path` (after links), without
// opening it: what is there is then read, or refused with its reason.
bool fileIsPresent(const std::string& path);

// A file written through a temporary of its own. create(), write() as often
// as needed, close(), then commit(); a file that is destroyed before it is
// committed removes its temporary.
class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // The temporary beside `target`, with permissions `mode`.
    bool create(const std::string& target, std::string& why, mode_t mode = 0644);
    bool write(const void* data, size_t size, std::string& why);
    // `sync`: to disk before the rename (a crash then leaves the old or the new file).
    bool close(bool sync, std::string& why);
    // Renames the temporary over the target; `syncFolder` makes the rename
    // itself durable.
    bool commit(bool syncFolder, std::string& why);
    // Gives the temporary a name that no file has yet instead (the target
    // of create() is not replaced): false with EEXIST in `err` if one does.
    bool commitAsNew(const std::string& path, std::string& why, int& err);
    // Removes the temporary now.
    void abandon();

    const std::string& temporaryPath() const { return temp_; }
    // errno of the last failure.
    int error() const { return err_; }

private:
    bool fail(std::string& why, int err);
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int err_ = 0;
};

// create, write, close and commit in one; syncs unless `sync` is false.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string& why,
                         bool sync = true);

// Removes the temporaries of `path` left by runs that were killed between
// writing and renaming: those of processes that no longer run, and
// `legacyName` (a fixed temporary name of older versions, beside `path`)
// once it is a minute old.
void removeStaleTemporaries(const std::string& path, const std::string& legacyName = "");

// Creates the folder and the missing ones above it, none of them writable
// by others whatever the umask (0755 at most): the folders the game makes
// take no one else's files.
bool makeFolders(const std::string& path, std::string& why);

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);

}  // namespace eng
