#include "game/core/SaveArchive.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/Crypto.h"
#include "game/core/TimeUtils.h"

namespace SaveArchive {
namespace {

using nlohmann::json;

bool IsJsonText(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::exception&) {
        return false;  // not UTF-8
    }
}

// A text member as itself, or as "<name>Base64" when it is not UTF-8.
void PutText(json& into, const char* name, const char* base64Name, const std::string& text) {
    if (IsJsonText(text)) into[name] = text;
    else into[base64Name] = eng::Crypto::Base64Encode(text);
}


std::string Checksum(json document) {
    document.erase("sha256");
    return eng::Crypto::Sha256Hex(document.dump());
}

json EntryJson(const eng::PrefEntry& e) {
    json j = json::object();
    PutText(j, "key", "keyBase64", e.key);
    if (const auto* i = std::get_if<int32_t>(&e.value)) {
        j["type"] = "int";
        j["value"] = *i;
    } else if (const auto* f = std::get_if<float>(&e.value)) {
        j["type"] = "float";
        if (std::isnan(*f)) j["value"] = "nan";
        else if (std::isinf(*f)) j["value"] = *f > 0 ? "inf" : "-inf";
        else j["value"] = static_cast<double>(*f);  // exact; the shortest text that reads back as this double
    } else {
        j["type"] = "text";
        PutText(j, "value", "base64", std::get<std::string>(e.value));
    }
    return j;
}

// A text member given as itself or in Base64; none (with `why`) when neither is there or they are bad.
std::optional<std::string> TextMember(const json& j, const char* name, const char* base64Name, std::string& why) {
    const auto plain = j.find(name);
    const auto coded = j.find(base64Name);
    if ((plain == j.end()) == (coded == j.end())) {
        why = std::string("needs exactly one of \"") + name + "\" and \"" + base64Name + "\"";
        return std::nullopt;
    }
    if (plain != j.end()) {
        if (!plain->is_string()) {
            why = std::string("\"") + name + "\" is not text";
            return std::nullopt;
        }
        return plain->get<std::string>();
    }
    std::optional<std::string> bytes = coded->is_string() ? eng::Crypto::Base64Decode(coded->get<std::string>()) : std::nullopt;
    if (!bytes) why = std::string("\"") + base64Name + "\" is not Base64";
    return bytes;
}

std::optional<eng::PrefValue> ValueOf(const json& j, const std::string& type, std::string& why) {
    const auto value = j.find("value");
    if (type == "int") {
        if (value == j.end() || !value->is_number_integer()) {
            why = "an int without a whole number";
            return std::nullopt;
        }
        const bool negative = value->is_number_integer() && !value->is_number_unsigned();
        if (negative ? value->get<int64_t>() < std::numeric_limits<int32_t>::min()
                     : value->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            why = "an int out of the 32-bit range";
            return std::nullopt;
        }
        return eng::PrefValue(static_cast<int32_t>(value->get<int64_t>()));
    }
    if (type == "float") {
        if (value != j.end() && value->is_string()) {
            const std::string t = value->get<std::string>();
            if (t == "inf") return eng::PrefValue(std::numeric_limits<float>::infinity());
            if (t == "-inf") return eng::PrefValue(-std::numeric_limits<float>::infinity());
            if (t == "nan") return eng::PrefValue(std::numeric_limits<float>::quiet_NaN());
        }
        if (value == j.end() || !value->is_number()) {
            why = "a float without a number";
            return std::nullopt;
        }
        const double d = value->get<double>();
        if (!std::isfinite(static_cast<float>(d))) {
            why = "a float out of range";
            return std::nullopt;
        }
        return eng::PrefValue(static_cast<float>(d));
    }
    if (type == "text") {
        std::optional<std::string> text = TextMember(j, "value", "base64", why);
        if (!text) return std::nullopt;
        return eng::PrefValue(std::move(*text));
    }
    why = "the unknown type \"" + type + "\"";
    return std::nullopt;
}

}  // namespace

std::string Write(const std::vector<eng::PrefEntry>& entries, std::string_view gameVersion, int64_t exportedAtMs) {
    std::vector<const eng::PrefEntry*> sorted;
    sorted.reserve(entries.size());
    for (const eng::PrefEntry& e : entries) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->key < b->key; });

    json doc = json::object();
    doc["format"] = kFormatName;
    doc["formatVersion"] = kFormatVersion;
    doc["gameVersion"] = std::string(gameVersion);
    doc["exportedAt"] = TimeUtils::UtcIsoText(exportedAtMs);
    json keys = json::array();
    for (const eng::PrefEntry* e : sorted) keys.push_back(EntryJson(*e));
    doc["keys"] = std::move(keys);
    doc["sha256"] = Checksum(doc);
    // Indented, with one key a line: easy to read and to compare with another save.
    std::string text = "{\n";
    bool first = true;
    for (const auto& [name, member] : doc.items()) {
        text += first ? "  " : ",\n  ";
        first = false;
        text += json(name).dump() + ": ";
        if (!member.is_array()) {
            text += member.dump();
            continue;
        }
        text += "[";
        for (size_t i = 0; i < member.size(); ++i) text += (i == 0 ? "\n    " : ",\n    ") + member[i].dump();
        text += member.empty() ? "]" : "\n  ]";
    }
    return text + "\n}\n";
}

std::optional<Contents> Read(std::string_view text, std::string& error) {
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "it is not a save file: not JSON, or cut short";
        return std::nullopt;
    }
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (!doc.is_object() || format == doc.end() || *format != kFormatName) {
        error = "it is not a save file of this game";
        return std::nullopt;
    }
    const auto version = doc.find("formatVersion");
    if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() < 1) {
        error = "it is not a save file: no format version";
        return std::nullopt;
    }
    if (version->get<int64_t>() > kFormatVersion) {
        error = "it was written by a newer version of the game (save format " + std::to_string(version->get<int64_t>()) +
                "; this game reads format " + std::to_string(kFormatVersion) + " and older): update the game first";
        return std::nullopt;
    }
    const auto sha = doc.find("sha256");
    if (sha == doc.end() || !sha->is_string()) {
        error = "it is damaged: it has no checksum";
        return std::nullopt;
    }
    if (sha->get<std::string>() != Checksum(doc)) {
        error = "it is damaged: its checksum does not match its content";
        return std::nullopt;
    }

    // The checksum held: what follows only fails for a file that was written wrong, not one damaged later.
    Contents out;
    out.formatVersion = static_cast<int>(version->get<int64_t>());
    const auto gameVersion = doc.find("gameVersion");
    const auto exportedAt = doc.find("exportedAt");
    if (gameVersion != doc.end() && gameVersion->is_string()) out.gameVersion = gameVersion->get<std::string>();
    if (exportedAt != doc.end() && exportedAt->is_string()) out.exportedAt = exportedAt->get<std::string>();
    const auto keys = doc.find("keys");
    if (keys == doc.end() || !keys->is_array()) {
        error = "it is not a save file: no list of keys";
        return std::nullopt;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        std::string why;
        const std::string where = "key " + std::to_string(i + 1);
        if (!k.is_object()) {
            error = "it is damaged: " + where + " is not an object";
            return std::nullopt;
        }
        std::optional<std::string> name = TextMember(k, "key", "keyBase64", why);
        if (!name) {
            error = "it is damaged: " + where + " " + why;
            return std::nullopt;
        }
        const auto type = k.find("type");
        if (type == k.end() || !type->is_string()) {
            error = "it is damaged: " + where + " (\"" + *name + "\") has no type";
            return std::nullopt;
        }
        std::optional<eng::PrefValue> value = ValueOf(k, type->get<std::string>(), why);
        if (!value) {
            error = "it is damaged: " + where + " (\"" + *name + "\") holds " + why;
            return std::nullopt;
        }
        if (!seen.insert(*name).second) {
            error = "it is damaged: the key \"" + *name + "\" is there twice";
            return std::nullopt;
        }
        out.entries.push_back({std::move(*name), std::move(*value)});
    }
    std::sort(out.entries.begin(), out.entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return out;
}

}  // namespace SaveArchive
