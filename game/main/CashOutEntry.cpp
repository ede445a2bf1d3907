#include "game/main/CashOutEntry.h"

#include "game/economy/cashout/CashOutFeature.h"
#include "game/main/MainSceneHooks.h"

void RegisterCashOutFeature() { MainSceneHooks::Add(CashOutFeature::kHookName, &CashOutFeature::Attach); }
