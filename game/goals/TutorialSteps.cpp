#include "game/goals/TutorialData.h"

#include "game/services/UsageConst.h"

namespace {

TutorialData Tip(std::string tips) {
    TutorialData d;
    d.type = TutorialData::Tips;
    d.targetClick = "@bubble";
    d.tips = std::move(tips);
    return d;
}

TutorialData Tap(std::string target, std::string tips) {
    TutorialData d;
    d.type = TutorialData::Tap;
    d.target = target;
    d.targetClick = std::move(target);
    d.tips = std::move(tips);
    return d;
}

}  // namespace

std::vector<TutorialData> TutorialSteps::Default() {
    std::vector<TutorialData> s;
    s.push_back(Tip("Welcome to Finmerry! Let's raise some fish."));
    s.push_back(Tip("Two fish of the same level merge into a bigger one."));
    TutorialData merge;
    merge.type = TutorialData::Drag;
    merge.tutorialId = "Guide_0";
    merge.target = "@Guide_1";
    merge.from = "@Guide_0";
    merge.to = "@Guide_1";
    merge.tips = "Drag one fish onto the other to merge them.";
    merge.shouldSave = true;
    merge.usageRecord = std::string(UsageConst::Marivane_Tutorial_Step2);
    s.push_back(std::move(merge));
    s.push_back(Tip("Chests arrive when the timer runs out."));
    // The chest button shows the fish that comes next, so the tip names the fish the player sees.
    TutorialData chest = Tap(kChestButton, "Here comes your next fish. Tap it to bring it in at once.");
    chest.shouldSave = true;
    chest.needsFreeTank = true;
    chest.usageRecord = std::string(UsageConst::Marivane_Tutorial_Step4);
    s.push_back(std::move(chest));
    // The shop steps lead to a buy: on a full board they give way (the fish would have nowhere to go).
    TutorialData shop = Tap(kShopButton, "Open the shop to buy more fish.");
    shop.needsFreeTank = true;
    s.push_back(std::move(shop));
    // The level-1 entry's buy button; the shop closes itself after a buy made during the tutorial.
    TutorialData buy = Tap("@shopbuy", "Buy a fish here.");
    buy.shouldSave = true;
    buy.usageRecord = std::string(UsageConst::Marivane_Tutorial_Step6);
    buy.screen = kShopScreen;
    buy.needsFreeTank = true;
    s.push_back(std::move(buy));
    TutorialData discover = Tip("Merge fish to discover new kinds!");
    discover.shouldSave = true;
    discover.usageRecord = std::string(UsageConst::Marivane_Tutorial_Step7);
    s.push_back(std::move(discover));
    s.push_back(Tap("/Canvas/RightBar/Achievement", "Your achievements bring rewards."));
    // The first claim that can be taken; the achievements screen advances the tutorial and closes itself.
    TutorialData claim = Tap("@claim", "Claim your reward.");
    claim.targetClick.clear();
    claim.screen = kAchievementScreen;
    s.push_back(std::move(claim));
    TutorialData done = Tip("Well done! Keep merging to raise bigger fish.");
    // When there was nothing to claim yet, the achievements screen is still open: the closing tip shows
    // over it rather than waiting for the player to close it.
    done.screen = kAchievementScreen;
    // Nothing to claim yet: the tip tells how the screen fills instead of leaving it empty and unexplained.
    done.tipsAfterGiveWay = "Achievements fill up as you merge fish. Come back here to claim their rewards!";
    done.usageRecord = std::string(UsageConst::Marivane_Tutorial_Step10);
    s.push_back(std::move(done));
    return s;
}
