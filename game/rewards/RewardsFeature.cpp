#include "game/rewards/RewardsFeature.h"

#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/CommonRewardDialog.h"
#include "game/rewards/EggAndHammer.h"
#include "game/rewards/FlopUI.h"
#include "game/rewards/GiftUI.h"
#include "game/rewards/MysteryUI.h"
#include "game/rewards/RedPacketManager.h"
#include "game/rewards/RewardUI.h"
#include "game/rewards/RewardsStateDump.h"
#include "game/rewards/SpinWheelDialog.h"
#include "game/rewards/TurntableManager.h"
#include "game/rewards/TurntableScreen.h"
#include "game/rewards/TvAd.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"

namespace {

constexpr const char* kRedPacket = "RedPacket";
constexpr const char* kGiftBar = "GiftBar";
constexpr const char* kTvHost = "TvAd";
// The drift of the floating gifts and red packets over the board, in canvas units from the top left.
const FloatingPath::Points kFloatPath{{720 + 80, 300}, {110, 0}, {560, 320}, {0, 1280 + 100}};

// The layer the floating things drift on: the whole canvas, origin top-left, under the launch screen.
eng::Node* FloatLayer(eng::Node* canvas) {
    if (eng::Node* existing = canvas->Find(RewardsFeature::kFloatLayer)) return existing;
    eng::Node* layer = canvas->CreateChild(RewardsFeature::kFloatLayer);
    ShellUi::Stretch(layer);
    layer->blocksInput = true;
    if (eng::Node* launch = canvas->Find("LaunchPage")) layer->SetSiblingIndex(launch->GetSiblingIndex());
    return layer;
}

void BuildRedPacket(eng::Node* canvas) {
    eng::Node* layer = FloatLayer(canvas);
    if (layer->Find(kRedPacket)) return;
    eng::Node* packet = ShellUi::Anchored(layer, kRedPacket, {0, 0}, {0, 0}, {120, 150});
    packet->raycastTarget = true;
    auto* img = packet->AddComponent<eng::UiImage>();
    img->SetSpritePath("Sprites/UI/red_packet");
    img->preserveAspect = true;
    packet->AddComponent<eng::Button>();
    packet->SetActive(false);

    eng::Node* host = ShellUi::Anchored(layer, "RedPacketManager", {0, 0}, {0, 0}, {0, 0});
    host->raycastTarget = false;
    auto* rp = host->AddComponent<RedPacketManager>();
    rp->giftRedPacket = packet;
    rp->path = kFloatPath;
    // Awake ran before the packet was linked: wire the tap now.
    if (auto* b = packet->GetComponent<eng::Button>()) b->onClick.AddListener([rp] { rp->OnPacketClick(); });

    eng::Node* tipHost = ShellUi::Anchored(layer, "LuckyMoneyTips", {0, 0}, {0, 0}, {0, 0});
    eng::Node* tip = ShellUi::Image(tipHost, "Tips", "Sprites/UI/tip_bg", {460, 90}, {360, 260})->node();
    tip->raycastTarget = false;
    eng::Text* text = ShellUi::Label(tip, "Text", "You got lucky money!", {420, 70}, {}, 30);
    text->color = eng::Color::Hex(0x1F3B57);
    tip->SetActive(false);
    auto* tips = tipHost->AddComponent<LuckyMoneyTips>();
    tips->Tips = tip;
}

// The three floating gifts and the gift bar that sends them.
void BuildGifts(eng::Node* canvas) {
    eng::Node* layer = FloatLayer(canvas);
    if (layer->Find(kGiftBar)) return;
    eng::Node* host = ShellUi::Anchored(layer, kGiftBar, {0, 0}, {0, 0}, {0, 0});
    host->raycastTarget = false;
    auto gift = [layer](const char* name, const char* icon) {
        eng::Node* n = ShellUi::Anchored(layer, name, {0, 0}, {0, 0}, {130, 130});
        n->raycastTarget = true;
        n->AddComponent<eng::UiImage>()->preserveAspect = true;
        n->AddComponent<GiftIcon>();  // takes the picture above
        n->AddComponent<eng::Button>();
        eng::Node* pic = ShellUi::Image(n, "Icon", icon, {88, 88})->node();
        pic->GetComponent<eng::UiImage>()->preserveAspect = true;
        pic->blocksInput = false;
        n->SetActive(false);
        return n;
    };
    auto* bar = host->AddComponent<GiftUI>();
    bar->giftCoin = gift("GiftCoin", "Sprites/UI/coin");
    bar->giftSpeedUp = gift("GiftSpeedUp", "Sprites/Buff/buff_fast_box");
    bar->giftBox = gift("GiftBox", "Sprites/Buff/buff_mystery");
    bar->path = kFloatPath;
}

// The golden egg's dialog, opened by the board when a golden egg is tapped.
void BuildEggDialog(eng::Node* dialogs) {
    eng::Node* dialog = dialogs->Find(EggAndHammer::kTemplate);
    if (!dialog) dialog = dialogs->engine().Instantiate(EggAndHammer::kTemplate, dialogs);
    if (!dialog) return;
    dialog->SetActive(false);
    RouterManager::RegisterRoute(Route::OpenEggDialog, [](bool) {
        if (EggAndHammer* d = EggAndHammer::instance) d->Open();
    });
    RouterManager::RegisterRoute(Route::CloseEggDialog, [](bool) {
        if (EggAndHammer* d = EggAndHammer::instance) d->OnClose();
    });
}

// The flop-card game on the dialog layer, opened by its route.
void BuildFlopCards(eng::Node* dialogs) {
    eng::Node* screen = dialogs->Find(FlopUI::kTemplate);
    if (!screen) screen = dialogs->engine().Instantiate(FlopUI::kTemplate, dialogs);
    if (screen) screen->SetActive(false);
    RouterManager::RegisterRoute(RewardsFeature::kFlopRoute, [](bool) {
        if (FlopUI* f = FlopUI::instance) f->StartFlop();
    });
}

// The TV with its bubble, at the right above the bottom bar; it shows itself when its switch is on.
void BuildTv(eng::Node* canvas) {
    if (canvas->Find(kTvHost)) return;
    eng::Node* host = canvas->CreateChild(kTvHost);
    ShellUi::Stretch(host);
    host->raycastTarget = false;
    if (eng::Node* launch = canvas->Find("LaunchPage")) host->SetSiblingIndex(launch->GetSiblingIndex());
    eng::Button* icon = ShellUi::Button(host, "TvIcon", "Sprites/UI/tv", {110, 110}, {});
    icon->node()->anchorMin = icon->node()->anchorMax = {0, 0};
    icon->node()->anchoredPosition = {650, 960};
    icon->node()->SetActive(false);
    eng::Button* bubble = ShellUi::Button(host, "Bubble", "Sprites/UI/tip_bg", {230, 64}, {});
    bubble->node()->anchorMin = bubble->node()->anchorMax = {0, 0};
    bubble->node()->anchoredPosition = {500, 900};
    eng::Text* t = ShellUi::Label(bubble->node(), "Text", "Free boost!", {220, 60}, {}, 26);
    t->style.bold = true;
    t->node()->blocksInput = false;
    bubble->node()->SetActive(false);
    auto* tv = host->AddComponent<TvAd>();
    tv->tvIcon = icon->node();
    tv->tvbubble = bubble->node();
}

// The turntable: its screen on the dialog layer (kept across scene loads) and its entry button, which
// carries the manager.
void BuildTurntable(eng::Node* canvas, eng::Node* dialogs) {
    eng::Engine& engine = canvas->engine();
    eng::Node* screen = dialogs->Find(TurntableManager::kScreenTemplate);
    if (!screen) screen = engine.Instantiate(TurntableManager::kScreenTemplate, dialogs);
    if (!screen) return;
    screen->SetActive(false);
    eng::Node* entry = canvas->Find(TurntableScreen::kEntry);
    if (!entry) {
        entry = TurntableScreen::BuildEntry(canvas);
        // Under the launch screen, which stays the canvas's last child.
        if (eng::Node* launch = canvas->Find("LaunchPage")) entry->SetSiblingIndex(launch->GetSiblingIndex());
    }
    auto* manager = entry->GetComponent<TurntableManager>();
    if (!manager) manager = entry->AddComponent<TurntableManager>();
    manager->screen = screen;
    if (auto* b = entry->GetComponent<eng::Button>()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([manager] { manager->ShowFreeTribble(); });
    }
    RouterManager::RegisterRoute(RewardsFeature::kTurntableRoute, [](bool freeDraw) {
        TurntableManager* t = TurntableManager::instance;
        if (!t) return;
        if (freeDraw) t->ShowFreeTribble();
        else t->Show();
    });
}

}  // namespace

const std::vector<ShellTemplate>& RewardsFeature::Templates() {
    static const std::vector<ShellTemplate> list = {
        {CommonRewardDialog::kTemplate, {"Panel/Desc", "Panel/Icon", "Panel/ConfirmBtn"}, {}},
        {RewardUI::kTemplate, {"Panel/Icon", "Panel/Text", "Panel/ADBtn", "Panel/OkBtn", "Panel/CloseBtn"}, {}},
        {TurntableManager::kScreenTemplate,
         {"Panel/Wheel", "Panel/CloseBtn", "Panel/FreeBtn", "Panel/Spin3Btn", "Panel/Balance", "Panel/Wheel/Item1/Text",
          "Panel/Wheel/Item4/Text", "Panel/FreeBtn/Countdown", "Panel/Spin3Btn/Count", "Panel/CrazyPanel",
          "Panel/CoinPanel", "Panel/HousePanel", "Panel/DoublePanel", "Panel/Wheel/Item5/turntable_item5_img",
          "Panel/Wheel/Item5/turntable_item5_text", "Panel/Wheel/Item2/turntable_item2_img",
          "Panel/Wheel/Item2/turntable_item2_text", "Panel/HousePanel/turntable_reward_build",
          "Panel/HousePanel/turntable_reward_build_level_text"},
         {}},
    };
    return list;
}

void RewardsFeature::RegisterTemplates(eng::Engine& engine) {
    eng::Templates& t = engine.templates();
    t.Register(CommonRewardDialog::kTemplate, &CommonRewardDialog::BuildTemplate);
    t.Register(RewardUI::kTemplate, &RewardUI::BuildTemplate);
    t.Register(TurntableManager::kScreenTemplate, &TurntableScreen::BuildTemplate);
    t.Register(SpinWheelDialog::kTemplate, &SpinWheelDialog::BuildTemplate);
    t.Register(MysteryUI::kTemplate, &MysteryUI::BuildTemplate);
    t.Register(EggAndHammer::kTemplate, &EggAndHammer::BuildTemplate);
    t.Register(FlopUI::kTemplate, &FlopUI::BuildTemplate);
}

void RewardsFeature::Attach(eng::Node* canvas) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();
    RegisterTemplates(engine);
    eng::Node* dialogs = engine.Find("/DialogCanvas");
    if (!dialogs) {
        eng::Log::Error("Rewards", "the main scene has no /DialogCanvas for the reward screens");
        return;
    }
    CommonRewardDialog::Instance();
    RewardUI::Instance();
    SpinWheelDialog::Instance();
    MysteryUI::Instance();
    RouterManager::RegisterRoute(kLevelWheelRoute, [](bool) { SpinWheelDialog::OpenLevelWheel(); });
    BuildTurntable(canvas, dialogs);
    BuildEggDialog(dialogs);
    BuildFlopCards(dialogs);
    BuildGifts(canvas);
    BuildRedPacket(canvas);
    BuildTv(canvas);
}

void RewardsFeature::Setup() {
    eng::ScriptExtensions::Add("rewards state", [](eng::ScriptRunner& runner, eng::Engine&) {
        RewardsStateDump::AttachTo(runner);  // the rewards section of the dump and the rewards verb
    });
}
