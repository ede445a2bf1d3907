#include "game/board/HouseSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BuildingStackManager.h"
#include "game/board/ChestButton.h"
#include "game/board/CityManager.h"
#include "game/board/HouseSpawnerBoard.h"
#include "game/board/HouseSpawnerLinks.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/BuildingSData.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/data/StaticDataExtensions.h"
#include "game/services/ABTestHelper.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"

HouseSpawner* HouseSpawner::instance = nullptr;

namespace {
constexpr const char* kTag = "HouseSpawner";

constexpr std::string_view kBoardEvents[] = {EventDefine::MergeHouse, EventDefine::SellBuilding,
                                             EventDefine::CollectionBoxClick, EventDefine::GridAdd,
                                             EventDefine::GoldenGiftDestory};

const char* ChestTypeName(ChestType t) {
    switch (t) {
        case ChestType::normal: return "normal";
        case ChestType::mystery: return "mystery";
        case ChestType::free: return "free";
        case ChestType::postcard: return "postcard";
        case ChestType::goldenEgg: return "goldenEgg";
    }
    return "unknown";
}

const HouseSpawnerLinks& Links() { return HouseSpawnerLinks::Current(); }

const DataDict<BuildingSData>* BuildingTable() {
    const StaticDataManager* tables = StaticDataManager::Main();
    return tables ? tables->getDict<BuildingSData>() : nullptr;
}

const BuildingSData* FindRowAtLevel(int32_t level) {
    const DataDict<BuildingSData>* table = BuildingTable();
    if (!table) return nullptr;
    const std::string& city = CityManager::Instance().currentCityName();
    for (const BuildingSData* row : table->Rows()) {
        if (row->group == city && row->level == level) return row;
    }
    return nullptr;
}

void SetImage(eng::UiImage* image, const eng::SpritePtr& sprite) {
    if (image) image->sprite = sprite;
}
}  // namespace

// ---- life cycle ------------------------------------------------------------------------------------

void HouseSpawner::Awake() {
    instance = this;
    EventManager& bus = EventManager::Instance();
    bus.AddEventListener(EventDefine::ReOpenGame, this, &HouseSpawner::OnReOpenGame);
    bus.AddEventListener(EventDefine::CityChange, this, &HouseSpawner::OnCityChange);
    for (std::string_view e : kBoardEvents) bus.AddEventListener(e, this, &HouseSpawner::OnBoardChanged);

    CityManager& city = CityManager::Instance();
    city.SetChestIntervalProvider([] { return instance ? instance->ChestInterval() : kDefaultChestInterval; });
}

void HouseSpawner::OnDestroy() {
    EventManager& bus = EventManager::Instance();
    bus.RemoveEventListener(EventDefine::ReOpenGame, this, &HouseSpawner::OnReOpenGame);
    bus.RemoveEventListener(EventDefine::CityChange, this, &HouseSpawner::OnCityChange);
    for (std::string_view e : kBoardEvents) bus.RemoveEventListener(e, this, &HouseSpawner::OnBoardChanged);
    if (instance == this) {
        instance = nullptr;
        if (CityManager::HasInstance()) CityManager::Instance().SetChestIntervalProvider(nullptr);
    }
}

void HouseSpawner::Start() {
    timer = waitLength = Links().HasFasterBoxBuff() ? kFasterBoxInterval : ChestInterval();
    CheckGridState();
    SetCountdownText(Links().TutorialPending() || Links().TutorialRunning() ? "1" : "10");
    CheckNextNewHouse();
    UpdateBottomChest();
}

float HouseSpawner::ChestInterval() const {
    return std::isfinite(timeToSpawnNewChest) && timeToSpawnNewChest > 0.f ? timeToSpawnNewChest
                                                                             : kDefaultChestInterval;
}

void HouseSpawner::Update(float dt) {
    if (Links().TutorialRunning() || isGridFull) return;

    std::vector<int32_t>& pending = BuildingStackManager::Instance().GetStack();
    if (!pending.empty()) {
        // One waiting house a frame; the timer stands still while they drain.
        if (!HasFreeSlot()) {
            CheckGridState();
            return;
        }
        const int32_t id = pending.back();
        pending.pop_back();
        if (!SpawnNewHouseDirect(id, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time)) {
            if (id == 0 || FindBuildingRow(id)) pending.push_back(id);  // keep it for the next free tank
            else eng::Log::Warn(kTag, "dropped a waiting house with unknown id " + std::to_string(id));
        }
        return;
    }

    const float interval = ChestInterval();
    timer -= dt;
    waitLength = std::max(waitLength, timer);  // a wait made longer from outside reads from its new start
    SetCountdownText(std::to_string(static_cast<int64_t>(RoundHalfToEven(timer))));
    // From empty when the wait starts to full as the chest lands, over the chest's own rows.
    if (eng::UiImage* fill = chestFill.Get()) {
        const float span = std::max(waitLength - kSpawnAt, 1e-3f);
        fill->fillAmount = ChestButton::FillForProgress(*fill, 1.f - (timer - kSpawnAt) / span);
    }

    if (timer <= kSpawnAt) {
        timer = waitLength = Links().HasFasterBoxBuff() ? kFasterBoxInterval : interval;
        if (isNextMystery) BuffSpawnNewHouse();
        else SpawnNewHouseDirect(0, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time);
        CheckNextNewHouse();
        UpdateBottomChest();
    }
}

// ---- board state -----------------------------------------------------------------------------------

bool HouseSpawner::HasFreeSlot() const { return board && board->FreeSlotIndex() >= 0; }

void HouseSpawner::CheckGridState() {
    isGridFull = !HasFreeSlot();
    if (isGridFull) {
        if (eng::UiImage* fill = chestFill.Get()) fill->fillAmount = 0;
    }
    if (eng::Node* n = fullText.Get()) n->SetActive(isGridFull);
    if (eng::Node* n = countDownText.Get()) n->SetActive(!isGridFull);
    RefreshMoreSlotHint();
}

void HouseSpawner::RefreshMoreSlotHint() {
    if (!board || !ABTestHelper::Instance().IsMoreSlotTips() || board->ADSlotIndex() < 0) return;
    board->SetMoreSlotHint(isGridFull);
}

void HouseSpawner::OnBoardChanged(void*, EventArgs*) { CheckGridState(); }

void HouseSpawner::SetCountdownText(const std::string& text) {
    if (eng::Text* t = timerText.Get()) t->SetText(text);
}

// ---- the next chest --------------------------------------------------------------------------------

int32_t HouseSpawner::NextLevelFor(int32_t base) const {
    const City& city = CityManager::Instance().currentCity();
    const bool lucky = eng::Random::value() < static_cast<float>(city.rebuildCount) * 0.1f;
    return lucky || Links().HasFasterBoxBuff() ? base + 1 : base;
}

void HouseSpawner::UpdateChestLevel() { level = NextLevelFor(CityManager::Instance().currentCity().spawnLevel); }

bool HouseSpawner::DrawMysteryChance() const { return eng::Random::value() < Links().MysteryBuff() + 0.1f; }

void HouseSpawner::CheckNextNewHouse() {
    CityManager& cityManager = CityManager::Instance();
    eng::Log::Info(kTag, std::string("canSpwanGoldenEgg: ") + (cityManager.CanSpwanGoldenEgg() ? "true" : "false"));
    isNextGoldenEgg = false;
    UpdateChestLevel();

    isNextMystery = false;
    if (Links().HasBetterBoxBuff()) {
        isNextMystery = eng::Random::Range(0, 100) > 50;
        if (isNextMystery) return;
    }
    if (cityManager.currentCity().discoverRebuild < kMysteryFromDiscover) return;
    if (DrawMysteryChance()) {
        const int32_t mysteryLevel = GetMysterySpawnLevel();
        // A level without a row keeps the normal chest of the spawn level.
        if (GetBuildingIdByLevel(mysteryLevel) != 0) {
            level = mysteryLevel;
            isNextMystery = true;
        }
    }
}

int32_t HouseSpawner::GetMysterySpawnLevel() {
    const int32_t d = CityManager::Instance().currentCity().discoverRebuild;
    if (PersistenDataHelper::ReadBool(kFirstMysteryKey, true)) {
        PersistenDataHelper::SetInt(kFirstMysteryKey, 0);
        return d - 1;
    }
    const auto* tables = dynamic_cast<const KelpStaticDataManager*>(StaticDataManager::Main());
    if (!tables) {
        eng::Log::Warn(kTag, "no mystery reward table loaded");
        return kMinMysteryLevel;
    }
    const WrapMysteryRewards* group = nullptr;
    for (const auto& [key, wrap] : tables->MysteryRewardDatasDic) {
        if (wrap.mysteryRewardSDatas.empty()) continue;
        const MysteryRewardSData* first = wrap.mysteryRewardSDatas.front();
        if (first->level_min <= d && d < first->level_max) group = &wrap;
    }
    if (!group || group->allWeights <= 0) {
        eng::Log::Warn(kTag, "no mystery reward group covers level " + std::to_string(d));
        return kMinMysteryLevel;
    }
    const int32_t draw = eng::Random::Range(1, group->allWeights + 1);
    int32_t sum = 0;
    for (const MysteryRewardSData* row : group->mysteryRewardSDatas) {
        sum += row->weights;
        if (sum >= draw) return std::max(d - row->kelp_level, kMinMysteryLevel);
    }
    return kMinMysteryLevel;
}

int32_t HouseSpawner::GetBuildingIdByLevel(int32_t lvl) {
    const BuildingSData* row = FindRowAtLevel(lvl);
    return row ? row->id : 0;
}

const BuildingSData& HouseSpawner::GetBuildingByLevel(int32_t lvl) {
    if (const BuildingSData* row = FindRowAtLevel(lvl)) return *row;
    static const BuildingSData placeholder = [] {
        BuildingSData r;
        r.id = 10001;
        r.icon = "10001";
        r.coldIcon = "c10001";
        return r;
    }();
    return placeholder;
}

void HouseSpawner::UpdateBottomChest() {
    eng::SpritePtr color, cold;
    if (isNextGoldenEgg) {
        color = eng::Resources::LoadSprite("Sprites/Box/color_golden_egg");
        cold = eng::Resources::LoadSprite("Sprites/Box/cold_golden_egg");
    } else if (isNextMystery) {
        color = eng::Resources::LoadSprite("Sprites/Box/color_mystery");
        cold = eng::Resources::LoadSprite("Sprites/Box/cold_mystery");
    } else {
        const BuildingSData& row = GetBuildingByLevel(level);
        color = StaticDataExtensions::GetIconSprite(row);
        cold = StaticDataExtensions::GetColdIconSprite(row);
    }
    SetImage(chestFill.Get(), color);
    if (eng::Node* n = fullText.Get()) SetImage(n->GetComponent<eng::UiImage>(), color);
    SetImage(chestBG.Get(), cold);
}

// ---- placing ---------------------------------------------------------------------------------------

bool HouseSpawner::SpawnNewHouseDirect(int32_t buildingId, ChestType chestType, StatisticSource statisticSource,
                                       SpawnSource source) {
    const int slot = board ? board->FreeSlotIndex() : -1;
    eng::Log::Info(kTag, std::string("SpawnNewHouseDirect ") + ChestTypeName(chestType));
    if (slot < 0) {
        if (statisticSource == StatisticSource::TURNTABLE) {
            BuildingStackManager::Instance().GetStack().push_back(buildingId);
        } else {
            UsageAnalytics::Record(UsageConst::Marivane_Nolandpop_Show);
            if (source == SpawnSource::Shop) Links().ShowNoSlotTip();
        }
        return false;
    }

    if (buildingId == 0) {
        const int32_t lvl = source == SpawnSource::Shop ? NextLevelFor(CityManager::Instance().currentCity().spawnLevel)
                                                        : level;
        buildingId = GetBuildingIdByLevel(lvl);
    }
    // Only houses the table knows reach the board.
    if (!FindBuildingRow(buildingId)) {
        eng::Log::Error(kTag, "no building row for id " + std::to_string(buildingId) + "; nothing placed");
        return false;
    }

    Links().PlaySound(chestType == ChestType::postcard ? "prize" : "box");
    CityManager& city = CityManager::Instance();
    BuildingPtr building = city.GetDefaultBuilding();
    building->type = chestType;
    building->SetID(buildingId);
    // The record first, so whatever reacts to the new view sees the house in the city.
    city.SetBuilding(slot, building);
    if (!board->CreateHouseView(slot, building)) {
        city.SetBuilding(slot, nullptr);
        eng::Log::Error(kTag, "the board refused a house view in tank " + std::to_string(slot));
        return false;
    }

    // Plain counts: each carries "record" = "1", whatever placed the chest.
    switch (chestType) {
        case ChestType::normal: StatisticManager::Record(UsageConst::Marivane_Homepage_Normal_Show); break;
        case ChestType::free: StatisticManager::Record(UsageConst::Marivane_Homepage_Free_Show); break;
        case ChestType::mystery: StatisticManager::Record(UsageConst::Marivane_Homepage_Mystery_Show); break;
        default: break;
    }
    StatisticManager::Record(UsageConst::Marivane_Homepage_Any_Box_Show);
    CheckGridState();
    return true;
}

void HouseSpawner::BuffSpawnNewHouse() {
    SpawnNewHouseDirect(GetBuildingIdByLevel(GetMysterySpawnLevel()), ChestType::mystery, StatisticSource::DEFAULT,
                        SpawnSource::Time);
}

void HouseSpawner::SpawnNewHouse() {
    if (CityManager::Instance().currentCity().discoverRebuild >= kMysteryFromDiscover && DrawMysteryChance()) {
        const int32_t id = GetBuildingIdByLevel(GetMysterySpawnLevel());
        if (id != 0) {
            SpawnNewHouseDirect(id, ChestType::mystery, StatisticSource::DEFAULT, SpawnSource::Time);
            return;
        }
    }
    SpawnNewHouseDirect(GetBuildingIdByLevel(level), ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time);
}

void HouseSpawner::SpawnHouse(int count) {
    for (int i = 0; i < count; ++i) SpawnNewHouse();
}

void HouseSpawner::SpawnFreeNewHouse() {
    const int32_t id = GetBuildingIdByLevel(GetMysterySpawnLevel());
    if (id != 0) SpawnNewHouseDirect(id, ChestType::free, StatisticSource::DEFAULT, SpawnSource::Time);
    else SpawnNewHouseDirect(GetBuildingIdByLevel(level), ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Time);
}

// ---- catch-up --------------------------------------------------------------------------------------

int32_t HouseSpawner::CatchUpCount(int64_t seconds, int32_t freeSlots) const {
    if (seconds <= 0 || freeSlots <= 0) return 0;
    const double chests = std::trunc(static_cast<double>(seconds) / static_cast<double>(ChestInterval()));
    return static_cast<int32_t>(std::min<double>(chests, freeSlots));
}

eng::Routine HouseSpawner::CheckShouldSpawnHouse(int64_t seconds) {
    co_await eng::WaitSeconds(1.f);
    const int32_t freeSlots = board ? board->FreeSlotCount() : 0;
    SpawnHouse(CatchUpCount(seconds, freeSlots));
    isGridFull = !HasFreeSlot();
    RefreshMoreSlotHint();
}

void HouseSpawner::OnReOpenGame(void*, EventArgs* args) {
    if (Links().TutorialPending() || Links().TutorialRunning()) return;
    const auto* a = dynamic_cast<ReOpenGameArgs*>(args);
    StartRoutine(CheckShouldSpawnHouse(a ? a->seconds : 0));
}

void HouseSpawner::OnCityChange(void*, EventArgs* args) {
    const auto* a = dynamic_cast<ChangeCityTimeArgs*>(args);
    StartRoutine(CheckShouldSpawnHouse(a ? a->seconds : 0));
    StartRoutine(AfterCityChange());
}

eng::Routine HouseSpawner::AfterCityChange() {
    co_await eng::WaitSeconds(0.1f);
    CheckGridState();
    UpdateChestLevel();
    UpdateBottomChest();
}

// ---- the chest button ------------------------------------------------------------------------------

void HouseSpawner::OnClickChest() {
    const bool fullShown = fullText ? fullText->activeSelf() : isGridFull;
    if (!fullShown) {
        timer -= 1.f;
        UsageAnalytics::Record(UsageConst::Marivane_Homepage_Downbox_Click);
        Links().PlaySound("chest");
        if (pulse_) StopRoutine(pulse_);
        pulse_ = StartRoutine(Pulse());
        if (Links().TutorialPending() || Links().TutorialRunning()) {
            SpawnNewHouse();
            SetCountdownText("10");
        }
        return;
    }

    const int32_t type = ABTestHelper::Instance().GetNoSlotTipsType();
    if (type != 2 && type != 3) return;
    const int adSlot = board ? board->ADSlotIndex() : -1;
    const int32_t open = board ? board->ActiveSlotCount() : 0;
    // With no tank left to offer, say so instead of offering a tank that does not exist.
    if (open > kMaxBoardSlots || adSlot < 0) {
        Links().ShowNotice("There aren't enough fishtank curtains.", "I'm sorry, master.");
        return;
    }
    GridUpgradeArgs args;
    args.index = adSlot;
    EventManager::Instance().DispatchEvent(EventDefine::GridUpgradeClick, this, &args);
}

eng::Routine HouseSpawner::Pulse() {
    float t = 0;
    bool rising = true;
    for (;;) {
        co_await eng::WaitFrames(1);
        const float step = 9.f * eng::Time::deltaTime();
        t = rising ? t + step : t - step;
        if (rising && t >= 0.5f) {
            t = 0.5f;
            rising = false;
        }
        if (!rising && t <= 0.f) t = 0.f;
        if (eng::Node* n = chest ? chest.Get() : node()) n->localScale = {1 + 0.1f * t, 1 + 0.1f * t};
        if (!rising && t <= 0.f) break;
    }
    pulse_ = 0;
}
