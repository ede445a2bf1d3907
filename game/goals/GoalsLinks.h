#pragma once
// The goals' narrow calls into what lives outside them: the economy's boosts, shop and buttons, the
// rewards' level wheel and videos, the sushi entry, the ad switches, the phone pages, and the owners of
// the home screen and the board, which keep the buttons the goals build for them. Each has a plain
// answer until game/main installs a handler (the goals then run and test on their own).
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/scene/Handle.h"

namespace eng {
class Button;
class Node;
class Text;
}  // namespace eng
struct BuffSData;

struct GoalsLinks {
    // The economy's home buttons that carry goal badges (null when the scene has none), and the shop's
    // own dot if it built one.
    struct EconomyButtons {
        eng::Node* shop = nullptr;
        eng::Node* shopDot = nullptr;
        eng::Node* autoMerge = nullptr;
        eng::Node* doubleIncome = nullptr;
    };
    // The home buttons' strip and the dots the home screen blinks and hides.
    struct HomeBar {
        eng::Node* bar = nullptr;
        eng::Node* taskDot = nullptr;
        eng::Node* achievementDot = nullptr;
        eng::Node* shopDot = nullptr;  // null when the scene has no shop
    };
    // The rebuild button with its badge, and the rebuild bonus beside the income, for the board.
    struct RebuildUi {
        eng::Node* button = nullptr;
        eng::Node* badge = nullptr;
        eng::Node* bonus = nullptr;
        eng::Text* bonusText = nullptr;
    };

    std::function<bool()> openAd;                    // ad videos switched on; default true
    std::function<bool()> launchAdShowing;           // the launch ad covers the screen; default false
    std::function<bool(std::string_view page)> openPage;  // a phone web page; default false (not opened)
    std::function<bool(std::string_view page)> hasPage;   // the build has that page to open; default false
    std::function<void(const BuffSData&)> addBuff;   // a complete postcard group's buff; default nothing
    std::function<bool()> hasAutoMergeBuff;          // default false
    std::function<bool()> doubleIncomeRunning;       // default DefaultDoubleIncomeRunning()
    std::function<bool()> shopGiftDue;               // the shop's free gift waits; default false
    std::function<eng::Node*()> shopBuyTarget;       // the shop's level-1 buy button while it is open; default null
    std::function<void()> openLevelWheel;            // the level spin wheel; default nothing
    // The reward video behind a goal button; the button is inert until it ends. Default: nothing plays
    // and the answer is false.
    std::function<bool(eng::Handle<eng::Button> button, std::function<void()> onReward)> requestRewardVideo;
    std::function<bool(int32_t level)> canRevealSushiEntry;  // this level reveals the sushi entry; default false
    std::function<void()> revealSushiEntry;          // plays the entry's unlock; default nothing
    std::function<bool()> sushiEntryReady;           // unlocked and its cool-down over; default false
    std::function<EconomyButtons(eng::Node* canvas)> economyButtons;  // default none
    std::function<void(const HomeBar&)> homeBarBuilt;                // default nothing
    std::function<void(eng::Node* from)> flyCoins;  // coins fly from a claim to the counter; default nothing
    std::function<void(eng::Node* canvas, const RebuildUi&)> rebuildUiBuilt;  // default nothing

    bool OpenAd() const { return openAd ? openAd() : true; }
    bool LaunchAdShowing() const { return launchAdShowing && launchAdShowing(); }
    bool OpenPage(std::string_view page) const { return openPage && openPage(page); }
    bool HasPage(std::string_view page) const { return hasPage && hasPage(page); }
    void AddBuff(const BuffSData& buff) const {
        if (addBuff) addBuff(buff);
    }
    bool HasAutoMergeBuff() const { return hasAutoMergeBuff && hasAutoMergeBuff(); }
    bool DoubleIncomeRunning() const { return doubleIncomeRunning ? doubleIncomeRunning() : DefaultDoubleIncomeRunning(); }
    // The board's double-coin state.
    static bool DefaultDoubleIncomeRunning();
    bool ShopGiftDue() const { return shopGiftDue && shopGiftDue(); }
    eng::Node* ShopBuyTarget() const { return shopBuyTarget ? shopBuyTarget() : nullptr; }
    void OpenLevelWheel() const {
        if (openLevelWheel) openLevelWheel();
    }
    bool RequestRewardVideo(eng::Handle<eng::Button> button, std::function<void()> onReward) const;
    bool CanRevealSushiEntry(int32_t level) const { return canRevealSushiEntry && canRevealSushiEntry(level); }
    void RevealSushiEntry() const {
        if (revealSushiEntry) revealSushiEntry();
    }
    bool SushiEntryReady() const { return sushiEntryReady && sushiEntryReady(); }
    EconomyButtons EconomyButtonsOf(eng::Node* canvas) const { return economyButtons ? economyButtons(canvas) : EconomyButtons{}; }
    void FlyCoins(eng::Node* from) const {
        if (flyCoins && from) flyCoins(from);
    }
    void HomeBarBuilt(const HomeBar& bar) const {
        if (homeBarBuilt) homeBarBuilt(bar);
    }
    void RebuildUiBuilt(eng::Node* canvas, const RebuildUi& ui) const {
        if (rebuildUiBuilt) rebuildUiBuilt(canvas, ui);
    }

    static GoalsLinks& Current();
    static void Reset() { Current() = GoalsLinks{}; }
};
