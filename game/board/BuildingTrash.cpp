#include "game/board/BuildingTrash.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardLinks.h"
#include "game/board/DragHandler.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeHouse.h"
#include "game/board/MergeManager.h"
#include "game/core/EventManager.h"
#include "game/data/StaticDataExtensions.h"
#include "game/services/UsageAnalytics.h"

namespace {
constexpr float kGrowScale = 1.2f;
constexpr float kGrowSeconds = 0.1f;
}  // namespace

void BuildingTrash::Awake() { node()->raycastTarget = true; }

eng::Node* BuildingTrash::pic() const { return picture ? picture.Get() : node(); }

void BuildingTrash::Start() {
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventDefine::BeginDrag, this, &BuildingTrash::OnBeginDrag);
    bus.AddEventListener(EventDefine::EndDrag, this, &BuildingTrash::OnEndDrag);
    subscribed_ = true;
    if (earnings) earnings->SetActive(false);
}

void BuildingTrash::OnDestroy() {
    if (!subscribed_) return;
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventDefine::BeginDrag, this, &BuildingTrash::OnBeginDrag);
    bus.RemoveEventListener(EventDefine::EndDrag, this, &BuildingTrash::OnEndDrag);
    subscribed_ = false;
}

void BuildingTrash::OnBeginDrag(void*, EventArgs*) {
    eng::Tweens().Kill(pic());
    eng::Tweens().Scale(pic(), kGrowScale, kGrowSeconds);
}

void BuildingTrash::OnEndDrag(void*, EventArgs*) {
    eng::Tweens().Kill(pic());
    eng::Tweens().Scale(pic(), 1.0f, kGrowSeconds);
}

void BuildingTrash::OnDrop(eng::PointerEventData&) {
    MergeHouse* dragged = DragHandler::itemBeingDragged.Get();
    if (!dragged || !dragged->isUnpacked) return;
    const BuildingSData* row = dragged->staticData();
    const int64_t value = row ? StaticDataExtensions::GetBasePrice(*row) : 0;
    const int32_t level = dragged->buildingLevel();
    BoardLinks::AddCoins(value);
    lastSale_ = value;

    DragHandler::RemoveOriginal();
    if (ItemSlot* origin = DragHandler::startParent.Get()) origin->SetMoving(false);
    if (MergeManager::instance) MergeManager::instance->SetHouseSwaping(false);
    // Stop its flight home and forget it first, so no arrival runs on the sold view.
    eng::Node* d = dragged->node();
    eng::Tweens().Kill(d);
    DragHandler::itemBeingDragged.Reset();
    engine().Destroy(d);

    eng::Tweens().Kill(pic());
    eng::Tweens().Scale(pic(), 1.0f, kGrowSeconds);
    if (earningsText) earningsText->SetText("+" + BoardLinks::GetSuffix(value));
    if (labelRoutine_ != 0) StopRoutine(labelRoutine_);
    labelRoutine_ = StartRoutine(ShowEarnings());

    EventManager::Instance().DispatchEvent(EventDefine::SellBuilding, nullptr, nullptr);
    UsageAnalytics::Record("Marivane_Homepage_BuildingSell", level);
}

eng::Routine BuildingTrash::ShowEarnings() {
    if (eng::Node* e = earnings.Get()) {
        e->SetActive(true);
        if (auto* anim = e->GetComponent<eng::Animator>()) anim->SetTrigger("begin");
    }
    co_await eng::WaitSeconds(kLabelSeconds);
    if (eng::Node* e = earnings.Get()) e->SetActive(false);
    labelRoutine_ = 0;
}

void TrashMove::Start() {
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventDefine::BeginDrag, this, &TrashMove::OnBeginDrag);
    bus.AddEventListener(EventDefine::EndDrag, this, &TrashMove::OnEndDrag);
    subscribed_ = true;
}

void TrashMove::OnDestroy() {
    if (!subscribed_) return;
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventDefine::BeginDrag, this, &TrashMove::OnBeginDrag);
    bus.RemoveEventListener(EventDefine::EndDrag, this, &TrashMove::OnEndDrag);
    subscribed_ = false;
}

void TrashMove::OnBeginDrag(void*, EventArgs*) { eng::Tweens().LocalMove(node(), dragPosition, kSeconds); }
void TrashMove::OnEndDrag(void*, EventArgs*) { eng::Tweens().LocalMove(node(), restPosition, kSeconds); }
