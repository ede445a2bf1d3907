#include "game/core/KelpPersistenDataHelper.h"

#include <limits>

#include "engine/base/Log.h"
#include "game/core/PersistenDataHelper.h"

namespace {
constexpr const char* kTag = "VideoUsage";

// Strict reading: the whole text must be an object of objects of 32-bit integers.
bool ParseUsage(const std::string& text, KelpPersistenDataHelper::UsageMap& out) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return false;
    KelpPersistenDataHelper::UsageMap parsed;
    for (const auto& [name, counters] : doc.items()) {
        if (!counters.is_object()) return false;
        KelpPersistenDataHelper::Counters c;
        for (const auto& [counter, value] : counters.items()) {
            if (!value.is_number_integer()) return false;
            int64_t v = value.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
            c[counter] = static_cast<int32_t>(v);
        }
        parsed[name] = std::move(c);
    }
    out = std::move(parsed);
    return true;
}
}  // namespace

void KelpPersistenDataHelper::Init() {
    if (!PersistenDataHelper::HasKey(Key_VideoUsage)) PersistenDataHelper::SetString(Key_VideoUsage, "{}");
    std::string text = PersistenDataHelper::ReadString(Key_VideoUsage, "{}");
    UsageMap loaded;
    if (ParseUsage(text, loaded)) {
        videoUsage = std::move(loaded);
        return;
    }
    eng::Log::Error(kTag, "stored video usage is not readable, kept under " + std::string(Key_VideoUsageBackup) +
                              " and started empty");
    PersistenDataHelper::SetString(Key_VideoUsageBackup, text);
    videoUsage.clear();
    PersistenDataHelper::SetString(Key_VideoUsage, GetVideoUsageStr());
}

void KelpPersistenDataHelper::showVideo(std::string_view name) {
    Counters& c = videoUsage[std::string(name)];
    for (std::string_view counter : {VideoTotal, VideoLevel}) {
        int32_t& v = c[std::string(counter)];
        if (v < std::numeric_limits<int32_t>::max()) ++v;
    }
    PersistenDataHelper::SetString(Key_VideoUsage, GetVideoUsageStr());
    PersistenDataHelper::Save();
}

void KelpPersistenDataHelper::ResetLevel() {
    for (auto& [name, counters] : videoUsage) counters[std::string(VideoLevel)] = 0;
}

std::string KelpPersistenDataHelper::GetVideoUsageStr() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [name, counters] : videoUsage) {
        nlohmann::ordered_json c = nlohmann::ordered_json::object();
        for (const auto& [counter, value] : counters) c[counter] = value;
        doc[name] = std::move(c);
    }
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
