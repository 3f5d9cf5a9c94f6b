#pragma once
// What an engine (SQLite, PostgreSQL, ODBC) provides under the cursor interface. The session above it owns
// placeholders, buffers, conversions, transactions rules, blocks and the translator; an engine only prepares,
// runs and streams statements in its own dialect with positional parameters.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <platform/dbclient/types.h>

namespace dbclient {

/// Replaces a text with a copy of these bytes, keeping its room: an engine refills the values of one row
/// object row after row, and this copy takes no allocation once the room is there.
inline void assign_reusing(std::string& text, const char* bytes, size_t size) {
    if (size > text.capacity()) {
        text.assign(bytes, size);
        return;
    }
    text.resize(size);
    if (size) std::memcpy(text.data(), bytes, size);
}

/// One value travelling between the session and an engine.
struct Value {
    enum class Kind { null, integer, real, number, text, blob, date };
    Kind kind = Kind::null;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;         // number: exact decimal text; text; blob; date: "YYYY-MM-DD HH:MM:SS"
    bool binary_real = false;  // number: `real` holds the engine's own double of it, for a double buffer
    /// number: its text is already in the plain form that normalize_number gives, as the engine that wrote it knows;
    /// false when not known. An engine that fills rows sets it for every number it writes.
    bool plain_number = false;
    /// blob: its bytes where the statement keeps them, in place of `bytes`; integer, number, text and date: their
    /// text there, in place of `bytes` or `integer` (see EngineStatement::next_row_holding and own()). A bulk
    /// insert's values likewise stay in the caller's buffers (EngineBulkLoad::add).
    std::string_view held{};

    bool is_held() const { return held.data() != nullptr; }
    /// A blob's bytes, wherever they are.
    std::string_view blob_bytes() const { return is_held() ? held : std::string_view(bytes); }
    /// The text of a number, text or date, wherever it is.
    std::string_view text() const { return is_held() ? held : std::string_view(bytes); }
    /// Takes what the value holds where the statement keeps it into the value itself, which then stands alone.
    void own() {
        if (!is_held()) return;
        if (kind == Kind::integer) {
            integer = 0;
            std::from_chars(held.data(), held.data() + held.size(), integer);
        } else {
            bytes.assign(held);
        }
        held = {};
    }

    static Value null_value() { return {}; }
    static Value of_text(std::string text) { return {Kind::text, 0, 0, std::move(text)}; }
    static Value of_number(std::string text) { return {Kind::number, 0, 0, std::move(text)}; }
    static Value of_blob(std::string bytes) { return {Kind::blob, 0, 0, std::move(bytes)}; }
    static Value of_integer(int64_t v) { return {Kind::integer, v, 0, {}}; }
    static Value of_real(double v) { return {Kind::real, 0, v, {}}; }
    static Value of_date(std::string text) { return {Kind::date, 0, 0, std::move(text)}; }
    bool is_null() const { return kind == Kind::null; }
};

/// An engine failure: our error number, the engine's message, and where in the text it points (or -1).
struct Failure {
    int code = 0;
    std::string message;
    int32_t offset = -1;
};

/// Called while a statement runs; returns true when the statement is to stop.
using Poll = std::function<bool()>;

class EngineStatement {
  public:
    virtual ~EngineStatement() = default;
    /// Parameters are numbered 1..n in the text as the engine writes them (see Engine::placeholder).
    virtual int parameter_count() const = 0;
    /// True when running it gives rows (a query, or a change with a RETURNING list).
    virtual bool returns_rows() const = 0;
    /// True for a query that only reads and takes no lock beyond its own run: it needs no transaction of its own.
    virtual bool reads_only() const { return false; }
    /// Select-list description; may be called before run(). Widths may be 0 (not declared).
    virtual bool describe(std::vector<ColumnInfo>& columns, Failure& failure) = 0;
    /// Corrects the description of select-list items that take their type from a parameter (a bare placeholder
    /// the engine could only call text) by the values about to be bound.
    virtual void describe_bound(const std::vector<Value>& parameters, std::vector<ColumnInfo>& columns) {}
    /// Runs with these parameters. For a query the rows then stream through next_row().
    virtual bool run(const std::vector<Value>& parameters, Failure& failure) = 0;
    /// Next row of the running query: true with a row, false at the end (failure.code 0) or on failure.
    virtual bool next_row(std::vector<Value>& row, Failure& failure) = 0;
    /// next_row, except that a long blob, or a value the engine has as text, may stay where the engine keeps it
    /// (Value::held) instead of being copied into the row; the statement then stays on the row. An engine does so
    /// only where nothing but the reads of those bytes can tell. Before anything else uses the connection, the caller
    /// copies what it keeps of them (Value::own) and calls step_past_row().
    virtual bool next_row_holding(std::vector<Value>& row, Failure& failure) { return next_row(row, failure); }
    /// Moves on from a row that holds values, as next_row would have done at once; the held bytes are gone then.
    virtual void step_past_row() {}
    /// Rows changed by the last run of a statement that is not a query.
    virtual uint64_t changes() const = 0;
    /// Stops streaming; the statement can run again.
    virtual void reset() = 0;
};

/// Rows streaming into one table. A failure may show at a later call than the row's, finish() at the latest.
/// Destroying an unfinished load abandons it.
class EngineBulkLoad {
  public:
    virtual ~EngineBulkLoad() = default;
    /// The row's values may be held (Value::held) in the caller's buffers, which keep them for this call only.
    virtual bool add(const std::vector<Value>& row, Failure& failure) = 0;
    /// Ends the load. `rows` gets the rows stored, or on failure the rows before the failing one.
    virtual bool finish(uint64_t& rows, Failure& failure) = 0;
};

class Engine {
  public:
    virtual ~Engine() = default;
    virtual EngineKind kind() const = 0;
    /// The text of parameter n (from 1) in this engine's dialect: "?1", "$1", "?".
    virtual std::string placeholder(int n) const = 0;
    /// True when the engine numbers parameters by occurrence (ODBC "?"): a name used twice is sent twice.
    virtual bool positional_by_occurrence() const { return false; }
    virtual std::unique_ptr<EngineStatement> prepare(std::string_view text, Failure& failure) = 0;
    /// Runs a statement with no parameters and no rows.
    virtual bool run_simple(std::string_view text, Failure& failure) = 0;
    virtual bool begin(Failure& failure) = 0;
    virtual bool commit(Failure& failure) = 0;
    virtual bool rollback(Failure& failure) = 0;
    /// False when a query is better run outside a transaction (it then reads committed data only).
    virtual bool queries_begin_transactions() const { return true; }
    /// Statement-level atomicity inside a transaction: a failed statement undoes only itself.
    virtual bool mark(Failure& failure) { return true; }
    virtual bool release_mark(Failure& failure) { return true; }
    virtual bool undo_to_mark(Failure& failure) { return true; }
    /// A bulk load of these columns (SQL names) of a table, inside the open transaction; null without a
    /// failure when the engine has no load of its own (the session then reuses one prepared INSERT).
    virtual std::unique_ptr<EngineBulkLoad> bulk_load(const std::string& table, const std::vector<std::string>& columns,
                                                      Failure& failure) {
        return nullptr;
    }
    /// Engine's own version text and numbers (major, minor, patch).
    virtual std::string banner() = 0;
    virtual void version(int& major, int& minor, int& patch) = 0;
    /// The user as the engine knows it ("" without accounts).
    virtual std::string user() = 0;
    /// Installs the poll called while statements run.
    virtual void set_poll(Poll poll, std::chrono::milliseconds interval) = 0;
    /// Notices (server messages) collected since the last call.
    virtual std::vector<std::string> take_notices() { return {}; }
    /// Catalog and driver information (ODBC only).
    virtual std::unique_ptr<EngineStatement> catalog(Catalog which, const std::vector<std::optional<std::string>>& args,
                                                     Failure& failure);
    virtual bool driver_info(InfoItem item, std::string& text, Failure& failure);
};

std::unique_ptr<Engine> open_sqlite(const std::string& path, Failure& failure);
std::unique_ptr<Engine> open_postgres(const std::string& url, std::string_view user, std::string_view password,
                                      Failure& failure);
std::unique_ptr<Engine> open_odbc(const std::string& data_source, std::string_view user, std::string_view password,
                                  Failure& failure);

}  // namespace dbclient
