#include "game/services/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/platform/WebView.h"
#include "game/services/ABTestHelper.h"

namespace {

constexpr const char* kTag = "Settings";

using Check = bool (*)(std::string_view);

bool AnyText(std::string_view) { return true; }

bool IsHex16(std::string_view v) {
    if (v.empty()) return true;
    return v.size() == 16 && std::all_of(v.begin(), v.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool IsDigits(std::string_view v) {
    return !v.empty() && v.size() <= 18 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsSevenDigits(std::string_view v) { return v.size() == 7 && IsDigits(v) && v[0] != '0'; }

bool IsSdkKey(std::string_view v) {
    return std::all_of(v.begin(), v.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
}

bool IsGuid(std::string_view v) {
    if (v.size() != 36) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? v[i] != '-' : std::isxdigit(static_cast<unsigned char>(v[i])) == 0) return false;
    }
    return true;
}

bool IsGuidList(std::string_view v) {
    size_t start = 0;
    while (start < v.size()) {
        size_t comma = v.find(',', start);
        std::string_view item = v.substr(start, comma == std::string_view::npos ? v.npos : comma - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (!IsGuid(item)) return false;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

bool HasNoSpace(std::string_view v) {
    return std::none_of(v.begin(), v.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// An https address with a host and no "user:password@" (refused as page addresses are), no trailing "/".
bool IsHttpsBase(std::string_view v) {
    if (v.empty()) return true;
    return !eng::HttpsOrigin(v).empty() && v.back() != '/' && HasNoSpace(v);
}

bool IsPageUrl(std::string_view v) {
    if (v.empty()) return true;
    return (v.starts_with("https://") || v.starts_with("http://")) && HasNoSpace(v);
}

bool IsFilePath(std::string_view v) {
    return std::none_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

bool Is16Bytes(std::string_view v) { return v.empty() || v.size() == 16; }

bool IsMailAddress(std::string_view v) {
    if (v.empty()) return true;
    size_t at = v.find('@');
    return at != v.npos && at > 0 && at + 1 < v.size() && HasNoSpace(v) &&
           v.find_first_of("?&#:/\\\"<>") == v.npos;
}

bool IsTestCode(std::string_view v) { return v.empty() || (v.size() == 3 && IsDigits(v)); }

bool ParseBool(std::string_view v, bool& out) {
    std::string s(v);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s == "1" || s == "true" || s == "yes" || s == "on") { out = true; return true; }
    if (s == "0" || s == "false" || s == "no" || s == "off") { out = false; return true; }
    return false;
}

bool IsBool(std::string_view v) {
    bool b = false;
    return ParseBool(v, b);
}

struct KeyInfo {
    const char* key;
    const char* defaultValue;
    bool secret;
    Check check;
};

// Every key the game reads. Defaults are empty or safe; the four unit ids are the desktop test ad's own.
const KeyInfo kKeys[] = {
    {SettingsKey::SdkKey, "", true, IsSdkKey},
    {SettingsKey::AdUnitReward1, "00000000000000a1", false, IsHex16},
    {SettingsKey::AdUnitReward2, "00000000000000a2", false, IsHex16},
    {SettingsKey::AdUnitInterstitialLaunch, "00000000000000b1", false, IsHex16},
    {SettingsKey::AdUnitInterstitial, "00000000000000b2", false, IsHex16},
    {SettingsKey::AdSpaceBase, "1000000", false, IsSevenDigits},
    {SettingsKey::TestDeviceIds, "", true, IsGuidList},
    {SettingsKey::BackendUrl, "", true, IsHttpsBase},
    {SettingsKey::BackendCaFile, "", false, IsFilePath},
    {SettingsKey::AesKey, "", true, Is16Bytes},
    {SettingsKey::AesIv, "", true, Is16Bytes},
    {SettingsKey::PrivacyUrl, "", false, IsPageUrl},
    {SettingsKey::UserAgreementUrl, "", false, IsPageUrl},
    {SettingsKey::PhoneH5, "", false, IsPageUrl},
    {SettingsKey::RedeemH5, "", false, IsPageUrl},
    {SettingsKey::PromotionUrl, "", false, IsPageUrl},
    {SettingsKey::Server, "", false, AnyText},
    {SettingsKey::FeedbackAddress, "", false, IsMailAddress},
    {SettingsKey::ShowEvaluateDialog, "false", false, IsBool},
    {SettingsKey::TestCodeCoins, "", true, IsTestCode},
    {SettingsKey::TestCodeDebug, "", true, IsTestCode},
    {SettingsKey::LogToFile, "false", false, IsBool},
    {SettingsKey::TestAdAvailable, "true", false, IsBool},
    {SettingsKey::TestAdFailLoad, "false", false, IsBool},
    {SettingsKey::TestAdFailShow, "false", false, IsBool},
    {SettingsKey::TestAdLoadMs, "300", false, IsDigits},
    {SettingsKey::TestAdEventDelayMs, "0", false, IsDigits},
    {SettingsKey::TestAdRewardAfterClose, "false", false, IsBool},
    {SettingsKey::TestAdCountdownSeconds, "5", false, IsDigits},
    {SettingsKey::TestAdInterstitial, "false", false, IsBool},
};

const KeyInfo* Find(std::string_view key) {
    for (const KeyInfo& k : kKeys) {
        if (key == k.key) return &k;
    }
    return nullptr;
}

struct State {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::pair<std::string, int32_t>> abAnswers;  // "ab.NAME = VALUE" lines, in file order
    bool loaded = false;
};

State& S() {
    static State s;
    return s;
}

void FillDefaults(State& s) {
    s.values.clear();
    s.abAnswers.clear();
    for (const KeyInfo& k : kKeys) s.values[k.key] = k.defaultValue;
    s.loaded = true;
}

std::string_view Trim(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())) != 0) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())) != 0) v.remove_suffix(1);
    return v;
}

}  // namespace

std::string Settings::Get(std::string_view key) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.loaded) FillDefaults(s);
    auto it = s.values.find(key);
    return it == s.values.end() ? std::string() : it->second;
}

bool Settings::GetBool(std::string_view key) {
    bool b = false;
    ParseBool(Get(key), b);
    return b;
}

int64_t Settings::GetInt(std::string_view key) {
    std::string v = Get(key);
    if (!IsDigits(v)) return 0;
    return std::strtoll(v.c_str(), nullptr, 10);
}

bool Settings::Set(std::string_view key, std::string_view value) {
    const KeyInfo* info = Find(key);
    if (info == nullptr || !info->check(value)) return false;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.loaded) FillDefaults(s);
    s.values[info->key] = std::string(value);
    return true;
}

std::string Settings::ResolvePath(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] == nullptr ? std::string_view() : std::string_view(argv[i]);
        if (arg == "--settings" && i + 1 < argc && argv[i + 1] != nullptr) return argv[i + 1];
        if (arg.starts_with("--settings=")) return std::string(arg.substr(11));
    }
    const char* env = std::getenv("FINMERRY_SETTINGS");
    if (env != nullptr && env[0] != '\0') return env;
    return eng::ConfigDir() + "/settings.ini";
}

bool Settings::LoadFile(const std::string& path) {
    std::map<std::string, std::string, std::less<>> values;
    for (const KeyInfo& k : kKeys) values[k.key] = k.defaultValue;

    std::vector<std::pair<std::string, int32_t>> abAnswers;
    bool clean = true;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        eng::Log::Info(kTag, "no settings file at " + path + "; using the defaults");
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            eng::Log::Error(kTag, "cannot read " + path + "; using the defaults");
            clean = false;
        }
        std::string line;
        int number = 0;
        std::vector<std::string> setKeys;
        // A key set twice: the last line wins, and the warning names the line it overrides.
        std::map<std::string, int, std::less<>> firstLine;
        auto setAgain = [&](const std::string& key, const std::string& where) {
            auto [it, fresh] = firstLine.emplace(key, number);
            if (fresh) return false;
            eng::Log::Warn(kTag, where + key + " is set again (line " + std::to_string(it->second) + "); this line wins");
            it->second = number;
            clean = false;
            return true;
        };
        while (in && std::getline(in, line)) {
            ++number;
            std::string_view text = Trim(line);
            if (number == 1 && text.starts_with("\xEF\xBB\xBF")) text = Trim(text.substr(3));
            if (text.empty() || text.front() == '#') continue;
            const std::string where = path + " line " + std::to_string(number) + ": ";
            size_t eq = text.find('=');
            if (eq == std::string_view::npos) {
                eng::Log::Warn(kTag, where + "not a \"key = value\" line; ignored");
                clean = false;
                continue;
            }
            std::string_view key = Trim(text.substr(0, eq));
            std::string_view value = Trim(text.substr(eq + 1));
            // A deployment's answer to an A/B switch, by the same names as --ab.
            if (key.starts_with(kAbPrefix)) {
                const std::string name(key.substr(kAbPrefix.size()));
                int32_t answer = 0;
                if (!ABSwitches::Known(name)) {
                    eng::Log::Warn(kTag, where + "no A/B switch " + name + "; ignored");
                    clean = false;
                } else if (!ABSwitches::ParseValue(value, answer)) {
                    eng::Log::Warn(kTag, where + "the answer of " + name + " is a whole number or true/false; ignored");
                    clean = false;
                } else {
                    std::erase_if(abAnswers, [&](const auto& a) { return a.first == name; });
                    abAnswers.emplace_back(name, answer);
                    if (!setAgain(std::string(kAbPrefix) + name, where)) setKeys.emplace_back(std::string(kAbPrefix) + name);
                }
                continue;
            }
            const KeyInfo* info = Find(key);
            if (info == nullptr) {
                // The line is named by its number only: what stands before "=" may be a secret pasted
                // on a line of its own.
                eng::Log::Warn(kTag, where + "unknown key; ignored");
                clean = false;
                continue;
            }
            if (!info->check(value)) {
                values[info->key] = info->defaultValue;
                eng::Log::Warn(kTag, where + "bad value for " + info->key + " (length " + std::to_string(value.size()) +
                                         "); the default is kept");
                clean = false;
                continue;
            }
            values[info->key] = std::string(value);
            if (!setAgain(info->key, where)) setKeys.emplace_back(info->key);
        }
        std::string summary;
        for (const std::string& k : setKeys) {
            if (!summary.empty()) summary += ", ";
            summary += k;
            if (IsSecret(k)) summary += " (length " + std::to_string(values[k].size()) + ")";
        }
        eng::Log::Info(kTag, "read " + path + (summary.empty() ? std::string("; no keys set") : "; set: " + summary));
    }

    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.values = std::move(values);
    s.abAnswers = std::move(abAnswers);
    s.loaded = true;
    return clean;
}

bool Settings::Init(int argc, char** argv) { return LoadFile(ResolvePath(argc, argv)); }

void Settings::ResetToDefaults() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    FillDefaults(s);
}

bool Settings::IsKnown(std::string_view key) { return Find(key) != nullptr; }

std::vector<std::pair<std::string, int32_t>> Settings::AbAnswers() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.abAnswers;
}

bool Settings::IsSecret(std::string_view key) {
    const KeyInfo* info = Find(key);
    return info != nullptr && info->secret;
}

std::vector<std::string> Settings::Keys() {
    std::vector<std::string> keys;
    for (const KeyInfo& k : kKeys) keys.emplace_back(k.key);
    return keys;
}

namespace {
// Calls fn with each secret text: every secret setting that is set, and each item of a list (the test
// devices) too.
template <class F>
void ForEachSecret(State& s, F&& fn) {
    if (!s.loaded) FillDefaults(s);
    for (const KeyInfo& k : kKeys) {
        if (!k.secret) continue;
        auto found = s.values.find(std::string_view(k.key));
        if (found == s.values.end() || found->second.empty()) continue;
        const std::string& v = found->second;
        fn(std::string_view(v));
        size_t start = 0;
        while (v.find(',') != std::string::npos && start < v.size()) {
            size_t comma = v.find(',', start);
            std::string_view item = Trim(std::string_view(v).substr(start, comma == v.npos ? v.npos : comma - start));
            if (!item.empty()) fn(item);
            if (comma == v.npos) break;
            start = comma + 1;
        }
    }
}
}  // namespace

std::vector<std::string> Settings::SecretValues() {
    std::vector<std::string> out;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    ForEachSecret(s, [&out](std::string_view secret) { out.emplace_back(secret); });
    return out;
}

bool Settings::ContainsSecret(std::string_view text, size_t minLength) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    bool found = false;
    ForEachSecret(s, [&](std::string_view secret) {
        found = found || (secret.size() >= minLength && text.find(secret) != std::string_view::npos);
    });
    return found;
}
