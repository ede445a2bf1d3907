#include "game/board/DragHandler.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/board/CityManager.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeHouse.h"
#include "game/board/MergeManager.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"

namespace {
constexpr float kSlotPressScale = 1.05f;
constexpr float kSlotScaleSeconds = 0.2f;
}  // namespace

void DragHandler::RemoveOriginal() {
    if (ItemSlot* s = startParent.Get()) CityManager::Instance().SetBuilding(s->index, nullptr);
}

MergeHouse* DragHandler::house() const { return GetComponent<MergeHouse>(); }

eng::Node* DragHandler::picture() const {
    MergeHouse* h = house();
    return h && h->houseImage ? h->houseImage->node() : nullptr;
}

void DragHandler::OnPointerDown(eng::PointerEventData& e) {
    MergeHouse* h = house();
    MergeManager* mm = MergeManager::instance;
    ItemSlot* slot = h ? h->slot() : nullptr;
    if (!h || !mm || mm->IsHouseSwapingOrMoving() || !slot || slot->IsMoving() || !h->isUnpacked) {
        canDrag = false;
        return;
    }
    canDrag = true;
    eng::Node* n = node();
    startPosition = n->position();
    startParent = slot;
    slot->ScalePicture(kSlotPressScale, kSlotScaleSeconds);
    if (eng::Node* layer = mm->dragParent.Get()) n->SetParent(layer, true);
    mm->SetHouseSwaping(true);

    if (eng::Node* pic = picture()) {
        eng::Tweens().Kill(pic);
        auto seq = eng::Tweens().MakeSequence();
        seq.Append(eng::Tweens().Scale(pic, 0.8f, 0.05f).SetEase(eng::Ease::InCubic))
            .Append(eng::Tweens().Scale(pic, 1.3f, 0.1f).SetEase(eng::Ease::OutCubic))
            .SetTarget(pic);
    }
    eng::Tweens().Kill(n);
    eng::Tweens().Move(n, e.referencePosition + eng::Vec2{0, -kPressLift}, 0.08f).SetEase(eng::Ease::InOutCubic);

    BeginDragArgs args;
    args.house = h;
    EventManager::Instance().DispatchEvent(EventDefine::BeginDrag, this, &args);
}

void DragHandler::OnBeginDrag(eng::PointerEventData&) {
    MergeHouse* h = house();
    if (!h) return;
    if (!h->isUnpacked) {
        // A drag on a closed chest opens it instead.
        h->OnClick();
        return;
    }
    if (!canDrag) return;
    itemBeingDragged = h;
    if (ItemSlot* s = startParent.Get()) s->SetMoving(true);
    if (MergeManager::instance) MergeManager::instance->SetHouseSwaping(true);
    node()->blocksInput = false;
}

void DragHandler::OnDrag(eng::PointerEventData& e) {
    MergeHouse* h = house();
    if (!h || !h->isUnpacked || itemBeingDragged.Get() != h) return;
    eng::Tweens().Kill(node());
    node()->SetPosition(e.referencePosition + eng::Vec2{0, -kDragLift});
}

void DragHandler::OnPointerUp(eng::PointerEventData&) {
    MergeHouse* h = house();
    ItemSlot* origin = startParent.Get();
    if (!h || !h->isUnpacked || !canDrag || !origin) return;
    MergeManager* mm = MergeManager::instance;
    if (mm) mm->SetHouseSwaping(true);
    origin->ScalePicture(1.0f, kSlotScaleSeconds);
    EventManager::Instance().DispatchEvent(EventDefine::EndDrag, nullptr, nullptr);

    if (eng::Node* pic = picture()) {
        eng::Tweens().Kill(pic);
        auto seq = eng::Tweens().MakeSequence();
        seq.Append(eng::Tweens().Scale(pic, 0.9f, 0.1f).SetEase(eng::Ease::OutCubic))
            .Append(eng::Tweens().Scale(pic, 1.0f, 0.1f).SetEase(eng::Ease::InCubic))
            .SetTarget(pic);
    }
    eng::Node* n = node();
    if (mm && n->parent() == mm->dragParent.Get()) {
        n->blocksInput = false;
        eng::Tweens().Kill(n);
        eng::Handle<eng::Node> self(n);
        eng::Handle<ItemSlot> home(origin);
        eng::Tweens().Move(n, startPosition, kFlyBackSeconds).SetEase(eng::Ease::InOutCubic).OnComplete([self, home]() {
            eng::Node* me = self.Get();
            ItemSlot* slot = home.Get();
            if (!me) return;
            if (slot) {
                me->SetParent(slot->node(), false);
                me->anchoredPosition = {0, 0};
            }
            if (MergeManager::instance) MergeManager::instance->SetHouseSwaping(false);
            me->blocksInput = true;
        });
    }
}

void DragHandler::OnEndDrag(eng::PointerEventData&) {
    MergeHouse* h = house();
    if (!h || !h->isUnpacked) return;
    itemBeingDragged.Reset();
    if (ItemSlot* s = startParent.Get()) s->SetMoving(false);
    node()->blocksInput = true;
}
