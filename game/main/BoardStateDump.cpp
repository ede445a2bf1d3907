#include "game/main/BoardStateDump.h"

#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/CityRecord.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeHouse.h"
#include "game/board/MergeManager.h"
#include "game/economy/EconomyStateDump.h"

namespace {

// Shown layers that cover the screen and take the input, by path: the launch screen's panel while it shows,
// and every shown input layer of a canvas of its own (the test ad's "/TestAdCanvas/TestAd").
nlohmann::ordered_json Overlays() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    eng::Engine* e = eng::Engine::Current();
    if (e == nullptr) return list;
    if (eng::Node* launch = e->Find("/Canvas/LaunchPage/Panel"); launch && launch->activeInHierarchy())
        list.push_back("/Canvas/LaunchPage/Panel");
    auto scan = [&](eng::Scene& scene) {
        for (auto& root : scene.roots) {
            if (root->destroyed() || !root->activeSelf() || root->name == "Canvas" || root->name == "DialogCanvas") continue;
            if (root->GetComponent<eng::Canvas>() == nullptr) continue;
            for (auto& child : root->children())
                if (child->activeSelf() && !child->destroyed() && child->raycastTarget)
                    list.push_back("/" + root->name + "/" + child->name);
        }
    };
    scan(e->mainScene());
    for (auto& s : e->additiveScenes()) scan(*s);
    scan(e->persistentScene());
    return list;
}

}  // namespace

void BoardStateDump::Fill(nlohmann::ordered_json& state) {
    CityManager& cm = CityManager::Instance();
    state["city"] = cm.currentCityName();
    state["cityRecord"] = nlohmann::ordered_json::parse(CityRecord::ToJson(cm.currentCity()), nullptr, false);
    state["coins"] = BoardLinks::Coins();
    state["level"] = cm.currentCity().level;
    state["gridLevel"] = BoardLinks::GetGridLevel();
    state["exp"] = cm.GetExp();
    state["chestInterval"] = cm.ChestInterval();
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    if (MergeManager* mm = MergeManager::instance) {
        state["swapingOrMoving"] = mm->IsHouseSwapingOrMoving();
        for (auto& h : mm->itemSlots) {
            ItemSlot* s = h.Get();
            if (!s) continue;
            nlohmann::ordered_json j;
            j["index"] = s->index;
            j["levelToUnlock"] = s->levelToUnlock;
            j["enabled"] = s->IsEnable();
            j["AD"] = s->isADGrid;
            j["moving"] = s->IsMoving();
            if (MergeHouse* house = s->item()) {
                j["house"] = {{"id", house->id()},
                              {"level", house->buildingLevel()},
                              {"unpacked", house->isUnpacked},
                              {"type", static_cast<int>(house->chestType())}};
            } else {
                j["house"] = nullptr;
            }
            slots.push_back(std::move(j));
        }
    }
    state["slots"] = std::move(slots);
    nlohmann::ordered_json dialogs = nlohmann::ordered_json::array();
    if (eng::Engine* e = eng::Engine::Current())
        if (eng::Node* dc = e->Find("/DialogCanvas"))
            for (auto& c : dc->children())
                if (c->activeSelf() && !c->destroyed()) dialogs.push_back(c->name);
    state["dialogs"] = std::move(dialogs);
    state["overlays"] = Overlays();
}

void BoardStateDump::AttachTo(eng::ScriptRunner& runner) {
    runner.AddStateProvider([](nlohmann::ordered_json& state) { Fill(state); });
    runner.AddStateProvider([](nlohmann::ordered_json& state) { EconomyStateDump::Fill(state); });
}

void BoardStateDump::Register() {
    eng::ScriptExtensions::Add("board state", [](eng::ScriptRunner& runner, eng::Engine&) { AttachTo(runner); });
}
