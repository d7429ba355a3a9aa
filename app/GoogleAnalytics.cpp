/*
 * Reports a shown screen as one HTTP GET and logs the answer. A scene id is first turned into a
 * screen name; post() then makes a node, hangs it on the parent and has it send the hit. The
 * address is put together from the host options or their defaults at each send, so a changed
 * option counts from the next hit. The node is also the target of the completion callback.
 */
#include "app/GoogleAnalytics.h"

#include <cstdio>
#include <string>

#include "app/ActivityChain.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Platform.h"
#include "engine/platform/Http.h"
#include "engine/scene/Director.h"

namespace analytics {

namespace {

// The menus' screen names (the activities' are in their chain, app/ActivityChain.h);
// the splash posts no hit.
struct ScreenNameRow {
    SceneId scene;
    const char* name;
};
// The null name for the splash gives the same result as having no row.
constexpr ScreenNameRow kScreenNames[] = {
    {SceneId::Splash, nullptr},
    {SceneId::Main, "DZDU_mainScreen"},
    {SceneId::ActivitySelection, "DZDU_levelScreen"},
    {SceneId::CharacterSelection, "DZDU_characterSelection"},
};

std::string option(const char* name) {
    const auto& opts = eng::platform().options;
    auto it = opts.find(name);
    return it == opts.end() ? std::string() : it->second;
}
}  // namespace

// Activities are looked up first, then the menus. A null result means either a row without a name
// or a scene in neither table.
const char* screenName(SceneId scene) {
    if (const ActivityScene* activity = activityScene(scene)) return activity->screenName;
    for (const ScreenNameRow& row : kScreenNames)
        if (row.scene == scene) return row.name;
    return nullptr;
}

// An empty option counts as unset and gives the default. The switch-off word is compared before
// the slashes are cut, so it must match exactly. All trailing slashes go, because buildUrl adds
// its own before "collect".
std::string endpoint() {
    std::string e = option("analytics-endpoint");
    if (e.empty()) e = kDefaultEndpoint;
    if (e == kNoEndpoint) return std::string();
    while (!e.empty() && e.back() == '/') e.pop_back();
    return e;
}

std::string trackingId() {
    std::string id = option("analytics-tracking-id");
    return id.empty() ? std::string(kDefaultTrackingId) : id;
}

// Nothing is escaped here, so a caller must pass values that are already fit for a URL. A 1024 by
// 768 window gives sr=1024x768, and the client id is the app name followed directly by the
// tracking id.
std::string buildQuery(const std::string& screenName, int width, int height, const std::string& tid) {
    const std::string screenSize = std::to_string(width) + "x" + std::to_string(height);
    const std::string clientId = std::string(kAppName) + tid;
    return "v=1&ul=en-us&t=appview&sr=" + screenSize + "&an=" + kAppName + "&a=448166238&tid=" + tid +
           "&aid=" + kAppId + "&cid=" + clientId + "&_u=.sB&av=" + kAppVersion + "&_v=ma1b3&cd=" +
           screenName + "&qt=2500&z=185";
}

std::string buildUrl(const std::string& base, const std::string& query) { return base + "/collect?" + query; }

}  // namespace analytics

GoogleAnalytics::GoogleAnalytics() {
    init();
    setTouchEnabled(true);
}

// A null name is sent as an empty cd value, not skipped. The window size is cut to whole numbers.
void GoogleAnalytics::call_google_analytics(const char* screenName) {
    const std::string base = analytics::endpoint();
    if (base.empty()) return;  // hits are off: nothing sent, nothing logged
    const eng::Size win = eng::Director::instance().getWinSize();
    const std::string query = analytics::buildQuery(screenName ? screenName : "", static_cast<int>(win.width),
                                                    static_cast<int>(win.height), analytics::trackingId());
    auto* request = new eng::HttpRequest();
    request->setUrl(analytics::buildUrl(base, query));
    request->setRequestType(eng::HttpRequest::Type::Get);
    request->setTag(analytics::kRequestTag);
    request->setResponseCallback(this, &GoogleAnalytics::onHttpRequestCompleted);
    eng::HttpClient::instance().send(request);
    // Gives up the reference that came with new; the client keeps the request until it is
    // answered.
    request->release();
}

// The tag and status are logged for every response, but the body is written out only when the
// response succeeded.
void GoogleAnalytics::onHttpRequestCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    if (!response) return;
    eng::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->tag() : std::string();
    if (!tag.empty()) eng::log("%s completed", tag.c_str());

    const int status = static_cast<int>(response->getResponseCode());
    eng::log("response code: %d", status);
    char statusText[64];
    // The buffer bounds the text: a long tag is cut off, not overrun.
    std::snprintf(statusText, sizeof statusText, "HTTP Status Code: %d, tag = %s", status, tag.c_str());
    eng::log("response code: %s", statusText);
    if (status == 200) eng::log("Success. Thank You");

    if (!response->isSucceed()) {
        eng::log("response failed");
        eng::log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    const auto& body = response->getResponseData();
    // The raw body goes to standard output, unless the event trace is being
    // written there: then to standard error, so the trace stays readable.
    FILE* out = eng::Trace::instance().onStandardOutput() ? stderr : stdout;
    std::fputs("Http Test, dump data: ", out);
    // Written by length, since the body need not end in a zero byte and may contain some.
    if (!body.empty()) std::fwrite(body.data(), 1, body.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

// The reference from new is dropped at once when a parent holds the node. Without a parent it is
// autoreleased, so a caller who wants to keep the returned node must retain it.
GoogleAnalytics* GoogleAnalytics::post(eng::Node* parent, const char* screenName) {
    auto* node = new GoogleAnalytics();
    if (parent) parent->addChild(node);
    node->call_google_analytics(screenName);
    // The parent holds it now (and the request until its answer comes).
    if (parent)
        node->release();
    else
        node->autorelease();
    return node;
}
