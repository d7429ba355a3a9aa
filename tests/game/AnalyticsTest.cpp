// The analytics hit: its exact query, the endpoint setting, and the logging
// of the answer (checked against a local server).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameTestUtil.h"
#include "LocalHttpServer.h"
#include "app/GoogleAnalytics.h"
#include "engine/core/Trace.h"
#include "engine/platform/Http.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using gametest::GameTest;
using gametest::matching;

namespace {

// The tracking id appears twice, in tid and, right after the encoded app name, in cid. The hit
// test below compares a real request with this same text, so it depends on that id and on a 1024
// by 768 screen size.
const char* kMainScreenQuery =
    "v=1&ul=en-us&t=appview&sr=1024x768&an=Dazzle%20Duo&a=448166238&tid=UA-1-2&aid=com.bramblo.dazzleduo"
    "&cid=Dazzle%20DuoUA-1-2&_u=.sB&av=1.0.2&_v=ma1b3&cd=DZDU_mainScreen&qt=2500&z=185";

}  // namespace

TEST(AnalyticsQuery, HasTheFixedFieldsInOrder) {
    EXPECT_EQ(analytics::buildQuery("DZDU_mainScreen", 1024, 768, "UA-1-2"), kMainScreenQuery);
    // The path and question mark are put straight after the endpoint, so an endpoint ending in a
    // slash would give a double slash here.
    EXPECT_EQ(analytics::buildUrl("http://h", "q=1"), "http://h/collect?q=1");
}

TEST(AnalyticsScreenNames, EverySceneButTheSplashHasItsOwnName) {
    const struct {
        SceneId scene;
        const char* name;
    } cases[] = {
        {SceneId::Splash, nullptr},
        {SceneId::Main, "DZDU_mainScreen"},
        {SceneId::ActivitySelection, "DZDU_levelScreen"},
        {SceneId::CharacterSelection, "DZDU_characterSelection"},
        {SceneId::MummySalon, "DZDU_hairSaloonMummy"},
        {SceneId::BabySalon, "DZDU_hairSaloonBabby"},
        {SceneId::Spa, "DZDU_spaView"},
        {SceneId::MakeUp, "DZDU_makeUpView"},
        {SceneId::DressUp, "DZDU_dressUpView"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(sceneIdName(c.scene));
        const char* name = analytics::screenName(c.scene);
        // A null entry in the table means the scene must have no name at all; the others are
        // compared by their text, not by pointer.
        if (!c.name)
            EXPECT_EQ(name, nullptr);
        else
            EXPECT_STREQ(name, c.name);
    }
}

// Adds waiting in real time to the game fixture: the requests travel over a local connection, so
// the number of frames alone does not decide when an answer arrives.
class AnalyticsTest : public GameTest {
protected:
    // Frames until `done` holds or five seconds pass.
    template <class F>
    bool runUntil(F done) {
        for (int i = 0; i < 500; ++i) {
            if (done()) return true;
            frame();
            // Gives the connection real time to progress; without it all 500 frames could be over
            // before a reply comes.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look, so that an answer delivered by the 500th frame still counts.
        return done();
    }
    // Counts every request pending in the shared client, so it is also true before anything is
    // posted: wait on it only after the post. The tests read the log right afterwards and so need
    // the count to reach zero no earlier than the answer is logged.
    bool answered() { return eng::HttpClient::instance().pendingCount() == 0; }
};

TEST_F(AnalyticsTest, EndpointAndTrackingIdAreSettings) {
    // Emptied so that the next two checks see the defaults and not an earlier setting.
    eng::platform().options.clear();
    EXPECT_EQ(analytics::endpoint(), "https://www.google-analytics.com");
    EXPECT_EQ(analytics::trackingId(), analytics::kDefaultTrackingId);
    eng::platform().options["analytics-endpoint"] = "http://127.0.0.1:9/";
    eng::platform().options["analytics-tracking-id"] = "UA-7-3";
    // The trailing slash of the setting is dropped, which keeps the joined address to a single
    // slash before "collect".
    EXPECT_EQ(analytics::endpoint(), "http://127.0.0.1:9");
    EXPECT_EQ(analytics::trackingId(), "UA-7-3");
}

TEST_F(AnalyticsTest, TheEndpointNoneSendsAndLogsNothing) {
    testsupport::LocalHttpServer server(200, "GIF89a-body");
    eng::platform().options["analytics-endpoint"] = analytics::kNoEndpoint;
    EXPECT_EQ(analytics::endpoint(), "");
    eng::Node* parent = eng::Node::create();
    // The node is in no scene, so the test holds its own reference through the frames below and
    // gives it back at the end.
    parent->retain();
    testing::internal::CaptureStdout();
    GoogleAnalytics::post(parent, "DZDU_mainScreen");
    GoogleAnalytics::post(parent, "DZDU_levelScreen");
    EXPECT_EQ(eng::HttpClient::instance().pendingCount(), 0u);
    // A few frames so that a wrongly sent hit would have a chance to show up in the trace or the
    // output.
    for (int i = 0; i < 10; ++i) frame();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(server.requestLines().empty());
    EXPECT_TRUE(matching(trace(), {"\"http\""}).empty());
    EXPECT_TRUE(matching(trace(), {"POST test1"}).empty());
    EXPECT_TRUE(matching(trace(), {"response"}).empty());
    EXPECT_EQ(out.find("Http Test"), std::string::npos) << out;
    parent->release();
}

TEST_F(AnalyticsTest, PostsOneHitAndLogsTheAnswer) {
    testsupport::LocalHttpServer server(200, "GIF89a-body");
    eng::platform().options["analytics-endpoint"] = server.baseUrl();
    // Must be the id written into the expected query, or the request line comparison fails.
    eng::platform().options["analytics-tracking-id"] = "UA-1-2";
    eng::Node* parent = eng::Node::create();
    parent->retain();

    testing::internal::CaptureStdout();
    GoogleAnalytics::post(parent, "DZDU_mainScreen");
    bool done = runUntil([&] { return answered(); });
    // The capture ends before the assertion, because a failed ASSERT leaves the test at once and
    // standard output would stay captured.
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(done);

    auto requests = server.requestLines();
    // Fatal on a mismatch, since the next check indexes the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], std::string("GET /collect?") + kMainScreenQuery + " HTTP/1.1");
    auto lines = trace();
    EXPECT_EQ(matching(lines, {"\"http\"", "\"GET\"", "cd=DZDU_mainScreen&qt=2500&z=185"}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"log\"", "\"POST test1 completed\""}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"log\"", "\"response code: 200\""}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"log\"", "\"response code: HTTP Status Code: 200, tag = POST test1\""}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"log\"", "\"Success. Thank You\""}).size(), 1u);
    EXPECT_TRUE(matching(lines, {"response failed"}).empty());
    EXPECT_NE(out.find("Http Test, dump data: GIF89a-body\n"), std::string::npos) << out;
    parent->release();
}

TEST_F(AnalyticsTest, ABodyNeverMixesIntoATraceOnStandardOutput) {
    testsupport::LocalHttpServer server(200, "GIF89a-body");
    eng::platform().options["analytics-endpoint"] = server.baseUrl();
    eng::Node* parent = eng::Node::create();
    parent->retain();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The name "-" sends the trace to standard output, so the body dump has to move to standard
    // error, where the checks below look for it.
    ASSERT_TRUE(eng::Trace::instance().open("-"));
    GoogleAnalytics::post(parent, "DZDU_mainScreen");
    bool done = runUntil([&] { return answered(); });
    // Closed while the capture is still on, so that trace lines do not reach the real standard
    // output.
    eng::Trace::instance().close();
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    EXPECT_EQ(out.find("Http Test, dump data"), std::string::npos) << out;
    EXPECT_NE(err.find("Http Test, dump data: GIF89a-body\n"), std::string::npos) << err;
    parent->release();
}

TEST_F(AnalyticsTest, FailedAnswersAreOnlyLogged) {
    struct Case {
        int status;
    } cases[] = {{404}, {500}};
    for (const Case& c : cases) {
        // Each round has its own server, so the endpoint is set again; waiting for the answer
        // keeps the server alive until its request is over.
        testsupport::LocalHttpServer server(c.status, "nope");
        eng::platform().options["analytics-endpoint"] = server.baseUrl();
        // A null parent is accepted, and the answer is still logged.
        GoogleAnalytics::post(nullptr, "DZDU_levelScreen");
        ASSERT_TRUE(runUntil([&] { return answered(); }));
        // The counts of one below need just this round's lines: the 404 round logs "response
        // failed" too, which would make two in the 500 round.
        auto lines = trace();
        std::string code = "\"response code: " + std::to_string(c.status) + "\"";
        EXPECT_EQ(matching(lines, {"\"log\"", code}).size(), 1u) << c.status;
        EXPECT_EQ(matching(lines, {"\"log\"", "\"response failed\""}).size(), 1u) << c.status;
        EXPECT_EQ(matching(lines, {"\"log\"", "error buffer: "}).size(), 1u) << c.status;
        EXPECT_TRUE(matching(lines, {"Success. Thank You"}).empty());
    }
}

TEST_F(AnalyticsTest, NoNetworkIsOnlyLogged) {
    // A port nothing listens on: the connection is refused.
    int port;
    {
        testsupport::LocalHttpServer probe;
        std::string url = probe.baseUrl();
        port = std::stoi(url.substr(url.rfind(':') + 1));
    }
    eng::platform().options["analytics-endpoint"] = "http://127.0.0.1:" + std::to_string(port);
    GoogleAnalytics::post(nullptr, "DZDU_spaView");
    ASSERT_TRUE(runUntil([&] { return answered(); }));
    auto lines = trace();
    // With no reply there is no status, so the code is logged as 0 and the hit takes the same
    // failure path as a 404.
    EXPECT_EQ(matching(lines, {"\"log\"", "\"response code: 0\""}).size(), 1u);
    EXPECT_EQ(matching(lines, {"\"log\"", "\"response failed\""}).size(), 1u);
}

TEST_F(AnalyticsTest, SceneEndingBeforeTheAnswerIsHarmless) {
    testsupport::LocalHttpServer server;
    eng::platform().options["analytics-endpoint"] = server.baseUrl();
    eng::Node* parent = eng::Node::create();
    parent->retain();
    GoogleAnalytics::post(parent, "DZDU_makeUpView");
    GoogleAnalytics::post(parent, "DZDU_makeUpView");
    // No frame has run since the posts, so the parent loses its children and the test's reference
    // while both requests are still unanswered.
    parent->removeAllChildren();
    parent->release();  // the scene is gone; the requests still hold their nodes
    ASSERT_TRUE(runUntil([&] { return answered(); }));
    EXPECT_EQ(server.requestCount(), 2u);
    // Both answers are handled in full after the parent is released, so that handling must not
    // rely on the parent.
    EXPECT_EQ(matching(trace(), {"\"log\"", "\"Success. Thank You\""}).size(), 2u);
}
