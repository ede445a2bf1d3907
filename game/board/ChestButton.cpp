#include "game/board/ChestButton.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/HouseSpawner.h"
#include "game/shell/DynLocaliztion.h"
#include "game/shell/ShellUi.h"

namespace {
constexpr auto Stretch = &ShellUi::Fill;
}  // namespace

float ChestButton::FillForProgress(const eng::UiImage& fill, float progress) {
    progress = std::clamp(progress, 0.f, 1.f);
    const eng::Sprite* sprite = fill.sprite.get();
    const eng::Image* pixels = sprite ? sprite->Pixels() : nullptr;
    if (!pixels || sprite->region.h < 1 || sprite->region.w < 1) return progress;
    // The first and last rows of the sprite's region with any ink, kept while the picture stays the same.
    struct InkRows {
        uint64_t image = 0;
        uint32_t version = 0;
        eng::Rect region;
        int top = 0, bottom = -1;
    };
    static thread_local InkRows seen;
    const eng::Rect& r = sprite->region;
    if (seen.image != pixels->id || seen.version != pixels->version || seen.region.x != r.x || seen.region.y != r.y ||
        seen.region.w != r.w || seen.region.h != r.h) {
        seen = {pixels->id, pixels->version, r, 0, -1};
        const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
        const int x1 = std::min(pixels->width, static_cast<int>(r.x + r.w));
        const int y1 = std::min(pixels->height, static_cast<int>(r.y + r.h));
        const auto width = static_cast<size_t>(pixels->width);
        for (int y = y0; y < y1; ++y) {
            bool ink = false;
            for (int x = x0; x < x1 && !ink; ++x)
                ink = pixels->rgba[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4 + 3] > 8;
            if (!ink) continue;
            if (seen.bottom < 0) seen.top = y - y0;
            seen.bottom = y - y0;
        }
    }
    if (seen.bottom < seen.top) return progress;
    const float h = r.h;
    const float below = h - 1.f - static_cast<float>(seen.bottom);
    const float rows = static_cast<float>(seen.bottom - seen.top + 1);
    return std::clamp((below + progress * rows) / h, 0.f, 1.f);
}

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
    auto* timerText = ShellUi::BoldText(timerNode, 36);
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
    auto* fullTextLabel = ShellUi::BoldText(fullLabel, 32);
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
