#include "game/data/GameRecords.h"

#include "game/data/StaticDataManager.h"

#define FM_FIELDS(T, ...)                                      \
    std::span<const CSV::Field<T>> T::Fields() {               \
        using R = T;                                           \
        static const CSV::Field<R> kFields[] = {__VA_ARGS__};  \
        return kFields;                                        \
    }
#define F(name) CSV::Field<R>{#name, &R::name}

FM_FIELDS(AchievementSData, F(id), F(title), F(type), F(icon), F(level), F(reward), F(rewardType), F(target), F(next))
FM_FIELDS(TaskSData, F(id), F(title), F(type), F(icon), F(reward), F(target))
FM_FIELDS(PostcardSData, F(id), F(title), F(city), F(group), F(icon), F(level))
FM_FIELDS(PostcardGroupSData, F(id), F(title), F(buff))
FM_FIELDS(BuffSData, F(id), F(title), F(buffType), F(effect))
FM_FIELDS(QuestSData, F(id), F(title), F(type), F(icon), F(reward), F(target), F(next))
FM_FIELDS(ABTestSData, F(name), F(div), F(key), F(do_exp_in_andoid), F(do_exp_in_ios), F(default_andriod_exp_group),
          F(default_ios_exp_group), F(default_editor_exp_group), F(group_count), F(group1), F(group2), F(group3),
          F(group4), F(group5))
FM_FIELDS(SpinWheelSData, F(id), F(type), F(reward_text), F(reward_type), F(reward_count), F(icon), F(weights))
FM_FIELDS(MysteryRewardSData, F(id), F(level_min), F(level_max), F(kelp_level), F(weights))
FM_FIELDS(GuardSushiSpinWheelSData, F(id), F(type), F(reward_type), F(reward_count), F(reward_text), F(weights))
FM_FIELDS(GuardGameOverRewardData, F(type), F(reward_type), F(reward_count))
FM_FIELDS(ItemSData, F(id), F(name))
FM_FIELDS(GuardSData, F(id), F(max_sushi_level_min), F(max_sushi_level_max), F(level), F(speed), F(weights))

#undef F
#undef FM_FIELDS

std::string AchievementSData::translatedTitle() const { return StaticDataManager::TranslateTitle(title); }
std::string TaskSData::translatedTitle() const { return StaticDataManager::TranslateTitle(title); }
