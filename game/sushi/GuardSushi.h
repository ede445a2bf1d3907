#pragma once
// The sushi-defence round, played in the "GuardSushi" scene on top of the board.
//
// Sushi ride a conveyor lane down to a dead line. The player has three chefs to put on the six mats
// beside the lane (three a side): tap a free mat to place a chef, tap a chef to take it back. After
// "Start" and a 3-2-1 the clock runs for 30 seconds; a wave of sushi comes every 1.5 s and each chef
// throws chopsticks at the nearest sushi in reach. A caught sushi counts, one that reaches the line has
// slipped away; the fifth to slip loses the round, the clock's end wins it. A boost that floats by now
// and then doubles the chopsticks' damage for 5 s when tapped. The result dialog takes it from there.
//
// Back (the button in the corner) asks whether to leave; leaving pays nothing; the prompt can also start
// the round again. The round stops while the app is in the background.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Engine;
class Node;
class Scene;
class Text;
class UiImage;
}  // namespace eng

class GSDataManager;

class GuardSushi : public eng::Component {
public:
    static inline GuardSushi* instance = nullptr;

    // --- tuning -----------------------------------------------------------------------------------
    static constexpr int kChefCount = 3;           // chefs the player can place
    static constexpr int kSpotCount = 6;           // mats, three a side
    static constexpr int kEscapeLimit = 5;         // the fifth sushi to slip away loses the round
    static constexpr float kCountdownSeconds = 3;  // the 3-2-1 before the clock
    // The lane, in the round's field units (the canvas centre is 0, 0; y grows downwards).
    static constexpr float kLaneTop = -430;
    static constexpr float kDeadLine = 440;
    static constexpr float kLaneLength = kDeadLine - kLaneTop;
    static constexpr float kSpotX = 205;           // mats at x = -205 and +205
    static constexpr float kSpotRowGap = 250;      // rows at y = -250, 0, +250
    // A sushi of ENEMY_SPEED_NORMAL crosses the lane in this many seconds; speed scales linearly.
    static constexpr float kNormalCrossSeconds = 6;
    // Chefs reach sushi this far away and throw this often.
    static constexpr float kChefRange = 280;
    static constexpr float kThrowInterval = 0.45f;
    static constexpr float kStickSpeed = 1100;     // field units per second, homing
    static constexpr float kHitRadius = 36;
    // Chopstick damage grows with the player's sushi level: kDamageBase at the first band's level 6 and
    // kDamagePerLevel more per level above it, so the strongest sushi of every band falls in at most five
    // throws. Tuned so that one chef loses at every level, two are a gamble, and three placed along the
    // lane win with a few sushi slipping by.
    static constexpr int32_t kDamageBase = 32;
    static constexpr float kDamagePerLevel = 12.0f;
    static constexpr int32_t kBoostDamageFactor = 2;
    static constexpr float kBoostSeconds = 5;      // double damage this long after a tap on a boost
    static constexpr float kBoostEvery = 8;        // a boost floats by this often...
    static constexpr float kBoostShownSeconds = 3; // ...and can be tapped this long
    // Sushi within one wave enter this far apart.
    static constexpr float kWaveStagger = 0.3f;
    // Pools: the most sushi and chopsticks on the field at once.
    static constexpr int kMaxSushi = 24;
    static constexpr int kMaxSticks = 40;
    // A second tap on the same mat this soon after the first is one tap.
    static constexpr float kTapDebounce = 0.25f;

    static int32_t DamageFor(int32_t sushiLevel);
    // Field units per second of a sushi of table speed `speed`.
    static float UnitsPerSecond(int32_t speed);
    // How many sushi the wave with this index (0 first) sends.
    static int WaveSize(int waveIndex);

    enum class Phase { Placing, Countdown, Playing, Over };

    struct Sushi {
        eng::Handle<eng::Node> node;
        eng::Handle<eng::UiImage> icon;
        eng::Handle<eng::Node> hpFill;
        float y = 0;
        float speed = 0;
        int32_t level = 0;
        int32_t hp = 0;
        int32_t maxHp = 1;
        int32_t incoming = 0;  // damage of the chopsticks in flight towards it
        bool alive = false;
    };
    struct Spot {
        eng::Handle<eng::Node> node;
        eng::Handle<eng::Node> chef;
        eng::Vec2 pos;
        bool left = true;
        bool taken = false;
        float reload = 0;
        float lastTap = -1;
    };
    struct Stick {
        eng::Handle<eng::Node> node;
        eng::Handle<eng::UiImage> image;
        eng::Vec2 pos;
        int target = -1;
        int32_t damage = 0;
        bool active = false;
    };

    // Chefs the player may have out at once (kChefCount; the frame benchmark fills every mat).
    int chefsAvailable = kChefCount;

    // --- what the player does ----------------------------------------------------------------------
    // A tap on mat i: places a chef on a free mat (while one is left), takes back the chef on a taken one.
    void OnSpotTap(int spot);
    // "Start": the 3-2-1, then the clock.
    void OnStartTap();
    void OnBoostTap();
    // Back: the leave prompt and its three answers.
    void OnBackTap();
    void OnStay();
    void OnLeave();
    void OnRestart();

    // The home-screen entry and every other way in: honours the switch, the unlock and the cool-down,
    // hands the board's sushi level and city to the round, enters. False when the entry is not open.
    static bool EnterGuardSushiGame();
    // Leaves the round for the board (publishes ON_EXIT_GUARD); nothing is paid.
    void BackHisushi();

    // --- state, for the state dump and tests -------------------------------------------------------
    Phase phase() const { return phase_; }
    static std::string_view PhaseName(Phase p);
    bool paused() const { return pausedByPrompt_ || pausedByApp_; }
    int chefsPlaced() const;
    int sushiOnField() const;
    int sticksInFlight() const;
    float boostLeft() const { return boostLeft_; }
    bool boostShown() const;
    const std::array<Sushi, kMaxSushi>& sushi() const { return sushi_; }
    const std::array<Spot, kSpotCount>& spots() const { return spots_; }
    // The mat's position in field units.
    static eng::Vec2 SpotPosition(int spot);

    // Set by the scene builder.
    std::array<Sushi, kMaxSushi> sushi_;
    std::array<Spot, kSpotCount> spots_;
    std::array<Stick, kMaxSticks> sticks_;
    eng::Handle<eng::Text> timerText, killText, slipText, countdownText, hintText;
    eng::Handle<eng::Node> startBtn, boostNode, leavePrompt, beltStripes;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void BeginPlay();
    void Play(float dt);
    void SpawnSushi();
    void MoveSushi(float dt);
    void Chefs(float dt);
    void MoveSticks(float dt);
    void Boost(float dt);
    void Escape(int index);
    void Catch(int index);
    void Hit(int index, int32_t damage);
    void End(bool isWin);
    void ClearField();
    void RefreshLabels();
    void RefreshHint();
    int NearestTarget(eng::Vec2 from) const;
    GSDataManager* Data() const;

    Phase phase_ = Phase::Placing;
    bool pausedByPrompt_ = false;
    bool pausedByApp_ = false;
    float countdown_ = 0;
    int shownCount_ = -1;
    float clock_ = 0;          // seconds into the current clock second
    float waveTimer_ = 0;
    int waves_ = 0;
    int pendingSpawns_ = 0;
    float spawnTimer_ = 0;
    float boostLeft_ = 0;
    float boostTimer_ = 0;
    float boostShownLeft_ = 0;
    float beltOffset_ = 0;
    float playTime_ = 0;       // seconds since the scene started, for the tap debounce
    int32_t damage_ = 0;
    int shownDuration_ = -1, shownKills_ = -1, shownSlips_ = -1;
    bool allOutTapped_ = false;  // a free mat was tapped with every chef out
    bool resultShown_ = false;
};
