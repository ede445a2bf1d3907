#include "game/board/BoardLinks.h"

#include <charconv>
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "game/board/CityManager.h"
#include "game/board/LevelProgress.h"
#include "game/core/PersistenDataHelper.h"

namespace {
BoardLinks::Handlers& Store() {
    static BoardLinks::Handlers h;
    return h;
}
}  // namespace

BoardLinks::Handlers& BoardLinks::Current() { return Store(); }

void BoardLinks::Install(const Handlers& in) {
    Handlers& h = Store();
    if (in.addCoins) h.addCoins = in.addCoins;
    if (in.coins) h.coins = in.coins;
    if (in.addXP) h.addXP = in.addXP;
    if (in.gridLevel) h.gridLevel = in.gridLevel;
    if (in.isDoubleCoin) h.isDoubleCoin = in.isDoubleCoin;
    if (in.critChance) h.critChance = in.critChance;
    if (in.getSuffix) h.getSuffix = in.getSuffix;
    if (in.shouldTutorial) h.shouldTutorial = in.shouldTutorial;
    if (in.tutorialStep) h.tutorialStep = in.tutorialStep;
    if (in.tutorialNext) h.tutorialNext = in.tutorialNext;
    if (in.markTutorialTarget) h.markTutorialTarget = in.markTutorialTarget;
    if (in.playSound) h.playSound = in.playSound;
    if (in.openEggDialog) h.openEggDialog = in.openEggDialog;
}

void BoardLinks::Reset() { Store() = Handlers{}; }

std::string BoardLinks::CoinsKey() { return CityManager::Instance().currentCityName() + "COINS"; }

int64_t BoardLinks::Coins() { return Store().coins ? Store().coins() : DefaultCoins(); }

int64_t BoardLinks::DefaultCoins() {
    return PersistenDataHelper::ReadInt64(CoinsKey(), 0, std::numeric_limits<int64_t>::max(), 0);
}

void BoardLinks::AddCoins(int64_t coins) {
    if (Store().addCoins) return Store().addCoins(coins);
    DefaultAddCoins(coins);
}

void BoardLinks::DefaultAddCoins(int64_t coins) {
    int64_t balance = DefaultCoins();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    if (coins > 0 && balance > kMax - coins) balance = kMax;
    else balance += coins;
    PersistenDataHelper::SetString(CoinsKey(), std::to_string(balance));
}

void BoardLinks::AddXP(int32_t exp) {
    if (Store().addXP) return Store().addXP(exp);
    DefaultAddXP(exp);
}

void BoardLinks::DefaultAddXP(int32_t exp) {
    if (LevelProgress* lp = LevelProgress::instance) lp->AddXP(exp);
    else CityManager::Instance().AddExp(exp);
}

int32_t BoardLinks::GetGridLevel() { return Store().gridLevel ? Store().gridLevel() : DefaultGridLevel(); }

int32_t BoardLinks::DefaultGridLevel() {
    if (LevelProgress* lp = LevelProgress::instance) return lp->GetGridLevel();
    return CityManager::Instance().currentCity().level;
}

bool BoardLinks::IsDoubleCoin() { return Store().isDoubleCoin ? Store().isDoubleCoin() : false; }
float BoardLinks::CritChance() { return Store().critChance ? Store().critChance() : 0.0f; }

std::string BoardLinks::GetSuffix(int64_t num) {
    return Store().getSuffix ? Store().getSuffix(num) : DefaultGetSuffix(num);
}

std::string BoardLinks::DefaultGetSuffix(int64_t num) { return std::to_string(num); }

bool BoardLinks::ShouldTutorial() { return Store().shouldTutorial ? Store().shouldTutorial() : false; }
int32_t BoardLinks::TutorialStep() { return Store().tutorialStep ? Store().tutorialStep() : -1; }
void BoardLinks::TutorialNext() {
    if (Store().tutorialNext) Store().tutorialNext();
}

void BoardLinks::MarkTutorialTarget(eng::Node* node, std::string_view id) {
    if (node && Store().markTutorialTarget) Store().markTutorialTarget(node, id);
}

void BoardLinks::PlaySound(std::string_view name) {
    if (Store().playSound) return Store().playSound(name);
    DefaultPlaySound(name);
}

void BoardLinks::DefaultPlaySound(std::string_view name) {
    eng::Audio().PlayEffect(std::string("Audio/") + std::string(name));
}

void BoardLinks::OpenEggDialog() {
    if (Store().openEggDialog) return Store().openEggDialog();
    DefaultOpenEggDialog();
}

void BoardLinks::DefaultOpenEggDialog() {
    eng::Log::Info("BoardLinks", "golden egg dialog is not available in this build");
}
