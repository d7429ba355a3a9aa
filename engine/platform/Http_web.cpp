// HTTP client in a page: the browser's fetch (through emscripten's fetch API)
// instead of libcurl and worker threads. The browser answers on the page's
// event loop; the answer is queued for the game's thread like the desktop
// worker's, so a completion still runs inside the frame loop and a request
// never holds a frame.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/core/Json.h"
#include "engine/core/MainThread.h"
#include "engine/core/Trace.h"
#include "engine/platform/Http.h"

namespace eng {

// A nested class may reach the client's delivery.
struct HttpClient::Shared {
    static void deliver(uint64_t id, long code, bool transferOk, std::vector<char> body, std::string error) {
        HttpClient::instance().deliver(id, code, transferOk, std::move(body), std::move(error));
    }
};

namespace {

// What one fetch owns until the browser answers: its header strings (the
// fetch keeps pointers to them) and the request's id.
struct InFlight {
    uint64_t id = 0;
    std::vector<std::string> headerText;
    std::vector<const char*> headerPtrs;
    std::string body;
};

void onDone(emscripten_fetch_t* fetch) {
    auto* f = static_cast<InFlight*>(fetch->userData);
    const uint64_t id = f->id;
    const long code = fetch->status;
    // A status of 0 is a transfer that never got an answer (no network, refused, blocked, timed out).
    const bool transferOk = code != 0;
    std::vector<char> body;
    if (fetch->data && fetch->numBytes > 0) body.assign(fetch->data, fetch->data + fetch->numBytes);
    std::string error;
    if (!transferOk) error = fetch->statusText[0] ? fetch->statusText : "no answer";
    emscripten_fetch_close(fetch);
    delete f;
    runOnMainThread([id, code, transferOk, body = std::move(body), error = std::move(error)]() mutable {
        HttpClient::Shared::deliver(id, code, transferOk, std::move(body), std::move(error));
    });
}

}  // namespace

HttpClient& HttpClient::instance() {
    MainThreadQueue::instance();  // outlives the client
    static HttpClient c;
    return c;
}

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() { abandonAtExit(); }

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    const char* method = HttpRequest::methodName(request->requestType());
    traceEvent("http", JsonObject().str("method", method).str("url", request->url()));

    auto* f = new InFlight();
    f->id = ++lastId_;
    pending_.emplace(f->id, RefPtr<HttpRequest>(request));
    // "Name: value" lines become the name/value pairs fetch wants.
    for (const std::string& h : request->headers()) {
        size_t colon = h.find(':');
        if (colon == std::string::npos) continue;
        size_t v = h.find_first_not_of(' ', colon + 1);
        f->headerText.push_back(h.substr(0, colon));
        f->headerText.push_back(v == std::string::npos ? std::string() : h.substr(v));
    }
    for (const std::string& s : f->headerText) f->headerPtrs.push_back(s.c_str());
    f->headerPtrs.push_back(nullptr);
    f->body = request->requestData();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method, sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(totalTimeout_ * 1000);
    attr.requestHeaders = f->headerPtrs.size() > 1 ? f->headerPtrs.data() : nullptr;
    if (!f->body.empty()) {
        attr.requestData = f->body.data();
        attr.requestDataSize = f->body.size();
    }
    attr.userData = f;
    attr.onsuccess = onDone;
    attr.onerror = onDone;
    emscripten_fetch(&attr, request->url().c_str());
}

// The browser's answers to abandoned requests still arrive; they find no
// pending entry and are dropped.
void HttpClient::shutdown() { pending_.clear(); }

void HttpClient::abandonAtExit() {
    static auto* abandoned = new std::vector<RefPtr<HttpRequest>>();
    for (auto& [id, request] : pending_) abandoned->push_back(std::move(request));
    pending_.clear();
}

}  // namespace eng
