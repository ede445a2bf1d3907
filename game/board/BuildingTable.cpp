#include "game/board/BuildingTable.h"

#include <string>

#include "engine/base/Log.h"
#include "game/data/StaticDataManager.h"

const DataDict<BuildingSData>* BuildingTable::Get() {
    const StaticDataManager* registry = StaticDataManager::Main();
    return registry != nullptr ? registry->getDict<BuildingSData>() : nullptr;
}

const BuildingSData* BuildingTable::Find(int32_t id) {
    const DataDict<BuildingSData>* table = Get();
    if (table == nullptr) {
        eng::Log::Error("StaticDataManager", "找不到表：" + std::string(BuildingSData::kTypeName));
        return nullptr;
    }
    if (const BuildingSData* row = table->Find(id)) return row;
    eng::Log::Error("StaticDataManager", "找不到表：" + table->Name() + "中的key：" + std::to_string(id));
    return nullptr;
}
