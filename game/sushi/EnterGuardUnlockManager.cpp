#include "game/sushi/EnterGuardUnlockManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "game/board/CityManager.h"
#include "game/core/CountDownTimer.h"
#include "game/services/ABTestHelper.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/shell/DialogManager.h"
#include "game/sushi/EnterGuardSushiBtn.h"
#include "game/sushi/GuardSushiPrefs.h"
#include "game/sushi/UnlockGuardAniDialog.h"

namespace {
constexpr const char* kTag = "GuardSushi";
}

bool EnterGuardUnlockManager::UnlockRule(int32_t sushiLevel, const UnlockFacts& f) {
    if (!f.switchOn || f.unlocked) return false;
    if (sushiLevel > 12) return true;
    if (sushiLevel < 6) return false;
    return !f.drawedPhone || (sushiLevel >= 11 && f.watchVideoCount <= 3);
}

EnterGuardUnlockManager::UnlockFacts EnterGuardUnlockManager::CurrentFacts() {
    UnlockFacts f;
    f.switchOn = ABTestAutoHelper::Instance().GetDIV_GUARD_SUSHI_2() != 0;
    f.unlocked = GuardSushiPrefs::IsUnlocked();
    f.drawedPhone = GuardSushiPrefs::IsDrawedPhone();
    CityManager& cities = CityManager::Instance();
    if (cities.inited()) f.watchVideoCount = cities.currentCity().watchVideoCount;
    return f;
}

bool EnterGuardUnlockManager::CanTriggerShowBtn(int32_t sushiLevel) const {
    return UnlockRule(sushiLevel, CurrentFacts());
}

void EnterGuardUnlockManager::TriggerShowBtn() {
    if (ABTestAutoHelper::Instance().GetDIV_GUARD_SUSHI_2() == 0) {
        eng::Log::Info(kTag, "the sushi entry is switched off; not unlocking");
        return;
    }
    const bool already = GuardSushiPrefs::IsUnlocked();
    GuardSushiPrefs::SetUnlocked();
    if (already) return;  // a second reveal shows nothing new
    wasUnlocked_ = true;  // the animation brings the buttons in
    UsageAnalytics::Record(UsageConst::GuardShusi_activate);
    for (auto& b : btn_enterGuards)
        if (EnterGuardSushiBtn* btn = b.Get()) btn->ShowForUnlock();
    StartRoutine(ShowUnlockAnimation());
}

eng::Routine EnterGuardUnlockManager::ShowUnlockAnimation() {
    co_await eng::WaitSeconds(0.2f);
    auto noDialog = [] { return !DialogManager::Instance || !DialogManager::Instance->isDialogPresentLast; };
    co_await eng::WaitUntil(noDialog);
    if (UnlockGuardAniDialog* dialog = UnlockGuardAniDialog::Instance()) {
        dialog->Show();
    } else {
        // Without the animation the buttons still have to appear.
        for (auto& b : btn_enterGuards)
            if (EnterGuardSushiBtn* btn = b.Get()) btn->node()->localScale = {1, 1};
    }
}

void EnterGuardUnlockManager::ResetCoolDownTimer() {
    CoolDownTimer().reset(GuardSushiCoolDown);
    for (auto& b : btn_enterGuards)
        if (EnterGuardSushiBtn* btn = b.Get()) btn->OnCoolDownRestarted();
}

bool EnterGuardUnlockManager::IsUnlockedNow() {
    return ABTestAutoHelper::Instance().GetDIV_GUARD_SUSHI_2() == 1 && GuardSushiPrefs::IsUnlocked();
}

CountDownTimer& EnterGuardUnlockManager::CoolDownTimer() {
    return CountDownTimerManager::Instance().GetCountDownTimer(RegisterTimer::GuardSushiCooldown, 0);
}

double EnterGuardUnlockManager::CoolDownLeft() {
    CountDownTimer& timer = CoolDownTimer();
    double left = timer.seconds();
    if (left > GuardSushiCoolDown) {
        // The device clock went back: the cool-down never runs longer than its full length.
        eng::Log::Warn(kTag, "sushi cool-down of " + std::to_string(static_cast<int64_t>(left)) +
                                 " s is longer than it can be; restarting it at 300 s");
        timer.reset(GuardSushiCoolDown);
        left = GuardSushiCoolDown;
    }
    return left > 0 ? left : 0;
}

void EnterGuardUnlockManager::Awake() {
    if (!Instance) Instance = this;
}

void EnterGuardUnlockManager::Start() {
    if (!Instance) Instance = this;
    wasUnlocked_ = IsUnlockedNow();
}

void EnterGuardUnlockManager::Update(float dt) {
    sinceCheck_ += dt;
    if (sinceCheck_ < kCheckEvery) return;
    sinceCheck_ = 0;
    const bool unlocked = IsUnlockedNow();
    if (unlocked == wasUnlocked_) return;
    wasUnlocked_ = unlocked;
    if (!unlocked) return;
    for (auto& b : btn_enterGuards)
        if (EnterGuardSushiBtn* btn = b.Get(); btn && !btn->node()->activeSelf()) {
            btn->node()->localScale = {1, 1};
            btn->node()->SetActive(true);
        }
}

void EnterGuardUnlockManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
