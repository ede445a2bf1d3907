// Leave reminders, the daily sign-in reminder, routing of tapped notifications and the desktop banner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"
#include "game/shell/notifications/AndroidNotification.h"
#include "game/services/notifications/Notification.h"
#include "game/shell/notifications/NotificationCenter.h"
#include "game/services/notifications/NotificationUtils.h"
#include "game/shell/web/WebLinks.h"
#include "game/shell/RouterManager.h"

namespace {

// Checks which local notifications get planned, when they fire and where a tap on one leads. The
// wall clock is set by hand around a fixed day in May, so each expected time is that midnight plus
// hours and minutes. Planning writes to one process-wide notification list, which the tests search
// by id. The last test runs the whole path: plan, wait until due, show the banner, tap, and open
// the page.
constexpr int64_t kMinute = 60000, kHour = 60 * kMinute, kDay = 24 * kHour;
// 2024-05-01 00:00:00 UTC (the tests run in UTC).
constexpr int64_t kMay1 = 1714521600000;

// Collects log messages for as long as it lives, so a test can look for one. The sink holds a
// pointer to this object, which is why the destructor removes it and why the object must stay
// where it was created.
struct Lines {
    Lines() {
        id = eng::Log::AddSink([this](eng::LogLevel, std::string_view, std::string_view m) {
            std::lock_guard<std::mutex> lock(mutex);
            // The line break keeps a search from matching across the end of one message and the
            // start of the next.
            all += std::string(m) + "\n";
        });
    }
    ~Lines() { eng::Log::RemoveSink(id); }
    bool Has(const std::string& s) {
        std::lock_guard<std::mutex> lock(mutex);
        return all.find(s) != std::string::npos;
    }
    // Guards `all`, since a message may be logged from another thread while a test is searching.
    std::mutex mutex;
    std::string all;
    int id = 0;
};

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reminders are planned for local times of day such as 09:00. Without a fixed zone they
        // would shift against the UTC midnight the expected values are built on.
        setenv("TZ", "UTC", 1);
        tzset();
        PersistenDataHelper::SetStore(&store);
        eng::Notifications().CancelAll();
        // Tests start at 20:00, late enough that the morning, noon and 18:10 reminders have to
        // move to the next day.
        eng::WallClock::Set(kMay1 + 20 * kHour);
    }
    void TearDown() override {
        eng::Notifications().CancelAll();
        PersistenDataHelper::SetStore(nullptr);
        eng::WallClock::UseSystemClock();
        WebLinks::Reset();
        RouterManager::ClearRoutes();
    }
    // Gives null when nothing with that id is planned. The result points into the notification
    // list, so look it up again after planning or cancelling.
    const eng::LocalNotification* Find(int id) {
        for (const auto& n : eng::Notifications().List())
            if (n.id == id) return &n;
        return nullptr;
    }
    eng::MemoryPrefStore store;
};

TEST_F(NotificationTest, LeavingAtEightInTheEveningPlansSevenFutureTextsOnce) {
    Notification::PlanLeaveReminders();
    Notification::PlanLeaveReminders();  // paused twice: still one set
    const int64_t now = kMay1 + 20 * kHour;
    struct Want {
        int index;
        int64_t at;
        bool daily;
        const char* text;
    };
    // Two kinds of time are mixed here. Delays count from leaving at 20:00: ten minutes gives
    // 20:10 the same evening and 8 hours gives 04:00 the next day. Fixed times of day (09:00,
    // 12:10, 18:10) have all passed by 20:00, so they land on the next day.
    const Want want[] = {
        {0, now + 10 * kMinute, false, "Fish tank is full! Come to merge fishes soon!"},
        {1, kMay1 + kDay + 9 * kHour, false, "Good morning~Come to  merge fishes soon!"},  // 09:00 passed: tomorrow
        {2, kMay1 + kDay + 12 * kHour + 10 * kMinute, true, "Upgrade your fishes and get extra gift box!"},
        {3, now + 2 * kHour, false, "You have enough money to buy higher level fishes. Come and get it!"},
        {4, now + 8 * kHour, false, "Your revenue is full！Come and unlock more fishes！"},
        {5, now + 24 * kHour, false, "Hi! Your revenue have doubled!"},
        {6, kMay1 + kDay + 18 * kHour + 10 * kMinute, true, "Hi! Remember to come back for your money!"},
    };
    // Seven and not fourteen: the second plan replaced the first one.
    EXPECT_EQ(eng::Notifications().List().size(), 7u);
    for (const Want& w : want) {
        SCOPED_TRACE(w.index);
        // The leave reminders use consecutive ids from kFirstLeaveId, in the order of their texts.
        const eng::LocalNotification* n = Find(Notification::kFirstLeaveId + w.index);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->fireAtMs, w.at);
        EXPECT_GT(n->fireAtMs, now);
        EXPECT_EQ(n->repeatMs > 0, w.daily);
        EXPECT_EQ(n->body, w.text);  // no language table loaded: the English key
    }
}

TEST_F(NotificationTest, ComingBackCancelsTheLeaveRemindersButNotTheSignInOne) {
    // A first start two days back is old enough for the sign-in reminder to be planned without
    // forcing it.
    PersistenDataHelper::SetString(NotificationKeys::FirstActiveTime, std::to_string(kMay1 - 2 * kDay));
    NotificationUtils::SetDailySignNotification(false);
    eng::Engine e;
    Notification* planner = e.CreateNode("Planner")->AddComponent<Notification>();
    planner->OnApplicationPause(true);
    // Seven leave reminders plus the sign-in one, which was planned before the pause.
    EXPECT_EQ(eng::Notifications().List().size(), 8u);
    planner->OnApplicationPause(false);
    ASSERT_EQ(eng::Notifications().List().size(), 1u);
    EXPECT_EQ(eng::Notifications().List()[0].id, NotificationUtils::kDailySignId);
    // The launch screen's clear does the same.
    planner->OnApplicationPause(true);
    Notification::ClearNotification();
    EXPECT_EQ(eng::Notifications().List().size(), 1u);
}

TEST_F(NotificationTest, DailySignInReminderFromTheDayAfterTheFirstStart) {
    struct Case {
        const char* name;
        std::string firstActive;
        int64_t now;
        bool force;
        const char* log;
        int64_t at;  // 0: nothing planned
    };
    // A first start at 01:00 is only 7 hours old at 08:00, so nothing is planned unless forced;
    // one at midnight the day before is 32 hours old and passes. From 08:00 to 09:33 is 93
    // minutes, 93 * 60000 = 5580000 ms. At 10:00 that time has passed, so the reminder moves to
    // the next day.
    const Case cases[] = {
        {"never started", "", kMay1 + 8 * kHour, false, "==> notification limit with no active", 0},
        {"not a time stamp", "soon", kMay1 + 8 * kHour, false, "==> notification limit with no active", 0},
        {"installed today", std::to_string(kMay1 + kHour), kMay1 + 8 * kHour, false, "==> notification limit with 24h", 0},
        {"installed today, forced", std::to_string(kMay1 + kHour), kMay1 + 8 * kHour, true,
         "==> notification delay = ", kMay1 + 9 * kHour + 33 * kMinute},
        {"yesterday, before 09:33", std::to_string(kMay1 - kDay), kMay1 + 8 * kHour, false,
         "==> notification delay = 5580000", kMay1 + 9 * kHour + 33 * kMinute},
        {"yesterday, after 09:33", std::to_string(kMay1 - kDay), kMay1 + 10 * kHour, false,
         "==> notification delay = ", kMay1 + kDay + 9 * kHour + 33 * kMinute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reminder left by the case before would otherwise be found under the same id and hide a
        // missing one.
        eng::Notifications().CancelAll();
        eng::WallClock::Set(c.now);
        PersistenDataHelper::SetString(NotificationKeys::FirstActiveTime, c.firstActive);
        // Created inside the loop, so it holds only the messages of this case.
        Lines log;
        NotificationUtils::SetDailySignNotification(c.force);
        EXPECT_TRUE(log.Has(c.log));
        const eng::LocalNotification* n = Find(NotificationUtils::kDailySignId);
        if (c.at == 0) {
            EXPECT_EQ(n, nullptr);
        } else {
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->fireAtMs, c.at);
            EXPECT_EQ(n->repeatMs, kDay);
            // This is the type that the routing test below turns into the phone page with source
            // "local_noti".
            EXPECT_EQ(n->data, "puzzle");
        }
    }
}

TEST_F(NotificationTest, TappedNotificationsOpenTheirScreen) {
    std::vector<std::string> opened;
    RouterManager::RegisterRoute(Route::TaskUI, [&](bool) { opened.push_back("task screen"); });
    RouterManager::RegisterRoute(Route::AchievementUI, [&](bool) { opened.push_back("achievements"); });
    WebLinks::Current().openPhonePage = [&](const std::string& source) { opened.push_back("phone " + source); };
    // A null second entry marks a type that has no screen: routing must return false and open
    // nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"task", "task screen"},
        {"achievement", "achievements"},
        {"puzzle", "phone local_noti"},
        {"notification", "phone local_ongoing_noti"},
        {"shop", nullptr},
        {"", nullptr},
    };
    for (const auto& [type, want] : cases) {
        SCOPED_TRACE(type);
        // Emptied for every type, so the comparison proves that exactly one screen opened, or
        // none.
        opened.clear();
        EXPECT_EQ(AndroidNotification::RouteByLocalNotification(type), want != nullptr);
        EXPECT_EQ(opened, want ? std::vector<std::string>{want} : std::vector<std::string>{});
    }
}

TEST_F(NotificationTest, ADueNotificationShowsAsTheBannerAndATapRoutesIt) {
    eng::Engine e;
    e.CreateNode("DialogCanvas");
    NotificationCenter* center = e.CreateNode("Notifications")->AddComponent<NotificationCenter>();
    std::vector<std::string> opened;
    WebLinks::Current().openPhonePage = [&](const std::string& source) { opened.push_back(source); };
    PersistenDataHelper::SetString(NotificationKeys::FirstActiveTime, std::to_string(kMay1 - kDay));
    // Three minutes before the reminder's 09:33, so the first step must leave the banner unbuilt.
    eng::WallClock::Set(kMay1 + 9 * kHour + 30 * kMinute);
    NotificationUtils::SetDailySignNotification(false);
    e.Step(1.0f / 60);
    EXPECT_FALSE(center->banner);
    // Brings the clock to exactly 09:33. A notification counts as due at its own time, not only
    // after it, and the next step is what picks it up.
    eng::WallClock::Advance(3 * kMinute);
    e.Step(1.0f / 60);
    ASSERT_TRUE(center->banner);
    EXPECT_TRUE(center->banner->activeSelf());
    EXPECT_EQ(center->bodyText->text(), "Your daily check-in gift is waiting!");
    // It repeats: planned again for tomorrow.
    ASSERT_NE(Find(NotificationUtils::kDailySignId), nullptr);
    // Showing it moved the same entry one day on, to 09:33 on the next day, instead of dropping
    // it.
    EXPECT_EQ(Find(NotificationUtils::kDailySignId)->fireAtMs, kMay1 + kDay + 9 * kHour + 33 * kMinute);
    // The tap goes through the routing of the notification's type, so the page receives
    // "local_noti", and the banner hides itself.
    center->OnBannerTap();
    EXPECT_EQ(opened, std::vector<std::string>{"local_noti"});
    EXPECT_FALSE(center->banner->activeSelf());
    center->node()->SetActive(false);
}

}  // namespace
