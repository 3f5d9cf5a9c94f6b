// Interrupts, refused logons, lost servers, locks and full disks give clear errors and leave a usable session.
#include "engine_fixture.h"

#include <unistd.h>

#include <fstream>

namespace dbclient::testing {
namespace {

using ::testing::HasSubstr;

class FailureTest : public EngineTest {};

TEST_P(FailureTest, RunningStatementCallsBackAndStopsOnRequest) {
    int calls = 0;
    // Asks on the third call, so the test proves that the callback keeps coming while the
    // statement runs; the interval is 10 ms.
    db.set_interrupt_callback(
        [&] {
            if (++calls == 3) db.request_interrupt();
        },
        std::chrono::milliseconds(10));
    // Either statement would run well past the ten seconds allowed below if the interrupt did not
    // stop it.
    const char* endless = postgres()
                              ? "select pg_sleep(30)"
                              : "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000000000) "
                                "select count(*) from n";
    ASSERT_EQ(db.parse(cursor, endless), 0) << db.error_text();
    char result[32];
    int16_t result_indicator;
    ASSERT_EQ(db.define(cursor, 1, Slot{result, sizeof result, ExternalType::string, &result_indicator}), 0);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(db.execute_and_fetch(cursor, 1), error::interrupted) << db.error_text();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_GE(calls, 3);
    // An empty callback switches the calls off; the query after it shows that no interrupt is left
    // over.
    db.set_interrupt_callback({});
    EXPECT_EQ(rows("select 1 + 1"), "2\n");
}

// Rows of a long query stop at an interrupt between fetches; the query is then over, and the next statement runs
// at once rather than after the rest of its rows.
TEST_P(FailureTest, AnInterruptBetweenRowsEndsTheQuery) {
    // Both forms give 40 million rows (20000 * 2000 on PostgreSQL), far more than the loop below
    // fetches.
    const char* many = postgres()
                           ? "select a from generate_series(1, 20000) a, generate_series(1, 2000) b"
                           : "with recursive n(i) as (select 1 union all select i + 1 from n where i < 40000000) "
                             "select i from n";
    ASSERT_EQ(db.parse(cursor, many), 0) << db.error_text();
    char values[100][24];
    int16_t indicators[100];
    // One slot serves the whole batch: row i lands at values[i], 24 bytes apart, with its own
    // indicator.
    ASSERT_EQ(db.define(cursor, 1, Slot{values, sizeof values[0], ExternalType::string, indicators}), 0);
    ASSERT_EQ(db.execute_and_fetch(cursor, 100), 0) << db.error_text();
    bool asked = false;
    db.set_interrupt_callback(
        [&] {
            // One request and no more: it has to be enough to end the query, whichever fetch it
            // falls in or between.
            if (!asked) db.request_interrupt();
            asked = true;
        },
        std::chrono::milliseconds(10));
    int code = 0;
    // At most 100000 batches of 100 rows, ten million in all, so if no interrupt arrives the loop
    // ends with code 0 and the check below fails.
    for (int batch = 0; code == 0 && batch < 100000; ++batch) code = db.fetch(cursor, 100);
    db.set_interrupt_callback({});
    EXPECT_EQ(code, error::interrupted) << db.error_text();
    auto started = std::chrono::steady_clock::now();
    CursorId other = 0;
    ASSERT_EQ(db.open_cursor(other), 0);
    EXPECT_EQ(db.parse_and_execute(other, "create table after_it (n integer)"), 0) << db.error_text();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // The interrupted cursor must not go on handing out rows, even after another cursor has run a
    // statement.
    EXPECT_NE(db.fetch(cursor, 100), 0);
}

// An interrupt ends with the statement it was asked for during: a caller that stops taking a query's rows for it,
// or a statement that ends before the interrupt can stop it, leaves nothing pending for the next statement.
TEST_P(FailureTest, AnInterruptEndsWithTheStatementItCameDuring) {
    char values[10][24];
    int16_t indicators[10];
    const Slot slot{values, sizeof values[0], ExternalType::string, indicators};
    ASSERT_EQ(db.parse(cursor, "select 1 union all select 2 union all select 3"), 0) << db.error_text();
    ASSERT_EQ(db.define(cursor, 1, slot), 0);
    ASSERT_EQ(db.execute_and_fetch(cursor, 1), 0) << db.error_text();
    db.request_interrupt();  // as the callback does while rows come
    EXPECT_EQ(db.end_statement(cursor), 0);
    EXPECT_EQ(rows("select 1 + 1"), "2\n") << "the next statement was interrupted";

    ASSERT_EQ(db.parse(cursor, "select 1 union all select 2"), 0) << db.error_text();
    ASSERT_EQ(db.define(cursor, 1, slot), 0);
    // With a zero interval and a request at each call, the interrupt races the end of this short
    // query, so either outcome below is right.
    db.set_interrupt_callback([&] { db.request_interrupt(); }, std::chrono::milliseconds(0));
    int code = db.execute_and_fetch(cursor, 10);
    db.set_interrupt_callback({});
    EXPECT_TRUE(code == error::no_data || code == error::interrupted) << code << " " << db.error_text();
    EXPECT_EQ(rows("select 3 + 3"), "6\n") << "the next statement was interrupted";

    db.set_interrupt_callback([&] { db.request_interrupt(); }, std::chrono::milliseconds(0));
    code = db.parse_and_execute(cursor, "create table after_late (n integer)");
    db.set_interrupt_callback({});
    EXPECT_TRUE(code == 0 || code == error::interrupted) << code << " " << db.error_text();
    EXPECT_EQ(rows("select 4 + 4"), "8\n") << "the next statement was interrupted";
}

TEST_P(FailureTest, LockedRowsOrFilesAreReportedNotWaitedForForever) {
    run("create table t (id integer primary key, n integer)");
    run("insert into t values (1, 0)");
    // Committed so that the other session can see the row, and so that db holds no lock when that
    // session updates it.
    ASSERT_EQ(db.commit(), 0);
    Connection other;
    logon(other);
    CursorId id;
    other.open_cursor(id);
    ASSERT_EQ(other.parse_and_execute(id, "update t set n = 1 where id = 1"), 0) << other.error_text();
    // PostgreSQL would make a plain update wait for the row, so nowait asks for a refusal at once;
    // SQLite locks the whole file, so a plain update meets the lock.
    int code = postgres() ? attempt("select n from t where id = 1 for update nowait")
                          : attempt("update t set n = 2 where id = 1");
    EXPECT_EQ(code, error::locked);
    EXPECT_THAT(db.error_text(), HasSubstr("lock"));
    other.rollback();
    // Runs without a rollback in between, so the refused statement must leave db's transaction
    // usable.
    run("update t set n = 3 where id = 1");
    ASSERT_EQ(db.commit(), 0);
    EXPECT_EQ(witness("select n from t"), "3\n");
}

TEST_P(FailureTest, RefusedLogonsAndLostServers) {
    Connection refused;
    if (postgres()) {
        EXPECT_EQ(refused.logon(user, "not the password", database), error::bad_logon);
        EXPECT_THAT(refused.error_text(), HasSubstr("password"));
        TextRows pid;
        ASSERT_EQ(db.query_all("select pg_backend_pid()", Dialect::native, 1, pid), 0);
        Connection killer;
        logon(killer);
        TextRows ignored;
        // Ends the server process behind `db`, whose number db asked for itself; db learns of it
        // at its next statement.
        ASSERT_EQ(killer.query_all("select pg_terminate_backend(" + *pid[0][0] + ")", Dialect::native, 1, ignored), 0);
        EXPECT_EQ(attempt("select 1"), error::server_lost);
        EXPECT_FALSE(db.error_text().empty());
    } else {
        EXPECT_EQ(refused.logon("", "", folder.string()), error::cannot_open);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the logon reads it.
        std::ofstream(folder / "junk.db") << "this is not a database file, just some text that is long enough";
        EXPECT_EQ(refused.logon("", "", (folder / "junk.db").string()), error::cannot_open);
        EXPECT_THAT(refused.error_text(), HasSubstr("junk.db"));
    }
}

// The server's disk cannot be filled from a test; a SQLite file can, by capping its pages.
class FileFailureTest : public EngineTest {};

TEST_P(FileFailureTest, FullDiskStopsWithItsOwnNumber) {
    run("create table fill (data text)");
    // With SQLite's default pages of 4096 bytes this allows 81920 bytes, while 100 rows of 2000
    // characters need 200000, so the cap is met within the loop.
    run("pragma max_page_count = 20");
    int code = 0;
    for (int i = 0; i < 100 && code == 0; ++i) code = attempt("insert into fill values (printf('%.2000c', 'x'))");
    EXPECT_EQ(code, error::disk_full);
    EXPECT_THAT(db.error_text(), HasSubstr("full"));
}

INSTANTIATE_TEST_SUITE_P(Engines, FileFailureTest, ::testing::Values(EngineKind::sqlite), engine_name);
INSTANTIATE_TEST_SUITE_P(Engines, FailureTest, ::testing::Values(EngineKind::sqlite, EngineKind::postgres),
                         engine_name);

}  // namespace
}  // namespace dbclient::testing

namespace dbclient::testing {
namespace {

TEST(DefaultDatabase, EmptyDatabaseTextOpensTheDefaultFile) {
    auto folder = std::filesystem::temp_directory_path() / ("dbclient-default-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    setenv("DBCLIENT_DEFAULT", (folder / "chosen.db").c_str(), 1);
    {
        Connection db;
        ASSERT_EQ(db.logon("/"), 0) << db.error_text();
        EXPECT_EQ(db.engine(), EngineKind::sqlite);
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "chosen.db"));
    // Environment settings last for the whole process, so this one is taken back before the second
    // half.
    unsetenv("DBCLIENT_DEFAULT");
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    {
        Connection db;
        // No database is named, so the file goes under XDG_DATA_HOME; the test made only the outer
        // folder, so the logon has to make data/querline.
        ASSERT_EQ(db.logon("mira/s3cret"), 0) << db.error_text();
        EXPECT_EQ(db.user(), "MIRA");
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "querline" / "default.db"));
    std::filesystem::remove_all(folder);
}

class OdbcCatalogTest : public EngineTest {};

TEST_P(OdbcCatalogTest, CatalogResultSetsComeThroughCursors) {
    run("create table part (id integer primary key, label varchar(20))");
    // ODBC's order for a columns request is catalog, schema, table, column; a nullopt leaves that
    // part open.
    std::optional<std::string> arguments[] = {std::nullopt, std::nullopt, std::string("part"), std::nullopt};
    ASSERT_EQ(db.open_catalog(cursor, Catalog::columns, arguments), 0) << db.error_text();
    ColumnInfo column;
    ASSERT_EQ(db.describe_column(cursor, 4, column), 0);
    EXPECT_EQ(column.name, "COLUMN_NAME");
    char name[64];
    int16_t name_indicator;
    // Column 4 alone is defined; the other columns of the result set are fetched without a place
    // to go.
    ASSERT_EQ(db.define(cursor, 4, Slot{name, sizeof name, ExternalType::string, &name_indicator}), 0);
    std::vector<std::string> names;
    while (db.fetch(cursor, 1) == 0) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"id", "label"}));
    std::string dbms;
    ASSERT_EQ(db.driver_info(InfoItem::dbms_name, dbms), 0);
    EXPECT_EQ(dbms, "SQLite");
}

INSTANTIATE_TEST_SUITE_P(Engines, OdbcCatalogTest, ::testing::Values(EngineKind::odbc), engine_name);

}  // namespace
}  // namespace dbclient::testing
