#include "game/rewards/RewardBuffs.h"

#include <string>

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "RewardBuffs";

void Unlinked(const char* what, int32_t seconds) {
    eng::Log::Warn(kTag, std::string("no boost takes ") + what + " (" + std::to_string(seconds) + " s)");
}
}  // namespace

RewardBuffs::Handlers& RewardBuffs::Current() {
    static Handlers h;
    return h;
}

void RewardBuffs::Install(const Handlers& h) {
    Handlers& cur = Current();
    if (h.addFasterBoxTime) cur.addFasterBoxTime = h.addFasterBoxTime;
    if (h.addAutoMergeTime) cur.addAutoMergeTime = h.addAutoMergeTime;
    if (h.addDoubleIncomeTime) cur.addDoubleIncomeTime = h.addDoubleIncomeTime;
    if (h.addBetterBoxTime) cur.addBetterBoxTime = h.addBetterBoxTime;
    if (h.showCrazyModeDialog) cur.showCrazyModeDialog = h.showCrazyModeDialog;
    if (h.showBetterBoxDialog) cur.showBetterBoxDialog = h.showBetterBoxDialog;
    if (h.autoMergeVideoSeconds) cur.autoMergeVideoSeconds = h.autoMergeVideoSeconds;
    if (h.anyBoxBoostRunning) cur.anyBoxBoostRunning = h.anyBoxBoostRunning;
}

void RewardBuffs::Reset() { Current() = Handlers{}; }

void RewardBuffs::AddFasterBoxTime(int32_t seconds) {
    if (auto& f = Current().addFasterBoxTime) f(seconds);
    else Unlinked("crazy mode", seconds);
}

void RewardBuffs::AddAutoMergeTime(int32_t seconds) {
    if (auto& f = Current().addAutoMergeTime) f(seconds);
    else Unlinked("auto merge", seconds);
}

void RewardBuffs::AddDoubleIncomeTime(int32_t seconds) {
    if (auto& f = Current().addDoubleIncomeTime) f(seconds);
    else Unlinked("double income", seconds);
}

void RewardBuffs::AddBetterBoxTime(int32_t seconds) {
    if (auto& f = Current().addBetterBoxTime) f(seconds);
    else Unlinked("better box", seconds);
}

void RewardBuffs::ShowCrazyModeDialog() {
    if (auto& f = Current().showCrazyModeDialog) f();
}

void RewardBuffs::ShowBetterBoxDialog() {
    if (auto& f = Current().showBetterBoxDialog) f();
}

int32_t RewardBuffs::AutoMergeVideoSeconds() {
    if (auto& f = Current().autoMergeVideoSeconds) return f();
    return kDefaultAutoMergeVideoSeconds;
}

bool RewardBuffs::AnyBoxBoostRunning() {
    auto& f = Current().anyBoxBoostRunning;
    return f && f();
}
