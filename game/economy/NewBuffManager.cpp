#include "game/economy/NewBuffManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/data/GameRecords.h"

namespace {
constexpr const char* kTag = "NewBuffManager";

uint64_t CurrentSerial() { return CityManager::HasInstance() ? CityManager::Instance().cityChangeSerial() : 0; }
}  // namespace

NewBuffManager::NewBuffManager() {
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &NewBuffManager::OnCityChange);
    subscribed_ = true;
}

void NewBuffManager::Subscribe() {
    EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &NewBuffManager::OnCityChange);
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &NewBuffManager::OnCityChange);
    subscribed_ = true;
}

void NewBuffManager::Dispose() {
    if (!subscribed_) return;
    EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &NewBuffManager::OnCityChange);
    subscribed_ = false;
}

bool NewBuffManager::AddBuff(const BuffSData* buff) {
    if (!buff) return false;
    const std::optional<BuffType> type = DataEnums::ParseBuffType(buff->buffType);
    if (!type) {
        eng::Log::Warn(kTag, "buff " + std::to_string(buff->id) + " has unknown type \"" + buff->buffType + "\"; ignored");
        return false;
    }
    if (!std::isfinite(buff->effect)) {
        eng::Log::Warn(kTag, "buff " + std::to_string(buff->id) + " has an effect that is not a number; ignored");
        return false;
    }
    buffs[*type].push_back(buff);
    grantedAt_[*type].push_back(CurrentSerial());
    shouldReCalculator = true;
    return true;
}

bool NewBuffManager::RemoveBuff(const BuffSData* buff) {
    if (!buff) return false;
    for (auto& [type, list] : buffs) {
        auto it = std::find(list.begin(), list.end(), buff);
        if (it == list.end()) continue;
        std::vector<uint64_t>& at = grantedAt_[type];
        const size_t i = static_cast<size_t>(it - list.begin());
        if (i < at.size()) at.erase(at.begin() + static_cast<std::ptrdiff_t>(i));
        list.erase(it);
        shouldReCalculator = true;
        return true;
    }
    return false;
}

float NewBuffManager::GetBuffbyType(BuffType type) {
    if (!shouldReCalculator) {
        auto cached = buffTemps.find(type);
        if (cached != buffTemps.end()) return cached->second;
    }
    auto it = buffs.find(type);
    if (it == buffs.end()) return 0.f;
    float sum = 0.f;
    for (const BuffSData* b : it->second) sum += b->effect;
    buffTemps[type] = sum;
    return sum;
}

void NewBuffManager::Clear() {
    buffs.clear();
    grantedAt_.clear();
    buffTemps.clear();
    shouldReCalculator = true;
}

// Drops every row granted before this change; rows the collections granted while it is being published
// (they may hear it first) belong to the city now entered.
void NewBuffManager::OnCityChange(void*, EventArgs*) {
    const uint64_t serial = CurrentSerial();
    for (auto& [type, list] : buffs) {
        std::vector<uint64_t>& at = grantedAt_[type];
        at.resize(list.size(), 0);
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (at[i] != serial) continue;
            list[kept] = list[i];
            at[kept] = at[i];
            ++kept;
        }
        list.resize(kept);
        at.resize(kept);
    }
    std::erase_if(buffs, [](const auto& entry) { return entry.second.empty(); });
    buffTemps.clear();
    shouldReCalculator = true;
}
