#include "game/economy/CurrencyManager.h"

#include <charconv>
#include <limits>

#include "engine/base/Log.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/economy/AppUtility.h"
#include "game/economy/EconomyHooks.h"

CurrencyManager* CurrencyManager::instance = nullptr;

namespace {
// Coins change with every payout: they go to disk with the autosave's beat, so a kill loses at most
// the last five seconds of income, as it does of the board.
constexpr float kFlushInterval = 5.0f;
}  // namespace

std::string CurrencyManager::CoinsKey(const std::string& cityName) { return cityName + "COINS"; }

int64_t CurrencyManager::ReadCoins(const std::string& cityName, const char* defaultText) {
    int64_t fallback = 0;
    std::from_chars(defaultText, defaultText + std::char_traits<char>::length(defaultText), fallback);
    return PersistenDataHelper::ReadInt64(CoinsKey(cityName), 0, std::numeric_limits<int64_t>::max(), fallback);
}

void CurrencyManager::ResetCurrentCityCoins() {
    if (instance) {
        instance->ResetCoins();
        return;
    }
    PersistenDataHelper::SetString(CoinsKey(CityManager::Instance().currentCityName()), "0");
}

void CurrencyManager::Awake() {
    instance = this;
    coins = ReadCoins(CityManager::Instance().currentCityName(), kFirstStartCoins);
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &CurrencyManager::OnCityChange);
    CityManager& city = CityManager::Instance();
    if (!city.HasRebuildStep(CityManager::RebuildStep::Coins)) {
        city.RegisterRebuildStep(CityManager::RebuildStep::Coins, "coins", &CurrencyManager::ResetCurrentCityCoins);
    }
}

void CurrencyManager::OnDestroy() {
    EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &CurrencyManager::OnCityChange);
    if (dirty_) Flush();
    if (instance == this) instance = nullptr;
    // The step itself works without a manager, so it stays registered.
}

void CurrencyManager::OnCityChange(void*, EventArgs*) {
    coins = ReadCoins(CityManager::Instance().currentCityName(), kNewCityCoins);
}

float CurrencyManager::IncomeFactor() {
    const float rebuilds = static_cast<float>(CityManager::Instance().currentCity().rebuildCount);
    return rebuilds * 0.1f + EconomyHooks::IncomeBuff() + 1.0f;
}

int64_t CurrencyManager::ApplyIncomeFactor(int64_t n) {
    return SaturatingFloatToInt64(IncomeFactor() * static_cast<float>(n));
}

void CurrencyManager::AddCoins(int64_t n) {
    coins = AppUtility::Plus(coins, ApplyIncomeFactor(n));
    Store();
}

void CurrencyManager::SubCoins(int64_t n) {
    coins = AppUtility::Minus(coins, n);
    Store();
}

void CurrencyManager::ResetCoins() {
    coins = 0;
    Store();
}

void CurrencyManager::Store() {
    PersistenDataHelper::SetString(CoinsKey(CityManager::Instance().currentCityName()), std::to_string(coins));
    dirty_ = true;
}

void CurrencyManager::Flush() {
    PersistenDataHelper::Save();
    dirty_ = false;
    sinceFlush_ = 0;
}

void CurrencyManager::Update(float dt) {
    sinceFlush_ += dt;
    if (dirty_ && sinceFlush_ >= kFlushInterval) Flush();
}

void CurrencyManager::OnApplicationPause(bool paused) {
    if (paused && dirty_) Flush();
}

void CurrencyManager::OnApplicationQuit() {
    if (dirty_) Flush();
}

std::string CurrencyManager::GetSuffix(int64_t num) {
    if (num < 1000) return std::to_string(num);
    const std::string s = std::to_string(num);
    const size_t len = s.size();
    static constexpr const char* kSuffixes[] = {"", "K", "M", "B", "T", "Qa", "Qi", "S"};
    const size_t group = (len - 1) / 3;
    const std::string suffix = group < std::size(kSuffixes) ? kSuffixes[group] : "";
    switch (len % 3) {
        case 0: return s.substr(0, 3) + suffix;
        case 1: return s.substr(0, 1) + "." + s.substr(1, 2) + suffix;
        default: return s.substr(0, 2) + "." + s.substr(2, 1) + suffix;
    }
}
