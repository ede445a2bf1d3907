#include "game/main/GameInit.h"

#include "engine/base/Log.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/goals/GoalsFeature.h"
#include "game/services/backend/NetworkData.h"
#include "game/economy/NewBuffManager.h"

void GameInit::Start() {
    // Input is single-pointer in this engine, so one finger drags at a time.
    if (auto err = KelpStaticDataManager::Load()) {
        loadError = *err;
        eng::Log::Error("GameInit", "data tables failed to load: " + *err);
    } else {
        loadError.clear();
        // The permanent buffs live in memory only: every start (a restart in the same process too) begins
        // without any, and the collections grant those of their complete groups again.
        NewBuffManager::Instance().Clear();
        // The daily tasks, then the quests and collections.
        GoalsFeature::StartManagers();
    }
    // The permanent buffs, then the backend identity holder last.
    NewBuffManager::Instance();
    NetworkData::Instance().Init();
}

void InstanceManage::Start() { coroutineRunner = runner ? runner : this; }

void InstanceManage::OnDestroy() {
    if (coroutineRunner == runner || coroutineRunner == this) coroutineRunner = nullptr;
}
