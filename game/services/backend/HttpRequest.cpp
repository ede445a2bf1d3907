#include "game/services/backend/HttpRequest.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Http.h"
#include "game/services/Settings.h"
#include "game/services/backend/AESHelper.h"
#include "game/services/backend/BackendReply.h"
#include "game/services/backend/NetworkData.h"

namespace {
constexpr const char* kTag = "HttpRequest";
}

bool HttpRequest::NeedsIdentity(const std::string& path) {
    return path != ReqCode::Req_MainPage && path != ReqCode::Req_Config;
}

bool HttpRequest::HoldsIdentityKey(const HttpParams& params) {
    for (const auto& [k, v] : params)
        if (k == "uid" || k == "token" || k == "seq") return true;
    return false;
}

bool HttpRequest::AddIdentity(const std::string& path, HttpParams& params) {
    if (!NeedsIdentity(path)) return true;
    if (HoldsIdentityKey(params)) return false;
    const NetworkData& nd = NetworkData::Instance();
    params.emplace_back("uid", nd.uid);
    params.emplace_back("token", nd.token);
    params.emplace_back("seq", std::to_string(nd.seq));
    return true;
}

std::optional<std::string> HttpRequest::GetAesStr(const HttpParams& params) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    const bool known = NetworkData::Instance().HasIdentity();
    for (const auto& [k, v] : params) {
        if (!known && (k == "uid" || k == "token") && v.empty()) j[k] = nullptr;
        else j[k] = v;
    }
    // Callers' values may hold bytes that are not UTF-8; they go as U+FFFD rather than throwing.
    return AESHelper::Encrypt(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void HttpRequest::FailSoon(const std::string& path, const std::string& error, const std::string& extraData,
                           Callback onFail, Done done) {
    eng::Log::Error(kTag, "【HttpRequest】 请求http协议失败 ,url = " + path + " ,errormsg = " + error + " ");
    // Like every completion, the failure arrives from a later poll, never inside the caller's send.
    auto fail = [this, path, error, extraData, onFail = std::move(onFail), done = std::move(done)] {
        if (onFail) onFail(path, error, extraData);
        m_state = HTTP_STATE::STOP;
        if (done) done(this);
    };
    if (defer) defer(std::move(fail));
    else fail();
}

void HttpRequest::Request(const std::string& baseUrl, const std::string& path, HttpParams& params,
                          const std::string& extraData, Callback onSuccess, Callback onFail, Done done) {
    m_state = HTTP_STATE::START;
    if (!AddIdentity(path, params)) {
        FailSoon(path, "the parameters already hold uid, token or seq", extraData, std::move(onFail), std::move(done));
        return;
    }
    std::string query;
    for (const auto& [k, v] : params) {
        if (!query.empty()) query += '&';
        query += eng::Crypto::UrlEncode(k) + "=" + eng::Crypto::UrlEncode(v);
    }
    Send(baseUrl + path + "?" + query, path + "?" + BackendReply::LoggableQuery(params), path, extraData,
         std::move(onSuccess), std::move(onFail), std::move(done));
}

void HttpRequest::RequestAES(const std::string& baseUrl, const std::string& path, HttpParams& params,
                             const std::string& extraData, Callback onSuccess, Callback onFail, Done done) {
    m_state = HTTP_STATE::START;
    if (!AddIdentity(path, params)) {
        FailSoon(path, "the parameters already hold uid, token or seq", extraData, std::move(onFail), std::move(done));
        return;
    }
    std::optional<std::string> value = GetAesStr(params);
    if (!value) {
        FailSoon(path, "no 16-byte AES key and IV set; nothing sent", extraData, std::move(onFail), std::move(done));
        return;
    }
    Send(baseUrl + path + "?request=" + *value, path + "?request=<" + std::to_string(value->size()) + " chars>", path,
         extraData, std::move(onSuccess), std::move(onFail), std::move(done));
}

void HttpRequest::Send(const std::string& url, const std::string& loggedUrl, const std::string& path,
                       const std::string& extraData, Callback onSuccess, Callback onFail, Done done) {
    if (url.rfind("https://", 0) != 0) {
        FailSoon(path, "no backend address is set", extraData, std::move(onFail), std::move(done));
        return;
    }
    eng::Log::Info(kTag, "==========================【HttpRequest】 begin request url=" + loggedUrl);
    eng::HttpRequest req;
    req.url = url;
    req.connectTimeoutMs = connectTimeoutMs;
    req.totalTimeoutMs = totalTimeoutMs;
    req.caFile = Settings::Get(SettingsKey::BackendCaFile);
    eng::Http().Get(req, [this, path, loggedUrl, extraData, onSuccess = std::move(onSuccess),
                          onFail = std::move(onFail), done = std::move(done)](const eng::HttpResponse& r) {
        std::string error;
        std::optional<BackendEnvelope> env;
        if (!r.error.empty()) error = r.error;
        else if (r.status < 200 || r.status >= 300) error = "HTTP status " + std::to_string(r.status);
        else if (!(env = BackendReply::Parse(r.body))) error = "the reply is not a backend envelope";
        if (!error.empty()) {
            eng::Log::Error(kTag, "【HttpRequest】 请求http协议失败 ,url = " + loggedUrl + " ,errormsg = " + error + " ");
            if (onFail) onFail(path, error, extraData);
        } else {
            NetworkData::Instance().seq += 1;
            const std::string shown = path == ReqCode::Req_UserInfo
                                          ? "(" + std::to_string(r.body.size()) + " bytes)"
                                          : BackendReply::LoggableBody(r.body);
            eng::Log::Info(kTag, "---------------【HttpRequest】receive " + shown);
            if (onSuccess) onSuccess(path, r.body, extraData);
        }
        m_state = HTTP_STATE::STOP;
        if (done) done(this);
    });
}
