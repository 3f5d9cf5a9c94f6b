// Reports of rows from real SQLite and PostgreSQL databases through the database client, with the
// engine's own aggregates as the judge of every compute function.

#include <gtest/gtest.h>
#include <platform/dbclient/dbclient.h>
#include <platform/value/decimal.h>
#include <platform/value/number_format.h>

#include <filesystem>
#include <sstream>

#include "fake_host.h"
#include "querline/report/cursor_rows.h"

namespace querline::report::testing {
namespace {

// Prints reports from live SQLite and PostgreSQL tables and checks them against the databases' own
// results or fixed texts. The parameter picks the database; SetUp connects, gives the test a file
// or schema of its own and fills the staff table, and TearDown removes it all. A report runs from
// parse and describe through CursorRows, which fetches in arrays, into the ReportEngine and out to
// the FakeHost, whose lines the tests read. Setup statements and reports share one cursor, so a
// report has to finish before the next statement runs on it.
enum class Engine { sqlite, postgres };

// A std::string must not be built from the null pointer that getenv returns for an unset name, so
// unset and empty both come back as "".
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The same reports on SQLite and on PostgreSQL; the tables are made anew for each test and dropped after it.
class DatabaseReport : public ::testing::TestWithParam<Engine> {
  protected:
    FakeHost host;
    ReportEngine engine{host};
    // Stays empty on PostgreSQL, as schema does on SQLite; TearDown tells by this what there is to
    // remove.
    std::filesystem::path file;
    dbclient::Connection db;
    dbclient::CursorId cursor = 0;
    std::vector<std::string> tables;
    std::string schema;

    void SetUp() override {
        if (GetParam() == Engine::sqlite) {
            file = std::filesystem::temp_directory_path() /
                   ("quel31_report_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    std::to_string(
                        std::hash<std::string>()(::testing::UnitTest::GetInstance()->current_test_info()->name())) +
                    ".db");
            // Clears a file left by a run that ended before its TearDown. Removing a file that
            // does not exist is no error.
            std::filesystem::remove(file);
            ASSERT_EQ(db.logon("", "", file.string()), 0) << db.error_text();
        } else {
            std::string database = environment("QUERLINE_TEST_PG");
            // A missing setting fails the PostgreSQL tests instead of skipping them, so they
            // cannot drop out unnoticed.
            ASSERT_FALSE(database.empty()) << "QUERLINE_TEST_PG is not set: start the test services";
            ASSERT_EQ(
                db.logon(environment("QUERLINE_TEST_PG_USER"), environment("QUERLINE_TEST_PG_PASSWORD"), database), 0)
                << db.error_text();
        }
        ASSERT_EQ(db.open_cursor(cursor), 0);
        if (GetParam() == Engine::postgres) {
            // Tests run side by side in one database: each gets a schema of its own.
            schema = "report_" + std::to_string(std::hash<std::string>()(
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name()) %
                                                1000000007);
            // The result is not checked here; if an old schema stayed in place, the checked create
            // on the next line would fail.
            db.parse_and_execute(cursor, "drop schema if exists " + schema + " cascade");
            exec("create schema " + schema);
            // From here on, table names without a schema land in the test's own one, so both
            // databases can use the same SQL.
            exec("set search_path to " + schema);
        }
        create("staff", "team varchar(4), person varchar(10), pay numeric(10,2)");
        // A mixes values with a null, B has one value, C only a null, and D a negative value, so
        // the groups reach the special cases of the compute functions.
        const char* rows[] = {
            "('A', 'ann', 1234.56)", "('A', 'bob', 99.99)", "('A', 'cy', null)",
            "('A', 'dan', 0.01)",    "('B', 'dee', 50)",    "('C', 'eve', null)",
            "('D', 'fay', -7.5)",    "('D', 'gus', 12.25)", "('D', 'hal', 3.3)",
        };
        for (const char* row : rows) exec(std::string("insert into staff values ") + row);
        ASSERT_EQ(db.commit(), 0);
        // Without pages there are no headings or titles, and the lines are rows and summaries
        // only. Tests about pages set their own size.
        host.values.page_size = 0;
    }
    // GoogleTest calls this even when SetUp failed, so the drops go unchecked and the schema and
    // file are only touched if they were named. The file goes last, after logoff has closed the
    // connection to it.
    void TearDown() override {
        for (const auto& table : tables) db.parse_and_execute(cursor, "drop table " + table);
        if (!schema.empty()) db.parse_and_execute(cursor, "drop schema " + schema + " cascade");
        db.commit();
        db.logoff();
        if (!file.empty()) std::filesystem::remove(file);
    }
    // The name is noted for TearDown even if the statement failed, because the assertion inside
    // exec returns from exec alone.
    void create(const std::string& table, const std::string& columns) {
        exec("create table " + table + " (" + columns + ")");
        tables.push_back(table);
    }
    // A failed statement marks the test as failed but does not stop the caller, which goes on with
    // its next line.
    void exec(const std::string& sql) { ASSERT_EQ(db.parse_and_execute(cursor, sql), 0) << sql << db.error_text(); }

    // The columns must be described before CursorRows is made, since both it and the engine work
    // from that list. Page, line and LONG settings are read from the host, so a test sets them
    // before calling this.
    std::vector<std::string> report(const std::string& sql, uint32_t array_size) {
        EXPECT_EQ(db.parse(cursor, sql), 0) << db.error_text();
        std::vector<ColumnDescription> columns;
        db.describe(cursor, [&](const dbclient::ColumnInfo& info) { columns.push_back(describe_column(info)); });
        CursorRows rows(db, cursor, columns, array_size, host.values.long_size);
        host.output.clear();
        engine.run(columns, rows);
        // A failed fetch simply ends the rows in the engine, so without this check a report cut
        // short could pass for a complete one.
        EXPECT_EQ(rows.error(), 0);
        return host.lines();
    }
    dbclient::TextRows query(const std::string& sql) {
        dbclient::TextRows rows;
        EXPECT_EQ(db.query_all(sql, dbclient::Dialect::native, 1000, rows), 0) << db.error_text();
        return rows;
    }
};

// The value the report should show for an aggregate SQLite computed, in the default width.
std::string shown(const std::optional<std::string>& text) {
    // An aggregate over no values is null and prints as blanks, because these reports set no null
    // text.
    if (!text) return "";
    auto number = value::Decimal::parse(*text);
    EXPECT_TRUE(number) << *text;
    std::string out = value::write_in_width(number.value, 10);
    return out.substr(out.find_first_not_of(' '));
}

// Without a blank in the line find_last_of gives npos, and npos + 1 wraps to 0, so the whole line
// is returned.
std::string last_word(const std::string& line) {
    return line.substr(line.find_last_of(' ') + 1);
}

TEST_P(DatabaseReport, EveryComputeAgreesWithTheEnginesAggregates) {
    engine.break_command("ON team ON report");
    engine.compute_command("AVG COUNT MIN MAX NUMBER SUM STD VAR OF pay ON team report");
    auto lines = report("select team, person, pay from staff order by team, person", 4);

    // The engine's own aggregates per group and over all rows; the variance from its sums, the deviation
    // as the variance's square root.
    auto expected = query(
        "select team, avg(pay), count(pay), min(pay), max(pay), count(*), sum(pay),"
        " case when count(pay) > 1 then (sum(pay*pay) - sum(pay)*sum(pay)/count(pay)) / (count(pay)-1)"
        " when count(pay) = 1 then 0 end"
        " from staff group by team"
        " union all select 'all', avg(pay), count(pay), min(pay), max(pay), count(*), sum(pay),"
        " (sum(pay*pay) - sum(pay)*sum(pay)/count(pay)) / (count(pay)-1) from staff order by 1");  // all last
    // Four teams and the row for the whole table, to be met in the order in which the report
    // prints its groups.
    ASSERT_EQ(expected.size(), 5u);

    const char* labels[] = {"avg", "coun", "mini", "maxi", "numb", "sum", "std", "vari"};
    size_t group = 0;
    for (size_t at = 0; at < lines.size(); ++at) {
        // A summary starts at the line with dashes under PAY only. A heading's underline starts
        // with dashes at the left edge and is passed over.
        if (lines[at].find("----------") == std::string::npos || lines[at].rfind("----", 0) == 0) continue;
        ASSERT_LT(group, expected.size());
        const auto& want = expected[group];
        // Label f belongs to column f + 1 of the query, as column 0 is the team. The query has no
        // deviation, so STD is worked out from column 7, and VAR, the eighth label, reads column 7
        // itself.
        for (int f = 0; f < 8; ++f) {
            // Using at() makes a summary that ends too soon throw instead of reading past the last
            // line.
            const std::string& line = lines.at(at + 1 + f);
            ASSERT_EQ(line.substr(0, 4).find(labels[f]), 0u) << line;
            // On a line holding nothing but its label, last_word would return the label, so short
            // lines count as an empty value.
            std::string value = line.size() > 12 ? last_word(line) : "";
            std::string engine_value;
            if (f == 6) {  // STD: the square root of the engine's variance
                if (want[7]) {
                    auto variance = value::Decimal::parse(*want[7]);
                    // A variance taken from rounded sums can fall just below zero when the values
                    // are equal; it is set to zero, as a negative number has no real root.
                    auto root = value::square_root(variance.value.is_negative() ? value::Decimal() : variance.value);
                    engine_value = shown(root.value.to_string());
                }
            } else {
                engine_value = shown(want[f == 7 ? 7 : f + 1]);
            }
            EXPECT_EQ(value, engine_value) << "team " << *want[0] << ", " << labels[f];
        }
        ++group;
    }
    // Without this the test would pass if no summary line had been found at all.
    EXPECT_EQ(group, expected.size());
}

TEST_P(DatabaseReport, RowsFetchedInArraysPrintEveryRowOnce) {
    create("n", "i integer, t varchar(20)");
    exec(
        "with recursive c(x) as (select 1 union all select x + 1 from c where x < 45)"
        " insert into n select x, 'row ' || x from c");
    // The sizes cover single rows, three full arrays with nothing left over (3 * 15 = 45), one
    // array that fits exactly, and one that is only partly filled. The line count shows a row lost
    // or repeated at the edge of an array.
    for (uint32_t array_size : {1u, 15u, 45u, 100u}) {
        auto lines = report("select i, t from n order by i", array_size);
        ASSERT_EQ(lines.size(), 45u) << array_size;
        // The number stands at the right of ten characters, followed by one blank and the text.
        EXPECT_EQ(lines.front(), "         1 row 1");
        EXPECT_EQ(lines.back(), "        45 row 45");
    }
}

// A control character shows as '?' wherever it stands in a value, short or long; the rest of the value as it is.
TEST_P(DatabaseReport, ControlCharactersShowAsQuestionMarksAtAnyPlaceOfAnyLength) {
    create("marks", "id integer, v varchar(24)");
    // The two databases name the function that makes a character from its code differently.
    const char* char_function = GetParam() == Engine::postgres ? "chr" : "char";
    const int controls[] = {1, 8, 27, 127};
    std::vector<std::string> expected;
    int id = 0;
    for (size_t length = 1; length <= 19; ++length) {
        // First, middle and last place. The last is length - 1, so the subtraction for the text
        // after it never goes below zero.
        for (size_t at : {size_t(0), length / 2, length - 1}) {
            // For length 5 and place 2 this gives "xx", the control character and "yy", to be
            // shown as "xx?yy".
            std::string before(at, 'x'), after(length - at - 1, 'y');
            const int control = controls[static_cast<size_t>(id) % std::size(controls)];
            exec("insert into marks values (" + std::to_string(id++) + ", '" + before + "' || " + char_function + "(" +
                 std::to_string(control) + ") || '" + after + "')");
            expected.push_back(before + "?" + after);
        }
        // A plain value of the same length must come through unchanged. The rising id keeps the
        // report's order the same as that of the expected list.
        exec("insert into marks values (" + std::to_string(id++) + ", '" + std::string(length, 'p') + "')");
        expected.push_back(std::string(length, 'p'));
    }
    // The two bytes of the accented letter lie above the ASCII range and must stay; only the
    // character with code 7 is replaced.
    exec("insert into marks values (" + std::to_string(id++) + ", 'caf\xC3\xA9 ' || " + char_function + "(7))");
    expected.push_back("caf\xC3\xA9 ?");
    ASSERT_EQ(db.commit(), 0);
    EXPECT_EQ(report("select v from marks order by id", 15), expected);
}

// A column without a declared width must still get a layout: no message may appear, and the long
// value has to be wrapped, not cut.
TEST_P(DatabaseReport, TextWithoutDeclaredWidthWrapsLongValues) {
    create("notes", "body text");
    exec("insert into notes values ('short')");
    exec("insert into notes values ('" + std::string(100, 'z') + "')");
    host.values.page_size = 14;
    host.values.new_page = 0;
    auto lines = report("select body from notes", 15);
    EXPECT_TRUE(host.messages.empty());
    std::string all;
    for (const auto& line : lines) all += line;
    // Joining the lines puts the wrapped pieces next to each other, so a run of 60 must appear;
    // the count below then shows that none of the 100 characters was lost or printed twice.
    EXPECT_NE(all.find(std::string(100, 'z').substr(0, 60)), std::string::npos);
    size_t z = 0;
    for (const auto& line : lines) z += std::count(line.begin(), line.end(), 'z');
    EXPECT_EQ(z, 100u);
}

TEST_P(DatabaseReport, LongValuesShowUpToSetLongInLinesOfTheChunkSize) {
    create("memo", "body long");
    exec("insert into memo values ('" + std::string(80, 'a') + std::string(80, 'b') + std::string(40, 'c') + "')");
    host.values.long_chunk_size = 80;
    // LONG limits how much of the value is shown, the chunk size how much goes on a line. With 80
    // for both, only the 80 a's of the 200 characters remain.
    host.values.long_size = 80;
    auto lines = report("select body from memo", 15);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(80, 'a')}));
    host.values.long_size = 200;
    lines = report("select body from memo", 15);
    // The limit now takes in the whole value: 80 + 80 + 40 characters on three lines. The empty
    // last line is the separator that follows a row of more than one line.
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(80, 'a'), std::string(80, 'b'), std::string(40, 'c'), ""}));
}

// The example of docs/quel31-reports.md, as it stands there.
TEST_P(DatabaseReport, TheDocumentedExample) {
    create("sales", "region varchar(8), seller varchar(10), amount numeric(10,2), note varchar(40)");
    exec(
        "insert into sales values ('North', 'Aino', 1200.50, 'paid in advance'), ('North', 'Björn', 310, null),"
        " ('North', 'Chen', 89.99, 'second order this month, with a discount'),"
        " ('South', 'Dara', 2500, 'new customer'), ('South', 'Émile', null, 'order cancelled')");
    // Each page has 24 lines, the blank one at its top included. The first is full after the
    // report's dashes, so its average and sum move to the second page, where 15 blank lines push
    // the bottom title to the last line.
    host.values.page_size = 24;
    host.values.line_size = 60;
    engine.column_command("amount FORMAT 99,990.00 HEADING 'Amount|(EUR)'");
    engine.column_command("note FORMAT A16 WORD_WRAPPED NULL '-'");
    engine.break_command("ON region SKIP 1 ON report");
    // Null amounts stay out of the averages: South gives 2,500.00 / 1, and the report 4,100.49 / 4
    // = 1,025.12, not a fifth of the sum.
    engine.compute_command("SUM AVG OF amount ON region report");
    engine.ttitle_command("CENTER 'Sales by region' RIGHT 'Page' FORMAT 99 SQL.PNO SKIP 2");
    engine.btitle_command("LEFT 'Quarter 4'");
    report("select region, seller, amount, note from sales order by region, seller", 15);
    // Columns line up by characters, not bytes, so the accented names take no extra room. The
    // blank line after Chen's note is the separator of a wrapped row; the one after each sum comes
    // from SKIP 1.
    EXPECT_EQ(host.trimmed(),
              "\n"
              "                       Sales by region               Page  1\n"
              "\n"
              "                        Amount\n"
              "REGION   SELLER          (EUR) NOTE\n"
              "-------- ---------- ---------- ----------------\n"
              "North    Aino         1,200.50 paid in advance\n"
              "         Björn          310.00 -\n"
              "         Chen            89.99 second order\n"
              "                               this month, with\n"
              "                               a discount\n"
              "\n"
              "********            ----------\n"
              "avg                     533.50\n"
              "sum                   1,600.49\n"
              "\n"
              "South    Dara         2,500.00 new customer\n"
              "         Émile                 order cancelled\n"
              "********            ----------\n"
              "avg                   2,500.00\n"
              "sum                   2,500.00\n"
              "\n"
              "                    ----------\n"
              "Quarter 4\n"
              "\n"
              "                       Sales by region               Page  2\n"
              "\n"
              "                        Amount\n"
              "REGION   SELLER          (EUR) NOTE\n"
              "-------- ---------- ---------- ----------------\n"
              "avg                   1,025.12\n"
              "sum                   4,100.49\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "Quarter 4\n");
}

// Every test runs once for each database. The name returned here becomes part of the test's name,
// and so of the hash that names the file or schema.
INSTANTIATE_TEST_SUITE_P(Engines, DatabaseReport, ::testing::Values(Engine::sqlite, Engine::postgres),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return info.param == Engine::sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace querline::report::testing
