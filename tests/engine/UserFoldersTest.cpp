// The user's data and pictures folders from whatever the environment holds:
// a home or XDG folder that is a file, relative, unset; never the current folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LoggedLines.h"
#include "TempDir.h"
#include "engine/platform/UserFolders.h"

namespace {

namespace fs = std::filesystem;

// Runs the cases with the current folder an empty one of their own, to see
// that nothing is made there.
class CurrentFolder {
public:
    // dir_ is declared before old_, so the temporary folder exists before the old path is read and
    // the body moves into it.
    CurrentFolder() : old_(fs::current_path()) { fs::current_path(dir_.path()); }
    // Runs before dir_ is destroyed, so the process has already left that folder when its
    // destructor runs.
    ~CurrentFolder() { fs::current_path(old_); }
    bool empty() const { return fs::is_empty(dir_.path()); }

private:
    testsupport::TempDir dir_;
    fs::path old_;
};

// Counts lines, not occurrences: the comparison adds 0 or 1, so a line holding the part twice
// still counts once.
size_t linesWith(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

}  // namespace

TEST(UserFolders, TheDataFolderIsTheFirstThatCanBeMadeNeverTheCurrentOne) {
    testsupport::TempDir t;
    // Only paths so far. "data" is left unmade on purpose, so the first case shows that the call
    // creates it.
    const std::string home = t.file("home"), account = t.file("account"), file = t.file("a file");
    fs::create_directories(home);
    fs::create_directories(account);
    t.write("a file", "not a folder");
    CurrentFolder current;

    struct Case {
        const char* what;
        std::string home, dataHome, accountHome;
        std::string want;    // the folder, without its trailing slash
        const char* logged;  // part of the one line it logs, or null for none
    } cases[] = {
        {"the XDG folder", home, t.file("data"), account, t.file("data") + "/App", nullptr},
        {"the XDG default", home, "", account, home + "/.local/share/App", nullptr},
        {"XDG_DATA_HOME a file", home, file, account, home + "/.local/share/App", "cannot make the data folder"},
        {"XDG_DATA_HOME relative", home, "share", account, home + "/.local/share/App", "is not an absolute path"},
        {"HOME a file", file, "", account, account + "/.local/share/App", "cannot make the data folder"},
        {"HOME and XDG_DATA_HOME files", file, file, account, account + "/.local/share/App", "cannot make the data folder"},
        {"HOME unset", "", "", account, account + "/.local/share/App", nullptr},
        {"HOME relative", "home", "", account, account + "/.local/share/App", nullptr},
    };
    // The cases share one tree and run in order: the account's App folder is first wanted by "HOME
    // a file" and is already there for the later cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::FolderEnvironment env;
        env.home = c.home;
        env.dataHome = c.dataHome;
        env.accountHome = c.accountHome;
        std::string dir;
        // The lambda fills dir by reference, so the result and the log lines come from the same
        // single call.
        const auto lines = testsupport::logged([&] { dir = eng::userDataFolder(env, "App"); });
        EXPECT_EQ(dir, c.want + "/");
        EXPECT_TRUE(fs::is_directory(dir));
        // Each folder that cannot be made logs its own line. With home and dataHome both the file
        // that is 1 + 1 = 2, with HOME alone a file 1 + 0 = 1, and with logged null 0.
        EXPECT_EQ(linesWith(lines, "Folders:"), c.logged ? 1u + (c.home == file && c.dataHome == file) : 0u);
        if (c.logged) {
            // Comparing with lines.size() demands that every captured line carries the text, so an
            // unrelated extra line fails the case.
            EXPECT_EQ(linesWith(lines, c.logged), lines.size());
        }
    }
    // Nowhere of the user's at all: a folder of the run's own, still not the current one.
    eng::FolderEnvironment nowhere;
    // Both homes are a regular file, so no folder can be made below either of them.
    nowhere.home = file;
    nowhere.accountHome = file;
    std::string dir;
    const auto lines = testsupport::logged([&] { dir = eng::userDataFolder(nowhere, "App"); });
    // Stops here on an empty result, since front() needs at least one character.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(linesWith(lines, "which nothing reads again"), 1u);
    // The test did not choose this folder, so it deletes it by hand.
    fs::remove_all(dir);

    // One check covers all the calls above: "share" or "home" taken as relative to the current
    // folder would have left an entry here.
    EXPECT_TRUE(current.empty());
}

TEST(UserFolders, PicturesComeFromTheSameHomeAndAbsolutePathsOnly) {
    testsupport::TempDir t;
    const std::string home = t.file("home"), account = t.file("account"), config = t.file("config");
    fs::create_directories(home + "/.config");
    fs::create_directories(account);
    fs::create_directories(config);
    t.write("a file", "not a folder");
    // $HOME stands for the case's own home, so the expected picture folder is home + "/Bilder".
    t.write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // Read when configHome is empty. Its value is relative, so the answer falls through to home +
    // "/Pictures".
    t.write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"relative/Bilder\"\n");
    CurrentFolder current;

    struct Case {
        const char* what;
        std::string home, configHome, picturesDir, accountHome;
        std::string want;
        // Counts only the "ignored" wording: a relative picturesDir gives 1, while a relative
        // configHome or a relative line in the file gives 0.
        size_t logged;  // lines naming a variable that was ignored
    } cases[] = {
        {"XDG_PICTURES_DIR", home, config, "/somewhere/Pictures", account, "/somewhere/Pictures", 0},
        {"from user-dirs.dirs", home, config, "", account, home + "/Bilder", 0},
        {"XDG_PICTURES_DIR relative", home, config, "Pictures", account, home + "/Bilder", 1},
        {"a relative line in user-dirs.dirs", home, "", "", account, home + "/Pictures", 0},
        {"XDG_CONFIG_HOME relative", home, "config", "", account, home + "/Pictures", 0},
        {"HOME a file", t.file("a file"), "", "Pictures", account, account + "/Pictures", 1},
        {"HOME unset", "", "", "", account, account + "/Pictures", 0},
        {"no home at all", "", "", "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::FolderEnvironment env;
        env.home = c.home;
        env.configHome = c.configHome;
        env.picturesDir = c.picturesDir;
        env.accountHome = c.accountHome;
        std::string dir;
        const auto lines = testsupport::logged([&] { dir = eng::userPicturesFolder(env); });
        // Unlike the data folder, the path has no trailing slash and need not exist:
        // /somewhere/Pictures is returned as given, and no home at all gives an empty string.
        EXPECT_EQ(dir, c.want);
        EXPECT_EQ(linesWith(lines, "is not an absolute path; ignored"), c.logged);
    }
    EXPECT_TRUE(current.empty());
}
