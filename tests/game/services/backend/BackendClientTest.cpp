// The backend client against a real HTTPS server on the loopback, trusting only that server's certificate.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/core/EventManager.h"
#include "game/services/Settings.h"
#include "game/services/backend/HttpManager.h"
#include "game/services/backend/NetworkData.h"
#include "game/services/backend/RemoteConfigManager.h"
#include "game/services/backend/Request.h"
#include "tests/game/services/TestSupport.h"
#include "tests/game/services/backend/TestHttpsServer.h"

namespace {

constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kIv = "fedcba9876543210";
constexpr const char* kToken = "tok-SECRET-4242";
constexpr const char* kDevice = "device-7f3a91";

struct LogCapture {
    LogCapture() {
        id = eng::Log::AddSink([this](eng::LogLevel, std::string_view tag, std::string_view message) {
            std::lock_guard<std::mutex> lock(mutex);
            text += std::string(tag) + ": " + std::string(message) + "\n";
        });
    }
    ~LogCapture() { eng::Log::RemoveSink(id); }
    std::string All() {
        std::lock_guard<std::mutex> lock(mutex);
        return text;
    }
    std::mutex mutex;
    std::string text;
    int id = 0;
};

// Everything published under one path.
struct PathListener {
    explicit PathListener(std::string p) : path(std::move(p)) {
        EventManager::Instance().AddEventListener(path, this, &PathListener::On);
    }
    ~PathListener() { EventManager::Instance().RemoveEventListener(path, this, &PathListener::On); }
    void On(void*, EventArgs* args) {
        if (auto* ok = dynamic_cast<HttpResponseArg*>(args)) bodies.push_back(ok->responseData), extras.push_back(ok->extraData);
        if (auto* fail = dynamic_cast<HttpResponseFail*>(args)) errors.push_back(fail->errorMsg), extras.push_back(fail->extraData);
    }
    size_t Count() const { return bodies.size() + errors.size(); }
    std::string path;
    std::vector<std::string> bodies, errors, extras;
};

std::string QueryValue(const std::string& target, const std::string& key) {
    const size_t q = target.find('?');
    if (q == std::string::npos) return {};
    std::string rest = target.substr(q + 1);
    size_t start = 0;
    while (start <= rest.size()) {
        size_t amp = rest.find('&', start);
        std::string item = rest.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        size_t eq = item.find('=');
        if (item.substr(0, eq) == key) return eng::Crypto::UrlDecode(item.substr(eq + 1)).value_or("<bad>");
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return {};
}

std::vector<std::string> QueryKeys(const std::string& target) {
    std::vector<std::string> keys;
    const size_t q = target.find('?');
    if (q == std::string::npos) return keys;
    std::string rest = target.substr(q + 1);
    size_t start = 0;
    while (start < rest.size()) {
        size_t amp = rest.find('&', start);
        std::string item = rest.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        keys.push_back(item.substr(0, item.find('=')));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return keys;
}

// The encrypted "request" value decrypted the way the backend does.
nlohmann::ordered_json DecryptRequest(const std::string& target) {
    std::string value = QueryValue(target, "request");
    std::optional<std::string> cipher = eng::Crypto::Base64Decode(value);
    if (!cipher) return nullptr;
    std::optional<std::string> plain = eng::Crypto::AesCbcDecrypt(*cipher, kKey, kIv);
    if (!plain) return nullptr;
    return nlohmann::ordered_json::parse(*plain, nullptr, false);
}

class BackendClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FreshTestDir("backend");
        server = std::make_unique<TestHttpsServer>(dir + "/trusted.pem");
        eng::SetHttp(eng::CreateCurlHttpClient());
        auto device = std::make_unique<eng::FakeDevice>();
        device->deviceId = kDevice;
        eng::SetDevice(std::move(device));
        NetworkData::Instance().Clear();
        HttpManager::Instance().connectTimeoutMs = 10000;
        HttpManager::Instance().totalTimeoutMs = 30000;
        Settings::Set(SettingsKey::AesKey, kKey);
        Settings::Set(SettingsKey::AesIv, kIv);
    }
    void TearDown() override {
        server->Stop();
        eng::SetHttp(nullptr);
        eng::SetDevice(nullptr);
        eng::WallClock::UseSystemClock();
        Settings::ResetToDefaults();
        NetworkData::Instance().Clear();
    }
    void Serve(TestHttpsServer::Handler h) {
        ASSERT_TRUE(server->Start(std::move(h)));
        Settings::Set(SettingsKey::BackendUrl, server->BaseUrl());
        Settings::Set(SettingsKey::BackendCaFile, server->certPath());
    }
    // Pumps the client until `done` holds or five seconds pass.
    template <class Pred>
    bool PumpUntil(Pred done, int ms = 5000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            HttpManager::Instance().Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    std::string dir;
    std::unique_ptr<TestHttpsServer> server;
};

TEST_F(BackendClientTest, OnlyAnEnvelopeOverAVerifiedConnectionCountsAsAReply) {
    const std::string big = "{\"ret\":0,\"data\":{\"pad\":\"" + std::string(1024 * 1024 + 10, 'x') + "\"}}";
    struct Case {
        const char* name;
        TestReply reply;
        bool ok;
    };
    std::vector<Case> cases = {
        {"envelope", {200, R"({"ret":0,"data":{"k":"v"}})"}, true},
        {"ret as decimal text", {200, R"({"ret":"3"})"}, true},
        {"html with 200", {200, "<html><body>hi</body></html>", "text/html"}, false},
        {"not an object", {200, "[1,2]"}, false},
        {"ret not a number", {200, R"({"ret":"abc","data":{}})"}, false},
        {"ret missing", {200, R"({"data":{"openAd":true}})"}, false},
        {"ret fraction", {200, R"({"ret":0.5})"}, false},
        {"status 500 with envelope", {500, R"({"ret":0})"}, false},
        {"body over 1 MiB", {200, big}, false},
        {"cut body", {200, R"({"ret":0,"data":{}})", "application/json", {}, TestReply::Mode::Cut}, false},
        {"redirect to http", {302, "", "text/plain", {{"Location", "http://127.0.0.1:1/x"}}}, false},
        {"redirect to another host", {302, "", "text/plain", {{"Location", "https://example.invalid/x"}}}, false},
    };
    std::mutex m;
    size_t index = 0;
    Serve([&](const std::string&) {
        std::lock_guard<std::mutex> lock(m);
        return cases[index].reply;
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        {
            std::lock_guard<std::mutex> lock(m);
            index = i;
        }
        PathListener probe("/probe");
        const int32_t seqBefore = NetworkData::Instance().seq;
        HttpParams p{{"n", std::to_string(i)}};
        HttpManager::Instance().DoGetRequest("/probe", p, "x" + std::to_string(i));
        ASSERT_TRUE(PumpUntil([&] { return probe.Count() == 1; }));
        EXPECT_EQ(probe.bodies.size(), cases[i].ok ? 1u : 0u);
        EXPECT_EQ(probe.extras.at(0), "x" + std::to_string(i));
        EXPECT_EQ(NetworkData::Instance().seq, seqBefore + (cases[i].ok ? 1 : 0));
    }
}

TEST_F(BackendClientTest, PeerAndHostAreChecked) {
    Serve([](const std::string&) { return TestReply{200, R"({"ret":0})"}; });
    // Another server's certificate is not trusted.
    TestHttpsServer stranger(dir + "/stranger.pem");
    ASSERT_TRUE(stranger.Start([](const std::string&) { return TestReply{200, R"({"ret":0})"}; }));
    struct Case {
        const char* name;
        std::string base;
    };
    const std::vector<Case> cases = {
        {"untrusted certificate", stranger.BaseUrl()},
        {"name the certificate does not cover", "https://localhost:" + std::to_string(server->port())},
        {"trusted", server->BaseUrl()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::Set(SettingsKey::BackendUrl, c.base);
        PathListener probe("/probe");
        HttpParams p;
        HttpManager::Instance().DoGetRequest("/probe", p, "");
        ASSERT_TRUE(PumpUntil([&] { return probe.Count() == 1; }));
        EXPECT_EQ(probe.bodies.size(), std::string(c.name) == "trusted" ? 1u : 0u);
    }
    stranger.Stop();
}

TEST_F(BackendClientTest, ASilentServerFailsAtTheTimeLimit) {
    Serve([](const std::string&) { return TestReply{200, "", "", {}, TestReply::Mode::Silent}; });
    HttpManager::Instance().totalTimeoutMs = 400;
    PathListener probe("/probe");
    for (int i = 0; i < 10; ++i) {
        HttpParams p;
        HttpManager::Instance().DoGetRequest("/probe", p, "");
    }
    ASSERT_TRUE(PumpUntil([&] { return probe.Count() == 10; }));
    EXPECT_EQ(probe.errors.size(), 10u);
    EXPECT_EQ(HttpManager::Instance().BusyCount(), 0u);
    EXPECT_GE(HttpManager::Instance().IdleCount(), 10u);
    server->Stop();
}

TEST_F(BackendClientTest, IdentityFollowsTheCallersParametersAndNeverReachesTheLog) {
    std::vector<std::string> seen;
    std::mutex m;
    Serve([&](const std::string& target) {
        std::lock_guard<std::mutex> lock(m);
        seen.push_back(target);
        if (target.rfind("/mainpage", 0) == 0)
            return TestReply{200, std::string(R"({"ret":0,"data":{"uid":"u-77","token":")") + kToken + R"(","seq":"40"}})"};
        if (target.rfind("/UserInfo", 0) == 0)
            return TestReply{200, std::string(R"({"ret":0,"data":{"token":")") + kToken + R"(","coins":5}})"};
        return TestReply{200, R"({"ret":0,"data":{}})"};
    });
    LogCapture log;
    PathListener other("/other"), main("/mainpage"), info("/UserInfo");

    // Before the identity reply: empty uid and token, seq counts the good replies so far (none).
    HttpParams before{{"a", "1"}};
    HttpManager::Instance().DoGetRequest("/other", before, "");
    HttpParams aesBefore{{"b", "2"}};
    HttpManager::Instance().DoGetRequestAES("/UserInfo", aesBefore, "");
    ASSERT_TRUE(PumpUntil([&] { return other.Count() == 1 && info.Count() == 1; }));

    HttpParams mp{{"machineID", kDevice}};
    HttpManager::Instance().DoGetRequest("/mainpage", mp, "");
    ASSERT_TRUE(PumpUntil([&] { return main.Count() == 1; }));
    // The start component stores identity; here the test does it from the reply.
    NetworkData::Instance().uid = "u-77";
    NetworkData::Instance().token = kToken;
    NetworkData::Instance().seq = 40;

    HttpParams after{{"a", "1&token=forged"}};
    HttpManager::Instance().DoGetRequest("/other", after, "");
    HttpParams aesAfter{{"b", "2"}};
    HttpManager::Instance().DoGetRequestAES("/UserInfo", aesAfter, "");
    ASSERT_TRUE(PumpUntil([&] { return other.Count() == 2 && info.Count() == 2; }));

    std::vector<std::string> targets;
    {
        std::lock_guard<std::mutex> lock(m);
        targets = seen;
    }
    auto find = [&](const std::string& prefix, int nth) {
        for (const std::string& t : targets)
            if (t.rfind(prefix, 0) == 0 && nth-- == 0) return t;
        return std::string();
    };
    const std::string first = find("/other", 0), second = find("/other", 1);
    EXPECT_EQ(QueryKeys(first), (std::vector<std::string>{"a", "uid", "token", "seq"}));
    EXPECT_EQ(QueryValue(first, "uid"), "");
    EXPECT_EQ(QueryValue(first, "seq"), "0");
    // The caller's value is encoded: it cannot add a parameter of its own.
    EXPECT_EQ(QueryKeys(second), (std::vector<std::string>{"a", "uid", "token", "seq"}));
    EXPECT_EQ(QueryValue(second, "a"), "1&token=forged");
    EXPECT_EQ(QueryValue(second, "token"), kToken);
    EXPECT_EQ(QueryValue(second, "seq"), "40");
    // Start paths carry no identity.
    EXPECT_EQ(QueryKeys(find("/mainpage", 0)), std::vector<std::string>{"machineID"});

    nlohmann::ordered_json enc0 = DecryptRequest(find("/UserInfo", 0));
    ASSERT_TRUE(enc0.is_object()) << find("/UserInfo", 0);
    EXPECT_EQ(enc0.dump(), R"({"b":"2","uid":null,"token":null,"seq":"0"})");
    nlohmann::ordered_json enc1 = DecryptRequest(find("/UserInfo", 1));
    EXPECT_EQ(enc1.dump(), std::string(R"({"b":"2","uid":"u-77","token":")") + kToken + R"(","seq":"40"})");

    // A map that already holds an identity key is refused, not sent.
    HttpParams forged{{"uid", "someone"}};
    HttpManager::Instance().DoGetRequest("/other", forged, "");
    ASSERT_TRUE(PumpUntil([&] { return other.Count() == 3; }));
    EXPECT_EQ(other.errors.size(), 1u);
    EXPECT_EQ(server->Targets().size(), targets.size());

    const std::string text = log.All();
    EXPECT_EQ(text.find(kToken), std::string::npos) << text;
    EXPECT_EQ(text.find(kDevice), std::string::npos) << text;
    EXPECT_EQ(text.find(server->BaseUrl()), std::string::npos) << text;
    EXPECT_NE(text.find("begin request url=/mainpage?machineID=<13 chars>"), std::string::npos) << text;
}

TEST_F(BackendClientTest, EncryptedRequestWithoutKeysSendsNothing) {
    Serve([](const std::string&) { return TestReply{200, R"({"ret":0})"}; });
    Settings::Set(SettingsKey::AesKey, "");
    PathListener info("/UserInfo");
    HttpParams p;
    HttpManager::Instance().DoGetRequestAES("/UserInfo", p, "");
    ASSERT_TRUE(PumpUntil([&] { return info.Count() == 1; }));
    EXPECT_EQ(info.errors.size(), 1u);
    EXPECT_TRUE(server->Targets().empty());
}

// A byte that is not UTF-8 in a caller's value or a setting goes out as U+FFFD instead of throwing.
TEST_F(BackendClientTest, ABadByteInAValueIsReplacedNotThrown) {
    Serve([](const std::string&) { return TestReply{200, R"({"ret":0})"}; });
    PathListener info("/UserInfo");
    HttpParams p{{"name", "fish\xff"}};
    HttpManager::Instance().DoGetRequestAES("/UserInfo", p, "");
    ASSERT_TRUE(PumpUntil([&] { return info.Count() == 1; }));
    ASSERT_EQ(server->Targets().size(), 1u);
    nlohmann::ordered_json sent = DecryptRequest(server->Targets()[0]);
    ASSERT_TRUE(sent.is_object());
    EXPECT_EQ(sent.value("name", ""), "fish\xef\xbf\xbd");

    RemoteConfigResponseData config;
    config.feedback_email = "help\xc3@finmerry.example";
    EXPECT_NE(config.ToString().find("help\xef\xbf\xbd@finmerry.example"), std::string::npos);
}

TEST_F(BackendClientTest, TwoRequestsToOnePathEachPublishAndWorkersReturnToThePool) {
    Serve([](const std::string& t) { return TestReply{200, R"({"ret":0,"data":{"t":")" + t.substr(t.size() - 1) + "\"}}"}; });
    PathListener a("/same"), b("/same");
    const size_t workersBefore = HttpManager::Instance().WorkerCount();
    HttpParams p1{{"n", "1"}}, p2{{"n", "2"}};
    HttpManager::Instance().DoGetRequest("/same", p1, "one");
    HttpManager::Instance().DoGetRequest("/same", p2, "two");
    ASSERT_TRUE(PumpUntil([&] { return a.Count() == 2; }));
    EXPECT_EQ(b.Count(), 2u);
    EXPECT_EQ(HttpManager::Instance().BusyCount(), 0u);
    // Idle workers are reused: a third request makes no new one when two were idle.
    const size_t workers = HttpManager::Instance().WorkerCount();
    EXPECT_LE(workers, std::max<size_t>(workersBefore, 2));
    HttpParams p3;
    HttpManager::Instance().DoGetRequest("/same", p3, "");
    EXPECT_EQ(HttpManager::Instance().WorkerCount(), workers);
    ASSERT_TRUE(PumpUntil([&] { return a.Count() == 3; }));
}

// The start-up component on a scene, with the wall clock in the test's hands.
class StartRequestsTest : public BackendClientTest {
protected:
    void SetUp() override {
        BackendClientTest::SetUp();
        eng::WallClock::Set(1714555800000);
        engine = std::make_unique<eng::Engine>();
        eng::Node* root = engine->CreateNode("Canvas");
        phone = engine->CreateNode("PhoneEntrance", root);
        phone->SetActive(false);
        request = engine->CreateNode("Backend", root)->AddComponent<Request>();
        request->thePhone = phone;
        engine->Step(1.0f / 60);
    }
    void TearDown() override {
        engine.reset();
        BackendClientTest::TearDown();
    }
    // Moves the wall clock by whole seconds, one frame per second, pumping the client in between.
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) {
            eng::WallClock::Advance(1000);
            engine->Step(1.0f / 60);
            // Let a reply in flight arrive before the next second.
            PumpUntil([&] { return eng::Http().Pending() == 0; }, 2000);
        }
    }
    std::unique_ptr<eng::Engine> engine;
    eng::Node* phone = nullptr;
    Request* request = nullptr;
};

TEST_F(StartRequestsTest, ConfigRepliesDecideTheEntranceAndTheRetries) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        bool retried, phoneShown, openAd, hasResp;
    };
    const std::vector<Case> cases = {
        {"openAd true", R"({"ret":0,"data":{"openAd":true}})", 200, false, true, true, true},
        {"openAd text FALSE", R"({"ret":0,"data":{"openAd":"FALSE"}})", 200, false, false, false, true},
        {"openAd text True", R"({"ret":"0","data":{"openAd":"True"}})", 200, false, true, true, true},
        {"non-zero ret", R"({"ret":1})", 200, false, false, false, false},
        {"ret abc", R"({"ret":"abc","data":{"openAd":true}})", 200, true, false, false, false},
        {"html", "<html>busy</html>", 200, true, false, false, false},
        {"status 500", R"({"ret":0,"data":{"openAd":true}})", 500, true, false, false, false},
    };
    std::mutex m;
    size_t index = 0;
    Serve([&](const std::string& target) {
        std::lock_guard<std::mutex> lock(m);
        if (target.rfind("/config", 0) == 0) return TestReply{cases[index].status, cases[index].body};
        return TestReply{200, R"({"ret":1})"};
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        {
            std::lock_guard<std::mutex> lock(m);
            index = i;
        }
        NetworkData::Instance().Clear();
        phone->SetActive(false);
        request->NeedRequestConfig = true;
        request->configWait = Request::kFirstRetrySeconds;
        request->lastRequestConfig = Request::Now();
        request->configTries = 0;
        Seconds(2);
        EXPECT_EQ(request->configTries, 0);  // nothing leaves before 3 s
        Seconds(1);
        EXPECT_EQ(request->configTries, 1);
        Seconds(6);
        EXPECT_EQ(request->configTries, cases[i].retried ? 2 : 1);
        EXPECT_EQ(phone->activeSelf(), cases[i].phoneShown);
        EXPECT_EQ(NetworkData::Instance().OpenAd, cases[i].openAd);
        EXPECT_EQ(NetworkData::Instance().HasGetResp, cases[i].hasResp);
    }
}

TEST_F(StartRequestsTest, NoBackendMeansSpacedTriesThenIdentityOnceItAnswers) {
    std::atomic<bool> up{false};
    Serve([&](const std::string& target) {
        if (!up) return TestReply{500, "down"};
        if (target.rfind("/mainpage", 0) == 0)
            return TestReply{200, std::string(R"({"ret":0,"data":{"uid":"u-9","token":")") + kToken + R"(","seq":"12"}})"};
        return TestReply{200, R"({"ret":0,"data":{"openAd":false}})"};
    });
    LogCapture log;
    std::vector<int64_t> sentAt;
    int lastTries = 0;
    for (int s = 0; s < 100; ++s) {
        Seconds(1);
        if (request->mainPageTries != lastTries) {
            sentAt.push_back(Request::Now() - 1714555800);
            lastTries = request->mainPageTries;
        }
    }
    // 3 s, then 6, 12, 24, 48 s apart.
    EXPECT_EQ(sentAt, (std::vector<int64_t>{3, 9, 21, 45, 93}));
    EXPECT_TRUE(request->NeedRequestMainPage || eng::Http().Pending() > 0 || request->mainPageWait == 60);
    EXPECT_TRUE(NetworkData::Instance().uid.empty());

    up = true;
    Seconds(61);
    EXPECT_EQ(NetworkData::Instance().uid, "u-9");
    EXPECT_EQ(NetworkData::Instance().token, kToken);
    // The stored count replaces the one the reply added; a "/config" reply landing after it adds one more.
    EXPECT_TRUE(NetworkData::Instance().seq == 12 || NetworkData::Instance().seq == 13) << NetworkData::Instance().seq;
    EXPECT_FALSE(request->NeedRequestMainPage);
    EXPECT_TRUE(NetworkData::Instance().HasGetResp);
    const int tries = request->mainPageTries;
    Seconds(70);
    EXPECT_EQ(request->mainPageTries, tries);
    EXPECT_EQ(log.All().find(kToken), std::string::npos);
}

// An identity that cannot be one (900 KB) is refused like a missing one, and no log line quotes it.
TEST_F(StartRequestsTest, AnOverlongIdentityIsRefusedAndNotLogged) {
    const std::string huge(900 * 1000, 'u');
    Serve([&](const std::string& target) {
        if (target.rfind("/mainpage", 0) == 0)
            return TestReply{200, R"({"ret":0,"data":{"uid":")" + huge + R"(","token":"t","seq":"1"}})"};
        return TestReply{200, R"({"ret":1})"};
    });
    LogCapture log;
    Seconds(4);
    EXPECT_EQ(request->mainPageTries, 1);
    EXPECT_TRUE(NetworkData::Instance().uid.empty());
    EXPECT_TRUE(request->NeedRequestMainPage);
    std::istringstream lines(log.All());
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 1024u) << line.substr(0, 120);
}

TEST_F(StartRequestsTest, WithoutABackendAddressNothingIsSentAndThatIsSaidOnce) {
    Settings::Set(SettingsKey::BackendUrl, "https://backend.example");
    ASSERT_TRUE(HttpManager::Instance().BackendSet());  // an address seen: the next absence is said again
    Settings::ResetToDefaults();
    LogCapture log;
    PathListener userInfo(ReqCode::Req_UserInfo);
    Seconds(100);
    EXPECT_EQ(request->configTries, 0);
    EXPECT_EQ(request->mainPageTries, 0);
    HttpParams none;
    HttpManager::Instance().DoGetRequestAES(ReqCode::Req_UserInfo, none, "");
    ASSERT_TRUE(PumpUntil([&] { return userInfo.Count() == 1; }));
    EXPECT_EQ(userInfo.errors, (std::vector<std::string>{"no backend address is set"}));
    EXPECT_EQ(log.All(), "HttpManager: no backend address is set (backend_url): nothing is sent to the backend\n");
}

TEST_F(BackendClientTest, FeedbackAddressReachesTheSettingsScreen) {
    Settings::Set(SettingsKey::FeedbackAddress, "help@finmerry.example");
    Settings::Set(SettingsKey::ShowEvaluateDialog, "true");
    eng::Engine e;
    RemoteConfigManager* r = e.CreateNode("Remote")->AddComponent<RemoteConfigManager>();
    EXPECT_TRUE(r->shouldShowEvaluateDialog);
    EXPECT_EQ(RemoteConfigManager::FeedbackAddress(), "help@finmerry.example");
}

}  // namespace
