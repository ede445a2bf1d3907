#pragma once
// Reading backend replies and keeping credentials out of the log.
//
// A reply counts only when its body is a JSON object whose "ret" is an integer (a JSON number without a
// fraction, or a text holding only a decimal integer). Anything else (HTML, a bare value, "ret":"abc", no
// "ret") is a failed request: nothing is stored and the start requests try again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/services/backend/BackendTypes.h"

struct BackendEnvelope {
    int64_t ret = 0;
    nlohmann::json data;  // an object, or null when the reply had none
};

class BackendReply {
public:
    static std::optional<BackendEnvelope> Parse(std::string_view body);
    // A payload value read as text: strings as they are, numbers and booleans in their JSON form; none for
    // missing, null, objects and arrays.
    static std::optional<std::string> Text(const nlohmann::json& data, const char* key);
    // "true"/"false" in any letter case, or a JSON boolean; anything else is false.
    static bool Bool(const nlohmann::json& data, const char* key);
    // A decimal integer text (or number) in 32-bit range; anything else is 0.
    static int32_t Int(const nlohmann::json& data, const char* key);

    // The query part of a request as it may be logged: credential values are replaced by their length.
    static std::string LoggableQuery(const HttpParams& params);
    // A body as it may be logged: credential values inside a JSON body are replaced by their length and
    // other texts over 128 bytes are cut; a body that is not JSON is reduced to its size.
    static std::string LoggableBody(std::string_view body);
    // Names whose values never reach the log.
    static bool IsCredentialKey(std::string_view key);
    // Replaces every secret setting value in the text.
    static std::string ScrubSecrets(std::string text);
};
