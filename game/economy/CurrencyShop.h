#pragma once
// The coin packs: a small panel whose packs are sized from the player's level (base = level x 1000;
// pack 0 is the base, pack i from 1 is 4^(i-1) x 6 x base). A pack pays exactly what its label shows.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Text;
}

class CurrencyShop : public eng::Component {
public:
    static inline CurrencyShop* instance = nullptr;
    static constexpr const char* kTemplate = "CurrencyShop";
    static constexpr int kPackCount = 4;

    int32_t shopType = 0;
    std::vector<eng::Handle<eng::Text>> currencyText;
    std::vector<int64_t> prices;
    int32_t baseValue = 0;

    // The coins of pack i (what its label shows and what BuyCoin(i) pays before the income multiplier).
    static int64_t PackCoins(int32_t baseValue, int i);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void SetTexts();
    void BuyCoin(int id);
    void ShowRewardedAd() {}
    void Show();
    void Hide();

    static void BuildTemplate(eng::Node& root);
};
