#pragma once
// Achievements: long-running goals of a city, arranged in chains of table rows that count one statistic
// of the city record against rising targets. The player sees one entry per chain: its first unclaimed
// step, or its last step once every step is claimed. Claimed flags are stored per city.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/TSingleton.h"

struct AchievementSData;

enum class AchievementType : int32_t {
    None = 0,
    Discover = 1,
    Level = 2,
    BuyCount = 3,
    MergeCount = 4,
    TapTap = 5,
    OpenNormal = 6,
    OpenMystery = 7,
    WatchADs = 8,
    GotBuilding1 = 9,  // ... GotBuilding20 = 28
    GotBuilding30 = 29,
    GotBuilding35 = 30,
    GotBuilding42 = 31,
    GotBuilding50 = 32,
};
enum class AchievementRewardType : int32_t { coin = 1, defaultSpawnLevel = 2 };

std::optional<AchievementType> ParseAchievementType(std::string_view name);

// The run-time handle of one table row.
struct Achievement {
    int32_t id = 0;
    bool isGet = false;
    const AchievementSData* data = nullptr;
    AchievementType type() const;
};

class AchievementManager : public TSingleton<AchievementManager> {
    friend class TSingleton<AchievementManager>;

public:
    static constexpr const char* kNoGetRewardCountKey = "AchiNoGetRewardCount";

    int32_t LastCount = 0;

    void Init() {}
    std::vector<Achievement> GetCurrentAchiList() const;
    int32_t GetAchiProgressByType(AchievementType type) const;
    static std::string GetAchiPrefKey(int32_t id);
    bool GetIsAchiRewarded(int32_t id) const;
    bool GetIsAchiRecorded(int32_t id) const;
    void SetAchiRecorded(int32_t id);
    // Pays the step (coins or a spawn level); false when it was claimed already.
    bool AchievementGet(Achievement& achievement);
    // The coins a coin step pays now: twice its reward times the current city's income per second.
    static int64_t CoinRewardOf(const AchievementSData& step);
    void ResetAchi();
    bool shouldDisplayRedDot() const;
    // Counts the complete, unclaimed entries and reports each step's completion once; true when the
    // count grew since the last time.
    bool DiscoverNewAchi();
    int32_t AchiNoGetRewardCount() const;
    // Claimable entries found by the last DiscoverNewAchi (what the badge shows).
    int32_t claimableCount() const { return claimableCount_; }
    bool IsClaimable(const Achievement& a) const;
    // The row of an id; null (and a log line) for an id the table does not have.
    static const AchievementSData* Row(int32_t id);

private:
    AchievementManager() = default;
    ~AchievementManager() = default;
    void FillCurrentAchiList(std::vector<Achievement>& list) const;
    std::string_view KeyOf(int32_t id, bool record) const;
    int32_t claimableCount_ = 0;
    std::vector<Achievement> pollList_;  // DiscoverNewAchi's list, kept for its capacity
    mutable std::string keyBuf_;
};
