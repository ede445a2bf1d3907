#include "game/goals/CollectionUI.h"  // CollectionGetUI is declared beside the handbook

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/StringFormat.h"
#include "game/data/GameRecords.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/CollectionManager.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/GoalsLinks.h"
#include "game/services/backend/NetworkData.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/share/Share.h"
#include "game/shell/ShellUi.h"

// ------------------------------------------------------------------------------------ CollectionGetUI

void CollectionGetUI::OnDialogAwake() {
    eng::Node* root = node();
    panel = root->Find("Panel");
    againBtn = root->Find("Panel/AgainBtn");
    okBtn = root->Find("Panel/CloseBtn");
    ok2Btn = root->Find("Panel/OkBtn");
    newTagObj = root->Find("Panel/New");
    if (eng::Node* n = root->Find("Panel/Name")) buildingTitle = n->GetComponent<eng::Text>();
    if (eng::Node* n = root->Find("Panel/Card/Picture")) buildingImg = n->GetComponent<eng::UiImage>();
    GoalUi::OnClick(ok2Btn.Get(), [this] { OnOkBtnClick(); });
    GoalUi::OnClick(okBtn.Get(), [this] { OnCloseBtnClick(); });
    GoalUi::OnClick(againBtn.Get(), [this] { OnVideoBtnClick(); });
    GoalUi::OnClick(root->Find("Panel/ShareBtn"), [this] { OnShareClick(); });
    EventManager::Instance().AddEventListener(EventDefine::CollectionBoxClick, this, &CollectionGetUI::OnCollectionGet);
    subscribed_ = true;
}

void CollectionGetUI::OnDialogDestroy() {
    if (subscribed_)
        EventManager::Instance().RemoveEventListener(EventDefine::CollectionBoxClick, this, &CollectionGetUI::OnCollectionGet);
    subscribed_ = false;
}

void CollectionGetUI::OnCollectionGet(void*, EventArgs*) {
    UsageAnalytics::Record("Marivane_PostCardpage_Show", CollectionManager::Instance().PostCardCount());
    Draw(false);
}

void CollectionGetUI::Draw(bool fromReward) {
    const PostcardSData* card = CollectionManager::Instance().GetRandomCollection();
    if (!card) {
        eng::Log::Warn("Collection", "this city has no postcards to give");
        return;
    }
    node()->SetAsLastSibling();
    Show();
    SetCollection(card, fromReward);
    GetCollectionArgs args;
    args.data = card;
    EventManager::Instance().DispatchEvent(EventDefine::GetCollection, this, &args);
}

void CollectionGetUI::SetCollection(const PostcardSData* data, bool fromReward) {
    if (!data) return;
    UsageAnalytics::Record("Marivane_PostCard_Count");
    isFromReward = fromReward;
    if (buildingTitle) buildingTitle->SetText(data->title);
    if (buildingImg) {
        if (buildingImg->SetSpritePath("Sprites/Collections/" + data->icon)) {
            buildingImg->SetNativeSize();
            buildingImg->node()->sizeDelta = buildingImg->node()->sizeDelta * imageSize;
        } else {
            buildingImg->sprite = nullptr;
        }
    }
    cardId = data->id;
    const bool owned = CollectionManager::Instance().IsPostcartGot(data->id);
    const bool again = !fromReward && owned;
    if (againBtn) againBtn->SetActive(again);
    if (ok2Btn) ok2Btn->SetActive(!again);
    if (again) UsageAnalytics::Record("Marivane_PostCardpage_ChangeButton_Show");
    if (newTagObj) newTagObj->SetActive(!owned);
}

void CollectionGetUI::OnReward() { Draw(true); }

void CollectionGetUI::OnOkBtnClick() {
    UsageAnalytics::Record("Marivane_PostCardpage_Get_Click");
    Close();
}

void CollectionGetUI::OnCloseBtnClick() {
    UsageAnalytics::Record("Marivane_PostCardpage_Back_Click");
    Close();
}

void CollectionGetUI::OnVideoBtnClick() {
    UsageAnalytics::Record("Marivane_PostCardpage_Change_Click");
    // Another card is the reward of a video (at once while videos are switched off). The button is inert
    // until the video ends; a video that did not play leaves the card and the button as they were.
    if (!NetworkData::Instance().GetOpenAd()) {
        OnReward();
        return;
    }
    eng::Node* again = againBtn.Get();
    eng::Handle<CollectionGetUI> self(this);
    GoalsLinks::Current().RequestRewardVideo(again ? again->GetComponent<eng::Button>() : nullptr, [self] {
        if (CollectionGetUI* ui = self.Get()) ui->OnReward();
    });
}

void CollectionGetUI::OnShareClick() {
    UsageAnalytics::Record("Marivane_PostCardpage_Share_Click");
    const std::string format = Share::SHARE_URL.empty() ? std::string(kDefaultShareLink) : Share::SHARE_URL;
    Share::NativeShare(StringFormat(format, cardId, Share::CityCode(CityManager::Instance().currentCityName())));
}

void CollectionGetUI::Close() { Hide(); }

void CollectionGetUI::BuildTemplate(eng::Node& root) {
    eng::Node* panel = GoalUi::DialogPanel(root, "Collections", {560, 800});
    eng::Node* card = ShellUi::Image(panel, "Card", "Sprites/UI/level_frame", {360, 360}, {0, -120},
                                     eng::Color{1, 0.97f, 0.9f, 1})->node();
    ShellUi::Image(card, "Picture", "", {300, 300})->preserveAspect = true;
    ShellUi::Image(panel, "New", "Sprites/UI/star", {90, 90}, {170, -270});
    eng::Text* name = ShellUi::Label(panel, "Name", "", {480, 56}, {0, 110}, 34, eng::TextAlign::Center, GoalUi::kDarkText);
    name->style.bold = true;
    ShellUi::Button(panel, "ShareBtn", "Sprites/UI/button_blue", {200, 84}, {-115, 270}, "Share", 30);
    ShellUi::Button(panel, "OkBtn", "Sprites/UI/button_green", {200, 84}, {115, 270}, "OK", 32);
    // Another card for a video: the video mark left of the label.
    eng::Node* again = ShellUi::Button(panel, "AgainBtn", "Sprites/UI/button_yellow", {200, 84}, {115, 270})->node();
    ShellUi::Image(again, "Icon", "Sprites/UI/video", {40, 40}, {-70, -2})->node()->blocksInput = false;
    eng::Text* againText = ShellUi::Label(again, "Text", "Another card", {140, 60}, {20, -2}, 22, eng::TextAlign::Center,
                                          eng::Color::White());
    againText->style.bold = true;
    againText->node()->blocksInput = false;
    again->SetActive(false);
    root.AddComponent<CollectionGetUI>();
    root.SetActive(false);
}

