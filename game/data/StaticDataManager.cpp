#include "game/data/StaticDataManager.h"

#include <array>
#include <atomic>
#include <cctype>
#include <mutex>

#include "engine/resources/Resources.h"
#include "game/data/LanguageSData.h"

namespace {

constexpr std::string_view kTag = "StaticDataManager";

std::mutex& LoaderMutex() {
    static std::mutex m;
    return m;
}

StaticDataManager::TextLoader& Loader() {
    static StaticDataManager::TextLoader loader;
    return loader;
}

}  // namespace

void StaticDataManager::SetTextLoader(TextLoader loader) {
    std::lock_guard lock(LoaderMutex());
    Loader() = std::move(loader);
}

std::optional<std::string> StaticDataManager::LoadText(std::string_view path) {
    TextLoader loader;
    {
        std::lock_guard lock(LoaderMutex());
        loader = Loader();
    }
    if (loader) return loader(path);
    return eng::Resources::LoadText(path);
}

namespace {
std::atomic<const StaticDataManager*> g_main{nullptr};
}

const StaticDataManager* StaticDataManager::Main() { return g_main.load(); }
void StaticDataManager::SetMain(const StaticDataManager* registry) { g_main.store(registry); }

std::string StaticDataManager::TranslateTitle(const std::string& title) {
    const StaticDataManager* main = Main();
    if (main == nullptr) return title;
    std::optional<std::string> text = main->getDictDataByStr(title);
    if (!text) return title;
    if (*text == title && !main->HasLanguageRow(title)) return main->TranslateFilled(title).value_or(title);
    return *text;
}

StaticDataManager::StaticDataManager() { StaticDataManager::Init(); }

bool StaticDataManager::Init() {
    if (inited) return false;
    dictStaticData.clear();
    tablePath.clear();
    inited = true;
    return true;
}

CSV::Content StaticDataManager::LoadCSV(const std::string& path) {
    std::optional<std::string> text = LoadText(path);
    if (!text) throw CSV::TableLoadError(path, 0, 0, "", "the table file is missing");
    try {
        return CSV::Parser::Run(*text, ',');
    } catch (const CSV::TableLoadError& e) {
        throw e.WithTable(path);
    }
}

void StaticDataManager::Register(const std::string& pathID, std::type_index type, std::unique_ptr<StaticTable> table) {
    if (dictStaticData.count(pathID) != 0) {
        throw CSV::TableLoadError("CSV/" + pathID, 0, 0, "", "a table of this name is already loaded");
    }
    if (tablePath.count(type) != 0) {
        throw CSV::TableLoadError("CSV/" + pathID, 0, 0, "",
                                  "its record type is already loaded from \"CSV/" + tablePath[type] + "\"");
    }
    dictStaticData.emplace(pathID, std::move(table));
    tablePath.emplace(type, pathID);
}

const StaticTable* StaticDataManager::FindTable(std::type_index type) const {
    auto it = tablePath.find(type);
    if (it == tablePath.end()) return nullptr;
    auto t = dictStaticData.find(it->second);
    return t == dictStaticData.end() ? nullptr : t->second.get();
}

const StaticTable& StaticDataManager::getDict(const std::string& tableName) const {
    auto it = dictStaticData.find(tableName);
    if (it != dictStaticData.end()) return *it->second;
    static const DataDict<StaticData> kEmpty;
    LogMissingTable(tableName);
    return kEmpty;
}

size_t StaticDataManager::getDictCount(const std::string& tableName) const {
    auto it = dictStaticData.find(tableName);
    if (it == dictStaticData.end()) {
        LogMissingTable(tableName);
        return 0;
    }
    return it->second->Count();
}

std::optional<std::string> StaticDataManager::getDictDataByStr(const std::string& title) const {
    const DataDict<LanguageSData>* dict = getDict<LanguageSData>();
    if (dict == nullptr) {
        LogMissingTable(LanguageSData::kTypeName);
        return std::nullopt;
    }
    const int32_t count = static_cast<int32_t>(dict->Count());
    for (int32_t key = 0; key < count; ++key) {
        const LanguageSData* row = dict->Find(key);
        if (row != nullptr && row->en == title) return row->CurrentLaunguage();
    }
    return title;
}

bool StaticDataManager::HasLanguageRow(const std::string& title) const {
    const DataDict<LanguageSData>* dict = getDict<LanguageSData>();
    if (dict == nullptr) return false;
    for (const LanguageSData* row : dict->Rows())
        if (row->en == title) return true;
    return false;
}

namespace {

// The hole "{N}" or "{N:format}" that starts at t[i]: its length, with N in `index`; 0 when none starts there.
size_t HoleAt(std::string_view t, size_t i, size_t& index) {
    if (i + 2 >= t.size() || t[i] != '{' || t[i + 1] < '0' || t[i + 1] > '9') return 0;
    const size_t close = t.find('}', i);
    if (close == std::string_view::npos) return 0;
    index = static_cast<size_t>(t[i + 1] - '0');
    return close - i + 1;
}

// What code puts in a hole of a shown text: a number, maybe with separators and a short-scale suffix
// ("16800", "1.44K", "2Qa", "0:30").
bool IsFilledNumber(std::string_view s) {
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == ':' || std::string_view("KMBTQaiS").find(c) != std::string_view::npos))
            return false;
    return true;
}

constexpr size_t kHoles = 10;

// Whether `s` is template `t` with its holes filled by numbers; the fillings go to `args`.
bool MatchFilled(std::string_view t, std::string_view s, std::array<std::string_view, kHoles>& args) {
    size_t index = 0;
    while (!t.empty()) {
        if (const size_t hole = HoleAt(t, 0, index)) {
            for (size_t len = 1; len <= s.size() && IsFilledNumber(s.substr(0, len)); ++len) {
                if (MatchFilled(t.substr(hole), s.substr(len), args)) {
                    args[index] = s.substr(0, len);
                    return true;
                }
            }
            return false;
        }
        if (s.empty() || s[0] != t[0]) return false;
        t.remove_prefix(1);
        s.remove_prefix(1);
    }
    return s.empty();
}

// A template worth matching: it has holes, and words around them (not a bare "{0}/{1}").
bool IsWordTemplate(std::string_view t) {
    bool hole = false, letter = false;
    for (size_t i = 0, index = 0; i < t.size();) {
        if (const size_t len = HoleAt(t, i, index)) {
            hole = true;
            i += len;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(t[i++]);
        if (std::isalpha(c) || c >= 0x80) letter = true;
    }
    return hole && letter;
}

}  // namespace

std::optional<std::string> StaticDataManager::TranslateFilled(const std::string& text) const {
    const DataDict<LanguageSData>* dict = getDict<LanguageSData>();
    if (dict == nullptr) return std::nullopt;
    std::array<std::string_view, kHoles> args{};
    for (const LanguageSData* row : dict->Rows()) {
        if (row->en.find('{') == std::string::npos || !IsWordTemplate(row->en)) continue;
        args.fill({});
        if (!MatchFilled(row->en, text, args)) continue;
        const std::string& to = row->CurrentLaunguage();
        std::string out;
        out.reserve(to.size() + 16);
        size_t index = 0;
        for (size_t i = 0; i < to.size();) {
            if (const size_t len = HoleAt(to, i, index)) {
                out += args[index];
                i += len;
            } else {
                out += to[i++];
            }
        }
        return out;
    }
    return std::nullopt;
}

void StaticDataManager::LogMissingTable(std::string_view typeName) {
    eng::Log::Error(kTag, "找不到表：" + std::string(typeName));
}

void StaticDataManager::LogMissingKey(const std::string& tableName, int32_t id) {
    eng::Log::Error(kTag, "找不到表：" + tableName + "中的key：" + std::to_string(id));
}
