#pragma once
// SQL function codes in the status block: what kind of statement the cursor last ran. Kinds that only these
// engines have take codes from 150 on.
#include <cstdint>

namespace dbclient::function {

inline constexpr uint8_t unknown = 0;
inline constexpr uint8_t create_table = 1;
inline constexpr uint8_t insert = 2;
inline constexpr uint8_t select = 3;
inline constexpr uint8_t update = 6;
inline constexpr uint8_t delete_rows = 7;
inline constexpr uint8_t create_index = 9;
inline constexpr uint8_t drop_index = 10;
inline constexpr uint8_t alter_index = 11;
inline constexpr uint8_t drop_table = 12;
inline constexpr uint8_t create_sequence = 13;
inline constexpr uint8_t alter_sequence = 14;
inline constexpr uint8_t alter_table = 15;
inline constexpr uint8_t drop_sequence = 16;
inline constexpr uint8_t grant = 17;
inline constexpr uint8_t revoke = 18;
inline constexpr uint8_t create_synonym = 19;
inline constexpr uint8_t drop_synonym = 20;
inline constexpr uint8_t create_view = 21;
inline constexpr uint8_t drop_view = 22;
inline constexpr uint8_t create_procedure = 24;
inline constexpr uint8_t alter_procedure = 25;
inline constexpr uint8_t lock_table = 26;
inline constexpr uint8_t rename = 28;
inline constexpr uint8_t comment = 29;
inline constexpr uint8_t alter_session = 42;
inline constexpr uint8_t alter_user = 43;
inline constexpr uint8_t commit = 44;
inline constexpr uint8_t rollback = 45;
inline constexpr uint8_t savepoint = 46;
inline constexpr uint8_t block = 47;  // begin ... end; and procedure calls
inline constexpr uint8_t set_transaction = 48;
inline constexpr uint8_t explain = 50;
inline constexpr uint8_t create_user = 51;
inline constexpr uint8_t create_role = 52;
inline constexpr uint8_t drop_user = 53;
inline constexpr uint8_t drop_role = 54;
inline constexpr uint8_t set_role = 55;
inline constexpr uint8_t create_schema = 56;
inline constexpr uint8_t create_trigger = 59;
inline constexpr uint8_t alter_trigger = 60;
inline constexpr uint8_t drop_trigger = 61;
inline constexpr uint8_t analyze = 62;
inline constexpr uint8_t drop_procedure = 68;
inline constexpr uint8_t truncate_table = 85;
inline constexpr uint8_t alter_view = 88;
inline constexpr uint8_t create_function = 91;
inline constexpr uint8_t alter_function = 92;
inline constexpr uint8_t drop_function = 93;
inline constexpr uint8_t create_package = 94;
inline constexpr uint8_t alter_package = 95;
inline constexpr uint8_t drop_package = 96;
inline constexpr uint8_t create_package_body = 97;
inline constexpr uint8_t alter_package_body = 98;
inline constexpr uint8_t drop_package_body = 99;
// Kinds of these engines.
inline constexpr uint8_t begin_transaction = 150;
inline constexpr uint8_t pragma = 151;  // SQLite PRAGMA, PostgreSQL SET/SHOW
inline constexpr uint8_t vacuum = 152;
inline constexpr uint8_t attach = 153;        // SQLite ATTACH/DETACH
inline constexpr uint8_t create_other = 154;  // CREATE of a kind not listed (type, domain, extension, ...)
inline constexpr uint8_t drop_other = 155;
inline constexpr uint8_t alter_other = 156;
inline constexpr uint8_t upsert = 157;      // INSERT OR REPLACE, REPLACE, MERGE
inline constexpr uint8_t with_query = 158;  // WITH ... that is not a plain select (writes rows)
inline constexpr uint8_t copy_data = 159;   // PostgreSQL COPY
inline constexpr uint8_t other = 160;

}  // namespace dbclient::function
