#include "game/data/DataEnums.h"

namespace {

const std::string_view kTask[] = {"AD", "BuyBuilding", "MergeHouse", "OpenNormal", "OpenMystery",
                                  "ActiveDaily", "Turntable", "MysterLvUp", "BuyAtShop"};
const std::string_view kQuest[] = {"AD", "BuyBuilding", "MergeHouse", "OpenNormal", "OpenMystery"};
const std::string_view kAchievement[] = {
    "None", "Discover", "Level", "BuyCount", "MergeCount", "TapTap", "OpenNormal", "OpenMystery", "WatchADs",
    "GotBuilding1", "GotBuilding2", "GotBuilding3", "GotBuilding4", "GotBuilding5", "GotBuilding6",
    "GotBuilding7", "GotBuilding8", "GotBuilding9", "GotBuilding10", "GotBuilding11", "GotBuilding12",
    "GotBuilding13", "GotBuilding14", "GotBuilding15", "GotBuilding16", "GotBuilding17", "GotBuilding18",
    "GotBuilding19", "GotBuilding20", "GotBuilding30", "GotBuilding35", "GotBuilding42", "GotBuilding50",
};
const std::string_view kBuff[] = {"Increace", "Mystery", "DoubleCrit"};

template <class E>
std::optional<E> Find(std::span<const std::string_view> names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

namespace DataEnums {
std::span<const std::string_view> TaskTypeNames() { return kTask; }
std::span<const std::string_view> QuestTypeNames() { return kQuest; }
std::span<const std::string_view> AchievementTypeNames() { return kAchievement; }
std::span<const std::string_view> BuffTypeNames() { return kBuff; }
std::optional<TaskType> ParseTaskType(std::string_view n) { return Find<TaskType>(kTask, n); }
std::optional<QuestType> ParseQuestType(std::string_view n) { return Find<QuestType>(kQuest, n); }
std::optional<AchievementType> ParseAchievementType(std::string_view n) {
    return Find<AchievementType>(kAchievement, n);
}
std::optional<BuffType> ParseBuffType(std::string_view n) { return Find<BuffType>(kBuff, n); }
}  // namespace DataEnums
