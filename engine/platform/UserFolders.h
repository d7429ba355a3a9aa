#pragma once
// The user's own folders on a desktop, as the XDG base-directory and
// user-dirs rules name them, found the same way whatever the environment
// holds: a variable that is unset, empty or relative is ignored (the rules
// say a relative path is invalid), a home that is no folder is not the
// user's home, and a folder that cannot be made gives way to the next one
// (with a log line), ending with the home the password database gives the
// account. Never the current folder: a program started from anywhere would
// leave its files there.
#include <string>

namespace eng {

// What the folders are found from: the environment's variables (empty when
// unset) and the account's home in the password database.
struct FolderEnvironment {
    std::string home;         // $HOME
    std::string dataHome;     // $XDG_DATA_HOME
    std::string configHome;   // $XDG_CONFIG_HOME
    std::string picturesDir;  // $XDG_PICTURES_DIR
    std::string accountHome;  // the password database's home of the user running the program

    static FolderEnvironment ofProcess();
};

// $HOME when it is an absolute path to a folder, else the account's home
// (empty when there is neither).
std::string userHome(const FolderEnvironment& env);

// The per-user data folder of `app`, made (0755 at most) and with a
// trailing slash: $XDG_DATA_HOME/app, else <home>/.local/share/app, else the
// account's ~/.local/share/app; each one that cannot be made is logged and
// the next one tried. With none to be made at all, a private temporary
// folder (logged: nothing stored there outlives the run).
std::string userDataFolder(const FolderEnvironment& env, const std::string& app);

// The user's pictures folder: $XDG_PICTURES_DIR, else XDG_PICTURES_DIR of
// user-dirs.dirs (in $XDG_CONFIG_HOME or <home>/.config; "$HOME" in it is the
// home above), else <home>/Pictures. Relative values are ignored; empty when
// there is no home at all.
std::string userPicturesFolder(const FolderEnvironment& env);

}  // namespace eng
