#include "game/main/CoreEntry.h"

#include "game/core/CountDownTimer.h"
#include "game/core/GameRestart.h"
#include "game/core/PrefScript.h"

void RegisterCoreFeature() {
    PrefScript::Register();
    // A new start reads the stored timers back, as a new process would.
    GameRestart::AddReset("count-down timers", [] { CountDownTimerManager::Release(); });
}
