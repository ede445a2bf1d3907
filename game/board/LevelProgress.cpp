#include "game/board/LevelProgress.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/board/HouseSpawnerBoard.h"
#include "game/board/HouseSpawnerLinks.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/StringFormat.h"
#include "game/data/LanguageSData.h"
#include "game/data/StaticDataManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"

LevelProgress* LevelProgress::instance = nullptr;

namespace {
// What the level-up notice shows: the tank that has just opened.
constexpr std::string_view kNewTankPicture = "Sprites/GameScreen/tank_normal";
constexpr const char* kTag = "LevelProgress";

// The rebuild step: back to no video-opened tank, with or without a level bar in the scene.
void ResetADSlotStep() {
    if (LevelProgress::instance) {
        LevelProgress::instance->ResetADLevelWhenRebuild();
        return;
    }
    PersistenDataHelper::SetInt(LevelProgress::ADGridKey(CityManager::Instance().currentCityName()), 0);
}
}  // namespace

void LevelProgress::Awake() {
    instance = this;
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &LevelProgress::OnCityChange);
    CityManager& city = CityManager::Instance();
    if (!city.HasRebuildStep(CityManager::RebuildStep::ADSlotLevel)) {
        city.RegisterRebuildStep(CityManager::RebuildStep::ADSlotLevel, "AD slot level", &ResetADSlotStep);
    }
}

void LevelProgress::Start() { Init(); }

void LevelProgress::Update(float /*dt*/) {
    if (language_ != LanguageSData::Changes()) ShowLevel();
    Sleep();  // until the language changes (level ups show the level themselves)
}

void LevelProgress::ShowLevel() {
    language_ = LanguageSData::Changes();
    if (eng::Text* t = levelText.Get())
        t->SetText(StringFormat(StaticDataManager::TranslateTitle(levelString), currentLevel));
}

void LevelProgress::OnDestroy() {
    EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &LevelProgress::OnCityChange);
    if (instance == this) instance = nullptr;
}

void LevelProgress::OnCityChange(void*, EventArgs*) { Init(); }

// ---- experience --------------------------------------------------------------------------------------

int64_t LevelProgress::CalculateXpToNextLevel(int32_t level) {
    const float k = 0.35f;
    const float next = std::exp(k * static_cast<float>(level + 1));
    const float here = std::exp(k * static_cast<float>(level));
    return SaturatingFloatToInt64(25.f * (next - here));
}

int64_t LevelProgress::getTotalExpByLevel(int32_t level) {
    int64_t total = 0;
    // Bounded by the experience curve, not by the number asked for: past the last level, or once the
    // sum no longer fits, there is nothing more to add.
    const int32_t last = std::min(level, City::kMaxPlayerLevel);
    for (int32_t l = 1; l < last && total < std::numeric_limits<int64_t>::max(); ++l)
        total = SaturatingAdd(total, CalculateXpToNextLevel(l));
    return total;
}

void LevelProgress::Init() {
    if (!positionRemembered_) {
        if (eng::Node* grid = board ? board->GridNode() : nullptr) {
            x0 = grid->anchoredPosition.x;
            y0 = grid->anchoredPosition.y;
        }
        positionRemembered_ = true;
    }
    const City& city = CityManager::Instance().currentCity();
    currentLevel = city.level;
    ShowLevel();
    allXP = CalculateXpToNextLevel(currentLevel);
    currentXP = city.exp - getTotalExpByLevel(currentLevel);
    _ADLevel = -1;  // the entered city has its own
    ShowBars();
    SetUpBoard();
}

void LevelProgress::ShowBars() {
    const float p = allXP > 0 ? std::clamp(static_cast<float>(currentXP) / static_cast<float>(allXP), 0.f, 1.f) : 0.f;
    if (eng::UiImage* f = fillImage.Get()) f->fillAmount = p;
    if (eng::UiImage* f = fillBar2.Get()) f->fillAmount = p;
}

void LevelProgress::AddXP(int32_t exp) {
    currentXP = SaturatingAdd(currentXP, exp);
    CityManager::Instance().AddExp(exp);
    if (currentXP >= allXP) {
        currentXP = 0;
        LevelUp();
    }
    ShowBars();
}

void LevelProgress::LevelUp() {
    ++currentLevel;
    CityManager& cityManager = CityManager::Instance();
    cityManager.SetLevel(currentLevel);
    City& city = cityManager.currentCity();
    const float t = city.timeOfLevelUp;
    city.timeOfLevelUp = 0;
    cityManager.MarkDirty();

    ShowLevel();
    allXP = CalculateXpToNextLevel(currentLevel);

    const HouseSpawnerLinks& links = HouseSpawnerLinks::Current();
    if (GetADLevel() >= currentLevel || currentLevel > kLastSlotLevel) {
        // No new tank: the notice still says which level was reached.
        links.ShowNotice(StringFormat(StaticDataManager::TranslateTitle("Level {0}"), currentLevel), "Level up!");
    } else {
        links.ShowPictureNotice("Unlock a new fishtank", "Level up!", kNewTankPicture);
        UsageAnalytics::Record(UsageConst::Marivane_Upgradepop_Show);
    }
    UsageMap values = {{"record", std::to_string(currentLevel)}, {"time", FloatToText(t)}};
    UsageAnalytics::Record(UsageConst::Marivane_leveluppop_Show, values);
    eng::Log::Info(kTag, "==> level up : " + std::to_string(currentLevel) + ", time : " + FloatToText(t));

    EventManager::Instance().DispatchEvent(EventDefine::GridAdd);
    SetUpBoard();
}

// ---- tanks -------------------------------------------------------------------------------------------

int32_t LevelProgress::GetADLevel() {
    if (_ADLevel >= 0) return _ADLevel;
    const std::string key = ADGridKey(CityManager::Instance().currentCityName());
    if (PersistenDataHelper::HasKey(kOldADGridKey)) {
        PersistenDataHelper::SetInt(key, PersistenDataHelper::ReadInt(kOldADGridKey, 0, City::kMaxPlayerLevel, 0));
        PersistenDataHelper::DeleteKey(kOldADGridKey);
    }
    _ADLevel = PersistenDataHelper::ReadInt(key, 0, City::kMaxPlayerLevel, 0);
    return _ADLevel;
}

void LevelProgress::SetADLevel(int32_t level) {
    PersistenDataHelper::SetInt(ADGridKey(CityManager::Instance().currentCityName()), level);
    _ADLevel = level;
}

int32_t LevelProgress::GetGridLevel() { return std::max(GetADLevel(), currentLevel); }

int32_t LevelProgress::GetGridCount() {
    gridCount = board ? board->ActiveSlotCount() : 0;
    return gridCount;
}

void LevelProgress::SetGridLevelUp() {
    SetADLevel(GetGridLevel() + 1);
    SetUpBoard();
    EventManager::Instance().DispatchEvent(EventDefine::GridAdd);
}

void LevelProgress::ResetADLevelWhenRebuild() { SetADLevel(0); }

int LevelProgress::ZoomIndex(int32_t g) {
    int index = 0;
    for (int i = 0; i < static_cast<int>(levelRange.size()); ++i)
        if (levelRange[static_cast<size_t>(i)] <= g) index = i;
    return index;
}

void LevelProgress::SetUpBoard() {
    if (!board) return;
    const int32_t g = GetGridLevel() + 1;
    for (int i = 0; i < board->SlotCount(); ++i) {
        const int32_t unlock = board->LevelToUnlock(i);
        if (g < unlock) {
            board->SetSlotShown(i, false);
        } else {
            board->SetSlotShown(i, true);
            board->SetADGridState(i, unlock == g);
        }
    }

    const auto i = static_cast<size_t>(ZoomIndex(g));
    const float scale = slotViewSize[i];
    if (eng::Node* grid = board->GridNode()) {
        grid->localScale = {scale, scale};
        const float h = board->CellHeight();
        const auto hidden = static_cast<float>(bottomGridHidden[i]);
        // The grid hangs from its top edge (its pivot) and our y grows downwards. Zooming grows it down
        // from there; the shift keeps the middle of the rows in use where the middle of all six rows sits
        // at rest, so every zoom step stays centred between the bars. Every row is centred in the grid,
        // so the grid needs no sideways shift: slotOffsetX stays at hand for a grid laid out from its left.
        grid->anchoredPosition = {x0, y0 + h * hidden * 0.5f - h * (scale - 1.f) * (MAX_ROW - hidden) * 0.5f};
    }
    if (eng::Node* drag = board->DragLayer()) drag->localScale = {scale, scale};
}
