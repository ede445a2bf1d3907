#include "game/core/PrefScript.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "game/core/PersistenDataHelper.h"

namespace PrefScript {
namespace {

constexpr const char* kUsage = "pref needs set KEY int|float|text VALUE or del KEY";

bool ParseInt32(const std::string& s, int32_t& v) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& v) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

std::string Rest(const std::vector<std::string>& a, size_t from) {
    std::string text;
    for (size_t i = from; i < a.size(); ++i) text += (i == from ? "" : " ") + a[i];
    return text;
}

bool Check(const std::vector<std::string>& a, std::string& error) {
    if (a.size() == 2 && a[0] == "del") return true;
    if (a.size() == 3 && a[0] == "set" && a[2] == "text") return true;  // an empty text
    if (a.size() < 4 || a[0] != "set") {
        error = kUsage;
        return false;
    }
    const std::string& type = a[2];
    if (type == "int") {
        int32_t v;
        if (a.size() == 4 && ParseInt32(a[3], v)) return true;
        error = "pref set " + a[1] + " int needs one whole number (32 bits)";
    } else if (type == "float") {
        float v;
        if (a.size() == 4 && ParseFloat(a[3], v)) return true;
        error = "pref set " + a[1] + " float needs one finite number";
    } else if (type == "text") {
        return true;
    } else {
        error = "pref set: the type is int, float or text, not \"" + type + "\"";
    }
    return false;
}

bool Run(const std::vector<std::string>& a, std::string& error) {
    if (a[0] == "del") {
        PersistenDataHelper::DeleteKey(a[1]);
    } else if (a[2] == "int") {
        int32_t v = 0;
        ParseInt32(a[3], v);
        PersistenDataHelper::SetInt(a[1], v);
    } else if (a[2] == "float") {
        float v = 0;
        ParseFloat(a[3], v);
        PersistenDataHelper::SetFloat(a[1], v);
    } else {
        PersistenDataHelper::SetString(a[1], Rest(a, 3));
    }
    if (!PersistenDataHelper::Store().Flush()) {
        error = "pref: the preference store could not be written";
        return false;
    }
    return true;
}

}  // namespace

void Register() {
    eng::ScriptExtensions::Add("prefs", [](eng::ScriptRunner& runner, eng::Engine&) {
        runner.AddCommand("pref", {&Check, &Run});
    });
}

}  // namespace PrefScript
