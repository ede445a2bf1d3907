#include "game/goals/QuestUI.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLinks.h"
#include "game/core/StringFormat.h"
#include "game/data/GameRecords.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/AchievementManager.h"
#include "game/goals/AchievementUI.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/QuestManager.h"
#include "game/services/ABTestHelper.h"
#include "game/shell/MessageHandler.h"
#include "game/services/UsageAnalytics.h"
#include "game/shell/ShellUi.h"

// --------------------------------------------------------------------------------------------- QuestUI

void QuestUI::OnDialogAwake() {
    eng::Node* root = node();
    panel = root->Find("Panel");
    normalBtnObj = root->Find("Panel/CollectBtn");
    threeBtnObj = root->Find("Panel/TripleBtn");
    questFinishObj = root->Find("Panel/Finished");
    questCurObj = root->Find("Panel/InProgress");
    borderObjs[0] = root->Find("Panel/Frame");
    borderObjs[1] = root->Find("Panel/FrameDone");
    if (eng::Node* n = root->Find("Panel/Progress")) progress = n->GetComponent<CustomProgress>();
    if (eng::Node* n = root->Find("Panel/Desc")) descText = n->GetComponent<eng::Text>();
    if (eng::Node* n = root->Find("Panel/Reward")) RewardText = n->GetComponent<eng::Text>();
    GoalUi::OnClick(root->Find("Panel/CloseBtn"), [this] { OnClose(); });
    GoalUi::OnClick(normalBtnObj.Get(), [this] { OnClickNormalBtn(); });
    GoalUi::OnClick(threeBtnObj.Get(), [this] { OnClickThreeBtn(); });
}

void QuestUI::OnOpen() {
    node()->SetAsLastSibling();
    Show();
    InitUI();
}

void QuestUI::InitUI() {
    UpdateUI();
}

void QuestUI::UpdateUI() {
    QuestManager& qm = QuestManager::Instance();
    questData = qm.GetCurQuestData();
    if (!questData) {
        OnClose();
        return;
    }
    const int32_t count = qm.GetCurrentQuestPercent();
    if (progress) {
        progress->SetMax(questData->target);
        progress->SetCurrent(count);
    }
    if (descText) descText->SetText(StringFormat(questData->title, questData->target));
    if (RewardText) RewardText->SetText(BoardLinks::GetSuffix(qm.RewardOf(*questData, 1)));
    const bool done = count >= questData->target;
    if (normalBtnObj) normalBtnObj->SetActive(done);
    if (questFinishObj) questFinishObj->SetActive(done);
    if (questCurObj) questCurObj->SetActive(!done);
    if (borderObjs[0]) borderObjs[0]->SetActive(!done);
    if (borderObjs[1]) borderObjs[1]->SetActive(done);
    if (threeBtnObj) threeBtnObj->SetActive(false);
    if (eng::Node* icon = node()->Find("Panel/Icon"))
        if (auto* img = icon->GetComponent<eng::UiImage>())
            if (!img->SetSpritePath("Sprites/Task/" + questData->icon)) img->sprite = nullptr;
}

void QuestUI::Update(float) {
    if (IsShown() && questData && income_.Changed()) UpdateUI();
}

bool QuestUI::CheckCanFinish() {
    if (QuestManager::Instance().CheckQuestCanFinish(questData)) return true;
    OnClose();
    return false;
}

void QuestUI::OnClickNormalBtn() {
    if (!IsShown() || !CheckCanFinish()) return;
    QuestManager::Instance().FinishQuest(questData, 1);
    UsageAnalytics::Record("NewQuest_NormalReward_Click");
    OnClose();
}

void QuestUI::OnClickThreeBtn() {
    if (!CheckCanFinish()) return;
    UsageAnalytics::Record("NewQuest_ThreeReward_Cliock");
    UsageAnalytics::Record("Marivane_Doublecoinspop_DoubleAd_Click");
}

void QuestUI::OnGetThreeReward() {
    QuestManager::Instance().FinishQuest(questData, 3);
    OnClose();
}

void QuestUI::OnClose() { Hide(); }

void QuestUI::BuildTemplate(eng::Node& root) {
    eng::Node* panel = GoalUi::DialogPanel(root, "Quests", {580, 620});
    ShellUi::Image(panel, "Frame", "Sprites/UI/panel", {500, 300}, {0, -30}, GoalUi::kRowColor);
    ShellUi::Image(panel, "FrameDone", "Sprites/UI/panel", {500, 300}, {0, -30}, eng::Color{0.75f, 0.92f, 0.7f, 1});
    ShellUi::Image(panel, "Icon", "", {110, 110}, {0, -120});
    eng::Text* desc = ShellUi::Label(panel, "Desc", "", {460, 50}, {0, -30}, 30, eng::TextAlign::Center, GoalUi::kDarkText);
    desc->style.bold = true;
    GoalUi::ProgressBar(panel, "Progress", {360, 36}, {0, 30});
    ShellUi::Image(panel, "Coin", "Sprites/UI/coin", {44, 44}, {-50, 90});
    eng::Node* reward = ShellUi::Child(panel, "Reward", {160, 44}, {30, 90});
    ShellUi::BoldText(reward, 30, GoalUi::kDarkText, eng::TextAlign::Left);
    ShellUi::Image(panel, "Finished", "Sprites/UI/check", {60, 60}, {200, -140});
    ShellUi::Image(panel, "InProgress", "Sprites/UI/hourglass", {50, 50}, {200, -140});
    ShellUi::Button(panel, "CollectBtn", "Sprites/UI/button_green", {240, 88}, {0, 200}, "Claim", 32);
    ShellUi::Button(panel, "TripleBtn", "Sprites/UI/button_yellow", {240, 88}, {0, 200}, "Double", 32)->node()->SetActive(false);
    root.AddComponent<QuestUI>();
    root.SetActive(false);
}

// ------------------------------------------------------------------------------------------ QuestTipUI

namespace {
eng::Node* Tip(eng::Node* bar, const char* name, const char* icon, float y, eng::Node** rootOut, eng::Node** border,
               eng::Node** iconOut) {
    eng::Node* panel = ShellUi::Child(bar, name, {110, 110}, {0, y});
    eng::Node* root = ShellUi::Child(panel, "Root", {110, 110});
    eng::Button* b = ShellUi::Button(root, "Button", "Sprites/UI/tip_bg", {104, 104}, {});
    *border = b->node();
    eng::Node* ic = ShellUi::Image(b->node(), "Icon", icon, {70, 70})->node();
    ic->blocksInput = false;
    *iconOut = ic;
    GoalUi::RedDot(b->node(), 28)->SetActive(true);
    *rootOut = root;
    panel->SetActive(false);
    return panel;
}
}  // namespace

QuestTipUI* QuestTipUI::Build(eng::Node* canvas) {
    eng::Node* bar = ShellUi::Child(canvas, kNodeName, {120, 260});
    bar->anchorMin = bar->anchorMax = {0, 0.5f};
    bar->anchoredPosition = {66, 120};
    auto* tip = bar->AddComponent<QuestTipUI>();
    eng::Node *root = nullptr, *border = nullptr, *icon = nullptr;
    tip->achPanelObj = Tip(bar, "Achievement", "Sprites/UI/achievement", -62, &root, &border, &icon);
    tip->achUIRoot = root;
    tip->achBorderObj = border;
    tip->achIconObj = icon;
    tip->questPanelObj = Tip(bar, "Quest", "Sprites/UI/quest", 62, &root, &border, &icon);
    tip->questUIRoot = root;
    tip->questBorderObj = border;
    tip->questIconObj = icon;
    return tip;
}

void QuestTipUI::Start() {
    GoalUi::OnClick(achBorderObj.Get(), [this] { OnClickAchievementBtn(); });
    GoalUi::OnClick(questBorderObj.Get(), [this] { OnClickQuestBtn(); });
    StartRoutine(CheckABPackage());
}

eng::Routine QuestTipUI::CheckABPackage() {
    for (int check = 0; check < 7; ++check) {
        co_await eng::WaitSeconds(1);
        if (check > 0 && checkTimes < 5) ++checkTimes;
        if (ABTestHelper::Instance().UseNewTaskMode()) {
            StartRoutine(UpdatePanelObjShow());
            co_return;
        }
    }
}

eng::Routine QuestTipUI::UpdatePanelObjShow() {
    running_ = true;
    for (;;) {
        if (SetAchievTipActive(AchievementManager::Instance().shouldDisplayRedDot())) co_await eng::WaitSeconds(0.5f);
        const bool questShown = SetQuestTipActive(QuestManager::Instance().ShouldShowRedDot());
        co_await eng::WaitSeconds(questShown ? 1.0f : 0.5f);
    }
}

bool QuestTipUI::SetAchievTipActive(bool isShow) { return SetTip(TipIconType::Achievement, isShow); }
bool QuestTipUI::SetQuestTipActive(bool isShow) { return SetTip(TipIconType::Quest, isShow); }

bool QuestTipUI::SetTip(TipIconType type, bool isShow) {
    const bool ach = type == TipIconType::Achievement;
    bool& last = ach ? bLastAchState : bLastQuestState;
    eng::Node* panel = (ach ? achPanelObj : questPanelObj).Get();
    eng::Node* root = (ach ? achUIRoot : questUIRoot).Get();
    if (!panel || isShow == last) return false;
    last = isShow;
    auto& anim = anim_[static_cast<int>(type)];
    anim.Kill();
    if (!isShow) {
        panel->SetActive(false);
        if (root) {
            eng::Tweens().Kill(root);
            root->localScale = {1, 1};
            root->anchoredPosition = {0, 0};
        }
        return false;
    }
    panel->SetAsLastSibling();
    panel->SetActive(true);
    if (root) root->localScale = {1, 1};
    PlayTip(type);
    UsageAnalytics::Record(ach ? "NewAch_TipUI_Show" : "NewQuest_TipUI_Show");
    return true;
}

void QuestTipUI::PlayTip(TipIconType type) {
    const bool ach = type == TipIconType::Achievement;
    eng::Node* root = (ach ? achUIRoot : questUIRoot).Get();
    eng::Node* icon = (ach ? achIconObj : questIconObj).Get();
    eng::Node* border = (ach ? achBorderObj : questBorderObj).Get();
    if (!root || !icon || !border) return;
    // Slides in from below while fading in, then spins the icon and lets it pulse, over and over.
    root->anchoredPosition = {0, 1000};
    border->opacity = 0;
    icon->opacity = 0;
    icon->rotation = 0;
    eng::TweenManager& tw = eng::Tweens();
    tw.LocalMove(root, {0, 0}, 0.6f).SetEase(eng::Ease::InSine);
    tw.Fade(border, 1, 0.6f).SetEase(eng::Ease::Linear);
    tw.Fade(icon, 1, 0.6f).SetEase(eng::Ease::Linear);
    eng::TweenHandle loop = tw.MakeSequence();
    loop.AppendInterval(1.2f)
        .Append(tw.Rotate(icon, -1080, 0.5f))
        .AppendInterval(1.2f)
        .Append(tw.Fade(icon, 0.3f, 0.6f).SetLoops(6, eng::LoopType::Yoyo))
        .SetLoops(-1, eng::LoopType::Restart)
        .SetTarget(root);
    anim_[static_cast<int>(type)] = loop;
}

void QuestTipUI::OnClickAchievementBtn() {
    AchievementManager& am = AchievementManager::Instance();
    for (Achievement& a : am.GetCurrentAchiList()) {
        if (!am.IsClaimable(a)) continue;
        if (am.AchievementGet(a) && a.data &&
            a.data->rewardType == static_cast<int32_t>(AchievementRewardType::defaultSpawnLevel)) {
            if (MessageHandler* m = MessageHandler::_instance)
                m->ShowMessage(StringFormat(StaticDataManager::TranslateTitle("New fish now arrive at level {0}"), a.data->reward),
                               2, eng::Color{0.2f, 0.75f, 0.3f, 1}, false);
        }
        break;
    }
    SetAchievTipActive(false);
    UsageAnalytics::Record("NewAch_TipUI_Click");
}

void QuestTipUI::OnClickQuestBtn() {
    UsageAnalytics::Record("NewQuest_TipUI_Click");
    if (QuestUI* q = QuestUI::Instance()) q->OnOpen();
}
