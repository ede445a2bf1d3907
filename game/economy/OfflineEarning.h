#pragma once
// Offline earnings: when the player comes back after at least 10 minutes, a popup offers the coins the
// board earned meanwhile (counted for 20 minutes at most) and doubles them for a reward video. Every check
// that is not caused by a city change tells the spawner how long the game was away (ReOpenGame). The stop
// time of each city is stored as local date-time text under "LAST_STOP_TIME" + city when the game goes to
// the background or quits, and after every payout, so an absence is paid once.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace eng {
class Node;
class Text;
}  // namespace eng
struct EventArgs;

class OfflineEarning : public eng::Component {
public:
    static inline OfflineEarning* instance = nullptr;
    static constexpr const char* FIRST_ENTER_TIME = "FIRST_ENTER_TIME";
    static constexpr const char* LAST_STOP_TIME = "LAST_STOP_TIME";
    static constexpr int64_t kMinAwaySeconds = 600;
    static constexpr int64_t kMaxPaidSeconds = 1200;
    static constexpr float kLaunchPollSeconds = 0.1f;
    static constexpr const char* kTemplate = "OfflineEarning";

    std::string lastState = "close";
    std::string currentCityName;
    int64_t coinsToAdd = 0;
    int64_t allTimeSinceFirstTime = 0;  // ms
    eng::Handle<eng::Text> offlineIncomeText;
    eng::Handle<eng::Text> capNoteText;  // how long time away pays for
    eng::Handle<eng::Node> window;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    eng::Routine GetOfflineEarning(bool isChangeCity);
    // The launch screen or the launch ad is still up: the offer waits for it.
    bool LaunchInTheWay() const;

    void StartCheck(bool isChangeCity);
    // Collect the offered coins (once per popup).
    void Hide();
    void HideWithoutAddCoin();
    void OnVideoDoubleIncome();
    bool IsShowing() const;
    bool checking() const { return checking_; }

    static void BuildPopup(eng::Node& root);

private:
    void OnCityChange(void* sender, EventArgs* args);
    void StoreStopTime();
    void ClosePopup();
    bool checking_ = false;
    bool offerOpen_ = false;  // a popup whose coins are not paid yet
    bool subscribed_ = false;
};
