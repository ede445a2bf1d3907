#pragma once
// The table reader. A table is UTF-8 text: record 1 names the columns, record 2 gives each column's type,
// record 3 is the designers' explanation row, records 4 and later are data. Splitting counts double quotes:
// a separator or a line feed only ends a field or a record while the count of quotes seen is even.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CSV {

// A bad table: names the table, the row (1-based line where the record starts) and the column
// (1-based, with its header name when known). Thrown only while tables load at start-up.
class TableLoadError : public std::runtime_error {
public:
    TableLoadError(std::string table, int row, int column, std::string columnName, std::string problem);
    const std::string& table() const { return table_; }
    int row() const { return row_; }
    int column() const { return column_; }
    const std::string& columnName() const { return columnName_; }
    const std::string& problem() const { return problem_; }
    // Same error, now knowing which table it came from.
    TableLoadError WithTable(std::string table) const;

private:
    static std::string Compose(const std::string& table, int row, int column, const std::string& columnName,
                               const std::string& problem);
    std::string table_;
    int row_;
    int column_;
    std::string columnName_;
    std::string problem_;
};

enum class CellKind { Int, UInt, Long, Float, Double, Bool, String, Enum, Custom };

// A member of an enumeration registered with TypeRegistry::RegisterEnum.
struct EnumValue {
    std::string type;
    std::string member;
    int value = 0;
    bool operator==(const EnumValue&) const = default;
};

// A value of a type registered with TypeRegistry::RegisterType, built from the cell text.
struct CustomValue {
    std::string type;
    std::any value;
};

// The resolved type of one column (what a type-row cell holds).
struct CellType {
    CellKind kind = CellKind::String;
    std::string name;  // the type name as written in the type row
    bool operator==(const CellType& o) const { return kind == o.kind && name == o.name; }
};

using CellValue = std::variant<std::monostate, int32_t, uint32_t, int64_t, float, double, bool, std::string, EnumValue,
                           CustomValue, CellType>;

// Type names beyond the keywords. "double" is always known; enumerations and types built from text are
// registered by the game before tables load.
class TypeRegistry {
public:
    using Builder = std::function<std::optional<std::any>(std::string_view text)>;
    // Members in declaration order; a cell holds a member name, its value is the member's position.
    static void RegisterEnum(std::string name, std::vector<std::string> members);
    static void RegisterType(std::string name, Builder builder);
    static std::optional<CellType> Resolve(std::string_view typeName);
    // Converts one cell; none when the text is not a value of the type.
    static std::optional<CellValue> Convert(const CellType& type, std::string_view text);
    static void ClearRegistered();
};

// One cell.
class Item {
public:
    Item() = default;
    explicit Item(CellValue v) : m_Object(std::move(v)) {}
    const CellValue& Value() const { return m_Object; }
    template <class T>
    const T* As() const { return std::get_if<T>(&m_Object); }
    // The cell as text (numbers in their usual decimal form); used for keys and messages.
    std::string ToText() const;

    CellValue m_Object;
};

// One record.
class Collection {
public:
    const ::CSV::Item& Item(size_t index) const { return m_Items.at(index); }
    size_t Length() const { return m_Items.size(); }
    std::vector<std::string> GetHeaders() const;

    std::vector<::CSV::Item> m_Items;
    std::shared_ptr<const Collection> m_Header;  // the header record; none for the header itself
    int line = 0;                                // 1-based line where the record starts
};

// One table.
class Content {
public:
    const Collection& Item(size_t index) const { return m_Collections.at(index); }
    size_t Length() const { return m_Collections.size(); }

    std::vector<Collection> m_Collections;  // data rows only, in file order
    std::shared_ptr<const Collection> headerCollection;
    std::shared_ptr<const Collection> typeCollection;
    std::shared_ptr<const Collection> explainCollection;
};

class Parser {
public:
    enum class CollectionType { Data = 0, Header = 1, Type = 2, Explain = 3 };

    // Parses a whole table. Throws TableLoadError (without a table name) on a bad type name, a cell that
    // is not a value of its column type, a data row wider than the type row, or an unclosed quote.
    static Content Run(std::string_view text, char separator = ',');

    // Field splitting of one record (quotes removed at the field's ends, doubled quotes kept).
    static std::vector<std::string_view> SplitFields(std::string_view record, char separator);
    // Record splitting of a whole text: each record with the 1-based line it starts on.
    struct RawRecord {
        std::string_view text;
        int line = 0;
    };
    static std::vector<RawRecord> SplitRecords(std::string_view text);
};

}  // namespace CSV
