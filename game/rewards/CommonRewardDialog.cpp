#include "game/rewards/CommonRewardDialog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardHouses.h"
#include "game/board/BoardLinks.h"
#include "game/board/BuildingStackManager.h"
#include "game/board/CityManager.h"
#include "game/core/NumberUtils.h"
#include "game/data/DataEnums.h"
#include "game/data/ItemManager.h"
#include "game/rewards/RedPacketManager.h"
#include "game/rewards/RewardBuffs.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"

namespace {
constexpr const char* kTag = "CommonRewardDialog";

int64_t Income() { return CityManager::Instance().GetIncrease(); }

// One mystery chest; without a free tank it waits on the pending stack.
void SpawnMysteryChest() {
    if (BoardHouses::HasFreeSlot()) {
        BoardHouses::PlaceMysteryChest();
        return;
    }
    BuildingStackManager::Instance().GetStack().push_back(BoardHouses::MysteryChestId());
}
}  // namespace

void CommonRewardDialog::OnDialogAwake() {
    eng::Node* root = node();
    if (eng::Node* n = root->Find("Panel/Desc")) text_desc = n->GetComponent<eng::Text>();
    if (eng::Node* n = root->Find("Panel/Icon")) img_item = n->GetComponent<eng::UiImage>();
    if (eng::Node* n = root->Find("Panel/ConfirmBtn")) btn_confirm = n->GetComponent<eng::Button>();
}

void CommonRewardDialog::Show(int32_t id, float count, std::string_view desc, std::function<void()> callback) {
    closeCallBack = std::move(callback);
    rewardId = id;
    rewardCount = count;
    confirmed_ = false;
    node()->SetAsLastSibling();
    SingletonDialog::Show();
    if (eng::Button* b = btn_confirm.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { Comfirm(); });
        b->SetInteractable(true);
    }
    if (eng::UiImage* img = img_item.Get()) {
        if (id >= 1 && id <= GameStaticResource::kItemCount) img->SetSpritePath(GameStaticResource::ItemSpritePath(id));
        else img->sprite = nullptr;
    }
    if (eng::Text* t = text_desc.Get()) {
        std::string text(desc);
        if (id == static_cast<int32_t>(ItemID::produceReward)) {
            text += '\n';
            text += BoardLinks::GetSuffix(SaturatingMul(Income(), Seconds(count)));
            text += "金钱";
        }
        t->SetText(text);
    }
}

void CommonRewardDialog::Comfirm() {
    if (confirmed_) return;
    confirmed_ = true;
    if (eng::Button* b = btn_confirm.Get()) b->SetInteractable(false);
    Hide();
    Reward(rewardId, rewardCount);
    std::function<void()> callback = std::move(closeCallBack);
    closeCallBack = nullptr;
    if (callback) callback();
    // The next reward builds a fresh dialog.
    _Instance.Reset();
    node()->engine().Destroy(node());
}

int32_t CommonRewardDialog::Seconds(float count) {
    const float s = std::trunc(count * 60.0f);
    if (!(s > 0.0f)) return 0;
    if (s >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(s);
}

bool CommonRewardDialog::Reward(int32_t id, float count) {
    if (id < 1 || id > 7) {
        eng::Log::Error(kTag, "不存在的道具id");
        return false;
    }
    if (!std::isfinite(count) || count <= 0.0f) {
        eng::Log::Warn(kTag, "reward " + std::to_string(id) + " with count " + std::to_string(count) + " pays nothing");
        return false;
    }
    switch (static_cast<ItemID>(id)) {
        case ItemID::coin:
            BoardLinks::AddCoins(SaturatingFloatToInt64(std::trunc(count)));
            return true;
        case ItemID::mysteryBox: {
            const float wanted = std::ceil(count);
            const int32_t n = wanted >= static_cast<float>(kMaxChests) ? kMaxChests : static_cast<int32_t>(wanted);
            if (wanted > static_cast<float>(kMaxChests))
                eng::Log::Warn(kTag, "a reward of " + std::to_string(count) + " chests pays " + std::to_string(n));
            for (int32_t i = 0; i < n; ++i) SpawnMysteryChest();
            return true;
        }
        case ItemID::crazyMode:
            RewardBuffs::AddFasterBoxTime(Seconds(count));
            return true;
        case ItemID::autoMerge:
            RewardBuffs::AddAutoMergeTime(Seconds(count));
            return true;
        case ItemID::doubleReward:
            RewardBuffs::AddDoubleIncomeTime(Seconds(count));
            return true;
        case ItemID::produceReward:
            BoardLinks::AddCoins(SaturatingMul(Income(), Seconds(count)));
            return true;
        case ItemID::lottery:
            // However many packets were won, the next one simply comes now.
            if (RedPacketManager* rp = RedPacketManager::Instance) {
                rp->pastTime = 0;
                return true;
            }
            eng::Log::Warn(kTag, "no red packets in this scene; the lucky draw pays nothing");
            return false;
    }
    return false;
}

bool CommonRewardDialog::Open(int32_t& id, float& count) {
    CommonRewardDialog* d = instance;
    if (!d || !d->IsShown()) return false;
    id = d->rewardId;
    count = d->rewardCount;
    return true;
}

void CommonRewardDialog::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);
    eng::Node* panel = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {580, 640})->node();
    panel->raycastTarget = true;
    panel->AddComponent<BaseDialog>();

    eng::Text* title = ShellUi::Label(panel, "Title", "Congratulations!", {520, 70}, {0, -250}, 42);
    title->style.bold = true;
    title->color = eng::Color::Hex(0x1F3B57);

    eng::Node* light = ShellUi::Image(panel, "Light", "Sprites/UI/star", {330, 330}, {0, -50},
                                      eng::Color{1, 0.9f, 0.5f, 0.35f})->node();
    light->blocksInput = false;
    light->AddComponent<ObjectRotate>()->speed = 30;
    ShellUi::Image(panel, "Icon", "", {200, 200}, {0, -50});

    eng::Text* desc = ShellUi::Label(panel, "Desc", "", {500, 110}, {0, 130}, 32);
    desc->color = eng::Color::Hex(0x1F3B57);
    desc->style.wrap = true;

    eng::Button* confirm = ShellUi::Button(panel, "ConfirmBtn", "Sprites/UI/button_green", {280, 96}, {0, 245}, "Claim", 36);
    (void)confirm;

    root.AddComponent<CommonRewardDialog>();
    root.SetActive(false);
}
