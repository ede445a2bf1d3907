#pragma once
// The one reset of the game's process-wide state that test fixtures share: what a test may have changed
// of it goes back to what a fresh process has (no city manager, no subscribers on the bus, the board's
// default answers, the system clock, no preference store or table registry, the log on standard error).
// A fixture calls it last in its TearDown, after resetting what is its own.
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/StaticDataManager.h"

namespace fmtest {

inline void ResetGameGlobals() {
    if (CityManager::HasInstance()) {
        CityManager::Instance().Dispose();
        CityManager::ResetForTests();
    }
    BoardLinks::Reset();
    EventManager::Instance().Dispose();
    eng::WallClock::UseSystemClock();
    PersistenDataHelper::SetStore(nullptr);
    StaticDataManager::SetMain(nullptr);
    StaticDataManager::SetTextLoader(nullptr);
    eng::Log::SetStderrEnabled(true);
}

}  // namespace fmtest
