/*
 * Shows the promotion page in a web view and answers the messages the page sends. OpenURL creates
 * the view and its callbacks, Update polls it, and messages reach HandleMessage, whose answers go
 * back to the page as scripts through RunScript. Closing takes two steps: closeRequested_ is
 * raised first, and Update later frees the view and its node. Work that ends after the page has
 * closed is dropped, because RunScript refuses to run without an open view.
 */
#include "game/shell/web/NewWebView.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/services/Settings.h"
#include "game/services/VelaAdManager.h"
#include "game/services/backend/AESHelper.h"
#include "game/services/backend/HttpRequest.h"
#include "game/services/backend/NetworkData.h"
#include "game/services/web/BridgeRules.h"

namespace {
constexpr const char* kTag = "NewWebView";
}

void NewWebView::OpenURL() {
    // A second call while a view exists is ignored, also during the short time when a close is
    // still pending.
    if (view_) return;
    const std::string url = Settings::Get(SettingsKey::PromotionUrl);
    // HttpsOrigin is empty for an address that is not https, so a missing setting and a plain http
    // page both stop here, before any node is made.
    if (eng::HttpsOrigin(url).empty()) {
        eng::Log::Warn(kTag, "no https promotion page set; nothing opened");
        return;
    }
    eng::Node* parent = viewParent ? viewParent.Get() : node();
    eng::Node* holder = engine().CreateNode("newWebView", parent);
    pannel = holder;
    view_ = eng::WebViews().Create();
    const eng::Vec2 screen = engine().screenSize();
    view_->SetFrame(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
    // The callbacks hold a handle instead of this, so one that fires after the component is gone
    // finds null and does nothing.
    eng::Handle<NewWebView> self(this);
    // The view is shown only when the page has finished loading, so the player does not see it
    // half loaded.
    view_->onPageFinished = [self](const std::string&) {
        if (NewWebView* w = self.Get(); w && w->view_) {
            w->view_->Show();
            eng::Log::Info(kTag, "OnPageFinished");
        }
    };
    view_->onMessage = [self](const eng::WebMessage& m) {
        if (NewWebView* w = self.Get()) w->HandleMessage(m);
    };
    view_->onBack = [self] {
        // Only the flag is set here; freeing the view would destroy the object whose callback is
        // still running.
        if (NewWebView* w = self.Get()) w->closeRequested_ = true;
    };
    view_->Load(url, true);
}

// Hides the page at once but leaves the freeing to Update, since a "close" message arrives here
// from inside the view's own onMessage callback.
void NewWebView::CloseTheView() {
    if (view_) view_->Hide();
    closeRequested_ = true;
}

void NewWebView::Update(float) {
    if (view_ && !closeRequested_) view_->Poll();
    // A separate test rather than an else, because Poll can raise the flag through its callbacks;
    // the view is then freed in the same Update.
    if (closeRequested_) {
        closeRequested_ = false;
        view_.reset();
        if (eng::Node* p = pannel.Get()) engine().Destroy(p);
        // With both view_ and pannel empty, OpenURL can start afresh and RunScript knows the page
        // is closed.
        pannel.Reset();
    }
}

void NewWebView::OnDestroy() { view_.reset(); }

bool NewWebView::RunScript(const std::string& script) {
    if (!pannel) {
        eng::Log::Info(kTag, "********************Ignor because of the webview is closed********************");
        return false;
    }
    // The node is still there but the view is gone or about to go, so the script is refused during
    // a pending close too.
    if (!view_ || closeRequested_) {
        eng::Log::Info(kTag, "********************2222Ignor because of the webview is closed********************");
        return false;
    }
    // The page's reply is only logged, by its code and length and not its content.
    view_->EvaluateJavaScript(script, [](const std::string& code, const std::string& data) {
        eng::Log::Info(kTag, "***************The EvaluateJavaScript back....." + code + " (" +
                                 std::to_string(data.size()) + " chars)");
    });
    return true;
}

void NewWebView::NotifySignJS(const std::string& result) {
    eng::Log::Info(kTag, "**********************In NotifySignJS*******************");
    eng::Log::Info(kTag, std::string(32, '*'));
    // Only the length of the result goes to the log.
    eng::Log::Info(kTag, "(" + std::to_string(result.size()) + " chars)");
    eng::Log::Info(kTag, std::string(32, '*'));
    RunScript("SignResult('" + result + "')");
}

void NewWebView::HandleMessage(const eng::WebMessage& m) {
    // The sender is checked before the message name is looked at, so a message from another page
    // has no effect beyond a log line. Text that comes from the page is cut to 80 characters here,
    // and to 40 for an unknown name below.
    if (!BridgeRules::FromOurPage(m)) {
        eng::Log::Warn(kTag, "dropped a message from " + (m.origin.empty() ? std::string("no origin") : m.origin.substr(0, 80)));
        return;
    }
    if (m.name == "close") {
        CloseTheView();
    } else if (m.name == "request_ad") {
        if (!VelaAdManager::Instance) {
            // The page is told of the failure at once, so it does not wait for an ad that cannot
            // start.
            RunScript("RewardResult(-1)");
            return;
        }
        // An ad can outlast the page, so its callbacks also go through a handle. If the component
        // lives on but its view has closed, RunScript drops the answer.
        eng::Handle<NewWebView> self(this);
        VelaAdManager::Instance->ShowRewardedAD(
            [](const std::string&) {}, [](const std::string&) {},
            [](const std::string&) { eng::Log::Info(kTag, "*********************Close the AD**************"); },
            [self](const std::string&, const AdReward&) {
                eng::Log::Info(kTag, "*******************AD success*****************");
                if (NewWebView* w = self.Get()) w->RunScript("RewardResult(1)");
                else eng::Log::Info(kTag, "********************Ignor because of the webview is closed********************");
            },
            [self](const std::string&, int32_t) {
                eng::Log::Info(kTag, "***********************AD failed******************");
                if (NewWebView* w = self.Get()) w->RunScript("RewardResult(-1)");
            },
            false);
    } else if (m.name == "request_sign") {
        eng::Log::Info(kTag, "*******************In request_sign. path:" + m.name);
        HttpParams params;
        for (const auto& [k, v] : m.args) params.emplace_back(k, v);
        // This has to come before AddIdentity: it looks for identity keys supplied by the page,
        // and afterwards the list holds the player's own.
        if (HttpRequest::HoldsIdentityKey(params)) {
            eng::Log::Error(kTag, "request_sign refused: the page's arguments hold uid, token or seq");
            return;
        }
        // Checked before the identity is added and seq moves on, so a refused request uses up no
        // sequence number.
        if (!AESHelper::HasKeys()) {
            eng::Log::Error(kTag, "request_sign refused: no AES key and IV set");
            return;
        }
        HttpRequest::AddIdentity("/sign", params);
        // seq advances once per request that gets this far, after AddIdentity has run and whether
        // or not the encryption succeeds.
        NetworkData::Instance().seq += 1;
        // ordered_json keeps insertion order where the plain json type would sort the keys, so the
        // encrypted text follows the order of params. If a key occurs twice, the later value wins
        // in the first one's place.
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        for (const auto& [k, v] : params) j[k] = v;
        // The text is compact, with no line breaks. Bytes that are not valid UTF-8 are replaced;
        // the default handler would throw on them.
        std::optional<std::string> sign = AESHelper::Encrypt(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        if (sign) NotifySignJS(*sign);
    } else {
        eng::Log::Info(kTag, "*******************Can not get the sign. path:" + m.name.substr(0, 40));
    }
}
