#pragma once
// Shared set-up for the spawner and level scene tests: the shipped tables, a fresh store and city, a
// headless engine, and a fake board of 25 tanks (six usable at grid level 1, one more per level).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "game/board/BuildingStackManager.h"
#include "game/board/CityManager.h"
#include "game/board/HouseSpawnerBoard.h"
#include "game/board/HouseSpawnerLinks.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/services/ABTestHelper.h"
#include "tests/support/GameGlobals.h"

namespace spawnertest {

inline int32_t SlotLevel(int index) { return index < 6 ? 1 : index - 4; }

class FakeBoard final : public HouseSpawnerBoard {
public:
    int gridLevel = 1;
    std::set<int> inFlight;    // tanks something is moving into
    std::vector<int> views;    // tanks that got a house view, in order
    bool hint = false;
    std::vector<bool> shown = std::vector<bool>(25, false);
    std::vector<bool> ad = std::vector<bool>(25, false);

    bool Usable(int i) const { return SlotLevel(i) <= gridLevel; }
    int FreeSlotIndex() const override {
        for (int i = 0; i < 25; ++i)
            if (Usable(i) && !inFlight.count(i) && CityManager::Instance().currentCity().IsEmpty(i)) return i;
        return -1;
    }
    int32_t FreeSlotCount() const override {
        int32_t n = 0;
        for (int i = 0; i < 25; ++i) n += Usable(i) && CityManager::Instance().currentCity().IsEmpty(i) ? 1 : 0;
        return n;
    }
    bool CreateHouseView(int slot, const BuildingPtr&) override {
        views.push_back(slot);
        return true;
    }
    int ADSlotIndex() const override {
        for (int i = 0; i < 25; ++i)
            if (SlotLevel(i) == gridLevel + 1) return i;
        return -1;
    }
    void SetMoreSlotHint(bool on) override { hint = on; }
    int32_t ActiveSlotCount() const override {
        int32_t n = 0;
        for (int i = 0; i < 25; ++i) n += Usable(i) ? 1 : 0;
        return n;
    }
    int SlotCount() const override { return 25; }
    int32_t LevelToUnlock(int i) const override { return SlotLevel(i); }
    void SetSlotShown(int i, bool on) override { shown[static_cast<size_t>(i)] = on; }
    void SetADGridState(int i, bool on) override { ad[static_cast<size_t>(i)] = on; }
    eng::Node* GridNode() const override { return grid; }
    eng::Node* DragLayer() const override { return drag; }
    float CellHeight() const override { return 130; }

    eng::Node* grid = nullptr;
    eng::Node* drag = nullptr;
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        StaticDataManager::SetTextLoader([](std::string_view path) -> std::optional<std::string> {
            std::ifstream in(std::string(FINMERRY_ASSET_DIR) + "/" + std::string(path) + ".csv", std::ios::binary);
            if (!in) return std::nullopt;
            std::ostringstream s;
            s << in.rdbuf();
            return s.str();
        });
        tables = std::make_unique<KelpStaticDataManager>();
        StaticDataManager::SetMain(tables.get());
        PersistenDataHelper::SetStore(&store);
        eng::WallClock::Set(1'800'000'000'000);
        eng::Log::SetStderrEnabled(false);
        sink = eng::Log::AddSink([this](eng::LogLevel, std::string_view, std::string_view m) { logs.emplace_back(m); });
        HouseSpawnerLinks::Reset();
        HouseSpawnerLinks::Current().showNotice = [this](std::string_view content, std::string_view title) {
            notices.push_back(std::string(title) + "|" + std::string(content));
        };
        BuildingStackManager::Instance().SHBuildingStack.clear();
        BuildingStackManager::Instance().GZBuildingStack.clear();
        engine = std::make_unique<eng::Engine>();
        eng::Random::InitState(7);
        CityManager::Instance();
        board = std::make_shared<FakeBoard>();
    }
    void TearDown() override {
        engine.reset();
        HouseSpawnerLinks::Reset();
        ABTestHelper::Instance().Answers().ClearOverrides();
        eng::Log::RemoveSink(sink);
        fmtest::ResetGameGlobals();
    }

    City& city() { return CityManager::Instance().currentCity(); }
    // Fills every usable tank with an open house of level 1.
    void FillBoard() {
        for (int i = 0; i < 25; ++i)
            if (board->Usable(i)) city().buildings[static_cast<size_t>(i)] = std::make_shared<Building>(10001, true, ChestType::normal);
    }
    int CountLogs(std::string_view part) const {
        int n = 0;
        for (const std::string& l : logs) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Frames of 1/60 s until pred holds (at most limit); returns the frames run.
    template <class Pred>
    int RunUntil(Pred pred, int limit) {
        int frames = 0;
        while (frames < limit && !pred()) {
            engine->StepFixed(1);
            ++frames;
        }
        return frames;
    }

    eng::MemoryPrefStore store;
    std::unique_ptr<KelpStaticDataManager> tables;
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<FakeBoard> board;
    std::vector<std::string> logs;
    std::vector<std::string> notices;
    int sink = 0;
};

}  // namespace spawnertest
