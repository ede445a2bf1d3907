/*
 * Wires the goal features into the main scene and ties their managers to the life of the process.
 * Setup registers the process-wide hooks, StartManagers initialises the managers and their rebuild
 * steps, and ResetManagers ends them for a restart. Attach registers the templates first, then
 * builds the strip of home buttons, the city selector and the badges, passes the built nodes to
 * GoalsLinks, and finally creates the dialogs and routes. Clicks and routes look up their dialog
 * or component when they fire, so the handlers hold no raw pointers into the scene.
 */
#include "game/goals/GoalsFeature.h"

#include "engine/automation/ScriptExtensions.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLinks.h"
#include "game/core/GameRestart.h"
#include "game/board/BoardScript.h"
#include "game/board/CityManager.h"
#include "game/core/StringFormat.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/AchievementManager.h"
#include "game/goals/AchievementUI.h"
#include "game/goals/CityChangeUI.h"
#include "game/goals/CollectionManager.h"
#include "game/goals/CollectionUI.h"
#include "game/goals/DailyCheckGuide.h"
#include "game/goals/DiscoverUI.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/GoalsLinks.h"
#include "game/goals/GoalsStateDump.h"
#include "game/goals/QuestManager.h"
#include "game/goals/QuestUI.h"
#include "game/goals/RebuildBubble.h"
#include "game/goals/RedDotItem.h"
#include "game/goals/RebuildDialog.h"
#include "game/goals/TaskManager.h"
#include "game/goals/TaskUI.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"

namespace GoalsFeature {
namespace {

constexpr const char* kTag = "Goals";
constexpr float kButtonSize = 72;
constexpr float kButtonPitch = 104;

// A round home button with its picture, a short label under it and a red dot.
eng::Node* HomeButton(eng::Node* bar, const char* name, const char* sprite, const char* label, int index) {
    eng::Button* b = ShellUi::Button(bar, name, sprite, {kButtonSize, kButtonSize}, {0, 0});
    eng::Node* n = b->node();
    // From the right edge leftwards.
    n->anchorMin = n->anchorMax = {1, 0.5f};
    n->pivot = {0.5f, 0.5f};
    // Index 0 is centred 52 left of the right edge, index 1 at 156 and index 3 at 364. A pitch of
    // 104 leaves 2 between neighbouring label pills of 102.
    n->anchoredPosition = {-kButtonPitch / 2 - static_cast<float>(index) * kButtonPitch, -8};
    // Room for two lines: the longer names ("Tägliche Aufgaben") wrap rather than shrink out of reach. The
    // pill tucks under the button's foot so that it ends above the tanks' lids.
    eng::Node* pill = ShellUi::Image(n, "LabelBg", "Sprites/UI/bar_bg", {102, 34}, {0, kButtonSize / 2},
                                     eng::Color{0.05f, 0.24f, 0.43f, 0.85f})->node();
    pill->blocksInput = false;
    eng::Text* t = ShellUi::Label(n, "Label", label, {98, 32}, {0, kButtonSize / 2}, 15, eng::TextAlign::Center,
                                  eng::Color::White());
    t->style.bold = true;
    t->style.lineSpacing = 0.9f;
    t->node()->blocksInput = false;
    return n;
}

template <class Dialog>
void OpenDialog() {
    // The dialog is fetched by Instance() at each call; when that yields null, the press has no
    // effect beyond a warning naming the type.
    if (Dialog* d = Dialog::Instance()) d->OnOpenBtnClick();
    else eng::Log::Warn(kTag, std::string("no dialog ") + Dialog::TypeName);
}

// The rebuild button with its bubble, and the bonus a rebuild gives, shown beside the city selector.
void BuildRebuild(eng::Node* bar, eng::Node* canvas, int index) {
    eng::Node* btn = HomeButton(bar, "Rebuild", "Sprites/UI/speed", "Rebuild", index);
    GoalUi::OnClick(btn, [] {
        if (RebuildDialog* d = RebuildDialog::Instance()) d->OnBtnClick();
    });
    eng::Node* bubble = ShellUi::Image(btn, "Bubble", "Sprites/UI/bubble", {230, 70}, {-40, 86})->node();
    bubble->raycastTarget = true;
    eng::Text* bt = ShellUi::Label(bubble, "Text", "", {210, 56}, {0, 2}, 20, eng::TextAlign::Center, GoalUi::kDarkText);
    bt->style.bold = true;
    bt->node()->blocksInput = false;
    bubble->AddComponent<eng::Button>()->onClick.AddListener([] {
        if (RebuildDialog* d = RebuildDialog::Instance()) d->OnBubbleClick();
    });
    bubble->SetActive(false);
    auto* rb = btn->AddComponent<RebuildBubble>();
    rb->rebuildBubble = bubble;
    rb->rebuildButton = btn;

    // Parented to the bar rather than the button, so hiding the button at the end does not hide
    // the bonus with it.
    eng::Node* bonus = ShellUi::Image(bar, "RebuildBonus", "Sprites/UI/bar_bg", {96, 34}, {},
                                      eng::Color{0.05f, 0.24f, 0.43f, 0.85f})->node();
    bonus->anchorMin = bonus->anchorMax = {0, 0.5f};
    // With the bar placed as in Attach, its middle lies 170 + 48 = 218 below the canvas top, so
    // -90 lifts this to 128, out of the strip.
    bonus->anchoredPosition = {335, -90};  // in the top bar, beside the income
    eng::Node* badge = ShellUi::Image(bonus, "Badge", "Sprites/UI/coin_small", {26, 26}, {-30, 0})->node();
    eng::Node* pct = ShellUi::Child(bonus, "Text", {60, 30}, {14, 0});
    auto* pt = ShellUi::BoldText(pct, 20, eng::Color{1, 0.85f, 0.3f, 1}, eng::TextAlign::Left);
    bonus->SetActive(false);
    GoalsLinks::Current().RebuildUiBuilt(canvas, {btn, badge, bonus, pt});
    btn->SetActive(false);
}

// The two city buttons at the left of the strip and the welcome picture above the board.
void BuildCitySelector(eng::Node* bar, eng::Node* canvas) {
    // One slot of the strip, left of the rebuild button: the two cities stacked.
    eng::Node* sel = ShellUi::Child(bar, "CitySelector", {110, 90});
    sel->anchorMin = sel->anchorMax = {1, 0.5f};
    // Slot 4 of the strip, after the buttons at 0 to 3: -52 - 416 = -468 from the right edge.
    sel->anchoredPosition = {-kButtonPitch / 2 - 4 * kButtonPitch, -4};
    auto* ui = sel->AddComponent<CityChangeUI>();
    // Builds one city button and fills the matching fields of ui. The parameter x is used as the
    // vertical offset: -22 and 22 set the 42 high buttons 44 apart, leaving a gap of 2.
    auto city = [&](const char* name, const char* label, float x) {
        eng::Button* b = ShellUi::Button(sel, std::string(name) + "Btn", "", {108, 42}, {0, x});
        b->greyWhenDisabled = false;  // the selected city is not pressable but reads bright
        eng::Node* n = b->node();
        // The button's own image is made fully transparent; the look comes from the two pictures
        // below, which are handed to CityChangeUI as the plain and the selected one.
        n->GetComponent<eng::UiImage>()->color = eng::Color{1, 1, 1, 0};
        eng::Node* plain = ShellUi::Image(n, "Img", "Sprites/UI/button_blue", {108, 42})->node();
        eng::Node* picked = ShellUi::Image(n, "SelectedImg", "Sprites/UI/button_yellow", {108, 42})->node();
        plain->blocksInput = picked->blocksInput = false;
        eng::Text* t = ShellUi::Label(n, "Text", label, {104, 36}, {0, -1}, 15, eng::TextAlign::Center, eng::Color::White());
        t->style.bold = true;
        t->style.wrap = false;
        t->node()->blocksInput = false;
        // The name picks the fields to fill: anything other than "Shanghai" ends up in the
        // Guangzhou ones, so a third city would overwrite them.
        if (std::string(name) == "Shanghai") {
            ui->shanghaiImg = plain;
            ui->shanghaiSelectedImg = picked;
        } else {
            ui->guangzhouImg = plain;
            ui->guangzhouSelectedImg = picked;
            ui->guangzhouText = t->node();
        }
        std::string cityName = label;
        // The listener outlives this function, so it captures a handle and a copy of the name by
        // value instead of the references the outer lambda uses.
        eng::Handle<CityChangeUI> h(ui);
        b->onClick.AddListener([h, cityName] {
            if (CityChangeUI* c = h.Get()) c->OnBtnClicked(cityName);
        });
        return n;
    };
    eng::Node* sh = city("Shanghai", "Shanghai", -22);
    eng::Node* gz = city("Guangzhou", "Guangzhou", 22);
    ui->ShanghaiBtn = sh;
    ui->GuangzhouBtn = gz;
    // The lock picture has the button's full size of 108 by 42 and is added after the other
    // pictures, so it covers both looks; it takes no input of its own.
    eng::Node* lock = ShellUi::Image(gz, "Lock", "Sprites/UI/button_grey", {108, 42})->node();
    lock->blocksInput = false;
    ShellUi::Image(lock, "Icon", "Sprites/UI/lock", {28, 28}, {-30, -1});
    eng::Text* lv = ShellUi::Label(lock, "Level", "", {66, 32}, {14, -1}, 18, eng::TextAlign::Center, eng::Color::White());
    // English, so the label follows a change of language.
    lv->SetText(StringFormat("Lv.{0}", CityChangeUI::kUnlockLevel));
    lv->style.bold = true;
    lv->style.wrap = false;  // one line beside the lock, shrunk when the language's word is long
    ui->guangzhouLockImg = lock;
    eng::Node* bubble = ShellUi::Image(gz, "Bubble", "Sprites/UI/bubble", {210, 64}, {30, 62})->node();
    bubble->raycastTarget = true;
    ShellUi::Label(bubble, "Text", "Guangzhou is open!", {200, 50}, {0, 2}, 17, eng::TextAlign::Center, GoalUi::kDarkText)
        ->node()->blocksInput = false;
    {
        eng::Handle<CityChangeUI> h(ui);
        bubble->AddComponent<eng::Button>()->onClick.AddListener([h] {
            if (CityChangeUI* c = h.Get()) c->OnBubbleClicked();
        });
    }
    ui->guangzhouBubble = bubble;
    RedDotItem::Attach(sh, GoalUi::RedDot(sh, 20), RedDotType::city_shanghai);
    RedDotItem::Attach(gz, GoalUi::RedDot(gz, 20), RedDotType::city_guangzhou);

    eng::UiImage* welcome = ShellUi::Image(canvas, "CityWelcome", "Sprites/GameScreen/welcome_Shanghai", {0, 0});
    ShellUi::Stretch(welcome->node());
    // Zero opacity matches the fade's initial target of 0, so the picture starts at rest and
    // unseen until a fade in is asked for.
    welcome->node()->opacity = 0;
    welcome->node()->blocksInput = false;
    welcome->node()->AddComponent<FadeInFadeOut>();
    // The city's name on the picture's ribbon.
    eng::Text* name = ShellUi::Label(welcome->node(), "Name", "", {480, 70}, {0, 272}, 46, eng::TextAlign::Center,
                                     eng::Color::White());
    name->style.bold = true;
    name->style.wrap = false;
    ui->cityWelcomeName = name;
    // Takes the launch page's index among the siblings, which places the picture before the page
    // instead of at the end, on top of it.
    if (eng::Node* launch = canvas->Find("LaunchPage")) welcome->node()->SetSiblingIndex(launch->GetSiblingIndex());
    ui->cityWelcome = welcome->node();
    ui->cityWelcomeImage = welcome;
}

// The badges of the economy's buttons, which the economy's hook (registered first) has built: the shop
// (a free gift waits, and a reminder), auto merge (the board is full and no auto merge runs) and double
// income (a reminder while it is off). Returns the shop's dot.
eng::Node* AttachEconomyBadges(eng::Node* canvas) {
    // A button may be missing, and one that already carries a RedDotItem is skipped, so a second
    // pass adds no second dot.
    const GoalsLinks::EconomyButtons buttons = GoalsLinks::Current().EconomyButtonsOf(canvas);
    // Stays null when there is no shop button or it already has its badge; Attach passes it on to
    // HomeBarBuilt as it is.
    eng::Node* shopDot = nullptr;
    if (eng::Node* shop = buttons.shop; shop && !shop->GetComponent<RedDotItem>()) {
        shopDot = buttons.shopDot;
        if (!shopDot) shopDot = GoalUi::RedDot(shop, 28);
        RedDotItem::Attach(shop, shopDot, RedDotType::shop);
    }
    if (eng::Node* am = buttons.autoMerge; am && !am->GetComponent<RedDotItem>())
        RedDotItem::Attach(am, GoalUi::RedDot(am, 20), RedDotType::auto_merge);
    if (eng::Node* dbl = buttons.doubleIncome; dbl && !dbl->GetComponent<RedDotItem>()) {
        // Top left: the "x2" tip holds the other corner.
        eng::Node* dot = GoalUi::RedDot(dbl, 20);
        dot->anchorMin = dot->anchorMax = {0, 0};
        // RedDot placed the 20 wide dot at {-7, 7} from the right corner; with the anchors moved
        // to the left, the mirrored offset is {7, 7}.
        dot->anchoredPosition = {7, 7};
        RedDotItem::Attach(dbl, dot, RedDotType::double_income);
    }
    return shopDot;
}

}  // namespace

// Maps template names to the functions that build them. Attach runs this before it asks any dialog
// for its Instance().
void RegisterTemplates(eng::Engine& engine) {
    eng::Templates& t = engine.templates();
    t.Register(TaskUI::TypeName, &TaskUI::BuildTemplate);
    t.Register(TaskItem::kTemplate, &TaskItem::BuildTemplate);
    t.Register(AchievementUI::TypeName, &AchievementUI::BuildTemplate);
    t.Register(AchievementItem::kTemplate, &AchievementItem::BuildTemplate);
    t.Register(DiscoverUI::TypeName, &DiscoverUI::BuildTemplate);
    t.Register(RebuildDialog::TypeName, &RebuildDialog::BuildTemplate);
    t.Register(QuestUI::TypeName, &QuestUI::BuildTemplate);
    t.Register(CollectionGetUI::TypeName, &CollectionGetUI::BuildTemplate);
    t.Register(CollectionUI::TypeName, &CollectionUI::BuildTemplate);
    t.Register(CollectionGroup::kTemplate, &CollectionGroup::BuildTemplate);
}

void StartManagers() {
    // Without the static tables nothing is started: no Init and no rebuild step.
    if (!StaticDataManager::Main()) return;
    TaskManager::Instance().Init();
    AchievementManager::Instance().Init();
    QuestManager::Instance().Init();
    CollectionManager::Instance().Init();
    CityManager& cm = CityManager::Instance();
    // The steps call Instance() when a rebuild runs rather than capturing a manager, so they reach
    // the current one after ResetManagers has released an earlier one.
    cm.RegisterRebuildStep(CityManager::RebuildStep::Achievements, "achievements",
                           [] { AchievementManager::Instance().ResetAchi(); });
    cm.RegisterRebuildStep(CityManager::RebuildStep::Quests, "quests", [] { QuestManager::Instance().ResetQuest(); });
    cm.RegisterRebuildStep(CityManager::RebuildStep::DailyTasks, "daily tasks",
                           [] { TaskManager::Instance().ResetTaskWhenRebuild(); });
}

void ResetManagers() {
    DailyCheckGuide::ResetRun();
    // HasInstance() is tested ahead of each Instance() or Release(), so a reset does not bring a
    // manager to life merely to end it.
    if (AchievementManager::HasInstance()) AchievementManager::Release();
    if (TaskManager::HasInstance()) {
        TaskManager::Instance().Dispose();
        TaskManager::Release();
    }
    if (QuestManager::HasInstance()) {
        QuestManager::Instance().Dispose();
        QuestManager::Release();
    }
    if (CollectionManager::HasInstance()) {
        CollectionManager::Instance().Dispose();
        CollectionManager::Release();
    }
}

void Attach(eng::Node* canvas) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();
    RegisterTemplates(engine);

    eng::Node* bar = canvas->Find("RightBar");
    if (!bar) {
        bar = canvas->CreateChild("RightBar");
        // The strip between the top bar and the first row of tanks, filled from the right.
        bar->anchorMin = {0, 0};
        // Anchored to both sides with a width delta of 0, the bar is as wide as the canvas; at 170
        // with a height of 96 it covers 170 to 266 from the top.
        bar->anchorMax = {1, 0};
        bar->pivot = {0.5f, 0};
        bar->sizeDelta = {0, 96};
        bar->anchoredPosition = {0, 170};
        if (eng::Node* launch = canvas->Find("LaunchPage")) bar->SetSiblingIndex(launch->GetSiblingIndex());
    }
    // The last argument is the slot, counted from the right: 0 to 2 here, 3 for the rebuild button
    // and 4 for the city selector.
    eng::Node* task = HomeButton(bar, "Task", "Sprites/UI/task", "Daily Tasks", 0);
    GoalUi::OnClick(task, [] { OpenDialog<TaskUI>(); });
    eng::Node* taskDot = GoalUi::RedDot(task);
    RedDotItem::Attach(task, taskDot, RedDotType::task);

    eng::Node* achi = HomeButton(bar, "Achievement", "Sprites/UI/achievement", "Achievements", 1);
    GoalUi::OnClick(achi, [] { OpenDialog<AchievementUI>(); });
    eng::Node* achiDot = GoalUi::RedDot(achi);
    RedDotItem::Attach(achi, achiDot, RedDotType::achi);
    eng::Node* book = HomeButton(bar, "Handbook", "Sprites/UI/collection", "Collections", 2);
    GoalUi::OnClick(book, [] { OpenDialog<CollectionUI>(); });
    RedDotItem::Attach(book, GoalUi::RedDot(book), RedDotType::handbook);
    BuildRebuild(bar, canvas, 3);
    if (!canvas->Find(QuestTipUI::kNodeName)) {
        QuestTipUI* tip = QuestTipUI::Build(canvas);
        if (eng::Node* launch = canvas->Find("LaunchPage")) tip->node()->SetSiblingIndex(launch->GetSiblingIndex());
    }
    BuildCitySelector(bar, canvas);
    if (eng::Node* bg = canvas->Find("Background"))
        if (!bg->GetComponent<GameBackground>()) bg->AddComponent<GameBackground>();

    eng::Node* shopDot = AttachEconomyBadges(canvas);
    GoalsLinks::Current().HomeBarBuilt({bar, taskDot, achiDot, shopDot});

    // The goal screens are built hidden on the dialog layer now, so the first opening is quick.
    if (engine.Find("/DialogCanvas")) {
        // The returned pointers are dropped; the calls are made for the building they cause.
        // Without a dialog canvas this is skipped, and the first Instance() call is left to a
        // click or route.
        TaskUI::Instance();
        AchievementUI::Instance();
        DiscoverUI::Instance();
        RebuildDialog::Instance();
        QuestUI::Instance();
        CollectionGetUI::Instance();
        CollectionUI::Instance();
    }

    // The handlers capture nothing and ignore the bool, so registering them again for a rebuilt
    // scene leaves no tie to the old one. The task route shares the home button's path, with its
    // warning; the others do nothing when their dialog is null.
    RouterManager::RegisterRoute(Route::TaskUI, [](bool) { OpenDialog<TaskUI>(); });
    RouterManager::RegisterRoute(Route::AchievementUI, [](bool) {
        if (AchievementUI* d = AchievementUI::Instance()) d->OnOpen();
    });
    RouterManager::RegisterRoute(QuestUI::TypeName, [](bool) {
        if (QuestUI* d = QuestUI::Instance()) d->OnOpen();
    });
    RouterManager::RegisterRoute(CollectionUI::TypeName, [](bool) {
        if (CollectionUI* d = CollectionUI::Instance()) d->Open();
    });
    RouterManager::RegisterRoute(RebuildDialog::TypeName, [](bool) {
        if (RebuildDialog* d = RebuildDialog::Instance()) d->Open();
    });
}

void Setup() {
    // The runner's `city` verb switches as the selector does.
    BoardScript::SetCitySwitch([](const std::string& city, std::string& error) {
        // With no city manager, or when the city asked for is the current one, the verb succeeds
        // without a switch.
        if (!CityManager::HasInstance() || city == CityManager::Instance().currentCityName()) return true;
        eng::Engine* engine = eng::Engine::Current();
        eng::Node* n = engine ? engine->Find("/Canvas/RightBar/CitySelector") : nullptr;
        // An inactive selector counts as none, so the switch then goes straight to CityManager and
        // bypasses the selector.
        CityChangeUI* ui = n && n->activeInHierarchy() ? n->GetComponent<CityChangeUI>() : nullptr;
        if (!ui) {
            CityManager::Instance().ChangeCity(city);
            return true;
        }
        // A second switch during the welcome is refused with an error text, so a script sees a
        // failure rather than two overlapping switches.
        if (ui->welcoming()) {
            error = "city: the last switch is still under way";
            return false;
        }
        ui->ChangeCity(city);
        return true;
    });
    GameRestart::AddReset("goal managers", &ResetManagers);
    eng::ScriptExtensions::Add("goals state", [](eng::ScriptRunner& runner, eng::Engine&) {
        GoalsStateDump::AttachTo(runner);
    });
}

}  // namespace GoalsFeature
