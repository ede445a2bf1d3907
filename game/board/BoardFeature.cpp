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
#include "game/board/TopBar.h"
#include "game/core/GameRestart.h"

namespace {

void BuildLevelBar(eng::Node* bar, const std::shared_ptr<HouseSpawnerBoard>& board) {
    eng::Node* back = TopBar::Child(bar, "BarBack", {0.5f, 0.75f}, {0, 0}, {190, 28});
    back->AddComponent<eng::UiImage>()->color = eng::Color::Hex(0x1F3B57, 0.8f);
    eng::Node* fill = TopBar::Child(bar, "BarFill", {0.5f, 0.75f}, {0, 0}, {186, 24});
    auto* fillImage = fill->AddComponent<eng::UiImage>();
    fillImage->color = eng::Color::Hex(0x5BE37D);
    fillImage->fillMethod = eng::FillMethod::Horizontal;
    fillImage->fillAmount = 0;
    eng::Node* level = TopBar::Child(bar, "Level", {0.5f, 0.3f}, {0, 0}, {190, 50});
    auto* lp = bar->AddComponent<LevelProgress>();
    lp->levelText = TopBar::Label(level, 36, eng::TextAlign::Center);
    lp->fillImage = fillImage;
    lp->board = board;
}

}  // namespace

void BoardFeature::Attach(eng::Node* canvas) {
    auto board = std::make_shared<HouseSpawnerMergeBoard>();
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
