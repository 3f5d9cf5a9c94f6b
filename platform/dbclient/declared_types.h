#pragma once
// Column descriptions from a declared type text ("NUMBER(5,2)", "VARCHAR2(10)", "LONG RAW", "text").
#include <string>
#include <string_view>

#include <platform/dbclient/types.h>

namespace dbclient {

/// The description of a column declared with this type text; an empty text (an expression) gives a
/// VARCHAR2 of no width and no type name, for the look-ahead to settle.
ColumnInfo describe_declared(std::string name, const char* declared);

/// True for the declared types of timestamps (DATETIME, TIMESTAMP, TIMESTAMP(3), TIMESTAMP WITH TIME ZONE).
bool is_timestamp_declared(std::string_view declared);

}  // namespace dbclient
