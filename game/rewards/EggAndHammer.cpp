#include "game/rewards/EggAndHammer.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/StringFormat.h"
#include "game/data/DataEnums.h"
#include "game/data/StaticDataManager.h"
#include "game/rewards/CommonRewardDialog.h"
#include "game/rewards/FindPart.h"
#include "game/rewards/RewardBuffs.h"
#include "game/services/ABTestHelper.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"

namespace {
constexpr const char* kTag = "GoldenEgg";
const eng::Color kInk = eng::Color::Hex(0x1F3B57);
constexpr int32_t kGoldenEggType = 4;

void PublishOpenGoldenGift(void* sender) {
    OpenGoldenGiftArg arg;
    arg.type = kGoldenEggType;
    EventManager::Instance().DispatchEvent(EventDefine::OpenGoldenGift, sender, &arg);
}

int64_t CoinPrize() { return SaturatingMul(CityManager::Instance().GetIncrease(), EggAndHammer::kCoinSeconds); }
}  // namespace

// Each result's text in the player's language (literal here, so the data checker sees every one has a row).
std::string EggAndHammer::ResultText(int32_t index) {
    switch (index) {
        case PIECE_INDEX: return StaticDataManager::TranslateTitle("Congratulations! You found {0} phone pieces!");
        case CRACY_INDEX: return StaticDataManager::TranslateTitle("Congratulations! You won the crazy mode!");
        case NOTHING_INDEX: return StaticDataManager::TranslateTitle("No phone piece this time. Tap below to try again!");
        case MYSTERY_INDEX: return StaticDataManager::TranslateTitle("Congratulations! You won a mystery box!");
        default: return StaticDataManager::TranslateTitle("Congratulations! You won {0}!");
    }
}
const std::array<const char*, 5> EggAndHammer::RESULT_IMG = {
    "Sprites/Reward/result_mobile", "Sprites/Reward/result_crazy", "Sprites/Reward/result_nothing",
    "Sprites/Reward/result_secret_gift", "Sprites/Reward/result_coin"};

void Fragment::OnClick() { eng::Log::Info(kTag, "fragment tapped"); }

// ---- the egg page ----------------------------------------------------------------------------------

void EggAndHammer0::TakePositions() {
    if (positionsTaken_) return;
    positionsTaken_ = true;
    for (size_t i = 0; i < Eggs.size(); ++i)
        if (eng::Node* e = Eggs[i].Get()) EggsPositions[i] = e->anchoredPosition;
    if (eng::Node* h = Hammer.Get()) HammerPosition = h->anchoredPosition;
}

void EggAndHammer0::Start() { TakePositions(); }

void EggAndHammer0::OnEnable() {
    TakePositions();
    idle_ = true;
    hoverTimer_ = 0;
}

void EggAndHammer0::Update(float dt) {
    if (!idle_) return;
    hoverTimer_ += dt;
    if (hoverTimer_ < kHoverEvery) return;
    hoverTimer_ = 0;
    HoverToNextEgg();
}

void EggAndHammer0::HoverToNextEgg() {
    eng::Node* h = Hammer.Get();
    if (!h) return;
    if (eng::Animator* a = HammerAnimator.Get()) a->SetBool("isShake", false);
    hover_.Kill();
    index = eng::Random::Range(0, 3);
    const eng::Vec2 to = EggsPositions[static_cast<size_t>(index)] + eng::Vec2{80, -80};
    eng::Handle<eng::Animator> anim = HammerAnimator;
    hover_ = eng::Tweens().LocalMove(h, to, 0.5f).OnComplete([anim] {
        if (eng::Animator* a = anim.Get()) a->SetBool("isShake", true);
    });
}

void EggAndHammer0::StopIdle() {
    idle_ = false;
    hover_.Kill();
    if (eng::Animator* a = HammerAnimator.Get()) a->SetBool("isShake", false);
}

void EggAndHammer0::ResetUI() {
    StopIdle();
    if (eng::Node* p = Page1.Get()) p->SetActive(true);
    if (eng::Node* p = Page2.Get()) p->SetActive(false);
    for (size_t i = 0; i < Eggs.size(); ++i)
        if (eng::Node* e = Eggs[i].Get()) {
            e->SetActive(true);
            e->anchoredPosition = EggsPositions[i];
            e->localScale = {1, 1};
        }
    if (eng::Node* h = Hammer.Get()) {
        h->SetActive(true);
        h->anchoredPosition = HammerPosition;
        h->rotation = 0;
    }
}

void EggAndHammer0::Open() {
    node()->SetAsLastSibling();
    node()->SetActive(true);
}

bool EggAndHammer0::IsOpen() const { return node()->activeSelf(); }

void EggAndHammer0::Close() {
    StopIdle();
    node()->SetActive(false);
}

void EggAndHammer0::OnClose() {
    Close();
    ResetUI();
}

void EggAndHammer0::OnCancel() {
    if (ABTestHelper::Instance().GetGoldenEggExpGroup() == 3) PublishOpenGoldenGift(this);
    Close();
    ResetUI();
    StatisticManager::Record(UsageConst::goldenegg_popup_exit);
}

// ---- smashing and the result -----------------------------------------------------------------------

void EggAndHammer::Awake() {
    if (!instance) instance = this;
}

void EggAndHammer::OnDestroy() {
    smash_.Kill();
    if (instance == this) instance = nullptr;
}

void EggAndHammer::ResetUI() {
    EggAndHammer0::ResetUI();
    smash_.Kill();
    if (eng::Button* b = HammerBtn.Get()) b->SetInteractable(true);
    if (eng::Node* n = DescText.Get()) n->SetActive(true);
    for (eng::Node* n : {DescText2.Get(), TopBar.Get(), EggShell.Get(), Ribbon.Get(), Result.Get()})
        if (n) n->SetActive(false);
    for (eng::Button* b : {ConfirmBtn1.Get(), ConfirmBtn2.Get()})
        if (b) b->node()->SetActive(false);
    egg.Reset();
    resultIndex = -1;
}

int32_t EggAndHammer::DrawStandInResult() {
    static constexpr int32_t kStandIns[3] = {CRACY_INDEX, MYSTERY_INDEX, COIN_INDEX};
    return kStandIns[eng::Random::Range(0, 3)];
}

bool EggAndHammer::PayResult(int32_t index) {
    switch (index) {
        case CRACY_INDEX:
            RewardBuffs::AddFasterBoxTime(kBoostSeconds);
            return true;
        case MYSTERY_INDEX:
            return CommonRewardDialog::Reward(static_cast<int32_t>(ItemID::mysteryBox), 1);
        case COIN_INDEX:
            BoardLinks::AddCoins(CoinPrize());
            return true;
        default:
            return false;  // fragments and "nothing" are the backend's to count
    }
}

void EggAndHammer::OnHammerClicked() {
    if (egg || resultIndex >= 0) return;
    if (eng::Button* b = HammerBtn.Get()) b->SetInteractable(false);
    eng::Node* chosen = Eggs[static_cast<size_t>(index)].Get();
    // The golden egg leaves the board before anything else.
    PublishOpenGoldenGift(this);
    resultIndex = rewards ? rewards->reward : DrawStandInResult();
    if (resultIndex < 0 || resultIndex > COIN_INDEX) {
        eng::Log::Warn(kTag, "the prize record names result " + std::to_string(resultIndex) + "; a stand-in is drawn");
        resultIndex = DrawStandInResult();
    }
    paid = false;
    StopIdle();
    if (eng::Node* n = DescText.Get()) n->SetActive(false);
    for (size_t i = 0; i < Eggs.size(); ++i)
        if (eng::Node* e = Eggs[i].Get(); e && e != chosen) e->SetActive(false);
    egg = chosen;

    eng::TweenManager& tw = eng::Tweens();
    eng::Node* h = Hammer.Get();
    eng::Node* target = EggTarget.Get();
    const eng::Vec2 at = target ? target->anchoredPosition : eng::Vec2{};
    smash_ = tw.MakeSequence();
    if (h) {
        smash_.Append(tw.LocalMove(h, at + eng::Vec2{100, -80}, 0.5f));
        smash_.Join(tw.Rotate(h, -18.0f, 0.4f));
    }
    if (chosen) {
        smash_.Join(tw.LocalMove(chosen, at, 0.5f));
        smash_.Join(tw.Scale(chosen, 1.3f, 0.5f));
    }
    if (h) smash_.Append(tw.Rotate(h, 18.0f, 0.4f));
    eng::Handle<EggAndHammer> self(this);
    smash_.OnComplete([self] {
        if (EggAndHammer* d = self.Get()) d->ShowResult();
    });
    StatisticManager::Record(UsageConst::goldenegg_popup_click);
}

void EggAndHammer::ShowResult() {
    if (resultIndex < 0 || paid) return;
    paid = true;
    const int32_t count = PersistenDataHelper::ReadInt(kDrawCountKey, 0, INT32_MAX, 0);
    PersistenDataHelper::SetInt(kDrawCountKey, count < INT32_MAX ? count + 1 : count);
    UsageMap params;
    params["times"] = count + 1;
    params["p30total"] = PersistenDataHelper::ReadFloat(kPieceKey, 0, 1e9f, 0);
    params["sushimaxlevel"] = CityManager::Instance().currentCity().discoverRebuild;
    UsageAnalytics::Record(UsageConst::Fragment_Turnable_Finish, params);
    StatisticManager::Record(UsageConst::goldenegg_reward_show);
    StopIdle();
    if (eng::Node* e = egg.Get()) e->SetActive(false);
    if (eng::Node* h = Hammer.Get()) h->SetActive(false);

    const size_t i = static_cast<size_t>(resultIndex);
    std::string text = ResultText(resultIndex);
    if (resultIndex == PIECE_INDEX) text = StringFormat(text, rewards ? rewards->value : 0.0f);
    if (resultIndex == COIN_INDEX) text = StringFormat(text, BoardLinks::GetSuffix(CoinPrize()));
    PayResult(resultIndex);
    if (eng::Node* n = DescText2.Get()) {
        if (auto* t = n->GetComponent<eng::Text>()) t->SetText(text);
        n->SetActive(true);
    }
    const bool useNow = resultIndex != NOTHING_INDEX;
    if (eng::Button* b = ConfirmBtn1.Get()) b->node()->SetActive(useNow);
    if (eng::Button* b = ConfirmBtn2.Get()) b->node()->SetActive(!useNow);
    if (eng::Text* t = confirmText.Get()) t->SetText(StaticDataManager::TranslateTitle(resultIndex == COIN_INDEX ? "Got it" : "Use now"));
    if (eng::Node* p = Page2.Get()) p->SetActive(true);
    for (eng::Node* n : {TopBar.Get(), EggShell.Get(), Ribbon.Get(), Result.Get()})
        if (n) n->SetActive(true);
    if (eng::Node* r = Result.Get())
        if (auto* img = r->GetComponent<eng::UiImage>()) img->SetSpritePath(RESULT_IMG[i]);
    int k = 0;
    for (eng::Node* n : {Ribbon.Get(), Result.Get()}) {
        if (!n) continue;
        n->localScale = {0.1f, 0.1f};
        grow_[k].Kill();
        grow_[k++] = eng::Tweens().Scale(n, 1.0f, 0.2f).SetDelay(0.2f).SetEase(eng::Ease::InQuad);
    }
}

void EggAndHammer::OnConfirmClicked() { OnClose(); }

void EggAndHammer::OnPhoneClicked() {
    Close();
    ResetUI();
    rewards.reset();
}

// ---- the screen ------------------------------------------------------------------------------------

void EggAndHammer::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);

    eng::Node* page1 = ShellUi::Child(&root, "Page1", {0, 0});
    ShellUi::Stretch(page1);
    eng::Node* panel = ShellUi::Image(page1, "Panel", "Sprites/UI/panel", {660, 760})->node();
    panel->raycastTarget = true;
    eng::Text* title = ShellUi::Label(panel, "Title", "Golden Egg", {520, 70}, {0, -320}, 46);
    title->style.bold = true;
    title->color = kInk;
    eng::Text* desc = ShellUi::Label(panel, "DescText", "Tap the hammer to smash the egg under it!", {560, 80}, {0, -240}, 30);
    desc->color = kInk;
    std::array<eng::Handle<eng::Node>, 3> eggs;
    for (int i = 0; i < 3; ++i)
        eggs[static_cast<size_t>(i)] =
            ShellUi::Image(panel, "Egg" + std::to_string(i), "Sprites/UI/golden_egg", {150, 188}, {(i - 1) * 190.0f, 80})->node();
    eng::Node* target = ShellUi::Child(panel, "EggTarget", {10, 10}, {0, 20});
    target->blocksInput = false;
    eng::Button* hammer = ShellUi::Button(panel, "Hammer", "Sprites/UI/hammer", {150, 150}, {280, -60});
    auto* anim = hammer->node()->AddComponent<eng::Animator>();
    anim->AddBool("isShake", eng::AnimPresets::Shake(12, 0.3f, 100));
    eng::Button* close = ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {});
    close->node()->anchorMin = close->node()->anchorMax = {1, 0};
    close->node()->anchoredPosition = {-26, 26};

    eng::Node* page2 = ShellUi::Child(&root, "Page2", {0, 0});
    ShellUi::Stretch(page2);
    eng::Node* top = ShellUi::Child(page2, "TopBar", {560, 140}, {0, -130});
    for (int i = 0; i < 3; ++i)
        ShellUi::Image(top, "Star" + std::to_string(i), "Sprites/UI/star", {i == 1 ? 110.0f : 80.0f, i == 1 ? 110.0f : 80.0f},
                       {(i - 1) * 130.0f, i == 1 ? -20.0f : 10.0f});
    eng::Node* light = ShellUi::Image(page2, "Shell", "Sprites/UI/egg_shell", {260, 170}, {0, 110})->node();
    light->blocksInput = false;
    eng::Node* ribbon = ShellUi::Image(page2, "Ribbon", "Sprites/UI/ribbon", {600, 128}, {0, -235})->node();
    eng::Text* congrats = ShellUi::Label(ribbon, "Text", "Congratulations!", {440, 70}, {0, -6}, 38);
    congrats->style.bold = true;
    ShellUi::Image(page2, "Result", "", {220, 220}, {0, -10})->preserveAspect = true;
    eng::Text* desc2 = ShellUi::Label(page2, "DescText2", "", {580, 110}, {0, 230}, 30);
    desc2->style.bold = true;
    desc2->color = kInk;
    eng::Button* c1 = ShellUi::Button(page2, "ConfirmBtn1", "Sprites/UI/button_green", {300, 100}, {0, 320}, "Use now", 36);
    (void)c1;
    ShellUi::Button(page2, "ConfirmBtn2", "Sprites/UI/button_yellow", {300, 100}, {0, 320}, "OK", 36);

    auto* d = root.AddComponent<EggAndHammer>();
    d->Page1 = page1;
    d->Page2 = page2;
    d->Hammer = hammer->node();
    d->HammerAnimator = anim;
    d->HammerBtn = hammer;
    d->Eggs = eggs;
    d->EggTarget = target;
    d->DescText = desc->node();
    d->DescText2 = desc2->node();
    d->Ribbon = ribbon;
    d->EggShell = light;
    d->TopBar = top;
    d->Result = root.Find("Page2/Result");
    d->ConfirmBtn1 = c1;
    d->ConfirmBtn2 = rewardsui::Find<eng::Button>(&root, "Page2/ConfirmBtn2");
    d->confirmText = rewardsui::Find<eng::Text>(&root, "Page2/ConfirmBtn1/Text");
    hammer->onClick.AddListener([d] { d->OnHammerClicked(); });
    close->onClick.AddListener([d] { d->OnCancel(); });
    c1->onClick.AddListener([d] { d->OnConfirmClicked(); });
    if (eng::Button* c2 = d->ConfirmBtn2.Get()) c2->onClick.AddListener([d] { d->OnPhoneClicked(); });
    page2->SetActive(false);
    root.SetActive(false);
}
