#pragma once
// Argument records carried by the event bus. Publishers pass a pointer to one (or null); subscribers
// cast to the record their event carries. The board defines House, the data tables define the records.
#include <cstdint>

class House;
struct BuildingSData;
struct PostcardSData;

struct EventArgs {
    virtual ~EventArgs() = default;
};

// Whole seconds since the current city was last left.
struct ReOpenGameArgs : EventArgs {
    int32_t seconds = 0;
};

// City change: whole seconds since the entered city was last left (0 if never); rebuild: 20.
struct ChangeCityTimeArgs : EventArgs {
    int32_t seconds = 0;
};

struct MergeHouseArg : EventArgs {
    House* house = nullptr;  // the resulting house
    bool isDiscoverRebuild = false;  // first time this level was reached since the city's last rebuild
};

struct OpenHouseArgs : EventArgs {
    House* house = nullptr;
};

struct BeginDragArgs : EventArgs {
    House* house = nullptr;
};

struct MergeDiscoverArgs : EventArgs {
    const BuildingSData* building = nullptr;  // the newly discovered level
};

struct GetCollectionArgs : EventArgs {
    const PostcardSData* data = nullptr;
};

struct GridUpgradeArgs : EventArgs {
    int32_t index = 0;  // board slot offered for unlocking
};

struct OpenGoldenGiftArg : EventArgs {
    int32_t type = 0;  // chest type being opened (the golden egg)
};

struct MysteryOpenArgs : EventArgs {
    House* house = nullptr;
};

struct DrawChanceArgs : EventArgs {
    int32_t count = 0;
};

struct RedDotArg : EventArgs {
    int32_t state = 0;
};
