#include "game/data/StaticDataManager.h"

#include <atomic>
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
    return main->getDictDataByStr(title).value_or(title);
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

void StaticDataManager::LogMissingTable(std::string_view typeName) {
    eng::Log::Error(kTag, "找不到表：" + std::string(typeName));
}

void StaticDataManager::LogMissingKey(const std::string& tableName, int32_t id) {
    eng::Log::Error(kTag, "找不到表：" + tableName + "中的key：" + std::to_string(id));
}
