#include "game/economy/CoinsBar.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/board/TopBar.h"
#include "game/economy/CoinParticle.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/CurrencyText.h"
#include "game/economy/IncreaseText.h"
#include "game/shell/DynLocaliztion.h"

namespace {

void BuildCoins(eng::Node* coins) {
    coins->AddComponent<CurrencyManager>();
    eng::Node* icon = TopBar::Child(coins, "Icon", {0, 0.5f}, {35, 0}, {64, 64});
    icon->AddComponent<eng::UiImage>()->SetSpritePath("Sprites/UI/coin");
    eng::Node* value = TopBar::Child(coins, "Value", {0, 0.5f}, {210, 0}, {280, 60});
    TopBar::Label(value, 44, eng::TextAlign::Left);
    auto* label = value->AddComponent<CurrencyText>();
    label->currencyType = CurrencyType::Long;
    // The flying coins draw over the screens that pay them (a claim in the tasks screen), on a layer of
    // their own between the screens and the tutorial.
    eng::Node* layer = coins->engine().CreateRoot("CoinCanvas", *coins->scene());
    layer->AddComponent<eng::Canvas>()->SetSortOrder(120);
    eng::Node* fly = layer->CreateChild("CoinFly");
    fly->sizeDelta = {10, 10};
    fly->SetPosition(coins->position() + eng::Vec2{0, 500});
    auto* particle = fly->AddComponent<CoinParticle>();
    particle->coinIcon = icon;
}

void BuildIncome(eng::Node* income) {
    eng::Node* value = TopBar::Child(income, "Value", {0.5f, 0.5f}, {0, 0}, {360, 44});  // ends where the level starts
    TopBar::Label(value, 30, eng::TextAlign::Center);
    value->AddComponent<IncreaseText>();
    value->AddComponent<DynLocaliztion>();  // "16.8K/s" in the player's language
}

}  // namespace

void CoinsBar::Build(eng::Node* canvas) {
    if (eng::Node* n = canvas->Find("TopBar/Coins")) BuildCoins(n);
    if (eng::Node* n = canvas->Find("TopBar/Income")) BuildIncome(n);
}
