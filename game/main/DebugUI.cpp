#include "game/main/DebugUI.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardHouses.h"
#include "game/board/BoardLinks.h"
#include "game/board/BuildingTable.h"
#include "game/board/CityManager.h"
#include "game/board/LevelProgress.h"
#include "game/data/BuildingSData.h"
#include "game/rewards/RewardBuffs.h"
#include "game/rewards/RewardsFeature.h"
#include "game/services/DebugHelper.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/RouterManager.h"
#include "game/shell/SettingsUI.h"
#include "game/shell/ShellUi.h"

namespace {

constexpr const char* kTag = "DebugUI";

eng::InputField* NumberField(eng::Node* panel, const char* name, const char* label, float y) {
    ShellUi::Label(panel, std::string(name) + "Label", label, {250, 70}, {-140, y}, 28, eng::TextAlign::Left,
                   eng::Color{0.3f, 0.25f, 0.2f, 1});
    eng::UiImage* box = ShellUi::Image(panel, name, "Sprites/UI/bar_bg", {260, 70}, {135, y});
    box->node()->raycastTarget = true;
    auto* in = box->node()->AddComponent<eng::InputField>();
    eng::Node* textNode = ShellUi::Child(box->node(), "Text", {240, 60});
    auto* t = textNode->AddComponent<eng::Text>();
    t->style.size = 30;
    t->style.align = eng::TextAlign::Center;
    t->color = eng::Color{0.2f, 0.2f, 0.2f, 1};
    in->textComponent = t;
    in->characterLimit = 15;
    return in;
}

// The highest house level the current city's table has.
int32_t TopLevel() {
    int32_t top = 1;
    if (const DataDict<BuildingSData>* table = BuildingTable::Get())
        for (const BuildingSData* row : *table)
            if (row->group == CityManager::Instance().currentCityName()) top = std::max(top, row->level);
    return top;
}

void OnClick(eng::Button* b, void (DebugUI::*action)()) {
    b->onClick.AddListener([action] {
        if (DebugUI* d = DebugUI::_Instance.Get()) (d->*action)();
    });
}

}  // namespace

bool DebugUI::ReadNumber(const std::string& text, int64_t& value) {
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && value != 0;
}

void DebugUI::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);

    eng::Node* panel = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {620, 1000})->node();
    panel->raycastTarget = true;
    panel->AddComponent<BaseDialog>();
    ShellUi::Image(panel, "Header", "Sprites/UI/panel_header", {420, 100}, {0, -480});
    ShellUi::Label(panel, "Title", "Debug", {340, 72}, {0, -480}, 44)->style.bold = true;
    OnClick(ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {280, -470}), &DebugUI::Close);

    auto* self = root.AddComponent<DebugUI>();
    self->mKelpLevel = NumberField(panel, "KelpLevel", "Spawn level", -370);
    self->mMoney = NumberField(panel, "Money", "Coins", -285);
    self->mWatchVideoCount = NumberField(panel, "WatchVideoCount", "Videos watched", -200);
    OnClick(ShellUi::Button(panel, "Confirm", "Sprites/UI/button_green", {260, 76}, {0, -110}, "Confirm", 30),
            &DebugUI::Confirm);

    // Two columns of shortcuts.
    struct Shortcut {
        const char* name;
        const char* text;
        void (DebugUI::*action)();
    };
    const Shortcut shortcuts[] = {
        {"LevelUp", "Level up", &DebugUI::LevelUpClick},        {"GridLevelUp", "Next tank", &DebugUI::GridLevelUpClick},
        {"AutoMerge", "Auto merge", &DebugUI::AutoMergeClick},  {"DoubleMoney", "Double income", &DebugUI::DoubleMoneyClick},
        {"CrazyMode", "Crazy mode", &DebugUI::CrazyModeClick},  {"SecretBox", "Better box", &DebugUI::SecretBoxClick},
        {"TurnTable", "Spin", &DebugUI::TurnTableClick},        {"GoldenEgg", "Golden Egg", &DebugUI::GoldenEggClick},
        {"Reset", "Rebuild", &DebugUI::Reset},
    };
    int i = 0;
    for (const Shortcut& s : shortcuts) {
        const float x = i % 2 == 0 ? -140.f : 140.f;
        const float y = -10.f + 95.f * static_cast<float>(i / 2);
        OnClick(ShellUi::Button(panel, s.name, "Sprites/UI/button_blue", {260, 76}, {x, y}, s.text, 26), s.action);
        ++i;
    }
    root.SetActive(false);
}

void DebugUI::Register(eng::Node* dialogLayer) {
    if (!dialogLayer) return;
    eng::Engine& engine = dialogLayer->engine();
    if (!engine.templates().Has(kTemplate)) engine.templates().Register(kTemplate, &DebugUI::BuildTemplate);
    RouterManager::RegisterRoute(Route::DebugUI, [](bool) {
        if (DebugUI* d = Instance()) d->Open();
    });
}

void DebugUI::Open() {
    if (SettingsUI* s = SettingsUI::instance) s->node()->SetActive(false);
    node()->SetActive(true);
}

void DebugUI::Close() { node()->SetActive(false); }

void DebugUI::Confirm() {
    int64_t v = 0;
    if (eng::InputField* f = mKelpLevel.Get(); f && ReadNumber(f->text(), v)) {
        const int32_t top = TopLevel();
        const int32_t level = static_cast<int32_t>(std::clamp<int64_t>(v, 1, top));
        if (level != v) eng::Log::Warn(kTag, "spawn level " + std::to_string(v) + " kept to " + std::to_string(level));
        CityManager::Instance().SetSpawnLevel(level);
        f->SetText("");
    }
    if (eng::InputField* f = mMoney.Get(); f && ReadNumber(f->text(), v)) {
        BoardLinks::AddCoins(v);
        f->SetText("");
    }
    if (eng::InputField* f = mWatchVideoCount.Get(); f && ReadNumber(f->text(), v)) {
        DebugHelper::Instance().mWatchVideoCount =
            static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
        f->SetText("");
    }
    Close();
}

void DebugUI::LevelUpClick() {
    LevelProgress* lp = LevelProgress::instance;
    if (!lp) return;
    // What the current level still needs: the bar fills and the level rises by one (the total of the
    // levels below would be 0 at level 1, a single point).
    const int64_t missing = lp->allXP - lp->currentXP;
    lp->AddXP(static_cast<int32_t>(std::clamp<int64_t>(missing, 1, std::numeric_limits<int32_t>::max())));
}

void DebugUI::GridLevelUpClick() {
    if (LevelProgress* lp = LevelProgress::instance) lp->SetGridLevelUp();
}

void DebugUI::AutoMergeClick() { RewardBuffs::AddAutoMergeTime(kBoostSeconds); }
void DebugUI::DoubleMoneyClick() { RewardBuffs::AddDoubleIncomeTime(kBoostSeconds); }
void DebugUI::CrazyModeClick() { RewardBuffs::AddFasterBoxTime(kBoostSeconds); }
void DebugUI::SecretBoxClick() { RewardBuffs::AddBetterBoxTime(kBoostSeconds); }

void DebugUI::TurnTableClick() {
    RouterManager::Open(RewardsFeature::kLevelWheelRoute);
    Close();
}

void DebugUI::GoldenEggClick() {
    BoardHouses::Place(0, ChestType::goldenEgg, StatisticSource::DEFAULT, SpawnSource::Time);
    Close();
}

void DebugUI::Reset() {
    CityManager::Instance().Rebuild();
    Close();
}
