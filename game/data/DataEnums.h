#pragma once
// The vocabularies the tables name by text: task, quest, achievement and buff types, and item ids.
#include <optional>
#include <span>
#include <string_view>

enum class TaskType { AD = 0, BuyBuilding, MergeHouse, OpenNormal, OpenMystery, ActiveDaily, Turntable, MysterLvUp, BuyAtShop };

enum class QuestType { AD = 0, BuyBuilding, MergeHouse, OpenNormal, OpenMystery };

enum class AchievementType {
    None = 0, Discover, Level, BuyCount, MergeCount, TapTap, OpenNormal, OpenMystery, WatchADs,
    GotBuilding1, GotBuilding2, GotBuilding3, GotBuilding4, GotBuilding5, GotBuilding6, GotBuilding7,
    GotBuilding8, GotBuilding9, GotBuilding10, GotBuilding11, GotBuilding12, GotBuilding13, GotBuilding14,
    GotBuilding15, GotBuilding16, GotBuilding17, GotBuilding18, GotBuilding19, GotBuilding20,
    GotBuilding30, GotBuilding35, GotBuilding42, GotBuilding50,
};

enum class AchievementRewardType { coin = 1, defaultSpawnLevel = 2 };

enum class BuffType { Increace = 0, Mystery = 1, DoubleCrit = 2 };

// Item ids of the reward tables.
enum class ItemID { coin = 1, mysteryBox = 2, crazyMode = 3, autoMerge = 4, doubleReward = 5, produceReward = 6, lottery = 7 };

namespace DataEnums {
// Member names in value order (AchievementType's names are listed in declaration order).
std::span<const std::string_view> TaskTypeNames();
std::span<const std::string_view> QuestTypeNames();
std::span<const std::string_view> AchievementTypeNames();
std::span<const std::string_view> BuffTypeNames();

std::optional<TaskType> ParseTaskType(std::string_view name);
std::optional<QuestType> ParseQuestType(std::string_view name);
std::optional<AchievementType> ParseAchievementType(std::string_view name);
std::optional<BuffType> ParseBuffType(std::string_view name);
}  // namespace DataEnums
