#pragma once
// When the sushi-defence entry unlocks, and its shared 300-second cool-down after each game.
//
// The manager sits on the main scene's /GameManager and is published as `Instance` when it starts.
// The discovery pop-up asks CanTriggerShowBtn(level) after a new level and, when it answers true, calls
// TriggerShowBtn(): that stores the unlock, brings the entry buttons in at scale 0 and, 0.2 s later and
// once no dialog is open, plays the unlock animation (callers do not start it themselves).
// Leaving the mini-game (RouterManager::exitGuardSushi) runs ResetCoolDownTimer through the router's
// cool-down link (RouterLinks::resetCoolDown), which game/main installs.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class CountDownTimer;
class EnterGuardSushiBtn;

class EnterGuardUnlockManager : public eng::Component {
public:
    static inline EnterGuardUnlockManager* Instance = nullptr;
    static constexpr double GuardSushiCoolDown = 300;  // seconds

    // The entry buttons ("GuardBtn"), which add themselves when they wake.
    std::vector<eng::Handle<EnterGuardSushiBtn>> btn_enterGuards;

    // What the unlock rule looks at.
    struct UnlockFacts {
        bool switchOn = false;       // GetDIV_GUARD_SUSHI_2() != 0
        bool unlocked = false;       // "IsGuardSushiUnlocked"
        bool drawedPhone = false;    // "IsDrawedPhone"
        int32_t watchVideoCount = 0; // the current city's
    };
    static bool UnlockRule(int32_t sushiLevel, const UnlockFacts& facts);
    static UnlockFacts CurrentFacts();

    // True when a discovery of `sushiLevel` should reveal the entry now.
    bool CanTriggerShowBtn(int32_t sushiLevel) const;
    // Stores the unlock, shows the buttons at scale 0 and starts the unlock animation.
    void TriggerShowBtn();
    // After a game: the cool-down restarts at 300 s and each button's red dot follows it.
    void ResetCoolDownTimer();
    bool isCoolDownFinish() const { return CoolDownLeft() <= 0; }
    // The switch is on and the entry was unlocked.
    bool isUnlocked() const { return IsUnlockedNow(); }

    static bool IsUnlockedNow();
    // Seconds of cool-down left, 0 once it is over; never above 300 (a clock moved back restarts it at 300).
    static double CoolDownLeft();
    static CountDownTimer& CoolDownTimer();

    void Awake() override;
    void Start() override;
    // Brings the buttons in when the entry becomes open during the run (the A/B debug dialog, a tester's
    // stored unlock); the buttons hide themselves when it closes.
    void Update(float dt) override;
    void OnDestroy() override;

private:
    eng::Routine ShowUnlockAnimation();
    static constexpr float kCheckEvery = 0.25f;  // seconds between looks at the switch and the key
    bool wasUnlocked_ = false;
    float sinceCheck_ = 0;
};
