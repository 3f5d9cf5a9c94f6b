#pragma once
// The state behind a Connection: the engine, the cursors and the session's settings.
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <platform/dbclient/connection.h>

#include "engine.h"
#include "statement_text.h"

namespace dbclient {

/// A statement prepared for the engine with its placeholders read.
struct Prepared {
    std::unique_ptr<EngineStatement> statement;
    Placeholders placeholders;
};

struct Cursor {
    std::string text;         // as the caller gave it
    std::string engine_text;  // what the engine got (translated, placeholders replaced)
    Dialect dialect = Dialect::native;
    StatementKind kind;
    bool parsed = false;
    Prepared prepared;
    std::map<std::string, Slot> binds;  // by upper-case name
    std::vector<ColumnInfo> columns;
    bool described = false;
    std::vector<std::pair<int, Slot>> defines;  // by position from 1, in order: a fetch walks them for every row
    bool streaming = false;       // a query is running and may give rows
    bool ended = false;           // the rows ran out
    uint32_t rows = 0;            // cumulative rows fetched or changed
    std::vector<Value> last_row;
    bool have_row = false;
    std::unique_ptr<EngineStatement> catalog;  // an ODBC catalog result set instead of a statement
};

class Session {
  public:
    int logon(std::string_view user, std::string_view password, std::string_view database);
    int logoff(bool commit_first);
    bool logged_on() const { return engine_ != nullptr; }
    EngineKind engine_kind() const { return engine_ ? engine_->kind() : EngineKind::none; }
    std::string user() const { return user_; }

    int commit();
    int rollback();
    int set_autocommit(bool on);
    void set_ddl_in_transaction(bool on) { ddl_in_transaction_ = on; }
    int server_version(std::string& banner, uint32_t& version);

    int last_code() const { return last_code_; }
    std::string error_text() const { return error_text_; }
    const Status& status() const { return status_; }

    void set_interrupt_callback(std::function<void()> callback, std::chrono::milliseconds interval);
    void request_interrupt() { interrupt_.store(true); }

    int open_cursor(CursorId& id);
    int close_cursor(CursorId id);
    int parse(CursorId id, std::string_view text, Dialect dialect);
    int bind_count(CursorId id, int& count);
    int bind_name(CursorId id, int position, std::string& name);
    int describe_binds(CursorId id, std::vector<BindInfo>& binds);
    int bind_by_position(CursorId id, int position, const Slot& slot);
    int bind_by_name(CursorId id, std::string_view name, const Slot& slot);
    int bind_descriptors(CursorId id, std::span<const BindDescriptor> descriptors);
    int describe_column(CursorId id, int position, ColumnInfo& column);
    int column_count(CursorId id, int& count);
    int define(CursorId id, int position, const Slot& slot);
    int execute(CursorId id, uint32_t rows);
    int fetch(CursorId id, uint32_t rows);
    int fetch_piece(CursorId id, int position, void* buffer, size_t size, ExternalType type, uint64_t offset,
                    size_t& length);
    int value_length(CursorId id, int position, std::optional<uint64_t>& length);
    int end_statement(CursorId id);
    int query_all(std::string_view text, Dialect dialect, size_t max_rows, TextRows& rows);
    int describe_procedure(std::string_view name, std::vector<ProcArgument>& arguments);
    void enable_server_output(bool on, size_t size);
    int server_output(std::vector<std::string>& lines, size_t max_lines);
    int open_catalog(CursorId id, Catalog catalog, std::span<const std::optional<std::string>> arguments);
    int driver_info(InfoItem item, std::string& text);

    int begin_bulk_insert(std::string_view table, std::span<const std::string> columns);
    int bulk_insert(std::span<const Slot> slots, uint32_t rows);
    int end_bulk_insert();
    void abandon_bulk_insert();

    // Used by the block runner and the translator.
    int fail(int code, std::string message, int32_t offset = -1);
    int fail(const Failure& failure);
    int succeed();
    Engine* engine() { return engine_.get(); }
    const std::string& date_format() const { return nls_.at("NLS_DATE_FORMAT"); }
    const std::map<std::string, std::string>& nls() const { return nls_; }
    bool prepare_text(std::string_view text, Dialect dialect, Prepared& prepared);
    bool gather(const Prepared& prepared, const std::map<std::string, Slot>& binds, size_t element,
                std::vector<Value>& parameters);
    void add_output(std::string line);
    bool ensure_transaction();
    /// Fails a fetch with what storing a row gave: a value cut by its buffer, or a NULL without an indicator.
    int fail_for_stored(int code);
    void after_change();
    Cursor* find(CursorId id);

  private:
    int check(Cursor*& cursor, CursorId id);
    int run_statement(Cursor& cursor, uint32_t rows);
    int run_block(Cursor& cursor);
    int alter_session(std::string_view text);
    void look_ahead(Cursor& cursor);
    /// Ends the hold of the cursor whose last row leaves long blobs where its statement keeps them (see
    /// EngineStatement::next_row_holding), so that the connection can be used for something else: the bytes are
    /// copied into the row when `keep_row`, otherwise the row is no longer readable.
    void release_hold(bool keep_row);
    int finish_statement(Cursor& cursor, int code);
    bool poll();

    std::unique_ptr<Engine> engine_;
    std::string user_;
    std::map<CursorId, Cursor> cursors_;
    CursorId next_cursor_ = 1;
    CursorId holding_ = 0;  // the cursor whose last row holds values in place, or 0
    bool autocommit_ = false;
    bool ddl_in_transaction_ = false;
    bool in_transaction_ = false;
    int last_code_ = 0;
    std::string error_text_;
    Status status_;
    std::function<void()> callback_;
    std::chrono::milliseconds interval_{50};
    std::chrono::steady_clock::time_point last_callback_{};
    std::atomic<bool> interrupt_{false};
    std::map<std::string, std::string> nls_;
    bool output_enabled_ = false;
    size_t output_limit_ = 1000000;
    size_t output_size_ = 0;
    std::deque<std::string> output_;
    std::unique_ptr<EngineBulkLoad> bulk_;
    uint64_t bulk_rows_ = 0;  // rows handed to the open bulk insert
    friend class BlockRunner;
};

/// Text of a system statement for an engine: the dictionary views, dual, user, decode, dates and sequences.
std::string translate_system(std::string_view text, Session& session);
/// True when a system statement names a database link (name@link), which these engines do not have.
bool names_database_link(std::string_view text);

}  // namespace dbclient
