#pragma once
// Widgets the goal screens share: the "{0}/{1}" progress bar of task, achievement and quest rows, the
// welcome fade, and builders for the rounded panels, rows and red dots of the goal screens.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
class Text;
class Button;
}  // namespace eng

// A bar whose fill grows with current / max; with a text attached it shows "current/max".
class CustomProgress : public eng::Component {
public:
    eng::Handle<eng::Node> progressRectTransform;  // the fill, anchored to the bar's left edge
    eng::Handle<eng::Text> progressText;
    float maxLength = 100;
    int32_t max = 1;

    void SetMax(int32_t m) { max = m; }
    // Negative values are ignored.
    void SetCurrent(int32_t current);
    // p outside 0..1 is ignored.
    void SetProgress(float p);
    float fillWidth() const;

private:
    void SetWidth(float w);
};

// Fades its node in or out at `alphaSpeed` per second (linear interpolation toward the target, snapping
// within 0.01); the node blocks input only while a fade is under way.
class FadeInFadeOut : public eng::Component {
public:
    float alphaSpeed = 8;
    void FadeIn() { SetTarget(1); }
    void FadeOut() { SetTarget(0); }
    void Update(float dt) override;
    float target() const { return target_; }
    bool fading() const;

private:
    void SetTarget(float t);
    float target_ = 0;
};

// Goal rewards in coins are paid from the city's income at the claim, so a goal screen that stays open
// while the board earns more (a fish opens from its chest under the screen) redraws its rewards. Changed()
// is true on the first call and then whenever the income differs from the one it last saw.
class IncomeSeen {
public:
    bool Changed();

private:
    int64_t seen_ = -1;
};

namespace GoalUi {

inline constexpr eng::Color kDarkText{0.24f, 0.17f, 0.10f, 1};
inline constexpr eng::Color kRowColor{0.93f, 0.86f, 0.72f, 1};

// A dialog root: stretched, a dimming mask and a rounded panel of `size` with a header, a bold title
// and a close button (named "CloseBtn"); returns the panel ("Panel").
eng::Node* DialogPanel(eng::Node& root, std::string_view title, eng::Vec2 size);
// A progress bar ("Bar") with its fill ("Fill") and "{0}/{1}" text ("Text").
CustomProgress* ProgressBar(eng::Node* parent, std::string_view name, eng::Vec2 size, eng::Vec2 pos);
// A red dot in the top-right corner of a button, hidden.
eng::Node* RedDot(eng::Node* button, float diameter = 34);
// The green claim button of a goal row with its coin and reward text ("ClaimBtn", "ClaimBtn/Reward").
eng::Button* ClaimButton(eng::Node* row, eng::Vec2 pos, eng::Text** rewardText);
// Destroys every child of a node (the rows of a list).
void DestroyChildren(eng::Node* parent);
// Binds a button's click.
void OnClick(eng::Node* button, std::function<void()> fn);

}  // namespace GoalUi
