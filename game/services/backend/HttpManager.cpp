#include "game/services/backend/HttpManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/Http.h"
#include "game/core/EventManager.h"
#include "game/services/Settings.h"

std::string HttpManager::BaseUrl() { return Settings::Get(SettingsKey::BackendUrl); }

bool HttpManager::BackendSet() {
    if (!BaseUrl().empty()) {
        saidNoBackend_ = false;
        return true;
    }
    if (!saidNoBackend_) eng::Log::Info("HttpManager", "no backend address is set (backend_url): nothing is sent to the backend");
    saidNoBackend_ = true;
    return false;
}

bool HttpManager::RefuseWithoutBackend(const std::string& urlPath, const std::string& extraData) {
    if (BackendSet()) return false;
    deferred_.push_back([this, urlPath, extraData] { OnRequestFail(urlPath, "no backend address is set", extraData); });
    return true;
}

HttpRequest* HttpManager::Take() {
    HttpRequest* w = nullptr;
    if (!m_ReqGameObjPool.empty()) {
        w = m_ReqGameObjPool.front();
        m_ReqGameObjPool.pop_front();
    } else {
        workers_.push_back(std::make_unique<HttpRequest>());
        w = workers_.back().get();
        w->defer = [this](std::function<void()> f) { deferred_.push_back(std::move(f)); };
    }
    w->active = true;
    w->connectTimeoutMs = connectTimeoutMs;
    w->totalTimeoutMs = totalTimeoutMs;
    m_Requesting.push_back(w);
    return w;
}

void HttpManager::DequeueRequest(HttpRequest* worker) {
    worker->active = false;
    m_Requesting.erase(std::remove(m_Requesting.begin(), m_Requesting.end(), worker), m_Requesting.end());
    m_ReqGameObjPool.push_back(worker);
}

void HttpManager::DoGetRequest(const std::string& urlPath, HttpParams& dict, const std::string& extraData) {
    if (RefuseWithoutBackend(urlPath, extraData)) return;
    HttpRequest* w = Take();
    w->Request(
        BaseUrl(), urlPath, dict, extraData,
        [this](const std::string& a, const std::string& b, const std::string& c) { OnRequestSuccess(a, b, c); },
        [this](const std::string& a, const std::string& b, const std::string& c) { OnRequestFail(a, b, c); },
        [this](HttpRequest* done) { DequeueRequest(done); });
}

void HttpManager::DoGetRequestAES(const std::string& urlPath, HttpParams& dict, const std::string& extraData) {
    if (RefuseWithoutBackend(urlPath, extraData)) return;
    HttpRequest* w = Take();
    w->RequestAES(
        BaseUrl(), urlPath, dict, extraData,
        [this](const std::string& a, const std::string& b, const std::string& c) { OnRequestSuccess(a, b, c); },
        [this](const std::string& a, const std::string& b, const std::string& c) { OnRequestFail(a, b, c); },
        [this](HttpRequest* done) { DequeueRequest(done); });
}

void HttpManager::OnRequestSuccess(const std::string& reqCode, const std::string& reqData, const std::string& extra) {
    HttpResponseArg arg;
    arg.responseData = reqData;
    arg.extraData = extra;
    EventManager::Instance().DispatchEvent(reqCode, this, &arg);
}

void HttpManager::OnRequestFail(const std::string& reqCode, const std::string& reqData, const std::string& extra) {
    HttpResponseFail arg;
    arg.errorMsg = reqData;
    arg.extraData = extra;
    EventManager::Instance().DispatchEvent(reqCode, this, &arg);
}

void HttpManager::Poll() {
    if (!deferred_.empty()) {
        running_.swap(deferred_);  // failures raised by these callbacks wait for the next poll
        for (auto& f : running_) f();
        running_.clear();
    }
    eng::Http().Poll();
}
