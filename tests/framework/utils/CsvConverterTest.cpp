/*
 * Checks the conversion of CSV text into rows, typed tables and arrays. ReadCSV and ParseCSVline
 * cut text into cells and understand quotes. GetCsvDatas builds on a typed header, returns rows by
 * key and remembers the header under the table's name, where GetCSVHeaderInfo later looks it up.
 * That memory outlasts a single call, so tests use different table names. The plain splitters and
 * ConvertToArray follow simpler rules of their own.
 */
#include "framework/utils/CsvConverter.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A separator at the very end of the text adds no empty cell, but one before a line feed does. An
// empty line is a row with one empty cell. Rows end at the line feed alone, so a carriage return
// stays in the cell, as do blanks.
TEST(CsvConverter, ReadCSVCutsRowsAndCells) {
    struct Case {
        std::string text;
        Rows rows;
    };
    const Case cases[] = {
        {"", {}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b,", {{"a", "b"}}},
        {"a,b,\n", {{"a", "b", ""}}},
        {"a\n\nb", {{"a"}, {""}, {"b"}}},
        {",", {{""}}},
        {"\n", {{""}}},
        {"a\r\nb\r\n", {{"a\r"}, {"b\r"}}},
        {" a , b ", {{" a ", " b "}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvConverter::ReadCSV(c.text, ','), c.rows) << c.text;
    }
}

// Outside quoted text a doubled quote stands for one quote, so two quotes alone give a quote while
// four give an empty cell. Surrounding quotes are removed, but quotes that open in the middle of a
// cell are kept. Quoted text that is never closed stays as written, opening quote included.
TEST(CsvConverter, QuotedTextRules) {
    struct Case {
        std::string text;
        Rows rows;
    };
    const Case cases[] = {
        {R"("x,y",z)", {{"x,y", "z"}}},
        {R"("a""b")", {{R"(a"b)"}}},
        {R"("")", {{R"(")"}}},
        {R"("""")", {{""}}},
        {"\"line\nfeed\",x\ny", {{"line\nfeed", "x"}, {"y"}}},
        {R"(a"b,c"d,e)", {{R"(a"b,c"d)", "e"}}}, // a quote opens quoted text anywhere in a cell
        {R"("a""",b)", {{R"(a")", "b"}}},        // three quotes end the quoted text
        {R"("open,never closed)", {{R"("open,never closed)"}}},
        {R"(x""y)", {{R"(x"y)"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvConverter::ReadCSV(c.text, ','), c.rows) << c.text;
    }
    EXPECT_EQ(CsvConverter::ReadCSV("a;\"b;c\"", ';'), (Rows{{"a", "b;c"}}));
}

TEST(CsvConverter, ParseCSVlineMovesPastTheRow) {
    std::size_t start = 0;
    const std::string text = "a,b\nc";
    EXPECT_EQ(CsvConverter::ParseCSVline(text, start, ','), (std::vector<std::string>{"a", "b"}));
    // The position is both input and output: it ends just past the line feed, here 4, and at the
    // text's length, 5, after the last row.
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(CsvConverter::ParseCSVline(text, start, ','), (std::vector<std::string>{"c"}));
    EXPECT_EQ(start, 5u);

    // Bytes that are not valid text, a zero byte and an unclosed quote must still give one row.
    const std::vector<std::uint8_t> bytes{'x', 0xFF, ',', 0x00, '"'};
    EXPECT_EQ(CsvConverter::ReadCSV(std::span(bytes), ',').size(), 1u);
}

// A header cell is type/name, trimmed, and a further part such as "extra" is ignored. The first
// cell of a row is its key. A short row in the middle lacks the missing columns, while in the last
// row they are filled by type: "" for string and "0" for int.
TEST(CsvConverter, GetCsvDatasReadsTypedHeaderAndKeyedRows) {
    const auto datas = CsvConverter::GetCsvDatas("items", " int / id /extra, string/name \r\n"
                                                          "1, apple\r\n"
                                                          "2,pear\r\n"
                                                          "1,plum\r\n"
                                                          "3\r\n"
                                                          "\r\n"
                                                          "4");
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("items", "id"), "int");
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("items", "name"), "string");
    // rows with the same key merge; values are trimmed, the key keeps what was written
    EXPECT_EQ(datas.at("1"), (std::map<std::string, std::string>{{"id", "1"}, {"name", "plum"}}));
    EXPECT_EQ(datas.at("3\r"), (std::map<std::string, std::string>{{"id", "3"}})); // short, not last
    EXPECT_EQ(datas.at("\r"), (std::map<std::string, std::string>{{"id", ""}}));   // the empty line
    EXPECT_EQ(datas.at("4"), (std::map<std::string, std::string>{{"id", "4"}, {"name", ""}}));

    const auto ints = CsvConverter::GetCsvDatas("ints", "string/key,int/count\nk");
    EXPECT_EQ(ints.at("k").at("count"), "0");
    EXPECT_TRUE(CsvConverter::GetCsvDatas("empty", "").empty());
    engine::LogCapture log;
    // The empty table was remembered all the same: the message complains about the header name,
    // not about the file name.
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("empty", "id"), "");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"no this headerName = id can get info"});
}

TEST(CsvConverter, MalformedTablesThrowAndKeepTheEarlierTable) {
    CsvConverter::GetCsvDatas("table", "int/id\n1");
    // Two failures: a header cell without a type, then a row with more cells than the header.
    // Neither may replace what was stored for "table".
    EXPECT_THROW(CsvConverter::GetCsvDatas("table", "id,string/name\n1,a"), std::out_of_range);
    EXPECT_THROW(CsvConverter::GetCsvDatas("table", "int/id\n1,extra\n2"), std::out_of_range);
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("table", "id"), "int");
}

TEST(CsvConverter, GetCSVHeaderInfoLogsUnknownFiles) {
    engine::LogCapture log;
    EXPECT_EQ(CsvConverter::GetCSVHeaderInfo("never read", "id"), "");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"no this file name = never read can get info"});
}

// These split at "\r\n" and do not understand quotes, so "b,c" is cut in two.
// SerializeCSVParameter returns just the first line. SerializeCSVData skips the first line as
// header and turns the end after a final "\r\n" into a row with one empty cell. Text with bare
// line feeds is a single line, hence all header.
TEST(CsvConverter, PlainSplittersWorkOnCarriageReturnLines) {
    EXPECT_EQ(CsvConverter::SerializeCSVParameter("a,\"b,c\"\r\nd,e"),
              (std::vector<std::string>{"a", "\"b", "c\""}));
    EXPECT_EQ(CsvConverter::SerializeCSVParameter(""), std::vector<std::string>{""});
    EXPECT_EQ(CsvConverter::SerializeCSVData("h1,h2\r\n1,,2\r\n3\r\n"), (Rows{{"1", "", "2"}, {"3"}, {""}}));
    EXPECT_EQ(CsvConverter::SerializeCSVData("h\n1,2\n"), Rows{});
}

// Numbers may have blanks around them and a plus sign, but the whole piece must parse, so "1.5" is
// no int. A number too large for the type throws out_of_range instead of wrapping. Strings keep
// their blanks.
TEST(CsvConverter, ConvertToArraySkipsEmptyPieces) {
    EXPECT_EQ(CsvConverter::ConvertToArray<int>("1;2;;3"), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(CsvConverter::ConvertToArray<int>("").empty());
    EXPECT_EQ(CsvConverter::ConvertToArray<int>(" -4 ;+5"), (std::vector<int>{-4, 5}));
    EXPECT_EQ(CsvConverter::ConvertToArray<float>("1.5;2e1"), (std::vector<float>{1.5f, 20.0f}));
    EXPECT_EQ(CsvConverter::ConvertToArray<bool>("True;false"), (std::vector<bool>{true, false}));
    EXPECT_EQ(CsvConverter::ConvertToArray<std::string>("a; b"), (std::vector<std::string>{"a", " b"}));
    EXPECT_THROW(CsvConverter::ConvertToArray<int>("1;x"), std::invalid_argument);
    EXPECT_THROW(CsvConverter::ConvertToArray<int>("1.5"), std::invalid_argument);
    EXPECT_THROW(CsvConverter::ConvertToArray<std::int8_t>("300"), std::out_of_range);
    EXPECT_THROW(CsvConverter::ConvertToArray<float>("1,5"), std::invalid_argument);
}

TEST(CsvConverter, TrimRemovesUnicodeWhiteSpace) {
    EXPECT_EQ(CsvConverter::Trim("\t a b \r\n"), "a b");
    // The no-break space and the ideographic space take two and three bytes in UTF-8, and each
    // must go as a whole.
    EXPECT_EQ(CsvConverter::Trim("\xC2\xA0x\xE3\x80\x80"), "x");
    EXPECT_EQ(CsvConverter::Trim("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx"); // a zero-width space is no white space
    EXPECT_EQ(CsvConverter::Trim("  "), "");
}

} // namespace
