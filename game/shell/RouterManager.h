#pragma once
// One place for every feature to open screens and show notices, and the switch into and out of the
// sushi mini-game (a second scene loaded on top of the main one).
//
// Screens register themselves: a feature that brings a screen calls RegisterRoute(name, action) when it
// is built (and UnregisterRoute when it goes). A route without a screen logs one line and does nothing.
// What the no-slot tip asks of the board and what leaving the mini-game resets come through RouterLinks.
//
// The first RouterManager created becomes `instance` and is kept across scene loads; a later one
// destroys itself.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
struct SceneLoadOp;
}  // namespace eng

// Names of the routes the router opens.
namespace Route {
inline constexpr const char* TaskUI = "TaskUI";
inline constexpr const char* AchievementUI = "AchievementUI";
inline constexpr const char* DoubleIncome = "DoubleIncome";
inline constexpr const char* AutoMerge = "AutoMerge";
inline constexpr const char* AutoMergeNew = "AutoMergeNew";
inline constexpr const char* OpenEggDialog = "OpenEggDialog";
inline constexpr const char* CloseEggDialog = "CloseEggDialog";  // flag: show the vorn icon
inline constexpr const char* OpenLuckyMoneyDialog = "OpenLuckyMoneyDialog";
inline constexpr const char* CloseLuckyMoneyDialog = "CloseLuckyMoneyDialog";
inline constexpr const char* GetDrawCountDialog = "GetDrawCountDialog";
inline constexpr const char* CrazyModeTip = "CrazyModeTip";
inline constexpr const char* ABTestDialog = "ABTestDialog";
inline constexpr const char* DebugUI = "DebugUI";
inline constexpr const char* FlopCards = "FlopCards";
}  // namespace Route

class RouterManager : public eng::Component {
public:
    using RouteAction = std::function<void(bool flag)>;

    static inline RouterManager* instance = nullptr;

    static constexpr std::string_view ON_START_GUARD = "ON_START_GUARD";
    static constexpr std::string_view HAS_EXIT_GUARD = "HAS_EXIT_GUARD";
    static constexpr const char* kPlayTimesKey = "PlayGuardSushiTimes";
    static constexpr double kGuardSushiCoolDown = 300;

    eng::Handle<eng::Node> overlayer;
    eng::Handle<eng::Node> dialoglayer;
    eng::Handle<eng::Node> loadingDialog;
    bool isInGuardSushi = false;

    // Screens.
    static void RegisterRoute(std::string_view name, RouteAction action);
    static void UnregisterRoute(std::string_view name);
    static bool HasRoute(std::string_view name);
    // Runs the route's action; false (and a log line) when no screen has registered it.
    static bool Open(std::string_view name, bool flag = false);
    static void ClearRoutes();

    void OpenTask();
    void OpenAchi();
    void OpenDoubleInCome();
    void OpenAutoMerge();
    void OpenEggDialog();
    void CloseEggDialog(bool showVornIcon);
    void OpenLuckyMoneyDailog();
    void CloseLuckyMoneyDialog();
    void ShowGetDrawCountDialog();
    void ShowCrazyModeTip();
    void ShowNoSlotTip();
    void ShowABTestDialog();
    void ShowDebugUI();
    void ShowDailyCheckGuide() {}
    void ShowCrazyModeStart() {}
    // Opens a mail to one plain address with every part of the link encoded; false (nothing opened)
    // for anything else.
    bool JumpToMail(std::string_view email, std::string_view subject, std::string_view body);

    // The mini-game.
    void enterGuardSushi();
    void ResumeGuardSushi();
    void exitGuardSushi();
    void showSushiLayers(bool show);
    // The dialog layer alone: the mini-game shows it again when its round ends, so the result, the bonus
    // wheel and the reward dialog it opens are seen and can be tapped (the board's top bar stays hidden).
    void showSushiDialogs(bool show);

    void Awake() override;
    void OnDestroy() override;

    // The router, made on first use on a kept root named "RouterManager".
    static RouterManager& Get();
    // Whether the sushi mini-game is on screen (false before the router exists).
    static bool InMiniGame() { return instance && instance->isInGuardSushi; }

private:
    eng::Routine LoadGuardSushi();
    eng::Routine ReloadGuardSushi();
};
