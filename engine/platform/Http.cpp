#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Trace.h"

namespace eng {

namespace {
constexpr int kMaxWorkers = 4;

// Everything a worker needs, copied out of the request: workers never touch
// reference-counted objects (their counts belong to the game's thread).
struct Job {
    uint64_t id = 0;
    std::string method;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    long connectMs = 5000;
    long totalMs = 15000;
};

struct Result {
    long code = 0;
    bool transferOk = false;
    std::vector<char> body;
    std::string error;
};
}  // namespace

// One generation of workers. shutdown() closes it and starts a fresh one, so
// an abandoned worker that wakes up later finds its generation closed and
// drops its result.
struct HttpClient::Shared {
    std::mutex mu;
    std::deque<Job> queue;
    int workers = 0;
    std::atomic<bool> closed{false};

    static void deliver(uint64_t id, Result r) {
        HttpClient::instance().deliver(id, r.code, r.transferOk, std::move(r.body), std::move(r.error));
    }
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::vector<char>*>(user);
    out->insert(out->end(), data, data + size * count);
    return size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero aborts the transfer: an abandoned request stops soon after.
    return static_cast<HttpClient::Shared*>(user)->closed.load() ? 1 : 0;
}

Result perform(const Job& job, HttpClient::Shared* shared) {
    Result r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const std::string& h : job.headers) headers = curl_slist_append(headers, h.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.totalMs);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, shared);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (job.method == "POST" || job.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    }
    if (job.method != "GET" && job.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, job.method.c_str());

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.code);
    if (rc == CURLE_OK) {
        r.transferOk = true;
    } else {
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return r;
}

void workerLoop(std::shared_ptr<HttpClient::Shared> shared) {
    for (;;) {
        Job job;
        {
            std::lock_guard lock(shared->mu);
            if (shared->queue.empty() || shared->closed) {
                --shared->workers;
                return;
            }
            job = std::move(shared->queue.front());
            shared->queue.pop_front();
        }
        Result r = perform(job, shared.get());
        // Posting under the lock: once shutdown() has taken it and set
        // `closed`, nothing of this generation reaches the game any more.
        std::lock_guard lock(shared->mu);
        if (shared->closed) continue;
        uint64_t id = job.id;
        runOnMainThread([id, r = std::move(r)]() mutable { HttpClient::Shared::deliver(id, std::move(r)); });
    }
}

}  // namespace

const char* HttpRequest::methodName(Type t) {
    switch (t) {
    case Type::Get: return "GET";
    case Type::Post: return "POST";
    case Type::Put: return "PUT";
    case Type::Delete: return "DELETE";
    }
    return "GET";
}

HttpClient& HttpClient::instance() {
    // The queue outlives the client: it is constructed first.
    MainThreadQueue::instance();
    static HttpClient c;
    return c;
}

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) { curl_global_init(CURL_GLOBAL_DEFAULT); }

// No curl_global_cleanup(): an abandoned worker may still be inside curl.
HttpClient::~HttpClient() { abandonAtExit(); }

void HttpClient::setTimeouts(double connectSeconds, double totalSeconds) {
    connectTimeout_ = connectSeconds;
    totalTimeout_ = totalSeconds;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    const char* method = HttpRequest::methodName(request->requestType());
    traceEvent("http", JsonObject().str("method", method).str("url", request->url()));

    Job job;
    job.id = ++lastId_;
    job.method = method;
    job.url = request->url();
    job.body = request->requestData();
    job.headers = request->headers();
    job.connectMs = static_cast<long>(connectTimeout_ * 1000);
    job.totalMs = static_cast<long>(totalTimeout_ * 1000);
    pending_.emplace(job.id, RefPtr<HttpRequest>(request));

    std::lock_guard lock(shared_->mu);
    shared_->queue.push_back(std::move(job));
    if (shared_->workers < kMaxWorkers) {
        ++shared_->workers;
        std::thread(workerLoop, shared_).detach();
    }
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
    if (request->callback()) request->callback()(this, response);
    response->release();
    // `request` (and with it the target) is released here.
}

void HttpClient::shutdown() {
    {
        std::lock_guard lock(shared_->mu);
        shared_->closed = true;
        shared_->queue.clear();
    }
    shared_ = std::make_shared<Shared>();
    pending_.clear();
}

void HttpClient::abandonAtExit() {
    {
        std::lock_guard lock(shared_->mu);
        shared_->closed = true;
        shared_->queue.clear();
    }
    static auto* abandoned = new std::vector<RefPtr<HttpRequest>>();
    for (auto& [id, request] : pending_) abandoned->push_back(std::move(request));
    pending_.clear();
}

}  // namespace eng
