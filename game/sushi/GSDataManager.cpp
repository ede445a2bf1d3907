/*
 * Copies the stored level and city into the round's state when the scene wakes, and loads the four
 * chopstick pictures then, so that a throw has them at hand. The counter updates share one guard,
 * the game-over flag: a report that arrives after the end changes nothing. Sushi pictures are
 * looked up by level in the building table.
 */
#include "game/sushi/GSDataManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/BuildingSData.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/data/StaticDataExtensions.h"
#include "game/sushi/GuardSushiData.h"
#include "game/sushi/GuardSushiPrefs.h"

void GSDataManager::Awake() {
    // The first one awake keeps the slot; OnDestroy clears it only for its owner, so a duplicate
    // going away leaves it set.
    if (!instance) instance = this;
    sushiLevel = GuardSushiPrefs::SushiLevel();
    sushiCity = GuardSushiPrefs::SushiCity();
    duration_ = GuardSushiData::GUARD_DURATION;
    projectileL = eng::Resources::LoadSprite(kStickL);
    projectileR = eng::Resources::LoadSprite(kStickR);
    projectileAdvL = eng::Resources::LoadSprite(kStickAdvL);
    projectileAdvR = eng::Resources::LoadSprite(kStickAdvR);
    eng::Log::Info("GuardSushi", "==> GSDataManager inited");
}

void GSDataManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GSDataManager::UpdateDuration(int32_t second) {
    // A zero or negative step is ignored, so the clock cannot be wound up.
    if (isGameOver_ || second <= 0) return;
    duration_ = std::max(0, duration_ - second);
}

void GSDataManager::UpdateKillCount() {
    if (!isGameOver_ && killCount_ < INT32_MAX) ++killCount_;
}

void GSDataManager::UpdateSlipCount() {
    if (!isGameOver_ && slipCount_ < INT32_MAX) ++slipCount_;
}

void GSDataManager::UpdateGainBuffCount() {
    if (!isGameOver_ && gainBuffCount_ < INT32_MAX) ++gainBuffCount_;
}

std::string GSDataManager::GetSushiSpritePath(int32_t level) const {
    // Row ids are prefix plus level: level 7 is 10007 for Shanghai and 20007 for any other city.
    const int32_t prefix = sushiCity == "Shanghai" ? 10000 : 20000;
    const DataDict<BuildingSData>* buildings = KelpStaticDataManager::Instance().getDict<BuildingSData>();
    if (buildings) {
        if (const BuildingSData* row = buildings->Find(prefix + level);
            row && eng::Resources::Exists(StaticDataExtensions::IconPath(*row)))
            return StaticDataExtensions::IconPath(*row);
        if (const BuildingSData* first = buildings->Find(prefix + 1)) return StaticDataExtensions::IconPath(*first);
    }
    eng::Log::Warn("GuardSushi", "no sushi picture for level " + std::to_string(level));
    return "Sprites/UI/sushi";
}

eng::SpritePtr GSDataManager::GetSushiSprite(int32_t level) const {
    return eng::Resources::LoadSprite(GetSushiSpritePath(level));
}
