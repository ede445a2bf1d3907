#pragma once
// The buttons and labels a dialog template hands to the component that drives it: the template records
// each part as it builds it, so nothing is looked up by name afterwards.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"

class DialogParts : public eng::Component {
public:
    void Add(std::string_view name, eng::Node* part) { parts_.emplace_back(std::string(name), eng::Handle<eng::Node>(part)); }
    eng::Node* Part(std::string_view name) const {
        for (const auto& [n, h] : parts_)
            if (n == name) return h.Get();
        return nullptr;
    }
    template <typename T>
    T* Get(std::string_view name) const {
        eng::Node* n = Part(name);
        return n ? n->GetComponent<T>() : nullptr;
    }

private:
    std::vector<std::pair<std::string, eng::Handle<eng::Node>>> parts_;
};
