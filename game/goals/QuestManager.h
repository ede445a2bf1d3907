#pragma once
// Quests: one running chain of small goals per city. The active quest counts one kind of action; when
// its count reaches the target the player collects coins and the chain's next quest becomes active.
// The quests always count; their screen and the tip bar show in the new task mode only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/TSingleton.h"

struct EventArgs;
struct QuestSData;

enum class QuestType : int32_t { AD = 0, BuyBuilding = 1, MergeHouse = 2, OpenNormal = 3, OpenMystery = 4 };

std::optional<QuestType> ParseQuestType(std::string_view name);

class QuestManager : public TSingleton<QuestManager> {
    friend class TSingleton<QuestManager>;

public:
    static constexpr const char* kIdKey = "QUEST_CURRENT_ID";
    static constexpr const char* kPercentKey = "QUEST_CURRENT_PERCENT";
    static constexpr int32_t kMaxCount = 100'000'000;

    bool isInited = false;
    const QuestSData* CurrentAcceptQuest = nullptr;

    void Init();
    // Chooses the active quest from the stored id: the first row when none is stored, the row with
    // key 1 when the stored id names no row.
    void FindCurrentAcceptQuest();
    const QuestSData* GetCurQuestData() const { return CurrentAcceptQuest; }
    int32_t GetCurrentQuestPercent() const { return CurrentQuestPencent(); }
    void UpdateQuestState(QuestType type);
    bool ShouldShowRedDot() const { return CheckQuestCanFinish(CurrentAcceptQuest); }
    bool CheckQuestCanFinish(const QuestSData* data) const;
    bool FinishQuest(const QuestSData* data, int32_t multiples);
    // The coins a collection pays at this multiplier.
    int64_t RewardOf(const QuestSData& data, int32_t multiples) const;
    void ResetQuest();
    void Dispose();

    int32_t CurrentQuestId() const;
    int32_t CurrentQuestPencent() const;
    static std::string IdKey();
    static std::string PercentKey();

    void OnADVideoComplete(void* sender, EventArgs* args);
    void OnBuyHouse(void* sender, EventArgs* args);
    void OnMergeHouse(void* sender, EventArgs* args);
    void OnOpenHouse(void* sender, EventArgs* args);
    void OnCityChange(void* sender, EventArgs* args);

private:
    QuestManager();
    ~QuestManager() = default;
    void Subscribe();
    bool subscribed_ = false;
};
