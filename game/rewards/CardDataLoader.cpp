#include "game/rewards/CardDataLoader.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/StringFormat.h"
#include "game/data/StaticDataManager.h"

std::vector<CardInfo> CardDataLoader::DefaultDatas() {
    return {
        {CardType::Puzzle, "Sprites/Reward/result_nothing", "Puzzle piece", 0},
        {CardType::Kennel, "Sprites/GameScreen/tank_locked", "New fishtank", 0},
        {CardType::Spin1, "Sprites/UI/turntable", "Lucky Draw x{0}", 1},
        {CardType::Spin3, "Sprites/UI/turntable", "Lucky Draw x{0}", 3},
        {CardType::AutoMerge, "Sprites/Buff/buff_auto_merge", "Auto Merge {0} min", 3},
        {CardType::CrazyMode, "Sprites/Buff/buff_fast_box", "Crazy Mode {0} min", 3},
    };
}

const CardInfo* CardDataLoader::GetInfoByType(CardType type) const {
    for (const CardInfo& info : datas)
        if (info.type == type) return &info;
    eng::Log::Warn("CardDataLoader", "no card face for type " + std::to_string(static_cast<int32_t>(type)));
    return nullptr;
}

std::string CardDataLoader::ShownText(const CardInfo& info) {
    const std::string format = StaticDataManager::TranslateTitle(info.text);
    return info.count > 0 ? StringFormat(format, info.count) : format;
}

void CardDataLoader::SendNetInfo(CardType) {}
