#include "game/rewards/SpinWheelDialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StringFormat.h"
#include "game/data/GameRecords.h"
#include "game/data/ItemManager.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/data/StaticDataManager.h"
#include "game/rewards/CommonRewardDialog.h"
#include "game/rewards/FindPart.h"
#include "game/rewards/RewardVideo.h"
#include "game/services/ABTestHelper.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ShellUi.h"

namespace {
constexpr const char* kTag = "SpinWheel";
const eng::Color kInk = eng::Color::Hex(0x1F3B57);

std::optional<float> Count(const std::string& text) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// ---- rows and draws --------------------------------------------------------------------------------

std::vector<const SpinWheelSData*> SpinWheelDialog::UsableRows(const std::string& wheelType, int32_t& allWeights) {
    allWeights = 0;
    const WrapSpinWheelDatas* group = KelpStaticDataManager::Instance().SpinWheelDatasDic.Find(wheelType);
    if (!group) return {};
    return UsableRows(group->spinWheelDatas, allWeights);
}

std::vector<const SpinWheelSData*> SpinWheelDialog::UsableRows(const std::vector<const SpinWheelSData*>& rows,
                                                               int32_t& allWeights) {
    allWeights = 0;
    std::vector<const SpinWheelSData*> out;
    for (const SpinWheelSData* row : rows) {
        if (row->reward_type < 1 || row->reward_type > 7) {
            eng::Log::Warn(kTag, "level_turntable row " + std::to_string(row->id) + ": reward_type " +
                                     std::to_string(row->reward_type) + " is not an item; left out");
            continue;
        }
        if (!Count(row->reward_count)) {
            eng::Log::Warn(kTag, "level_turntable row " + std::to_string(row->id) + ": reward_count \"" + row->reward_count +
                                     "\" is not a number; left out");
            continue;
        }
        out.push_back(row);
        if (row->weights > 0) allWeights += row->weights;
    }
    return out;
}

const SpinWheelSData* SpinWheelDialog::Draw(const std::vector<const SpinWheelSData*>& byWeight, int32_t allWeights, int32_t r) {
    if (allWeights <= 0) return nullptr;
    int32_t sum = 0;
    for (const SpinWheelSData* row : byWeight) {
        if (row->weights <= 0) continue;
        sum += row->weights;
        if (sum >= r) return row;
    }
    return nullptr;
}

// ---- building a wheel ------------------------------------------------------------------------------

void SpinWheelDialog::OnDialogAwake() {
    eng::Node* root = node();
    wheel_ = root->Find("Panel/Wheel");
    items_ = root->Find("Panel/Wheel/Items");
    free_ = rewardsui::Find<eng::Button>(root, "Panel/FreeBtn");
    video_ = rewardsui::Find<eng::Button>(root, "Panel/VideoBtn");
    close_ = rewardsui::Find<eng::Button>(root, "Panel/CloseBtn");
    if (eng::Button* b = free_.Get()) b->onClick.AddListener([this] { OnClickFree(); });
    if (eng::Button* b = video_.Get()) b->onClick.AddListener([this] { OnClickVideo(); });
    if (eng::Button* b = close_.Get()) b->onClick.AddListener([this] { OnClickClose(); });
}

void SpinWheelDialog::OnDialogDestroy() { pulse_.Kill(); }

bool SpinWheelDialog::Init(const std::string& wheelType) {
    int32_t weights = 0;
    std::vector<const SpinWheelSData*> rows = UsableRows(wheelType, weights);
    if (rows.empty() || weights <= 0) {
        eng::Log::Error(kTag, "wheel \"" + wheelType + "\" has no rows that can be drawn; not built");
        return false;
    }
    type = wheelType;
    allWeights_ = weights;
    byWeight_ = rows;
    std::stable_sort(byWeight_.begin(), byWeight_.end(),
                     [](const SpinWheelSData* a, const SpinWheelSData* b) { return a->weights < b->weights; });
    byId_ = std::move(rows);
    std::stable_sort(byId_.begin(), byId_.end(), [](const SpinWheelSData* a, const SpinWheelSData* b) { return a->id < b->id; });

    eng::Node* w = wheel_.Get();
    eng::Node* parent = items_.Get();
    if (!w || !parent) return false;
    w->rotation = 0;
    spinning = false;
    while (parent->childCount() > 0) node()->engine().Destroy(parent->children().front().get());
    const int32_t n = static_cast<int32_t>(byId_.size());
    anglePerItem = static_cast<float>(360 / n);

    for (int32_t j = 0; j < n; ++j) {
        const SpinWheelSData* row = byId_[static_cast<size_t>(j)];
        // j = 0 at the top, then clockwise.
        const float c = 90.0f - anglePerItem * static_cast<float>(j);
        const float rad = c * std::numbers::pi_v<float> / 180.0f;
        eng::Node* item = ShellUi::Child(parent, "Item" + std::to_string(j), {130, 150},
                                         {radius * std::cos(rad), -radius * std::sin(rad)});
        item->rotation = 90.0f - c;
        item->blocksInput = false;
        auto* view = item->AddComponent<SpinWheelItem>();
        eng::UiImage* img = ShellUi::Image(item, "Icon", GameStaticResource::ItemSpritePath(row->reward_type), {70, 70}, {0, -30});
        img->preserveAspect = true;
        view->icon = img->node();
        eng::Text* t = ShellUi::Label(item, "Desc", StringFormat(StaticDataManager::TranslateTitle(row->reward_text), row->reward_count),
                                      {130, 56}, {0, 30}, 19);
        t->style.bold = true;
        t->color = kInk;
        view->desc = t->node();
    }

    const bool first = wheelType == "1";
    if (eng::UiImage* img = w->GetComponent<eng::UiImage>())
        img->SetSpritePath(first ? "Sprites/UI/level_wheel_1" : "Sprites/UI/level_wheel_2");
    if (eng::Button* b = free_.Get()) {
        b->node()->SetActive(first);
        b->SetInteractable(true);
    }
    for (eng::Button* b : {video_.Get(), close_.Get()})
        if (b) {
            b->node()->SetActive(!first);
            b->SetInteractable(true);
        }
    Pulse(first ? (free_ ? free_->node() : nullptr) : (video_ ? video_->node() : nullptr));
    return true;
}

void SpinWheelDialog::Pulse(eng::Node* button) {
    pulse_.Kill();
    if (!button) return;
    button->localScale = {1, 1};
    pulse_ = eng::Tweens().Scale(button, 1.1f, 0.5f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
}

// ---- spinning --------------------------------------------------------------------------------------

void SpinWheelDialog::OnClickFree() {
    if (spinning) return;
    UsageAnalytics::Record(UsageConst::Level_TurntableA_Click);
    if (eng::Button* b = free_.Get()) b->SetInteractable(false);
    Spin();
}

void SpinWheelDialog::OnClickVideo() {
    if (spinning) return;
    UsageAnalytics::Record(UsageConst::Level_TurntableB_Click);
    eng::Handle<SpinWheelDialog> self(this);
    RewardVideo::Callbacks cb;
    cb.onReward = [self] {
        if (SpinWheelDialog* d = self.Get(); d && !d->spinning) d->Spin();
    };
    RewardVideo::Request(video_, std::move(cb));
}

void SpinWheelDialog::OnClickClose() { Hide(); }

void SpinWheelDialog::Spin() {
    const SpinWheelSData* result = Draw(byWeight_, allWeights_, eng::Random::Range(1, allWeights_ + 1));
    if (!result) return;
    pulse_.Kill();
    for (eng::Button* b : {free_.Get(), video_.Get()})
        if (b) b->node()->localScale = {1, 1};
    if (eng::Button* b = close_.Get()) b->SetInteractable(false);
    selectItemID = result->id;
    selectItemIndex = static_cast<int32_t>(std::find(byId_.begin(), byId_.end(), result) - byId_.begin());
    // Turning the picture anticlockwise brings sector j (j steps clockwise from the top) under the pointer.
    startAngle_ = wheel_ ? wheel_->rotation : 0;
    targetAngle_ = -(anglePerItem * static_cast<float>(selectItemIndex) + static_cast<float>(rotateTimes) * 360.0f);
    curve_ = animationCurves.empty() ? eng::Ease::OutCubic
                                     : animationCurves[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(animationCurves.size())))];
    elapsed_ = 0;
    spinning = true;
}

void SpinWheelDialog::Update(float dt) {
    if (!spinning) return;
    elapsed_ += dt;
    eng::Node* w = wheel_.Get();
    if (elapsed_ < duration) {
        if (w) w->rotation = startAngle_ + (targetAngle_ - startAngle_) * eng::EaseValue(curve_, elapsed_ / duration);
        return;
    }
    if (w) w->rotation = targetAngle_;
    SpinDone();
}

void SpinWheelDialog::SpinDone() {
    spinning = false;
    if (eng::Button* b = close_.Get()) b->SetInteractable(true);
    const SpinWheelSData* row = byId_[static_cast<size_t>(selectItemIndex)];
    const std::string param = std::to_string(row->reward_type) + "_" + row->reward_count;
    const int32_t item = row->reward_type;
    const float count = Count(row->reward_count).value_or(0);
    const std::string text = StringFormat(StaticDataManager::TranslateTitle(row->reward_text), row->reward_count);
    if (showSpinWheel2) {
        UsageAnalytics::Record(UsageConst::Level_TurntableA_Reward, param);
        UsageAnalytics::Record(UsageConst::Level_TurntableB_Show);
        showSpinWheel2 = false;
        if (!Init("2")) Hide();
    } else {
        UsageAnalytics::Record(UsageConst::Level_TurntableB_Reward, param);
        Hide();
    }
    if (CommonRewardDialog* reward = CommonRewardDialog::Instance()) reward->Show(item, count, text);
}

bool SpinWheelDialog::OpenLevelWheel() {
    if (ABTestAutoHelper::Instance().GetDIV_LEVEL_SPIN_WHEEL() == 0) {
        eng::Log::Info(kTag, "the level wheel is switched off");
        return false;
    }
    SpinWheelDialog* d = Instance();
    if (!d) return false;
    d->showSpinWheel2 = true;  // every opening offers both wheels
    if (!d->Init("1")) return false;
    d->node()->SetAsLastSibling();
    d->Show();
    return true;
}

void SpinWheelDialog::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);
    eng::Node* panel = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {660, 960}, {0, 0})->node();
    panel->raycastTarget = true;
    panel->AddComponent<BaseDialog>();
    eng::Text* title = ShellUi::Label(panel, "Title", "Lucky Wheel", {520, 70}, {0, -410}, 46);
    title->style.bold = true;
    title->color = kInk;
    eng::Node* wheel = ShellUi::Image(panel, "Wheel", "Sprites/UI/level_wheel_1", {520, 520}, {0, -60})->node();
    eng::Node* items = ShellUi::Child(wheel, "Items", {0, 0});
    items->blocksInput = false;
    ShellUi::Image(panel, "Pointer", "Sprites/UI/wheel_pointer", {76, 96}, {0, -60 - 260 - 4});
    ShellUi::Button(panel, "FreeBtn", "Sprites/UI/button_green", {300, 100}, {0, 320}, "Free", 40);
    eng::Button* video = ShellUi::Button(panel, "VideoBtn", "Sprites/UI/button_yellow", {300, 100}, {0, 320});
    eng::Node* icon = ShellUi::Image(video->node(), "Icon", "Sprites/UI/video", {60, 60}, {-80, 0})->node();
    icon->blocksInput = false;
    eng::Text* spin = ShellUi::Label(video->node(), "Text", "Spin", {170, 80}, {35, 0}, 38);
    spin->style.bold = true;
    spin->node()->blocksInput = false;
    eng::Button* close = ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {});
    close->node()->anchorMin = close->node()->anchorMax = {1, 0};
    close->node()->anchoredPosition = {-26, 26};
    root.AddComponent<SpinWheelDialog>();
    root.SetActive(false);
}
