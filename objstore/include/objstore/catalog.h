// The catalog of a database session: tables, columns, keys in both directions, procedures and their arguments,
// server texts and data types. Sessions on the native path ask the server's dictionary views; sessions on an
// ODBC data source ask the driver's catalog functions. Answers are built on the context heap and freed with the
// matching _QZSDF* call. Results: 1, 0 (no database session, no way on this path, no memory, a driver failure),
// qzsNotFound (no answer), qzsNotSupported, or the failing fetch's status.
#pragma once

#include <objstore/session.h>

typedef struct qzsdTable {
    char* name;
    char* owner;
    char* qualifier;
    char* type;
    char* remarks;
} qzsdTable;

typedef struct qzsdTableList {
    uint16_t count;
    qzsdTable* tables;
} qzsdTableList;

typedef struct qzsdColumn {
    char* name;
    char* type_name;
    uint16_t precision;
    uint16_t length;
    uint8_t scale;
    char nullable;  // 'Y' or 'N'
    char* remarks;
} qzsdColumn;

typedef struct qzsdColumnList {
    char* table;
    char* owner;
    uint16_t count;
    qzsdColumn* columns;
} qzsdColumnList;

typedef struct qzsdKeyColumn {
    char* name;
    int32_t position;
} qzsdKeyColumn;

typedef struct qzsdKey {
    char* table;
    char* name;
    char* rule;
    uint16_t column_count;
    qzsdKeyColumn* columns;
} qzsdKey;

typedef struct qzsdProc {
    char* qualifier;
    char* owner;
    char* name;
    char* type;
    char* remarks;
} qzsdProc;

typedef struct qzsdArg {
    char* name;
    char* mode;
    uint16_t type_code;
    char* type_text;
} qzsdArg;

typedef struct qzsdArgList {
    char* qualifier;
    char* owner;
    char* name;
    uint16_t count;
    qzsdArg* arguments;
} qzsdArgList;

typedef struct qzsdTypeInfo {
    char type_name[130];
    int16_t data_type;
    int32_t precision;
    char literal_prefix[129];
    char literal_suffix[129];
    char create_params[130];
    uint16_t nullable;
    uint16_t case_sensitive;
    uint16_t searchable;
    uint16_t unsigned_attribute;
    uint16_t money;
    uint16_t auto_increment;
    char local_type_name[130];
    uint16_t minimum_scale;
    uint16_t maximum_scale;
} qzsdTypeInfo;

/// Raw dictionary rows of _QZSDGCAT: kind 10 objects, 11 source lines, 12 triggers, 13 trigger columns.
typedef struct qzsdObjectRow {
    char* owner;
    char* object_name;
    int32_t object_id;
    char object_type[13];
    char* created;
    char* last_ddl_time;
    char* timestamp;
    char status[8];
} qzsdObjectRow;

typedef struct qzsdSourceRow {
    char* owner;
    char* name;
    char type[13];
    int32_t line;
    char* text;
} qzsdSourceRow;

typedef struct qzsdTriggerRow {
    char* owner;
    char* trigger_name;
    char trigger_type[17];
    char* triggering_event;
    char* table_owner;
    char* table_name;
    char* referencing_names;
    char* when_clause;
    char status[9];
    char* description;
} qzsdTriggerRow;

typedef struct qzsdTriggerColRow {
    char* trigger_owner;
    char* trigger_name;
    char* table_owner;
    char* table_name;
    char* column_name;
    char column_list[4];
    char* column_usage;
} qzsdTriggerColRow;

/// Rows of one dictionary view (kind), narrowed by the query, into a new array. 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
OBJSTORE_API int _QZSDGCAT(yvContext* context, qzsSession* session, int kind, qzsObjArray** rows,
                           const qzsQDesc* query);
/// Frees the rows of _QZSDGCAT and nulls the pointer. 1, or 0 for an unknown kind.
OBJSTORE_API int _QZSDFCAT(yvContext* context, qzsSession* session, int kind, qzsObjArray** rows);
/// Tables matching qualifier, owner and name (null: any). 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
OBJSTORE_API int _QZSDGTNS(yvContext* context, qzsSession* session, qzsdTableList** list, const char* qualifier,
                           const char* owner, const char* table);
/// Frees a table list and nulls the pointer. 1.
OBJSTORE_API int _QZSDFTNS(yvContext* context, qzsdTableList** list);
/// The columns of a table, in their order. 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
OBJSTORE_API int _QZSDGTCS(yvContext* context, qzsSession* session, const char* table, qzsdColumnList** list);
/// Frees a column list and nulls the pointer. 1.
OBJSTORE_API int _QZSDFTCS(yvContext* context, qzsdColumnList** list);
/// The primary key of a table. 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
OBJSTORE_API int _QZSDGTPK(yvContext* context, qzsSession* session, const char* table, qzsdKey** key);
/// The first unique key of a table. 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
OBJSTORE_API int _QZSDGTUK(yvContext* context, qzsSession* session, const char* table, qzsdKey** key);
/// The foreign keys of a table, one for each referenced table, into *count keys. 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
OBJSTORE_API int _QZSDGTFK(yvContext* context, qzsSession* session, const char* table, uint16_t* count,
                           qzsdKey** keys);
/// The check constraints of a table. 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
/// 0 through ODBC, which has no way to ask.
OBJSTORE_API int _QZSDGTCK(yvContext* context, qzsSession* session, const char* table, uint16_t* count,
                           qzsdKey** keys);
/// The primary key that a foreign key refers to. 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
OBJSTORE_API int _QZSDGRPK(yvContext* context, qzsSession* session, const qzsdKey* foreign_key, qzsdKey** key);
/// The foreign keys of other tables that refer to a primary key, one for each referring table. 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
OBJSTORE_API int _QZSDGRFK(yvContext* context, qzsSession* session, const qzsdKey* primary_key, uint16_t* count,
                           qzsdKey** keys);
/// Frees `count` keys and nulls the pointer. 1.
OBJSTORE_API int _QZSDFTKS(yvContext* context, qzsdKey** keys, uint16_t count);
/// Procedures matching qualifier, owner and name, into *count. 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
OBJSTORE_API int _QZSDGPRS(yvContext* context, qzsSession* session, const char* qualifier, const char* owner,
                           const char* name, uint32_t* count, qzsdProc** procs);
/// Frees `count` procedures and nulls the pointer. 1.
OBJSTORE_API int _QZSDFPRS(yvContext* context, qzsdProc** procs, uint32_t count);
/// The arguments of a procedure. 1; 0 without a database session or on failure; qzsNotFound when there is no answer.
OBJSTORE_API int _QZSDGPCS(yvContext* context, qzsSession* session, const char* qualifier, const char* owner,
                           const char* name, qzsdArgList** list);
/// Frees an argument list and nulls the pointer. 1.
OBJSTORE_API int _QZSDFPCS(yvContext* context, qzsdArgList** list);
/// A text of the server: item 1 user, 2 database, 4 product, 8 version, into the buffer (128 bytes) with its length.
/// 1; 0 without a database session, for another item or on failure.
OBJSTORE_API int _QZSDINFO(yvContext* context, qzsSession* session, int item, char* buffer, uint16_t size,
                           uint16_t* length);
/// A catalog type code 10..28 fills one record; 40 fills one per type known, packed (room for 19). 1; 0 without a
/// database session or for an unknown code; qzsNotSupported for a type the server does not have; a fetch status.
OBJSTORE_API int _QZSDTYPE(yvContext* context, qzsSession* session, int code, qzsdTypeInfo* info);
