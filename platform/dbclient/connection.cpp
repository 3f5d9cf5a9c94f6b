// Connection forwards to its session; the session does the work.
#include <platform/dbclient/connection.h>

#include "session.h"

namespace dbclient {

// Gives callers one object that owns a Session and passes calls on to it. The few methods that do
// more split a connect text, repeat a call for each slot or column, or join two steps such as
// parse and execute. Codes, error text and status live in the session, so they describe its last
// operation, whichever method started it.
Connection::Connection() : session_(std::make_unique<Session>()) {}
Connection::~Connection() {
    // A connection that was moved from holds no session, hence the test. The flag is the one
    // logoff_rollback passes, so letting a connection go out of scope does not count as a plain
    // logoff.
    if (session_) session_->logoff(false);
}
// The source is left without a session: it may then be destroyed or assigned to, but its other
// methods go through session_ and must not be called. Both moves stand here because deleting a
// Session needs its full type, which session.h gives.
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;

int Connection::logon(std::string_view user, std::string_view password, std::string_view database) {
    return session_->logon(user, password, database);
}

int Connection::logon(std::string_view connect_text) {
    std::string_view user = connect_text, password, database;
    // The database is cut off first, at the first '@', so a slash in its name does no harm:
    // "u/p@host/db" gives user "u", password "p" and database "host/db". A password with an '@' in
    // it needs the logon with three arguments. Parts that are absent are passed on empty.
    if (size_t at = connect_text.find('@'); at != std::string_view::npos) {
        database = connect_text.substr(at + 1);
        user = connect_text.substr(0, at);
    }
    if (size_t slash = user.find('/'); slash != std::string_view::npos) {
        password = user.substr(slash + 1);
        user = user.substr(0, slash);
    }
    return session_->logon(user, password, database);
}

int Connection::logoff() {
    return session_->logoff(true);
}
int Connection::logoff_rollback() {
    return session_->logoff(false);
}
bool Connection::logged_on() const {
    return session_->logged_on();
}
EngineKind Connection::engine() const {
    return session_->engine_kind();
}
std::string Connection::user() const {
    return session_->user();
}
int Connection::commit() {
    return session_->commit();
}
int Connection::rollback() {
    return session_->rollback();
}
int Connection::set_autocommit(bool on) {
    return session_->set_autocommit(on);
}
void Connection::set_ddl_in_transaction(bool on) {
    session_->set_ddl_in_transaction(on);
}
int Connection::server_version(std::string& banner, uint32_t& version) {
    return session_->server_version(banner, version);
}

// A fixed text: it needs no logon and asks no engine.
std::string Connection::client_version() {
    return "Querline database client 1.0 (SQLite, PostgreSQL, ODBC)";
}

int Connection::last_code() const {
    return session_->last_code();
}
std::string Connection::error_text() const {
    return session_->error_text();
}
const Status& Connection::status() const {
    return session_->status();
}

void Connection::set_interrupt_callback(std::function<void()> callback, std::chrono::milliseconds interval) {
    session_->set_interrupt_callback(std::move(callback), interval);
}
void Connection::request_interrupt() {
    session_->request_interrupt();
}

// The second argument is accepted and not used.
int Connection::open_cursor(CursorId& cursor, int32_t) {
    return session_->open_cursor(cursor);
}
int Connection::close_cursor(CursorId cursor) {
    return session_->close_cursor(cursor);
}
int Connection::parse(CursorId cursor, std::string_view text, Dialect dialect) {
    return session_->parse(cursor, text, dialect);
}
int Connection::parse_and_execute(CursorId cursor, std::string_view text, Dialect dialect) {
    // A failed parse returns at once, so execute does not run the cursor's earlier state or
    // replace the parse error.
    if (int code = session_->parse(cursor, text, dialect)) return code;
    return session_->execute(cursor, 1);
}
int Connection::bind_count(CursorId cursor, int& count) {
    return session_->bind_count(cursor, count);
}
int Connection::bind_name(CursorId cursor, int position, std::string& name) {
    return session_->bind_name(cursor, position, name);
}
int Connection::describe_binds(CursorId cursor, std::vector<BindInfo>& binds) {
    return session_->describe_binds(cursor, binds);
}
int Connection::bind_by_position(CursorId cursor, int position, const Slot& slot) {
    return session_->bind_by_position(cursor, position, slot);
}
int Connection::bind_by_name(CursorId cursor, std::string_view name, const Slot& slot) {
    return session_->bind_by_name(cursor, name, slot);
}
int Connection::bind_descriptors(CursorId cursor, std::span<const BindDescriptor> descriptors) {
    return session_->bind_descriptors(cursor, descriptors);
}
int Connection::bind_all(CursorId cursor, std::span<const Slot> slots) {
    // Slots count from 0 and positions from 1, so slots[0] goes to position 1. The first failure
    // ends the loop and leaves the earlier slots bound; an empty span returns 0 without touching
    // the session.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (int code = session_->bind_by_position(cursor, static_cast<int>(i + 1), slots[i])) return code;
    }
    return 0;
}
int Connection::describe_column(CursorId cursor, int position, ColumnInfo& column) {
    return session_->describe_column(cursor, position, column);
}
int Connection::describe(CursorId cursor, const std::function<void(const ColumnInfo&)>& each) {
    // The columns are walked until the session answers no_such_column, which here marks the end.
    // succeed() then clears that code, or last_code would report an error after a good describe. A
    // statement without columns never calls `each` and still succeeds.
    for (int position = 1;; ++position) {
        ColumnInfo column;
        int code = session_->describe_column(cursor, position, column);
        if (code == error::no_such_column) return session_->succeed();
        if (code) return code;
        each(column);
    }
}
int Connection::column_count(CursorId cursor, int& count) {
    return session_->column_count(cursor, count);
}
int Connection::define(CursorId cursor, int position, const Slot& slot) {
    return session_->define(cursor, position, slot);
}
int Connection::define_all(CursorId cursor, std::span<const Slot> slots) {
    // Works as bind_all does, for the output side: on a failure the slots before it stay defined.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (int code = session_->define(cursor, static_cast<int>(i + 1), slots[i])) return code;
    }
    return 0;
}
int Connection::execute(CursorId cursor, uint32_t rows) {
    return session_->execute(cursor, rows);
}
int Connection::fetch(CursorId cursor, uint32_t rows) {
    return session_->fetch(cursor, rows);
}
int Connection::begin_bulk_insert(std::string_view table, std::span<const std::string> columns) {
    // The bulk calls belong in the order begin, any number of batches, end; abandon takes the
    // place of end when the rows are not to be finished.
    return session_->begin_bulk_insert(table, columns);
}
int Connection::bulk_insert(std::span<const Slot> slots, uint32_t rows) {
    return session_->bulk_insert(slots, rows);
}
int Connection::end_bulk_insert() {
    return session_->end_bulk_insert();
}
void Connection::abandon_bulk_insert() {
    session_->abandon_bulk_insert();
}
int Connection::execute_and_fetch(CursorId cursor, uint32_t rows) {
    // Executes once and fetches up to `rows` rows; when execute fails, the buffers are not written
    // by a fetch.
    if (int code = session_->execute(cursor, 1)) return code;
    return session_->fetch(cursor, rows);
}
int Connection::fetch_piece(CursorId cursor, int position, void* buffer, size_t size, ExternalType type,
                            uint64_t offset, size_t& length) {
    return session_->fetch_piece(cursor, position, buffer, size, type, offset, length);
}
int Connection::value_length(CursorId cursor, int position, std::optional<uint64_t>& length) {
    return session_->value_length(cursor, position, length);
}
int Connection::end_statement(CursorId cursor) {
    return session_->end_statement(cursor);
}
int Connection::query_all(std::string_view text, Dialect dialect, size_t max_rows, TextRows& rows) {
    return session_->query_all(text, dialect, max_rows, rows);
}
int Connection::describe_procedure(std::string_view name, std::vector<ProcArgument>& arguments) {
    return session_->describe_procedure(name, arguments);
}
void Connection::enable_server_output(bool on, size_t buffer_size) {
    session_->enable_server_output(on, buffer_size);
}
int Connection::server_output(std::vector<std::string>& lines, size_t max_lines) {
    return session_->server_output(lines, max_lines);
}
int Connection::open_catalog(CursorId cursor, Catalog catalog, std::span<const std::optional<std::string>> arguments) {
    return session_->open_catalog(cursor, catalog, arguments);
}
int Connection::driver_info(InfoItem item, std::string& text) {
    return session_->driver_info(item, text);
}

}  // namespace dbclient
