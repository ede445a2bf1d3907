#pragma once
// The quick-buy button under the board: one house at a time. It shows a coin price for 40 seconds and a
// free-by-video offer for 20, in turn; after a discovery above level 4 it offers, for 20 seconds, to
// unlock the house three levels below the best one by video. The state lives in memory only and starts
// with a coin price at every launch.
#include <cstdint>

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

enum class ShopState { normal = 0, free = 1, unlock = 2 };

class QuikShop : public eng::Component {
public:
    static inline QuikShop* instance = nullptr;
    static constexpr float FREE_TIME_INTERVAL = 40;
    static constexpr float FREE_TIME_SHOW = 20;
    static constexpr const char* kAffordableSprite = "Sprites/UI/button_yellow";
    static constexpr const char* kNotAffordableSprite = "Sprites/UI/button_grey";

    ShopState currentShopState = ShopState::normal;
    ShopState nextShopState = ShopState::normal;
    double nextChangeTime = 0;
    double nextCheckCoinTime = 0;
    bool isCoinNotEnough = false;

    eng::Handle<eng::Button> button;
    eng::Handle<eng::UiImage> buttonImage;
    eng::Handle<eng::UiImage> houseIcon;
    eng::Handle<eng::UiImage> levelBorder;
    eng::Handle<eng::Text> levelText;
    eng::Handle<eng::Text> descriptionText;
    eng::Handle<eng::Node> adIcon;
    eng::Handle<eng::Node> moneyIcon;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // The house on offer (null when the table has no building of the level asked for).
    ShopItem* currentShopItem() const;
    int32_t currentLevel() const { return currentLevel_; }
    void OnButtonClick();
    void Refresh();

    // Default offer: max(spawn level, best discovery - 4); unlock offer: max(spawn level, best - 3).
    static int32_t DefaultLevel();
    static int32_t UnlockLevel();

private:
    void OfferLevel(int32_t level);
    void CheckCoins();
    void ApplyLook(bool affordable);
    void BuyWithCoins();
    void FreeByVideo();
    void UnlockByVideo();
    void AfterVideoOffer();
    void OnCityChange(void* sender, EventArgs* args);
    void OnMergeDiscover(void* sender, EventArgs* args);
    void OnShopItemBuy(void* sender, EventArgs* args);
    void OnSpawnLevelChange(void* sender, EventArgs* args);

    int32_t currentLevel_ = 1;
    int32_t shownLevel_ = -1;
    int64_t shownPrice_ = -1;
    bool subscribed_ = false;
    bool lookApplied_ = false;
    bool lookAffordable_ = false;
};
