#include "game/core/PersistenDataHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefStore.h"

namespace {
constexpr const char* kTag = "Prefs";

eng::IPrefStore* g_store = nullptr;
bool g_saveFailing = false;

struct FlushWriter {
    const void* owner;
    std::function<void()> write;
};
std::vector<FlushWriter>& Writers() {
    static std::vector<FlushWriter> writers;
    return writers;
}

struct KeyWatcher {
    std::string key;
    std::function<void()> changed;
};
std::vector<KeyWatcher>& Watchers() {
    static std::vector<KeyWatcher> watchers;
    return watchers;
}

void Changed(std::string_view key) {
    for (const KeyWatcher& w : Watchers())
        if (w.key == key) {
            const std::function<void()> changed = w.changed;  // the watcher may replace itself
            changed();
            return;
        }
}

eng::MemoryPrefStore& DefaultStore() {
    static eng::MemoryPrefStore store;
    return store;
}

std::string Describe(const eng::PrefValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) return "a text of " + std::to_string(x.size()) + " bytes";
            else if constexpr (std::is_same_v<T, float>) return "the float " + std::to_string(x);
            else return "the int " + std::to_string(x);
        },
        v);
}

std::optional<eng::PrefValue> Raw(std::string_view key) { return PersistenDataHelper::Store().Get(key); }

void Put(std::string_view key, const eng::PrefValue& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) PersistenDataHelper::Store().SetString(key, x);
            else if constexpr (std::is_same_v<T, float>) PersistenDataHelper::Store().SetFloat(key, x);
            else PersistenDataHelper::Store().SetInt(key, x);
        },
        v);
}

std::optional<int64_t> ParseWhole(std::string_view text) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return v;
}

template <typename T>
T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

std::string Range(auto lo, auto hi) { return "[" + std::to_string(lo) + ", " + std::to_string(hi) + "]"; }
}  // namespace

void PersistenDataHelper::SetStore(eng::IPrefStore* store) {
    g_store = store;
    g_saveFailing = false;
}

eng::IPrefStore& PersistenDataHelper::Store() { return g_store ? *g_store : DefaultStore(); }

// ---- checked reads -------------------------------------------------------------------------------

std::string PersistenDataHelper::UnreadableKey(std::string_view key) { return std::string(key) + "_UNREADABLE"; }

std::string PersistenDataHelper::KeptCopyKey(std::string_view key, int copy) {
    return copy <= 1 ? UnreadableKey(key) : UnreadableKey(key) + "_" + std::to_string(copy);
}

void PersistenDataHelper::KeepAside(std::string_view key, std::string_view why) {
    const std::optional<eng::PrefValue> v = Raw(key);
    if (!v) return;
    const std::string aside = UnreadableKey(key);
    // The same damage seen again (a repaired record not yet written back) is kept once.
    for (int copy = 1; copy <= kKeptCopies; ++copy) {
        if (Raw(KeptCopyKey(key, copy)) == v) {
            eng::Log::Warn(kTag, "stored \"" + std::string(key) + "\" (" + Describe(*v) + ") " + std::string(why) +
                                     "; already kept under " + KeptCopyKey(key, copy));
            return;
        }
    }
    // Newest first: the older copies move one place down and the oldest beyond the bound is dropped.
    for (int copy = kKeptCopies; copy > 1; --copy) {
        if (std::optional<eng::PrefValue> older = Raw(KeptCopyKey(key, copy - 1))) Put(KeptCopyKey(key, copy), *older);
    }
    Put(aside, *v);
    eng::Log::Warn(kTag, "stored \"" + std::string(key) + "\" (" + Describe(*v) + ") " + std::string(why) +
                             "; kept under " + aside);
}

int32_t PersistenDataHelper::ReadInt(std::string_view key, int32_t lo, int32_t hi, int32_t defaultValue) {
    const std::optional<eng::PrefValue> v = Raw(key);
    if (!v) {
        Store().SetInt(key, defaultValue);
        return defaultValue;
    }
    if (const int32_t* i = std::get_if<int32_t>(&*v)) {
        if (*i >= lo && *i <= hi) return *i;
        const int32_t clamped = Clamp(*i, lo, hi);
        KeepAside(key, "is outside " + Range(lo, hi) + ", clamped to " + std::to_string(clamped));
        Store().SetInt(key, clamped);
        return clamped;
    }
    KeepAside(key, "is not an int, using " + std::to_string(defaultValue));
    Store().SetInt(key, defaultValue);
    return defaultValue;
}

int64_t PersistenDataHelper::ReadInt64(std::string_view key, int64_t lo, int64_t hi, int64_t defaultValue) {
    const std::optional<eng::PrefValue> v = Raw(key);
    if (!v) {
        SetInt64(key, defaultValue);
        return defaultValue;
    }
    std::optional<int64_t> n;
    if (const std::string* s = std::get_if<std::string>(&*v)) n = ParseWhole(*s);
    else if (const int32_t* i = std::get_if<int32_t>(&*v)) n = *i;
    if (!n) {
        KeepAside(key, "is not a whole number, using " + std::to_string(defaultValue));
        SetInt64(key, defaultValue);
        return defaultValue;
    }
    if (*n >= lo && *n <= hi) return *n;
    const int64_t clamped = Clamp(*n, lo, hi);
    KeepAside(key, "is outside " + Range(lo, hi) + ", clamped to " + std::to_string(clamped));
    SetInt64(key, clamped);
    return clamped;
}

float PersistenDataHelper::ReadFloat(std::string_view key, float lo, float hi, float defaultValue) {
    const std::optional<eng::PrefValue> v = Raw(key);
    if (!v) {
        Store().SetFloat(key, defaultValue);
        return defaultValue;
    }
    std::optional<float> f;
    if (const float* x = std::get_if<float>(&*v)) f = *x;
    else if (const int32_t* i = std::get_if<int32_t>(&*v)) f = static_cast<float>(*i);
    if (!f || !std::isfinite(*f)) {
        KeepAside(key, "is not a finite number, using " + std::to_string(defaultValue));
        Store().SetFloat(key, defaultValue);
        return defaultValue;
    }
    if (*f >= lo && *f <= hi) return *f;
    const float clamped = Clamp(*f, lo, hi);
    KeepAside(key, "is outside " + Range(lo, hi) + ", clamped to " + std::to_string(clamped));
    Store().SetFloat(key, clamped);
    return clamped;
}

bool PersistenDataHelper::ReadBool(std::string_view key, bool defaultValue) {
    return ReadInt(key, 0, 1, defaultValue ? 1 : 0) == 1;
}

std::string PersistenDataHelper::ReadString(std::string_view key, std::string_view defaultValue) {
    const std::optional<eng::PrefValue> v = Raw(key);
    if (const std::string* text = v ? std::get_if<std::string>(&*v) : nullptr) return *text;
    if (v) KeepAside(key, "is not text, using \"" + std::string(defaultValue) + "\"");
    Store().SetString(key, defaultValue);
    return std::string(defaultValue);
}

std::optional<nlohmann::ordered_json> PersistenDataHelper::ReadJson(
    std::string_view key, const std::function<bool(const nlohmann::ordered_json&)>& accept) {
    const std::optional<eng::PrefValue> v = Raw(key);
    if (!v) return std::nullopt;
    const std::string* text = std::get_if<std::string>(&*v);
    if (text && text->empty()) return std::nullopt;
    std::optional<nlohmann::ordered_json> doc;
    const char* why = "is not text";
    if (text) {
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (parsed.is_discarded()) why = "does not parse as JSON";
        else if (accept && !accept(parsed)) why = "is not the record it should be";
        else doc = std::move(parsed);
    }
    if (doc) return doc;
    KeepAside(key, std::string(why) + ", starting it over");
    Store().DeleteKey(key);
    return std::nullopt;
}

void PersistenDataHelper::SetInt64(std::string_view key, int64_t value) { Store().SetString(key, std::to_string(value)); }

void PersistenDataHelper::SetJson(std::string_view key, const nlohmann::ordered_json& value) {
    Store().SetString(key, value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// ---- plain access --------------------------------------------------------------------------------

bool PersistenDataHelper::AddInt(std::string_view key, int32_t number, int32_t defaultValue) {
    if (Store().HasKey(key)) {
        auto old = Store().GetInt(key);
        if (!old) return true;  // holds another type (logged): left as it is
        int64_t sum = int64_t{*old} + number;
        sum = std::min<int64_t>(std::max<int64_t>(sum, std::numeric_limits<int32_t>::min()),
                                std::numeric_limits<int32_t>::max());
        Store().SetInt(key, static_cast<int32_t>(sum));
        return true;
    }
    if (defaultValue != kNoDefault) Store().SetInt(key, defaultValue);
    return false;
}

void PersistenDataHelper::SetInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
    Changed(key);
}
void PersistenDataHelper::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
    Changed(key);
}
void PersistenDataHelper::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
    Changed(key);
}
void PersistenDataHelper::SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
    Changed(key);
}
bool PersistenDataHelper::HasKey(std::string_view key) { return Store().HasKey(key); }
void PersistenDataHelper::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
    Changed(key);
}

void PersistenDataHelper::WatchKey(std::string_view key, std::function<void()> changed) {
    std::vector<KeyWatcher>& all = Watchers();
    std::erase_if(all, [&](const KeyWatcher& w) { return w.key == key; });
    if (changed) all.push_back({std::string(key), std::move(changed)});
}

// ---- flushing ------------------------------------------------------------------------------------

void PersistenDataHelper::AddFlushWriter(const void* owner, std::function<void()> write) {
    RemoveFlushWriter(owner);
    if (write) Writers().push_back({owner, std::move(write)});
}

void PersistenDataHelper::RemoveFlushWriter(const void* owner) {
    auto& w = Writers();
    w.erase(std::remove_if(w.begin(), w.end(), [owner](const FlushWriter& f) { return f.owner == owner; }), w.end());
}

bool PersistenDataHelper::Save() {
    // By index: a writer that adds or removes writers (it should not) cannot invalidate the loop.
    for (size_t i = 0; i < Writers().size(); ++i) {
        const std::function<void()> write = Writers()[i].write;
        write();
    }
    const bool ok = Store().Flush();
    g_saveFailing = !ok;
    return ok;
}

bool PersistenDataHelper::Sync() {
    if (!Save()) return false;
    return Store().Sync();
}

bool PersistenDataHelper::SaveFailing() { return g_saveFailing; }
