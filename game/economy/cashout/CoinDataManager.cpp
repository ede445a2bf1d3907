#include "game/economy/cashout/CoinDataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/ui/Text.h"
#include "game/board/MergeHouse.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"
#include "game/economy/cashout/CashOutScreens.h"
#include "game/services/Nexo.h"
#include "game/shell/web/BridgeHelper.h"

std::string CoinDataManager::Format(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

bool CoinDataManager::Approximately(float a, float b) {
    const float eps = std::numeric_limits<float>::epsilon();
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), eps * 8);
}

bool CoinDataManager::maxOrEqual(float a, float b) { return Approximately(a, b) || a > b; }

bool CoinDataManager::hit100PercentRate(int percentRate) {
    const int r = eng::Random::Range(1, 101);
    return std::min(percentRate, 100) >= r;
}

float CoinDataManager::StoredValue() { return PersistenDataHelper::ReadFloat(kPlayerUserCoinData, 0, kMaxStored, 0); }

void CoinDataManager::updateMaxCoinValue() {
    float x = PersistenDataHelper::ReadFloat(kUserLTMAXValue, 0, 100, 0);
    const bool low = x < 9.3f && !Approximately(x, 9.3f);
    const bool high = x > 9.9f && !Approximately(x, 9.9f);
    if (low || high || currentCoinCount > 9.9f) {
        x = std::nearbyint(eng::Random::Range(9.3f, 9.9f) * 10.0f) / 10.0f;  // to one decimal, halves to even
        PersistenDataHelper::SetFloat(kUserLTMAXValue, x);
    }
    currentMaxCoinValue = x;
}

void CoinDataManager::updateDayIndex() {
    int32_t day = PersistenDataHelper::ReadInt(kUserPlayDayIndex, 0, 100000, 0);
    const float last = PersistenDataHelper::ReadFloat(klastOpenAppDate, 0, 1e12f, 0);
    const int64_t lastMs = static_cast<int64_t>(static_cast<double>(last) * 1000.0);
    if (day <= 0 || last <= 0 || !TimeUtils::IsToday(lastMs)) {
        day += 1;
        PersistenDataHelper::SetInt(kUserPlayDayIndex, day);
        PersistenDataHelper::SetFloat(klastOpenAppDate, static_cast<float>(TimeUtils::GetTimeStampInSeconds()));
    }
    currentDayIndex = day;
}

void CoinDataManager::Awake() {
    currentCoinCount = StoredValue();
    updateMaxCoinValue();
    updateDayIndex();
    if (currentCoinCount > currentMaxCoinValue) {
        currentCoinCount = currentMaxCoinValue;
        PersistenDataHelper::SetFloat(kPlayerUserCoinData, currentCoinCount);
    }
    ShowValue();
    EventManager::Instance().AddEventListener(EventDefine::MergeHouse, this, &CoinDataManager::OnMergeHouse);
    instance = this;
}

void CoinDataManager::OnDestroy() {
    EventManager::Instance().RemoveEventListener(EventDefine::MergeHouse, this, &CoinDataManager::OnMergeHouse);
    if (instance == this) instance = nullptr;
}

void CoinDataManager::OnApplicationPause(bool paused) {
    if (paused) return;
    updateMaxCoinValue();
    updateDayIndex();
}

void CoinDataManager::ShowValue() {
    if (eng::Text* t = coinText.Get()) t->SetText("$" + Format(currentCoinCount));
}

void CoinDataManager::addCoinCount(float value, bool) {
    if (maxOrEqual(currentCoinCount, currentMaxCoinValue)) return;
    currentCoinCount = std::max(0.0f, currentCoinCount + value);
    PersistenDataHelper::SetFloat(kPlayerUserCoinData, currentCoinCount);
    ShowValue();
}

float CoinDataManager::MergeAmount(int32_t L, bool isNew) {
    const float v = currentCoinCount;
    auto near = [v](float x) { return Approximately(v, x); };
    auto upTo = [v](float t) { return t - v; };
    auto chance = [](int p) { return hit100PercentRate(p); };
    switch (std::min(currentDayIndex, 5)) {
        case 1:
            if (v >= 6) return 0;
            if (isNew && L == 4) return 0.5f;
            if (isNew && L == 6) return 0.8f;
            if (isNew && L == 7) return 1.2f;
            if (isNew && L == 8) return 1.5f;
            if (isNew && L == 10) return 0.8f;
            if (near(4.8f) && chance(20)) return 0.5f;
            if (near(5.3f) && chance(10)) return 0.7f;
            return 0;
        case 2:
            if (maxOrEqual(v, 7.5f)) return 0;
            if (v < 6 && !near(6)) return chance(30) ? upTo(6) : 0;
            if (near(6) && chance(20)) return 0.3f;
            if (near(6.3f) && chance(20)) return 0.5f;
            if (near(6.8f) && chance(10)) return 0.2f;
            if (near(7) && chance(5)) return 0.5f;
            return 0;
        case 3:
            if (maxOrEqual(v, 8.5f)) return 0;
            if (v < 7.5f && !near(7.5f)) return chance(20) ? upTo(7.5f) : 0;
            if (near(7.5f) && chance(10)) return 0.2f;
            if (near(7.7f) && chance(10)) return 0.3f;
            if (near(8) && chance(10)) return 0.1f;
            if (near(8.1f) && chance(5)) return 0.4f;
            return 0;
        case 4:
            if (maxOrEqual(v, 9)) return 0;
            if (v < 8.5f && !near(8.5f)) return chance(20) ? upTo(8.5f) : 0;
            if (near(8.5f) && chance(10)) return 0.1f;
            if (near(8.6f) && chance(10)) return 0.1f;
            if (near(8.7f) && chance(10)) return 0.1f;
            if (near(8.8f) && chance(5)) return 0.2f;
            return 0;
        default:
            if (maxOrEqual(v, currentMaxCoinValue)) {
                updateMaxCoinValue();
                return 0;
            }
            if (v < 6 && !near(6)) return chance(30) ? upTo(6) : 0;
            if (v < 7.5f && !near(7.5f)) return chance(20) ? upTo(7.5f) : 0;
            if (v < 8.5f && !near(8.5f)) return chance(10) ? upTo(8.5f) : 0;
            if (v < 9 && !near(9)) return chance(10) ? upTo(9) : 0;
            if (v < currentMaxCoinValue) return chance(5) ? 0.1f : 0;
            return 0;
    }
}

void CoinDataManager::OnMerge(int32_t level, bool isNew) {
    if (!BridgeHelper::IsCampaignUser()) return;
    if (level == 2 && isNew) {
        nlohmann::ordered_json values;
        values["record"] = Format(currentMaxCoinValue);
        NEXO::Instance().Usage().record("Marivane_coin_Ltmax", values);
    }
    const float amount = MergeAmount(level, isNew);
    if (amount <= 0) return;
    const float before = currentCoinCount;
    addCoinCount(amount, true);
    if (currentCoinCount > before)
        if (GainGoldUI* g = gainGoldUI ? gainGoldUI.Get() : GainGoldUI::Instance()) g->OpenGainGoldUI(currentCoinCount - before);
}

void CoinDataManager::OnMergeHouse(void*, EventArgs* args) {
    auto* arg = dynamic_cast<MergeHouseArg*>(args);
    auto* house = arg ? dynamic_cast<MergeHouse*>(arg->house) : nullptr;
    if (!house) return;
    OnMerge(house->buildingLevel(), arg->isDiscoverRebuild);
}
