// Stored settings on a machine short of memory: a file that cannot be read
// for want of memory is not a broken one. It reads as defaults for the run,
// and no save replaces it (or keeps it aside): the player's choice is there
// at the next launch.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ServiceTestUtil.h"
#include "engine/platform/Memory.h"
#include "engine/platform/Settings.h"

namespace {

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

}  // namespace

TEST(SettingsShortOfMemory, TheFileIsLeftAsItIsAndReadAgainLater) {
    if (sanitized()) GTEST_SKIP() << "the sanitizers' shadow memory does not fit an address-space limit";
    svctest::TempDir dir;
    const std::string path = dir.file("Settings.plist");
    const std::string stored =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>IsLocalAppLanguage</key>\n\t<true/>\n\t<key>MyMultiLanguageID</key>\n\t<integer>5</integer>\n"
        "</dict>\n</plist>\n";
    dir.write("Settings.plist", stored);

    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Less room than the reserve kept for the GL driver: nothing is read.
        unsigned long long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        struct rlimit lim {};
        ::getrlimit(RLIMIT_AS, &lim);
        lim.rlim_cur = pages * ::sysconf(_SC_PAGESIZE) + eng::kMemoryReserve / 2;
        ::setrlimit(RLIMIT_AS, &lim);
        eng::Settings& s = eng::Settings::instance();
        s.setFilePath(path);
        const bool defaults = !s.getBool("IsLocalAppLanguage") && s.getInt("MyMultiLanguageID") == 0;
        s.setInt("MyMultiLanguageID", 9);
        const bool refused = !s.flush();
        ::_exit(defaults && refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    EXPECT_EQ(svctest::readFile(path), stored);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Settings.plist"});  // nothing kept aside, no temporary
    // With the memory there, the next launch reads the player's choice.
    eng::Settings& s = eng::Settings::instance();
    s.setFilePath(path);
    EXPECT_TRUE(s.getBool("IsLocalAppLanguage"));
    EXPECT_EQ(s.getInt("MyMultiLanguageID"), 5);
    s.setFilePath("");
}
