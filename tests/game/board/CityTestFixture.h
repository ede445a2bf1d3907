#pragma once
// Shared set-up for the city tests: a building table of two cities with 40 levels each (ids 10000 + L for
// "Shanghai", 20000 + L for "Guangzhou"), a fresh in-memory store that counts flushes, a fixed wall clock,
// a captured log, and a fresh CityManager per test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataManager.h"
#include "tests/support/GameGlobals.h"

namespace citytest {

inline std::string BuildingCsv() {
    std::string csv = "id,title,group,icon,coldIcon,level,upgrade,blood\n"
                      "int,string,string,string,string,int,int,int\n"
                      "key,name,city,icon,dim icon,level,next id,strength\n";
    const struct {
        const char* city;
        int prefix;
    } cities[] = {{"Shanghai", 10000}, {"Guangzhou", 20000}};
    for (const auto& c : cities) {
        for (int level = 1; level <= 40; ++level) {
            const int id = c.prefix + level;
            const int next = level < 40 ? id + 1 : 0;
            csv += std::to_string(id) + ",Fish " + std::to_string(level) + "," + c.city + "," + std::to_string(id) +
                   ",c" + std::to_string(id) + "," + std::to_string(level) + "," + std::to_string(next) + "," +
                   std::to_string(level * 10) + "\n";
        }
    }
    return csv;
}

class BuildingOnlyTables : public StaticDataManager {
public:
    BuildingOnlyTables() : StaticDataManager(DeferInit{}) {
        Init();
        LoadCSV<BuildingSData>("building");
    }
};

// Counts flushes so a test can tell that a save reached the disk; `durable` is what a crash would
// leave (the values as of the last successful flush); `failFlushes` makes every flush fail.
class CountingStore final : public eng::IPrefStore {
public:
    std::optional<int32_t> GetInt(std::string_view k) const override { return mem.GetInt(k); }
    std::optional<float> GetFloat(std::string_view k) const override { return mem.GetFloat(k); }
    std::optional<std::string> GetString(std::string_view k) const override { return mem.GetString(k); }
    void SetInt(std::string_view k, int32_t v) override { mem.SetInt(k, v); }
    void SetFloat(std::string_view k, float v) override { mem.SetFloat(k, v); }
    void SetString(std::string_view k, std::string_view v) override { mem.SetString(k, v); }
    bool HasKey(std::string_view k) const override { return mem.HasKey(k); }
    void DeleteKey(std::string_view k) override { mem.DeleteKey(k); }
    void DeleteAll() override { mem.DeleteAll(); }
    bool Flush() override {
        if (failFlushes) return false;
        ++flushes;
        durable = mem;
        return true;
    }
    std::vector<eng::PrefEntry> Entries() const override { return mem.Entries(); }
    std::optional<eng::PrefValue> Get(std::string_view k) const override { return mem.Get(k); }

    eng::MemoryPrefStore mem;
    eng::MemoryPrefStore durable;
    int flushes = 0;
    bool failFlushes = false;
};

class CityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        StaticDataManager::SetTextLoader([](std::string_view path) -> std::optional<std::string> {
            if (path == "CSV/building") return BuildingCsv();
            return std::nullopt;
        });
        tables = std::make_unique<BuildingOnlyTables>();
        StaticDataManager::SetMain(tables.get());
        PersistenDataHelper::SetStore(&store);
        eng::WallClock::Set(1'800'000'000'000);
        eng::Log::SetStderrEnabled(false);
        sink = eng::Log::AddSink([this](eng::LogLevel, std::string_view, std::string_view message) {
            logs.emplace_back(message);
        });
    }

    void TearDown() override {
        eng::Log::RemoveSink(sink);
        fmtest::ResetGameGlobals();
    }

    CityManager& Manager() { return CityManager::Instance(); }

    const BuildingSData* Row(int id) const { return tables->getDictData<BuildingSData>(id); }

    static BuildingPtr House(int id, bool unpacked = true, ChestType type = ChestType::normal) {
        return std::make_shared<Building>(id, unpacked, type);
    }

    int CountLogs(std::string_view part) const {
        int n = 0;
        for (const std::string& l : logs) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    CountingStore store;
    std::unique_ptr<BuildingOnlyTables> tables;
    std::vector<std::string> logs;
    int sink = 0;
};

}  // namespace citytest
