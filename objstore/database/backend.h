// The database back end: objects become SQL on the session's connection.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <platform/dbclient/connection.h>

#include "session/session_internal.h"

namespace qzs {

/// One bound or defined column: n elements of one field.
struct Column {
    int field = 0;          // index in the descriptor
    int number = 0;         // placeholder number (binds) or select position (defines)
    dbclient::ExternalType type = dbclient::ExternalType::string;
    size_t width = 0;
    bool is_long = false;
    std::vector<uint8_t> data;
    std::vector<int16_t> indicators;
    std::vector<uint32_t> lengths;
    std::vector<uint16_t> codes;
    dbclient::Slot slot();
};

/// A prepared statement kept for array calls and long-field rows.
struct CursorEntry {
    std::string sql;
    std::string signature;
    dbclient::CursorId cursor = 0;
    int rows = 0;
    int uses = 0;
    std::vector<Column> columns;  // fields (binds or defines)
    std::vector<Column> values;   // query or key-list values
    bool has_long = false;
};

struct Database {
    dbclient::Connection own;
    dbclient::Connection* conn = nullptr;
    uint32_t server_version = 0;
    std::map<std::string, std::unique_ptr<CursorEntry>> cursors;  // array calls, by kind, class and descriptor
    std::map<std::string, std::unique_ptr<CursorEntry>> rows;      // long-field and sequence statements
    struct Block {
        int32_t next = 0, limit = 0, step = 1;
    };
    std::map<std::string, Block> sequences;  // client-side id blocks (ODBC path)
};

int db_logon(qzsSession* s, const char* logon, const char* password, dbclient::Connection* shared);
int db_logoff(qzsSession* s);
int db_commit(qzsSession* s);
int db_rollback(qzsSession* s);
void db_record(qzsSession* s);  // records the connection's last failure in the error record
void db_reset(qzsSession* s);

int db_fetch_all(qzsSession* s, const char* cls, qzsObjArray** out, const qzsStrcD* desc, const qzsQDesc* query);
int db_insert(qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc, const qzsQDesc* keys);
int db_delete(qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc, const qzsQDesc* query);
int db_update(qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc, const qzsQDesc* query);
int db_create_table(qzsSession* s, const char* cls, const qzsStrcD* desc);

int db_array_fetch(qzsSession* s, const char* cls, qzsObjArray** out, const qzsStrcD* desc, const qzsQDesc* query,
                   int n, int for_update, int wait);
int db_array_insert(qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc, const qzsQDesc* keys,
                    int n);
int db_array_delete(qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc, const qzsQDesc* query,
                    int n);

int db_create_repository(yvContext* context, qzsOpenOpts* options);

int32_t db_lf_length(qzsSession* s, const char* table, int32_t module, int32_t id);
int db_lf_read(qzsSession* s, const char* table, int32_t module, int32_t id, int32_t offset, int32_t length,
               void* buffer, int option);
int db_lf_write(qzsSession* s, const char* table, int32_t module, int32_t id, int32_t offset, int32_t length,
                const void* buffer, int option);
int db_lf_destroy(qzsSession* s, const char* table, int32_t module, int32_t id);
int32_t db_next_id(qzsSession* s, const char* table);

/// SQL builders, exposed for the tests of their text.
std::string build_select(const char* cls, const qzsStrcD* desc, const qzsQDesc* query, int for_update, int wait,
                         bool& ok);
std::string build_insert(const char* cls, const qzsStrcD* desc, const qzsQDesc* keys, bool& ok);
std::string build_delete(const char* cls, const qzsStrcD* desc, const qzsQDesc* query, bool& ok);
std::string build_update(const char* cls, const qzsStrcD* desc, const qzsQDesc* query, bool& ok);

}  // namespace qzs
