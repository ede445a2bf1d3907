// The page hosts on the headless stand-in: opening rules, every message and reply, and hostile pages.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Feedback.h"
#include "engine/platform/WebView.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/GameDataHooks.h"
#include "game/services/Settings.h"
#include "game/services/backend/NetworkData.h"
#include "game/shell/web/BridgeHelper.h"
#include "game/shell/web/NewWebView.h"
#include "game/shell/web/PhoneUtils.h"
#include "game/shell/web/WebLinks.h"
#include "game/shell/web/WebViewController.h"
#include "tests/game/services/TestSupport.h"

namespace {

constexpr const char* kPage = "https://pages.finmerry.example";
constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kIv = "fedcba9876543210";

// Builds the envelope a page message arrives in. The defaults describe the top frame of the
// configured page, so a test overrides only the part it is about. Some arguments, such as prize
// and dic, are JSON text inside this JSON and get parsed a second time.
std::string Message(const std::string& name, const nlohmann::json& args, const std::string& origin = kPage, bool top = true) {
    return nlohmann::json({{"ev", "message"}, {"origin", origin}, {"top", top}, {"name", name}, {"args", args}}).dump();
}

// Collects log messages for as long as it lives, so the scope it is declared in decides which
// lines count. The sink holds this, which is why the destructor has to unregister it; the mutex
// covers lines logged from other threads.
struct LogLines {
    LogLines() {
        id = eng::Log::AddSink([this](eng::LogLevel, std::string_view, std::string_view m) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.emplace_back(m);
        });
    }
    ~LogLines() { eng::Log::RemoveSink(id); }
    std::string All() {
        std::lock_guard<std::mutex> lock(mutex);
        std::string s;
        for (auto& l : lines) s += l + "\n";
        return s;
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return lines.size();
    }
    std::mutex mutex;
    std::vector<std::string> lines;
    int id = 0;
};

class WebBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        PersistenDataHelper::SetStore(&store);
        auto f = std::make_unique<eng::StandInWebViewFactory>();
        views = f.get();
        eng::SetWebViews(std::move(f));
        // Phone and redeem pages share one origin while the promotion page has its own, so the
        // tests can tell the origins apart.
        Settings::Set(SettingsKey::PhoneH5, std::string(kPage) + "/phone");
        Settings::Set(SettingsKey::RedeemH5, std::string(kPage) + "/redeem");
        Settings::Set(SettingsKey::PromotionUrl, "https://promo.finmerry.example/p");
        // The promotion test decrypts with these same two constants, so the stored pair and the
        // test's pair must stay equal.
        Settings::Set(SettingsKey::AesKey, kKey);
        Settings::Set(SettingsKey::AesIv, kIv);
        engine = std::make_unique<eng::Engine>();
        // Opened pages are looked up at /DialogCanvas/WebPage, so their parent is created first.
        engine->CreateNode("DialogCanvas");
        eng::Node* web = engine->CreateNode("Web");
        host = web->AddComponent<WebViewController>();
        promo = web->AddComponent<NewWebView>();
        NetworkData::Instance().Clear();
        WebLinks& links = WebLinks::Current();
        // These callbacks hold the fixture's this pointer; WebLinks::Reset in TearDown drops them
        // before the fixture is gone.
        links.addCoins = [this](int64_t n) { coins += n; };
        links.addFasterBoxTime = [this](int32_t s) { crazySeconds += s; };
        auto toast = std::make_unique<eng::RecordingToast>();
        toasts = toast.get();
        eng::SetToast(std::move(toast));
    }
    void TearDown() override {
        // The engine goes first so that the page hosts are destroyed while the view factory and
        // the toast still exist.
        engine.reset();
        eng::SetWebViews(nullptr);
        eng::SetToast(nullptr);
        WebLinks::Reset();
        Settings::ResetToDefaults();
        PersistenDataHelper::SetStore(nullptr);
        NetworkData::Instance().Clear();
    }
    // Returns the factory's newest view. The pointer is good only while that page is open, because
    // closing the page destroys the view.
    eng::StandInWebView* OpenPhone() {
        EXPECT_TRUE(host->openWebView(PhoneUtils::GetPhoneH5("entrance"), "entrance"));
        return views->Last();
    }
    // Hands the page's frame to the game and runs a frame; answers the scripts the game ran meanwhile.
    std::vector<std::string> Send(eng::StandInWebView* v, const std::string& frame) {
        // Scripts pile up over the view's whole life, so the count taken before the frame marks
        // where the new ones begin.
        const size_t before = v->scripts.size();
        v->Feed(frame);
        engine->Step(1.0f / 60);
        // This reads the view after the step, so a frame that closes the page must not go through
        // Send; the tests feed "close" and step the engine themselves.
        return {v->scripts.begin() + static_cast<long>(before), v->scripts.end()};
    }
    eng::MemoryPrefStore store;
    eng::StandInWebViewFactory* views = nullptr;
    std::unique_ptr<eng::Engine> engine;
    WebViewController* host = nullptr;
    NewWebView* promo = nullptr;
    eng::RecordingToast* toasts = nullptr;
    int64_t coins = 0;
    int32_t crazySeconds = 0;
};

TEST_F(WebBridgeTest, OnlyHttpsPagesOpenAndHideClosesThemAll) {
    // The last two differ in kind from a wrong web scheme: one has https but no host, the other
    // names a local file.
    for (const char* bad : {"", "http://pages.finmerry.example/phone", "javascript:alert(1)", "https://", "file:///etc/passwd"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(host->openWebView(bad, "x"));
    }
    EXPECT_EQ(views->live.size(), 0u);
    eng::StandInWebView* first = OpenPhone();
    ASSERT_NE(first, nullptr);
    // The order is checked too: the view gets its place, then its address, and is shown last.
    EXPECT_EQ(first->sent, (std::vector<std::string>{R"({"op":"frame","x":0,"y":0,"w":720,"h":1280})",
                                                     R"({"op":"load","url":")" + first->url + R"(","cache":false})",
                                                     R"({"op":"show"})"}));
    EXPECT_EQ(first->url, std::string(kPage) + "/phone?source=entrance&lang=English");
    EXPECT_TRUE(host->openWebView(std::string(kPage) + "/redeem", "cash"));
    // A second page opens on top of the first instead of replacing it, and uniWeb follows the
    // newest. One hideWebView call must then remove both.
    EXPECT_EQ(host->OpenCount(), 2u);
    EXPECT_EQ(host->uniWeb, views->Last());
    host->hideWebView();
    engine->Step(1.0f / 60);
    EXPECT_EQ(host->OpenCount(), 0u);
    EXPECT_TRUE(views->live.empty());
    EXPECT_EQ(engine->Find("/DialogCanvas/WebPage"), nullptr);
    // What the phone page address gets is encoded.
    EXPECT_EQ(PhoneUtils::GetPhoneH5("a b&lang=xx"), std::string(kPage) + "/phone?source=a%20b%26lang%3Dxx&lang=English");
}

TEST_F(WebBridgeTest, RepliesAreExactAndBuiltFromEncodedValues) {
    eng::StandInWebView* v = OpenPhone();
    // A reply is the page's callback name called with a JSON literal. With no cashBalance source
    // installed the coin field is left out altogether, not sent as zero.
    EXPECT_EQ(Send(v, Message("getUserInfo", {{"callbackId", "cb"}})),
              std::vector<std::string>{
                  R"(cb({"auth_token":"auth_token=not support this platform.","sever":"","version":"010","kelp_level":"0","device_id":null});)"});
    // The balance travels as text with one decimal, 4.84 becoming "4.8". The callback name here
    // also shows that dots and underscores are accepted.
    WebLinks::Current().cashBalance = [] { return std::optional<float>(4.84f); };
    EXPECT_NE(Send(v, Message("getUserInfo", {{"callbackId", "app.cb_2"}}))[0].find(R"("device_id":null,"coin":"4.8"});)"),
              std::string::npos);

    // A key with nothing stored calls the callback with no argument at all.
    EXPECT_EQ(Send(v, Message("getWebData", {{"callbackId", "got"}, {"key", "level"}})), std::vector<std::string>{"got();"});
    // The value would end the string literal early if it were pasted into the script. It is stored
    // unchanged under the WebData_ prefix and escaped only on the way out, where its quote becomes
    // \".
    Send(v, Message("setWebData", {{"key", "level"}, {"value", "7\");alert(1);//</script>"}}));
    EXPECT_EQ(PersistenDataHelper::Store().GetString("WebData_level"), "7\");alert(1);//</script>");
    EXPECT_EQ(Send(v, Message("getWebData", {{"callbackId", "got"}, {"key", "level"}})),
              std::vector<std::string>{R"(got("7\");alert(1);//</script>");)"});

    // No ad manager here: the video cannot play and the page hears so at once; so does a second request
    // while a video is on screen.
    EXPECT_EQ(Send(v, Message("showRewardAd", nlohmann::json::object())),
              std::vector<std::string>{R"(adRewardBack({"tu":"","status":"false"});)"});
    // Set by hand because no video can start here; it must go back to false so the host does not
    // stay blocked.
    host->rewardVideoOnScreen = true;
    EXPECT_EQ(Send(v, Message("showRewardAd", nlohmann::json::object())),
              std::vector<std::string>{R"(adRewardBack({"tu":"","status":"false"});)"});
    host->rewardVideoOnScreen = false;
}

TEST_F(WebBridgeTest, PrizesCashRecordsToastAndClose) {
    eng::StandInWebView* v = OpenPhone();
    float cash = 0;
    // This lambda refers to a local variable but stays installed until TearDown, so nothing may
    // call addCash once the test body has ended.
    WebLinks::Current().addCash = [&](float c) {
        cash += c;
        return true;
    };
    // An income of 10 per second sets the money ceiling checked below: 10 x 120 s = 1200.
    GameDataHooks::Get().income = [] { return int64_t{10}; };
    // A prize value may come as text ("120") or as a number (250 in the next message); both pay.
    Send(v, Message("wheel_prize", {{"prize", R"({"type":"crazy","value":"120"})"}}));
    Send(v, Message("wheel_prize", {{"prize", R"({"type":"money","value":250})"}}));
    // An unknown type pays nothing and does not use up a prize. The three that count are crazy
    // 120, money 250 and the capped money below, which makes crazy 60 the fourth.
    Send(v, Message("wheel_prize", {{"prize", R"({"type":"shoes","value":"3"})"}}));
    EXPECT_EQ(crazySeconds, 120);
    EXPECT_EQ(coins, 250);
    // A page's fault cannot break the economy: a prize pays at most what the lucky-draw wheel would
    // (120 s of income, a 120 s boost), and three prizes per opening.
    Send(v, Message("wheel_prize", {{"prize", R"({"type":"money","value":"2147483647"})"}}));
    EXPECT_EQ(coins, 250 + 1200);
    Send(v, Message("wheel_prize", {{"prize", R"({"type":"crazy","value":"60"})"}}));
    EXPECT_EQ(crazySeconds, 120) << "a fourth prize from one opening";
    // The prize count belongs to the opening, so a new page can pay again while the old one has
    // used up its share. Its huge value is cut to 120 s, giving 120 + 120 = 240.
    eng::StandInWebView* again = OpenPhone();
    Send(again, Message("wheel_prize", {{"prize", R"({"type":"crazy","value":"2147483647"})"}}));
    EXPECT_EQ(crazySeconds, 240);
    again->Feed(Message("close", nlohmann::json::object()));
    engine->Step(1.0f / 60);  // that page is gone after this frame; the first one stays open
    // TearDown does not clear this hook, so the test does it here to keep the income from reaching
    // later tests.
    GameDataHooks::Get().income = nullptr;
    Send(v, Message("updateAccount", {{"coin", "0.5"}}));
    EXPECT_FLOAT_EQ(cash, 0.5f);
    Send(v, Message("toast", {{"text", "Hi"}}));
    EXPECT_EQ(toasts->shown, std::vector<std::string>{"Hi"});
    UsageRecorder rec;
    // The dic text is parsed and arrives as real parameters, not as one quoted string.
    Send(v, Message("event_record", {{"path", "Marivane_H5_Show"}, {"dic", R"({"from":"wheel"})"}}));
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].path, "Marivane_H5_Show");
    EXPECT_EQ(rec.calls[0].params.dump(), R"({"from":"wheel"})");
    {
        // A page's record of any size is logged in one short line.
        LogLines log;
        // 48 KiB plus the envelope stays under the 64 KiB message limit tested further down, so
        // the record is accepted and only its log line has to be short.
        const std::string big = nlohmann::json({{"from", std::string(48 * 1024, 'w')}}).dump();
        Send(v, Message("event_record", {{"path", "Marivane_H5_Show"}, {"dic", big}}));
        ASSERT_EQ(rec.calls.size(), 2u);
        for (const std::string& line : log.lines) EXPECT_LT(line.size(), 1024u) << line.substr(0, 80);
    }
    v->Feed(Message("close", nlohmann::json::object()));
    engine->Step(1.0f / 60);  // the view is gone after this frame
    EXPECT_EQ(host->OpenCount(), 0u);
    EXPECT_TRUE(views->live.empty());
}

TEST_F(WebBridgeTest, HostileMessagesAreDroppedWithOneLogLine) {
    eng::StandInWebView* v = OpenPhone();
    float cash = 0;
    WebLinks::Current().addCash = [&](float c) {
        cash += c;
        return true;
    };
    struct Case {
        const char* name;
        std::string frame;
    };
    // The first four cases carry valid requests and change only where they come from: port,
    // scheme, frame level, or a host that merely begins with the right name. The others come from
    // the right page and break the content: 65 characters is too long for a callback or a store
    // key, and 1e999 is beyond what a float can hold, so it would read as infinity.
    const std::vector<Case> cases = {
        {"another port", Message("wheel_prize", {{"prize", R"({"type":"money","value":"9"})"}}, "https://pages.finmerry.example:8443")},
        {"plain http", Message("wheel_prize", {{"prize", R"({"type":"money","value":"9"})"}}, "http://pages.finmerry.example")},
        {"inner frame", Message("getUserInfo", {{"callbackId", "cb"}}, kPage, false)},
        {"look-alike host", Message("getUserInfo", {{"callbackId", "cb"}}, "https://pages.finmerry.example.evil.test")},
        {"script as callback", Message("getUserInfo", {{"callbackId", "x);alert(1);//"}})},
        {"callback too long", Message("getUserInfo", {{"callbackId", std::string(65, 'a')}})},
        {"missing callback", Message("getWebData", {{"key", "level"}})},
        {"negative prize", Message("wheel_prize", {{"prize", R"({"type":"money","value":"-5"})"}})},
        {"fraction prize", Message("wheel_prize", {{"prize", R"({"type":"crazy","value":"1.5"})"}})},
        {"prize not JSON", Message("wheel_prize", {{"prize", "money:5"}})},
        {"missing prize", Message("wheel_prize", nlohmann::json::object())},
        {"cash nan", Message("updateAccount", {{"coin", "nan"}})},
        {"cash inf", Message("updateAccount", {{"coin", "1e999"}})},
        {"nested dic", Message("event_record", {{"path", "p"}, {"dic", R"({"a":{"b":"c"}})"}})},
        {"long store key", Message("setWebData", {{"key", std::string(65, 'k')}, {"value", "v"}})},
        {"store key with a path", Message("setWebData", {{"key", "../x"}, {"value", "v"}})},
        {"argument not a text", R"({"ev":"message","origin":"https://pages.finmerry.example","top":true,"name":"toast","args":{"text":{"a":1}}})"},
        {"not JSON", "getUserInfo(cb)"},
        {"over 64 KiB", Message("toast", {{"text", std::string(70 * 1024, 'x')}})},
    };
    // Lives across the whole loop, so the check after it covers every case at once.
    UsageRecorder rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh collector for each case, so the count of one belongs to that case alone. None at
        // all would fail as well as two: a dropped message has to leave a trace.
        LogLines log;
        EXPECT_TRUE(Send(v, c.frame).empty());
        EXPECT_EQ(log.Count(), 1u) << log.All();
    }
    // Totals are checked once at the end; a single accepted prize of 9 would show in coins.
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(crazySeconds, 0);
    EXPECT_EQ(cash, 0.0f);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(toasts->shown.empty());
    // Both setWebData cases were refused, so no key reached the store.
    EXPECT_EQ(store.Entries().size(), 0u);
}

// A page always has its way out: the close button from the start, a word when it fails, and the
// helper window's close box or Escape (its back) closes it as the button does.
TEST_F(WebBridgeTest, APageCanAlwaysBeClosedAndAFailedOneSaysSo) {
    eng::StandInWebView* v = OpenPhone();
    eng::Node* page = engine->Find("/DialogCanvas/WebPage");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Find("CloseBtn")->activeSelf());
    EXPECT_FALSE(page->Find("Failed")->activeSelf());
    // An error frame comes from the view itself, not from a page script, so it carries no origin
    // or name.
    v->Feed(R"({"ev":"error","code":"-2","text":"host not found"})");
    engine->Step(1.0f / 60);
    EXPECT_TRUE(page->Find("CloseBtn")->activeSelf());
    EXPECT_TRUE(page->Find("Failed")->activeSelf());
    EXPECT_FALSE(page->Find("Loading")->activeSelf());
    // The back event gets two frames before the page node must be gone.
    v->Feed(R"({"ev":"back"})");
    engine->Step(1.0f / 60);
    engine->Step(1.0f / 60);
    EXPECT_EQ(engine->Find("/DialogCanvas/WebPage"), nullptr);
    EXPECT_EQ(views->Last(), nullptr);  // the view is gone with its page

    // Escape over the game's own frame closes the page too.
    OpenPhone();
    ASSERT_NE(engine->Find("/DialogCanvas/WebPage"), nullptr);
    // This key goes to the engine and not to the view, so it tests a second way of closing that
    // does not depend on the page's window having the focus.
    eng::PlatformEvent esc;
    esc.type = eng::PlatformEvent::Type::Key;
    esc.key = "Escape";
    engine->PushEvent(esc);
    engine->Step(1.0f / 60);
    engine->Step(1.0f / 60);
    EXPECT_EQ(engine->Find("/DialogCanvas/WebPage"), nullptr);
}

TEST_F(WebBridgeTest, PromotionSignsWithTheIdentityAndRefusesForgedOnes) {
    NetworkData::Instance().uid = "u-1";
    NetworkData::Instance().token = "tok-VERY-SECRET";
    NetworkData::Instance().seq = 5;
    promo->OpenURL();
    eng::StandInWebView* v = views->Last();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->url, "https://promo.finmerry.example/p");
    // The view must be visible once its page reports that it has finished loading.
    v->Feed(R"({"ev":"finished","url":"https://promo.finmerry.example/p"})");
    engine->Step(1.0f / 60);
    EXPECT_TRUE(v->shown);

    // Opened before the first signing request, so every line logged from here on is searched for
    // the token and the signed value.
    LogLines log;
    auto promoMsg = [](const std::string& name, const nlohmann::json& args) {
        return Message(name, args, "https://promo.finmerry.example");
    };
    const std::vector<std::string> signed_ = Send(v, promoMsg("request_sign", {{"game", "tank"}}));
    ASSERT_EQ(signed_.size(), 1u);
    const std::string& s = signed_[0];
    ASSERT_EQ(s.rfind("SignResult('", 0), 0u);
    // The prefix SignResult(' is 12 characters and the closing ') is 2, so the value starts at 12
    // and is 14 shorter than the script.
    const std::string value = s.substr(12, s.size() - 14);
    // Undoes the signing in reverse order: URL encoding first, then Base64, then AES-CBC.
    auto plain = eng::Crypto::AesCbcDecrypt(*eng::Crypto::Base64Decode(*eng::Crypto::UrlDecode(value)), kKey, kIv);
    ASSERT_TRUE(plain);
    // The page's own argument comes first, then the identity; seq is sent as text and holds the
    // value from before the increment.
    EXPECT_EQ(*plain, R"({"game":"tank","uid":"u-1","token":"tok-VERY-SECRET","seq":"5"})");
    EXPECT_EQ(NetworkData::Instance().seq, 6);

    // A page may not supply an identity field itself. The request gets no answer and uses up no
    // sequence number, so seq stays 6.
    EXPECT_TRUE(Send(v, promoMsg("request_sign", {{"game", "tank"}, {"uid", "someone"}})).empty());
    EXPECT_EQ(NetworkData::Instance().seq, 6);
    // The phone page's origin does not count on the promotion host's own bridge... it is one of ours too,
    // but a stranger's is not.
    EXPECT_TRUE(Send(v, Message("request_sign", {{"game", "x"}}, "https://promo.finmerry.example:444")).empty());
    // No ad can play here, so the page is told -1 at once instead of being left waiting.
    EXPECT_TRUE(Send(v, promoMsg("request_ad", nlohmann::json::object())) == std::vector<std::string>{"RewardResult(-1)"});
    EXPECT_EQ(log.All().find("tok-VERY-SECRET"), std::string::npos);
    EXPECT_EQ(log.All().find(value), std::string::npos);

    // Closed: a late answer is dropped.
    promo->CloseTheView();
    engine->Step(1.0f / 60);
    EXPECT_FALSE(promo->IsOpen());
    LogLines late;
    promo->NotifySignJS("late");
    EXPECT_NE(late.All().find("Ignor because of the webview is closed"), std::string::npos);
}

TEST_F(WebBridgeTest, CampaignUserShowsTheRedeemEntranceAndRedeemInfoWaitsForEverything) {
    eng::Node* entrance = engine->CreateNode("RedeemEntrance");
    entrance->SetActive(false);
    BridgeHelper* b = engine->CreateNode("Bridge")->AddComponent<BridgeHelper>();
    b->RedeemEntrance = entrance;
    // With no campaign mark stored, starting the helper must leave the entrance hidden.
    engine->Step(1.0f / 60);
    EXPECT_FALSE(entrance->activeSelf());
    // The request needs country, campaign user and token. They arrive one by one, and the country
    // alone does not start it.
    b->DidReceiveLocationData("US");
    EXPECT_FALSE(b->redeemRequested);
    b->showRedeemEntrance();
    EXPECT_TRUE(entrance->activeSelf());
    // The mark is written to the store as well as shown on screen, so it can outlast this helper.
    EXPECT_EQ(PersistenDataHelper::Store().GetInt(BridgeHelper::KEY_NON_ORGANIC_CAMPAINUSER), 1);
    EXPECT_FALSE(b->redeemRequested);  // no token yet
    LogLines log;
    // The token is the last missing piece, so its arrival sends the request with no further call.
    b->loadTokenSuccess("sdk-token-123");
    EXPECT_TRUE(b->redeemRequested);
    EXPECT_EQ(b->lastRedeemInfo.country, "US");
    // No cash source is installed in this test, so the balance falls back to "0.0".
    EXPECT_EQ(b->lastRedeemInfo.cash_balance, "0.0");
    EXPECT_EQ(log.All().find("sdk-token-123"), std::string::npos);
    // Characters that are not part of a country code are dropped and the letters kept, so the
    // quote and the semicolon vanish and US remains.
    b->DidReceiveLocationData("U\"S;");
    EXPECT_EQ(b->locationCode, "US");
}

}  // namespace
