#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Trace.h"

namespace eng {

namespace {

// Everything a transfer needs, copied out of the request: the worker never
// touches reference-counted objects (their counts belong to the game's thread).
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

// One transfer on the worker; its address is stable while curl holds it.
struct Transfer {
    Job job;
    Result result;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool tooLong = false;
    char errbuf[CURL_ERROR_SIZE] = {0};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->result.body.size() + n > HttpClient::kMaxReplyBytes) {
        t->tooLong = true;
        return 0;  // anything but n aborts the transfer
    }
    t->result.body.insert(t->result.body.end(), data, data + n);
    return n;
}

bool start(Transfer& t) {
    const Job& job = t.job;
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* curl = t.easy;
    for (const std::string& h : job.headers) t.headers = curl_slist_append(t.headers, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.totalMs);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, t.errbuf);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    if (t.headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, t.headers);
    if (job.method == "POST" || job.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    }
    if (job.method != "GET" && job.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, job.method.c_str());
    return true;
}

void finish(Transfer& t, CURLcode rc) {
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.result.code);
    if (rc == CURLE_OK) {
        t.result.transferOk = true;
    } else if (t.tooLong) {
        t.result.error = "reply longer than " + std::to_string(HttpClient::kMaxReplyBytes) + " bytes";
        t.result.body.clear();
    } else {
        t.result.error = t.errbuf[0] ? t.errbuf : curl_easy_strerror(rc);
    }
}

}  // namespace

// The worker and what the game's thread shares with it. `multi` lives as
// long as the worker: send() and stop wake its poll through it.
struct HttpClient::Shared {
    std::mutex mu;
    std::deque<Job> waiting;  // under mu
    size_t running = 0;       // transfers taken from `waiting` and not yet ended, under mu
    bool stop = false;        // under mu
    std::condition_variable settled;  // `waiting` and `running` both came to nothing
    CURLM* multi = nullptr;
    std::thread worker;

    Shared() : multi(curl_multi_init()) {}
    ~Shared() {
        if (worker.joinable()) {
            {
                std::lock_guard lock(mu);
                stop = true;
            }
            curl_multi_wakeup(multi);
            worker.join();
        }
        curl_multi_cleanup(multi);
    }

    void run() {
        std::list<Transfer> active;
        for (;;) {
            std::vector<Job> fresh;
            {
                std::lock_guard lock(mu);
                if (stop) break;
                while (!waiting.empty() && active.size() + fresh.size() < kMaxTransfers) {
                    fresh.push_back(std::move(waiting.front()));
                    waiting.pop_front();
                }
                running += fresh.size();
            }
            for (Job& job : fresh) {
                Transfer& t = active.emplace_back();
                t.job = std::move(job);
                if (start(t) && curl_multi_add_handle(multi, t.easy) == CURLM_OK) continue;
                t.result.error = "cannot start a transfer";
                post(t);
                active.pop_back();
                ended();
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            bool freed = false;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(),
                                       [e = m->easy_handle](const Transfer& t) { return t.easy == e; });
                if (it == active.end()) continue;
                CURLcode rc = m->data.result;  // `m` is invalid once the handle is removed
                curl_multi_remove_handle(multi, it->easy);
                finish(*it, rc);
                post(*it);
                active.erase(it);
                ended();
                freed = true;
            }
            if (freed) continue;  // a slot came free: start what waits first
            // Wakes for socket activity, curl's own timers, send() or stop.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Stopping: abort whatever is in flight, here on the worker.
        for (Transfer& t : active) curl_multi_remove_handle(multi, t.easy);
        active.clear();
    }

    void ended() {
        std::lock_guard lock(mu);
        --running;
        if (running == 0 && waiting.empty()) settled.notify_all();
    }

    // Hands the result to the game's thread; a request that shutdown()
    // abandoned meanwhile is no longer pending there, and deliver() drops it.
    static void post(Transfer& t) {
        uint64_t id = t.job.id;
        runOnMainThread([id, r = std::move(t.result)]() mutable {
            HttpClient::instance().deliver(id, r.code, r.transferOk, std::move(r.body), std::move(r.error));
        });
    }
};

HttpClient& HttpClient::instance() {
    // The queue outlives the client: it is constructed first.
    MainThreadQueue::instance();
    static HttpClient c;
    return c;
}

// curl_global_init registers the TLS library's own exit handlers; this
// static's destructor is registered after them and so runs first.
HttpClient::HttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() { abandonAtExit(); }

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    const char* method = HttpRequest::methodName(request->requestType());
    traceEvent("http", JsonObject().str("method", method).str("url", request->url()));
    if (exited_) return;

    Job job;
    job.id = ++lastId_;
    job.method = method;
    job.url = request->url();
    job.body = request->requestData();
    job.headers = request->headers();
    job.connectMs = static_cast<long>(connectTimeout_ * 1000);
    job.totalMs = static_cast<long>(totalTimeout_ * 1000);
    pending_.emplace(job.id, RefPtr<HttpRequest>(request));

    if (!shared_) shared_ = std::make_unique<Shared>();
    std::optional<uint64_t> dropped;
    {
        std::lock_guard lock(shared_->mu);
        shared_->waiting.push_back(std::move(job));
        if (shared_->waiting.size() > kMaxWaiting) {
            dropped = shared_->waiting.front().id;
            shared_->waiting.pop_front();
        }
    }
    if (!shared_->worker.joinable()) shared_->worker = std::thread([s = shared_.get()] { s->run(); });
    curl_multi_wakeup(shared_->multi);
    if (dropped) {
        pending_.erase(*dropped);
        static bool logged = false;
        if (!logged) log("http: more than %zu requests waiting, dropping the oldest", kMaxWaiting);
        logged = true;
    }
}

void HttpClient::stopWorker() { shared_.reset(); }

bool HttpClient::settle(double seconds) {
    if (!shared_ || !shared_->worker.joinable()) return true;
    Shared& s = *shared_;
    std::unique_lock lock(s.mu);
    return s.settled.wait_for(lock, std::chrono::duration<double>(std::max(seconds, 0.0)),
                              [&s] { return s.running == 0 && s.waiting.empty(); });
}

void HttpClient::shutdown() {
    stopWorker();
    pending_.clear();
}

void HttpClient::abandonAtExit() {
    if (exited_) return;
    stopWorker();
    static auto* abandoned = new std::vector<RefPtr<HttpRequest>>();
    for (auto& [id, request] : pending_) abandoned->push_back(std::move(request));
    pending_.clear();
    exited_ = true;
    curl_global_cleanup();
}

}  // namespace eng
