#pragma once
// The host as the desktop program plays it. Every call goes to the log (the
// bridge traces it as well). The share sheet saves the picture the game hands
// it (else "Image_Save.png" from the data directory) as a new, timestamped
// file in the user's pictures folder;
// the main screen's back key ("getInstance") ends the program, as the back key
// ends an app; adverts, the more-games button and the home-screen popup do
// nothing. Message boxes are SDL message boxes (headless runs: none, only the
// trace).
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/Host.h"

namespace bridge {

class DesktopHost : public Host {
public:
    // `quit` ends the program's frame loop; by default the director is told
    // to end after the current frame.
    explicit DesktopHost(std::function<void()> quit = {});

    void callStatic(const HostCall& call) override;
    void showMessageBox(const std::string& title, const std::string& text) override;
    std::string deviceLanguage() override;

    // Where shared pictures go. Default: the XDG pictures folder
    // ($XDG_PICTURES_DIR, then user-dirs.dirs, then ~/Pictures); in headless
    // runs "Pictures" in the data directory, so scripted runs leave the
    // user's folders alone.
    void setPicturesDir(std::string dir) { picturesDir_ = std::move(dir); }
    std::string picturesDir() const;

    // Copies the share picture; returns the new file's path ("" on failure).
    std::string sharePicture(const std::string& source);
    // Saves these bytes as a new picture there; the same.
    std::string savePicture(const std::vector<uint8_t>& png);

private:
    std::function<void()> quit_;
    std::string picturesDir_;
};

}  // namespace bridge
