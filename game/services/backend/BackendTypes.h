#pragma once
// Shared names of the backend client: request paths, the worker state, the parameter list and the two
// records a reply is published with on the event bus (under the request path as event name).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/core/EventArgs.h"

namespace ReqCode {
inline constexpr const char* Req_MainPage = "/mainpage";
inline constexpr const char* Req_Config = "/config";
inline constexpr const char* Req_UserInfo = "/UserInfo";
}  // namespace ReqCode

enum class HTTP_STATE : int32_t { START = 0, STOP = 1 };

// Query parameters in the order they are sent.
using HttpParams = std::vector<std::pair<std::string, std::string>>;

// A reply that arrived and holds a backend envelope: {"ret": <integer>, "data": {...}}.
struct HttpResponseArg : EventArgs {
    std::string responseData;  // the body
    std::string extraData;     // handed in with the request
};

// No usable reply: transport error, HTTP error status, or a body that is not an envelope.
struct HttpResponseFail : EventArgs {
    std::string errorMsg;
    std::string extraData;
};
