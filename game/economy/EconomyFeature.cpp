#include "game/economy/EconomyFeature.h"

#include <algorithm>
#include <string>

#include "engine/base/WallClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/NumberUtils.h"
#include "game/data/GameRecords.h"
#include "game/economy/AutoMerge.h"
#include "game/economy/BuffManager.h"
#include "game/economy/CurrencyShop.h"
#include "game/economy/DoubleIncome.h"
#include "game/economy/EconomyHooks.h"
#include "game/economy/EconomyScreens.h"
#include "game/economy/MonoShopManager.h"
#include "game/economy/ShopManager.h"
#include "game/economy/EconomyStore.h"
#include "game/economy/NewBuffManager.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"

namespace {

constexpr const char* kShopRoute = "Shop";
constexpr const char* kCoinPacksRoute = "CurrencyShop";
const eng::Color kInk = eng::Color::Hex(0x1F3B57);

// White time text on a dark pill, so it reads over the board and the backdrop.
eng::Text* TimerLabel(eng::Node* parent, const char* name, eng::Vec2 pos, eng::Vec2 size, float fontSize) {
    eng::UiImage* pill = ShellUi::Image(parent, name, {}, size, pos, eng::Color::Hex(0x1F3B57, 0.8f));
    pill->node()->raycastTarget = false;
    eng::Node* n = ShellUi::Child(pill->node(), "Text", size, {});
    auto* t = ShellUi::BoldText(n, fontSize, eng::Color::White(), eng::TextAlign::Center, /*wrap=*/false);
    n->raycastTarget = false;
    return t;
}

template <typename T>
T* Dialog(eng::Node* layer, const char* name, void (*build)(eng::Node&)) {
    eng::Engine& engine = layer->engine();
    if (!engine.templates().Has(name)) engine.templates().Register(name, build);
    if (eng::Node* existing = layer->Find(name)) return existing->GetComponent<T>();
    eng::Node* n = engine.Instantiate(name, layer);
    if (!n) return nullptr;
    n->SetActive(false);
    return n->GetComponent<T>();
}

// The boost strip above the bottom bar, each boost an icon with its time to its right: double income (a
// button with a "x2" tip), the better box and faster box (shown while they run); the auto-merge button
// with its mask and timer comes from the auto-merge part.
void BuildBuffBar(eng::Node* bar, BuffManager* bm) {
    // Double income.
    eng::Button* dbl = ShellUi::Button(bar, "DoubleIncomeBtn", "Sprites/Buff/buff_double_income", {60, 60}, {-290, 0});
    bm->doubleIncomeTip = ShellUi::Image(dbl->node(), "Tip", "Sprites/UI/double_coin", {40, 40}, {28, -28})->node();
    bm->doubleIncomeText = TimerLabel(dbl->node(), "Timer", {70, 0}, {84, 28}, 19);
    bm->doubleIncomeTimerObject = bm->doubleIncomeText.Get()->node()->parent();
    dbl->onClick.AddListener([] {
        if (DoubleIncome::instance) DoubleIncome::instance->Show();
    });
    // Better box and faster box: a tap shows their dialog with the time left.
    auto boxTimer = [bar](const char* name, const char* icon, float x, eng::Handle<eng::Node>& object,
                          eng::Handle<eng::Text>& label, void (*open)()) {
        eng::Node* n = ShellUi::Child(bar, name, {60, 60}, {x, 0});
        ShellUi::Image(n, "Icon", icon, {56, 56});
        object = n;
        label = TimerLabel(n, "Timer", {70, 0}, {84, 28}, 19);
        n->raycastTarget = true;
        n->AddComponent<eng::Button>()->onClick.AddListener(open);
        n->SetActive(false);
    };
    boxTimer("BetterBox", "Sprites/Box/chest_free", -130, bm->betterBoxObject, bm->betterBoxText, [] {
        if (BetterBox::instance) BetterBox::instance->ShowWithCountDown();
    });
    boxTimer("FasterBox", "Sprites/Buff/buff_fast_box", 30, bm->fasterBoxObject, bm->fasterBoxText, [] {
        if (FasterBox::instance) FasterBox::instance->ShowWithCountDown();
    });
}

}  // namespace

void EconomyFeature::Attach(eng::Node* canvas) {
    eng::Engine& engine = canvas->engine();
    eng::Node* layer = engine.Find("/DialogCanvas");
    if (!layer) layer = canvas;
    Dialog<DoubleIncome>(layer, DoubleIncome::kTemplate, &DoubleIncome::BuildTemplate);
    Dialog<BetterBox>(layer, BetterBox::kTemplate, &BetterBox::BuildTemplate);
    Dialog<FasterBox>(layer, FasterBox::kTemplate, &FasterBox::BuildTemplate);

    eng::Node* bar = canvas->Find("BuffBar");
    if (!bar) bar = canvas;
    auto* bm = bar->AddComponent<BuffManager>();
    BuildBuffBar(bar, bm);
    EconomyScreens::AttachAutoMerge(bar, layer);
    EconomyScreens::AttachOffline(bar, layer);
    if (eng::Node* bottom = canvas->Find("BottomBar")) EconomyScreens::AttachShop(bottom, layer);
    EconomyScreens::AttachIdleHint(canvas, canvas->Find("BottomBar/ChestButton"));
    // The launch screen stays the canvas's last child.
    if (eng::Node* launch = canvas->Find("LaunchPage")) launch->SetAsLastSibling();
}

namespace {

void RegisterSteps() {
    EconomyHooks::SetIncomeBuffProvider([] { return NewBuffManager::Instance().GetBuffbyType(BuffType::Increace); });
    EconomyHooks::SetDoubleCoinProvider([] { return DoubleIncome::IsDoubleCoin; });

    CityManager& cm = CityManager::Instance();
    cm.RegisterRebuildStep(CityManager::RebuildStep::Buffs, "buffs", [] {
        if (BuffManager::Instance) {
            BuffManager::Instance->ResetBuffWhenRebuild();
            return;
        }
        // No boost manager in this scene: end the stored boosts of the city directly.
        const std::string& city = CityManager::Instance().currentCityName();
        for (int i = 0; i < BuffManager::kBuffCount; ++i)
            EconomyStore::WriteDateTime(BuffManager::Key(static_cast<BuffManager::Buff>(i), city), eng::WallClock::NowMs());
    });

    cm.RegisterRebuildStep(CityManager::RebuildStep::Shop, "shop", [] { ShopManager::Instance().Rebuild(); });

    auto openAutoMerge = [](bool) {
        if (AutoMerge::instance) AutoMerge::instance->ShowDialog();
    };
    RouterManager::RegisterRoute(Route::AutoMerge, openAutoMerge);
    RouterManager::RegisterRoute(Route::AutoMergeNew, openAutoMerge);
    RouterManager::RegisterRoute(kShopRoute, [](bool) {
        if (MonoShopManager::instance) MonoShopManager::instance->Show();
    });
    RouterManager::RegisterRoute(kCoinPacksRoute, [](bool) {
        if (CurrencyShop::instance) CurrencyShop::instance->Show();
    });
    RouterManager::RegisterRoute(Route::DoubleIncome, [](bool) {
        if (DoubleIncome::instance) DoubleIncome::instance->Show();
    });
    RouterManager::RegisterRoute(Route::CrazyModeTip, [](bool) {
        if (FasterBox::instance) FasterBox::instance->Show(false, false);
    });
}

}  // namespace

void EconomyFeature::AddBoostTime(BuffManager::Buff b, int32_t seconds) {
    if (BuffManager* bm = BuffManager::Instance) {
        if (b == BuffManager::Buff::AutoMerge) bm->AddAutoMergeTime(static_cast<float>(seconds));
        else bm->AddTime(b, seconds);
        return;
    }
    // No boost manager in this scene (it has no boost strip): the stored end of the current city moves,
    // so the time is waiting when the main screen comes back.
    if (seconds <= 0) return;
    const std::string key = BuffManager::Key(b, CityManager::Instance().currentCityName());
    const int64_t now = eng::WallClock::NowMs();
    const int64_t end = std::max(EconomyStore::ReadDateTime(key, now), now);
    EconomyStore::WriteDateTime(key, SaturatingAdd(end, static_cast<int64_t>(seconds) * 1000));
}

EconomyFeature::HomeButtons EconomyFeature::FindHomeButtons(eng::Node* canvas) {
    HomeButtons b;
    if (!canvas) return b;
    b.shop = canvas->Find("BottomBar/ShopBtn");
    b.shopDot = canvas->Find("BottomBar/ShopBtn/RedDot");
    b.autoMerge = canvas->Find("BuffBar/AutoMergeBtn");
    b.doubleIncome = canvas->Find("BuffBar/DoubleIncomeBtn");
    return b;
}

void EconomyFeature::Setup() {
    NewBuffManager::Instance().Subscribe();
    RegisterSteps();
}
