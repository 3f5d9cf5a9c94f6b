#pragma once
// One logged-on database session and its cursors. Every call returns error::none (0) or an error number of
// errors.h, keeps it as last_code() and the engine's message as error_text(). Nothing throws across this class.
// Not thread-safe: one connection belongs to one thread; only request_interrupt() may be called from elsewhere
// (another thread or a signal handler).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <platform/dbclient/errors.h>
#include <platform/dbclient/function_codes.h>
#include <platform/dbclient/types.h>

namespace dbclient {

class Session;  // the engine behind a connection (internal)

/// Rows of a one-call query: each value as text (numbers exact, dates in the session's date format), or nullopt.
using TextRows = std::vector<std::vector<std::optional<std::string>>>;

class Connection {
  public:
    Connection();
    ~Connection();  // logs off (rolling back pending work) when still logged on
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;

    // --- Session ---------------------------------------------------------------------------------------------------
    /// Logs on. The database text picks the engine: empty -> SQLite on DBCLIENT_DEFAULT or
    /// $XDG_DATA_HOME/querline/default.db; "postgresql://host:port/name" -> PostgreSQL with this user and password;
    /// "odbc:name" -> that ODBC data source; anything else -> SQLite on that file. bad_logon for a refused password,
    /// cannot_open when the database cannot be reached. Creates nothing in the database.
    int logon(std::string_view user, std::string_view password, std::string_view database);
    /// Logs on with "user/password@database" (any part may be missing).
    int logon(std::string_view connect_text);
    /// Commits pending work and closes every cursor and the session. Harmless when not logged on.
    int logoff();
    /// Rolls back pending work and logs off.
    int logoff_rollback();
    bool logged_on() const;
    EngineKind engine() const;
    /// The user as the engine knows it, in upper case ("" on SQLite, which has no accounts).
    std::string user() const;

    int commit();
    int rollback();
    /// With auto-commit on every statement commits on its own. Off after logon.
    int set_autocommit(bool on);
    /// Off (the default): DDL commits pending work before and after it. On: DDL joins the open transaction
    /// (on the engines that can; SQLite and PostgreSQL both can).
    void set_ddl_in_transaction(bool on);

    /// Packed server version: the major version (always 7) in the top byte, the engine's own release below it.
    /// The banner is the engine's own version text.
    int server_version(std::string& banner, uint32_t& version);
    /// The client's banner, shown at start-up.
    static std::string client_version();

    // --- Errors and status -----------------------------------------------------------------------------------------
    int last_code() const;
    /// "DBC-nnnnn: " and the engine's own message of the last failed call; empty after a success.
    std::string error_text() const;
    /// The status of the last statement run on any cursor of this connection.
    const Status& status() const;

    // --- Interrupts --------------------------------------------------------------------------------------------------
    /// A running statement calls this about every `interval` so that a window stays alive; it may call
    /// request_interrupt(). An empty function removes it.
    void set_interrupt_callback(std::function<void()> callback,
                                std::chrono::milliseconds interval = std::chrono::milliseconds(50));
    /// Asks the running (or, between statements, the next) statement to stop; it then returns error::interrupted. The
    /// request ends with the statement it came during. Async-signal-safe.
    void request_interrupt();

    // --- Cursors -----------------------------------------------------------------------------------------------------
    /// Opens a cursor. The work size is accepted for callers that pass one and has no effect.
    int open_cursor(CursorId& cursor, int32_t work_size = -1);
    /// Closes a cursor and forgets its statement, binds and defines.
    int close_cursor(CursorId cursor);
    /// Compiles a statement. On failure status().parse_error_offset is the byte offset of the error in `text`.
    /// Nothing runs yet, but DDL and blocks are checked only at execute on some engines.
    int parse(CursorId cursor, std::string_view text, Dialect dialect = Dialect::native);
    /// Parses and executes in one call (no binds).
    int parse_and_execute(CursorId cursor, std::string_view text, Dialect dialect = Dialect::native);

    /// Number of distinct placeholders of the parsed statement.
    int bind_count(CursorId cursor, int& count);
    /// Name of the placeholder at a position (from 1): no_such_bind past the last one.
    int bind_name(CursorId cursor, int position, std::string& name);
    /// Every placeholder, in order.
    int describe_binds(CursorId cursor, std::vector<BindInfo>& binds);
    /// Binds a placeholder (position from 1, or name with or without the colon, case-insensitive) to a caller
    /// buffer. The value is read at each execute; out values (a block's `:v := ...`) are written back after it.
    int bind_by_position(CursorId cursor, int position, const Slot& slot);
    int bind_by_name(CursorId cursor, std::string_view name, const Slot& slot);
    /// Binds every slot to the placeholder of the same position (1 to slots.size()).
    int bind_all(CursorId cursor, std::span<const Slot> slots);
    /// Binds each descriptor's slot to the placeholder of its name, as bind_by_name does; the first failure stops
    /// and is returned, the descriptors before it staying bound.
    int bind_descriptors(CursorId cursor, std::span<const BindDescriptor> descriptors);

    /// Describes a select-list item (position from 1) of the parsed statement; no_such_column past the last.
    /// Works before execute. A column of no declared width gets the widest of the first rows it can look at.
    int describe_column(CursorId cursor, int position, ColumnInfo& column);
    /// Calls `each` for every select-list item in order.
    int describe(CursorId cursor, const std::function<void(const ColumnInfo&)>& each);
    /// Number of select-list items (0 for a statement that returns no rows).
    int column_count(CursorId cursor, int& count);

    /// Defines where the values of a select-list item (position from 1) go at each fetch.
    int define(CursorId cursor, int position, const Slot& slot);
    /// Defines positions 1 to slots.size().
    int define_all(CursorId cursor, std::span<const Slot> slots);

    /// Runs the parsed statement. For a statement with array binds, rows > 1 runs it for elements 0..rows-1
    /// (status().rows_processed counts the rows changed); the first failing element stops it and
    /// status().rows_processed tells how many went in. For a query, executes and fetches nothing.
    int execute(CursorId cursor, uint32_t rows = 1);
    /// Fetches up to `rows` rows into the defined slots (element 0 onward). no_data when fewer came (maybe 0):
    /// status().rows_processed is the cumulative count. Any null_without_indicator or truncated element gives that
    /// code for the call, after every row was stored.
    int fetch(CursorId cursor, uint32_t rows = 1);
    /// Execute, then fetch `rows`.
    int execute_and_fetch(CursorId cursor, uint32_t rows);
    /// Reads a piece of a column of the last fetched row (the last element of the last fetch), starting at byte
    /// `offset` of the value; `length` gets the bytes stored (0 at or past the end).
    /// Bytes (blob, bytea and binary columns) are copied from the fetched row as they are, so reading a long value
    /// piece by piece costs no more than reading it once.
    int fetch_piece(CursorId cursor, int position, void* buffer, size_t size, ExternalType type, uint64_t offset,
                    size_t& length);
    /// Whole length in bytes of a column of the last fetched row; nullopt for NULL.
    int value_length(CursorId cursor, int position, std::optional<uint64_t>& length);
    /// Ends the cursor's statement (a query stops streaming); binds and defines stay for the next execute.
    int end_statement(CursorId cursor);

    // --- Bulk insert -------------------------------------------------------------------------------------------------
    /// Starts loading rows into these columns (SQL names, quoted where need be) of a table, inside the open
    /// transaction. Until end_bulk_insert() or abandon_bulk_insert() nothing else may run on the connection.
    int begin_bulk_insert(std::string_view table, std::span<const std::string> columns);
    /// Adds elements 0..rows-1 of the slots, one slot a column in the order of begin_bulk_insert. A failure may
    /// show at a later call than its row's (end_bulk_insert at the latest) and ends the load; status().rows_processed
    /// then counts the rows before the failing one. Whether those stay depends on the engine (PostgreSQL loads all
    /// or nothing, the others row by row): a caller that wants all or nothing rolls back to a savepoint of its own.
    int bulk_insert(std::span<const Slot> slots, uint32_t rows);
    /// Ends the load; status().rows_processed is the number of rows stored.
    int end_bulk_insert();
    /// Ends the load, undoing its rows. Harmless without one.
    void abandon_bulk_insert();

    // --- One-call helpers --------------------------------------------------------------------------------------------
    /// Runs a query and keeps up to max_rows rows as text.
    int query_all(std::string_view text, Dialect dialect, size_t max_rows, TextRows& rows);
    /// Describes a procedure, function or package member; no_such_procedure when there is none.
    int describe_procedure(std::string_view name, std::vector<ProcArgument>& arguments);
    /// Lines that blocks wrote with dbms_output.put_line (and PostgreSQL notices) since the last call, at most
    /// max_lines of them; the rest stay for the next call. Collected only while enabled (default off).
    void enable_server_output(bool on, size_t buffer_size = 1000000);
    int server_output(std::vector<std::string>& lines, size_t max_lines);

    // --- ODBC catalog ------------------------------------------------------------------------------------------------
    /// Opens a catalog result set on a cursor (then define and fetch as for a query). Arguments follow the ODBC
    /// catalog functions (catalog, schema, table, ... ; for type_info the SQL type as text). not_supported on other
    /// engines.
    int open_catalog(CursorId cursor, Catalog catalog, std::span<const std::optional<std::string>> arguments);
    int driver_info(InfoItem item, std::string& text);

  private:
    std::unique_ptr<Session> session_;
};

}  // namespace dbclient
