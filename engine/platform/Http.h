#pragma once
// HTTP client (libcurl). A request is sent on a worker thread; its response
// is delivered on the game's thread, inside the frame loop (through the main
// thread queue). The request keeps its completion target alive until the
// completion has run, so a scene that ends before the answer comes is safe.
//
// Connect timeout 5 s, total 15 s. One worker thread runs every transfer
// (at most kMaxTransfers at once) through libcurl's multi interface; it waits
// in a poll that send() and shutdown() wake. shutdown() aborts whatever is in
// flight and joins the worker, so it returns at once however a server
// behaves, and nothing of libcurl or its TLS library runs once the program's
// exit handlers start tearing them down.
//
// Bounds: a reply body past kMaxReplyBytes aborts its transfer (the response
// reports the failure, with the status if one came); at most kMaxWaiting
// requests wait for a transfer slot, and a send beyond that drops the oldest
// waiting one (logged once per process; its completion never runs).
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { Get, Post, Put, Delete };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    void setRequestType(Type t) { type_ = t; }
    Type requestType() const { return type_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& tag() const { return tag_; }
    void setRequestData(std::string body) { body_ = std::move(body); }
    const std::string& requestData() const { return body_; }
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& headers() const { return headers_; }

    // `target` is retained until the completion has run (or the client shuts down).
    void setResponseCallback(Ref* target, Callback cb) {
        target_ = RefPtr<Ref>(target);
        callback_ = std::move(cb);
    }
    template <class T>
    void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        setResponseCallback(static_cast<Ref*>(target),
                            [target, method](HttpClient* c, HttpResponse* r) { (target->*method)(c, r); });
    }
    Ref* target() const { return target_.get(); }
    const Callback& callback() const { return callback_; }

    static const char* methodName(Type t);

private:
    Type type_ = Type::Get;
    std::string url_;
    std::string tag_;
    std::string body_;
    std::vector<std::string> headers_;
    RefPtr<Ref> target_;
    Callback callback_;
};

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : request_(request) {}
    HttpRequest* getHttpRequest() const { return request_.get(); }
    // The transfer finished and the server answered with a 2xx status.
    bool isSucceed() const { return succeed_; }
    long getResponseCode() const { return code_; }  // 0 when no answer came
    const std::vector<char>& getResponseData() const { return body_; }
    const std::string& getErrorBuffer() const { return error_; }

private:
    friend class HttpClient;
    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    long code_ = 0;
    std::vector<char> body_;
    std::string error_;
};

class HttpClient {
public:
    static constexpr size_t kMaxTransfers = 4;
    static constexpr size_t kMaxWaiting = 64;
    static constexpr size_t kMaxReplyBytes = 1 << 20;

    static HttpClient& instance();
    // Sends `request` (retained until its completion has run). Game thread.
    void send(HttpRequest* request);

    // Timeouts in seconds for later requests (defaults 5 and 15).
    void setTimeouts(double connectSeconds, double totalSeconds);
    double connectTimeout() const { return connectTimeout_; }
    double totalTimeout() const { return totalTimeout_; }
    // Requests sent whose completion has not run yet.
    size_t pendingCount() const { return pending_.size(); }

    // Waits up to `seconds` until every request sent has been answered or has
    // failed (a quitting program lets its last hits go out; their completions
    // do not run). Returns whether none was left. Game thread.
    bool settle(double seconds);
    // Aborts every request in flight and joins the worker (their completions
    // never run) and releases them. Later sends work again. Game thread.
    void shutdown();
    // At program exit (also run by the client's static destructor): aborts
    // and joins like shutdown(), then cleans libcurl up; the requests are not
    // released, so no completion target is destroyed while the program's
    // statics are being torn down. Later sends are dropped.
    void abandonAtExit();

    struct Shared;  // state shared with the workers

private:
    HttpClient();
    ~HttpClient();
    void deliver(uint64_t id, long code, bool transferOk, std::vector<char> body, std::string error);
    void stopWorker();

    std::unique_ptr<Shared> shared_;
    bool exited_ = false;
    std::map<uint64_t, RefPtr<HttpRequest>> pending_;
    uint64_t lastId_ = 0;
    double connectTimeout_ = 5;
    double totalTimeout_ = 15;
};

}  // namespace eng
