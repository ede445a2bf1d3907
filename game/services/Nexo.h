#pragma once
// The game's facade over the in-house service SDK: usage records (Nexo::Usage), A/B configuration
// (Nexo::ABTest), a second ad interface (Nexo::Ads), static helpers (Nexo::Utility) and the logger
// (Nexo::LogUtil, in LogUtil.h). Reach the parts through NEXO::Instance().
//
// On the desktop the usage records go into the local event store (UsageEventStore) with every parameter as
// recorded and a time stamp; the A/B questions answer the default they are given; ad requests only keep their
// callbacks. Features never talk to the SDK directly: analytics go through UsageAnalytics, reward videos
// through VelaAdManager, switches through ABTestHelper.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class UsageEventStore;

// A usage parameter map: text keys, text or integer values, kept in the order they were added.
using UsageMap = nlohmann::ordered_json;

// The same kind of parameters as a flat list that keeps its room from record to record, so that the
// events of a steady frame (the idle hint, a gift offered) are recorded without touching the heap. Keys
// and texts are copied in; the list writes the very JSON text the map would dump.
class UsageFields {
public:
    void Clear();
    UsageFields& Add(std::string_view key, std::string_view text);
    UsageFields& Add(std::string_view key, int64_t number);
    size_t size() const { return fields_.size(); }
    std::string_view Key(size_t i) const;
    // The text of a text field (empty for a number).
    std::string_view Text(size_t i) const;
    // The fields as a map, in their order.
    UsageMap ToMap() const;
    // Replaces `out` with the compact JSON text of the map. False (and `out` undefined) when a key or a
    // text is not valid UTF-8 or a text is longer than maxText: the map's own dump decides those.
    bool WriteJson(std::string& out, size_t maxText) const;

private:
    struct Field {
        uint32_t key, keyLength, text, textLength;
        bool number;
        int64_t value;
    };
    std::string text_;
    std::vector<Field> fields_;
};

namespace Nexo {

// One call that reached the usage sink, as a listener sees it.
struct UsageCall {
    std::string op;
    std::string path;
    nlohmann::ordered_json params;
    nlohmann::ordered_json detail;
};

class Usage {
public:
    Usage();
    ~Usage();
    Usage(const Usage&) = delete;
    Usage& operator=(const Usage&) = delete;

    void record(std::string_view path);
    void record(std::string_view path, const UsageMap& value);
    // The same record as record(path, values.ToMap()), stored without the heap once warm when nothing
    // needs the map (no listener, consent given, no secret among the texts).
    void record(std::string_view path, const UsageFields& values);
    void record(std::string_view path, std::string_view value);
    void recordByType(int32_t type, std::string_view path, const UsageMap& value);
    void recordByType(int32_t type, std::string_view path, std::string_view value);
    void recordForOrbit(std::string_view path, std::string_view value);
    void adOrbitRequest(std::string_view value);
    void recordAdRequest(int32_t adSpace);
    void recordADFeaturePv(int32_t adSpace);
    void recordADFeaturePv(int32_t adSpace, const UsageMap& values);
    void recordADShouldShow(int32_t adSpace);
    void recordADShouldShow(int32_t adSpace, const UsageMap& values);
    void recordADShouldShowUnique(int32_t adSpace);
    void recordADShouldShowUnique(int32_t adSpace, const UsageMap& values);
    void recordADShown(int32_t adSpace);
    void recordADShown(int32_t adSpace, const UsageMap& values);
    void recordADShownUnique(int32_t adSpace);
    void recordADShownUnique(int32_t adSpace, const UsageMap& values);
    void recordADLoadFail(int32_t adSpace);
    void recordADLoadFail(int32_t adSpace, const UsageMap& values);
    void recordADClick(int32_t adSpace);
    void recordADClick(int32_t adSpace, const UsageMap& values);
    void recordADClose(int32_t adSpace);
    void recordADClose(int32_t adSpace, const UsageMap& values);
    void send();
    void doTest();
    void sspSend(int32_t ad_space, int32_t send_type, int32_t ssp_id, std::string_view searchId,
                 std::string_view placement_id);
    void sendSSPRequest(int32_t ad_space, int32_t ssp_id, std::string_view searchId, std::string_view placement_id);
    void sendSSPFill(int32_t ad_space, int32_t ssp_id, std::string_view searchId, std::string_view placement_id);
    void sendSSPEd(int32_t ad_space, int32_t ssp_id, std::string_view searchId, std::string_view placement_id);
    void sendSSPClick(int32_t ad_space, int32_t ssp_id, std::string_view searchId, std::string_view placement_id);
    std::string getToken() const;
    // Desktop only: the activity heartbeat, kept as an "active" row.
    void recordActive();

    // Desktop: where the records go. By default "<data folder>/events.sqlite3", opened on the first record.
    void OpenStore(const std::string& path);
    void CloseStore();
    UsageEventStore& Store();
    // Writes the records waiting in memory (the autosave, pause, focus loss and quit call it).
    void Flush();
    // Every call is also handed to the listener (tests, the debug overlay). Returns an id for RemoveListener.
    int AddListener(std::function<void(const UsageCall&)> listener);
    void RemoveListener(int id);
    // Until the player answers the consent question, records wait in memory (listeners still hear them):
    // an accept writes them (ReleaseHeld), a decline forgets them (DropHeld), so of a player who declined
    // the store keeps only the decline.
    void HoldUntilConsent();
    void ReleaseHeld();
    void DropHeld();
    static constexpr size_t kMaxHeld = 1000;
    // How many calls have reached the sink (the benchmarks tell the frames that record apart by it).
    uint64_t Recorded() const { return recorded_.load(std::memory_order_relaxed); }

private:
    void Put(std::string_view op, std::string_view path, nlohmann::ordered_json params,
             nlohmann::ordered_json detail = nlohmann::ordered_json::object());
    void EnsureStore();

    std::unique_ptr<UsageEventStore> store_;
    std::atomic<uint64_t> recorded_{0};
    bool storeTried_ = false;
    bool holding_ = false;
    std::vector<std::pair<UsageCall, int64_t>> held_;  // with the time it was made
    std::mutex listenerMutex_;
    std::vector<std::pair<int, std::function<void(const UsageCall&)>>> listeners_;
    int nextListener_ = 1;
};

class ABTest {
public:
    bool BelongsToExpreiment(std::string_view experimentName) const;
    std::string GetExperimentMark() const;
    bool GetParamBoolValue(std::string_view paramName, bool defaultValue) const;
    std::string GetParamStringValue(std::string_view paramName, std::string_view defaultValue) const;
    void triggerDiversion(std::string_view diversion);
    void loadConfigurationWithDefaultParams(const std::map<std::string, std::string>& values);

    // What the facade was asked (the debug screen shows it).
    const std::vector<std::string>& TriggeredDiversions() const { return triggered_; }
    const std::map<std::string, std::string>& DefaultParams() const { return defaults_; }

private:
    std::vector<std::string> triggered_;
    std::map<std::string, std::string> defaults_;
};

// Callback interfaces of the second ad interface.
struct IOnFetchCallback {
    virtual ~IOnFetchCallback() = default;
    virtual void onSuccess() = 0;
    virtual void onFailed() = 0;
};
struct IOnShownCallback {
    virtual ~IOnShownCallback() = default;
    virtual void onShown() = 0;
};
struct IOnClickCallback {
    virtual ~IOnClickCallback() = default;
    virtual void onClick() = 0;
};
struct IOnCloseCallback {
    virtual ~IOnCloseCallback() = default;
    virtual void onClose() = 0;
};
struct IOnRewardCallback {
    virtual ~IOnRewardCallback() = default;
    virtual void onReward(float amount, const std::string& currency) = 0;
};

// Adapters that forward platform events. The reward, request and interstitial fetch adapters share one slot
// per kind (the last registered wins); native and banner adapters hold their callback per instance.
class OnRewardAdFetchCallback {
public:
    explicit OnRewardAdFetchCallback(std::shared_ptr<IOnFetchCallback> cb);
    void onSuccess();
    void onFailed();

private:
    static inline std::shared_ptr<IOnFetchCallback> callback;
};
class OnRequestAdCallback {
public:
    explicit OnRequestAdCallback(std::shared_ptr<IOnFetchCallback> cb);
    void onSuccess();
    void onFailed();

private:
    static inline std::shared_ptr<IOnFetchCallback> callback;
};
class OnInterstitialAdFetchCallback {
public:
    explicit OnInterstitialAdFetchCallback(std::shared_ptr<IOnFetchCallback> cb);
    void onSuccess();
    void onFailed();

private:
    static inline std::shared_ptr<IOnFetchCallback> callback;
};
class OnNativeAdFetchCallback {
public:
    explicit OnNativeAdFetchCallback(std::shared_ptr<IOnFetchCallback> cb) : callback_(std::move(cb)) {}
    void onSuccess();
    void onFailed();

private:
    std::shared_ptr<IOnFetchCallback> callback_;
};
class OnBannerAdFetchCallback {
public:
    explicit OnBannerAdFetchCallback(std::shared_ptr<IOnFetchCallback> cb) : callback_(std::move(cb)) {}
    void onSuccess();
    void onFailed();

private:
    std::shared_ptr<IOnFetchCallback> callback_;
};
class OnAdClickCallback {
public:
    explicit OnAdClickCallback(std::shared_ptr<IOnClickCallback> cb) : callback_(std::move(cb)) {}
    void onMaterialClick();

private:
    std::shared_ptr<IOnClickCallback> callback_;
};
class OnAdCloseCallback {
public:
    explicit OnAdCloseCallback(std::shared_ptr<IOnCloseCallback> cb) : callback_(std::move(cb)) {}
    void onMaterialClose();

private:
    std::shared_ptr<IOnCloseCallback> callback_;
};
class OnAdRewardCallback {
public:
    explicit OnAdRewardCallback(std::shared_ptr<IOnRewardCallback> cb) : callback_(std::move(cb)) {}
    void onRewarded(float amount, const std::string& currency);
    void onDismissed() {}

private:
    std::shared_ptr<IOnRewardCallback> callback_;
};

class Ads {
public:
    void fetchRewardAdByNet(int32_t adId, std::shared_ptr<IOnFetchCallback> fetch);
    void fetchInterstitialAdByNet(int32_t adId, std::shared_ptr<IOnFetchCallback> fetch);
    void fetchNativeAdByNet(int32_t adId, std::shared_ptr<IOnFetchCallback> fetch);
    void fetchBannerAdByNet(int32_t adId, std::shared_ptr<IOnFetchCallback> fetch);
    void showAdByReward(int32_t adId, std::shared_ptr<IOnFetchCallback> fetch, std::shared_ptr<IOnClickCallback> click,
                        std::shared_ptr<IOnCloseCallback> close, std::shared_ptr<IOnRewardCallback> reward,
                        bool record = true);
    void showAdByInterstitial(int32_t adId, std::shared_ptr<IOnFetchCallback> fetch,
                              std::shared_ptr<IOnClickCallback> click, std::shared_ptr<IOnCloseCallback> close,
                              bool record = true);
    void Request(int32_t id, int32_t adType = 0);
    void PreConfig(std::string_view tu, std::string_view path);
    void removeAdsByBanner();
    bool HasCache(int32_t id) const;

    // The adapters registered last (a service put behind the facade would drive them).
    std::unique_ptr<OnRewardAdFetchCallback> rewardFetch;
    std::unique_ptr<OnInterstitialAdFetchCallback> interstitialFetch;
    std::unique_ptr<OnNativeAdFetchCallback> nativeFetch;
    std::unique_ptr<OnBannerAdFetchCallback> bannerFetch;
    std::unique_ptr<OnAdClickCallback> click;
    std::unique_ptr<OnAdCloseCallback> close;
    std::unique_ptr<OnAdRewardCallback> reward;
};

class Utility {
public:
    static constexpr const char* PROTOCAL_HTTPS = "https://";
    static constexpr const char* PROTOCAL_HTTP = "http://";

    // Today's count of shows for an ad id, kept per local day in the preference store.
    static void SetAdShowCount(int32_t adId);
    static int32_t GetAdShownCount(int32_t adId);
    static std::string AdShowCountKey(int32_t adId);
    static std::vector<std::string> ToJavaList(const std::vector<std::string>& list) { return list; }
    static std::map<std::string, std::string> JListToDictionary(const std::map<std::string, std::string>& hashMap) {
        return hashMap;
    }
    static std::string GetDomain() { return {}; }
    static std::string GetCDNDomain() { return {}; }
    static std::string GetChannelCode() { return "000000"; }
    static std::string Dictionary2Json(const std::map<std::string, std::string>&) { return {}; }
    static int64_t getUnixTimestamp();
    static int64_t getMillsTimestamp();
    static std::string GetAuthToken() { return {}; }
    // Every key and value turned into text, in the map's order.
    static std::map<std::string, std::string> ToDictionary(const nlohmann::ordered_json& dictionary);
    static nlohmann::ordered_json ToTextMap(const nlohmann::ordered_json& dictionary);
    static std::string iOSDeviceType(int width, int height, float dpi);
    // With the screen the platform reported (SetScreen); 720 x 1280 at 320 dpi until then.
    static std::string iOSDeviceType();
    static void SetScreen(int width, int height, float dpi);
};

}  // namespace Nexo

class NEXO {
public:
    static NEXO& Instance();

    Nexo::Usage& Usage() { return usage; }
    Nexo::ABTest& ABTest() { return abTest; }
    Nexo::Ads& Ads() { return ads; }

    // The id of this installation, made on the first run and kept in the event store.
    std::string GetDeviceId();
    // "AndroidPhone" or "AndroidPad" from the screen size.
    std::string GetDeviceType() { return Nexo::Utility::iOSDeviceType(); }

    Nexo::Usage usage;
    Nexo::ABTest abTest;
    Nexo::Ads ads;

private:
    NEXO() = default;
};
