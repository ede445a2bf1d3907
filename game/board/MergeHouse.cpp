#include "game/board/MergeHouse.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeManager.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataExtensions.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageAnalytics.h"

namespace {
constexpr const char* kTag = "MergeHouse";
}

int32_t MergeHouse::buildingLevel() const {
    const BuildingSData* row = staticData();
    return row ? row->level : 0;
}

ItemSlot* MergeHouse::slot() const {
    eng::Node* p = node() ? node()->parent() : nullptr;
    return p ? p->GetComponent<ItemSlot>() : nullptr;
}

int32_t MergeHouse::slotIndex() const {
    ItemSlot* s = slot();
    return s ? s->index : -1;
}

bool MergeHouse::highlighted() const { return wireframeImage && wireframeImage->activeSelf(); }

void MergeHouse::Init(BuildingPtr b) {
    building = std::move(b);
    if (started()) SetHouse();
}

void MergeHouse::SetSprite(eng::UiImage* img, const std::string& path) {
    if (img) img->SetSpritePath(path);
}

void MergeHouse::SetHouse() {
    if (!building) return;
    if (building->type == ChestType::goldenEgg) {
        eng::Log::Info("egg_id", std::to_string(building->id));
        if (chestObject) chestObject->SetActive(false);
        if (eggObject) eggObject->SetActive(true);
        if (unpackedObject) unpackedObject->SetActive(false);
        return;
    }
    if (chestObject) chestObject->SetActive(!building->isUnpacked && !isUnpacked);
    if (const BuildingSData* row = building->staticData()) {
        const std::string icon = StaticDataExtensions::IconPath(*row);
        if (icon != shownIcon_) {
            SetSprite(houseImage.Get(), icon);
            shownIcon_ = icon;
        }
        if (lvlText) lvlText->SetText(std::to_string(row->level));
    } else {
        eng::Log::Warn(kTag, "building " + std::to_string(building->id) + " has no table row");
    }
    if (MergeManager* mm = MergeManager::instance) {
        const size_t t = static_cast<size_t>(building->type);
        if (t < mm->chests.size()) SetSprite(chestImage.Get(), mm->chests[t]);
    }
    if (eggObject) eggObject->SetActive(false);
}

void MergeHouse::OpenNow() {
    // Counted once, when the chest really opens (not at every view set-up). The house is open before the
    // event goes out, so the income label and the tasks see it among the producing houses.
    const bool opening = !building->isUnpacked;
    if (opening) CityManager::Instance().OpenChest(*building, false);
    isUnpacked = true;
    building->isUnpacked = true;
    CityManager::Instance().MarkDirty();
    // Published once the record is open, so a recount (the income label) includes this house.
    if (opening) {
        OpenHouseArgs args;
        args.house = this;
        EventManager::Instance().DispatchEvent(EventDefine::OpenHouse, this, &args);
    }
}

void MergeHouse::OpenBoxAtInit(bool fromInit) {
    if (isUnpacked || !building) return;
    if (fromInit && building->type != ChestType::normal) return;
    OpenNow();
    if (unpackedObject) unpackedObject->SetActive(true);
    if (chestObject) chestObject->SetActive(false);
    if (chestOpenEffect) chestOpenEffect->SetActive(false);
}

void MergeHouse::OnPointerClick(eng::PointerEventData&) { OnClick(); }

void MergeHouse::OnClick() {
    if (isUnpacked || clickPending_ || !building) return;
    clickPending_ = true;
    eng::Handle<MergeHouse> self(this);
    engine().AtEndOfFrame([self]() {
        MergeHouse* h = self.Get();
        if (!h) return;
        h->clickPending_ = false;
        if (h->isUnpacked || !h->building) return;
        Building& b = *h->building;
        switch (b.type) {
            case ChestType::goldenEgg:
                BoardLinks::OpenEggDialog();
                StatisticManager::Record("goldenegg_homepage_click");
                return;
            case ChestType::postcard: {
                const int idx = h->slotIndex();
                if (idx >= 0) CityManager::Instance().SetBuilding(idx, nullptr);
                // The view goes before the news does, so whoever re-checks the board finds the tank free.
                h->engine().Destroy(h->node());
                EventManager::Instance().DispatchEvent(EventDefine::CollectionBoxClick, h, nullptr);
                BoardLinks::PlaySound("prize");
                return;
            }
            default: break;
        }
        const ChestType type = b.type;
        h->OpenNow();
        const int32_t level = h->buildingLevel();
        if (level != 1 && level > 0) BoardLinks::AddXP(level);
        if (type == ChestType::mystery) {
            UsageAnalytics::Record("Marivane_Homepage_Mystery_Click");
            b.type = ChestType::normal;
            BoardLinks::PlaySound("prize");
        } else if (type == ChestType::free) {
            UsageAnalytics::Record("Marivane_Homepage_Gift_Click");
            b.type = ChestType::normal;
            BoardLinks::PlaySound("prize");
        } else {
            BoardLinks::PlaySound("box");
        }
        if (h->unpackedObject) h->unpackedObject->SetActive(true);
        if (h->chestObject) h->chestObject->SetActive(false);
        if (eng::Node* fx = h->chestOpenEffect.Get()) {
            fx->SetActive(true);
            fx->localScale = {0.6f, 0.6f};
            fx->opacity = 1;
            eng::Tweens().Scale(fx, 1.4f, 0.5f).SetEase(eng::Ease::OutCubic);
            h->effectHide_.Kill();
            h->effectHide_ = eng::Tweens().Fade(fx, 0, 0.5f).OnComplete([fx]() { fx->SetActive(false); });
        }
    });
}

void MergeHouse::Start() {
    SetSprite(chestImage.Get(), MergeManager::instance ? MergeManager::instance->chests[0] : std::string());
    if (lvlImage) lvlImage->node()->SetActive(true);
    SetHouse();
    OpenBoxAtInit(true);
    timeToProduceCoins = kProductionInterval;
    productionTimer += eng::Random::Range(-1.0f, 1.0f);
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventDefine::SpawnLevelChange, this, &MergeHouse::OnSpawnLevelChange);
    bus.AddEventListener(EventDefine::BeginDrag, this, &MergeHouse::OnBeginDrag);
    bus.AddEventListener(EventDefine::EndDrag, this, &MergeHouse::OnEndDrag);
    bus.AddEventListener(EventDefine::SellBuilding, this, &MergeHouse::OnEndDrag);
    bus.AddEventListener(EventDefine::OpenGoldenGift, this, &MergeHouse::DestroyGoldenGift);
    subscribed_ = true;
    if (building && building->type == ChestType::goldenEgg) StatisticManager::Record("goldenegg_homepage_show");
    if (wireframeImage)
        if (auto* img = wireframeImage->GetComponent<eng::UiImage>()) img->SetSpritePath(spritesWireframe[0]);
    productionTextBuf_.reserve(24);
}

void MergeHouse::OnDestroy() {
    if (!subscribed_) return;
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventDefine::SpawnLevelChange, this, &MergeHouse::OnSpawnLevelChange);
    bus.RemoveEventListener(EventDefine::BeginDrag, this, &MergeHouse::OnBeginDrag);
    bus.RemoveEventListener(EventDefine::EndDrag, this, &MergeHouse::OnEndDrag);
    bus.RemoveEventListener(EventDefine::SellBuilding, this, &MergeHouse::OnEndDrag);
    bus.RemoveEventListener(EventDefine::OpenGoldenGift, this, &MergeHouse::DestroyGoldenGift);
    subscribed_ = false;
}

void MergeHouse::Update(float dt) {
    if (labelShowing_) MoveLabel(dt);
    if (!isUnpacked || !building) return;
    productionTimer += dt;
    if (productionTimer >= timeToProduceCoins) {
        productionTimer = 0;
        Produce();
    }
}

void MergeHouse::MoveLabel(float dt) {
    eng::Node* label = productionAnimation.Get();
    if (!label) {
        labelShowing_ = false;
        return;
    }
    labelTime_ += dt;
    const float t = labelTime_ >= kLabelSeconds ? 1.f : labelTime_ / kLabelSeconds;
    const float u = 1.f - t;
    label->anchoredPosition = labelRest_ + eng::Vec2{0, kLabelRise * (1.f - u * u * u)};  // ease out, cubic
    if (t >= 1.f) {
        label->opacity = 0;
        labelShowing_ = false;
    }
}

int64_t MergeHouse::GetProduction() const {
    const BuildingSData* row = staticData();
    if (!row) return 0;
    int64_t amount = StaticDataExtensions::GetProduction(*row);
    constexpr int64_t kHalfMax = INT64_MAX / 2;
    auto twice = [&](int64_t v) { return v > kHalfMax ? INT64_MAX : v * 2; };
    if (BoardLinks::IsDoubleCoin()) amount = twice(amount);
    if (eng::Random::value() < BoardLinks::CritChance()) amount = twice(amount);
    return amount;
}

void MergeHouse::Produce() {
    BoardLinks::PlaySound("coin");
    const int64_t amount = GetProduction();
    lastProduction_ = amount;
    BoardLinks::AddCoins(amount);
    if (eng::Node* label = productionAnimation.Get()) {
        if (productionText) {
            productionTextBuf_.assign(1, '+');
            productionTextBuf_ += BoardLinks::GetSuffix(amount);
            productionText->SetText(productionTextBuf_);
        }
        // Shown and hidden by its opacity: switching the node on and off every payout would make the
        // engine walk (and allocate for) its subtree each time.
        label->SetActive(true);
        label->opacity = 1;
        if (!labelRestSet_) {
            labelRest_ = label->anchoredPosition;
            labelRestSet_ = true;
        }
        label->anchoredPosition = labelRest_;
        // The label's rise and fade run in Update: a payout every 2.5 s on every tank should not build
        // tweens each time.
        labelTime_ = 0;
        labelShowing_ = true;
        if (buildingAnimator) buildingAnimator->SetTrigger("play");
    }
}

void MergeHouse::OnSpawnLevelChange(void*, EventArgs*) {
    const BuildingSData* spawn = CityManager::Instance().GetDefaultSpawnStaticData();
    if (!spawn || !building) return;
    if (buildingLevel() < spawn->level) {
        building->SetID(spawn->id);
        CityManager::Instance().MarkDirty();
        SetHouse();
    }
}

void MergeHouse::OnBeginDrag(void*, EventArgs* args) {
    auto* a = dynamic_cast<BeginDragArgs*>(args);
    auto* dragged = a ? static_cast<MergeHouse*>(a->house) : nullptr;
    if (!dragged || dragged == this || !isUnpacked || !dragged->isUnpacked) return;
    if (dragged->buildingLevel() != buildingLevel()) return;
    const BuildingSData* row = dragged->staticData();
    if (!row || row->upgrade == 0) return;
    if (eng::Node* w = wireframeImage.Get()) {
        w->SetActive(true);
        w->localScale = {1, 1};
        wireframePulse_.Kill();
        wireframePulse_ = eng::Tweens().Scale(w, 1.06f, 0.4f).SetLoops(-1, eng::LoopType::Yoyo).SetEase(eng::Ease::InOutSine);
    }
}

void MergeHouse::OnEndDrag(void*, EventArgs*) {
    if (eng::Node* w = wireframeImage.Get()) {
        wireframePulse_.Kill();
        w->localScale = {1, 1};
        w->SetActive(false);
    }
}

void MergeHouse::DestroyGoldenGift(void*, EventArgs* args) {
    auto* a = dynamic_cast<OpenGoldenGiftArg*>(args);
    if (!a || !building || static_cast<int32_t>(building->type) != a->type) return;
    const int idx = slotIndex();
    if (idx >= 0) CityManager::Instance().SetBuilding(idx, nullptr);
    building.reset();
    engine().Destroy(node());
    EventManager::Instance().DispatchEvent(EventDefine::GoldenGiftDestory, this, nullptr);
}

bool MergeHouse::LevelUp() {
    if (!building || !building->Upgrade()) return false;
    CityManager::Instance().MarkDirty();
    if (buildingAnimator) buildingAnimator->SetTrigger("MergeAnim");
    SetHouse();
    return true;
}

bool MergeHouse::LevelUpByOne() {
    if (building && building->Upgrade()) CityManager::Instance().MarkDirty();
    SetHouse();
    return true;
}

bool MergeHouse::LevelUpUp() {
    if (building) {
        building->Upgrade();
        building->Upgrade();
        CityManager::Instance().MarkDirty();
    }
    SetHouse();
    return true;
}

bool MergeHouse::IsMaxMysteryLevel() const { return buildingLevel() >= CityManager::Instance().GetMaxMysteryLevel(); }
