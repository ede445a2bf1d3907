#include "game/economy/EconomyScreens.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/AFKTips.h"
#include "game/economy/AutoMerge.h"
#include "game/economy/BuffManager.h"
#include "game/economy/CurrencyShop.h"
#include "game/economy/DialogParts.h"
#include "game/economy/MonoShopManager.h"
#include "game/economy/OfflineEarning.h"
#include "game/economy/QuikShop.h"
#include "game/economy/ShopManager.h"
#include "game/shell/ShellUi.h"

namespace {

const eng::Color kInk = eng::Color::Hex(0x1F3B57);

// The dialog of a template on the layer: built once, hidden.
eng::Node* Dialog(eng::Node* layer, const char* name, void (*build)(eng::Node&)) {
    eng::Engine& engine = layer->engine();
    if (!engine.templates().Has(name)) engine.templates().Register(name, build);
    for (auto& c : layer->children())
        if (c->name == name && !c->destroyed()) return c.get();
    eng::Node* n = engine.Instantiate(name, layer);
    if (n) n->SetActive(false);
    return n;
}

template <typename T, typename Fn>
void OnClick(eng::Button* b, T* target, Fn fn) {
    eng::Handle<T> self(target);
    b->onClick.AddListener([self, fn] {
        if (T* t = self.Get()) (t->*fn)();
    });
}

}  // namespace

namespace EconomyScreens {

void AttachAutoMerge(eng::Node* bar, eng::Node* layer) {
    eng::Node* dialog = Dialog(layer, AutoMerge::kDialogTemplate, &AutoMerge::BuildDialog);
    eng::Button* btn = ShellUi::Button(bar, "AutoMergeBtn", "Sprites/Buff/buff_auto_merge", {60, 60}, {190, 0});
    eng::Node* mask = ShellUi::Image(btn->node(), "Mask", {}, {60, 60}, {}, eng::Color::Hex(0x000000, 0.45f))->node();
    mask->raycastTarget = false;
    mask->SetActive(false);
    eng::Node* timerNode = ShellUi::Child(btn->node(), "Timer", {100, 30}, {0, 0});
    auto* timer = ShellUi::BoldText(timerNode, 22, eng::Color::White(), eng::TextAlign::Center, /*wrap=*/false);
    timerNode->SetActive(false);
    eng::Node* bubble = ShellUi::Image(bar, "AutoMergeBubble", "Sprites/UI/bubble", {200, 70}, {190, -66})->node();
    ShellUi::Label(bubble, "Text", "Auto Merge", {180, 50}, {0, 0}, 22, eng::TextAlign::Center, kInk);
    bubble->raycastTarget = true;
    bubble->SetActive(false);

    auto* am = btn->node()->AddComponent<AutoMerge>();
    am->autoMergeBubble = bubble;
    am->autoMergeDialog = dialog;
    if (BuffManager* bm = bar->GetComponent<BuffManager>()) {
        bm->autoMergeButton = btn;
        bm->autoMergeMask = mask;
        bm->autoMergeText = timer;
    }
    OnClick(btn, am, &AutoMerge::OnButtonClick);
    bubble->AddComponent<eng::Button>();
    OnClick(bubble->GetComponent<eng::Button>(), am, &AutoMerge::OnBubbleClick);
    if (DialogParts* parts = dialog ? dialog->GetComponent<DialogParts>() : nullptr) {
        if (eng::Button* f = parts->Get<eng::Button>("FreeBtn")) {
            am->btn_autoMergeFree = f;
            OnClick(f, am, &AutoMerge::OnConfirmFreeBtnClicked);
        }
        am->text_freeMergeCooldown = parts->Get<eng::Text>("Cooldown");
        if (eng::Button* v = parts->Get<eng::Button>("VideoBtn")) OnClick(v, am, &AutoMerge::OnConfirmBtnClicked);
        if (eng::Button* c = parts->Get<eng::Button>("CloseBtn")) OnClick(c, am, &AutoMerge::OnCloseBtnClicked);
    }
}

void AttachShop(eng::Node* bottomBar, eng::Node* layer) {
    eng::Engine& engine = bottomBar->engine();
    if (!engine.templates().Has(MonoShopItem::kTemplate))
        engine.templates().Register(MonoShopItem::kTemplate, &MonoShopItem::BuildTemplate);
    Dialog(layer, MonoShopManager::kTemplate, &MonoShopManager::BuildTemplate);
    Dialog(layer, CurrencyShop::kTemplate, &CurrencyShop::BuildTemplate);

    // The quick-buy button, right of the chest button.
    eng::Node* quick = ShellUi::Child(bottomBar, "QuikShop", {190, 150}, {0, 0});
    quick->anchorMin = quick->anchorMax = {0.5f, 0.5f};
    quick->anchoredPosition = {232, -6};
    auto* q = quick->AddComponent<QuikShop>();
    eng::Button* buy = ShellUi::Button(quick, "BuyBtn", QuikShop::kAffordableSprite, {190, 150}, {});
    q->button = buy;
    q->buttonImage = buy->node()->GetComponent<eng::UiImage>();
    eng::UiImage* house = ShellUi::Image(buy->node(), "House", {}, {84, 84}, {0, -22});
    house->preserveAspect = true;
    house->node()->raycastTarget = false;
    q->houseIcon = house;
    eng::UiImage* frame = ShellUi::Image(buy->node(), "LevelFrame", "Sprites/UI/level_frame", {40, 40}, {56, -46});
    frame->node()->raycastTarget = false;
    q->levelBorder = frame;
    eng::Node* lvNode = ShellUi::Child(frame->node(), "Level", {40, 40}, {});
    auto* lv = ShellUi::BoldText(lvNode, 20);
    q->levelText = lv;
    q->moneyIcon = ShellUi::Image(buy->node(), "Coin", "Sprites/UI/coin_small", {34, 34}, {-58, 44})->node();
    q->adIcon = ShellUi::Image(buy->node(), "Video", "Sprites/UI/video", {38, 38}, {-58, 44})->node();
    q->moneyIcon.Get()->raycastTarget = false;
    q->adIcon.Get()->raycastTarget = false;
    eng::Text* desc = ShellUi::Label(buy->node(), "Description", "", {130, 40}, {18, 44}, 26, eng::TextAlign::Center, kInk);
    desc->style.bold = true;
    desc->style.wrap = false;
    q->descriptionText = desc;
    OnClick(buy, q, &QuikShop::OnButtonClick);

    // The shop button, between the trash and the chest button.
    eng::Button* shop = ShellUi::Button(bottomBar, "ShopBtn", "Sprites/UI/shop", {96, 96}, {0, 0});
    shop->node()->anchorMin = shop->node()->anchorMax = {0.5f, 0.5f};
    shop->node()->anchoredPosition = {-150, 40};
    ShellUi::Image(shop->node(), "RedDot", "Sprites/UI/red_dot", {28, 28}, {36, -36})->node()->SetActive(false);
    shop->onClick.AddListener([] {
        if (MonoShopManager::instance) MonoShopManager::instance->Show();
    });
}

void AttachOffline(eng::Node* host, eng::Node* layer) {
    eng::Node* popup = Dialog(layer, OfflineEarning::kTemplate, &OfflineEarning::BuildPopup);
    auto* o = host->AddComponent<OfflineEarning>();
    o->window = popup;
    DialogParts* parts = popup ? popup->GetComponent<DialogParts>() : nullptr;
    if (!parts) return;
    o->offlineIncomeText = parts->Get<eng::Text>("Amount");
    o->capNoteText = parts->Get<eng::Text>("CapNote");
    if (eng::Button* b = parts->Get<eng::Button>("DoubleBtn")) OnClick(b, o, &OfflineEarning::OnVideoDoubleIncome);
    if (eng::Button* b = parts->Get<eng::Button>("CollectBtn")) OnClick(b, o, &OfflineEarning::Hide);
    if (eng::Button* b = parts->Get<eng::Button>("CloseBtn")) OnClick(b, o, &OfflineEarning::HideWithoutAddCoin);
}

void AttachIdleHint(eng::Node* canvas, eng::Node* chestButton) {
    eng::Node* layer = canvas->CreateChild("IdleHint");
    ShellUi::Stretch(layer);
    layer->blocksInput = false;
    auto finger = [layer](const char* name) {
        eng::UiImage* img = ShellUi::Image(layer, name, "Sprites/UI/finger", {90, 90}, {});
        eng::Node* n = img->node();
        n->anchorMin = n->anchorMax = {0, 0};
        n->pivot = {0.3f, 0.1f};
        n->raycastTarget = false;
        n->blocksInput = false;
        n->SetActive(false);
        return n;
    };
    auto* tips = layer->AddComponent<AFKTips>();
    tips->cameraFinger = finger("MergeFinger");
    tips->overlayFinger = finger("TapFinger");
    tips->boxPosition = chestButton;
}

}  // namespace EconomyScreens
