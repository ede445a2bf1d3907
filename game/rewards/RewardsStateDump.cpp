#include "game/rewards/RewardsStateDump.h"

#include "engine/automation/ScriptRunner.h"
#include "game/board/BuildingStackManager.h"
#include "game/board/CityManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/rewards/CommonRewardDialog.h"
#include "game/rewards/GiftUI.h"
#include "game/rewards/RewardsScript.h"
#include "game/rewards/TurntableManager.h"
#include "game/rewards/TvAd.h"

void RewardsStateDump::Fill(nlohmann::ordered_json& state) {
    nlohmann::ordered_json r = nlohmann::ordered_json::object();
    if (TurntableManager* t = TurntableManager::instance) {
        nlohmann::ordered_json tt;
        tt["NextFreeTime"] = PersistenDataHelper::Store().GetString(TurntableManager::kNextFreeTimeKey).value_or("");
        tt["canTurn"] = t->canTurn;
        tt["turnCount"] = t->turnCount;
        tt["lastSector"] = t->rewardIndex;
        tt["shown"] = t->IsShown();
        r["turntable"] = std::move(tt);
    }
    if (CityManager::HasInstance()) r["pendingStack"] = BuildingStackManager::Instance().GetStack();
    if (GiftUI* g = GiftUI::instance) {
        static constexpr const char* kNames[] = {"coin", "speedUp", "mystery"};
        const int32_t t = g->FloatingType();
        r["floatingGift"] = t >= 0 ? nlohmann::ordered_json(kNames[t]) : nlohmann::ordered_json(nullptr);
    }
    int32_t id = 0;
    float count = 0;
    if (CommonRewardDialog::Open(id, count)) r["openReward"] = {{"id", id}, {"count", count}};
    else r["openReward"] = nullptr;
    if (TvAd* tv = TvAd::instance; tv && CityManager::HasInstance()) {
        r["tv"] = {{"shown", tv->Shown()}, {"adCount", tv->adCount()}, {"bubble", tv->BubbleShown()}};
    }
    state["rewards"] = std::move(r);
}

void RewardsStateDump::AttachTo(eng::ScriptRunner& runner) {
    runner.AddStateProvider([](nlohmann::ordered_json& state) { Fill(state); });
    RewardsScript::Attach(runner);
}
