// Bulk insert: rows from bound arrays into one table, through the engine's own load where it has one and
// otherwise through one prepared INSERT run for every row.
#include "conversions.h"
#include "session.h"

namespace dbclient {
namespace {

// Loads rows into one table in three steps: begin_bulk_insert opens a load, bulk_insert adds
// batches from the caller's arrays, and end_bulk_insert finishes it. The open load is bulk_, and
// having one is what the steps check, so a second begin, or a batch without a begin, is refused.
// StatementLoad stands in when the engine offers no load of its own: it runs a prepared INSERT for
// each row behind the same interface. A failing batch closes the load, and the caller must begin
// again.
class StatementLoad final : public EngineBulkLoad {
  public:
    explicit StatementLoad(std::unique_ptr<EngineStatement> statement) : statement_(std::move(statement)) {}
    bool add(const std::vector<Value>& row, Failure& failure) override {
        // A statement binds values that stand alone; these copies keep their memory from row to row.
        owned_.resize(row.size());
        for (size_t i = 0; i < row.size(); ++i) keep(row[i], owned_[i]);
        if (!statement_->run(owned_, failure)) return false;
        stored_ += statement_->changes();
        return true;
    }
    bool finish(uint64_t& rows, Failure&) override {
        rows = stored_;
        return true;
    }

  private:
    // Field by field, so that the strings already in `kept` are reused. A held value has its text
    // elsewhere and its `bytes` are skipped; own() then makes the copy stand alone.
    static void keep(const Value& value, Value& kept) {
        kept.kind = value.kind;
        kept.integer = value.integer;
        kept.real = value.real;
        kept.binary_real = value.binary_real;
        kept.held = value.held;
        if (!value.is_held()) kept.bytes = value.bytes;
        kept.own();
    }

    std::unique_ptr<EngineStatement> statement_;
    std::vector<Value> owned_;
    uint64_t stored_ = 0;
};

}  // namespace

int Session::begin_bulk_insert(std::string_view table, std::span<const std::string> columns) {
    if (!engine_) return fail(error::not_logged_on, "not logged on");
    if (bulk_) return fail(error::fetch_out_of_sequence, "a bulk insert is open already");
    if (columns.empty()) return fail(error::invalid_sql, "a bulk insert needs at least one column");
    release_hold(true);
    status_ = {};
    status_.function_code = function::insert;
    if (!ensure_transaction()) return last_code_;
    std::string name(table);
    std::vector<std::string> names(columns.begin(), columns.end());
    // The engine's own load holds the connection to itself: not while a query of this session streams rows.
    bool streaming = false;
    // A cursor counts until it has reached its end; one query still streaming sends the whole load
    // through the prepared INSERT.
    for (const auto& [id, cursor] : cursors_) streaming = streaming || (cursor.streaming && !cursor.ended);
    Failure failure;
    if (!streaming) bulk_ = engine_->bulk_load(name, names, failure);
    // No load and no failure code means that the engine has none for this table, which leads to
    // the INSERT below; a code is a real error.
    if (!bulk_ && failure.code) return fail(failure);
    if (!bulk_) {
        std::string text = "insert into " + name + " (";
        for (size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
        text += ") values (";
        // Placeholders count from 1, in the order of the columns. For the table t with a and b the
        // text is "insert into t (a, b) values (" followed by placeholder(1) and placeholder(2).
        for (size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + engine_->placeholder(static_cast<int>(i + 1));
        text += ")";
        auto statement = engine_->prepare(text, failure);
        if (!statement) return fail(failure);
        bulk_ = std::make_unique<StatementLoad>(std::move(statement));
    }
    bulk_rows_ = 0;
    return succeed();
}

int Session::bulk_insert(std::span<const Slot> slots, uint32_t rows) {
    if (!bulk_) return fail(error::fetch_out_of_sequence, "no bulk insert is open");
    status_.function_code = function::insert;
    // One row serves the whole batch. view_value lets its values point into the caller's arrays,
    // so they hold only while those arrays stay unchanged.
    std::vector<Value> row(slots.size());
    Failure failure;
    for (uint32_t element = 0; element < rows; ++element) {
        for (size_t i = 0; i < slots.size(); ++i) {
            if (int code = view_value(slots[i], element, row[i])) {
                // The count covers all batches since begin. With 100 rows from earlier batches and
                // a bad value in the third row of this one, rows_processed is 102 and the message
                // names row 103.
                status_.rows_processed = static_cast<uint32_t>(bulk_rows_);
                bulk_.reset();
                return fail(code, "the value of column " + std::to_string(i + 1) + " of row " +
                                      std::to_string(bulk_rows_ + 1) + " cannot be converted");
            }
        }
        if (!bulk_->add(row, failure)) {
            status_.rows_processed = static_cast<uint32_t>(bulk_rows_);
            bulk_.reset();
            return fail(failure);
        }
        ++bulk_rows_;
    }
    status_.rows_processed = static_cast<uint32_t>(bulk_rows_);
    // Looked at once per batch, after its rows were added, so the size of the batches sets how
    // soon an interrupt is seen. The flag is cleared so that it does not stop the next statement
    // as well.
    if (poll()) {
        interrupt_.store(false);
        bulk_.reset();
        return fail(error::interrupted, "the statement was interrupted");
    }
    return succeed();
}

int Session::end_bulk_insert() {
    if (!bulk_) return fail(error::fetch_out_of_sequence, "no bulk insert is open");
    status_.function_code = function::insert;
    uint64_t rows = 0;
    Failure failure;
    // The number of rows comes from the load itself, not from bulk_rows_. The load is closed
    // whether or not finish succeeds, and after_change runs only when it does.
    bool done = bulk_->finish(rows, failure);
    bulk_.reset();
    status_.rows_processed = static_cast<uint32_t>(rows);
    if (!done) return fail(failure);
    after_change();
    return succeed();
}

void Session::abandon_bulk_insert() {
    // Drops the load without calling finish; with none open it does nothing.
    bulk_.reset();
}

}  // namespace dbclient
