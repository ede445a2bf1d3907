/*
 * Runs one round of the sushi defence, from the check that lets the player in to the result. The
 * round moves through placing, countdown, playing and over; Update advances it and each tap
 * handler first checks the phase and the pause state. While playing, every frame takes time off
 * the clock, spawns and moves sushi, lets chefs throw, moves the chopsticks and runs the boost, in
 * that order. Sushi and chopsticks live in fixed pools and refer to each other by slot index. The
 * counters live in GSDataManager, which must be marked over before the result dialog is shown.
 */
#include "game/sushi/GuardSushi.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/StringFormat.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/data/LanguageSData.h"
#include "game/data/StaticDataManager.h"
#include "game/services/ABTestHelper.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/shell/RouterManager.h"
#include "game/sushi/EnterGuardUnlockManager.h"
#include "game/sushi/GSDataManager.h"
#include "game/sushi/GuardGameOverDialog.h"
#include "game/sushi/GuardSushiData.h"
#include "game/sushi/GuardSushiPrefs.h"
#include "game/sushi/GuardSushiTexts.h"

namespace {
constexpr const char* kTag = "GuardSushi";

// Pooled sushi and chopsticks stay active and are shown or hidden by their opacity: switching a node
// on or off walks its subtree, which a frame with many throws should not pay for.
void ShowPooled(eng::Node* n, bool shown) {
    if (n) n->opacity = shown ? 1.0f : 0.0f;
}

float Distance(eng::Vec2 a, eng::Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

// ------------------------------------------------------------------------------------------ tuning

int32_t GuardSushi::DamageFor(int32_t sushiLevel) {
    // Levels below 6 count as 6, so levels 1 to 6 all throw with kDamageBase, and damage then
    // grows by kDamagePerLevel for each level up to the highest.
    const int32_t level = std::clamp(sushiLevel, 6, GuardSushiData::kMaxSushiLevel);
    return kDamageBase + static_cast<int32_t>(std::lround(kDamagePerLevel * static_cast<float>(level - 6)));
}

float GuardSushi::UnitsPerSecond(int32_t speed) {
    // A table speed of ENEMY_SPEED_NORMAL crosses the lane in kNormalCrossSeconds, and twice that
    // speed takes half the time. The lower bound of 1 keeps a zero or negative table value from
    // leaving a sushi that never reaches the end.
    const int32_t s = std::clamp(speed, 1, GuardSushiData::ENEMY_SPEED_HIGH * 2);
    return static_cast<float>(s) * kLaneLength /
           (kNormalCrossSeconds * static_cast<float>(GuardSushiData::ENEMY_SPEED_NORMAL));
}

int GuardSushi::WaveSize(int waveIndex) {
    // The index counts from 0: two waves of 1, five of 2, six of 3, four of 4, then 5 each. The
    // first 17 waves together bring 2 + 10 + 18 + 16 = 46 sushi.
    if (waveIndex < 2) return 1;
    if (waveIndex < 7) return 2;
    if (waveIndex < 13) return 3;
    if (waveIndex < 17) return 4;
    return 5;
}

eng::Vec2 GuardSushi::SpotPosition(int spot) {
    // The first half of the indices is the left column and the second half the right. Row 0 sits
    // at -kSpotRowGap and row 1 at the middle, so the same row lies at the same height on both
    // sides. ClearField uses the same split for the side of a spot.
    const bool left = spot < kSpotCount / 2;
    const int row = spot % (kSpotCount / 2);
    return {left ? -kSpotX : kSpotX, (static_cast<float>(row) - 1.0f) * kSpotRowGap};
}

std::string_view GuardSushi::PhaseName(Phase p) {
    switch (p) {
        case Phase::Placing: return "placing";
        case Phase::Countdown: return "countdown";
        case Phase::Playing: return "playing";
        case Phase::Over: return "over";
    }
    return "?";
}

// ------------------------------------------------------------------------------------------ entry

bool GuardSushi::EnterGuardSushiGame() {
    // The conditions are checked from the switch to the router before anything is stored, so a
    // refused entry changes nothing. True means the router was asked to enter the game.
    if (ABTestAutoHelper::Instance().GetDIV_GUARD_SUSHI_2() == 0) {
        eng::Log::Info(kTag, "the sushi game is switched off");
        return false;
    }
    if (!GuardSushiPrefs::IsUnlocked()) {
        eng::Log::Info(kTag, "the sushi game is not unlocked yet");
        return false;
    }
    if (EnterGuardUnlockManager::CoolDownLeft() > 0) {
        eng::Log::Info(kTag, "the sushi game is cooling down");
        return false;
    }
    RouterManager* router = RouterManager::instance;
    if (!router) {
        eng::Log::Warn(kTag, "no router to enter the sushi game");
        return false;
    }
    // A second tap while the game is already entered is dropped without a log line.
    if (router->isInGuardSushi) return false;
    int32_t level = 1;
    std::string city(GuardSushiData::kDefaultCity);
    CityManager& cities = CityManager::Instance();
    // Before the cities are ready the round is played with level 1 and the default city.
    if (cities.inited()) {
        level = cities.currentCity().discoverRebuild;
        city = cities.currentCityName();
    }
    // Level and city are stored before the router is called, so they are in place by the time the
    // round's scene comes up.
    GuardSushiPrefs::SetSushiLevel(level);
    GuardSushiPrefs::SetSushiCity(city);
    eng::Log::Info(kTag, "==> sushi level = " + std::to_string(level) + ", " + city);
    router->enterGuardSushi();
    StatisticManager::Record(UsageConst::sushi_defence_homepageclick);
    return true;
}

void GuardSushi::BackHisushi() {
    // Listeners hear of the exit before the router starts to leave.
    EventManager::Instance().DispatchEvent(GuardSushiData::ON_EXIT_GUARD, this);
    if (RouterManager::instance) RouterManager::instance->exitGuardSushi();
}

// ------------------------------------------------------------------------------------------ life

void GuardSushi::Awake() {
    // The first instance keeps the slot, and OnDestroy clears it only for that same instance, so a
    // second copy going away does not unset the live one.
    if (!instance) instance = this;
}

void GuardSushi::OnDestroy() {
    if (instance == this) instance = nullptr;
}

GSDataManager* GuardSushi::Data() const { return GSDataManager::instance; }

void GuardSushi::Start() {
    GSDataManager* data = Data();
    // Damage is worked out once and holds for the whole round; without round data it is that of
    // level 1.
    damage_ = DamageFor(data ? data->sushiLevel : 1);
    ClearField();
    if (leavePrompt) leavePrompt->SetActive(false);
    if (countdownText) countdownText->node()->SetActive(false);
    if (boostNode) boostNode->SetActive(false);
    RefreshLabels();
    RefreshHint();
}

// The app's pause has its own flag beside the prompt's, so coming back to the app does not close
// the leave prompt and answering the prompt does not end an app pause.
void GuardSushi::OnApplicationPause(bool paused) { pausedByApp_ = paused; }

void GuardSushi::Update(float dt) {
    // This time runs on during a pause, since it only serves to measure the gap between two taps
    // on a mat.
    playTime_ += dt;
    if (paused() || phase_ == Phase::Over) return;
    // The belt keeps rolling under the sushi.
    beltOffset_ = std::fmod(beltOffset_ + dt * UnitsPerSecond(GuardSushiData::ENEMY_SPEED_NORMAL), 100.0f);
    if (eng::Node* belt = beltStripes.Get()) belt->anchoredPosition = {0, beltOffset_};

    if (phase_ == Phase::Countdown) {
        countdown_ -= dt;
        // Rounding up shows 3 while 2.4 seconds are left and 1 until the very end. The text is
        // rewritten only when the number changes, and 0 is not shown.
        const int shown = static_cast<int>(std::ceil(countdown_));
        if (shown != shownCount_ && shown > 0) {
            shownCount_ = shown;
            if (countdownText) countdownText->SetText(std::to_string(shown));
        }
        // The frame that ends the countdown only switches the phase; Play first runs on the next
        // Update.
        if (countdown_ <= 0) BeginPlay();
        return;
    }
    if (phase_ == Phase::Playing) Play(dt);
}

// ------------------------------------------------------------------------------------------ taps

void GuardSushi::OnSpotTap(int spot) {
    // Toggles the chef on a mat. This is allowed both before the start and during play, so chefs
    // can be moved in mid-round by taking one off and tapping another mat.
    if (spot < 0 || spot >= kSpotCount) return;
    if (paused() || phase_ == Phase::Countdown || phase_ == Phase::Over) return;
    Spot& s = spots_[static_cast<size_t>(spot)];
    // A negative lastTap marks a mat not tapped yet, which lets its first tap through however
    // early it comes.
    if (s.lastTap >= 0 && playTime_ - s.lastTap < kTapDebounce) return;  // a double tap is one tap
    s.lastTap = playTime_;
    if (s.taken) {
        s.taken = false;
    } else {
        if (chefsPlaced() >= chefsAvailable) {
            // Every chef is out already: say so, or the free mat seems not to work.
            allOutTapped_ = true;
            RefreshHint();
            return;
        }
        s.taken = true;
        // With nothing left to reload, the chef can throw in the next Chefs pass that finds a
        // target.
        s.reload = 0;
        UsageAnalytics::Record(UsageConst::sushi_defence_chefmove);
    }
    if (eng::Node* chef = s.chef.Get()) chef->SetActive(s.taken);
    // A tap that changed a mat takes back the message that all chefs are out.
    allOutTapped_ = false;
    RefreshHint();
}

void GuardSushi::OnStartTap() {
    if (phase_ != Phase::Placing || paused()) return;
    phase_ = Phase::Countdown;
    countdown_ = kCountdownSeconds;
    // No countdown number equals -1, so the first Update writes the real number over the text set
    // below.
    shownCount_ = -1;
    if (startBtn) startBtn->SetActive(false);
    if (countdownText) {
        countdownText->node()->SetActive(true);
        countdownText->SetText("3");
    }
    RefreshHint();
}

// The two pre-game events go out while the phase is still the countdown. The started event follows
// once the phase and timers are set, so its listeners find a running round.
void GuardSushi::BeginPlay() {
    EventManager& bus = EventManager::Instance();
    bus.DispatchEvent(GuardSushiData::ANIM_PRE_GAME_COMPLETED_PRE, this);
    bus.DispatchEvent(GuardSushiData::ANIM_PRE_GAME_COMPLETED, this);
    if (countdownText) countdownText->node()->SetActive(false);
    phase_ = Phase::Playing;
    clock_ = 0;
    waveTimer_ = 0;  // the first wave comes at once
    waves_ = 0;
    // The first boost is offered only after a full interval of play.
    boostTimer_ = kBoostEvery;
    bus.DispatchEvent(GuardSushiData::ON_GUARD_GAME_STARTED, this);
    UsageAnalytics::Record(UsageConst::sushi_defence_start);
    RefreshHint();
}

void GuardSushi::OnBoostTap() {
    // Only a boost on show can be taken. Clearing the shown time first makes a second tap on it do
    // nothing, and boostLeft_ is set, not added to, so a boost taken during another one renews it
    // without stacking.
    if (paused() || phase_ != Phase::Playing || boostShownLeft_ <= 0) return;
    boostShownLeft_ = 0;
    if (boostNode) boostNode->SetActive(false);
    boostLeft_ = kBoostSeconds;
    if (GSDataManager* data = Data()) data->UpdateGainBuffCount();
}

void GuardSushi::OnBackTap() {
    // The prompt can open in any phase before the end, and its flag freezes the countdown or the
    // play underneath until it is answered.
    if (phase_ == Phase::Over || pausedByPrompt_) return;  // the result dialog has its own way out
    pausedByPrompt_ = true;
    if (leavePrompt) {
        leavePrompt->SetActive(true);
        leavePrompt->SetAsLastSibling();
    }
    UsageAnalytics::Record(UsageConst::GuardShusi_getout_show);
}

void GuardSushi::OnStay() {
    if (!pausedByPrompt_) return;
    pausedByPrompt_ = false;
    if (leavePrompt) leavePrompt->SetActive(false);
    UsageAnalytics::Record(UsageConst::sushi_defence_continue);
}

void GuardSushi::OnLeave() {
    // Leaving goes straight back to the board without the result dialog, so no prize is paid. The
    // phase is set to over before the router is called, which stops further taps and frames from
    // acting on the round.
    if (!pausedByPrompt_ || phase_ == Phase::Over) return;
    UsageAnalytics::Record(UsageConst::GuardShusi_getout_done);
    if (GSDataManager* data = Data()) data->SetGameOver();
    phase_ = Phase::Over;
    BackHisushi();
}

void GuardSushi::OnRestart() {
    // The old round is closed first, as in OnLeave, so it cannot go on counting while the router
    // brings the game up again.
    if (!pausedByPrompt_ || phase_ == Phase::Over) return;
    if (GSDataManager* data = Data()) data->SetGameOver();
    phase_ = Phase::Over;
    EventManager::Instance().DispatchEvent(GuardSushiData::ON_RESTART_GUARD, this);
    if (RouterManager::instance) RouterManager::instance->ResumeGuardSushi();
}

// ------------------------------------------------------------------------------------------ play

void GuardSushi::Play(float dt) {
    GSDataManager* data = Data();
    if (!data) return;
    clock_ += dt;
    // Whole seconds are taken off and the rest is kept: three frames of 0.4 make 1.2, which takes
    // one second and leaves 0.2. A long frame can take several seconds, but not past the end of
    // the clock.
    while (clock_ >= 1.0f && data->duration() > 0) {
        clock_ -= 1.0f;
        data->UpdateDuration(1);
    }

    waveTimer_ -= dt;
    if (waveTimer_ <= 0 && waves_ < GuardSushiData::ROUND_TOTAL_COUNT) {
        pendingSpawns_ += WaveSize(waves_);
        ++waves_;
        // The interval is added to the timer instead of replacing it, so the overshoot of one
        // frame does not push later waves back.
        waveTimer_ += GuardSushiData::ROUND_INTERVAL;
    }
    spawnTimer_ -= dt;
    // Sushi of a wave come one by one, kWaveStagger apart and at most one per frame. What a wave
    // still owes is carried on when the next one is added.
    if (pendingSpawns_ > 0 && spawnTimer_ <= 0) {
        SpawnSushi();
        --pendingSpawns_;
        spawnTimer_ = kWaveStagger;
    }

    MoveSushi(dt);
    // An escape may have ended the round in MoveSushi. Going on would let chefs throw again after
    // End has cleared the chopsticks.
    if (phase_ != Phase::Playing) return;
    Chefs(dt);
    MoveSticks(dt);
    Boost(dt);
    RefreshLabels();
    // Lasting until the clock runs out wins, whatever the number of catches. Since sushi move
    // first, an escape that reaches the limit in this same frame still counts as a loss.
    if (data->duration() <= 0) End(true);
}

// Puts a new sushi into the first free slot of the pool. Play takes it off the pending count even
// when no slot is free, so it is dropped and not delayed.
void GuardSushi::SpawnSushi() {
    Sushi* free = nullptr;
    for (Sushi& s : sushi_)
        if (!s.alive) {
            free = &s;
            break;
        }
    if (!free) return;  // the lane is full; this one stays in the kitchen
    GSDataManager* data = Data();
    const int32_t sushiLevel = data ? data->sushiLevel : 1;
    GuardSushiInfo info = KelpStaticDataManager::Instance().GetGuardSushiInfo(sushiLevel);
    // Without usable table data the sushi is a level 1 one at normal speed.
    if (info.level <= 0) {
        info.level = 1;
        info.speed = GuardSushiData::ENEMY_SPEED_NORMAL;
    }
    if (info.blood <= 0) info.blood = damage_;  // one throw, rather than a sushi nothing can catch
    free->alive = true;
    free->y = kLaneTop;
    free->speed = UnitsPerSecond(info.speed);
    free->level = info.level;
    free->hp = free->maxHp = info.blood;
    // The slot is reused, and damage still booked from its former sushi would make the chefs
    // ignore the new one.
    free->incoming = 0;
    if (eng::UiImage* icon = free->icon.Get()) icon->sprite = data ? data->GetSushiSprite(info.level) : nullptr;
    if (eng::Node* fill = free->hpFill.Get()) fill->localScale = {1, 1};
    if (eng::Node* n = free->node.Get()) {
        n->anchoredPosition = {0, free->y};
        ShowPooled(n, true);
    }
}

void GuardSushi::MoveSushi(float dt) {
    for (size_t i = 0; i < sushi_.size(); ++i) {
        Sushi& s = sushi_[i];
        if (!s.alive) continue;
        s.y += s.speed * dt;
        // The sushi's y grows from kLaneTop towards the dead line, and reaching the line is
        // already an escape.
        if (s.y >= kDeadLine) {
            Escape(static_cast<int>(i));
            if (phase_ != Phase::Playing) return;
            continue;
        }
        if (eng::Node* n = s.node.Get()) n->anchoredPosition = {0, s.y};
    }
}

// Returns the slot of the closest sushi worth a throw, or -1. Distances start from kChefRange, so
// anything farther is left out, and on a tie the later slot wins. A sushi with 30 hp and two
// throws of 15 on their way is skipped, which spreads the chefs over other targets.
int GuardSushi::NearestTarget(eng::Vec2 from) const {
    int best = -1;
    float bestDistance = kChefRange;
    for (size_t i = 0; i < sushi_.size(); ++i) {
        const Sushi& s = sushi_[i];
        if (!s.alive || s.incoming >= s.hp) continue;  // already done for by the chopsticks in flight
        const float d = Distance(from, {0, s.y});
        if (d <= bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void GuardSushi::Chefs(float dt) {
    GSDataManager* data = Data();
    const bool boosted = boostLeft_ > 0;
    // The damage travels with the chopsticks, so a throw made under a boost keeps its strength if
    // the boost ends in flight.
    const int32_t damage = boosted ? damage_ * kBoostDamageFactor : damage_;
    for (Spot& spot : spots_) {
        if (!spot.taken) continue;
        spot.reload -= dt;
        if (spot.reload > 0) continue;
        const int target = NearestTarget(spot.pos);
        if (target < 0) {
            // The chef stays ready and throws in the first frame something comes into range.
            spot.reload = 0;
            continue;
        }
        Stick* stick = nullptr;
        for (Stick& s : sticks_)
            if (!s.active) {
                stick = &s;
                break;
            }
        // With all chopsticks in the air the reload is left as it is, so the chef tries again next
        // frame.
        if (!stick) continue;
        spot.reload = kThrowInterval;
        stick->active = true;
        stick->pos = spot.pos;
        stick->target = target;
        stick->damage = damage;
        // The damage is booked at the throw, so the next chef in this same loop already takes it
        // into account.
        sushi_[static_cast<size_t>(target)].incoming += damage;
        if (eng::UiImage* img = stick->image.Get(); img && data) {
            const eng::SpritePtr& picture = spot.left ? (boosted ? data->projectileAdvL : data->projectileL)
                                                      : (boosted ? data->projectileAdvR : data->projectileR);
            if (img->sprite != picture) img->sprite = picture;
        }
        if (eng::Node* n = stick->node.Get()) {
            n->anchoredPosition = stick->pos;
            ShowPooled(n, true);
        }
    }
}

// Chopsticks home in on their target: the aim is taken anew each frame from where the sushi is
// now, after MoveSushi has moved it.
void GuardSushi::MoveSticks(float dt) {
    const float step = kStickSpeed * dt;
    for (Stick& stick : sticks_) {
        if (!stick.active) continue;
        Sushi& target = sushi_[static_cast<size_t>(stick.target)];
        if (!target.alive) {  // caught or slipped away before the chopsticks got there
            stick.active = false;
            ShowPooled(stick.node.Get(), false);
            continue;
        }
        const eng::Vec2 aim{0, target.y};
        const float d = Distance(stick.pos, aim);
        // Adding this frame's step to the radius counts a hit that would happen within the frame,
        // so fast chopsticks or a long frame cannot jump over the target. It also keeps d above
        // zero for the division below.
        if (d <= kHitRadius + step) {
            stick.active = false;
            ShowPooled(stick.node.Get(), false);
            // The booking is released before the hit is applied. A slot can be refilled while
            // chopsticks thrown at its former sushi are still flying, so the value is held at 0 or
            // above.
            target.incoming = std::max(0, target.incoming - stick.damage);
            Hit(stick.target, stick.damage);
            continue;
        }
        const eng::Vec2 dir = (aim - stick.pos) * (1.0f / d);
        stick.pos = stick.pos + dir * step;
        if (eng::Node* n = stick.node.Get()) {
            n->anchoredPosition = stick.pos;
            // The factor turns radians into degrees: a flight along +x gives 0 and one along +y
            // gives 90.
            n->rotation = std::atan2(dir.y, dir.x) * 57.29578f;
        }
    }
}

void GuardSushi::Hit(int index, int32_t damage) {
    Sushi& s = sushi_[static_cast<size_t>(index)];
    s.hp -= damage;
    if (s.hp <= 0) {
        Catch(index);
        return;
    }
    // The bar shows the share of hp left, so 20 of 50 scales it to 0.4.
    if (eng::Node* fill = s.hpFill.Get())
        fill->localScale = {static_cast<float>(s.hp) / static_cast<float>(s.maxHp), 1};
}

void GuardSushi::Catch(int index) {
    Sushi& s = sushi_[static_cast<size_t>(index)];
    // Clearing the flag frees the slot, and chopsticks still aimed at it are put away when
    // MoveSticks next finds it empty.
    s.alive = false;
    ShowPooled(s.node.Get(), false);
    if (GSDataManager* data = Data()) data->UpdateKillCount();
}

void GuardSushi::Escape(int index) {
    Sushi& s = sushi_[static_cast<size_t>(index)];
    s.alive = false;
    ShowPooled(s.node.Get(), false);
    // The event goes out before the slip is counted, so a listener that reads the counter gets the
    // number without this escape.
    EventManager::Instance().DispatchEvent(GuardSushiData::ON_DEAD_LINE, this);
    GSDataManager* data = Data();
    if (!data) return;
    data->UpdateSlipCount();
    RefreshLabels();
    if (data->slipCount() >= kEscapeLimit) End(false);
}

// Two times run here: boostLeft_ is how long the stronger throws last, boostShownLeft_ how long
// the offer stays on screen. The timer for the next offer stands still while one is shown, so a
// full kBoostEvery passes after an offer is taken or runs out.
void GuardSushi::Boost(float dt) {
    if (boostLeft_ > 0) boostLeft_ = std::max(0.0f, boostLeft_ - dt);
    if (boostShownLeft_ > 0) {
        boostShownLeft_ -= dt;
        if (boostShownLeft_ <= 0 && boostNode) boostNode->SetActive(false);
        return;
    }
    boostTimer_ -= dt;
    if (boostTimer_ > 0) return;
    boostTimer_ = kBoostEvery;
    boostShownLeft_ = kBoostShownSeconds;
    if (eng::Node* b = boostNode.Get()) {
        // Somewhere along the lane's side, clear of the mats.
        const float side = eng::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
        b->anchoredPosition = {side * 105.0f, eng::Random::Range(-300.0f, 300.0f)};
        b->SetActive(true);
    }
}

void GuardSushi::End(bool isWin) {
    // A round ends once; a later call cannot change the outcome or show a second result.
    if (phase_ == Phase::Over) return;
    phase_ = Phase::Over;
    GSDataManager* data = Data();
    // This has to come before the dialog is shown, which refuses a round that is not over. It also
    // fixes the counters read below.
    if (data) data->SetGameOver();
    RefreshLabels();
    for (Stick& s : sticks_) {
        s.active = false;
        ShowPooled(s.node.Get(), false);
    }
    if (boostNode) boostNode->SetActive(false);
    const int32_t kills = data ? data->killCount() : 0;
    const int32_t slips = data ? data->slipCount() : 0;
    UsageAnalytics::Record(UsageConst::sushi_defence_endshow, isWin ? "win" : "lose");
    eng::Log::Info(kTag, std::string(isWin ? "round won" : "round lost") + ", caught " + std::to_string(kills) +
                             ", slipped " + std::to_string(slips));
    // The result shows on the dialog layer the router hid for the round.
    if (RouterManager::instance) RouterManager::instance->showSushiDialogs(true);
    if (GuardGameOverDialog* dialog = GuardGameOverDialog::Instance()) {
        resultShown_ = true;
        dialog->Show(isWin, kills, slips);
    } else {
        // Never leave the player on a finished round with no way out.
        eng::Log::Error(kTag, "no result dialog; back to the board");
        BackHisushi();
    }
}

// Empties both pools and gives each mat its position and side, which Chefs needs for range and
// picture. Chefs are shown to match the taken flags, which are left as they are.
void GuardSushi::ClearField() {
    for (Sushi& s : sushi_) {
        s.alive = false;
        ShowPooled(s.node.Get(), false);
    }
    for (Stick& s : sticks_) {
        s.active = false;
        ShowPooled(s.node.Get(), false);
    }
    for (size_t i = 0; i < spots_.size(); ++i) {
        Spot& spot = spots_[i];
        spot.pos = SpotPosition(static_cast<int>(i));
        spot.left = static_cast<int>(i) < kSpotCount / 2;
        if (eng::Node* chef = spot.chef.Get()) chef->SetActive(spot.taken);
    }
}

// ------------------------------------------------------------------------------------------ labels

void GuardSushi::RefreshLabels() {
    // Called every frame, so each text is rebuilt only when its number differs from the one last
    // shown. That number is remembered only if the label exists, so a label attached later still
    // gets its text.
    GSDataManager* data = Data();
    if (!data) return;
    if (data->duration() != shownDuration_ && timerText) {
        shownDuration_ = data->duration();
        timerText->SetText(std::to_string(shownDuration_));
    }
    if (data->killCount() != shownKills_ && killText) {
        shownKills_ = data->killCount();
        killText->SetText(GuardSushiTexts::Format(GuardSushiTexts::kCaughtProgress,
                                                  std::min(shownKills_, GuardSushiData::KILL_COUNT_MILESTONE),
                                                  GuardSushiData::KILL_COUNT_MILESTONE));
    }
    if (data->slipCount() != shownSlips_ && slipText) {
        shownSlips_ = data->slipCount();
        slipText->SetText(GuardSushiTexts::Format(GuardSushiTexts::kSlippedProgress, shownSlips_, kEscapeLimit));
    }
}

void GuardSushi::RefreshHint() {
    if (!hintText) return;
    std::string_view hint;
    // The hint depends on phase and free chefs: while placing it asks for more chefs or for the
    // start, while playing it appears only if a chef is still free, and otherwise it is empty,
    // which hides the plate.
    if (phase_ == Phase::Placing)
        hint = chefsPlaced() < chefsAvailable ? GuardSushiTexts::kHintPlace : GuardSushiTexts::kHintStart;
    else if (phase_ == Phase::Playing && chefsPlaced() < chefsAvailable)
        hint = GuardSushiTexts::kHintPlace;
    // A tap on a free mat with no chef left overrides the normal hint, but not during the
    // countdown or after the end.
    const bool allOut = allOutTapped_ && phase_ != Phase::Countdown && phase_ != Phase::Over;
    if (allOut) hint = GuardSushiTexts::kHintAllOut;
    // The hint sits on its own plate: both go together.
    eng::Node* plate = hintText->node()->parent() ? hintText->node()->parent() : hintText->node();
    plate->SetActive(!hint.empty());
    if (allOut) hintText->SetText(GuardSushiTexts::Format(hint, chefsAvailable));
    else if (!hint.empty()) hintText->SetText(GuardSushiTexts::Translate(hint));
}

// ------------------------------------------------------------------------------------------ state

int GuardSushi::chefsPlaced() const {
    // Counted from the mats on each call instead of kept in a counter, so it cannot drift from the
    // taken flags.
    int n = 0;
    for (const Spot& s : spots_) n += s.taken ? 1 : 0;
    return n;
}

int GuardSushi::sushiOnField() const {
    int n = 0;
    for (const Sushi& s : sushi_) n += s.alive ? 1 : 0;
    return n;
}

int GuardSushi::sticksInFlight() const {
    int n = 0;
    for (const Stick& s : sticks_) n += s.active ? 1 : 0;
    return n;
}

bool GuardSushi::boostShown() const { return boostShownLeft_ > 0; }
