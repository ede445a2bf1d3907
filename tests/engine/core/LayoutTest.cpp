#include <gtest/gtest.h>

#include "CoreTestUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace eng;
using coretest::MakeBox;
using coretest::MakeCanvas;

namespace {
void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3f);
    EXPECT_NEAR(r.y, want.y, 1e-3f);
    EXPECT_NEAR(r.w, want.w, 1e-3f);
    EXPECT_NEAR(r.h, want.h, 1e-3f);
}
}  // namespace

TEST(Layout, CanvasScaleFitsTheReference) {
    struct Case {
        Vec2 screen;
        Canvas::ScaleMode mode;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{720, 1280}, Canvas::ScaleMode::Expand, 0, 1},
        {{1080, 2400}, Canvas::ScaleMode::Expand, 0, 1.5f},     // tall phone: width decides
        {{1536, 2048}, Canvas::ScaleMode::Expand, 0, 1.6f},     // tablet: height decides
        {{1536, 2048}, Canvas::ScaleMode::MatchWidthOrHeight, 0, 2.1333333f},
        {{1536, 2048}, Canvas::ScaleMode::MatchWidthOrHeight, 1, 1.6f},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.scaleMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-4f);
    }
}

TEST(Layout, AnchorsPivotAndStretchInReferenceAndScreenSpace) {
    EngineConfig cfg;
    cfg.screenSize = {1080, 1920};
    Engine e(cfg);
    Node* canvas = MakeCanvas(e);
    Node* bar = canvas->CreateChild("Bar");  // stretched along the bottom, 100 high, 20 in from the sides
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->sizeDelta = {-40, 100};
    ExpectRect(bar->WorldRect(), {20, 1180, 680, 100});
    ExpectRect(bar->ScreenRect(), {30, 1770, 1020, 150});
    Node* icon = bar->CreateChild("Icon");  // centred, 50 x 50, moved right
    icon->sizeDelta = {50, 50};
    icon->anchoredPosition = {100, 0};
    ExpectRect(icon->WorldRect(), {435, 1205, 50, 50});
    bar->localScale = {2, 2};  // scales around the bar's pivot (its bottom centre)
    ExpectRect(icon->WorldRect(), {510, 1130, 100, 100});
}

TEST(Layout, ReparentingKeepsTheWorldPosition) {
    Engine e;
    Node* canvas = MakeCanvas(e);
    Node* a = MakeBox(canvas, "A", {100, 100, 300, 300});
    Node* b = MakeBox(canvas, "B", {400, 700, 200, 200});
    b->localScale = {2, 2};
    b->rotation = 90;
    Node* c = MakeBox(a, "C", {10, 20, 50, 50});
    const Vec2 before = c->position();
    c->SetParent(b);
    EXPECT_NEAR(c->position().x, before.x, 1e-3f);
    EXPECT_NEAR(c->position().y, before.y, 1e-3f);
    EXPECT_NEAR(c->lossyScale().x, 1, 1e-5f);
    EXPECT_NEAR(c->worldRotation(), 0, 1e-4f);
    c->SetParent(a, false);  // keeps the local values instead
    EXPECT_NEAR(c->localScale.x, 0.5f, 1e-5f);
}

TEST(Layout, VerticalAndGridGroupsPlaceActiveChildren) {
    Engine e;
    Node* canvas = MakeCanvas(e);
    Node* list = MakeBox(canvas, "List", {0, 0, 400, 1000});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 10, 20, 5};
    v->spacing = 8;
    v->controlChildWidth = true;
    v->fitHeight = true;
    Node* r1 = MakeBox(list, "R1", {0, 0, 50, 100});
    Node* hidden = MakeBox(list, "Hidden", {0, 0, 50, 100});
    hidden->SetActive(false);
    Node* r2 = MakeBox(list, "R2", {0, 0, 50, 60});
    e.Step(0.016f);
    ExpectRect(r1->WorldRect(), {10, 20, 380, 100});
    ExpectRect(r2->WorldRect(), {10, 128, 380, 60});
    EXPECT_NEAR(list->size().y, 20 + 100 + 8 + 60 + 5, 1e-3f);
    EXPECT_NEAR(list->WorldRect().y, 0, 1e-3f);  // the top edge stays

    Node* grid = MakeBox(canvas, "Grid", {0, 0, 700, 1000});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {200, 150};
    g->spacing = {20, 10};
    g->padding = {30, 0, 40, 0};
    std::vector<Node*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeBox(grid, "Cell", {0, 0, 1, 1}));
    g->Rebuild();
    EXPECT_EQ(g->ColumnCount(), 3);  // (640 + 20) / 220
    ExpectRect(cells[0]->WorldRect(), {30, 40, 200, 150});
    ExpectRect(cells[2]->WorldRect(), {470, 40, 200, 150});
    ExpectRect(cells[4]->WorldRect(), {250, 200, 200, 150});
}

TEST(Layout, ScrollViewClampsAndClipsDrawing) {
    Engine e;
    Node* canvas = MakeCanvas(e);
    Node* view = MakeBox(canvas, "View", {0, 100, 400, 500});
    auto* sv = view->AddComponent<ScrollView>();
    Node* content = MakeBox(view, "Content", {0, 0, 400, 1500});
    sv->content = content;
    Node* item = MakeBox(content, "Item", {0, 520, 400, 100});
    item->AddComponent<UiImage>();
    sv->SetOffset(10000);
    EXPECT_FLOAT_EQ(sv->offset(), 1000);
    EXPECT_FLOAT_EQ(sv->verticalNormalizedPosition(), 0);
    sv->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(sv->offset(), 0);
    e.Step(0.016f);
    ASSERT_EQ(e.drawList().cmds.size(), 1u);
    const DrawCmd& c = e.drawList().cmds[0];
    EXPECT_TRUE(c.clip);
    ExpectRect(c.clipRect, {0, 100, 400, 500});
    ExpectRect(c.rect, {0, 620, 400, 100});  // partly outside the viewport, cut by the renderer
}

TEST(Layout, DrawListOrderOpacityAndSteadyFramesReuseTheBuffer) {
    Engine e;
    Node* canvas = MakeCanvas(e);
    Node* back = MakeBox(canvas, "Back", {0, 0, 100, 100});
    back->AddComponent<UiImage>()->color = Color::Hex(0xff0000);
    Node* group = MakeBox(canvas, "Group", {0, 0, 100, 100});
    group->opacity = 0.5f;
    auto* front = MakeBox(group, "Front", {10, 10, 50, 50})->AddComponent<UiImage>();
    front->color = Color::Hex(0x00ff00, 0.5f);
    Node* gone = MakeBox(canvas, "Gone", {0, 0, 100, 100});
    gone->AddComponent<UiImage>();
    gone->SetActive(false);
    e.Step(0.016f);
    const auto& cmds = e.drawList().cmds;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].color, Color::Hex(0xff0000));
    EXPECT_FLOAT_EQ(cmds[1].color.a, 0.25f);
    const DrawCmd* data = cmds.data();
    e.StepFixed(3);
    EXPECT_EQ(e.drawList().cmds.data(), data);
}

namespace {
int g_rasterCalls = 0;
TextImage CountingRaster(std::string_view utf8, const TextStyle& style, float) {
    ++g_rasterCalls;
    TextImage t;
    t.image = std::make_shared<Image>();
    t.image->width = static_cast<int>(utf8.size() * style.size * 0.5f);
    t.image->height = static_cast<int>(style.size);
    t.image->rgba.resize(static_cast<size_t>(t.image->width * t.image->height * 4));
    t.width = static_cast<float>(t.image->width);
    t.height = static_cast<float>(t.image->height);
    return t;
}
}  // namespace

TEST(Layout, TextKeepsItsPictureUntilTextSizeOrWidthChanges) {
    EngineConfig cfg;
    cfg.screenSize = {1440, 2560};  // canvas scale 2: text is laid out at twice its size
    Engine e(cfg);
    Text::SetRasterizer(&CountingRaster);
    g_rasterCalls = 0;
    Node* canvas = MakeCanvas(e);
    Node* label = MakeBox(canvas, "Label", {100, 100, 400, 60});
    auto* text = label->AddComponent<Text>();
    text->style.size = 20;
    text->style.align = TextAlign::Center;
    text->SetText("Lv.12");
    e.StepFixed(3);
    EXPECT_EQ(g_rasterCalls, 1);
    ASSERT_EQ(e.drawList().cmds.size(), 1u);
    const DrawCmd& c = e.drawList().cmds[0];
    EXPECT_EQ(c.kind, DrawCmd::Kind::Image);
    EXPECT_FLOAT_EQ(c.rect.w, 100);  // 5 chars * 40 px * 0.5 at scale 2
    EXPECT_FLOAT_EQ(c.rect.x, 200 + (800 - 100) * 0.5f);
    label->localScale = {1.3f, 1.3f};  // an animation: stretch, do not re-rasterise
    e.StepFixed(2);
    EXPECT_EQ(g_rasterCalls, 1);
    text->SetText("Lv.13");
    e.Step(0.016f);
    EXPECT_EQ(g_rasterCalls, 2);
    text->style.size = 24;
    e.Step(0.016f);
    EXPECT_EQ(g_rasterCalls, 3);
    label->sizeDelta.x = 300;
    e.Step(0.016f);
    EXPECT_EQ(g_rasterCalls, 4);
    Text::SetRasterizer(nullptr);
}

TEST(Layout, ScrollViewDragsGlidesAndStopsAtTheEnd) {
    Engine e;
    Node* canvas = MakeCanvas(e);
    Node* view = MakeBox(canvas, "View", {0, 0, 720, 600});
    auto* sv = view->AddComponent<ScrollView>();
    Node* content = MakeBox(view, "Content", {0, 0, 720, 2000});
    sv->content = content;
    e.Step(1.0f / 60);
    auto push = [&](PlatformEvent::Type t, float y) {
        PlatformEvent ev;
        ev.type = t;
        ev.position = {360, y};
        e.PushEvent(ev);
        e.Step(1.0f / 60);
    };
    push(PlatformEvent::Type::PointerDown, 500);
    for (float y = 480; y >= 300; y -= 20) push(PlatformEvent::Type::PointerMove, y);
    EXPECT_NEAR(sv->offset(), 180, 1e-3f);  // follows the finger from where the drag began (y 480)
    push(PlatformEvent::Type::PointerUp, 300);
    const float released = sv->offset();
    e.StepFixed(10);
    EXPECT_GT(sv->offset(), released);  // glides on
    e.StepFixed(600);
    EXPECT_LE(sv->offset(), sv->maxOffset());
    EXPECT_FLOAT_EQ(sv->velocity(), 0);
}

TEST(Layout, SubtreeRendersOffScreenAtItsOwnSize) {
    Engine e;  // 720 x 1280 screen
    Node* canvas = MakeCanvas(e);
    Node* hiddenLayer = canvas->CreateChild("Hidden");
    hiddenLayer->SetActive(false);
    Node* card = hiddenLayer->CreateChild("Card");
    card->anchorMin = {0, 0};
    card->anchorMax = {1, 1};
    card->sizeDelta = {0, 0};
    card->AddComponent<UiImage>()->color = Color::Hex(0x112233);
    auto* box = MakeBox(card, "Box", {100, 200, 300, 400})->AddComponent<UiImage>();
    (void)box;
    DrawList out;
    hiddenLayer->SetActive(true);
    e.RenderSubtree(card, {360, 640}, out);
    hiddenLayer->SetActive(false);
    EXPECT_EQ(out.width, 360);
    ASSERT_EQ(out.cmds.size(), 2u);
    ExpectRect(out.cmds[0].rect, {0, 0, 360, 640});
    ExpectRect(out.cmds[1].rect, {100, 200, 300, 400});
    e.Step(0.016f);
    EXPECT_TRUE(e.drawList().cmds.empty());  // the normal frame still skips the hidden layer
}

// A picture rasterised at half scale has half the pixels; its native size is still its layout size.
TEST(Layout, NativeSizeOfAScaledPictureIsItsLayoutSize) {
    Engine e;
    Node* n = MakeBox(MakeCanvas(e), "Picture", {0, 0, 1, 1});
    auto* img = n->AddComponent<UiImage>();
    auto sprite = std::make_shared<Sprite>();
    sprite->region = {0, 0, 10, 5};
    sprite->pixelsPerUnit = 0.5f;
    img->sprite = sprite;
    img->SetNativeSize();
    EXPECT_EQ(n->size().x, 20.0f);
    EXPECT_EQ(n->size().y, 10.0f);
}
