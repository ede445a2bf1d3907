#pragma once
// The gift bar: from player level 4 on, outside the tutorial and the sushi game, a gift floats down the
// screen every minute or so: coins (120 s of income), crazy mode or a better box (2 minutes each). A tap
// asks for a reward video that pays it; the next gift comes 100 s after a tap, 60 s after a gift that
// drifted away. Changing city or starting the sushi game takes the floating gift away.
#include <array>
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/rewards/FloatingPath.h"

namespace eng {
class Node;
class UiImage;
}  // namespace eng
struct EventArgs;

enum class GiftType : int32_t { coin = 0, speedUp = 1, mystery = 2 };

// A gift's picture: it shows the second of its backgrounds when created.
class GiftIcon : public eng::Component {
public:
    std::array<const char*, 2> bgSprites{"Sprites/UI/gift_bubble_0", "Sprites/UI/gift_bubble_1"};
    eng::Handle<eng::UiImage> image;
    void Awake() override;
};

class GiftUI : public eng::Component {
public:
    static inline GiftUI* instance = nullptr;
    static constexpr int32_t SPEED_UP_TIME = 120;
    static constexpr int32_t MYSTERY_TIME = 120;
    static constexpr int32_t kCoinSeconds = 120;
    static constexpr int32_t kFromLevel = 4;
    static float getGifTimeInterval() { return 60; }
    static float getGifTimeIntervalWithClicked() { return 100; }

    eng::Handle<eng::Node> giftCoin, giftSpeedUp, giftBox;
    FloatingPath::Points path{};
    eng::Handle<eng::Node> currentGift;
    double nextGiftTime = 0;

    void SpawnNewGift(GiftType type);
    void CancelGift();
    // The floating gift's type, or -1.
    int32_t FloatingType() const;
    void OnGiftClick(GiftType type);
    // Pays a gift now (the video's reward).
    static void PayGift(GiftType type);

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void OnCityChange(void* sender, EventArgs* args);
    void OnStartGuard(void* sender, EventArgs* args);
    eng::Node* GiftNode(GiftType type) const;
    FloatingPath floating_;
    GiftType floatingType_ = GiftType::coin;
};
