#pragma once
// The game's one-way bridge to the host application. Each operation calls a
// static method of the host (see Host.h); results are ignored, and a method
// the host does not have does nothing. Game thread. Every call is traced as a
// "host" event.
#include <cstdint>
#include <memory>
#include <vector>

class demoClass {
public:
    static void ZORQPromotion_ShowMoreButton();              // "showMore"
    static void ZORQPromotion_HideMoreButton();              // "hideMore"
    static void ZORQPromotion_ShowHomeScreenPopup(bool on);  // "mainScreenTrue" / "mainScreenFalse"
    static void My_LanguageCodeIs(int languageId);           // "call_multilang" with the index as text
    static void Open_Share_Sheet();                          // "SaveImageAndroidJNI" with "Image_Save.png"
    // The same, with the bytes the game saved there, for hosts that take
    // them (see HostCall::file).
    static void Open_Share_Sheet(std::shared_ptr<const std::vector<uint8_t>> picture);
    static void ShowFullScreenAd();                          // "showInterstitialAd"
    static void MainScreen_BackKey();                        // "getInstance": the host's back key
};
