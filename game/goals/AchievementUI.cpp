#include "game/goals/AchievementUI.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLinks.h"
#include "game/core/EventManager.h"
#include "game/core/StringFormat.h"
#include "game/data/GameRecords.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/GoalsLinks.h"
#include "game/goals/TutorialNewManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/shell/ShellUi.h"

namespace {
constexpr float kRowHeight = 124;

void RecordClaimShow(const Achievement& a) {
    if (!a.data) return;
    UsageMap values = {{"num", std::to_string(a.id)}, {"times", std::to_string(a.data->level)}};
    UsageAnalytics::Record("Marivane_Achievementpage_Claim_Show", values);
}
}  // namespace

// ------------------------------------------------------------------------------------ AchievementItem

bool AchievementItem::SetItem(const Achievement& data) {
    achievement = data;
    RefreshUI();
    if (rewardBtn && rewardBtn->node()->activeSelf() && rewardBtn->interactable) {
        RecordClaimShow(achievement);
        return true;
    }
    return false;
}

void AchievementItem::RefreshUI() {
    const AchievementSData* row = achievement.data;
    if (!row) return;
    AchievementManager& am = AchievementManager::Instance();
    const int32_t current = am.GetAchiProgressByType(achievement.type());
    const bool claimed = achievement.isGet;
    for (size_t i = 0; i < levels.size(); ++i) {
        const int32_t step = static_cast<int32_t>(i) + 1;
        if (eng::Node* m = levels[i].Get()) m->SetActive(claimed ? row->level >= step : row->level >= step + 1);
    }
    const bool video = achievement.type() == AchievementType::WatchADs;
    if (icon && !icon->SetSpritePath("Sprites/Task/" + (video ? std::string("ach_video") : row->icon))) icon->sprite = nullptr;
    if (levelGroup) levelGroup->SetActive(!video);
    if (titleText) titleText->SetText(StringFormat(StaticDataManager::TranslateTitle(row->title), row->target));
    if (progress) {
        progress->SetMax(row->target);
        progress->SetCurrent(current);
    }
    const bool can = current >= row->target && !claimed;
    const bool coin = row->rewardType == static_cast<int32_t>(AchievementRewardType::coin);
    if (rewardBtn) {
        rewardBtn->node()->SetActive(coin);
        rewardBtn->SetInteractable(can);
    }
    if (rewardADBtn) {
        rewardADBtn->node()->SetActive(!coin);
        rewardADBtn->SetInteractable(can);
    }
    if (coin && rewardText) rewardText->SetText(BoardLinks::GetSuffix(AchievementManager::CoinRewardOf(*row)));
    if (!coin && rewardADText)
        rewardADText->SetText(StringFormat(StaticDataManager::TranslateTitle("Spawn level {0} Fish"), row->reward));
}

void AchievementItem::OnClick() {
    if (!achievement.data || achievement.isGet) return;
    UsageMap values = {{"num", std::to_string(achievement.id)}, {"times", std::to_string(achievement.data->level)}};
    UsageAnalytics::Record("Marivane_Achievementpage_Claim_Click", values);
    const bool coin = rewardBtn && rewardBtn->node()->activeSelf();
    eng::Node* from = coin ? rewardBtn->node() : nullptr;
    if (AchievementManager::Instance().AchievementGet(achievement)) {
        GoalsLinks::Current().FlyCoins(from);
        Upgrade();
    }
    else RefreshUI();
    if (achievement.type() == AchievementType::WatchADs)
        EventManager::Instance().DispatchEvent(EventDefine::AchievementVideoItemUpdate, this, nullptr);
}

void AchievementItem::Upgrade() {
    if (achievement.data && achievement.data->next > 0) {
        // A next id with no row ends the chain: the entry stays on its claimed last step.
        if (const AchievementSData* next = AchievementManager::Row(achievement.data->next)) {
            achievement = Achievement{next->id, false, next};
            RecordClaimShow(achievement);
        }
    }
    RefreshUI();
}

void AchievementItem::BuildTemplate(eng::Node& root) {
    root.sizeDelta = {560, kRowHeight};
    ShellUi::Image(&root, "Bg", "Sprites/UI/panel", {560, kRowHeight}, {}, GoalUi::kRowColor);
    ShellUi::Image(&root, "IconBg", "Sprites/UI/level_frame", {90, 90}, {-222, -6});
    auto* item = root.AddComponent<AchievementItem>();
    item->icon = ShellUi::Image(&root, "Icon", "", {74, 74}, {-222, -6});
    item->titleText = ShellUi::Label(&root, "Title", "", {262, 36}, {-39, -34}, 23, eng::TextAlign::Left, GoalUi::kDarkText);
    eng::Node* group = ShellUi::Child(&root, "Levels", {200, 22}, {-45, 42});
    for (int i = 0; i < kMarkers; ++i) {
        const float x = (static_cast<float>(i) - (kMarkers - 1) / 2.0f) * 19;
        ShellUi::Image(group, "Empty" + std::to_string(i), "Sprites/UI/star_empty", {18, 18}, {x, 0});
        eng::Node* star = ShellUi::Image(group, "Star" + std::to_string(i), "Sprites/UI/star", {18, 18}, {x, 0})->node();
        item->levels.emplace_back(star);
    }
    item->levelGroup = group;
    item->progress = GoalUi::ProgressBar(&root, "Progress", {250, 30}, {-45, 6});
    eng::Text* rt = nullptr;
    eng::Button* claim = GoalUi::ClaimButton(&root, {190, 0}, &rt);
    item->rewardBtn = claim;
    item->rewardText = rt;
    eng::Button* spawn = ShellUi::Button(&root, "SpawnBtn", "Sprites/UI/button_blue", {170, 80}, {185, 0});
    eng::Node* spawnLabel = ShellUi::Child(spawn->node(), "Reward", ShellUi::TextRoom({170, 80}), {});
    auto* st = ShellUi::BoldText(spawnLabel, 19);
    spawnLabel->blocksInput = false;
    item->rewardADBtn = spawn;
    item->rewardADText = st;
    eng::Handle<AchievementItem> h(item);
    auto click = [h] {
        if (AchievementItem* i = h.Get()) i->OnClick();
    };
    claim->onClick.AddListener(click);
    spawn->onClick.AddListener(click);
}

// -------------------------------------------------------------------------------------- AchievementUI

void AchievementUI::OnDialogAwake() {
    scrollRect = node()->Find("Panel/List");
    contentParent = node()->Find("Panel/List/Content");
    tutor = node()->Find("Panel/Tutor");
    GoalUi::OnClick(node()->Find("Panel/CloseBtn"), [this] { OnClose(); });
}

void AchievementUI::OnOpenBtnClick() {
    UsageAnalytics::Record("Marivane_Homepage_Achievement_Click");
    OnOpen();
}

void AchievementUI::OnOpen() {
    eng::Log::Info("Achievement", "成就打开");
    isFromTutorial = TutorialNewManager::IsInTutorial();
    UsageAnalytics::Record("Marivane_Achievementpage_Show");
    InitUI();
    node()->SetAsLastSibling();
    Show();
    if (scrollRect)
        if (auto* sv = scrollRect->GetComponent<eng::ScrollView>()) sv->SetEnabled(!isFromTutorial);
}

void AchievementUI::Update(float) {
    if (!income_.Changed()) return;
    if (eng::Node* rows = contentParent.Get())
        for (auto& c : rows->children())
            if (auto* row = c->GetComponent<AchievementItem>()) row->RefreshUI();
}

void AchievementUI::ClearRows() { GoalUi::DestroyChildren(contentParent.Get()); }

void AchievementUI::InitUI() {
    std::vector<Achievement> list = AchievementManager::Instance().GetCurrentAchiList();
    auto priority = [](const Achievement& a) {
        const AchievementType t = a.type();
        return t == AchievementType::WatchADs ? 10000 : static_cast<int>(t);
    };
    std::stable_sort(list.begin(), list.end(), [&](const Achievement& a, const Achievement& b) { return priority(a) < priority(b); });
    ClearRows();
    eng::Node* parent = contentParent.Get();
    if (!parent) return;
    for (const Achievement& a : list) {
        eng::Node* row = engine().Instantiate(AchievementItem::kTemplate, parent);
        if (!row) continue;
        row->localScale = {1, 1};
        auto* item = row->GetComponent<AchievementItem>();
        if (item && item->SetItem(a)) row->SetSiblingIndex(0);
        if (isFromTutorial && item && item->rewardBtn) {
            item->rewardBtn->onClick.AddListener([this] {
                TutorialNewManager::ClaimTapped();
                OnClose();
            });
        }
    }
    if (isFromTutorial && scrollRect)
        if (auto* sv = scrollRect->GetComponent<eng::ScrollView>()) sv->SetOffset(0);
    HideVideo(!GoalsLinks::Current().OpenAd());
}

void AchievementUI::HideVideo(bool hide) {
    if (eng::Node* t = tutor.Get()) t->anchoredPosition.y = hide ? -202.0f : -379.0f;
}

std::vector<AchievementItem*> AchievementUI::Items() const {
    std::vector<AchievementItem*> out;
    if (eng::Node* parent = contentParent.Get())
        for (auto& c : parent->children())
            if (!c->destroyed())
                if (auto* i = c->GetComponent<AchievementItem>()) out.push_back(i);
    return out;
}

void AchievementUI::OnClose() {
    Hide();
    ClearRows();
}

void AchievementUI::BuildTemplate(eng::Node& root) {
    eng::Node* panel = GoalUi::DialogPanel(root, "Achievements", {620, 1100});
    ShellUi::ScrollList(panel, "List", {580, 960}, {0, 50}, 8);
    ShellUi::Child(panel, "Tutor", {10, 10}, {0, -379});
    root.AddComponent<AchievementUI>();
    root.SetActive(false);
}
