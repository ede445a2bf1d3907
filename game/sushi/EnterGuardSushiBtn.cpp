#include "game/sushi/EnterGuardSushiBtn.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CountDownTimer.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/shell/DynLocaliztion.h"
#include "game/shell/ShellUi.h"
#include "game/sushi/EnterGuardSushiDialog.h"
#include "game/sushi/EnterGuardUnlockManager.h"
#include "game/sushi/GuardSushi.h"

void EnterGuardSushiBtn::Awake() {
    if (EnterGuardUnlockManager* m = EnterGuardUnlockManager::Instance) m->btn_enterGuards.emplace_back(this);
}

void EnterGuardSushiBtn::OnDestroy() {
    if (EnterGuardUnlockManager* m = EnterGuardUnlockManager::Instance) {
        auto& list = m->btn_enterGuards;
        for (auto it = list.begin(); it != list.end();)
            it = (!*it || it->Get() == this) ? list.erase(it) : it + 1;
    }
}

void EnterGuardSushiBtn::Start() {
    if (!EnterGuardUnlockManager::IsUnlockedNow()) {
        node()->SetActive(false);
        return;
    }
    if (!recordedShow_) {
        recordedShow_ = true;
        UsageAnalytics::Record(UsageConst::sushi_defence_homepageshow);
    }
    RefreshCoolDown();
}

void EnterGuardSushiBtn::ShowForUnlock() {
    node()->localScale = {0, 0};
    node()->SetActive(true);
    if (!recordedShow_) {
        recordedShow_ = true;
        UsageAnalytics::Record(UsageConst::sushi_defence_homepageshow);
    }
}

void EnterGuardSushiBtn::Update(float dt) {
    // The switch can be turned off for a run (the A/B debug dialog): the entry then leaves no trace.
    sinceCheck_ += dt;
    if (sinceCheck_ >= kCheckEvery) {
        sinceCheck_ = 0;
        if (!EnterGuardUnlockManager::IsUnlockedNow()) {
            node()->SetActive(false);
            return;
        }
    }
    RefreshCoolDown();
}

void EnterGuardSushiBtn::RefreshCoolDown() {
    const double left = EnterGuardUnlockManager::CoolDownLeft();
    const int64_t whole = left > 0 ? static_cast<int64_t>(std::ceil(left)) : 0;
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    const bool ticking = whole > 0;
    if (img_tickBg) img_tickBg->SetActive(ticking);
    if (img_title) img_title->SetActive(!ticking);
    if (ticking && text_coolDown) text_coolDown->SetText(EnterGuardUnlockManager::CoolDownTimer().formatStr());
}

void EnterGuardSushiBtn::OnClick() {
    UsageAnalytics::Record(UsageConst::GuardShusi_icon_click);
    if (EnterGuardUnlockManager::CoolDownLeft() <= 0) {
        GuardSushi::EnterGuardSushiGame();
    } else if (EnterGuardSushiDialog* dialog = EnterGuardSushiDialog::Instance()) {
        dialog->Show();
    }
}

void EnterGuardSushiBtn::ReSetGuardSushiCoolDown() {
    EnterGuardUnlockManager::CoolDownTimer().reset(EnterGuardUnlockManager::GuardSushiCoolDown);
    shownSeconds_ = -1;
}

void EnterGuardSushiBtn::FinishGuardSushiCoolDown() {
    EnterGuardUnlockManager::CoolDownTimer().reset(0);
    shownSeconds_ = -1;
}

void EnterGuardSushiBtn::OnCoolDownRestarted() {
    shownSeconds_ = -1;
    if (redDotFollowCoolDown) redDotFollowCoolDown();
}

EnterGuardSushiBtn* EnterGuardSushiBtn::Build(eng::Node* canvas) {
    eng::Node* root = canvas->CreateChild(kNodeName);
    // At the right end of the boost strip, above the quick-buy button and clear of it, of the boosts
    // and of the tanks however many are open.
    root->anchorMin = root->anchorMax = {1, 1};
    root->sizeDelta = {kSize, kSize};
    root->anchoredPosition = {-64, -282};
    root->raycastTarget = true;
    root->AddComponent<eng::UiImage>()->SetSpritePath("Sprites/Sushi/entry");
    eng::Node* titleBg = ShellUi::Image(root, "TitleBg", "Sprites/UI/tip_bg", {112, 32}, {0, 54})->node();
    eng::Text* title = ShellUi::Label(titleBg, "Title", "Sushi", {106, 28}, {0, 0}, 20);
    title->style.bold = true;
    eng::Node* tick = ShellUi::Image(root, "TickBg", "Sprites/UI/tip_bg", {112, 32}, {0, 54})->node();
    eng::Text* cool = ShellUi::Label(tick, "CoolDown", "", {106, 28}, {0, 0}, 22);
    cool->color = eng::Color::Hex(0xFFE08A);
    cool->style.bold = true;
    tick->SetActive(false);

    auto* btn = root->AddComponent<EnterGuardSushiBtn>();
    btn->img_tickBg = tick;
    btn->text_coolDown = cool;
    btn->img_title = titleBg;
    auto* button = root->AddComponent<eng::Button>();
    button->pressScale = 0.95f;
    btn->btn_enterGuardSushi = button;
    eng::Handle<EnterGuardSushiBtn> self(btn);
    button->onClick.AddListener([self] {
        if (EnterGuardSushiBtn* b = self.Get()) b->OnClick();
    });
    return btn;
}
