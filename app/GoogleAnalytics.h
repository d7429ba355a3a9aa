#pragma once
// One "appview" hit per screen shown, in the form of the analytics service's
// Measurement Protocol (version 1), sent through the engine's HTTP client.
// Nothing waits for the answer; it is only logged.
//
// The collection endpoint (a whole base URL, scheme and host) and the
// tracking id are settings: the defaults below, overridden by the host
// options "analytics-endpoint" and "analytics-tracking-id". The endpoint
// "none" sends no hits at all (the browser build's default: a page names
// its own endpoint or gets none).
#include <string>

#include "app/SceneRouter.h"
#include "engine/scene/Layer.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng

namespace analytics {

inline constexpr const char* kDefaultEndpoint = "https://www.google-analytics.com";
inline constexpr const char* kDefaultTrackingId = "UA-44816623-1";
inline constexpr const char* kAppName = "Dazzle%20Duo";  // already URL-encoded
inline constexpr const char* kAppId = "com.bramblo.dazzleduo";
inline constexpr const char* kAppVersion = "1.0.2";
inline constexpr const char* kRequestTag = "POST test1";
inline constexpr const char* kNoEndpoint = "none";

// The screen name each scene's hit carries (the menus' from the table in
// GoogleAnalytics.cpp, the activities' from app/ActivityChain.h); null for a
// scene that posts none (the splash).
const char* screenName(SceneId scene);

// The endpoint in use (host option or default), without a trailing '/';
// empty when hits are off ("none").
std::string endpoint();
// The tracking id in use (host option or default).
std::string trackingId();

// The hit's query for a screen, in the service's fixed order; values go in as
// they are. `width` x `height` is the window size in points.
std::string buildQuery(const std::string& screenName, int width, int height, const std::string& trackingId);
// endpoint + "/collect?" + query.
std::string buildUrl(const std::string& endpoint, const std::string& query);

}  // namespace analytics

class GoogleAnalytics : public eng::Layer {
public:
    GoogleAnalytics();
    const char* className() const override { return "GoogleAnalytics"; }

    // Builds and sends the hit for `screenName`.
    void call_google_analytics(const char* screenName);
    // The HTTP client's completion (game thread): logs the answer.
    void onHttpRequestCompleted(eng::HttpClient* sender, eng::HttpResponse* response);

    // What every scene does: adds an analytics node to `parent` and posts
    // one hit for `screenName`. The node lives as the parent's child.
    static GoogleAnalytics* post(eng::Node* parent, const char* screenName);
    // The same with the scene's own screen name (analytics::screenName).
    static GoogleAnalytics* post(eng::Node* parent, SceneId scene) { return post(parent, analytics::screenName(scene)); }
};
