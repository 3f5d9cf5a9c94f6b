// ODBC data sources through unixODBC. Parameters are positional '?', so a name used twice is sent twice.
#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <deque>
#include <set>

#include "dates.h"
#include "declared_types.h"
#include "engine.h"
#include "platform/dbclient/errors.h"

namespace dbclient {
namespace {

// Runs SQL over ODBC behind the engine interface: connect opens the handles, OdbcEngine makes
// statements and sets transaction boundaries, and OdbcStatement binds values, executes and
// fetches. The engine's registry lists its live statements, and begin, commit and rollback walk it
// to move unread rows into memory before the driver closes the results. The column types found by
// describe decide how read_column later converts the data, so a fetch describes first when the
// caller has not. Failures pass through diagnose, which turns the driver's record into the
// program's own codes. Statements refer to the engine's registry and connection, so they must be
// destroyed before the engine.
constexpr SQLLEN piece_size = 8192;  // bytes read per SQLGetData call

struct StateCode {
    const char* state;
    int code;
};
// The five characters must match exactly. The search in diagnose does not stop at a match, so if a
// state were listed twice the later row would win.
constexpr StateCode states[] = {
    {"28000", error::bad_logon},       {"42S02", error::no_such_table}, {"42000", error::invalid_sql},
    {"23000", error::unique_violated}, {"HY008", error::interrupted},   {"08S01", error::server_lost},
    {"08001", error::cannot_open},     {"IM002", error::cannot_open},   {"HYT00", error::locked},
    {"IM001", error::not_supported},
};

// Reads only the first diagnostic record of the handle. ODBC replaces a handle's records on its
// next call, so this has to run straight after the failed call and before the handle is freed.
void diagnose(SQLSMALLINT type, SQLHANDLE handle, Failure& failure) {
    // Five characters of SQLSTATE and the terminating null.
    SQLCHAR state[6] = {0}, message[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // The general code stands unless a state or a message text below gives a closer one, so a
    // failure the driver does not explain still carries a code.
    failure.code = error::engine_failure;
    failure.message.clear();
    if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length))) {
        failure.message = reinterpret_cast<char*>(message);
        for (const StateCode& row : states) {
            if (std::strcmp(row.state, reinterpret_cast<char*>(state)) == 0) failure.code = row.code;
        }
        // A state with a precise meaning is kept; only the two broad codes are refined by the
        // text. For example, 42000 with "no such table: t" first gives invalid_sql and then
        // becomes no_such_table. The first matching phrase decides.
        if (failure.code == error::engine_failure || failure.code == error::invalid_sql) {
            // Drivers over SQLite report most failures with a general state; the message tells.
            const std::string& text = failure.message;
            if (text.find("no such table") != std::string::npos)
                failure.code = error::no_such_table;
            else if (text.find("UNIQUE constraint") != std::string::npos)
                failure.code = error::unique_violated;
            else if (text.find("NOT NULL constraint") != std::string::npos)
                failure.code = error::not_null_violated;
            else if (text.find("database is locked") != std::string::npos)
                failure.code = error::locked;
            else if (text.find("database or disk is full") != std::string::npos)
                failure.code = error::disk_full;
            else if (text.find("interrupted") != std::string::npos)
                failure.code = error::interrupted;
            else if (text.find("syntax error") != std::string::npos)
                failure.code = error::invalid_sql;
        }
    }
    if (failure.message.empty()) failure.message = "the ODBC driver reported a failure";
}

class OdbcStatement;

// The statements of a connection, so that a transaction boundary can keep the rows of open queries.
using Registry = std::set<OdbcStatement*>;

// A prepared statement or a catalog result, owning its ODBC handle. Rows come from the driver
// while open_ is set, or from kept_ while draining_ is set; run and reset drop whatever is left of
// the earlier result.
class OdbcStatement final : public EngineStatement {
  public:
    OdbcStatement(SQLHSTMT statement, bool executed, Registry& registry)
        : statement_(statement), executed_(executed), registry_(registry) {
        registry_.insert(this);
    }
    ~OdbcStatement() override {
        // Unregisters before the handle goes, so that a later transaction boundary does not call
        // keep_rows on a destroyed statement.
        registry_.erase(this);
        SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    }

    // The driver closes open results when auto-commit changes or a transaction ends; the rows still to come
    // are read into memory first, so that the query goes on after a commit.
    void keep_rows() {
        // Nothing to save without an open result, and a statement already draining has emptied the
        // driver's result before.
        if (!open_ || draining_) return;
        Failure failure;
        std::vector<Value> row;
        while (fetch_from_driver(row, failure)) kept_.push_back(row);
        // Reaching the end in the driver cleared open_, yet the caller still has rows to take.
        // With five rows of which two were taken, three now wait in kept_ and next_row hands them
        // out in order.
        open_ = true;
        draining_ = true;
    }

    int parameter_count() const override {
        SQLSMALLINT count = 0;
        SQLNumParams(statement_, &count);
        return count;
    }
    // Asks for the number of result columns, which is zero for a statement such as an UPDATE; run
    // uses the answer to decide whether there is anything to fetch.
    bool returns_rows() const override {
        SQLSMALLINT count = 0;
        SQLNumResultCols(statement_, &count);
        return count > 0;
    }

    // Combines two sources for each column: the declared type name, parsed by describe_declared,
    // and the driver's own type code, width and digits. It also fills types_, on which read_column
    // depends, so it matters even to a caller who ignores the columns.
    bool describe(std::vector<ColumnInfo>& columns, Failure& failure) override {
        columns.clear();
        described_ = true;
        SQLSMALLINT count = 0;
        if (!SQL_SUCCEEDED(SQLNumResultCols(statement_, &count))) {
            diagnose(SQL_HANDLE_STMT, statement_, failure);
            return false;
        }
        // ODBC numbers columns from 1 and types_ from 0, so column i is kept at i - 1.
        types_.assign(static_cast<size_t>(count), 0);
        for (SQLUSMALLINT i = 1; i <= count; ++i) {
            SQLCHAR name[256] = {0}, type_name[256] = {0};
            SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = SQL_NULLABLE_UNKNOWN;
            SQLULEN size = 0;
            SQLDescribeCol(statement_, i, name, sizeof name, &name_length, &type, &size, &digits, &nullable);
            SQLColAttribute(statement_, i, SQL_DESC_TYPE_NAME, type_name, sizeof type_name, nullptr, nullptr);
            SQLCHAR base[256] = {0};
            // The base column and table names stay empty for an expression such as count(*), which
            // is how a real table column is told from a computed one below.
            SQLColAttribute(statement_, i, SQL_DESC_BASE_COLUMN_NAME, base, sizeof base, nullptr, nullptr);
            SQLCHAR table[256] = {0};
            SQLColAttribute(statement_, i, SQL_DESC_BASE_TABLE_NAME, table, sizeof table, nullptr, nullptr);
            types_[i - 1] = type;
            ColumnInfo column = describe_declared(reinterpret_cast<char*>(name), reinterpret_cast<char*>(type_name));
            // With no type name, or one that came out as plain text, the driver's type code
            // decides. A computed column reported as SQL_BIGINT is thus described as INTEGER
            // instead of text.
            if (column.type_name.empty() || column.type == column_type::varchar2) {
                switch (type) {
                    case SQL_INTEGER:
                    case SQL_SMALLINT:
                    case SQL_BIGINT:
                    case SQL_TINYINT:
                        column = describe_declared(column.name, "INTEGER");
                        break;
                    case SQL_DOUBLE:
                    case SQL_FLOAT:
                    case SQL_REAL:
                        column = describe_declared(column.name, "REAL");
                        break;
                    case SQL_NUMERIC:
                    case SQL_DECIMAL:
                        column = describe_declared(column.name, "NUMBER");
                        break;
                    case SQL_TYPE_DATE:
                    case SQL_TYPE_TIMESTAMP:
                        column = describe_declared(column.name, "DATE");
                        break;
                    default:
                        break;
                }
                if (column.type_name.empty() && type_name[0]) column.type_name = reinterpret_cast<char*>(type_name);
            }
            constexpr SQLULEN largest_width = 1 << 20;
            bool sized = column.type == column_type::varchar2 || column.type == column_type::raw ||
                         column.type == column_type::fixed_char;
            // A driver's width is a declared one only for a table column of a sized type; otherwise the look-ahead
            // measures.
            bool declared = base[0] && table[0] && type != SQL_LONGVARCHAR && type != SQL_WLONGVARCHAR;
            if (!declared && column.type == column_type::varchar2) column.size = 0;
            // The driver's width is taken only where the declared name gave none beyond 1, and
            // only from 1 to 1048575; larger widths are not used as a column size. A table column
            // left at size 0 that the driver reports as 40 wide gets size 40.
            if (sized && declared && column.size <= 1 && size > 0 && size < largest_width)
                column.size = static_cast<int32_t>(size);
            // Makes read_column fetch these as binary whatever code the driver gave; as
            // characters, ODBC would deliver each byte as two hexadecimal digits.
            if (column.type == column_type::raw || column.type == column_type::long_raw)
                types_[i - 1] = SQL_LONGVARBINARY;
            // Fills in a precision that the type name did not carry: a DECIMAL reported with size
            // 10 and 2 digits becomes precision 10, scale 2. The limit of 38 also keeps the size
            // within the 8-bit field.
            if (column.type == column_type::number && column.precision == 0 && column.scale == 0 &&
                (type == SQL_NUMERIC || type == SQL_DECIMAL) && size > 0 && size <= 38) {
                column.precision = static_cast<uint8_t>(size);
                column.scale = static_cast<int8_t>(digits);
            }
            // Only a definite answer changes the column; SQL_NULLABLE_UNKNOWN leaves it as
            // described.
            if (nullable == SQL_NO_NULLS) column.nullable = false;
            columns.push_back(std::move(column));
        }
        return true;
    }

    // Can be called again on the same prepared statement: it closes the earlier result, binds the
    // new values and executes. The rows are not read here but by next_row.
    bool run(const std::vector<Value>& parameters, Failure& failure) override {
        SQLFreeStmt(statement_, SQL_CLOSE);
        // Drops the bindings, which point into the old values_ and lengths_, before those vectors
        // are overwritten.
        SQLFreeStmt(statement_, SQL_RESET_PARAMS);
        changes_ = 0;
        draining_ = false;
        kept_.clear();
        // Binding stores addresses and the driver reads through them at SQLExecute, so the values
        // are copied into the statement. Neither vector may be resized between the first binding
        // and the execution.
        values_ = parameters;
        lengths_.assign(values_.size(), 0);
        for (size_t i = 0; i < values_.size(); ++i) {
            Value& value = values_[i];
            SQLUSMALLINT n = static_cast<SQLUSMALLINT>(i + 1);
            SQLRETURN rc;
            if (value.kind == Value::Kind::null) {
                // The null is carried by the length entry alone; the data pointer is not needed.
                lengths_[i] = SQL_NULL_DATA;
                rc = SQLBindParameter(statement_, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                      &lengths_[i]);
            } else if (value.kind == Value::Kind::blob) {
                // The length entry gives the true size, while the declared column size is at least
                // 1. An empty value is therefore sent with length 0 and column size 1.
                lengths_[i] = static_cast<SQLLEN>(value.bytes.size());
                rc = SQLBindParameter(statement_, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                      std::max<SQLULEN>(1, value.bytes.size()), 0, value.bytes.data(), lengths_[i],
                                      &lengths_[i]);
            } else if (value.kind == Value::Kind::integer) {
                // Fixed-size C types need no length entry, so none is passed; the same holds for
                // the double below.
                rc = SQLBindParameter(statement_, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &value.integer,
                                      0, nullptr);
            } else if (value.kind == Value::Kind::real) {
                rc = SQLBindParameter(statement_, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &value.real, 0,
                                      nullptr);
            } else {
                // An empty text has length 0, which differs from SQL_NULL_DATA, so it reaches the
                // driver as an empty string and not as a null. Numbers held as text and dates also
                // take this path, as characters.
                lengths_[i] = static_cast<SQLLEN>(value.bytes.size());
                SQLSMALLINT sql_type = value.kind == Value::Kind::number ? SQL_VARCHAR : SQL_VARCHAR;
                rc = SQLBindParameter(statement_, n, SQL_PARAM_INPUT, SQL_C_CHAR, sql_type,
                                      std::max<SQLULEN>(1, value.bytes.size()), 0, value.bytes.data(), lengths_[i],
                                      &lengths_[i]);
            }
            if (!SQL_SUCCEEDED(rc)) {
                diagnose(SQL_HANDLE_STMT, statement_, failure);
                return false;
            }
        }
        SQLRETURN rc = SQLExecute(statement_);
        // ODBC 3 answers SQL_NO_DATA for an UPDATE or DELETE that matched no row; that is a
        // success with zero changes.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
            diagnose(SQL_HANDLE_STMT, statement_, failure);
            return false;
        }
        SQLLEN rows = 0;
        // Drivers report -1 when the count is not known; only a positive count is taken, so
        // changes_ otherwise stays at 0.
        if (SQL_SUCCEEDED(SQLRowCount(statement_, &rows)) && rows > 0) changes_ = static_cast<uint64_t>(rows);
        open_ = returns_rows();
        return true;
    }

    // Takes rows from memory after keep_rows has run and from the driver before that. A false
    // return means either the end of the rows or a failure, and only a failure fills in `failure`.
    bool next_row(std::vector<Value>& row, Failure& failure) override {
        if (draining_) {
            if (kept_.empty()) {
                // With both flags cleared, a further call goes to fetch_from_driver, which returns
                // false at once because nothing is open.
                draining_ = open_ = false;
                return false;
            }
            row = std::move(kept_.front());
            kept_.pop_front();
            return true;
        }
        return fetch_from_driver(row, failure);
    }

    // Shared by next_row and keep_rows: advances the driver's cursor by one row and reads its
    // columns.
    bool fetch_from_driver(std::vector<Value>& row, Failure& failure) {
        if (!open_) return false;
        // read_column needs types_, and a caller may fetch without having described the statement;
        // the column list itself is not wanted here.
        if (!described_) {
            std::vector<ColumnInfo> ignored;
            if (!describe(ignored, failure)) return false;
        }
        SQLRETURN rc = SQLFetch(statement_);
        if (rc == SQL_NO_DATA) {
            open_ = false;
            // Closes the cursor as soon as the rows end, without waiting for the caller to reset;
            // the prepared statement and its bindings stay usable.
            SQLFreeStmt(statement_, SQL_CLOSE);
            return false;
        }
        if (!SQL_SUCCEEDED(rc)) {
            diagnose(SQL_HANDLE_STMT, statement_, failure);
            open_ = false;
            return false;
        }
        SQLSMALLINT count = 0;
        SQLNumResultCols(statement_, &count);
        // Columns beyond those described are read as text.
        if (types_.size() < static_cast<size_t>(count)) types_.resize(static_cast<size_t>(count), SQL_VARCHAR);
        row.resize(static_cast<size_t>(count));
        // Columns are read in ascending order, since ODBC drivers need not support SQLGetData in
        // any other.
        for (SQLUSMALLINT i = 1; i <= count; ++i) {
            if (!read_column(i, row[i - 1], failure)) return false;
        }
        return true;
    }

    uint64_t changes() const override { return changes_; }
    // Drops unread rows, both the driver's and the kept ones, but keeps the prepared text, so run
    // may follow.
    void reset() override {
        open_ = false;
        draining_ = false;
        kept_.clear();
        SQLFreeStmt(statement_, SQL_CLOSE);
    }
    // Catalog calls produce their result without run, so open_ has to be set separately or the
    // first fetch would report no rows.
    void opened() { open_ = true; }

  private:
    // Reads one value in pieces, so its length need not be known beforehand, and then converts it
    // by the described type. Everything but binary data is fetched as characters.
    bool read_column(SQLUSMALLINT column, Value& value, Failure& failure) {
        SQLSMALLINT type = types_[column - 1];
        bool binary = type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
        SQLSMALLINT target = binary ? SQL_C_BINARY : SQL_C_CHAR;
        std::string bytes;
        char piece[piece_size];
        while (true) {
            SQLLEN length = 0;
            SQLRETURN rc = SQLGetData(statement_, column, target, piece, sizeof piece, &length);
            if (rc == SQL_NO_DATA) break;
            if (!SQL_SUCCEEDED(rc)) {
                diagnose(SQL_HANDLE_STMT, statement_, failure);
                return false;
            }
            // A null shows in the length and not in the return code, so it must be caught before
            // the length is used as a size.
            if (length == SQL_NULL_DATA) {
                value = Value::null_value();
                return true;
            }
            // For characters the driver ends each piece with a null byte, which leaves 8191 bytes
            // of data; binary pieces use all 8192.
            size_t room = binary ? sizeof piece : sizeof piece - 1;
            // On a cut piece the length tells what remained before the call, or SQL_NO_TOTAL, and
            // the buffer is then full. A text of 10000 bytes gives length 10000, of which 8191 are
            // taken, then length 1809, which fits.
            size_t got =
                (length == SQL_NO_TOTAL || static_cast<size_t>(length) > room) ? room : static_cast<size_t>(length);
            bytes.append(piece, got);
            // A cut piece returns SQL_SUCCESS_WITH_INFO and the loop goes on; plain success means
            // that the value is complete.
            if (rc == SQL_SUCCESS) break;
        }
        switch (type) {
            case SQL_INTEGER:
            case SQL_SMALLINT:
            case SQL_BIGINT:
            case SQL_TINYINT:
                value = Value::of_integer(std::strtoll(bytes.c_str(), nullptr, 10));
                break;
            case SQL_DOUBLE:
            case SQL_FLOAT:
            case SQL_REAL:
            case SQL_NUMERIC:
            case SQL_DECIMAL:
                // Passes on the driver's digits as text, so a decimal is not rounded through a
                // double on the way.
                value = Value::of_number(bytes);
                break;
            default:
                value = binary ? Value::of_blob(std::move(bytes)) : Value::of_text(std::move(bytes));
                break;
        }
        return true;
    }

    SQLHSTMT statement_;
    bool executed_;
    // Rows may still be taken, from the driver or from kept_.
    bool open_ = false;
    bool described_ = false;
    bool draining_ = false;
    // Rows read ahead at a transaction boundary, oldest first.
    std::deque<std::vector<Value>> kept_;
    Registry& registry_;
    // The bound parameters; the driver holds pointers into this vector and into lengths_.
    std::vector<Value> values_;
    std::vector<SQLLEN> lengths_;
    // The SQL type code of each column, with binary columns overridden by describe.
    std::vector<SQLSMALLINT> types_;
    uint64_t changes_ = 0;
};

// Owns the environment and the connection. The connection commits by itself until begin switches
// that off, and end switches it back on.
class OdbcEngine final : public Engine {
  public:
    OdbcEngine(SQLHENV environment, SQLHDBC connection) : environment_(environment), connection_(connection) {}
    ~OdbcEngine() override {
        // ODBC wants the reverse of the order of creation: disconnect, free the connection, then
        // free the environment it belongs to.
        SQLDisconnect(connection_);
        SQLFreeHandle(SQL_HANDLE_DBC, connection_);
        SQLFreeHandle(SQL_HANDLE_ENV, environment_);
    }

    EngineKind kind() const override { return EngineKind::odbc; }
    std::string placeholder(int) const override { return "?"; }
    bool positional_by_occurrence() const override { return true; }
    // Debian's SQLite driver gathers a whole result when auto-commit is off; a query that opens no
    // transaction streams.
    bool queries_begin_transactions() const override { return false; }

    std::unique_ptr<EngineStatement> prepare(std::string_view text, Failure& failure) override {
        SQLHSTMT statement = nullptr;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection_, &statement))) {
            // There is no statement handle yet, so the driver's record is on the connection.
            diagnose(SQL_HANDLE_DBC, connection_, failure);
            return nullptr;
        }
        // SQLPrepare takes a pointer to non-const characters, so the view is copied; the length is
        // passed with it.
        std::string copy(text);
        if (!SQL_SUCCEEDED(
                SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(copy.data()), static_cast<SQLINTEGER>(copy.size())))) {
            // The diagnostic belongs to the statement handle and would be lost if the handle were
            // freed first.
            diagnose(SQL_HANDLE_STMT, statement, failure);
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
            return nullptr;
        }
        return std::make_unique<OdbcStatement>(statement, false, registry_);
    }

    // The statement lives only for this call, so any rows it produces are dropped with it. When
    // prepare fails, `failure` is already filled in.
    bool run_simple(std::string_view text, Failure& failure) override {
        auto statement = prepare(text, failure);
        return statement && statement->run({}, failure);
    }

    // Every open query reads its remaining rows into memory, so a boundary in the middle of a
    // large result costs memory for all the rows not yet taken. keep_rows must not create or
    // destroy statements, because the registry is being walked.
    void keep_open_rows() {
        for (OdbcStatement* statement : registry_) statement->keep_rows();
    }

    // A second begin within a transaction changes nothing and succeeds; there is no nesting.
    bool begin(Failure& failure) override {
        if (!manual_) {
            // Must come before the attribute changes, since the change may close the results.
            keep_open_rows();
            if (!SQL_SUCCEEDED(SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
                diagnose(SQL_HANDLE_DBC, connection_, failure);
                return false;
            }
            manual_ = true;
        }
        return true;
    }
    // The common path of commit and rollback; without a transaction it succeeds and does nothing.
    bool end(SQLSMALLINT how, Failure& failure) {
        if (!manual_) return true;
        keep_open_rows();
        bool done = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, connection_, how));
        // Before the next call on the connection, which would replace the diagnostic of
        // SQLEndTran.
        if (!done) diagnose(SQL_HANDLE_DBC, connection_, failure);
        SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        // Cleared whether or not the transaction ended well, so that the next begin switches
        // auto-commit off again.
        manual_ = false;
        return done;
    }
    bool commit(Failure& failure) override { return end(SQL_COMMIT, failure); }
    bool rollback(Failure& failure) override { return end(SQL_ROLLBACK, failure); }

    std::string info(SQLUSMALLINT item) {
        SQLCHAR text[512] = {0};
        SQLSMALLINT length = 0;
        SQLGetInfo(connection_, item, text, sizeof text, &length);
        return reinterpret_cast<char*>(text);
    }
    std::string banner() override { return info(SQL_DBMS_NAME) + " " + info(SQL_DBMS_VER) + " through ODBC"; }
    void version(int& major, int& minor, int& patch) override {
        // sscanf leaves the parts it does not find untouched, so they stay 0: "03.40.0001" gives
        // 3, 40, 1 and "15.4" gives 15, 4, 0.
        major = minor = patch = 0;
        std::sscanf(info(SQL_DBMS_VER).c_str(), "%d.%d.%d", &major, &minor, &patch);
    }
    std::string user() override { return info(SQL_USER_NAME); }
    // Calls in this engine run without polling, so the callback is not kept.
    void set_poll(Poll, std::chrono::milliseconds) override {}

    // Runs one of ODBC's catalog functions and wraps its result as a statement, so that callers
    // fetch it like a query. The meaning of each argument depends on its position in the function
    // called.
    std::unique_ptr<EngineStatement> catalog(Catalog which, const std::vector<std::optional<std::string>>& args,
                                             Failure& failure) override {
        SQLHSTMT statement = nullptr;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection_, &statement))) {
            diagnose(SQL_HANDLE_DBC, connection_, failure);
            return nullptr;
        }
        // Sized once, so the pointers that arg hands out stay valid until the call is made. The
        // longest call, for foreign keys, uses positions 0 to 5.
        std::vector<std::string> texts(8);
        auto arg = [&](size_t i) -> SQLCHAR* {
            // An argument missing or without a value becomes a null pointer with length 0, which
            // leaves that part of the search open; an empty string is still passed as a string.
            if (i >= args.size() || !args[i]) return nullptr;
            texts[i] = *args[i];
            return reinterpret_cast<SQLCHAR*>(texts[i].data());
        };
        auto len = [&](size_t i) -> SQLSMALLINT { return i < args.size() && args[i] ? SQL_NTS : 0; };
        SQLRETURN rc = SQL_ERROR;
        switch (which) {
            case Catalog::tables:
                rc = SQLTables(statement, arg(0), len(0), arg(1), len(1), arg(2), len(2), arg(3), len(3));
                break;
            case Catalog::columns:
                rc = SQLColumns(statement, arg(0), len(0), arg(1), len(1), arg(2), len(2), arg(3), len(3));
                break;
            case Catalog::primary_keys:
                rc = SQLPrimaryKeys(statement, arg(0), len(0), arg(1), len(1), arg(2), len(2));
                break;
            case Catalog::foreign_keys:
                rc = SQLForeignKeys(statement, arg(0), len(0), arg(1), len(1), arg(2), len(2), arg(3), len(3), arg(4),
                                    len(4), arg(5), len(5));
                break;
            case Catalog::type_info:
                // The first argument is a type code written as a number; without it, all types are
                // listed.
                rc = SQLGetTypeInfo(
                    statement,
                    static_cast<SQLSMALLINT>(args.empty() || !args[0] ? SQL_ALL_TYPES : std::atoi(args[0]->c_str())));
                break;
        }
        if (!SQL_SUCCEEDED(rc)) {
            diagnose(SQL_HANDLE_STMT, statement, failure);
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
            return nullptr;
        }
        auto result = std::make_unique<OdbcStatement>(statement, true, registry_);
        result->opened();
        return result;
    }

    // What the driver says of itself, through a buffer of 128 bytes: a text that does not fit, like any answer
    // but plain success, is a failure, with the driver's diagnostic.
    bool driver_info(InfoItem item, std::string& text, Failure& failure) override {
        SQLUSMALLINT type = SQL_USER_NAME;
        switch (item) {
            case InfoItem::user_name:
                type = SQL_USER_NAME;
                break;
            case InfoItem::database_name:
                type = SQL_DATABASE_NAME;
                break;
            case InfoItem::dbms_name:
                type = SQL_DBMS_NAME;
                break;
            case InfoItem::dbms_version:
                type = SQL_DBMS_VER;
                break;
            case InfoItem::driver_odbc_version:
                type = SQL_DRIVER_ODBC_VER;
                break;
        }
        SQLCHAR buffer[128] = {0};
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetInfo(connection_, type, buffer, sizeof buffer, &length);
        // SQL_SUCCESS_WITH_INFO, the answer for a text that was cut, counts as a failure here,
        // whereas info() takes what fits.
        if (rc != SQL_SUCCESS) {
            diagnose(SQL_HANDLE_DBC, connection_, failure);
            return false;
        }
        text = reinterpret_cast<char*>(buffer);
        return true;
    }

  private:
    SQLHENV environment_;
    SQLHDBC connection_;
    // True from a successful begin until end; auto-commit is off meanwhile.
    bool manual_ = false;
    // Filled and emptied by the statements themselves, in their constructor and destructor.
    Registry registry_;
};

std::unique_ptr<Engine> connect(const std::string& data_source, std::string_view user, std::string_view password,
                                Failure& failure) {
    SQLHENV environment = nullptr;
    SQLHDBC connection = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
        // Without an environment there is no handle to ask for a diagnostic, so the message is
        // fixed.
        failure = {error::cannot_open, "the ODBC driver manager cannot start", -1};
        return nullptr;
    }
    // Must be set before a connection is allocated. It also selects the ODBC 3 states, such as
    // 42S02, that the table of states expects.
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
    // SQL_NTS asks for null-terminated text, which a string_view does not promise, so all three
    // are copied into strings.
    std::string dsn = data_source, user_text(user), password_text(password);
    SQLRETURN rc = SQLConnect(connection, reinterpret_cast<SQLCHAR*>(dsn.data()), SQL_NTS,
                              reinterpret_cast<SQLCHAR*>(user_text.data()), SQL_NTS,
                              reinterpret_cast<SQLCHAR*>(password_text.data()), SQL_NTS);
    if (!SQL_SUCCEEDED(rc)) {
        diagnose(SQL_HANDLE_DBC, connection, failure);
        // A failure without a closer code becomes cannot_open, while one such as bad_logon, from
        // state 28000, is kept.
        if (failure.code == error::engine_failure) failure.code = error::cannot_open;
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        return nullptr;
    }
    // The engine takes over both handles and frees them in its destructor.
    return std::make_unique<OdbcEngine>(environment, connection);
}

}  // namespace
}  // namespace dbclient

// What platform_dbclient calls when it has loaded this engine; the caller owns the engine.
extern "C" dbclient::Engine* dbclient_open_odbc(const std::string* data_source, std::string_view user,
                                                std::string_view password, dbclient::Failure* failure) {
    // Returns null on failure, with the reason in `failure`; neither pointer argument may be null,
    // as both are dereferenced unchecked.
    return dbclient::connect(*data_source, user, password, *failure).release();
}
