/*
 * Opens https pages in web views, draws a frame for each on the dialog canvas and answers the
 * messages the pages send. openWebView gives every page a serial number and wires its callbacks;
 * Update polls the open views, and messages end in HandleMessage, which checks where they came
 * from before it acts. Answers go back as script run in the page. Closing takes two steps: Close
 * marks and hides a page at once, and Update removes it later, so a page can ask for its own
 * closing from inside a callback.
 */
#include "game/shell/web/WebViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/InputSystem.h"
#include "game/core/StringFormat.h"
#include "engine/platform/Device.h"
#include "engine/platform/Feedback.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/GameDataHooks.h"
#include "game/services/Nexo.h"
#include "game/services/Settings.h"
#include "game/services/VelaAdManager.h"
#include "game/services/web/BridgeRules.h"
#include "game/shell/ShellUi.h"
#include "game/shell/web/WebLinks.h"

namespace {

// Escape over the game's page frame closes the page, as the close button does.
class PageKeys : public eng::Component, public eng::IKeyHandler {
public:
    // Empty until openWebView sets it, so OnKey tests it before calling.
    std::function<void()> close;
    void OnKey(const char* key) override {
        if (std::string_view(key) == "Escape" && close) close();
    }
    void OnText(const char*) override {}
};
constexpr const char* kTag = "WebViewController";

// Clears ok when the key is absent and otherwise leaves it alone, so one flag can gather several
// lookups and be tested once. The caller must start it at true. An argument that is present but
// empty counts as found.
std::string Arg(const eng::WebMessage& m, const char* key, bool& ok) {
    auto it = m.args.find(key);
    if (it == m.args.end()) {
        ok = false;
        return {};
    }
    return it->second;
}

// The name comes from the page, so only its first 40 bytes reach the log. Callers cast the result
// to void, which lets them log and return in one statement.
std::string Drop(const eng::WebMessage& m, const std::string& why) {
    eng::Log::Error(kTag, "dropped \"" + m.name.substr(0, 40) + "\": " + why);
    return {};
}

// Keeps one decimal place: 12.34 becomes "12.3".
std::string CashText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}
}  // namespace

// The first instance stays the shared one; a later one destroys its own node and leaves the
// pointer alone.
void WebViewController::Awake() {
    if (controller && controller != this) {
        engine().Destroy(node());
        return;
    }
    controller = this;
}

// The comparison matters for a duplicate turned away in Awake: its end must not clear the pointer
// to the instance still in use.
void WebViewController::OnDestroy() {
    if (controller == this) controller = nullptr;
    // The frames hang under the dialog canvas and not under this node, so they have to be
    // destroyed by hand.
    for (auto& v : views_)
        if (eng::Node* f = v->frame.Get()) engine().Destroy(f);
    views_.clear();
}

// Pages marked closing stay in views_ until the next Update but no longer count: two entries with
// one closing give 1.
size_t WebViewController::OpenCount() const {
    return static_cast<size_t>(std::count_if(views_.begin(), views_.end(), [](const auto& v) { return !v->closing; }));
}

// Callbacks look their page up by serial because it may be gone when they run. A closing page is
// treated as gone, so late events for it do nothing.
WebViewController::OpenView* WebViewController::Find(int64_t serial) {
    for (auto& v : views_)
        if (v->serial == serial && !v->closing) return v.get();
    return nullptr;
}

// Returns null when there is no dialog canvas; the page then opens without a frame. The child
// names "Loading", "Failed" and "CloseBtn" are looked up again by openWebView and MarkFailed, so
// renaming one here means changing it there.
eng::Node* WebViewController::BuildFrame(const std::string& url) {
    eng::Node* dialogs = engine().Find("/DialogCanvas");
    if (!dialogs) return nullptr;
    eng::Node* page = ShellUi::Image(dialogs, "WebPage", "", {0, 0}, {}, eng::Color{0.97f, 0.97f, 0.99f, 1})->node();
    ShellUi::Stretch(page);
    page->raycastTarget = true;
    eng::Node* bar = ShellUi::Image(page, "Bar", "", {720, 90}, {}, eng::Color{0.16f, 0.22f, 0.42f, 1})->node();
    // The bar takes its width from the anchors, 0 to 1 across the page, with a sizeDelta of 0 in
    // x. This replaces the 720 passed at creation.
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    bar->sizeDelta = {0, 90};
    bar->anchoredPosition = {0, 0};
    eng::Node* host = ShellUi::Child(bar, "Host", {600, 60}, {});
    auto* t = host->AddComponent<eng::Text>();
    t->style.size = 28;
    t->style.align = eng::TextAlign::Center;
    t->color = eng::Color::White();
    std::string origin = eng::HttpsOrigin(url);
    // Cuts the 8 characters of the https scheme prefix so that the bar shows the host alone.
    t->SetText(origin.size() > 8 ? origin.substr(8) : origin);
    ShellUi::Label(page, "Loading", "Loading...", {600, 80}, {}, 34, eng::TextAlign::Center,
                   eng::Color{0.3f, 0.3f, 0.4f, 1});
    eng::Text* failed = ShellUi::Label(page, "Failed", "This page could not be loaded.", {600, 120}, {}, 34,
                                       eng::TextAlign::Center, eng::Color{0.3f, 0.3f, 0.4f, 1});
    failed->style.wrap = true;
    // Hidden until MarkFailed swaps it in for the loading label.
    failed->node()->SetActive(false);
    // Always there: a page that never answers must not keep the player from the game.
    ShellUi::Button(page, "CloseBtn", "Sprites/UI/button_green", {260, 90}, {0, 120}, "Close", 32);
    return page;
}

bool WebViewController::openWebView(const std::string& url, const std::string& sou) {
    // rfind with position 0 tests only the start of the text, so the prefix must match exactly, in
    // lower case. An address with the right prefix but no usable origin is refused too.
    if (url.rfind("https://", 0) != 0 || eng::HttpsOrigin(url).empty()) {
        eng::Log::Warn(kTag, url.empty() ? "no page address; nothing opened" : "only https pages open; nothing opened");
        return false;
    }
    auto v = std::make_unique<OpenView>();
    v->serial = nextSerial_++;
    v->url = url;
    v->view = eng::WebViews().Create();
    // The callbacks hold a serial and a handle instead of pointers, because the page or the whole
    // controller may be gone when they run; either lookup then yields null and the event is
    // ignored.
    const int64_t serial = v->serial;
    eng::Handle<WebViewController> self(this);
    v->view->onMessage = [self, serial](const eng::WebMessage& m) {
        if (WebViewController* c = self.Get())
            if (OpenView* ov = c->Find(serial)) c->HandleMessage(*ov, m);
    };
    v->view->onPageFinished = [self, serial](const std::string&) {
        if (WebViewController* c = self.Get())
            if (OpenView* ov = c->Find(serial)) {
                ov->loaded = true;
                if (eng::Node* f = ov->frame.Get())
                    if (eng::Node* l = f->Find("Loading")) l->SetActive(false);
            }
    };
    v->view->onLoadError = [self, serial](const std::string&, const std::string&) {
        if (WebViewController* c = self.Get())
            if (OpenView* ov = c->Find(serial)) c->MarkFailed(*ov);
    };
    // The helper window's close box or Escape.
    v->view->onBack = [self, serial] {
        if (WebViewController* c = self.Get())
            if (OpenView* ov = c->Find(serial)) c->Close(*ov);
    };
    const eng::Vec2 screen = engine().screenSize();
    v->view->SetFrame(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
    source = sou;
    v->view->Load(url, false);
    v->view->Show();
    if (eng::Node* frame = BuildFrame(url)) {
        v->frame = frame;
        auto close = [self, serial] {
            if (WebViewController* c = self.Get())
                if (OpenView* ov = c->Find(serial)) c->Close(*ov);
        };
        // BuildFrame adds CloseBtn on every path that returns a page, so the result of Find is
        // used untested.
        if (eng::Button* b = frame->Find("CloseBtn")->GetComponent<eng::Button>()) b->onClick.AddListener(close);
        auto* keys = frame->AddComponent<PageKeys>();
        keys->close = close;
        // Key events reach PageKeys through the focus, which moves to the page opened last.
        engine().input().SetFocus(keys);
    }
    // A plain pointer that owns nothing. It has to be taken before the next line moves v away.
    uniWeb = v->view.get();
    // From here on Find can see the page. The vector stores pointers, so an OpenView keeps its
    // address when views_ grows, and a reference held by a running handler stays valid.
    views_.push_back(std::move(v));
    // Update puts the component to sleep when no page is left; without this call a page opened
    // after that would not be polled.
    Wake();
    eng::Log::Info(kTag, "opened a page for " + sou.substr(0, 40));
    return true;
}

// Only changes what the frame shows. The page stays open until the player closes it.
void WebViewController::MarkFailed(OpenView& v) {
    v.failed = true;
    eng::Log::Warn(kTag, "the page failed to load; offering a close");
    if (eng::Node* f = v.frame.Get()) {
        if (eng::Node* l = f->Find("Loading")) l->SetActive(false);
        if (eng::Node* m = f->Find("Failed")) m->SetActive(true);
    }
}

// May run inside a callback of the view it closes, for example from onBack or a "close" message.
// It therefore leaves the entry in views_ for Update to free. The early return makes a second call
// harmless.
void WebViewController::Close(OpenView& v) {
    if (v.closing) return;
    v.closing = true;
    if (v.view) v.view->Hide();
    if (eng::Node* f = v.frame.Get()) engine().Destroy(f);
    // If other pages are still open, Update points uniWeb at the last of them.
    if (uniWeb == v.view.get()) uniWeb = nullptr;
}

// Close only marks entries and never changes views_ itself, so looping over the list here is
// sound.
void WebViewController::hideWebView() {
    for (auto& v : views_) Close(*v);
}

void WebViewController::Update(float) {
    if (views_.empty()) return Sleep();  // until a page opens
    // Goes by index because a handler that opens another page during Poll would grow views_ and
    // invalidate an iterator. Such a page is polled in the same pass.
    for (size_t i = 0; i < views_.size(); ++i)
        if (!views_[i]->closing && views_[i]->view) views_[i]->view->Poll();
    // Views close between polls, never inside their own.
    if (std::any_of(views_.begin(), views_.end(), [](const auto& v) { return v->closing; })) {
        // Erasing an entry frees its view, which is why it waits until the polling loop has ended.
        std::erase_if(views_, [](const auto& v) { return v->closing; });
        uniWeb = nullptr;
        // The loop ends on the last survivor in opening order: with pages 1, 2 and 3 open and 3
        // closed, uniWeb becomes 2.
        for (auto& v : views_) uniWeb = v->view.get();
    }
}

// The caller passes a separate text for the log, so that private values in the script, such as the
// user's token, stay out of it. The result is logged by length alone.
void WebViewController::RunScript(OpenView& v, const std::string& script, const std::string& logged) {
    if (!v.view || v.closing) return;
    eng::Log::Info(kTag, "run in page: " + logged);
    v.view->EvaluateJavaScript(script, [](const std::string& code, const std::string& data) {
        if (code == "0") eng::Log::Info(kTag, "success = (" + std::to_string(data.size()) + " chars)");
    });
}

// An empty map gives an empty text, not "{}"; DeserializeStringToDictionary reads that back as an
// empty map.
std::string WebViewController::SerializeDictionaryToJsonString(const std::map<std::string, std::string>& dict) {
    if (dict.empty()) return {};
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : dict) j[k] = v;
    // Writes compact JSON. The replace handler substitutes invalid UTF-8, where the default
    // handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::map<std::string, std::string>> WebViewController::DeserializeStringToDictionary(const std::string& json) {
    std::map<std::string, std::string> out;
    if (json.empty()) return out;
    // With exceptions turned off, malformed text yields a discarded value, which the next line
    // tests.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_string()) out[it.key()] = it->get<std::string>();
        else if (it->is_number_integer()) out[it.key()] = it->dump();
        else return std::nullopt;  // nested objects, arrays, fractions, booleans: not a map of texts
    }
    return out;
}

// Keys keep the order in which they are set here. The level is sent as text, and "coin" is left
// out when there is no cash balance to report.
std::string WebViewController::UserInfoJson() {
    nlohmann::ordered_json j;
    j["auth_token"] = "auth_token=" + NEXO::Instance().Usage().getToken();
    j["sever"] = Settings::Get(SettingsKey::Server);
    std::string version = eng::Device().AppVersion();
    // Removes the dots, so "1.2.3" is sent as "123".
    std::erase(version, '.');
    j["version"] = version;
    const WebLinks& links = WebLinks::Current();
    j["kelp_level"] = std::to_string(links.KelpLevel());
    j["device_id"] = nullptr;
    if (std::optional<float> cash = links.CashBalance()) j["coin"] = CashText(*cash);
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Takes a serial because the page may have been closed while the video ran; the result is then
// logged and dropped.
void WebViewController::ReplyReward(int64_t serial, bool ok) {
    OpenView* v = Find(serial);
    if (!v) {
        eng::Log::Info(kTag, "reward result for a closed page dropped");
        return;
    }
    eng::Log::Info(kTag, "-=-= 成功激励 b =-=-");
    // A granted reward runs adRewardBack({"tu":"","status":"true"}); where the status is text, not
    // a boolean. The script is made of constants only, so nothing needs escaping.
    const std::string script = std::string("adRewardBack({\"tu\":\"\",\"status\":\"") + (ok ? "true" : "false") + "\"});";
    v->view->EvaluateJavaScript(script, [](const std::string&, const std::string&) {
        eng::Log::Info(kTag, "-=-= 成功激励 c =-=-");
    });
}

// The source check comes before any branch, so a message from elsewhere has no effect beyond a log
// line. Each branch then checks its arguments before it changes anything.
void WebViewController::HandleMessage(OpenView& v, const eng::WebMessage& m) {
    if (!BridgeRules::FromOurPage(m)) {
        eng::Log::Warn(kTag, std::string("dropped a message from ") + (m.topFrame ? "" : "an inner frame of ") +
                                 (m.origin.empty() ? "no origin" : m.origin.substr(0, 80)));
        return;
    }
    bool ok = true;
    const std::string& name = m.name;
    if (name == "close") {
        // Only marks the page; v stays valid for the rest of this call.
        Close(v);
    } else if (name == "loading") {
        // The page's own spinner; nothing to do.
    } else if (name == "toast") {
        const std::string text = Arg(m, "text", ok);
        if (!ok) return (void)Drop(m, "no \"text\"");
        eng::Log::Info(kTag, "toast: " + text.substr(0, 200));
        eng::Toast().Show(text.substr(0, 200));
    } else if (name == "showRewardAd") {
        // The video outlasts this call, so its callbacks carry the serial and not the reference v.
        const int64_t serial = v.serial;
        if (rewardVideoOnScreen || !VelaAdManager::Instance) {
            ReplyReward(serial, false);  // one video at a time; none without an ad manager
            return;
        }
        // Shared by all open pages. It is raised before the ad call, so a callback that fires at
        // once can lower it again.
        rewardVideoOnScreen = true;
        eng::Handle<WebViewController> self(this);
        // Lowers the flag even if the page has closed meanwhile; otherwise later pages would be
        // refused their videos.
        auto finish = [self, serial](bool granted) {
            if (WebViewController* c = self.Get()) {
                c->rewardVideoOnScreen = false;
                c->ReplyReward(serial, granted);
            }
        };
        VelaAdManager::Instance->ShowRewardedAD(
            [](const std::string&) {}, [](const std::string&) {},
            [self](const std::string&) {
                // This callback only frees the flag. The page gets its answer from the reward or
                // failure callback below.
                if (WebViewController* c = self.Get()) c->rewardVideoOnScreen = false;
            },
            [finish](const std::string&, const AdReward&) { finish(true); },
            [finish](const std::string&, int32_t) { finish(false); }, false);
    } else if (name == "event_record") {
        const std::string path = Arg(m, "path", ok);
        const std::string dic = Arg(m, "dic", ok);
        // ok covers both lookups above. The path must have 1 to 64 bytes.
        if (!ok || path.empty() || path.size() > 64) return (void)Drop(m, "needs \"path\" and \"dic\"");
        std::optional<std::map<std::string, std::string>> values = DeserializeStringToDictionary(dic);
        if (!values) return (void)Drop(m, "\"dic\" is not a map of texts");
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        // Every value is recorded as text, numbers included: a count of 3 goes out as "3".
        for (const auto& [k, val] : *values) record[k] = val;
        eng::Log::Info(kTag, "event_record " + path + " " +
                                 CutText(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 512));
        NEXO::Instance().Usage().record(path, record);
    } else if (name == "getUserInfo") {
        const std::string cb = Arg(m, "callbackId", ok);
        // The name is pasted into the script as code, so it must pass this check before it is
        // used.
        if (!ok || !BridgeRules::IsCallbackId(cb)) return (void)Drop(m, "bad \"callbackId\"");
        const std::string info = UserInfoJson();
        RunScript(v, cb + "(" + info + ");", cb + "(<user info, " + std::to_string(info.size()) + " chars>);");
    } else if (name == "wheel_prize") {
        const std::string prize = Arg(m, "prize", ok);
        if (!ok) return (void)Drop(m, "no \"prize\"");
        std::optional<std::map<std::string, std::string>> p = DeserializeStringToDictionary(prize);
        if (!p || !p->count("type") || !p->count("value")) return (void)Drop(m, "\"prize\" needs type and value");
        std::optional<int32_t> value = BridgeRules::NonNegativeInt(p->at("value"));
        if (!value) return (void)Drop(m, "prize value is not a whole number from 0");
        const std::string& type = p->at("type");
        // An unknown type returns before the counter below and so uses up none of the page's
        // allowance.
        if (type != "money" && type != "crazy" && type != "gift") return;
        if (v.prizesPaid >= BridgeRules::kMaxPrizesPerOpening)
            return (void)Drop(m, "the page has paid " + std::to_string(v.prizesPaid) + " prizes since it opened");
        // Counts each accepted prize whatever its size, even a value of 0. The count belongs to
        // one opening, so a page opened again starts from 0.
        ++v.prizesPaid;
        if (type == "money") {
            // The limit follows the current income, and a result below the page's figure means the
            // cap applied.
            const int64_t paid = BridgeRules::CappedMoney(*value, GameDataHooks::Get().Income());
            if (paid < *value)
                eng::Log::Warn(kTag, "a prize of " + std::to_string(*value) + " coins is over " +
                                         std::to_string(BridgeRules::kPrizeIncomeSeconds) + " s of income: paid " +
                                         std::to_string(paid));
            WebLinks::Current().AddCoins(paid);
            eng::Log::Info(kTag, "得到了金钱" + std::to_string(paid));
        } else if (type == "crazy") {
            const int32_t seconds = std::min(*value, BridgeRules::kMaxPrizeBoostSeconds);
            if (seconds < *value)
                eng::Log::Warn(kTag, "a boost of " + std::to_string(*value) + " s is over " +
                                         std::to_string(BridgeRules::kMaxPrizeBoostSeconds) + " s: paid " +
                                         std::to_string(seconds));
            WebLinks::Current().AddFasterBoxTime(seconds);
            eng::Log::Info(kTag, "得到了疯狂模式" + std::to_string(seconds) + "秒");
        } else {
            // Places one house per message. The value is not used, though it had to be valid to
            // get here.
            WebLinks::Current().PlaceFreeHouse();
            eng::Log::Info(kTag, "得到了礼盒");
        }
    } else if (name == "updateAccount") {
        const std::string coin = Arg(m, "coin", ok);
        std::optional<double> amount = ok ? BridgeRules::FiniteNumber(coin) : std::nullopt;
        // The limit is on the absolute value: amounts from -1000000 to 1000000 pass, negative ones
        // included.
        if (!amount || std::fabs(*amount) > 1e6) return (void)Drop(m, "\"coin\" is not a number");
        if (!WebLinks::Current().AddCash(static_cast<float>(*amount))) eng::Log::Info(kTag, "no cash ledger in this scene");
    } else if (name == "setWebData") {
        const std::string key = Arg(m, "key", ok);
        const std::string value = Arg(m, "value", ok);
        if (!ok || !BridgeRules::IsStoreKey(key) || value.size() > BridgeRules::kMaxStoredValue)
            return (void)Drop(m, "needs a short \"key\" and \"value\"");
        // The prefix keeps the pages' keys apart from the game's own saved data.
        PersistenDataHelper::SetString(std::string(BridgeRules::kStorePrefix) + key, value);
    } else if (name == "getWebData") {
        const std::string cb = Arg(m, "callbackId", ok);
        const std::string key = Arg(m, "key", ok);
        if (!ok || !BridgeRules::IsCallbackId(cb) || !BridgeRules::IsStoreKey(key))
            return (void)Drop(m, "needs \"callbackId\" and \"key\"");
        const std::string stored = std::string(BridgeRules::kStorePrefix) + key;
        // Tells a key never stored from one stored with an empty text: the first calls back with
        // no argument, the second with an empty string.
        if (PersistenDataHelper::HasKey(stored)) {
            // The stored text goes into script, so it is first encoded as a JSON string.
            const std::string value = BridgeRules::JsonString(PersistenDataHelper::ReadString(stored, ""));
            RunScript(v, cb + "(" + value + ");", cb + "(<" + std::to_string(value.size()) + " chars>);");
        } else {
            RunScript(v, cb + "();", cb + "();");
        }
    }
    // Any other name is not ours to answer.
}
