#include "engine/scene/Templates.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace eng {

void Templates::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool Templates::Has(std::string_view name) const { return builders_.find(std::string(name)) != builders_.end(); }

Node* Templates::Instantiate(Engine& engine, std::string_view name, Node* parent) const {
    auto it = builders_.find(std::string(name));
    if (it == builders_.end()) {
        Log::Error("Templates", "no template named \"" + std::string(name) + "\"");
        return nullptr;
    }
    if (parent && parent->destroyed()) {
        Log::Error("Templates", "cannot build \"" + std::string(name) + "\" under a destroyed node");
        return nullptr;
    }
    engine.BeginBuild();
    Node* root = engine.CreateNode(it->first, parent);
    // Copy the builder: it may register templates while it runs.
    Builder b = it->second;
    b(*root);
    engine.EndBuild();
    return root->destroyed() ? nullptr : root;
}

}  // namespace eng
