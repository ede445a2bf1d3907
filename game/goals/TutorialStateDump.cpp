#include "game/goals/TutorialStateDump.h"

#include "engine/automation/ScriptRunner.h"
#include "engine/scene/Node.h"
#include "game/core/PersistenDataHelper.h"
#include "game/goals/TutorialNewManager.h"

void TutorialStateDump::Fill(nlohmann::ordered_json& state) {
    nlohmann::ordered_json t;
    eng::IPrefStore& store = PersistenDataHelper::Store();
    auto stored = [&store](const char* key) -> nlohmann::ordered_json {
        if (!store.HasKey(key)) return nullptr;
        if (auto v = store.GetInt(key)) return *v;
        if (auto s = store.GetString(key)) return *s;
        return nullptr;
    };
    t["ShouldMergeTutorial"] = stored(TutorialNewManager::kShouldMergeKey);
    t["TutorialNewIndex"] = stored(TutorialNewManager::kIndexKey);
    if (TutorialNewManager* m = TutorialNewManager::instance) {
        t["index"] = m->index;
        t["isInTutorial"] = m->isInTutorial;
        t["finished"] = m->finished();
        t["showing"] = m->stepShowing();
        t["steppedAside"] = m->steppedAside();
        if (m->index >= 0 && m->index < static_cast<int32_t>(m->tutorialDatas.size()))
            t["type"] = m->tutorialDatas[static_cast<size_t>(m->index)].type;
        else
            t["type"] = nullptr;
        nlohmann::ordered_json lifted = nlohmann::ordered_json::array();
        for (const TutorialLift::Entry& e : m->lifted().entries()) {
            eng::Node* n = e.node.Get();
            lifted.push_back({{"path", n ? n->Path() : std::string()}, {"home", e.homePath}});
        }
        eng::Node* target = m->currentTarget();
        t["target"] = target ? nlohmann::ordered_json(target->Path()) : nlohmann::ordered_json(nullptr);
        t["targetHome"] = m->lifted().empty() ? nlohmann::ordered_json(nullptr)
                                               : nlohmann::ordered_json(m->lifted().entries().front().homePath);
        t["lifted"] = std::move(lifted);
    } else {
        t["index"] = nullptr;
        t["isInTutorial"] = false;
    }
    state["tutorial"] = std::move(t);
}

void TutorialStateDump::AttachTo(eng::ScriptRunner& runner) { runner.AddStateProvider(&TutorialStateDump::Fill); }
