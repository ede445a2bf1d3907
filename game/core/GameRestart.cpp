#include "game/core/GameRestart.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace GameRestart {
namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void AddReset(const std::string& name, std::function<void()> reset) {
    for (Entry& e : Entries()) {
        if (e.name == name) {
            e.reset = std::move(reset);
            return;
        }
    }
    Entries().push_back({name, std::move(reset)});
}

void RunResets() {
    const std::vector<Entry> copy = Entries();
    for (const Entry& e : copy) {
        if (!e.reset) continue;
        e.reset();
        eng::Log::Info("Restart", "reset " + e.name);
    }
}

}  // namespace GameRestart
