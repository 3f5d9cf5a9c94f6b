// COLUMN, BREAK, COMPUTE, TTITLE and CLEAR: what they keep, list and refuse.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "fake_host.h"

namespace querline::report::testing {
namespace {

// Each test gets its own host and engine, so definitions made in one test don't reach the next.
// The host is declared before the engine because the engine is built on it and must be destroyed
// first.
class Definitions : public ::testing::Test {
  protected:
    FakeHost host;
    ReportEngine engine{host};

    // Empties only the printed output, runs the command and hands back a copy of what it printed.
    // Messages stay in host.messages, and the command's own result is dropped, so a caller that
    // cares about either must check it separately.
    std::string listing(bool (ReportEngine::*command)(std::string_view), std::string_view args) {
        host.output.clear();
        (engine.*command)(args);
        return host.output;
    }
    // With a name this lists one definition; with an empty name it lists all of them.
    std::string column(std::string_view name) { return listing(&ReportEngine::column_command, name); }
};

TEST_F(Definitions, ColumnKeepsWhatEarlierCommandsGaveUntilDefault) {
    EXPECT_TRUE(engine.column_command("pay FORMAT 999,990.99"));
    EXPECT_TRUE(engine.column_command("pay HEADING 'Salary' JUSTIFY c"));
    // FORMAT came from the first command and HEADING and JUSTIFY from the second, so the listing
    // proves that the two were merged. The blank after "center" is part of the expected text.
    EXPECT_EQ(column("pay"), "COLUMN pay ON\nHEADING 'Salary'\nFORMAT 999,990.99\nJUSTIFY center \n");
    // DEFAULT drops the FORMAT and JUSTIFY kept so far, while the HEADING after it in the same
    // command still counts. A heading that contains the separator is listed with HEADSEP.
    EXPECT_TRUE(engine.column_command("pay DEFAULT HEADING 'Wage|Rate'"));
    const std::string pay = "COLUMN pay ON\nHEADING 'Wage|Rate' HEADSEP '|'\n";
    EXPECT_EQ(column("pay"), pay);

    // A definition can be changed through its alias.
    EXPECT_TRUE(engine.column_command("person ALIAS nm NULL '-' WORD_WRAPPED NOPRINT FOLD_AFTER 2"));
    EXPECT_TRUE(engine.column_command("nm HEADING 'Name' OFF"));
    // OFF arrived through the alias nm, yet it shows under person. FOLD_AFTER was given as 2 and
    // is listed as 1.
    const std::string person =
        "COLUMN person OFF\nALIAS nm\nHEADING 'Name'\nNULL '-'\nFOLD_AFTER 1 word_wrap NOPRINT \n";
    EXPECT_EQ(column("person"), person);
    // LIKE copies the alias, the texts and even the OFF state of person, and the options after it
    // are added on top. SPACE_BEFORE -1 comes out as FOLD_BEFORE 1.
    EXPECT_TRUE(engine.column_command("x LIKE person SPACE_BEFORE -1 UNDERLINE = WIDTH 12"));
    const std::string x =
        "COLUMN x OFF\nALIAS nm\nHEADING 'Name'\nNULL '-'\n"
        "WIDTH 12 FOLD_BEFORE 1 FOLD_AFTER 1 word_wrap NOPRINT UNDERLINE = \n";
    EXPECT_EQ(column("x"), x);
    // With POSSIBLY, a LIKE that names no definition is accepted and y is left without attributes.
    // Without that word the same command is refused with message 52, as the next test shows.
    EXPECT_TRUE(engine.column_command("y LIKE nothing POSSIBLY"));
    EXPECT_TRUE(engine.column_command("q OLD_VALUE ov NEW_VALUE nv TEMPORARY"));
    const std::string q = "COLUMN q ON\nOLD_VALUE ov\nNEW_VALUE nv\n";
    EXPECT_TRUE(engine.column_command("r LIKE q"));  // temporary too, as q is
    const std::string r = "COLUMN r ON\nOLD_VALUE ov\nNEW_VALUE nv\n";

    // The newest definition comes first.
    EXPECT_EQ(column(""), r + "\n" + q + "\nCOLUMN y ON\n\n" + x + "\n" + person + "\n" + pay);
    EXPECT_TRUE(engine.column_command("x CLEAR"));
    // The streamed front() is evaluated only when the expectation fails, that is, when there is at
    // least one message to show.
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();

    // A temporary definition lasts for one report.
    VectorRows none({});
    std::vector<ColumnDescription> columns = {text_column("Q", 3)};
    // A report without rows is enough to end the temporary definitions. That r goes as well proves
    // that LIKE copied the TEMPORARY mark from q.
    engine.run(columns, none);
    host.messages.clear();
    EXPECT_EQ(column("q"), "");
    EXPECT_EQ(host.messages.back(), "46: q");
    EXPECT_EQ(column("r"), "");
    EXPECT_EQ(host.messages.back(), "46: r");
}

// One definition of each kind is set up and listed, a series of bad commands is run, and the
// listings must come out the same afterwards.
TEST_F(Definitions, RefusedCommandsChangeNothing) {
    struct Case {
        bool (ReportEngine::*command)(std::string_view);
        std::string_view args;
        std::string message;
    };
    // The expected texts follow FakeHost::print_message: "48" has no arguments, "516: " has one
    // empty argument, and "158: COLUMN||COLOUR|" has four, of which the second and fourth are
    // empty.
    const Case cases[] = {
        {&ReportEngine::column_command, "''", "516: "},
        {&ReportEngine::column_command, "pay WIDTH x", "47: width"},
        {&ReportEngine::column_command, "pay OUTPUT", "48"},
        {&ReportEngine::column_command, "pay LIKE nobody", "52: nobody"},
        {&ReportEngine::column_command, "nobody CLEAR", "53: nobody"},
        {&ReportEngine::column_command, "pay JUSTIFY sideways", "158: COLUMN JUSTIFY||sideways|"},
        {&ReportEngine::column_command, "pay COLOUR red", "158: COLUMN||COLOUR|"},
        {&ReportEngine::column_command, "pay FORMAT 99x9", "246: 99x9"},
        {&ReportEngine::column_command, "pay FORMAT A0", "246: A0"},
        {&ReportEngine::break_command, "team", "16"},
        {&ReportEngine::break_command, "ON", "17: on"},
        {&ReportEngine::break_command, "ON team SKIP 2x", "19: skip"},
        {&ReportEngine::break_command, "ON team SKIP x", "19: skip"},
        {&ReportEngine::break_command, "ON team SKIP PAGE x ON report", "19: page"},
        {&ReportEngine::break_command, "ON team SKIPPY", "158: BREAK||SKIPPY|"},
        {&ReportEngine::compute_command, "SUM", "88: OF and ON, each followed by names"},
        {&ReportEngine::compute_command, "SUM ON team", "88: OF and the columns to summarise"},
        {&ReportEngine::compute_command, "SUM OF pay", "88: ON and the breaks to summarise at"},
        {&ReportEngine::compute_command, "SUM OF ON team", "92: OF and the columns to summarise"},
        {&ReportEngine::compute_command, "OF pay ON team", "82"},
        {&ReportEngine::compute_command, "SUM OF pay ON team OF bonus", "85"},
        {&ReportEngine::compute_command, "TOTAL OF pay ON team", "158: COMPUTE||TOTAL|"},
        {&ReportEngine::ttitle_command, "COL 0 'x'", "277: col"},
    };
    engine.column_command("pay FORMAT 999");
    engine.break_command("ON dept SKIP 1");
    engine.compute_command("SUM OF pay ON dept");
    // Each call clears the output first and returns its own copy, so the sum is the same in
    // whatever order the compiler evaluates the three calls.
    std::string before =
        column("") + listing(&ReportEngine::break_command, "") + listing(&ReportEngine::compute_command, "");
    for (const Case& c : cases) {
        // Without this, a command that failed silently would be judged by the message of the case
        // before it.
        host.messages.clear();
        EXPECT_FALSE((engine.*c.command)(c.args)) << c.args;
        // ASSERT leaves the test here, since back() on an empty vector would be undefined.
        ASSERT_FALSE(host.messages.empty()) << c.args;
        EXPECT_EQ(host.messages.back(), c.message) << c.args;
    }
    EXPECT_EQ(column("") + listing(&ReportEngine::break_command, "") + listing(&ReportEngine::compute_command, ""),
              before);

    // Messages that share a line.
    host.output.clear();
    // These two errors reach the host as printed text, not through print_message, so they are
    // looked for in host.output.
    EXPECT_FALSE(engine.column_command("pay HEADING 'open"));
    EXPECT_EQ(host.output, "The text \"'open\" has no closing '.\n");
    host.output.clear();
    // 120 letters exceed the limit of 100, and the message quotes only the first ten, followed by
    // dots.
    EXPECT_FALSE(engine.column_command("pay NULL " + std::string(120, 'n')));
    EXPECT_EQ(host.output, "The text \"nnnnnnnnnn...\" is too long: at most 100 characters are allowed here.\n");

    // An error after the first element has already replaced the old breaks.
    EXPECT_FALSE(engine.break_command("ON a ON b SKIP x"));
    host.messages.clear();
    engine.break_command("");
    EXPECT_EQ(host.messages.back(), "15");
}

TEST_F(Definitions, BreaksAreKeptInTheOrderTheReportTestsThem) {
    EXPECT_TRUE(engine.break_command("ON row ON team SKIP 1 NODUP ON report ON dept SKIP PAGE DUP ON page"));
    // Page and report come first and row last, wherever they stood in the command. The columns
    // between them keep their given order, team before dept. Breaks without DUP are listed as
    // noduplicates.
    EXPECT_EQ(listing(&ReportEngine::break_command, ""),
              "break on page noduplicates\n"
              "         report noduplicates\n"
              "         team skip 1 noduplicates\n"
              "         dept skip page duplicates\n"
              "         row noduplicates\n"
              "\n");
}

TEST_F(Definitions, ComputesExpandOverOfAndOnAndReplaceTheirPairs) {
    // Two columns and two breaks make four pairs, and each pair gets both functions.
    EXPECT_TRUE(engine.compute_command("SUM AVG OF pay bonus ON team report"));
    // The quoted name meets the pair of pay and team made above, and ON may stand before OF. The
    // new function replaces sum and avg for that pair, which then moves behind the other three in
    // the listing.
    EXPECT_TRUE(engine.compute_command("MAX ON team OF \"pay\""));
    // A repeated function is reported with message 83, but the command still succeeds and keeps
    // both.
    EXPECT_TRUE(engine.compute_command("SUM SUM OF x ON y"));
    EXPECT_EQ(host.messages.back(), "83: sum|2");
    EXPECT_EQ(listing(&ReportEngine::compute_command, ""),
              "COMPUTE sum avg OF pay ON report\n"
              "COMPUTE sum avg OF bonus ON team\n"
              "COMPUTE sum avg OF bonus ON report\n"
              "COMPUTE maximum OF pay ON team\n"
              "COMPUTE sum sum OF x ON y\n");
}

TEST_F(Definitions, ClearConfirmsEachWordAndGoesOnAfterABadOne) {
    engine.column_command("a FORMAT A5");
    // The doubled quote puts a quote character inside the column name, so COLUMNS has to remove a
    // name that needs quoting too.
    engine.column_command("\"odd\"\"name\" FORMAT A5");
    engine.break_command("ON a");
    EXPECT_TRUE(engine.clear_command("bogus COLUMNS BREAKS SCREEN"));
    // The unknown word is reported first and the words after it are still carried out. SCREEN adds
    // no message; its effect is seen in the output.
    EXPECT_EQ(host.messages, (std::vector<std::string>{"158: CLEAR||bogus|", "32: columns", "32: breaks"}));
    EXPECT_EQ(host.output, "<clear screen>\n");
    host.messages.clear();
    engine.column_command("");
    engine.break_command("");
    // Messages 45 and 15 are the answers to listing when no columns and no breaks are defined.
    EXPECT_EQ(host.messages, (std::vector<std::string>{"45", "15"}));

    // With confirmations off, a successful CLEAR leaves no message 32.
    host.confirms = false;
    host.messages.clear();
    engine.clear_command("COMPUTES");
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace querline::report::testing

namespace querline::report::testing {
namespace {

// Commands built from random pieces of the command language, then a report under whatever they left:
// every input ends in a message or a definition, never in a crash.
TEST_F(Definitions, RandomCommandsNeverBreakTheEngine) {
    // Among ordinary words stand an unclosed quote, a number too large for 32 bits, bytes that are
    // not valid UTF-8, and a tab. ON is listed twice and so is drawn twice as often.
    const std::vector<std::string> pieces = {
        "ON",      "OF",           "report",    "page",      "row",       "a",           "b",           "'q''uote",
        "\"x\"",   "SKIP",         "PAGE",      "2",         "-1",        "99999999999", "FORMAT",      "A0",
        "A5",      "9,999.99",     "HEADING",   "'h|i'",     "NULL",      "FOLD_AFTER",  "FOLD_BEFORE", "NEWLINE",
        "WRAPPED", "WORD_WRAPPED", "TRUNCATED", "NEW_VALUE", "OLD_VALUE", "nv",          "SUM",         "AVG",
        "STD",     "COUNT",        "MAX",       "LEFT",      "RIGHT",     "CENTER",      "COL",         "TAB",
        "BOLD",    "UNDERLINE",    "SQL.PNO",   "?",         ",",         "日本",        "\xff\xfe",    "ALIAS",
        "LIKE",    "CLEAR",        "DEFAULT",   "JUSTIFY",   "TEMPORARY", "NOPRINT",     "ON",          "OFF",
        "DUP",     "LINE",         "\t",
    };
    bool (ReportEngine::*commands[])(std::string_view) = {
        &ReportEngine::column_command, &ReportEngine::break_command,  &ReportEngine::compute_command,
        &ReportEngine::ttitle_command, &ReportEngine::btitle_command, &ReportEngine::clear_command,
    };
    // The fixed seed gives the same sequence of numbers on each run, so a failure can be repeated.
    std::mt19937 random(20261228);
    host.values.page_size = 6;
    host.values.line_size = 24;
    // The names match the pieces a and b, so random definitions can apply to the report's columns.
    // C has width 0.
    std::vector<ColumnDescription> columns = {text_column("A", 4), number_column("B"), text_column("C", 0)};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // Zero to six pieces are joined. About one in four is followed by no blank and runs into
        // the next, which makes words the language doesn't know.
        for (int n = random() % 7; n > 0; --n) text += pieces[random() % pieces.size()] + (random() % 4 ? " " : "");
        (engine.*commands[random() % std::size(commands)])(text);
        // Definitions pile up over the rounds, and a report runs under them after every twentieth,
        // 20 times in all. One of its rows is entirely null.
        if (round % 20 == 19) {
            VectorRows rows(
                {{"x", "1", "long text here"}, {std::nullopt, std::nullopt, std::nullopt}, {"y", "-2.5", "z"}});
            engine.run(columns, rows);
        }
    }
    // Results of the commands are deliberately not checked: the test passes by reaching this
    // point.
    SUCCEED();
}

}  // namespace
}  // namespace querline::report::testing
