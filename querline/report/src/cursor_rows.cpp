#include "querline/report/cursor_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <platform/value/decimal.h>

#include "text_width.h"

namespace querline::report {
namespace {

namespace types = dbclient::column_type;

constexpr size_t number_text_size = value::Decimal::max_text_length + 1;
constexpr size_t max_bytes_per_character = 4;
constexpr size_t largest_element = 1 << 20;
constexpr size_t hex_digits_per_byte = 2;
// What stands for a control character of a value, so that no byte of a column moves the cursor, clears the
// screen or ends the output.
constexpr char control_stand_in = '?';

bool is_control(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F;
}

// Where the first control character is, or the text's size; eight bytes at a time past those with none.
size_t first_control(std::string_view text) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        const uint64_t below_blank = (word - ones * 0x20) & ~word & highs;
        const uint64_t deletes = word ^ (ones * 0x7F);
        if (below_blank | ((deletes - ones) & ~deletes & highs)) break;
    }
    while (at < text.size() && !is_control(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

std::string_view without_controls(std::string_view text, std::string& shown) {
    if (first_control(text) == text.size()) return text;
    shown.assign(text);
    for (char& c : shown)
        if (is_control(static_cast<unsigned char>(c))) c = control_stand_in;
    return shown;
}

// The room after a fetch buffer's last element, so that a word can be read at any byte of a value.
constexpr size_t word_bytes = 8;

uint64_t word_at(const char* at) {
    uint64_t word;
    std::memcpy(&word, at, word_bytes);
    return word;
}

// True when every byte of the text is printable ASCII. `padded`: a word may be read from any byte of the text,
// which spares a short text the byte-by-byte way.
bool all_printable(std::string_view text, bool padded) {
    const size_t size = text.size();
    if (padded && size < word_bytes && std::endian::native == std::endian::little) {
        // The bytes past the text count as letters.
        const uint64_t kept = (uint64_t(1) << (8 * size)) - 1;
        const uint64_t letters = 0x4141414141414141ull;
        return !unprintable_bytes((word_at(text.data()) & kept) | (letters & ~kept));
    }
    return printable_ascii(text.data(), size);
}

// A text value as the report shows it: control characters replaced, and whether all of it is printable ASCII,
// found in the same scan for the common case.
FieldText shown_field(std::string_view text, std::string& shown, bool padded) {
    if (all_printable(text, padded)) return {text, true};
    return {without_controls(text, shown), false};
}

}  // namespace

ColumnDescription describe_column(const dbclient::ColumnInfo& info) {
    ColumnDescription column;
    column.name = info.name;
    switch (info.type) {
        case types::number:
            column.type = ColumnType::number;
            break;
        case types::long_text:
            column.type = ColumnType::long_text;
            break;
        case types::date:
            column.type = ColumnType::date;
            break;
        case types::raw:
        case types::long_raw:
            column.type = ColumnType::binary;
            break;
        case types::varchar2:
        case types::fixed_char:
            column.type = ColumnType::text;
            break;
        default:
            column.type = ColumnType::other;
            break;
    }
    column.data_size = info.size;
    column.display_size = info.display_size;
    if (column.type == ColumnType::binary) {
        column.data_size *= int32_t(hex_digits_per_byte);
        column.display_size = column.data_size;
    }
    column.precision = info.precision;
    column.scale = info.scale;
    column.nullable = info.nullable;
    return column;
}

CursorRows::CursorRows(dbclient::Connection& connection, dbclient::CursorId cursor,
                       std::span<const ColumnDescription> columns, uint32_t rows_per_fetch, int64_t long_size)
    : connection_(connection),
      cursor_(cursor),
      rows_per_fetch_(std::max<uint32_t>(1, rows_per_fetch)),
      long_size_(std::max<int64_t>(1, long_size)) {
    bool has_long = std::any_of(columns.begin(), columns.end(),
                                [](const ColumnDescription& c) { return c.type == ColumnType::long_text; });
    if (has_long) rows_per_fetch_ = 1;
    buffers_.resize(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        Buffer& buffer = buffers_[c];
        const ColumnDescription& column = columns[c];
        if (column.type == ColumnType::number) {
            buffer.type = dbclient::ExternalType::number;
            buffer.element_size = number_text_size;
        } else if (column.type == ColumnType::long_text) {
            buffer.type = dbclient::ExternalType::long_chars;
            buffer.element_size = static_cast<size_t>(std::min<int64_t>(long_size_, largest_element));
        } else if (column.type == ColumnType::binary) {
            // Text with a closing NUL, which the client writes in hexadecimal; a column of no known size
            // shows SET LONG bytes.
            buffer.type = dbclient::ExternalType::string;
            int64_t digits = column.data_size > 0 ? column.data_size : long_size_ * int64_t(hex_digits_per_byte);
            buffer.element_size = static_cast<size_t>(std::min<int64_t>(digits + 1, largest_element));
        } else {
            size_t characters = static_cast<size_t>(std::max({column.data_size, column.display_size, 1}));
            buffer.element_size = std::min(characters * max_bytes_per_character, largest_element);
        }
        buffer.data.resize(buffer.element_size * rows_per_fetch_ + word_bytes);
        buffer.indicators.resize(rows_per_fetch_);
        buffer.lengths.resize(rows_per_fetch_);
        buffer.return_codes.resize(rows_per_fetch_);
    }
}

bool CursorRows::fill() {
    int code = 0;
    if (!started_) {
        started_ = true;
        std::vector<dbclient::Slot> slots(buffers_.size());
        for (size_t c = 0; c < buffers_.size(); ++c) {
            Buffer& buffer = buffers_[c];
            dbclient::Slot& slot = slots[c];
            slot.buffer = buffer.data.data();
            slot.element_size = buffer.element_size;
            slot.type = buffer.type;
            slot.indicators = buffer.indicators.data();
            slot.lengths = buffer.lengths.data();
            slot.return_codes = buffer.return_codes.data();
        }
        code = connection_.define_all(cursor_, slots);
        if (code == 0) code = connection_.execute_and_fetch(cursor_, rows_per_fetch_);
    } else {
        code = connection_.fetch(cursor_, rows_per_fetch_);
    }
    if (code == dbclient::error::no_data) end_of_data_ = true;
    if (code != 0 && code != dbclient::error::no_data && code != dbclient::error::truncated &&
        code != dbclient::error::null_without_indicator) {
        error_ = code;
        return false;
    }
    uint32_t total = connection_.status().rows_processed;
    in_batch_ = total - fetched_;
    fetched_ = total;
    at_ = 0;
    if (code == dbclient::error::truncated) {
        // A value longer than its buffer: the last row's can still be read whole; fetch one row at a time
        // from now on so that every later one can be.
        for (size_t c = 0; c < buffers_.size(); ++c) {
            Buffer& buffer = buffers_[c];
            buffer.use_whole = false;
            // A LONG buffer already holds SET LONG bytes, all that is shown of it.
            if (in_batch_ == 0 || buffer.indicators[in_batch_ - 1] <= 0 || buffer.type != dbclient::ExternalType::chars)
                continue;
            size_t limit = largest_element;
            buffer.whole.resize(limit);
            size_t length = 0;
            if (connection_.fetch_piece(cursor_, static_cast<int>(c + 1), buffer.whole.data(), limit,
                                        dbclient::ExternalType::chars, 0, length) == 0) {
                buffer.whole.resize(length);
                buffer.use_whole = true;
            }
        }
        rows_per_fetch_ = 1;
    }
    return true;
}

FetchStatus CursorRows::next() {
    if (at_ >= in_batch_) {
        if (end_of_data_) return FetchStatus::end;
        do {
            if (!fill()) return FetchStatus::failed;
        } while (in_batch_ == 0 && !end_of_data_);
        if (in_batch_ == 0) return FetchStatus::end;
    }
    ++at_;
    return FetchStatus::row;
}

std::optional<std::string_view> CursorRows::value(size_t column) {
    std::optional<FieldText> text = field(column);
    if (!text) return std::nullopt;
    return text->text;
}

inline FieldText CursorRows::field_of(Buffer& buffer) const {
    uint32_t element = at_ - 1;
    if (buffer.indicators[element] == dbclient::indicator::null) return FieldText{{}, false, true};
    if (buffer.use_whole && element + 1 == in_batch_) return shown_field(buffer.whole, buffer.shown, false);
    const char* start = buffer.data.data() + element * buffer.element_size;
    // A number buffer holds the digits the client stored and their length; a string buffer a closing NUL.
    if (buffer.type == dbclient::ExternalType::number)
        return FieldText{std::string_view(start, std::min<size_t>(buffer.lengths[element], buffer.element_size)),
                         false};
    if (buffer.type == dbclient::ExternalType::string)
        return FieldText{std::string_view(start, strnlen(start, buffer.element_size)), false};
    return shown_field(std::string_view(start, std::min<size_t>(buffer.lengths[element], buffer.element_size)),
                       buffer.shown, true);
}

std::optional<FieldText> CursorRows::field(size_t column) {
    FieldText text = field_of(buffers_[column]);
    if (text.null) return std::nullopt;
    return text;
}

void CursorRows::fields(std::span<FieldText> out) {
    const size_t count = std::min(out.size(), buffers_.size());
    for (size_t column = 0; column < count; ++column) out[column] = field_of(buffers_[column]);
}

}  // namespace querline::report
