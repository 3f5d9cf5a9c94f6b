#pragma once
// One fixture for the behaviour suite: a fresh database on each engine, and the engine's own command-line tool
// as the witness of what was stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <platform/dbclient/dbclient.h>

namespace dbclient::testing {

class EngineTest : public ::testing::TestWithParam<EngineKind> {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Logs a second connection on to the same database.
    void logon(Connection& connection);
    /// Parses and executes; fails the test on an error.
    void run(std::string_view text, Dialect dialect = Dialect::native);
    /// Parses and executes; the error number.
    int attempt(std::string_view text, Dialect dialect = Dialect::native);
    /// The rows of a query as "a|b" lines, nulls as "<null>".
    std::string rows(std::string_view text, Dialect dialect = Dialect::native);
    /// What the engine's own tool prints for a query ("a|b" lines).
    std::string witness(const std::string& query);

    bool postgres() const { return GetParam() == EngineKind::postgres; }

    Connection db;
    CursorId cursor = 0;
    std::filesystem::path folder;
    std::filesystem::path file;  // the SQLite file (also behind the ODBC data source)
    std::string database;        // the database text of the logon
    std::string user, password;
    std::string schema;  // PostgreSQL: the test's own schema
};

std::string engine_name(const ::testing::TestParamInfo<EngineKind>& info);

#define DBCLIENT_ENGINES                                                                                               \
    ::testing::Values(::dbclient::EngineKind::sqlite, ::dbclient::EngineKind::postgres, ::dbclient::EngineKind::odbc), \
        ::dbclient::testing::engine_name

}  // namespace dbclient::testing
