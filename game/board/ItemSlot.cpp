#include "game/board/ItemSlot.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/DragHandler.h"
#include "game/board/MergeHouse.h"
#include "game/board/MergeManager.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/data/BuildingSData.h"
#include "game/services/UsageAnalytics.h"

namespace {
constexpr float kHoverScale = 1.05f;
constexpr float kHoverSeconds = 0.15f;
constexpr float kMoveSeconds = 0.13f;
constexpr float kSwapSeconds = 0.16f;
constexpr float kSettleSeconds = 0.2f;
constexpr float kTipsPeriod = 6.0f;
}  // namespace

MergeHouse* ItemSlot::item() const {
    for (auto& c : node()->children())
        if (!c->destroyed())
            if (auto* h = c->GetComponent<MergeHouse>()) return h;
    return nullptr;
}

bool ItemSlot::IsMoving() const { return node()->tag == kMovingTag; }
void ItemSlot::SetMoving(bool moving) { node()->tag = moving ? kMovingTag : ""; }

bool ItemSlot::IsEnable() const { return BoardLinks::GetGridLevel() >= levelToUnlock; }

void ItemSlot::Awake() { node()->raycastTarget = true; }

void ItemSlot::Start() {
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &ItemSlot::OnCityChange);
    subscribed_ = true;
    SetGridSprite();
    Init();
}

void ItemSlot::OnDestroy() {
    if (subscribed_) EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &ItemSlot::OnCityChange);
    subscribed_ = false;
}

void ItemSlot::OnCityChange(void*, EventArgs*) {
    if (MergeHouse* h = item()) engine().Destroy(h->node());
    SetMoving(false);
    SetGridSprite();
    Init();
}

void ItemSlot::Init() {
    City& city = CityManager::Instance().currentCity();
    if (index < 0 || index >= City::SLOT_COUNT) return;
    const BuildingPtr& b = city.buildings[static_cast<size_t>(index)];
    if (!b || b->IsEmpty() || item()) return;
    MergeManager* mm = MergeManager::instance;
    if (!mm) return;
    MergeHouse* h = mm->CreateHouseView(*this, b);
    if (!h) return;
    if (b->isUnpacked) h->OpenBoxAtInit(false);
    if (BoardLinks::ShouldTutorial()) {
        if (index == 1 || index == 2) BoardLinks::MarkTutorialTarget(h->node(), index == 1 ? "Guide_0" : "Guide_1");
    }
}

void ItemSlot::SetADGridState(bool adGrid) {
    isADGrid = adGrid;
    SetGridSprite();
    if (!adGrid) StopMoreSlotTipsAnim();
}

void ItemSlot::SetGridSprite() {
    if (eng::UiImage* img = picture.Get()) {
        const std::string& path = isADGrid ? gridSprite[1] : (IsEnable() ? gridSprite[0] : lockedSprite);
        img->SetSpritePath(path);
        img->color = eng::Color::White();
    }
}

void ItemSlot::ScalePicture(float to, float duration, eng::Ease ease) {
    if (eng::UiImage* img = picture.Get()) {
        eng::Tweens().Kill(img->node());
        eng::Tweens().Scale(img->node(), to, duration).SetEase(ease);
    }
}

void ItemSlot::OnPointerEnter(eng::PointerEventData&) {
    if (isADGrid || !DragHandler::itemBeingDragged) return;
    ScalePicture(kHoverScale, kHoverSeconds);
}

void ItemSlot::OnPointerExit(eng::PointerEventData&) {
    if (isADGrid || !DragHandler::itemBeingDragged) return;
    ScalePicture(1.0f, kHoverSeconds);
}

void ItemSlot::OnPointerClick(eng::PointerEventData&) {
    if (!isADGrid) return;
    UsageAnalytics::Record("Marivane_Homepage_Bugland_Click", index);
    GridUpgradeArgs args;
    args.index = index;
    EventManager::Instance().DispatchEvent(EventDefine::GridUpgradeClick, this, &args);
}

void ItemSlot::OnDrop(eng::PointerEventData&) {
    MergeHouse* dragged = DragHandler::itemBeingDragged.Get();
    ItemSlot* origin = DragHandler::startParent.Get();
    // A locked tank takes no house either: it would sit where the board cannot use it.
    if (isADGrid || !dragged || !dragged->isUnpacked || IsMoving() || !IsEnable() || !origin) return;
    MergeHouse* target = item();
    if (!target) {
        Move(*dragged, *origin);
    } else if (target->id() != dragged->id() || !target->isUnpacked) {
        Swap(*dragged, *target, *origin);
    } else {
        const BuildingSData* row = target->staticData();
        if (row && row->upgrade != 0) Merge(*dragged, *target, *origin);
        // Same house at the last level: nothing happens, the release flight takes it home.
    }
    ScalePicture(1.0f, kSettleSeconds, eng::Ease::OutCubic);
    EventManager::Instance().DispatchEvent(EventDefine::EndDrag, nullptr, nullptr);
}

void ItemSlot::Move(MergeHouse& dragged, ItemSlot& origin) {
    eng::Node* d = dragged.node();
    eng::Tweens().Kill(d);
    d->blocksInput = false;
    d->SetParent(node(), true);
    MergeManager* mm = MergeManager::instance;
    if (mm) mm->SetHouseSwaping(true);
    eng::Tweens().LocalMove(d, {0, 0}, kMoveSeconds).SetEase(eng::Ease::OutCubic).OnComplete([]() {
        if (MergeManager::instance) MergeManager::instance->SetHouseSwaping(false);
    });
    CityManager::Instance().MoveBuilding(origin.index, index);
}

void ItemSlot::Swap(MergeHouse& dragged, MergeHouse& target, ItemSlot& origin) {
    MergeManager* mm = MergeManager::instance;
    if (mm) mm->SetHouseSwaping(true);
    UsageAnalytics::Record("Marivane_Homepage_Swap_Click");
    eng::Node* d = dragged.node();
    eng::Node* t = target.node();
    eng::Tweens().Kill(d);
    origin.SetMoving(true);
    t->blocksInput = false;
    d->blocksInput = false;
    // The other house leaves this tank and flies to the dragged house's tank; the data swaps when it lands.
    t->SetParent(node()->parent(), true);
    eng::Handle<ItemSlot> originH(&origin);
    eng::Handle<eng::Node> tH(t);
    const int from = origin.index, to = index;
    eng::Tweens().Move(t, origin.node()->position(), kSwapSeconds).SetEase(eng::Ease::OutCubic).OnComplete([originH, tH, from, to]() {
        ItemSlot* o = originH.Get();
        eng::Node* tn = tH.Get();
        if (o && tn) {
            tn->SetParent(o->node(), false);
            tn->anchoredPosition = {0, 0};
            o->SetMoving(false);
        }
        CityManager::Instance().SwapBuilding(from, to);
        if (MergeManager::instance) MergeManager::instance->SetHouseSwaping(false);
        if (tn) tn->blocksInput = true;
    });
    DragHandler::startParent = this;
    d->SetParent(node(), true);
    eng::Tweens().LocalMove(d, {0, 0}, kMoveSeconds).SetEase(eng::Ease::OutCubic);
}

void ItemSlot::Merge(MergeHouse& dragged, MergeHouse& target, ItemSlot& origin) {
    target.LevelUp();
    const int32_t level = target.buildingLevel();
    BoardLinks::PlaySound("prize");
    UsageAnalytics::Record("Marivane_Homepage_Merge_Click", level);
    DragHandler::RemoveOriginal();
    BoardLinks::AddXP(level - 1);
    origin.SetMoving(false);
    if (MergeManager::instance) MergeManager::instance->SetHouseSwaping(false);
    // Stop the dragged house's flight and forget it before it goes, so nothing runs on a dead view.
    eng::Node* d = dragged.node();
    eng::Tweens().Kill(d);
    DragHandler::itemBeingDragged.Reset();
    engine().Destroy(d);
    const bool discovered = CityManager::Instance().BuildingLevelUp(target.staticData(), level);
    CityManager::Instance().Merge(level);
    MergeHouseArg args;
    args.house = &target;
    args.isDiscoverRebuild = discovered;
    EventManager::Instance().DispatchEvent(EventDefine::MergeHouse, nullptr, &args);
    if (BoardLinks::TutorialStep() == 2) BoardLinks::TutorialNext();
}

void ItemSlot::StartMoreSlotTipsAnim() {
    if (tipsRoutine_ != 0) return;
    if (!tipsLoaded_) {
        if (eng::UiImage* tips = tipsImage.Get()) tips->SetSpritePath(MoreSlotTipsSprite);
        tipsLoaded_ = true;
    }
    tipsRoutine_ = StartRoutine(MoreSlotTips());
}

void ItemSlot::StopMoreSlotTipsAnim() {
    if (tipsRoutine_ != 0) StopRoutine(tipsRoutine_);
    tipsRoutine_ = 0;
    tipsFade_.Kill();
    if (eng::UiImage* tips = tipsImage.Get()) tips->node()->SetActive(false);
    node()->opacity = 1;
    SetGridSprite();
}

eng::Routine ItemSlot::MoreSlotTips() {
    for (;;) {
        co_await eng::WaitSeconds(kTipsPeriod);
        if (eng::UiImage* tips = tipsImage.Get()) tips->node()->SetActive(true);
        eng::Node* n = node();
        n->opacity = 0.6f;
        tipsFade_.Kill();
        tipsFade_ = eng::Tweens().MakeSequence();
        tipsFade_.Append(eng::Tweens().Fade(n, 1.0f, 1.0f))
            .Append(eng::Tweens().Fade(n, 0.6f, 1.0f))
            .Append(eng::Tweens().Fade(n, 1.0f, 1.0f))
            .SetTarget(n);
    }
}
