#pragma once
// The database client: one cursor interface over SQLite, PostgreSQL and ODBC data sources.
// See docs/platform-dbclient.md.
#include <platform/dbclient/connection.h>
#include <platform/dbclient/errors.h>
#include <platform/dbclient/function_codes.h>
#include <platform/dbclient/types.h>
