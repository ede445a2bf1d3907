#pragma once
// A component of a node found by its path below a screen's root; null when either is missing.
//   eng::Text* t = rewardsui::Find<eng::Text>(root, "Panel/Title");
#include <string_view>

#include "engine/scene/Node.h"

namespace rewardsui {

template <class T>
T* Find(eng::Node* root, std::string_view path) {
    eng::Node* n = root ? root->Find(path) : nullptr;
    return n ? n->GetComponent<T>() : nullptr;
}

}  // namespace rewardsui
