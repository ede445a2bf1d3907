#pragma once
// What the reward features ask of the timed boosts: add seconds of crazy mode (faster boxes), auto merge,
// double income or better boxes, show the boost dialogs that announce a gift's boost, and the seconds of
// auto merge one video buys. The boosts install their answers here; until they do, each call writes a log
// line and changes nothing, so the rewards run and test on their own.
#include <cstdint>
#include <functional>

class RewardBuffs {
public:
    struct Handlers {
        std::function<void(int32_t seconds)> addFasterBoxTime;
        std::function<void(int32_t seconds)> addAutoMergeTime;
        std::function<void(int32_t seconds)> addDoubleIncomeTime;
        std::function<void(int32_t seconds)> addBetterBoxTime;
        // The crazy-mode and better-box dialogs without their countdown, as from a gift.
        std::function<void()> showCrazyModeDialog;
        std::function<void()> showBetterBoxDialog;
        // Seconds of auto merge the auto-merge dialog's video pays.
        std::function<int32_t()> autoMergeVideoSeconds;
        // True while better box, crazy mode or auto merge runs.
        std::function<bool()> anyBoxBoostRunning;
    };

    static void AddFasterBoxTime(int32_t seconds);
    static void AddAutoMergeTime(int32_t seconds);
    static void AddDoubleIncomeTime(int32_t seconds);
    static void AddBetterBoxTime(int32_t seconds);
    static void ShowCrazyModeDialog();
    static void ShowBetterBoxDialog();
    static int32_t AutoMergeVideoSeconds();
    static bool AnyBoxBoostRunning();

    // Installs the boosts' answers (an empty function keeps the current one).
    static void Install(const Handlers& h);
    static void Reset();
    static Handlers& Current();

    // Auto merge paid by one video when no boost has said otherwise.
    static constexpr int32_t kDefaultAutoMergeVideoSeconds = 300;
};
