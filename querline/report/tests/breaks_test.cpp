// Breaks, duplicates, skips and computes on breaks and on the whole report.

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_host.h"

namespace querline::report::testing {
namespace {

// Runs the report engine over small in-memory tables and compares the printed text, character by
// character in most tests. The fixture ties one ReportEngine to one FakeHost: commands go to the
// engine, settings go into host.values, and printed text, messages and variables are read back
// from the host. Commands and settings stay in force from one run to the next within a test, so a
// later run builds on the earlier ones unless a command or setting is given again. Later tests
// call the engine directly, where a failing source, an interrupt or the return value matters.
class Breaks : public ::testing::Test {
  protected:
    // Declared before the engine because members are built in this order and the engine is built
    // from the host.
    FakeHost host;
    ReportEngine engine{host};
    // Team A has two values and a null, B a single value and C only a null, so one run covers the
    // ordinary group, the group of one and the group with nothing to add up.
    std::vector<VectorRows::Row> team_rows = {
        {"A", "ann", "100"}, {"A", "bob", "200"},        {"A", "cy", std::nullopt},
        {"B", "dee", "50"},  {"C", "eve", std::nullopt},
    };

    void SetUp() override {
        host.values.page_size = 100;
        // With 0 each page opens with a form feed, the "\f" in the expected texts, instead of
        // blank lines.
        host.values.new_page = 0;
    }
    // Takes the rows by value, so team_rows can be passed again after the move below. The output
    // is cleared first, so the returned text belongs to this run alone, while the engine's
    // commands remain.
    std::string run(std::vector<VectorRows::Row> rows) {
        std::vector<ColumnDescription> columns = {text_column("TEAM", 4), text_column("PERSON", 6),
                                                  number_column("PAY")};
        VectorRows source(std::move(rows));
        host.output.clear();
        engine.run(columns, source);
        return host.trimmed();
    }
};

// The lines come in a fixed order, AVG first and VAR last, not in the order of the command. Labels
// are cut to TEAM's four characters, so COUNT shows as "coun".
TEST_F(Breaks, EveryFunctionOnAColumnBreakAndOnTheReport) {
    engine.break_command("ON team SKIP 1 ON report");
    engine.compute_command("SUM AVG MIN MAX COUNT NUMBER STD VAR OF pay ON team report");
    engine.column_command("pay NULL none");
    // Nulls count for NUMBER only: team A has NUMBER 3 but COUNT 2, and its average is 300 / 2 =
    // 150. The variance divides by the count less one: (50*50 + 50*50) / 1 = 5000, with root
    // 70.7106781. A single value gives 0, and no value gives the null text, which stands at the
    // left of the number column.
    EXPECT_EQ(run(team_rows),
              "\f"
              "TEAM PERSON        PAY\n"
              "---- ------ ----------\n"
              "A    ann           100\n"
              "     bob           200\n"
              "     cy     none\n"
              "****        ----------\n"
              "avg                150\n"
              "coun                 2\n"
              "mini               100\n"
              "maxi               200\n"
              "numb                 3\n"
              "sum                300\n"
              "std         70.7106781\n"
              "vari              5000\n"
              "\n"
              "B    dee            50\n"
              "****        ----------\n"
              "avg                 50\n"
              "coun                 1\n"
              "mini                50\n"
              "maxi                50\n"
              "numb                 1\n"
              "sum                 50\n"
              "std                  0\n"
              "vari                 0\n"
              "\n"
              "C    eve    none\n"
              "****        ----------\n"
              "avg         none\n"
              "coun                 0\n"
              "mini        none\n"
              "maxi        none\n"
              "numb                 1\n"
              "sum         none\n"
              "std         none\n"
              "vari        none\n"
              "\n"
              "            ----------\n"
              "avg         116.666667\n"
              "coun                 3\n"
              "mini                50\n"
              "maxi               200\n"
              "numb                 5\n"
              "sum                350\n"
              "std         76.3762616\n"
              "vari        5833.33333\n");
}

// AVG is asked for too, but a text column gets no line for it and the other two functions still
// print. The maximum is the last text in sort order, "eve".
TEST_F(Breaks, TextColumnsGetOnlyCountNumberMinimumAndMaximum) {
    engine.break_command("ON report");
    engine.compute_command("AVG COUNT MAX OF person ON report");
    EXPECT_EQ(run(team_rows),
              "\f"
              "TEAM PERSON        PAY\n"
              "---- ------ ----------\n"
              "A    ann           100\n"
              "A    bob           200\n"
              "A    cy\n"
              "B    dee            50\n"
              "C    eve\n"
              "     ------\n"
              "coun      5\n"
              "maxi eve\n");
}

// With no rows the headings and the report's summary still appear: COUNT is 0, while SUM has
// nothing to add and shows the column's null text.
TEST_F(Breaks, NoRowsStillSummariseTheReport) {
    engine.break_command("ON report");
    engine.compute_command("SUM COUNT OF pay ON report");
    engine.column_command("pay NULL -");
    EXPECT_EQ(run({}),
              "\f"
              "TEAM PERSON        PAY\n"
              "---- ------ ----------\n"
              "            ----------\n"
              "coun                 0\n"
              "sum         -\n");
}

// A new BREAK command replaces the earlier one, so the second half runs without DUPLICATES.
TEST_F(Breaks, DuplicatesShowWhenAskedAndOnEveryNewPage) {
    engine.break_command("ON team DUPLICATES");
    std::string out = run({{"A", "ann", "1"}, {"A", "bob", "2"}});
    EXPECT_NE(out.find("A    bob"), std::string::npos);

    // NODUPLICATES: the value comes back on the first row of a page.
    engine.break_command("ON team");
    // Two heading lines and three rows fill the five lines, so the fourth row opens a new page and
    // must show its team again although the value has not changed.
    host.values.page_size = 5;
    out = run({{"A", "ann", "1"}, {"A", "bob", "2"}, {"A", "cy", "3"}, {"A", "dee", "4"}});
    EXPECT_EQ(out,
              "\f"
              "TEAM PERSON        PAY\n"
              "---- ------ ----------\n"
              "A    ann             1\n"
              "     bob             2\n"
              "     cy              3\n"
              "\f"
              "TEAM PERSON        PAY\n"
              "---- ------ ----------\n"
              "A    dee             4\n");
}

// The page left early gets no blank lines up to its length of 100: the form feed follows the row
// at once, as no bottom title has to be placed.
TEST_F(Breaks, SkipPageAndSkipCarriedOverAPageEnd) {
    engine.break_command("ON team SKIP PAGE");
    std::string out = run({{"A", "ann", "1"}, {"B", "bob", "2"}});
    EXPECT_EQ(out,
              "\f"
              "TEAM PERSON        PAY\n"
              "---- ------ ----------\n"
              "A    ann             1\n"
              "\f"
              "TEAM PERSON        PAY\n"
              "---- ------ ----------\n"
              "B    bob             2\n");

    // One line left for a SKIP 2: one blank line ends the page, the other starts the next.
    engine.break_command("ON team SKIP 2");
    // Two heading lines, one row and one blank line make the four lines of the first page.
    host.values.page_size = 4;
    out = run({{"A", "ann", "1"}, {"B", "bob", "2"}});
    EXPECT_EQ(out,
              "\f"
              "TEAM PERSON        PAY\n"
              "---- ------ ----------\n"
              "A    ann             1\n"
              "\n"
              "\f"
              "TEAM PERSON        PAY\n"
              "---- ------ ----------\n"
              "\n"
              "B    bob             2\n");
}

// Each row is a group of its own, so the sum starts again every time: the second is 2, not 1 + 2 =
// 3. A page size of 0 also drops form feeds and headings.
TEST_F(Breaks, RowBreakSummarisesEachRow) {
    engine.break_command("ON row");
    engine.compute_command("SUM OF pay ON row");
    host.values.page_size = 0;
    EXPECT_EQ(run({{"A", "ann", "1"}, {"B", "bob", "2"}}),
              "A    ann             1\n"
              "            ----------\n"
              "sum                  1\n"
              "B    bob             2\n"
              "            ----------\n"
              "sum                  2\n");
}

// The top title needs the value of the row about to print, the bottom title that of the last row
// printed. At the break the page must therefore end with the old PAY before the new TEAM appears
// above.
TEST_F(Breaks, NewAndOldValuesNeverKeepAStaleValueForANull) {
    engine.column_command("team NEW_VALUE tv NULL nobody");
    engine.column_command("pay OLD_VALUE pv");
    engine.break_command("ON team SKIP PAGE");
    engine.ttitle_command("LEFT 'Team ' tv");
    engine.btitle_command("LEFT 'Last pay ' pv");
    // Every page adds up to eight lines: title, row, five blank lines and bottom title on the
    // first; title, two row lines, separator, three blank lines and bottom title on the second.
    host.values.page_size = 8;
    host.values.heading = false;
    std::string out = run({{"A", "ann", "1"}, {std::nullopt, "bob", std::nullopt}, {"C", "cy", "3"}});
    EXPECT_EQ(out,
              "\f"
              "Team A\n"
              "A    ann             1\n"
              "\n\n\n\n\n"
              "Last pay          1\n"
              "\f"
              "Team nobody\n"
              "nobo bob\n"  // the null text wraps in the column's width
              "dy\n"
              "\n"  // a row of two lines is followed by the record separator
              "\n\n\n"
              "Last pay\n"
              "\f"
              "Team C\n"
              "C    cy              3\n"
              "\n\n\n\n\n"
              "Last pay          3\n");
    // Names are stored in capitals, though the commands give them in small letters. By now PV
    // holds the third row's pay, so the assignment made for the null can only be found in the log.
    EXPECT_EQ(host.variables["TV"].text, "C");
    // A null in a number column leaves its null text as text, not as a number.
    EXPECT_NE(std::find(host.variable_log.begin(), host.variable_log.end(), "PV="), host.variable_log.end());
    EXPECT_FALSE(host.variables["PV"].is_number && host.variables["PV"].text.empty());
}

}  // namespace
}  // namespace querline::report::testing

namespace querline::report::testing {
namespace {

// A COUNT on the report would print at the end of a complete run, so its absence shows that the
// closing breaks were left out.
TEST_F(Breaks, AFailedFetchOrAnInterruptEndsTheRowsWithoutTheFinalBreaks) {
    engine.break_command("ON report");
    engine.compute_command("COUNT OF pay ON report");
    host.values.page_size = 0;
    VectorRows failing(team_rows);
    // The source gives two rows and then fails; both stay in the output.
    failing.fail_at(2);
    std::vector<ColumnDescription> columns = {text_column("TEAM", 4), text_column("PERSON", 6), number_column("PAY")};
    host.output.clear();
    engine.run(columns, failing);
    EXPECT_EQ(host.trimmed(), "A    ann           100\nA    bob           200\n");

    // After Ctrl+C nothing more reaches the output.
    struct Interrupting : VectorRows {
        FakeHost& host;
        Interrupting(std::vector<Row> rows, FakeHost& h) : VectorRows(std::move(rows)), host(h) {}
        FetchStatus next() override {
            FetchStatus status = VectorRows::next();
            // The flag is raised while the third row is being fetched, so that row arrives but
            // must not be printed.
            if (++calls == 3) host.interrupt = true;
            return status;
        }
        int calls = 0;
    } interrupting(team_rows, host);
    // A bottom title is set so that the test would notice the page being closed after the
    // interrupt.
    engine.btitle_command("'foot'");
    host.values.page_size = 20;
    host.values.new_page = 0;
    host.output.clear();
    engine.run(columns, interrupting);
    EXPECT_EQ(host.trimmed(),
              "\fTEAM PERSON        PAY\n---- ------ ----------\nA    ann           100\nA    bob           200\n");
}

// A layout that cannot fit stops the run, which returns false; a compute that cannot be placed
// only brings messages, and the rows still print.
TEST_F(Breaks, LayoutRefusalsAndAmbiguousComputes) {
    // A number column takes ten characters here, two more than the line has.
    host.values.line_size = 8;
    std::vector<ColumnDescription> columns = {number_column("PAY")};
    VectorRows rows(std::vector<VectorRows::Row>{{"1"}});
    EXPECT_FALSE(engine.run(columns, rows));
    EXPECT_EQ(host.messages.back(), "253: 1|PAY");

    host.values.line_size = 80;
    engine.break_command("ON report");
    engine.compute_command("SUM OF pay ON report");
    // Column names match without regard to case, so "OF pay" fits both columns. The compute is
    // then dropped, not applied to either.
    columns = {number_column("PAY"), number_column("pay")};
    VectorRows two(std::vector<VectorRows::Row>{{"1", "2"}});
    host.output.clear();
    EXPECT_TRUE(engine.run(columns, two));
    EXPECT_EQ(host.messages[host.messages.size() - 2], "260: PAY");
    EXPECT_EQ(host.messages.back(), "261: PAY|pay");
    EXPECT_EQ(host.output.find("sum"), std::string::npos);
}

// With a threshold of 5, three rows give just an empty line, seven give the count, and zero rows
// are reported although 0 is below 5. A setting of 0 silences everything, even the empty line.
TEST_F(Breaks, FeedbackCountsRowsAgainstTheSetting) {
    host.values.feedback = 5;
    host.output.clear();
    engine.feedback(3, 3);
    EXPECT_EQ(host.output, "\n");
    host.output.clear();
    engine.feedback(3, 0);
    EXPECT_EQ(host.output, "\nNo rows selected.\n");
    host.output.clear();
    engine.feedback(3, 7);
    EXPECT_EQ(host.output, "\n7 rows selected.\n\n");
    host.values.feedback = 1;
    host.output.clear();
    engine.feedback(3, 1);
    EXPECT_EQ(host.output, "\n1 row selected.\n\n");
    host.values.feedback = 0;
    host.output.clear();
    engine.feedback(3, 7);
    EXPECT_EQ(host.output, "");
}

}  // namespace
}  // namespace querline::report::testing
