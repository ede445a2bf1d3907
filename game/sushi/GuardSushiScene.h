#pragma once
// Builds the "GuardSushi" scene: the kitchen with its conveyor lane, the six chef mats, the pooled sushi
// and chopsticks, the clock and counters, the back button with its leave prompt, and the round's
// components (GSDataManager, GuardSushi) on the root "SushiCanvas".
//
//   /SushiCanvas                   the round's canvas (sort order 50: the dialog layer draws above it)
//   /SushiCanvas/Lane              the conveyor; Lane/Belt holds the rolling stripes, Lane/DeadLine the line
//   /SushiCanvas/Spots/Spot0..5    the mats (0-2 on the left from the top, 3-5 on the right); Spot/Chef
//   /SushiCanvas/Field/Sushi0..23  pooled sushi (Icon, HpBg/HpFill)
//   /SushiCanvas/Field/Stick0..39  pooled chopsticks
//   /SushiCanvas/Field/Boost       the boost to tap
//   /SushiCanvas/Hud/Timer, Kills, Slips, Hint, BackBtn, StartBtn, Countdown
//   /SushiCanvas/LeavePrompt       Panel/StayBtn, Panel/LeaveBtn, Panel/RestartBtn
namespace eng {
class Engine;
class Scene;
}  // namespace eng

class GuardSushiScene {
public:
    static constexpr const char* kSceneName = "GuardSushi";
    static constexpr const char* kRoot = "SushiCanvas";
    static constexpr int kSortOrder = 50;
    static void Build(eng::Engine& engine, eng::Scene& scene);
};
