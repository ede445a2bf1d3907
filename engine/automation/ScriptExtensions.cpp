#include "engine/automation/ScriptExtensions.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct Entry {
    std::string name;
    ScriptExtensions::Attach attach;
};

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void ScriptExtensions::Add(const std::string& name, Attach attach) {
    std::lock_guard<std::mutex> lock(Lock());
    for (Entry& e : Entries()) {
        if (e.name == name) {
            e.attach = std::move(attach);
            return;
        }
    }
    Entries().push_back({name, std::move(attach)});
}

void ScriptExtensions::Remove(const std::string& name) {
    std::lock_guard<std::mutex> lock(Lock());
    std::erase_if(Entries(), [&](const Entry& e) { return e.name == name; });
}

bool ScriptExtensions::Has(const std::string& name) {
    std::lock_guard<std::mutex> lock(Lock());
    return std::any_of(Entries().begin(), Entries().end(), [&](const Entry& e) { return e.name == name; });
}

void ScriptExtensions::AttachAll(ScriptRunner& runner, Engine& engine) {
    std::vector<Entry> copy;
    {
        std::lock_guard<std::mutex> lock(Lock());
        copy = Entries();
    }
    for (Entry& e : copy)
        if (e.attach) e.attach(runner, engine);
}

}  // namespace eng
