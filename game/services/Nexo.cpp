#include "game/services/Nexo.h"

#include <charconv>
#include <cmath>

#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/base/TimeText.h"
#include "engine/base/WallClock.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/LogUtil.h"
#include "game/services/Settings.h"
#include "game/services/UsageEventStore.h"

namespace Nexo {
namespace {

using Json = nlohmann::ordered_json;

bool IsSensitiveKey(std::string_view key) {
    for (std::string_view word : {"token", "access_token", "accesstoken", "auth", "authorization", "sign", "signature",
                                  "password", "secret"}) {
        if (word.size() != key.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < word.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) == word[i];
        if (same) return true;
    }
    return false;
}

constexpr size_t kMinSearchedSecret = 8;

std::string Hidden(size_t length) { return "<hidden, " + std::to_string(length) + " chars>"; }

// Tokens, signatures and the secret settings never go into the store or out to a listener in the clear.
void Scrub(Json& value, const std::vector<std::string>& secrets, bool sensitive) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) Scrub(it.value(), secrets, IsSensitiveKey(it.key()));
    } else if (value.is_array()) {
        for (auto& item : value) Scrub(item, secrets, sensitive);
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (sensitive && !text.empty()) {
            value = Hidden(text.size());
            return;
        }
        for (const std::string& secret : secrets) {
            // A short secret (the three-digit test codes) would match ordinary numbers in the records; it
            // never reaches them, so only the long ones (keys, IVs, device ids) are looked for.
            if (secret.size() >= kMinSearchedSecret && text.find(secret) != std::string::npos) {
                value = Hidden(text.size());
                return;
            }
        }
    }
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF): what the JSON dump
// writes through unchanged.
bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (static_cast<size_t>(end - p) <= n || p[1] < lo || p[1] > hi) return false;
        for (size_t i = 2; i <= n; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        p += n + 1;
    }
    return true;
}

// A JSON string as the map's compact dump writes it (UTF-8 kept, control characters escaped).
void WriteJsonString(std::string& out, std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

Json WithSpace(int32_t adSpace) { return Json{{"ad_space", adSpace}}; }

Json Ssp(int32_t adSpace, int32_t sspId, std::string_view searchId, std::string_view placementId) {
    return Json{{"ad_space", adSpace},
                {"ssp_id", sspId},
                {"searchId", std::string(searchId)},
                {"placement_id", std::string(placementId)}};
}

struct Screen {
    int width = 720;
    int height = 1280;
    float dpi = 320.0f;
};
Screen g_screen;

}  // namespace

}  // namespace Nexo

// ---- UsageFields ----

void UsageFields::Clear() {
    text_.clear();
    fields_.clear();
}

UsageFields& UsageFields::Add(std::string_view key, std::string_view text) {
    Field f{static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(key.size()), 0, static_cast<uint32_t>(text.size()),
            false, 0};
    text_ += key;
    f.text = static_cast<uint32_t>(text_.size());
    text_ += text;
    fields_.push_back(f);
    return *this;
}

UsageFields& UsageFields::Add(std::string_view key, int64_t number) {
    fields_.push_back({static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(key.size()), 0, 0, true, number});
    text_ += key;
    return *this;
}

std::string_view UsageFields::Key(size_t i) const {
    return std::string_view(text_).substr(fields_[i].key, fields_[i].keyLength);
}

std::string_view UsageFields::Text(size_t i) const {
    return std::string_view(text_).substr(fields_[i].text, fields_[i].textLength);
}

UsageMap UsageFields::ToMap() const {
    UsageMap map = UsageMap::object();
    for (size_t i = 0; i < fields_.size(); ++i) {
        const std::string key(Key(i));
        if (fields_[i].number) map[key] = fields_[i].value;
        else map[key] = std::string(Text(i));
    }
    return map;
}

bool UsageFields::WriteJson(std::string& out, size_t maxText) const {
    out.clear();
    out.reserve(256);
    out += '{';
    for (size_t i = 0; i < fields_.size(); ++i) {
        // A key given twice is one entry of the map: the map decides.
        for (size_t j = 0; j < i; ++j)
            if (Key(j) == Key(i)) return false;
        const std::string_view key = Key(i);
        if (!Nexo::IsUtf8(key)) return false;
        if (i > 0) out += ',';
        Nexo::WriteJsonString(out, key);
        out += ':';
        if (fields_[i].number) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, fields_[i].value).ptr;
            out.append(digits, end);
        } else {
            const std::string_view text = Text(i);
            if (text.size() > maxText || !Nexo::IsUtf8(text)) return false;
            Nexo::WriteJsonString(out, text);
        }
    }
    out += '}';
    return true;
}

namespace Nexo {

Usage::Usage() = default;
Usage::~Usage() = default;

void Usage::EnsureStore() {
    if (storeTried_) return;
    storeTried_ = true;
    if (!store_) store_ = std::make_unique<UsageEventStore>();
    if (!store_->IsOpen()) store_->Open(eng::DataDir() + "/events.sqlite3");
}

void Usage::OpenStore(const std::string& path) {
    if (!store_) store_ = std::make_unique<UsageEventStore>();
    store_->Open(path);
    storeTried_ = true;
}

void Usage::CloseStore() {
    if (store_) store_->Close();
    storeTried_ = false;
}

void Usage::Flush() {
    if (store_) store_->Flush();
}

UsageEventStore& Usage::Store() {
    EnsureStore();
    return *store_;
}

int Usage::AddListener(std::function<void(const UsageCall&)> listener) {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Usage::HoldUntilConsent() {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    holding_ = true;
}

void Usage::ReleaseHeld() {
    std::vector<std::pair<UsageCall, int64_t>> held;
    {
        std::lock_guard<std::mutex> lock(listenerMutex_);
        holding_ = false;
        held.swap(held_);
    }
    if (held.empty()) return;
    EnsureStore();
    for (const auto& [call, ms] : held) store_->Append(call.op, call.path, call.params, call.detail, ms);
}

void Usage::DropHeld() {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    holding_ = false;
    held_.clear();
}

void Usage::RemoveListener(int id) {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void Usage::Put(std::string_view op, std::string_view path, Json params, Json detail) {
    recorded_.fetch_add(1, std::memory_order_relaxed);
    const std::vector<std::string> secrets = Settings::SecretValues();
    Scrub(params, secrets, false);
    Scrub(detail, secrets, false);
    UsageCall call{std::string(op), std::string(path), std::move(params), std::move(detail)};
    std::vector<std::function<void(const UsageCall&)>> listeners;
    bool held = false;
    {
        std::lock_guard<std::mutex> lock(listenerMutex_);
        for (auto& [id, fn] : listeners_) listeners.push_back(fn);
        if (holding_) {
            held = true;
            if (held_.size() < kMaxHeld) held_.emplace_back(call, eng::WallClock::NowMs());
        }
    }
    if (!held) {
        EnsureStore();
        store_->Append(call.op, call.path, call.params, call.detail, eng::WallClock::NowMs());
    }
    for (auto& fn : listeners) fn(call);
}

void Usage::record(std::string_view path) { Put("record", path, Json::object()); }
void Usage::record(std::string_view path, const UsageMap& value) { Put("record", path, value); }

void Usage::record(std::string_view path, const UsageFields& values) {
    bool plain = true;
    {
        std::lock_guard<std::mutex> lock(listenerMutex_);
        plain = !holding_ && listeners_.empty();
    }
    for (size_t i = 0; plain && i < values.size(); ++i)
        plain = !IsSensitiveKey(values.Key(i)) && !Settings::ContainsSecret(values.Text(i), kMinSearchedSecret);
    // Kept from record to record (and per thread: a backend reply may record from its own).
    thread_local std::string json;
    if (!plain || !values.WriteJson(json, UsageEventStore::kMaxValueBytes)) {
        Put("record", path, values.ToMap());
        return;
    }
    recorded_.fetch_add(1, std::memory_order_relaxed);
    EnsureStore();
    store_->AppendText("record", path, json, "{}", eng::WallClock::NowMs());
}
void Usage::record(std::string_view path, std::string_view value) { Put("record", path, Json(std::string(value))); }
void Usage::recordByType(int32_t type, std::string_view path, const UsageMap& value) {
    Put("recordByType", path, value, Json{{"type", type}});
}
void Usage::recordByType(int32_t type, std::string_view path, std::string_view value) {
    Put("recordByType", path, Json(std::string(value)), Json{{"type", type}});
}
void Usage::recordForOrbit(std::string_view path, std::string_view value) {
    Put("recordForOrbit", path, Json(std::string(value)));
}
void Usage::adOrbitRequest(std::string_view value) { Put("adOrbitRequest", "adOrbitRequest", Json(std::string(value))); }
void Usage::recordAdRequest(int32_t adSpace) { Put("recordAdRequest", "recordAdRequest", Json::object(), WithSpace(adSpace)); }

#define NEXO_AD_RECORD(name)                                                                           \
    void Usage::name(int32_t adSpace) { Put(#name, #name, Json::object(), WithSpace(adSpace)); }       \
    void Usage::name(int32_t adSpace, const UsageMap& values) { Put(#name, #name, values, WithSpace(adSpace)); }
NEXO_AD_RECORD(recordADFeaturePv)
NEXO_AD_RECORD(recordADShouldShow)
NEXO_AD_RECORD(recordADShouldShowUnique)
NEXO_AD_RECORD(recordADShown)
NEXO_AD_RECORD(recordADShownUnique)
NEXO_AD_RECORD(recordADLoadFail)
NEXO_AD_RECORD(recordADClick)
NEXO_AD_RECORD(recordADClose)
#undef NEXO_AD_RECORD

void Usage::send() { Put("send", "send", Json::object()); }
void Usage::doTest() { Put("doTest", "doTest", Json::object()); }

void Usage::sspSend(int32_t ad_space, int32_t send_type, int32_t ssp_id, std::string_view searchId,
                    std::string_view placement_id) {
    Json detail = Ssp(ad_space, ssp_id, searchId, placement_id);
    detail["send_type"] = send_type;
    Put("sspSend", "sspSend", Json::object(), std::move(detail));
}
void Usage::sendSSPRequest(int32_t a, int32_t s, std::string_view id, std::string_view p) {
    Put("sendSSPRequest", "sendSSPRequest", Json::object(), Ssp(a, s, id, p));
}
void Usage::sendSSPFill(int32_t a, int32_t s, std::string_view id, std::string_view p) {
    Put("sendSSPFill", "sendSSPFill", Json::object(), Ssp(a, s, id, p));
}
void Usage::sendSSPEd(int32_t a, int32_t s, std::string_view id, std::string_view p) {
    Put("sendSSPEd", "sendSSPEd", Json::object(), Ssp(a, s, id, p));
}
void Usage::sendSSPClick(int32_t a, int32_t s, std::string_view id, std::string_view p) {
    Put("sendSSPClick", "sendSSPClick", Json::object(), Ssp(a, s, id, p));
}

void Usage::recordActive() { Put("active", "active", Json::object()); }

std::string Usage::getToken() const { return "not support this platform."; }

// ---- ABTest ----

bool ABTest::BelongsToExpreiment(std::string_view) const { return false; }
std::string ABTest::GetExperimentMark() const { return {}; }
// Offline the parameters answer what the game configured for them, else the caller's default.
bool ABTest::GetParamBoolValue(std::string_view paramName, bool defaultValue) const {
    auto it = defaults_.find(std::string(paramName));
    if (it == defaults_.end()) return defaultValue;
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    return defaultValue;
}
std::string ABTest::GetParamStringValue(std::string_view paramName, std::string_view defaultValue) const {
    auto it = defaults_.find(std::string(paramName));
    return it == defaults_.end() ? std::string(defaultValue) : it->second;
}
void ABTest::triggerDiversion(std::string_view diversion) { triggered_.emplace_back(diversion); }
void ABTest::loadConfigurationWithDefaultParams(const std::map<std::string, std::string>& values) {
    defaults_ = values;
}

// ---- Ads ----

OnRewardAdFetchCallback::OnRewardAdFetchCallback(std::shared_ptr<IOnFetchCallback> cb) { callback = std::move(cb); }
void OnRewardAdFetchCallback::onSuccess() {
    LogUtil::LogInfo("Ads", "OnRewardAdFetchCallback onSuccess");
    if (callback) callback->onSuccess();
}
void OnRewardAdFetchCallback::onFailed() {
    LogUtil::LogInfo("Ads", "OnRewardAdFetchCallback onFailed");
    if (callback) callback->onFailed();
}
OnRequestAdCallback::OnRequestAdCallback(std::shared_ptr<IOnFetchCallback> cb) { callback = std::move(cb); }
void OnRequestAdCallback::onSuccess() {
    if (callback) callback->onSuccess();
}
void OnRequestAdCallback::onFailed() {
    if (callback) callback->onFailed();
}
OnInterstitialAdFetchCallback::OnInterstitialAdFetchCallback(std::shared_ptr<IOnFetchCallback> cb) {
    callback = std::move(cb);
}
void OnInterstitialAdFetchCallback::onSuccess() {
    if (callback) callback->onSuccess();
}
void OnInterstitialAdFetchCallback::onFailed() {
    if (callback) callback->onFailed();
}
void OnNativeAdFetchCallback::onSuccess() {
    if (callback_) callback_->onSuccess();
}
void OnNativeAdFetchCallback::onFailed() {
    if (callback_) callback_->onFailed();
}
void OnBannerAdFetchCallback::onSuccess() {
    if (callback_) callback_->onSuccess();
}
void OnBannerAdFetchCallback::onFailed() {
    if (callback_) callback_->onFailed();
}
void OnAdClickCallback::onMaterialClick() {
    if (callback_) callback_->onClick();
}
void OnAdCloseCallback::onMaterialClose() {
    if (callback_) callback_->onClose();
}
void OnAdRewardCallback::onRewarded(float amount, const std::string& currency) {
    if (callback_) callback_->onReward(amount, currency);
}

void Ads::fetchRewardAdByNet(int32_t, std::shared_ptr<IOnFetchCallback> fetch) {
    rewardFetch = std::make_unique<OnRewardAdFetchCallback>(std::move(fetch));
}
void Ads::fetchInterstitialAdByNet(int32_t, std::shared_ptr<IOnFetchCallback> fetch) {
    LogUtil::LogInfo("AdsLog", "fetchInterstitialAdByNet Begin");
    interstitialFetch = std::make_unique<OnInterstitialAdFetchCallback>(std::move(fetch));
}
void Ads::fetchNativeAdByNet(int32_t, std::shared_ptr<IOnFetchCallback> fetch) {
    nativeFetch = std::make_unique<OnNativeAdFetchCallback>(std::move(fetch));
}
void Ads::fetchBannerAdByNet(int32_t, std::shared_ptr<IOnFetchCallback> fetch) {
    bannerFetch = std::make_unique<OnBannerAdFetchCallback>(std::move(fetch));
}
void Ads::showAdByReward(int32_t, std::shared_ptr<IOnFetchCallback> fetch, std::shared_ptr<IOnClickCallback> c,
                         std::shared_ptr<IOnCloseCallback> cl, std::shared_ptr<IOnRewardCallback> r, bool) {
    rewardFetch = std::make_unique<OnRewardAdFetchCallback>(std::move(fetch));
    click = std::make_unique<OnAdClickCallback>(std::move(c));
    close = std::make_unique<OnAdCloseCallback>(std::move(cl));
    reward = std::make_unique<OnAdRewardCallback>(std::move(r));
}
void Ads::showAdByInterstitial(int32_t, std::shared_ptr<IOnFetchCallback> fetch, std::shared_ptr<IOnClickCallback> c,
                               std::shared_ptr<IOnCloseCallback> cl, bool) {
    interstitialFetch = std::make_unique<OnInterstitialAdFetchCallback>(std::move(fetch));
    click = std::make_unique<OnAdClickCallback>(std::move(c));
    close = std::make_unique<OnAdCloseCallback>(std::move(cl));
}
void Ads::Request(int32_t, int32_t) {}
void Ads::PreConfig(std::string_view, std::string_view) {}
void Ads::removeAdsByBanner() {}
bool Ads::HasCache(int32_t) const { return false; }

// ---- Utility ----

std::string Utility::AdShowCountKey(int32_t adId) {
    const std::tm tm = eng::LocalFields(eng::WallClock::NowMs());
    // The short local date (month/day/year) with "/" turned into "_".
    return std::to_string(tm.tm_mon + 1) + "_" + std::to_string(tm.tm_mday) + "_" + std::to_string(tm.tm_year + 1900) +
           "_" + std::to_string(adId);
}

void Utility::SetAdShowCount(int32_t adId) {
    const std::string key = AdShowCountKey(adId);
    PersistenDataHelper::SetInt(key, PersistenDataHelper::ReadInt(key, 0, INT32_MAX - 1, 0) + 1);
    LogUtil::LogInfo("Utility", key);
}

int32_t Utility::GetAdShownCount(int32_t adId) { return PersistenDataHelper::ReadInt(AdShowCountKey(adId), 0, INT32_MAX, 0); }

int64_t Utility::getUnixTimestamp() { return eng::WallClock::NowMs() / 1000; }
int64_t Utility::getMillsTimestamp() { return eng::WallClock::NowMs(); }

nlohmann::ordered_json Utility::ToTextMap(const nlohmann::ordered_json& dictionary) {
    Json out = Json::object();
    if (!dictionary.is_object()) return out;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        const Json& v = it.value();
        out[it.key()] = v.is_string() ? v.get<std::string>()
                                      : v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    return out;
}

std::map<std::string, std::string> Utility::ToDictionary(const nlohmann::ordered_json& dictionary) {
    std::map<std::string, std::string> out;
    Json text = ToTextMap(dictionary);
    for (auto it = text.begin(); it != text.end(); ++it) out[it.key()] = it.value().get<std::string>();
    return out;
}

std::string Utility::iOSDeviceType(int width, int height, float dpi) {
    if (dpi <= 0.0f) return "AndroidPhone";
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    float inches = std::sqrt(w * w + h * h) / dpi;
    return inches >= 7.0f ? "AndroidPad" : "AndroidPhone";
}

std::string Utility::iOSDeviceType() { return iOSDeviceType(g_screen.width, g_screen.height, g_screen.dpi); }

void Utility::SetScreen(int width, int height, float dpi) { g_screen = Screen{width, height, dpi}; }

}  // namespace Nexo

NEXO& NEXO::Instance() {
    static NEXO* instance = new NEXO();
    return *instance;
}

std::string NEXO::GetDeviceId() { return usage.Store().DeviceId(); }
