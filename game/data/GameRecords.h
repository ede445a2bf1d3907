#pragma once
// The records of the game's tables other than "building" and "Launguage". Plain rows with public fields;
// each lists its columns once in Fields().
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/data/DataParser.h"

#define FM_RECORD(T)                                 \
    static constexpr std::string_view kTypeName = #T; \
    static std::span<const CSV::Field<T>> Fields()

struct AchievementSData : StaticData {
    int32_t id = 0;
    std::string title;  // language key of a format text; {0} is the target
    std::string type;   // an AchievementType member name
    std::string icon;
    int32_t level = 0;       // step within the chain, from 1
    int32_t reward = 0;      // coin multiplier, or the new spawn level
    int32_t rewardType = 0;  // 1 = coins, 2 = default spawn level
    int32_t target = 0;
    int32_t next = 0;  // next step's id; 0 = last step
    FM_RECORD(AchievementSData);
    std::string translatedTitle() const;
    void translatedTitle(std::string text) { title = std::move(text); }
};

struct TaskSData : StaticData {
    int32_t id = 0;
    std::string title;  // language key of a format text; {0} is the target
    std::string type;   // a TaskType member name
    std::string icon;   // under "Sprites/Task/"
    int32_t reward = 0; // multiplier of the income per second
    int32_t target = 0;
    FM_RECORD(TaskSData);
    std::string translatedTitle() const;
    void translatedTitle(std::string text) { title = std::move(text); }
};

struct PostcardSData : StaticData {
    int32_t id = 0;
    std::string title;
    std::string city;
    int32_t group = 0;  // PostcardGroupSData id
    std::string icon;   // under "Sprites/Collections/"
    int32_t level = 0;
    FM_RECORD(PostcardSData);
};

struct PostcardGroupSData : StaticData {
    int32_t id = 0;
    std::string title;
    int32_t buff = 0;  // BuffSData id granted when the group is complete
    FM_RECORD(PostcardGroupSData);
};

struct BuffSData : StaticData {
    int32_t id = 0;
    std::string title;     // format text; {0} is effect x 100
    std::string buffType;  // "Increace", "Mystery" or "DoubleCrit"
    float effect = 0;
    FM_RECORD(BuffSData);
};

struct QuestSData : StaticData {
    int32_t id = 0;
    std::string title;  // format text, shown untranslated; {0} is the target
    std::string type;   // a QuestType member name
    std::string icon;
    int32_t reward = 0;  // multiplier of the income per second
    int32_t target = 0;
    int32_t next = 0;  // next quest's id; 0 = back to the start of the table
    FM_RECORD(QuestSData);
};

struct ABTestSData : StaticData {
    std::string name, div, key;
    int32_t do_exp_in_andoid = 0;
    int32_t do_exp_in_ios = 0;
    int32_t default_andriod_exp_group = 0;
    int32_t default_ios_exp_group = 0;
    int32_t default_editor_exp_group = 0;
    int32_t group_count = 0;
    std::string group1, group2, group3, group4, group5;  // "<value>-<label>"
    FM_RECORD(ABTestSData);
};

struct SpinWheelSData : StaticData {
    int32_t id = 0;
    int32_t type = 0;  // wheel type: 1 or 2
    std::string reward_text;  // format text; {0} is the count
    int32_t reward_type = 0;  // an ItemID
    std::string reward_count;
    std::string icon;
    int32_t weights = 0;
    FM_RECORD(SpinWheelSData);
};

struct MysteryRewardSData : StaticData {
    int32_t id = 0;
    int32_t level_min = 0;
    int32_t level_max = 0;
    int32_t kelp_level = 0;  // levels below the best level
    int32_t weights = 0;
    FM_RECORD(MysteryRewardSData);
};

struct GuardSushiSpinWheelSData : StaticData {
    int32_t id = 0;
    int32_t type = 0;
    int32_t reward_type = 0;
    std::string reward_count;
    std::string reward_text;
    int32_t weights = 0;
    FM_RECORD(GuardSushiSpinWheelSData);
};

struct GuardGameOverRewardData : StaticData {
    int32_t type = 0;
    int32_t reward_type = 0;
    std::string reward_count;
    FM_RECORD(GuardGameOverRewardData);
};

struct ItemSData : StaticData {
    int32_t id = 0;
    std::string name;  // format text; {0} is the count
    FM_RECORD(ItemSData);
};

struct GuardSData : StaticData {
    int32_t id = 0;
    int32_t max_sushi_level_min = 0;
    int32_t max_sushi_level_max = 0;
    int32_t level = 0;
    int32_t speed = 0;
    int32_t weights = 0;
    FM_RECORD(GuardSData);
};

#undef FM_RECORD
