#pragma once
// Reward items by id: their pictures and their descriptions ("x{0}" filled with the count).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "game/data/DataEnums.h"
#include "game/data/GameRecords.h"

// The item pictures, loaded once ("Sprites/Items/item_<id>") and kept for the whole run. The grey look of
// disabled pictures is a drawing flag of our engine, so there is no material to keep.
class GameStaticResource {
public:
    static GameStaticResource& Instance();
    // itemSprites[id - 1]; none for an unknown id.
    eng::SpritePtr GetItemSprite(int32_t id);
    static std::string ItemSpritePath(int32_t id) { return "Sprites/Items/item_" + std::to_string(id); }
    static constexpr int32_t kItemCount = 7;

    std::vector<eng::SpritePtr> itemSprites;
    bool grayMatrial = true;

private:
    GameStaticResource() = default;
    bool loaded_ = false;
};

class ItemManager {
public:
    static ItemManager& Instance();
    // Takes the "item" table from the game's registry (again when called again).
    void Init();
    eng::SpritePtr GetItemIcon(int32_t id);
    // name with {0} = count; the production reward adds a line with the coins of count minutes of income.
    std::string GetItemDesc(int32_t id, int64_t count) const;

    const DataDict<ItemSData>* itemsDic = nullptr;

private:
    ItemManager() = default;
};
