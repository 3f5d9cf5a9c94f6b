// SQLite under the cursor interface: one database file, no accounts (file permissions are the check).
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "dates.h"
#include "declared_types.h"
#include "engine.h"
#include "platform/dbclient/errors.h"

namespace dbclient {
namespace {

constexpr int progress_step = 2000;         // virtual machine steps between polls
constexpr int busy_wait_ms = 3000;          // how long a locked file is waited for before the error
constexpr int hold_from_bytes = 64 * 1024;  // blobs this long are left where the engine has them, when they may be

int our_code(int sqlite_code, std::string_view message) {
    switch (sqlite_code & 0xFF) {
        case SQLITE_FULL:
            return error::disk_full;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return error::locked;
        case SQLITE_INTERRUPT:
            return error::interrupted;
        case SQLITE_CANTOPEN:
        case SQLITE_NOTADB:
            return error::cannot_open;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return error::bad_logon;
        case SQLITE_CONSTRAINT:
            if (sqlite_code == SQLITE_CONSTRAINT_UNIQUE || sqlite_code == SQLITE_CONSTRAINT_PRIMARYKEY)
                return error::unique_violated;
            if (sqlite_code == SQLITE_CONSTRAINT_NOTNULL) return error::not_null_violated;
            return error::engine_failure;
        case SQLITE_ERROR:
            if (message.starts_with("no such table") || message.starts_with("no such view"))
                return error::no_such_table;
            return error::invalid_sql;
        default:
            return error::engine_failure;
    }
}

void fail(sqlite3* db, int rc, Failure& failure) {
    failure.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int extended = db ? sqlite3_extended_errcode(db) : rc;
    failure.code = our_code(extended, failure.message);
    failure.offset = db ? sqlite3_error_offset(db) : -1;
}

// to_char(value [, model]) and to_date(text [, model]) for the system's statements.
void to_char_function(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (argc < 2 || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        return sqlite3_result_text(context, text, -1, SQLITE_TRANSIENT);
    }
    const char* model = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    auto date = canonical_date(text);
    if (!date) return sqlite3_result_error(context, "to_char: not a date", -1);
    auto formatted = format_date_text(*date, model);
    if (!formatted) return sqlite3_result_error(context, "to_char: bad date format", -1);
    sqlite3_result_text(context, formatted->c_str(), static_cast<int>(formatted->size()), SQLITE_TRANSIENT);
}

void to_date_function(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    std::optional<std::string> date;
    if (argc < 2) {
        date = canonical_date(text);
    } else {
        date = parse_date_text(text, reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
    }
    if (!date) return sqlite3_result_error(context, "to_date: the text does not match the date format", -1);
    sqlite3_result_text(context, date->c_str(), static_cast<int>(date->size()), SQLITE_TRANSIENT);
}

// dbclient_nextval(name) and dbclient_currval(name): the sequences that the system's statements use.
struct Sequences {
    std::map<std::string, long long> current;
};

void nextval_function(sqlite3_context* context, int, sqlite3_value** argv) {
    auto* sequences = static_cast<Sequences*>(sqlite3_user_data(context));
    const char* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3* db = sqlite3_context_db_handle(context);
    sqlite3_stmt* step = nullptr;
    if (sqlite3_prepare_v2(db,
                           "update dbclient_sequences set next_value = next_value + increment where name = ?1 and "
                           "next_value <= max_value returning next_value - increment",
                           -1, &step, nullptr) != SQLITE_OK) {
        return sqlite3_result_error(context, "no such sequence", -1);
    }
    sqlite3_bind_text(step, 1, name ? name : "", -1, SQLITE_TRANSIENT);
    if (sqlite3_step(step) == SQLITE_ROW) {
        long long value = sqlite3_column_int64(step, 0);
        sequences->current[name] = value;
        sqlite3_result_int64(context, value);
    } else {
        sqlite3_result_error(context, "the sequence does not exist or has passed its maximum value", -1);
    }
    sqlite3_finalize(step);
}

void currval_function(sqlite3_context* context, int, sqlite3_value** argv) {
    auto* sequences = static_cast<Sequences*>(sqlite3_user_data(context));
    const char* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    auto found = sequences->current.find(name ? name : "");
    if (found == sequences->current.end())
        return sqlite3_result_error(context, "the sequence has not been advanced in this session", -1);
    sqlite3_result_int64(context, found->second);
}

class SqliteStatement final : public EngineStatement {
  public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    ~SqliteStatement() override { sqlite3_finalize(statement_); }

    int parameter_count() const override { return sqlite3_bind_parameter_count(statement_); }
    bool returns_rows() const override { return sqlite3_column_count(statement_) > 0; }
    bool reads_only() const override { return returns_rows() && sqlite3_stmt_readonly(statement_); }

    bool describe(std::vector<ColumnInfo>& columns, Failure&) override {
        columns.clear();
        int count = sqlite3_column_count(statement_);
        for (int i = 0; i < count; ++i) {
            ColumnInfo column =
                describe_declared(sqlite3_column_name(statement_, i), sqlite3_column_decltype(statement_, i));
            const char* table = sqlite3_column_table_name(statement_, i);
            const char* origin = sqlite3_column_origin_name(statement_, i);
            if (table && origin) {
                int not_null = 0, primary = 0, automatic = 0;
                if (sqlite3_table_column_metadata(db_, sqlite3_column_database_name(statement_, i), table, origin,
                                                  nullptr, nullptr, &not_null, &primary, &automatic) == SQLITE_OK)
                    column.nullable = !not_null;
            }
            columns.push_back(std::move(column));
        }
        return true;
    }

    bool run(const std::vector<Value>& parameters, Failure& failure) override {
        holding_ = false;
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        ahead_failure_ = {};
        changes_ = 0;
        for (size_t i = 0; i < parameters.size(); ++i) {
            const Value& value = parameters[i];
            int n = static_cast<int>(i + 1), rc = SQLITE_OK;
            switch (value.kind) {
                case Value::Kind::null:
                    rc = sqlite3_bind_null(statement_, n);
                    break;
                case Value::Kind::integer:
                    rc = sqlite3_bind_int64(statement_, n, value.integer);
                    break;
                case Value::Kind::real:
                    rc = sqlite3_bind_double(statement_, n, value.real);
                    break;
                case Value::Kind::blob:
                    rc = sqlite3_bind_blob64(statement_, n, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT);
                    break;
                case Value::Kind::number:
                    rc = bind_number(n, value.bytes);
                    break;
                case Value::Kind::text:
                case Value::Kind::date:
                    rc = sqlite3_bind_text64(statement_, n, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT,
                                             SQLITE_UTF8);
                    break;
            }
            if (rc != SQLITE_OK) {
                fail(db_, rc, failure);
                return false;
            }
        }
        if (sqlite3_column_count(statement_) > 0) {
            pending_ = step(failure);
            return failure.code == 0;
        }
        int rc;
        while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            fail(db_, rc, failure);
            sqlite3_reset(statement_);
            return false;
        }
        changes_ = static_cast<uint64_t>(sqlite3_changes64(db_));
        sqlite3_reset(statement_);
        return true;
    }

    bool next_row(std::vector<Value>& row, Failure& failure) override { return fill_row(row, false, failure); }
    bool next_row_holding(std::vector<Value>& row, Failure& failure) override { return fill_row(row, true, failure); }

    void step_past_row() override {
        if (!holding_) return;
        holding_ = false;
        pending_ = step(ahead_failure_);
    }

    uint64_t changes() const override { return changes_; }
    void reset() override {
        holding_ = false;
        pending_ = false;
        ahead_failure_ = {};
        sqlite3_reset(statement_);
    }

  private:
    // The step to the next row is put off while the row holds a blob, whose bytes that step would free. Nothing
    // but the holder's reads can tell the difference: a read-only statement, whose read lock lasts until the step
    // past its last row, moved on by step_past_row() before the connection does anything else. The fetch that
    // ends the rows takes that step, so the lock ends with the fetch.
    bool fill_row(std::vector<Value>& row, bool may_hold, Failure& failure) {
        step_past_row();
        if (!pending_) {
            // The step that went on to the next row failed: the failure belongs to that row, which is asked for now.
            if (ahead_failure_.code) failure = std::exchange(ahead_failure_, {});
            return false;
        }
        int count = sqlite3_column_count(statement_);
        row.resize(static_cast<size_t>(count));
        if (timestamps_.size() != static_cast<size_t>(count)) find_timestamps(count);
        const bool hold = may_hold && sqlite3_stmt_readonly(statement_);
        for (int i = 0; i < count; ++i) {
            Value& value = row[static_cast<size_t>(i)];
            column_value(i, value, hold);
            holding_ = holding_ || value.is_held();
            // A date text of a timestamp column is shown and passed on with its time, whichever form it was
            // stored in; texts with fractions of a second stay as they are.
            if (timestamps_[static_cast<size_t>(i)] && value.kind == Value::Kind::text)
                if (auto full = canonical_date(value.text())) value = Value::of_date(std::move(*full));
        }
        if (!holding_) pending_ = step(ahead_failure_);
        return true;
    }

    int bind_number(int n, const std::string& text) {
        // Whole numbers that fit 64 bits go in as integers; the rest as text, which a numeric column keeps exactly
        // as far as the engine can and compares numerically.
        char* end = nullptr;
        errno = 0;
        long long whole = std::strtoll(text.c_str(), &end, 10);
        if (errno == 0 && end && *end == '\0' && !text.empty()) return sqlite3_bind_int64(statement_, n, whole);
        double real = std::strtod(text.c_str(), &end);
        if (end && *end == '\0' && !text.empty()) {
            char check[64];
            std::snprintf(check, sizeof check, "%.15g", real);
            if (text == check) return sqlite3_bind_double(statement_, n, real);
        }
        return sqlite3_bind_text64(statement_, n, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    bool step(Failure& failure) {
        int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail(db_, rc, failure);
        changes_ = 0;
        return false;
    }

    // The common case of short_real_text: a value below 10^15 that some decimal of at most 15 digits and a few
    // places reads back as exactly. Trying the places in order finds the shortest such decimal, and only one of a
    // given length can read back as the same double, so it is the text the general conversion gives too.
    static bool few_decimals_text(double real, std::string& text) {
        static constexpr double scales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
        // Adding this and taking it away again rounds a smaller positive double to the nearest whole number, as
        // nearbyint does, without a call.
        constexpr double rounder = 0x1p52;
        const double magnitude = std::fabs(real);
        if (magnitude >= 1e15) return false;
        for (int places = 0; places < 7; ++places) {
            const double scaled = magnitude * scales[places];
            if (scaled >= 1e15) return false;
            const double whole = (scaled + rounder) - rounder;
            if (whole / scales[places] != magnitude) continue;
            auto digits = static_cast<uint64_t>(whole);
            char buffer[24];
            char* end = buffer + sizeof buffer;
            char* at = end;
            for (int p = 0; p < places; ++p) {
                *--at = static_cast<char>('0' + digits % 10);
                digits /= 10;
            }
            if (places > 0) *--at = '.';
            do {
                *--at = static_cast<char>('0' + digits % 10);
                digits /= 10;
            } while (digits != 0);
            if (std::signbit(real) && whole != 0) *--at = '-';
            assign_reusing(text, at, static_cast<size_t>(end - at));
            return true;
        }
        return false;
    }

    // The plain text of a double whose shortest form has at most 15 significant digits, which is the number the
    // engine's own 15-digit text of it shows; false for longer ones (the engine's text decides their rounding) and
    // for infinities. `plain`: the text is known to be in plain form.
    static bool short_real_text(double real, std::string& text, bool& plain) {
        if (!std::isfinite(real)) return false;
        plain = few_decimals_text(real, text);
        if (plain) return true;
        char buffer[400];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, real, std::chars_format::fixed);
        if (ec != std::errc()) return false;
        std::string_view fixed(buffer, static_cast<size_t>(end - buffer));
        size_t first = fixed.find_first_not_of("-0.");
        if (first == std::string_view::npos) {
            text.assign("0");
            return true;
        }
        size_t last = fixed.find_last_not_of("0.");
        size_t significant = last - first + 1;
        if (fixed.find('.') != std::string_view::npos && fixed.find('.') > first && fixed.find('.') < last)
            --significant;
        if (significant > 15) return false;
        text.assign(fixed);
        return true;
    }

    // The engine's own text of a double in fixed notation, 15 significant digits rounded half up with the zeros that
    // end the fraction dropped ("0.178571428571429", "3.0"), written from the double's shortest digits. The double
    // lies within half a unit of its last bit of them, and the engine rounds in extended precision, a few
    // thousandths of a unit in the 15th digit off at worst: wherever a half of that unit lies farther away than
    // both, rounding the shortest digits gives the engine's digits. False for the rest, for numbers that the engine
    // writes in scientific notation, and for a rounding that carries into a new digit.
    static bool fifteen_digit_text(double real, std::string& text) {
        constexpr int shown_digits = 15;
        constexpr int lowest_fixed_exponent = -4;  // the engine writes smaller numbers in scientific notation
        constexpr int highest_fixed_exponent = shown_digits - 1;
        constexpr double engine_error = 0.005;  // in units of the 15th digit
        static constexpr double units[] = {1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
                                           1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1};
        const double magnitude = std::fabs(real);
        if (!std::isfinite(real) || magnitude == 0) return false;
        char shortest[40];
        auto [end, ec] = std::to_chars(shortest, shortest + sizeof shortest, magnitude, std::chars_format::scientific);
        if (ec != std::errc()) return false;
        const char* e = std::find(shortest, end, 'e');
        if (e == end || e + 2 >= end) return false;
        int exponent = 0;
        if (std::from_chars(e + 2, end, exponent).ec != std::errc()) return false;
        if (e[1] == '-') exponent = -exponent;
        if (exponent < lowest_fixed_exponent || exponent > highest_fixed_exponent) return false;
        char digits[24];
        int count = 0;
        for (const char* at = shortest; at < e; ++at)
            if (*at != '.') digits[count++] = *at;
        if (count > shown_digits) {
            double rest = 0;  // the digits after the 15th, in units of the 15th
            for (int i = count - 1; i >= shown_digits; --i) rest = (rest + (digits[i] - '0')) / 10;
            const double half_bit =
                (std::nextafter(magnitude, HUGE_VAL) - magnitude) / 2 / units[exponent - lowest_fixed_exponent];
            if (std::fabs(rest - 0.5) <= half_bit + engine_error) return false;
            if (rest > 0.5) {
                int i = shown_digits - 1;
                while (i >= 0 && digits[i] == '9') digits[i--] = '0';
                if (i < 0) return false;
                ++digits[i];
            }
            count = shown_digits;
        }
        std::fill(digits + count, digits + shown_digits, '0');
        char out[shown_digits + 8];
        char* at = out;
        if (real < 0) *at++ = '-';
        if (exponent >= 0) {
            at = std::copy_n(digits, exponent + 1, at);
            *at++ = '.';
            at = std::copy_n(digits + exponent + 1, shown_digits - exponent - 1, at);
        } else {
            *at++ = '0';
            *at++ = '.';
            at = std::fill_n(at, -exponent - 1, '0');
            at = std::copy_n(digits, shown_digits, at);
        }
        while (at[-1] == '0') --at;
        if (at[-1] == '.') *at++ = '0';
        assign_reusing(text, out, static_cast<size_t>(at - out));
        return true;
    }

    // Whether the library writes doubles as fifteen_digit_text does, probed once on numbers that round either way:
    // another release of the library may write them otherwise. The library is the process's, so the answer is too.
    static bool engine_writes_fifteen_digits() {
        static const bool agree = [] {
            const double probes[] = {1.0 / 3,       2.0 / 3,         100.0 / 7,          0.1 + 0.2,
                                     1e14 + 0.25,   -2.5 / 7,        123456.78901234568, 0.00012345678901234568,
                                     9.87654321e-4, 31415926.535898, 1.25 / 7 * 999999,  -12345678901234.56};
            sqlite3* db = nullptr;
            sqlite3_stmt* statement = nullptr;
            bool same = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                        sqlite3_prepare_v2(db, "select ?1", -1, &statement, nullptr) == SQLITE_OK;
            int compared = 0;
            std::string mine;
            for (double probe : probes) {
                if (!same) break;
                sqlite3_bind_double(statement, 1, probe);
                same = sqlite3_step(statement) == SQLITE_ROW;
                if (same && fifteen_digit_text(probe, mine)) {
                    ++compared;
                    same = mine == reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                }
                sqlite3_reset(statement);
            }
            sqlite3_finalize(statement);
            sqlite3_close(db);
            return same && compared > 0;
        }();
        return agree;
    }

    // The text of a double that few_decimals_text does not write, given the engine's own 15-digit text of it. When
    // that is in fixed notation it is also what short_real_text gives: a shortest form of at most 15 digits is the
    // one decimal of 15 digits that reads back as the double, which the engine's rounding finds too. Only a text in
    // scientific notation needs the shortest form worked out.
    static void real_text(Value& value, const char* engine_text) {
        if (std::strpbrk(engine_text, "eE") == nullptr || !short_real_text(value.real, value.bytes, value.plain_number))
            value.bytes.assign(engine_text);
    }

    // Reads column i into a value of the previous row, reusing its text's storage; a text, and a long blob, is only
    // pointed at when `hold` allows. The column is read through its value object: one call into the statement instead
    // of three for a text. The object is one that the library leaves unprotected, safe here because a connection is
    // opened without mutexes and used by one thread; it is read before the statement steps on.
    void column_value(int i, Value& value, bool hold) {
        value.integer = 0;
        value.real = 0;
        value.binary_real = false;
        value.plain_number = false;
        value.held = {};
        sqlite3_value* column = sqlite3_column_value(statement_, i);
        switch (sqlite3_value_type(column)) {
            case SQLITE_INTEGER:
                value.kind = Value::Kind::integer;
                value.integer = sqlite3_value_int64(column);
                value.bytes.clear();
                return;
            case SQLITE_FLOAT:
                value.kind = Value::Kind::number;
                value.real = sqlite3_value_double(column);
                value.binary_real = true;
                if (few_decimals_text(value.real, value.bytes)) {
                    value.plain_number = true;
                    return;
                }
                if (engine_writes_fifteen_digits() && fifteen_digit_text(value.real, value.bytes)) return;
                real_text(value, reinterpret_cast<const char*>(sqlite3_value_text(column)));
                return;
            case SQLITE_BLOB: {
                const void* data = sqlite3_value_blob(column);
                int size = sqlite3_value_bytes(column);
                value.kind = Value::Kind::blob;
                if (hold && size >= hold_from_bytes) {
                    value.bytes.clear();
                    value.held = std::string_view(static_cast<const char*>(data), static_cast<size_t>(size));
                    return;
                }
                value.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
                return;
            }
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_value_text(column);
                int size = sqlite3_value_bytes(column);
                value.kind = Value::Kind::text;
                if (hold) {
                    value.held = std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
                    return;
                }
                assign_reusing(value.bytes, reinterpret_cast<const char*>(text), static_cast<size_t>(size));
                return;
            }
            default:
                value.kind = Value::Kind::null;
                value.bytes.clear();
                return;
        }
    }

    void find_timestamps(int count) {
        timestamps_.assign(static_cast<size_t>(count), false);
        for (int i = 0; i < count; ++i)
            if (const char* declared = sqlite3_column_decltype(statement_, i))
                timestamps_[static_cast<size_t>(i)] = is_timestamp_declared(declared);
    }

    sqlite3* db_;
    sqlite3_stmt* statement_;
    std::vector<char> timestamps_;  // by column: declared as a timestamp
    bool pending_ = false;
    bool holding_ = false;   // the row last handed over holds blobs in place; the step past it is still to come
    Failure ahead_failure_;  // of the step past the row last handed over
    uint64_t changes_ = 0;
};

class SqliteEngine final : public Engine {
  public:
    explicit SqliteEngine(sqlite3* db) : db_(db) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_create_function(db_, "to_char", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, to_char_function,
                                nullptr, nullptr);
        sqlite3_create_function(db_, "to_date", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, to_date_function,
                                nullptr, nullptr);
        sqlite3_create_function(db_, "dbclient_nextval", 1, SQLITE_UTF8, &sequences_, nextval_function, nullptr,
                                nullptr);
        sqlite3_create_function(db_, "dbclient_currval", 1, SQLITE_UTF8, &sequences_, currval_function, nullptr,
                                nullptr);
        sqlite3_busy_handler(db_, &SqliteEngine::busy, this);
    }
    ~SqliteEngine() override { sqlite3_close_v2(db_); }

    EngineKind kind() const override { return EngineKind::sqlite; }
    std::string placeholder(int n) const override { return "?" + std::to_string(n); }

    std::unique_ptr<EngineStatement> prepare(std::string_view text, Failure& failure) override {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v3(db_, text.data(), static_cast<int>(text.size()), 0, &statement, &tail);
        if (rc != SQLITE_OK) {
            fail(db_, rc, failure);
            return nullptr;
        }
        if (!statement) {
            failure = {error::invalid_sql, "the statement text is empty", 0};
            return nullptr;
        }
        if (tail && *tail) {
            std::string_view rest(tail, static_cast<size_t>(text.data() + text.size() - tail));
            if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
                sqlite3_finalize(statement);
                failure = {error::invalid_sql, "only one statement can be run at a time",
                           static_cast<int32_t>(tail - text.data())};
                return nullptr;
            }
        }
        return std::make_unique<SqliteStatement>(db_, statement);
    }

    bool run_simple(std::string_view text, Failure& failure) override {
        std::string statement(text);
        char* message = nullptr;
        int rc = sqlite3_exec(db_, statement.c_str(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            fail(db_, rc, failure);
            if (message) failure.message = message;
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    bool begin(Failure& failure) override { return run_simple("BEGIN", failure); }
    bool commit(Failure& failure) override {
        if (sqlite3_get_autocommit(db_)) return true;
        return run_simple("COMMIT", failure);
    }
    bool rollback(Failure& failure) override {
        if (sqlite3_get_autocommit(db_)) return true;
        return run_simple("ROLLBACK", failure);
    }

    std::string banner() override { return std::string("SQLite ") + sqlite3_libversion(); }
    void version(int& major, int& minor, int& patch) override {
        int number = sqlite3_libversion_number();
        major = number / 1000000;
        minor = number / 1000 % 1000;
        patch = number % 1000;
    }
    std::string user() override { return ""; }

    void set_poll(Poll poll, std::chrono::milliseconds interval) override {
        poll_ = std::move(poll);
        if (poll_) {
            sqlite3_progress_handler(db_, progress_step, &SqliteEngine::progress, this);
        } else {
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        }
    }

  private:
    static int progress(void* self) {
        auto* engine = static_cast<SqliteEngine*>(self);
        return engine->poll_ && engine->poll_() ? 1 : 0;
    }
    static int busy(void* self, int attempts) {
        auto* engine = static_cast<SqliteEngine*>(self);
        constexpr int step_ms = 20;
        if (attempts * step_ms >= busy_wait_ms) return 0;
        if (engine->poll_ && engine->poll_()) return 0;
        sqlite3_sleep(step_ms);
        return 1;
    }

    sqlite3* db_;
    Poll poll_;
    Sequences sequences_;
};

std::unique_ptr<Engine> connect(const std::string& path, Failure& failure) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        failure.code = error::cannot_open;
        failure.message = std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ": " + path;
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A file that is not a database shows itself only at the first read.
    char* message = nullptr;
    rc = sqlite3_exec(db, "select count(*) from sqlite_schema", nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        failure.code = our_code(rc, message ? message : "");
        if (failure.code == error::invalid_sql) failure.code = error::cannot_open;
        failure.message = std::string(message ? message : sqlite3_errstr(rc)) + ": " + path;
        sqlite3_free(message);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::make_unique<SqliteEngine>(db);
}

}  // namespace
}  // namespace dbclient

extern "C" dbclient::Engine* dbclient_open_sqlite(const std::string* path, dbclient::Failure* failure) {
    return dbclient::connect(*path, *failure).release();
}
