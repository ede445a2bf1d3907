#include "game/services/web/BridgeRules.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/platform/WebView.h"
#include "game/services/Settings.h"

bool BridgeRules::FromOurPage(const eng::WebMessage& m) {
    if (!m.topFrame || m.origin.empty()) return false;
    for (const char* key : {SettingsKey::PhoneH5, SettingsKey::RedeemH5, SettingsKey::PromotionUrl}) {
        const std::string origin = eng::HttpsOrigin(Settings::Get(key));
        if (!origin.empty() && origin == eng::HttpsOrigin(m.origin + "/")) return true;
    }
    return false;
}

bool BridgeRules::IsCallbackId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    auto first = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$'; };
    if (!first(id[0])) return false;
    for (char c : id.substr(1))
        if (!first(c) && !(c >= '0' && c <= '9') && c != '.') return false;
    return true;
}

std::string BridgeRules::JsonString(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::optional<int32_t> BridgeRules::NonNegativeInt(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<double> BridgeRules::FiniteNumber(std::string_view text) {
    if (text.empty() || text.size() > 32) return std::nullopt;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool BridgeRules::IsStoreKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-'))
            return false;
    return true;
}

int64_t BridgeRules::CappedMoney(int64_t value, int64_t incomePerSecond) {
    const int64_t income = std::max<int64_t>(0, incomePerSecond);
    const int64_t cap = income > INT64_MAX / kPrizeIncomeSeconds ? INT64_MAX : income * kPrizeIncomeSeconds;
    return std::clamp<int64_t>(value, 0, cap);
}
