/*
 * Points the player to one button at a time with a frame, a text bubble and a moving finger.
 * Update polls on a timer, Poll chooses the first guide that is due, and ShowFeatureGuide checks
 * that it may start and launches the Point coroutine. Point lifts the real button to another
 * parent and arranges the parts around it. Dismiss is the usual end: it stops the coroutine, puts
 * the button back and stores the guide as shown. showing_, index_ and routine_ describe the
 * running guide and have to stay in step.
 */
#include "game/goals/FeatureGuideManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/AchievementManager.h"
#include "game/goals/TaskManager.h"
#include "game/goals/TutorialNewManager.h"
#include "game/goals/TutorialPrefs.h"
#include "game/shell/RouterManager.h"

namespace {
constexpr const char* kTag = "FeatureGuide";
constexpr float kGap = 16;
eng::Vec2 Centre(const eng::Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }
std::string ShownKey(int32_t index) { return FeatureGuideManager::kShownKeyPrefix + std::to_string(index); }
}  // namespace

// Guides are addressed by their position here, both by the index constants and in the stored shown
// keys. Reordering the list would tie old shown flags to other guides. An empty route means a
// click only dismisses the guide.
std::vector<FeatureGuideManager::Guide> FeatureGuideManager::Default() {
    return {
        {"/Canvas/BuffBar/AutoMergeBtn", 0, "Tap here and your fish merge by themselves for a while!", Route::AutoMerge},
        {"/Canvas/BuffBar/DoubleIncomeBtn", 0, "Watch a video to double your income!", Route::DoubleIncome},
        {"/Canvas/RightBar/Achievement", 0, "A reward is waiting!", Route::AchievementUI},
        {"/Canvas/RightBar/Task", 0, "A task reward is ready!", Route::TaskUI},
        {"/Canvas/BottomBar/QuikShop/BuyBtn", 0, "Buy the best fish in one tap.", ""},
    };
}

void FeatureGuideManager::SetFeatureGuideShown(int32_t index) {
    PersistenDataHelper::SetInt(ShownKey(index), 1);
    PersistenDataHelper::Save();
}

bool FeatureGuideManager::HasFeatureGuideShow(int32_t index) { return TutorialPrefs::ReadShown(ShownKey(index)); }

void FeatureGuideManager::Awake() {
    // A second component removes itself. Update and OnDestroy also compare with instance, so the
    // extra copy does not disturb the live one.
    if (instance && instance != this) {
        engine().Destroy(this);
        return;
    }
    instance = this;
    if (guides.empty()) guides = Default();
}

void FeatureGuideManager::Start() {
    eng::TweenManager& tw = eng::Tweens();
    eng::Node* f = finger.Get();
    if (!f) return;
    eng::Handle<eng::Node> fh(f);
    eng::Handle<FeatureGuideManager> me(this);
    // The tween only runs a value from 0 to 1; the position is worked out from from_ and to_ at
    // each step, so Point can set new ends and restart the same tween. Handles are captured
    // because the finger or the manager may be gone when a step runs.
    move_ = tw.To([] { return 0.f; }, [fh, me](const float& v) {
                  eng::Node* n = fh.Get();
                  FeatureGuideManager* m = me.Get();
                  if (n && m) n->SetPosition(m->from_ + (m->to_ - m->from_) * v);
              }, 1.f, kMoveSeconds)
                .SetEase(eng::Ease::InOutCubic)
                .SetAutoKill(false)
                .SetTarget(f);
    move_.Pause();
    // Swings the scale between 1 and 1.1 without end, so Dismiss has to pause it.
    pulse_ = tw.To([] { return 0.f; }, [fh](const float& v) {
                   if (eng::Node* n = fh.Get()) n->localScale = {1.f + 0.1f * v, 1.f + 0.1f * v};
               }, 1.f, 0.5f)
                 .SetAutoKill(false)
                 .SetLoops(-1, eng::LoopType::Yoyo)
                 .SetTarget(f);
    pulse_.Pause();
}

void FeatureGuideManager::OnDestroy() {
    if (instance != this) return;
    // A button that is still lifted goes back before the manager disappears, otherwise it would
    // stay under the guide's parent.
    lift_.PutAllHome();
    move_.Kill();
    pulse_.Kill();
    instance = nullptr;
}

// True during a tutorial, in a mini game, while the launch panel is visible or while any live
// child of the dialog canvas is active. A node that cannot be found does not block.
bool FeatureGuideManager::Blocked() const {
    if (TutorialNewManager::ShouldTutorial() || TutorialNewManager::IsInTutorial()) return true;
    if (RouterManager::InMiniGame()) return true;
    if (eng::Node* panel = engine().Find("/Canvas/LaunchPage/Panel"); panel && panel->activeInHierarchy()) return true;
    if (eng::Node* layer = engine().Find("/DialogCanvas"))
        for (const auto& c : layer->children())
            if (!c->destroyed() && c->activeSelf()) return true;
    return false;
}

void FeatureGuideManager::Update(float dt) {
    if (instance != this) return;
    // A step or a screen takes over: the guide goes at once.
    if (showing_ && Blocked()) {
        Dismiss();
        return;
    }
    // A press anywhere but on the framed button means the player is busy with something else: the
    // guide makes way (the press itself goes on to whatever is under it).
    const bool down = engine().input().pointerDown();
    // Comparing with the last frame makes only the start of a press count. wasDown_ is updated
    // without a guide too, so a finger already held down when one appears does not dismiss it.
    if (showing_ && down && !wasDown_ && !PressIsOnTarget()) Dismiss();
    wasDown_ = down;
    // Dismiss sets poll_ below zero, so after a guide the next poll waits kNextGuideSeconds plus
    // kPollSeconds.
    poll_ += dt;
    if (poll_ < kPollSeconds) return;
    poll_ = 0;
    if (automatic && !showing_ && !Blocked()) Poll();
}

void FeatureGuideManager::Poll() {
    // The size check is needed because guides may have been filled before Awake with a shorter
    // list than the index constants expect.
    auto present = [this](int32_t i) {
        if (i >= static_cast<int32_t>(guides.size())) return false;
        eng::Node* n = engine().Find(guides[static_cast<size_t>(i)].target);
        return n && n->activeInHierarchy();
    };
    // The order of the checks is the priority, and each poll starts at most one guide. These two
    // and the double income guide come up only until they are stored as shown.
    for (int32_t i : {AUTOMERGE_INDEX, QUIK_SHOP})
        if (!HasFeatureGuideShow(i) && present(i)) {
            ShowFeatureGuide(i);
            return;
        }
    if (!HasFeatureGuideShow(DOUBLE_INCOME_INDEX) && present(DOUBLE_INCOME_INDEX) && CityManager::HasInstance() &&
        CityManager::Instance().currentCity().discoverRebuild >= kDoubleIncomeDiscover) {
        ShowFeatureGuide(DOUBLE_INCOME_INDEX);
        return;
    }
    // The achievement and task guides follow their red dots and are limited by a flag per run
    // instead of the stored one, so they can return in a later run.
    if (!achiThisRun_ && present(ACHI_INDEX) && AchievementManager::Instance().shouldDisplayRedDot()) {
        achiThisRun_ = true;
        ShowFeatureGuide(ACHI_INDEX);
        return;
    }
    if (!taskThisRun_ && present(TASK_INDEX) && TaskManager::Instance().ShouldShowRedDot()) {
        taskThisRun_ = true;
        ShowFeatureGuide(TASK_INDEX);
    }
}

bool FeatureGuideManager::ShowFeatureGuide(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(guides.size())) {
        eng::Log::Warn(kTag, "no feature guide " + std::to_string(index));
        return false;
    }
    if (showing_) return false;
    // Shown over a step or a screen it would go at once and count as seen.
    if (Blocked()) {
        eng::Log::Info(kTag, "guide " + std::to_string(index) + " waits: a tutorial step or a screen is up");
        return false;
    }
    // A refusal here does not store the guide as shown, so a later request can still bring it up.
    eng::Node* target = engine().Find(guides[static_cast<size_t>(index)].target);
    if (!target || !target->activeInHierarchy()) {
        eng::Log::Info(kTag, "guide " + std::to_string(index) + " waits: no " + guides[static_cast<size_t>(index)].target);
        return false;
    }
    index_ = index;
    showing_ = true;
    if (eng::Node* b = bubble.Get()) {
        const bool big = index == AUTOMERGE_INDEX || index == DOUBLE_INCOME_INDEX || index == QUIK_SHOP;
        b->sizeDelta = big ? eng::Vec2{410, 185} : eng::Vec2{300, 138};
    }
    routine_ = StartRoutine(Point(index));
    return true;
}

eng::Routine FeatureGuideManager::Point(int32_t index) {
    // showing_ is already true during this delay but nothing is lifted yet, so a new press
    // anywhere ends the guide before it is drawn.
    if (index == ACHI_INDEX) co_await eng::WaitSeconds(kAchiDelay);
    const Guide& g = guides[static_cast<size_t>(index)];
    // The target is looked up again because it may have vanished during the delay. In that case
    // the state is reset without Dismiss, and the guide is not stored as shown.
    eng::Node* target = engine().Find(g.target);
    if (!target || !target->activeInHierarchy()) {
        routine_ = 0;
        lift_.PutAllHome();
        showing_ = false;
        index_ = -1;
        co_return;
    }
    // Read now because Dismiss will set this flag; it decides further down whether the finger
    // appears.
    const bool seenBefore = HasFeatureGuideShow(index);
    lift_.Lift(target, g.renderMode != 0 ? cameraParent.Get() : overlayParent.Get());
    const eng::Rect r = target->WorldRect();
    if (eng::Node* fr = frame.Get()) {
        fr->SetActive(true);
        fr->anchorMin = fr->anchorMax = {0, 0};
        // Leaves 12 units of margin on each side: a 100 by 80 button gets a 124 by 104 frame.
        fr->sizeDelta = {r.w + 24, r.h + 24};
        fr->SetPosition(Centre(r));
    }
    if (eng::Node* b = bubble.Get()) {
        // Y grows downwards here, so a smaller centre lies in the upper half. 640 is half the
        // default height of 1280, used without a safe area.
        const bool below = r.y + r.h * 0.5f < (safeArea ? safeArea->WorldRect().y + safeArea->WorldRect().h * 0.5f : 640.f);
        if (eng::Node* bg = bubbleBg.Get())
            if (auto* img = bg->GetComponent<eng::UiImage>())
                img->SetSpritePath(below ? bubbleSprites[1] : bubbleSprites[0]);
        if (eng::Text* t = bubbleText.Get()) {
            t->SetText(StaticDataManager::TranslateTitle(g.tips));
        }
        // Beside the button, never over it: below when the button is in the upper half, else above.
        eng::Rect safe{0, 0, 720, 1280};
        if (eng::Node* sa = safeArea.Get()) safe = sa->WorldRect();
        const eng::Vec2 size = b->sizeDelta;
        // For a button at y 200 with height 80 and a bubble 185 high, the bubble's centre is 200 +
        // 80 + 16 + 92.5 = 388.5.
        float y = below ? r.y + r.h + kGap + size.y * 0.5f : r.y - kGap - size.y * 0.5f;
        // Keeps the bubble 10 units inside the safe area. With a width of 720 and a bubble of 410,
        // x stays within 215 to 505, so a button centred at 650 gets 505. std::clamp needs its
        // lower bound not above the upper one, so the area must be at least 20 units larger than
        // the bubble.
        float x = std::clamp(r.x + r.w * 0.5f, safe.x + size.x * 0.5f + 10, safe.x + safe.w - size.x * 0.5f - 10);
        y = std::clamp(y, safe.y + size.y * 0.5f + 10, safe.y + safe.h - size.y * 0.5f - 10);
        b->anchorMin = b->anchorMax = {0, 0};
        b->SetPosition({x, y});
        b->SetActive(true);
    }
    eng::Node* f = finger.Get();
    if (f) {
        from_ = {Centre(r).x + 100, Centre(r).y + 140};
        to_ = Centre(r);
        f->localScale = {1, 1};
        // The picture is mirrored when fewer than 90 units remain to the right of the target: at a
        // width of 720, a centre at 640 gives 730 and flips it.
        if (eng::Node* pic = fingerPicture.Get()) pic->localScale = {to_.x + 90 > node()->size().x ? -1.f : 1.f, 1.f};
        // A repeated achievement or task guide shows only the frame and the bubble.
        f->SetActive(!((index == ACHI_INDEX || index == TASK_INDEX) && seenBefore));
        move_.Restart();
    }
    // The pulse waits until the finger has arrived.
    co_await eng::WaitSeconds(kMoveSeconds);
    if (f && f->activeSelf()) pulse_.Restart();
    // The auto merge is a button with no word on it: its guide waits for the player's next press.
    if (index == AUTOMERGE_INDEX) {
        routine_ = 0;
        co_return;
    }
    co_await eng::WaitSeconds(kDismissSeconds);
    // Cleared first, because Dismiss stops any routine still recorded and would otherwise stop the
    // coroutine that is calling it.
    routine_ = 0;
    Dismiss();
}

bool FeatureGuideManager::PressIsOnTarget() const {
    if (index_ < 0 || index_ >= static_cast<int32_t>(guides.size())) return false;
    // Walks up from the pressed node, so a press on a label or icon inside the lifted button
    // counts as a press on the button.
    const eng::Node* pressed = engine().input().pressed();
    for (const auto& e : lift_.entries())
        for (const eng::Node* n = pressed; n; n = n->parent())
            if (n == e.node.Get()) return true;
    return false;
}

void FeatureGuideManager::OnClick() {
    if (!showing_) return;
    // The route is copied before Dismiss, which sets index_ to -1. Dismissing first also returns
    // the button to its place before the new screen opens.
    const std::string route = guides[static_cast<size_t>(index_)].route;
    Dismiss();
    if (!route.empty()) RouterManager::Open(route);
}

void FeatureGuideManager::Dismiss() {
    if (routine_ != 0) StopRoutine(routine_);
    routine_ = 0;
    lift_.PutAllHome();
    move_.Pause();
    pulse_.Pause();
    for (auto* h : {&frame, &bubble, &finger})
        if (eng::Node* n = h->Get()) n->SetActive(false);
    // Only a guide that was running is stored as shown and starts the pause; a call without one
    // just leaves the parts hidden.
    if (showing_ && index_ >= 0) {
        SetFeatureGuideShown(index_);
        // Give the player a moment before the next guide points somewhere else.
        poll_ = -kNextGuideSeconds;
    }
    showing_ = false;
    index_ = -1;
}
