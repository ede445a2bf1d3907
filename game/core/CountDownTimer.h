#pragma once
// Cooldowns that keep running while the game is closed: the end time is stored under the timer's label
// (as TimeUtils::ToStoredText), so a cooldown started before a restart continues after it. Moving the
// device clock moves every timer with it.
//
//     CountDownTimer& t = CountDownTimerManager::Instance().GetCountDownTimer(RegisterTimer::FreeMergeCooldown, 180);
//     if (t.isFinish()) { ...; t.reset(180); }
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/TSingleton.h"

// Registered timers; the name of each member is its preference key.
enum class RegisterTimer { FreeMergeCooldown = 0, GuardSushiCooldown = 1 };
std::string_view RegisterTimerName(RegisterTimer timer);

class CountDownTimer {
public:
    CountDownTimer(std::string label, int64_t endTime) : endTime(endTime), label(std::move(label)) {}

    // Ends `defaultTick` seconds from now; the end time is stored.
    void reset(double defaultTick);
    void finish() { reset(0); }
    // Seconds left; negative after the end.
    double seconds() const;
    bool isFinish() const { return seconds() <= 0; }
    // Minutes and seconds left as "mm:ss" ("00:00" once finished); an hour or more shows its minutes only.
    std::string formatStr() const;

    int64_t endTime;  // ms since the epoch
    std::string label;
};

class CountDownTimerManager : public TSingleton<CountDownTimerManager> {
    friend class TSingleton<CountDownTimerManager>;

public:
    // Stores now + tick seconds as the end time of `label` (and restarts its timer if it exists).
    void NewTimer(std::string_view label, double tick);
    // The timer of `label`, one object per label for the whole run. A label seen for the first time starts
    // with defaultTick seconds; otherwise the stored end time counts and defaultTick is ignored.
    CountDownTimer& GetCountDownTimer(std::string_view label, double defaultTick);
    CountDownTimer& GetCountDownTimer(RegisterTimer label, double defaultTick) {
        return GetCountDownTimer(RegisterTimerName(label), defaultTick);
    }

    std::map<std::string, std::unique_ptr<CountDownTimer>, std::less<>> timerDic;

private:
    CountDownTimerManager() = default;
    ~CountDownTimerManager() = default;
};
