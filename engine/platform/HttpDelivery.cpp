// What the two HTTP backends share (libcurl's worker in Http.cpp, the
// browser's fetch in Http_web.cpp): the method names, the timeouts, and the
// delivery of an answer to its request's completion on the game's thread.
#include "engine/core/Log.h"
#include "engine/platform/Http.h"

namespace eng {

const char* HttpRequest::methodName(Type t) {
    switch (t) {
    case Type::Get: return "GET";
    case Type::Post: return "POST";
    case Type::Put: return "PUT";
    case Type::Delete: return "DELETE";
    }
    return "GET";
}

void HttpClient::setTimeouts(double connectSeconds, double totalSeconds) {
    connectTimeout_ = connectSeconds;
    totalTimeout_ = totalSeconds;
}

void HttpClient::deliver(uint64_t id, long code, bool transferOk, std::vector<char> body, std::string error) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;  // abandoned by shutdown()
    RefPtr<HttpRequest> request = std::move(it->second);
    pending_.erase(it);

    auto* response = new HttpResponse(request.get());
    response->code_ = code;
    response->succeed_ = transferOk && code >= 200 && code < 300;
    response->body_ = std::move(body);
    response->error_ = std::move(error);
    if (transferOk && !response->succeed_ && response->error_.empty())
        response->error_ = "HTTP status " + std::to_string(code);
#ifdef __EMSCRIPTEN__
    // In a page each failed request is logged as well.
    if (!response->succeed_) log("HTTP %s: %s", request->url().c_str(), response->error_.c_str());
#endif
    if (request->callback()) request->callback()(this, response);
    response->release();
    // `request` (and with it the target) is released here.
}

}  // namespace eng
