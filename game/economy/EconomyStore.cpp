#include "game/economy/EconomyStore.h"

#include <charconv>

#include "engine/base/Log.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"

namespace {
constexpr const char* kTag = "EconomyStore";
// Ticks from year 1 to 1970-01-01 00:00 UTC.
constexpr int64_t kEpochTicks = 621355968000000000LL;
constexpr int64_t kTicksPerMs = 10000;

}  // namespace

void EconomyStore::KeepAside(std::string_view key, std::string_view why) { PersistenDataHelper::KeepAside(key, why); }

int64_t EconomyStore::ReadDateTime(std::string_view key, int64_t fallback, bool* wasMissing) {
    if (wasMissing) *wasMissing = false;
    eng::IPrefStore& store = PersistenDataHelper::Store();
    if (!store.HasKey(key)) {
        if (wasMissing) *wasMissing = true;
        WriteDateTime(key, fallback);
        return fallback;
    }
    const std::optional<std::string> text = store.GetString(key);
    std::optional<int64_t> parsed = text ? TimeUtils::ParseStoredText(*text) : std::nullopt;
    if (parsed) return *parsed;
    KeepAside(key, text ? "stored time \"" + *text + "\" is not a date-time" : "stored time is not a text");
    WriteDateTime(key, fallback);
    return fallback;
}

void EconomyStore::WriteDateTime(std::string_view key, int64_t dateTime) {
    PersistenDataHelper::SetString(key, TimeUtils::ToStoredText(dateTime));
}

int64_t EconomyStore::MsToTicks(int64_t ms) {
    // Clamped to the range a tick count can hold.
    constexpr int64_t lo = -kEpochTicks / kTicksPerMs, hi = (INT64_MAX - kEpochTicks) / kTicksPerMs;
    if (ms < lo) ms = lo;
    if (ms > hi) ms = hi;
    return ms * kTicksPerMs + kEpochTicks;
}

std::optional<int64_t> EconomyStore::TicksToMs(int64_t ticks) {
    if (ticks < 0) return std::nullopt;
    return (ticks - kEpochTicks) / kTicksPerMs;
}

int64_t EconomyStore::ReadTicks(std::string_view key, int64_t fallbackMs) {
    eng::IPrefStore& store = PersistenDataHelper::Store();
    if (!store.HasKey(key)) {
        WriteTicks(key, fallbackMs);
        return fallbackMs;
    }
    const std::optional<std::string> text = store.GetString(key);
    if (text) {
        int64_t ticks = 0;
        const char* b = text->data();
        const char* e = b + text->size();
        auto [end, ec] = std::from_chars(b, e, ticks);
        if (ec == std::errc() && end == e)
            if (auto ms = TicksToMs(ticks)) return *ms;
    }
    KeepAside(key, text ? "stored ticks \"" + *text + "\" are not a date-time" : "stored ticks are not a text");
    WriteTicks(key, fallbackMs);
    return fallbackMs;
}

void EconomyStore::WriteTicks(std::string_view key, int64_t dateTimeMs) {
    PersistenDataHelper::SetString(key, std::to_string(MsToTicks(dateTimeMs)));
}

std::optional<std::string> EconomyStore::ReadText(std::string_view key) {
    eng::IPrefStore& store = PersistenDataHelper::Store();
    if (!store.HasKey(key)) return std::nullopt;
    if (auto s = store.GetString(key)) return s;
    KeepAside(key, "stored record is not a text");
    PersistenDataHelper::DeleteKey(key);
    return std::nullopt;
}
