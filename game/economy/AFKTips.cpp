#include "game/economy/AFKTips.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardHouses.h"
#include "game/board/CityManager.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeManager.h"
#include "game/economy/BuffManager.h"
#include "game/economy/EconomyLinks.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"

void AFKTips::Start() { lastTime = eng::Time::time(); }

void AFKTips::OnDestroy() { hint_.Kill(); }

bool AFKTips::Showing() const {
    const eng::Node* a = cameraFinger.Get();
    const eng::Node* b = overlayFinger.Get();
    return (a && a->activeSelf()) || (b && b->activeSelf());
}

void AFKTips::HideFingers() {
    for (eng::Node* f : {cameraFinger.Get(), overlayFinger.Get()}) {
        if (!f || !f->activeSelf()) continue;
        eng::Tweens().Kill(f);
        f->SetActive(false);
    }
}

void AFKTips::Update(float) {
    const double now = eng::Time::time();
    if (engine().input().pointerDown()) {
        lastTime = now;
        HideFingers();
        shouldTips = true;
        return;
    }
    // The first-run tutorial and a feature guide point their own finger: no idle hint beside it (one
    // finger on screen at a time), and the idle time counts from the guide's end.
    if (EconomyLinks::Current().TutorialRunning() || EconomyLinks::Current().GuideShowing()) {
        HideFingers();
        lastTime = now;
        shouldTips = true;
        return;
    }
    if (!shouldTips || now - lastTime <= kIdleSeconds) return;
    if (BuffManager* bm = BuffManager::Instance; bm && bm->HasAutoMergeBuff()) return;
    shouldTips = false;
    Trigger();
}

void AFKTips::Trigger() {
    const bool full = BoardHouses::IsFull();
    if (eng::Random::value() < 0.5f && !full) {
        ShowTapHint();
        return;
    }
    const std::array<int32_t, 2> pair = CityManager::Instance().FindSameTwoBuildingIndex();
    if (pair[0] >= 0 && pair[1] >= 0) {
        ShowMergeHint(pair[0], pair[1]);
    } else if (!full) {
        ShowTapHint();
    } else {
        shouldTips = true;
        lastTime = eng::Time::time();
    }
}

void AFKTips::HintDone() {
    HideFingers();
    lastTime = eng::Time::time();
    shouldTips = true;
}

void AFKTips::ShowTapHint() {
    eng::Node* finger = overlayFinger.Get();
    eng::Node* box = boxPosition.Get();
    if (!finger || !box) {
        HintDone();
        return;
    }
    UsageAnalytics::Record(UsageConst::Marivane_Homepage_AFK_Show);
    finger->SetActive(true);
    finger->SetPosition(box->position());
    finger->localScale = {1, 1};
    hint_ = eng::Tweens().Scale(finger, 1.1f, 0.3f).SetLoops(10, eng::LoopType::Yoyo).OnComplete([this] { HintDone(); });
}

void AFKTips::ShowMergeHint(int a, int b) {
    eng::Node* finger = cameraFinger.Get();
    MergeManager* mm = MergeManager::instance;
    ItemSlot* from = mm ? mm->GetSlot(a) : nullptr;
    ItemSlot* to = mm ? mm->GetSlot(b) : nullptr;
    if (!finger || !from || !to) {
        HintDone();
        return;
    }
    UsageAnalytics::Record(UsageConst::Marivane_Homepage_AFK_Show);
    finger->SetActive(true);
    finger->SetPosition(from->node()->position());
    hint_ = eng::Tweens().Move(finger, to->node()->position(), 1.0f).SetLoops(5, eng::LoopType::Restart).OnComplete([this] {
        HintDone();
    });
}
