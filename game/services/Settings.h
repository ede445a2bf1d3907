#pragma once
// Deployment values of this build: SDK key, ad unit ids, test devices, backend address, AES key and IV,
// page addresses, feedback address, test codes, and the switches of the desktop test ad.
//
// They live in "settings.ini" in the user's config folder; `--settings FILE` or the FINMERRY_SETTINGS
// environment variable name another file. The format is "key = value" per line, '#' starts a comment line.
// A line that cannot be read, or a value that does not fit its key, is reported with its line number and the
// key keeps its default. Values are never written to the log: only which keys were set (and, for secrets,
// the length of the value).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SettingsKey {
inline constexpr const char* SdkKey = "sdk_key";
inline constexpr const char* AdUnitReward1 = "ad_unit_reward_1";
inline constexpr const char* AdUnitReward2 = "ad_unit_reward_2";
inline constexpr const char* AdUnitInterstitialLaunch = "ad_unit_interstitial_launch";
inline constexpr const char* AdUnitInterstitial = "ad_unit_interstitial";
inline constexpr const char* AdSpaceBase = "ad_space_base";
inline constexpr const char* TestDeviceIds = "test_device_ids";
inline constexpr const char* BackendUrl = "backend_url";
inline constexpr const char* BackendCaFile = "backend_ca_file";  // PEM certificates to trust; empty: system store
inline constexpr const char* AesKey = "aes_key";
inline constexpr const char* AesIv = "aes_iv";
inline constexpr const char* PrivacyUrl = "privacy_url";
inline constexpr const char* UserAgreementUrl = "user_agreement_url";
inline constexpr const char* PhoneH5 = "phone_h5";
inline constexpr const char* RedeemH5 = "redeem_h5";
inline constexpr const char* PromotionUrl = "promotion_url";
inline constexpr const char* Server = "server";
inline constexpr const char* FeedbackAddress = "feedback_address";
inline constexpr const char* ShowEvaluateDialog = "show_evaluate_dialog";
inline constexpr const char* TestCodeCoins = "test_code_coins";
inline constexpr const char* TestCodeDebug = "test_code_debug";
inline constexpr const char* LogToFile = "log_to_file";
// Desktop test ad.
inline constexpr const char* TestAdAvailable = "test_ad_available";
inline constexpr const char* TestAdFailLoad = "test_ad_fail_load";
inline constexpr const char* TestAdFailShow = "test_ad_fail_show";
inline constexpr const char* TestAdLoadMs = "test_ad_load_ms";
inline constexpr const char* TestAdEventDelayMs = "test_ad_event_delay_ms";
inline constexpr const char* TestAdRewardAfterClose = "test_ad_reward_after_close";
inline constexpr const char* TestAdCountdownSeconds = "test_ad_countdown_seconds";
// The forced full-screen ads (at launch, between plays): off on the desktop unless a deployment asks.
inline constexpr const char* TestAdInterstitial = "test_ad_interstitial";
}  // namespace SettingsKey

class Settings {
public:
    // The value of a key, or its default. An unknown key answers the empty text.
    static std::string Get(std::string_view key);
    static bool GetBool(std::string_view key);
    static int64_t GetInt(std::string_view key);
    // Overrides one value for this run (tests, the headless script). Answers false for an unknown key or a
    // value the key does not accept.
    static bool Set(std::string_view key, std::string_view value);

    // Which file to read: the value after "--settings" (or "--settings=FILE"), else $FINMERRY_SETTINGS,
    // else ConfigDir()/settings.ini.
    static std::string ResolvePath(int argc, char** argv);
    // Defaults, then the file. A missing file is not an error (every key keeps its default).
    // Answers false when the file exists but could not be read or had bad lines.
    static bool LoadFile(const std::string& path);
    static bool Init(int argc, char** argv);
    static void ResetToDefaults();

    static bool IsKnown(std::string_view key);
    // The A/B answers of the file ("ab.NAME = VALUE", NAME as for --ab), each switch once, checked.
    static constexpr std::string_view kAbPrefix = "ab.";
    static std::vector<std::pair<std::string, int32_t>> AbAnswers();
    static bool IsSecret(std::string_view key);
    static std::vector<std::string> Keys();
    // Non-empty values of the secret keys, for scrubbing text before it is stored or shown.
    static std::vector<std::string> SecretValues();
    // Whether the text holds one of those values of at least minLength bytes (without copying them).
    static bool ContainsSecret(std::string_view text, size_t minLength);
};
