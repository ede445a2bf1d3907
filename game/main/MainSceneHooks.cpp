#include "game/main/MainSceneHooks.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace {

struct NamedHook {
    std::string name;
    MainSceneHooks::Hook hook;
};

std::vector<NamedHook>& Hooks() {
    static std::vector<NamedHook> hooks;
    return hooks;
}

}  // namespace

void MainSceneHooks::Add(Hook hook) {
    if (hook) Hooks().push_back({std::string(), std::move(hook)});
}

void MainSceneHooks::Add(const std::string& name, Hook hook) {
    if (!hook) return;
    for (auto& h : Hooks())
        if (!name.empty() && h.name == name) {
            h.hook = std::move(hook);
            return;
        }
    Hooks().push_back({name, std::move(hook)});
}

void MainSceneHooks::Run(eng::Node* sceneRoot) {
    if (!sceneRoot) {
        eng::Log::Error("MainSceneHooks", "no scene root to attach the features to");
        return;
    }
    // A hook may register another one; iterate by index over a stable count.
    const size_t count = Hooks().size();
    for (size_t i = 0; i < count && i < Hooks().size(); ++i) {
        Hook h = Hooks()[i].hook;
        h(sceneRoot);
    }
}

void MainSceneHooks::Clear() { Hooks().clear(); }

size_t MainSceneHooks::Count() { return Hooks().size(); }
