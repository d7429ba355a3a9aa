#include "bridge/HostCallbacks.h"

#include <mutex>
#include <optional>
#include <string>

#include "bridge/ViewSqueeze.h"
#include "bridge/Host.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Trace.h"
#include "engine/platform/Settings.h"

namespace bridge {

namespace {

constexpr const char* kAdvertReady = "AdColony ad Available";
constexpr const char* kAdvertShown = "AdColony Video Compelte";

// The advert state as the host last reported it, waiting for the game's
// thread. A paused game runs nothing posted to it, and a host may report a
// burst of changes meanwhile: only the latest counts, handled once.
struct AdvertNews {
    std::mutex mu;
    std::optional<bool> latest;
    bool posted = false;
};
AdvertNews& advertNews() {
    static AdvertNews news;
    return news;
}
// What the player was last told (game thread only).
std::optional<bool> g_advertShown;

void applyAdvertNews() {
    bool available;
    {
        AdvertNews& n = advertNews();
        std::lock_guard lock(n.mu);
        n.posted = false;
        if (!n.latest) return;
        available = *n.latest;
        n.latest.reset();
    }
    // One box for a real change of the state; a burst that ends where it
    // began tells the player nothing new.
    if (g_advertShown != available) {
        const char* text = available ? kAdvertReady : kAdvertShown;
        showMessage(text, text);
        g_advertShown = available;
    }
    eng::Settings& s = eng::Settings::instance();
    s.setBool("isAdColonyAdAvailable", available);
    s.flush();
}

void adverts(bool available) {
    AdvertNews& n = advertNews();
    {
        std::lock_guard lock(n.mu);
        n.latest = available;
        if (n.posted) return;  // the game's thread has not taken the last one yet
        n.posted = true;
    }
    eng::runOnMainThread(applyAdvertNews);
}

}  // namespace

void showMessage(std::string_view title, std::string_view text) {
    eng::traceEvent("message", eng::JsonObject().str("title", title).str("text", text));
    host()->showMessageBox(std::string(title), std::string(text));
}

void onScaleMyView(std::string_view text) { squeeze::receiveScaleMyView(text); }

void onAdColonyAdAvailable() { adverts(true); }

void onAdColonyVideoShown() { adverts(false); }

void onSaveShareCallback() { eng::logLine("Sharing Done"); }

}  // namespace bridge
