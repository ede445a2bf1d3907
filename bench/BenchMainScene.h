#pragma once
// The real main scene for a benchmark: a memory store, a fixed wall clock, consent given, an optional stored
// Shanghai record written before the start, and the launch screen already behind. It starts and ends as a
// new process would: the managers that outlive a scene are reset, so each benchmark reads its own store
// whatever ran before it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "game/board/CityManager.h"
#include "game/board/CityRecord.h"
#include "game/core/EventManager.h"
#include "game/core/GameRestart.h"
#include "game/core/PersistenDataHelper.h"
#include "game/main/MainScene.h"

class BenchMainScene {
public:
    struct Options {
        std::optional<uint64_t> seed;     // the game's random source, when the benchmark wants it fixed
        std::function<void(City&)> city;  // fills the stored Shanghai record before the start
        bool guidesSeen;                  // the one-off feature guides stored as seen (false when left out)
    };

    explicit BenchMainScene(const Options& options = {}) {
        eng::Log::SetStderrEnabled(false);
        ResetProcessState();
        PersistenDataHelper::SetStore(&store_);
        eng::WallClock::Set(1'800'000'000'000);
        PersistenDataHelper::SetInt("GDPR_ACCEPTED", 1);
        if (options.guidesSeen)
            for (int i = 0; i < 5; ++i) PersistenDataHelper::SetInt("Feature_Guide_" + std::to_string(i), 1);
        if (options.city) {
            City city = CityManager::Instance().GetNewCity("Shanghai");
            options.city(city);
            CityManager::Instance().Dispose();
            CityManager::ResetForTests();
            PersistenDataHelper::SetString(CityManager::CityDataKey("Shanghai"), CityRecord::ToJson(city));
        }
        eng::Time::Reset();
        engine_ = std::make_unique<eng::Engine>();
        if (options.seed) eng::Random::InitState(*options.seed);
        MainScene::Register(*engine_);
        engine_->LoadScene(MainScene::kSceneName);
        for (int i = 0; i < 60 * 8; ++i) Frame();  // past the launch screen
    }
    ~BenchMainScene() {
        engine_.reset();
        ResetProcessState();
        PersistenDataHelper::SetStore(nullptr);
    }
    BenchMainScene(const BenchMainScene&) = delete;
    BenchMainScene& operator=(const BenchMainScene&) = delete;

    eng::Engine& engine() { return *engine_; }
    void Frame() { engine_->Step(1.0f / 60); }

private:
    static void ResetProcessState() {
        GameRestart::RunResets();
        if (CityManager::HasInstance()) {
            CityManager::Instance().Dispose();
            CityManager::ResetForTests();
        }
        EventManager::Instance().Dispose();
    }

    eng::MemoryPrefStore store_;
    std::unique_ptr<eng::Engine> engine_;
};
