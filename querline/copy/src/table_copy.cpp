// The engine behind COPY: opens the ends, describes the query, checks or makes the destination table, and
// moves the rows in arrays of ARRAYSIZE rows, committing every COPYCOMMIT arrays and at the end.
//
// Values travel in the client's exact forms (decimal text for numbers, doubles for binary floats, the date
// form, raw bytes), so nothing is rounded or re-encoded on the way. Every name that goes into a statement
// is either checked identifier syntax or double-quoted with its quotes doubled.
#include <algorithm>
#include <filesystem>
#include <memory>

#include <platform/base/config.h>
#include <platform/base/paths.h>

#include "querline/copy/copy.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline::copy {

namespace {
namespace t = dbclient::column_type;
using dbclient::ExternalType;

// Runs one copy as a fixed sequence in TableCopy::run: open or share the connections, describe the
// query and size the buffers, set a savepoint and check or make the table, move the batches,
// commit. One set of column buffers serves both sides: a fetch fills it and a bulk insert reads
// it, so a batch must be inserted before the next is fetched. Steps return false after storing the
// failure in outcome_, which run saves before undo, because the statements undo runs may overwrite
// it. The destructor releases what the copy holds.
constexpr std::size_t number_bytes = 100;
// The floors serve columns with a small or unknown declared size, where the size alone would give
// too short a buffer or none.
constexpr std::size_t text_floor = 4000;
constexpr std::size_t binary_floor = 65536;
// Declared text sizes count characters, and one character takes up to four bytes in UTF-8.
constexpr std::size_t bytes_per_character = 4;
constexpr std::string_view savepoint_name = "quel31_copy";
constexpr std::string_view new_table_suffix = "_QUEL31_NEW";

bool plain_identifier(std::string_view name) {
  if (name.empty() || !is_letter(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return is_identifier_char(c) || c == '$'; });
}

// A column name from the server or the column list, as it goes into a statement.
std::string column_sql(const std::string& name) {
  if (plain_identifier(name)) return name;
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The SQLite file a database text names, for telling when two ends are one file; empty for other engines.
std::string sqlite_file(const std::string& database) {
  // An empty result means that there is no file to compare, and open_ends never treats two empty
  // results as the same file.
  if (database.starts_with("postgresql://") || database.starts_with("odbc:")) return {};
  std::string path = database;
  // No database text means the default database: the configured one if it is set and not empty,
  // otherwise default.db in the user's data directory.
  if (path.empty()) {
    if (auto chosen = base::config_value("DBCLIENT_DEFAULT"); chosen && !chosen->empty()) {
      path = *chosen;
    } else if (auto data = base::user_dir(base::UserDir::data)) {
      path = (*data / "default.db").string();
    }
  }
  std::error_code ignored;
  // Canonical paths make two spellings of one file equal, through links or dots. The weak form
  // also accepts a file that does not exist yet; on an error the path is empty and matches
  // nothing.
  return std::filesystem::weakly_canonical(path, ignored).string();
}

// One column of the query with its buffers, which hold one entry per row of a batch. Slots point
// straight into these vectors, so they must not be resized between slot_of and the last insert.
struct Column {
  dbclient::ColumnInfo info;
  std::string name;  // the destination's name
  ExternalType type = ExternalType::chars;
  // Bytes that one row takes in data; row n starts at n times element.
  std::size_t element = 0;
  bool cut_allowed = false;  // LONG values are cut at SET LONG
  std::vector<char> data;
  std::vector<int16_t> indicators;
  std::vector<uint32_t> lengths;
  std::vector<uint16_t> codes;
};

// These words serve both for comparing types and for the error message. Types outside the list
// share one word and so compare as equal.
std::string type_name(const dbclient::ColumnInfo& info) {
  switch (info.type) {
    case t::varchar2: return "VARCHAR2";
    case t::fixed_char: return "CHAR";
    case t::date: return "DATE";
    case t::long_text: return "LONG";
    // The engines' byte columns have no declared size, so one engine's RAW is another's LONG RAW.
    case t::long_raw:
    case t::raw: return "RAW";
    case t::number: return info.scale == dbclient::floating_scale ? "FLOAT" : "NUMBER";
    case t::rowid: return "ROWID";
    default: return "??????";
  }
}

// Timestamps come as text with their time and fractions of a second, in a column of the engine's own type.
bool is_timestamp(const dbclient::ColumnInfo& info) {
  std::string name = lower(info.type_name);
  return name.starts_with("timestamp") || name.starts_with("datetime");
}

// A column type both engines accept, wide enough for every value of the source column: a length that the
// client measured on the first rows is no limit of the source's, so such a column gets none either.
std::string create_type(const dbclient::ColumnInfo& info, dbclient::EngineKind engine) {
  bool postgres = engine == dbclient::EngineKind::postgres;
  // A size of 0 or less means that none is known, and the type goes without brackets.
  auto sized = [](std::string name, int32_t size) {
    return size > 0 ? name + "(" + std::to_string(size) + ")" : name;
  };
  switch (info.type) {
    case t::varchar2:
      if (is_timestamp(info)) return "TIMESTAMP";
      // A declared 20 gives VARCHAR(20). A measured 20 gives TEXT on PostgreSQL and a bare VARCHAR
      // elsewhere, because a later row may be longer.
      return info.size > 0 && !info.size_measured ? sized("VARCHAR", info.size) : (postgres ? "TEXT" : "VARCHAR");
    case t::fixed_char: return sized("CHAR", info.size);
    // A date column whose engine type mentions timestamp keeps its time of day; a plain DATE
    // column could lose it.
    case t::date: return lower(info.type_name).find("timestamp") != std::string::npos ? "TIMESTAMP" : "DATE";
    case t::long_text: return "TEXT";
    case t::raw:
    case t::long_raw: return postgres ? "BYTEA" : "BLOB";
    case t::number:
      if (info.scale == dbclient::floating_scale) return postgres ? "DOUBLE PRECISION" : "DOUBLE";
      // Precision 0 means none was declared, so none is imposed. Otherwise precision 10 with scale
      // 2 gives DECIMAL(10,2), and with scale 0 DECIMAL(10).
      if (info.precision == 0) return "DECIMAL";
      if (info.scale > 0) return "DECIMAL(" + std::to_string(info.precision) + "," + std::to_string(info.scale) + ")";
      return "DECIMAL(" + std::to_string(info.precision) + ")";
    default: return postgres ? "TEXT" : "VARCHAR";
  }
}

// Fixes the exchange type and the bytes per row, then allocates for the given number of rows. It
// is called twice for a column: with one row to learn element, and again once the batch size is
// known.
void choose_buffer(Column& column, uint32_t rows, int64_t long_size) {
  const dbclient::ColumnInfo& info = column.info;
  std::size_t long_bytes = std::size_t(std::max<int64_t>(1, long_size));
  switch (info.type) {
    case t::number:
      if (info.scale == dbclient::floating_scale) {
        column.type = ExternalType::floating;
        column.element = sizeof(double);
      } else {
        column.type = ExternalType::number;
        column.element = number_bytes;
      }
      break;
    case t::date:
      column.type = ExternalType::date;
      column.element = dbclient::date_bytes;
      break;
    // Bytes are never cut: a value longer than its buffer fails the copy.
    case t::long_raw:
    case t::raw:
      column.type = ExternalType::raw;
      // The largest of three: the declared size, SET LONG and the floor of 65536 bytes.
      column.element = std::max({std::size_t(std::max(info.size, 0)), long_bytes, binary_floor});
      break;
    case t::long_text:
      column.type = ExternalType::chars;
      column.element = long_bytes;
      // Read by move_rows, which lets a truncated value pass for such a column and fails the copy
      // for any other.
      column.cut_allowed = true;
      break;
    default:
      column.type = ExternalType::chars;
      // A declared size of 3000 gives 12000 bytes; a size of 100 would give 400 and is raised to
      // 4000.
      column.element = std::max<std::size_t>(std::size_t(std::max(info.size, 0)) * bytes_per_character, text_floor);
      break;
  }
  column.data.assign(column.element * rows, 0);
  column.indicators.assign(rows, 0);
  column.lengths.assign(rows, 0);
  column.codes.assign(rows, 0);
}

// The slot borrows the column's buffers and owns nothing, so the column must stay in place while
// the slot is used.
dbclient::Slot slot_of(Column& column) {
  dbclient::Slot slot;
  slot.buffer = column.data.data();
  slot.element_size = column.element;
  slot.type = column.type;
  slot.indicators = column.indicators.data();
  slot.lengths = column.lengths.data();
  slot.return_codes = column.codes.data();
  return slot;
}

// With COPYCOMMIT 0 nothing is committed before the end, so rows move in arrays bigger than ARRAYSIZE:
// as many as fit a megabyte of buffers and the engines' limit on placeholders of one statement.
constexpr std::size_t batch_bytes = 1 << 20;
// One placeholder stands for one value, so the rows of a statement times its columns must stay
// below this: 60 columns allow 500 rows.
constexpr std::size_t max_placeholders = 30000;
constexpr uint32_t max_batch_rows = 1000;

// The name with a suffix on its last part, for the table that REPLACE fills before the old one goes.
std::string with_suffix(const std::string& table) {
  // In a quoted name the suffix goes inside the closing quote: "My Table" becomes "My
  // Table_QUEL31_NEW". A schema in front is kept, so the new table lies beside the old one.
  if (table.ends_with('"')) return table.substr(0, table.size() - 1) + std::string(new_table_suffix) + "\"";
  return table + std::string(new_table_suffix);
}

// Gives the name that RENAME TO takes, which is the table without its schema. Dots inside quotes
// do not divide: MAIN."a.b" gives "a.b".
std::string last_part(const std::string& table) {
  bool quoted = false;
  std::size_t dot = std::string::npos;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] == '"') quoted = !quoted;
    if (table[i] == '.' && !quoted) dot = i;
  }
  return dot == std::string::npos ? table : table.substr(dot + 1);
}

// Serves a single run. It keeps references to the caller's connection record, request and
// interrupt function, so these must outlive it.
class TableCopy {
 public:
  TableCopy(const CurrentConnection& current, const CopyRequest& request, const std::function<bool()>& interrupted)
      : current_(current), request_(request), interrupted_(interrupted) {}
  ~TableCopy() { release(); }

  CopyOutcome run(const CopyEnd& source, const CopyEnd& destination);

 private:
  bool open_ends(const CopyEnd& source, const CopyEnd& destination);
  dbclient::Connection* open(const CopyEnd& end);
  bool describe_query();
  bool prepare_destination();
  bool describe_destination(bool& missing);
  bool check_columns(const std::vector<dbclient::ColumnInfo>& table);
  bool create(const std::string& table);
  bool move_rows(const std::string& table);
  bool begin_load(const std::string& table);
  bool end_load();
  uint32_t choose_rows_per_fetch() const;
  bool run_on(dbclient::Connection& db, const std::string& text);
  bool commit();
  void undo();
  void release();
  bool database_failure(dbclient::Connection& db, bool with_offset = false);
  bool copy_failure(int code);

  const CurrentConnection& current_;
  const CopyRequest& request_;
  const std::function<bool()>& interrupted_;
  CopyOutcome outcome_;
  // Owns the connections that this copy opened. source_ and destination_ point either here or at
  // the session's connection, may be one and the same, and own nothing.
  std::vector<std::unique_ptr<dbclient::Connection>> own_;
  dbclient::Connection* source_ = nullptr;
  dbclient::Connection* destination_ = nullptr;
  bool destination_is_current_ = false;
  // 0 while no cursor is open, which release relies on.
  dbclient::CursorId query_ = 0;
  bool loading_ = false;  // a bulk insert is open on the destination
  uint32_t rows_per_fetch_ = 1;
  std::vector<Column> columns_;
  std::string target_;           // the table the rows go into (REPLACE: the new one)
  // Tells undo that target_ may be dropped; a table that was there before the copy must never set
  // it.
  bool made_target_ = false;     // target_ was created by this copy
  bool replacing_ = false;
  // Once true, a rollback no longer removes all of the copy's rows.
  bool committed_any_ = false;
};

dbclient::Connection* TableCopy::open(const CopyEnd& end) {
  auto connection = std::make_unique<dbclient::Connection>();
  if (connection->logon(end.user, end.password, end.database) != dbclient::error::none) {
    // The error text is taken while the connection still exists; it is destroyed when this
    // function returns.
    database_failure(*connection);
    return nullptr;
  }
  own_.push_back(std::move(connection));
  // The vector holds pointers to the connections, so this address stays valid when a second one is
  // added.
  return own_.back().get();
}

bool TableCopy::open_ends(const CopyEnd& source, const CopyEnd& destination) {
  std::string current_file = current_.connection ? sqlite_file(current_.database) : std::string();
  auto same_file = [](const std::string& a, const std::string& b) { return !a.empty() && a == b; };
  std::string source_file = source.current ? current_file : sqlite_file(source.database);
  // An end that names the session's file in words gets the session's connection too, just as if it
  // had been left out.
  if (source.current || same_file(source_file, current_file)) {
    source_ = current_.connection;
  } else if (!(source_ = open(source))) {
    return false;
  }
  std::string destination_file = destination.current ? current_file : sqlite_file(destination.database);
  // One SQLite file is read and written through one connection: a second one would wait for the first's lock.
  if (destination.current || same_file(destination_file, current_file)) {
    destination_ = current_.connection;
  } else if (same_file(destination_file, source_file)) {
    // Both ends name one file that is not the session's: the connection opened for the source
    // serves the destination as well.
    destination_ = source_;
  } else if (!(destination_ = open(destination))) {
    return false;
  }
  // An end left to the session is null when the session is not connected. A copy that names both
  // ends with connections of its own does not need the session at all.
  if (!source_ || !destination_) {
    outcome_.failure = CopyOutcome::Failure::database;
    outcome_.code = dbclient::error::not_logged_on;
    outcome_.text = not_logged_on_text;
    return false;
  }
  // True also when the destination reached the session's connection by naming its file. It makes
  // undo go back to the savepoint and spare the user's earlier pending work.
  destination_is_current_ = destination_ == current_.connection;
  return true;
}

bool TableCopy::database_failure(dbclient::Connection& db, bool with_offset) {
  outcome_.failure = CopyOutcome::Failure::database;
  outcome_.code = db.last_code();
  outcome_.text = db.error_text();
  // The offset is kept only when the user's query fails to parse; a position in one of the copy's
  // own statements would point nowhere in that query.
  if (with_offset) outcome_.offset = db.status().parse_error_offset;
  return false;
}

bool TableCopy::copy_failure(int code) {
  outcome_.failure = CopyOutcome::Failure::copy;
  outcome_.code = code;
  return false;
}

// Runs one statement on a cursor of its own. The error is stored before the cursor is closed, so
// that closing cannot replace it. A failure overwrites what outcome_ held.
bool TableCopy::run_on(dbclient::Connection& db, const std::string& text) {
  dbclient::CursorId cursor = 0;
  if (db.open_cursor(cursor) != dbclient::error::none) return database_failure(db);
  bool done = db.parse_and_execute(cursor, text) == dbclient::error::none;
  if (!done) database_failure(db);
  db.close_cursor(cursor);
  return done;
}

bool TableCopy::describe_query() {
  if (source_->open_cursor(query_) != dbclient::error::none) return database_failure(*source_);
  if (source_->parse(query_, request_.query) != dbclient::error::none) return database_failure(*source_, true);
  std::vector<dbclient::ColumnInfo> infos;
  if (source_->describe(query_, [&](const dbclient::ColumnInfo& info) { infos.push_back(info); }))
    return database_failure(*source_);
  // A column list must match the query in number: two names for three columns are too short a
  // list, four too long.
  if (!request_.columns.empty() && request_.columns.size() > infos.size())
    return copy_failure(int(msg::Cpy::column_list_too_long));
  if (!request_.columns.empty() && request_.columns.size() < infos.size())
    return copy_failure(int(msg::Cpy::column_list_too_short));
  columns_.resize(infos.size());
  for (std::size_t i = 0; i < infos.size(); ++i) {
    columns_[i].info = infos[i];
    columns_[i].name = request_.columns.empty() ? infos[i].name : request_.columns[i];
    // One row is enough to learn the bytes per row, from which the batch size follows; the loop
    // below then allocates for the whole batch.
    choose_buffer(columns_[i], 1, request_.long_size);
  }
  rows_per_fetch_ = choose_rows_per_fetch();
  for (Column& column : columns_) choose_buffer(column, rows_per_fetch_, request_.long_size);
  return true;
}

uint32_t TableCopy::choose_rows_per_fetch() const {
  const uint32_t asked = request_.array_size;
  // With a commit interval set, batches must stay at ARRAYSIZE rows, because the interval counts
  // batches.
  if (request_.commit_interval != 0 || columns_.empty()) return asked;
  std::size_t row_bytes = 0;
  for (const Column& column : columns_) row_bytes += column.element;
  // One number and one short text column take 100 + 4000 bytes a row, so a megabyte holds 255
  // rows; two columns allow 15000 by placeholders, and the cap is 1000, so 255 is chosen. The size
  // asked for is a floor: with two raw columns of 65536 bytes a megabyte holds 8 rows, and the
  // default 15 is used instead.
  std::size_t rows = std::min({batch_bytes / std::max<std::size_t>(row_bytes, 1), max_placeholders / columns_.size(),
                               std::size_t(max_batch_rows)});
  return uint32_t(std::max<std::size_t>(rows, asked));
}

bool TableCopy::describe_destination(bool& missing) {
  missing = false;
  dbclient::CursorId cursor = 0;
  if (destination_->open_cursor(cursor) != dbclient::error::none) return database_failure(*destination_);
  std::vector<dbclient::ColumnInfo> table;
  // The condition is never true, so the statement yields the table's columns without reading rows.
  int code = destination_->parse(cursor, "select * from " + request_.table + " where 1 = 0");
  if (code == dbclient::error::none)
    code = destination_->describe(cursor, [&](const dbclient::ColumnInfo& info) { table.push_back(info); });
  if (code != dbclient::error::none) database_failure(*destination_);
  destination_->close_cursor(cursor);
  // Tells a missing table from other failures. The error is stored in outcome_ all the same, so a
  // caller that carries on has to clear it.
  if (code == dbclient::error::no_such_table) missing = true;
  return code == dbclient::error::none && check_columns(table);
}

bool TableCopy::check_columns(const std::vector<dbclient::ColumnInfo>& table) {
  // Equal counts and a match for each name are required, but not the same order, since the insert
  // names its columns.
  if (table.size() < columns_.size()) return copy_failure(int(msg::Cpy::destination_has_fewer_columns));
  if (table.size() > columns_.size()) return copy_failure(int(msg::Cpy::destination_has_more_columns));
  for (const Column& column : columns_) {
    auto match = std::find_if(table.begin(), table.end(),
                              [&](const dbclient::ColumnInfo& info) { return equal_nocase(info.name, column.name); });
    if (match == table.end()) {
      outcome_.details = {column.name};
      return copy_failure(int(msg::Cpy::destination_column_missing));
    }
    if (request_.type_check && type_name(*match) != type_name(column.info)) {
      // The message takes these in order: the column, its type in the query, its type in the
      // table.
      outcome_.details = {column.name, type_name(column.info), type_name(*match)};
      return copy_failure(int(msg::Cpy::column_types_differ));
    }
  }
  return true;
}

bool TableCopy::create(const std::string& table) {
  std::string text = "CREATE TABLE " + table + " (";
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i) text += ", ";
    text += column_sql(columns_[i].name) + " " + create_type(columns_[i].info, destination_->engine());
    // A query column that cannot be null keeps that rule in the new table.
    if (!columns_[i].info.nullable) text += " NOT NULL";
  }
  text += ")";
  if (!run_on(*destination_, text)) return false;
  // Set only after CREATE succeeded. If it failed because the table already existed, undo must
  // leave that table alone.
  made_target_ = true;
  return true;
}

bool TableCopy::prepare_destination() {
  // Set before the first CREATE, because undo counts on a rollback taking an uncommitted table
  // with it. release switches it off again.
  destination_->set_ddl_in_transaction(true);
  // Marks the point that undo returns to on the session's connection, so it comes before the first
  // change to the destination.
  if (!run_on(*destination_, "SAVEPOINT " + std::string(savepoint_name))) return false;
  target_ = request_.table;
  switch (request_.mode) {
    case Mode::append:
    case Mode::insert: {
      bool missing = false;
      if (describe_destination(missing)) return true;
      // Only APPEND may make a table that is missing. INSERT reports the database's error, and
      // either mode fails when the columns do not fit.
      if (!(missing && request_.mode == Mode::append)) return false;
      outcome_ = {};
      if (!create(target_)) return false;
      outcome_.created = true;
      return true;
    }
    case Mode::replace: {
      bool missing = false;
      // The result is ignored on purpose: the old table's columns need not fit, since that table
      // is going to be dropped. Only whether it exists matters.
      describe_destination(missing);
      outcome_ = {};
      if (missing) break;  // nothing to replace: a plain create
      replacing_ = true;
      // The rows go into a second table beside the old one, which keeps its data until all of them
      // have arrived.
      target_ = with_suffix(request_.table);
      return create(target_);
    }
    case Mode::create: break;
  }
  if (!create(target_)) return false;
  outcome_.created = true;
  return true;
}

bool TableCopy::commit() {
  if (destination_->commit() != dbclient::error::none) return database_failure(*destination_);
  // Set before the new savepoint is attempted, so that undo knows of the commit even when the
  // savepoint fails.
  committed_any_ = true;
  // A commit ends the transaction and its savepoints, so the next stretch of rows needs a new one.
  return run_on(*destination_, "SAVEPOINT " + std::string(savepoint_name));
}

// Rows go in through the destination's bulk insert, which is ended before each commit and started again after.
bool TableCopy::begin_load(const std::string& table) {
  std::vector<std::string> names;
  // The names follow the order of columns_, as the slots in move_rows do; the two orders must stay
  // the same.
  for (const Column& column : columns_) names.push_back(column_sql(column.name));
  if (destination_->begin_bulk_insert(table, names)) return database_failure(*destination_);
  loading_ = true;
  return true;
}

bool TableCopy::end_load() {
  loading_ = false;
  if (destination_->end_bulk_insert()) return database_failure(*destination_);
  return true;
}

bool TableCopy::move_rows(const std::string& table) {
  std::vector<dbclient::Slot> slots;
  for (Column& column : columns_) slots.push_back(slot_of(column));
  if (source_->define_all(query_, slots) || source_->execute(query_)) return database_failure(*source_);
  std::vector<dbclient::Slot> values = slots;
  // The same buffers are now input for the insert. The return codes belong to the fetch and are
  // left out.
  for (dbclient::Slot& slot : values) slot.return_codes = nullptr;
  if (!begin_load(table)) return false;
  const uint32_t batch = rows_per_fetch_;
  uint64_t batches = 0;
  uint64_t uncommitted = 0;
  for (;;) {
    if (interrupted_()) {
      outcome_.failure = CopyOutcome::Failure::database;
      outcome_.code = dbclient::error::interrupted;
      outcome_.text = "DBC-01013: the copy was interrupted";
      return false;
    }
    uint32_t before = uint32_t(outcome_.selected);
    int code = source_->fetch(query_, batch);
    // The cursor counts rows since it was executed, so the difference is this batch: a count of
    // 510 with 255 already selected means 255 new rows.
    uint32_t got = source_->status().rows_processed - before;
    if (code == dbclient::error::truncated) {
      // Truncation is reported for the fetch as a whole, so the codes of each row decide. A cut
      // LONG value is accepted, any other one fails the copy before the batch is inserted.
      for (const Column& column : columns_)
        for (uint32_t row = 0; row < got; ++row)
          if (column.codes[row] == dbclient::error::truncated && !column.cut_allowed)
            return database_failure(*source_);
    } else if (code != dbclient::error::none && code != dbclient::error::no_data) {
      return database_failure(*source_);
    }
    // The last fetch may bring rows together with no_data, so they are inserted before the loop
    // tests for the end.
    if (got > 0) {
      outcome_.selected += got;
      if (destination_->bulk_insert(values, got) != dbclient::error::none) {
        loading_ = false;
        return database_failure(*destination_);
      }
      outcome_.inserted += got;
      uncommitted += got;
      ++batches;
      // With an interval of 10 and batches of 15 rows, a commit follows each 150 rows. The bulk
      // insert is ended first, so that its rows belong to that commit, and a new one starts after
      // it.
      if (request_.commit_interval > 0 && batches % uint64_t(request_.commit_interval) == 0) {
        if (!end_load() || !commit() || !begin_load(table)) return false;
        outcome_.committed += uncommitted;
        uncommitted = 0;
      }
    }
    // A short batch also means the end and saves a fetch that would find nothing.
    if (code == dbclient::error::no_data || got < batch) break;
  }
  // The query is ended before REPLACE drops a table, which SQLite refuses while a statement on the
  // same connection is still reading.
  source_->end_statement(query_);
  // The rows since the last commit are still pending here; run commits them, for REPLACE together
  // with the exchange of tables.
  return end_load();
}

void TableCopy::undo() {
  if (!destination_) return;
  // An open bulk insert has to go first, as the rollback statements need the connection for
  // themselves.
  destination_->abandon_bulk_insert();
  loading_ = false;
  // On the session's connection only the copy's own work is undone; should the savepoint be gone, the
  // whole transaction goes rather than leave half a copy pending.
  if (destination_is_current_) {
    // Rolling back to a savepoint leaves it standing, so it is released as well and nothing of the
    // copy stays in the user's transaction.
    if (run_on(*destination_, "ROLLBACK TO SAVEPOINT " + std::string(savepoint_name)))
      run_on(*destination_, "RELEASE SAVEPOINT " + std::string(savepoint_name));
    else
      destination_->rollback();
  } else {
    // This connection was opened for the copy and holds no other work, so the whole transaction
    // can go.
    destination_->rollback();
  }
  // Rows that a commit made lasting go with the table that this copy made for them.
  if (made_target_ && committed_any_) {
    dbclient::CursorId cursor = 0;
    if (destination_->open_cursor(cursor) == dbclient::error::none) {
      // For REPLACE target_ is the new table, so the old one survives a failed copy. An error here
      // is not reported, since run returns the failure that came first.
      destination_->parse_and_execute(cursor, "DROP TABLE " + target_);
      destination_->close_cursor(cursor);
    }
    destination_->commit();
  }
}

void TableCopy::release() {
  // The cursor is closed while its connection still exists; the copy's own connections are logged
  // off last.
  if (source_ && query_) source_->close_cursor(query_);
  if (destination_ && loading_) destination_->abandon_bulk_insert();
  loading_ = false;
  query_ = 0;
  if (destination_) destination_->set_ddl_in_transaction(false);
  // After a successful copy nothing is pending and this rolls back nothing; after a failure it
  // discards what undo could not.
  for (auto& connection : own_) connection->logoff_rollback();
  own_.clear();
}

CopyOutcome TableCopy::run(const CopyEnd& source, const CopyEnd& destination) {
  const bool described = open_ends(source, destination) && describe_query();
  // Called whether or not the describe worked, so the settings lines stand before any error
  // message.
  if (request_.batch_chosen) request_.batch_chosen(described ? rows_per_fetch_ : request_.array_size);
  if (!described) return outcome_;
  CopyOutcome failed;
  if (!prepare_destination() || !move_rows(target_)) {
    // Copied before undo, whose own statements may store another error in outcome_.
    failed = outcome_;
    undo();
    return failed;
  }
  if (replacing_) {
    // Dropping and renaming share a transaction with the last rows, so a failure here leaves the
    // old table under its name.
    if (!run_on(*destination_, "DROP TABLE " + request_.table) ||
        !run_on(*destination_, "ALTER TABLE " + target_ + " RENAME TO " + last_part(request_.table))) {
      failed = outcome_;
      undo();
      return failed;
    }
    outcome_.dropped = true;
    outcome_.created = true;
  }
  // Commits directly, without the new savepoint that the member function sets, because no more
  // rows follow.
  if (destination_->commit() != dbclient::error::none) {
    database_failure(*destination_);
    failed = outcome_;
    undo();
    return failed;
  }
  // Rows from earlier commits are in the inserted count too, so it stands for all that is now
  // committed.
  outcome_.committed = outcome_.inserted;
  return outcome_;
}
}  // namespace

// Reads one part per round and needs a dot between parts, so MAIN. and A..B fail on the empty
// part.
bool valid_table_name(std::string_view name) {
  if (name.empty()) return false;
  std::size_t at = 0;
  for (;;) {
    if (at < name.size() && name[at] == '"') {
      std::size_t close = name.find('"', at + 1);
      // Refuses an unclosed quote and an empty quoted name. A doubled quote fails as well, since
      // after the closing quote only a dot or the end may follow, so a quoted part cannot end
      // early in a statement.
      if (close == std::string_view::npos || close == at + 1) return false;
      at = close + 1;
    } else {
      std::size_t start = at;
      while (at < name.size() && (is_identifier_char(name[at]) || name[at] == '$' || name[at] == '#')) ++at;
      // The first test also covers a name that has ended, so the letter test never reads past it.
      if (at == start || !is_letter(name[start])) return false;
    }
    if (at == name.size()) return true;
    if (name[at] != '.') return false;
    ++at;
  }
}

CopyOutcome copy_table(const CurrentConnection& current, const CopyEnd& source, const CopyEnd& destination,
                       const CopyRequest& request, const std::function<bool()>& interrupted) {
  // The object lives for this one call; its destructor closes the query and logs off the copy's
  // connections after the outcome has been returned by value.
  TableCopy copy(current, request, interrupted);
  return copy.run(source, destination);
}

}  // namespace querline::copy
