#include "game/goals/GoalsFeature.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/board/MainSceneHooks.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/TaskManager.h"
#include "game/goals/TaskUI.h"
#include "game/main/GameLifeCycle.h"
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
    n->anchoredPosition = {-kButtonPitch / 2 - static_cast<float>(index) * kButtonPitch, -8};
    eng::Node* pill = ShellUi::Image(n, "LabelBg", "Sprites/UI/bar_bg", {100, 26}, {0, kButtonSize / 2 + 4},
                                     eng::Color{0.05f, 0.24f, 0.43f, 0.85f})->node();
    pill->blocksInput = false;
    eng::Text* t = ShellUi::Label(n, "Label", label, {98, 24}, {0, kButtonSize / 2 + 4}, 15, eng::TextAlign::Center,
                                  eng::Color::White());
    t->style.bold = true;
    t->style.wrap = false;
    t->node()->blocksInput = false;
    return n;
}

template <class Dialog>
void OpenDialog() {
    if (Dialog* d = Dialog::Instance()) d->OnOpenBtnClick();
    else eng::Log::Warn(kTag, std::string("no dialog ") + Dialog::TypeName);
}

}  // namespace

void RegisterTemplates(eng::Engine& engine) {
    eng::Templates& t = engine.templates();
    t.Register(TaskUI::TypeName, &TaskUI::BuildTemplate);
    t.Register(TaskItem::kTemplate, &TaskItem::BuildTemplate);
}

void StartManagers() {
    if (!StaticDataManager::Main()) return;
    TaskManager::Instance().Init();
}

void AttachToMainScene(eng::Node* canvas) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();
    RegisterTemplates(engine);

    eng::Node* bar = canvas->Find("RightBar");
    if (!bar) {
        bar = canvas->CreateChild("RightBar");
        // The strip between the top bar and the first row of tanks, filled from the right.
        bar->anchorMin = {0, 0};
        bar->anchorMax = {1, 0};
        bar->pivot = {0.5f, 0};
        bar->sizeDelta = {0, 96};
        bar->anchoredPosition = {0, 170};
        if (eng::Node* launch = canvas->Find("LaunchPage")) bar->SetSiblingIndex(launch->GetSiblingIndex());
    }
    eng::Node* task = HomeButton(bar, "Task", "Sprites/UI/task", "Daily Tasks", 0);
    GoalUi::OnClick(task, [] { OpenDialog<TaskUI>(); });
    eng::Node* taskDot = GoalUi::RedDot(task);

    if (eng::Node* gm = engine.Find("/GameManager"))
        if (auto* life = gm->GetComponent<GameLifeCycle>()) {
            life->rightBar = bar;
            life->taskRedDot = taskDot;
        }

    // The goal screens are built hidden on the dialog layer now, so the first opening is quick.
    if (engine.Find("/DialogCanvas")) TaskUI::Instance();

    RouterManager::RegisterRoute(Route::TaskUI, [](bool) { OpenDialog<TaskUI>(); });
}

}  // namespace GoalsFeature

void RegisterGoalsFeature() {
    MainSceneHooks::Add(GoalsFeature::kHookName, &GoalsFeature::AttachToMainScene);
}
