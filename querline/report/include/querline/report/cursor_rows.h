#pragma once
// The rows of a query on a database-client cursor, as the report engine reads them. Values are
// fetched in arrays into buffers that are allocated once, so a row costs no allocation.

#include <platform/dbclient/dbclient.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "querline/report/rows.h"

namespace querline::report {

/// The description the report lays out, from the client's description of a select-list item.
ColumnDescription describe_column(const dbclient::ColumnInfo& info);

class CursorRows : public RowSource {
  public:
    /// A parsed query on `cursor`, described as `columns`. The first next() defines the buffers, executes
    /// and fetches `rows_per_fetch` rows (SET ARRAYSIZE; a query with a LONG column fetches one at a time).
    /// LONG values are read up to long_size bytes.
    CursorRows(dbclient::Connection& connection, dbclient::CursorId cursor, std::span<const ColumnDescription> columns,
               uint32_t rows_per_fetch, int64_t long_size);

    FetchStatus next() override;
    std::optional<std::string_view> value(size_t column) override;
    std::optional<FieldText> field(size_t column) override;
    void fields(std::span<FieldText> out) override;

    /// The client's code of the failed call (0 when none); the statement runner reports it.
    int error() const { return error_; }
    /// Rows the client has fetched for the statement so far.
    uint32_t rows_fetched() const { return fetched_; }

  private:
    struct Buffer {
        dbclient::ExternalType type = dbclient::ExternalType::chars;
        size_t element_size = 0;
        std::vector<char> data;  // the elements, and a word of room after the last one (see plain_text)
        std::vector<int16_t> indicators;
        std::vector<uint32_t> lengths;
        std::vector<uint16_t> return_codes;
        std::string whole;  // the rest of a value longer than its element, read in pieces
        bool use_whole = false;
        std::string shown;  // a value whose control characters were replaced
    };

    bool fill();
    FieldText field_of(Buffer& buffer) const;

    dbclient::Connection& connection_;
    dbclient::CursorId cursor_;
    uint32_t rows_per_fetch_;
    int64_t long_size_;
    std::vector<Buffer> buffers_;
    bool started_ = false;
    bool end_of_data_ = false;
    uint32_t in_batch_ = 0;  // rows in the buffers
    uint32_t at_ = 0;        // the current row's element, +1
    uint32_t fetched_ = 0;
    int error_ = 0;
};

}  // namespace querline::report
