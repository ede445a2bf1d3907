#include "game/services/backend/BackendFeature.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/main/MainSceneHooks.h"
#include "game/services/backend/HttpManager.h"
#include "game/services/backend/RemoteConfigManager.h"
#include "game/services/backend/Request.h"
#include "game/services/web/PhoneEntrance.h"

void BackendFeature::AttachToMainScene(eng::Node* canvas) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();
    if (engine.Find(std::string("/") + HttpManager::kPumpNode) == nullptr)
        engine.CreateRoot(HttpManager::kPumpNode, engine.persistentScene())->AddComponent<HttpPump>();

    eng::Node* phone = canvas->Find(PhoneEntrance::kNodeName);
    if (!phone) {
        phone = PhoneEntrance::Build(canvas);
        // Under the launch screen, which stays the canvas's last child.
        if (eng::Node* launch = canvas->Find("LaunchPage")) phone->SetSiblingIndex(launch->GetSiblingIndex());
    }
    if (canvas->Find(kNodeName) == nullptr) {
        eng::Node* holder = engine.CreateNode(kNodeName, canvas);
        holder->AddComponent<RemoteConfigManager>();
        holder->AddComponent<Request>()->thePhone = phone;
    }
}

void BackendFeature::Register() {
    MainSceneHooks::Add(kHookName, &BackendFeature::AttachToMainScene);
}
