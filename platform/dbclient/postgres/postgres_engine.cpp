// PostgreSQL through libpq. A query's rows stream in one by one (libpq's single-row mode) while the caller takes
// them, so that a failure shows after the rows before it; every statement inside a transaction runs under a
// savepoint so that a failure undoes only itself; a running call polls so that it can be stopped.
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <map>
#include <utility>

#include "dates.h"
#include "declared_types.h"
#include "engine.h"
#include "platform/dbclient/errors.h"
#include "statement_text.h"

namespace dbclient {
namespace {

constexpr Oid bytea_oid = 17, int8_oid = 20, int2_oid = 21, int4_oid = 23, text_oid = 25, oid_oid = 26,
              float4_oid = 700, float8_oid = 701, bpchar_oid = 1042, varchar_oid = 1043, date_oid = 1082,
              timestamp_oid = 1114, timestamptz_oid = 1184, numeric_oid = 1700, name_oid = 19;

struct Sqlstate {
    const char* state;
    int code;
};
constexpr Sqlstate sqlstates[] = {
    {"28P01", error::bad_logon},         {"28000", error::bad_logon},       {"42P01", error::no_such_table},
    {"42601", error::invalid_sql},       {"42703", error::invalid_sql},     {"23505", error::unique_violated},
    {"23502", error::not_null_violated}, {"53100", error::disk_full},       {"55P03", error::locked},
    {"57014", error::interrupted},       {"22P02", error::invalid_number},  {"22007", error::bad_date},
    {"22008", error::bad_date},          {"22001", error::value_too_large}, {"42883", error::no_such_object},
    {"3D000", error::cannot_open},       {"57P01", error::server_lost},     {"08006", error::server_lost},
};

int code_of(const char* state) {
    if (!state) return error::engine_failure;
    for (const Sqlstate& row : sqlstates) {
        if (std::strcmp(row.state, state) == 0) return row.code;
    }
    if (std::strncmp(state, "08", 2) == 0) return error::server_lost;
    if (std::strncmp(state, "42", 2) == 0) return error::invalid_sql;
    return error::engine_failure;
}

// Byte offset of a 1-based character position.
int32_t byte_offset(std::string_view text, const char* position) {
    if (!position) return -1;
    long characters = std::atol(position) - 1;
    size_t i = 0;
    for (long seen = 0; i < text.size() && seen < characters; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++seen;
        if (seen == characters) {
            ++i;
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
            break;
        }
    }
    return static_cast<int32_t>(i);
}

std::string decode_bytea(const char* text, size_t length) {
    std::string bytes;
    if (length >= 2 && text[0] == '\\' && text[1] == 'x') {
        auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        for (size_t i = 2; i + 1 < length; i += 2)
            bytes.push_back(static_cast<char>(nibble(text[i]) << 4 | nibble(text[i + 1])));
        return bytes;
    }
    size_t out = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &out);
    if (raw) bytes.assign(reinterpret_cast<char*>(raw), out);
    PQfreemem(raw);
    return bytes;
}

constexpr uint8_t real_binary_digits = 24;

class PostgresEngine;
class PostgresBulkLoad;

// How a statement stands to the user's savepoints.
enum class Guard { statement, opens_savepoint, ends_savepoint };

Guard guard_of(std::string_view text) {
    auto words = leading_words(text, 3);
    if (words.empty()) return Guard::statement;
    if (words[0] == "SAVEPOINT") return Guard::opens_savepoint;
    if (words[0] == "RELEASE") return Guard::ends_savepoint;
    if ((words[0] == "ROLLBACK" || words[0] == "ABORT") &&
        ((words.size() > 1 && words[1] == "TO") || (words.size() > 2 && words[2] == "TO")))
        return Guard::ends_savepoint;
    return Guard::statement;
}

class PostgresStatement final : public EngineStatement {
  public:
    PostgresStatement(PostgresEngine& engine, std::string text, std::string name, int parameters, bool query,
                      bool locking)
        : engine_(engine),
          text_(std::move(text)),
          name_(std::move(name)),
          parameters_(parameters),
          query_(query),
          locking_(locking),
          guard_(guard_of(text_)) {}
    ~PostgresStatement() override;
    int parameter_count() const override { return parameters_; }
    bool returns_rows() const override { return query_ || !columns_.empty(); }
    bool reads_only() const override { return query_ && !locking_; }
    bool describe(std::vector<ColumnInfo>& columns, Failure& failure) override;
    void describe_bound(const std::vector<Value>& parameters, std::vector<ColumnInfo>& columns) override;
    bool run(const std::vector<Value>& parameters, Failure& failure) override;
    bool next_row(std::vector<Value>& row, Failure& failure) override { return fill_row(row, false, failure); }
    /// The values stay in the row's result, which lives until the next row is asked for or the statement is reset.
    bool next_row_holding(std::vector<Value>& row, Failure& failure) override { return fill_row(row, true, failure); }
    uint64_t changes() const override { return changes_; }
    void reset() override;
    void set_description(PGresult* description);
    /// Reads the rest of the rows on their way, so that the connection can take another statement. They are then
    /// held here until they are taken: the one case where a query's rows take memory by their number.
    void settle();

  private:
    PGresult* read_wire(bool& failed);
    void end_stream(bool failed);
    void stop_stream();
    bool fill_row(std::vector<Value>& row, bool hold, Failure& failure);
    /// How a column's text becomes a value, by the column's type.
    enum class Form : uint8_t { integer, number, bytes, date, timestamp, text };
    static Form form_of(Oid type);
    void fill_value(Value& value, PGresult* result, int row, int column, Form form, bool hold) const;

    PostgresEngine& engine_;
    std::string text_, name_;
    int parameters_;
    bool query_, locking_;
    Guard guard_;
    std::vector<ColumnInfo> columns_;
    std::vector<Oid> types_;
    std::vector<Form> row_forms_;  // the forms of the running query's columns, from its first row's types
    bool described_ = false;
    PGresult* batch_ = nullptr;  // the rows of a locking query, run at once
    int batch_row_ = 0;
    PGresult* row_ = nullptr;     // the current row of a streaming query
    std::deque<PGresult*> held_;  // rows read ahead when the connection was wanted, oldest first
    bool streaming_ = false;      // rows are on their way
    bool marked_ = false;         // the query runs under a savepoint of its own
    bool failed_ = false;         // the rows ended in a failure, which comes after the held rows
    bool cancelled_ = false;
    Failure failure_;
    uint64_t changes_ = 0;
};

class PostgresEngine final : public Engine {
  public:
    explicit PostgresEngine(PGconn* connection) : connection_(connection) {
        PQsetNoticeReceiver(connection_, &PostgresEngine::notice, this);
        PGresult* result = PQexec(
            connection_, "set datestyle to iso, ymd; set client_encoding to 'UTF8'; set intervalstyle to iso_8601");
        PQclear(result);
    }
    ~PostgresEngine() override { PQfinish(connection_); }

    EngineKind kind() const override { return EngineKind::postgres; }
    std::string placeholder(int n) const override { return "$" + std::to_string(n); }

    // Runs one call, polling while the server works. Returns the last result (the caller clears it) or null.
    PGresult* call(const std::string& text, const std::vector<Value>* parameters, Failure& failure,
                   const char* prepared = nullptr) {
        return send(text, parameters, failure, prepared) ? collect(text, failure) : nullptr;
    }

    // Sends one call: the prepared statement of that name, else the text with parameters, else the bare text.
    bool send(const std::string& text, const std::vector<Value>* parameters, Failure& failure,
              const char* prepared = nullptr) {
        settle();
        std::vector<std::string> texts;
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        std::vector<Oid> types;
        if (parameters) {
            texts.reserve(parameters->size());
            for (const Value& value : *parameters) {
                switch (value.kind) {
                    case Value::Kind::null:
                        texts.emplace_back();
                        break;
                    case Value::Kind::integer:
                        texts.push_back(std::to_string(value.integer));
                        break;
                    case Value::Kind::real: {
                        char buffer[40];
                        std::snprintf(buffer, sizeof buffer, "%.17g", value.real);
                        texts.emplace_back(buffer);
                        break;
                    }
                    default:
                        texts.push_back(value.bytes);
                        break;
                }
            }
            for (size_t i = 0; i < parameters->size(); ++i) {
                const Value& value = (*parameters)[i];
                values.push_back(value.is_null() ? nullptr : texts[i].c_str());
                lengths.push_back(static_cast<int>(texts[i].size()));
                formats.push_back(value.kind == Value::Kind::blob ? 1 : 0);
                types.push_back(value.kind == Value::Kind::blob ? bytea_oid : 0);
            }
        }
        int sent;
        if (prepared) {
            sent = PQsendQueryPrepared(connection_, prepared, static_cast<int>(values.size()), values.data(),
                                       lengths.data(), formats.data(), 0);
        } else if (parameters) {
            sent = PQsendQueryParams(connection_, text.c_str(), static_cast<int>(values.size()), types.data(),
                                     values.data(), lengths.data(), formats.data(), 0);
        } else {
            sent = PQsendQuery(connection_, text.c_str());
        }
        if (!sent) lost(failure);
        return sent;
    }

    // Waits until a result can be read without blocking, polling while the server works; a poll that asks to stop
    // cancels the server's work (once: `cancelled` remembers it), and so does a wait of one poll interval with
    // nothing coming when `impatient` is set.
    void wait_for_result(bool& cancelled, bool impatient = false) {
        while (PQisBusy(connection_)) {
            pollfd descriptor{PQsocket(connection_), POLLIN, 0};
            int ready = ::poll(&descriptor, 1, static_cast<int>(interval_.count() > 0 ? interval_.count() : 50));
            if (!PQconsumeInput(connection_)) break;
            if (!cancelled && ((impatient && ready == 0) || (poll_ && poll_()))) {
                cancelled = true;
                if (PGcancel* cancel = PQgetCancel(connection_)) {
                    char message[256];
                    PQcancel(cancel, message, sizeof message);
                    PQfreeCancel(cancel);
                }
            }
        }
    }

    PGresult* collect(std::string_view text, Failure& failure) {
        bool cancelled = false;
        wait_for_result(cancelled);
        PGresult* last = nullptr;
        bool failed = false;
        while (PGresult* result = PQgetResult(connection_)) {
            ExecStatusType status = PQresultStatus(result);
            if (!failed &&
                (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR)) {
                failed = status != PGRES_NONFATAL_ERROR;
                if (failed) describe_failure(result, text, failure);
            }
            PQclear(last);
            last = result;
        }
        if (failed) {
            PQclear(last);
            return nullptr;
        }
        if (!last) {
            lost(failure);
            return nullptr;
        }
        return last;
    }

    void describe_failure(PGresult* result, std::string_view text, Failure& failure) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        failure.code = code_of(state);
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        failure.message = primary ? primary : PQresultErrorMessage(result);
        if (const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
            failure.message += std::string(" (") + detail + ")";
        failure.offset = byte_offset(text, PQresultErrorField(result, PG_DIAG_STATEMENT_POSITION));
        const char* context = PQresultErrorField(result, PG_DIAG_CONTEXT);
        last_context_ = context ? context : "";
        if (PQstatus(connection_) == CONNECTION_BAD) failure.code = error::server_lost;
    }

    void lost(Failure& failure) {
        failure.message = PQerrorMessage(connection_);
        while (!failure.message.empty() && failure.message.back() == '\n') failure.message.pop_back();
        failure.code = PQstatus(connection_) == CONNECTION_BAD ? error::server_lost : error::engine_failure;
        if (failure.message.empty()) failure.message = "the server connection was lost";
    }

    bool exec(const std::string& text, Failure& failure) {
        PGresult* result = call(text, nullptr, failure);
        PQclear(result);
        return result != nullptr;
    }

    bool in_transaction() {
        settle();
        return PQtransactionStatus(connection_) == PQTRANS_INTRANS;
    }

    // A query streams its rows while the caller takes them; anything else sent on the connection waits until the
    // rest of them has been read.
    void settle() {
        if (streaming_) streaming_->settle();
    }
    PostgresStatement* streaming_ = nullptr;

    // Runs `work` so that, inside a transaction, its failure undoes only itself. After a user's SAVEPOINT the
    // statement's own savepoint stays (releasing it would take the user's with it); after a ROLLBACK TO or
    // RELEASE it is gone already, having been made after the user's savepoint.
    template <typename Work>
    bool guarded(Failure& failure, Work&& work, Guard guard = Guard::statement) {
        if (!in_transaction()) return work();
        if (!exec("savepoint dbclient_statement", failure)) return false;
        if (work()) {
            Failure ignored;
            if (guard == Guard::statement) exec("release savepoint dbclient_statement", ignored);
            return true;
        }
        Failure ignored;
        exec("rollback to savepoint dbclient_statement; release savepoint dbclient_statement", ignored);
        return false;
    }

    std::unique_ptr<EngineStatement> prepare(std::string_view text, Failure& failure) override {
        std::string statement = rewrite_types(text, failure);
        if (failure.code) return nullptr;
        std::string name = "dbclient_" + std::to_string(++statements_);
        auto words = leading_words(statement, 1);
        std::string first = words.empty() ? "" : words[0];
        bool query = first == "SELECT" || first == "WITH" || first == "VALUES" || first == "TABLE";
        std::string upper_text = statement;
        for (char& c : upper_text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        bool locking =
            upper_text.find("FOR UPDATE") != std::string::npos || upper_text.find("FOR SHARE") != std::string::npos;
        bool writes = first == "WITH" && (upper_text.find("INSERT") != std::string::npos ||
                                          upper_text.find("UPDATE") != std::string::npos ||
                                          upper_text.find("DELETE") != std::string::npos);
        PGresult* description = nullptr;
        bool prepared = guarded(failure, [&] {
            PGresult* result = PQprepare(connection_, name.c_str(), statement.c_str(), 0, nullptr);
            if (!result || PQresultStatus(result) != PGRES_COMMAND_OK) {
                if (result)
                    describe_failure(result, statement, failure);
                else
                    lost(failure);
                PQclear(result);
                return false;
            }
            PQclear(result);
            description = PQdescribePrepared(connection_, name.c_str());
            return description != nullptr;
        });
        if (!prepared) return nullptr;
        int parameters = PQnparams(description);
        auto result =
            std::make_unique<PostgresStatement>(*this, statement, name, parameters, query && !writes, locking);
        result->set_description(description);
        return result;
    }

    bool run_simple(std::string_view text, Failure& failure) override {
        std::string statement(text);
        return guarded(failure, [&] { return exec(statement, failure); }, guard_of(statement));
    }
    bool begin(Failure& failure) override { return in_transaction() || exec("begin", failure); }
    bool commit(Failure& failure) override { return !in_transaction() || exec("commit", failure); }
    bool rollback(Failure& failure) override { return !in_transaction() || exec("rollback", failure); }
    std::unique_ptr<EngineBulkLoad> bulk_load(const std::string& table, const std::vector<std::string>& columns,
                                              Failure& failure) override;
    bool mark(Failure& failure) override { return exec("savepoint dbclient_block", failure); }
    bool release_mark(Failure& failure) override { return exec("release savepoint dbclient_block", failure); }
    bool undo_to_mark(Failure& failure) override {
        return exec("rollback to savepoint dbclient_block; release savepoint dbclient_block", failure);
    }

    std::string banner() override {
        Failure failure;
        PGresult* result = call("select version()", nullptr, failure);
        std::string text = result && PQntuples(result) ? PQgetvalue(result, 0, 0) : "PostgreSQL";
        PQclear(result);
        return text;
    }
    void version(int& major, int& minor, int& patch) override {
        int number = PQserverVersion(connection_);
        major = number / 10000;
        minor = number % 10000;
        patch = 0;
    }
    std::string user() override {
        const char* name = PQuser(connection_);
        return name ? name : "";
    }
    void set_poll(Poll poll, std::chrono::milliseconds interval) override {
        poll_ = std::move(poll);
        interval_ = interval;
    }
    std::vector<std::string> take_notices() override { return std::exchange(notices_, {}); }

    // Column types of one table, by column number: type name, type modifier, not null.
    struct Attribute {
        std::string type;
        int modifier = -1;
        bool not_null = false;
    };
    const std::map<int, Attribute>& attributes(Oid table) {
        auto found = tables_.find(table);
        if (found != tables_.end()) return found->second;
        auto& columns = tables_[table];
        Failure failure;
        std::vector<Value> parameters{Value::of_integer(static_cast<int64_t>(table))};
        guarded(failure, [&] {
            PGresult* result = call(
                "select a.attnum, t.typname, a.atttypmod, a.attnotnull from pg_attribute a join pg_type t "
                "on t.oid = a.atttypid where a.attrelid = $1 and a.attnum > 0",
                &parameters, failure);
            if (!result) return false;
            for (int row = 0; row < PQntuples(result); ++row) {
                columns[std::atoi(PQgetvalue(result, row, 0))] = {PQgetvalue(result, row, 1),
                                                                  std::atoi(PQgetvalue(result, row, 2)),
                                                                  PQgetvalue(result, row, 3)[0] == 't'};
            }
            PQclear(result);
            return true;
        });
        return columns;
    }
    void forget_tables() { tables_.clear(); }

  private:
    // CREATE and ALTER TABLE may declare NUMBER, VARCHAR2, LONG, RAW(n) and LONG RAW; they become PostgreSQL
    // types (and, for the ones it lacks, domains made on first use) that describe reads back the same.
    std::string rewrite_types(std::string_view text, Failure& failure);
    bool ensure_domain(const std::string& name, const std::string& definition, Failure& failure);

    static void notice(void* self, const PGresult* result) {
        auto* engine = static_cast<PostgresEngine*>(self);
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        engine->notices_.emplace_back(primary ? primary : PQresultErrorMessage(result));
    }

    PGconn* connection_;
    Poll poll_;
    std::chrono::milliseconds interval_{50};
    std::vector<std::string> notices_;
    std::map<Oid, std::map<int, Attribute>> tables_;
    uint64_t statements_ = 0;
    std::string last_context_;  // where the server says the last failure happened
    friend class PostgresStatement;
    friend class PostgresBulkLoad;
};

bool PostgresEngine::ensure_domain(const std::string& name, const std::string& definition, Failure& failure) {
    std::vector<Value> parameters{Value::of_text(name)};
    PGresult* result =
        call("select 1 from pg_type where typname = $1 and typnamespace = any(current_schemas(false)::regnamespace[])",
             &parameters, failure);
    if (!result) return false;
    bool exists = PQntuples(result) > 0;
    PQclear(result);
    return exists || exec("create domain " + name + " as " + definition, failure);
}

std::string PostgresEngine::rewrite_types(std::string_view text, Failure& failure) {
    auto words = leading_words(text, 2);
    if (words.size() < 2 || (words[0] != "CREATE" && words[0] != "ALTER")) return std::string(text);
    std::string upper_text(text);
    for (char& c : upper_text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto head = leading_words(text, 5);
    bool table = false;
    for (size_t i = 1; i < head.size() && !table; ++i) {
        if (head[i] == "VIEW" || head[i] == "FUNCTION" || head[i] == "PROCEDURE") return std::string(text);
        table = head[i] == "TABLE";
    }
    if (!table) return std::string(text);
    std::string out;
    size_t i = 0;
    auto word_at = [&](size_t at, std::string_view word) {
        if (upper_text.compare(at, word.size(), word) != 0) return false;
        bool before = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_' ||
                                   text[at - 1] == '"');
        size_t after = at + word.size();
        bool behind =
            after >= text.size() || !(std::isalnum(static_cast<unsigned char>(text[after])) || text[after] == '_');
        return before && behind;
    };
    auto skip_blanks = [&](size_t at) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        return at;
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '\'' || c == '"') {
            size_t end = text.find(c, i + 1);
            end = end == std::string_view::npos ? text.size() : end + 1;
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (word_at(i, "LONG")) {
            size_t next = skip_blanks(i + 4);
            if (word_at(next, "RAW")) {
                if (!ensure_domain("long_raw", "bytea", failure)) return {};
                out += "long_raw";
                i = next + 3;
            } else {
                if (!ensure_domain("long", "text", failure)) return {};
                out += "\"long\"";
                i += 4;
            }
            continue;
        }
        if (word_at(i, "RAW")) {
            size_t next = skip_blanks(i + 3);
            int width = 0;
            size_t after = next;
            if (next < text.size() && text[next] == '(') {
                size_t close = text.find(')', next);
                width = std::atoi(std::string(text.substr(next + 1, close - next - 1)).c_str());
                after = close + 1;
            }
            std::string name = width > 0 ? "raw_" + std::to_string(width) : "raw";
            std::string definition =
                width > 0 ? "bytea check (octet_length(value) <= " + std::to_string(width) + ")" : "bytea";
            if (!ensure_domain(name, definition, failure)) return {};
            out += name;
            i = after;
            continue;
        }
        if (word_at(i, "VARCHAR2")) {
            out += "varchar";
            i += 8;
            continue;
        }
        if (word_at(i, "DATE") && i > 0) {
            // A date keeps its time of day, to the second.
            size_t before = i;
            while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1]))) --before;
            bool is_type = before > 0 && (std::isalnum(static_cast<unsigned char>(text[before - 1])) ||
                                          text[before - 1] == '_' || text[before - 1] == '"');
            if (is_type) {
                out += "timestamp(0)";
                i += 4;
                continue;
            }
        }
        if (word_at(i, "NUMBER")) {
            out += "numeric";
            i += 6;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    forget_tables();
    return out;
}

PostgresStatement::~PostgresStatement() {
    reset();
    Failure ignored;
    engine_.guarded(ignored, [&] { return engine_.exec("deallocate " + name_, ignored); });
}

void PostgresStatement::set_description(PGresult* description) {
    types_.clear();
    columns_.clear();
    int count = PQnfields(description);
    for (int i = 0; i < count; ++i) {
        Oid type = PQftype(description, i);
        int modifier = PQfmod(description, i);
        types_.push_back(type);
        ColumnInfo column;
        column.name = PQfname(description, i);
        Oid table = PQftable(description, i);
        int table_column = PQftablecol(description, i);
        std::string type_name;
        if (table != InvalidOid && table_column > 0) {
            const auto& attributes = engine_.attributes(table);
            if (auto found = attributes.find(table_column); found != attributes.end()) {
                column.nullable = !found->second.not_null;
                type_name = found->second.type;
            }
        }
        switch (type) {
            case int2_oid:
            case int4_oid:
            case int8_oid:
            case oid_oid:
                column.type = column_type::number;
                column.size = 22;
                column.precision = type == int2_oid ? 5 : type == int4_oid ? 10 : 19;
                column.type_name = type == int2_oid ? "smallint" : type == int4_oid ? "integer" : "bigint";
                break;
            case numeric_oid:
                column.type = column_type::number;
                column.size = 22;
                if (modifier >= 4) {
                    column.precision = static_cast<uint8_t>(((modifier - 4) >> 16) & 0xFFFF);
                    column.scale = static_cast<int8_t>((modifier - 4) & 0xFFFF);
                }
                column.type_name = "numeric";
                break;
            case float4_oid:
            case float8_oid:
                column.type = column_type::number;
                column.size = 22;
                // A real keeps the 24 binary digits of a 4-byte float; a double is a floating number in full.
                column.precision = type == float4_oid ? real_binary_digits : 126;
                column.scale = floating_scale;
                column.type_name = type == float4_oid ? "real" : "double precision";
                break;
            case varchar_oid:
            case name_oid:
                column.type = column_type::varchar2;
                column.size = modifier > 4 ? modifier - 4 : (type == name_oid ? 63 : 0);
                column.type_name = "varchar";
                break;
            case bpchar_oid:
                column.type = column_type::fixed_char;
                column.size = modifier > 4 ? modifier - 4 : 1;
                column.type_name = "char";
                break;
            case text_oid:
                column.type = type_name == "long" ? column_type::long_text : column_type::varchar2;
                column.type_name = type_name == "long" ? "LONG" : "text";
                break;
            case bytea_oid:
                if (type_name == "long_raw") {
                    column.type = column_type::long_raw;
                    column.type_name = "LONG RAW";
                } else {
                    column.type = column_type::raw;
                    column.size = type_name.starts_with("raw_") ? std::atoi(type_name.c_str() + 4) : 0;
                    column.type_name = type_name == "raw" || type_name.starts_with("raw_") ? "RAW" : "bytea";
                }
                break;
            case date_oid:
                column.type = column_type::date;
                column.size = 7;
                column.type_name = "date";
                break;
            case timestamp_oid:
                if (modifier == 0) {
                    column.type = column_type::date;
                    column.size = 7;
                    column.type_name = "timestamp(0)";
                } else {
                    column.type = column_type::varchar2;
                    column.size = 26;
                    column.type_name = modifier > 0 ? "timestamp(" + std::to_string(modifier) + ")" : "timestamp";
                }
                break;
            default: {
                // No counterpart: text, in the engine's spelling of the type.
                Failure failure;
                std::vector<Value> parameters{Value::of_integer(type)};
                PGresult* result = engine_.call("select format_type($1, null)", &parameters, failure);
                column.type = column_type::varchar2;
                column.type_name = result && PQntuples(result) ? PQgetvalue(result, 0, 0) : "unknown";
                PQclear(result);
                break;
            }
        }
        columns_.push_back(std::move(column));
    }
    PQclear(description);
    described_ = true;
}

bool PostgresStatement::describe(std::vector<ColumnInfo>& columns, Failure&) {
    columns = columns_;
    return true;
}

// The server calls an untyped parameter text, and so the select-list item that is just that parameter. Described
// again with the parameters typed as their values, such an item gets its real type; an item that then fails to
// describe, or that was not text, keeps what it had.
void PostgresStatement::describe_bound(const std::vector<Value>& parameters, std::vector<ColumnInfo>& columns) {
    if (std::find(types_.begin(), types_.end(), text_oid) == types_.end()) return;
    std::vector<Oid> typed(static_cast<size_t>(parameters_), 0);
    bool any = false;
    for (size_t i = 0; i < typed.size() && i < parameters.size(); ++i) {
        switch (parameters[i].kind) {
            case Value::Kind::integer:
            case Value::Kind::number:
                typed[i] = numeric_oid;
                break;
            case Value::Kind::real:
                typed[i] = float8_oid;
                break;
            case Value::Kind::date:
                typed[i] = timestamp_oid;
                break;
            default:
                break;
        }
        any = any || typed[i] != 0;
    }
    if (!any) return;
    std::string name = "dbclient_" + std::to_string(++engine_.statements_);
    PGresult* description = nullptr;
    Failure failure;
    bool prepared = engine_.guarded(failure, [&] {
        PGresult* result =
            PQprepare(engine_.connection_, name.c_str(), text_.c_str(), parameters_, typed.data());
        bool done = result && PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (done) description = PQdescribePrepared(engine_.connection_, name.c_str());
        return description != nullptr && PQresultStatus(description) == PGRES_COMMAND_OK;
    });
    if (!prepared) {
        PQclear(description);
        return;
    }
    PostgresStatement other(engine_, text_, name, parameters_, query_, locking_);
    other.set_description(description);
    for (size_t i = 0; i < columns.size() && i < other.columns_.size(); ++i) {
        if (types_[i] != text_oid || other.types_[i] == text_oid) continue;
        std::string kept = columns[i].name;
        columns[i] = other.columns_[i];
        columns[i].name = kept;
    }
}

// The next row on the wire, or null at the end of the rows (`failed` then tells whether they ended in a failure,
// kept in failure_). The end releases the query's savepoint, or goes back to it after a failure.
PGresult* PostgresStatement::read_wire(bool& failed) {
    while (streaming_) {
        engine_.wait_for_result(cancelled_);
        PGresult* result = PQgetResult(engine_.connection_);
        if (!result) {
            if (PQstatus(engine_.connection_) == CONNECTION_BAD && !failed) {
                engine_.lost(failure_);
                failed = true;
            }
            end_stream(failed);
            break;
        }
        ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_SINGLE_TUPLE) return result;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && !failed) {
            engine_.describe_failure(result, text_, failure_);
            failed = true;
        }
        PQclear(result);
    }
    return nullptr;
}

void PostgresStatement::end_stream(bool failed) {
    streaming_ = false;
    if (engine_.streaming_ == this) engine_.streaming_ = nullptr;
    if (!marked_) return;
    marked_ = false;
    Failure ignored;
    if (failed)
        engine_.exec("rollback to savepoint dbclient_query; release savepoint dbclient_query", ignored);
    else
        engine_.exec("release savepoint dbclient_query", ignored);
}

void PostgresStatement::settle() {
    while (streaming_)
        if (PGresult* row = read_wire(failed_)) held_.push_back(row);
}

// Ends a query before its last row: what has come is dropped, and a server still making rows is told to stop;
// the query's savepoint, which nothing has run after, then takes it back.
void PostgresStatement::stop_stream() {
    bool failed = failed_;
    // Only what has been read already is looked at: the rows may come as fast as they are dropped.
    while (streaming_ && !PQisBusy(engine_.connection_)) {
        PGresult* result = PQgetResult(engine_.connection_);
        if (!result) {
            end_stream(failed);
            break;
        }
        ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) failed = true;
        PQclear(result);
    }
    if (streaming_) {
        if (!cancelled_) {
            cancelled_ = true;
            if (PGcancel* cancel = PQgetCancel(engine_.connection_)) {
                char message[256];
                PQcancel(cancel, message, sizeof message);
                PQfreeCancel(cancel);
            }
        }
        while (PGresult* row = read_wire(failed)) PQclear(row);
    }
    for (PGresult* held : held_) PQclear(held);
    held_.clear();
    PQclear(row_);
    row_ = nullptr;
    failed_ = false;
}

void PostgresStatement::reset() {
    row_forms_.clear();
    stop_stream();
    PQclear(batch_);
    batch_ = nullptr;
    batch_row_ = 0;
}

bool PostgresStatement::run(const std::vector<Value>& parameters, Failure& failure) {
    reset();
    changes_ = 0;
    // A query's rows stream; a locking query runs at once, so that its lock waits and failures belong to the
    // execute.
    if (query_ && !locking_) {
        if (engine_.in_transaction()) {
            if (!engine_.exec("savepoint dbclient_query", failure)) return false;
            marked_ = true;
        }
        if (!engine_.send(text_, &parameters, failure, name_.c_str()) || !PQsetSingleRowMode(engine_.connection_)) {
            if (!failure.code) engine_.lost(failure);
            end_stream(true);
            return false;
        }
        streaming_ = true;
        cancelled_ = false;
        engine_.streaming_ = this;
        return true;
    }
    return engine_.guarded(failure, [&] {
        PGresult* result = engine_.call(text_, &parameters, failure, name_.c_str());
        if (!result) return false;
        const char* affected = PQcmdTuples(result);
        changes_ = affected && *affected ? std::strtoull(affected, nullptr, 10) : 0;
        if (PQresultStatus(result) == PGRES_TUPLES_OK)
            batch_ = result;
        else
            PQclear(result);
        return true;
    }, guard_);
}

PostgresStatement::Form PostgresStatement::form_of(Oid type) {
    switch (type) {
        case int2_oid:
        case int4_oid:
        case int8_oid:
            return Form::integer;
        case numeric_oid:
        case float4_oid:
        case float8_oid:
            return Form::number;
        case bytea_oid:
            return Form::bytes;
        case date_oid:
            return Form::date;
        case timestamp_oid:
            return Form::timestamp;
        default:
            return Form::text;
    }
}

// Writes over the value of the row before, so that its text keeps the room it has.
void PostgresStatement::fill_value(Value& value, PGresult* result, int row, int column, Form form, bool hold) const {
    value.binary_real = false;
    value.held = {};
    size_t length = static_cast<size_t>(PQgetlength(result, row, column));
    // Only an empty text may stand for a null.
    if (length == 0 && PQgetisnull(result, row, column)) {
        value.kind = Value::Kind::null;
        return;
    }
    const char* text = PQgetvalue(result, row, column);
    switch (form) {
        case Form::integer:
            value.kind = Value::Kind::integer;
            if (hold) {
                value.held = std::string_view(text, length);  // the server writes whole numbers in plain digits
                return;
            }
            value.integer = 0;
            std::from_chars(text, text + length, value.integer);
            return;
        case Form::number:
            value.kind = Value::Kind::number;
            break;
        case Form::bytes:
            value.kind = Value::Kind::blob;
            value.bytes = decode_bytea(text, length);
            return;
        case Form::date:
            value.kind = Value::Kind::date;
            break;
        case Form::timestamp:
            value.kind = canonical_date(std::string_view(text, length)) ? Value::Kind::date : Value::Kind::text;
            break;
        case Form::text:
            value.kind = Value::Kind::text;
            break;
    }
    if (hold)
        value.held = std::string_view(text, length);
    else
        assign_reusing(value.bytes, text, length);
}

bool PostgresStatement::fill_row(std::vector<Value>& row, bool hold, Failure& failure) {
    PGresult* source = nullptr;
    int index = 0;
    if (batch_ && batch_row_ < PQntuples(batch_)) {
        source = batch_;
        index = batch_row_++;
    } else if (!held_.empty()) {
        source = held_.front();
        held_.pop_front();
    } else if (streaming_) {
        source = read_wire(failed_);
    }
    if (source && source != batch_) {
        PQclear(row_);
        row_ = source;
    }
    if (!source) {
        if (failed_) failure = failure_;
        failed_ = false;
        return false;
    }
    int columns = PQnfields(source);
    row.resize(static_cast<size_t>(columns));
    // Every row of a run has the same types, so they are asked for once.
    if (row_forms_.size() != static_cast<size_t>(columns)) {
        row_forms_.resize(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) row_forms_[static_cast<size_t>(i)] = form_of(PQftype(source, i));
    }
    for (int i = 0; i < columns; ++i)
        fill_value(row[static_cast<size_t>(i)], source, index, i, row_forms_[static_cast<size_t>(i)], hold);
    return true;
}

// COPY ... FROM STDIN in text form. Inside a transaction the load runs under a savepoint of its own, so that a
// failed load leaves the transaction usable.
//
// The rows are written straight into one buffer, which goes to libpq a piece at a time without waiting: the
// caller goes on making rows while the server takes the last piece, and waits only when a further piece is
// ready and libpq still holds the one before.
class PostgresBulkLoad final : public EngineBulkLoad {
  public:
    explicit PostgresBulkLoad(PostgresEngine& engine) : engine_(engine) {}
    ~PostgresBulkLoad() override {
        if (!open_) return;
        Failure ignored;
        used_ = 0;                    // rows that go nowhere are not sent
        if (!drain(ignored)) return;  // the connection is gone: nothing more to tell the server
        PQputCopyEnd(engine_.connection_, "the load was abandoned");
        PQclear(engine_.collect("", ignored));
        undo();
    }

    bool start(const std::string& table, const std::vector<std::string>& columns, Failure& failure) {
        std::string list;
        for (size_t i = 0; i < columns.size(); ++i) list += (i ? ", " : "") + columns[i];
        find_day_columns(table, list, columns.size());
        std::string text = "copy " + table + " (" + list + ") from stdin";
        marked_ = engine_.in_transaction();
        if (marked_ && !engine_.exec("savepoint dbclient_statement", failure)) return false;
        // Not through collect(): a connection taking rows answers every PQgetResult with another COPY_IN.
        PGresult* result = PQexec(engine_.connection_, text.c_str());
        if (result && PQresultStatus(result) == PGRES_COPY_IN) {
            PQclear(result);
            if (PQsetnonblocking(engine_.connection_, 1) != 0) {
                engine_.lost(failure);
                PQputCopyEnd(engine_.connection_, "the load could not start");
                Failure ignored;
                PQclear(engine_.collect("", ignored));
                undo();
                return false;
            }
            open_ = true;
            buffer_.resize(held_bytes + piece_bytes);
            return true;
        }
        if (!result)
            engine_.lost(failure);
        else if (PQresultStatus(result) == PGRES_FATAL_ERROR)
            engine_.describe_failure(result, text, failure);
        else
            failure = {error::engine_failure, "the server did not take the rows", -1};
        PQclear(result);
        // A statement that did run is over; nothing else of it is waiting.
        while (PGresult* more = PQgetResult(engine_.connection_)) PQclear(more);
        undo();
        return false;
    }

    bool add(const std::vector<Value>& row, Failure& failure) override {
        char* const first = room(longest_line(row));
        char* at = first;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) *at++ = '\t';
            at = write(row[i], i < day_columns_.size() && day_columns_[i], at);
        }
        *at++ = '\n';
        used_ += static_cast<size_t>(at - first);
        ++rows_;
        return used_ < next_send_ || send(used_ >= held_bytes, failure);
    }

    bool finish(uint64_t& rows, Failure& failure) override {
        rows = 0;
        bool sent = drain(failure) && PQputCopyEnd(engine_.connection_, nullptr) == 1;
        open_ = false;
        if (!sent) {
            if (!failure.code) engine_.lost(failure);
            undo();
            return false;
        }
        PGresult* result = engine_.collect("", failure);
        if (!result) {
            rows = failing_line();
            if (std::string column = failing_column(); !column.empty())
                failure.message += " (column " + upper_if_plain(column) + ")";
            undo();
            return false;
        }
        const char* affected = PQcmdTuples(result);
        rows = affected && *affected ? std::strtoull(affected, nullptr, 10) : rows_;
        PQclear(result);
        Failure ignored;
        if (marked_) engine_.exec("release savepoint dbclient_statement", ignored);
        return true;
    }

  private:
    // Rows go to libpq in pieces of about piece_bytes; while libpq still sends a piece, the next ones gather
    // here up to held_bytes. Together with libpq's copy of one piece, that is what the load holds.
    static constexpr size_t piece_bytes = 1 << 16;
    static constexpr size_t held_bytes = 1 << 18;
    static constexpr int write_wait_ms = 1000;

    PGconn* connection() const { return engine_.connection_; }

    // Room for `count` more bytes at the end of the rows so far.
    char* room(size_t count) {
        if (used_ + count > buffer_.size()) buffer_.resize(std::max(buffer_.size() * 2, used_ + count));
        return buffer_.data() + used_;
    }

    // Hands the rows so far to libpq once it has sent the piece before; with `wait`, waits for that, else leaves
    // them here until another piece's worth has come. libpq sends what the socket takes at once and the rest on
    // later calls.
    bool send(bool wait, Failure& failure) {
        int pending = PQflush(connection());
        while (pending == 1 && wait) {
            if (!wait_until_writable()) break;
            pending = PQflush(connection());
        }
        if (pending < 0) return lost(failure);
        if (pending == 1) {
            next_send_ = std::min(used_ + piece_bytes, held_bytes);
            return true;
        }
        next_send_ = piece_bytes;
        // With nothing queued in libpq, only a want of memory keeps it from taking the piece.
        if (PQputCopyData(connection(), buffer_.data(), static_cast<int>(used_)) != 1) return lost(failure);
        used_ = 0;
        if (PQflush(connection()) < 0) return lost(failure);
        return true;
    }

    // Sends everything and puts the connection back in blocking mode.
    bool drain(Failure& failure) {
        while (used_ > 0)
            if (!send(true, failure)) return false;
        for (;;) {
            const int pending = PQflush(connection());
            if (pending < 0) return lost(failure);
            if (pending == 0) break;
            if (!wait_until_writable()) return lost(failure);
        }
        if (PQsetnonblocking(connection(), 0) != 0) return lost(failure);
        return true;
    }

    // Waits until the socket takes more bytes, reading what the server says meanwhile so that neither end
    // stalls; false when the connection fails.
    bool wait_until_writable() {
        pollfd descriptor{PQsocket(connection()), POLLOUT | POLLIN, 0};
        if (::poll(&descriptor, 1, write_wait_ms) < 0 && errno != EINTR) return false;
        if ((descriptor.revents & POLLIN) && !PQconsumeInput(connection())) return false;
        return PQstatus(connection()) != CONNECTION_BAD;
    }

    bool lost(Failure& failure) {
        engine_.lost(failure);
        return false;
    }

    // What stands for a character in the text form: the letter after a backslash, or 0 when it stands as it is.
    static constexpr std::array<char, 256> escapes = [] {
        std::array<char, 256> table{};
        table['\\'] = '\\';
        table['\t'] = 't';
        table['\n'] = 'n';
        table['\r'] = 'r';
        return table;
    }();

    static constexpr size_t longest_integer = 20;  // "-9223372036854775808"
    static constexpr size_t longest_real = 40;

    // The most that write() makes of a row, with its tabs and newline.
    static size_t longest_line(const std::vector<Value>& row) {
        size_t bytes = row.size();
        for (const Value& value : row) {
            switch (value.kind) {
                case Value::Kind::null:
                    bytes += 2;
                    break;
                case Value::Kind::integer:
                    bytes += longest_integer;
                    break;
                case Value::Kind::real:
                    bytes += longest_real;
                    break;
                case Value::Kind::blob:
                    bytes += 3 + 2 * value.blob_bytes().size();
                    break;
                default:
                    bytes += 2 * value.text().size();
                    break;
            }
        }
        return bytes;
    }

    // True when some byte of these, read as one word, may need an escape: one below 14 (tab, newline and
    // carriage return are) or a backslash. Word by word, a text is passed over at a few steps for eight bytes.
    template <typename Word>
    static bool may_need_escape(Word word) {
        constexpr Word ones = static_cast<Word>(0x0101010101010101ull),
                       highs = static_cast<Word>(0x8080808080808080ull);
        const Word backslashes = word ^ static_cast<Word>(ones * '\\');
        const Word low = (word - ones * 14) & ~word;
        const Word backslash = (backslashes - ones) & ~backslashes;
        return ((low | backslash) & highs) != 0;
    }

    template <typename Word>
    static bool clean_words(const char* text, size_t size) {
        Word word;
        for (size_t at = 0; at + sizeof word <= size; at += sizeof word) {
            std::memcpy(&word, text + at, sizeof word);
            if (may_need_escape(word)) return false;
        }
        std::memcpy(&word, text + size - sizeof word, sizeof word);  // the last bytes, overlapping the words before
        return !may_need_escape(word);
    }

    // True when no byte of the text needs an escape.
    static bool clean(std::string_view text) {
        if (text.size() >= sizeof(uint64_t)) return clean_words<uint64_t>(text.data(), text.size());
        if (text.size() >= sizeof(uint32_t)) return clean_words<uint32_t>(text.data(), text.size());
        for (char c : text)
            if (escapes[static_cast<unsigned char>(c)]) return false;
        return true;
    }

    // Which columns take a date or a timestamp: the server reads the date alone as that day's midnight, and it
    // reads that shorter text in less time. Where the table cannot be asked, every date goes whole.
    void find_day_columns(const std::string& table, const std::string& list, size_t count) {
        Failure ignored;
        engine_.guarded(ignored, [&] {
            PGresult* result = engine_.call("select " + list + " from " + table + " where false", nullptr, ignored);
            if (!result) return false;
            if (static_cast<size_t>(PQnfields(result)) == count) {
                day_columns_.assign(count, false);
                for (size_t i = 0; i < count; ++i) {
                    const Oid type = PQftype(result, static_cast<int>(i));
                    day_columns_[i] = type == date_oid || type == timestamp_oid || type == timestamptz_oid;
                }
            }
            PQclear(result);
            return true;
        });
    }

    // A date's exchange text as it goes to a column of days or times: without the time when that is midnight.
    static std::string_view day_text(std::string_view text) {
        constexpr std::string_view midnight = " 00:00:00";
        constexpr size_t day_length = 10;  // "YYYY-MM-DD"
        if (text.size() != day_length + midnight.size() || !text.ends_with(midnight)) return text;
        return text.substr(0, day_length);
    }

    // Text form: backslash, tab, newline and carriage return escaped; nulls as \N; bytes as bytea hex; a date
    // for a column of days or times (`day`) as day_text() gives it. Writes at `at`, which has room for what
    // longest_line() counts, and returns the end.
    static char* write(const Value& value, bool day, char* at) {
        switch (value.kind) {
            case Value::Kind::null:
                *at++ = '\\';
                *at++ = 'N';
                return at;
            case Value::Kind::integer:
                return std::to_chars(at, at + longest_integer, value.integer).ptr;
            case Value::Kind::real:
                return at + std::snprintf(at, longest_real, "%.17g", value.real);
            case Value::Kind::blob: {
                static constexpr char digits[] = "0123456789abcdef";
                *at++ = '\\';
                *at++ = '\\';
                *at++ = 'x';
                for (unsigned char c : value.blob_bytes()) {
                    *at++ = digits[c >> 4];
                    *at++ = digits[c & 15];
                }
                return at;
            }
            default: {
                const std::string_view text =
                    day && value.kind == Value::Kind::date ? day_text(value.text()) : value.text();
                if (clean(text)) {
                    if (!text.empty()) std::memcpy(at, text.data(), text.size());
                    return at + text.size();
                }
                for (char c : text) {
                    if (const char escape = escapes[static_cast<unsigned char>(c)]) {
                        *at++ = '\\';
                        *at++ = escape;
                    } else {
                        *at++ = c;
                    }
                }
                return at;
            }
        }
    }

    // The rows before the one the server names ("COPY t, line 5, column c: ..."), or 0.
    // The server's context of a failed load names the column whose value it refused: "COPY t, line 2, column
    // note: ...". Empty when it names none.
    std::string failing_column() const {
        const std::string& context = engine_.last_context_;
        size_t at = context.find(", column ");
        if (at == std::string::npos) return {};
        at += 9;
        size_t end = context.find(':', at);
        return context.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }

    uint64_t failing_line() const {
        const std::string& context = engine_.last_context_;
        size_t at = context.find(", line ");
        if (at == std::string::npos) return 0;
        uint64_t line = std::strtoull(context.c_str() + at + 7, nullptr, 10);
        return line > 0 ? line - 1 : 0;
    }

    void undo() {
        if (!marked_) return;
        Failure ignored;
        engine_.exec("rollback to savepoint dbclient_statement; release savepoint dbclient_statement", ignored);
        marked_ = false;
    }

    PostgresEngine& engine_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    std::vector<char> day_columns_;   // by column: it takes a date or a timestamp
    size_t next_send_ = piece_bytes;  // the size at which the rows are next offered to libpq
    uint64_t rows_ = 0;
    bool open_ = false;
    bool marked_ = false;
};

std::unique_ptr<EngineBulkLoad> PostgresEngine::bulk_load(const std::string& table,
                                                          const std::vector<std::string>& columns, Failure& failure) {
    auto load = std::make_unique<PostgresBulkLoad>(*this);
    if (!load->start(table, columns, failure)) return nullptr;
    return load;
}

// "postgresql://host:port/name" with the logon's user and password.
std::unique_ptr<Engine> connect(const std::string& url, std::string_view user, std::string_view password,
                                Failure& failure) {
    std::string user_text(user), password_text(password);
    const char* keys[] = {"dbname", "user", "password", "connect_timeout", "application_name", nullptr};
    const char* values[] = {
        url.c_str(), user_text.empty() ? nullptr : user_text.c_str(), password_text.c_str(), "10", "querline", nullptr};
    PGconn* connection = PQconnectdbParams(keys, values, 1);
    if (PQstatus(connection) != CONNECTION_OK) {
        failure.message = PQerrorMessage(connection);
        while (!failure.message.empty() && failure.message.back() == '\n') failure.message.pop_back();
        bool refused = failure.message.find("password") != std::string::npos ||
                       failure.message.find("authentication") != std::string::npos;
        failure.code = refused ? error::bad_logon : error::cannot_open;
        PQfinish(connection);
        return nullptr;
    }
    return std::make_unique<PostgresEngine>(connection);
}

}  // namespace

}  // namespace dbclient

// What platform_dbclient calls when it has loaded this engine; the caller owns the engine.
extern "C" dbclient::Engine* dbclient_open_postgres(const std::string* url, std::string_view user,
                                                    std::string_view password, dbclient::Failure* failure) {
    return dbclient::connect(*url, user, password, *failure).release();
}
