#include "game/board/ChestButton.h"

#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/HouseSpawner.h"
#include "game/shell/DynLocaliztion.h"

namespace {
eng::Node* Stretch(eng::Node* parent, const char* name) {
    eng::Node* n = parent->CreateChild(name);
    n->anchorMin = {0, 0};
    n->anchorMax = {1, 1};
    n->sizeDelta = {0, 0};
    return n;
}
}  // namespace

HouseSpawner* ChestButton::Build(eng::Node* container) {
    eng::Node* chest = container->CreateChild("Chest");
    chest->sizeDelta = {180, 180};
    chest->raycastTarget = true;

    eng::Node* bg = Stretch(chest, "ChestBG");
    auto* bgImage = bg->AddComponent<eng::UiImage>();
    bgImage->preserveAspect = true;
    bgImage->color = {0.45f, 0.45f, 0.5f, 1};  // the dim look of the waiting chest

    eng::Node* fill = Stretch(chest, "ChestFill");
    auto* fillImage = fill->AddComponent<eng::UiImage>();
    fillImage->preserveAspect = true;
    fillImage->fillMethod = eng::FillMethod::Vertical;
    fillImage->fillAmount = 0;
    fill->raycastTarget = false;

    eng::Node* countDown = chest->CreateChild("CountDown");
    countDown->anchorMin = countDown->anchorMax = {0.5f, 1};
    countDown->sizeDelta = {120, 48};
    countDown->anchoredPosition = {0, 10};
    eng::Node* timerNode = Stretch(countDown, "Timer");
    auto* timerText = timerNode->AddComponent<eng::Text>();
    timerText->style.size = 36;
    timerText->style.bold = true;
    timerText->style.align = eng::TextAlign::Center;
    timerText->SetText("10");

    eng::Node* full = Stretch(chest, "Full");
    auto* fullImage = full->AddComponent<eng::UiImage>();
    fullImage->preserveAspect = true;
    fullImage->color = {1, 1, 1, 0.9f};
    full->raycastTarget = false;
    // Where the countdown stood: why no chest comes.
    eng::Node* fullLabel = full->CreateChild("Label");
    fullLabel->anchorMin = fullLabel->anchorMax = {0.5f, 0};
    fullLabel->sizeDelta = {200, 48};
    fullLabel->anchoredPosition = {0, 10};
    auto* fullTextLabel = fullLabel->AddComponent<eng::Text>();
    fullTextLabel->style.size = 32;
    fullTextLabel->style.bold = true;
    fullTextLabel->style.align = eng::TextAlign::Center;
    fullTextLabel->SetText("Full");
    fullLabel->AddComponent<DynLocaliztion>();
    full->SetActive(false);

    auto* spawner = container->AddComponent<HouseSpawner>();
    spawner->chest = chest;
    spawner->chestBG = bgImage;
    spawner->chestFill = fillImage;
    spawner->timerText = timerText;
    spawner->countDownText = countDown;
    spawner->fullText = full;

    auto* button = chest->AddComponent<eng::Button>();
    eng::Handle<HouseSpawner> handle(spawner);
    button->onClick.AddListener([handle] {
        if (HouseSpawner* s = handle.Get()) s->OnClickChest();
    });
    return spawner;
}
