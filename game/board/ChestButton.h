#pragma once
// The chest button below the board: a dim picture of the next chest, the same picture filling up as the
// timer runs, the countdown number and the board-full label. Build() makes its nodes under the given
// container and puts the spawner on it.
namespace eng {
class Node;
}
class HouseSpawner;

namespace eng {
class UiImage;
}  // namespace eng

class ChestButton {
public:
    // Children of the container: "Chest" (button, pulses) with "ChestBG", "ChestFill", "CountDown/Timer"
    // and "Full".
    static HouseSpawner* Build(eng::Node* container);
    // The fill amount that shows `progress` (0..1) of the chest itself under a fill from the bottom: the
    // picture's clear rows above and below the chest take no part of the wait.
    static float FillForProgress(const eng::UiImage& fill, float progress);
};
