#include "game/services/backend/BackendFeature.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/services/backend/HttpManager.h"
#include "game/services/backend/RemoteConfigManager.h"
#include "game/services/backend/Request.h"

void BackendFeature::Attach(eng::Node* canvas, eng::Node* phoneEntrance) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();
    if (engine.Find(std::string("/") + HttpManager::kPumpNode) == nullptr)
        engine.CreateRoot(HttpManager::kPumpNode, engine.persistentScene())->AddComponent<HttpPump>();

    if (canvas->Find(kNodeName) == nullptr) {
        eng::Node* holder = engine.CreateNode(kNodeName, canvas);
        holder->AddComponent<RemoteConfigManager>();
        holder->AddComponent<Request>()->thePhone = phoneEntrance;
    }
}

