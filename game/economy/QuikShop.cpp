#include "game/economy/QuikShop.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardHouses.h"
#include "game/board/CityManager.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataExtensions.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/ShopManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/services/ServicesLinks.h"
#include "game/services/VelaAdManager.h"
#include "game/shell/RouterManager.h"

namespace {
constexpr const char* kTag = "QuikShop";

int64_t Balance() { return CurrencyManager::instance ? CurrencyManager::instance->coins : 0; }
}  // namespace

int32_t QuikShop::DefaultLevel() {
    const City& c = CityManager::Instance().currentCity();
    return std::max(c.spawnLevel, c.discoverRebuild - 4);
}

int32_t QuikShop::UnlockLevel() {
    const City& c = CityManager::Instance().currentCity();
    return std::max(c.spawnLevel, c.discoverRebuild - 3);
}

void QuikShop::Awake() {
    if (!instance) instance = this;
    EventManager& bus = EventManager::Instance();
    bus.AddEventListener(EventDefine::CityChange, this, &QuikShop::OnCityChange);
    bus.AddEventListener(EventDefine::MergeDiscover, this, &QuikShop::OnMergeDiscover);
    bus.AddEventListener(EventDefine::ShopItemBuy, this, &QuikShop::OnShopItemBuy);
    bus.AddEventListener(EventDefine::SpawnLevelChange, this, &QuikShop::OnSpawnLevelChange);
    subscribed_ = true;
}

void QuikShop::Start() {
    currentShopState = ShopState::normal;
    nextShopState = ShopState::normal;
    OfferLevel(DefaultLevel());
    Refresh();
    nextChangeTime = eng::Time::time() + FREE_TIME_INTERVAL;
}

void QuikShop::OnDestroy() {
    if (subscribed_) {
        EventManager& bus = EventManager::Instance();
        bus.RemoveEventListener(EventDefine::CityChange, this, &QuikShop::OnCityChange);
        bus.RemoveEventListener(EventDefine::MergeDiscover, this, &QuikShop::OnMergeDiscover);
        bus.RemoveEventListener(EventDefine::ShopItemBuy, this, &QuikShop::OnShopItemBuy);
        bus.RemoveEventListener(EventDefine::SpawnLevelChange, this, &QuikShop::OnSpawnLevelChange);
        subscribed_ = false;
    }
    if (instance == this) instance = nullptr;
}

ShopItem* QuikShop::currentShopItem() const { return ShopManager::Instance().ItemOfLevel(currentLevel_); }

void QuikShop::OfferLevel(int32_t level) { currentLevel_ = level; }

void QuikShop::Update(float) {
    const double now = eng::Time::time();
    if (now > nextChangeTime) {
        currentShopState = nextShopState;
        OfferLevel(DefaultLevel());
        Refresh();
        const bool normal = currentShopState == ShopState::normal;
        nextChangeTime = now + (normal ? FREE_TIME_INTERVAL : FREE_TIME_SHOW);
        nextShopState = normal ? ShopState::free : ShopState::normal;
    }
    if (isCoinNotEnough && now > nextCheckCoinTime) {
        nextCheckCoinTime = now + 1.0;
        CheckCoins();
    }
}

void QuikShop::CheckCoins() {
    if (currentShopState != ShopState::normal) return;
    ShopItem* item = currentShopItem();
    const bool affordable = item && Balance() >= item->getPrice();
    isCoinNotEnough = !affordable;
    ApplyLook(affordable);
}

void QuikShop::ApplyLook(bool affordable) {
    // The look changes only when affordability does, so the once-a-second check costs nothing.
    if (lookApplied_ && affordable == lookAffordable_) return;
    lookApplied_ = true;
    lookAffordable_ = affordable;
    if (eng::Button* b = button.Get()) b->SetInteractable(affordable);
    if (eng::UiImage* img = buttonImage.Get()) img->SetSpritePath(affordable ? kAffordableSprite : kNotAffordableSprite);
    if (eng::UiImage* i = houseIcon.Get()) i->grey = !affordable;
    if (eng::UiImage* i = levelBorder.Get()) i->grey = !affordable;
    if (eng::Text* t = levelText.Get()) t->grey = !affordable;
}

void QuikShop::Refresh() {
    ShopItem* item = currentShopItem();
    if (eng::Node* n = node(); n && n->activeSelf() != (item != nullptr)) {
        // A level the table does not have: no offer.
        for (auto& c : n->children()) c->SetActive(item != nullptr);
    }
    if (!item) {
        if (eng::Button* b = button.Get()) b->SetInteractable(false);
        return;
    }
    const int64_t price = item->getPrice();
    bool affordable = true;
    if (currentShopState == ShopState::normal) {
        if (eng::Node* n = adIcon.Get()) n->SetActive(false);
        if (eng::Node* n = moneyIcon.Get()) n->SetActive(true);
        if (eng::Text* t = descriptionText.Get(); t && price != shownPrice_) t->SetText(CurrencyManager::GetSuffix(price));
        shownPrice_ = price;
        affordable = Balance() >= price;
        isCoinNotEnough = !affordable;
    } else {
        if (eng::Node* n = adIcon.Get()) n->SetActive(true);
        if (eng::Node* n = moneyIcon.Get()) n->SetActive(false);
        if (eng::Text* t = descriptionText.Get()) t->SetText(currentShopState == ShopState::free ? "Free" : "Unlock");
        shownPrice_ = -1;
        isCoinNotEnough = false;
    }
    ApplyLook(affordable);
    if (item->level() != shownLevel_) {
        shownLevel_ = item->level();
        if (const BuildingSData* row = item->staticData())
            if (eng::UiImage* icon = houseIcon.Get()) icon->sprite = StaticDataExtensions::GetIconSprite(*row);
        if (eng::Text* t = levelText.Get()) t->SetText(std::to_string(shownLevel_));
    }
}

void QuikShop::OnButtonClick() {
    ShopItem* item = currentShopItem();
    if (!item) return;
    const int32_t level = item->level();
    const ShopState state = currentShopState;
    const bool couldAfford = Balance() >= item->getPrice();
    switch (state) {
        case ShopState::normal: BuyWithCoins(); break;
        case ShopState::free: FreeByVideo(); break;
        case ShopState::unlock: UnlockByVideo(); break;
    }
    UsageMap values;
    values["level"] = std::to_string(level);
    values["status"] = state == ShopState::free     ? "ADbuy"
                       : state == ShopState::unlock ? "unlocked"
                       : couldAfford                ? "ON"
                                                    : "OFF";
    UsageAnalytics::Record(UsageConst::Marivane_Homepage_Easillybuy_Click, values);
}

void QuikShop::BuyWithCoins() {
    ShopItem* item = currentShopItem();
    CurrencyManager* cm = CurrencyManager::instance;
    if (!item || !cm) return;
    const int64_t price = item->getPrice();
    if (cm->coins < price) return;
    if (!BoardHouses::Place(item->id, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Shop)) return;
    cm->SubCoins(price);
    CityManager::Instance().BuyBuilding();
    if (item->buyTimes < INT32_MAX) ++item->buyTimes;
    Refresh();
    ShopManager::Instance().SaveToJson();
    // The board, the balance and the shop record reach the disk together in the next flush.
    CityManager::Instance().MarkDirty();
}

void QuikShop::AfterVideoOffer() {
    currentShopState = ShopState::normal;
    nextShopState = ShopState::free;
    nextChangeTime = eng::Time::time() + FREE_TIME_INTERVAL;
}

void QuikShop::FreeByVideo() {
    if (!BoardHouses::HasFreeSlot()) {
        if (RouterManager::instance) RouterManager::instance->ShowNoSlotTip();
        return;
    }
    VelaAdManager* ads = VelaAdManager::Instance;
    if (!ads) {
        ServicesLinks::Current().VideoNotReady();
        return;
    }
    const int32_t id = currentShopItem()->id;
    eng::Handle<QuikShop> self(this);
    auto none = [](const std::string&) {};
    ads->ShowRewardedAD(none, none, none,
                        [self, id](const std::string&, const AdReward&) {
                            ShopManager::PlaceWonHouse(id, SpawnSource::Shop);
                            CityManager::Instance().BuyBuilding();
                            if (QuikShop* q = self.Get()) {
                                q->AfterVideoOffer();
                                q->OfferLevel(DefaultLevel());
                                q->Refresh();
                            }
                        },
                        [](const std::string&, int32_t) {}, true);
}

void QuikShop::UnlockByVideo() {
    VelaAdManager* ads = VelaAdManager::Instance;
    if (!ads) {
        ServicesLinks::Current().VideoNotReady();
        return;
    }
    const int32_t level = currentLevel_;
    eng::Handle<QuikShop> self(this);
    auto none = [](const std::string&) {};
    ads->ShowRewardedAD(none, none, none,
                        [self, level](const std::string&, const AdReward&) {
                            if (ShopItem* item = ShopManager::Instance().ItemOfLevel(level)) item->adUnlock = true;
                            ShopManager::Instance().SaveToJson();
                            if (QuikShop* q = self.Get()) {
                                q->AfterVideoOffer();
                                q->OfferLevel(DefaultLevel());
                                q->Refresh();
                            }
                        },
                        [](const std::string&, int32_t) {}, true);
}

void QuikShop::OnMergeDiscover(void*, EventArgs* args) {
    const auto* a = dynamic_cast<MergeDiscoverArgs*>(args);
    if (!a || !a->building || a->building->level <= 4) return;
    currentShopState = ShopState::unlock;
    OfferLevel(UnlockLevel());
    nextChangeTime = eng::Time::time() + FREE_TIME_SHOW;
    nextShopState = ShopState::normal;
    Refresh();
}

void QuikShop::OnShopItemBuy(void*, EventArgs*) { Refresh(); }

void QuikShop::OnSpawnLevelChange(void*, EventArgs*) {
    currentShopState = ShopState::normal;
    OfferLevel(DefaultLevel());
    Refresh();
}

void QuikShop::OnCityChange(void*, EventArgs*) {
    currentShopState = ShopState::normal;
    shownLevel_ = -1;
    OfferLevel(DefaultLevel());
    Refresh();
}
