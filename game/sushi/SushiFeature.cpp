#include "game/sushi/SushiFeature.h"

#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/main/MainSceneHooks.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellScreens.h"
#include "game/sushi/EnterGuardSushiBtn.h"
#include "game/sushi/EnterGuardSushiDialog.h"
#include "game/sushi/EnterGuardUnlockManager.h"
#include "game/sushi/GuardGameOverDialog.h"
#include "game/sushi/GuardSushiRewards.h"
#include "game/sushi/GuardSushiScene.h"
#include "game/sushi/GuardSushiSpinWheelDialog.h"
#include "game/sushi/SushiStateDump.h"
#include "game/sushi/UnlockGuardAniDialog.h"

void SushiFeature::RegisterTemplates(eng::Engine& engine) {
    eng::Templates& t = engine.templates();
    t.Register(EnterGuardSushiDialog::TypeName, &EnterGuardSushiDialog::BuildTemplate);
    t.Register(UnlockGuardAniDialog::TypeName, &UnlockGuardAniDialog::BuildTemplate);
    t.Register(GuardGameOverDialog::TypeName, &GuardGameOverDialog::BuildTemplate);
    t.Register(GuardSushiSpinWheelDialog::TypeName, &GuardSushiSpinWheelDialog::BuildTemplate);
    engine.RegisterScene(RouterManager::kSushiScene, &GuardSushiScene::Build);
}

void SushiFeature::AttachToMainScene(eng::Node* canvas) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();
    RegisterTemplates(engine);

    eng::Node* manager = engine.Find("/GameManager");
    if (!manager) {
        eng::Log::Error("GuardSushi", "the main scene has no /GameManager for the sushi unlock manager");
        manager = canvas;
    }
    if (!manager->GetComponent<EnterGuardUnlockManager>()) manager->AddComponent<EnterGuardUnlockManager>();
    EnterGuardSushiBtn::Build(canvas);

    RouterManager::RegisterRoute(EnterGuardSushiDialog::TypeName, [](bool) {
        if (EnterGuardSushiDialog* d = EnterGuardSushiDialog::Instance()) d->Show();
    });
}

void SushiFeature::Register() {
    MainSceneHooks::Add(kHookName, &SushiFeature::AttachToMainScene);
    eng::ScriptExtensions::Add("sushi state", [](eng::ScriptRunner& runner, eng::Engine&) {
        runner.AddStateProvider(&SushiStateDump::Fill);
    });
}

void RegisterSushiFeature() { SushiFeature::Register(); }
