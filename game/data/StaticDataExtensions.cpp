#include "game/data/StaticDataExtensions.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "game/core/NumberUtils.h"
#include "game/core/StringFormat.h"
#include "game/data/GameDataHooks.h"

int64_t StaticDataExtensions::ProductionOfLevel(int32_t level) {
    float v;
    if (level <= LEVEL_THRESHOLD) {
        const float p = powf(2.001f, static_cast<float>(level - 1));
        v = 5.0f * p;
    } else {
        const float root = sqrtf(static_cast<float>(level - LEVEL_THRESHOLD));
        v = 5.0f * root;
        v = v * 1089964032.0f;
    }
    return SaturatingFloatToInt64(v);
}

int64_t StaticDataExtensions::BasePriceOfLevel(int32_t level) {
    float v;
    if (level <= LEVEL_THRESHOLD) {
        const float e = static_cast<float>(level - 1) * 1.03f;
        v = expf(e) * 600.0f;
    } else {
        const float steps = static_cast<float>(level * 600 - 18000);
        v = steps * 26284476334080.0f;
    }
    return SaturatingFloatToInt64(v);
}

int64_t StaticDataExtensions::GetProduction(const BuildingSData& row) { return ProductionOfLevel(row.level); }
int64_t StaticDataExtensions::GetBasePrice(const BuildingSData& row) { return BasePriceOfLevel(row.level); }

std::string StaticDataExtensions::GetTitle(const AchievementSData& row) {
    return StringFormat(row.translatedTitle(), std::to_string(row.target));
}

std::optional<AchievementType> StaticDataExtensions::GetAchiType(const AchievementSData& row) {
    return DataEnums::ParseAchievementType(row.type);
}

std::string StaticDataExtensions::GetTitle(const TaskSData& row) {
    return StringFormat(row.translatedTitle(), std::to_string(row.target));
}

std::optional<TaskType> StaticDataExtensions::GetTaskType(const TaskSData& row) {
    return DataEnums::ParseTaskType(row.type);
}

int64_t StaticDataExtensions::GetReward(const TaskSData& row, int64_t incomeMultiplier) {
    return SaturatingMul(row.reward, incomeMultiplier);
}

std::string StaticDataExtensions::GetQuestTitle(const QuestSData& row) {
    return StringFormat(row.title, std::to_string(row.target));
}

std::optional<QuestType> StaticDataExtensions::GetQuestType(const QuestSData& row) {
    return DataEnums::ParseQuestType(row.type);
}

int64_t StaticDataExtensions::GetQuestReward(const QuestSData& row, int64_t screenIncome) {
    const int64_t income = screenIncome > 0 ? screenIncome : GameDataHooks::Get().Income();
    return SaturatingMul(income, row.reward);
}

std::string StaticDataExtensions::GetBuffDescription(const BuffSData& row) {
    return StringFormat(row.title, FloatToText(row.effect * 100.0f));
}

std::optional<BuffType> StaticDataExtensions::GetBuffType(const BuffSData& row) {
    return DataEnums::ParseBuffType(row.buffType);
}
