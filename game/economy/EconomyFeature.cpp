#include "game/economy/EconomyFeature.h"

#include "engine/base/WallClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/HouseSpawnerLinks.h"
#include "game/board/MainSceneHooks.h"
#include "game/economy/BuffManager.h"
#include "game/economy/DoubleIncome.h"
#include "game/economy/EconomyHooks.h"
#include "game/economy/EconomyStore.h"
#include "game/economy/NewBuffManager.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"

namespace {

constexpr const char* kHookName = "economy: boosts, shop, offline earnings, auto merge";
const eng::Color kInk = eng::Color::Hex(0x1F3B57);

// White time text on a dark pill, so it reads over the board and the backdrop.
eng::Text* TimerLabel(eng::Node* parent, const char* name, eng::Vec2 pos, eng::Vec2 size, float fontSize) {
    eng::UiImage* pill = ShellUi::Image(parent, name, {}, size, pos, eng::Color::Hex(0x1F3B57, 0.8f));
    pill->node()->raycastTarget = false;
    eng::Node* n = ShellUi::Child(pill->node(), "Text", size, {});
    auto* t = n->AddComponent<eng::Text>();
    t->style.size = fontSize;
    t->style.bold = true;
    t->style.wrap = false;
    t->style.align = eng::TextAlign::Center;
    t->color = eng::Color::White();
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

// The boost strip under the top bar, left of centre (the lucky draw sits at its left end, the goals'
// buttons fill it from the right): double income (a button with its timer and a "x2" tip), the better box
// and faster box timers (shown while they run), the auto-merge button with its mask and timer.
void BuildBuffBar(eng::Node* bar, BuffManager* bm) {
    // Double income.
    eng::Button* dbl = ShellUi::Button(bar, "DoubleIncomeBtn", "Sprites/Buff/buff_double_income", {68, 68}, {-210, -8});
    bm->doubleIncomeTip = ShellUi::Image(dbl->node(), "Tip", "Sprites/UI/double_coin", {40, 40}, {28, -28})->node();
    bm->doubleIncomeText = TimerLabel(dbl->node(), "Timer", {0, 34}, {100, 26}, 19);
    bm->doubleIncomeTimerObject = bm->doubleIncomeText.Get()->node()->parent();
    dbl->onClick.AddListener([] {
        if (DoubleIncome::instance) DoubleIncome::instance->Show();
    });
    // Better box and faster box: a tap shows their dialog with the time left.
    auto boxTimer = [bar](const char* name, const char* icon, float x, eng::Handle<eng::Node>& object,
                          eng::Handle<eng::Text>& label, void (*open)()) {
        eng::Node* n = ShellUi::Child(bar, name, {68, 68}, {x, -8});
        ShellUi::Image(n, "Icon", icon, {60, 60});
        object = n;
        label = TimerLabel(n, "Timer", {0, 34}, {100, 26}, 19);
        n->raycastTarget = true;
        n->AddComponent<eng::Button>()->onClick.AddListener(open);
        n->SetActive(false);
    };
    boxTimer("BetterBox", "Sprites/Box/chest_free", -120, bm->betterBoxObject, bm->betterBoxText, [] {
        if (BetterBox::instance) BetterBox::instance->ShowWithCountDown();
    });
    boxTimer("FasterBox", "Sprites/Buff/buff_fast_box", -30, bm->fasterBoxObject, bm->fasterBoxText, [] {
        if (FasterBox::instance) FasterBox::instance->ShowWithCountDown();
    });
}

void Attach(eng::Node* canvas) {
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
}

void InstallLinks() {
    EconomyHooks::SetIncomeBuffProvider([] { return NewBuffManager::Instance().GetBuffbyType(BuffType::Increace); });
    EconomyHooks::SetDoubleCoinProvider([] { return DoubleIncome::IsDoubleCoin; });

    BoardLinks::Handlers h;
    h.critChance = [] { return NewBuffManager::Instance().GetBuffbyType(BuffType::DoubleCrit); };
    BoardLinks::Install(h);

    HouseSpawnerLinks& links = HouseSpawnerLinks::Current();
    links.hasFasterBoxBuff = [] { return BuffManager::Instance && BuffManager::Instance->HasFasterBoxBuff(); };
    links.hasBetterBoxBuff = [] { return BuffManager::Instance && BuffManager::Instance->HasBetterBoxBuff(); };
    links.mysteryBuff = [] { return NewBuffManager::Instance().GetBuffbyType(BuffType::Mystery); };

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

    RouterManager::RegisterRoute(Route::DoubleIncome, [](bool) {
        if (DoubleIncome::instance) DoubleIncome::instance->Show();
    });
    RouterManager::RegisterRoute(Route::CrazyModeTip, [](bool) {
        if (FasterBox::instance) FasterBox::instance->Show(false, false);
    });
}

}  // namespace

void RegisterEconomyFeature() {
    NewBuffManager::Instance();
    InstallLinks();
    MainSceneHooks::Add(kHookName, &Attach);
}

void UnregisterEconomyFeature() {
    MainSceneHooks::Add(kHookName, [](eng::Node*) {});
    EconomyHooks::SetIncomeBuffProvider(nullptr);
    EconomyHooks::SetDoubleCoinProvider(nullptr);
    HouseSpawnerLinks& links = HouseSpawnerLinks::Current();
    links.hasFasterBoxBuff = nullptr;
    links.hasBetterBoxBuff = nullptr;
    links.mysteryBuff = nullptr;
    RouterManager::UnregisterRoute(Route::DoubleIncome);
    RouterManager::UnregisterRoute(Route::CrazyModeTip);
}
