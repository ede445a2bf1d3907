#pragma once
// Houses won while the board was full wait here, per city, until the spawner finds a free slot for them
// (it pushes and pops at the back). Memory only: the stacks are not saved.
#include <cstdint>
#include <vector>

class BuildingStackManager {
public:
    static BuildingStackManager& Instance();

    std::vector<int32_t> SHBuildingStack;  // "Shanghai"
    std::vector<int32_t> GZBuildingStack;  // every other city

    // The stack of the current city.
    std::vector<int32_t>& GetStack();

private:
    BuildingStackManager() = default;
};
