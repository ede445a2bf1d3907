#pragma once
// Node templates by name: a builder fills a fresh root node (named after the template) with children
// and components. Dialogs are made from the template named after their type.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class Node;
class Engine;

class Templates {
public:
    using Builder = std::function<void(Node& root)>;

    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;
    void Clear() { builders_.clear(); }
    // Builds the template under parent (null: a root of the main scene). All Awake hooks of the copy
    // run before any OnEnable of it. Unknown name: logs and returns null.
    Node* Instantiate(Engine& engine, std::string_view name, Node* parent) const;

private:
    std::unordered_map<std::string, Builder> builders_;
};

}  // namespace eng
