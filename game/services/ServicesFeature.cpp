#include "game/services/ServicesFeature.h"

#include "engine/automation/ScriptExtensions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/core/GameRestart.h"
#include "game/services/ABTestScript.h"
#include "game/services/Nexo.h"
#include "game/services/TestAdScript.h"
#include "game/services/VelaAdHost.h"
#include "game/services/VelaAdManager.h"

void ServicesFeature::Attach(eng::Node* canvas) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();

    // The first main scene makes the ad manager; it lives on through scene loads, so a later build finds it.
    if (VelaAdManager::Instance == nullptr && engine.Find(std::string("/") + kAdHostNode) == nullptr) {
        engine.CreateRoot(kAdHostNode, engine.persistentScene())->AddComponent<VelaAdHost>();
    }
}

void ServicesFeature::Setup() {
    eng::ScriptExtensions::Add("test ad", &TestAdScript::Attach);
    ABTestScript::Register();
    // Records made while the consent question waited for an answer live in memory only: a new start
    // begins without them and asks again.
    GameRestart::AddReset("usage held for consent", [] { NEXO::Instance().Usage().DropHeld(); });
}
