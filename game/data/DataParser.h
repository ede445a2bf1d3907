#pragma once
// Row-to-record binding without reflection: every record type lists its columns once, as a small table of
// (column name, member pointer). Cells of columns that name no field are read and dropped.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "game/data/CSV.h"

// Empty base of every table record.
struct StaticData {
    virtual ~StaticData() = default;
};

namespace CSV {

template <class T>
using MemberPtr = std::variant<int32_t T::*, uint32_t T::*, int64_t T::*, float T::*, double T::*, bool T::*,
                               std::string T::*, EnumValue T::*, CustomValue T::*>;

template <class T>
struct Field {
    std::string_view name;
    MemberPtr<T> member;
};

}  // namespace CSV

// A loaded table: rows in file order plus a key index. Records are owned here and never move.
class StaticTable {
public:
    virtual ~StaticTable() = default;
    const std::string& Name() const { return name_; }
    size_t Count() const { return keys_.size(); }
    // Keys in file order.
    const std::vector<int32_t>& Keys() const { return keys_; }
    bool Contains(int32_t key) const { return index_.count(key) != 0; }
    const StaticData* FindData(int32_t key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }

protected:
    std::string name_;
    std::vector<int32_t> keys_;
    std::unordered_map<int32_t, const StaticData*> index_;
    friend class DataParser;
    friend class StaticDataManager;
};

template <class T>
class DataDict : public StaticTable {
public:
    const T* Find(int32_t key) const { return static_cast<const T*>(FindData(key)); }
    // Rows in file order.
    const std::vector<const T*>& Rows() const { return view_; }
    auto begin() const { return view_.begin(); }
    auto end() const { return view_.end(); }

private:
    std::vector<std::unique_ptr<T>> rows_;
    std::vector<const T*> view_;
    friend class DataParser;
};

class DataParser {
public:
    // Builds the table of T from parsed content. `tableName` names the table in logs and errors.
    // Throws CSV::TableLoadError for a table without data rows, a blank row in an "id" table, a key that is
    // not a 32-bit integer, or a cell whose type is not the type of its field.
    template <class T>
    static std::unique_ptr<DataDict<T>> ParseCSVToDict(const CSV::Content& csvCon, std::string_view tableName);

    // Fills one record from one row; `binding[i]` is the field index for cell i, or -1 to drop the cell.
    template <class T>
    static void ParseCSVData(T& data, const CSV::Collection& csvData, const std::vector<int>& binding,
                             const std::vector<std::string>& headers, std::string_view tableName);

    // The error line for a repeated key (the first row wins).
    static void LogDuplicateKey(std::string_view tableName, int32_t key);
    [[noreturn]] static void Fail(std::string_view tableName, int row, int column, const std::string& columnName,
                                  std::string problem);
    static bool ParseKey(const std::string& text, int32_t& key);
};

template <class T>
void DataParser::ParseCSVData(T& data, const CSV::Collection& csvData, const std::vector<int>& binding,
                              const std::vector<std::string>& headers, std::string_view tableName) {
    std::span<const CSV::Field<T>> fields = T::Fields();
    for (size_t i = 0; i < csvData.m_Items.size(); ++i) {
        if (i >= binding.size() || binding[i] < 0) continue;
        const CSV::Field<T>& f = fields[static_cast<size_t>(binding[i])];
        const CSV::CellValue& v = csvData.m_Items[i].m_Object;
        bool ok = std::visit(
            [&](auto ptr) {
                using M = std::remove_reference_t<decltype(data.*ptr)>;
                if (const M* value = std::get_if<M>(&v)) {
                    data.*ptr = *value;
                    return true;
                }
                return false;
            },
            f.member);
        if (!ok) {
            Fail(tableName, csvData.line, static_cast<int>(i + 1), headers[i],
                 "the column's type does not match the field " + std::string(f.name));
        }
    }
}

template <class T>
std::unique_ptr<DataDict<T>> DataParser::ParseCSVToDict(const CSV::Content& csvCon, std::string_view tableName) {
    if (csvCon.Length() == 0) Fail(tableName, 0, 0, "", "the table has no data rows");
    const std::vector<std::string> headers = csvCon.Item(0).GetHeaders();
    const bool keyed = !headers.empty() && headers[0] == "id";

    // Column -> field, worked out once per table.
    std::span<const CSV::Field<T>> fields = T::Fields();
    std::vector<int> binding(headers.size(), -1);
    for (size_t c = 0; c < headers.size(); ++c) {
        for (size_t f = 0; f < fields.size(); ++f) {
            if (fields[f].name == headers[c]) {
                binding[c] = static_cast<int>(f);
                break;
            }
        }
    }

    auto dict = std::make_unique<DataDict<T>>();
    dict->name_ = std::string(tableName);
    dict->rows_.reserve(csvCon.Length());
    for (size_t r = 0; r < csvCon.Length(); ++r) {
        const CSV::Collection& row = csvCon.Item(r);
        int32_t key = static_cast<int32_t>(r);
        if (keyed) {
            if (row.Length() == 0) Fail(tableName, row.line, 1, headers[0], "blank row in a table keyed by id");
            std::string keyText = row.Item(0).ToText();
            if (!ParseKey(keyText, key)) {
                Fail(tableName, row.line, 1, headers[0], "the key \"" + keyText + "\" is not a 32-bit integer");
            }
        }
        auto record = std::make_unique<T>();
        ParseCSVData(*record, row, binding, headers, tableName);
        if (dict->index_.count(key) != 0) {
            LogDuplicateKey(tableName, key);
            continue;
        }
        dict->keys_.push_back(key);
        dict->index_.emplace(key, record.get());
        dict->view_.push_back(record.get());
        dict->rows_.push_back(std::move(record));
    }
    return dict;
}
