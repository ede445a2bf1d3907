#include "game/board/BuildingStackManager.h"

#include "game/board/CityManager.h"

BuildingStackManager& BuildingStackManager::Instance() {
    static BuildingStackManager instance;
    return instance;
}

std::vector<int32_t>& BuildingStackManager::GetStack() {
    return CityManager::Instance().currentCityName() == "Shanghai" ? SHBuildingStack : GZBuildingStack;
}
