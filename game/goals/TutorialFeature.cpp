#include "game/goals/TutorialFeature.h"

#include <string>

#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/goals/AchievementManager.h"
#include "game/goals/AchievementUI.h"
#include "game/goals/DailyCheckGuide.h"
#include "game/goals/FeatureGuideManager.h"
#include "game/goals/GoalsLinks.h"
#include "game/shell/DynLocaliztion.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"
#include "game/goals/TutorialNewManager.h"
#include "game/goals/TutorialStateDump.h"

namespace {

constexpr auto Stretch = &ShellUi::Fill;
constexpr auto Box = &ShellUi::Anchored;

// An empty path leaves the image without a sprite, which is how the mask becomes a plain coloured
// sheet. The hit flag goes to both the image and the node so the two agree. By default a picture
// lets taps through, which the frame and the finger need because they lie over the target.
eng::UiImage* Picture(eng::Node* n, const char* path, bool catchesHits = false) {
    auto* img = n->AddComponent<eng::UiImage>();
    if (path && *path) img->SetSpritePath(path);
    img->raycastTargetOnAwake = catchesHits;
    n->raycastTarget = catchesHits;
    return img;
}

// The feature guides: a frame, a tip bubble and a finger, without a mask.
void BuildGuides(eng::Node* root, eng::Node* camera, eng::Node* overlay, eng::Node* safe) {
    eng::Node* guide = Stretch(root, "Guide");
    eng::Node* frame = Box(guide, "Frame", {0, 0}, {0, 0}, {120, 120});
    Picture(frame, "Sprites/UI/guide_frame")->preserveAspect = false;
    // A guide the player did not ask for never takes a touch: its bubble and finger let every press
    // through to the game, and only the framed button itself opens its screen.
    guide->blocksInput = false;
    eng::Node* bubble = Box(guide, "Bubble", {0, 0}, {0, 0}, {300, 138});
    eng::Node* bg = Stretch(bubble, "Bg");
    Picture(bg, "Sprites/UI/bubble")->preserveAspect = false;
    eng::Node* text = Stretch(bubble, "Text");
    text->sizeDelta = {-40, -36};
    eng::Text* label = ShellUi::BoldText(text, 26, eng::Color::Hex(0x2D2238));
    eng::Node* finger = Box(guide, "Finger", {0, 0}, {0, 0}, {100, 100});
    eng::Node* pic = Box(finger, "Picture", {0.5f, 0.5f}, {0, 0}, {100, 100});
    pic->pivot = {50.f / 128.f, 14.f / 128.f};
    Picture(pic, "Sprites/UI/finger");
    auto* g = guide->AddComponent<FeatureGuideManager>();
    g->frame = frame;
    g->bubble = bubble;
    g->bubbleBg = bg;
    g->bubbleText = label;
    g->finger = finger;
    g->fingerPicture = pic;
    g->cameraParent = camera;
    g->overlayParent = overlay;
    g->safeArea = safe;
    for (eng::Node* n : {frame, bubble, finger}) n->SetActive(false);
}

}  // namespace

void TutorialFeature::Attach(eng::Node* canvas) {
    if (!canvas || !canvas->scene()) return;
    eng::Engine& engine = canvas->engine();
    if (engine.Find(std::string("/") + TutorialNewManager::kCanvasName)) return;
    eng::Node* root = engine.CreateRoot(TutorialNewManager::kCanvasName, *canvas->scene());
    root->AddComponent<eng::Canvas>()->SetSortOrder(kSortOrder);

    // The dark mask catches every tap that is not on the lifted target.
    eng::Node* mask = Stretch(root, "Mask");
    Picture(mask, "", true)->color = eng::Color::Hex(0x000000, TutorialNewManager::kMaskAlpha);
    eng::Node* camera = Stretch(root, "Camera");
    eng::Node* overlay = Stretch(root, "Overlay");
    eng::Node* safe = Stretch(root, "Safe");
    safe->AddComponent<eng::SafeArea>();

    eng::Node* frame = Box(root, "Frame", {0, 0}, {0, 0}, {120, 120});
    Picture(frame, "Sprites/UI/guide_frame")->preserveAspect = false;

    eng::Node* touch = Box(root, "TouchTip", {0, 0}, {0, 0}, {460, 130});
    Picture(Stretch(touch, "Bg"), "Sprites/UI/bubble")->preserveAspect = false;
    eng::Node* touchText = Box(touch, "Text", {0.5f, 0.5f}, {0, -8}, {410, 90});
    eng::Text* touchLabel = ShellUi::BoldText(touchText, 28, eng::Color::Hex(0x2D2238));

    // The tip bubble of the steps without a target: a tap on it moves on.
    eng::Node* bubble = Box(root, "Bubble", {0.5f, 0.5f}, {0, 250}, {620, 250});
    bubble->raycastTarget = true;
    eng::Node* bg = Stretch(bubble, "TipBg");
    Picture(bg, "Sprites/UI/panel", true)->preserveAspect = false;
    eng::Node* bubbleText = Box(bubble, "Text", {0.5f, 0.42f}, {0, 0}, {540, 140});
    eng::Text* bubbleLabel = ShellUi::BoldText(bubbleText, 32, eng::Color::Hex(0x2D2238));
    eng::Node* more = Box(bubble, "TapToContinue", {0.5f, 1}, {0, -36}, {540, 40});
    eng::Text* moreLabel = ShellUi::BoldText(more, 22, eng::Color::Hex(0x8A6A4A));
    moreLabel->style.bold = false;
    moreLabel->SetText("Tap to continue");
    more->AddComponent<DynLocaliztion>();  // in the player's language, and again when it changes
    bubble->AddComponent<eng::Button>()->pressScale = 0.97f;

    // The finger's tip is the node's position; the picture turns over for targets at the right edge.
    eng::Node* finger = Box(root, "Finger", {0, 0}, {0, 0}, {110, 110});
    eng::Node* pic = Box(finger, "Picture", {0.5f, 0.5f}, {0, 0}, {110, 110});
    pic->pivot = {50.f / 128.f, 14.f / 128.f};
    Picture(pic, "Sprites/UI/finger");

    auto* m = root->AddComponent<TutorialNewManager>();
    m->mask = mask;
    m->cameraCanvasParent = camera;
    m->overlayCanvasParent = overlay;
    m->safeArea = safe;
    m->touchAreaOverlay = frame;
    m->touchTipsRect = touch;
    m->TouchTipsText = touchLabel;
    m->guideObj = bubble;
    m->tipBg = bg;
    m->bubbleTipsText = bubbleLabel;
    m->finger = finger;
    m->fingerPicture = pic;
    for (eng::Node* n : {mask, frame, touch, bubble, finger}) n->SetActive(false);
    BuildGuides(root, camera, overlay, safe);

    // The check-in reminder waits hidden on the dialog layer.
    if (!engine.templates().Has(DailyCheckGuide::TypeName))
        engine.templates().Register(DailyCheckGuide::TypeName, &DailyCheckGuide::BuildTemplate);
    if (engine.Find("/DialogCanvas")) DailyCheckGuide::Instance();
    RouterManager::RegisterRoute(DailyCheckGuide::TypeName, [](bool) {
        if (DailyCheckGuide* d = DailyCheckGuide::Instance()) d->ShowIfDue();
    });
}

void TutorialFeature::Setup() {
    eng::ScriptExtensions::Add("tutorial state", [](eng::ScriptRunner& runner, eng::Engine&) {
        TutorialStateDump::AttachTo(runner);
    });
    TutorialNewManager::targetProviders["claim"] = []() -> eng::Node* {
        AchievementUI* ui = AchievementUI::instance;
        if (!ui || !ui->node()->activeInHierarchy()) return nullptr;
        for (AchievementItem* item : ui->Items()) {
            eng::Button* b = item ? item->rewardBtn.Get() : nullptr;
            if (b && b->node()->activeInHierarchy() && b->IsInteractable()) return b->node();
        }
        return nullptr;
    };
    // A fresh player has nothing to claim yet: the claim step gives way at once to the closing tip.
    TutorialNewManager::targetAbsent["claim"] = [] { return !AchievementManager::Instance().shouldDisplayRedDot(); };
    // The shop step buys the level-1 house: its entry's buy button while the shop is open.
    TutorialNewManager::targetProviders["shopbuy"] = [] { return GoalsLinks::Current().ShopBuyTarget(); };
}
