#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/CSV.h"

namespace {

struct SplitCase {
    const char* name;
    std::string record;
    std::vector<std::string> cells;
};

class FieldSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FieldSplitting, SplitsAsTheQuoteCountSays) {
    const SplitCase& c = GetParam();
    std::vector<std::string> got;
    for (std::string_view f : CSV::Parser::SplitFields(c.record, ',')) got.emplace_back(f);
    EXPECT_EQ(got, c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FieldSplitting,
    ::testing::Values(
        SplitCase{"plain", "a,b,c", {"a", "b", "c"}},
        SplitCase{"separator_inside_quotes", "a,\"b,c\",d", {"a", "b,c", "d"}},
        SplitCase{"doubled_quotes_stay_doubled", "a,\"say \"\"hi\"\"\",d", {"a", "say \"\"hi\"\"", "d"}},
        SplitCase{"trailing_separator_adds_no_field", "1,2,", {"1", "2"}},
        SplitCase{"empty_fields", "a,,b", {"a", "", "b"}},
        SplitCase{"leading_empty_field", ",x", {"", "x"}},
        SplitCase{"line_feed_inside_quotes", "a,\"two\nlines\"", {"a", "two\nlines"}},
        SplitCase{"only_outer_quote_removed_each_side", "\"a\"\"\"", {"a\"\""}},
        SplitCase{"single_field", "x", {"x"}},
        SplitCase{"empty_record", "", {}},
        SplitCase{"lone_quoted_empty", "\"\",b", {"", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> RecordTexts(std::string_view text) {
    std::vector<std::string> out;
    for (const auto& r : CSV::Parser::SplitRecords(text)) out.emplace_back(r.text);
    return out;
}

TEST(RecordSplitting, CrLfReadsLikeLf) {
    EXPECT_EQ(RecordTexts("a,b\r\nc,d\r\n"), RecordTexts("a,b\nc,d\n"));
    EXPECT_EQ(RecordTexts("a,b\r\nc,d"), (std::vector<std::string>{"a,b", "c,d"}));
}

TEST(RecordSplitting, QuotedLineFeedKeepsTheRecordTogetherAndLinesAreCounted) {
    auto recs = CSV::Parser::SplitRecords("h\n\"x\ny\",1\nz\n");
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[1].text, "\"x\ny\",1");
    EXPECT_EQ(recs[1].line, 2);
    EXPECT_EQ(recs[2].line, 4);
}

TEST(RecordSplitting, UnclosedQuoteIsATableErrorNotLostRows) {
    try {
        CSV::Parser::SplitRecords("a\nb\n\"c,d\ne\n");
        FAIL() << "expected an error";
    } catch (const CSV::TableLoadError& e) {
        EXPECT_EQ(e.row(), 3);
    }
}

TEST(TypedCells, EmptyCellsTakeDefaultsAndValuesConvert) {
    CSV::Content c = CSV::Parser::Run(
        "a,b,c,d,e,f,g,h\n"
        "int,INT,string,uint,long,Float,bool,double\n"
        "x,x,x,x,x,x,x,x\n"
        "5,,x,4000000000,-9000000000,1.5,1,0.25\n"
        ",7,,,,,true,\n");
    ASSERT_EQ(c.Length(), 2u);
    const CSV::Collection& r0 = c.Item(0);
    EXPECT_EQ(*r0.Item(0).As<int32_t>(), 5);
    EXPECT_EQ(*r0.Item(1).As<int32_t>(), 0);
    EXPECT_EQ(*r0.Item(2).As<std::string>(), "x");
    EXPECT_EQ(*r0.Item(3).As<uint32_t>(), 4000000000u);
    EXPECT_EQ(*r0.Item(4).As<int64_t>(), -9000000000LL);
    EXPECT_EQ(*r0.Item(5).As<float>(), 1.5f);
    EXPECT_TRUE(*r0.Item(6).As<bool>());
    EXPECT_EQ(*r0.Item(7).As<double>(), 0.25);
    const CSV::Collection& r1 = c.Item(1);
    EXPECT_EQ(*r1.Item(0).As<int32_t>(), 0);
    EXPECT_EQ(*r1.Item(2).As<std::string>(), "");
    EXPECT_EQ(*r1.Item(5).As<float>(), 0.0f);
    EXPECT_FALSE(*r1.Item(6).As<bool>()) << "only \"1\" is true";
    EXPECT_EQ(r1.GetHeaders().at(3), "d");
    EXPECT_EQ(c.explainCollection->Item(0).ToText(), "x");
}

TEST(TypedCells, FloatsReadTheInvariantWayWhateverTheLocale) {
    CSV::Content c = CSV::Parser::Run("v\nfloat\n-\n0.15\n1e3\n");
    EXPECT_EQ(*c.Item(0).Item(0).As<float>(), 0.15f);
    EXPECT_EQ(*c.Item(1).Item(0).As<float>(), 1000.0f);
}

TEST(TypedCells, RegisteredEnumerationReadsMemberNames) {
    CSV::TypeRegistry::RegisterEnum("Colour", {"Red", "Green"});
    CSV::Content c = CSV::Parser::Run("c\ncolour\n-\nGreen\n");
    const CSV::EnumValue* v = c.Item(0).Item(0).As<CSV::EnumValue>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->value, 1);
    EXPECT_THROW(CSV::Parser::Run("c\ncolour\n-\nBlue\n"), CSV::TableLoadError);
    CSV::TypeRegistry::ClearRegistered();
}

struct BadTable {
    const char* name;
    std::string text;
    int row;
    int column;
    std::string problemStart;
};

class BadTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadTables, NameTheRowAndColumn) {
    const BadTable& b = GetParam();
    try {
        CSV::Parser::Run(b.text);
        FAIL() << "expected an error";
    } catch (const CSV::TableLoadError& e) {
        EXPECT_EQ(e.row(), b.row);
        EXPECT_EQ(e.column(), b.column);
        EXPECT_EQ(e.problem().rfind(b.problemStart, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadTables,
    ::testing::Values(BadTable{"unknown_type", "id,n\nint,integer\n-,-\n1,2\n", 2, 2, "error type:integer"},
                      BadTable{"letters_in_int", "id,n\nint,int\n-,-\n1,2\n2,abc\n", 5, 2, "cannot read \"abc\" as int"},
                      BadTable{"int_overflow", "id\nint\n-\n3000000000\n", 4, 1, "cannot read"},
                      BadTable{"negative_uint", "id,u\nint,uint\n-,-\n1,-1\n", 4, 2, "cannot read"},
                      BadTable{"too_many_cells", "id\nint\n-\n1,2\n", 4, 2, "the row has more cells"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadTables, MessageNamesFileRowAndColumn) {
    CSV::TableLoadError e("CSV/building", 7, 6, "level", "cannot read \"x\" as int");
    EXPECT_STREQ(e.what(), "table \"CSV/building\" row 7 column 6 (level): cannot read \"x\" as int");
    // The table's own bytes are quoted escaped: no terminal escape sequence reaches the screen.
    CSV::TableLoadError raw("CSV/building", 4, 1, "id\x1b[2J", "cannot read \"\x1b]0;owned\x07\r\" as int");
    EXPECT_STREQ(raw.what(),
                 "table \"CSV/building\" row 4 column 1 (id\\x1b[2J): cannot read \"\\x1b]0;owned\\x07\\r\" as int");
}

// What a spreadsheet program writes: a byte-order mark before the header.
TEST(RecordSplitting, ALeadingByteOrderMarkIsNotPartOfTheFirstHeader) {
    CSV::Content c = CSV::Parser::Run("\xEF\xBB\xBFid,name\nint,string\n-,-\n7,seven\n");
    ASSERT_EQ(c.Length(), 1u);
    EXPECT_EQ(c.Item(0).GetHeaders().at(0), "id");
    EXPECT_EQ(*c.Item(0).Item(0).As<int32_t>(), 7);
}

}  // namespace
