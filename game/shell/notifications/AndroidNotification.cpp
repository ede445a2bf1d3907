/*
 * Turns a notification into a screen change. Local notifications are matched by their type string,
 * while the remote path takes no type and depends on the A/B switch alone. Both routing functions
 * are static, so callers need no instance of the component.
 */
#include "game/shell/notifications/AndroidNotification.h"

#include "engine/base/Log.h"
#include "game/core/EventDefine.h"
#include "game/core/EventManager.h"
#include "game/services/ABTestHelper.h"
#include "game/shell/web/WebLinks.h"
#include "game/shell/RouterManager.h"

namespace {
constexpr const char* kTag = "AndroidNotification";

void OpenPhone(const char* source) {
    WebLinks::Current().OpenPhonePage(source);
}
}  // namespace

// The match is exact and case-sensitive, so "Task" or an empty string opens nothing and returns
// false. True means that the type was recognised; whether the screen really opened is not checked.
bool AndroidNotification::RouteByLocalNotification(std::string_view type) {
    if (type == "task") RouterManager::Open(Route::TaskUI);
    else if (type == "achievement") RouterManager::Open(Route::AchievementUI);
    else if (type == "puzzle") OpenPhone("local_noti");
    else if (type == "notification") OpenPhone("local_ongoing_noti");
    else return false;
    return true;
}

void AndroidNotification::RouteByRemoteNotification() {
    const bool has = ABTestManager::HasPushCardGame();
    eng::Log::Info(kTag, std::string("AndroidNotification: hasPushCardGame=") + (has ? "True" : "False"));
    if (has) RouterManager::Open(Route::FlopCards);
}

void AndroidNotification::Awake() {
    EventManager::Instance().AddEventListener(EventDefine::LaunchPageFinish, this, &AndroidNotification::OnLaunchPageFinish);
}

void AndroidNotification::OnDestroy() {
    EventManager::Instance().RemoveEventListener(EventDefine::LaunchPageFinish, this,
                                                 &AndroidNotification::OnLaunchPageFinish);
}
