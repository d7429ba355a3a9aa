/*
 * Reads whole files under a size limit, and replaces files so that other programs find either the
 * old content or the new, not a half-written one. A write passes through AtomicFile in a fixed
 * order: create() opens a temporary beside the target, write() fills it, close() ends it, and
 * commit() or commitAsNew() gives it its final name. A failed step removes the temporary, except
 * when commitAsNew() finds the name taken. The temporary's name carries the process id, by which
 * removeStaleTemporaries() later recognises what a dead process left behind. Errors come back as
 * text in `why`.
 */
#include "engine/platform/Files.h"

#include "engine/platform/Memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>

namespace eng {

namespace {

std::string whatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a regular file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode)) return "a character device, not a regular file";
    if (S_ISBLK(mode)) return "a block device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    if (S_ISLNK(mode)) return "a link, not a file of its own";
    return "not a regular file";
}

std::string tooLarge(long long size, size_t limit) {
    return std::to_string(size) + " bytes, more than the " + std::to_string(limit) + " it may have";
}

}  // namespace

std::string notEnoughMemory(long long bytes) {
    return "not enough memory for its " + std::to_string(bytes) + " bytes";
}

namespace {

// Signal 0 delivers nothing and only asks whether the process exists; EPERM means that it does,
// under another user. Ids of 0 or less are kept from kill(), where they would stand for groups of
// processes.
bool processAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A rename is an entry in the folder, so it may be lost in a power cut until the folder itself is
// synced. This is a best effort: the file is already in place, and a failure is not reported.
void syncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

}  // namespace

// "save.dat" gives ".", "/save.dat" gives "/", and "/a/b.dat" gives "/a". The result is never
// empty, so it can be opened as it is.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

ReadStatus readRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string& why,
                           Links links) {
    out.clear();
    why.clear();
    // Looked at before it is opened: opening a device can do things, and a
    // FIFO's open waits for a writer unless it is told not to.
    struct stat st {};
    // lstat sees a link itself, which then fails the regular-file test; stat looks at what the
    // link leads to.
    const int rc = links == Links::Refuse ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (rc != 0) {
        const int err = errno;
        why = std::strerror(err);
        return err == ENOENT || err == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        why = whatItIs(st.st_mode);
        return ReadStatus::Refused;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        why = tooLarge(static_cast<long long>(st.st_size), limit);
        return ReadStatus::Refused;
    }
    // Whatever took its place meanwhile is looked at again once it is open.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int err = errno;
        // With O_NOFOLLOW, ELOOP means that a link took the file's place after the lstat above, so
        // it is refused in the same words as a link found there.
        why = err == ELOOP && links == Links::Refuse ? whatItIs(S_IFLNK) : std::strerror(err);
        if (err == ENOENT) return ReadStatus::Missing;
        return err == ELOOP && links == Links::Refuse ? ReadStatus::Refused : ReadStatus::Failed;
    }
    ReadStatus status = ReadStatus::Ok;
    // From here on `st` describes the file actually opened, and the checks made by name are
    // repeated on it.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        status = ReadStatus::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        why = whatItIs(st.st_mode);
        status = ReadStatus::Refused;
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        why = tooLarge(static_cast<long long>(st.st_size), limit);
        status = ReadStatus::Refused;
    } else if (!roomFor(static_cast<size_t>(st.st_size), why)) {
        status = ReadStatus::OutOfMemory;  // taking it would leave too little for the rest
    } else try {
        // A file that grows while it is read is read no further than the limit.
        out.resize(static_cast<size_t>(st.st_size) + 1);
        size_t got = 0;
        while (true) {
            if (got == out.size()) {
                // A full buffer of limit + 1 bytes proves the file too long. With a limit of 10
                // and a file first seen at 4 bytes, the buffer goes from 5 to 10 to 11; ten bytes
                // still pass, an eleventh is refused.
                if (out.size() > limit) {
                    why = "grew past the " + std::to_string(limit) + " bytes it may have";
                    status = ReadStatus::Refused;
                    break;
                }
                out.resize(std::min(limit + 1, out.size() * 2));
            }
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                why = std::strerror(errno);
                status = ReadStatus::Failed;
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        out.resize(status == ReadStatus::Ok ? got : 0);
    } catch (const std::bad_alloc&) {
        // A small machine (or an address-space limit) has no room for it:
        // the caller leaves the file out, as it leaves out one it cannot read.
        std::vector<uint8_t>().swap(out);
        why = notEnoughMemory(static_cast<long long>(st.st_size));
        status = ReadStatus::OutOfMemory;
    }
    ::close(fd);
    if (status != ReadStatus::Ok) out.clear();
    return status;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Unlike isRegularFile(), this also accepts devices, FIFOs and sockets. Both follow links, so a
// link that leads nowhere counts as absent.
bool fileIsPresent(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

AtomicFile::~AtomicFile() { abandon(); }

// `err` is passed by value because the close and unlink in abandon() may change errno.
bool AtomicFile::fail(std::string& why, int err) {
    err_ = err;
    why = std::strerror(err);
    abandon();
    return false;
}

// May be called at any stage and more than once: the descriptor and the name are each cleared once
// dealt with. After a commit temp_ is empty, so the destructor leaves the finished file alone.
void AtomicFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool AtomicFile::create(const std::string& target, std::string& why, mode_t mode) {
    abandon();
    target_ = target;
    static std::atomic<unsigned> made{0};
    // The temporary stands in the target's own folder because rename() cannot cross file systems.
    // removeStaleTemporaries() takes this name apart again, so the two must change together.
    const std::string stem = target + "." + std::to_string(::getpid()) + "-";
    // O_EXCL with O_NOFOLLOW: a name someone put there, a link above all,
    // is never opened; the next number is tried instead.
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = stem + std::to_string(++made) + ".tmp";
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            temp_ = std::move(name);
            break;
        }
        if (errno != EEXIST) return fail(why, errno);
    }
    if (fd_ < 0) return fail(why, EEXIST);
    // The permissions asked for, whatever the umask: created 0600 above, so
    // nobody else could open it in between. (A file system without
    // permissions keeps its own.)
    ::fchmod(fd_, mode);
    return true;
}

// May be called several times to append. After a failure the temporary is gone, and further calls
// fail with EBADF.
bool AtomicFile::write(const void* data, size_t size, std::string& why) {
    if (fd_ < 0) return fail(why, EBADF);
    const auto* p = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        // A file-size limit cuts a write short, then fails it with EFBIG
        // (the program ignores SIGXFSZ); a full disk fails it with ENOSPC.
        const ssize_t n = ::write(fd_, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(why, errno);
        }
        // Without this, a write that takes nothing and reports no error would loop forever.
        if (n == 0) return fail(why, EIO);
        done += static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFile::close(bool sync, std::string& why) {
    if (fd_ < 0) return fail(why, EBADF);
    // EINVAL is let through: it is the answer for a file that does not support syncing.
    if (sync && ::fsync(fd_) != 0 && errno != EINVAL) return fail(why, errno);
    const int fd = fd_;
    // Cleared before the close, so that fail() does not close the same descriptor a second time,
    // when the number may already belong to another file.
    fd_ = -1;
    if (::close(fd) != 0) return fail(why, errno);
    return true;
}

bool AtomicFile::commit(bool syncFolderToo, std::string& why) {
    // The file must have been closed first, since it is close() that reports late write errors and
    // does the sync.
    if (temp_.empty() || fd_ >= 0) return fail(why, EBADF);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(why, errno);
    temp_.clear();
    if (syncFolderToo) syncFolder(folderOf(target_));
    return true;
}

// Gives the file its name only if that name is free. On EEXIST the temporary is kept, so the
// caller can try again with another path; other failures remove it.
bool AtomicFile::commitAsNew(const std::string& path, std::string& why, int& err) {
    err = 0;
    if (temp_.empty() || fd_ >= 0) {
        err = EBADF;
        return fail(why, err);
    }
    int rc = -1;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    rc = ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    // EINVAL and ENOSYS mean that the file system or kernel lacks this kind of rename, and rc
    // stays nonzero to lead into the link() way below.
    if (rc != 0 && errno != EINVAL && errno != ENOSYS) {
        err = errno;
        why = std::strerror(err);
        if (err != EEXIST) abandon();
        return false;
    }
#endif
    if (rc != 0) {
        // No such rename here: a second name, then the temporary's goes.
        if (::link(temp_.c_str(), path.c_str()) != 0) {
            err = errno;
            why = std::strerror(err);
            if (err != EEXIST) abandon();
            return false;
        }
        ::unlink(temp_.c_str());
    }
    temp_.clear();
    syncFolder(folderOf(path));
    return true;
}

// The chain stops at the first failure, with its reason in `why`. `sync` covers both the data and
// the folder entry; without it, nothing here waits for the disk.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string& why, bool sync) {
    AtomicFile f;
    return f.create(path, why) && f.write(data, size, why) && f.close(sync, why) && f.commit(sync, why);
}

void removeStaleTemporaries(const std::string& path, const std::string& legacyName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string prefix = baseName(path) + ".";
    const std::string folder = folderOf(path);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool stale = false;
        if (!legacyName.empty() && name == legacyName) {
            struct stat st {};
            const std::string full = folder + "/" + name;
            // The old name carries no process id, so age decides: a file changed within the last
            // 60 seconds may still be in use.
            stale = ::lstat(full.c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime > 60;
        } else if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
                   name.compare(name.size() - 4, 4, ".tmp") == 0) {
            const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);  // "<pid>-<n>"
            char* endp = nullptr;
            const long pid = std::strtol(middle.c_str(), &endp, 10);
            // For "save.dat.412-7.tmp" the middle is "412-7", and strtol stops at the '-' with
            // 412. Temporaries of this process and of others still running are left alone, as they
            // may be half written.
            stale = endp && *endp == '-' && pid != static_cast<long>(::getpid()) && !processAlive(pid);
        }
        if (stale) fs::remove(it->path(), ec);  // a link goes itself, never what it points to
    }
}

bool makeFolders(const std::string& path, std::string& why) {
    if (path.empty()) return true;
    size_t at = 0;
    while (true) {
        // Starting at `at + 1` steps over a leading slash: "/a/b" makes "/a", then "/a/b". On the
        // last round find gives npos, and substr takes the whole path.
        at = path.find('/', at + 1);
        const std::string part = path.substr(0, at);
        if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            why = std::strerror(errno);
            return false;
        }
        if (at == std::string::npos) break;
    }
    // EEXIST above does not tell a folder from a file of the same name, so the end result is
    // checked here.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = std::strerror(ENOTDIR);
        return false;
    }
    return true;
}

}  // namespace eng
