#include "game/shell/PlatformScript.h"

#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/base/WallClock.h"
#include "engine/platform/LocalNotifications.h"
#include "game/core/TimeUtils.h"
#include "game/services/backend/NetworkData.h"
#include "game/shell/notifications/AndroidNotification.h"
#include "game/services/notifications/NotificationUtils.h"
#include "game/shell/share/ShareFeature.h"
#include "game/shell/RouterManager.h"
#include "engine/platform/WebView.h"
#include "game/shell/web/BridgeHelper.h"
#include "game/shell/web/NewWebView.h"
#include "game/shell/web/WebViewController.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataManager.h"

namespace PlatformScript {
namespace {

void AddNotificationVerb(eng::ScriptRunner& runner) {
    eng::ScriptRunner::CustomCommand c;
    c.check = [](const std::vector<std::string>& a, std::string& error) {
        if (a.size() == 2 && a[0] == "open") return true;
        if (a.size() == 1 && (a[0] == "due" || a[0] == "push")) return true;
        error = "notification needs open TYPE, due or push";
        return false;
    };
    c.run = [](const std::vector<std::string>& a, std::string& error) {
        if (a[0] == "due") {
            eng::Notifications().Update(eng::WallClock::NowMs());
            return true;
        }
        if (a[0] == "push") {
            AndroidNotification::RouteByRemoteNotification();
            return true;
        }
        if (!AndroidNotification::RouteByLocalNotification(a[1])) {
            error = "no route for the notification type \"" + a[1] + "\"";
            return false;
        }
        return true;
    };
    runner.AddCommand("notification", std::move(c));
}

bool IsWhole(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

void AddShareVerb(eng::ScriptRunner& runner) {
    eng::ScriptRunner::CustomCommand c;
    c.check = [](const std::vector<std::string>& a, std::string& error) {
        if (a.size() == 1 && (a[0] == "promotion" || a[0] == "rate" || a[0] == "evaluate")) return true;
        if (a.size() == 2 && a[0] == "discover" && IsWhole(a[1])) return true;
        error = "share needs promotion, discover BUILDING_ID, rate or evaluate";
        return false;
    };
    c.run = [](const std::vector<std::string>& a, std::string& error) {
        if (a[0] == "rate") return RouterManager::Open(Route::Rate);
        if (a[0] == "evaluate") return RouterManager::Open(Route::EvaluateUI);
        std::string path;
        if (a[0] == "promotion") {
            path = ShareFeature::SharePromotionCard();
        } else {
            const StaticDataManager* data = StaticDataManager::Main();
            const BuildingSData* b = data ? data->getDictData<BuildingSData>(std::stoi(a[1])) : nullptr;
            if (!b) {
                error = "no building " + a[1];
                return false;
            }
            path = ShareFeature::ShareDiscovery(*b);
        }
        if (path.empty()) error = "no card was shared";
        return !path.empty();
    };
    runner.AddCommand("share", std::move(c));
}

void AddPlatformVerbs(eng::ScriptRunner& runner) {
    eng::ScriptRunner::CustomCommand platform;
    platform.check = [](const std::vector<std::string>& a, std::string& error) {
        if (a.size() == 2 && (a[0] == "location" || a[0] == "token")) return true;
        if (a.size() == 1 && a[0] == "redeem_entrance") return true;
        error = "platform needs location CODE, token TEXT or redeem_entrance";
        return false;
    };
    platform.run = [](const std::vector<std::string>& a, std::string& error) {
        BridgeHelper* b = BridgeHelper::instance;
        if (!b) {
            error = "this scene has no platform bridge";
            return false;
        }
        if (a[0] == "location") b->DidReceiveLocationData(a[1]);
        else if (a[0] == "token") b->loadTokenSuccess(a[1]);
        else b->showRedeemEntrance();
        return true;
    };
    runner.AddCommand("platform", std::move(platform));

    // page send {"ev":"message",...}: the newest open page sends that frame (the rest of the line).
    eng::ScriptRunner::CustomCommand page;
    page.check = [](const std::vector<std::string>& a, std::string& error) {
        if (a.size() >= 2 && a[0] == "send") return true;
        error = "page needs send FRAME";
        return false;
    };
    page.run = [](const std::vector<std::string>& a, std::string& error) {
        auto* f = dynamic_cast<eng::StandInWebViewFactory*>(&eng::WebViews());
        eng::StandInWebView* v = f ? f->Last() : nullptr;
        if (!v) {
            error = "no page is open";
            return false;
        }
        std::string frame;
        for (size_t i = 1; i < a.size(); ++i) frame += (i > 1 ? " " : "") + a[i];
        v->Feed(frame);
        return true;
    };
    runner.AddCommand("page", std::move(page));
}

void FillState(nlohmann::ordered_json& state) {
    if (NetworkData::HasInstance()) {
        const NetworkData& nd = NetworkData::Instance();
        nlohmann::ordered_json id;
        id["uid"] = nd.uid;
        id["tokenLength"] = nd.token.size();  // the token itself never leaves the game
        id["seq"] = nd.seq;
        id["openAd"] = nd.OpenAd;
        id["hasConfig"] = nd.HasGetResp;
        state["identity"] = id;
    }
    nlohmann::ordered_json plans = nlohmann::ordered_json::array();
    for (const eng::LocalNotification& n : eng::Notifications().List()) {
        nlohmann::ordered_json p;
        p["id"] = n.id;
        p["at"] = TimeUtils::ToStoredText(n.fireAtMs);
        p["daily"] = n.repeatMs > 0;
        p["body"] = n.body;
        if (!n.data.empty()) p["route"] = n.data;
        plans.push_back(p);
    }
    state["plans"] = plans;
    state["residentBar"] = NotificationUtils::IsResidentShown();
    nlohmann::ordered_json views = nlohmann::ordered_json::array();
    if (WebViewController* c = WebViewController::controller)
        for (const auto& v : c->Views()) {
            if (v->closing) continue;
            nlohmann::ordered_json j;
            j["origin"] = eng::HttpsOrigin(v->url);
            j["loaded"] = v->loaded;
            j["failed"] = v->failed;
            // The functions the game called in the page; their arguments may carry credentials.
            if (auto* s = dynamic_cast<eng::StandInWebView*>(v->view.get())) {
                nlohmann::ordered_json calls = nlohmann::ordered_json::array();
                for (const std::string& script : s->scripts) calls.push_back(script.substr(0, script.find('(')));
                j["replies"] = calls;
            }
            views.push_back(j);
        }
    state["views"] = views;
    if (BridgeHelper* b = BridgeHelper::instance) {
        state["campaignUser"] = BridgeHelper::IsCampaignUser();
        state["redeemPage"] = BridgeHelper::IsRedeemPageOn();
        state["location"] = b->locationCode;
        state["sdkTokenLength"] = b->token.size();
    }
}

}  // namespace

void Attach(eng::ScriptRunner& runner, eng::Engine&) {
    AddNotificationVerb(runner);
    AddShareVerb(runner);
    AddPlatformVerbs(runner);
    runner.AddStateProvider(FillState);
}

}  // namespace PlatformScript
