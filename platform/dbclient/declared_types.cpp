// Declared type texts as the engines keep them, read into column descriptions.
#include "declared_types.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace dbclient {

bool is_timestamp_declared(std::string_view declared) {
    std::string upper;
    for (char c : declared) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.starts_with("DATETIME") || upper.starts_with("TIMESTAMP");
}

ColumnInfo describe_declared(std::string name, const char* declared) {
    ColumnInfo column;
    column.name = std::move(name);
    column.type_name = declared ? declared : "";
    std::string upper;
    for (char c : column.type_name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int first = 0, second = 0, count = 0;
    if (auto open = upper.find('('); open != std::string::npos) {
        count = std::sscanf(upper.c_str() + open, "(%d , %d", &first, &second);
        upper.resize(open);
    }
    while (!upper.empty() && upper.back() == ' ') upper.pop_back();
    auto is = [&](std::string_view word) { return upper == word; };
    auto has = [&](std::string_view word) { return upper.find(word) != std::string::npos; };
    if (upper.empty()) {
        column.type = column_type::varchar2;  // an expression: the look-ahead decides
        column.type_name.clear();
    } else if (is("DATE")) {
        column.type = column_type::date;
        column.size = 7;
    } else if (is_timestamp_declared(column.type_name)) {
        // A time of day and fractions of a second, which a DATE does not keep: text of the engine's own type.
        column.type = column_type::varchar2;
    } else if (is("LONG RAW") || is("BLOB")) {
        column.type = column_type::long_raw;
    } else if (is("RAW") || is("VARBINARY") || is("BINARY")) {
        column.type = column_type::raw;
        column.size = count >= 1 ? first : 0;
    } else if (is("LONG") || is("CLOB") || is("TEXT") || is("LONG VARCHAR")) {
        column.type = is("TEXT") ? column_type::varchar2 : column_type::long_text;
    } else if (is("CHAR") || is("CHARACTER") || is("NCHAR")) {
        column.type = column_type::fixed_char;
        column.size = count >= 1 ? first : 1;
    } else if (has("CHAR") || has("CLOB") || has("TEXT")) {
        column.type = column_type::varchar2;
        column.size = count >= 1 ? first : 0;
    } else if (is("REAL") || is("FLOAT") || is("DOUBLE") || is("DOUBLE PRECISION")) {
        column.type = column_type::number;
        column.size = 22;
        column.precision = count >= 1 ? static_cast<uint8_t>(first) : 126;
        column.scale = floating_scale;
    } else if (has("INT")) {
        column.type = column_type::number;
        column.size = 22;
        column.precision = 38;
    } else if (has("NUM") || has("DEC")) {
        // The engine stores these as numbers, whatever the rest of the name (NUM, NUMERIC(10,2), DECIMAL).
        column.type = column_type::number;
        column.size = 22;
        column.precision = count >= 1 ? static_cast<uint8_t>(first) : 0;
        column.scale = count >= 2 ? static_cast<int8_t>(second) : 0;
    } else {
        column.type = column_type::varchar2;  // no counterpart: text in the engine's spelling
    }
    return column;
}

}  // namespace dbclient
