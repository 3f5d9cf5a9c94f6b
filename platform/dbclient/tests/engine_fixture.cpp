/*
 * Gives each test a database of its own and clears it away afterwards. SetUp makes a tagged
 * temporary folder, works out the logon text for the engine under test, logs `db` on and opens the
 * shared cursor; on PostgreSQL it also makes a schema and points the session at it. The statement
 * helpers work through that one connection, so they see its uncommitted changes, while witness
 * starts a separate process that sees committed data. TearDown ends the session before it drops
 * the schema and deletes the folder.
 */
#include "engine_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace dbclient::testing {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The command goes through a shell, so callers quote its parts; the exit status is dropped, and a
// failing tool shows up through the 2>&1 that witness appends.
std::string capture(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "<cannot run " + command + ">";
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

// Ends the quoted run at each apostrophe, adds an escaped one and starts again: it's becomes
// 'it'\''s'.
std::string shell_quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// The ODBC driver manager and Debian's SQLite driver leave small allocations behind at every connect and
// disconnect, even for a bare one; the leak checker is told to look away while they run.
class ForeignLeaks {
  public:
#if defined(__SANITIZE_ADDRESS__)
    ForeignLeaks() {
        __lsan_disable();
    }
    ~ForeignLeaks() {
        __lsan_enable();
    }
#endif
};

}  // namespace

std::string engine_name(const ::testing::TestParamInfo<EngineKind>& info) {
    switch (info.param) {
        case EngineKind::sqlite:
            return "SQLite";
        case EngineKind::postgres:
            return "PostgreSQL";
        case EngineKind::odbc:
            return "ODBC";
        default:
            return "none";
    }
}

void EngineTest::SetUp() {
    std::random_device random;
    // Digits alone, so that "t" + tag is a valid schema name without quotes.
    std::string tag = std::to_string(random()) + std::to_string(random() % 1000);
    folder = std::filesystem::temp_directory_path() / ("dbclient-test-" + tag);
    std::filesystem::create_directories(folder);
    file = folder / "test.db";
    switch (GetParam()) {
        case EngineKind::sqlite:
            database = file.string();
            break;
        case EngineKind::postgres:
            database = environment("QUERLINE_TEST_PG");
            user = environment("QUERLINE_TEST_PG_USER");
            password = environment("QUERLINE_TEST_PG_PASSWORD");
            // A failed assertion here skips the test body but not TearDown, which therefore has to
            // cope with an empty schema.
            ASSERT_FALSE(database.empty()) << "QUERLINE_TEST_PG is not set: start the test services";
            break;
        case EngineKind::odbc: {
            ASSERT_FALSE(environment("ODBCSYSINI").empty()) << "ODBCSYSINI is not set: start the test services";
            std::ofstream ini(folder / "odbc.ini");
            ini << "[dbclient_test]\nDriver=SQLite3\nStepAPI=1\nDatabase=" << file.string() << "\n";
            // Closed now so that the text is on disk before the driver manager reads it at logon.
            ini.close();
            setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
            database = "odbc:dbclient_test";
            break;
        }
        default:
            FAIL();
    }
    {
        [[maybe_unused]] ForeignLeaks driver;
        ASSERT_EQ(db.logon(user, password, database), 0) << db.error_text();
    }
    ASSERT_EQ(db.open_cursor(cursor), 0);
    if (postgres()) {
        schema = "t" + tag;
        run("create schema " + schema);
        run("set search_path to " + schema);
    }
}

void EngineTest::TearDown() {
    {
        [[maybe_unused]] ForeignLeaks driver;
        // Has to come before the drop below, which would otherwise wait for locks the test's open
        // transaction holds.
        db.logoff_rollback();
    }
    if (!schema.empty()) {
        // A new session, because a test may have had the server end the one in `db`.
        Connection cleaner;
        if (cleaner.logon(user, password, database) == 0) {
            CursorId id;
            cleaner.open_cursor(id);
            cleaner.parse_and_execute(id, "drop schema " + schema + " cascade");
            cleaner.logoff();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void EngineTest::logon(Connection& connection) {
    ASSERT_EQ(connection.logon(user, password, database), 0) << connection.error_text();
    if (postgres()) {
        CursorId id;
        connection.open_cursor(id);
        ASSERT_EQ(connection.parse_and_execute(id, "set search_path to " + schema), 0);
        connection.close_cursor(id);
    }
}

// The assertion leaves only this function: the calling test is marked failed but goes on.
void EngineTest::run(std::string_view text, Dialect dialect) {
    ASSERT_EQ(db.parse_and_execute(cursor, text, dialect), 0) << text << "\n" << db.error_text();
}

int EngineTest::attempt(std::string_view text, Dialect dialect) {
    return db.parse_and_execute(cursor, text, dialect);
}

// No rows gives an empty string, and an error gives its text in brackets, so a comparison with the
// expected lines fails with the reason shown.
std::string EngineTest::rows(std::string_view text, Dialect dialect) {
    TextRows result;
    int code = db.query_all(text, dialect, 100000, result);
    if (code != 0 && code != error::no_data) return "<error " + db.error_text() + ">";
    std::string lines;
    for (const auto& row : result) {
        for (size_t i = 0; i < row.size(); ++i) lines += (i ? "|" : "") + row[i].value_or("<null>");
        lines += "\n";
    }
    return lines;
}

std::string EngineTest::witness(const std::string& query) {
    if (postgres()) {
        std::string url = database;
        // -X skips the user's startup file, -q keeps the SET reply out of the output, and -A -t
        // leave bare rows parted by bars.
        return capture("PGPASSWORD=" + shell_quoted(password) + " psql -X -q -A -t -U " + shell_quoted(user) + " -d " +
                       shell_quoted(url) + " -c " + shell_quoted("set search_path to " + schema + "; " + query) +
                       " 2>&1");
    }
    return capture("sqlite3 -batch " + shell_quoted(file.string()) + " " + shell_quoted(query) + " 2>&1");
}

}  // namespace dbclient::testing
