// The database side of QUEL31: logon, statements and binds, errors and WHENEVER, transactions, DESCRIBE,
// COPY and the report commands, behind the interpreter's SqlSession seam.
#pragma once

#include <memory>

#include "querline/core/sql_session.h"

namespace querline::sql {

/// A session on the database client for this interpreter; it lives as long as the interpreter.
std::unique_ptr<querline::SqlSession> make_session(querline::Interpreter& interpreter);

}  // namespace querline::sql
