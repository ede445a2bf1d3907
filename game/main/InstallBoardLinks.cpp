#include "engine/scene/Node.h"
#include "game/board/BoardLinks.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyHooks.h"
#include "game/economy/NewBuffManager.h"
#include "game/goals/TutorialNewManager.h"
#include "game/goals/TutorialObj.h"
#include "game/main/FeatureLinks.h"
#include "game/shell/RouterManager.h"
#include "game/shell/SoundManager.h"

// The board's calls into the coins, the boosts, the tutorial and the sound settings.
void InstallBoardLinks() {
    BoardLinks::Handlers h;
    h.addCoins = [](int64_t n) {
        if (CurrencyManager* cm = CurrencyManager::instance) cm->AddCoins(n);
        // No coin manager in this scene: credit the stored balance with the same multiplier.
        else BoardLinks::DefaultAddCoins(CurrencyManager::ApplyIncomeFactor(n));
    };
    h.coins = []() -> int64_t {
        if (CurrencyManager* cm = CurrencyManager::instance) return cm->coins;
        return BoardLinks::DefaultCoins();
    };
    h.getSuffix = [](int64_t n) { return CurrencyManager::GetSuffix(n); };
    h.isDoubleCoin = [] { return EconomyHooks::IsDoubleCoin(); };
    h.playSound = &SoundManager::PlayBoardEffect;
    h.markTutorialTarget = [](eng::Node* node, std::string_view id) { node->AddComponent<TutorialObj>()->SetId(id); };
    BoardLinks::Install(h);

    // What the features answer: the permanent buffs' crit chance, and the rewards' golden egg dialog,
    // which opens by its route.
    BoardLinks::Handlers features;
    features.critChance = [] { return NewBuffManager::Instance().GetBuffbyType(BuffType::DoubleCrit); };
    features.openEggDialog = [] { RouterManager::Get().OpenEggDialog(); };
    // The first-run tutorial: whether it should still run, the step on screen (-1 when none), the next step.
    features.shouldTutorial = [] { return TutorialNewManager::ShouldTutorial(); };
    features.tutorialStep = []() -> int32_t {
        TutorialNewManager* m = TutorialNewManager::instance;
        return m && m->isInTutorial ? m->index : -1;
    };
    features.tutorialNext = [] {
        if (TutorialNewManager* m = TutorialNewManager::instance) m->Next();
    };
    BoardLinks::Install(features);
}
