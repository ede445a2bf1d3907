#include "game/goals/TutorialStateDump.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/scene/Node.h"
#include "game/core/PersistenDataHelper.h"
#include "game/goals/FeatureGuideManager.h"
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
    if (FeatureGuideManager* g = FeatureGuideManager::instance)
        t["guide"] = g->showing() ? nlohmann::ordered_json(g->current()) : nlohmann::ordered_json(nullptr);
    state["tutorial"] = std::move(t);
}

namespace {
bool ParseIndex(const std::vector<std::string>& args, int32_t& out, std::string& error) {
    if (args.size() != 1) {
        error = "guide takes one number: guide N";
        return false;
    }
    try {
        size_t used = 0;
        const long v = std::stol(args[0], &used);
        if (used != args[0].size() || v < 0 || v > 1000) throw std::invalid_argument("range");
        out = static_cast<int32_t>(v);
        return true;
    } catch (const std::exception&) {
        error = "guide: not a guide number: " + args[0];
        return false;
    }
}
}  // namespace

void TutorialStateDump::AttachTo(eng::ScriptRunner& runner) {
    runner.AddStateProvider(&TutorialStateDump::Fill);
    eng::ScriptRunner::CustomCommand guide;
    guide.check = [](const std::vector<std::string>& args, std::string& error) {
        int32_t i = 0;
        return ParseIndex(args, i, error);
    };
    guide.run = [](const std::vector<std::string>& args, std::string& error) {
        int32_t i = 0;
        if (!ParseIndex(args, i, error)) return false;
        FeatureGuideManager* g = FeatureGuideManager::instance;
        if (!g) {
            error = "guide: no feature guides in this scene";
            return false;
        }
        g->ShowFeatureGuide(i);  // an index past the list is ignored (logged)
        return true;
    };
    runner.AddCommand("guide", std::move(guide));
}
