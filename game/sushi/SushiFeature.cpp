#include "game/sushi/SushiFeature.h"

#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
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
    engine.RegisterScene(GuardSushiScene::kSceneName, &GuardSushiScene::Build);
}

void SushiFeature::Attach(eng::Node* canvas) {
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

std::shared_ptr<eng::SceneLoadOp> SushiFeature::LoadScene(eng::Engine& engine) {
    return engine.LoadSceneAdditive(GuardSushiScene::kSceneName);
}

bool SushiFeature::UnloadScene(eng::Engine& engine) {
    if (!engine.IsSceneLoaded(GuardSushiScene::kSceneName)) return false;
    engine.UnloadScene(GuardSushiScene::kSceneName);
    return true;
}

void SushiFeature::Setup() {
    eng::ScriptExtensions::Add("sushi state", [](eng::ScriptRunner& runner, eng::Engine&) {
        runner.AddStateProvider(&SushiStateDump::Fill);
    });
}
