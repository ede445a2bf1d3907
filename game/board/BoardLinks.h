#pragma once
// The board's narrow calls into features that live elsewhere (coins, levels, buffs, tutorial, sound,
// dialogs). Each call has a sound answer of its own until a handler is installed, so the board runs and is
// testable on its own; game/main/InstallBoardLinks.cpp installs the real ones.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {
class Node;
}

class BoardLinks {
public:
    // Credits raw coins (the coin manager applies its income multiplier). Every coin credit in the game
    // goes through here. Default: the plain balance under city + "COINS", saturating.
    static void AddCoins(int64_t coins);
    // The balance as the default handler keeps it.
    static int64_t Coins();
    // Experience for a merge or a chest. Default: the level bar's, or the city record's without one.
    static void AddXP(int32_t exp);
    // Level that decides which tanks are usable. Default: the level bar's, or the city's without one.
    static int32_t GetGridLevel();
    // Double income running.
    static bool IsDoubleCoin();
    // Chance (0..1) that one production tick pays double.
    static float CritChance();
    // Short number text ("1.00K"). Default: the plain number.
    static std::string GetSuffix(int64_t num);
    // First-run tutorial pending, and its current step index (-1 when none).
    static bool ShouldTutorial();
    static int32_t TutorialStep();
    static void TutorialNext();
    // Puts a guide house under the id a tutorial step finds it by ("Guide_0", "Guide_1"). Default: nothing.
    static void MarkTutorialTarget(eng::Node* node, std::string_view id);
    // One-shot effects: "coin", "prize", "box", "merge", "click".
    static void PlaySound(std::string_view name);
    static void OpenEggDialog();

    struct Handlers {
        std::function<void(int64_t)> addCoins;
        std::function<int64_t()> coins;
        std::function<void(int32_t)> addXP;
        std::function<int32_t()> gridLevel;
        std::function<bool()> isDoubleCoin;
        std::function<float()> critChance;
        std::function<std::string(int64_t)> getSuffix;
        std::function<bool()> shouldTutorial;
        std::function<int32_t()> tutorialStep;
        std::function<void()> tutorialNext;
        std::function<void(eng::Node*, std::string_view)> markTutorialTarget;
        std::function<void(std::string_view)> playSound;
        std::function<void()> openEggDialog;
    };
    // Install the handlers a feature owns (an empty function keeps the current one).
    static void Install(const Handlers& h);
    // Back to the built-in answers (tests).
    static void Reset();
    static Handlers& Current();

    static std::string CoinsKey();

    // The built-in answers, callable from an installed handler that falls back to them.
    static void DefaultAddCoins(int64_t coins);
    static int64_t DefaultCoins();
    static void DefaultAddXP(int32_t exp);
    static int32_t DefaultGridLevel();
    static std::string DefaultGetSuffix(int64_t num);
    static void DefaultPlaySound(std::string_view name);
    static void DefaultOpenEggDialog();
};
