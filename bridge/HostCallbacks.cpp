/*
 * Brings the host's callbacks into the game: advert events are passed to the game's thread, while
 * the squeeze and share callbacks are handled on the calling thread.
 */
#include "bridge/HostCallbacks.h"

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
void adverts(const char* message, bool available) {
    // Copied, then captured by value, because the task may run after this function has returned.
    std::string text = message;
    eng::runOnMainThread([text, available] {
        showMessage(text, text);
        eng::Settings& s = eng::Settings::instance();
        // The same key text as kIsAdColonyAdAvailable in app/StoredKeys.h; the two must stay
        // equal.
        s.setBool("isAdColonyAdAvailable", available);
        s.flush();
    });
}
}  // namespace

void showMessage(std::string_view title, std::string_view text) {
    eng::traceEvent("message", eng::JsonObject().str("title", title).str("text", text));
    host().showMessageBox(std::string(title), std::string(text));
}

void onScaleMyView(std::string_view text) { squeeze::receiveScaleMyView(text); }

void onAdColonyAdAvailable() { adverts("AdColony ad Available", true); }

void onAdColonyVideoShown() { adverts("AdColony Video Compelte", false); }

void onSaveShareCallback() { eng::logLine("Sharing Done"); }

}  // namespace bridge
