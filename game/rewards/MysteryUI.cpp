#include "game/rewards/MysteryUI.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/board/MergeHouse.h"
#include "game/core/EventManager.h"
#include "game/core/StringFormat.h"
#include "game/data/StaticDataExtensions.h"
#include "game/data/StaticDataManager.h"
#include "game/rewards/FindPart.h"
#include "game/rewards/RewardVideo.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ShellUi.h"

namespace {
const eng::Color kInk = eng::Color::Hex(0x1F3B57);

}  // namespace

void MysteryUI::OnDialogAwake() {
    eng::Node* root = node();
    panel = root->Find("Panel");
    nameText = rewardsui::Find<eng::Text>(root, "Panel/Name");
    levelText = rewardsui::Find<eng::Text>(root, "Panel/Level");
    upgradeText = rewardsui::Find<eng::Text>(root, "Panel/UpgradeBtn/Text");
    buildingImg = rewardsui::Find<eng::UiImage>(root, "Panel/Building");
    closeBtn = rewardsui::Find<eng::Button>(root, "Panel/CloseBtn");
    claimBtn = rewardsui::Find<eng::Button>(root, "Panel/ClaimBtn");
    upgradeBtn = rewardsui::Find<eng::Button>(root, "Panel/UpgradeBtn");
    if (eng::Button* b = closeBtn.Get()) b->onClick.AddListener([this] { OnCloseClick(); });
    if (eng::Button* b = claimBtn.Get()) b->onClick.AddListener([this] { OnCloseClick(); });
    if (eng::Button* b = upgradeBtn.Get()) b->onClick.AddListener([this] { OnUpgradeClick(); });
    EventManager::Instance().AddEventListener(EventDefine::OpenHouse, this, &MysteryUI::OnOpenHouse);
}

void MysteryUI::OnDialogDestroy() {
    EventManager::Instance().RemoveEventListener(EventDefine::OpenHouse, this, &MysteryUI::OnOpenHouse);
}

void MysteryUI::OnOpenHouse(void*, EventArgs* args) {
    auto* a = dynamic_cast<OpenHouseArgs*>(args);
    auto* opened = a ? dynamic_cast<MergeHouse*>(a->house) : nullptr;
    if (!opened || !opened->building) return;
    const ChestType t = opened->chestType();
    if (t == ChestType::mystery || t == ChestType::free) Open(opened);
}

void MysteryUI::Open(MergeHouse* opened) {
    // A dialog still showing for another house reports that one first.
    if (!reported_) Close();
    house = opened;
    chestType = opened->chestType();
    reported_ = false;
    const int32_t level = opened->buildingLevel();
    if (chestType == ChestType::free) UsageAnalytics::Record(UsageConst::Marivane_Giftpop_Show, level);
    else UsageAnalytics::Record(UsageConst::Marivane_Mysterypop_Show, level);
    node()->SetAsLastSibling();
    Show();
    Fill();
}

void MysteryUI::Fill() {
    MergeHouse* h = house.Get();
    if (!h) return;
    const BuildingSData* row = h->staticData();
    const int32_t level = h->buildingLevel();
    if (eng::Text* t = nameText.Get()) t->SetText(row ? row->translatedTitle() : std::string());
    if (eng::UiImage* img = buildingImg.Get(); img && row) img->SetSpritePath(StaticDataExtensions::IconPath(*row));
    if (eng::Text* t = levelText.Get()) t->SetText(StringFormat(StaticDataManager::TranslateTitle("Level: {0}"), level));
    const bool atCeiling = h->IsMaxMysteryLevel();
    if (eng::Button* b = claimBtn.Get()) b->node()->SetActive(atCeiling);
    if (eng::Button* b = upgradeBtn.Get()) {
        b->node()->SetActive(!atCeiling);
        b->SetInteractable(true);
    }
    if (!atCeiling) {
        upgradeLevel = std::min(level + 2, CityManager::Instance().GetMaxMysteryLevel());
        if (eng::Text* t = upgradeText.Get())
            t->SetText(StringFormat(StaticDataManager::TranslateTitle("Upgrade to Level {0}"), upgradeLevel));
    }
}

void MysteryUI::OnCloseClick() {
    const ChestType t = chestType;
    Close();
    StatisticManager::Record(t == ChestType::mystery ? UsageConst::Marivane_Mysterypop_Close : UsageConst::Marivane_Giftpop_Close);
}

void MysteryUI::OnUpgradeClick() {
    eng::Handle<MysteryUI> self(this);
    RewardVideo::Callbacks cb;
    cb.onReward = [self] {
        MysteryUI* d = self.Get();
        if (!d || d->reported_) return;
        if (MergeHouse* h = d->house.Get()) {
            if (d->upgradeLevel - h->buildingLevel() < 2) h->LevelUpByOne();
            else h->LevelUpUp();
            EventManager::Instance().DispatchEvent(EventDefine::MysterLvUp, d);
        }
        d->Close();
    };
    if (!RewardVideo::Request(upgradeBtn, std::move(cb))) return;
    UsageAnalytics::Record(UsageConst::Marivane_Giftpop_And_Mysterypop_button_Click);
    UsageAnalytics::Record(chestType == ChestType::mystery ? UsageConst::Marivane_Mysterypop_button_Click
                                                           : UsageConst::Marivane_Giftpop_button_Click);
}

void MysteryUI::Close() {
    if (!reported_) {
        reported_ = true;
        if (MergeHouse* h = house.Get()) CityManager::Instance().GotBuilding(h->buildingLevel());
    }
    house.Reset();
    Hide();
}

bool MysteryUI::IsShowingNow() {
    MysteryUI* d = instance;
    return d && d->IsShown();
}

void MysteryUI::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);
    eng::Node* p = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {580, 720})->node();
    p->raycastTarget = true;
    p->AddComponent<BaseDialog>();
    eng::Text* title = ShellUi::Label(p, "Title", "Mystery Box", {400, 70}, {0, -295}, 44);  // clear of the close button
    title->style.bold = true;
    title->color = kInk;
    eng::Text* name = ShellUi::Label(p, "Name", "", {500, 50}, {0, -225}, 32);
    name->style.bold = true;
    name->color = kInk;
    eng::Node* light = ShellUi::Image(p, "Light", "Sprites/UI/star", {300, 300}, {0, -40},
                                      eng::Color{1, 0.9f, 0.5f, 0.35f})->node();
    light->blocksInput = false;
    ShellUi::Image(p, "Building", "", {240, 240}, {0, -40})->preserveAspect = true;
    eng::Text* level = ShellUi::Label(p, "Level", "", {400, 50}, {0, 120}, 32);
    level->color = kInk;
    ShellUi::Button(p, "ClaimBtn", "Sprites/UI/button_green", {280, 96}, {0, 240}, "Claim", 36);
    eng::Button* up = ShellUi::Button(p, "UpgradeBtn", "Sprites/UI/button_yellow", {400, 100}, {0, 240});
    eng::Node* icon = ShellUi::Image(up->node(), "Icon", "Sprites/UI/video", {56, 56}, {-150, 0})->node();
    icon->blocksInput = false;
    eng::Text* t = ShellUi::Label(up->node(), "Text", "", {320, 80}, {30, 0}, 27);
    t->style.wrap = false;
    t->style.bold = true;
    t->node()->blocksInput = false;
    eng::Button* close = ShellUi::Button(p, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {});
    close->node()->anchorMin = close->node()->anchorMax = {1, 0};
    close->node()->anchoredPosition = {-22, 22};
    root.AddComponent<MysteryUI>();
    root.SetActive(false);
}
