#pragma once
// One pooled request worker of HttpManager. A worker runs one GET at a time through eng::Http(); the
// completion arrives on the frame thread (when the transfer pump polls), runs the callbacks and hands the
// worker back to the pool.
#include <functional>
#include <optional>
#include <string>

#include "game/services/backend/BackendTypes.h"

class HttpRequest {
public:
    // (path, body or error text, extraData)
    using Callback = std::function<void(const std::string&, const std::string&, const std::string&)>;
    using Done = std::function<void(HttpRequest*)>;

    HTTP_STATE m_state = HTTP_STATE::STOP;
    bool active = false;

    // Plain GET: `params` (the caller's, extended in place with the identity parameters except for the
    // two start paths) becomes a percent-encoded query.
    void Request(const std::string& baseUrl, const std::string& path, HttpParams& params, const std::string& extraData,
                 Callback onSuccess, Callback onFail, Done done);
    // The same with the whole map as one encrypted "request" value.
    void RequestAES(const std::string& baseUrl, const std::string& path, HttpParams& params,
                    const std::string& extraData, Callback onSuccess, Callback onFail, Done done);

    // The encrypted query value for a map: compact JSON (identity values not known yet are null), AES,
    // Base64, URL-encoded. None without a usable key and IV.
    static std::optional<std::string> GetAesStr(const HttpParams& params);
    // Adds "uid", "token" and "seq"; false (and nothing added) when the map already holds one of them.
    static bool AddIdentity(const std::string& path, HttpParams& params);
    static bool NeedsIdentity(const std::string& path);
    static bool HoldsIdentityKey(const HttpParams& params);

    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    // Runs a completion from the next poll (set by the manager).
    std::function<void(std::function<void()>)> defer;

private:
    void Send(const std::string& url, const std::string& loggedUrl, const std::string& path,
              const std::string& extraData, Callback onSuccess, Callback onFail, Done done);
    void FailSoon(const std::string& path, const std::string& error, const std::string& extraData, Callback onFail,
                  Done done);
};
