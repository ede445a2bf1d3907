#pragma once
// The check-in reminder: a small panel on the dialog layer that invites the player to the daily
// check-in page, at most once a day. It is asked when the offline earnings have been collected
// (DailyCheckPopShow) and by the router.
#include <functional>
#include <string>
#include <string_view>

#include "game/core/SingletonDialog.h"

struct EventArgs;

class DailyCheckGuide : public SingletonDialog<DailyCheckGuide> {
public:
    static constexpr const char* TypeName = "DailyCheckGuide";
    static constexpr const char* kDateKey = "DAILY_CHECK_DATE";
    static constexpr const char* kPage = "check";

    static void BuildTemplate(eng::Node& root);
    // Shows the panel for the day (yyyy-MM-dd) and remembers the day.
    void Show(const std::string& dateStr);
    void OnClose();
    void OnGoCheck();
    // Shows the reminder when there is a check-in page, it has not been shown today and not yet in this
    // run.
    void ShowIfDue();
    // A new run (a restart, a test) may show it again.
    static void ResetRun() { shownThisRun_ = false; }

protected:
    void OnDialogAwake() override;
    void OnDialogDestroy() override;

private:
    void OnShouldShow(void* sender, EventArgs* args);
    bool subscribed_ = false;
    static inline bool shownThisRun_ = false;
};
