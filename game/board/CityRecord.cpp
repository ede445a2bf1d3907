#include "game/board/CityRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// A float32 goes into the record as the double whose shortest text is the float's own shortest text,
// so 0.3f is written "0.3" and not "0.30000001192092896". Non-finite values (never valid here) become 0.
ordered_json FloatNumber(float value) {
    if (!std::isfinite(value)) return ordered_json(0.0);
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    return ordered_json(d);
}

ordered_json BuildingJson(const BuildingPtr& b) {
    ordered_json o = ordered_json::object();
    o["id"] = b ? b->id : 0;
    o["isUnpacked"] = b ? b->isUnpacked : false;
    o["type"] = static_cast<int32_t>(b ? b->type : ChestType::normal);
    return o;
}

class Reader {
public:
    explicit Reader(std::vector<std::string>& notes) : notes_(notes) {}

    // Integers of any stored kind, clamped to [lo, hi]; a float is truncated toward zero.
    bool Int(const ordered_json& obj, const char* name, int64_t lo, int64_t hi, int64_t& out) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            notes_.push_back(std::string("missing ") + name);
            return false;
        }
        return IntValue(*it, name, lo, hi, out);
    }

    bool IntValue(const ordered_json& v, const std::string& name, int64_t lo, int64_t hi, int64_t& out) {
        int64_t value = 0;
        if (v.is_number_integer()) {
            value = v.get<int64_t>();
        } else if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            value = u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::isnan(d)) value = 0;
            else if (d >= 9223372036854775808.0) value = INT64_MAX;
            else if (d <= -9223372036854775808.0) value = INT64_MIN;
            else value = static_cast<int64_t>(d);
        } else if (v.is_boolean()) {
            value = v.get<bool>() ? 1 : 0;
        } else {
            notes_.push_back("bad " + name);
            return false;
        }
        if (value < lo || value > hi) {
            notes_.push_back("clamped " + name);
            value = value < lo ? lo : hi;
        }
        out = value;
        return true;
    }

    void Int64(const ordered_json& obj, const char* name, int64_t& field, int64_t lo = INT64_MIN) {
        int64_t v = 0;
        if (Int(obj, name, lo, INT64_MAX, v)) field = v;
    }

    void Int32(const ordered_json& obj, const char* name, int32_t& field, int32_t lo = INT32_MIN,
               int32_t hi = INT32_MAX) {
        int64_t v = 0;
        if (Int(obj, name, lo, hi, v)) field = static_cast<int32_t>(v);
    }

    // A minute counter: finite and not below 0.
    void Minutes(const ordered_json& obj, const char* name, float& field) {
        Float(obj, name, field);
        if (field < 0.f) {
            notes_.push_back(std::string("clamped ") + name);
            field = 0.f;
        }
    }

    void Float(const ordered_json& obj, const char* name, float& field) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            notes_.push_back(std::string("missing ") + name);
            return;
        }
        if (!it->is_number()) {
            notes_.push_back(std::string("bad ") + name);
            return;
        }
        const double d = it->get<double>();
        const double limit = std::numeric_limits<float>::max();
        if (!std::isfinite(d) || d > limit || d < -limit) {
            notes_.push_back(std::string("bad ") + name);
            return;
        }
        field = static_cast<float>(d);
    }

    void Bool(const ordered_json& obj, const char* name, bool& field) {
        auto it = obj.find(name);
        if (it == obj.end()) return;  // an absent flag keeps the building's default
        if (it->is_boolean()) field = it->get<bool>();
        else if (it->is_number()) field = it->get<double>() != 0.0;
        else notes_.push_back(std::string("bad ") + name);
    }

    BuildingPtr ReadBuilding(const ordered_json& v, size_t index) {
        auto b = std::make_shared<Building>();
        if (!v.is_object()) {
            if (!v.is_null()) notes_.push_back("bad building at slot " + std::to_string(index));
            return b;
        }
        int64_t id = 0;
        if (v.contains("id") && Int(v, "id", INT32_MIN, INT32_MAX, id)) b->id = static_cast<int32_t>(id);
        Bool(v, "isUnpacked", b->isUnpacked);
        int64_t type = 0;
        if (v.contains("type") && Int(v, "type", INT32_MIN, INT32_MAX, type)) {
            if (IsKnownChestType(type)) {
                b->type = static_cast<ChestType>(type);
            } else {
                notes_.push_back("unknown chest type " + std::to_string(type) + " at slot " + std::to_string(index));
            }
        }
        return b;
    }

    void Buildings(const ordered_json& obj, City& city) {
        auto it = obj.find("buildings");
        if (it == obj.end()) {
            notes_.push_back("missing buildings");
            return;
        }
        if (!it->is_array()) {
            notes_.push_back("bad buildings");
            return;
        }
        const ordered_json& arr = *it;
        if (arr.size() != static_cast<size_t>(City::SLOT_COUNT)) {
            notes_.push_back("buildings had " + std::to_string(arr.size()) + " slots, now " +
                             std::to_string(City::SLOT_COUNT));
        }
        for (size_t i = 0; i < city.buildings.size(); ++i) {
            city.buildings[i] = i < arr.size() ? ReadBuilding(arr[i], i) : std::make_shared<Building>();
        }
    }

    void BuildingGot(const ordered_json& obj, City& city) {
        auto it = obj.find("BuildingGot");
        if (it == obj.end()) {
            notes_.push_back("missing BuildingGot");
            return;
        }
        if (!it->is_array()) {
            notes_.push_back("bad BuildingGot");
            return;
        }
        if (it->size() > static_cast<size_t>(City::BUILDING_GOT_SIZE)) {
            notes_.push_back("BuildingGot had " + std::to_string(it->size()) + " entries, now " +
                             std::to_string(City::BUILDING_GOT_SIZE));
        }
        std::vector<int32_t> got;
        got.reserve(static_cast<size_t>(City::BUILDING_GOT_SIZE));
        for (const ordered_json& v : *it) {
            if (got.size() == static_cast<size_t>(City::BUILDING_GOT_SIZE)) break;
            int64_t n = 0;
            IntValue(v, "BuildingGot entry", 0, INT32_MAX, n);
            got.push_back(static_cast<int32_t>(n));
        }
        city.BuildingGot = std::move(got);
    }

private:
    std::vector<std::string>& notes_;
};

}  // namespace

namespace CityRecord {

std::string ToJson(const City& city) {
    ordered_json o = ordered_json::object();
    o["exp"] = city.exp;
    o["discover"] = city.discover;
    o["discoverRebuild"] = city.discoverRebuild;
    o["timeOfDiscoverUp"] = FloatNumber(city.timeOfDiscoverUp);
    o["level"] = city.level;
    o["maxLevel"] = city.maxLevel;
    o["timeOfLevelUp"] = FloatNumber(city.timeOfLevelUp);
    o["buyCount"] = city.buyCount;
    o["mergeCount"] = city.mergeCount;
    o["tapTap"] = city.tapTap;
    o["openNormal"] = city.openNormal;
    o["openMystery"] = city.openMystery;
    o["watchVideoCount"] = city.watchVideoCount;
    o["spawnLevel"] = city.spawnLevel;
    o["rebuildCount"] = city.rebuildCount;
    ordered_json slots = ordered_json::array();
    for (const BuildingPtr& b : city.buildings) slots.push_back(BuildingJson(b));
    o["buildings"] = std::move(slots);
    o["BuildingGot"] = city.BuildingGot;
    return o.dump();
}

CityRecordResult FromJson(const std::string& text, City fallback, const CityLimits& limits) {
    CityRecordResult result;
    result.city = std::move(fallback);
    ordered_json o = ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (o.is_discarded() || !o.is_object()) return result;
    result.parsed = true;
    auto board = o.find("buildings");
    result.isCity = board != o.end() && board->is_array();
    Reader r(result.notes);
    City& c = result.city;
    const int32_t lastHouse = std::max(1, limits.lastHouseLevel);
    const int32_t lastPlayer = std::max(1, limits.lastPlayerLevel);
    r.Int64(o, "exp", c.exp, 0);
    r.Int32(o, "discover", c.discover, 1, lastHouse);
    // 0 while nothing on the board is open yet (a new game's two closed guide chests): the load recomputes
    // it from the board, and the save writes what the load made of it.
    r.Int32(o, "discoverRebuild", c.discoverRebuild, 0, lastHouse);
    r.Minutes(o, "timeOfDiscoverUp", c.timeOfDiscoverUp);
    r.Int32(o, "level", c.level, 1, lastPlayer);
    r.Int32(o, "maxLevel", c.maxLevel, 1, lastPlayer);
    r.Minutes(o, "timeOfLevelUp", c.timeOfLevelUp);
    r.Int32(o, "buyCount", c.buyCount, 0);
    r.Int32(o, "mergeCount", c.mergeCount, 0);
    r.Int32(o, "tapTap", c.tapTap, 0);
    r.Int32(o, "openNormal", c.openNormal, 0);
    r.Int32(o, "openMystery", c.openMystery, 0);
    r.Int32(o, "watchVideoCount", c.watchVideoCount, 0);
    r.Int32(o, "spawnLevel", c.spawnLevel, 1, lastHouse);
    r.Int32(o, "rebuildCount", c.rebuildCount, 0, std::max(0, limits.maxRebuildCount));
    r.Buildings(o, c);
    r.BuildingGot(o, c);
    // The highest level since the last rebuild is never below the level itself.
    if (c.maxLevel < c.level) {
        result.notes.push_back("maxLevel below level");
        c.maxLevel = c.level;
    }
    return result;
}

}  // namespace CityRecord
