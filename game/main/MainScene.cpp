#include "game/main/MainScene.h"

#include "game/board/City.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardRowLayout.h"
#include "game/board/BuildingTrash.h"
#include "game/board/CityManager.h"
#include "game/board/DragHandler.h"
#include "game/board/ItemSlot.h"
#include "game/main/MainSceneHooks.h"
#include "game/board/MergeHouse.h"
#include "game/board/MergeManager.h"
#include "game/main/GameInit.h"
#include "game/main/GameLifeCycle.h"
#include "game/main/LaunchPage.h"
#include "game/shell/DynLocaliztion.h"
#include "game/shell/SettingsUI.h"
#include "game/shell/ShellUi.h"
#include "game/main/MainSceneFeatures.h"

namespace {

using eng::Node;
using eng::Vec2;

// One tank and the distance between tank centres. Four tanks at the closest zoom (10/7) span 697 of the
// 720 canvas units; the bottom row of five at zoom 1 spans 610, and the six rows at the widest view
// (5 rows at zoom 1.25) fit between the top and bottom bars.
constexpr float kCell = 116;
constexpr float kPitch = 122;
// Centre of the board, from the canvas centre: half way between the top bar (170) and the bottom bar (240).
constexpr float kBoardCentreY = (170.f - 240.f) * 0.5f;
// House view parts scale with the tank (they were drawn for a 130-unit tank).
constexpr float kHouseScale = kCell / 130.f;
constexpr float U(float v) { return v * kHouseScale; }

constexpr auto Stretch = &ShellUi::Fill;
constexpr auto Box = &ShellUi::Anchored;

eng::UiImage* Picture(Node* n, const std::string& path, bool catchesHits = false) {
    auto* img = n->AddComponent<eng::UiImage>();
    if (!path.empty()) img->SetSpritePath(path);
    img->preserveAspect = true;
    n->raycastTarget = catchesHits;
    return img;
}

// One line of text that the code sets (the title, numbers); the launch page's texts translate themselves.
eng::Text* Label(Node* n, const std::string& text, float size, eng::Color color, bool bold = true) {
    eng::Text* t = ShellUi::BoldText(n, size, color, eng::TextAlign::Center, /*wrap=*/false);
    t->style.bold = bold;
    t->SetText(text);
    return t;
}

// One house view: outline, house picture with its level badge, chest, golden egg, opening effect and the
// floating coin label.
void BuildHouse(Node& root) {
    root.sizeDelta = {kCell - U(6), kCell - U(6)};
    root.raycastTarget = true;
    auto* house = root.AddComponent<MergeHouse>();
    root.AddComponent<DragHandler>();

    Node* wire = Stretch(&root, "Wireframe");
    wire->sizeDelta = {U(10), U(10)};
    Picture(wire, "Sprites/GameScreen/tank_highlight");
    wire->SetActive(false);
    house->wireframeImage = wire;

    Node* unpacked = Stretch(&root, "Unpacked");
    unpacked->SetActive(false);
    house->unpackedObject = unpacked;
    Node* pic = Box(unpacked, "House", {0.5f, 0.5f}, {0, U(-6)}, {U(124), U(124)});
    house->houseImage = Picture(pic, "");
    auto* anim = pic->AddComponent<eng::Animator>();
    anim->AddTrigger("play", eng::AnimPresets::ScalePunch(0.08f, 0.25f));
    anim->AddTrigger("MergeAnim", eng::AnimPresets::ScalePunch(0.35f, 0.35f));
    house->buildingAnimator = anim;
    Node* lvl = Box(unpacked, "Lvl", {1, 1}, {U(-20), U(-20)}, {U(40), U(40)});
    house->lvlImage = Picture(lvl, "Sprites/UI/level_frame");
    Node* lvlText = Stretch(lvl, "LvlText");
    house->lvlText = Label(lvlText, "1", U(22), eng::Color::White());

    Node* chest = Box(&root, "Chest", {0.5f, 0.5f}, {0, 0}, {U(108), U(108)});
    house->chestImage = Picture(chest, "Sprites/Box/chest_normal");
    house->chestObject = chest;

    Node* egg = Box(&root, "Egg", {0.5f, 0.5f}, {0, 0}, {U(108), U(108)});
    Picture(egg, "Sprites/Box/chest_golden_egg");
    egg->SetActive(false);
    house->eggObject = egg;

    Node* fx = Box(&root, "OpenEffect", {0.5f, 0.5f}, {0, 0}, {U(150), U(150)});
    Picture(fx, "Sprites/UI/star");
    fx->SetActive(false);
    house->chestOpenEffect = fx;

    Node* label = Box(&root, "Production", {0.5f, 0.2f}, {0, 0}, {U(160), U(36)});
    house->productionText = Label(label, "", U(30), eng::Color::Hex(0xF59E00));
    label->SetActive(false);
    house->productionAnimation = label;
}

void BuildTopBar(Node* canvas) {
    Node* bar = canvas->CreateChild("TopBar");
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    bar->sizeDelta = {0, 170};
    Node* bg = Stretch(bar, "Bg");
    auto* img = Picture(bg, "Sprites/UI/banner_bg");
    img->preserveAspect = false;
    img->color = eng::Color::Hex(0xFFFFFF, 0.85f);
    // Left to right: coins with the income under them (26..406), then the level and its experience bar
    // (396..596), clear of the settings gear in the right corner (614..704).
    Box(bar, "Coins", {0.3f, 0.38f}, {0, 0}, {380, 70});
    Box(bar, "Income", {0.3f, 0.75f}, {0, 0}, {380, 44});
    Box(bar, "LevelBar", {0, 0.5f}, {496, 0}, {200, 110});
}

MergeManager* BuildBoard(Node* canvas) {
    // Six rows, five cells wide. The board's pivot is its top edge, so a zoom grows it downwards from
    // there and the level progress can move it to keep the rows in use centred between the bars.
    const float width = kPitch * MainScene::kWideRowColumns, height = kPitch * MainScene::kRows;
    Node* board = Box(canvas, "Board", {0.5f, 0.5f}, {0, kBoardCentreY - height * 0.5f}, {width, height});
    board->pivot = {0.5f, 0};
    auto* mm = board->AddComponent<MergeManager>();
    mm->houseTemplate = MainScene::kHouseTemplate;
    auto* rows = board->AddComponent<BoardRowLayout>();
    rows->boardWidth = width;
    rows->pitch = kPitch;
    rows->narrowColumns = MainScene::kColumns;
    for (int i = 0; i < MainScene::kSlotCount; ++i) {
        const int row = MainScene::SlotRow(i), col = MainScene::SlotColumn(i);
        const int columns = row == MainScene::kRows - 1 ? MainScene::kWideRowColumns : MainScene::kColumns;
        Node* slotNode = Box(board, ("Slot" + std::to_string(i)).c_str(), {0, 0},
                             {BoardRowLayout::ColumnX(width, kPitch, columns, col), kPitch * (static_cast<float>(row) + 0.5f)},
                             {kCell, kCell});
        if (row == MainScene::kRows - 1) rows->wideRow.emplace_back(slotNode);
        Node* tank = Stretch(slotNode, "Tank");
        auto* tankImg = Picture(tank, "");
        tankImg->preserveAspect = false;
        Node* tips = Stretch(slotNode, "Tips");
        Picture(tips, "");
        tips->SetActive(false);
        auto* slot = slotNode->AddComponent<ItemSlot>();
        slot->index = i;
        slot->levelToUnlock = MainScene::LevelToUnlock(i);
        slot->picture = tankImg;
        slot->tipsImage = tips->GetComponent<eng::UiImage>();
        mm->itemSlots.emplace_back(slot);
    }
    return mm;
}

void BuildBottomBar(Node* canvas) {
    Node* bar = canvas->CreateChild("BottomBar");
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->sizeDelta = {0, 240};
    Box(bar, "ChestButton", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Node* trash = Box(bar, "Trash", {0, 0.5f}, {95, 0}, {130, 130});
    Node* pic = Stretch(trash, "Picture");
    Picture(pic, "Sprites/UI/trash");
    auto* bt = trash->AddComponent<BuildingTrash>();
    bt->picture = pic;
    // "+600" and a coin on a dark pill, so the sale reads on the sand and the water alike.
    Node* earn = Box(trash, "Earnings", {0.5f, 0}, {40, -30}, {220, 56});
    Picture(Stretch(earn, "Back"), "Sprites/UI/bar_bg")->preserveAspect = false;
    Node* coin = Box(earn, "Coin", {0, 0.5f}, {30, 0}, {44, 44});
    Picture(coin, "Sprites/UI/coin");
    Node* amount = Box(earn, "Amount", {0, 0.5f}, {130, 0}, {160, 50});
    bt->earningsText = Label(amount, "", 34, eng::Color::Hex(0xFFD23A));
    auto* anim = earn->AddComponent<eng::Animator>();
    anim->AddTrigger("begin", eng::AnimPresets::FloatUp(40, 0.6f));
    bt->earnings = earn;
    auto* tm = trash->AddComponent<TrashMove>();
    tm->restPosition = trash->anchoredPosition;
    tm->dragPosition = trash->anchoredPosition + Vec2{27, 0};
}

void BuildLaunchPage(Node* canvas) {
    Node* page = Stretch(canvas, "LaunchPage");
    Node* panel = Stretch(page, "Panel");
    panel->raycastTarget = true;  // nothing below reacts while the launch screen shows
    auto* bg = Picture(panel, "Sprites/GameScreen/welcome_" + CityManager::Instance().currentCityName(), true);
    bg->preserveAspect = false;
    // The welcome picture (drawn for 720 x 1280) has its logo in a round frame (y 310..810) over a ribbon
    // (y 885..990): the game's name goes on the ribbon, white over a dark edge, and the consent question
    // below it, so both show. Fractions of the picture keep them there when it stretches.
    Node* titleShadow = Box(panel, "TitleShadow", {0.5f, 0.724f}, {3, 4}, {520, 80});
    Label(titleShadow, "Finmerry", 64, eng::Color::Hex(0x5A2A0C, 0.9f));
    Node* title = Box(panel, "Title", {0.5f, 0.724f}, {0, 0}, {520, 80});
    Label(title, "Finmerry", 64, eng::Color::White());

    Node* question = Box(panel, "Privacy", {0.5f, 0.881f}, {0, 0}, {600, 236});
    auto* qbg = Picture(question, "Sprites/UI/panel", true);
    qbg->preserveAspect = false;
    Node* qtext = Box(question, "Text", {0.5f, 0.25f}, {0, 0}, {540, 84});
    auto* t = Label(qtext, LaunchPage::kQuestion, 24, eng::Color::Hex(0x3A3A3A), false);
    t->style.wrap = true;
    qtext->AddComponent<DynLocaliztion>();
    // The policy the question speaks of, one tap away.
    Node* link = Box(question, "PrivacyLink", {0.5f, 0.52f}, {0, 0}, {360, 34});
    Label(link, "Privacy Policy", 22, eng::Color::Hex(0x2A6FB0), false);
    link->AddComponent<DynLocaliztion>();
    link->raycastTarget = true;

    Node* buttons = Box(panel, "Buttons", {0.5f, 0.881f}, {0, 60}, {600, 90});
    auto* page_ = page->AddComponent<LaunchPage>();
    auto makeButton = [&](const char* name, float x, const char* sprite, const char* text, void (LaunchPage::*fn)()) {
        Node* b = Box(buttons, name, {0.5f, 0.5f}, {x, 0}, {230, 80});
        Picture(b, sprite, true)->preserveAspect = false;
        auto* btn = b->AddComponent<eng::Button>();
        btn->pressScale = 0.95f;
        eng::Handle<LaunchPage> h(page_);
        btn->onClick.AddListener([h, fn]() {
            if (LaunchPage* p = h.Get()) (p->*fn)();
        });
        Node* label = Stretch(b, "Label");
        Label(label, text, 30, eng::Color::White());
        label->AddComponent<DynLocaliztion>();
    };
    makeButton("Decline", -130, "Sprites/UI/button_grey", "Decline", &LaunchPage::OnDeclineClicked);
    makeButton("Accept", 130, "Sprites/UI/button_green", "Accept", &LaunchPage::OnAcceptClicked);

    Node* barNode = Box(panel, "Progress", {0.5f, 0.82f}, {0, 0}, {540, 34});
    auto* barBg = Picture(barNode, "Sprites/UI/bar_bg");
    barBg->preserveAspect = false;
    auto makeFill = [&](const char* name, const char* sprite, eng::Color c) {
        Node* f = barNode->CreateChild(name);
        f->anchorMin = {0, 0};
        f->anchorMax = {0, 1};
        f->pivot = {0, 0.5f};
        f->sizeDelta = {0, -8};
        f->anchoredPosition = {10, 0};
        auto* img = Picture(f, sprite);
        img->preserveAspect = false;
        img->color = c;
        return f;
    };
    auto* progress = barNode->AddComponent<LaunchProgress>();
    progress->maxLength = 520;
    progress->progressFg = makeFill("Fill", "Sprites/UI/bar_fill", eng::Color::White());
    progress->mask = makeFill("Shine", "", eng::Color::Hex(0xFFFFFF, 0.25f));

    page_->panel = panel;
    page_->privacyText = question;
    page_->questionText = t;
    if (auto* b = link->AddComponent<eng::Button>()) {
        b->pressScale = 0.95f;
        b->onClick.AddListener([] { SettingsUI::OpenPrivacyPolicy(); });
    }
    page_->playButton = buttons;
    page_->launchProgress = progress;
}

}  // namespace

int MainScene::SlotRow(int index) {
    const int narrow = kColumns * (kRows - 1);
    return index < narrow ? index / kColumns : kRows - 1;
}

int MainScene::SlotColumn(int index) {
    const int narrow = kColumns * (kRows - 1);
    return index < narrow ? index % kColumns : index - narrow;
}

int MainScene::LevelToUnlock(int index) { return City::SlotLevelToUnlock(index); }

void MainScene::Register(eng::Engine& engine) {
    RegisterMainSceneFeatures();
    engine.templates().Register(kHouseTemplate, [](Node& root) { BuildHouse(root); });
    engine.RegisterScene(kSceneName, [](eng::Engine& e, eng::Scene& s) { Build(e, s); });
}

void MainScene::Build(eng::Engine& engine, eng::Scene& scene) {
    if (!engine.templates().Has(kHouseTemplate))
        engine.templates().Register(kHouseTemplate, [](Node& root) { BuildHouse(root); });
    engine.BeginBuild();
    CityManager::Instance().Init();

    // The life-cycle root survives scene changes.
    Node* manager = engine.CreateRoot("GameManager", scene);
    auto* life = manager->AddComponent<GameLifeCycle>();
    manager->AddComponent<GameInit>();
    auto* inst = manager->AddComponent<InstanceManage>();
    inst->runner = inst;

    Node* canvas = engine.CreateRoot("Canvas", scene);
    canvas->AddComponent<eng::Canvas>();
    Node* bg = Stretch(canvas, "Background");
    auto* bgImg = Picture(bg, "Sprites/GameScreen/bg_" + CityManager::Instance().currentCityName());
    bgImg->preserveAspect = false;

    BuildTopBar(canvas);
    // The boost strip just above the bottom bar.
    Box(canvas, "BuffBar", {0.5f, 1}, {0, -240 - 36}, {720, 72});
    MergeManager* mm = BuildBoard(canvas);
    BuildBottomBar(canvas);
    Node* drag = Stretch(canvas, "DragLayer");
    mm->dragParent = drag;
    BuildLaunchPage(canvas);

    Node* dialogs = engine.CreateRoot("DialogCanvas", scene);
    dialogs->AddComponent<eng::Canvas>()->SetSortOrder(100);

    life->topBarNew = canvas->Find("TopBar");
    life->bottomBar = canvas->Find("BottomBar");
    life->trashBtn = canvas->Find("BottomBar/Trash");

    MainSceneHooks::Run(canvas);
    engine.EndBuild();
}
