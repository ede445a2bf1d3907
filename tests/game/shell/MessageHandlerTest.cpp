/*
 * Drives the message banner through its timeline in fixed 60 fps steps and reads its opacity,
 * label and prevText at chosen moments. A message fades in, stays for the given seconds and fades
 * out, or flies to the boost bar when the last argument is true. prevText links the cases: while
 * it holds the text on show, the same text is ignored, and once it is empty that text can be shown
 * again.
 */
#include "game/shell/MessageHandler.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

const eng::Color kGreen = eng::Color::Hex(0x00ff00);

class MessageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = engine.CreateNode("Canvas");
        canvas->AddComponent<eng::Canvas>();
        canvas->anchorMin = {0, 0};
        canvas->anchorMax = {1, 1};
        banner = MessageHandler::Build(canvas);
        engine.StepFixed(1);
    }
    // Seconds of 60 fps frames.
    void Run(float seconds) { engine.StepFixed(static_cast<int>(seconds * 60.0f + 0.5f)); }
    std::string Label() const { return banner->messageText->text(); }

    eng::Engine engine;
    eng::Node* canvas = nullptr;
    MessageHandler* banner = nullptr;
};

TEST_F(MessageHandlerTest, FadesInStaysFadesOutThenShowsTheSameTextAgain) {
    ASSERT_EQ(MessageHandler::_instance, banner);
    banner->ShowMessage("Got reward~", 2.0f, kGreen, false);
    Run(0.2f);
    EXPECT_GT(banner->CurrentOpacity(), 0.3f);
    EXPECT_LT(banner->CurrentOpacity(), 1.0f);
    Run(0.3f);
    EXPECT_EQ(banner->CurrentOpacity(), 1.0f);
    EXPECT_EQ(banner->messageText->color, eng::Color::White()) << "white, not the caller's green";

    banner->ShowMessage("Got reward~", 2.0f, kGreen, false);  // the same text on show: ignored
    Run(1.0f);
    EXPECT_EQ(banner->CurrentOpacity(), 1.0f);
    // The runs add up to 3.0 s from the first call: fade in, 2 s stay and fade out. The repeated
    // call at 0.5 s did not extend that.
    Run(1.5f);
    EXPECT_EQ(banner->CurrentOpacity(), 0.0f);
    EXPECT_EQ(banner->prevText, "");
    EXPECT_FALSE(banner->IsRunning());

    banner->ShowMessage("Got reward~", 2.0f, kGreen, false);
    EXPECT_TRUE(banner->IsRunning());
}

TEST_F(MessageHandlerTest, NewMessageDuringAFadeRestartsFromTransparent) {
    banner->ShowMessage("Coins Collected", 1.0f, kGreen, false);
    Run(0.5f);
    banner->ShowMessage("Got reward~", 2.0f, kGreen, false);
    // No frame has run since the call, so ShowMessage itself drops the opacity from full to 0 and
    // swaps the label.
    EXPECT_EQ(banner->CurrentOpacity(), 0.0f);
    EXPECT_EQ(Label(), "Got reward~");
    Run(0.1f);
    EXPECT_LT(banner->CurrentOpacity(), 0.5f);
}

TEST_F(MessageHandlerTest, HiddenBannerOnlyChangesTheLabelAndDoesNotBlockTheTextLater) {
    banner->node()->SetActive(false);
    banner->ShowMessage("Coins Collected", 1.0f, kGreen, false);
    EXPECT_EQ(Label(), "Coins Collected");
    // An inactive banner must not record the text; otherwise the call after reactivation would
    // count as a repeat and be ignored.
    EXPECT_EQ(banner->prevText, "");
    banner->node()->SetActive(true);
    engine.StepFixed(1);
    banner->ShowMessage("Coins Collected", 1.0f, kGreen, false);
    EXPECT_TRUE(banner->IsRunning());
}

TEST_F(MessageHandlerTest, BoostVariantFliesIntoTheBoostBarAndResets) {
    eng::Node* bar = engine.CreateNode("BuffArea", canvas);
    bar->anchoredPosition = {-200, -500};
    banner->buffArea = bar;
    eng::Node* bg = banner->backgroundImage->node();
    // The flight moves and shrinks the background, so its resting position is saved first to
    // compare with after the reset.
    const eng::Vec2 rest = bg->anchoredPosition;

    banner->ShowMessage("Double income", 0.5f, kGreen, true);
    // 0.95 s is 57 frames, which lands inside the flight, where the scale is already below 1.
    Run(0.35f + 0.5f + 0.1f);  // fade in, stay, a third of the flight
    EXPECT_LT(bg->localScale.x, 1.0f);
    // Now at 1.25 s, past the end of the flight. Position, scale and opacity of the background
    // must be exactly back, or the next message would start displaced or shrunk.
    Run(0.3f);
    EXPECT_EQ(bg->anchoredPosition.x, rest.x);
    EXPECT_EQ(bg->localScale.x, 1.0f);
    EXPECT_EQ(bg->opacity, 1.0f);
    EXPECT_EQ(banner->CurrentOpacity(), 0.0f);
    EXPECT_EQ(banner->prevText, "");
}

}  // namespace
