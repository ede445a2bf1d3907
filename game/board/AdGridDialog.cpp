#include "game/board/AdGridDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/LevelProgress.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/shell/DynLocaliztion.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"
#include "game/services/ServicesLinks.h"
#include "game/services/VelaAdManager.h"

ADUpgradeSlotDialog* ADUpgradeSlotDialog::instance = nullptr;

namespace {
constexpr const char* kTag = "ADUpgradeSlotDialog";
}

void ADUpgradeSlotDialog::Awake() {
    if (!instance) instance = this;
    EventManager::Instance().AddEventListener(EventDefine::GridUpgradeClick, this,
                                              &ADUpgradeSlotDialog::OnGridUpgradeClick);
}

void ADUpgradeSlotDialog::OnDestroy() {
    EventManager::Instance().RemoveEventListener(EventDefine::GridUpgradeClick, this,
                                                 &ADUpgradeSlotDialog::OnGridUpgradeClick);
    if (instance == this) instance = nullptr;
}

eng::Node* ADUpgradeSlotDialog::Panel() const { return panel ? panel.Get() : node(); }

void ADUpgradeSlotDialog::OnGridUpgradeClick(void*, EventArgs* args) {
    const auto* a = dynamic_cast<GridUpgradeArgs*>(args);
    if (!a || a->index < 0) {
        eng::Log::Warn(kTag, "tank offer without a tank");
        return;
    }
    index = a->index;
    Show();
    UsageAnalytics::Record(UsageConst::Marivane_Buglandpop_Show);
}

void ADUpgradeSlotDialog::Show() {
    if (eng::Node* p = Panel()) {
        p->SetActive(true);
        p->SetAsLastSibling();
    }
}

void ADUpgradeSlotDialog::Hide() {
    if (eng::Node* p = Panel()) p->SetActive(false);
}

bool ADUpgradeSlotDialog::IsShowing() const {
    const eng::Node* p = Panel();
    return p && p->activeInHierarchy();
}

void ADUpgradeSlotDialog::GrantReward() {
    if (LevelProgress::instance) LevelProgress::instance->SetGridLevelUp();
    else eng::Log::Error(kTag, "tank reward with no level progress in the scene");
    if (instance) {
        ++instance->rewards_;
        instance->Hide();
    }
}

void ADUpgradeSlotDialog::OnVideoClick() {
    UsageAnalytics::Record(UsageConst::Marivane_Buglandpop_Buy_Click, index);
    VelaAdManager* ads = VelaAdManager::Instance;
    if (!ads) {
        eng::Log::Warn(kTag, "no ad manager");
        ServicesLinks::Current().VideoNotReady();
        return;
    }
    // The reward opens the tank; a failure brings up the not-ready notice through the ad manager.
    ads->ShowRewardedAD([](const std::string&) {}, [](const std::string&) {}, [](const std::string&) {},
                        [](const std::string&, const AdReward&) { GrantReward(); },
                        [](const std::string&, int32_t) {}, true);
}

void ADUpgradeSlotDialog::BuildTemplate(eng::Node& root) {
    root.anchorMin = {0, 0};
    root.anchorMax = {1, 1};
    root.sizeDelta = {0, 0};
    eng::Node* mask = root.CreateChild("Mask");
    mask->anchorMin = {0, 0};
    mask->anchorMax = {1, 1};
    mask->sizeDelta = {0, 0};
    mask->AddComponent<eng::UiImage>()->color = {0, 0, 0, 0.6f};

    eng::Node* p = root.CreateChild("Panel");
    p->sizeDelta = {560, 620};
    p->AddComponent<eng::UiImage>()->SetSpritePath("Sprites/UI/panel");

    auto text = [](eng::Node* parent, const char* name, const char* s, float size, float y) {
        eng::Node* n = parent->CreateChild(name);
        n->sizeDelta = {480, 80};
        n->anchoredPosition = {0, y};
        auto* t = n->AddComponent<eng::Text>();
        t->style.size = size;
        t->style.align = eng::TextAlign::Center;
        t->color = eng::Color::Hex(0x1F3B57);  // dark on the cream panel
        t->SetText(s);
        n->AddComponent<DynLocaliztion>();  // shown in the player's language
        return n;
    };
    text(p, "Title", "New fishtank", 40, -240);
    text(p, "Content", "Watch a video to open one more fishtank now.", 28, -60);

    eng::Node* video = p->CreateChild("VideoBtn");
    video->sizeDelta = {300, 100};
    video->anchoredPosition = {0, 160};
    video->raycastTarget = true;
    video->AddComponent<eng::UiImage>()->SetSpritePath("Sprites/UI/button_green");
    eng::Node* icon = video->CreateChild("Icon");
    icon->sizeDelta = {64, 64};
    icon->anchoredPosition = {-90, 0};
    icon->AddComponent<eng::UiImage>()->SetSpritePath("Sprites/UI/video");
    eng::Node* label = text(video, "Label", "Free", 36, 0);
    label->sizeDelta = {180, 60};
    label->anchoredPosition = {30, 0};
    auto* labelText = label->GetComponent<eng::Text>();
    labelText->color = eng::Color::White();
    labelText->style.bold = true;
    eng::Node* close = p->CreateChild("CloseBtn");
    close->sizeDelta = {72, 72};
    close->anchoredPosition = {250, -280};
    close->raycastTarget = true;
    close->AddComponent<eng::UiImage>()->SetSpritePath("Sprites/UI/button_close");

    auto* dialog = root.AddComponent<ADUpgradeSlotDialog>();
    eng::Handle<ADUpgradeSlotDialog> self(dialog);
    video->AddComponent<eng::Button>()->onClick.AddListener([self] {
        if (ADUpgradeSlotDialog* d = self.Get()) d->OnVideoClick();
    });
    close->AddComponent<eng::Button>()->onClick.AddListener([self] {
        if (ADUpgradeSlotDialog* d = self.Get()) d->Hide();
    });
}
