#pragma once
// Puts an object of the running scene (the two guide houses) under an id, so a tutorial step can find
// it. A later registration of the same id replaces the earlier one; destroying the object removes it.
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
}

class TutorialObj : public eng::Component {
public:
    std::string tutorialId;

    // Registers this object under the id.
    void SetId(std::string_view id);
    // The registered object's node, or null.
    static eng::Node* FindTutorialById(std::string_view id);
    static void ClearForTests() { dic.clear(); }

    void OnDestroy() override;

    static inline std::map<std::string, eng::Handle<TutorialObj>, std::less<>> dic;
};
