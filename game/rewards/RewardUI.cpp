#include "game/rewards/RewardUI.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/LevelProgress.h"
#include "game/rewards/RewardBuffs.h"
#include "game/rewards/RewardVideo.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/RouterLinks.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"

void RewardUI::OnDialogAwake() {
    eng::Node* root = node();
    if (eng::Node* n = root->Find("Panel/Icon")) icon = n->GetComponent<eng::UiImage>();
    if (eng::Node* n = root->Find("Panel/Text")) text = n->GetComponent<eng::Text>();
    if (eng::Node* n = root->Find("Panel/ADBtn")) adButton = n->GetComponent<eng::Button>();
    if (eng::Node* n = root->Find("Panel/OkBtn")) okButton = n->GetComponent<eng::Button>();
    if (eng::Node* n = root->Find("Panel/CloseBtn")) closeButton = n->GetComponent<eng::Button>();
    if (eng::Button* b = closeButton.Get()) b->onClick.AddListener([this] { OnCloseButtonClick(); });
    if (eng::Button* b = okButton.Get()) b->onClick.AddListener([this] { OnCloseButtonClick(); });
}

void RewardUI::Show(CardType type) {
    shownType = type;
    const CardInfo* info = cards.GetInfoByType(type);
    if (eng::UiImage* img = icon.Get()) {
        if (info) img->SetSpritePath(info->sprite);
        else img->sprite = nullptr;
    }
    if (eng::Text* t = text.Get()) t->SetText(info ? CardDataLoader::ShownText(*info) : std::string());
    const bool pays = Pays(type);
    if (eng::Button* b = adButton.Get()) {
        b->node()->SetActive(pays);
        b->SetInteractable(true);
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this, type] { OnADButtonClick(type); });
    }
    if (eng::Button* b = okButton.Get()) b->node()->SetActive(!pays);
    node()->SetAsLastSibling();
    SingletonDialog::Show();
}

void RewardUI::Hide() { SingletonDialog::Hide(); }

void RewardUI::GameOver() {
    if (onGameOver) onGameOver();
}

void RewardUI::OnCloseButtonClick() {
    GameOver();
    Hide();
}

void RewardUI::OnADButtonClick(CardType type) {
    if (!Pays(type)) {
        OnCloseButtonClick();
        return;
    }
    RewardVideo::Callbacks cb;
    cb.onReward = [this, type] {
        Reward(type);
        GameOver();
    };
    cb.onClosed = [this] { GameOver(); };
    cb.onFailed = [this] { GameOver(); };
    if (RewardVideo::Request(adButton, std::move(cb))) Hide();
}

bool RewardUI::Pays(CardType type) {
    switch (type) {
        case CardType::AutoMerge:
        case CardType::CrazyMode:
            return true;
        case CardType::Kennel:
            return LevelProgress::instance && RouterLinks::Current().AdGridSlot() >= 0;
        default:
            return false;
    }
}

bool RewardUI::Reward(CardType type) {
    switch (type) {
        case CardType::Puzzle:
            return false;
        case CardType::Kennel:
            if (!Pays(type)) return false;
            LevelProgress::instance->SetGridLevelUp();
            return true;
        case CardType::Spin1:
        case CardType::Spin3:
            CardDataLoader::SendNetInfo(type);
            return false;
        case CardType::AutoMerge:
            RewardBuffs::AddAutoMergeTime(kCardBoostSeconds);
            return true;
        case CardType::CrazyMode:
            RewardBuffs::AddFasterBoxTime(kCardBoostSeconds);
            return true;
    }
    eng::Log::Warn("RewardUI", "Unknow card reward:" + std::to_string(static_cast<int32_t>(type)));
    return false;
}

void RewardUI::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);
    eng::Node* panel = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {580, 660})->node();
    panel->raycastTarget = true;
    panel->AddComponent<BaseDialog>();
    eng::Text* title = ShellUi::Label(panel, "Title", "Congratulations!", {500, 70}, {0, -260}, 42);
    title->style.bold = true;
    title->color = eng::Color::Hex(0x1F3B57);
    ShellUi::Image(panel, "Icon", "", {220, 220}, {0, -60});
    eng::Text* t = ShellUi::Label(panel, "Text", "", {500, 80}, {0, 110}, 34);
    t->color = eng::Color::Hex(0x1F3B57);
    t->style.bold = true;

    eng::Button* ad = ShellUi::Button(panel, "ADBtn", "Sprites/UI/button_green", {300, 100}, {0, 240});
    eng::Node* adIcon = ShellUi::Image(ad->node(), "Icon", "Sprites/UI/video", {60, 60}, {-80, 0})->node();
    adIcon->blocksInput = false;
    eng::Text* free = ShellUi::Label(ad->node(), "Text", "Free", {170, 80}, {35, 0}, 36);
    free->style.bold = true;
    free->node()->blocksInput = false;
    ShellUi::Button(panel, "OkBtn", "Sprites/UI/button_green", {260, 96}, {0, 240}, "OK", 36);

    eng::Button* close = ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {});
    eng::Node* xn = close->node();
    xn->anchorMin = xn->anchorMax = {1, 0};
    xn->anchoredPosition = {-20, 20};

    root.AddComponent<RewardUI>();
    root.SetActive(false);
}
