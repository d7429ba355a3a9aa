#pragma once
// The host reached through JNI: each call looks up the static Java method by
// class, name and signature and calls it; every local reference is released
// and a pending exception (failed lookup, or the method threw) is cleared.
#include "bridge/Host.h"

namespace bridge {

class JniHost : public Host {
public:
    void callStatic(const HostCall& call) override;
    // org.eng.EngineActivity.showMessageBox(String title, String text)
    void showMessageBox(const std::string& title, const std::string& text) override;
    // org.eng.EngineActivity.getCurrentLanguage(): the locale's language code ("en" if unavailable)
    std::string deviceLanguage() override;
};

}  // namespace bridge
