#pragma once
// What the host's native callbacks (the methods of its AndroidJNI class) do
// in the game. Each may be called on the host's own thread.
#include <string_view>

namespace bridge {

// ScaleMyView(String): the view squeeze (bridge/ViewSqueeze.h).
void onScaleMyView(std::string_view text);
// isAdColonyAdAvailable(): message box "AdColony ad Available"; stores
// "isAdColonyAdAvailable" = true and flushes. Both happen on the game's thread.
// AdColonyVideoShown(): message box "AdColony Video Compelte"; stores
// "isAdColonyAdAvailable" = false and flushes, on the game's thread.
// Callbacks that arrive before the game's thread runs again (a paused game)
// are merged: then one box if the state really changed (the latest one's),
// one write of the latest value.
void onAdColonyAdAvailable();
void onAdColonyVideoShown();
// saveShareCallback(): logs "Sharing Done".
void onSaveShareCallback();

// Shows a message box through the host and traces it as a "message" event.
// Game thread.
void showMessage(std::string_view title, std::string_view text);

}  // namespace bridge
