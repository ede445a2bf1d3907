#pragma once
// The one analytics facade that features call. Each event is a path and a parameter map; the facade appends
// the base parameters that describe the player's progress (once the city, the level progress and the coins
// exist), never lets a failure reach the caller, and hands the event to the in-house sink NEXO.Usage.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/Nexo.h"

// The progress the base parameters describe. The board and economy install the provider; until they do
// (and whenever the provider answers none) events go out without base parameters.
struct UsageBaseParams {
    std::string city;
    int64_t maxBuildingLevel = 0;  // the city's highest house level ever reached
    int32_t playerLevel = 0;
    int32_t slotCount = 0;
    int64_t currency = 0;
    int32_t rebuildCount = 0;
};

class UsageAnalytics {
public:
    static constexpr const char* ORBIT_AD_FEATURE_PV = "/ORBIT/FEATURE_PV";
    static constexpr const char* ORBIT_AD_SHOULD_SHOW = "/ORBIT/AD_SHOULD_SHOW";
    static constexpr const char* ORBIT_AD_SHOWN = "/ORBIT/AD_SHOWN";
    static constexpr const char* ORBIT_AD_CLOSE = "/ORBIT/AD_CLOSE";
    static constexpr const char* ORBIT_AD_CLICK = "ORBIT/AD_CLICK";
    static constexpr const char* ORBIT_AD_LOAD_FAIL = "/ORBIT/AD_LOAD_FAIL";
    static constexpr const char* ORBIT_AD_COMPLETE = "/ORBIT/AD_COMPLETE";
    static constexpr const char* LEVEL_FINISH = "LEVEL_FINISH";
    static constexpr const char* LEVEL_FAIL = "LEVEL_FAIL";
    static constexpr const char* LEVEL_START = "LEVEL_START";

    static void Record(std::string_view path);
    static void Record(std::string_view path, int32_t value);
    static void Record(std::string_view path, std::string_view value);
    static void Record(std::string_view path, const char* value) { Record(path, std::string_view(value)); }
    // Appends the base parameters to the caller's own map, then records it.
    static void Record(std::string_view path, UsageMap& values);

    static void RecordADFeaturePv(int32_t adSpace);
    static void RecordADFeaturePv(int32_t adSpace, const UsageMap& values);
    static void RecordADFeaturePv(int32_t adSpace, std::string_view adName, std::string_view placement_id);
    static void RecordADRequest(int32_t adSpace, std::string_view adName, std::string_view placement_id);
    static void RecordADRequestCustom(int32_t adSpace, std::string_view adName, std::string_view placement_id);
    static void RecordADLoad(int32_t adSpace, std::string_view adName, std::string_view placement_id);
    static void RecordADShouldShow(int32_t adSpace);
    static void RecordADShouldShow(int32_t adSpace, const UsageMap& values);
    static void RecordADShown(int32_t adSpace);
    static void RecordADShown(int32_t adSpace, const UsageMap& values);
    static void RecordADLoadFail(int32_t adSpace);
    static void RecordADLoadFail(int32_t adSpace, const UsageMap& values);
    static void RecordADClick(int32_t adSpace);
    static void RecordADClick(int32_t adSpace, const UsageMap& values);
    static void RecordADClose(int32_t adSpace);
    static void RecordADClose(int32_t adSpace, const UsageMap& values);
    static void RecordADComplete(int32_t adSpace);
    static void RecordADComplete(int32_t adSpace, const UsageMap& values);
    static void RecordLevelStart(int32_t level, const UsageMap& values);
    static void RecordLevelFinish(std::string_view levelId, const UsageMap& values);
    static void RecordLevelFinish(int32_t level, const UsageMap& values);
    static void RecordLevelFail(std::string_view levelId, const UsageMap& values);
    static void RecordLevelFail(int32_t level, const UsageMap& values);
    static void SSPSend(int32_t ad_space, int32_t send_type, int32_t ssp_id, std::string_view placement_id);
    static void Send();
    static std::string GetToken();
    // "LEVEL0007" for 7; the empty text from 1000 on (and for negative levels).
    static std::string GetLevelId(int32_t level);
    // The activity heartbeat (every 30 seconds, see UsageActivityTimer).
    static void OpenRdauActiveRecord();

    static void SetBaseParamsProvider(std::function<std::optional<UsageBaseParams>()> provider);
    // The name of the current network reachability ("ReachableViaLocalAreaNetwork" on the desktop until
    // the platform installs its own).
    static void SetNetStatusProvider(std::function<std::string()> provider);

    // The (uuid, request time text) of the latest custom request per ad space.
    static const std::map<int32_t, std::pair<std::string, std::string>>& tuDic();
    static void ResetForTests();
};

// Calls OpenRdauActiveRecord every 30 seconds of frame time; the life cycle ticks it once a frame.
class UsageActivityTimer {
public:
    static constexpr float kInterval = 30.0f;
    // Answers true on the frames that sent the heartbeat.
    bool Tick(float deltaTime);
    float pastTime = 0.0f;
};
