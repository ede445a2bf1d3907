#include "game/goals/AchievementManager.h"

#include <charconv>
#include <set>

#include "engine/base/Log.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/StringFormat.h"
#include "game/data/GameRecords.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalStore.h"
#include "game/goals/GoalsLinks.h"
#include "game/services/UsageAnalytics.h"

namespace {
constexpr const char* kTag = "Achievement";

constexpr std::string_view kNames[] = {"None",        "Discover",   "Level",      "BuyCount",   "MergeCount",
                                       "TapTap",      "OpenNormal", "OpenMystery", "WatchADs"};

// Rows whose type is not a member name are skipped (logged once per row).
std::optional<AchievementType> RowType(const AchievementSData& row) {
    auto t = ParseAchievementType(row.type);
    if (!t) {
        static std::set<int32_t> logged;
        if (logged.insert(row.id).second)
            eng::Log::Error(kTag, "achievement " + std::to_string(row.id) + " has the unknown type \"" + row.type + "\"; skipped");
    }
    return t;
}
}  // namespace

std::optional<AchievementType> ParseAchievementType(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<AchievementType>(i);
    constexpr std::string_view prefix = "GotBuilding";
    if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size() || name.size() > prefix.size() + 2)
        return std::nullopt;
    int n = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (name[prefix.size()] == '0') return std::nullopt;
    if (n >= 1 && n <= 20) return static_cast<AchievementType>(8 + n);
    switch (n) {
        case 30: return AchievementType::GotBuilding30;
        case 35: return AchievementType::GotBuilding35;
        case 42: return AchievementType::GotBuilding42;
        case 50: return AchievementType::GotBuilding50;
        default: return std::nullopt;
    }
}

AchievementType Achievement::type() const {
    if (!data) return AchievementType::None;
    return ParseAchievementType(data->type).value_or(AchievementType::None);
}

const AchievementSData* AchievementManager::Row(int32_t id) {
    const StaticDataManager* tables = StaticDataManager::Main();
    const DataDict<AchievementSData>* dict = tables ? tables->getDict<AchievementSData>() : nullptr;
    return dict ? dict->Find(id) : nullptr;
}

std::string AchievementManager::GetAchiPrefKey(int32_t id) {
    return StringFormat("{0}_achi_{1}", CityManager::Instance().currentCityName(), id);
}

// The claimed key of an entry, written into a buffer kept between calls so the badge's poll does not
// build a new string for every row.
std::string_view AchievementManager::KeyOf(int32_t id, bool record) const {
    keyBuf_.assign(CityManager::Instance().currentCityName());
    keyBuf_ += "_achi_";
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
    keyBuf_.append(digits, end);
    if (record) keyBuf_ += "Record";
    return keyBuf_;
}

bool AchievementManager::GetIsAchiRewarded(int32_t id) const { return GoalStore::Flag(KeyOf(id, false)); }
bool AchievementManager::GetIsAchiRecorded(int32_t id) const { return GoalStore::Flag(KeyOf(id, true)); }
void AchievementManager::SetAchiRecorded(int32_t id) { PersistenDataHelper::SetInt(GetAchiPrefKey(id) + "Record", 1); }

std::vector<Achievement> AchievementManager::GetCurrentAchiList() const {
    std::vector<Achievement> list;
    FillCurrentAchiList(list);
    return list;
}

void AchievementManager::FillCurrentAchiList(std::vector<Achievement>& list) const {
    list.clear();
    const StaticDataManager* tables = StaticDataManager::Main();
    const DataDict<AchievementSData>* dict = tables ? tables->getDict<AchievementSData>() : nullptr;
    if (!dict) return;
    const bool ads = GoalsLinks::Current().OpenAd();
    // Rows of no type before the first entry are skipped.
    static const std::string kNone = "None";
    const std::string* lastType = &kNone;
    for (const AchievementSData* row : dict->Rows()) {
        if (row->type == *lastType) continue;
        auto type = RowType(*row);
        if (!type) continue;
        if (*type == AchievementType::WatchADs && !ads) continue;
        const bool claimed = GetIsAchiRewarded(row->id);
        // A claimed step with a next step that exists gives way to it; a dangling next ends the chain.
        if (claimed && row->next > 0 && Row(row->next)) continue;
        list.push_back({row->id, claimed, row});
        lastType = &row->type;
    }
}

int32_t AchievementManager::GetAchiProgressByType(AchievementType type) const {
    const City& c = CityManager::Instance().currentCity();
    const int v = static_cast<int>(type);
    auto got = [&c](size_t i) { return i < c.BuildingGot.size() ? c.BuildingGot[i] : 0; };
    switch (type) {
        case AchievementType::Discover: return c.discoverRebuild;
        case AchievementType::Level: return c.maxLevel;
        case AchievementType::BuyCount: return c.buyCount;
        case AchievementType::MergeCount:
        case AchievementType::TapTap: return c.mergeCount;
        case AchievementType::OpenNormal: return c.openNormal;
        case AchievementType::OpenMystery: return c.openMystery;
        case AchievementType::WatchADs: return c.watchVideoCount;
        case AchievementType::GotBuilding30: return got(29);
        case AchievementType::GotBuilding35: return got(34);
        case AchievementType::GotBuilding42: return got(41);
        case AchievementType::GotBuilding50: return got(49);
        default: break;
    }
    if (v >= 9 && v <= 28) return got(static_cast<size_t>(v - 9));
    return 0;
}

bool AchievementManager::IsClaimable(const Achievement& a) const {
    return a.data && !a.isGet && !GetIsAchiRewarded(a.id) && GetAchiProgressByType(a.type()) >= a.data->target;
}

bool AchievementManager::AchievementGet(Achievement& a) {
    if (!a.data || GetIsAchiRewarded(a.id)) return false;
    PersistenDataHelper::SetInt(GetAchiPrefKey(a.id), 1);
    if (a.data->rewardType == static_cast<int32_t>(AchievementRewardType::defaultSpawnLevel)) {
        CityManager::Instance().SetSpawnLevel(a.data->reward);
    } else if (a.data->rewardType == static_cast<int32_t>(AchievementRewardType::coin)) {
        BoardLinks::AddCoins(CoinRewardOf(*a.data));
    }
    a.isGet = true;
    return true;
}

int64_t AchievementManager::CoinRewardOf(const AchievementSData& step) {
    const int64_t income = CityManager::Instance().GetIncrease();
    return SaturatingMul(SaturatingMul(step.reward, income), 2);
}

void AchievementManager::ResetAchi() {
    for (Achievement& a : GetCurrentAchiList()) {
        PersistenDataHelper::SetInt(GetAchiPrefKey(a.id), 0);
        a.isGet = false;
    }
}

bool AchievementManager::shouldDisplayRedDot() const {
    for (const Achievement& a : GetCurrentAchiList())
        if (IsClaimable(a)) return true;
    return false;
}

int32_t AchievementManager::AchiNoGetRewardCount() const { return GoalStore::Int(kNoGetRewardCountKey, 0, 100000, 0); }

bool AchievementManager::DiscoverNewAchi() {
    LastCount = AchiNoGetRewardCount();
    int32_t count = 0;
    FillCurrentAchiList(pollList_);
    for (const Achievement& a : pollList_) {
        if (!IsClaimable(a)) continue;
        if (!GetIsAchiRecorded(a.id)) {
            UsageMap values = {{"taskid", std::to_string(a.id)},
                               {"sushimaxlevel", std::to_string(CityManager::Instance().currentCity().discoverRebuild)}};
            UsageAnalytics::Record("Marivane_Achievement_Complete", values);
            SetAchiRecorded(a.id);
        }
        ++count;
    }
    claimableCount_ = count;
    if (count != LastCount) PersistenDataHelper::SetInt(kNoGetRewardCountKey, count);
    return count > LastCount;
}
