// Interrupts, refused logons, lost servers, locks and full disks give clear errors and leave a usable session.
#include "engine_fixture.h"

#include <fstream>

namespace dbclient::testing {
namespace {

using ::testing::HasSubstr;

class FailureTest : public EngineTest {};

TEST_P(FailureTest, RunningStatementCallsBackAndStopsOnRequest) {
  int calls = 0;
  db.set_interrupt_callback([&] {
    if (++calls == 3) db.request_interrupt();
  }, std::chrono::milliseconds(10));
  const char* endless = postgres() ? "select pg_sleep(30)"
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
  db.set_interrupt_callback({});
  EXPECT_EQ(rows("select 1 + 1"), "2\n");
}

TEST_P(FailureTest, LockedRowsOrFilesAreReportedNotWaitedForForever) {
  run("create table t (id integer primary key, n integer)");
  run("insert into t values (1, 0)");
  ASSERT_EQ(db.commit(), 0);
  Connection other;
  logon(other);
  CursorId id;
  other.open_cursor(id);
  ASSERT_EQ(other.parse_and_execute(id, "update t set n = 1 where id = 1"), 0) << other.error_text();
  int code = postgres() ? attempt("select n from t where id = 1 for update nowait")
                        : attempt("update t set n = 2 where id = 1");
  EXPECT_EQ(code, error::locked);
  EXPECT_THAT(db.error_text(), HasSubstr("lock"));
  other.rollback();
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
    ASSERT_EQ(killer.query_all("select pg_terminate_backend(" + *pid[0][0] + ")", Dialect::native, 1, ignored), 0);
    EXPECT_EQ(attempt("select 1"), error::server_lost);
    EXPECT_FALSE(db.error_text().empty());
  } else {
    EXPECT_EQ(refused.logon("", "", folder.string()), error::cannot_open);
    std::ofstream(folder / "junk.db") << "this is not a database file, just some text that is long enough";
    EXPECT_EQ(refused.logon("", "", (folder / "junk.db").string()), error::cannot_open);
    EXPECT_THAT(refused.error_text(), HasSubstr("junk.db"));
  }
}

// The server's disk cannot be filled from a test; a SQLite file can, by capping its pages.
class FileFailureTest : public EngineTest {};

TEST_P(FileFailureTest, FullDiskStopsWithItsOwnNumber) {
  run("create table fill (data text)");
  run("pragma max_page_count = 20");
  int code = 0;
  for (int i = 0; i < 100 && code == 0; ++i) code = attempt("insert into fill values (printf('%.2000c', 'x'))");
  EXPECT_EQ(code, error::disk_full);
  EXPECT_THAT(db.error_text(), HasSubstr("full"));
}

INSTANTIATE_TEST_SUITE_P(Engines, FileFailureTest, ::testing::Values(EngineKind::sqlite), engine_name);
INSTANTIATE_TEST_SUITE_P(Engines, FailureTest, ::testing::Values(EngineKind::sqlite, EngineKind::postgres), engine_name);

}  // namespace
}  // namespace dbclient::testing
