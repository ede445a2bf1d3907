#include "game/sushi/EnterGuardSushiDialog.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CountDownTimer.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/services/ServicesLinks.h"
#include "game/services/VelaAdManager.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"
#include "game/sushi/EnterGuardSushiBtn.h"
#include "game/sushi/EnterGuardUnlockManager.h"
#include "game/sushi/GuardSushi.h"

namespace {
constexpr const char* kTag = "GuardSushi";
}

void EnterGuardSushiDialog::Show() {
    shownSeconds_ = -1;
    waitingForVideo_ = false;
    Refresh();
    SingletonDialog::Show();
    node()->SetAsLastSibling();
    UsageAnalytics::Record(UsageConst::GuardShusi_gameready_show);
}

void EnterGuardSushiDialog::Update(float) { Refresh(); }

void EnterGuardSushiDialog::Refresh() {
    const double left = EnterGuardUnlockManager::CoolDownLeft();
    const int64_t whole = left > 0 ? static_cast<int64_t>(std::ceil(left)) : 0;
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    const bool ticking = whole > 0;
    if (text_coolDown) {
        text_coolDown->node()->SetActive(ticking);
        if (ticking) text_coolDown->SetText(EnterGuardUnlockManager::CoolDownTimer().formatStr());
    }
    if (img_video) img_video->SetActive(ticking);
    if (text_ready) text_ready->SetActive(ticking);
    if (text_play) text_play->SetActive(!ticking);
}

void EnterGuardSushiDialog::OnClickVideo() {
    if (!IsShown() || waitingForVideo_) return;
    if (EnterGuardUnlockManager::CoolDownLeft() <= 0) {
        UsageAnalytics::Record(UsageConst::GuardShusi_gameready_click);
        Hide();
        GuardSushi::EnterGuardSushiGame();
        return;
    }
    UsageAnalytics::Record(UsageConst::GuardShusi_gameready_ad);
    VelaAdManager* ads = VelaAdManager::Instance;
    if (!ads) {
        eng::Log::Warn(kTag, "no ad manager for the ready dialog's video");
        ServicesLinks::Current().VideoNotReady();
        return;
    }
    waitingForVideo_ = true;
    eng::Handle<EnterGuardSushiDialog> self(this);
    // The reward ends the cool-down and starts the game; a video that cannot play brings up the
    // not-ready notice through the ad manager and leaves the cool-down as it was.
    ads->ShowRewardedAD([](const std::string&) {}, [](const std::string&) {},
                        [self](const std::string&) {
                            if (EnterGuardSushiDialog* d = self.Get()) d->waitingForVideo_ = false;
                        },
                        [self](const std::string&, const AdReward&) {
                            if (EnterGuardSushiDialog* d = self.Get()) d->EnterGuardSushi();
                        },
                        [self](const std::string&, int32_t) {
                            if (EnterGuardSushiDialog* d = self.Get()) d->waitingForVideo_ = false;
                        },
                        true);
}

void EnterGuardSushiDialog::EnterGuardSushi() {
    ++rewards_;
    waitingForVideo_ = false;
    if (EnterGuardUnlockManager* m = EnterGuardUnlockManager::Instance) {
        for (auto& b : m->btn_enterGuards)
            if (EnterGuardSushiBtn* btn = b.Get()) btn->FinishGuardSushiCoolDown();
    }
    EnterGuardUnlockManager::CoolDownTimer().reset(0);
    Hide();
    GuardSushi::EnterGuardSushiGame();
}

void EnterGuardSushiDialog::OnClickClose() { Hide(); }

void EnterGuardSushiDialog::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    root.AddComponent<MaskFadeIn>()->setUpdate = true;
    ShellUi::Mask(&root, 0.7f);
    eng::Node* box = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {580, 640}, {0, 0})->node();
    const eng::Color dark = eng::Color::Hex(0x1F3B57);
    eng::Text* title = ShellUi::Label(box, "Title", "Sushi Defence", {480, 70}, {0, -250}, 44, eng::TextAlign::Center, dark);
    title->style.bold = true;
    ShellUi::Image(box, "Icon", "Sprites/UI/sushi", {150, 150}, {0, -120});
    eng::Node* ready = ShellUi::Label(box, "Ready", "The chefs are resting. Next game in", {540, 80}, {0, 0}, 26,
                                      eng::TextAlign::Center, dark)->node();
    eng::Text* cool = ShellUi::Label(box, "CoolDown", "", {300, 70}, {0, 70}, 48, eng::TextAlign::Center, dark);
    cool->style.bold = true;
    eng::Button* video = ShellUi::Button(box, "VideoBtn", "Sprites/UI/button_green", {340, 100}, {0, 200});
    // Video icon and "Play now" while the cool-down runs, "Play" once it is over.
    eng::Node* look = ShellUi::Child(video->node(), "VideoLook", {340, 100}, {0, 0});
    ShellUi::Image(look, "Icon", "Sprites/UI/video", {60, 60}, {-110, 0});
    eng::Text* now = ShellUi::Label(look, "Text", "Play now", {220, 60}, {30, 0}, 34);
    now->style.bold = true;
    eng::Text* play = ShellUi::Label(video->node(), "Play", "Play", {300, 60}, {0, 0}, 36);
    play->style.bold = true;
    eng::Button* close = ShellUi::Button(box, "CloseBtn", "Sprites/UI/button_close", {72, 72}, {250, -280});

    auto* dialog = root.AddComponent<EnterGuardSushiDialog>();
    root.AddComponent<BaseDialog>();
    dialog->text_coolDown = cool;
    dialog->btn_video = video->node();
    dialog->btn_close = close->node();
    dialog->img_video = look;
    dialog->text_ready = ready;
    dialog->text_play = play->node();
    eng::Handle<EnterGuardSushiDialog> self(dialog);
    video->onClick.AddListener([self] {
        if (auto* d = self.Get()) d->OnClickVideo();
    });
    close->onClick.AddListener([self] {
        if (auto* d = self.Get()) d->OnClickClose();
    });
}
