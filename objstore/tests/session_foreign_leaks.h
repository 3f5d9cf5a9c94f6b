// The ODBC driver manager and Debian's SQLite driver leave small allocations behind at every connect and
// disconnect; the leak checker looks away while an ODBC test runs.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
inline void foreign_leaks_begin() { __lsan_disable(); }
inline void foreign_leaks_end() { __lsan_enable(); }
#else
inline void foreign_leaks_begin() {}
inline void foreign_leaks_end() {}
#endif

#include <cstdlib>
#include <unistd.h>
#include <string>

#include <platform/dbclient/connection.h>

// The object store's tests keep their tables in a schema of their own process on the shared PostgreSQL server,
// so that tests running at the same time neither see nor disturb each other's tables; each test drops it at
// its end.
inline std::string postgres_schema() { return "qzs_objstore_" + std::to_string(::getpid()); }

inline bool postgres_run(const std::string& user, const std::string& password, const std::string& database,
                         const std::string& sql) {
    dbclient::Connection c;
    if (c.logon(user, password, database) != 0) return false;
    dbclient::CursorId cur = 0;
    c.open_cursor(cur);
    bool ok = c.parse_and_execute(cur, sql) == 0;
    c.close_cursor(cur);
    c.commit();
    c.logoff();
    return ok;
}

inline void isolate_postgres(const std::string& user, const std::string& password, const std::string& database) {
    ::setenv("PGOPTIONS", ("-c search_path=" + postgres_schema()).c_str(), 1);
    postgres_run(user, password, database, "create schema if not exists " + postgres_schema());
}

inline void drop_postgres_schema() {
    const char* pg = std::getenv("QUERLINE_TEST_PG");
    const char* user = std::getenv("QUERLINE_TEST_PG_USER");
    const char* password = std::getenv("QUERLINE_TEST_PG_PASSWORD");
    if (pg && user) postgres_run(user, password ? password : "", pg, "drop schema if exists " + postgres_schema() + " cascade");
}
