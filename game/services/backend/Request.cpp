#include "game/services/backend/Request.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/platform/Device.h"
#include "engine/scene/Node.h"
#include "game/core/EventManager.h"
#include "game/services/backend/BackendReply.h"
#include "game/services/backend/HttpManager.h"
#include "game/services/backend/NetworkData.h"

namespace {
constexpr const char* kTag = "Request";
}

int64_t Request::Now() { return eng::WallClock::NowMs() / 1000; }

void Request::Start() {
    EventManager::Instance().AddEventListener(ReqCode::Req_MainPage, this, &Request::OnMainPage);
    EventManager::Instance().AddEventListener(ReqCode::Req_Config, this, &Request::OnConfig);
    subscribed_ = true;
    lastRequestTimeStamp = lastRequestConfig = Now();
}

void Request::OnDestroy() {
    if (!subscribed_) return;
    EventManager::Instance().RemoveEventListener(ReqCode::Req_MainPage, this, &Request::OnMainPage);
    EventManager::Instance().RemoveEventListener(ReqCode::Req_Config, this, &Request::OnConfig);
    subscribed_ = false;
}

void Request::Update(float) {
    const int64_t now = Now();
    if (NeedRequestConfig && now - lastRequestConfig >= configWait) GetConfig();
    if (NeedRequestMainPage && now - lastRequestTimeStamp >= mainPageWait) SendMainPage();
}

void Request::GetConfig() {
    lastRequestConfig = Now();
    // Without a backend address there is nobody to ask: no try, no failure to log; asked again later.
    if (!HttpManager::Instance().BackendSet()) return;
    NeedRequestConfig = false;
    ++configTries;
    HttpParams none;
    HttpManager::Instance().DoGetRequest(ReqCode::Req_Config, none, "");
}

void Request::SendMainPage() {
    lastRequestTimeStamp = Now();
    if (!HttpManager::Instance().BackendSet()) return;
    NeedRequestMainPage = false;
    ++mainPageTries;
    HttpParams p{{"machineID", eng::Device().DeviceId()}};
    HttpManager::Instance().DoGetRequest(ReqCode::Req_MainPage, p, "");
}

void Request::OnMainPage(void*, EventArgs* args) {
    eng::Log::Info(kTag, "MainPage Callback.......................");
    if (auto* fail = dynamic_cast<HttpResponseFail*>(args)) {
        NeedRequestMainPage = true;
        lastRequestTimeStamp = Now();
        mainPageWait = std::min(mainPageWait * 2, kMaxRetrySeconds);
        eng::Log::Warn(kTag, "/mainpage failed (" + fail->errorMsg + "); next try in " + std::to_string(mainPageWait) + " s");
        return;
    }
    auto* ok = dynamic_cast<HttpResponseArg*>(args);
    if (!ok) return;
    std::optional<BackendEnvelope> env = BackendReply::Parse(ok->responseData);
    if (!env) return;  // the manager publishes only envelopes
    NetworkData& nd = NetworkData::Instance();
    if (env->ret == 0) {
        std::optional<std::string> uid = BackendReply::Text(env->data, "uid");
        std::optional<std::string> token = BackendReply::Text(env->data, "token");
        const bool tooLong = (uid && uid->size() > kMaxIdentityBytes) || (token && token->size() > kMaxIdentityBytes);
        if (!uid || uid->empty() || !token || tooLong) {
            NeedRequestMainPage = true;
            lastRequestTimeStamp = Now();
            mainPageWait = std::min(mainPageWait * 2, kMaxRetrySeconds);
            if (tooLong)
                eng::Log::Warn(kTag, "/mainpage reply with a uid of " + std::to_string(uid ? uid->size() : 0) +
                                         " bytes or a token of " + std::to_string(token ? token->size() : 0) +
                                         " bytes, over " + std::to_string(kMaxIdentityBytes) + "; trying again");
            else
                eng::Log::Warn(kTag, "/mainpage reply without uid or token; trying again");
            return;
        }
        nd.uid = *uid;
        nd.token = *token;
        nd.seq = BackendReply::Int(env->data, "seq");
    }
    eng::Log::Info(kTag, "uid = " + nd.uid);
}

void Request::OnConfig(void*, EventArgs* args) {
    if (auto* fail = dynamic_cast<HttpResponseFail*>(args)) {
        NeedRequestConfig = true;
        lastRequestConfig = Now();
        configWait = std::min(configWait * 2, kMaxRetrySeconds);
        eng::Log::Warn(kTag, "/config failed (" + fail->errorMsg + "); next try in " + std::to_string(configWait) + " s");
        return;
    }
    auto* ok = dynamic_cast<HttpResponseArg*>(args);
    if (!ok) return;
    std::optional<BackendEnvelope> env = BackendReply::Parse(ok->responseData);
    if (!env || env->ret != 0) return;
    NetworkData& nd = NetworkData::Instance();
    if (BackendReply::Bool(env->data, "openAd")) {
        nd.OpenAd = true;
        if (eng::Node* phone = thePhone.Get()) phone->SetActive(true);
    } else {
        nd.OpenAd = false;
    }
    nd.HasGetResp = true;
}
