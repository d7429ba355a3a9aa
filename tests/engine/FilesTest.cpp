// Reading only regular files of a bounded size without blocking, and writing
// through a temporary of one's own that is never a link.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;
using eng::Links;
using eng::ReadStatus;

std::string slurp(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string why;
    EXPECT_EQ(eng::readRegularFile(path, 1 << 20, bytes, why, Links::Follow), ReadStatus::Ok) << path << ": " << why;
    return std::string(bytes.begin(), bytes.end());
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(ReadRegularFile, RefusesWhatIsNoFileOrTooLargeBeforeReadingIt) {
    testsupport::TempDir dir;
    dir.write("whole", "twelve bytes");
    dir.write("sparse", "");
    fs::resize_file(dir.file("sparse"), (uintmax_t{2} << 30));  // 2 GiB, no disk taken
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.file("endless"));
    fs::create_symlink(dir.file("whole"), dir.file("link"));
    fs::create_directory(dir.file("folder"));

    struct Case {
        const char* name;
        size_t limit;
        Links links;
        ReadStatus status;
        const char* why;  // part of the reason
    } cases[] = {
        {"whole", 12, Links::Follow, ReadStatus::Ok, ""},
        {"whole", 11, Links::Follow, ReadStatus::Refused, "12 bytes, more than the 11"},
        {"sparse", 1 << 20, Links::Follow, ReadStatus::Refused, "2147483648 bytes, more than the 1048576"},
        {"fifo", 1 << 20, Links::Follow, ReadStatus::Refused, "a FIFO, not a regular file"},
        {"endless", 1 << 20, Links::Follow, ReadStatus::Refused, "a character device, not a regular file"},
        {"endless", 1 << 20, Links::Refuse, ReadStatus::Refused, "a link"},
        {"link", 1 << 20, Links::Follow, ReadStatus::Ok, ""},
        {"link", 1 << 20, Links::Refuse, ReadStatus::Refused, "a link"},
        {"folder", 1 << 20, Links::Follow, ReadStatus::Refused, "a folder, not a regular file"},
        {"missing", 1 << 20, Links::Follow, ReadStatus::Missing, "No such file"},
        {"whole/below", 1 << 20, Links::Follow, ReadStatus::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == Links::Refuse ? " (no links)" : ""));
        std::vector<uint8_t> bytes{1, 2, 3};
        std::string why;
        EXPECT_EQ(eng::readRegularFile(dir.file(c.name), c.limit, bytes, why, c.links), c.status);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        if (c.status == ReadStatus::Ok)
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "twelve bytes");
        else
            EXPECT_TRUE(bytes.empty());
    }
    // Nothing held the FIFO open: a writer still finds no reader.
    int fd = ::open(dir.file("fifo").c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(errno, ENXIO);
}

TEST(AtomicWrite, ReplacesTheFileWholeWithFixedPermissionsWhateverTheUmask) {
    testsupport::TempDir dir;
    for (mode_t umask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(umask);
        const mode_t old = ::umask(umask);
        std::string why;
        const std::string text = "new contents " + std::to_string(umask);
        const bool ok = eng::writeFileAtomically(dir.file("picture.png"), text.data(), text.size(), why);
        ::umask(old);
        ASSERT_TRUE(ok) << why;
        EXPECT_EQ(slurp(dir.file("picture.png")), text);
        EXPECT_EQ(modeOf(dir.file("picture.png")), 0644u);
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"picture.png"});
}

// Links in the target's place or at the names a temporary might take are
// never written through: the target's link is replaced by the file itself,
// and a planted temporary name is passed over.
TEST(AtomicWrite, NeverWritesThroughALink) {
    testsupport::TempDir dir, elsewhere;
    elsewhere.write("victim", "not the game's");
    ::chmod(elsewhere.file("victim").c_str(), 0600);
    fs::create_symlink(elsewhere.file("victim"), dir.file("picture.png"));
    // The names of this process's next temporaries ("<name>.<pid>-<n>.tmp").
    std::string why;
    unsigned next = 0;
    {
        eng::AtomicFile probe;
        ASSERT_TRUE(probe.create(dir.file("picture.png"), why)) << why;
        const std::string t = probe.temporaryPath();
        next = static_cast<unsigned>(std::stoul(t.substr(t.rfind('-') + 1))) + 1;
    }
    for (unsigned n = next; n < next + 30; ++n)
        fs::create_symlink(elsewhere.file("victim"),
                           dir.file("picture.png." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp"));
    ASSERT_TRUE(eng::writeFileAtomically(dir.file("picture.png"), "ours", 4, why)) << why;
    EXPECT_EQ(slurp(elsewhere.file("victim")), "not the game's");
    EXPECT_EQ(modeOf(elsewhere.file("victim")), 0600u);
    EXPECT_FALSE(fs::is_symlink(dir.file("picture.png")));
    EXPECT_EQ(slurp(dir.file("picture.png")), "ours");
    // The planted links are left as they were, and no temporary of ours.
    EXPECT_EQ(namesIn(dir.path()).size(), 31u);
}

// Each failure removes its temporary and keeps what was there.
TEST(AtomicWrite, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    testsupport::TempDir dir;
    dir.write("settings", "old");
    fs::create_directory(dir.file("a folder"));
    const std::string big(256 * 1024, 'x');
    std::string why;

    // A folder in the target's place.
    EXPECT_FALSE(eng::writeFileAtomically(dir.file("a folder"), "x", 1, why));
    EXPECT_FALSE(why.empty());
    // A folder that cannot be made (a file on its path).
    EXPECT_FALSE(eng::writeFileAtomically(dir.file("settings/below"), "x", 1, why));
    EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;

    // A file-size limit, with the signal as a process that ignores it has it
    // (the program does): in a child, so that the limit stays there.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        std::string childWhy;
        const bool ok = eng::writeFileAtomically(dir.file("settings"), big.data(), big.size(), childWhy);
        ::_exit(!ok && childWhy.find("too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    EXPECT_EQ(slurp(dir.file("settings")), "old");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a folder", "settings"}));
}

TEST(AtomicWrite, ANewNameIsNeverOneThatIsTaken) {
    testsupport::TempDir dir;
    dir.write("taken.png", "someone's");
    eng::AtomicFile f;
    std::string why;
    ASSERT_TRUE(f.create(dir.file("stem.png"), why) && f.write("mine", 4, why) && f.close(true, why)) << why;
    int err = 0;
    EXPECT_FALSE(f.commitAsNew(dir.file("taken.png"), why, err));
    EXPECT_EQ(err, EEXIST);
    ASSERT_TRUE(f.commitAsNew(dir.file("free.png"), why, err)) << why;
    EXPECT_EQ(slurp(dir.file("taken.png")), "someone's");
    EXPECT_EQ(slurp(dir.file("free.png")), "mine");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"free.png", "taken.png"}));
}

TEST(StaleTemporaries, OnlyThoseOfRunsThatAreGone) {
    testsupport::TempDir dir;
    // A pid no process has (beyond the largest the kernel gives).
    const std::string gone = "4194305";
    const std::string mine = std::to_string(::getpid());
    for (const std::string& n : std::vector<std::string>{"Image_Save.png." + gone + "-1.tmp",
                                                         "Image_Save.png." + mine + "-1.tmp", "Image_Save.png.1-1.tmp",
                                                         "Other.png." + gone + "-1.tmp", "Image_Save.png"})
        dir.write(n, "x");
    testsupport::TempDir elsewhere;
    elsewhere.write("victim", "kept");
    fs::create_symlink(elsewhere.file("victim"), dir.file("Image_Save.png." + gone + "-2.tmp"));
    eng::removeStaleTemporaries(dir.file("Image_Save.png"));
    // pid 1 runs; ours runs; another file's are not ours to take.
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"Image_Save.png", "Image_Save.png.1-1.tmp", "Image_Save.png." + mine + "-1.tmp",
                                        "Other.png." + gone + "-1.tmp"}));
    EXPECT_EQ(slurp(elsewhere.file("victim")), "kept");
}

TEST(MakeFolders, NotWritableByOthersWhateverTheUmask) {
    testsupport::TempDir dir;
    const mode_t old = ::umask(0);
    std::string why;
    const bool ok = eng::makeFolders(dir.file("data/Pictures"), why);
    ::umask(old);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(modeOf(dir.file("data")), 0755u);
    EXPECT_EQ(modeOf(dir.file("data/Pictures")), 0755u);
    EXPECT_TRUE(eng::makeFolders(dir.file("data"), why));
    dir.write("plain", "x");
    EXPECT_FALSE(eng::makeFolders(dir.file("plain/below"), why));
}
