// The cursor interface, the same on every engine.
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
// Drives the cursor interface against real engines and compares what comes back with fixed texts,
// numbers and error codes. A typical case creates its table, parses a statement, binds or defines
// slots over buffers that the test owns, executes, fetches, and then checks the stored rows. Slots
// hold plain pointers, so the buffers have to outlive the calls that use them. The suites are
// parameterised by engine, and the lines at the end decide which engine runs which suite; where
// engines differ, a test branches on its parameter. Long values have a fixture of their own, which
// stores them whole and reads them back in pieces.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "engine_fixture.h"

namespace dbclient::testing {
namespace {

using ::testing::HasSubstr;

// Adds nothing to the base fixture; the separate name lets these tests be instantiated on their
// own and lets a narrower suite derive from it.
class CursorTest : public EngineTest {};

// A text slot of `count` elements of `width` bytes, with indicators and lengths.
struct TextColumn {
    // The slot points into the vectors, which are sized here once and must not be resized later. A
    // copy of the struct would carry a slot that still points into the buffers of the original.
    TextColumn(size_t count, size_t width, ExternalType type = ExternalType::string)
        : bytes(count * width), indicators(count), lengths(count), codes(count) {
        slot = {bytes.data(), width, type, indicators.data(), lengths.data(), codes.data()};
    }
    // The length decides where the text ends, not a zero byte, so raw data with zeros inside and
    // empty texts come out right. The indicator is looked at first, because a null has no text to
    // read.
    std::string at(size_t i) const {
        if (indicators[i] == indicator::null) return "<null>";
        return std::string(bytes.data() + i * slot.element_size, lengths[i]);
    }
    // The text must fit the element width, since nothing here checks it. The element is cleared
    // first, so nothing of a longer earlier value remains behind a shorter one. The indicator is
    // reset as well, so a null has to be marked after this call.
    void set(size_t i, std::string_view text) {
        std::memset(bytes.data() + i * slot.element_size, 0, slot.element_size);
        std::memcpy(bytes.data() + i * slot.element_size, text.data(), text.size());
        lengths[i] = static_cast<uint32_t>(text.size());
        indicators[i] = 0;
    }
    std::vector<char> bytes;
    std::vector<int16_t> indicators;
    std::vector<uint32_t> lengths;
    std::vector<uint16_t> codes;
    Slot slot;
};

// Goes the whole way once: an array of three rows is bound and inserted, checked from outside, and
// then fetched in batches of two.
TEST_P(CursorTest, ArrayInsertWithBindsThenArrayFetchGivesExactValues) {
    run("create table item (id number(10) not null, price number(12,2), code varchar2(10), made date)");
    ASSERT_EQ(db.parse(cursor, "insert into item values (:id, :price, :code, :made)"), 0) << db.error_text();
    TextColumn ids(3, 12, ExternalType::number), prices(3, 24, ExternalType::number), codes(3, 11), made(3, 20);
    const char* price_texts[] = {"12345678.91", "0.1", ""};
    for (size_t i = 0; i < 3; ++i) {
        ids.set(i, std::to_string(i + 1));
        prices.set(i, price_texts[i]);
        codes.set(i, i == 0 ? "007" : "B");
        made.set(i, i == 2 ? "2024-02-29 00:00:00" : "1999-12-31 00:00:00");
    }
    // Marked after the loop because set() clears the indicator. The empty price text is therefore
    // sent as a null and not as a number without digits.
    prices.indicators[2] = indicator::null;
    // The binds mix the ways of naming a placeholder: with its colon and in another case, by bare
    // name, and by position counted from 1.
    ASSERT_EQ(db.bind_by_name(cursor, ":ID", ids.slot), 0);
    ASSERT_EQ(db.bind_by_name(cursor, "price", prices.slot), 0);
    ASSERT_EQ(db.bind_by_position(cursor, 3, codes.slot), 0);
    ASSERT_EQ(db.bind_by_position(cursor, 4, made.slot), 0);
    ASSERT_EQ(db.execute(cursor, 3), 0) << db.error_text();
    EXPECT_EQ(db.status().rows_processed, 3u);
    EXPECT_EQ(db.status().function_code, function::insert);
    ASSERT_EQ(db.commit(), 0);

    // PostgreSQL prints the declared scale, 0.10, where SQLite prints 0.1. The fetch further down
    // has to give 0.1 on both.
    EXPECT_EQ(witness("select id, price, code from item order by id"),
              postgres() ? "1|12345678.91|007\n2|0.10|B\n3||B\n" : "1|12345678.91|007\n2|0.1|B\n3||B\n");

    ASSERT_EQ(db.parse(cursor, "select id, price, code, made from item order by id"), 0);
    // Two elements for three rows: the first fetch fills both and returns 0.
    TextColumn out_ids(2, 12), out_prices(2, 24, ExternalType::number), out_codes(2, 11), out_made(2, 20);
    Slot slots[] = {out_ids.slot, out_prices.slot, out_codes.slot, out_made.slot};
    ASSERT_EQ(db.define_all(cursor, slots), 0);
    ASSERT_EQ(db.execute_and_fetch(cursor, 2), 0) << db.error_text();
    EXPECT_EQ(db.status().rows_processed, 2u);
    EXPECT_EQ(out_prices.at(0), "12345678.91");
    EXPECT_EQ(out_prices.at(1), "0.1");
    EXPECT_EQ(out_codes.at(0), "007");
    EXPECT_EQ(out_made.at(0), "1999-12-31");
    // The last, partly filled batch returns no_data and still delivers its row. Row 3 lands in
    // element 0, and rows_processed counts all rows since the execute, so it goes from 2 to 3.
    EXPECT_EQ(db.fetch(cursor, 2), error::no_data);
    EXPECT_EQ(db.status().rows_processed, 3u);
    EXPECT_EQ(out_ids.at(0), "3");
    EXPECT_EQ(out_prices.at(0), "<null>");
    EXPECT_EQ(out_made.at(0), "2024-02-29");
    // Fetching again past the end gives no_data once more, not some other error.
    EXPECT_EQ(db.fetch(cursor, 2), error::no_data);
}

TEST_P(CursorTest, FetchedFloatsAndDatesShowTheSameTextsAsEverywhereElse) {
    run("create table reading (id integer, x double precision, d date)");
    run("insert into reading values (1, 79.19, '2000-01-02')");
    run("insert into reading values (2, 100, '0999-12-31')");
    run("insert into reading values (3, -0.5, null)");
    run("insert into reading values (4, 1e20, '2024-02-29')");
    run("insert into reading values (5, 0.00000025, '2024-03-01')");
    run("insert into reading values (6, 0.1e0 + 0.2e0, '2024-03-02')");
    ASSERT_EQ(db.commit(), 0);
    const std::string sum_text = "0.3";  // 0.30000000000000004, shown to 15 digits

    // Parses again on each call, so a date format set between two calls applies to the second. The
    // column x is selected twice, into a string slot and a number slot, and both must show the
    // same text.
    auto fetch_all = [&] {
        TextColumn xs(8, 64), numbers(8, 64, ExternalType::number), dates(8, 40);
        EXPECT_EQ(db.parse(cursor, "select x, x, d from reading order by id"), 0) << db.error_text();
        Slot slots[] = {xs.slot, numbers.slot, dates.slot};
        EXPECT_EQ(db.define_all(cursor, slots), 0);
        // Eight elements for six rows, so one fetch brings all the rows together with no_data.
        EXPECT_EQ(db.execute_and_fetch(cursor, 8), error::no_data) << db.error_text();
        std::string lines;
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(xs.at(i), numbers.at(i));
            lines += xs.at(i) + "|" + dates.at(i) + "\n";
        }
        return lines;
    };
    EXPECT_EQ(fetch_all(),
              "79.19|2000-01-02\n100|0999-12-31\n-0.5|<null>\n100000000000000000000|2024-02-29\n"
              "0.00000025|2024-03-01\n" +
                  sum_text + "|2024-03-02\n");
    run("alter session set nls_date_format = 'DD.MM.YYYY'");
    EXPECT_EQ(fetch_all(),
              "79.19|02.01.2000\n100|31.12.0999\n-0.5|<null>\n100000000000000000000|29.02.2024\n"
              "0.00000025|01.03.2024\n" +
                  sum_text + "|02.03.2024\n");
    // FM drops the padding, so the second of January reads "January 2" with neither spaces after
    // the month nor a zero before the day.
    run("alter session set nls_date_format = 'FMMonth DD'");
    EXPECT_THAT(fetch_all(), HasSubstr("|January 2\n"));

    // Binary buffers take the stored values themselves, with no rounding through text.
    std::array<int64_t, 8> ids{};
    std::array<double, 8> reals{};
    // The date column is left out here. Its null in row 3 would need an indicator, and these two
    // slots have none.
    ASSERT_EQ(db.parse(cursor, "select id, x from reading order by id"), 0) << db.error_text();
    ASSERT_EQ(db.define(cursor, 1, Slot{ids.data(), sizeof(int64_t), ExternalType::integer}), 0);
    ASSERT_EQ(db.define(cursor, 2, Slot{reals.data(), sizeof(double), ExternalType::floating}), 0);
    EXPECT_EQ(db.execute_and_fetch(cursor, 8), error::no_data) << db.error_text();
    const double expected[] = {79.19, 100, -0.5, 1e20, 0.00000025, 0.1 + 0.2};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ids[i], static_cast<int64_t>(i + 1));
        // The comparison is exact, bit for bit in effect. The computed sum in row 6 is held to
        // that on SQLite alone; the five literals are held to it on every engine.
        if (i < 5 || GetParam() == EngineKind::sqlite) {
            EXPECT_EQ(reals[i], expected[i]) << i;
        }
    }
}

// A double of full precision shows as the engine's own text of it, also where the 16th digit lies near a half and
// the engine's rounding decides; the engine's tool is the judge.
// The engine's text of a double differs by engine: this is SQLite's.
class SqliteDoublesTest : public CursorTest {};

TEST_P(SqliteDoublesTest, FetchedDoublesShowTheEnginesOwnFifteenDigits) {
    run("create table reading (id integer, x double precision)");
    // The remainder of i by 5 picks one of five formulas, 8000 rows each. The fourth builds texts
    // of fifteen digits and a closing 5: i = 3 gives 0.1000000000237575, where rounding to fifteen
    // digits hangs on that last 5.
    run("insert into reading with recursive n(i) as (select 1 union all select i + 1 from n where i < 40000) "
        "select i, case i % 5 when 0 then (i + 0.5) * 1.25 / 7 when 1 then -1.0 / (i % 9000 + 3) "
        "when 2 then cast((i * 7919 % 100000) || '.' || (i * 104729 % 1000000000) || '5' as real) "
        "when 3 then cast('0.' || (100000000000000 + i * 7919) || '5' as real) "
        "else (i * 2654435761 % 4294967296 + 0.5) / 65536.0 / 3 end from n");
    ASSERT_EQ(db.commit(), 0);
    const std::string query = "select x from reading order by id";
    const std::string fetched = rows(query);
    EXPECT_EQ(fetched, witness(query));
    // Guards the comparison above, which two equally short or empty results would pass as well.
    EXPECT_EQ(std::count(fetched.begin(), fetched.end(), '\n'), 40000);
}

// Numbers of a fixed scale come without the zeros that close them, whole numbers as their digits, whichever way the
// engine hands them over; an empty text is a value, not a null.
TEST_P(CursorTest, FetchedNumbersComeInTheirPlainFormAndAnEmptyTextIsNoNull) {
    run("create table amount (id integer, whole integer, money numeric(10,2), label varchar(8))");
    // The first three members are SQL literals pasted into the insert, so the label carries its
    // own quotes. That is how '' and null can stand side by side: the first must come back as an
    // empty text, the second as <null>.
    struct Row {
        const char* whole;
        const char* money;
        const char* label;
        const char* expected;  // as "whole|money|label"
    };
    const Row table[] = {
        {"7", "12.50", "'a'", "7|12.5|a"},
        {"-2147483648", "3.00", "''", "-2147483648|3|"},
        {"0", "-0.50", "null", "0|-0.5|<null>"},
        {"2147483647", "0.00", "'b'", "2147483647|0|b"},
        {"null", "-12345678.90", "'c'", "<null>|-12345678.9|c"},
        {"-1", "0.05", "''", "-1|0.05|"},
    };
    // The row number serves as the id, so ordering by id puts the fetched lines in the order of
    // the table above.
    std::string expected;
    for (size_t i = 0; i < std::size(table); ++i) {
        run("insert into amount values (" + std::to_string(i) + ", " + table[i].whole + ", " + table[i].money + ", " +
            table[i].label + ")");
        expected += std::string(table[i].expected) + "\n";
    }
    ASSERT_EQ(db.commit(), 0);
    TextColumn wholes(8, 24, ExternalType::number), moneys(8, 24, ExternalType::number),
        labels(8, 9, ExternalType::chars);
    ASSERT_EQ(db.parse(cursor, "select whole, money, label from amount order by id"), 0) << db.error_text();
    Slot slots[] = {wholes.slot, moneys.slot, labels.slot};
    ASSERT_EQ(db.define_all(cursor, slots), 0);
    ASSERT_EQ(db.execute_and_fetch(cursor, 8), error::no_data) << db.error_text();
    std::string fetched;
    for (size_t i = 0; i < std::size(table); ++i) {
        fetched += wholes.at(i) + "|" + moneys.at(i) + "|" + labels.at(i) + "\n";
        // A number's text is followed by a zero byte that its length does not count. Null rows are
        // left out, since they have no text to look behind.
        if (wholes.indicators[i] != indicator::null) {
            EXPECT_EQ(wholes.bytes[i * wholes.slot.element_size + wholes.lengths[i]], '\0') << "row " << i;
        }
    }
    EXPECT_EQ(fetched, expected);
}

// The fetched row stays readable in pieces, before and after other cursors use the connection, and a value that a
// buffer cannot take is named in the error.
TEST_P(CursorTest, AFetchedRowStaysReadableWhileOtherCursorsWork) {
    run("create table kept (id integer, name varchar(20), amount numeric(10,2), made date)");
    run("insert into kept values (7, 'seven', 12.50, '2024-02-29')");
    run("insert into kept values (-8, 'eight', -0.25, '1999-12-31')");
    ASSERT_EQ(db.commit(), 0);
    // A cursor of its own holds the row, so that the other queries of this test do not replace its
    // statement.
    CursorId reader = 0;
    ASSERT_EQ(db.open_cursor(reader), 0);
    ASSERT_EQ(db.parse(reader, "select id, name, amount, made from kept order by id desc"), 0) << db.error_text();
    TextColumn ids(1, 24, ExternalType::number), names(1, 21);
    ASSERT_EQ(db.define(reader, 1, ids.slot), 0);
    ASSERT_EQ(db.define(reader, 2, names.slot), 0);
    // Reads a column of the current row from its start. On failure it returns the error text,
    // which then shows up in the compared line.
    auto piece = [&](int position) {
        char text[40] = {};
        size_t got = 0;
        if (db.fetch_piece(reader, position, text, sizeof text, ExternalType::string, 0, got) != 0)
            return "<failed: " + db.error_text() + ">";
        return std::string(text, got);
    };
    // Joins three views of one row: the defined buffers, the length of the name, and all four
    // columns read as pieces. Columns 3 and 4 have no define, so their values can only come from
    // what the cursor still holds.
    auto row = [&] {
        std::optional<uint64_t> length;
        EXPECT_EQ(db.value_length(reader, 2, length), 0);
        return ids.at(0) + "|" + names.at(0) + "|" + std::to_string(length.value_or(0)) + "|" + piece(1) + "|" +
               piece(2) + "|" + piece(3) + "|" + piece(4);
    };
    ASSERT_EQ(db.execute_and_fetch(reader, 1), 0) << db.error_text();
    // In order: id and name from the buffers, 5 for the length of "seven", then the four pieces.
    const std::string first = "7|seven|5|7|seven|12.5|2024-02-29";
    EXPECT_EQ(row(), first);
    EXPECT_EQ(rows("select count(*) from kept"), "2\n");
    EXPECT_EQ(row(), first);
    ASSERT_EQ(db.fetch(reader, 1), 0) << db.error_text();
    const std::string second = "-8|eight|5|-8|eight|-0.25|1999-12-31";
    // This time the other query runs before any piece of the second row has been read, so the row
    // cannot merely be repeating an earlier answer.
    EXPECT_EQ(rows("select name from kept where id = 7"), "seven\n");
    EXPECT_EQ(row(), second);
    EXPECT_EQ(db.fetch(reader, 1), error::no_data);

    TextColumn numbers(1, 24, ExternalType::number);
    ASSERT_EQ(db.parse(reader, "select name from kept order by id"), 0) << db.error_text();
    ASSERT_EQ(db.define(reader, 1, numbers.slot), 0);
    // Ordered by id, -8 comes first, so the value that cannot become a number is "eight", and the
    // error has to name it.
    EXPECT_EQ(db.execute_and_fetch(reader, 1), error::invalid_number);
    EXPECT_THAT(db.error_text(), HasSubstr("eight"));
    EXPECT_EQ(db.close_cursor(reader), 0);
}

// The key 2 is already there, so of the elements 1, 2, 3 the first is stored, the second fails and
// the third is not tried. The count of 1 tells the caller which element failed, and the commit
// shows that the transaction is still usable.
TEST_P(CursorTest, ArrayExecuteStopsAtTheFirstFailingElementAndKeepsTheOnesBefore) {
    run("create table t (id integer primary key)");
    run("insert into t values (2)");
    int32_t ids[] = {1, 2, 3};
    ASSERT_EQ(db.parse(cursor, "insert into t values (:id)"), 0);
    ASSERT_EQ(db.bind_by_position(cursor, 1, Slot{ids, sizeof(int32_t), ExternalType::integer}), 0);
    EXPECT_EQ(db.execute(cursor, 3), error::unique_violated);
    EXPECT_EQ(db.status().rows_processed, 1u);
    ASSERT_EQ(db.commit(), 0) << db.error_text();
    EXPECT_EQ(witness("select id from t order by id"), "1\n2\n");
}

TEST_P(CursorTest, BulkInsertStoresEveryValueExactlyAndTellsTheFailingRow) {
    run("create table load (id number(10) not null, amount number(12,2), note varchar2(30), bits raw(8), made date)");
    TextColumn ids(3, 12, ExternalType::number), amounts(3, 24, ExternalType::number), notes(3, 31),
        bits(3, 8, ExternalType::raw), made(3, 20);
    // Tab, newline, return and backslash have a meaning in PostgreSQL's COPY text form, and \N is
    // its mark for a null. All of them have to arrive here as plain text.
    const char* note_texts[] = {"tab\there", "back\\slash\nline\r", "\\N"};
    // The first value is built with an explicit length, because a plain C string would end at its
    // leading zero byte. Its four bytes read back as 0001FF5C.
    const std::string raw_values[] = {std::string("\0\x01\xff\\", 4), "\t\n", ""};
    for (size_t i = 0; i < 3; ++i) {
        ids.set(i, std::to_string(i + 1));
        amounts.set(i, i == 0 ? "12345678.91" : "-0.1");
        notes.set(i, note_texts[i]);
        bits.set(i, raw_values[i]);
        made.set(i, "2024-02-29 00:00:00");
    }
    // Set after the loop, since set() clears the indicators. Each of the three nullable columns
    // gets its null in a row where the other rows hold a value.
    amounts.indicators[2] = bits.indicators[2] = made.indicators[1] = indicator::null;
    const std::string columns[] = {"id", "amount", "note", "bits", "made"};
    Slot slots[] = {ids.slot, amounts.slot, notes.slot, bits.slot, made.slot};
    ASSERT_EQ(db.begin_bulk_insert("load", columns), 0) << db.error_text();
    ASSERT_EQ(db.bulk_insert(slots, 3), 0) << db.error_text();
    // The same slots are used for a second call with one row. Only the id changes, so row 4
    // repeats the other values of row 1, and the total becomes 3 + 1.
    ids.set(0, "4");
    ASSERT_EQ(db.bulk_insert(slots, 1), 0) << db.error_text();
    ASSERT_EQ(db.end_bulk_insert(), 0) << db.error_text();
    EXPECT_EQ(db.status().rows_processed, 4u);
    ASSERT_EQ(db.commit(), 0) << db.error_text();
    EXPECT_EQ(rows("select id, amount, note, bits, made from load order by id"),
              "1|12345678.91|tab\there|0001FF5C|2024-02-29\n"
              "2|-0.1|back\\slash\nline\r|090A|<null>\n"
              "3|<null>|\\N|<null>|2024-02-29\n"
              "4|12345678.91|tab\there|0001FF5C|2024-02-29\n");

    // The third row has no id: the load stops there and the transaction stays usable.
    for (size_t i = 0; i < 3; ++i) ids.set(i, std::to_string(10 + i));
    // The id is the only thing wrong with the third row; the amount is given a real value again so
    // that it cannot be the cause of the failure.
    ids.indicators[2] = indicator::null;
    amounts.indicators[2] = 0;
    amounts.set(2, "1");
    ASSERT_EQ(db.begin_bulk_insert("load", columns), 0) << db.error_text();
    // An engine may report the bad row at once or only when the load is finished, so both places
    // are accepted and the first code that is not 0 is kept.
    int code = db.bulk_insert(slots, 3);
    if (code == 0) code = db.end_bulk_insert();
    EXPECT_NE(code, 0);
    if (GetParam() != EngineKind::odbc) {
        EXPECT_EQ(code, error::not_null_violated) << db.error_text();
    }
    // The count stops at the two rows before the bad one. The failure has also closed the load, so
    // ending it again is a call out of sequence.
    EXPECT_EQ(db.status().rows_processed, 2u);
    EXPECT_EQ(db.end_bulk_insert(), error::fetch_out_of_sequence);
    ASSERT_EQ(db.rollback(), 0);
    // Only the four committed rows are left; the two counted in the failed load went with the
    // rollback.
    EXPECT_EQ(rows("select count(*) from load"), "4\n");
}

// A date buffer takes a text that writes a real date and time, and refuses one whose digits make none.
TEST_P(CursorTest, DateBufferTakesRealDatesAndRefusesImpossibleOnes) {
    struct Case {
        const char* text;
        int code;
        DateTime date;
    };
    // The good cases take a date alone, with minutes or with seconds, after a space or a T. The
    // bad ones cover the leap-year rule (2000 has a 29 February, 1900 does not), zero and overlong
    // fields, hour 24, second 60, fractions and a month of one digit.
    const Case cases[] = {
        {"2024-02-29", 0, {2024, 2, 29, 0, 0, 0}},
        {"2024-02-29 23:59", 0, {2024, 2, 29, 23, 59, 0}},
        {"2000-02-29 23:59:59", 0, {2000, 2, 29, 23, 59, 59}},
        {"0001-01-01", 0, {1, 1, 1, 0, 0, 0}},
        {"9999-12-31 23:59:59", 0, {9999, 12, 31, 23, 59, 59}},
        {"2024-06-01T10:20:30", 0, {2024, 6, 1, 10, 20, 30}},
        {"2023-02-29", error::bad_date, {}},
        {"1900-02-29", error::bad_date, {}},
        {"2024-04-31", error::bad_date, {}},
        {"2024-13-01", error::bad_date, {}},
        {"2024-00-10", error::bad_date, {}},
        {"2024-01-00", error::bad_date, {}},
        {"0000-01-01", error::bad_date, {}},
        {"2024-01-01 24:00", error::bad_date, {}},
        {"2024-01-01 23:60:00", error::bad_date, {}},
        {"2024-01-01 23:59:60", error::bad_date, {}},
        {"2024-01-0x", error::bad_date, {}},
        {"2024-01-01 10:00:00.5", error::bad_date, {}},
        {"2024-1-01 10:00", error::bad_date, {}},
    };
    // The values are kept as text, so the engine accepts the impossible ones too and the
    // conversion is put to the test only when they are fetched into a date buffer.
    run("create table days (id number(3), t varchar2(30))");
    for (size_t i = 0; i < std::size(cases); ++i)
        run("insert into days values (" + std::to_string(i) + ", '" + cases[i].text + "')");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(db.parse(cursor, "select t from days where id = " + std::to_string(i)), 0) << db.error_text();
        unsigned char bytes[date_bytes] = {};
        int16_t indicator = 0;
        Slot slot{bytes, date_bytes, ExternalType::date, &indicator};
        ASSERT_EQ(db.define(cursor, 1, slot), 0) << db.error_text();
        EXPECT_EQ(db.execute_and_fetch(cursor, 1), c.code) << c.text;
        // A refused value has no date to compare; the returned code was the whole check.
        if (c.code) continue;
        const DateTime got = read_date(bytes);
        EXPECT_EQ(std::vector<int>({got.year, got.month, got.day, got.hour, got.minute, got.second}),
                  std::vector<int>({c.date.year, c.date.month, c.date.day, c.date.hour, c.date.minute, c.date.second}))
            << c.text;
    }
}

// A date goes into a column of dates as that date and time, and into a column of text as its whole exchange text.
TEST_P(CursorTest, BulkInsertOfDatesKeepsEachTimeInDateAndTextColumns) {
    run("create table stamps (id number(3), made date, shown varchar2(30))");
    const DateTime dates[] = {{2024, 2, 29, 0, 0, 0},
                              {2024, 2, 29, 13, 14, 15},
                              {1, 1, 1, 0, 0, 0},
                              {9999, 12, 31, 23, 59, 59},
                              {2000, 1, 1, 0, 0, 1}};
    constexpr size_t count = std::size(dates);
    TextColumn ids(count, 12, ExternalType::number);
    // Dates are packed one after another, date_bytes apart, which is also the element size given
    // to the slot.
    std::vector<unsigned char> bytes(count * date_bytes);
    for (size_t i = 0; i < count; ++i) {
        ids.set(i, std::to_string(i + 1));
        write_date(dates[i], bytes.data() + i * date_bytes);
    }
    // Without an indicator array each element counts as present. The same slot feeds both the date
    // column and the text column, so any difference between them comes from the load and not from
    // the data.
    const Slot made{bytes.data(), date_bytes, ExternalType::date};
    const std::string columns[] = {"id", "made", "shown"};
    Slot slots[] = {ids.slot, made, made};
    ASSERT_EQ(db.begin_bulk_insert("stamps", columns), 0) << db.error_text();
    ASSERT_EQ(db.bulk_insert(slots, count), 0) << db.error_text();
    ASSERT_EQ(db.end_bulk_insert(), 0) << db.error_text();
    ASSERT_EQ(db.commit(), 0) << db.error_text();
    EXPECT_EQ(witness("select id, made, shown from stamps order by id"),
              "1|2024-02-29 00:00:00|2024-02-29 00:00:00\n"
              "2|2024-02-29 13:14:15|2024-02-29 13:14:15\n"
              "3|0001-01-01 00:00:00|0001-01-01 00:00:00\n"
              "4|9999-12-31 23:59:59|9999-12-31 23:59:59\n"
              "5|2000-01-01 00:00:01|2000-01-01 00:00:01\n");
}

// Texts of every length to 17 bytes with one character that the engines' load forms escape, at every place.
TEST_P(CursorTest, BulkInsertKeepsTabsNewlinesReturnsAndBackslashesWhereverTheyStand) {
    run("create table marks (id number(10) not null, note varchar2(20))");
    constexpr std::string_view specials = "\t\n\r\\";
    std::vector<std::string> texts;
    // Gives 1 + 2 + ... + 17 = 153 texts. The special character is picked by (size + at) % 4, so
    // it changes with each place: for size 2 it is a return at place 0 and a backslash at place 1.
    for (size_t size = 1; size <= 17; ++size) {
        for (size_t at = 0; at < size; ++at) {
            std::string text(size, 'a');
            text[at] = specials[(size + at) % specials.size()];
            texts.push_back(text);
        }
    }
    // The columns are sized from the finished list, because their buffers cannot grow afterwards.
    TextColumn ids(texts.size(), 12, ExternalType::number), notes(texts.size(), 21);
    std::string expected;
    for (size_t i = 0; i < texts.size(); ++i) {
        ids.set(i, std::to_string(i + 1));
        notes.set(i, texts[i]);
        expected += std::to_string(i + 1) + "|" + texts[i] + "\n";
    }
    const std::string columns[] = {"id", "note"};
    Slot slots[] = {ids.slot, notes.slot};
    ASSERT_EQ(db.begin_bulk_insert("marks", columns), 0) << db.error_text();
    ASSERT_EQ(db.bulk_insert(slots, static_cast<uint32_t>(texts.size())), 0) << db.error_text();
    ASSERT_EQ(db.end_bulk_insert(), 0) << db.error_text();
    ASSERT_EQ(db.commit(), 0) << db.error_text();
    EXPECT_EQ(rows("select id, note from marks order by id"), expected);
}

// Megabytes of rows: they reach the server in many pieces, some sent while later rows are still being made.
TEST_P(CursorTest, BulkInsertOfMegabytesKeepsEveryRowAndAnAbandonedOneStoresNone) {
    run("create table heap (id number(10) not null, note varchar2(300), made date)");
    constexpr size_t batch = 1000, batches = 20;
    TextColumn ids(batch, 12, ExternalType::number), notes(batch, 301);
    std::vector<unsigned char> dates(batch * date_bytes);
    Slot made{dates.data(), date_bytes, ExternalType::date};
    const std::string filler(250, 'x');
    // Overwrites the same buffers for each batch, so the load must be done with the values by the
    // time bulk_insert returns. Every field follows from the id, and the day stays at 28 or below
    // so that it exists in every month.
    auto fill = [&](size_t first) {
        for (size_t i = 0; i < batch; ++i) {
            const size_t id = first + i;
            ids.set(i, std::to_string(id));
            notes.set(i, std::to_string(id) + "\t" + filler);
            write_date({static_cast<int16_t>(2000 + id % 100), static_cast<uint8_t>(1 + id % 12),
                        static_cast<uint8_t>(1 + id % 28), static_cast<uint8_t>(id % 24), 0, 0},
                       dates.data() + i * date_bytes);
        }
    };
    const std::string columns[] = {"id", "note", "made"};
    Slot slots[] = {ids.slot, notes.slot, made};
    ASSERT_EQ(db.begin_bulk_insert("heap", columns), 0) << db.error_text();
    for (size_t b = 0; b < batches; ++b) {
        fill(1 + b * batch);
        ASSERT_EQ(db.bulk_insert(slots, batch), 0) << db.error_text();
    }
    ASSERT_EQ(db.end_bulk_insert(), 0) << db.error_text();
    // 20 batches of 1000 rows make 20000; the count covers the whole load and not just its last
    // batch.
    EXPECT_EQ(db.status().rows_processed, batch * batches);
    ASSERT_EQ(db.commit(), 0) << db.error_text();

    // Left open with rows on their way, the load goes and the connection serves on.
    ASSERT_EQ(db.begin_bulk_insert("heap", columns), 0) << db.error_text();
    for (size_t b = 0; b < 3; ++b) {
        // These ids start far above the first load, so a single row left behind would show at once
        // in max(id).
        fill(100000 + b * batch);
        ASSERT_EQ(db.bulk_insert(slots, batch), 0) << db.error_text();
    }
    db.abandon_bulk_insert();
    ASSERT_EQ(db.rollback(), 0) << db.error_text();

    // The ids add up to 20000 * 20001 / 2 = 200010000. Each note has 251 characters besides its
    // id, and the ids have 88894 digits together, which makes 5020000 + 88894 = 5108894.
    EXPECT_EQ(rows("select count(*), sum(id), sum(length(note)), max(id) from heap"),
              "20000|200010000|5108894|20000\n");
    // For id 17 the date is 2000 + 17, month 1 + 17 % 12 = 6, day 1 + 17 = 18. For 20000 the
    // remainders by 12 and 28 are both 8, which gives 9 September 2000.
    EXPECT_EQ(rows("select id, note, made from heap where id in (17, 20000) order by id"),
              "17|17\t" + filler + "|2017-06-18\n20000|20000\t" + filler + "|2000-09-09\n");
}

TEST_P(CursorTest, DeclaredTypesDescribeBackBeforeExecute) {
    run("create table kinds (n number(5,2) not null, w number, s varchar2(10), l long, r raw(16), b long raw, d date, "
        "c char(3))");
    ASSERT_EQ(db.parse(cursor, "select * from kinds"), 0) << db.error_text();
    struct Expected {
        const char* name;
        int16_t type;
        int32_t size;
        uint8_t precision;
        int8_t scale;
        bool nullable;
    };
    // Names are expected in upper case although the table was declared in lower case. A plain
    // number without precision describes as 0, 0, and only the first column is declared not null.
    const Expected expected[] = {
        {"N", column_type::number, 22, 5, 2, false},  {"W", column_type::number, 22, 0, 0, true},
        {"S", column_type::varchar2, 10, 0, 0, true}, {"L", column_type::long_text, 0, 0, 0, true},
        {"R", column_type::raw, 16, 0, 0, true},      {"B", column_type::long_raw, 0, 0, 0, true},
        {"D", column_type::date, 7, 0, 0, true},      {"C", column_type::fixed_char, 3, 0, 0, true},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        ColumnInfo column;
        ASSERT_EQ(db.describe_column(cursor, static_cast<int>(i + 1), column), 0) << db.error_text();
        SCOPED_TRACE(column.name);
        EXPECT_EQ(column.name, expected[i].name);
        EXPECT_EQ(column.type, expected[i].type);
        // The two long types have no fixed width, so their size is not compared.
        if (expected[i].type != column_type::long_text && expected[i].type != column_type::long_raw) {
            EXPECT_EQ(column.size, expected[i].size);
        }
        if (GetParam() != EngineKind::odbc || expected[i].scale == 0) {
            // Debian's SQLite driver reports a declared NUMBER(p,s) without its scale.
            EXPECT_EQ(column.precision, expected[i].precision);
            EXPECT_EQ(column.scale, expected[i].scale);
        }
        if (GetParam() != EngineKind::odbc) {
            EXPECT_EQ(column.nullable, expected[i].nullable);
        }
    }
    // The table has eight columns and positions count from 1, so 9 is the first one past the end.
    ColumnInfo past;
    EXPECT_EQ(db.describe_column(cursor, 9, past), error::no_such_column);
}

// The ODBC driver calls every bare parameter text.
class BoundDescribeTest : public EngineTest {};

TEST_P(BoundDescribeTest, BoundValuesInTheSelectListDescribeAsTheirValues) {
    ASSERT_EQ(db.parse(cursor, "select :total as total, :who as who"), 0) << db.error_text();
    TextColumn total(1, 24, ExternalType::number), who(1, 21);
    total.set(0, "12345.5");
    who.set(0, "somebody");
    // The values have to be bound before the describe: a bare placeholder has no declared type,
    // and the type expected here is that of its value. The number slot makes column 1 a number and
    // the string slot makes column 2 a varchar2.
    ASSERT_EQ(db.bind_by_name(cursor, "total", total.slot), 0);
    ASSERT_EQ(db.bind_by_name(cursor, "who", who.slot), 0);
    ColumnInfo column;
    ASSERT_EQ(db.describe_column(cursor, 1, column), 0) << db.error_text();
    EXPECT_EQ(column.type, column_type::number);
    EXPECT_EQ(column.name, "TOTAL");
    ASSERT_EQ(db.describe_column(cursor, 2, column), 0);
    EXPECT_EQ(column.type, column_type::varchar2);
    TextColumn out(1, 24);
    ASSERT_EQ(db.define(cursor, 1, out.slot), 0);
    ASSERT_EQ(db.execute_and_fetch(cursor, 1), 0) << db.error_text();
    EXPECT_EQ(out.at(0), "12345.5");
}

TEST_P(CursorTest, TypesWithoutCounterpartComeAsTextInTheEnginesSpelling) {
    if (!postgres()) {
        // SQLite keeps any declared type name; one it does not know is text.
        run("create table odd (shape geometry)");
        run("insert into odd values ('point(1 2)')");
    } else {
        run("create table odd (shape point)");
        run("insert into odd values (point(1, 2))");
    }
    ASSERT_EQ(db.parse(cursor, "select shape from odd"), 0);
    ColumnInfo column;
    ASSERT_EQ(db.describe_column(cursor, 1, column), 0);
    // The general type falls back to text, while type_name keeps the engine's own word, so a
    // caller can still tell the two apart.
    EXPECT_EQ(column.type, column_type::varchar2);
    EXPECT_EQ(column.type_name, postgres() ? "point" : "geometry");
    EXPECT_EQ(rows("select shape from odd"), postgres() ? "(1,2)\n" : "point(1 2)\n");
}

TEST_P(CursorTest, UndeclaredWidthComesFromLookAheadAndLongerValuesAreNotCutSilently) {
    run("create table notes (id integer, body " + std::string(postgres() ? "text" : "text") + ")");
    run("insert into notes values (1, 'short')");
    ASSERT_EQ(db.parse(cursor, "select body, upper(body) as loud from notes order by id"), 0);
    ColumnInfo body, loud;
    ASSERT_EQ(db.describe_column(cursor, 1, body), 0);
    ASSERT_EQ(db.describe_column(cursor, 2, loud), 0);
    // The size 5 can only come from the stored value "short", as neither the text column nor the
    // expression over it declares a width.
    EXPECT_EQ(body.size, 5);
    EXPECT_EQ(loud.name, "LOUD");
    EXPECT_EQ(loud.size, 5);
    run("insert into notes values (2, 'a much longer text')");
    ASSERT_EQ(db.parse(cursor, "select body from notes order by id"), 0);
    TextColumn out(2, 6, ExternalType::chars);
    ASSERT_EQ(db.define(cursor, 1, out.slot), 0);
    // The buffer takes six characters and the second value has 18. It is cut to "a much", its
    // indicator gives the full length 18 and its own code says truncated, while the row before it
    // arrives unharmed.
    EXPECT_EQ(db.execute_and_fetch(cursor, 2), error::truncated);
    EXPECT_EQ(out.at(0), "short");
    EXPECT_EQ(out.at(1), "a much");
    EXPECT_EQ(out.indicators[1], 18);
    EXPECT_EQ(out.codes[1], error::truncated);
}

TEST_P(CursorTest, ErrorsCarryNumbersMessagesAndOffsets) {
    EXPECT_EQ(db.parse(cursor, "select a from missing_table"), error::no_such_table);
    EXPECT_THAT(db.error_text(), HasSubstr("missing_table"));
    EXPECT_THAT(db.error_text(), HasSubstr("DBC-00942"));
    if (GetParam() != EngineKind::odbc) {
        // The offset counts bytes of what the caller wrote, placeholders and all.
        const std::string text = "select :first_value, 'é' from (select 1 as x) t wher x = 1";
        EXPECT_EQ(db.parse(cursor, text), error::invalid_sql);
        // The word wher stands at byte 49 of the caller's text, where é counts as two bytes in
        // UTF-8. The engine saw a different text, with its own parameter in place of :first_value,
        // so its offset has to be mapped back.
        EXPECT_EQ(db.status().parse_error_offset, static_cast<int32_t>(text.find("wher")));
    }
    ASSERT_EQ(db.parse(cursor, "select :a, :b, :a from (select 1 as x) t"), 0) << db.error_text();
    std::string name;
    // Three uses but two names: a repeated name counts once, so position 2 is b and position 3
    // does not exist.
    EXPECT_EQ(db.bind_name(cursor, 2, name), 0);
    EXPECT_EQ(name, "b");
    EXPECT_EQ(db.bind_name(cursor, 3, name), error::no_such_bind);
    EXPECT_EQ(db.execute(cursor), error::not_all_bound);
    ColumnInfo ignored;
    ASSERT_EQ(db.parse(cursor, "select 1 as one"), 0);
    EXPECT_EQ(db.describe_column(cursor, 2, ignored), error::no_such_column);
    int16_t value = 0;
    ASSERT_EQ(db.define(cursor, 1, Slot{&value, sizeof value, ExternalType::integer}), 0);
    ASSERT_EQ(db.execute_and_fetch(cursor, 1), 0);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(db.parse(cursor, "select null as nil"), 0);
    char text[8];
    // No indicator is given, so there is nowhere to report the null, and the fetch has to fail
    // instead of leaving the buffer as it was.
    ASSERT_EQ(db.define(cursor, 1, Slot{text, sizeof text, ExternalType::string}), 0);
    EXPECT_EQ(db.execute_and_fetch(cursor, 1), error::null_without_indicator);
}

TEST_P(CursorTest, FailedStatementLeavesTheTransactionUsable) {
    run("create table t (id integer primary key)");
    run("insert into t values (1)");
    // PostgreSQL by itself refuses further statements in a transaction after an error until it is
    // rolled back. The insert and commit that follow succeed only if the failure was confined to
    // its own statement.
    EXPECT_EQ(attempt("insert into t values (1)"), error::unique_violated);
    EXPECT_THAT(db.error_text(), ::testing::Not(::testing::IsEmpty()));
    run("insert into t values (2)");
    ASSERT_EQ(db.commit(), 0) << db.error_text();
    EXPECT_EQ(witness("select id from t order by id"), "1\n2\n");
}

// A fetch takes as many rows as asked for, so the rows before a failing one arrive; the failure undoes only
// itself, and the transaction around the query goes on.
TEST_P(CursorTest, FetchesTakeTheRowsAskedForAndAFailingOneLeavesTheTransactionUsable) {
    run("create table t (id integer)");
    for (int id = 1; id <= 5; ++id) run("insert into t values (" + std::to_string(id) + ")");
    ASSERT_EQ(db.commit(), 0) << db.error_text();
    // Left uncommitted before the query starts, so it shows later whether the failing fetch has
    // undone work that came before it.
    run("insert into t values (6)");
    // The fifth row overflows 64-bit arithmetic when it is computed, on every engine. No ORDER BY: a sort would
    // compute every row before the first one is handed over; a fresh table is read in the order of its inserts.
    ASSERT_EQ(db.parse(cursor,
                       "select case when id = 5 then abs(id * 0 - 9223372036854775807 - 1) else id end "
                       "from t"),
              0)
        << db.error_text();
    // Batches of two put the failing fifth row in the third fetch, so two fetches must succeed
    // first.
    TextColumn ids(2, 24);
    Slot slots[] = {ids.slot};
    ASSERT_EQ(db.define_all(cursor, slots), 0);
    if (GetParam() == EngineKind::odbc) {
        // The ODBC driver computes rows ahead of the fetch, so the overflow may end the rows early; it still
        // ends them with an error and leaves the transaction usable.
        bool failed = db.execute_and_fetch(cursor, 2) != 0;
        // Six rows in twos need three fetches; the loop allows up to four in all before it gives
        // up on seeing an error.
        for (int batch = 0; !failed && batch < 3; ++batch) failed = db.fetch(cursor, 2) != 0;
        EXPECT_TRUE(failed);
    } else {
        ASSERT_EQ(db.execute_and_fetch(cursor, 2), 0) << db.error_text();
        EXPECT_EQ(ids.at(0) + " " + ids.at(1), "1 2");
        // A change made on another cursor while the rows come stays when the fetch after it fails.
        CursorId other = 0;
        ASSERT_EQ(db.open_cursor(other), 0);
        ASSERT_EQ(db.parse_and_execute(other, "insert into t values (7)"), 0) << db.error_text();
        ASSERT_EQ(db.fetch(cursor, 2), 0) << db.error_text();
        EXPECT_EQ(ids.at(0) + " " + ids.at(1), "3 4");
        int code = db.fetch(cursor, 2);
        EXPECT_NE(code, 0);
        EXPECT_NE(code, error::no_data) << "the overflow must not pass for the end of the rows";
    }
    run("insert into t values (8)");
    ASSERT_EQ(db.commit(), 0) << db.error_text();
    // Row 7 is inserted only on the engines other than ODBC, so it is left out here and counted on
    // its own below.
    EXPECT_EQ(witness("select id from t where id <> 7 order by id"), "1\n2\n3\n4\n5\n6\n8\n");
    if (GetParam() != EngineKind::odbc) {
        EXPECT_EQ(witness("select count(*) from t where id = 7"), "1\n");
    }
}

TEST_P(CursorTest, UserSavepointsSurviveTheStatementsAroundThem) {
    run("create table t (id integer primary key)");
    run("insert into t values (1)");
    run("savepoint a");
    run("insert into t values (2)");
    run("savepoint b");
    run("insert into t values (3)");
    // The failing insert comes while savepoints a and b are both open. Whatever the client does to
    // undo it alone must leave them in place, as the two rollbacks that follow depend on them.
    EXPECT_EQ(attempt("insert into t values (3)"), error::unique_violated);
    run("rollback to savepoint b");
    // Going back to b removes 3 and keeps 1 and 2; going back to a later on removes 2 as well, so
    // the commit stores 1 and the 4 inserted after it.
    EXPECT_EQ(rows("select id from t order by id"), "1\n2\n");
    run("release savepoint b");
    // A rollback to an unknown savepoint must fail without harming the transaction: savepoint a is
    // still needed on the next line.
    EXPECT_NE(attempt("rollback to savepoint nowhere"), 0);
    run("rollback to savepoint a");
    run("insert into t values (4)");
    run("savepoint c");
    run("release savepoint c");
    ASSERT_EQ(db.commit(), 0) << db.error_text();
    EXPECT_EQ(witness("select id from t order by id"), "1\n4\n");
}

TEST_P(CursorTest, RollbackUndoesAndDdlCommitsUnlessAskedNotTo) {
    run("create table t (id integer)");
    run("insert into t values (1)");
    ASSERT_EQ(db.rollback(), 0);
    // The table itself is still there after the rollback, because creating it was committed as it
    // ran.
    EXPECT_EQ(rows("select count(*) from t"), "0\n");
    run("insert into t values (2)");
    run("create table u (id integer)");  // commits the insert before it
    ASSERT_EQ(db.rollback(), 0);
    EXPECT_EQ(witness("select id from t"), "2\n");
    // From here on DDL joins the open transaction, so one rollback takes back both row 3 and table
    // v, and only row 2, committed earlier, remains.
    db.set_ddl_in_transaction(true);
    run("insert into t values (3)");
    run("create table v (id integer)");
    ASSERT_EQ(db.rollback(), 0);
    EXPECT_EQ(rows("select count(*) from t"), "1\n");
    EXPECT_EQ(attempt("select * from v"), error::no_such_table);
}

TEST_P(CursorTest, CursorSurvivesCommitAndOtherCursors) {
    run("create table t (id integer)");
    for (int i = 1; i <= 5; ++i) run("insert into t values (" + std::to_string(i) + ")");
    ASSERT_EQ(db.commit(), 0);
    CursorId reader;
    ASSERT_EQ(db.open_cursor(reader), 0);
    ASSERT_EQ(db.parse(reader, "select id from t order by id"), 0);
    int32_t id = 0;
    // Each fetch writes into the same variable, which the loop below copies out after every row.
    ASSERT_EQ(db.define(reader, 1, Slot{&id, sizeof id, ExternalType::integer}), 0);
    ASSERT_EQ(db.execute_and_fetch(reader, 1), 0);
    EXPECT_EQ(id, 1);
    run("insert into t values (6)");
    ASSERT_EQ(db.commit(), 0) << db.error_text();
    std::vector<int32_t> seen;
    while (db.fetch(reader, 1) == 0) seen.push_back(id);
    // The loop ends on any code but 0, so this tells the real end of the rows from a failure.
    EXPECT_EQ(db.last_code(), error::no_data);
    // Row 6 was inserted after the query was executed, so the open cursor does not show it,
    // although it is committed and counted by the witness.
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(witness("select count(*) from t"), "6\n");
    // A rollback while a query is open leaves the session usable.
    run("insert into t values (7)");
    ASSERT_EQ(db.parse(reader, "select id from t"), 0);
    ASSERT_EQ(db.define(reader, 1, Slot{&id, sizeof id, ExternalType::integer}), 0);
    ASSERT_EQ(db.execute_and_fetch(reader, 1), 0);
    ASSERT_EQ(db.rollback(), 0);
    ASSERT_EQ(db.close_cursor(reader), 0);
    run("insert into t values (8)");
    ASSERT_EQ(db.commit(), 0) << db.error_text();
    // Rows 1 to 6 and 8 make seven; 7 went with the rollback.
    EXPECT_EQ(witness("select count(*) from t"), "7\n");
}

TEST_P(CursorTest, LongValuesGoInWholeAndComeBackInPieces) {
    run("create table media (id integer, data long raw)");
    std::string value(100000, '\0');
    // The term i / 251 shifts the pattern as it goes on. Without it the bytes would repeat every
    // 256, and a piece taken from a wrong offset could look right.
    for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    std::vector<unsigned char> block(4 + value.size());
    uint32_t size = static_cast<uint32_t>(value.size());
    // The value is preceded by its length in four bytes, lowest first: 100000 is 0x186A0 and is
    // written as A0 86 01 00.
    for (int i = 0; i < 4; ++i) block[static_cast<size_t>(i)] = static_cast<unsigned char>(size >> (8 * i));
    std::memcpy(block.data() + 4, value.data(), value.size());
    ASSERT_EQ(db.parse(cursor, "insert into media values (1, :data)"), 0);
    int16_t bound_indicator = 0;
    ASSERT_EQ(db.bind_by_name(cursor, "data",
                              Slot{block.data(), block.size(), ExternalType::long_counted_raw, &bound_indicator}),
              0);
    ASSERT_EQ(db.execute(cursor), 0) << db.error_text();
    ASSERT_EQ(db.commit(), 0);
    EXPECT_EQ(witness("select length(data) from media"), "100000\n");

    ASSERT_EQ(db.parse(cursor, "select data from media where id = 1"), 0);
    unsigned char first = 0;
    int16_t got_indicator = 0;
    uint32_t got_length = 0;
    // One byte is defined on purpose, so that the fetch takes the row but leaves the value to be
    // read in pieces.
    ASSERT_EQ(db.define(cursor, 1, Slot{&first, 1, ExternalType::long_raw, &got_indicator, &got_length}), 0);
    EXPECT_EQ(db.execute_and_fetch(cursor, 1), error::truncated);
    // An indicator has 16 bits and cannot hold 100000, so a fixed mark stands in its place and the
    // real length is asked for separately.
    EXPECT_EQ(got_indicator, indicator::too_long);
    std::optional<uint64_t> whole;
    ASSERT_EQ(db.value_length(cursor, 1, whole), 0);
    EXPECT_EQ(whole, 100000u);
    std::string read;
    std::vector<char> piece(33000);
    for (uint64_t offset = 0;; offset += piece.size()) {
        size_t length = 0;
        ASSERT_EQ(db.fetch_piece(cursor, 1, piece.data(), piece.size(), ExternalType::long_raw, offset, length), 0);
        read.append(piece.data(), length);
        // A piece shorter than the buffer is the last one. Here that is three of 33000 and one of
        // 1000; a value of an exact multiple would end with an empty piece.
        if (length < piece.size()) break;
    }
    EXPECT_EQ(read.size(), value.size());
    EXPECT_TRUE(read == value);
}

TEST_P(CursorTest, BytesColumnsTakeDescriptorBindsAndGivePiecesAtOffsets) {
    run(std::string("create table clip (id integer, data ") + (postgres() ? "bytea" : "blob") + ")");
    std::vector<unsigned char> block(4 + 70000);
    for (size_t i = 0; i < 70000; ++i) block[4 + i] = static_cast<unsigned char>(i % 253);
    uint32_t size = 70000;
    std::memcpy(block.data(), &size, 4);  // little-endian count, as the tests run on
    int32_t id = 7;
    int16_t present = 0;
    ASSERT_EQ(db.parse(cursor, "insert into clip values (:id, :data)"), 0);
    // A name that the statement does not have is refused, and the full set of descriptors can
    // still be bound afterwards.
    BindDescriptor unknown{"nothing", Slot{&id, sizeof id, ExternalType::integer}};
    EXPECT_EQ(db.bind_descriptors(cursor, {&unknown, 1}), error::no_such_bind);
    const BindDescriptor both[] = {
        {":id", Slot{&id, sizeof id, ExternalType::integer}},
        {"DATA", Slot{block.data(), block.size(), ExternalType::long_counted_raw, &present}}};
    ASSERT_EQ(db.bind_descriptors(cursor, both), 0);
    ASSERT_EQ(db.execute(cursor), 0) << db.error_text();
    ASSERT_EQ(db.commit(), 0);
    // The last byte is 69999 % 253 = 171, or AB in hex. PostgreSQL's get_byte counts from 0 and
    // SQLite's substr from 1, hence 69999 and 70000 for the same byte.
    EXPECT_EQ(witness(postgres() ? "select length(data), get_byte(data, 69999) from clip"
                                 : "select length(data), hex(substr(data, 70000, 1)) from clip"),
              postgres() ? "70000|171\n" : "70000|AB\n");

    ASSERT_EQ(db.parse(cursor, "select data from clip where id = 7"), 0);
    unsigned char first = 0;
    int16_t got_indicator = 0;
    uint32_t got_length = 0;
    ASSERT_EQ(db.define(cursor, 1, Slot{&first, 1, ExternalType::long_raw, &got_indicator, &got_length}), 0);
    EXPECT_EQ(db.execute_and_fetch(cursor, 1), error::truncated);
    std::vector<unsigned char> piece(1000);
    // The expected lengths are 1000, 1000, 500 and 0: a piece stops at the end of the value, and
    // asking at the very end is no error.
    for (uint64_t offset : {0u, 33000u, 69500u, 70000u}) {
        size_t length = 0;
        ASSERT_EQ(db.fetch_piece(cursor, 1, piece.data(), piece.size(), ExternalType::long_raw, offset, length), 0);
        EXPECT_EQ(length, std::min<size_t>(1000, 70000 - offset)) << offset;
        EXPECT_TRUE(std::equal(piece.begin(), piece.begin() + static_cast<long>(length), block.begin() + 4 + offset));
    }
}

// Long values of a fixture table `clip (id, data)`, stored and read back whole through the cursor interface.
class LongValueTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in the base setup returns only from that function, so it has to be
        // looked for here before a connection is used that may not be there.
        if (HasFatalFailure()) return;
        run(std::string("create table clip (id integer, data ") + (postgres() ? "bytea" : "blob") + ")");
    }

    // The seed moves every byte, so values made with different seeds cannot be mistaken for one
    // another.
    static std::string pattern(size_t size, int seed) {
        std::string value(size, '\0');
        for (size_t i = 0; i < size; ++i) value[i] = static_cast<char>((i * 7 + i / 251 + seed) & 0xFF);
        return value;
    }

    // The block lives only as long as this call, so the statement is also executed here, while the
    // bound memory still exists. Committing is left to the test.
    void store(int id, const std::string& value) {
        std::vector<unsigned char> block(4 + value.size());
        auto size = static_cast<uint32_t>(value.size());
        for (int i = 0; i < 4; ++i) block[static_cast<size_t>(i)] = static_cast<unsigned char>(size >> (8 * i));
        std::memcpy(block.data() + 4, value.data(), value.size());
        ASSERT_EQ(db.parse(cursor, "insert into clip values (" + std::to_string(id) + ", :data)"), 0);
        ASSERT_EQ(db.bind_by_name(cursor, "data", Slot{block.data(), block.size(), ExternalType::long_counted_raw}), 0);
        ASSERT_EQ(db.execute(cursor), 0) << db.error_text();
    }

    /// Runs a query whose first column is a long value, on a cursor of its own, and fetches its first row.
    CursorId fetch_first(const std::string& query) {
        CursorId reader = 0;
        // The checks here are EXPECT and not ASSERT, since a function that returns a value cannot
        // use the latter.
        EXPECT_EQ(db.open_cursor(reader), 0);
        EXPECT_EQ(db.parse(reader, query), 0) << db.error_text();
        // The slot points at members of the fixture and not at locals, because later fetches on
        // the returned cursor write there again. All readers share them, so they describe the
        // latest fetch.
        EXPECT_EQ(db.define(reader, 1, Slot{&first, 1, ExternalType::long_raw, &indicator, &length}), 0);
        // Truncation is the expected outcome with a one-byte buffer, so the value has to be longer
        // than one byte.
        EXPECT_EQ(db.execute_and_fetch(reader, 1), error::truncated) << db.error_text();
        return reader;
    }

    /// The first column of the reader's row, read in pieces as a stream reads it.
    std::string pieces(CursorId reader) {
        std::string read;
        std::vector<char> piece(65000);
        // 300000 bytes come as four pieces of 65000 and one of 40000, whose short length ends the
        // loop.
        for (uint64_t offset = 0;; offset += piece.size()) {
            size_t got = 0;
            if (db.fetch_piece(reader, 1, piece.data(), piece.size(), ExternalType::long_raw, offset, got) != 0)
                return "<failed: " + db.error_text() + ">";
            read.append(piece.data(), got);
            if (got < piece.size()) return read;
        }
    }

    // The first byte, indicator and length of the value last fetched by a reader.
    unsigned char first = 0;
    int16_t indicator = 0;
    uint32_t length = 0;
};

// What a fetched row holds stays as fetched, whatever else the connection does before its pieces are read, and the
// rows after it are the ones there were at the fetch.
TEST_P(LongValueTest, AFetchedValueStaysAsFetchedWhileTheConnectionWorksOn) {
    const std::string one = pattern(300000, 1), two = pattern(150000, 2);
    store(1, one);
    store(2, two);
    ASSERT_EQ(db.commit(), 0);
    CursorId reader = fetch_first("select data from clip");  // no sort, which would read every row at once
    EXPECT_EQ(first, static_cast<unsigned char>(one[0]));
    std::optional<uint64_t> whole;
    ASSERT_EQ(db.value_length(reader, 1, whole), 0);
    EXPECT_EQ(whole, one.size());
    EXPECT_TRUE(pieces(reader) == one);

    // The row is changed on the same connection while the reader still stands on it. Its pieces
    // must give the old bytes before the commit and after it.
    run("update clip set data = null");
    EXPECT_TRUE(pieces(reader) == one);
    ASSERT_EQ(db.commit(), 0);
    EXPECT_TRUE(pieces(reader) == one);
    // Checked on SQLite alone: the second row must also come with its old value, although it is
    // fetched only after the update was committed.
    if (GetParam() == EngineKind::sqlite) {
        // The second row was read before the update.
        ASSERT_EQ(db.fetch(reader, 1), error::truncated) << db.error_text();
        EXPECT_TRUE(pieces(reader) == two);
    }
    EXPECT_EQ(db.close_cursor(reader), 0);
    EXPECT_EQ(witness("select count(*) from clip where data is null"), "2\n");
}

// Done with its only row, a query holds nothing of the database: a table can be dropped, and another connection
// can change the file at once when each statement commits by itself.
// Not on ODBC: its driver keeps a statement open after its last row.
class FreedLongValueTest : public LongValueTest {};

TEST_P(FreedLongValueTest, AQueryPastItsOnlyRowLeavesTheDatabaseFree) {
    const std::string one = pattern(200000, 3);
    store(1, one);
    ASSERT_EQ(db.commit(), 0);
    for (bool autocommit : {false, true}) {
        SCOPED_TRACE(autocommit ? "autocommit" : "in a transaction");
        ASSERT_EQ(db.set_autocommit(autocommit), 0);
        CursorId reader = fetch_first("select data from clip where id = 1");
        // Opened anew in each round, so the second connection starts without a transaction left
        // over from the round before.
        Connection other;
        logon(other);
        CursorId changer = 0;
        ASSERT_EQ(other.open_cursor(changer), 0);
        // In a transaction the reading connection's locks stand until its commit.
        if (!autocommit) {
            ASSERT_EQ(db.commit(), 0);
        }
        // The update changes no value but still has to write, so it fails if the reading
        // connection keeps the database locked.
        ASSERT_EQ(other.parse_and_execute(changer, "update clip set id = id"), 0) << other.error_text();
        ASSERT_EQ(other.commit(), 0) << other.error_text();
        // The value is read after the other connection has committed, so the reader must hold it
        // by itself and not go back to the table.
        EXPECT_TRUE(pieces(reader) == one);
        EXPECT_EQ(db.fetch(reader, 1), error::no_data);
    }
    ASSERT_EQ(db.set_autocommit(false), 0);
    CursorId reader = fetch_first("select data from clip where id = 1");
    // The reader is still open when its table is dropped. The drop passes only if the query behind
    // it is already finished, and the pieces must stay readable afterwards.
    run("drop table clip");
    EXPECT_TRUE(pieces(reader) == one);
}

// A row that fails to compute is reported at the fetch that asks for it, after the long value before it.
// Only SQLite computes rows one by one as they are fetched.
class StepwiseLongValueTest : public LongValueTest {};

TEST_P(StepwiseLongValueTest, ARowThatFailsIsReportedAtItsOwnFetch) {
    const std::string one = pattern(100000, 4);
    store(1, one);
    store(2, one);
    ASSERT_EQ(db.commit(), 0);
    // No ORDER BY: a sort would compute every row before the first; a fresh table is read in the order of its inserts.
    CursorId reader =
        fetch_first("select data, to_date(case when id = 2 then 'no date' else '2000-01-01' end) from clip");
    EXPECT_TRUE(pieces(reader) == one);
    // The first row was delivered without an error, so the failure of the second belongs to this
    // fetch. It must not pass for the end of the rows, and its message has to name the function
    // that failed.
    int code = db.fetch(reader, 1);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, error::no_data);
    EXPECT_THAT(db.error_text(), HasSubstr("to_date"));
}

TEST_P(CursorTest, StreamingKeepsMemoryFlat) {
    constexpr int total = 300000;
    run("create table big (id integer, label varchar(40))");
    run("insert into big with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
        std::to_string(total) + ") select i, 'row number ' || i from n");
    ASSERT_EQ(db.commit(), 0);
    // Live heap under the sanitizers (whose quarantine holds freed memory), resident memory otherwise.
    auto resident_kb = [] {
#if defined(__SANITIZE_ADDRESS__)
        return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#endif
        // On Linux this line of the status file gives the resident size in kB. Cutting off the six
        // characters of the label leaves the number, and stol stops before the unit.
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        }
        return 0L;
    };
    ASSERT_EQ(db.parse(cursor, "select id, label from big order by id"), 0);
    constexpr size_t batch = 100;
    std::vector<int64_t> ids(batch);
    TextColumn labels(batch, 41);
    ASSERT_EQ(db.define(cursor, 1, Slot{ids.data(), sizeof(int64_t), ExternalType::integer}), 0);
    ASSERT_EQ(db.define(cursor, 2, labels.slot), 0);
    // Measured from before the execute, so that a client that gathers the rows up front fails too.
    long before = resident_kb(), peak = before;
    // A plain execute and no fetch, so that rows gathered at this point would already show in the
    // memory read in the first round of the loop.
    ASSERT_EQ(db.execute(cursor), 0);
    int64_t expected = 1;
    bool ordered = true;
    int code;
    do {
        code = db.fetch(cursor, batch);
        // The status counts rows since the execute, so the rows checked so far are taken off:
        // after the second batch 200 - 100 leaves 100. It also gives 0 when the last fetch brings
        // no row.
        uint32_t in_batch = db.status().rows_processed - static_cast<uint32_t>(expected - 1);
        for (uint32_t i = 0; i < in_batch; ++i) ordered = ordered && ids[i] == expected++;
        peak = std::max(peak, resident_kb());
    } while (code == 0);
    EXPECT_EQ(code, error::no_data) << db.error_text();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(db.status().rows_processed, static_cast<uint32_t>(total));
    // Both readings are in kB, so the limit is 8 MB over the whole run of 300000 rows.
    EXPECT_LT(peak - before, 8 * 1024) << "resident memory grew with the rows";
    RecordProperty("memory_growth_kb", static_cast<int>(peak - before));
}

TEST_P(CursorTest, ServerReportsMajorVersionSevenWithTheEngineBanner) {
    std::string banner;
    uint32_t version = 0;
    ASSERT_EQ(db.server_version(banner, version), 0);
    // The major version sits in the top byte of the number. It is 7 on every engine, while the
    // banner names the engine that really answers.
    EXPECT_EQ(version >> 24, 7u);
    EXPECT_THAT(banner, HasSubstr(postgres() ? "PostgreSQL" : "SQLite"));
}

INSTANTIATE_TEST_SUITE_P(Engines, CursorTest, DBCLIENT_ENGINES);
INSTANTIATE_TEST_SUITE_P(Engines, LongValueTest, DBCLIENT_ENGINES);
// A derived suite inherits the fixture but not the tests of its base, so each one needs its own
// line here and runs only for the engines listed. This one leaves out ODBC.
INSTANTIATE_TEST_SUITE_P(Engines, FreedLongValueTest, ::testing::Values(EngineKind::sqlite, EngineKind::postgres),
                         engine_name);
// The engine list repeats what the suite's comment says; adding an engine here would hold it to
// computing rows one by one.
INSTANTIATE_TEST_SUITE_P(Engines, StepwiseLongValueTest, ::testing::Values(EngineKind::sqlite), engine_name);
INSTANTIATE_TEST_SUITE_P(Engines, SqliteDoublesTest, ::testing::Values(EngineKind::sqlite), engine_name);
// ODBC is left out, since its driver would describe the bound number as text.
INSTANTIATE_TEST_SUITE_P(Engines, BoundDescribeTest, ::testing::Values(EngineKind::sqlite, EngineKind::postgres),
                         engine_name);

}  // namespace
}  // namespace dbclient::testing
