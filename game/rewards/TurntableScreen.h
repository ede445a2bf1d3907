#pragma once
// The turntable's screen ("Turntable" on the dialog layer) and its entry button on the main screen.
//
// Screen nodes: "Mask", "Panel" with "Title", "BalanceIcon", "Balance", "CloseBtn", "Wheel" (the turning
// picture with "Item0".."Item5", each an "Icon" and a "Text"; items 2 and 5 name theirs
// "turntable_item2_img"/"_text" and "turntable_item5_img"/"_text"), "Pointer", "FreeBtn" (with
// "Countdown"), "Spin3Btn" (with "Count") and the four result panels "CrazyPanel", "CoinPanel",
// "HousePanel" (with "turntable_reward_build" and "turntable_reward_build_level_text") and "DoublePanel".
namespace eng {
class Node;
}

class TurntableScreen {
public:
    static constexpr const char* kEntry = "TurntableEntry";
    // The wheel's coloured sectors end at the rim; the hub button covers the middle.
    static constexpr float kRimRadius = 235;
    static constexpr float kHubRadius = 40;

    static void BuildTemplate(eng::Node& root);
    // The round entry button in the row of buttons under the top bar.
    static eng::Node* BuildEntry(eng::Node* canvas);
};
