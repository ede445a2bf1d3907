#pragma once
// The registry of loaded tables: table name -> (key -> record), and record type -> table name.
// Tables load once at start-up; records are read-only and live as long as the registry.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/base/Log.h"
#include "game/data/DataParser.h"

class StaticDataManager {
public:
    // Reads the text of a resource path such as "CSV/building"; none when it does not exist.
    using TextLoader = std::function<std::optional<std::string>(std::string_view path)>;
    // The loader every registry uses. The default reads through the engine's resources; tests and tools
    // point it at fixtures. An empty function restores the default.
    static void SetTextLoader(TextLoader loader);
    static std::optional<std::string> LoadText(std::string_view path);

    StaticDataManager();  // runs Init()
    virtual ~StaticDataManager() = default;
    StaticDataManager(const StaticDataManager&) = delete;
    StaticDataManager& operator=(const StaticDataManager&) = delete;

    // Clears the registry the first time; false when it already ran.
    virtual bool Init();

    // Parses the text resource at `path` with the separator ",". Throws CSV::TableLoadError naming the path
    // when the resource is missing or malformed.
    CSV::Content LoadCSV(const std::string& path);

    // Loads "CSV/" + pathID as a table of T, registered under pathID and under T.
    template <class T>
    const DataDict<T>& LoadCSV(const std::string& pathID);

    // The table named tableName (which must exist; an empty table stands in, with an error line, if not).
    const StaticTable& getDict(const std::string& tableName) const;
    template <class T>
    const DataDict<T>* getDict() const;
    template <class T>
    const T* getDictData(int32_t id) const;
    size_t getDictCount(const std::string& tableName) const;
    // The translation of an English text in the current language; none when no translation table is
    // loaded, the text itself when the table has no row for it.
    std::optional<std::string> getDictDataByStr(const std::string& title) const;

    // The registry the game reads (the one created at start-up); none before that.
    static const StaticDataManager* Main();
    static void SetMain(const StaticDataManager* registry);
    // Whether the language table has a row for exactly this English text.
    bool HasLanguageRow(const std::string& title) const;
    // A text that code filled from a template row ("Merge fish 5 times" from "Merge fish {0} times",
    // "5h 53m" from "{0}h {1}m") in the current language, the numbers carried over; none when no
    // template with words matches. Only numbers fill holes, so a sentence never passes for a template.
    std::optional<std::string> TranslateFilled(const std::string& text) const;
    // Translation of an English text through the main registry: its own row, else a template row it
    // fills; the text itself when there is neither.
    static std::string TranslateTitle(const std::string& title);

    bool inited = false;

protected:
    struct DeferInit {};
    explicit StaticDataManager(DeferInit) {}

    void Register(const std::string& pathID, std::type_index type, std::unique_ptr<StaticTable> table);
    const StaticTable* FindTable(std::type_index type) const;
    static void LogMissingTable(std::string_view typeName);
    static void LogMissingKey(const std::string& tableName, int32_t id);

    std::map<std::string, std::unique_ptr<StaticTable>> dictStaticData;
    std::unordered_map<std::type_index, std::string> tablePath;
};

template <class T>
const DataDict<T>& StaticDataManager::LoadCSV(const std::string& pathID) {
    const std::string path = "CSV/" + pathID;
    CSV::Content content = LoadCSV(path);
    std::unique_ptr<DataDict<T>> dict = DataParser::ParseCSVToDict<T>(content, path);
    dict->name_ = pathID;
    const DataDict<T>& ref = *dict;
    Register(pathID, std::type_index(typeid(T)), std::move(dict));
    return ref;
}

template <class T>
const DataDict<T>* StaticDataManager::getDict() const {
    return static_cast<const DataDict<T>*>(FindTable(std::type_index(typeid(T))));
}

template <class T>
const T* StaticDataManager::getDictData(int32_t id) const {
    const DataDict<T>* dict = getDict<T>();
    if (dict == nullptr) {
        LogMissingTable(T::kTypeName);
        return nullptr;
    }
    if (const T* row = dict->Find(id)) return row;
    LogMissingKey(dict->Name(), id);
    return nullptr;
}
