#pragma once
// A scene: an ordered list of root nodes. The engine holds the main scene, an optional additive scene
// and the persistent scene of nodes that survive scene changes.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

class Scene {
public:
    explicit Scene(std::string n) : name(std::move(n)) {}
    std::string name;
    std::vector<std::unique_ptr<Node>> roots;
    bool loaded = true;
};

}  // namespace eng
