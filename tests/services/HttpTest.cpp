#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LocalHttpServer.h"
#include "ServiceTestUtil.h"
#include "engine/core/MainThread.h"
#include "engine/core/Ref.h"
#include "engine/platform/Http.h"

namespace {

using testsupport::LocalHttpServer;

// A port on 127.0.0.1 that nobody listens on: bound, then closed.
int refusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Completion target standing in for a scene's analytics node.
struct Target : eng::Ref {
    static inline int alive = 0;
    Target() { ++alive; }
    ~Target() override { --alive; }
    void onHttpRequestCompleted(eng::HttpClient*, eng::HttpResponse* r) {
        ++calls;
        code = r->getResponseCode();
        succeed = r->isSucceed();
        body.assign(r->getResponseData().begin(), r->getResponseData().end());
        error = r->getErrorBuffer();
        tag = r->getHttpRequest()->tag();
    }
    int calls = 0;
    long code = -1;
    bool succeed = false;
    std::string body, error, tag;
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { client().setTimeouts(5, 15); }
    void TearDown() override {
        client().shutdown();
        eng::MainThreadQueue::instance().runPending();
        client().setTimeouts(5, 15);
    }
    eng::HttpClient& client() { return eng::HttpClient::instance(); }

    // Sends a GET the way the analytics node does: the request holds the only
    // reference to the target, and the caller drops its own at once.
    Target* send(const std::string& url, const std::string& tag = "POST test1") {
        auto* target = new Target();
        auto* request = new eng::HttpRequest();
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback(target, &Target::onHttpRequestCompleted);
        target->release();  // the request now holds the only reference
        client().send(request);
        request->release();
        return target;
    }

    // Runs the frame loop's queue until the completion arrives (the target is
    // retained here so that it can be inspected afterwards).
    bool pump(Target* t) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (t->calls == 0) {
            eng::MainThreadQueue::instance().runPending();
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST(HttpDefaults, ConnectTimeoutFiveSecondsTotalFifteen) {
    EXPECT_EQ(eng::HttpClient::instance().connectTimeout(), 5);
    EXPECT_EQ(eng::HttpClient::instance().totalTimeout(), 15);
}

TEST_F(HttpTest, Status200DeliversBodyOnTheGameThread) {
    LocalHttpServer server(200, std::string("hello\0world", 11));
    svctest::TraceCapture trace;
    Target* t = send(server.url("/collect?v=1&cd=DZDU_mainScreen&qt=2500&z=185"));
    t->retain();
    // Nothing arrives until the game's thread runs its queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(t->calls, 0);
    ASSERT_TRUE(pump(t));
    EXPECT_EQ(t->calls, 1);
    EXPECT_EQ(t->code, 200);
    EXPECT_TRUE(t->succeed);
    EXPECT_EQ(t->body, std::string("hello\0world", 11));
    EXPECT_EQ(t->error, "");
    EXPECT_EQ(t->tag, "POST test1");
    EXPECT_EQ(server.requestLines(),
              std::vector<std::string>{"GET /collect?v=1&cd=DZDU_mainScreen&qt=2500&z=185 HTTP/1.1"});
    auto http = svctest::matching(trace.lines(), {"\"ev\":\"http\"", "\"method\":\"GET\""});
    ASSERT_EQ(http.size(), 1u);
    EXPECT_NE(http[0].find("\"url\":\"" + server.url("/collect?v=1&cd=DZDU_mainScreen&qt=2500&z=185") + "\""),
              std::string::npos);
    EXPECT_EQ(client().pendingCount(), 0u);
    t->release();
}

TEST_F(HttpTest, Status404IsAnAnswerThatDidNotSucceed) {
    LocalHttpServer server(404, "missing");
    Target* t = send(server.url("/nothing"));
    t->retain();
    ASSERT_TRUE(pump(t));
    EXPECT_EQ(t->code, 404);
    EXPECT_FALSE(t->succeed);
    EXPECT_EQ(t->body, "missing");
    EXPECT_NE(t->error.find("404"), std::string::npos);
    t->release();
}

TEST_F(HttpTest, RefusedConnectionReportsAnError) {
    Target* t = send("http://127.0.0.1:" + std::to_string(refusedPort()) + "/collect");
    t->retain();
    ASSERT_TRUE(pump(t));
    EXPECT_EQ(t->code, 0);
    EXPECT_FALSE(t->succeed);
    EXPECT_FALSE(t->error.empty());
    EXPECT_TRUE(t->body.empty());
    t->release();
}

TEST_F(HttpTest, AServerThatNeverAnswersTimesOut) {
    LocalHttpServer server(0, "", LocalHttpServer::Mode::Silent);
    client().setTimeouts(5, 1);  // the total limit, shortened for the test
    Target* t = send(server.url("/collect"));
    t->retain();
    ASSERT_TRUE(pump(t));
    EXPECT_EQ(server.accepted(), 1);
    EXPECT_EQ(t->code, 0);
    EXPECT_FALSE(t->succeed);
    EXPECT_NE(t->error.find("timed out"), std::string::npos) << t->error;
    t->release();
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
    svctest::TempDir dir;
    svctest::writeFile(dir.file("secret"), "local file");
    Target* t = send("file://" + dir.file("secret"));
    t->retain();
    ASSERT_TRUE(pump(t));
    EXPECT_FALSE(t->succeed);
    EXPECT_TRUE(t->body.empty());
    t->release();
}

TEST_F(HttpTest, TheRequestKeepsItsTargetAliveUntilTheCompletionRan) {
    LocalHttpServer server(200, "ok");
    int before = Target::alive;
    {
        send(server.url("/a"));  // no reference kept here: the scene is gone
    }
    EXPECT_EQ(Target::alive, before + 1);
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (client().pendingCount() > 0 && std::chrono::steady_clock::now() < limit) {
        eng::MainThreadQueue::instance().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(client().pendingCount(), 0u);
    EXPECT_EQ(Target::alive, before);  // released once its completion had run
}

TEST_F(HttpTest, ManyRequestsAllComplete) {
    LocalHttpServer server(200, "x");
    std::vector<Target*> targets;
    for (int i = 0; i < 12; ++i) {
        Target* t = send(server.url("/n" + std::to_string(i)), "tag" + std::to_string(i));
        t->retain();
        targets.push_back(t);
    }
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(pump(targets[i]));
        EXPECT_EQ(targets[i]->tag, "tag" + std::to_string(i));
        EXPECT_EQ(targets[i]->calls, 1);
        targets[i]->release();
    }
    EXPECT_EQ(server.accepted(), 12);
}

// What a quitting program does with its last requests: more than the client
// runs at once all reach the server, without their completions running;
// a server that never answers holds the wait only as long as it was given.
TEST_F(HttpTest, SettlingLetsEverySentRequestGoOutAndGivesUpOnAHangingOne) {
    LocalHttpServer server(200, "x");
    std::vector<Target*> targets;
    for (size_t i = 0; i < eng::HttpClient::kMaxTransfers + 3; ++i) {
        targets.push_back(send(server.url("/q" + std::to_string(i))));
        targets.back()->retain();
    }
    EXPECT_TRUE(client().settle(60));
    EXPECT_EQ(server.requestCount(), targets.size());
    for (Target* t : targets) EXPECT_EQ(t->calls, 0) << "a completion ran outside the frame loop";
    eng::MainThreadQueue::instance().runPending();
    for (Target* t : targets) {
        EXPECT_EQ(t->calls, 1);
        t->release();
    }
    EXPECT_TRUE(client().settle(0)) << "nothing left to wait for";

    LocalHttpServer silent(0, "", LocalHttpServer::Mode::Silent);
    send(silent.url("/hang"));
    EXPECT_FALSE(client().settle(0.2));
    EXPECT_EQ(client().pendingCount(), 1u);  // still there for the shutdown to abandon
}

TEST_F(HttpTest, ShutdownDoesNotWaitForAHangingRequest) {
    LocalHttpServer server(0, "", LocalHttpServer::Mode::Silent);
    int before = Target::alive;
    Target* t = send(server.url("/hang"));
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.accepted() == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(server.accepted(), 1);
    client().shutdown();
    // Returned while the request still hangs on the server; its target is released.
    EXPECT_EQ(Target::alive, before);
    (void)t;
    eng::MainThreadQueue::instance().runPending();
    // The client works again afterwards.
    LocalHttpServer answering(200, "again");
    Target* next = send(answering.url("/after"));
    next->retain();
    ASSERT_TRUE(pump(next));
    EXPECT_EQ(next->body, "again");
    next->release();
}

TEST_F(HttpTest, AStreamingReplyIsCutAtTheBound) {
    LocalHttpServer server(0, "", LocalHttpServer::Mode::Stream);
    server.streamLimit = 64u << 20;  // far past the bound, then the server holds the line
    client().setTimeouts(5, 20);
    Target* t = send(server.url("/collect"));
    t->retain();
    ASSERT_TRUE(pump(t));
    EXPECT_EQ(t->code, 200);
    EXPECT_FALSE(t->succeed);
    EXPECT_LE(t->body.size(), eng::HttpClient::kMaxReplyBytes);
    EXPECT_NE(t->error.find("longer than"), std::string::npos) << t->error;
    // Aborted at the bound, not read to the end nor to the time limit.
    EXPECT_LT(server.streamed(), size_t(32) << 20);
    t->release();
}

TEST_F(HttpTest, WaitingRequestsAreBoundedDroppingTheOldest) {
    LocalHttpServer server(0, "", LocalHttpServer::Mode::Silent);
    client().setTimeouts(5, 60);
    svctest::TraceCapture trace;
    int before = Target::alive;
    const size_t extra = 10;
    const size_t total = eng::HttpClient::kMaxTransfers + eng::HttpClient::kMaxWaiting + extra;
    std::vector<Target*> targets;
    for (size_t i = 0; i < eng::HttpClient::kMaxTransfers; ++i) targets.push_back(send(server.url("/busy")));
    // The first ones hold every transfer slot before the rest wait.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.accepted() < static_cast<int>(eng::HttpClient::kMaxTransfers) &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (size_t i = eng::HttpClient::kMaxTransfers; i < total; ++i) targets.push_back(send(server.url("/w")));
    EXPECT_EQ(client().pendingCount(), total - extra);
    EXPECT_EQ(Target::alive, before + static_cast<int>(total - extra));  // the dropped ones are released
    EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "dropping the oldest"}).size(), 1u);
}

// Exits the process (status 3) with a request to `url` in flight on a server
// that accepts and never answers; a watchdog ends it with 6 if the exit hangs.
void exitWithRequestInFlight(const std::string& url, const LocalHttpServer& server) {
    auto* request = new eng::HttpRequest();
    request->setUrl(url);
    // The target's destructor must not run while statics are torn down.
    struct ExitTarget : eng::Ref {
        ~ExitTarget() override { std::_Exit(4); }
    };
    auto* target = new ExitTarget();
    request->setResponseCallback(target, [](eng::HttpClient*, eng::HttpResponse*) { std::_Exit(5); });
    target->release();
    eng::HttpClient::instance().send(request);
    request->release();
    while (server.accepted() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Let the client get well into its (TLS) exchange.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        std::_Exit(6);
    }).detach();
    std::exit(3);  // runs the exit handlers with the request in flight
}

TEST(HttpExit, TheProgramExitsWhileARequestHangs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LocalHttpServer server(0, "", LocalHttpServer::Mode::Silent);
            exitWithRequestInFlight(server.url("/hang"), server);
        },
        ::testing::ExitedWithCode(3), "");
}

// TLS is where an abandoned transfer crashed: the TLS library's exit handlers
// freed its locks under a worker still inside it. Several runs, as it raced.
TEST(HttpExit, TheProgramExitsCleanlyWhileAnHttpsHandshakeHangs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int run = 0; run < 6; ++run) {
        EXPECT_EXIT(
            {
                LocalHttpServer server(0, "", LocalHttpServer::Mode::Silent);
                exitWithRequestInFlight(server.httpsUrl("/collect"), server);
            },
            ::testing::ExitedWithCode(3), "")
            << "run " << run;
    }
}

}  // namespace
