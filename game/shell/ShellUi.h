#pragma once
// Small builders for the shell's screens: pictures, labels and buttons placed in one call, so that the
// templates read as a list of what is on the screen.
#include <string_view>

#include "engine/base/Math.h"
#include "engine/render/TextRaster.h"

namespace eng {
class Node;
class Button;
class Text;
class UiImage;
}  // namespace eng

namespace ShellUi {

// Stretches the node over its parent's whole rect.
void Stretch(eng::Node* node);
// A child of the given size, centred on `pos` (offset from the parent's centre, y downwards).
eng::Node* Child(eng::Node* parent, std::string_view name, eng::Vec2 size, eng::Vec2 pos = {});
// A child stretched over the parent's whole rect.
eng::Node* Fill(eng::Node* parent, std::string_view name);
// A child of the given size pinned to one point of the parent (`anchor`, 0 to 1 each way), offset by `pos`.
eng::Node* Anchored(eng::Node* parent, std::string_view name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size);
// A vertical scrolling list clipped to its rect: rows go into the child "Content", which grows with them.
eng::Node* ScrollList(eng::Node* parent, std::string_view name, eng::Vec2 size, eng::Vec2 pos, float spacing);
// A picture by sprite path ("Sprites/UI/panel"); an empty path draws a plain rect in `color`.
eng::UiImage* Image(eng::Node* parent, std::string_view name, std::string_view sprite, eng::Vec2 size,
                    eng::Vec2 pos = {}, eng::Color color = eng::Color::White());
// A full-screen dimming mask that swallows taps.
eng::Node* Mask(eng::Node* parent, float alpha = 0.7f);
// A label whose English text is kept translated.
eng::Text* Label(eng::Node* parent, std::string_view name, std::string_view english, eng::Vec2 size, eng::Vec2 pos,
                 float fontSize, eng::TextAlign align = eng::TextAlign::Center, eng::Color color = eng::Color::White());
// The room for text on a button's or a ribbon's picture of this size: its rounded or folded ends are not.
eng::Vec2 TextRoom(eng::Vec2 picture);
// A bold text on `node` for what the code fills in (numbers, times, names), not translated; `wrap` off
// keeps it on one line.
eng::Text* BoldText(eng::Node* node, float fontSize, eng::Color color = eng::Color::White(),
                    eng::TextAlign align = eng::TextAlign::Center, bool wrap = true);
// A picture button that shrinks a little while held; with a label its text node is named "Text", fitted
// to the picture's TextRoom.
eng::Button* Button(eng::Node* parent, std::string_view name, std::string_view sprite, eng::Vec2 size, eng::Vec2 pos,
                    std::string_view english = {}, float fontSize = 30);

// Where one sector of a prize wheel puts its picture (outside) and its name (inside, towards the hub):
// distances from the wheel's centre and sizes, so that both stay between the sector's edges, the name
// keeps clear of the hub and of the picture, and neighbouring sectors never meet.
struct WheelSector {
    float iconRadius = 0;  // centre of the picture
    float iconSize = 0;
    float labelRadius = 0;  // centre of the name's rect
    eng::Vec2 labelSize;
};
WheelSector SectorLayout(int sectors, float rimRadius, float hubRadius);

}  // namespace ShellUi
