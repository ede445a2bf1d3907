/*
 * Reads a JSON preference file into the in-memory base class when the store is built, and writes
 * the whole set back on Flush, which the destructor calls too. The setters and deletes pass the
 * change to the base class and raise dirty_, the flag that tells Flush whether the file is behind
 * memory. Between flushes nothing reaches the file, so a caller that needs a change kept must
 * flush. A written file is then handed on through WebStorage::Persist, which asks the page to
 * store it.
 */
#include "engine/backends/web/WebPrefStore.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/backends/web/WebStorage.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"

namespace eng {
namespace {

constexpr const char* kTag = "Prefs";
constexpr int kFormat = 1;

// One stored entry: ["int", 5], ["float", 0.5] or ["text", "..."]; none when it is not one of those.
std::optional<PrefValue> ReadEntry(const nlohmann::json& j) {
    // The shape is checked before each get, because the JSON library throws when a value is read
    // as a type it does not hold.
    if (!j.is_array() || j.size() != 2 || !j[0].is_string()) return std::nullopt;
    const std::string type = j[0].get<std::string>();
    const nlohmann::json& v = j[1];
    if (type == "int" && v.is_number_integer()) {
        const int64_t n = v.get<int64_t>();
        // The range is checked at 64 bits before narrowing: 2147483647 is kept, 2147483648 is
        // dropped instead of changing its value.
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return PrefValue(int32_t(n));
    }
    // Whole numbers pass too, so 2 reads as 2.0. A double beyond the float range, such as 1e39, is
    // dropped before the cast, which would be undefined for it.
    if (type == "float" && v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
        return PrefValue(float(d));
    }
    if (type == "text" && v.is_string()) return PrefValue(v.get<std::string>());
    return std::nullopt;
}

nlohmann::json WriteEntry(const PrefValue& value) {
    switch (TypeOf(value)) {
        case PrefType::Int: return nlohmann::json::array({"int", std::get<int32_t>(value)});
        case PrefType::Float: {
            const float f = std::get<float>(value);
            // JSON has no NaN or infinity: such a value is kept as 0, as a fresh key would read.
            return nlohmann::json::array({"float", std::isfinite(f) ? double(f) : 0.0});
        }
        case PrefType::String: return nlohmann::json::array({"text", std::get<std::string>(value)});
    }
    return nullptr;
}

}  // namespace

WebPrefStore::WebPrefStore(std::string path) : path_(std::move(path)) { Load(); }

WebPrefStore::~WebPrefStore() { Flush(); }

void WebPrefStore::Load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // a first start
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // With exceptions off, broken JSON comes back as a discarded value, which the next test
    // catches together with a missing or wrongly formed "values".
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        KeepAside("not a preference file", true);
        return;
    }
    if (doc.value("format", 0) > kFormat) Log::Warn(kTag, "the store comes from a newer game; reading what it can");
    bool dropped = false;
    for (const auto& [key, entry] : doc["values"].items()) {
        if (std::optional<PrefValue> v = ReadEntry(entry)) {
            MemoryPrefStore::Set(key, *v);
        } else {
            Log::Warn(kTag, "key \"" + key + "\" holds a value that cannot be read: dropped");
            dropped = true;
        }
    }
    dirty_ = false;  // what was read is what the file holds
    // Comes after dirty_ is cleared, because a successful copy sets it again: the next Flush then
    // rewrites the file without the dropped entries.
    if (dropped) KeepAside("entries could not be read", false);
}

void WebPrefStore::KeepAside(const char* why, bool move) {
    const std::string aside = path_ + ".damaged-" + std::to_string(WallClock::NowMs());
    std::error_code ec;
    if (move) std::filesystem::rename(path_, aside, ec);
    else std::filesystem::copy_file(path_, aside, ec);
    // When nothing could be kept aside, dirty_ stays as it was, so the failure alone does not make
    // the next Flush replace the unreadable file; a later change to a key does.
    if (ec) {
        Log::Error(kTag, std::string(why) + ": " + path_ + " could not be kept aside (" + ec.message() + ")");
        return;
    }
    movedAside_ = aside;
    Log::Error(kTag, std::string(why) + ": " + path_ + " kept as " + aside);
    dirty_ = true;
}

void WebPrefStore::SetInt(std::string_view key, int32_t value) {
    MemoryPrefStore::SetInt(key, value);
    dirty_ = true;
}
void WebPrefStore::SetFloat(std::string_view key, float value) {
    MemoryPrefStore::SetFloat(key, value);
    dirty_ = true;
}
void WebPrefStore::SetString(std::string_view key, std::string_view value) {
    MemoryPrefStore::SetString(key, value);
    dirty_ = true;
}
void WebPrefStore::DeleteKey(std::string_view key) {
    MemoryPrefStore::DeleteKey(key);
    dirty_ = true;
}
void WebPrefStore::DeleteAll() {
    MemoryPrefStore::DeleteAll();
    dirty_ = true;
}

bool WebPrefStore::Flush() {
    // Asked before dirty_, so a refusal fails the flush even with nothing to write. writeError_
    // holds the last reason, so repeated flushes with the same reason log it once.
    const std::string refused = WebStorage::Refused();
    if (!refused.empty()) {
        if (writeError_ != refused) Log::Error(kTag, "cannot save: " + refused);
        writeError_ = refused;
        return false;
    }
    if (!dirty_) return true;
    nlohmann::json values = nlohmann::json::object();
    for (const PrefEntry& e : Entries()) values[e.key] = WriteEntry(e.value);
    const nlohmann::json doc = {{"format", kFormat}, {"values", std::move(values)}};
    const std::string tmp = path_ + ".tmp";
    bool ok = false;
    {
        // The inner block closes the stream before the rename. The replace handler writes U+FFFD
        // for invalid UTF-8, where the default one would throw.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out.flush();
        ok = bool(out);
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, path_, ec);
    if (!ok || ec) {
        const std::string why = "cannot write " + path_ + (ec ? ": " + ec.message() : "");
        if (writeError_ != why) Log::Error(kTag, why);
        writeError_ = why;
        return false;
    }
    writeError_.clear();
    dirty_ = false;
    WebStorage::Persist();
    return true;
}

}  // namespace eng
