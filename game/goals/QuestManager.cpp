#include "game/goals/QuestManager.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/MergeHouse.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/GameRecords.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalStore.h"

namespace {
constexpr std::string_view kNames[] = {"AD", "BuyBuilding", "MergeHouse", "OpenNormal", "OpenMystery"};

const DataDict<QuestSData>* Table() {
    const StaticDataManager* tables = StaticDataManager::Main();
    return tables ? tables->getDict<QuestSData>() : nullptr;
}
}  // namespace

std::optional<QuestType> ParseQuestType(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<QuestType>(i);
    return std::nullopt;
}

QuestManager::QuestManager() { Subscribe(); }

void QuestManager::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    EventManager& em = EventManager::Instance();
    em.AddEventListener(EventDefine::ADVideoComplete, this, &QuestManager::OnADVideoComplete);
    em.AddEventListener(EventDefine::BuyHouse, this, &QuestManager::OnBuyHouse);
    em.AddEventListener(EventDefine::MergeHouse, this, &QuestManager::OnMergeHouse);
    em.AddEventListener(EventDefine::OpenHouse, this, &QuestManager::OnOpenHouse);
    em.AddEventListener(EventDefine::CityChange, this, &QuestManager::OnCityChange);
}

void QuestManager::Dispose() {
    if (!subscribed_) return;
    subscribed_ = false;
    EventManager& em = EventManager::Instance();
    em.RemoveEventListener(EventDefine::ADVideoComplete, this, &QuestManager::OnADVideoComplete);
    em.RemoveEventListener(EventDefine::BuyHouse, this, &QuestManager::OnBuyHouse);
    em.RemoveEventListener(EventDefine::MergeHouse, this, &QuestManager::OnMergeHouse);
    em.RemoveEventListener(EventDefine::OpenHouse, this, &QuestManager::OnOpenHouse);
    em.RemoveEventListener(EventDefine::CityChange, this, &QuestManager::OnCityChange);
}

std::string QuestManager::IdKey() { return kIdKey + CityManager::Instance().currentCityName(); }
std::string QuestManager::PercentKey() { return kPercentKey + CityManager::Instance().currentCityName(); }

int32_t QuestManager::CurrentQuestId() const {
    return GoalStore::Int(IdKey(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0);
}
int32_t QuestManager::CurrentQuestPencent() const { return GoalStore::Int(PercentKey(), 0, kMaxCount, 0); }

void QuestManager::Init() {
    if (isInited) return;
    Subscribe();
    FindCurrentAcceptQuest();
    isInited = true;
}

void QuestManager::FindCurrentAcceptQuest() {
    CurrentAcceptQuest = nullptr;
    const DataDict<QuestSData>* dict = Table();
    if (!dict || dict->Rows().empty()) return;
    const int32_t stored = CurrentQuestId();
    if (stored <= 0) {
        CurrentAcceptQuest = dict->Rows().front();
        PersistenDataHelper::SetInt(IdKey(), CurrentAcceptQuest->id);
        return;
    }
    CurrentAcceptQuest = dict->Find(stored);
    if (!CurrentAcceptQuest) {
        CurrentAcceptQuest = dict->Find(1);
        eng::Log::Warn("QuestManager", "quest " + std::to_string(stored) + " is not in the table; " +
                                           (CurrentAcceptQuest ? "quest 1 stands in" : "no quest 1 either"));
    }
}

void QuestManager::UpdateQuestState(QuestType type) {
    if (!CurrentAcceptQuest || ParseQuestType(CurrentAcceptQuest->type) != type) return;
    PersistenDataHelper::SetInt(PercentKey(), std::min(CurrentQuestPencent() + 1, kMaxCount));
}

bool QuestManager::CheckQuestCanFinish(const QuestSData* data) const {
    return data && CurrentQuestPencent() >= data->target;
}

int64_t QuestManager::RewardOf(const QuestSData& data, int32_t multiples) const {
    const int64_t income = CityManager::Instance().GetIncrease();
    return SaturatingMul(SaturatingMul(data.reward, income), std::max(1, multiples));
}

bool QuestManager::FinishQuest(const QuestSData* data, int32_t multiples) {
    if (!CheckQuestCanFinish(data)) return false;
    BoardLinks::AddCoins(RewardOf(*data, multiples));
    PersistenDataHelper::SetInt(IdKey(), data->next);
    PersistenDataHelper::SetInt(PercentKey(), 0);
    FindCurrentAcceptQuest();
    return true;
}

void QuestManager::ResetQuest() {
    PersistenDataHelper::SetInt(IdKey(), 0);
    PersistenDataHelper::SetInt(PercentKey(), 0);
    // The rebuilt city's chain starts over now, not at the next start.
    FindCurrentAcceptQuest();
}

void QuestManager::OnADVideoComplete(void*, EventArgs*) { UpdateQuestState(QuestType::AD); }
void QuestManager::OnBuyHouse(void*, EventArgs*) { UpdateQuestState(QuestType::BuyBuilding); }
void QuestManager::OnMergeHouse(void*, EventArgs*) { UpdateQuestState(QuestType::MergeHouse); }

void QuestManager::OnOpenHouse(void*, EventArgs* args) {
    auto* a = dynamic_cast<OpenHouseArgs*>(args);
    auto* house = a ? dynamic_cast<MergeHouse*>(a->house) : nullptr;
    const bool normal = !house || house->chestType() == ChestType::normal;
    UpdateQuestState(normal ? QuestType::OpenNormal : QuestType::OpenMystery);
}

// Each city has its own chain: the entered city's quest becomes active.
void QuestManager::OnCityChange(void*, EventArgs*) {
    if (isInited) FindCurrentAcceptQuest();
}
