#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/Http.h"

using namespace eng;

TEST(FakeHttp, CannedRepliesArriveOnPoll) {
    FakeHttpClient http;
    HttpResponse config;
    config.status = 200;
    config.body = "{\"code\":0}";
    http.Reply("https://backend.test/config", config);
    HttpResponse page;
    page.status = 500;
    http.ReplyPrefix("https://backend.test/mainpage", page);

    std::vector<std::pair<std::string, HttpResponse>> got;
    auto record = [&](std::string tag) { return [&got, tag](const HttpResponse& r) { got.emplace_back(tag, r); }; };
    http.Get({"https://backend.test/config"}, record("config"));
    http.Get({"https://backend.test/mainpage?uid=1"}, record("main"));
    http.Get({"https://backend.test/unknown"}, record("unknown"));
    int cancelled = http.Get({"https://backend.test/config"}, record("cancelled"));
    http.Cancel(cancelled);
    EXPECT_TRUE(got.empty());  // nothing before Poll
    EXPECT_EQ(http.Requests().size(), 4u);

    http.Hold(true);
    http.Poll();
    EXPECT_TRUE(got.empty());
    http.Hold(false);
    http.Poll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].second.Ok());
    EXPECT_EQ(got[0].second.body, "{\"code\":0}");
    EXPECT_EQ(got[1].second.status, 500);
    EXPECT_FALSE(got[1].second.Ok());
    EXPECT_FALSE(got[2].second.Ok());
    EXPECT_FALSE(got[2].second.error.empty());
    EXPECT_EQ(http.Pending(), 0u);
}

TEST(CurlHttp, RefusedSchemesAndDeadHostsFailThroughTheCallback) {
    std::string log;
    const int sink = Log::AddSink([&](LogLevel, std::string_view, std::string_view m) { log += std::string(m) + "\n"; });
    auto http = CreateCurlHttpClient();
    std::vector<HttpResponse> got;
    http->Get({"file:///etc/passwd"}, [&](const HttpResponse& r) { got.push_back(r); });
    HttpRequest dead{"http://127.0.0.1:1/config"};
    dead.connectTimeoutMs = 2000;
    dead.totalTimeoutMs = 3000;
    http->Get(dead, [&](const HttpResponse& r) { got.push_back(r); });
    EXPECT_TRUE(got.empty());  // only Poll delivers
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http->Pending() > 0 && std::chrono::steady_clock::now() < until) {
        http->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(got.size(), 2u);
    for (const HttpResponse& r : got) {
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.error.empty());
    }
    // The reason in plain words; the address (a deployment setting) appears in neither it nor the log.
    EXPECT_EQ(got[1].error, "connection refused");
    EXPECT_EQ(log.find("127.0.0.1"), std::string::npos) << log;
    Log::RemoveSink(sink);
}
