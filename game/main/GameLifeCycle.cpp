#include "game/main/GameLifeCycle.h"

#include "game/economy/ShopManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/board/CityManager.h"
#include "game/core/KelpPersistenDataHelper.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"
#include "game/economy/ShopManager.h"
#include "game/goals/TutorialNewManager.h"
#include "game/services/DebugHelper.h"
#include "game/services/Nexo.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/notifications/NotificationUtils.h"

namespace {
constexpr const char* kTag = "GameLifeCycle";
constexpr const char* kFirstActiveTime = "FirstActiveTime";
constexpr const char* kDailyPushState = "daily_check_push_state";
}  // namespace

void GameLifeCycle::WriteFirstActiveTime() {
    if (PersistenDataHelper::HasKey(kFirstActiveTime) && !PersistenDataHelper::ReadString(kFirstActiveTime, "").empty()) return;
    PersistenDataHelper::SetString(kFirstActiveTime, std::to_string(TimeUtils::GetTimeStamp()));
}

void GameLifeCycle::Awake() {
    if (instance && instance != this) {
        // The main scene was loaded again while the first life cycle still runs: keep that one.
        duplicate_ = true;
        SetEnabled(false);
        return;
    }
    instance = this;
    ChannelManager::Instance().Init();
    DebugHelper::Instance();
    TutorialNewManager::TutorialInit();
    NEXO::Instance().ABTest().loadConfigurationWithDefaultParams({{"has_handbook", "false"}});
    WriteFirstActiveTime();
    ShopManager::Instance().Init();
    KelpPersistenDataHelper::Init();
}

void GameLifeCycle::Start() {
    if (duplicate_) return;
    UsageAnalytics::Record("Marivane_Homepage_Show");
    eng::Node* root = node();
    while (root->parent()) root = root->parent();
    engine().DontDestroyOnLoad(root);
    StartRoutine(MinuteCounter());
    if (trashBtnNew) trashBtnNew->SetActive(false);
    for (auto* h : {&trashBtn, &topBarNew, &rightBar, &bottomBar})
        if (*h) (*h)->SetActive(true);
    const bool schedule = PersistenDataHelper::ReadBool(kDailyPushState, true);
    if (schedule) NotificationUtils::SetDailySignNotification(false);
    StatisticManager::Record("Push_Daily_Sign_Status", schedule ? "1" : "0");
}

void GameLifeCycle::Update(float dt) {
    if (duplicate_) return;
    timer += dt;
    if (timer >= kSaveInterval) {
        // The city when it changed, and whatever else changed since the last save (the coins) in the
        // same transaction: one write every five seconds at most.
        CityManager::Instance().Save(false);
        PersistenDataHelper::Save();
        NEXO::Instance().Usage().Flush();
        timer = 0;
    }
    pastTime += dt;
    if (pastTime >= kActivityInterval) {
        UsageAnalytics::OpenRdauActiveRecord();
        pastTime = 0;
    }
}

eng::Routine GameLifeCycle::MinuteCounter() {
    for (;;) {
        co_await eng::WaitSeconds(kMinuteCounterSeconds);
        City& city = CityManager::Instance().currentCity();
        city.timeOfLevelUp += 0.1f;
        city.timeOfDiscoverUp += 0.1f;
    }
}

void GameLifeCycle::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameLifeCycle::OnApplicationPause(bool paused) {
    if (duplicate_ || !paused) return;
    eng::Log::Info(kTag, "paused: saving the city");
    CityManager::Instance().Save(true);
    PersistenDataHelper::Sync();
    NEXO::Instance().Usage().Flush();
}

void GameLifeCycle::OnApplicationFocus(bool focused) {
    if (duplicate_ || focused) return;
    CityManager::Instance().Save(false);
    PersistenDataHelper::Sync();
    NEXO::Instance().Usage().Flush();
}

void GameLifeCycle::OnApplicationQuit() {
    if (duplicate_) return;
    CityManager::Instance().Save(true);
    PersistenDataHelper::Sync();
    NEXO::Instance().Usage().Flush();
}
