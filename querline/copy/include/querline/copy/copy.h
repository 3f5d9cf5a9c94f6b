// COPY: moves the rows of a query from one connection into a table of another (or of the same one),
// creating, replacing or appending to the table.
#pragma once

#include <platform/dbclient/dbclient.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace querline {
class Interpreter;
}

namespace querline::copy {

/// The text a copy reports for an end that has no connection, in the database client's own form.
inline constexpr const char* not_logged_on_text = "DBC-01012: not logged on";


/// The session's own connection as COPY sees it: null when not connected; `database` is the text it logged
/// on with, so that an end naming the same SQLite file shares the connection instead of locking it.
struct CurrentConnection {
  dbclient::Connection* connection = nullptr;
  std::string database;
};

/// The handler of COPY: parses the command, asks for missing passwords, prints the settings and the
/// outcome. True after a successful copy.
bool copy_command(Interpreter& interpreter, const CurrentConnection& current, std::string_view text);

enum class Mode { append = 1, create = 2, replace = 3, insert = 4 };

/// One end of a copy: the session's connection, or user/password and database for one the copy opens.
struct CopyEnd {
  bool current = false;
  std::string user;
  std::string password;
  std::string database;
};

struct CopyRequest {
  Mode mode = Mode::create;
  std::string table;                 // checked: identifiers, or double-quoted parts
  std::vector<std::string> columns;  // empty: the query's names
  std::string query;
  uint32_t array_size = 15;
  long long commit_interval = 0;     // batches between commits; 0: once at the end
  int64_t long_size = 80;
  bool type_check = true;
  // Called once with the rows that each fetch and insert moves (more than array_size with commit_interval 0),
  // as soon as the query is described, or with array_size when the copy ends before that.
  std::function<void(uint32_t rows_per_batch)> batch_chosen;
};

struct CopyOutcome {
  uint64_t selected = 0;
  uint64_t inserted = 0;
  uint64_t committed = 0;
  bool created = false;
  bool dropped = false;
  // On failure: a database error (code and text, and the offset of a parse error in the query), or a copy
  // error (code of the COPY message file).
  enum class Failure { none, database, copy } failure = Failure::none;
  int code = 0;
  std::string text;
  int offset = -1;
  std::vector<std::string> details;  // a copy error's words: the column it is about, and its types
};

/// Runs a copy. Whatever fails, the destination is left as it was after its last commit: a table made or
/// replaced by this copy is dropped, uncommitted rows are rolled back (on the session's connection only
/// back to where the copy started), and connections that the copy opened are closed. `interrupted` is
/// polled between batches.
CopyOutcome copy_table(const CurrentConnection& current, const CopyEnd& source, const CopyEnd& destination,
                       const CopyRequest& request, const std::function<bool()>& interrupted);

/// True when the name is one or more dot-separated identifiers or double-quoted names.
bool valid_table_name(std::string_view name);

}  // namespace querline::copy
