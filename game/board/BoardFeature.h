#pragma once
// The board's part of the main scene: the level bar, the chest button and the AD tank offer. game/main's
// board entry adds Attach as a scene hook and runs Setup once per process; the calls the board makes into
// other features are installed from game/main too (BoardLinks, HouseSpawnerLinks).
namespace eng {
class Node;
}

struct BoardFeature {
    static constexpr const char* kHookName = "spawner, levels and coins";

    // Builds the board's widgets on the freshly built scene ("Canvas" root).
    static void Attach(eng::Node* canvas);
    // Process-wide registrations: the board's script verbs and its reset for a restart in the same process.
    static void Setup();
};
