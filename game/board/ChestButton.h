#pragma once
// The chest button below the board: a dim picture of the next chest, the same picture filling up as the
// timer runs, the countdown number and the board-full label. Build() makes its nodes under the given
// container and puts the spawner on it.
namespace eng {
class Node;
}
class HouseSpawner;

class ChestButton {
public:
    // Children of the container: "Chest" (button, pulses) with "ChestBG", "ChestFill", "CountDown/Timer"
    // and "Full".
    static HouseSpawner* Build(eng::Node* container);
};
