#pragma once
// The host as a page plays it. Every call goes to the browser's console (the
// bridge traces it as well). The share offers the saved picture through the
// browser's share sheet where it has one that takes files, otherwise as a
// download; adverts, the more-games button and the home-screen popup do
// nothing; the main screen's back key does nothing either (a page is left
// with the browser's own back). Message boxes go to the console.
#include <string>

#include "bridge/Host.h"

namespace bridge {

class WebHost : public Host {
public:
    void callStatic(const HostCall& call) override;
    void showMessageBox(const std::string& title, const std::string& text) override;
    std::string deviceLanguage() override;

    // Hands the picture at `path` (in the page's file system) to the page;
    // false when it cannot be read.
    static bool offerPicture(const std::string& path);
};

}  // namespace bridge
