#include <gtest/gtest.h>

#include "CoreTestUtil.h"

using namespace eng;
using coretest::MakeCanvas;

namespace {

Node* Stretch(Node* parent, const char* name) {
    Node* n = parent->CreateChild(name);
    n->anchorMin = {0, 0};
    n->anchorMax = {1, 1};
    n->sizeDelta = {0, 0};
    return n;
}

void ExpectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 0.5f);
    EXPECT_NEAR(got.y, want.y, 0.5f);
    EXPECT_NEAR(got.w, want.w, 0.5f);
    EXPECT_NEAR(got.h, want.h, 0.5f);
}

}  // namespace

TEST(SafeArea, KeepsTheScreenInsideTheSafeAreaAndFollowsChanges) {
    // A tall phone with a notch at the top and a gesture bar at the bottom.
    EngineConfig c;
    c.screenSize = {1080, 2400};
    c.safeArea = {0, 110, 1080, 2230};
    Engine e(c);
    Node* canvas = MakeCanvas(e);
    Node* safe = Stretch(canvas, "Safe");
    safe->AddComponent<SafeArea>();
    Node* screen = Stretch(safe, "Screen");
    Node* full = Stretch(canvas, "Backdrop");  // outside the adjuster: the whole display
    e.Step(1.0f / 60);
    ExpectRect(screen->ScreenRect(), {0, 110, 1080, 2230});
    ExpectRect(full->ScreenRect(), {0, 0, 1080, 2400});

    // Turned to a new size with the safe area at the side: the layout follows on the next frame.
    e.SetScreen({720, 1280}, {40, 0, 640, 1280});
    e.Step(1.0f / 60);
    ExpectRect(screen->ScreenRect(), {40, 0, 640, 1280});
}
