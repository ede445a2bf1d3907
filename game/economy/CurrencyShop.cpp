#include "game/economy/CurrencyShop.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/LevelProgress.h"
#include "game/core/NumberUtils.h"
#include "game/economy/CurrencyManager.h"
#include "game/shell/MessageHandler.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ShellUi.h"

namespace {
const eng::Color kInk = eng::Color::Hex(0x1F3B57);
}

int64_t CurrencyShop::PackCoins(int32_t base, int i) {
    if (i <= 0) return base;
    return SaturatingFloatToInt64(std::pow(4.0f, static_cast<float>(i - 1)) * static_cast<float>(base) * 6.0f);
}

void CurrencyShop::Awake() {
    if (!instance) instance = this;
}

void CurrencyShop::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CurrencyShop::OnEnable() { SetTexts(); }

void CurrencyShop::SetTexts() {
    const int32_t level = CityManager::HasInstance() ? CityManager::Instance().currentCity().level : 1;
    baseValue = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(level) * 1000, INT32_MAX));
    prices.clear();
    for (size_t i = 0; i < currencyText.size(); ++i) {
        const int64_t coins = PackCoins(baseValue, static_cast<int>(i));
        prices.push_back(coins);
        if (eng::Text* t = currencyText[i].Get()) t->SetText(CurrencyManager::GetSuffix(coins));
    }
}

void CurrencyShop::BuyCoin(int id) {
    if (id < 0 || id >= kPackCount) {
        eng::Log::Warn("CurrencyShop", "no coin pack " + std::to_string(id));
        return;
    }
    const int64_t coins = PackCoins(baseValue, id);
    BoardLinks::AddCoins(coins);
    if (MessageHandler* m = MessageHandler::_instance) m->ShowMessage("Coins Collected", 1.0f, eng::Color::Hex(0x2FA84F), false);
}

void CurrencyShop::Show() {
    node()->SetActive(true);
    node()->SetAsLastSibling();
    SetTexts();
}

void CurrencyShop::Hide() { node()->SetActive(false); }

void CurrencyShop::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    ShellUi::Mask(&root, 0.6f);
    auto* shop = root.AddComponent<CurrencyShop>();
    eng::Node* p = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {580, 720}, {0, 0})->node();
    p->raycastTarget = true;
    p->AddComponent<BaseDialog>();
    ShellUi::Image(p, "Header", "Sprites/UI/panel_header", {420, 90}, {0, -320});
    ShellUi::Label(p, "Title", "Coins", {340, 64}, {0, -320}, 38)->style.bold = true;
    eng::Handle<CurrencyShop> self(shop);
    for (int i = 0; i < kPackCount; ++i) {
        const float y = -190.f + 140.f * static_cast<float>(i);
        eng::Node* row = ShellUi::Image(p, "Pack" + std::to_string(i), "Sprites/UI/panel", {500, 120}, {0, y},
                                        eng::Color::Hex(0xFFE9A8))->node();
        ShellUi::Image(row, "Coin", "Sprites/UI/coin", {72 + 8.f * static_cast<float>(i), 72 + 8.f * static_cast<float>(i)}, {-190, 0});
        eng::Text* amount = ShellUi::Label(row, "Amount", "", {180, 60}, {-50, 0}, 34, eng::TextAlign::Center, kInk);
        amount->style.bold = true;
        shop->currencyText.emplace_back(amount);
        eng::Button* b = ShellUi::Button(row, "BuyBtn", "Sprites/UI/button_green", {160, 80}, {150, 0}, "Get", 30);
        b->onClick.AddListener([self, i] {
            if (CurrencyShop* s = self.Get()) s->BuyCoin(i);
        });
    }
    ShellUi::Button(p, "CloseBtn", "Sprites/UI/button_close", {72, 72}, {258, -328})->onClick.AddListener([self] {
        if (CurrencyShop* s = self.Get()) s->Hide();
    });
    root.SetActive(false);
}
