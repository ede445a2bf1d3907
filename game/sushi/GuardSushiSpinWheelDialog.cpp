#include "game/sushi/GuardSushiSpinWheelDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StringFormat.h"
#include "game/data/GameRecords.h"
#include "game/data/ItemManager.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"
#include "game/sushi/GSDataManager.h"
#include "game/sushi/GuardSushiData.h"
#include "game/sushi/GuardSushiRewards.h"
#include "game/sushi/GuardSushiTexts.h"

namespace {
constexpr const char* kTag = "GuardSushi";
constexpr float kDegToRad = 3.14159265f / 180.0f;
}  // namespace

std::vector<const GuardSushiSpinWheelSData*> GuardSushiSpinWheelDialog::PayableRows(int32_t& weightSum) {
    std::vector<const GuardSushiSpinWheelSData*> out;
    weightSum = 0;
    for (const GuardSushiSpinWheelSData* row : KelpStaticDataManager::Instance().WrapGuardSushiSpinWheelData.spinWheelDatas) {
        if (!row) continue;
        const std::optional<int64_t> count = GuardSushiRewards::ParseCount(row->reward_count);
        if (!GuardSushiRewards::CanBePaid(row->reward_type) || !count || *count <= 0 || row->weights <= 0) {
            eng::Log::Info(kTag, "wheel row " + std::to_string(row->id) + " (item " + std::to_string(row->reward_type) +
                                     ") is left off: its prize cannot be paid");
            continue;
        }
        out.push_back(row);
        weightSum += row->weights;
    }
    return out;
}

int GuardSushiSpinWheelDialog::RowForDraw(const std::vector<const GuardSushiSpinWheelSData*>& rows, int32_t r) {
    int32_t sum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        sum += rows[i]->weights;
        if (sum >= r) return static_cast<int>(i);
    }
    return rows.empty() ? -1 : static_cast<int>(rows.size()) - 1;
}

void GuardSushiSpinWheelDialog::Show() {
    // The wheel is the prize of a finished round with enough catches, and of nothing else.
    GSDataManager* data = GSDataManager::instance;
    if (!data || !data->isGameOver() || data->killCount() < GuardSushiData::KILL_COUNT_MILESTONE) {
        eng::Log::Error(kTag, "no bonus wheel without a finished round of " +
                                  std::to_string(GuardSushiData::KILL_COUNT_MILESTONE) + " catches");
        return;
    }
    wrapSpinWheelDatas = PayableRows(allWeights);
    UsageAnalytics::Record(UsageConst::GuardShusi_turntable_show);
    UsageAnalytics::Record("Level_TurntableA_Show");
    spun_ = false;
    Init("1");
    SingletonDialog::Show();
    node()->SetAsLastSibling();
    if (wrapSpinWheelDatas.empty() || allWeights <= 0) {
        // Nothing the wheel could pay: let the player go instead of showing an empty wheel.
        eng::Log::Error(kTag, "the bonus wheel has no prize that can be paid");
        if (eng::Node* free = btn_free.Get()) free->SetActive(false);
        if (eng::Node* close = btn_close.Get()) close->SetActive(true);
    }
}

void GuardSushiSpinWheelDialog::SetPulse(eng::Node* button, bool on) {
    if (!button) return;
    if (auto* pulse = button->GetComponent<ButtonScaleYoYo>()) pulse->SetEnabled(on);
    if (!on) button->localScale = {1, 1};
}

void GuardSushiSpinWheelDialog::Init(std::string_view type) {
    wheelType_ = std::string(type);
    if (eng::Node* w = wheel.Get()) w->rotation = 0;
    for (auto& item : spinItems)
        if (eng::Node* n = item.Get()) node()->engine().Destroy(n);
    spinItems.clear();
    spinning = false;
    const int count = static_cast<int>(wrapSpinWheelDatas.size());
    anglePerItem = count > 0 ? 360 / count : 0;
    // The wheel's picture has as many coloured sectors as there are prizes.
    if (eng::Node* w = wheel.Get())
        if (auto* img = w->GetComponent<eng::UiImage>())
            img->SetSpritePath("Sprites/Sushi/wheel_" + std::to_string(std::clamp(count, 2, 8)));
    if (eng::Node* parent = itemParent.Get()) {
        for (int j = 0; j < count; ++j) {
            const GuardSushiSpinWheelSData* row = wrapSpinWheelDatas[static_cast<size_t>(j)];
            const float c = static_cast<float>(90 - anglePerItem * j);
            const ShellUi::WheelSector at = ShellUi::SectorLayout(count, rimRadius, hubRadius);
            eng::Node* item = ShellUi::Child(parent, "Item" + std::to_string(j), {at.labelSize.x, at.iconRadius - at.labelRadius},
                                             {at.iconRadius * std::cos(c * kDegToRad), -at.iconRadius * std::sin(c * kDegToRad)});
            item->rotation = 90.0f - c;  // clockwise, so each prize faces out from the centre
            eng::UiImage* icon = ShellUi::Image(item, "Icon", "", {at.iconSize, at.iconSize}, {0, 0});
            icon->sprite = GameStaticResource::Instance().GetItemSprite(row->reward_type);
            icon->preserveAspect = true;
            const int64_t n = GuardSushiRewards::ParseCount(row->reward_count).value_or(0);
            eng::Node* label = ShellUi::Child(item, "Text", at.labelSize, {0, at.iconRadius - at.labelRadius});
            auto* text = ShellUi::BoldText(label, 20, eng::Color::Hex(0x1F3B57));
            text->SetText(StringFormat(GuardSushiTexts::Translate(row->reward_text), n));
            spinItems.emplace_back(item);
        }
    }
    const bool first = wheelType_ == "1";
    auto setup = [this](eng::Handle<eng::Node>& h, bool shown) {
        eng::Node* b = h.Get();
        if (!b) return;
        b->SetActive(shown);
        if (auto* button = b->GetComponent<eng::Button>()) button->SetInteractable(true);
        SetPulse(b, shown);
    };
    setup(btn_free, first);
    setup(btn_video, !first);
    setup(btn_close, !first);
    if (eng::Node* close = btn_close.Get()) SetPulse(close, false);
}

void GuardSushiSpinWheelDialog::OnClickFree() {
    if (spinning || spun_ || !IsShown() || wrapSpinWheelDatas.empty()) return;
    spun_ = true;
    UsageAnalytics::Record(UsageConst::GuardShusi_turntable_click);
    if (eng::Node* b = btn_free.Get())
        if (auto* button = b->GetComponent<eng::Button>()) button->SetInteractable(false);
    Spin();
}

void GuardSushiSpinWheelDialog::OnClickVideo() {
    UsageAnalytics::Record("Level_TurntableB_Click");
    if (eng::Node* b = btn_video.Get())
        if (auto* button = b->GetComponent<eng::Button>()) button->SetInteractable(false);
}

void GuardSushiSpinWheelDialog::OnClickClose() {
    if (spinning) return;
    Hide();
    // Nothing waits on the wheel any more: back to the board.
    if (!showSpinWheel2 && RouterManager::InMiniGame())
        RouterManager::instance->exitGuardSushi();
}

void GuardSushiSpinWheelDialog::Spin() {
    SetPulse(btn_free.Get(), false);
    SetPulse(btn_video.Get(), false);
    if (eng::Node* close = btn_close.Get())
        if (auto* button = close->GetComponent<eng::Button>()) button->SetInteractable(false);
    const int32_t r = eng::Random::Range(1, allWeights + 1);
    selectItemIndex = RowForDraw(wrapSpinWheelDatas, r);
    selectItemID = wrapSpinWheelDatas[static_cast<size_t>(selectItemIndex)]->id;
    curve_ = animationCurves.empty()
                 ? eng::Ease::OutCubic
                 : animationCurves[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(animationCurves.size())))];
    startAngle_ = wheel ? wheel->rotation : 0;
    // Our rotation turns clockwise; the chosen sector comes up under the pointer at the top.
    targetAngle_ = -static_cast<float>(anglePerItem * selectItemIndex + rotateTimes * 360);
    elapsed_ = 0;
    spinning = true;
}

void GuardSushiSpinWheelDialog::Update(float) {
    if (!spinning) return;
    elapsed_ += eng::Time::unscaledDeltaTime();
    const float t = duration > 0 ? std::min(1.0f, elapsed_ / duration) : 1.0f;
    if (eng::Node* w = wheel.Get()) w->rotation = startAngle_ + (targetAngle_ - startAngle_) * eng::EaseValue(curve_, t);
    if (t < 1.0f) return;
    if (eng::Node* w = wheel.Get()) w->rotation = targetAngle_;
    spinning = false;
    if (eng::Node* close = btn_close.Get())
        if (auto* button = close->GetComponent<eng::Button>()) button->SetInteractable(true);
    ComfirmRewardCallBack();
}

void GuardSushiSpinWheelDialog::ComfirmRewardCallBack() {
    if (selectItemIndex < 0 || selectItemIndex >= static_cast<int>(wrapSpinWheelDatas.size())) return;
    const GuardSushiSpinWheelSData* row = wrapSpinWheelDatas[static_cast<size_t>(selectItemIndex)];
    const int64_t count = GuardSushiRewards::ParseCount(row->reward_count).value_or(0);
    const bool secondWheel = showSpinWheel2;
    if (secondWheel) {
        showSpinWheel2 = false;
        Init("2");
    } else {
        UsageAnalytics::Record(UsageConst::GuardShusi_turntable_reward,
                               std::to_string(row->reward_type) + "_" + std::to_string(count));
        Hide();
    }
    const std::string text = StringFormat(GuardSushiTexts::Translate(row->reward_text), count);
    // With the second wheel waiting, the player leaves from there (its close button).
    GuardSushiRewards::ShowPrize(row->reward_type, count, text, [secondWheel] {
        if (secondWheel) return;
        if (RouterManager::InMiniGame()) RouterManager::instance->exitGuardSushi();
    });
}

void GuardSushiSpinWheelDialog::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    root.AddComponent<MaskFadeIn>()->setUpdate = true;
    ShellUi::Mask(&root, 0.75f);
    eng::Node* box = ShellUi::Child(&root, "Box", {640, 900}, {0, 0});
    eng::Text* title = ShellUi::Label(box, "Title", "Bonus wheel", {520, 70}, {0, -400}, 46);
    title->style.bold = true;
    eng::Node* wheelNode = ShellUi::Image(box, "Wheel", "Sprites/Sushi/wheel_8", {520, 520}, {0, -60})->node();
    eng::Node* items = ShellUi::Child(wheelNode, "Items", {520, 520}, {0, 0});
    eng::Node* centre = ShellUi::Image(box, "Center", "Sprites/Sushi/wheel_center", {120, 120}, {0, -60})->node();
    ShellUi::Image(box, "Pointer", "Sprites/Sushi/wheel_pointer", {70, 90}, {0, -330});
    eng::Button* free = ShellUi::Button(box, "FreeBtn", "Sprites/UI/button_green", {300, 100}, {0, 300}, "Spin", 38);
    free->node()->AddComponent<ButtonScaleYoYo>()->period = 1.0f;
    eng::Button* video = ShellUi::Button(box, "VideoBtn", "Sprites/UI/button_yellow", {300, 100}, {0, 300}, "Spin again", 32);
    video->node()->AddComponent<ButtonScaleYoYo>()->period = 1.0f;
    eng::Button* close = ShellUi::Button(box, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {270, -400});
    close->node()->AddComponent<ButtonScaleYoYo>()->period = 1.0f;

    auto* dialog = root.AddComponent<GuardSushiSpinWheelDialog>();
    root.AddComponent<BaseDialog>();
    dialog->wheel = wheelNode;
    dialog->itemParent = items;
    dialog->center = centre;
    dialog->btn_free = free->node();
    dialog->btn_video = video->node();
    dialog->btn_close = close->node();
    eng::Handle<GuardSushiSpinWheelDialog> self(dialog);
    free->onClick.AddListener([self] {
        if (auto* d = self.Get()) d->OnClickFree();
    });
    video->onClick.AddListener([self] {
        if (auto* d = self.Get()) d->OnClickVideo();
    });
    close->onClick.AddListener([self] {
        if (auto* d = self.Get()) d->OnClickClose();
    });
}
