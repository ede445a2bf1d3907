// The whole game against a loopback HTTPS backend: the "/config" switch shows the phone entrance, its page
// opens in the stand-in, our page's prize lands and a page on another port is not listened to.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SceneFixture.h"
#include "engine/platform/Http.h"
#include "engine/platform/WebView.h"
#include "game/economy/CurrencyManager.h"
#include "game/services/Settings.h"
#include "game/services/backend/HttpManager.h"
#include "game/services/backend/NetworkData.h"
#include "tests/game/services/backend/TestHttpsServer.h"

namespace {

using scenetest::SceneFixture;

class BackendPagesSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::filesystem::create_directories(std::string(FINMERRY_TEST_OUTPUT) + "/scene-backend");
        server = std::make_unique<TestHttpsServer>(std::string(FINMERRY_TEST_OUTPUT) + "/scene-backend/ca.pem");
        eng::SetHttp(eng::CreateCurlHttpClient());
        auto f = std::make_unique<eng::StandInWebViewFactory>();
        // The factory is handed over on the next line, so this plain pointer stays usable until
        // TearDown replaces the factory.
        views = f.get();
        eng::SetWebViews(std::move(f));
        NetworkData::Instance().Clear();
    }
    void TearDown() override {
        // The game goes down first, while the server, the HTTP client and the web views it may
        // still use are in place. Settings and NetworkData outlive a test and are reset for the
        // next one.
        SceneFixture::TearDown();
        server->Stop();
        eng::SetHttp(nullptr);
        eng::SetWebViews(nullptr);
        Settings::ResetToDefaults();
        NetworkData::Instance().Clear();
    }
    // Wall-clock seconds with their frames, letting replies in flight arrive.
    void WallSeconds(int n) {
        for (int i = 0; i < n; ++i) {
            eng::WallClock::Advance(1000);
            Frames(1);
            // Replies arrive in real time, not game time. The wait ends as soon as nothing is
            // pending, and after 200 sleeps of 2 ms, about 0.4 seconds, it gives up.
            for (int k = 0; k < 200 && eng::Http().Pending() > 0; ++k) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                Frames(1);
            }
        }
    }
    std::unique_ptr<TestHttpsServer> server;
    eng::StandInWebViewFactory* views = nullptr;
};

TEST_F(BackendPagesSceneTest, OpenAdShowsThePhoneEntranceWhosePageGrantsItsPrize) {
    ASSERT_TRUE(server->Start([](const std::string& target) {
        // A prefix test, so a query after "/config" still matches. Other requests get the login
        // data.
        if (target.rfind("/config", 0) == 0) return TestReply{200, R"({"ret":0,"data":{"openAd":true}})"};
        return TestReply{200, R"({"ret":0,"data":{"uid":"u-5","token":"t-5","seq":"3"}})"};
    }));
    // The addresses must be set before the game starts and sends its first requests.
    Settings::Set(SettingsKey::BackendUrl, server->BaseUrl());
    Settings::Set(SettingsKey::BackendCaFile, server->certPath());
    Settings::Set(SettingsKey::PhoneH5, "https://pages.finmerry.example/phone");
    StartGame();
    eng::Node* phone = Find("/Canvas/PhoneEntrance");
    ASSERT_NE(phone, nullptr);
    EXPECT_FALSE(phone->activeSelf());
    WallSeconds(5);
    ASSERT_TRUE(phone->activeSelf());
    EXPECT_EQ(NetworkData::Instance().uid, "u-5");

    Tap("/Canvas/PhoneEntrance");
    Frames(2);
    eng::StandInWebView* page = views->Last();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->url, "https://pages.finmerry.example/phone?source=entrance&lang=English");

    const int64_t before = CurrencyManager::instance->coins;
    // This is the tail of a message; the head with the origin is put in front at each Feed. The
    // prize is JSON inside a JSON string, hence the escaped quotes.
    const char* prize = R"("name":"wheel_prize","args":{"prize":"{\"type\":\"money\",\"value\":\"100\"}"}})";
    page->Feed(std::string(R"({"ev":"message","origin":"https://pages.finmerry.example:8443","top":true,)") + prize);
    Frames(2);
    // Same host, but port 8443 makes it a different origin, so the balance must not move.
    EXPECT_EQ(CurrencyManager::instance->coins, before);
    page->Feed(std::string(R"({"ev":"message","origin":"https://pages.finmerry.example","top":true,)") + prize);
    Frames(2);
    // At least 100, since houses may earn during these frames.
    EXPECT_GE(CurrencyManager::instance->coins, before + 100);
}

}  // namespace
