// The CSV dialect of the shipped tables: ';' separators, quoted fields with doubled
// quotes, rows spanning lines inside quotes, Windows line ends, blank lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/LogCapture.h"
#include "Utilities/CSV.h"

using utilities::CSVRow;
using utilities::CSVTable;
namespace fs = std::filesystem;

namespace {

// Starts from an empty table, so the result holds the rows of this text alone.
CSVTable parse(const std::string& text) {
    CSVTable rows;
    utilities::parseCSV(text, rows);
    return rows;
}

TEST(parseCSV, DialectTable) {
    struct Case {
        const char* what;
        // A std::string and not a C string, because the NUL case needs its explicit length of 9 to
        // carry the bytes after the NUL.
        std::string text;
        CSVTable expected;
    };
    // Blanks are treated by position: " a ; b " keeps those beside the separator but loses the one
    // at the end of the row, and a line of blanks alone gives no row. After a NUL the rest of the
    // line is dropped, so "c;d" disappears and "e" starts the next row.
    const Case cases[] = {
        {"plain fields", "a;b;c\n1;2;3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"trailing separator gives an empty field", "a;b;\n", {{"a", "b", ""}}},
        {"two separators only", ";;\n", {{"", "", ""}}},
        {"separator inside quotes", "\"x;y\";z\n", {{"x;y", "z"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
        {"quote inside an unquoted field stays", "ab\"c;d\n", {{"ab\"c", "d"}}},
        {"text after a closing quote joins the field", "\"ab\"cd;e\n", {{"abcd", "e"}}},
        {"empty quoted field", "\"\";x\n", {{"", "x"}}},
        {"quoted line feed spans two lines", "\"one\ntwo\";3\nnext\n", {{"one\ntwo", "3"}, {"next"}}},
        {"quoted CRLF keeps its carriage return", "\"one\r\ntwo\";3\r\n", {{"one\r\ntwo", "3"}}},
        {"Windows line ends", "a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"blank lines and lines of blanks give no row", "\n \t \r\na\n\n   \nb", {{"a"}, {"b"}}},
        {"blanks around separators are kept", " a ; b \n", {{" a ", " b"}}},
        {"last row without a line end", "a;b", {{"a", "b"}}},
        {"NUL ends the row", std::string("a;b\0c;d\ne", 9), {{"a", "b"}, {"e"}}},
        {"unclosed quote takes the rest of the text", "\"open;a\nb;c\n", {{"open;a\nb;c"}}},
        {"empty text", "", {}},
        {"byte order mark at the start is not text", "\xEF\xBB\xBFid;b\n", {{"id", "b"}}},
        {"byte order mark elsewhere is", "a\n\xEF\xBB\xBF", {{"a"}, {"\xEF\xBB\xBF"}}},
    };
    // EXPECT lets the remaining cases run after a failure, and `what` names the one that failed.
    for (const Case& c : cases) EXPECT_EQ(parse(c.text), c.expected) << c.what;
}

// A lone carriage return ends a row and drops the rest of its line; the reader says so,
// since a table with such line ends would otherwise read as its first row alone.
TEST(parseCSV, CountsRowsCutAtALoneCarriageReturn) {
    struct Case {
        const char* what;
        std::string text;
        CSVTable expected;
        // Counts rows and not carriage returns: the first case holds three of them but has no line
        // feed, so a single cut drops everything after "name".
        size_t cut;
    };
    // In "c\rd" the "d" is lost and reading goes on with "e" after the line feed. A carriage
    // return is not counted when it belongs to a line end, stands inside quotes, or has only
    // blanks after it on its line.
    const Case cases[] = {
        {"old Mac line ends", "id;name\rsofa;x\rchair;y\r", {{"id", "name"}}, 1},
        {"one row of several", "a;b\nc\rd\ne\n", {{"a", "b"}, {"c"}, {"e"}}, 1},
        {"Windows line ends", "a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}, 0},
        {"quoted carriage return", "\"a\rb\";c\n", {{"a\rb", "c"}}, 0},
        {"carriage return before blanks only", "a\r \t\nb\n", {{"a"}, {"b"}}, 0},
    };
    for (const Case& c : cases) {
        CSVTable rows;
        utilities::CSVReadInfo info;
        utilities::parseCSV(c.text, rows, &info);
        EXPECT_EQ(rows, c.expected) << c.what;
        EXPECT_EQ(info.rowsCutAtCarriageReturn, c.cut) << c.what;
    }
}

TEST(readCSVLine, AdvancesPastEachLogicalRow) {
    // The first row takes bytes 0 to 10: the quoted line feed at 4 does not end it, and the two
    // blanks, the carriage return and the line feed at 10 are consumed but not returned.
    const std::string text = "a;\"b\nc\"  \r\n\nlast";
    size_t position = 0;
    EXPECT_EQ(utilities::readCSVLine(text, position), "a;\"b\nc\"");
    EXPECT_EQ(position, 11u);
    // A blank line comes back as an empty string at this level, whereas parseCSV makes no row of
    // it.
    EXPECT_EQ(utilities::readCSVLine(text, position), "");
    EXPECT_EQ(utilities::readCSVLine(text, position), "last");
    // The last row has no line end, so the position stops exactly at the size, which a calling
    // loop can test for.
    EXPECT_EQ(position, text.size());
}

TEST(splitCSVLine, UsesTheGivenSeparatorAndStopsAtALineBreakOutsideQuotes) {
    // With ',' given, the semicolon is ordinary text and stays in the field.
    EXPECT_EQ(utilities::splitCSVLine("a,b;c", ','), (CSVRow{"a", "b;c"}));
    EXPECT_EQ(utilities::splitCSVLine("a;b\nignored;x", ';'), (CSVRow{"a", "b"}));
    // Even an empty line splits into one empty field, not into none.
    EXPECT_EQ(utilities::splitCSVLine("", ';'), CSVRow{""});
}

// Gives each test its own temporary directory, so files of one test or of a parallel run cannot
// meet those of another.
class readCSV : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-csv-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why it is handed the string's own
        // buffer and `root_` is set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // The error_code form does not throw, so a failed removal does not fail the test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string file(const std::string& name, const std::string& text) const {
        // Binary mode keeps "\r\n" as written. The temporary stream closes at the end of this
        // statement, so the content is on file before the path is returned.
        std::ofstream(root_ + "/" + name, std::ios::binary) << text;
        return root_ + "/" + name;
    }
    std::string root_;
};

TEST_F(readCSV, AppendsToTheRowsItIsGiven) {
    // The row already there must stay in front; readCSV does not clear its output.
    CSVTable rows = {{"existing"}};
    ASSERT_TRUE(utilities::readCSV(file("t.csv", "id;name\r\n1;\"wood; oak\"\r\n"), rows));
    EXPECT_EQ(rows, (CSVTable{{"existing"}, {"id", "name"}, {"1", "wood; oak"}}));
}

TEST_F(readCSV, EmptyFileIsReadWithoutRows) {
    CSVTable rows;
    // Captures the log so that the test can tell an empty file, which is a silent success, from
    // one that could not be opened.
    platform::ScopedLogCapture log;
    EXPECT_TRUE(utilities::readCSV(file("empty.csv", ""), rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(readCSV, MissingFileIsLoggedAndLeavesTheRows) {
    CSVTable rows = {{"kept"}};
    platform::ScopedLogCapture log;
    // The directory is new for this test, so the name is certain not to exist.
    const std::string missing = root_ + "/missing.csv";
    EXPECT_FALSE(utilities::readCSV(missing, rows));
    EXPECT_EQ(rows, CSVTable{{"kept"}});
    // Exactly one entry is expected, so a second message about the same failure would fail the
    // test as well.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.contains(platform::kLogError, "utilities::readCSV: can't open file \"" + missing + "\""));
}

} // namespace
