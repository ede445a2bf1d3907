/*
 * Builds one hidden tree of card nodes, dresses it for a discovery or a promotion, and renders it
 * to a JPEG without the card appearing in the scene. ShareDiscover and SharePromotion reuse the
 * same nodes, so each must set every part that the other changes before it ends in ShareImg.
 * ShareImg raises isProcessing and Update lowers it once the app has focus; requests that arrive
 * in between are refused. Ensure finds or creates the manager on the persistent scene.
 */
#include "game/shell/share/ShareManager.h"

#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StringFormat.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataManager.h"
#include "game/shell/ShellUi.h"
#include "game/shell/share/ShareLinks.h"

namespace {
constexpr const char* kTag = "ShareManager";

eng::UiImage* Picture(eng::Node* parent, const char* name, eng::Vec2 size, eng::Vec2 pos) {
    return ShellUi::Image(parent, name, "", size, pos);
}
}  // namespace

void ShareManager::Awake() {
    // The first manager to wake keeps the slot; a later one leaves it alone, and OnDestroy clears
    // it only for the manager that holds it.
    if (Instance == nullptr) Instance = this;
    backgroundSprite = {"Sprites/GameScreen/bg_Shanghai", "Sprites/GameScreen/bg_Guangzhou"};
    headerSprite = {"Sprites/GameScreen/welcome_Shanghai", "Sprites/GameScreen/welcome_Guangzhou"};
    titleSprite = {"Sprites/UI/panel_header", "Sprites/UI/panel_header"};
    boxSprite = {"Sprites/UI/panel", "Sprites/UI/tip_bg"};
    imageSprite = {"Sprites/Reward/result_mobile", "Sprites/Reward/result_mobile"};
    bottomSprite = {"Sprites/UI/banner_bg", "Sprites/UI/banner_bg"};

    // The card: a stand-alone subtree under this node, hidden except while it is drawn.
    eng::Node* root = engine().CreateNode("ShareRoot", node());
    // The root's size is the same kWidth by kHeight that ShareImg passes to RenderSubtree, with
    // its corner at zero; change both together or the card no longer fills the picture.
    root->anchorMin = {0, 0};
    root->anchorMax = {0, 0};
    root->pivot = {0, 0};
    root->sizeDelta = {float(kWidth), float(kHeight)};
    shareRoot = root;
    // Positions are offsets from the card's centre with y growing downward: Bottom is 180 high at
    // y 550, so it ends at 550 + 90 = 640, half of 1280 and the card's lower edge.
    background = Picture(root, "Background", {720, 1280}, {});
    header = Picture(root, "Header", {640, 360}, {0, -420});
    title = Picture(root, "Title", {560, 110}, {0, -190});
    box = Picture(root, "Box", {600, 560}, {0, 150});
    // Creation order is stacking order, so Light has to be made before Image to glow behind it.
    eng::Node* light = ShellUi::Image(root, "Light", "Sprites/UI/star", {440, 440}, {0, 70})->node();
    light->opacity = 0.35f;
    Light = light;
    image = Picture(root, "Image", {300, 300}, {0, 70});
    descImg = Picture(root, "DescImg", {520, 160}, {0, 340});
    bottom = Picture(root, "Bottom", {720, 180}, {0, 550});
    // DescText and DescImg share the spot at y 340. A discovery shows the text and a promotion the
    // picture, so only one of them is active on a finished card.
    eng::Node* desc = ShellUi::Child(root, "DescText", {560, 180}, {0, 340});
    auto* text = ShellUi::BoldText(desc, 34, eng::Color{0.16f, 0.22f, 0.42f, 1});
    descText = text;
    root->SetActive(false);
}

void ShareManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ShareManager::OnApplicationFocus(bool focused) { isFocus = focused; }

// If focus is never lost, the flag falls on the next Update; if the share sheet takes focus, it
// falls on the first Update after the player returns.
void ShareManager::Update(float) {
    // A card stays "in progress" until the player is back from the share sheet.
    if (isProcessing && isFocus) isProcessing = false;
}

// Each kind of card has one fixed file name, so two cards of the same kind have the same path.
std::string ShareManager::CardPath(const std::string& imgName) { return eng::DataDir() + "/" + imgName; }

std::string ShareManager::ShareImg(const std::string& imgName) {
    if (isProcessing) {
        eng::Log::Info(kTag, "a card is still being shared; ignored");
        return {};
    }
    // Raised before anything can fail. The early returns below leave it up, and Update clears it
    // on the next frame with focus.
    isProcessing = true;
    eng::Node* root = shareRoot.Get();
    if (!root) return {};
    // The root is active only while RenderSubtree fills the draw list. The software renderer then
    // works from that list, so the nodes can be hidden again before any pixel is drawn.
    root->SetActive(true);
    eng::DrawList list;
    engine().RenderSubtree(root, {float(kWidth), float(kHeight)}, list);
    root->SetActive(false);
    eng::Image picture;
    eng::SoftwareRenderer().Render(list, picture);
    const std::string path = CardPath(imgName);
    if (!eng::WriteJpeg(picture, path)) return {};
    eng::Log::Info(kTag, "card written: " + imgName);
    return path;
}

std::string ShareManager::ShareDiscover(const BuildingSData& building) {
    // Checked here as well as in ShareImg, so a refused request leaves the card's nodes untouched.
    if (isProcessing) return {};
    const ShareLinks& links = ShareLinks::Current();
    const bool first = links.InFirstCity();
    // In the first city e is 0 and the background is bg_Shanghai; elsewhere e is 1 and it is
    // bg_Guangzhou. With no handler installed InFirstCity answers true, which gives 0.
    const size_t e = first ? 0 : 1;
    if (auto* i = background.Get()) i->SetSpritePath(backgroundSprite[e]);
    if (auto* i = header.Get()) i->SetSpritePath(headerSprite[e]);
    if (auto* i = box.Get()) i->SetSpritePath(boxSprite[e]);
    // Title and bottom use entry 1 in either city. Both of their entries hold the same path, so
    // only background, header and box vary with the city.
    if (auto* i = title.Get()) i->SetSpritePath(titleSprite[1]);
    if (eng::Node* l = Light.Get()) l->SetActive(true);
    if (auto* i = image.Get()) i->SetSpritePath("Sprites/Buildings/" + building.icon);
    if (auto* i = descImg.Get()) i->node()->SetActive(false);
    if (auto* i = bottom.Get()) i->SetSpritePath(bottomSprite[1]);
    if (eng::Text* t = descText.Get()) {
        t->node()->SetActive(true);
        // Three lines: with untranslated strings, level 3 and no coins handler they read
        // "Unlocked", "Lv.3" followed by the building's title, and "Income: 0".
        t->SetText(StaticDataManager::TranslateTitle("Unlocked") + "\n" +
                   StringFormat(StaticDataManager::TranslateTitle("Lv.{0}"), building.level) + " " +
                   building.translatedTitle() + "\n" +
                   StringFormat(StaticDataManager::TranslateTitle("Income: {0}"), links.CoinsText()));
    }
    return ShareImg(kDiscoverFile);
}

std::string ShareManager::SharePromotion() {
    if (isProcessing) return {};
    if (auto* i = background.Get()) i->SetSpritePath(backgroundSprite[0]);
    if (auto* i = header.Get()) i->SetSpritePath(headerSprite[0]);
    if (auto* i = box.Get()) i->SetSpritePath(boxSprite[0]);
    if (auto* i = title.Get()) i->SetSpritePath(titleSprite[0]);
    if (auto* i = image.Get()) i->SetSpritePath(imageSprite[0]);
    if (auto* i = bottom.Get()) i->SetSpritePath(bottomSprite[0]);
    if (eng::Node* l = Light.Get()) l->SetActive(false);
    if (auto* i = descImg.Get()) {
        i->SetSpritePath("Sprites/UI/gift");
        i->node()->SetActive(true);
    }
    if (eng::Text* t = descText.Get()) t->node()->SetActive(false);
    return ShareImg(kPromotionFile);
}

ShareManager* ShareManager::Ensure(eng::Engine& engine) {
    if (Instance) return Instance;
    // Without a live Instance, an existing node of that name is reused, and its component too if
    // it has one, so repeated calls do not add a second manager.
    eng::Node* n = engine.Find(std::string("/") + kNodeName);
    if (!n) n = engine.CreateRoot(kNodeName, engine.persistentScene());
    ShareManager* m = n->GetComponent<ShareManager>();
    return m ? m : n->AddComponent<ShareManager>();
}
