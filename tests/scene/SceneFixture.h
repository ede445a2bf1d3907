#pragma once
// The real main scene on the headless engine: real tables and pictures, a store that loses whatever was
// not flushed when the game is "killed", a fixed wall clock and seed, and pointer helpers that press, drag
// and release by node path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "game/board/BoardLinks.h"
#include "game/board/BuildingStackManager.h"
#include "game/board/CityManager.h"
#include "game/board/CityRecord.h"
#include "game/board/DragHandler.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeHouse.h"
#include "game/board/MergeManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameRestart.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/main/GameLifeCycle.h"
#include "game/main/MainScene.h"
#include "tests/support/GameGlobals.h"

namespace scenetest {

// Writes land in `live`; Flush makes them durable in `disk`; Kill drops everything not flushed.
class KillableStore final : public eng::IPrefStore {
public:
    std::optional<int32_t> GetInt(std::string_view k) const override { return live.GetInt(k); }
    std::optional<float> GetFloat(std::string_view k) const override { return live.GetFloat(k); }
    std::optional<std::string> GetString(std::string_view k) const override { return live.GetString(k); }
    std::optional<eng::PrefValue> Get(std::string_view k) const override { return live.Get(k); }
    void SetInt(std::string_view k, int32_t v) override { live.SetInt(k, v); }
    void SetFloat(std::string_view k, float v) override { live.SetFloat(k, v); }
    void SetString(std::string_view k, std::string_view v) override { live.SetString(k, v); }
    bool HasKey(std::string_view k) const override { return live.HasKey(k); }
    void DeleteKey(std::string_view k) override { live.DeleteKey(k); }
    void DeleteAll() override { live.DeleteAll(); }
    bool Flush() override {
        Copy(live, disk);
        ++flushes;
        return true;
    }
    std::vector<eng::PrefEntry> Entries() const override { return live.Entries(); }
    void Kill() { Copy(disk, live); }

    eng::MemoryPrefStore live, disk;
    int flushes = 0;

private:
    static void Copy(const eng::MemoryPrefStore& from, eng::MemoryPrefStore& to) {
        to.DeleteAll();
        for (const auto& e : from.Entries()) {
            if (auto* i = std::get_if<int32_t>(&e.value)) to.SetInt(e.key, *i);
            else if (auto* f = std::get_if<float>(&e.value)) to.SetFloat(e.key, *f);
            else to.SetString(e.key, std::get<std::string>(e.value));
        }
    }
};

class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        PersistenDataHelper::SetStore(&store);
        eng::WallClock::Set(1'800'000'000'000);
        BoardLinks::Reset();
        StoreFirstRunSeen();
        // A test before this one may have pointed the table lookups at a registry of its own (and left
        // them pointing at nothing); the game's scene reads the game's tables.
        StaticDataManager::SetMain(&KelpStaticDataManager::Instance());
        BuildingStackManager::Instance().SHBuildingStack.clear();
        BuildingStackManager::Instance().GZBuildingStack.clear();
    }

    void TearDown() override {
        StopGame();
        fmtest::ResetGameGlobals();
    }

    // A player past the first run, unless a test asks otherwise: consent given, the tutorial over (it
    // masks the board while it runs), the one-off feature guides seen (a guide frames its button above
    // the board) and today's check-in reminder seen (it would cover the board a second after the start).
    static void StoreFirstRunSeen() {
        PersistenDataHelper::SetInt("GDPR_ACCEPTED", 1);
        PersistenDataHelper::SetInt("TutorialNewIndex", 10);
        for (int i = 0; i < 5; ++i) PersistenDataHelper::SetInt("Feature_Guide_" + std::to_string(i), 1);
        PersistenDataHelper::SetString("DAILY_CHECK_DATE", TimeUtils::DateText(TimeUtils::GetTimeStamp()));
    }

    // Builds the main scene and runs until the launch screen has filled its bar and let go of the input.
    void StartGame() {
        eng::Time::Reset();
        eng::EngineConfig cfg;
        cfg.seed = 7;
        engine = std::make_unique<eng::Engine>(cfg);
        eng::Random::InitState(7);
        MainScene::Register(*engine);
        ASSERT_TRUE(engine->LoadScene(MainScene::kSceneName));
        Frames(3);
        for (int i = 0; i < 60 * 8 && Find("/Canvas/LaunchPage/Panel")->activeSelf(); ++i) Frames(1);
        ASSERT_FALSE(Find("/Canvas/LaunchPage/Panel")->activeSelf());
    }

    // Ends the run the way a phone kills a game: no quit hook, nothing more reaches the disk.
    void StopGame() {
        engine.reset();
        // What a new process starts without: the managers that outlive the scene read the store again.
        GameRestart::RunResets();
        if (CityManager::HasInstance()) {
            CityManager::Instance().Dispose();
            CityManager::ResetForTests();
        }
        DragHandler::itemBeingDragged.Reset();
        DragHandler::startParent.Reset();
    }
    void KillAndRestart() {
        StopGame();
        store.Kill();
        StartGame();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kDt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    eng::Node* Find(const std::string& path) const { return engine->Find(path); }
    ItemSlot* Slot(int i) const { return MergeManager::instance->GetSlot(i); }
    MergeHouse* HouseAt(int i) const { return Slot(i) ? Slot(i)->item() : nullptr; }
    City& CityNow() const { return CityManager::Instance().currentCity(); }

    eng::Vec2 Centre(const std::string& path) const {
        eng::Node* n = Find(path);
        EXPECT_NE(n, nullptr) << path;
        if (!n) return {};
        const eng::Rect r = n->ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void Push(eng::PlatformEvent::Type t, eng::Vec2 p) {
        eng::PlatformEvent e;
        e.type = t;
        e.position = p;
        engine->PushEvent(e);
        Frames(1);
    }
    // Press on one node, move in steps to another, release; then let every flight land.
    void Drag(const std::string& from, const std::string& to, bool settle = true) {
        const eng::Vec2 a = Centre(from), b = Centre(to);
        Push(eng::PlatformEvent::Type::PointerDown, a);
        for (int i = 1; i <= 6; ++i) Push(eng::PlatformEvent::Type::PointerMove, a + (b - a) * (static_cast<float>(i) / 6));
        Push(eng::PlatformEvent::Type::PointerUp, b);
        if (settle) Seconds(0.5f);
    }
    void Tap(const std::string& path) {
        const eng::Vec2 p = Centre(path);
        Push(eng::PlatformEvent::Type::PointerDown, p);
        Push(eng::PlatformEvent::Type::PointerUp, p);
        Frames(2);
    }

    // A board stored before the run starts.
    void StoreBoard(const std::vector<std::pair<int, Building>>& houses, int level = 1) {
        City city = CityManager::Instance().GetNewCity("Shanghai");
        city.buildings = {};
        city.level = level;
        for (const auto& [i, b] : houses) city.buildings[static_cast<size_t>(i)] = std::make_shared<Building>(b);
        CityManager::Instance().Dispose();
        CityManager::ResetForTests();
        PersistenDataHelper::SetString(CityManager::CityDataKey("Shanghai"), CityRecord::ToJson(city));
        PersistenDataHelper::SetString("CURRENT_CITY", "Shanghai");
    }

    static std::string SlotPath(int i) { return "/Canvas/Board/Slot" + std::to_string(i); }

    KillableStore store;
    std::unique_ptr<eng::Engine> engine;
};

}  // namespace scenetest
