#include "game/goals/TutorialObj.h"

#include "engine/scene/Node.h"

void TutorialObj::SetId(std::string_view id) {
    if (!tutorialId.empty() && tutorialId != id) {
        auto it = dic.find(tutorialId);
        if (it != dic.end() && it->second.Get() == this) dic.erase(it);
    }
    tutorialId = std::string(id);
    if (!tutorialId.empty()) dic[tutorialId] = eng::Handle<TutorialObj>(this);
}

eng::Node* TutorialObj::FindTutorialById(std::string_view id) {
    auto it = dic.find(id);
    if (it == dic.end()) return nullptr;
    TutorialObj* obj = it->second.Get();
    if (!obj || !obj->node() || obj->node()->destroyed()) {
        dic.erase(it);
        return nullptr;
    }
    return obj->node();
}

void TutorialObj::OnDestroy() {
    auto it = dic.find(tutorialId);
    if (it != dic.end() && (it->second.Get() == this || !it->second.Get())) dic.erase(it);
}
