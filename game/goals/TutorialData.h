#pragma once
// One step of the first-run tutorial. Targets are named by where they live in the scene (node paths)
// or by a registered TutorialObj id, and are looked up when the step starts: the buttons of the shop or
// the achievements only exist once their screens do.
#include <cstdint>
#include <string>
#include <vector>

struct TutorialData {
    enum Type : int32_t { Tips = 0, Tap = 1, Drag = 2 };

    // Id of a registered TutorialObj whose button also advances the step (may be empty).
    std::string tutorialId;
    int32_t type = Tips;
    // 0: the target is lifted onto the layer's "Overlay" part, otherwise onto its "Camera" part.
    int32_t renderMode = 0;
    // What the step points at: a node path, or "@" + a name: a target provider's (another feature tells
    // where its thing is) or a TutorialObj id (a board house is lifted with its tank).
    std::string target;
    // Start and end of the drag gesture (Drag only), same forms as target.
    std::string from, to;
    // Node path of the object whose button advances the step; "@bubble" is the tip bubble itself.
    std::string targetClick;
    // English text of the tip (translated when shown); empty: no text.
    std::string tips;
    // English text of the tip when the step before gave way (its target was not there); empty: tips.
    std::string tipsAfterGiveWay;
    bool shouldSave = false;
    // Usage event recorded the first time the step is saved.
    std::string usageRecord;
    // The tap also closes the screen the target belongs to.
    bool closesScreen = false;
    // The screen (a child of "/DialogCanvas") the step works in: opening it does not push the step aside.
    std::string screen;
    // The step needs a free tank (a chest tap on a full board would bring nothing).
    bool needsFreeTank = false;
};

namespace TutorialSteps {
// Index of the pause: its tip ends the first part, a discovery brings the second.
inline constexpr int32_t kPauseIndex = 7;
// Index of the last step; stored as "TutorialNewIndex" once the tutorial is over.
inline constexpr int32_t kLastIndex = 10;
// Path of the chest button the chest steps point at.
inline constexpr const char* kChestButton = "/Canvas/BottomBar/ChestButton/Chest";
// The shop button and the shop screen (a child of "/DialogCanvas") of the shop steps.
inline constexpr const char* kShopButton = "/Canvas/BottomBar/ShopBtn";
inline constexpr const char* kShopScreen = "MonoShop";
// The achievements screen of the claim step and the closing tip.
inline constexpr const char* kAchievementScreen = "AchievementUI";
// The step whose tap is a claim in the achievements screen (the screen advances the tutorial itself).
inline constexpr int32_t kClaimIndex = 9;
// The eleven steps of the game.
std::vector<TutorialData> Default();
}  // namespace TutorialSteps
