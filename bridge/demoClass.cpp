/*
 * Turns each of the game's requests to the host into a static method call described by class, name
 * and signature. All of them go through callHost, which keeps no state, traces the request and
 * hands it to the host in use.
 */
#include "bridge/demoClass.h"

#include <optional>
#include <string>

#include "bridge/Host.h"
#include "engine/core/Json.h"
#include "engine/core/Trace.h"

namespace {

void callHost(const char* cls, const char* method, const char* signature,
              std::optional<std::string> arg = std::nullopt,
              std::shared_ptr<const std::vector<uint8_t>> file = nullptr) {
    eng::JsonObject ev;
    ev.str("call", method);
    if (arg) ev.str("arg", *arg);
    eng::traceEvent("host", ev);
    // Comes after the trace, which still needs arg before it is moved away. The shared pointer
    // from host() lives until the call returns, even if setHost replaces the host meanwhile.
    bridge::host()->callStatic(bridge::HostCall{cls, method, signature, std::move(arg), std::move(file)});
}

}  // namespace

void demoClass::ZORQPromotion_ShowMoreButton() {
    callHost(bridge::kMainActivityClass, "showMore", bridge::kMainActivityGetter);
}

void demoClass::ZORQPromotion_HideMoreButton() {
    callHost(bridge::kMainActivityClass, "hideMore", bridge::kMainActivityGetter);
}

void demoClass::ZORQPromotion_ShowHomeScreenPopup(bool on) {
    callHost(bridge::kMainActivityClass, on ? "mainScreenTrue" : "mainScreenFalse", bridge::kMainActivityGetter);
}

void demoClass::My_LanguageCodeIs(int languageId) {
    // The Java method takes a string, so id 10 travels as "10".
    callHost(bridge::kMainActivityClass, "call_multilang", "(Ljava/lang/String;)V", std::to_string(languageId));
}

// With no bytes, a host has to read the picture from the file by its name.
void demoClass::Open_Share_Sheet() { Open_Share_Sheet(nullptr); }

void demoClass::Open_Share_Sheet(std::shared_ptr<const std::vector<uint8_t>> picture) {
    callHost(bridge::kAndroidJniClass, "SaveImageAndroidJNI", "(Ljava/lang/String;)V", std::string("Image_Save.png"),
             std::move(picture));
}

void demoClass::ShowFullScreenAd() { callHost(bridge::kEngineActivityClass, "showInterstitialAd", "()V"); }

void demoClass::MainScreen_BackKey() {
    // The returned activity is ignored; the desktop host takes this call as the request to quit.
    callHost(bridge::kMainActivityClass, "getInstance", bridge::kMainActivityGetter);
}
