#pragma once
// One row of the "building" table: one house level of one city. Ids are 10000 + level for "Shanghai" and
// 20000 + level for "Guangzhou".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/data/DataParser.h"

struct BuildingSData : StaticData {
    int32_t id = 0;
    std::string title;     // English display name
    std::string group;     // the city this row belongs to
    std::string icon;      // sprite under "Sprites/Buildings/"
    std::string coldIcon;  // name of the dim variant (no picture is loaded from it)
    int32_t level = 0;
    int32_t upgrade = 0;   // id of the next level's row; 0 at the top level
    int32_t blood = 0;     // enemy strength in the sushi defence game

    static constexpr std::string_view kTypeName = "BuildingSData";
    static std::span<const CSV::Field<BuildingSData>> Fields();

    // The title in the current language (the English title when there is no translation).
    std::string translatedTitle() const;
    void translatedTitle(std::string text) { title = std::move(text); }
};
