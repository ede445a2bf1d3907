#include "game/services/backend/BackendReply.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/platform/Crypto.h"
#include "game/core/StringFormat.h"
#include "game/services/Settings.h"

namespace {

std::optional<int64_t> ParseDecimal(std::string_view s) {
    if (s.empty() || s.size() > 19) return std::nullopt;
    int64_t v = 0;
    const char* begin = s.data();
    if (*begin == '+') ++begin;
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || begin == s.data() + s.size()) return std::nullopt;
    return v;
}

std::string Hidden(size_t n) { return "<" + std::to_string(n) + " chars>"; }

constexpr size_t kLoggedValueBytes = 128;

void HideCredentials(nlohmann::json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (BackendReply::IsCredentialKey(it.key())) {
                const size_t n = it->is_string() ? it->get_ref<const std::string&>().size() : it->dump().size();
                *it = Hidden(n);
            } else {
                HideCredentials(*it);
            }
        }
    } else if (j.is_array()) {
        for (auto& e : j) HideCredentials(e);
    } else if (j.is_string() && j.get_ref<const std::string&>().size() > kLoggedValueBytes) {
        // A log line quotes the start of a long value only.
        j = CutText(j.get_ref<const std::string&>(), kLoggedValueBytes);
    }
}

}  // namespace

std::optional<BackendEnvelope> BackendReply::Parse(std::string_view body) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto ret = j.find("ret");
    if (ret == j.end()) return std::nullopt;
    BackendEnvelope env;
    if (ret->is_number_integer()) {
        env.ret = ret->get<int64_t>();
    } else if (ret->is_string()) {
        std::optional<int64_t> v = ParseDecimal(ret->get_ref<const std::string&>());
        if (!v) return std::nullopt;
        env.ret = *v;
    } else {
        return std::nullopt;
    }
    if (auto d = j.find("data"); d != j.end() && d->is_object()) env.data = std::move(*d);
    return env;
}

std::optional<std::string> BackendReply::Text(const nlohmann::json& data, const char* key) {
    if (!data.is_object()) return std::nullopt;
    auto it = data.find(key);
    if (it == data.end() || it->is_null() || it->is_object() || it->is_array()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

bool BackendReply::Bool(const nlohmann::json& data, const char* key) {
    std::optional<std::string> t = Text(data, key);
    if (!t) return false;
    std::string s = *t;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s == "true";
}

int32_t BackendReply::Int(const nlohmann::json& data, const char* key) {
    std::optional<std::string> t = Text(data, key);
    if (!t) return 0;
    std::optional<int64_t> v = ParseDecimal(*t);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return 0;
    return static_cast<int32_t>(*v);
}

bool BackendReply::IsCredentialKey(std::string_view key) {
    return key == "token" || key == "machineID" || key == "auth_token";
}

std::string BackendReply::LoggableQuery(const HttpParams& params) {
    std::string out;
    for (const auto& [k, v] : params) {
        if (!out.empty()) out += '&';
        out += eng::Crypto::UrlEncode(k);
        out += '=';
        out += IsCredentialKey(k) ? Hidden(v.size()) : eng::Crypto::UrlEncode(v);
    }
    return ScrubSecrets(std::move(out));
}

std::string BackendReply::LoggableBody(std::string_view body) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) return "(" + std::to_string(body.size()) + " bytes, not JSON)";
    HideCredentials(j);
    return ScrubSecrets(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string BackendReply::ScrubSecrets(std::string text) {
    for (const std::string& secret : Settings::SecretValues()) {
        if (secret.size() < 4) continue;
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), "<secret>");
            at += 8;
        }
    }
    return text;
}
