#include "game/economy/MonoShopManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/board/BoardHouses.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/MTimeUtil.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataExtensions.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyLinks.h"
#include "game/economy/ShopManager.h"
#include "game/shell/MessageHandler.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/services/ServicesLinks.h"
#include "game/services/VelaAdManager.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"

namespace {
constexpr const char* kTag = "MonoShop";
const eng::Color kInk = eng::Color::Hex(0x1F3B57);
const eng::Color kGreen = eng::Color::Hex(0x2FA84F);

int32_t BestDiscovery() { return CityManager::Instance().currentCity().discoverRebuild; }
int64_t Balance() { return CurrencyManager::instance ? CurrencyManager::instance->coins : 0; }

void NoSlot() {
    UsageAnalytics::Record(UsageConst::Marivane_Nolandpop_Show);
    if (RouterManager::instance) RouterManager::instance->ShowNoSlotTip();
}

void GotReward() {
    if (MessageHandler* m = MessageHandler::_instance) m->ShowMessage("Got reward~", 2.0f, kGreen, false);
}
}  // namespace

// ---------------------------------------------------------------------------------------------- gift box

void GiftBoxItem::LockForLowLevel() {
    if (eng::Button* b = freeButton.Get()) b->node()->SetActive(false);
    if (eng::Node* n = lockButton.Get()) n->SetActive(false);
    if (eng::Text* t = giftText.Get()) t->SetText("Get Lv.5 Fish to unlock gift box");
    if (eng::Text* t = countDownText.Get()) t->SetText("");
}

void GiftBoxItem::LockForCountDown(const std::string& text) {
    if (eng::Button* b = freeButton.Get()) b->node()->SetActive(false);
    if (eng::Node* n = lockButton.Get()) n->SetActive(true);
    if (eng::Text* t = giftText.Get()) t->SetText("Mystery Box");
    ChangeCountDown(text);
}

void GiftBoxItem::ChangeCountDown(const std::string& text) {
    if (eng::Text* t = countDownText.Get()) t->SetText(text);
}

void GiftBoxItem::Unlock() {
    if (eng::Button* b = freeButton.Get()) b->node()->SetActive(true);
    if (eng::Node* n = lockButton.Get()) n->SetActive(false);
    if (eng::Text* t = giftText.Get()) t->SetText("Mystery Box");
    if (eng::Text* t = countDownText.Get()) t->SetText("");
}

// ------------------------------------------------------------------------------------------------- entry

void MonoShopItem::Init(const ShopItem& item) {
    level = item.level();
    if (!subscribed_) {
        EventManager::Instance().AddEventListener(EventDefine::ShopItemBuy, this, &MonoShopItem::OnShopItemBuy);
        subscribed_ = true;
    }
}

void MonoShopItem::OnDestroy() {
    if (subscribed_) {
        EventManager::Instance().RemoveEventListener(EventDefine::ShopItemBuy, this, &MonoShopItem::OnShopItemBuy);
        subscribed_ = false;
    }
}

ShopItem* MonoShopItem::shopItem() const { return ShopManager::Instance().ItemOfLevel(level); }

std::string MonoShopItem::Kind() const {
    if (eng::Button* b = btnVideoBuy.Get(); b && b->node()->activeSelf()) return "video";
    if (eng::Button* b = btnVideoUnlockBuy.Get(); b && b->node()->activeSelf()) return "unlock";
    if (eng::Button* b = btnBuy.Get(); b && b->node()->activeSelf()) return "coins";
    return "locked";
}

void MonoShopItem::SetView() {
    ShopItem* item = shopItem();
    if (!item) return;
    const BuildingSData* row = item->staticData();
    const int32_t d = BestDiscovery();
    auto show = [](auto* handle, bool on) {
        if (handle) handle->node()->SetActive(on);
    };
    if (eng::Text* t = levelText.Get()) t->SetText(std::to_string(level));
    if (eng::Text* t = priceText.Get()) t->SetText(CurrencyManager::GetSuffix(item->getPrice()));
    if (eng::UiImage* img = houseImage.Get(); img && row) img->sprite = StaticDataExtensions::GetIconSprite(*row);
    if (eng::Node* q = questionImage.Get(); q && row)
        if (auto* img = q->GetComponent<eng::UiImage>()) {
            img->sprite = StaticDataExtensions::GetColdIconSprite(*row);
            img->preserveAspect = true;
            img->color = eng::Color::Hex(0x1F3B57, 0.55f);
        }
    const std::string title = row ? row->translatedTitle() : std::string("????");
    bool named = true;
    if (level < d - 3 || level == 1) {
        show(btnVideoUnlockBuy.Get(), false);
        if (eng::Node* n = imgLock.Get()) n->SetActive(false);
        show(btnVideoBuy.Get(), showVideoBuy);
        show(btnBuy.Get(), !showVideoBuy);
    } else if (level == d - 3) {
        if (eng::Node* n = imgLock.Get()) n->SetActive(false);
        show(btnVideoBuy.Get(), false);
        show(btnVideoUnlockBuy.Get(), !item->adUnlock);
        show(btnBuy.Get(), item->adUnlock);
        named = item->adUnlock || item->unlocked || level <= d;
    } else {
        if (eng::Node* n = imgLock.Get()) n->SetActive(true);
        show(btnVideoUnlockBuy.Get(), false);
        show(btnBuy.Get(), false);
        show(btnVideoBuy.Get(), false);
        // A fish the player has already had on the board keeps its name and picture while it is still
        // locked for buying; only the ones never seen stay a question mark.
        named = item->unlocked || level <= d;
    }
    if (eng::Text* t = shopNameText.Get()) t->SetText(named ? title : "????");
    if (eng::UiImage* img = houseImage.Get()) img->node()->SetActive(named);
    if (eng::Node* q = questionImage.Get()) q->SetActive(!named);
    shownPrice_ = -1;
    RefreshCoinButton();
}

void MonoShopItem::RefreshCoinButton() {
    eng::Button* b = btnBuy.Get();
    ShopItem* item = shopItem();
    if (!b || !item || !b->node()->activeSelf()) return;
    const int64_t price = item->getPrice();
    const bool enough = Balance() >= price;
    if (enough == bEnoughCoin && price == shownPrice_) return;
    bEnoughCoin = enough;
    shownPrice_ = price;
    b->SetInteractable(enough);
}

void MonoShopItem::Update(float) { RefreshCoinButton(); }

void MonoShopItem::OnShopItemBuy(void*, EventArgs*) {
    shownPrice_ = -1;
    RefreshCoinButton();
}

void MonoShopItem::OnCoinGetClick() {
    ShopItem* item = shopItem();
    CurrencyManager* cm = CurrencyManager::instance;
    if (!item || !cm) return;
    const int64_t price = item->getPrice();
    if (cm->coins < price) return;
    if (BoardHouses::Place(item->id, ChestType::normal, StatisticSource::DEFAULT, SpawnSource::Shop)) {
        cm->SubCoins(price);
        CityManager::Instance().BuyBuilding();
        if (item->buyTimes < INT32_MAX) ++item->buyTimes;
        UsageMap values;
        values["level"] = std::to_string(level);
        values["times"] = std::to_string(item->buyTimes);
        UsageAnalytics::Record(UsageConst::Marivane_Shoppage_Buy_Click, values);
        // Saved at once: the purchase reaches the disk with the coins and the board in the next flush.
        ShopManager::Instance().SaveToJson();
        CityManager::Instance().MarkDirty();
        SetView();
        EventManager::Instance().DispatchEvent(EventDefine::ShopItemBuy, this);
    }
    shownPrice_ = -1;
    RefreshCoinButton();
}

void MonoShopItem::OnVideoGetClick() {
    UsageAnalytics::Record(UsageConst::Marivane_Shoppage_FreeAd_Click, level);
    ShopItem* item = shopItem();
    if (!item) return;
    if (!BoardHouses::HasFreeSlot()) {
        NoSlot();
        return;
    }
    VelaAdManager* ads = VelaAdManager::Instance;
    if (!ads) {
        ServicesLinks::Current().VideoNotReady();
        return;
    }
    const int32_t id = item->id;
    auto none = [](const std::string&) {};
    ads->ShowRewardedAD(none, none, none,
                        [id](const std::string&, const AdReward&) {
                            ShopManager::PlaceWonHouse(id, SpawnSource::Time);
                            CityManager::Instance().BuyBuilding();
                            GotReward();
                        },
                        [](const std::string&, int32_t) {}, true);
}

void MonoShopItem::OnVideoUnlockBuy() {
    UsageAnalytics::Record(UsageConst::Marivane_Shoppage_MaxfreeAd_Click, level);
    ShopItem* item = shopItem();
    if (!item) return;
    // The unlock brings the house: without a free tank nothing is asked of the player.
    if (!BoardHouses::HasFreeSlot()) {
        NoSlot();
        return;
    }
    VelaAdManager* ads = VelaAdManager::Instance;
    if (!ads) {
        ServicesLinks::Current().VideoNotReady();
        return;
    }
    const int32_t id = item->id;
    const int32_t lvl = level;
    eng::Handle<MonoShopItem> self(this);
    auto none = [](const std::string&) {};
    ads->ShowRewardedAD(none, none, none,
                        [self, id, lvl](const std::string&, const AdReward&) {
                            GotReward();
                            ShopManager::PlaceWonHouse(id, SpawnSource::Shop);
                            if (ShopItem* it = ShopManager::Instance().ItemOfLevel(lvl)) it->adUnlock = true;
                            ShopManager::Instance().SaveToJson();
                            if (MonoShopItem* entry = self.Get()) entry->SetView();
                        },
                        [](const std::string&, int32_t) {}, true);
}

void MonoShopItem::BuildTemplate(eng::Node& root) {
    root.sizeDelta = {600, 128};
    auto* e = root.AddComponent<MonoShopItem>();
    ShellUi::Image(&root, "Bg", "Sprites/UI/panel", {600, 120}, {});
    eng::UiImage* house = ShellUi::Image(&root, "House", {}, {100, 100}, {-230, 0});
    house->preserveAspect = true;
    e->houseImage = house;
    // A locked house shows as its dim picture.
    e->questionImage = ShellUi::Image(&root, "Question", {}, {100, 100}, {-230, 0})->node();
    ShellUi::Image(&root, "LevelFrame", "Sprites/UI/level_frame", {44, 44}, {-190, 36});
    eng::Text* lv = ShellUi::Label(&root, "Level", "", {44, 44}, {-190, 36}, 22);
    lv->style.bold = true;
    e->levelText = lv;
    e->shopNameText = ShellUi::Label(&root, "Name", "", {240, 60}, {-40, 0}, 26, eng::TextAlign::Left, kInk);
    eng::Button* buy = ShellUi::Button(&root, "BuyBtn", "Sprites/UI/button_yellow", {180, 80}, {190, 0});
    ShellUi::Image(buy->node(), "Coin", "Sprites/UI/coin_small", {36, 36}, {-60, 0})->node()->raycastTarget = false;
    eng::Text* price = ShellUi::Label(buy->node(), "Price", "", {120, 50}, {16, 0}, 28);
    price->style.bold = true;
    e->priceText = price;
    e->btnBuy = buy;
    eng::Button* video = ShellUi::Button(&root, "VideoBtn", "Sprites/UI/button_green", {180, 80}, {190, 0});
    ShellUi::Image(video->node(), "Icon", "Sprites/UI/video", {40, 40}, {-54, 0})->node()->raycastTarget = false;
    ShellUi::Label(video->node(), "Text", "Free", {110, 50}, {20, 0}, 28)->style.bold = true;
    e->btnVideoBuy = video;
    eng::Button* unlock = ShellUi::Button(&root, "UnlockBtn", "Sprites/UI/button_blue", {180, 80}, {190, 0});
    ShellUi::Image(unlock->node(), "Icon", "Sprites/UI/video", {40, 40}, {-54, 0})->node()->raycastTarget = false;
    ShellUi::Label(unlock->node(), "Text", "Unlock", {110, 50}, {20, 0}, 26)->style.bold = true;
    e->btnVideoUnlockBuy = unlock;
    e->imgLock = ShellUi::Image(&root, "Lock", "Sprites/UI/lock", {64, 64}, {190, 0})->node();
    eng::Handle<MonoShopItem> self(e);
    buy->onClick.AddListener([self] {
        if (MonoShopItem* x = self.Get()) x->OnCoinGetClick();
    });
    video->onClick.AddListener([self] {
        if (MonoShopItem* x = self.Get()) x->OnVideoGetClick();
    });
    unlock->onClick.AddListener([self] {
        if (MonoShopItem* x = self.Get()) x->OnVideoUnlockBuy();
    });
}

// ------------------------------------------------------------------------------------------------ screen

void MonoShopManager::Awake() {
    if (!instance) instance = this;
}

void MonoShopManager::OnDestroy() {
    ShopManager::Instance().SaveToJson();
    if (instance == this) instance = nullptr;
}

bool MonoShopManager::IsShowing() const { return node()->activeInHierarchy(); }

void MonoShopManager::Show() {
    if (eng::Node* sv = scrollView.Get())
        if (auto* s = sv->GetComponent<eng::ScrollView>()) s->SetEnabled(!EconomyLinks::Current().ShouldTutorial());
    UsageAnalytics::Record(UsageConst::Marivane_Homepage_Shop_Click);
    UsageAnalytics::Record(UsageConst::Marivane_Shoppage_Show);
    node()->SetActive(true);
    node()->SetAsLastSibling();

    const int32_t d = BestDiscovery();
    GiftBoxItem* gift = giftBoxItem.Get();
    shownSeconds_ = -1;
    if (d < 5) {
        if (gift) gift->LockForLowLevel();
    } else if (eng::WallClock::NowMs() >= ShopManager::Instance().ShopNextGiftTime()) {
        CountDownOver();
    } else {
        StartCountDown();
    }

    if (hasItems) {
        for (auto& h : monoShopItems)
            if (MonoShopItem* e = h.Get()) e->SetView();
    } else {
        BuildEntries();
    }
}

void MonoShopManager::BuildEntries() {
    eng::Node* content = listContent.Get();
    if (!content) return;
    const City& city = CityManager::Instance().currentCity();
    std::vector<ShopItem>& items = ShopManager::Instance().CurrentItems();
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count && i <= count - 4; ++i) {
        const ShopItem& item = items[static_cast<size_t>(i)];
        if (item.level() < city.spawnLevel || !item.staticData()) continue;
        eng::Node* n = engine().Instantiate(MonoShopItem::kTemplate, content);
        if (!n) continue;
        n->localScale = {1, 1};
        MonoShopItem* entry = n->GetComponent<MonoShopItem>();
        entry->Init(item);
        monoShopItems.emplace_back(entry);
    }
    hasItems = true;
    const int32_t d = city.discoverRebuild, spawn = city.spawnLevel;
    if (d >= spawn + 6) {
        const int32_t i = eng::Random::Range(d - spawn - 6, d - spawn - 3);
        lastVideoBtnDisplayIndex = i;
        if (i >= 0 && static_cast<size_t>(i) < monoShopItems.size())
            if (MonoShopItem* e = monoShopItems[static_cast<size_t>(i)].Get()) e->SetVideoBuy();
    }
    for (auto& h : monoShopItems)
        if (MonoShopItem* e = h.Get()) e->SetView();
    if (EconomyLinks::Current().TutorialRunning() && !monoShopItems.empty()) {
        // The first-run tutorial buys the level-1 house here and then goes back to the board.
        if (MonoShopItem* first = monoShopItems.front().Get(); first && first->level == 1)
            if (eng::Button* b = first->btnBuy.Get())
                b->onClick.AddListener([] {
                    const EconomyLinks& links = EconomyLinks::Current();
                    if ((links.TutorialRunning() || links.ShouldTutorial()) && MonoShopManager::instance)
                        MonoShopManager::instance->Hide();
                });
    }
}

void MonoShopManager::CloseClicked() {
    UsageAnalytics::Record(UsageConst::Marivane_Shoppage_Close_Click);
    Hide();
}

void MonoShopManager::Hide() {
    for (auto& h : monoShopItems)
        if (MonoShopItem* e = h.Get()) engine().Destroy(e->node());
    monoShopItems.clear();
    hasItems = false;
    ShopManager::Instance().SaveToJson();
    node()->SetActive(false);
    EventManager::Instance().DispatchEvent(EventDefine::ShopClose, this);
}

void MonoShopManager::StartCountDown() {
    if (!shouldCountDown) ShopManager::Instance().ShopNextGiftTime(eng::WallClock::NowMs() + ShopManager::kGiftIntervalMs);
    if (GiftBoxItem* gift = giftBoxItem.Get()) gift->LockForCountDown("");
    shouldCountDown = true;
    shownSeconds_ = -1;
}

void MonoShopManager::CountDownOver() {
    UsageAnalytics::Record(UsageConst::Marivane_Shoppage_Giftfreeready_Show);
    if (GiftBoxItem* gift = giftBoxItem.Get()) gift->Unlock();
    shouldCountDown = false;
}

void MonoShopManager::Update(float) {
    if (!shouldCountDown || BestDiscovery() <= 4) return;
    const int64_t now = eng::WallClock::NowMs();
    const int64_t next = ShopManager::Instance().ShopNextGiftTime();
    if (now >= next) {
        CountDownOver();
        return;
    }
    const int64_t left = (next - now) / 1000;
    if (left == shownSeconds_) return;
    shownSeconds_ = left;
    if (GiftBoxItem* gift = giftBoxItem.Get()) gift->ChangeCountDown(MTimeUtil::FormatTime(left));
}

void MonoShopManager::OnFreeGetButtonClicked() {
    UsageAnalytics::Record(UsageConst::Marivane_Shoppage_Giftfree_Click);
    if (BoardHouses::HasFreeSlot()) {
        BoardHouses::PlaceFree();
        if (NoticeUI* n = NoticeUI::Instance())
            n->OpenNotice("You just got the gift box. You can get it again in two hours", "Got Successfully");
        UsageAnalytics::Record(UsageConst::Marivane_Shoppage_Giftsuccess_Show);
        StartCountDown();
    } else {
        NoSlot();
    }
}

void MonoShopManager::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    ShellUi::Mask(&root, 0.6f);
    auto* m = root.AddComponent<MonoShopManager>();
    eng::Node* p = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {660, 1060}, {0, 20})->node();
    p->raycastTarget = true;
    p->AddComponent<BaseDialog>();
    m->panel = p;
    ShellUi::Image(p, "Header", "Sprites/UI/panel_header", {420, 90}, {0, -500});
    ShellUi::Label(p, "Title", "Shop", {340, 64}, {0, -500}, 40)->style.bold = true;
    ShellUi::Button(p, "CloseBtn", "Sprites/UI/button_close", {72, 72}, {296, -508})->onClick.AddListener([] {
        if (MonoShopManager::instance) MonoShopManager::instance->CloseClicked();
    });

    // The gift box.
    eng::Node* box = ShellUi::Image(p, "GiftBox", "Sprites/UI/panel", {600, 170}, {0, -360},
                                    eng::Color::Hex(0xFFE9A8))->node();
    auto* gift = box->AddComponent<GiftBoxItem>();
    ShellUi::Image(box, "Icon", "Sprites/Box/chest_free", {130, 130}, {-220, 0});
    gift->giftText = ShellUi::Label(box, "GiftText", "Mystery Box", {260, 60}, {-10, -36}, 28, eng::TextAlign::Center, kInk);
    gift->giftText.Get()->style.wrap = true;
    gift->countDownText = ShellUi::Label(box, "CountDown", "", {200, 50}, {10, 30}, 30, eng::TextAlign::Center, kInk);
    eng::Button* free = ShellUi::Button(box, "FreeBtn", "Sprites/UI/button_green", {160, 80}, {210, 0}, "Free", 30);
    free->onClick.AddListener([] {
        if (MonoShopManager::instance) MonoShopManager::instance->OnFreeGetButtonClicked();
    });
    gift->freeButton = free;
    eng::Node* lock = ShellUi::Image(box, "LockBtn", "Sprites/UI/button_grey", {160, 80}, {210, 0})->node();
    ShellUi::Image(lock, "Lock", "Sprites/UI/lock", {48, 48}, {});
    gift->lockButton = lock;
    m->giftBoxItem = gift;

    // The list.
    eng::Node* view = ShellUi::ScrollList(p, "List", {620, 800}, {0, 110}, 8);
    m->scrollView = view;
    m->listContent = view->GetComponent<eng::ScrollView>()->content;
    root.SetActive(false);
}
