#include "game/economy/DoubleIncome.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MTimeUtil.h"
#include "game/economy/BuffManager.h"
#include "game/economy/EconomyLinks.h"
#include "game/services/ABTestHelper.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/services/ServicesLinks.h"
#include "game/services/VelaAdManager.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"

namespace {
constexpr const char* kTag = "DoubleIncome";
const eng::Color kInk = eng::Color::Hex(0x1F3B57);

double Left(BuffManager::Buff b) {
    BuffManager* bm = BuffManager::Instance;
    return bm ? bm->RemainSeconds(b) : 0.0;
}

// Mask, panel with its header title, the boost's picture, a line of text, the time left, a close button.
eng::Node* BuildPanel(eng::Node& root, std::string_view title, std::string_view icon, std::string_view content,
                      BuffDialogBase* dialog) {
    ShellUi::Stretch(&root);
    ShellUi::Mask(&root, 0.6f);
    eng::UiImage* bg = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {580, 680}, {0, 0});
    eng::Node* p = bg->node();
    p->raycastTarget = true;
    ShellUi::Image(p, "Header", "Sprites/UI/panel_header", {420, 90}, {0, -300});
    ShellUi::Label(p, "Title", title, {340, 64}, {0, -300}, 38)->style.bold = true;
    ShellUi::Image(p, "Icon", icon, {170, 170}, {0, -150});
    eng::Text* c = ShellUi::Label(p, "Content", content, {500, 90}, {0, -10}, 28, eng::TextAlign::Center, kInk);
    c->style.wrap = true;
    ShellUi::Image(p, "TimeBg", "Sprites/UI/tip_bg", {300, 70}, {0, 80});
    eng::Text* t = ShellUi::Label(p, "TimeText", "", {280, 60}, {0, 80}, 36);
    t->SetText(MTimeUtil::FormatTime(0));
    t->style.bold = true;
    dialog->panel = p;
    dialog->timeText = t;
    return p;
}

eng::Button* CloseButton(eng::Node* panel) {
    return ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {72, 72}, {258, -308});
}

// A box boost's dialog: the time left (countdown) or a line about the boost (last time), OK and close.
template <typename T>
void BuildBoxDialog(eng::Node& root, std::string_view title, std::string_view icon, std::string_view content,
                    std::string_view lastTime) {
    auto* d = root.AddComponent<T>();
    eng::Node* p = BuildPanel(root, title, icon, content, d);
    p->AddComponent<BaseDialog>();
    d->countdownObject = d->timeText.Get()->node();
    d->lastTimeObject = ShellUi::Label(p, "LastTime", lastTime, {500, 70}, {0, 160}, 26, eng::TextAlign::Center, kInk)->node();
    eng::Handle<T> self(d);
    auto hide = [self] {
        if (T* x = self.Get()) x->Hide();
    };
    ShellUi::Button(p, "OkBtn", "Sprites/UI/button_green", {260, 90}, {0, 262}, "OK", 36)->onClick.AddListener(hide);
    CloseButton(p)->onClick.AddListener(hide);
}
}  // namespace

// ---------------------------------------------------------------------------------------------- shared

bool BuffDialogBase::IsShowing() const {
    const eng::Node* n = node();
    return n && n->activeInHierarchy();
}

void BuffDialogBase::ShowPanel() {
    node()->SetActive(true);
    node()->SetAsLastSibling();
}

void BuffDialogBase::HidePanel() { node()->SetActive(false); }

void BuffDialogBase::ShowMode(bool countdown) {
    shown_ = -1;
    ShowPanel();
    if (eng::Node* n = countdownObject.Get()) n->SetActive(countdown);
    if (eng::Node* n = lastTimeObject.Get()) n->SetActive(!countdown);
}

void BuffDialogBase::ShowTimeLeft(double secondsLeft) {
    const int64_t s = secondsLeft > 0 ? static_cast<int64_t>(secondsLeft) : 0;
    if (s == shown_) return;
    shown_ = s;
    if (eng::Text* t = timeText.Get()) t->SetText(MTimeUtil::FormatTime(s));
}

// ---------------------------------------------------------------------------------------- double income

void DoubleIncome::Awake() {
    if (!instance) instance = this;
}

void DoubleIncome::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DoubleIncome::Show() {
    UsageAnalytics::Record(UsageConst::Marivane_Homepage_Doublecoins_Click);
    UsageAnalytics::Record(UsageConst::Marivane_Doublecoinspop_Show);
    shown_ = -1;
    ShowPanel();
    Update(0);
}

void DoubleIncome::Hide() {
    UsageAnalytics::Record(UsageConst::Marivane_Doublecoinspop_Back_Click);
    HidePanel();
}

void DoubleIncome::Update(float) {
    const double left = Left(BuffManager::Buff::DoubleIncome);
    const bool over = left <= 0;
    if (eng::Node* n = give2Hours.Get(); n && n->activeSelf() != over) n->SetActive(over);
    if (eng::Node* n = give4Hours.Get(); n && n->activeSelf() == over) n->SetActive(!over);
    ShowTimeLeft(left);
}

void DoubleIncome::Grant() {
    if (BuffManager* bm = BuffManager::Instance) {
        const bool running = bm->RemainSeconds(BuffManager::Buff::DoubleIncome) > 0;
        bm->AddDoubleIncomeTime(running ? kMoreGrantSeconds : kFirstGrantSeconds);
        ++grants;
    } else {
        eng::Log::Error(kTag, "double income granted with no boost manager in the scene");
    }
    HidePanel();
}

void DoubleIncome::OnVideoAddTimeClick() {
    if (!EconomyLinks::Current().OpenAd()) {
        Grant();
        return;
    }
    UsageAnalytics::Record(UsageConst::Marivane_Doublecoinspop_DoubleAd_Click);
    VelaAdManager* ads = VelaAdManager::Instance;
    if (!ads) {
        ServicesLinks::Current().VideoNotReady();
        return;
    }
    eng::Handle<DoubleIncome> self(this);
    auto none = [](const std::string&) {};
    ads->ShowRewardedAD(none, none, none,
                        [self](const std::string&, const AdReward&) {
                            if (DoubleIncome* d = self.Get()) d->Grant();
                            else if (BuffManager* bm = BuffManager::Instance)
                                bm->AddDoubleIncomeTime(bm->HasDoubleIncomeBuff() ? kMoreGrantSeconds : kFirstGrantSeconds);
                        },
                        [](const std::string&, int32_t) {}, true);
}

void DoubleIncome::BuildTemplate(eng::Node& root) {
    auto* d = root.AddComponent<DoubleIncome>();
    eng::Node* p = BuildPanel(root, "Double Income", "Sprites/Buff/buff_double_income",
                              "Every fish earns twice the coins.", d);
    p->AddComponent<BaseDialog>();
    d->give2Hours = ShellUi::Label(p, "Give2Hours", "Watch a video for 2 hours of double income.", {500, 70},
                                   {0, 160}, 26, eng::TextAlign::Center, kInk)->node();
    d->give4Hours = ShellUi::Label(p, "Give4Hours", "Watch a video for 4 more hours.", {500, 70}, {0, 160}, 26,
                                   eng::TextAlign::Center, kInk)->node();
    d->give2Hours->GetComponent<eng::Text>()->style.wrap = true;
    d->give4Hours->SetActive(false);
    eng::Button* video = ShellUi::Button(p, "VideoBtn", "Sprites/UI/button_green", {300, 96}, {0, 262});
    ShellUi::Image(video->node(), "Icon", "Sprites/UI/video", {60, 60}, {-88, 0})->node()->raycastTarget = false;
    eng::Text* free = ShellUi::Label(video->node(), "Text", "Free", {170, 60}, {30, 0}, 36);
    free->style.bold = true;
    eng::Handle<DoubleIncome> self(d);
    video->onClick.AddListener([self] {
        if (DoubleIncome* x = self.Get()) x->OnVideoAddTimeClick();
    });
    CloseButton(p)->onClick.AddListener([self] {
        if (DoubleIncome* x = self.Get()) x->Hide();
    });
}

// ------------------------------------------------------------------------------------------- better box

void BetterBox::Awake() {
    if (!instance) instance = this;
}

void BetterBox::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BetterBox::Show(bool isCountdown) {
    ShowMode(isCountdown);
    Update(0);
}

void BetterBox::Hide() { HidePanel(); }

void BetterBox::Update(float) { ShowTimeLeft(Left(BuffManager::Buff::BetterBox)); }

void BetterBox::BuildTemplate(eng::Node& root) {
    BuildBoxDialog<BetterBox>(root, "Better Box", "Sprites/Box/chest_free", "Chests bring better fish for a while.",
                              "Better fish come out of the chests!");
}

// ------------------------------------------------------------------------------------ faster box (crazy)

void FasterBox::Awake() {
    if (!instance) instance = this;
}

void FasterBox::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FasterBox::Show(bool countdown, bool) {
    if (ABTestHelper::Instance().HasCrazyModeLimit() && !countdown && shownOnce) return;
    shownOnce = true;
    isCountdown = countdown;
    ShowMode(countdown);
    Update(0);
}

void FasterBox::Hide() {
    HidePanel();
    if (!isCountdown && RouterManager::instance) RouterManager::instance->ShowCrazyModeStart();
}

void FasterBox::Update(float) { ShowTimeLeft(Left(BuffManager::Buff::FasterBox)); }

void FasterBox::BuildTemplate(eng::Node& root) {
    BuildBoxDialog<FasterBox>(root, "Crazy Mode", "Sprites/Buff/buff_fast_box", "Chests come much faster for a while.",
                              "Chests come much faster!");
}
