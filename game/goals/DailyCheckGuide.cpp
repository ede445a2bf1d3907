/*
 * Shows a check-in reminder and sends the player to the check-in page. ShowIfDue decides whether
 * it is due, and Show displays the panel and stores the day. Two memories limit it: a static flag
 * for the current run and the stored date for later runs on the same day.
 */
#include "game/goals/DailyCheckGuide.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/GoalsLinks.h"
#include "game/goals/TutorialNewManager.h"
#include "game/goals/TutorialPrefs.h"
#include "game/services/UsageAnalytics.h"
#include "game/shell/ShellUi.h"

namespace {
constexpr const char* kTag = "DailyCheckGuide";
}

void DailyCheckGuide::BuildTemplate(eng::Node& root) {
    eng::Node* panel = GoalUi::DialogPanel(root, "Daily Check-in", {560, 520});
    ShellUi::Image(panel, "Icon", "Sprites/UI/check", {150, 150}, {0, -70});
    ShellUi::Label(panel, "Text", "Check in every day to collect your rewards!", {460, 110}, {0, 70}, 30,
                   eng::TextAlign::Center, GoalUi::kDarkText)
        ->style.wrap = true;
    ShellUi::Button(panel, "GoBtn", "Sprites/UI/button_green", {260, 88}, {0, 180}, "Check in", 32);
    root.AddComponent<DailyCheckGuide>();
    root.SetActive(false);
}

void DailyCheckGuide::OnDialogAwake() {
    GoalUi::OnClick(node()->Find("Panel/CloseBtn"), [this] { OnClose(); });
    GoalUi::OnClick(node()->Find("Panel/GoBtn"), [this] { OnGoCheck(); });
    // Only the instance registered for the dialog listens, so a second copy does not answer the
    // event too. subscribed_ tells OnDialogDestroy whether there is a listener to remove.
    if (_Instance.Get() == this) {
        EventManager::Instance().AddEventListener(EventDefine::DailyCheckPopShow, this, &DailyCheckGuide::OnShouldShow);
        subscribed_ = true;
    }
}

void DailyCheckGuide::OnDialogDestroy() {
    if (subscribed_)
        EventManager::Instance().RemoveEventListener(EventDefine::DailyCheckPopShow, this, &DailyCheckGuide::OnShouldShow);
    subscribed_ = false;
}

void DailyCheckGuide::Show(const std::string& dateStr) {
    shownThisRun_ = true;
    node()->SetAsLastSibling();
    // The class name is required because Show with a date hides the base version without
    // arguments.
    SingletonDialog<DailyCheckGuide>::Show();
    UsageAnalytics::Record("Marivane_SignIn_Remind_Show");
    // The day is stored on showing, not on a click, so closing the panel without checking in also
    // uses up today's reminder.
    PersistenDataHelper::SetString(kDateKey, dateStr);
    PersistenDataHelper::Save();
}

void DailyCheckGuide::OnClose() { Hide(); }

void DailyCheckGuide::OnGoCheck() {
    // A page that cannot open is only logged; the panel closes and the click is recorded either
    // way.
    if (!GoalsLinks::Current().OpenPage(kPage)) eng::Log::Info(kTag, "the check-in page could not open; the reminder closes");
    Hide();
    UsageAnalytics::Record("Marivane_SignIn_Remind_Click");
}

void DailyCheckGuide::ShowIfDue() {
    // Not over the first-run tutorial: the reminder waits for the next check.
    if (TutorialNewManager::ShouldTutorial() || TutorialNewManager::IsInTutorial()) {
        eng::Log::Info(kTag, "the check-in reminder waits: the tutorial runs");
        return;
    }
    if (!GoalsLinks::Current().HasPage(kPage)) {
        eng::Log::Info(kTag, "no check-in page in this build; no reminder");
        return;
    }
    // The run flag wins over the date: after a reminder at 23:50, a request at 00:10 stops here
    // although the day has changed.
    if (shownThisRun_) return;
    const std::string today = TimeUtils::DateText(TimeUtils::GetTimeStamp());
    // An unreadable stored day counts as another day.
    if (TutorialPrefs::ReadDay(kDateKey) != today) Show(today);
}

void DailyCheckGuide::OnShouldShow(void*, EventArgs*) { ShowIfDue(); }
