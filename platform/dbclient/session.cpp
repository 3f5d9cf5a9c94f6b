// The cursor interface over an engine: cursors, binds, defines, transactions and errors.
#include "session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "conversions.h"
#include "dates.h"

namespace dbclient {
namespace {

// Runs SQL for callers through numbered cursors that share one engine connection. A statement is
// parsed into a cursor, values are bound to its placeholders, execute starts it, and fetch reads
// rows into the cursor and copies them to the defined buffers. One cursor at a time may hold
// values that still lie in its statement's current row, so calls on other cursors first make that
// row independent. Transactions are begun when a statement first needs one. Results and errors are
// recorded in the session by succeed and fail, and a shared interrupt flag is polled while work
// runs.
constexpr int look_ahead_rows = 200;       // rows read to size a column that has no declared width
constexpr int32_t unseen_width = 30;       // width of such a column when no row was there to look at
constexpr int32_t number_width = 40;       // display width of a number of no declared precision
constexpr int interrupt_check_rows = 256;  // rows between interrupt checks while fetching

// The casts matter for bytes above 127: toupper is undefined for a negative char.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Takes the first that is set and not empty: DBCLIENT_DEFAULT as a complete database text, then
// XDG_DATA_HOME, then HOME, then the current directory. With HOME=/home/u the result is
// /home/u/.local/share/querline/default.db.
std::string default_database() {
    if (const char* chosen = std::getenv("DBCLIENT_DEFAULT"); chosen && *chosen) return chosen;
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        data = ".";
    }
    // A directory that cannot be created is not reported here; the path is returned all the same,
    // and opening the database shows whether it can be used.
    std::error_code ignored;
    std::filesystem::create_directories(data / "querline", ignored);
    return (data / "querline" / "default.db").string();
}

// These are the starting values and also the list of known settings: alter_session refuses a name
// that is not already in the map logon fills from here.
std::map<std::string, std::string> default_nls() {
    return {
        {"NLS_LANGUAGE", "AMERICAN"},      {"NLS_TERRITORY", "AMERICA"},     {"NLS_CURRENCY", "$"},
        {"NLS_ISO_CURRENCY", "AMERICA"},   {"NLS_NUMERIC_CHARACTERS", ".,"}, {"NLS_DATE_FORMAT", "YYYY-MM-DD"},
        {"NLS_DATE_LANGUAGE", "AMERICAN"}, {"NLS_SORT", "BINARY"},           {"NLS_CHARACTERSET", "UTF8"},
    };
}

// True for a statement without placeholders. Describing a query asks this before it gathers
// values, because a query may be described before its binds are set and that is no error.
bool all_bound(const Cursor& cursor) {
    for (const auto& name : cursor.prepared.placeholders.names) {
        if (!cursor.binds.count(upper(name))) return false;
    }
    return true;
}

}  // namespace

// --- Session ---------------------------------------------------------------------------------------------------------

int Session::succeed() {
    // Clears the error but leaves status_ alone, so row counts and function codes set during a
    // call survive its success.
    last_code_ = 0;
    error_text_.clear();
    return 0;
}

int Session::fail(int code, std::string message, int32_t offset) {
    last_code_ = code;
    char prefix[32];
    // The code is padded to five digits: 42 gives "DBC-00042: " before the message.
    std::snprintf(prefix, sizeof prefix, "DBC-%05d: ", code);
    error_text_ = prefix + message;
    // Reaching the end of a query without an offset keeps the recorded parse offset; other
    // failures overwrite it, even with a negative one.
    if (offset >= 0 || code != error::no_data) status_.parse_error_offset = offset;
    return code;
}

int Session::fail(const Failure& failure) {
    // A failure without a code is given the general engine code, since returning 0 would tell the
    // caller that the call succeeded.
    return fail(failure.code ? failure.code : error::engine_failure, failure.message, failure.offset);
}

// The start of the database text picks the engine: a PostgreSQL URL, "odbc:" followed by the
// connection text, or else a SQLite file, with blank text meaning the default file. User and
// password are not used for SQLite.
int Session::logon(std::string_view user, std::string_view password, std::string_view database) {
    // Logging on again ends the open session first and commits its work.
    if (engine_) logoff(true);
    Failure failure;
    std::string text(database);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (text.starts_with("postgresql://") || text.starts_with("postgres://")) {
        engine_ = open_postgres(text, user, password, failure);
    } else if (text.starts_with("odbc:")) {
        engine_ = open_odbc(text.substr(5), user, password, failure);
    } else {
        engine_ = open_sqlite(text.empty() ? default_database() : text, failure);
    }
    // engine_ was just overwritten with null, so after a failed logon the session counts as logged
    // off.
    if (!engine_) return fail(failure);
    nls_ = default_nls();
    user_ = upper(engine_->user());
    // An engine that knows no user name leaves the one given by the caller.
    if (user_.empty()) user_ = upper(user);
    autocommit_ = false;
    in_transaction_ = false;
    status_ = {};
    // The engine keeps a callback that captures this, so the Session must stay at its address for
    // as long as the engine exists.
    engine_->set_poll([this] { return poll(); }, interval_);
    return succeed();
}

// Ends the session whatever the engine answers: a failed commit or rollback is reported, but the
// cursors, the engine and the user are gone by then.
int Session::logoff(bool commit_first) {
    if (!engine_) return succeed();
    // The order matters: the hold needs its cursor, the cursors own statements prepared on the
    // connection, and the engine goes last.
    release_hold(false);
    bulk_.reset();
    cursors_.clear();
    Failure failure;
    bool done = commit_first ? engine_->commit(failure) : engine_->rollback(failure);
    engine_.reset();
    in_transaction_ = false;
    user_.clear();
    return done ? succeed() : fail(failure);
}

int Session::commit() {
    if (!engine_) return fail(error::not_logged_on, "not logged on");
    // Values still lying in a statement's row are copied before the transaction ends, so the
    // caller can go on reading that row.
    release_hold(true);
    bulk_.reset();
    Failure failure;
    bool done = engine_->commit(failure);
    in_transaction_ = false;
    return done ? succeed() : fail(failure);
}

int Session::rollback() {
    if (!engine_) return fail(error::not_logged_on, "not logged on");
    release_hold(true);
    bulk_.reset();
    Failure failure;
    // Binds and prepared statements stay. The ended flag is not set, so a fetch on such a cursor
    // reports a call out of sequence, not the end of data, until it is executed again.
    for (auto& [id, cursor] : cursors_) {
        // Rows of a query that read the rolled-back work stop here; the statement can run again.
        if (cursor.streaming && cursor.prepared.statement && engine_->kind() == EngineKind::sqlite) {
            cursor.prepared.statement->reset();
            cursor.streaming = false;
        }
    }
    bool done = engine_->rollback(failure);
    in_transaction_ = false;
    return done ? succeed() : fail(failure);
}

int Session::set_autocommit(bool on) {
    if (!engine_) return fail(error::not_logged_on, "not logged on");
    release_hold(true);
    // Work already open is committed before the mode changes; if that commit fails, the mode stays
    // as it was.
    if (on && in_transaction_) {
        if (int code = commit()) return code;
    }
    autocommit_ = on;
    return succeed();
}

// Begins a transaction at the first statement that needs one and does nothing in autocommit mode.
// On false the error is already recorded, so callers return last_code_.
bool Session::ensure_transaction() {
    if (autocommit_ || in_transaction_) return true;
    Failure failure;
    if (!engine_->begin(failure)) {
        fail(failure);
        return false;
    }
    in_transaction_ = true;
    return true;
}

void Session::after_change() {
    if (!autocommit_) return;
    Failure failure;
    engine_->commit(failure);
    in_transaction_ = false;
}

// Packs the version into one number: the top byte is the constant 7, then 4 bits of major, 8 of
// minor and 4 of patch, with the low byte zero. Version 9.6.3 gives 0x07906300.
int Session::server_version(std::string& banner, uint32_t& version) {
    if (!engine_) return fail(error::not_logged_on, "not logged on");
    banner = engine_->banner();
    int major = 0, minor = 0, patch = 0;
    engine_->version(major, minor, patch);
    constexpr uint32_t reported_major = 7;  // callers compare the top byte against this release
    // Each part is capped to the bits it has, so it cannot spill into its neighbour; a major
    // version of 16 is reported as 15.
    version = reported_major << 24 | (static_cast<uint32_t>(std::min(major, 15)) << 20) |
              (static_cast<uint32_t>(std::min(minor, 255)) << 12) | (static_cast<uint32_t>(std::min(patch, 15)) << 8);
    return succeed();
}

// May be called before logon, which passes the stored interval on; with an engine open, the poll
// is registered again so the new interval takes effect at once.
void Session::set_interrupt_callback(std::function<void()> callback, std::chrono::milliseconds interval) {
    callback_ = std::move(callback);
    interval_ = interval;
    if (engine_) engine_->set_poll([this] { return poll(); }, interval_);
}

// Runs the caller's callback at most once per interval, then reports whether an interrupt is
// wanted. The callback comes first, so an interrupt it asks for is seen by this same call. The
// flag is not cleared here: whoever stops the work does that.
bool Session::poll() {
    if (callback_) {
        auto now = std::chrono::steady_clock::now();
        if (now - last_callback_ >= interval_) {
            last_callback_ = now;
            callback_();
        }
    }
    return interrupt_.load();
}

void Session::add_output(std::string line) {
    if (!output_enabled_) return;
    // A line that would pass the limit is dropped whole, while a shorter one may still fit later:
    // with 90 of 100 bytes used, 20 more are refused and 10 are accepted.
    if (output_size_ + line.size() > output_limit_) return;
    output_size_ += line.size();
    output_.push_back(std::move(line));
}

// Switching off discards the queued lines. Switching on again keeps them and only sets the limit,
// which applies to lines added from then on.
void Session::enable_server_output(bool on, size_t size) {
    output_enabled_ = on;
    output_limit_ = size;
    if (!on) {
        output_.clear();
        output_size_ = 0;
    }
}

int Session::server_output(std::vector<std::string>& lines, size_t max_lines) {
    lines.clear();
    if (engine_) {
        // Notices are taken from the engine even while output is off; add_output then drops them,
        // so they do not turn up after it is enabled.
        for (auto& notice : engine_->take_notices()) add_output(std::move(notice));
    }
    while (!output_.empty() && lines.size() < max_lines) {
        // The size is subtracted before the move, since a moved-from string no longer has a
        // dependable length.
        output_size_ -= output_.front().size();
        lines.push_back(std::move(output_.front()));
        output_.pop_front();
    }
    return succeed();
}

// --- Cursors ---------------------------------------------------------------------------------------------------------

Cursor* Session::find(CursorId id) {
    auto found = cursors_.find(id);
    return found == cursors_.end() ? nullptr : &found->second;
}

// The checks of a call on one cursor. Whatever it does, another cursor's held values are copied first; a call on
// the holding cursor itself ends the hold where it uses the connection.
int Session::check(Cursor*& cursor, CursorId id) {
    if (!engine_) return fail(error::not_logged_on, "not logged on");
    // This runs before the id is looked up, so even a call with an unknown id ends another
    // cursor's hold. Ids start again at 1, which leaves 0 to mean that nothing is held.
    if (holding_ != id) release_hold(true);
    cursor = find(id);
    if (!cursor) return fail(error::invalid_cursor, "cursor " + std::to_string(id) + " is not open");
    return 0;
}

// Ends the hold on a statement's current row. With keep_row the held values become copies owned by
// the cursor and the row stays readable; without it they are dropped and the row is gone.
void Session::release_hold(bool keep_row) {
    if (!holding_) return;
    Cursor* cursor = find(holding_);
    holding_ = 0;
    if (!cursor) return;
    for (Value& value : cursor->last_row) {
        if (!value.is_held()) continue;
        if (keep_row)
            value.own();
        else
            value.held = {};
    }
    if (!keep_row) cursor->have_row = false;
    // Must come last: the held values refer to the row the statement stands on, so stepping on
    // before own() would leave them pointing at overwritten memory.
    cursor->prepared.statement->step_past_row();
}

// Hands out ids from 1 to 32000 in a circle, so a closed id is not reused at once. It skips ids
// still open and gives up after trying each number once.
int Session::open_cursor(CursorId& id) {
    if (!engine_) return fail(error::not_logged_on, "not logged on");
    constexpr CursorId max_cursor = 32000;
    for (int tries = 0; tries < max_cursor; ++tries) {
        CursorId candidate = next_cursor_;
        next_cursor_ = next_cursor_ >= max_cursor ? 1 : static_cast<CursorId>(next_cursor_ + 1);
        if (!cursors_.count(candidate)) {
            cursors_[candidate];
            id = candidate;
            return succeed();
        }
    }
    return fail(error::engine_failure, "too many open cursors");
}

int Session::close_cursor(CursorId id) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    // Done before the erase, because release_hold has to find the cursor and step its statement.
    if (holding_ == id) release_hold(false);
    cursors_.erase(id);
    return succeed();
}

// Turns the caller's text into a prepared engine statement. System dialect text is checked for
// database links and translated first; other text goes on as written. On false the error is
// already recorded, and parse returns last_code_.
bool Session::prepare_text(std::string_view text, Dialect dialect, Prepared& prepared) {
    if (dialect == Dialect::system && names_database_link(text)) {
        fail(error::not_supported, "database links do not exist on this engine", static_cast<int32_t>(text.find('@')));
        return false;
    }
    std::string source = dialect == Dialect::system ? translate_system(text, *this) : std::string(text);
    // Trailing semicolons and blanks are not part of a statement (blocks keep theirs).
    auto parameter = [](int n, const void* engine) { return static_cast<const Engine*>(engine)->placeholder(n); };
    prepared.placeholders =
        replace_placeholders(source, engine_->kind(), engine_->positional_by_occurrence(), parameter, engine_.get());
    Failure failure;
    prepared.statement = engine_->prepare(prepared.placeholders.text, failure);
    if (!prepared.statement) {
        // Offsets point into what the caller wrote when the text went through unchanged but for placeholders;
        // a translated text keeps them only as a hint.
        failure.offset = prepared.placeholders.original_offset(failure.offset);
        // A translated text can be longer than the caller's, so the offset is held within what the
        // caller wrote.
        if (failure.offset > static_cast<int32_t>(text.size())) failure.offset = static_cast<int32_t>(text.size());
        fail(failure);
        return false;
    }
    return true;
}

int Session::parse(CursorId id, std::string_view text, Dialect dialect) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    std::string trimmed(text);
    // Blanks and NUL bytes are removed from the end, so a length that counts a C string's
    // terminator does no harm.
    while (!trimmed.empty() && (std::isspace(static_cast<unsigned char>(trimmed.back())) || trimmed.back() == '\0'))
        trimmed.pop_back();
    if (holding_ == id) release_hold(false);
    // The cursor is replaced as a whole, which drops the binds, defines, columns and row of the
    // previous statement. This happens before the engine sees the new text, so a failed parse
    // leaves an unparsed cursor, not the old statement.
    Cursor fresh;
    fresh.text = trimmed;
    fresh.dialect = dialect;
    fresh.kind = classify(trimmed);
    status_ = {};
    status_.function_code = fresh.kind.function_code;
    if (!fresh.kind.is_block) {
        while (!fresh.text.empty() && fresh.text.back() == ';') fresh.text.pop_back();
    }
    *cursor = std::move(fresh);
    // These get no engine statement, so prepared.statement stays null; code that uses it later has
    // to test for that or be reached only by other kinds.
    if (cursor->kind.is_block || cursor->kind.function_code == function::alter_session || cursor->kind.is_commit ||
        cursor->kind.is_rollback || cursor->kind.function_code == function::begin_transaction ||
        cursor->kind.function_code == function::set_role) {
        // Run by the session itself at execute.
        cursor->parsed = true;
        // A block is scanned for placeholders at parse so that its variables can be counted and
        // bound by name; the text with "?" in it is not prepared here.
        if (cursor->kind.is_block) {
            cursor->prepared.placeholders = replace_placeholders(
                cursor->text, EngineKind::none, false, [](int, const void*) { return std::string("?"); }, nullptr);
        }
        return succeed();
    }
    // parsed is still false at this point, so executing after a failed parse reports that there is
    // no statement.
    if (!prepare_text(cursor->text, dialect, cursor->prepared)) return last_code_;
    cursor->engine_text = cursor->prepared.placeholders.text;
    cursor->parsed = true;
    return succeed();
}

int Session::bind_count(CursorId id, int& count) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    // Counts the entries of the name list, which is also what positions refer to, and not the
    // occurrences in the text.
    count = static_cast<int>(cursor->prepared.placeholders.names.size());
    return succeed();
}

int Session::bind_name(CursorId id, int position, std::string& name) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    const auto& names = cursor->prepared.placeholders.names;
    if (position < 1 || position > static_cast<int>(names.size()))
        return fail(error::no_such_bind, "no bind variable at position " + std::to_string(position));
    name = names[static_cast<size_t>(position - 1)];
    return succeed();
}

int Session::describe_binds(CursorId id, std::vector<BindInfo>& binds) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    binds.clear();
    int position = 0;
    // Positions are numbered from 1 in list order, matching what bind_name and bind_by_position
    // accept.
    for (const auto& name : cursor->prepared.placeholders.names) binds.push_back({name, ++position});
    return succeed();
}

int Session::bind_by_position(CursorId id, int position, const Slot& slot) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    const auto& names = cursor->prepared.placeholders.names;
    if (position < 1 || position > static_cast<int>(names.size()))
        return fail(error::no_such_bind, "no bind variable at position " + std::to_string(position));
    // Stored under the upper-case name, so binding by position and by name reach the same entry
    // and the later call wins. The value itself is read when gather runs, so what the slot refers
    // to must still be valid then.
    cursor->binds[upper(names[static_cast<size_t>(position - 1)])] = slot;
    return succeed();
}

int Session::bind_by_name(CursorId id, std::string_view name, const Slot& slot) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    // ":Id", "id" and "ID" all name the same variable: one leading colon is removed and case is
    // ignored.
    if (!name.empty() && name.front() == ':') name.remove_prefix(1);
    std::string key = upper(name);
    // The name must occur in the statement; an unknown one is refused here and not kept until
    // execute.
    for (const auto& known : cursor->prepared.placeholders.names) {
        if (upper(known) == key) {
            cursor->binds[key] = slot;
            return succeed();
        }
    }
    return fail(error::no_such_bind, "no bind variable named :" + std::string(name));
}

int Session::bind_descriptors(CursorId id, std::span<const BindDescriptor> descriptors) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    // Stops at the first name that fails; the descriptors before it stay bound.
    for (const BindDescriptor& descriptor : descriptors) {
        if (int code = bind_by_name(id, descriptor.name, descriptor.slot)) return code;
    }
    return succeed();
}

// Builds the parameter list for one array element. Each named value is loaded once and then
// repeated for its occurrences: with names a and b and occurrences 0, 1, 0 the engine gets a, b,
// a. On false the error is recorded and parameters is left as it was.
bool Session::gather(const Prepared& prepared, const std::map<std::string, Slot>& binds, size_t element,
                     std::vector<Value>& parameters) {
    std::vector<Value> by_name(prepared.placeholders.names.size());
    for (size_t n = 0; n < prepared.placeholders.names.size(); ++n) {
        const std::string& name = prepared.placeholders.names[n];
        auto found = binds.find(upper(name));
        if (found == binds.end()) {
            fail(error::not_all_bound, "no value bound to :" + name);
            return false;
        }
        const Slot& slot = found->second;
        // A slot with neither an element limit nor an element size holds a single value, which
        // serves every row. Executing three rows reads elements 0, 1 and 2 of an array slot but
        // element 0 three times from such a slot.
        size_t at = (slot.max_elements || element == 0 || slot.element_size) ? element : 0;
        if (int code = load_value(slot, at, date_format(), by_name[n])) {
            fail(code, "the value bound to :" + name + " cannot be converted");
            return false;
        }
    }
    parameters.clear();
    for (int which : prepared.placeholders.occurrences) parameters.push_back(by_name[static_cast<size_t>(which)]);
    return true;
}

// Finds widths, and types where the engine names none, by running a second copy of the query and
// measuring its first rows. It is a best effort: if the copy cannot run, default widths are used
// and no error remains.
void Session::look_ahead(Cursor& cursor) {
    std::vector<size_t> open;
    for (size_t i = 0; i < cursor.columns.size(); ++i) {
        const ColumnInfo& column = cursor.columns[i];
        bool sized_type = column.type == column_type::varchar2 || column.type == column_type::raw ||
                          column.type == column_type::fixed_char;
        if ((sized_type && column.size == 0) || column.type_name.empty()) open.push_back(i);
    }
    // When the engine described everything, the query is not run a second time.
    if (open.empty()) return;
    // Running a query twice must not advance a sequence twice.
    std::string folded = upper(cursor.prepared.placeholders.text);
    // The test is a plain text search, so NEXTVAL inside a literal also prevents the trial run.
    // Anything that is not a select is left out as well, because running it could change data.
    bool side_effects = folded.find("NEXTVAL") != std::string::npos || cursor.kind.function_code != function::select;
    std::vector<int32_t> widest(cursor.columns.size(), 0);
    std::vector<std::optional<Value::Kind>> seen(cursor.columns.size());
    if (!side_effects && all_bound(cursor)) {
        Failure failure;
        // A separate statement is prepared so that the cursor's own statement keeps its place and
        // its state.
        auto probe = engine_->prepare(cursor.prepared.placeholders.text, failure);
        std::vector<Value> parameters;
        if (probe && gather(cursor.prepared, cursor.binds, 0, parameters) && probe->run(parameters, failure)) {
            std::vector<Value> row;
            for (int n = 0; n < look_ahead_rows && probe->next_row(row, failure); ++n) {
                for (size_t i : open) {
                    if (i >= row.size() || row[i].is_null()) continue;
                    // The first value that is not null decides the kind of a column without a
                    // declared type; later rows only affect the width.
                    if (!seen[i]) seen[i] = row[i].kind;
                    widest[i] = std::max<int32_t>(
                        widest[i],
                        static_cast<int32_t>(value_text(row[i], cursor.columns[i].type, date_format()).size()));
                }
            }
            // Ends the trial query, which usually stops before its last row.
            probe->reset();
        }
        // Clears an error that gather may have recorded, since a failed trial does not fail the
        // describe.
        succeed();
    }
    for (size_t i : open) {
        ColumnInfo& column = cursor.columns[i];
        if (column.type_name.empty() && seen[i]) {
            switch (*seen[i]) {
                case Value::Kind::integer:
                case Value::Kind::real:
                case Value::Kind::number:
                    column.type = column_type::number;
                    column.size = 22;
                    break;
                case Value::Kind::blob:
                    column.type = column_type::raw;
                    break;
                default:
                    break;
            }
        }
        if (column.type == column_type::number) {
            // Numbers take their display width from the sample, at least 1, and do not go on to
            // the width handling for text and raw below.
            column.display_size = std::max(widest[i], 1);
            continue;
        }
        int32_t width = widest[i] ? widest[i] : unseen_width;
        // The sample was measured as text with two hex digits per byte: a longest value of 10
        // digits gives 5 bytes, and the default of 30 gives 15.
        if (column.type == column_type::raw) width = (width + 1) / 2;  // measured in hex
        column.size = std::max(width, 1);
        // Marks the size as measured, not declared: a row beyond the sample may be wider.
        column.size_measured = true;
    }
}

// Describes all columns at the first call and answers later calls from the cursor. A parse
// replaces the cursor and so starts over, but binding new values after the describe does not.
int Session::describe_column(CursorId id, int position, ColumnInfo& column) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    if (!cursor->parsed) return fail(error::no_statement, "no statement parsed on the cursor");
    if (!cursor->described) {
        // Null for statements the session runs itself. They are described as having no columns, so
        // any position is reported as missing.
        EngineStatement* statement = cursor->catalog ? cursor->catalog.get() : cursor->prepared.statement.get();
        cursor->columns.clear();
        if (statement) {
            Failure failure;
            if (!statement->describe(cursor->columns, failure)) return fail(failure);
            // With all values at hand the engine may refine its description; without them the
            // first answer stands.
            if (!cursor->catalog && all_bound(*cursor)) {
                std::vector<Value> parameters;
                if (gather(cursor->prepared, cursor->binds, 0, parameters))
                    statement->describe_bound(parameters, cursor->columns);
                // A value that could not be converted must not leave an error behind, since the
                // describe goes on without it.
                succeed();
            }
            for (auto& described : cursor->columns) described.name = upper_if_plain(described.name);
            // Runs before the display sizes below are filled in, because those for text and raw
            // are computed from the column size it sets.
            if (!cursor->catalog) look_ahead(*cursor);
            for (auto& described : cursor->columns) {
                if (described.display_size == 0) {
                    switch (described.type) {
                        case column_type::number:
                            // A precision of 10 gives a display width of 12. Without a precision,
                            // or with a floating scale, the general width of 40 is used.
                            described.display_size = described.precision && described.scale != floating_scale
                                                         ? described.precision + 2
                                                         : number_width;
                            break;
                        case column_type::date: {
                            // A sample date is formatted to learn the width, so it follows the
                            // session's date format: YYYY-MM-DD gives 10. The same 10 is used if
                            // the sample cannot be formatted.
                            auto sample = format_date_text("2000-12-28 23:59:59", date_format());
                            described.display_size = sample ? static_cast<int32_t>(sample->size()) : 10;
                            break;
                        }
                        case column_type::raw:
                            described.display_size = described.size * 2;
                            break;
                        default:
                            described.display_size = described.size;
                            break;
                    }
                }
            }
        }
        // Set only after success, so a describe that failed is tried again at the next call.
        cursor->described = true;
    }
    if (position < 1 || position > static_cast<int>(cursor->columns.size()))
        return fail(error::no_such_column, "no select-list item at position " + std::to_string(position));
    column = cursor->columns[static_cast<size_t>(position - 1)];
    return succeed();
}

int Session::column_count(CursorId id, int& count) {
    ColumnInfo ignored;
    // Asking for column 1 forces the describe. A missing first column is the normal answer for a
    // statement without a select list, so it becomes a count of 0, and succeed clears that error.
    int code = describe_column(id, 1, ignored);
    if (code && code != error::no_such_column) return code;
    count = static_cast<int>(find(id)->columns.size());
    return succeed();
}

int Session::define(CursorId id, int position, const Slot& slot) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    if (!cursor->parsed) return fail(error::no_statement, "no statement parsed on the cursor");
    int count = 0;
    // Counting describes the statement if needed, so the position can be checked before any row is
    // fetched.
    if (int code = column_count(id, count)) return code;
    if (position < 1 || position > count)
        return fail(error::no_such_column, "no select-list item at position " + std::to_string(position));
    auto& defines = cursor->defines;
    // The list is kept sorted with one entry per position: with 1 and 3 defined, 2 goes between
    // them, while a second define of 3 replaces its slot.
    auto at = std::lower_bound(defines.begin(), defines.end(), position,
                               [](const std::pair<int, Slot>& define, int wanted) { return define.first < wanted; });
    if (at != defines.end() && at->first == position)
        at->second = slot;
    else
        defines.insert(at, {position, slot});
    return succeed();
}

// Records the row count and function code and passes the result code through unchanged, so execute
// can end each branch in one expression. The code is an argument, so the work is already done when
// the count is read.
int Session::finish_statement(Cursor& cursor, int code) {
    status_.rows_processed = cursor.rows;
    status_.function_code = cursor.kind.function_code;
    // An interrupt asked for while a statement ran ends with it, whether it stopped the statement or came too
    // late to; a query's rows are still to come, so it stays for them.
    if (code == error::interrupted || !cursor.streaming) interrupt_.store(false);
    return code;
}

int Session::execute(CursorId id, uint32_t rows) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    if (!cursor->parsed) return fail(error::no_statement, "no statement parsed on the cursor");
    status_ = {};
    status_.function_code = cursor->kind.function_code;
    // An interrupt that arrived before the start stops this one statement and is used up; the next
    // execute runs normally.
    if (interrupt_.load()) {
        interrupt_.store(false);
        return fail(error::interrupted, "the statement was interrupted");
    }
    const StatementKind& kind = cursor->kind;
    if (cursor->catalog) return succeed();  // a catalog result set runs when it is opened
    if (kind.is_commit) return finish_statement(*cursor, commit());
    if (kind.is_rollback) return finish_statement(*cursor, rollback());
    if (kind.function_code == function::begin_transaction) {
        // Without this, ensure_transaction would return at once when a transaction is open, and
        // the caller's own BEGIN would not reach the engine.
        in_transaction_ = false;
        return finish_statement(*cursor, ensure_transaction() ? succeed() : last_code_);
    }
    if (kind.function_code == function::alter_session) return finish_statement(*cursor, alter_session(cursor->text));
    if (kind.function_code == function::set_role) {
        auto words = leading_words(cursor->text, 4);
        // SET ROLE ALL EXCEPT is recognised by its third and fourth words and refused here; other
        // forms go to the engine as written.
        if (words.size() >= 4 && words[2] == "ALL" && words[3] == "EXCEPT")
            return finish_statement(*cursor, fail(error::not_supported, "roles cannot be excluded on this engine"));
        Failure failure;
        if (!ensure_transaction()) return finish_statement(*cursor, last_code_);
        return finish_statement(*cursor, engine_->run_simple(cursor->text, failure) ? succeed() : fail(failure));
    }
    if (kind.is_block) return finish_statement(*cursor, run_block(*cursor));
    // Zero rows is taken as one, since the loop over elements would otherwise run nothing.
    return finish_statement(*cursor, run_statement(*cursor, std::max<uint32_t>(rows, 1)));
}

// Starts a query, or runs a changing statement once per array element. rows matters only for the
// latter: a query takes element 0 of its binds, and its rows are counted later by fetch.
int Session::run_statement(Cursor& cursor, uint32_t rows) {
    EngineStatement& statement = *cursor.prepared.statement;
    cursor.rows = 0;
    cursor.streaming = false;
    cursor.ended = false;
    // check keeps the hold when the call is on the holding cursor itself, so it must be ended here
    // before the same statement runs again.
    if (holding_ && find(holding_) == &cursor) release_hold(false);
    cursor.have_row = false;
    Failure failure;
    // DDL commits the work before it and runs on its own, and so does a statement that an engine refuses inside a
    // transaction. A query that only reads runs inside the open transaction, else in none: its read lock ends
    // with its rows.
    const bool ddl_alone = (cursor.kind.is_ddl && !ddl_in_transaction_) || cursor.kind.outside_transaction;
    if (ddl_alone) {
        // If the earlier work cannot be committed, the statement is not run at all.
        if (in_transaction_ && !engine_->commit(failure)) return fail(failure);
        in_transaction_ = false;
    }
    const bool query = cursor.kind.is_query || statement.returns_rows();
    const bool reading = query && (!engine_->queries_begin_transactions() || statement.reads_only());
    // Reached with ddl_alone or a reading query, this begins nothing; other statements need an
    // open transaction unless autocommit is on.
    if (!ddl_alone && !reading && !ensure_transaction()) return last_code_;
    if (query) {
        std::vector<Value> parameters;
        if (!gather(cursor.prepared, cursor.binds, 0, parameters)) return last_code_;
        if (!statement.run(parameters, failure)) return fail(failure);
        cursor.streaming = true;
        return succeed();
    }
    // A user's SAVEPOINT, ROLLBACK TO or RELEASE must not be enclosed in a mark of ours: releasing the mark would
    // take the user's savepoint with it.
    const bool savepoint_control = cursor.kind.function_code == function::savepoint ||
                                   (cursor.kind.function_code == function::rollback && !cursor.kind.is_rollback);
    const bool marked = in_transaction_ && !ddl_alone && !savepoint_control;
    // Elements are run one after another, each within its own mark inside a transaction. If the
    // third of five fails, only its work is undone: the first two stay, cursor.rows is 2, and the
    // last two are not tried.
    for (uint32_t element = 0; element < rows; ++element) {
        std::vector<Value> parameters;
        if (!gather(cursor.prepared, cursor.binds, element, parameters)) return last_code_;
        if (marked && !engine_->mark(failure)) return fail(failure);
        if (!statement.run(parameters, failure)) {
            // A failing undo is set aside, so the caller sees why the statement itself failed.
            Failure ignored;
            if (marked) engine_->undo_to_mark(ignored);
            return fail(failure);
        }
        if (marked && !engine_->release_mark(failure)) return fail(failure);
        cursor.rows += static_cast<uint32_t>(statement.changes());
        // Polled after the element is complete and counted, so an interrupt between elements
        // leaves the finished ones in place.
        if (poll()) {
            interrupt_.store(false);
            return fail(error::interrupted, "the statement was interrupted");
        }
    }
    if (ddl_alone) {
        // Ends whatever the engine opened for the statement, which ran without a transaction of
        // the session's.
        if (!engine_->commit(failure)) return fail(failure);
    } else {
        after_change();
    }
    return succeed();
}

// Reads up to rows rows, storing each at its own element of the defined slots. With 4 rows left
// and 10 asked for, elements 0 to 3 are filled and no_data is returned. rows_processed counts all
// rows since execute, so a caller takes the difference between calls.
int Session::fetch(CursorId id, uint32_t rows) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    if (!cursor->streaming) {
        // Tells a query that has run out, which keeps answering no_data, from a cursor on which no
        // query was started.
        if (cursor->ended) {
            status_.rows_processed = cursor->rows;
            return fail(error::no_data, "no data found");
        }
        return fail(error::fetch_out_of_sequence, "fetch without a query executed on the cursor");
    }
    ColumnInfo ignored;
    // The column types steer the conversions below, so the describe happens before the first row
    // is stored.
    if (!cursor->described) describe_column(id, 1, ignored);
    EngineStatement& statement = cursor->catalog ? *cursor->catalog : *cursor->prepared.statement;
    int result = 0;
    Failure failure;
    status_.function_code = cursor->kind.function_code;
    const std::string_view format = date_format();
    for (uint32_t element = 0; element < rows; ++element) {
        if (holding_ == id) {
            // The row in hand gives way to the next, which the statement writes over it.
            holding_ = 0;
            // The hold is cleared without copying, since the next row replaces these values
            // anyway.
            statement.step_past_row();
        }
        // Checked before the first row and then at every 256th: at 0, 256, 512 and so on. The
        // count runs across calls, so fetching one row at a time does not poll for each row.
        if ((cursor->rows % interrupt_check_rows) == 0 && poll()) {
            // An interrupted query is over: its rows stop coming, and none are read ahead for later. Stopping them
            // polls too, so the interrupt is cleared after it.
            statement.reset();
            interrupt_.store(false);
            cursor->streaming = false;
            cursor->ended = true;
            cursor->have_row = false;
            status_.rows_processed = cursor->rows;
            return fail(error::interrupted, "the fetch was interrupted");
        }
        // release_hold works on prepared.statement, which a catalog cursor does not have, so
        // catalog rows are read by the call that does not hold.
        bool more = cursor->catalog ? statement.next_row(cursor->last_row, failure)
                                    : statement.next_row_holding(cursor->last_row, failure);
        if (!more) {
            // The statement has no current row any more, so views into it are dropped before
            // anything can read them.
            for (Value& value : cursor->last_row) value.held = {};
            cursor->streaming = false;
            cursor->ended = true;
            cursor->have_row = false;
            status_.rows_processed = cursor->rows;
            interrupt_.store(false);  // the query is over, and an interrupt asked for during it with it
            // next_row returns false both at the end and on an error; only the failure code tells
            // them apart.
            if (failure.code) return fail(failure);
            // A truncation or missing indicator from earlier rows of this call goes before the end
            // of data. The next fetch still reports no_data, through the ended flag.
            return result ? fail_for_stored(result) : fail(error::no_data, "no data found");
        }
        cursor->have_row = true;
        // One held value is enough to make this cursor the holder.
        for (const Value& value : cursor->last_row) {
            if (!value.is_held()) continue;
            holding_ = id;
            break;
        }
        ++cursor->rows;
        for (auto& [position, slot] : cursor->defines) {
            size_t index = static_cast<size_t>(position - 1);
            // A define beyond the row's values is passed over and its buffer stays untouched.
            if (index >= cursor->last_row.size()) continue;
            int16_t type = index < cursor->columns.size() ? cursor->columns[index].type : column_type::varchar2;
            const Value& value = cursor->last_row[index];
            int code = 0;
            // store_common is tried first, and store_value takes over when it returns false; code
            // then holds the result of whichever stored the value.
            if (!store_common(value, type, slot, element, code)) code = store_value(value, type, format, slot, element);
            // A value of a number column that is no number (any value on SQLite, NaN on a server) is shown as
            // its text; a text column asked for as a number still fails.
            if (code == error::invalid_number && type == column_type::number)
                code = store_as_text(value, type, format, slot, element);
            if (code == error::truncated || code == error::null_without_indicator) {
                // Neither result stops the batch. The first is remembered, but a NULL without an
                // indicator replaces a truncation: truncation in row 1 and such a NULL in row 3
                // report the NULL.
                if (!result || code == error::null_without_indicator) result = code;
            } else if (code) {
                // Any other code ends the call on this row. It is already counted, and the query
                // stays open, so the next fetch goes on with the row after it.
                status_.rows_processed = cursor->rows;
                std::string column = index < cursor->columns.size() && !cursor->columns[index].name.empty()
                                         ? "column " + cursor->columns[index].name
                                         : "column " + std::to_string(position);
                if (code == error::invalid_number) {
                    // The text for the message is made from a copy, so the value in the row keeps
                    // its held state.
                    Value shown = cursor->last_row[index];
                    shown.own();
                    return fail(code, column + " holds " + value_text(shown, type, format) +
                                          ", which is not a number that can be shown");
                }
                return fail(code, column + " cannot be converted to its buffer");
            }
        }
    }
    // Outside a transaction a SQLite statement moves past the row it is on, which ends its read lock after its
    // last row; the row stays readable. A server's rows are in the client's memory and hold no lock.
    if (holding_ == id && !in_transaction_ && engine_->kind() == EngineKind::sqlite) release_hold(true);
    status_.rows_processed = cursor->rows;
    return result ? fail_for_stored(result) : succeed();
}

// Gives the text for a remembered store result. fetch calls it once after the last row, so the
// rows that follow a truncated one are still delivered.
int Session::fail_for_stored(int code) {
    if (code == error::null_without_indicator) return fail(code, "a NULL was fetched into a buffer without indicator");
    return fail(code, "a fetched value was truncated");
}

// Copies part of a value of the current row, starting at a byte offset. length is the number of
// bytes copied: 0 means a NULL or nothing left, and nothing is written to the buffer then, not
// even a terminator.
int Session::fetch_piece(CursorId id, int position, void* buffer, size_t size, ExternalType type, uint64_t offset,
                         size_t& length) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    length = 0;
    if (!cursor->have_row) return fail(error::fetch_out_of_sequence, "no fetched row to read from");
    if (position < 1 || position > static_cast<int>(cursor->last_row.size()))
        return fail(error::no_such_column, "no select-list item at position " + std::to_string(position));
    Value& value = cursor->last_row[static_cast<size_t>(position - 1)];
    if (value.kind != Value::Kind::blob) value.own();  // a blob is read where it is held
    if (value.is_null()) return succeed();
    int16_t column = cursor->columns.size() >= static_cast<size_t>(position)
                         ? cursor->columns[static_cast<size_t>(position - 1)].type
                         : column_type::varchar2;
    // Bytes and text are read where the row holds them; other values are converted for each piece.
    bool textual = type == ExternalType::string || type == ExternalType::chars || type == ExternalType::long_chars;
    std::string converted;
    // Text in a date or number column goes through the conversion, so that the session's date
    // format and number rules apply; other text is copied as it is.
    bool plain_text = value.kind == Value::Kind::text && column != column_type::date && column != column_type::number;
    bool as_held = value.kind == Value::Kind::blob || (textual && plain_text);
    if (!as_held)
        converted = textual ? value_text(value, column, date_format()) : value_bytes(value, column, date_format());
    std::string_view bytes = converted;
    if (as_held) bytes = value.kind == Value::Kind::blob ? value.blob_bytes() : std::string_view(value.bytes);
    // An offset at or past the end is no error, so a caller can simply read until length is 0.
    if (offset >= bytes.size()) return succeed();
    // A string type keeps one byte for the terminator: a 25-byte value read with a 10-byte buffer
    // comes in pieces of 9, 9 and 7 bytes at offsets 0, 9 and 18.
    size_t room = type == ExternalType::string ? (size ? size - 1 : 0) : size;
    length = std::min<size_t>(room, bytes.size() - static_cast<size_t>(offset));
    std::memcpy(buffer, bytes.data() + offset, length);
    if (type == ExternalType::string && size) static_cast<char*>(buffer)[length] = 0;
    return succeed();
}

// Gives the length in bytes of a value in the current row, or no value for NULL, which keeps NULL
// apart from an empty value of length 0.
int Session::value_length(CursorId id, int position, std::optional<uint64_t>& length) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    if (!cursor->have_row) return fail(error::fetch_out_of_sequence, "no fetched row to read from");
    if (position < 1 || position > static_cast<int>(cursor->last_row.size()))
        return fail(error::no_such_column, "no select-list item at position " + std::to_string(position));
    Value& value = cursor->last_row[static_cast<size_t>(position - 1)];
    if (value.kind != Value::Kind::blob) value.own();
    int16_t column = cursor->columns.size() >= static_cast<size_t>(position)
                         ? cursor->columns[static_cast<size_t>(position - 1)].type
                         : column_type::varchar2;
    if (value.is_null())
        length = std::nullopt;
    else if (value.kind == Value::Kind::blob)
        length = value.blob_bytes().size();
    else
        length = value_bytes(value, column, date_format()).size();
    return succeed();
}

// Stops a running query but keeps the parsed statement, its binds and its defines, so execute can
// run it again. The row in hand is given up and can no longer be read in pieces.
int Session::end_statement(CursorId id) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    // The hold ends before the reset, while the statement still stands on the row the values refer
    // to.
    if (holding_ == id) release_hold(false);
    if (cursor->prepared.statement) cursor->prepared.statement->reset();
    // Ending a query also ends an interrupt that was asked for while its rows came, say by a caller that stopped
    // taking them on its own for that interrupt.
    if (cursor->streaming) interrupt_.store(false);
    cursor->streaming = false;
    cursor->have_row = false;
    return succeed();
}

// Runs a text from start to end on a temporary cursor and returns the rows as text, with NULL as
// an empty optional. No rows is reported as no_data, which describe_procedure relies on; reaching
// max_rows is not an error.
int Session::query_all(std::string_view text, Dialect dialect, size_t max_rows, TextRows& rows) {
    rows.clear();
    CursorId id;
    if (int code = open_cursor(id)) return code;
    int code = parse(id, text, dialect);
    if (!code) code = execute(id, 1);
    Cursor* cursor = find(id);
    // Statements run by the session itself have no engine statement and therefore no rows to read.
    if (!code && cursor->prepared.statement) {
        ColumnInfo ignored;
        describe_column(id, 1, ignored);
        EngineStatement& statement = *cursor->prepared.statement;
        Failure failure;
        std::vector<Value> row;
        // The limit is tested first, so no row is read beyond it.
        while (rows.size() < max_rows && statement.next_row(row, failure)) {
            auto& out = rows.emplace_back();
            for (size_t i = 0; i < row.size(); ++i) {
                int16_t type = i < cursor->columns.size() ? cursor->columns[i].type : column_type::varchar2;
                out.push_back(row[i].is_null() ? std::nullopt
                                               : std::optional<std::string>(value_text(row[i], type, date_format())));
            }
        }
        code = failure.code ? fail(failure) : 0;
        status_.rows_processed = static_cast<uint32_t>(rows.size());
    }
    // close_cursor ends in succeed, which clears the code and the message, so both are kept here
    // and put back after a failure.
    std::string saved = error_text_;
    close_cursor(id);
    if (code) {
        last_code_ = code;
        error_text_ = saved;
        return code;
    }
    return rows.empty() ? fail(error::no_data, "no data found") : succeed();
}

int Session::alter_session(std::string_view text) {
    // ALTER SESSION SET name = value [name = value ...]: the national-language settings live here.
    auto words = leading_words(text, 3);
    size_t at = upper(text).find("SET");
    std::string_view rest = text.substr(at + 3);
    int changed = 0;
    // Each round takes one pair: NLS_DATE_FORMAT = 'DD.MM.YYYY' NLS_SORT = BINARY needs two. Pairs
    // are stored as they are read, so those before a faulty one stay in force.
    while (true) {
        size_t start = rest.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        size_t equals = rest.find('=');
        if (equals == std::string_view::npos)
            return fail(error::invalid_sql, "ALTER SESSION SET needs name = value",
                        static_cast<int32_t>(text.size() - rest.size()));
        std::string name = upper(rest.substr(0, equals));
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        rest.remove_prefix(equals + 1);
        size_t value_start = rest.find_first_not_of(" \t\r\n");
        if (value_start == std::string_view::npos)
            return fail(error::invalid_sql, "ALTER SESSION SET " + name + " needs a value");
        rest.remove_prefix(value_start);
        std::string value;
        if (rest.front() == '\'' || rest.front() == '"') {
            char quote = rest.front();
            size_t i = 1;
            for (; i < rest.size(); ++i) {
                if (rest[i] == quote) {
                    // A doubled quote stands for one character: 'it''s' gives it's. A single one
                    // ends the value.
                    if (i + 1 < rest.size() && rest[i + 1] == quote) {
                        value.push_back(quote);
                        ++i;
                        continue;
                    }
                    break;
                }
                value.push_back(rest[i]);
            }
            // Skips the closing quote as well; the minimum keeps the count within the text when
            // the value runs to its end without one.
            rest.remove_prefix(std::min(rest.size(), i + 1));
        } else {
            size_t end = rest.find_first_of(" \t\r\n");
            value = std::string(rest.substr(0, end));
            // An unquoted value ends at the next blank, or takes the rest of the text if there is
            // none.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        }
        if (!nls_.count(name)) return fail(error::not_supported, "this engine has no session setting " + name);
        // Checked before it is stored, so a format that is refused leaves the previous one in use.
        if (name == "NLS_DATE_FORMAT" && !valid_date_format(value))
            return fail(error::bad_date, "not a valid date format: " + value);
        nls_[name] = value;
        ++changed;
    }
    if (!changed) return fail(error::invalid_sql, "ALTER SESSION SET needs name = value");
    return succeed();
}

// Puts a catalog result set in place of whatever the cursor held, binds and defines included. It
// is streaming at once, so a fetch may follow directly, and an execute in between simply succeeds.
// If the engine refuses, the cursor stays open but empty and unparsed.
int Session::open_catalog(CursorId id, Catalog catalog, std::span<const std::optional<std::string>> arguments) {
    Cursor* cursor;
    if (int code = check(cursor, id)) return code;
    if (holding_ == id) release_hold(false);
    *cursor = Cursor{};
    Failure failure;
    cursor->catalog =
        engine_->catalog(catalog, std::vector<std::optional<std::string>>(arguments.begin(), arguments.end()), failure);
    if (!cursor->catalog) return fail(failure);
    cursor->parsed = true;
    cursor->kind.is_query = true;
    cursor->kind.function_code = function::select;
    cursor->streaming = true;
    return succeed();
}

int Session::driver_info(InfoItem item, std::string& text) {
    if (!engine_) return fail(error::not_logged_on, "not logged on");
    // No cursor is named in this call, so check is not used and the hold is ended here before the
    // engine is asked.
    release_hold(true);
    Failure failure;
    return engine_->driver_info(item, text, failure) ? succeed() : fail(failure);
}

// The general answer of an engine without catalog result sets. open_catalog takes the null as
// failure and reports this message; the offset of -1 says that no place in a text is meant.
std::unique_ptr<EngineStatement> Engine::catalog(Catalog, const std::vector<std::optional<std::string>>&,
                                                 Failure& failure) {
    failure = {error::not_supported, "catalog result sets exist only on ODBC data sources", -1};
    return nullptr;
}

// Refuses in the same way; text is left unchanged, and Session::driver_info turns the failure into
// the session's error.
bool Engine::driver_info(InfoItem, std::string&, Failure& failure) {
    failure = {error::not_supported, "driver information exists only on ODBC data sources", -1};
    return false;
}

}  // namespace dbclient
