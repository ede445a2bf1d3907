#include "game/services/UsageAnalytics.h"

#include <charconv>
#include <exception>
#include <random>

#include "engine/base/WallClock.h"
#include "game/core/TimeUtils.h"
#include "game/services/LogUtil.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kTag = "UsageAnalytics";

struct State {
    std::function<std::optional<UsageBaseParams>()> baseProvider;
    std::function<std::string()> netStatus;
    std::map<int32_t, std::pair<std::string, std::string>> tuDic;
};

State& S() {
    static State s;
    return s;
}

Nexo::Usage& Sink() { return NEXO::Instance().Usage(); }

void Fail(const std::string& message) {
    Nexo::LogUtil::LogError(kTag, "Usage Record Method Failed!");
    Nexo::LogUtil::LogError(kTag, message);
}

// Runs one record; anything that goes wrong is logged and the event dropped.
template <typename F>
void Guarded(F&& body) {
    try {
        std::string error;
        if (!body(error)) Fail(error);
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

const char* const kBaseKeys[] = {"city", "max_building_level", "player_level", "slot_count", "currency",
                                 "rebuild_count"};

bool AppendBase(Json& map, bool slotAsInteger, std::string& error) {
    if (!map.is_object()) {
        error = "the parameters are not a map";
        return false;
    }
    const State& s = S();
    if (!s.baseProvider) return true;
    std::optional<UsageBaseParams> base = s.baseProvider();
    if (!base) return true;
    for (const char* key : kBaseKeys) {
        if (map.contains(key)) {
            error = std::string("An item with the same key has already been added. Key: ") + key;
            return false;
        }
    }
    map["city"] = base->city;
    map["max_building_level"] = std::to_string(base->maxBuildingLevel);
    map["player_level"] = std::to_string(base->playerLevel);
    if (slotAsInteger) {
        map["slot_count"] = base->slotCount;
    } else {
        map["slot_count"] = std::to_string(base->slotCount);
    }
    map["currency"] = std::to_string(base->currency);
    map["rebuild_count"] = std::to_string(base->rebuildCount);
    return true;
}

// The same base parameters after the fields of a flat record (the slot count as an integer).
void AppendBase(UsageFields& fields) {
    const State& s = S();
    if (!s.baseProvider) return;
    std::optional<UsageBaseParams> base = s.baseProvider();
    if (!base) return;
    char digits[24];
    auto text = [&digits](int64_t v) {
        return std::string_view(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits));
    };
    fields.Add("city", base->city);
    fields.Add("max_building_level", text(base->maxBuildingLevel));
    fields.Add("player_level", text(base->playerLevel));
    fields.Add("slot_count", int64_t{base->slotCount});
    fields.Add("currency", text(base->currency));
    fields.Add("rebuild_count", text(base->rebuildCount));
}

// copy + base: the caller's map turned into a map of texts, then the base parameters (all texts).
bool CopyWithBase(const Json& values, Json& out, std::string& error) {
    if (!values.is_object()) {
        error = "the parameters are not a map";
        return false;
    }
    out = Nexo::Utility::ToTextMap(values);
    return AppendBase(out, false, error);
}

std::string NetStatus() {
    const State& s = S();
    return s.netStatus ? s.netStatus() : std::string("ReachableViaLocalAreaNetwork");
}

Json RequestMap(int32_t adSpace, std::string_view adName, std::string_view placement_id) {
    Json map = Json::object();
    map["ad_space"] = std::to_string(adSpace);
    map["ad_name"] = adName.empty() ? std::string("init") : std::string(adName);
    map["placement_id"] = std::string(placement_id);
    map["net_status"] = NetStatus();
    return map;
}

std::string NewUuid() {
    static std::mt19937_64 gen([] {
        std::random_device rd;
        return (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }());
    static const char* kHex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += kHex[gen() & 15];
    return id;
}

}  // namespace

void UsageAnalytics::Record(std::string_view path) { Record(path, 1); }

void UsageAnalytics::Record(std::string_view path, int32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Record(path, std::string_view(digits, static_cast<size_t>(end - digits)));
}

void UsageAnalytics::Record(std::string_view path, std::string_view value) {
    // The common event of one value ("record") goes out as a flat record kept from call to call: the
    // idle hint and the gift offers record one on an otherwise idle frame.
    thread_local UsageFields fields;
    Guarded([&](std::string&) {
        fields.Clear();
        fields.Add("record", value);
        AppendBase(fields);
        Sink().record(path, fields);
        return true;
    });
}

void UsageAnalytics::Record(std::string_view path, UsageMap& values) {
    Guarded([&](std::string& error) {
        if (!AppendBase(values, true, error)) return false;
        Sink().record(path, values);
        return true;
    });
}

void UsageAnalytics::RecordADFeaturePv(int32_t adSpace) {
    Guarded([&](std::string&) {
        Sink().recordADFeaturePv(adSpace);
        return true;
    });
}

void UsageAnalytics::RecordADFeaturePv(int32_t adSpace, const UsageMap& values) {
    Guarded([&](std::string& error) {
        Json map;
        if (!CopyWithBase(values, map, error)) return false;
        Sink().recordADFeaturePv(adSpace, map);
        return true;
    });
}

void UsageAnalytics::RecordADFeaturePv(int32_t adSpace, std::string_view adName, std::string_view placement_id) {
    Guarded([&](std::string& error) {
        Json map = Json::object();
        map["ad_space"] = std::to_string(adSpace);
        map["ad_name"] = std::string(adName);
        map["placement_id"] = std::string(placement_id);
        if (!AppendBase(map, false, error)) return false;
        Sink().recordADFeaturePv(adSpace, map);
        return true;
    });
}

void UsageAnalytics::RecordADRequest(int32_t adSpace, std::string_view adName, std::string_view placement_id) {
    Guarded([&](std::string&) {
        Sink().record("/ORBIT/AD_REQUEST", RequestMap(adSpace, adName, placement_id));
        return true;
    });
}

void UsageAnalytics::RecordADRequestCustom(int32_t adSpace, std::string_view adName, std::string_view placement_id) {
    Guarded([&](std::string&) {
        Json map = RequestMap(adSpace, adName, placement_id);
        auto& pair = S().tuDic[adSpace];
        pair = {NewUuid(), TimeUtils::ToStoredText(eng::WallClock::NowMs())};
        map["uuid"] = pair.first;
        map["currentTime"] = pair.second;
        Sink().record("/ORBIT/AD_REQUEST_CUSTOM", map);
        return true;
    });
}

void UsageAnalytics::RecordADLoad(int32_t adSpace, std::string_view adName, std::string_view placement_id) {
    Guarded([&](std::string&) {
        Sink().record("/ORBIT/AD_Load", RequestMap(adSpace, adName, placement_id));
        return true;
    });
}

void UsageAnalytics::RecordADShouldShow(int32_t adSpace) {
    Guarded([&](std::string&) {
        Sink().recordADShouldShow(adSpace);
        return true;
    });
}

void UsageAnalytics::RecordADShouldShow(int32_t adSpace, const UsageMap& values) {
    Guarded([&](std::string& error) {
        Json map;
        if (!CopyWithBase(values, map, error)) return false;
        Sink().recordADShouldShow(adSpace, map);
        auto it = S().tuDic.find(adSpace);
        if (it == S().tuDic.end()) {
            error = "no ad request recorded for ad space " + std::to_string(adSpace);
            return false;
        }
        std::optional<int64_t> requested = TimeUtils::ParseStoredText(it->second.second);
        if (!requested) {
            error = "unreadable request time for ad space " + std::to_string(adSpace);
            return false;
        }
        int64_t elapsed = eng::WallClock::NowMs() - *requested;
        int64_t millis = ((elapsed % 1000) + 1000) % 1000;
        map["uuid"] = it->second.first;
        map["durationMilliseconds"] = std::to_string(millis);
        Sink().record("/ORBIT/AD_SHOULD_SHOW_CUSTOM", map);
        return true;
    });
}

#define USAGE_AD_PAIR(Name, sinkName)                                           \
    void UsageAnalytics::Name(int32_t adSpace) {                                \
        Guarded([&](std::string&) {                                             \
            Sink().sinkName(adSpace);                                           \
            return true;                                                        \
        });                                                                     \
    }                                                                           \
    void UsageAnalytics::Name(int32_t adSpace, const UsageMap& values) {        \
        Guarded([&](std::string& error) {                                       \
            Json map;                                                           \
            if (!CopyWithBase(values, map, error)) return false;                \
            Sink().sinkName(adSpace, map);                                      \
            return true;                                                        \
        });                                                                     \
    }
USAGE_AD_PAIR(RecordADShown, recordADShown)
USAGE_AD_PAIR(RecordADLoadFail, recordADLoadFail)
USAGE_AD_PAIR(RecordADClick, recordADClick)
USAGE_AD_PAIR(RecordADClose, recordADClose)
#undef USAGE_AD_PAIR

void UsageAnalytics::RecordADComplete(int32_t adSpace) {
    Guarded([&](std::string& error) {
        Json map = Json::object();
        map["ad_space"] = std::to_string(adSpace);
        if (!AppendBase(map, false, error)) return false;
        Sink().record(ORBIT_AD_COMPLETE, map);
        return true;
    });
}

void UsageAnalytics::RecordADComplete(int32_t adSpace, const UsageMap& values) {
    (void)adSpace;
    Guarded([&](std::string& error) {
        Json map;
        if (!CopyWithBase(values, map, error)) return false;
        Sink().record(ORBIT_AD_COMPLETE, map);
        return true;
    });
}

namespace {
void RecordPlain(const char* path, const UsageMap& values) {
    Guarded([&](std::string& error) {
        if (!values.is_object()) {
            error = "the parameters are not a map";
            return false;
        }
        Sink().record(path, values);
        return true;
    });
}
}  // namespace

void UsageAnalytics::RecordLevelStart(int32_t, const UsageMap& values) { RecordPlain(LEVEL_START, values); }
void UsageAnalytics::RecordLevelFinish(std::string_view, const UsageMap& values) { RecordPlain(LEVEL_FINISH, values); }
void UsageAnalytics::RecordLevelFinish(int32_t, const UsageMap& values) { RecordPlain(LEVEL_FINISH, values); }
void UsageAnalytics::RecordLevelFail(std::string_view, const UsageMap& values) { RecordPlain(LEVEL_FAIL, values); }
void UsageAnalytics::RecordLevelFail(int32_t, const UsageMap& values) { RecordPlain(LEVEL_FAIL, values); }

void UsageAnalytics::SSPSend(int32_t ad_space, int32_t send_type, int32_t ssp_id, std::string_view placement_id) {
    Sink().sspSend(ad_space, send_type, ssp_id, "", placement_id);
}

void UsageAnalytics::Send() { Sink().send(); }

std::string UsageAnalytics::GetToken() { return Sink().getToken(); }

std::string UsageAnalytics::GetLevelId(int32_t level) {
    if (level < 0 || level >= 1000) return {};
    if (level < 10) return "LEVEL000" + std::to_string(level);
    if (level < 100) return "LEVEL00" + std::to_string(level);
    return "LEVEL0" + std::to_string(level);
}

void UsageAnalytics::OpenRdauActiveRecord() {
    // The desktop store keeps the heartbeat so that sessions can be told apart; it is not a game event.
    Guarded([&](std::string&) {
        Sink().recordActive();
        return true;
    });
}

void UsageAnalytics::SetBaseParamsProvider(std::function<std::optional<UsageBaseParams>()> provider) {
    S().baseProvider = std::move(provider);
}

void UsageAnalytics::SetNetStatusProvider(std::function<std::string()> provider) { S().netStatus = std::move(provider); }

const std::map<int32_t, std::pair<std::string, std::string>>& UsageAnalytics::tuDic() { return S().tuDic; }

void UsageAnalytics::ResetForTests() {
    S().tuDic.clear();
    S().baseProvider = nullptr;
    S().netStatus = nullptr;
}

bool UsageActivityTimer::Tick(float deltaTime) {
    pastTime += deltaTime;
    if (pastTime < kInterval) return false;
    UsageAnalytics::OpenRdauActiveRecord();
    pastTime = 0.0f;
    return true;
}
