#pragma once
// The rows of a query as the report engine reads them: the select list's descriptions and a source that
// hands out one row at a time. The database client's cursor is adapted to this by the statement runner.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace querline::report {

enum class ColumnType : uint8_t {
    text,       // character data, fetched as text
    number,     // exact numbers; values come as decimal text ("-12.50", "3")
    long_text,  // LONG: long character data, cut at SET LONG
    date,       // dates, already in the session's date form
    binary,     // RAW and BLOB: values come as hexadecimal text, two digits a byte
    other,      // anything else, shown as text
};

struct ColumnDescription {
    std::string name;
    ColumnType type = ColumnType::text;
    int32_t data_size = 0;     // bytes (declared or looked-ahead width); 0 when unknown
    int32_t display_size = 0;  // characters the client would show; for dates the session's date width
    int16_t precision = 0;
    int16_t scale = 0;
    bool nullable = true;
};

enum class FetchStatus : uint8_t {
    row,     // a row is current
    end,     // no more rows
    failed,  // the fetch failed; the source has reported the error
};

/// A value's text with what its source already knows of it.
struct FieldText {
    std::string_view text;
    bool printable_ascii = false;  // every byte is a printable ASCII character or the blank (false: not known)
    bool null = false;             // fields(): the value is a null, and the text empty
};

class RowSource {
  public:
    virtual ~RowSource() = default;
    /// Makes the next row current.
    virtual FetchStatus next() = 0;
    /// The current row's value of a column (from 0); nullopt for a null. The view stays valid until next().
    virtual std::optional<std::string_view> value(size_t column) = 0;
    /// value(), with what the source learnt of the text while fetching it, which spares the report a scan.
    virtual std::optional<FieldText> field(size_t column) {
        std::optional<std::string_view> text = value(column);
        if (!text) return std::nullopt;
        return FieldText{*text, false};
    }
    /// field() of the first out.size() columns at once, which the report reads for every row; a null comes as a
    /// FieldText whose `null` is set.
    virtual void fields(std::span<FieldText> out) {
        for (size_t column = 0; column < out.size(); ++column) {
            std::optional<FieldText> text = field(column);
            out[column] = text ? *text : FieldText{{}, false, true};
        }
    }
};

}  // namespace querline::report
