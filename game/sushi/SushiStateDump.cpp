#include "game/sushi/SushiStateDump.h"

#include <cmath>

#include "game/services/ABTestHelper.h"
#include "game/shell/RouterManager.h"
#include "game/sushi/EnterGuardUnlockManager.h"
#include "game/sushi/GSDataManager.h"
#include "game/sushi/GuardGameOverDialog.h"
#include "game/sushi/GuardSushi.h"
#include "game/sushi/GuardSushiPrefs.h"
#include "game/sushi/GuardSushiSpinWheelDialog.h"

void SushiStateDump::Fill(nlohmann::ordered_json& state) {
    nlohmann::ordered_json sushi;
    nlohmann::ordered_json entry;
    entry["switch"] = ABTestAutoHelper::Instance().GetDIV_GUARD_SUSHI_2();
    entry["unlocked"] = EnterGuardUnlockManager::IsUnlockedNow();
    entry["coolDownLeft"] = std::ceil(EnterGuardUnlockManager::CoolDownLeft());
    entry["inGame"] = RouterManager::InMiniGame();
    entry["sushiLevel"] = GuardSushiPrefs::SushiLevel();
    entry["sushiCity"] = GuardSushiPrefs::SushiCity();
    sushi["entry"] = entry;

    if (GuardSushi* round = GuardSushi::instance) {
        nlohmann::ordered_json r;
        r["phase"] = std::string(GuardSushi::PhaseName(round->phase()));
        r["paused"] = round->paused();
        if (GSDataManager* data = GSDataManager::instance) {
            r["clock"] = data->duration();
            r["killCount"] = data->killCount();
            r["slipCount"] = data->slipCount();
            r["gainBuffCount"] = data->gainBuffCount();
            r["isGameOver"] = data->isGameOver();
            r["level"] = data->sushiLevel;
            r["city"] = data->sushiCity;
        }
        nlohmann::ordered_json lane = nlohmann::ordered_json::array();
        for (const GuardSushi::Sushi& s : round->sushi())
            if (s.alive) lane.push_back({{"y", std::lround(s.y)}, {"level", s.level}, {"hp", s.hp}});
        r["sushi"] = lane;
        nlohmann::ordered_json chefs = nlohmann::ordered_json::array();
        for (size_t i = 0; i < round->spots().size(); ++i)
            if (round->spots()[i].taken) chefs.push_back(static_cast<int>(i));
        r["chefs"] = chefs;
        r["sticks"] = round->sticksInFlight();
        r["boostShown"] = round->boostShown();
        r["boostLeft"] = round->boostLeft();
        sushi["round"] = r;
    }
    if (GuardGameOverDialog* result = GuardGameOverDialog::instance; result && result->IsShown())
        sushi["result"] = {{"row", result->rewardRow}, {"type", result->rewardType}, {"count", result->rewardCount}};
    if (GuardSushiSpinWheelDialog* wheel = GuardSushiSpinWheelDialog::instance; wheel && wheel->IsShown())
        sushi["wheel"] = {{"rows", wheel->wrapSpinWheelDatas.size()}, {"spinning", wheel->spinning},
                          {"selectItemID", wheel->selectItemID}};
    state["sushi"] = sushi;
}
