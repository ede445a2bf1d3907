#include "game/main/LaunchPage.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/Nexo.h"
#include "game/services/StatisticManager.h"
#include "game/services/notifications/Notification.h"
#include "game/shell/SoundManager.h"
#include "game/services/VelaAdManager.h"

namespace {
constexpr const char* kMusic = "Audio/music";
}

void LaunchProgress::SetProgress(float p) {
    if (!(p >= 0.0f && p <= 1.0f)) return;
    for (auto* h : {&progressFg, &mask})
        if (eng::Node* n = h->Get()) n->SetSize({maxLength * p, n->size().y});
}

void LaunchProgress::SetCurrent(int32_t current) {
    if (current < 0 || max <= 0) return;
    const float ratio = static_cast<float>(current) / static_cast<float>(max);
    SetProgress(ratio < 1.0f ? ratio : 1.0f);
}

void LaunchProgress::StartProgress(std::function<void()> onProgressEnd) {
    if (routine_ != 0) StopRoutine(routine_);
    routine_ = StartRoutine(Run(std::move(onProgressEnd)));
}

eng::Routine LaunchProgress::Run(std::function<void()> onProgressEnd) {
    // The first step shows at once; then one every kStepSeconds.
    progress_ = 0;
    for (;;) {
        progress_ += eng::Random::Range(kStepMin, kStepMax);
        SetProgress(progress_ < 1.0f ? progress_ : 1.0f);
        if (progress_ >= 1.0f) break;
        co_await eng::WaitSeconds(kStepSeconds);
    }
    co_await eng::WaitSeconds(kStepSeconds);
    routine_ = 0;
    // The end action hides the screen this bar sits on, which would stop this very routine: run it
    // once the routine has returned.
    if (onProgressEnd) engine().AtEndOfFrame(std::move(onProgressEnd));
}

// Read without storing the default: until the player accepts, nothing about the question is stored.
bool LaunchPage::isAccepted() {
    return PersistenDataHelper::HasKey(kAcceptedKey) && PersistenDataHelper::ReadBool(kAcceptedKey, false);
}

void LaunchPage::Awake() {
    node()->SetActive(true);
    // Nothing is kept of a player who has not agreed yet: the records of this start wait for the answer.
    if (!isAccepted()) NEXO::Instance().Usage().HoldUntilConsent();
}

void LaunchPage::ShowQuestion(bool show) {
    if (privacyText) privacyText->SetActive(show);
    if (playButton) playButton->SetActive(show);
    if (launchProgress) launchProgress->node()->SetActive(!show);
}

void LaunchPage::Start() {
    if (panel) panel->SetActive(true);
    // The leave reminders are over once the game is open again; the daily sign-in one stays.
    Notification::ClearNotification();
    eng::Audio().StopMusic();
    if (SoundManager* sm = SoundManager::instance) sm->isPaused = true;
    if (isAccepted()) {
        // The bar starts at once, so the first frame already shows the whole launch page.
        ShowQuestion(false);
        BeginProgress();
    } else {
        ShowQuestion(true);
    }
}

void LaunchPage::BeginProgress() {
    eng::Handle<LaunchPage> self(this);
    if (LaunchProgress* bar = launchProgress.Get()) {
        bar->StartProgress([self]() {
            if (LaunchPage* p = self.Get()) p->OnProgressEnd();
        });
    } else {
        OnProgressEnd();
    }
}

void LaunchPage::OnAcceptClicked() {
    PersistenDataHelper::SetInt(kAcceptedKey, 1);
    ShowQuestion(false);
    BeginProgress();
    NEXO::Instance().Usage().ReleaseHeld();
    StatisticManager::Record("Marivane_GDPR_Dialog_Accept");
}

void LaunchPage::OnDeclineClicked() {
    // The first decline says what it means; the player may still accept, or decline again to leave.
    if (!declineWarned_) {
        declineWarned_ = true;
        if (eng::Text* t = questionText.Get()) t->SetText(kDeclineWarning);
        return;
    }
    // The decline is the one record kept; what comes after it until the game ends is held and never written.
    NEXO::Instance().Usage().DropHeld();
    StatisticManager::Record("Marivane_GDPR_Dialog_Decline");
    NEXO::Instance().Usage().HoldUntilConsent();
    engine().RequestQuit();
}

void LaunchPage::OnProgressEnd() {
    if (panel) panel->SetActive(false);
    finished_ = true;
    SoundManager* sm = SoundManager::instance;
    if (sm) sm->isPaused = false;
    if (!sm || sm->isMusic) eng::Audio().PlayMusic(kMusic, true);
    if (VelaAdManager::Instance) VelaAdManager::Instance->showLaunchInterstitialAds();
    EventManager::Instance().DispatchEvent(EventDefine::LaunchPageFinish, this, nullptr);
}

void LaunchPage::Update(float) {
    // Nothing may play music behind the launch screen.
    if (panel && panel->activeInHierarchy())
        if (const eng::SilentAudioLog* log = eng::GetSilentAudioLog(); !log || log->musicPlaying) eng::Audio().StopMusic();
}
