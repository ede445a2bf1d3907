/*
 * Fills the current HouseSpawnerLinks in place with callbacks that forward the spawner's questions
 * and requests to the board, shell and economy. The router, notice and buff manager pointers are
 * read on every call, so each answer follows the live instance; without one, the tips and notices
 * do nothing and the box buff checks answer false.
 */
#include "game/board/BoardLinks.h"
#include "game/board/HouseSpawnerLinks.h"
#include "game/economy/BuffManager.h"
#include "game/economy/NewBuffManager.h"
#include "game/goals/TutorialNewManager.h"
#include "game/main/FeatureLinks.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/RouterManager.h"
#include "game/shell/SoundManager.h"

// The spawner's calls into the tutorial, the sound settings, the shop's tip and the notices.
void InstallHouseSpawnerLinks() {
    HouseSpawnerLinks& links = HouseSpawnerLinks::Current();
    // Whether the tutorial should still run, asked through BoardLinks; tutorialRunning below asks
    // whether it is on now.
    links.tutorialPending = [] { return BoardLinks::ShouldTutorial(); };
    links.playSound = &SoundManager::PlayBoardEffect;
    links.showNoSlotTip = [] {
        if (RouterManager::instance) RouterManager::instance->ShowNoSlotTip();
    };
    links.showNotice = [](std::string_view content, std::string_view title) {
        NoticeUI* notice = NoticeUI::instance;
        if (!notice) return;
        // Empty content takes its own notice, which gets only the title.
        if (content.empty()) notice->OpenNoContentNotice(title);
        else notice->OpenShortNotice(content, title);
    };
    links.showPictureNotice = [](std::string_view content, std::string_view title, std::string_view picture) {
        if (NoticeUI* notice = NoticeUI::instance) notice->OpenPictureNotice(content, title, picture);
    };

    links.tutorialRunning = [] { return TutorialNewManager::IsInTutorial(); };
    // The boosts and the permanent buffs the spawner asks about.
    links.hasFasterBoxBuff = [] { return BuffManager::Instance && BuffManager::Instance->HasFasterBoxBuff(); };
    links.hasBetterBoxBuff = [] { return BuffManager::Instance && BuffManager::Instance->HasBetterBoxBuff(); };
    links.mysteryBuff = [] { return NewBuffManager::Instance().GetBuffbyType(BuffType::Mystery); };
}
