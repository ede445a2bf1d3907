#pragma once
// The shop screen: the current city's houses from the spawn level up (the three highest levels are never
// listed). Houses well below the best discovery are bought with coins; the one three levels below it is
// first unlocked with a video; higher ones are locked ("????"). One house a few levels below the best is
// offered free for a video. At the top a free gift box gives a free chest every two hours once the city has
// discovered a level-5 house.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
class Text;
class UiImage;
class Button;
}  // namespace eng
struct EventArgs;
class ShopItem;

class GiftBoxItem : public eng::Component {
public:
    eng::Handle<eng::Button> freeButton;
    eng::Handle<eng::Node> lockButton;
    eng::Handle<eng::Text> countDownText;
    eng::Handle<eng::Text> giftText;

    void LockForLowLevel();
    void LockForCountDown(const std::string& text);
    void ChangeCountDown(const std::string& text);
    void Unlock();
};

class MonoShopItem : public eng::Component {
public:
    static constexpr const char* kTemplate = "MonoShopItem";

    int32_t level = 0;  // the entry's house level (the shop item is found by it)
    bool showVideoBuy = false;
    bool bEnoughCoin = false;
    eng::Handle<eng::UiImage> houseImage;
    eng::Handle<eng::Node> questionImage;
    eng::Handle<eng::Button> btnBuy;
    eng::Handle<eng::Node> imgLock;
    eng::Handle<eng::Button> btnVideoUnlockBuy;
    eng::Handle<eng::Button> btnVideoBuy;
    eng::Handle<eng::Text> priceText;
    eng::Handle<eng::Text> shopNameText;
    eng::Handle<eng::Text> levelText;

    void Init(const ShopItem& item);
    void SetVideoBuy() { showVideoBuy = true; }
    ShopItem* shopItem() const;
    void SetView();
    void RefreshCoinButton();
    void OnCoinGetClick();
    void OnVideoGetClick();
    void OnVideoUnlockBuy();
    // What the entry offers now: "coins", "video", "unlock", "locked".
    std::string Kind() const;

    void Update(float dt) override;
    void OnDestroy() override;

    static void BuildTemplate(eng::Node& root);

private:
    void OnShopItemBuy(void* sender, EventArgs* args);
    bool subscribed_ = false;
    int64_t shownPrice_ = -1;
};

class MonoShopManager : public eng::Component {
public:
    static inline MonoShopManager* instance = nullptr;
    static constexpr const char* kTemplate = "MonoShop";

    eng::Handle<eng::Node> scrollView;
    eng::Handle<GiftBoxItem> giftBoxItem;
    eng::Handle<eng::Node> listContent;
    eng::Handle<eng::Node> panel;
    std::vector<eng::Handle<MonoShopItem>> monoShopItems;
    bool hasItems = false;
    int32_t lastVideoBtnDisplayIndex = -1;
    bool shouldCountDown = true;

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void Show();
    void CloseClicked();
    void Hide();
    void OnFreeGetButtonClicked();
    bool IsShowing() const;

    static void BuildTemplate(eng::Node& root);

private:
    void BuildEntries();
    void StartCountDown();
    void CountDownOver();
    int64_t shownSeconds_ = -1;
};
