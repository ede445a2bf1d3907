#include "game/core/NumberUtils.h"
#include "game/core/StringFormat.h"
#include "game/data/ItemManager.h"

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/GameDataHooks.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/data/StaticDataExtensions.h"

GameStaticResource& GameStaticResource::Instance() {
    static GameStaticResource instance;
    return instance;
}

eng::SpritePtr GameStaticResource::GetItemSprite(int32_t id) {
    if (!loaded_) {
        loaded_ = true;
        itemSprites.clear();
        for (int32_t i = 1; i <= kItemCount; ++i) itemSprites.push_back(eng::Resources::LoadSprite(ItemSpritePath(i)));
    }
    if (id < 1 || id > static_cast<int32_t>(itemSprites.size())) {
        eng::Log::Error("GameStaticResource", "no item picture for id " + std::to_string(id));
        return nullptr;
    }
    return itemSprites[static_cast<size_t>(id - 1)];
}

ItemManager& ItemManager::Instance() {
    static ItemManager instance;
    return instance;
}

void ItemManager::Init() { itemsDic = KelpStaticDataManager::Instance().getDict<ItemSData>(); }

eng::SpritePtr ItemManager::GetItemIcon(int32_t id) { return GameStaticResource::Instance().GetItemSprite(id); }

std::string ItemManager::GetItemDesc(int32_t id, int64_t count) const {
    const ItemSData* item = itemsDic != nullptr ? itemsDic->Find(id) : nullptr;
    if (item == nullptr) {
        eng::Log::Error("ItemManager", "找不到表：item中的key：" + std::to_string(id));
        return std::to_string(count);
    }
    std::string text = StringFormat(item->name, count);
    if (id == static_cast<int32_t>(ItemID::produceReward)) {
        const GameDataHooks& hooks = GameDataHooks::Get();
        const int64_t coins = SaturatingMul(SaturatingMul(hooks.Income(), count), 60);
        text += '\n';
        text += hooks.FormatCoins(coins);
        text += "金钱";
    }
    return text;
}
