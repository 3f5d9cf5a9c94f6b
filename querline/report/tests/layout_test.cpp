// Headings, widths, masks, null texts, wrapping and folding of report rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <platform/value/number_format.h>

#include "fake_host.h"

namespace querline::report::testing {
namespace {

class Layout : public ::testing::Test {
  protected:
    FakeHost host;
    ReportEngine engine{host};

    void SetUp() override {
        host.values.page_size = 100;
        host.values.new_page = 0;
    }
    // The report's lines after the form feed, trailing blanks removed.
    std::string run(std::vector<ColumnDescription> columns, std::vector<VectorRows::Row> rows) {
        VectorRows source(std::move(rows));
        host.output.clear();
        engine.run(columns, source);
        std::string out = host.trimmed();
        EXPECT_EQ(out.substr(0, 1), "\f");
        return out.substr(1);
    }
};

TEST_F(Layout, NumbersRightAlignedAndTextHeadingsCut) {
    // NUMWIDTH 10 is narrower than the name, so the name sets the width; a text column keeps its own.
    std::string out = run({number_column("EMPLOYEE_NUM"), text_column("DEPTNAME", 2)},
                          {{"7", "AB"}, {"-12.5", "CD"}, {"12345678901", "EF"}});
    EXPECT_EQ(out,
              "EMPLOYEE_NUM DE\n"
              "------------ --\n"
              "           7 AB\n"
              "       -12.5 CD\n"
              "  1.2346E+10 EF\n");
}

TEST_F(Layout, ANameKeepsItsFirst199Bytes) {
    host.values.line_size = 400;
    // 198 letters and a two-byte letter: the cut would fall inside it, so it goes whole.
    std::string out =
        run({number_column(std::string(250, 'N')), number_column(std::string(198, 'E') + "\u00c9X")}, {{"1", "2"}});
    std::string first = out.substr(0, out.find('\n'));
    EXPECT_EQ(first, std::string(199, 'N') + " " + std::string(198, 'E'));
}

TEST_F(Layout, SeparatedHeadingsAlignAtTheBottomAndNullsStartAtTheColumn) {
    engine.column_command("pay HEADING 'Total|Salary' FORMAT 99,999 NULL 'n/a'");
    engine.column_command("name JUSTIFY CENTER");
    std::string out = run({text_column("NAME", 6), number_column("PAY")}, {{"Smith", "1234"}, {"Jones", std::nullopt}});
    EXPECT_EQ(out,
              "         Total\n"
              " NAME   Salary\n"
              "------ -------\n"
              "Smith    1,234\n"
              "Jones  n/a\n");
}

TEST_F(Layout, EmptyHeadingKeepsTheUnderline) {
    engine.column_command("a HEADING ''");
    std::string out = run({text_column("A", 3), text_column("B", 3)}, {{"x", "y"}});
    EXPECT_EQ(out,
              "    B\n"
              "--- ---\n"
              "x   y\n");
}

TEST_F(Layout, WrapTruncateAndWordWrap) {
    engine.column_command("w FORMAT A10");
    engine.column_command("t FORMAT A10 TRUNCATED");
    std::string out = run({text_column("W", 30)}, {{"abcdefghijklmnopqrstuvwxy"}, {"ab"}});
    // A row that took several lines is followed by a separator line (RECSEP WRAPPED, blank).
    EXPECT_EQ(out,
              "W\n"
              "----------\n"
              "abcdefghij\n"
              "klmnopqrst\n"
              "uvwxy\n"
              "\n"
              "ab\n");
    out = run({text_column("T", 30)}, {{"abcdefghijklmnopqrstuvwxy"}});
    EXPECT_EQ(out, "T\n----------\nabcdefghij\n");

    engine.column_command("w WORD_WRAPPED");
    host.values.record_separator = ReportSettings::RecordSeparator::off;
    out = run({text_column("W", 30)}, {{"abc defgh ijklm nop"}, {"one\ntwo three"}, {"abcdefghijklmno"}});
    EXPECT_EQ(out,
              "W\n"
              "----------\n"
              "abc defgh\n"
              "ijklm nop\n"
              "one\n"
              "two three\n"
              "abcdefghij\n"
              "klmno\n");
}

TEST_F(Layout, RecordSeparatorEachUsesItsCharacter) {
    host.values.record_separator = ReportSettings::RecordSeparator::each;
    host.values.record_separator_char = '=';
    host.values.line_size = 8;
    std::string out = run({text_column("A", 2)}, {{"x"}, {"y"}});
    EXPECT_EQ(out, "A\n--\nx\n========\ny\n========\n");
}

TEST_F(Layout, FoldingStartsLineGroupsThatFinishTheirWrappedLines) {
    engine.column_command("a FORMAT A4 FOLD_AFTER");
    engine.column_command("c NEWLINE");
    host.values.record_separator = ReportSettings::RecordSeparator::off;
    std::string out = run({text_column("A", 10), text_column("B", 3), text_column("C", 3)}, {{"abcdefg", "bb", "cc"}});
    EXPECT_EQ(out,
              "A\n"
              "----\n"
              "B\n"
              "---\n"
              "C\n"
              "---\n"
              "abcd\n"
              "efg\n"
              "bb\n"
              "cc\n");
}

TEST_F(Layout, ALineGroupOfUnprintedColumnsKeepsItsLineInTheHeadingsAsInTheRows) {
    engine.column_command("a FOLD_AFTER");
    engine.column_command("b NOPRINT FOLD_AFTER");
    host.values.record_separator = ReportSettings::RecordSeparator::off;
    std::string out = run({text_column("A", 2), text_column("B", 2), text_column("C", 2)}, {{"a1", "b1", "c1"}});
    EXPECT_EQ(out,
              "A\n"
              "--\n"
              "\n"
              "C\n"
              "--\n"
              "a1\n"
              "\n"
              "c1\n");
}

TEST_F(Layout, ColumnsThatDoNotFitWrapToANewLineOrAreDropped) {
    host.values.line_size = 10;
    std::string out = run({text_column("A", 6), text_column("B", 6)}, {{"aaaaaa", "bbbbbb"}});
    // Two physical lines for one row: the record separator follows.
    EXPECT_EQ(out, "A\n------\nB\n------\naaaaaa\nbbbbbb\n\n");

    // With WRAP OFF a text column is cut to the room left; a number that does not fit is dropped.
    host.values.wrap = false;
    host.values.line_size = 12;
    out = run({text_column("A", 6), number_column("N"), text_column("B", 6)}, {{"aaaaaa", "1", "bbbbbb"}});
    EXPECT_EQ(out, "A      B\n------ -----\naaaaaa bbbbb\n");
    EXPECT_EQ(host.messages.back(), "256: N");
}

TEST_F(Layout, WideAndAccentedTextLinesUp) {
    // Widths count display columns: a double-width character takes two, a combining accent none, also the
    // accent of the last character that fits.
    const std::string accent_at_the_edge = std::string("abcdee\xcc\x81") + "fg";
    std::string out = run(
        {text_column("NAME", 6), number_column("N")},
        {{"日本", "1"}, {"e\xcc\x81t\xc3\xa9", "2"}, {"abcdef", "3"}, {"日本語です", "4"}, {accent_at_the_edge, "5"}});
    EXPECT_EQ(out,
              "NAME            N\n"
              "------ ----------\n"
              "日本            1\n"
              "e\xcc\x81t\xc3\xa9             2\n"
              "abcdef          3\n"
              "日本語          4\n"
              "です\n"
              "\n"
              "abcdee\xcc\x81          5\n"
              "fg\n"
              "\n");
}

TEST_F(Layout, NumberFormatsAndNumwidth) {
    host.values.num_width = 6;
    host.values.num_format = "990.9";
    engine.column_command("b FORMAT $9,999.99");
    std::string out = run({number_column("A"), number_column("B"), number_column("C")},
                          {{"3.14159", "1234.5", "-0.25"}, {"12345", "-3", "0"}});
    EXPECT_EQ(out,
              "     A          B      C\n"
              "------ ---------- ------\n"
              "   3.1  $1,234.50   -0.3\n"
              "######     -$3.00    0.0\n");
}

TEST_F(Layout, NumbersWithoutMaskShowAsTheDecimalWrittenInTheWidth) {
    // Fetched texts in every form, plain or not, fitting or not: each shows as the decimal written in the width.
    host.values.num_width = 6;
    const char* texts[] = {"7",      "-12.5",   "0.25",    "-0.25",    "0",    "123456", "1234567",
                           "-12345", "-123456", "0.5",     "0.000001", "1.50", "-0",     "007",
                           "1e3",    "12345.6", "99999.9", "-.5",      "+4",   "0.0",    "1234.56"};
    std::vector<VectorRows::Row> rows;
    std::string expected = "     A\n------\n";
    for (const char* text : texts) {
        rows.push_back({text});
        auto number = value::Decimal::parse(text);
        ASSERT_TRUE(number) << text;
        std::string line = value::write_in_width(number.value, 6);
        expected += line + "\n";
    }
    EXPECT_EQ(run({number_column("A")}, std::move(rows)), expected);
}

TEST_F(Layout, LongValuesWrapUnderLongAndTextWithoutWidthUsesTheLine) {
    host.values.line_size = 20;
    host.values.long_size = 30;
    host.values.long_chunk_size = 10;
    ColumnDescription longs = text_column("L", 0);
    longs.type = ColumnType::long_text;
    longs.display_size = 0;
    ColumnDescription open = text_column("T", 0);
    open.display_size = 0;
    std::string out = run({longs}, {{std::string(45, 'x')}});
    EXPECT_EQ(out, "L\n----------\nxxxxxxxxxx\nxxxxxxxxxx\nxxxxxxxxxx\n\n");
    out = run({open}, {{std::string(25, 'y')}});
    EXPECT_EQ(out, "T\n--------------------\nyyyyyyyyyyyyyyyyyyyy\nyyyyy\n\n");
}

// The same rows, with each text that is plain ASCII said to be so, as the database cursor says it.
class RowsKnownPlain : public VectorRows {
  public:
    using VectorRows::VectorRows;
    std::optional<FieldText> field(size_t column) override {
        std::optional<std::string_view> text = value(column);
        if (!text) return std::nullopt;
        const bool plain = std::all_of(text->begin(), text->end(), [](char c) { return c >= ' ' && c <= '~'; });
        return FieldText{*text, plain};
    }
};

// A row whose values are known to be plain text takes a shorter way to its line; it must print exactly what the
// general way prints, whatever the definitions, widths and pages do to it.
TEST(KnownPlainText, LaysOutAsTextNotKnownToBe) {
    struct Case {
        std::vector<std::string> columns;  // COLUMN commands
        std::string breaks;                // a BREAK command, or none
        int line_size;
        int page_size;
    };
    const Case cases[] = {
        {{}, "", 80, 100},
        {{"a NULL '-'", "b NOPRINT"}, "", 80, 100},
        {{}, "ON a SKIP 1", 80, 6},
        {{}, "ON a DUPLICATES", 80, 100},
        {{"a FORMAT A3 TRUNCATED", "c WORD_WRAPPED"}, "", 80, 100},
        {{"c FORMAT A5"}, "", 80, 100},
        {{}, "", 14, 100},
        {{}, "", 11, 100},
        {{"a FOLD_AFTER"}, "", 80, 100},
        {{"b JUSTIFY RIGHT", "n FORMAT 990.9"}, "", 80, 0},
    };
    const std::vector<ColumnDescription> columns = {text_column("A", 4), text_column("B", 6), text_column("C", 8),
                                                    number_column("N")};
    const std::vector<VectorRows::Row> rows = {
        {"x", "one", "short", "1"},
        {"x", "", "exactly8", "-2.5"},
        {"x", std::nullopt, "longer than eight", std::nullopt},
        {"yy", "  lead", "a b c d e f g h", "0"},
        {"yy", "sixsix", "t\tab", "12345678901234567890"},
        {"zzzz", "six", std::nullopt, "3"},
        {std::nullopt, "caf\xC3\xA9", "wide", "4"},
        {"zzzz", "last", "end", "5"},
    };
    for (const Case& c : cases) {
        std::string printed[2];
        for (int known = 0; known < 2; ++known) {
            FakeHost host;
            ReportEngine engine{host};
            host.values.line_size = c.line_size;
            host.values.page_size = c.page_size;
            for (const std::string& command : c.columns) ASSERT_TRUE(engine.column_command(command)) << command;
            if (!c.breaks.empty()) {
                ASSERT_TRUE(engine.break_command(c.breaks)) << c.breaks;
            }
            std::unique_ptr<VectorRows> source =
                known ? std::make_unique<RowsKnownPlain>(rows) : std::make_unique<VectorRows>(rows);
            engine.run(columns, *source);
            printed[known] = host.output;
        }
        EXPECT_EQ(printed[1], printed[0]) << c.line_size << " " << c.breaks;
        EXPECT_NE(printed[0].find("x"), std::string::npos) << c.line_size << " " << c.breaks;
    }
}

// A row is begun in its line, numbers first, before a later value is found to need the general way (a value not
// known to be plain, a value that wraps, a null): what was begun is taken back and the row prints as the general
// way prints it.
TEST(KnownPlainText, ARowBegunInItsLineThatTakesTheGeneralWayPrintsTheSame) {
    const std::vector<ColumnDescription> columns = {number_column("N"), text_column("C", 8), number_column("M")};
    const std::vector<VectorRows::Row> rows = {
        {"12", "abc", "1"}, {"-0.5", "longer than eight", "2"}, {std::nullopt, "x", "3"}, {"7", "last", std::nullopt}};
    const std::string expected =
        "         N C                 M\n"
        "---------- -------- ----------\n"
        "        12 abc               1\n"
        "       -.5 longer t          2\n"
        "           han eigh\n"
        "           t\n"
        "\n"
        "           x                 3\n"
        "         7 last\n";
    for (int known = 0; known < 2; ++known) {
        FakeHost host;
        ReportEngine engine{host};
        host.values.page_size = 100;
        host.values.new_page = 0;
        std::unique_ptr<VectorRows> source =
            known ? std::make_unique<RowsKnownPlain>(rows) : std::make_unique<VectorRows>(rows);
        engine.run(columns, *source);
        EXPECT_EQ(host.trimmed(), "\f" + expected) << (known ? "known plain" : "not known plain");
    }
}

}  // namespace
// Fetched doubles carry up to 17 digits, more than most widths hold; each must show as the decimal written in the
// width, rounded, also beside other values on the line and when the cursor says the text is plain.
TEST(KnownPlainText, LongDecimalsShowAsTheDecimalWrittenInTheWidth) {
    std::vector<std::string> texts = {"0.99999999996",
                                      "9.99999999996",
                                      "-0.99999999996",
                                      "1.2300000001",
                                      "0.000123456789012",
                                      "0.0000123456789012",
                                      "-0.00123456789",
                                      "123456.123456789",
                                      "1234567890.5",
                                      "-98765.4321098765",
                                      "0.1",
                                      "5.55555555555",
                                      "0.0000000001",
                                      "12.000000000001",
                                      "-1.5",
                                      "99.995"};
    for (int i = 1; i <= 60; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", i * 1.25 / 7 * (i % 3 == 0 ? -1 : 1) * (i % 4 == 0 ? 1000 : 1));
        texts.emplace_back(text);
    }
    const std::vector<ColumnDescription> columns = {number_column("A"), text_column("T", 1)};
    std::vector<VectorRows::Row> rows;
    for (const std::string& text : texts) rows.push_back({text, "x"});
    for (int width = 2; width <= 16; ++width) {
        std::string expected = std::string(static_cast<size_t>(width - 1), ' ') + "A T\n" +
                               std::string(static_cast<size_t>(width), '-') + " -\n";
        for (const std::string& text : texts) {
            auto number = value::Decimal::parse(text);
            ASSERT_TRUE(number) << text;
            expected += value::write_in_width(number.value, width) + " x\n";
        }
        for (int known = 0; known < 2; ++known) {
            FakeHost host;
            ReportEngine engine{host};
            host.values.page_size = 1000;
            host.values.new_page = 0;
            host.values.num_width = width;
            std::unique_ptr<VectorRows> source =
                known ? std::make_unique<RowsKnownPlain>(rows) : std::make_unique<VectorRows>(rows);
            engine.run(columns, *source);
            EXPECT_EQ(host.trimmed(), "\f" + expected) << "width " << width << (known ? ", known plain" : "");
        }
    }
}

}  // namespace querline::report::testing
