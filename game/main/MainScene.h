#pragma once
// The main scene: the board screen every player sees.
//
// Node list (absolute paths; features find them with engine.Find("/Canvas/TopBar/Coins") or from the
// hook argument, which is the "/Canvas" root, with root->Find("TopBar/Coins")):
//
//   /GameManager                 GameLifeCycle, GameInit, InstanceManage, EnterGuardUnlockManager (survives
//                                scene changes)
//   /Canvas                      UI root, 720 x 1280 reference canvas (Expand), sort order 0
//   /Canvas/Background           full-screen backdrop picture
//   /Canvas/TopBar               top strip, full width, 170 units high
//   /Canvas/TopBar/Coins         empty container (left part of the bar) for the coin counter
//   /Canvas/TopBar/Income        empty container (under the coin counter) for the income per second
//   /Canvas/TopBar/LevelBar      empty container (right part of the bar) for the level and experience
//   /Canvas/BuffBar              empty strip (720 x 72) just above the bottom bar for the boost buttons and timers
//   /Canvas/Board                the grid of tanks; carries MergeManager
//   /Canvas/Board/Slot0..Slot24  the 25 tanks in 6 rows, row by row from the top-left: four in each of
//                                rows 0-4, five in the bottom row (slots 20-24), 116 x 116 units;
//                                each carries ItemSlot (index = the number in its name); its house
//                                view, when there is one, is its first child
//   /Canvas/BottomBar            bottom strip, full width, 240 units high
//   /Canvas/BottomBar/ChestButton  empty container (centre) for the chest button
//   /Canvas/BottomBar/Trash      the trash (BuildingTrash, TrashMove), lower left
//   /Canvas/RightBar             strip of home buttons under the top bar, from the right (goals): Task, ...; each
//                                button's red dot is its child "RedDot"
//   /Canvas/DragLayer            full-screen layer above the board holding the house being dragged
//                                (MergeManager::dragParent)
//   /Canvas/LaunchPage           the launch screen (LaunchPage, LaunchProgress); last child of the canvas
//   /DialogCanvas                second 720 x 1280 canvas, sort order 100, above everything: dialogs
//   /Canvas/GuardBtn             the sushi-defence entry (EnterGuardSushiBtn), bottom right; hidden until unlocked
//   /SushiCanvas                 root of the additive "GuardSushi" scene (the round), sort order 50, while
//                                the mini-game runs (game/sushi/GuardSushiScene.h has its own list)
//
// The house view template is registered as "MergeHouse".
#include <string>

namespace eng {
class Engine;
class Node;
class Scene;
}  // namespace eng

class MainScene {
public:
    static constexpr const char* kSceneName = "MainScene";
    static constexpr const char* kHouseTemplate = "MergeHouse";
    static constexpr int kSlotCount = 25;
    static constexpr int kRows = 6;
    static constexpr int kColumns = 4;          // tanks in rows 0-4
    static constexpr int kWideRowColumns = 5;   // tanks in the bottom row

    // Registers the scene and the house view template with the engine; also runs the feature
    // registration list once per process.
    static void Register(eng::Engine& engine);
    // Builds the scene's nodes and components into a scene, then runs the feature hooks.
    static void Build(eng::Engine& engine, eng::Scene& scene);
    // Row (0 = top) and column of a slot.
    static int SlotRow(int index);
    static int SlotColumn(int index);
    // Level from which slot `index` is usable: six tanks at level 1, then one more per level to 20.
    static int LevelToUnlock(int index);
};
