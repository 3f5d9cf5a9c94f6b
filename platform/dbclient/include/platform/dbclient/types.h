#pragma once
// Value types, buffer slots and descriptions shared by every call of the client.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dbclient {

/// Small number naming an open cursor of one connection. 0 is never a valid cursor.
using CursorId = int16_t;

/// How a caller's buffer holds a value (binds and defines). The numbers are the codes callers keep in tables.
enum class ExternalType : int16_t {
    chars = 1,              // text bytes, no NUL; the length comes from / goes to the length entry
    number = 2,             // exact decimal as NUL-terminated text ("-12.5", "0.001", "12345678901234567890")
    integer = 3,            // signed binary integer of the buffer's size (1, 2, 4 or 8 bytes)
    floating = 4,           // float (size 4) or double (size 8)
    string = 5,             // NUL-terminated text
    long_chars = 8,         // long text bytes; length in the length entry; read further with fetch_piece
    counted_chars = 9,      // 16-bit little-endian count, then the bytes
    date = 12,              // the 7-byte DateTime form below
    counted_raw = 15,       // 16-bit little-endian count, then the bytes
    raw = 23,               // bytes; length in the length entry
    long_raw = 24,          // long bytes; length in the length entry; read further with fetch_piece
    long_counted_raw = 95,  // 32-bit little-endian count, then the bytes
    fixed_chars = 96,       // text blank-padded to the buffer's size
};

/// Column type codes that describe reports (the dictionary speaks the same codes).
namespace column_type {
inline constexpr int16_t varchar2 = 1;
inline constexpr int16_t number = 2;
inline constexpr int16_t long_text = 8;
inline constexpr int16_t rowid = 11;
inline constexpr int16_t date = 12;
inline constexpr int16_t raw = 23;
inline constexpr int16_t long_raw = 24;
inline constexpr int16_t fixed_char = 96;
}  // namespace column_type

/// Number scale that marks a binary floating column (precision then counts bits).
inline constexpr int8_t floating_scale = -127;

/// The 7-byte date form of ExternalType::date: year (16-bit little-endian), month, day, hour, minute, second.
struct DateTime {
    int16_t year = 0;
    uint8_t month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
inline constexpr size_t date_bytes = 7;
void write_date(const DateTime& date, unsigned char* bytes);  // writes date_bytes bytes
DateTime read_date(const unsigned char* bytes);               // reads date_bytes bytes

/// Indicator values.
namespace indicator {
inline constexpr int16_t value = 0;      // a whole value
inline constexpr int16_t null = -1;      // NULL
inline constexpr int16_t too_long = -2;  // truncated, and the whole length does not fit 16 bits
}  // namespace indicator
// An indicator above 0 after a fetch means: truncated, and this is the whole length.

/// One caller buffer for a bind or a define; for arrays, element i lives at buffer + i * element_size.
/// The client reads bound values at each execute and writes defined values at each fetch; it never owns them.
struct Slot {
    void* buffer = nullptr;
    size_t element_size = 0;
    ExternalType type = ExternalType::string;
    int16_t* indicators = nullptr;     // one per element; null: a NULL is an error (fetch) / never NULL (bind)
    uint32_t* lengths = nullptr;       // one per element; bind: input length of chars/raw types; fetch: bytes stored
    uint16_t* return_codes = nullptr;  // one per element after a fetch: 0, no_data, null_without_indicator, truncated
    // Array binds of a block's table variables: capacity and the in/out count of elements.
    uint32_t max_elements = 0;
    uint32_t* element_count = nullptr;
};

/// A placeholder named together with the buffer of its value, for bind_descriptors.
struct BindDescriptor {
    std::string_view name;  // with or without the colon
    Slot slot;
};

/// What describe tells about one select-list item.
struct ColumnInfo {
    std::string name;  // as the engine names it; unquoted names in upper case
    int16_t type = column_type::varchar2;
    int32_t size = 0;          // bytes a value can take (text width, raw width, 22 for numbers, 7 for dates)
    int32_t display_size = 0;  // characters needed to show any value
    uint8_t precision = 0;     // numbers: digits (0 = not declared); floating: bits
    int8_t scale = 0;          // numbers: digits after the point; floating_scale for binary floating columns
    bool nullable = true;
    std::string type_name;  // the engine's own spelling of the type ("text", "jsonb", "NUMBER(5,2)")
    bool size_measured = false;  // the type has no length of its own: size is the widest of the first rows
};

/// What describe_binds tells about one placeholder.
struct BindInfo {
    std::string name;  // without the colon, as written
    int position = 0;  // from 1, in the order of first appearance
};

/// One argument (or the result, position 0) of a described procedure or function.
struct ProcArgument {
    int16_t overload = 0;
    int16_t position = 0;  // 0: the function's result
    int16_t level = 0;
    std::string name;
    int16_t type = 0;  // column_type codes; 3 binary integer, 252 boolean, 250 record, 251 table of
    bool has_default = false;
    int16_t mode = 0;  // 0 in, 1 out, 2 in/out
    int32_t size = 0;
    uint8_t precision = 0;
    int8_t scale = 0;
    uint8_t radix = 10;
};

/// Status of the last statement on a connection.
struct Status {
    uint32_t rows_processed = 0;      // cumulative rows fetched or changed by the statement
    int32_t parse_error_offset = -1;  // byte offset of the error in the statement text; -1 when unknown
    uint8_t function_code = 0;        // function_codes.h
    uint8_t warning_flags = 0;        // warning:: bits
};

namespace warning {
inline constexpr uint8_t compiled_with_errors = 0x20;  // the created object has compilation errors
}

/// How a parsed text is to be read.
enum class Dialect {
    native,  // the engine's own dialect, as a user typed it, with :name binds
    system,  // the system's own statements: translated for the engine, dictionary views resolved
};

/// Which engine a connection runs on.
enum class EngineKind { none, sqlite, postgres, odbc };

/// Catalog result sets of an ODBC data source (other engines answer not_supported).
enum class Catalog { tables, columns, primary_keys, foreign_keys, type_info };

/// Driver information items.
enum class InfoItem { user_name, database_name, dbms_name, dbms_version, driver_odbc_version };

}  // namespace dbclient
