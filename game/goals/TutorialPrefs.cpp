#include "game/goals/TutorialPrefs.h"

#include <optional>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "game/core/PersistenDataHelper.h"

namespace {

constexpr const char* kTag = "Tutorial";

std::set<std::string, std::less<>>& Logged() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

void LogOnce(std::string_view key, const std::string& what) {
    if (Logged().contains(key)) return;
    Logged().emplace(key);
    eng::Log::Warn(kTag, std::string(key) + ": " + what);
}

// The stored text of a value that is not an int, moved aside; nullopt when the key holds an int or
// nothing.
std::optional<int32_t> ReadInt(std::string_view key) {
    eng::IPrefStore& store = PersistenDataHelper::Store();
    if (!store.HasKey(key)) return std::nullopt;
    if (std::optional<int32_t> v = store.GetInt(key)) return v;
    PersistenDataHelper::KeepAside(key, "is not a number, read as its default");
    store.DeleteKey(key);
    return std::nullopt;
}

}  // namespace

bool TutorialPrefs::ReadShouldMerge(std::string_view key) {
    const std::optional<int32_t> v = ReadInt(key);
    if (!v) return false;
    if (*v != 0 && *v != 1) LogOnce(key, "stored " + std::to_string(*v) + ", read as not due");
    return *v == 1;
}

int32_t TutorialPrefs::ReadIndex(std::string_view key, int32_t last) {
    const std::optional<int32_t> v = ReadInt(key);
    if (!v) return -1;
    if (*v < -1) {
        LogOnce(key, "stored " + std::to_string(*v) + ", read as -1");
        return -1;
    }
    if (*v > last) {
        LogOnce(key, "stored " + std::to_string(*v) + ", read as done");
        return last;
    }
    return *v;
}

std::string TutorialPrefs::ReadDay(std::string_view key) {
    eng::IPrefStore& store = PersistenDataHelper::Store();
    if (!store.HasKey(key)) return {};
    std::optional<std::string> s = store.GetString(key);
    const bool shaped = s && s->size() == 10 && (*s)[4] == '-' && (*s)[7] == '-';
    if (!shaped) {
        LogOnce(key, "not a day, counted as another day");
        return {};
    }
    return *s;
}

bool TutorialPrefs::ReadShown(std::string_view key) {
    const std::optional<int32_t> v = ReadInt(key);
    return v && *v == 1;
}

void TutorialPrefs::ResetLogsForTests() { Logged().clear(); }
