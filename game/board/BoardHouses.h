#pragma once
// How the features place houses on the running board and ask about its free tanks, without holding the
// spawner themselves. Without a board (another scene is loaded) nothing is placed and no tank is free.
#include <cstdint>

#include "game/board/BoardTypes.h"

namespace BoardHouses {

// A board with its spawner is up.
bool Running();
// A tank is free for one more house; false without a board.
bool HasFreeSlot();
// The board was full when it last looked; true without a board.
bool IsFull();
// Has the board look again at whether it is full (the chest button shows it).
void CheckGridState();
// Places one house (0: the spawner picks the level for the source). False when nothing was placed; a full
// board handles the house as the spawner does (a turntable house waits on the pending stack, a shop's
// shows the no-tank tip). False without a board.
bool Place(int32_t buildingId, ChestType chestType, StatisticSource statisticSource, SpawnSource source);
// The shop's free gift box.
void PlaceFree();
// One mystery chest of the mystery level.
void PlaceMysteryChest();
// The house a mystery chest would bring now (this may use up the first-mystery bonus); 0 without a board.
int32_t MysteryChestId();

}  // namespace BoardHouses
