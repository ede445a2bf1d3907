#include "game/board/BoardScript.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "game/board/Building.h"
#include "game/board/CityManager.h"
#include "game/board/HouseSpawner.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataManager.h"

namespace BoardScript {
namespace {

constexpr const char* kChestWords = "normal|mystery|free|postcard|goldenEgg";

bool ParseId(const std::string& s, int32_t& id) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), id);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && id > 0;
}

// The cities the building table has rows for.
bool KnownCity(const std::string& name) {
    const StaticDataManager* data = StaticDataManager::Main();
    const DataDict<BuildingSData>* rows = data ? data->getDict<BuildingSData>() : nullptr;
    if (rows == nullptr) return false;
    for (const BuildingSData* row : *rows)
        if (row->group == name) return true;
    return false;
}

bool CheckSpawn(const std::vector<std::string>& a, std::string& error) {
    int32_t id = 0;
    if (a.empty() || a.size() > 2 || !ParseId(a[0], id)) {
        error = std::string("spawn needs a building id and optionally ") + kChestWords;
        return false;
    }
    if (FindBuildingRow(id) == nullptr) {
        error = "spawn: no building with id " + a[0];
        return false;
    }
    if (a.size() == 2 && !ParseChestType(a[1])) {
        error = "spawn: unknown chest type \"" + a[1] + "\" (" + kChestWords + ")";
        return false;
    }
    return true;
}

bool RunSpawn(const std::vector<std::string>& a, std::string& error) {
    HouseSpawner* spawner = HouseSpawner::instance;
    if (spawner == nullptr) {
        error = "spawn: this scene has no spawner";
        return false;
    }
    int32_t id = 0;
    ParseId(a[0], id);
    const ChestType type = a.size() == 2 ? *ParseChestType(a[1]) : ChestType::normal;
    if (!spawner->SpawnNewHouseDirect(id, type, StatisticSource::DEFAULT, SpawnSource::Time)) {
        error = "spawn: nothing placed (the board is full)";
        return false;
    }
    return true;
}

bool CheckCity(const std::vector<std::string>& a, std::string& error) {
    if (a.size() != 1) {
        error = "city needs one city name";
        return false;
    }
    if (!KnownCity(a[0])) {
        error = "city: unknown city \"" + a[0] + "\"";
        return false;
    }
    return true;
}

BoardScript::CitySwitch& Switch() {
    static BoardScript::CitySwitch s;
    return s;
}

bool RunCity(const std::vector<std::string>& a, std::string& error) {
    if (const BoardScript::CitySwitch& s = Switch()) return s(a[0], error);
    CityManager::Instance().ChangeCity(a[0]);
    return true;
}

}  // namespace

std::optional<ChestType> ParseChestType(std::string_view word) {
    if (word == "normal") return ChestType::normal;
    if (word == "mystery") return ChestType::mystery;
    if (word == "free") return ChestType::free;
    if (word == "postcard") return ChestType::postcard;
    if (word == "goldenEgg") return ChestType::goldenEgg;
    return std::nullopt;
}

void SetCitySwitch(CitySwitch cityswitch) { Switch() = std::move(cityswitch); }

void Register() {
    eng::ScriptExtensions::Add("board", [](eng::ScriptRunner& runner, eng::Engine&) {
        runner.AddCommand("spawn", {&CheckSpawn, &RunSpawn});
        runner.AddCommand("city", {&CheckCity, &RunCity});
    });
}

}  // namespace BoardScript
