#pragma once
// Ends the goal managers of a test: their bus subscriptions first, then the singletons themselves.
#include "game/goals/AchievementManager.h"
#include "game/goals/CollectionManager.h"
#include "game/goals/QuestManager.h"
#include "game/goals/TaskManager.h"

namespace goalstest {

inline void ResetGoalManagers() {
    if (AchievementManager::HasInstance()) AchievementManager::ResetForTests();
    if (TaskManager::HasInstance()) {
        TaskManager::Instance().Dispose();
        TaskManager::ResetForTests();
    }
    if (QuestManager::HasInstance()) {
        QuestManager::Instance().Dispose();
        QuestManager::ResetForTests();
    }
    if (CollectionManager::HasInstance()) {
        CollectionManager::Instance().Dispose();
        CollectionManager::ResetForTests();
    }
}

}  // namespace goalstest
