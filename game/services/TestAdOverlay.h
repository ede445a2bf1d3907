#pragma once
// The desktop test ad on screen: a full-screen overlay above everything with the unit, a countdown, a close
// button and, for reward videos, "Reward earned" at the end. Tapping the picture counts as an ad click.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/services/TestAdMediation.h"

namespace eng {
class Node;
class Text;
class Button;
}  // namespace eng

class TestAdOverlay : public eng::Component, public ITestAdView {
public:
    // Builds the overlay as its own root (kept across scene loads), hidden, wired to the test ad.
    static TestAdOverlay* Build(eng::Engine& engine, TestAdMediation& ad);

    void Open(const std::string& unit, bool rewarded, int countdownSeconds) override;
    void SetCountdown(int secondsLeft, bool rewardEarned) override;
    void Close() override;
    void OnDestroy() override;

    const std::string& CountdownText() const;

private:
    TestAdMediation* ad_ = nullptr;
    eng::Handle<eng::Node> panel_;
    eng::Handle<eng::Text> title_;
    eng::Handle<eng::Text> countdown_;
    bool rewarded_ = false;
};
