#pragma once
// Error numbers that the client hands back. Every call returns 0 or one of these; callers compare against the
// names, never against bare numbers. The engine's own message always travels in the error text.

namespace dbclient::error {

inline constexpr int none = 0;
inline constexpr int locked = 54;                    // the file or row is locked by someone else (NOWAIT)
inline constexpr int unique_violated = 1;            // a unique key or primary key already holds the value
inline constexpr int invalid_cursor = 1001;          // the cursor number is not open
inline constexpr int fetch_out_of_sequence = 1002;   // fetch without a query executed on the cursor
inline constexpr int no_statement = 1003;            // execute or describe before a parse
inline constexpr int no_such_bind = 1006;            // no bind variable at that position or of that name
inline constexpr int no_such_column = 1007;          // describe or define past the last select item
inline constexpr int not_all_bound = 1008;           // a placeholder has no value at execute
inline constexpr int interrupted = 1013;             // the statement was stopped by an interrupt request
inline constexpr int not_logged_on = 1012;           // the connection is not (or no longer) logged on
inline constexpr int bad_logon = 1017;               // wrong user name or password
inline constexpr int no_data = 1403;                 // no (more) rows
inline constexpr int null_without_indicator = 1405;  // a NULL was fetched into a slot that has no indicator
inline constexpr int truncated = 1406;               // a fetched value did not fit its buffer; lengths tell
inline constexpr int invalid_number = 1722;          // text that is not a number went to a number
inline constexpr int bad_date = 1830;                // a date that does not match its format
inline constexpr int not_null_violated = 1400;       // a NULL went into a NOT NULL column
inline constexpr int value_too_large = 12899;        // a value is longer than its column allows
inline constexpr int disk_full = 1547;               // the database file system or server ran out of space
inline constexpr int invalid_sql = 900;              // the engine refused the statement text
inline constexpr int no_such_table = 942;            // no such table or view
inline constexpr int no_such_object = 4043;          // no such procedure, function or other object
inline constexpr int no_such_procedure = 6564;       // describe_procedure: the name denotes nothing callable
inline constexpr int server_lost = 3113;             // the connection to the server broke during a call
inline constexpr int cannot_open = 12154;            // the database text names no reachable database
inline constexpr int not_supported = 3001;           // the engine has no such thing (packages, links, ...)
inline constexpr int engine_failure = 20999;         // any other engine error; the text has the details

}  // namespace dbclient::error
