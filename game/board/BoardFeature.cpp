#include "game/board/BoardFeature.h"

#include <memory>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/AdGridDialog.h"
#include "game/board/BoardScript.h"
#include "game/board/ChestButton.h"
#include "game/board/CityManager.h"
#include "game/board/HouseSpawner.h"
#include "game/board/HouseSpawnerMergeBoard.h"
#include "game/board/LevelProgress.h"
#include "game/core/GameRestart.h"
#include "game/economy/CoinParticle.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/CurrencyText.h"
#include "game/economy/IncreaseText.h"

namespace {

eng::Node* Child(eng::Node* parent, const char* name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) {
    eng::Node* n = parent->CreateChild(name);
    n->anchorMin = n->anchorMax = anchor;
    n->anchoredPosition = pos;
    n->sizeDelta = size;
    return n;
}

eng::Text* Label(eng::Node* n, float size, eng::TextAlign align) {
    auto* t = n->AddComponent<eng::Text>();
    t->style.size = size;
    t->style.bold = true;
    t->style.align = align;
    t->style.wrap = false;
    t->color = eng::Color::Hex(0x1F3B57);  // deep blue: reads on the cream top bar
    return t;
}

void BuildCoins(eng::Node* coins) {
    coins->AddComponent<CurrencyManager>();
    eng::Node* icon = Child(coins, "Icon", {0, 0.5f}, {35, 0}, {64, 64});
    icon->AddComponent<eng::UiImage>()->SetSpritePath("Sprites/UI/coin");
    eng::Node* value = Child(coins, "Value", {0, 0.5f}, {210, 0}, {280, 60});
    Label(value, 44, eng::TextAlign::Left);
    auto* label = value->AddComponent<CurrencyText>();
    label->currencyType = CurrencyType::Long;
    eng::Node* fly = Child(coins, "CoinFly", {0.5f, 0.5f}, {0, 500}, {10, 10});
    auto* particle = fly->AddComponent<CoinParticle>();
    particle->coinIcon = icon;
}

void BuildIncome(eng::Node* income) {
    eng::Node* value = Child(income, "Value", {0.5f, 0.5f}, {0, 0}, {360, 44});  // ends where the level starts
    Label(value, 30, eng::TextAlign::Center);
    value->AddComponent<IncreaseText>();
}

void BuildLevelBar(eng::Node* bar, const std::shared_ptr<HouseSpawnerBoard>& board) {
    eng::Node* back = Child(bar, "BarBack", {0.5f, 0.75f}, {0, 0}, {190, 28});
    back->AddComponent<eng::UiImage>()->color = eng::Color::Hex(0x1F3B57, 0.8f);
    eng::Node* fill = Child(bar, "BarFill", {0.5f, 0.75f}, {0, 0}, {186, 24});
    auto* fillImage = fill->AddComponent<eng::UiImage>();
    fillImage->color = eng::Color::Hex(0x5BE37D);
    fillImage->fillMethod = eng::FillMethod::Horizontal;
    fillImage->fillAmount = 0;
    eng::Node* level = Child(bar, "Level", {0.5f, 0.3f}, {0, 0}, {190, 50});
    auto* lp = bar->AddComponent<LevelProgress>();
    lp->levelText = Label(level, 36, eng::TextAlign::Center);
    lp->fillImage = fillImage;
    lp->board = board;
}

}  // namespace

void BoardFeature::Attach(eng::Node* canvas) {
    auto board = std::make_shared<HouseSpawnerMergeBoard>();
    if (eng::Node* n = canvas->Find("TopBar/Coins")) BuildCoins(n);
    if (eng::Node* n = canvas->Find("TopBar/Income")) BuildIncome(n);
    if (eng::Node* n = canvas->Find("TopBar/LevelBar")) BuildLevelBar(n, board);
    if (eng::Node* n = canvas->Find("BottomBar/ChestButton")) ChestButton::Build(n)->board = board;

    eng::Engine& engine = canvas->engine();
    if (!engine.templates().Has(ADUpgradeSlotDialog::kTemplate)) {
        engine.templates().Register(ADUpgradeSlotDialog::kTemplate, &ADUpgradeSlotDialog::BuildTemplate);
    }
    eng::Node* dialogs = engine.Find("/DialogCanvas");
    if (eng::Node* dialog = engine.Instantiate(ADUpgradeSlotDialog::kTemplate, dialogs ? dialogs : canvas)) {
        dialog->SetActive(false);
    }
}

void BoardFeature::Setup() {
    BoardScript::Register();
    // A restart in the same process reads the city back from the store, as a new process would.
    GameRestart::AddReset("cities", [] {
        if (!CityManager::HasInstance()) return;
        CityManager::Instance().Dispose();
        CityManager::Release();
    });
}
