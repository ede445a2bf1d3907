#include "game/services/VelaAdHost.h"

#include "engine/scene/Engine.h"
#include "game/services/TestAdMediation.h"
#include "game/services/TestAdOverlay.h"
#include "game/services/VelaAdManager.h"

void VelaAdHost::Awake() {
    if (VelaAdManager::Instance != nullptr) {
        engine().Destroy(node());
        return;
    }
    engine().DontDestroyOnLoad(node());
    auto ad = std::make_unique<TestAdMediation>();
    testAd_ = ad.get();
    overlay_ = TestAdOverlay::Build(engine(), *testAd_);
    manager_ = std::make_unique<VelaAdManager>(std::move(ad));
}

void VelaAdHost::Update(float dt) {
    if (manager_) manager_->Update(dt);
}

void VelaAdHost::OnDestroy() {
    if (TestAdOverlay* o = overlay_.Get()) {
        testAd_->SetView(nullptr);
        engine().Destroy(o->node());
    }
    manager_.reset();
    testAd_ = nullptr;
}
