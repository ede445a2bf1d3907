#pragma once
// The lucky-draw turntable: six sectors (crazy mode, 90 s of income, a house, an hour of double income,
// 120 s of income, a better house). A free draw is ready every 6 hours and spins the wheel three times in
// a row, paying each result on its own panel for 2 seconds; after the third the screen closes.
//
// The manager sits on an always-active node of the main canvas, so a draw runs on while the screen is
// closed; the screen is the "Turntable" template on the dialog layer. Each roll publishes Turntable and
// counts "luckydraw_total" and "luckydraw_level".
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardTypes.h"

namespace eng {
class Button;
class Node;
class Text;
class UiImage;
}  // namespace eng

class TurntableManager : public eng::Component {
public:
    static inline TurntableManager* instance = nullptr;

    static constexpr const char* kScreenTemplate = "Turntable";
    static constexpr const char* kNextFreeTimeKey = "TURNTABLE_NEXT_FREE_TIME";
    static constexpr const char* kThreeTurnKey = "TODAY_3TURN_CHANCE";
    static constexpr int32_t kDayChances = 7;
    static constexpr int64_t kFreeEveryMs = 6LL * 3600 * 1000;
    static constexpr float kSpinSeconds = 5.0f;
    static constexpr float kResultSeconds = 2.0f;
    static constexpr int32_t kRollsPerDraw = 3;

    int32_t rewardCount = 6;
    int32_t rewardIndex = -1;
    int32_t turnCount = 0;
    bool canTurn = true;
    bool isDialogAutoClose = false;
    double moneyToAdd = 0;
    int32_t _first_reward_build_id = 3;
    int32_t _second_reward_build_id = 3;
    int32_t _city_prefix = 10000;

    eng::Handle<eng::Node> screen;  // the "Turntable" screen

    void Show();
    void ShowFreeTribble();
    void Show(StatisticSource source);
    void Hide();
    bool IsShown() const;
    void turnOneRound();
    void turnMultiRound();

    // The next free draw (local wall clock, ms). Unreadable text reads as now and is rewritten; a time
    // more than 6 hours ahead reads as now + 6 hours.
    int64_t NextFreeTime();
    void NextFreeTime(int64_t when);
    // Today's three-spin count (created with 7).
    int32_t Today3TurnChance();
    void Today3TurnChance(int32_t count);
    static std::string ThreeTurnKey(int64_t now);

    // The two houses offered for a highest discovery d; `r` is the draw in [0, 100).
    static int32_t FirstRewardLevel(int32_t d);
    static int32_t SecondRewardLevel(int32_t d, int32_t r);
    // The wheel's angle (degrees clockwise) at the end of a roll to the sector: nine turns back from
    // the sector's centre.
    static float TargetAngle(int32_t index, int32_t sectors);
    // The current city's building id for a house level; the nearest lower level that has a row when
    // that level has none (0 when no level has one).
    static int32_t HouseIdForLevel(int32_t level);

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void initTurnTable();
    void Roll(StatisticSource source);
    eng::Routine Result(StatisticSource source);
    void Pay(int32_t index);
    void ShowPanel(int32_t index, bool show);
    void RefreshLabels();
    void LinkScreen();

    eng::Handle<eng::Node> wheel_;
    eng::Handle<eng::Button> close_, turnOne_, turnFive_;
    eng::Handle<eng::Text> balance_, income90_, income120_, countdown_, count_;
    eng::Handle<eng::Node> panels_[4];
    eng::TweenHandle spin_;
    int64_t nextFreeCache_ = 0;  // 0: not loaded
    // What the labels show now, so they are set only on change.
    int64_t shownBalance_ = -1, shownIncome_ = -1, shownSeconds_ = -2;
    double drawStarted_ = 0;  // game time of the last free draw's start
    int32_t shownCount_ = -1;
    bool shownFive_ = false;
};
