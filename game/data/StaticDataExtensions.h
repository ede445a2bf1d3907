#pragma once
// Small lookups on table records: production and prices, picture paths, titles and parsed type names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Image.h"
#include "game/data/BuildingSData.h"
#include "game/data/DataEnums.h"
#include "game/data/GameRecords.h"

class StaticDataExtensions {
public:
    // The level at which production and prices change shape.
    static constexpr int32_t LEVEL_THRESHOLD = 30;

    // Coins of one production cycle, and the base price; 32-bit float formulas truncated toward zero.
    static int64_t GetProduction(const BuildingSData& row);
    static int64_t GetBasePrice(const BuildingSData& row);
    static int64_t ProductionOfLevel(int32_t level);
    static int64_t BasePriceOfLevel(int32_t level);

    // Picture paths.
    static std::string IconPath(const BuildingSData& row) { return "Sprites/Buildings/" + row.icon; }
    static std::string IconPath(const TaskSData& row) { return "Sprites/Task/" + row.icon; }
    static std::string IconPath(const PostcardSData& row) { return "Sprites/Collections/" + row.icon; }
    static std::string BackgroundPath(std::string_view cityName) { return "Sprites/GameScreen/" + std::string(cityName); }
    static std::string WelcomePath(std::string_view cityName) {
        return "Sprites/GameScreen/welcome_" + std::string(cityName);
    }

    // Pictures (none, with a log line, when missing).
    static eng::SpritePtr GetIconSprite(const BuildingSData& row);
    // The dim picture behind the chest button: the same icon, drawn dim by the caller.
    static eng::SpritePtr GetColdIconSprite(const BuildingSData& row);
    static eng::SpritePtr GetIconSprite(const TaskSData& row);
    static eng::SpritePtr GetIconSprite(const PostcardSData& row);
    static eng::SpritePtr GetBackgroundSprite(std::string_view cityName);
    static eng::SpritePtr GetWelcomeSprite(std::string_view cityName);

    static std::string GetTitle(const AchievementSData& row);  // translated, {0} = target
    static int32_t GetRewardType(const AchievementSData& row) { return row.rewardType; }
    static std::optional<AchievementType> GetAchiType(const AchievementSData& row);
    static std::string GetTitle(const TaskSData& row);  // translated, {0} = target
    static std::optional<TaskType> GetTaskType(const TaskSData& row);
    // reward x the task screen's income multiplier, saturating.
    static int64_t GetReward(const TaskSData& row, int64_t incomeMultiplier);
    static std::string GetQuestTitle(const QuestSData& row);  // untranslated, {0} = target
    static std::optional<QuestType> GetQuestType(const QuestSData& row);
    // reward x the quest screen's income value, or the city's income per second when that is <= 0.
    static int64_t GetQuestReward(const QuestSData& row, int64_t screenIncome);
    static std::string GetBuffDescription(const BuffSData& row);  // {0} = effect x 100
    static std::optional<BuffType> GetBuffType(const BuffSData& row);

};
