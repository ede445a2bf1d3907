/*
 * Runs the step list in tutorialDatas as a small state machine around index. Awake restores the
 * stored index, Start builds the animations and starts Begin, and Begin calls Next once the launch
 * screen is gone. Next closes the current step, stores progress and opens the following one
 * through ShowCurrentStep and SetupTutorial; tap and drag steps then run MoveTouchArea, which
 * finds the target, lifts it and aims the finger. Update watches for reasons to skip the step, put
 * it aside or bring it back. EndStep is the shared teardown and has to run before another step
 * opens, because the lifted nodes and click triggers belong to one step.
 */
#include "game/goals/GoalsLinks.h"
#include "game/goals/TutorialNewManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeHouse.h"
#include "game/board/MergeManager.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/TutorialClick.h"
#include "game/goals/TutorialObj.h"
#include "game/goals/TutorialPrefs.h"
#include "game/services/ABTestHelper.h"
#include "game/services/UsageAnalytics.h"
#include "game/shell/RouterManager.h"

namespace {

constexpr const char* kTag = "Tutorial";
constexpr int32_t kTargetTries = 10;          // ten looks, 0.1 s apart
constexpr int32_t kSettleFrames = 30;         // at most half a second for a target to stop moving
constexpr float kFramePadding = 14;
constexpr float kTipGap = 18;
constexpr float kFingerRoom = 90;             // the hand's width right of its tip

eng::Vec2 Centre(const eng::Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

eng::Node* DialogCanvas(eng::Engine& e) { return e.Find("/DialogCanvas"); }

// The child of the dialog layer that holds `n`, or null when `n` is not on a screen.
eng::Node* ScreenOf(eng::Engine& e, eng::Node* n) {
    eng::Node* layer = DialogCanvas(e);
    if (!layer || !n) return nullptr;
    // Climbs until the parent is the dialog layer, so a button deep inside a screen yields the
    // screen's root. The layer itself and nodes outside it run out of parents and give null.
    for (eng::Node* p = n; p; p = p->parent())
        if (p->parent() == layer) return p;
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------------- stored values

void TutorialNewManager::TutorialInit() {
    // A missing city record marks a fresh install; a tutorial stored as over does not start again.
    if (!PersistenDataHelper::HasKey(kFreshInstallKey) && StoredIndex() < TutorialSteps::kLastIndex) {
        PersistenDataHelper::SetInt(kShouldMergeKey, 1);
        PersistenDataHelper::Save();
    }
}

bool TutorialNewManager::ShouldTutorial() { return TutorialPrefs::ReadShouldMerge(kShouldMergeKey); }

int32_t TutorialNewManager::StoredIndex() { return TutorialPrefs::ReadIndex(kIndexKey, TutorialSteps::kLastIndex); }

// ------------------------------------------------------------------------------------------ life cycle

void TutorialNewManager::Awake() {
    // A second copy marks itself before asking to be destroyed. Start, Update, Next and OnDestroy
    // test the mark, so the copy shows nothing, and its teardown does not clear the instance that
    // belongs to the first.
    if (instance && instance != this) {
        duplicate_ = true;
        engine().Destroy(this);
        return;
    }
    instance = this;
    // A list that was filled in before Awake is kept; the default steps serve an empty one.
    if (tutorialDatas.empty()) tutorialDatas = TutorialSteps::Default();
    index = StoredIndex();
    // The end is the last entry of the list or kLastIndex, whichever comes first: a list of 4
    // steps ends at 3.
    const int32_t last = std::min<int32_t>(TutorialSteps::kLastIndex, static_cast<int32_t>(tutorialDatas.size()) - 1);
    finished_ = index >= last;
    // Known from the first frame on, so the chest timer and the board ask it before the first step.
    isInTutorial = ShouldTutorial() && !finished_;
    // Each listener added here is removed in OnDestroy with the same arguments. A duplicate has
    // returned before this point, which is why it skips the removal too.
    EventManager::Instance().AddEventListener(EventDefine::LaunchPageFinish, this, &TutorialNewManager::OnLaunchPageFinish);
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &TutorialNewManager::OnCityChange);
}

void TutorialNewManager::Start() {
    if (duplicate_) return;
    // The animations must exist before any step is shown, since ShowLayer and MoveTouchArea
    // restart them without building them.
    BuildTweens();
    ShowLayer(false);
    // A tutorial that was paused at step 7 comes back with its flag stored as 0, so no routine
    // starts here; the layer stays hidden until a call to Next resumes it.
    if (isInTutorial) StartRoutine(Begin());
}

void TutorialNewManager::OnDestroy() {
    if (duplicate_) return;
    EventManager::Instance().RemoveEventListener(EventDefine::LaunchPageFinish, this, &TutorialNewManager::OnLaunchPageFinish);
    EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &TutorialNewManager::OnCityChange);
    // Borrowed objects go home before this component is gone; they belong to the board and the
    // screens, not to the tutorial layer.
    EndStep();
    // These are built with auto-kill off, so finishing or pausing does not end them and they have
    // to be killed here.
    for (eng::TweenHandle* t : {&fingerMove_, &fingerPulse_, &fingerDrag_, &maskFade_, &framePulse_}) t->Kill();
    if (instance == this) instance = nullptr;
}

// The event is kept as a flag because Begin polls for it and may look long after it was sent.
void TutorialNewManager::OnLaunchPageFinish(void*, EventArgs*) { launchDone_ = true; }

// A city switch rebuilds the board under the step: what the step lifted goes home first.
void TutorialNewManager::OnCityChange(void*, EventArgs*) {
    // index stays where it is, and aside_ makes Update show the same step again as soon as no
    // other screen is open. A target search still under way counts as showing and is stopped by
    // EndStep.
    if (!showing_) return;
    EndStep();
    ShowLayer(false);
    aside_ = true;
}

eng::Routine TutorialNewManager::Begin() {
    // The first step waits for the launch screen (and its consent question) and any launch ad.
    co_await eng::WaitUntil([this] {
        // A launch panel that is missing or hidden counts as a finished launch, so the wait also
        // ends in a scene without one.
        eng::Node* panel = engine().Find("/Canvas/LaunchPage/Panel");
        const bool launchOver = launchDone_ || !panel || !panel->activeInHierarchy();
        return launchOver && !GoalsLinks::Current().LaunchAdShowing();
    });
    co_await eng::WaitSeconds(kStartDelay);
    // The state is read again after the waits: if a step has been opened meanwhile, another Next
    // would skip it.
    if (!isInTutorial || finished_ || showing_) co_return;
    // Next moves on from the stored step: a fresh index of -1 opens step 0, a stored 3 opens step
    // 4.
    Next();
}

void TutorialNewManager::Update(float) {
    if (duplicate_ || finished_) return Sleep();  // for good: a finished tutorial never starts again
    // GiveWay leaves its reason here and the move happens on a later Update, so Next does not run
    // inside ShowCurrentStep or the pointing routine that asked for it.
    if (!giveWay_.empty()) {
        eng::Log::Info(kTag, "step " + std::to_string(index) + " gives way: " + giveWay_);
        // Cleared before Next, because the step that Next opens may give way at once and store a
        // new reason, which has to survive for the next frame.
        giveWay_.clear();
        // Set just around Next, so SetupTutorial can choose the text meant for a step that follows
        // a skipped one.
        afterGiveWay_ = true;
        Next();
        afterGiveWay_ = false;
        return;
    }
    if (!isInTutorial || index < 0) return;
    // A screen opened over a step stays usable; the step points again once it has closed.
    const bool foreign = ForeignDialogOpen();
    if (showing_ && foreign) {
        EndStep();
        ShowLayer(false);
        aside_ = true;
    } else if (aside_ && !foreign) {
        // Cleared first; left set, it would open the step anew on every frame.
        aside_ = false;
        ShowCurrentStep();
    } else if (showing_ && stepType_ != TutorialData::Tips && pointing_ == 0 && !lift_.empty()) {
        // The target went away while it was pointed at (its screen closed, its house merged).
        eng::Node* t = target_.Get();
        // Reached when the routine has finished and something is lifted. While the target is still
        // being looked for, MoveTouchArea does its own retries.
        if (!t || !t->activeInHierarchy()) GiveWay("its target went away");
    }
}

// ------------------------------------------------------------------------------------------- advance

void TutorialNewManager::Next() {
    if (duplicate_ || finished_) return;
    const int32_t i = index;
    const int32_t count = static_cast<int32_t>(tutorialDatas.size());
    const int32_t last = std::min<int32_t>(TutorialSteps::kLastIndex, count - 1);
    // Closes the old step while index still names it; i keeps that number for the storing below.
    EndStep();
    aside_ = false;

    if (i >= last) {
        // The end: stored for good, so later discoveries change nothing.
        isInTutorial = false;
        ShowLayer(false);
        PersistenDataHelper::SetInt(kShouldMergeKey, 0);
        // The usage record is sent when the end is first reached, not when it was already stored.
        // kLastIndex is written even if a shorter list ended earlier, so the next start reads the
        // tutorial as finished.
        if (StoredIndex() < TutorialSteps::kLastIndex) {
            if (i >= 0 && i < count) Record(tutorialDatas[static_cast<size_t>(i)]);
            PersistenDataHelper::SetInt(kIndexKey, TutorialSteps::kLastIndex);
        }
        PersistenDataHelper::Save();
        finished_ = true;
        eng::Log::Info(kTag, "the tutorial is over");
        return;
    }
    if (i > TutorialSteps::kPauseIndex - 1) {  // past step 6
        PersistenDataHelper::SetInt(kShouldMergeKey, 0);
        // The flag flips each time step 7 is left. The first call turns it off and returns below
        // with index still 7; the next call turns it on again and goes on to step 8.
        if (i == TutorialSteps::kPauseIndex) isInTutorial = !isInTutorial;
    }
    if (i >= 0 && i < count && tutorialDatas[static_cast<size_t>(i)].shouldSave) {
        // Compared before the write below, which would make both numbers equal. Leaving the pause
        // a second time therefore finds 7 already stored and records nothing.
        if (StoredIndex() < i) Record(tutorialDatas[static_cast<size_t>(i)]);
        PersistenDataHelper::SetInt(kIndexKey, i);
    }
    PersistenDataHelper::Save();
    // index is not advanced here, so the call that ends the pause starts from the same step.
    if (!isInTutorial) {
        ShowLayer(false);
        eng::Log::Info(kTag, "paused after step " + std::to_string(i));
        return;
    }
    index = i + 1;
    ShowCurrentStep();
}

void TutorialNewManager::ShowCurrentStep() {
    if (index < 0 || index >= static_cast<int32_t>(tutorialDatas.size())) return;
    if (TargetAbsent(tutorialDatas[static_cast<size_t>(index)])) {
        // Nothing to wait for: the next step follows on the next frame, with no empty look at the mask.
        GiveWay("nothing to point at in " + tutorialDatas[static_cast<size_t>(index)].target);
        return;
    }
    ShowLayer(true);
    SetupTutorial();
    const TutorialData& s = tutorialDatas[static_cast<size_t>(index)];
    if (s.type == TutorialData::Tap || s.type == TutorialData::Drag) {
        // The pause step and the last step wait 0.31 s before looking for their target; the others
        // look at once.
        const float wait = index == TutorialSteps::kPauseIndex || index == TutorialSteps::kLastIndex ? kPointDelay : 0.f;
        pointing_ = StartRoutine(MoveTouchArea(index, wait));
    }
}

void TutorialNewManager::Record(const TutorialData& step) {
    if (!step.usageRecord.empty()) UsageAnalytics::Record(step.usageRecord);
}

// An empty giveWay_ means nothing is pending, so an empty reason is replaced, or the request would
// be lost.
void TutorialNewManager::GiveWay(const std::string& why) { giveWay_ = why.empty() ? "no reason" : why; }

bool TutorialNewManager::TargetAbsent(const TutorialData& step) const {
    // Only names of the form "@name" can be reported absent. "@claim" is looked up as "claim"; a
    // name with no entry, or with an empty function, counts as present and goes through the normal
    // search.
    if (step.target.size() < 2 || step.target[0] != '@') return false;
    const auto a = targetAbsent.find(std::string_view(step.target).substr(1));
    return a != targetAbsent.end() && a->second && a->second();
}

// ---------------------------------------------------------------------------------------------- step

void TutorialNewManager::SetupTutorial() {
    if (index < 0 || index >= static_cast<int32_t>(tutorialDatas.size())) return;
    const TutorialData& s = tutorialDatas[static_cast<size_t>(index)];
    stepType_ = s.type;
    showing_ = true;
    const bool tips = s.type == TutorialData::Tips;
    // The alternative text is used when the step before gave way and this step has one; otherwise
    // the usual text stays.
    const std::string& tip = afterGiveWay_ && !s.tipsAfterGiveWay.empty() ? s.tipsAfterGiveWay : s.tips;
    const std::string text = tip.empty() ? std::string() : StaticDataManager::TranslateTitle(tip);
    if (eng::Node* b = guideObj.Get()) b->SetActive(tips);
    if (eng::Node* bg = tipBg.Get()) bg->SetActive(tips && !text.empty());
    if (eng::Text* t = bubbleTipsText.Get()) {
        t->SetText(text);
        t->node()->SetActive(!text.empty());
    }
    if (eng::Text* t = TouchTipsText.Get()) t->SetText(text);
    // The finger, the frame and the touch tip show once the target is found.
    for (auto* h : {&finger, &touchAreaOverlay, &touchTipsRect})
        if (eng::Node* n = h->Get()) n->SetActive(false);
    // The bubble gets its trigger here because it belongs to this layer and needs no search;
    // MoveTouchArea skips "@bubble" for that reason.
    if (s.targetClick == "@bubble") AttachClick(guideObj.Get(), false);
    if (!s.tutorialId.empty())
        if (eng::Node* obj = TutorialObj::FindTutorialById(s.tutorialId)) AttachClick(obj, s.closesScreen);
}

eng::Node* TutorialNewManager::Resolve(const std::string& where, bool forLifting) const {
    if (where.empty()) return nullptr;
    if (where[0] == '@') {
        const std::string_view name = std::string_view(where).substr(1);
        // A registered provider has the final say: if it returns null the target is missing for
        // now, and the tutorial ids are not tried after it.
        if (auto p = targetProviders.find(name); p != targetProviders.end()) return p->second ? p->second() : nullptr;
        eng::Node* n = TutorialObj::FindTutorialById(name);
        // A board house is lifted with its tank, so its drops and drags keep working.
        if (n && forLifting && n->parent() && n->parent()->GetComponent<ItemSlot>()) return n->parent();
        return n;
    }
    return engine().Find(where);
}

bool TutorialNewManager::Usable(eng::Node* n) const {
    if (!n || n->destroyed() || !n->activeInHierarchy()) return false;
    // A node without a button passes on being active alone; one with a button must also accept
    // input, or the step would wait for a tap that cannot happen.
    if (eng::Button* b = n->GetComponent<eng::Button>(); b && !b->IsInteractable()) return false;
    return true;
}

namespace {
// Takes either a house or the tank that holds one, because Resolve hands back the tank when the
// node is meant for lifting.
MergeHouse* HouseOn(eng::Node* n) {
    if (!n) return nullptr;
    if (MergeHouse* h = n->GetComponent<MergeHouse>()) return h;
    if (ItemSlot* s = n->GetComponent<ItemSlot>()) return s->item();
    return nullptr;
}
}  // namespace

namespace {
// A screen on its way in: one of the target's parents is still animated (its pop-in may wait a few
// frames before it starts to grow).
bool GrowingIn(const eng::Node* target) {
    const eng::TweenManager& tw = eng::Tweens();
    // Starts at the parent, so an animation on the target itself does not hold the step up.
    for (const eng::Node* p = target->parent(); p; p = p->parent())
        if (tw.IsTweening(p)) return true;
    return false;
}
}  // namespace

eng::Routine TutorialNewManager::MoveTouchArea(int32_t step, float waitTime) {
    if (waitTime > 0) co_await eng::WaitSeconds(waitTime);
    // This reference is held across the waits below, so tutorialDatas must not be resized or
    // replaced while the routine runs.
    const TutorialData& s = tutorialDatas[static_cast<size_t>(step)];
    const bool drag = s.type == TutorialData::Drag;
    eng::Node* t = nullptr;
    eng::Node* from = nullptr;
    eng::Node* to = nullptr;
    std::string why;
    // A screen that has just opened grows in and lays out its rows at the end of the frame: the target
    // is lifted once its screen has stopped growing and it stays put from one frame to the next (or
    // after half a second), so it is lifted from where it will be drawn and keeps that size above the
    // mask.
    eng::Rect last;
    // -1 means no rectangle has been measured yet; from 0 up it counts the frames spent comparing.
    int32_t settled = -1;
    for (int32_t tries = 0;;) {
        why.clear();
        // All nodes are looked up anew on each pass, since a wait may have destroyed or rebuilt
        // them.
        t = Resolve(s.target, true);
        from = drag ? Resolve(s.from, true) : nullptr;
        to = drag ? Resolve(s.to, true) : nullptr;
        if (!Usable(t)) {
            why = "no usable target " + s.target;
        } else if (drag) {
            // The order of the tests below matters: missing houses are ruled out before the packed
            // check reads through both pointers.
            MergeHouse* a = HouseOn(from);
            MergeHouse* b = HouseOn(to);
            const BuildingSData* row = a ? a->staticData() : nullptr;
            if (!Usable(from) || !Usable(to) || from == to) why = "nothing to drag between " + s.from + " and " + s.to;
            else if (!a || !b || a->id() != b->id() || !row || row->upgrade == 0) why = "the two houses cannot merge";
            else if (!a->isUnpacked || !b->isUnpacked) why = "the houses are still packed";
        }
        if (why.empty() && s.needsFreeTank) {
            MergeManager* mm = MergeManager::instance;
            if (!mm || mm->GetFreeItemSlotCount() <= 0) why = "the board is full";
        }
        if (why.empty()) {
            // The first pass has nothing to compare with, so it stores the rectangle and waits one
            // frame; an equal rectangle on the second pass ends the loop if no parent is animated.
            // A target that keeps moving is taken anyway once settled reaches 30. No wait follows
            // the break, so the pointers found in this pass are used in the same frame.
            const eng::Rect r = t->WorldRect();
            const bool still = settled >= 0 && r.x == last.x && r.y == last.y && r.w == last.w && r.h == last.h &&
                               !GrowingIn(t);
            if (still || settled >= kSettleFrames) break;
            last = r;
            ++settled;
            co_await eng::WaitFrames(1);
            continue;
        }
        // A target that was lost has to be measured from the start, while tries keeps counting
        // failures over the whole search.
        settled = -1;
        // The tenth failure gives up without waiting again, so a target that stays missing costs
        // nine waits of 0.1 s, about 0.9 s.
        if (++tries >= kTargetTries) {
            // Zeroed before giving way, so the EndStep that follows does not try to stop a routine
            // that has already returned.
            pointing_ = 0;
            GiveWay(why);
            co_return;
        }
        co_await eng::WaitSeconds(kTargetWaitSeconds / kTargetTries);
    }

    // Has to be read before the lift, which takes the target out of its screen's branch.
    // ForeignDialogOpen uses it to leave the step's own screen out of account.
    ownScreen_ = ScreenOf(engine(), t);
    // The trigger goes on before the lift: the path of a lifted object leads to its stand-in.
    if (!s.targetClick.empty() && s.targetClick != "@bubble") AttachClick(Resolve(s.targetClick, false), s.closesScreen);
    eng::Node* layer = s.renderMode != 0 ? cameraCanvasParent.Get() : overlayCanvasParent.Get();
    lift_.Lift(t, layer);
    target_ = t;
    // Moved after the lift, so the shift is not part of the home position, and before the
    // rectangle is read below, so frame, tip and finger all follow it.
    if (ABTestHelper::Instance().ShouldShopReverse() && step == 6) t->anchoredPosition.y += kShopReverseShift;
    if (drag) {
        // The target may also be one end of the drag; lifting it again does nothing.
        lift_.Lift(from, layer);
        lift_.Lift(to, layer);
        // The dragged house travels on the board's drag layer: above the mask too while the step runs.
        if (MergeManager* mm = MergeManager::instance) lift_.Lift(mm->dragParent.Get(), overlayCanvasParent.Get());
    }

    const eng::Rect r = t->WorldRect();
    if (eng::Node* frame = touchAreaOverlay.Get()) {
        frame->SetActive(true);
        // With both anchors in one corner sizeDelta is the plain size, and the centred pivot lets
        // SetPosition place the middle. A target of 100 by 60 gets a frame of 128 by 88.
        frame->anchorMin = frame->anchorMax = {0, 0};
        frame->pivot = {0.5f, 0.5f};
        frame->sizeDelta = {r.w + kFramePadding * 2, r.h + kFramePadding * 2};
        frame->SetPosition(Centre(r));
        framePulse_.Restart();
    }
    PlaceTouchTip(r);

    eng::Node* f = finger.Get();
    if (f) {
        const bool wasShown = f->activeSelf();
        f->SetActive(true);
        const eng::Vec2 aim = drag ? Centre(from->WorldRect()) : Centre(r);
        const float width = node()->size().x;
        // The hand is flipped when it would stick out on the right: at x 650 on a layer 720 wide,
        // 650 + 90 = 740 is too far. Step 9 flips it regardless.
        fingerMirrored_ = step == 9 || aim.x + kFingerRoom > width;
        // The flip goes on the picture rather than the finger, whose own scale is overwritten by
        // the pulse.
        if (eng::Node* pic = fingerPicture.Get()) pic->localScale = {fingerMirrored_ ? -1.f : 1.f, 1.f};
        f->localScale = {1, 1};
        // A finger that was hidden comes in from the lower right: for an aim of 300, 500 it starts
        // at 420, 660.
        moveFrom_ = wasShown ? f->position() : eng::Vec2{aim.x + 120, aim.y + 160};
        moveTo_ = aim;
        if (drag) {
            dragFrom_ = aim;
            dragTo_ = Centre(to->WorldRect());
        }
        // Pulse and drag write to the same node as the move, so both are held until the move
        // completes and starts the one that fits the step.
        fingerPulse_.Pause();
        fingerDrag_.Pause();
        fingerMove_.Restart();
    }
    // Zero tells Update that the search is over and that it should now watch the lifted target.
    pointing_ = 0;
}

void TutorialNewManager::PlaceTouchTip(const eng::Rect& r) {
    eng::Node* tip = touchTipsRect.Get();
    eng::Text* text = TouchTipsText.Get();
    if (!tip) return;
    if (!text || text->text().empty()) {
        tip->SetActive(false);
        return;
    }
    tip->SetActive(true);
    tip->anchorMin = tip->anchorMax = {0, 0};
    tip->pivot = {0.5f, 0.5f};
    const eng::Vec2 size = tip->size();
    // Used when there is no safe area node to measure.
    eng::Rect safe{0, 0, 720, 1280};
    if (eng::Node* sa = safeArea.Get()) safe = sa->WorldRect();
    // Above the target when there is room, else below it; never over it.
    const bool above = r.y - kTipGap - size.y >= safe.y + 10;
    // For a tip 80 high and a safe area starting at 0, a target at y 300 leaves 300 - 18 - 80 =
    // 202, at least 10, so the tip's centre is 242. At y 90 with height 100 the result is -8, so
    // the tip goes below, centred on 248.
    float y = above ? r.y - kTipGap - size.y * 0.5f : r.y + r.h + kTipGap + size.y * 0.5f;
    float x = r.x + r.w * 0.5f;
    // Keeps the whole tip 10 units inside the safe area. The tip must be at least 20 smaller than
    // that area both ways, because std::clamp needs its lower bound not to exceed the upper.
    x = std::clamp(x, safe.x + size.x * 0.5f + 10, safe.x + safe.w - size.x * 0.5f - 10);
    y = std::clamp(y, safe.y + size.y * 0.5f + 10, safe.y + safe.h - size.y * 0.5f - 10);
    tip->SetPosition({x, y});
    // The bubble's tail points at the target: up when the bubble sits below it.
    if (eng::Node* bg = tip->Find("Bg"))
        if (auto* img = bg->GetComponent<eng::UiImage>()) img->SetSpritePath(above ? "Sprites/UI/bubble" : "Sprites/UI/bubble_up");
}

void TutorialNewManager::AttachClick(eng::Node* n, bool closesScreen) {
    // A trigger needs a button on the same node; without one the request is dropped silently.
    if (!n || !n->GetComponent<eng::Button>()) return;
    // SetupTutorial and MoveTouchArea may both name the same button. The first request wins,
    // including its choice about closing the screen.
    for (auto& c : clicks_)
        if (TutorialClick* tc = c.Get(); tc && tc->node() == n) return;  // one trigger per object
    auto* click = n->AddComponent<TutorialClick>();
    if (closesScreen) {
        // The screen is found now, while the button still sits inside it, and kept as a handle so
        // that a screen destroyed before the tap is simply skipped.
        eng::Handle<eng::Node> screen(ScreenOf(engine(), n));
        click->AddClick([screen] {
            if (eng::Node* sc = screen.Get()) sc->SetActive(false);
        });
    }
    clicks_.emplace_back(click);
}

// Leaves the mask, index and aside_ alone. That lets Next pass from one step to another under a
// steady mask; callers that want the layer gone also call ShowLayer(false).
void TutorialNewManager::EndStep() {
    // Stopped before anything is undone, or the routine could still lift a target after the others
    // had gone home.
    if (pointing_ != 0) StopRoutine(pointing_);
    pointing_ = 0;
    for (auto& c : clicks_)
        if (TutorialClick* tc = c.Get()) engine().Destroy(tc);
    clicks_.clear();
    lift_.PutAllHome();
    target_.Reset();
    ownScreen_.Reset();
    fingerMove_.Pause();
    fingerPulse_.Pause();
    fingerDrag_.Pause();
    framePulse_.Pause();
    for (auto* h : {&finger, &touchAreaOverlay, &touchTipsRect, &guideObj})
        if (eng::Node* n = h->Get()) n->SetActive(false);
    showing_ = false;
}

void TutorialNewManager::ShowLayer(bool show) {
    if (eng::Node* m = mask.Get()) {
        const bool was = m->activeSelf();
        m->SetActive(show);
        // The fade runs when the mask goes from hidden to shown; between two steps it is already
        // up and keeps its opacity.
        if (show && !was) {
            m->opacity = 0;
            maskFade_.Restart();
        }
    }
    if (!show)
        for (auto* h : {&finger, &touchAreaOverlay, &touchTipsRect, &guideObj})
            if (eng::Node* n = h->Get()) n->SetActive(false);
}

bool TutorialNewManager::ForeignDialogOpen() const {
    // The mini-game hides the board and its dialogs but not this layer: the step waits for its end.
    if (RouterManager::InMiniGame()) return true;
    eng::Node* layer = DialogCanvas(engine());
    if (!layer) return false;
    eng::Node* own = ownScreen_.Get();
    const std::string* screen = nullptr;
    // The step's own screen is also known by name, which covers the search, when ownScreen_ is not
    // set yet.
    if (index >= 0 && index < static_cast<int32_t>(tutorialDatas.size()))
        screen = &tutorialDatas[static_cast<size_t>(index)].screen;
    for (const auto& c : layer->children()) {
        // Looks at direct children of the layer, one per screen; hidden ones and the screen
        // holding the target do not count.
        if (c->destroyed() || !c->activeSelf() || c.get() == own) continue;
        if (screen && !screen->empty() && c->name == *screen) continue;
        return true;
    }
    return false;
}

void TutorialNewManager::BuildTweens() {
    // Each animation runs a number from 0 to 1 and its setter turns that into opacity, position or
    // scale. They are built once, paused, and reused through Restart; the setters hold handles, so
    // a destroyed node is skipped.
    eng::TweenManager& tw = eng::Tweens();
    eng::Node* self = node();
    if (eng::Node* m = mask.Get()) {
        eng::Handle<eng::Node> h(m);
        maskFade_ = tw.To([] { return 0.f; }, [h](const float& v) {
                          if (eng::Node* n = h.Get()) n->opacity = v;
                      }, 1.f, kMaskFadeSeconds)
                        .SetAutoKill(false)
                        .SetTarget(m);
        maskFade_.Pause();
    }
    if (eng::Node* fr = touchAreaOverlay.Get()) {
        eng::Handle<eng::Node> h(fr);
        framePulse_ = tw.To([] { return 0.f; }, [h](const float& v) {
                            // Opacity swings between 1 and 0.65 and back, so the frame stays
                            // visible throughout.
                            if (eng::Node* n = h.Get()) n->opacity = 1.f - 0.35f * v;
                        }, 1.f, 0.8f)
                          .SetAutoKill(false)
                          .SetLoops(-1, eng::LoopType::Yoyo)
                          .SetEase(eng::Ease::InOutQuad)
                          .SetTarget(fr);
        framePulse_.Pause();
    }
    eng::Node* f = finger.Get();
    // Without a finger its three animations stay unset; MoveTouchArea restarts them only when the
    // finger exists.
    if (!f) return;
    eng::Handle<eng::Node> fh(f);
    eng::Handle<TutorialNewManager> me(this);
    fingerMove_ = tw.To([] { return 0.f; }, [fh, me](const float& v) {
                        eng::Node* n = fh.Get();
                        TutorialNewManager* m = me.Get();
                        // The end points are read from the manager on each update, not captured,
                        // so one animation serves every step once moveFrom_ and moveTo_ are set
                        // before Restart.
                        if (n && m) n->SetPosition(m->moveFrom_ + (m->moveTo_ - m->moveFrom_) * v);
                    }, 1.f, kFingerMoveSeconds)
                      .SetEase(eng::Ease::InOutCubic)
                      .SetAutoKill(false)
                      .SetTarget(f)
                      .OnComplete([me] {
                          TutorialNewManager* m = me.Get();
                          if (!m) return;
                          if (eng::Node* n = m->finger.Get()) n->localScale = {1, 1};
                          // On arrival a drag step starts the repeated path between the two
                          // houses, and other steps pulse in place.
                          if (m->stepType_ == TutorialData::Drag) m->fingerDrag_.Restart();
                          else m->fingerPulse_.Restart();
                      });
    fingerMove_.Pause();
    fingerPulse_ = tw.To([] { return 0.f; }, [fh](const float& v) {
                         if (eng::Node* n = fh.Get()) n->localScale = {1.f + 0.1f * v, 1.f + 0.1f * v};
                     }, 1.f, kPulseSeconds)
                       .SetAutoKill(false)
                       .SetLoops(-1, eng::LoopType::Yoyo)
                       .SetTarget(f);
    fingerPulse_.Pause();
    fingerDrag_ = tw.To([] { return 0.f; }, [fh, me](const float& v) {
                        eng::Node* n = fh.Get();
                        TutorialNewManager* m = me.Get();
                        // The loop restarts rather than reverses, so the finger jumps back to the
                        // first house and shows the drag in one direction.
                        if (n && m) n->SetPosition(m->dragFrom_ + (m->dragTo_ - m->dragFrom_) * v);
                    }, 1.f, kDragSeconds)
                      .SetAutoKill(false)
                      .SetLoops(-1, eng::LoopType::Restart)
                      .SetEase(eng::Ease::InOutQuad)
                      .SetTarget(f);
    fingerDrag_.Pause();
    (void)self;
}

void TutorialNewManager::ClaimTapped() {
    TutorialNewManager* m = instance;
    // Claims made at any other step, or while the tutorial is paused or absent, change nothing.
    if (m && m->isInTutorial && m->index == TutorialSteps::kClaimIndex) m->Next();
}
