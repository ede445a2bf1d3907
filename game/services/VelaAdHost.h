#pragma once
// The ad manager in the scene: created with the first scene, kept across scene loads. It owns the manager
// and, on the desktop, the test ad with its overlay, and runs the manager once a frame. A second host
// (the first scene built again) removes itself.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class VelaAdManager;
class TestAdMediation;
class TestAdOverlay;

class VelaAdHost : public eng::Component {
public:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    TestAdMediation* testAd() const { return testAd_; }

private:
    std::unique_ptr<VelaAdManager> manager_;
    TestAdMediation* testAd_ = nullptr;
    eng::Handle<TestAdOverlay> overlay_;
};
