#include "game/economy/AutoMerge.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardHouses.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/DragHandler.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeHouse.h"
#include "game/board/MergeManager.h"
#include "game/core/CountDownTimer.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/economy/BuffManager.h"
#include "game/economy/DialogParts.h"
#include "game/economy/EconomyLinks.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/services/ServicesLinks.h"
#include "game/services/VelaAdManager.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ShellUi.h"

namespace {
constexpr const char* kTag = "AutoMerge";
const eng::Color kInk = eng::Color::Hex(0x1F3B57);

int32_t DiscoverRebuild() { return CityManager::Instance().currentCity().discoverRebuild; }
}  // namespace

CountDownTimer& AutoMerge::freeMergeCountDownTimer() {
    // Created finished: the first free start needs no wait.
    CountDownTimer& t = CountDownTimerManager::Instance().GetCountDownTimer(RegisterTimer::FreeMergeCooldown, 0);
    const double longest = mergeRewardFree + mergeFreeCooldown;
    if (t.seconds() > longest) t.reset(longest);
    return t;
}

void AutoMerge::Awake() {
    if (!instance) instance = this;
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &AutoMerge::OnCityChange);
    subscribed_ = true;
}

void AutoMerge::OnEnable() { isEnableAutoMerge = true; }

void AutoMerge::OnDestroy() {
    if (subscribed_) {
        EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &AutoMerge::OnCityChange);
        subscribed_ = false;
    }
    if (instance == this) instance = nullptr;
}

void AutoMerge::Update(float dt) {
    autoMergeTimer += dt;
    autoMergeBubbleTimer += dt;
    if (IsDialogShowing()) RefreshFreeButton();
    if (autoMergeTimer <= kAttemptSeconds) return;
    BuffManager* bm = BuffManager::Instance;
    if (bm && bm->HasAutoMergeBuff() && !EconomyLinks::Current().MysteryShown()) {
        // While the tutorial runs, a house is held or a house is flying, the attempt waits for the next frame.
        if (EconomyLinks::Current().ShouldTutorial() || EconomyLinks::Current().TutorialRunning()) return;
        if (DragHandler::itemBeingDragged) return;
        if (MergeManager* mm = MergeManager::instance; mm && mm->IsHouseSwapingOrMoving()) return;
        TryMerge();
    }
    autoMergeTimer = 0;
}

bool AutoMerge::TryMerge() {
    MergeManager* mm = MergeManager::instance;
    if (!mm) return false;
    BoardHouses::CheckGridState();
    CityManager& city = CityManager::Instance();
    const std::array<int32_t, 2> pair = city.FindSameTwoBuildingIndex();
    const int32_t a = pair[0], b = pair[1];
    if (b == -1) return false;
    ItemSlot* slotA = mm->GetSlot(a);
    ItemSlot* slotB = mm->GetSlot(b);
    if (!slotA || !slotB || slotA->IsMoving() || slotB->IsMoving()) return false;
    MergeHouse* target = slotA->item();
    MergeHouse* other = slotB->item();
    if (!target || !other || target->node()->destroyed() || other->node()->destroyed()) return false;
    if (!target->LevelUp()) return false;
    const int32_t level = target->buildingLevel();
    BoardLinks::PlaySound("prize");
    UsageAnalytics::Record(UsageConst::Marivane_Homepage_Merge_Click, level);
    BoardLinks::AddXP(level - 1);
    city.SetBuilding(b, nullptr);
    eng::Tweens().Kill(other->node());
    engine().Destroy(other->node());
    const bool discovered = city.BuildingLevelUp(target->staticData(), level);
    city.Merge(level);
    MergeHouseArg args;
    args.house = target;
    args.isDiscoverRebuild = discovered;
    EventManager::Instance().DispatchEvent(EventDefine::MergeHouse, nullptr, &args);
    ++merges;
    BoardHouses::CheckGridState();
    return true;
}

bool AutoMerge::IsDialogShowing() const {
    eng::Node* d = autoMergeDialog.Get();
    return d && d->activeInHierarchy();
}

void AutoMerge::RefreshFreeButton() {
    CountDownTimer& t = freeMergeCountDownTimer();
    const bool ready = t.isFinish();
    const int64_t left = ready ? -1 : static_cast<int64_t>(std::ceil(t.seconds()));
    if (left == shownCooldown_) return;
    shownCooldown_ = left;
    if (eng::Button* b = btn_autoMergeFree.Get()) b->SetInteractable(ready);
    if (eng::Text* text = text_freeMergeCooldown.Get()) text->SetText(ready ? "Free" : t.formatStr());
}

void AutoMerge::OnButtonClick() {
    UsageAnalytics::Record(UsageConst::Marivane_AutoMerge_Icon_Click);
    ShowDialog();
}

void AutoMerge::OnBubbleClick() {
    UsageAnalytics::Record(UsageConst::Marivane_AutoMerge_Bubble_Click);
    ShowDialog();
}

void AutoMerge::ShowDialog() {
    UsageAnalytics::Record(UsageConst::Marivane_AutoMerge_Dialog_Show, DiscoverRebuild());
    if (eng::Node* d = autoMergeDialog.Get()) {
        d->SetActive(true);
        d->SetAsLastSibling();
    }
    shownCooldown_ = -2;
    RefreshFreeButton();
    CancelBubble();
}

void AutoMerge::CloseDialog() {
    if (eng::Node* d = autoMergeDialog.Get()) d->SetActive(false);
}

void AutoMerge::CancelBubble() {
    eng::Node* bubble = autoMergeBubble.Get();
    if (!bubble || !bubble->activeSelf()) return;
    StopAllRoutines();
    bubble->SetActive(false);
}

eng::Routine AutoMerge::ShowBubble() {
    if (eng::Node* bubble = autoMergeBubble.Get()) bubble->SetActive(true);
    co_await eng::WaitSeconds(5);
    if (eng::Node* bubble = autoMergeBubble.Get()) bubble->SetActive(false);
}

void AutoMerge::OnConfirmFreeBtnClicked() {
    // The button is off while the cooldown runs; a tap that still arrives (a script) starts nothing.
    if (!freeMergeCountDownTimer().isFinish()) return;
    UsageAnalytics::Record(UsageConst::Marivane_AutoMerge_Dialog_Start_Click, DiscoverRebuild());
    RewardFree();
}

void AutoMerge::RewardFree() {
    currentMergeReward = mergeRewardFree;
    autoMergeBubbleTimer = 0;
    if (BuffManager* bm = BuffManager::Instance) bm->AddAutoMergeTime(mergeRewardFree);
    freeMergeCountDownTimer().reset(mergeRewardFree + mergeFreeCooldown);
    shownCooldown_ = -2;
    CloseDialog();
}

void AutoMerge::OnConfirmBtnClicked() {
    UsageAnalytics::Record(UsageConst::Marivane_AutoMerge_Dialog_Start_Click, DiscoverRebuild());
    if (!EconomyLinks::Current().OpenAd()) {
        Reward();
        return;
    }
    VelaAdManager* ads = VelaAdManager::Instance;
    if (!ads) {
        ServicesLinks::Current().VideoNotReady();
        CloseDialog();
        return;
    }
    eng::Handle<AutoMerge> self(this);
    auto none = [](const std::string&) {};
    ads->ShowRewardedAD(none, none, none,
                        [self](const std::string&, const AdReward&) {
                            if (AutoMerge* m = self.Get()) m->Reward();
                            else if (BuffManager* bm = BuffManager::Instance) bm->AddAutoMergeTime(mergeRewardVideo);
                        },
                        [self](const std::string&, int32_t) {
                            if (AutoMerge* m = self.Get()) m->CloseDialog();
                        },
                        true);
}

void AutoMerge::Reward() {
    currentMergeReward = mergeRewardVideo;
    autoMergeBubbleTimer = 0;
    if (BuffManager* bm = BuffManager::Instance) bm->AddAutoMergeTime(mergeRewardVideo);
    CloseDialog();
}

void AutoMerge::OnCloseBtnClicked() {
    CloseDialog();
    UsageAnalytics::Record(UsageConst::Marivane_AutoMerge_Dialog_Close_Click);
}

void AutoMerge::OnCityChange(void*, EventArgs*) { CancelBubble(); }

void AutoMerge::BuildDialog(eng::Node& root) {
    ShellUi::Stretch(&root);
    ShellUi::Mask(&root, 0.6f);
    eng::Node* p = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {580, 660}, {0, 0})->node();
    p->raycastTarget = true;
    p->AddComponent<BaseDialog>();
    ShellUi::Image(p, "Header", "Sprites/UI/panel_header", {420, 90}, {0, -290});
    ShellUi::Label(p, "Title", "Auto Merge", {340, 64}, {0, -290}, 38)->style.bold = true;
    ShellUi::Image(p, "Icon", "Sprites/Buff/buff_auto_merge", {170, 170}, {0, -140});
    eng::Text* c = ShellUi::Label(p, "Content", "Equal fish merge by themselves for a while.", {500, 90}, {0, 0}, 28,
                                  eng::TextAlign::Center, kInk);
    c->style.wrap = true;
    eng::Button* free = ShellUi::Button(p, "FreeBtn", "Sprites/UI/button_yellow", {240, 110}, {-130, 170});
    eng::Text* freeTop = ShellUi::Label(free->node(), "Time", "20 s", {220, 44}, {0, -20}, 34);
    freeTop->style.bold = true;
    eng::Text* cooldown = ShellUi::Label(free->node(), "Cooldown", "Free", {220, 40}, {0, 24}, 28);
    cooldown->style.bold = true;
    eng::Button* video = ShellUi::Button(p, "VideoBtn", "Sprites/UI/button_green", {240, 110}, {130, 170});
    eng::Text* videoTop = ShellUi::Label(video->node(), "Time", "3 min", {220, 44}, {0, -20}, 34);
    videoTop->style.bold = true;
    ShellUi::Image(video->node(), "Icon", "Sprites/UI/video", {44, 44}, {-40, 24})->node()->raycastTarget = false;
    ShellUi::Label(video->node(), "Text", "Free", {120, 40}, {30, 24}, 28)->style.bold = true;
    eng::Button* close = ShellUi::Button(p, "CloseBtn", "Sprites/UI/button_close", {72, 72}, {258, -298});
    auto* parts = root.AddComponent<DialogParts>();
    parts->Add("FreeBtn", free->node());
    parts->Add("Cooldown", cooldown->node());
    parts->Add("VideoBtn", video->node());
    parts->Add("CloseBtn", close->node());
}
