#pragma once
// Runs backend requests on pooled workers and publishes every outcome on the event bus under the request
// path: an HttpResponseArg for a reply that holds a backend envelope, an HttpResponseFail otherwise (also,
// from the next poll, for a request made while no backend address is set: nothing is sent then). The
// manager lives for the whole run; its transfers advance when HttpPump (a component kept across scene
// loads) polls, so a request never blocks a frame.
//
//   HttpParams p{{"lang", "en"}};
//   HttpManager::Instance().DoGetRequest("/UserInfo", p, "");
//   EventManager::Instance().AddEventListener("/UserInfo", this, &Me::OnUserInfo);
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/TSingleton.h"
#include "game/services/backend/BackendTypes.h"
#include "game/services/backend/HttpRequest.h"

class HttpManager : public TSingleton<HttpManager> {
    friend class TSingleton<HttpManager>;

public:
    static constexpr const char* kPumpNode = "HttpManager";

    void DoGetRequest(const std::string& urlPath, HttpParams& dict, const std::string& extraData);
    void DoGetRequestAES(const std::string& urlPath, HttpParams& dict, const std::string& extraData);

    void OnRequestSuccess(const std::string& reqCode, const std::string& reqData, const std::string& extra);
    void OnRequestFail(const std::string& reqCode, const std::string& reqData, const std::string& extra);

    // Finishes what is due: refused requests first, then the transfers of eng::Http().
    void Poll();

    // The backend address from the settings ("https://host:port", no trailing "/").
    static std::string BaseUrl();
    // False when no backend address is set: nothing is sent then, and the first time says so at info level.
    bool BackendSet();

    size_t IdleCount() const { return m_ReqGameObjPool.size(); }
    size_t BusyCount() const { return m_Requesting.size(); }
    size_t WorkerCount() const { return workers_.size(); }

    // Time limits handed to new requests (tests shorten them).
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;

private:
    HttpManager() = default;
    HttpRequest* Take();
    // Without a backend address: the failure is published from the next poll and true is answered.
    bool RefuseWithoutBackend(const std::string& urlPath, const std::string& extraData);
    void DequeueRequest(HttpRequest* worker);

    std::vector<std::unique_ptr<HttpRequest>> workers_;
    std::deque<HttpRequest*> m_ReqGameObjPool;
    std::vector<HttpRequest*> m_Requesting;
    std::vector<std::function<void()>> deferred_, running_;
    bool saidNoBackend_ = false;
};

// Polls HttpManager every frame; lives on the persistent "HttpManager" node.
class HttpPump : public eng::Component {
public:
    void Update(float) override { HttpManager::Instance().Poll(); }
};
