#include "game/data/KelpStaticDataManager.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <memory>
#include <mutex>

#include "engine/base/Log.h"
#include "game/data/GameDataHooks.h"

namespace {

constexpr std::string_view kTag = "KelpStaticDataManager";

int32_t AddWeight(int32_t sum, int32_t w) {
    const int64_t total = static_cast<int64_t>(sum) + w;
    return static_cast<int32_t>(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max()));
}

template <class Wrap, class Row>
void Append(Wrap& wrap, std::vector<const Row*> Wrap::*list, const Row* row) {
    (wrap.*list).push_back(row);
    wrap.allWeights = AddWeight(wrap.allWeights, row->weights);
}

template <class Row>
void SortByWeight(std::vector<const Row*>& rows) {
    std::sort(rows.begin(), rows.end(), [](const Row* x, const Row* y) { return x->weights < y->weights; });
}

std::mutex& InstanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<KelpStaticDataManager>& InstanceSlot() {
    static std::unique_ptr<KelpStaticDataManager> slot;
    return slot;
}

}  // namespace

const std::vector<std::string>& KelpStaticDataManager::TableNames() {
    static const std::vector<std::string> kNames = {
        "achievement", "building", "task", "postcard", "postcardGroup", "buff", "quest", "abtest",
        "level_turntable", "mystery", "guardshusi_turntable", "guardshusi_reward", "item",
        "guardshusi_sushilevel", "Launguage",
    };
    return kNames;
}

KelpStaticDataManager& KelpStaticDataManager::Instance() {
    std::lock_guard lock(InstanceMutex());
    std::unique_ptr<KelpStaticDataManager>& slot = InstanceSlot();
    if (!slot) {
        slot = std::make_unique<KelpStaticDataManager>();
        SetMain(slot.get());
    }
    return *slot;
}

std::optional<std::string> KelpStaticDataManager::Load() {
    try {
        Instance();
        return std::nullopt;
    } catch (const CSV::TableLoadError& e) {
        return std::string(e.what());
    }
}

KelpStaticDataManager::KelpStaticDataManager() : StaticDataManager(DeferInit{}) { Init(); }

bool KelpStaticDataManager::Init() {
    if (!StaticDataManager::Init()) return false;
    LoadCSV<AchievementSData>("achievement");
    LoadCSV<BuildingSData>("building");
    LoadCSV<TaskSData>("task");
    LoadCSV<PostcardSData>("postcard");
    LoadCSV<PostcardGroupSData>("postcardGroup");
    LoadCSV<BuffSData>("buff");
    LoadCSV<QuestSData>("quest");
    LoadCSV<ABTestSData>("abtest");
    const auto& levelWheel = LoadCSV<SpinWheelSData>("level_turntable");
    const auto& mystery = LoadCSV<MysteryRewardSData>("mystery");
    const auto& sushiWheel = LoadCSV<GuardSushiSpinWheelSData>("guardshusi_turntable");
    LoadCSV<GuardGameOverRewardData>("guardshusi_reward");
    LoadCSV<ItemSData>("item");
    const auto& sushiLevels = LoadCSV<GuardSData>("guardshusi_sushilevel");
    LoadCSV<LanguageSData>("Launguage");

    for (const GuardSushiSpinWheelSData* row : sushiWheel) {
        Append(WrapGuardSushiSpinWheelData, &::WrapGuardSushiSpinWheelData::spinWheelDatas, row);
    }
    for (const MysteryRewardSData* row : mystery) {
        const std::string key = std::to_string(row->level_min) + "_" + std::to_string(row->level_max);
        Append(MysteryRewardDatasDic[key], &WrapMysteryRewards::mysteryRewardSDatas, row);
    }
    for (auto& [key, group] : MysteryRewardDatasDic) SortByWeight(group.mysteryRewardSDatas);
    for (const SpinWheelSData* row : levelWheel) {
        Append(SpinWheelDatasDic[std::to_string(row->type)], &WrapSpinWheelDatas::spinWheelDatas, row);
    }
    for (auto& [key, group] : SpinWheelDatasDic) SortByWeight(group.spinWheelDatas);
    for (const GuardSData* row : sushiLevels) {
        const std::string key =
            std::to_string(row->max_sushi_level_min) + "_" + std::to_string(row->max_sushi_level_max);
        Append(GuardDatasDic[key], &WrapGuardSushiData::sDatas, row);
    }
    return true;
}

GuardSushiInfo KelpStaticDataManager::GetGuardSushiInfo(int32_t sushiLevel) const {
    GuardSushiInfo info;
    const int32_t level = std::clamp(sushiLevel, 6, 998);
    info.originLevel = level;
    const WrapGuardSushiData* found = nullptr;
    for (const auto& [key, group] : GuardDatasDic) {
        if (group.sDatas.empty()) continue;
        const GuardSData* first = group.sDatas.front();
        if (first->max_sushi_level_min <= level && level < first->max_sushi_level_max) {
            found = &group;
            break;
        }
    }
    if (found == nullptr) {
        // A table with a gap: the group whose range lies nearest the level stands in.
        int32_t nearest = INT32_MAX;
        for (const auto& [key, group] : GuardDatasDic) {
            if (group.sDatas.empty() || group.allWeights <= 0) continue;
            const GuardSData* first = group.sDatas.front();
            const int32_t gap = level < first->max_sushi_level_min ? first->max_sushi_level_min - level
                                                                   : level - (first->max_sushi_level_max - 1);
            if (gap < nearest) {
                nearest = gap;
                found = &group;
            }
        }
        eng::Log::Warn(kTag, "no sushi level group covers level " + std::to_string(level) +
                                 (found ? "; using the nearest one" : ""));
    }
    if (found == nullptr || found->allWeights <= 0) {
        if (found) eng::Log::Warn(kTag, "the sushi level group for level " + std::to_string(level) + " has no weight");
        return info;
    }
    const int draw = GameDataHooks::Get().RandomRange(1, found->allWeights);
    int32_t sum = 0;
    for (const GuardSData* row : found->sDatas) {
        sum = AddWeight(sum, row->weights);
        if (sum >= draw) {
            info.level = row->level;
            info.speed = row->speed;
            const std::string city = GameDataHooks::Get().CityName();
            const int32_t prefix = city == "Guangzhou" ? 20000 : city == "Shanghai" ? 10000 : 0;
            const DataDict<BuildingSData>* buildings = getDict<BuildingSData>();
            const BuildingSData* b = buildings != nullptr ? buildings->Find(prefix + row->level) : nullptr;
            if (b != nullptr) {
                info.blood = b->blood;
            } else {
                eng::Log::Warn(kTag, "no building row " + std::to_string(prefix + row->level) + " for sushi blood");
            }
            return info;
        }
    }
    return info;
}
