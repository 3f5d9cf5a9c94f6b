// The catalog: dictionary views on the native path, the driver's catalog functions on an ODBC data source.
#include <objstore/catalog.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "database/backend.h"

namespace {

using qzs::Database;
using Rows = std::vector<std::vector<std::optional<std::string>>>;

// Copies a text with its terminator into memory from the context's allocator, so the result must
// be released with _SYVMMFR. An empty text still gives a one-byte allocation holding the
// terminator. The result is null when the allocation fails, and the callers store that null in the
// record as it is.
char* dup(yvContext* c, const std::string& text) {
    auto* p = static_cast<char*>(_SYVMMAL(c, text.size() + 1));
    if (p) std::memcpy(p, text.c_str(), text.size() + 1);
    return p;
}

// Reads a column by position and treats a position past the end of the row and a NULL column
// alike: both give an empty text. Code that has to tell NULL from empty must look at the optional
// itself.
std::string val(const std::vector<std::optional<std::string>>& row, size_t i) {
    return i < row.size() && row[i] ? *row[i] : std::string();
}

// ODBC texts come through buffers of 129 bytes (255 for remarks): a text of 1 to 254 bytes is kept as far as
// its buffer holds it, anything longer is empty.
constexpr size_t odbc_text_room = 128;
constexpr size_t odbc_remarks_room = 254;
std::string odbc_text(const std::vector<std::optional<std::string>>& row, size_t i, size_t room = odbc_text_room) {
    std::string t = val(row, i);
    // With the default room a text of 200 bytes is cut to its first 128. A remark of 254 bytes
    // read with the larger room is kept whole, while one of 255 bytes comes out empty.
    return t.size() >= 255 ? std::string() : t.substr(0, room);
}

// Allocates an array of zeroed records. The zeroing matters because the free functions walk
// records that may be half filled and rely on null pointers and zero counts in the parts not
// reached yet.
template <class T>
T* cleared(yvContext* c, size_t n) {
    // A count of zero also gives null, so callers that may have no rows test for an empty row set
    // together with the null result before they report a failed allocation.
    if (n == 0) return nullptr;
    auto* p = static_cast<T*>(_SYVMMAL(c, n * sizeof(T)));
    if (p) std::memset(p, 0, n * sizeof(T));
    return p;
}

// The order of the tests matters: a null session is turned away before its kind is read, and a
// session without a database before anyone follows s->db->conn. Which of the two paths applies is
// decided separately by native().
bool is_db(qzsSession* s) {
    return s && (s->kind & 3) == 1 && s->db;
}
// Picks the path for a session. A session without a table counts as not native and goes to the
// driver's catalog functions. The session pointer itself is not tested here, so is_db() has to
// come first.
bool native(qzsSession* s) {
    return s->table && s->table->access_path == 200;
}

// The key operations of the ODBC path run with the connection's auto-commit on, and leave it off.
class AutoCommitDuring {
  public:
    // For a native session the stored pointer stays null, which turns both the constructor and the
    // destructor into no-ops. The key functions create this object after their cache lookup, so an
    // answer from the cache does not touch the connection's auto-commit.
    explicit AutoCommitDuring(qzsSession* s) : s_(native(s) ? nullptr : s) {
        if (s_) s_->db->conn->set_autocommit(true);
    }
    // Running this in the destructor covers the early returns of the key functions too, so a
    // failed catalog call also ends with auto-commit switched off.
    ~AutoCommitDuring() {
        if (s_) s_->db->conn->set_autocommit(false);
    }
    // A copy would switch auto-commit off when it is destroyed, while the first object is still in
    // scope.
    AutoCommitDuring(const AutoCommitDuring&) = delete;
    AutoCommitDuring& operator=(const AutoCommitDuring&) = delete;

  private:
    qzsSession* s_;
};

// Reads every row of the executed cursor as texts.
int read_all(qzsSession* s, dbclient::CursorId cur, Rows& rows) {
    auto& c = *s->db->conn;
    int count = 0;
    c.column_count(cur, count);
    // Each column gets room for 4000 bytes of text and a terminator.
    const size_t width = 4001;
    // The slots defined below hold raw pointers into these buffers and into the indicator array.
    // Neither may be resized until the last fetch is done.
    std::vector<std::vector<char>> buffers(static_cast<size_t>(count), std::vector<char>(width));
    std::vector<int16_t> ind(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        dbclient::Slot sl;
        sl.buffer = buffers[static_cast<size_t>(i)].data();
        sl.element_size = width;
        sl.type = dbclient::ExternalType::string;
        sl.indicators = &ind[static_cast<size_t>(i)];
        // Column positions in define() count from 1, while the buffers are indexed from 0.
        if (c.define(cur, i + 1, sl) != 0) return 0;
    }
    for (;;) {
        int rc = c.fetch(cur, 1);
        if (rc == dbclient::error::no_data) break;
        // Rows read before a failing fetch stay in the output. Callers must therefore look at the
        // status before they use the rows.
        if (rc != 0) return 0;
        std::vector<std::optional<std::string>> row;
        for (int i = 0; i < count; ++i) {
            // An indicator of -1 marks a NULL column, whose buffer content is then not looked at.
            // Other columns are copied into strings at once, because the next fetch writes into
            // the same buffers.
            if (ind[static_cast<size_t>(i)] == -1)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(std::string(buffers[static_cast<size_t>(i)].data()));
        }
        rows.push_back(std::move(row));
    }
    return 1;
}

// A dictionary query with text binds :1, :2, ...: 1 with rows, -101 without, -300 on failure.
int query(qzsSession* s, const std::string& sql, const std::vector<std::string>& binds, Rows& rows) {
    qzs::db_reset(s);
    auto& c = *s->db->conn;
    dbclient::CursorId cur = 0;
    // There is no cursor to close at this point, hence the direct return. The later failures set
    // the result and fall through to the shared close below.
    if (c.open_cursor(cur) != 0) {
        qzs::db_record(s);
        return qzsClientFailed;
    }
    // The bind slots point into these copies, so they must stay alive and unchanged until
    // execute() has run.
    std::vector<std::string> values = binds;
    int result = 1;
    if (c.parse(cur, sql, dbclient::Dialect::system) != 0) {
        result = qzsClientFailed;
    } else {
        // The first bind that fails ends the loop through the result test, and the same test then
        // skips the execute and the fetch.
        for (size_t i = 0; i < values.size() && result == 1; ++i) {
            dbclient::Slot sl;
            sl.buffer = values[i].data();
            // The size includes the terminator, as the value is bound as a string.
            sl.element_size = values[i].size() + 1;
            sl.type = dbclient::ExternalType::string;
            if (c.bind_by_position(cur, static_cast<int>(i + 1), sl) != 0) result = qzsClientFailed;
        }
        if (result == 1 && c.execute(cur) != 0) result = qzsClientFailed;
        if (result == 1 && !read_all(s, cur, rows)) result = qzsClientFailed;
    }
    // The error is recorded before the cursor is closed, so the record is taken while the failed
    // call is still the last one on this cursor.
    if (result != 1) qzs::db_record(s);
    c.close_cursor(cur);
    // An empty result gets its own status. Callers that see 1 may therefore read rows[0] without a
    // further test.
    if (result == 1 && rows.empty()) return qzsNotFound;
    return result;
}

// A catalog function of the ODBC driver: 1 with the rows (maybe none), -999 when the driver lacks it, else 0.
int odbc(qzsSession* s, dbclient::Catalog which, std::vector<std::optional<std::string>> args, Rows& rows) {
    qzs::db_reset(s);
    auto& c = *s->db->conn;
    dbclient::CursorId cur = 0;
    if (c.open_cursor(cur) != 0) return 0;
    int result = 1;
    // One call takes the place of parse, bind and execute. The arguments are the filters of the
    // catalog function in its own order, and nullopt marks one that is not given.
    int rc = c.open_catalog(cur, which, args);
    if (rc != 0) {
        qzs::db_record(s);
        // A driver without the function is told apart from a driver whose call failed. Unlike
        // query(), an empty row set still answers 1 here, so callers that need a row must test for
        // it.
        result = rc == dbclient::error::not_supported ? qzsNotSupported : 0;
    } else if (!read_all(s, cur, rows)) {
        qzs::db_record(s);
        result = 0;
    }
    c.close_cursor(cur);
    return result;
}

// Turns the driver's numeric delete rule into the name kept in the key record. A code other than
// 0, 1 or 2, an empty text included, gives an empty string rather than null, so the result can go
// straight to dup().
const char* delete_rule(const std::string& code) {
    if (code == "0") return "SQL_CASCADE";
    if (code == "1") return "SQL_RESTRICT";
    if (code == "2") return "SQL_SET_NULL";
    return "";
}

// Frees what a key record points to but not the record itself, since the record may be an element
// of an array or a local variable, as in single_key().
void free_key_parts(yvContext* c, qzsdKey& k) {
    _SYVMMFR(c, k.table);
    _SYVMMFR(c, k.name);
    _SYVMMFR(c, k.rule);
    // The count alone is not enough to go by: copy_keys() sets it before it knows whether the
    // column array could be allocated, so the array pointer is tested as well.
    for (uint16_t i = 0; k.columns && i < k.column_count; ++i) _SYVMMFR(c, k.columns[i].name);
    _SYVMMFR(c, k.columns);
}

// Makes a deep copy, texts and column arrays included. The cache and the callers each own their
// keys this way, and either side can free its own without touching the other's.
qzsdKey* copy_keys(yvContext* c, const qzsdKey* keys, uint16_t n) {
    // At least one record is allocated even for zero keys, so that a null result means a failed
    // allocation and nothing else.
    qzsdKey* out = cleared<qzsdKey>(c, std::max<uint16_t>(n, 1));
    if (!out) return nullptr;
    for (uint16_t i = 0; i < n; ++i) {
        const qzsdKey& k = keys[i];
        qzsdKey& o = out[i];
        o.table = k.table ? dup(c, k.table) : nullptr;
        o.name = k.name ? dup(c, k.name) : nullptr;
        o.rule = k.rule ? dup(c, k.rule) : nullptr;
        o.column_count = k.column_count;
        // A key without columns gives a null array here, just as a failed allocation does. The
        // loop tests the pointer and copies no columns in either case.
        o.columns = cleared<qzsdKeyColumn>(c, k.column_count);
        for (uint16_t j = 0; o.columns && j < k.column_count; ++j) {
            o.columns[j].name = k.columns[j].name ? dup(c, k.columns[j].name) : nullptr;
            o.columns[j].position = k.columns[j].position;
        }
    }
    return out;
}

// Kept answers: the session's internal cache, classes 104 to 107.
bool cached(yvContext* c, qzsSession* s, uint32_t cls, const std::string& key, qzsdKey** out, uint16_t* count) {
    // The data of an entry is an array of keys and its value is the number of them. On a hit the
    // caller receives a copy to free with _QZSDFTKS. On a miss neither out nor count is touched,
    // so the caller has to set them itself.
    qzsCacheEntry* e = qzs::cache_find(s->internal, cls, key.c_str());
    if (!e) return false;
    *out = copy_keys(c, static_cast<qzsdKey*>(e->data), static_cast<uint16_t>(e->value));
    // Callers that expect a single key pass null for the count.
    if (count) *count = static_cast<uint16_t>(e->value);
    return true;
}

void keep(yvContext* c, qzsSession* s, uint32_t cls, const std::string& key, const qzsdKey* keys, uint16_t n) {
    // An entry that is already there wins: a second answer under the same class and key is
    // dropped, not replaced. A session without an internal cache keeps nothing.
    if (!s->internal || qzs::cache_find(s->internal, cls, key.c_str())) return;
    qzsdKey* copy = copy_keys(c, keys, n);
    if (!copy) return;
    // Once added, the copy belongs to the cache and is freed by free_catalog_entry(). If the cache
    // does not take it, it is still owned here and has to be freed at once.
    if (!qzs::cache_add(s, s->internal, &s->internal_list, cls, key.c_str(), n, copy)) {
        qzsdKey* p = copy;
        _QZSDFTKS(c, &p, n);
    }
}

// Appends one column to a key by growing its array by one element. The record must be zeroed
// before its first column is added, because the growth starts from the pointer and count already
// in it.
void add_column(yvContext* c, qzsdKey& k, const std::string& name, int32_t position) {
    auto* cols = static_cast<qzsdKeyColumn*>(_SYVMMRL(c, k.columns, (k.column_count + 1u) * sizeof(qzsdKeyColumn)));
    // When the array cannot grow, the old array and count stay in place, so the record can still
    // be read and freed.
    if (!cols) return;
    k.columns = cols;
    k.columns[k.column_count].name = dup(c, name);
    k.columns[k.column_count].position = position;
    // The count goes up after the new element is filled, so it covers no element with undefined
    // content.
    ++k.column_count;
}

// The text ends in an open where clause, and each user appends its own condition. The rows are
// read by position: 1 is the constraint name, 3 its table, 5 the referenced constraint and 6 the
// delete rule. A change to the column order must be carried through to those reads.
const char* const constraint_select =
    "select OWNER, CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME, R_OWNER, R_CONSTRAINT_NAME, DELETE_RULE, STATUS "
    "from ALL_CONSTRAINTS where \n";
// The binds are the constraint name first and the table second. In the rows, column 3 is the
// column name and column 4 its position in the key.
const char* const columns_select =
    "select OWNER, CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME, POSITION from ALL_CONS_COLUMNS where \n"
    "CONSTRAINT_NAME = :1 and TABLE_NAME = :2 \n";

// A key record of the native path, filled only when the dictionary has the key's columns: 1, or the column
// fetch's status with the record left empty.
int fill_key(yvContext* c, qzsSession* s, qzsdKey& k, const std::string& table, const std::string& constraint,
             const std::string& rule) {
    Rows rows;
    int rc = query(s, columns_select, {constraint, table}, rows);
    // Nothing has been written to the record yet, which is what leaves it empty when the columns
    // cannot be read or there are none.
    if (rc != 1) return rc;
    // The query has no order of its own, so the rows are sorted here. The positions arrive as
    // texts and are compared as numbers; compared as texts, 10 would come before 2. A NULL
    // position counts as 0 and goes first.
    std::sort(rows.begin(), rows.end(),
              [](auto& a, auto& b) { return std::atoi(val(a, 4).c_str()) < std::atoi(val(b, 4).c_str()); });
    k.table = dup(c, table);
    k.name = dup(c, constraint);
    k.rule = dup(c, rule);
    for (auto& r : rows) add_column(c, k, val(r, 3), std::atoi(val(r, 4).c_str()));
    return 1;
}

// Keys of one constraint type of a table on the native path (at most 40 of them).
int dictionary_keys(yvContext* c, qzsSession* s, const char* table, const char* type, uint16_t* count, qzsdKey** out) {
    Rows rows;
    int rc =
        query(s, std::string(constraint_select) + "TABLE_NAME = :1 and CONSTRAINT_TYPE = :2 \n", {table, type}, rows);
    if (rc != 1) return rc;
    uint16_t n = static_cast<uint16_t>(std::min<size_t>(rows.size(), 40));
    // There is at least one row here, because query() reports an empty result with its own status.
    // A null array therefore means a failed allocation.
    qzsdKey* keys = cleared<qzsdKey>(c, n);
    if (!keys) return 0;
    *out = keys;
    *count = n;
    int result = 1;
    for (uint16_t i = 0; i < n; ++i) {
        int r = fill_key(c, s, keys[i], table, val(rows[i], 1), val(rows[i], 6));
        // A key whose columns cannot be read does not stop the others. Its record stays zeroed,
        // the loop goes on, and the last status other than 1 is returned. The array and count are
        // already handed out by then, so the caller has keys to free even when the status is not
        // 1.
        if (r != 1) result = r;
    }
    return result;
}

}  // namespace

// --- raw rows ----------------------------------------------------------------------------------------------------

namespace {
// These macros each build one field descriptor from a column name, the offset of the field in its
// row struct, a type code and a length. The two text macros take the length from their user, while
// the number and date macros fix it at 22 and 16.
#define TP(n, t, f, l) \
    { n, offsetof(t, f), qzsTextP, nullptr, l, 0, 0 }
#define TA(n, t, f, l) \
    { n, offsetof(t, f), qzsTextArr, nullptr, l, 0, 0 }
#define SB(n, t, f) \
    { n, offsetof(t, f), qzsSb4, nullptr, 22, 0, 0 }
#define DT(n, t, f) \
    { n, offsetof(t, f), qzsDateP, nullptr, 16, 0, 0 }
// The number of entries in each of these field tables is repeated in raw_desc, so a field added or
// removed here needs the count changed there as well.
const qzsFieldD object_fields[] = {
    TP("OWNER", qzsdObjectRow, owner, 31),         TP("OBJECT_NAME", qzsdObjectRow, object_name, 31),
    SB("OBJECT_ID", qzsdObjectRow, object_id),     TA("OBJECT_TYPE", qzsdObjectRow, object_type, 13),
    DT("CREATED", qzsdObjectRow, created),         DT("LAST_DDL_TIME", qzsdObjectRow, last_ddl_time),
    TP("TIMESTAMP", qzsdObjectRow, timestamp, 76), TA("STATUS", qzsdObjectRow, status, 8)};
const qzsFieldD source_fields[] = {TP("OWNER", qzsdSourceRow, owner, 31), TP("NAME", qzsdSourceRow, name, 31),
                                   TA("TYPE", qzsdSourceRow, type, 13), SB("LINE", qzsdSourceRow, line),
                                   TP("TEXT", qzsdSourceRow, text, 2001)};
const qzsFieldD trigger_fields[] = {TP("OWNER", qzsdTriggerRow, owner, 31),
                                    TP("TRIGGER_NAME", qzsdTriggerRow, trigger_name, 31),
                                    TA("TRIGGER_TYPE", qzsdTriggerRow, trigger_type, 17),
                                    TP("TRIGGERING_EVENT", qzsdTriggerRow, triggering_event, 27),
                                    TP("TABLE_OWNER", qzsdTriggerRow, table_owner, 31),
                                    TP("TABLE_NAME", qzsdTriggerRow, table_name, 31),
                                    TP("REFERENCING_NAMES", qzsdTriggerRow, referencing_names, 88),
                                    TP("WHEN_CLAUSE", qzsdTriggerRow, when_clause, 2001),
                                    TA("STATUS", qzsdTriggerRow, status, 9),
                                    TP("DESCRIPTION", qzsdTriggerRow, description, 2001)};
const qzsFieldD trigcol_fields[] = {
    TP("TRIGGER_OWNER", qzsdTriggerColRow, trigger_owner, 31), TP("TRIGGER_NAME", qzsdTriggerColRow, trigger_name, 31),
    TP("TABLE_OWNER", qzsdTriggerColRow, table_owner, 31),     TP("TABLE_NAME", qzsdTriggerColRow, table_name, 31),
    TP("COLUMN_NAME", qzsdTriggerColRow, column_name, 31),     TA("COLUMN_LIST", qzsdTriggerColRow, column_list, 4),
    TP("COLUMN_USAGE", qzsdTriggerColRow, column_usage, 18)};
// Indexed by kind - 10: kind 10 reads ALL_OBJECTS, 11 ALL_SOURCE, 12 ALL_TRIGGERS and 13
// ALL_TRIGGER_COLS. The order of the entries is thus part of the interface, and the range tests on
// kind must follow if one is added.
const qzsStrcD raw_desc[] = {
    {"ALL_OBJECTS", 8, sizeof(qzsdObjectRow), object_fields},
    {"ALL_SOURCE", 5, sizeof(qzsdSourceRow), source_fields},
    {"ALL_TRIGGERS", 10, sizeof(qzsdTriggerRow), trigger_fields},
    {"ALL_TRIGGER_COLS", 7, sizeof(qzsdTriggerColRow), trigcol_fields},
};
}  // namespace

// Fetches rows of one dictionary view as an array of structs. The descriptor chosen by kind
// supplies both the view's name and the layout that db_fetch_all() fills. The session needs a
// database here, but its path is not tested.
OBJSTORE_API int _QZSDGCAT(yvContext* context, qzsSession* s, int kind, qzsObjArray** rows, const qzsQDesc* query) {
    if (kind < 10 || kind > 13 || !rows) return 0;
    if (!s || !s->db) return 0;
    // Stands in for a null query, so that the fetch is given a query description in either case.
    static const qzsQDesc none = {0, 0, nullptr};
    int rc = qzs::db_fetch_all(s, raw_desc[kind - 10].sdnameP, rows, &raw_desc[kind - 10], query ? query : &none);
    if (rc != 1) {
        *rows = nullptr;
        // The session's error record tells what the client last said, whatever the fetch answered.
        qzs::set_error(s, qzsClientFailed, s->err_sub, s->db->conn->error_text().c_str());
    }
    return rc;
}

// Frees an array loaded by _QZSDGCAT. The kind must be the one it was loaded with, because the
// descriptor tells _QZSMAF how the rows are laid out. A bad kind answers 0, a missing array
// qzsNullHandle.
OBJSTORE_API int _QZSDFCAT(yvContext* context, qzsSession* s, int kind, qzsObjArray** rows) {
    if (kind < 10 || kind > 13) return 0;
    if (!rows || !*rows) return qzsNullHandle;
    return _QZSMAF(context, s, *rows, &raw_desc[kind - 10]);
}

// --- tables and columns -------------------------------------------------------------------------------------------

OBJSTORE_API int _QZSDGTNS(yvContext* c, qzsSession* s, qzsdTableList** out, const char* qualifier, const char* owner,
                           const char* table) {
    if (!is_db(s) || !out) return 0;
    // Both paths bring their rows into one order, which is name, owner, qualifier, type, remarks.
    // The code that fills the list can then ignore where they came from.
    Rows rows;
    int rc;
    if (native(s)) {
        std::string sql = "select OWNER, TABLE_NAME, TABLE_TYPE, COMMENTS from ALL_TAB_COMMENTS ";
        std::vector<std::string> binds;
        // The owner is pushed before the table to match the placeholders of the clauses below.
        // With a table alone, the table becomes :1; with neither, the query has no where clause
        // and no binds.
        if (owner) binds.push_back(owner);
        if (table) binds.push_back(table);
        if (owner && table)
            sql += "where \nOWNER = :1 and TABLE_NAME = :2 \n";
        else if (owner)
            sql += "where \nOWNER = :1 \n";
        else if (table)
            sql += "where \nTABLE_NAME = :1 \n";
        rc = query(s, sql, binds, rows);
        if (rc != 1) return rc;
        // The dictionary gives owner, name, type and comments. The new row is built in full before
        // it replaces the old one, so the reads on the right still see the old columns. The
        // dictionary has no qualifier, hence the empty text.
        for (auto& r : rows) r = {r[1], r[0], std::string(), r[2], r[3]};
    } else {
        // A null pointer has to reach the driver as a missing filter, not as an empty text.
        auto opt = [](const char* t) { return t ? std::optional<std::string>(t) : std::nullopt; };
        rc = odbc(s, dbclient::Catalog::tables, {opt(qualifier), opt(owner), opt(table), std::string("TABLE,VIEW")},
                  rows);
        // On this path every status but 1 is folded into 0, a missing catalog function included.
        // No matching table is still a success here and gives a list with a count of zero, whereas
        // the native path answers qzsNotFound.
        if (rc != 1) {
            *out = nullptr;
            return 0;
        }
        // The driver's order is qualifier, owner, name, type, remarks.
        for (auto& r : rows)
            r = {odbc_text(r, 2), odbc_text(r, 1), odbc_text(r, 0), odbc_text(r, 3),
                 odbc_text(r, 4, odbc_remarks_room)};
    }
    auto* list = cleared<qzsdTableList>(c, 1);
    *out = list;
    if (!list) return 0;
    list->tables = cleared<qzsdTable>(c, rows.size());
    // The list has been handed out already, so after this failure the caller can still release it
    // with _QZSDFTNS.
    if (!list->tables && !rows.empty()) return 0;
    for (auto& r : rows) {
        qzsdTable& t = list->tables[list->count++];
        t.name = dup(c, val(r, 0));
        t.owner = dup(c, val(r, 1));
        t.qualifier = dup(c, val(r, 2));
        t.type = dup(c, val(r, 3));
        t.remarks = dup(c, val(r, 4));
    }
    return 1;
}

// Releases a list from _QZSDGTNS, a partly filled one included. The caller's pointer is set to
// null, so a second call finds nothing to free, and the answer is 1 even when there was no list.
OBJSTORE_API int _QZSDFTNS(yvContext* c, qzsdTableList** list) {
    if (list && *list) {
        for (uint16_t i = 0; (*list)->tables && i < (*list)->count; ++i) {
            qzsdTable& t = (*list)->tables[i];
            for (char* p : {t.name, t.owner, t.qualifier, t.type, t.remarks}) _SYVMMFR(c, p);
        }
        _SYVMMFR(c, (*list)->tables);
        _SYVMMFR(c, *list);
    }
    if (list) *list = nullptr;
    return 1;
}

OBJSTORE_API int _QZSDGTCS(yvContext* c, qzsSession* s, const char* table, qzsdColumnList** out) {
    if (!is_db(s) || !out || !table) return 0;
    Rows rows;  // owner, column, type, length, precision, scale, nullable Y/N, remarks
    if (native(s)) {
        // The left join keeps columns that have no comment; their remarks come out empty. The
        // table name is the one filter, and the rows are ordered by owner and then by column id,
        // which gives the list its column order.
        int rc = query(s,
                       "select ALL_TAB_COLUMNS.OWNER, ALL_TAB_COLUMNS.COLUMN_NAME, ALL_TAB_COLUMNS.DATA_TYPE, "
                       "ALL_TAB_COLUMNS.DATA_LENGTH, ALL_TAB_COLUMNS.DATA_PRECISION, ALL_TAB_COLUMNS.DATA_SCALE, "
                       "ALL_TAB_COLUMNS.NULLABLE, ALL_COL_COMMENTS.COMMENTS from ALL_TAB_COLUMNS left join "
                       "ALL_COL_COMMENTS on ALL_TAB_COLUMNS.OWNER = ALL_COL_COMMENTS.OWNER and "
                       "ALL_TAB_COLUMNS.TABLE_NAME = ALL_COL_COMMENTS.TABLE_NAME and "
                       "ALL_TAB_COLUMNS.COLUMN_NAME = ALL_COL_COMMENTS.COLUMN_NAME where "
                       "ALL_TAB_COLUMNS.TABLE_NAME = :1 order by ALL_TAB_COLUMNS.OWNER, ALL_TAB_COLUMNS.COLUMN_ID\n",
                       {table}, rows);
        if (rc != 1) return rc;
    } else {
        int rc =
            odbc(s, dbclient::Catalog::columns, {std::nullopt, std::nullopt, std::string(table), std::nullopt}, rows);
        if (rc != 1) {
            *out = nullptr;
            return 0;
        }
        // Brings the driver's columns into the order of the dictionary query. Length comes from
        // column 7 and precision from column 6, so those two swap places. A nullable value of 1
        // becomes Y and any other N. The table name as the driver spells it is added as a ninth
        // text.
        for (auto& r : rows)
            r = {odbc_text(r, 1),
                 odbc_text(r, 3),
                 odbc_text(r, 5),
                 val(r, 7),
                 val(r, 6),
                 val(r, 8),
                 std::string(val(r, 10) == "1" ? "Y" : "N"),
                 odbc_text(r, 11, odbc_remarks_room),
                 odbc_text(r, 2)};
    }
    auto* list = cleared<qzsdColumnList>(c, 1);
    *out = list;
    if (!list) return 0;
    // Table and owner come from the first row, so with no rows, which the driver path allows, both
    // stay null in the list.
    if (!rows.empty()) {
        list->table = dup(c, native(s) ? std::string(table) : val(rows[0], 8));
        list->owner = dup(c, val(rows[0], 0));
    }
    list->columns = cleared<qzsdColumn>(c, rows.size());
    if (!list->columns && !rows.empty()) return 0;
    for (auto& r : rows) {
        qzsdColumn& col = list->columns[list->count++];
        col.name = dup(c, val(r, 1));
        col.type_name = dup(c, val(r, 2));
        // The numbers arrive as texts. A NULL length, precision or scale reads as an empty text
        // and becomes 0.
        col.length = static_cast<uint16_t>(std::atol(val(r, 3).c_str()));
        col.precision = static_cast<uint16_t>(std::atol(val(r, 4).c_str()));
        col.scale = static_cast<uint8_t>(std::atol(val(r, 5).c_str()));
        // Anything but N counts as nullable, a missing value included.
        col.nullable = val(r, 6) == "N" ? 'N' : 'Y';
        col.remarks = dup(c, val(r, 7));
    }
    return 1;
}

// Releases a list from _QZSDGTCS with the same tolerance as _QZSDFTNS: a null list is accepted,
// and the array pointer is tested before the columns are walked.
OBJSTORE_API int _QZSDFTCS(yvContext* c, qzsdColumnList** list) {
    if (list && *list) {
        for (uint16_t i = 0; (*list)->columns && i < (*list)->count; ++i) {
            qzsdColumn& col = (*list)->columns[i];
            for (char* p : {col.name, col.type_name, col.remarks}) _SYVMMFR(c, p);
        }
        _SYVMMFR(c, (*list)->table);
        _SYVMMFR(c, (*list)->owner);
        _SYVMMFR(c, (*list)->columns);
        _SYVMMFR(c, *list);
    }
    if (list) *list = nullptr;
    return 1;
}

// --- keys ---------------------------------------------------------------------------------------------------------

OBJSTORE_API int _QZSDFTKS(yvContext* c, qzsdKey** keys, uint16_t count) {
    // The array does not carry its own length, so count must be the number returned with it.
    // keep() and odbc_foreign() also use this function to drop arrays they could not hand on.
    if (keys && *keys) {
        for (uint16_t i = 0; i < count; ++i) free_key_parts(c, (*keys)[i]);
        _SYVMMFR(c, *keys);
    }
    if (keys) *keys = nullptr;
    return 1;
}

// The one key of a constraint type: 1 with the key, 1 with none when the table has several, else the status.
static int single_key(yvContext* c, qzsSession* s, const char* table, const char* type, qzsdKey** out) {
    Rows rows;
    int rc =
        query(s, std::string(constraint_select) + "TABLE_NAME = :1 and CONSTRAINT_TYPE = :2 \n", {table, type}, rows);
    if (rc != 1) return rc;
    // The output is not written here. Callers must set it to null beforehand, because that null is
    // how they learn there is no single answer.
    if (rows.size() != 1) return 1;  // several: no single answer
    // The key is built in a local record first, so the output is set only when the key is
    // complete.
    qzsdKey found{};
    rc = fill_key(c, s, found, table, val(rows[0], 1), val(rows[0], 6));
    if (rc != 1) return rc;
    // The plain struct copy below hands the texts and the column array over to the new record. The
    // local one must not be freed after that, only when this allocation fails.
    qzsdKey* k = cleared<qzsdKey>(c, 1);
    if (!k) {
        free_key_parts(c, found);
        return 0;
    }
    *k = found;
    *out = k;
    return 1;
}

OBJSTORE_API int _QZSDGTPK(yvContext* c, qzsSession* s, const char* table, qzsdKey** out) {
    if (!is_db(s) || !out || !table) return 0;
    // Primary keys are kept under class 104 by table name. The null stands for the count, as there
    // is a single key.
    if (cached(c, s, 104, table, out, nullptr)) return 1;
    AutoCommitDuring around(s);
    *out = nullptr;
    int rc;
    if (native(s)) {
        rc = single_key(c, s, table, "P", out);
    } else {
        Rows rows;
        rc = odbc(s, dbclient::Catalog::primary_keys, {std::nullopt, std::nullopt, std::string(table)}, rows);
        if (rc != 1) return rc;
        // The driver answers 1 even without rows, so the empty case is turned into the same status
        // the native path gives.
        if (rows.empty()) return qzsNotFound;
        qzsdKey* k = cleared<qzsdKey>(c, 1);
        if (!k) return 0;
        *out = k;
        // In the driver's rows column 2 is the table, 3 the column name, 4 its position in the key
        // and 5 the name of the key. The table and key name are taken from the first row.
        k->table = dup(c, odbc_text(rows[0], 2));
        k->name = dup(c, odbc_text(rows[0], 5));
        k->rule = dup(c, "");
        for (auto& r : rows) add_column(c, *k, odbc_text(r, 3), std::atoi(val(r, 4).c_str()));
    }
    // A status of 1 may come with no key when the native path found several, and there is nothing
    // to keep then.
    if (rc == 1 && *out) keep(c, s, 104, table, *out, 1);
    return rc;
}

// Works on the native path only and asks the dictionary each time, as unique keys are not kept in
// the cache.
OBJSTORE_API int _QZSDGTUK(yvContext* c, qzsSession* s, const char* table, qzsdKey** out) {
    if (!is_db(s) || !out || !table || !native(s)) return 0;
    *out = nullptr;
    return single_key(c, s, table, "U", out);
}

// Foreign keys from the driver, grouped into keys by the column `group` (a change starts a new key).
static int odbc_foreign(yvContext* c, qzsSession* s, std::vector<std::optional<std::string>> args, size_t group,
                        uint16_t* count, qzsdKey** out) {
    Rows rows;
    int rc = odbc(s, dbclient::Catalog::foreign_keys, std::move(args), rows);
    if (rc != 1) return rc;
    qzsdKey* keys = nullptr;
    uint16_t n = 0;
    std::string last;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& r = rows[i];
        // two keys to (or from) one table that come one after the other make one record
        if (i == 0 || odbc_text(r, group) != last) {
            // The array may move when it grows, so keys are reached by index and no pointer to one
            // is held across rounds.
            auto* grown = static_cast<qzsdKey*>(_SYVMMRL(c, keys, (n + 1u) * sizeof(qzsdKey)));
            if (!grown) {
                // The count still covers the finished records alone, so this frees them and leaves
                // out the element that could not be added.
                _QZSDFTKS(c, &keys, n);
                *count = 0;
                *out = nullptr;
                return 0;
            }
            keys = grown;
            // The grown element has undefined content, and add_column() needs a null array and a
            // zero count to start from.
            std::memset(&keys[n], 0, sizeof(qzsdKey));
            keys[n].table = dup(c, odbc_text(r, 6));
            keys[n].name = dup(c, odbc_text(r, 11));
            keys[n].rule = dup(c, delete_rule(val(r, 10)));
            ++n;
            last = odbc_text(r, group);
        }
        // The row belongs to the key started last. Rows whose group column reads A, A, B give two
        // keys, the first with two columns and the second with one.
        add_column(c, keys[n - 1], odbc_text(r, 7), std::atoi(val(r, 8).c_str()));
    }
    *count = n;
    *out = keys;
    return n ? 1 : qzsNotFound;
}

OBJSTORE_API int _QZSDGTFK(yvContext* c, qzsSession* s, const char* table, uint16_t* count, qzsdKey** out) {
    if (!is_db(s) || !out || !count || !table) return 0;
    // Foreign keys are kept under class 105 by table name, and the count comes back from the cache
    // with them.
    if (cached(c, s, 105, table, out, count)) return 1;
    AutoCommitDuring around(s);
    *count = 0;
    *out = nullptr;
    // The first three filters describe the referenced table and the last three the table that
    // holds the keys. Naming the table in the last place asks for the keys it holds. The rows are
    // then grouped by column 2, the referenced table.
    int rc = native(s)
                 ? dictionary_keys(c, s, table, "R", count, out)
                 : odbc_foreign(
                       c, s, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::string(table)},
                       2, count, out);
    // An array in which some key could not be filled comes with another status and is not kept, so
    // the next call asks the database again.
    if (rc == 1) keep(c, s, 105, table, *out, *count);
    return rc;
}

OBJSTORE_API int _QZSDGTCK(yvContext* c, qzsSession* s, const char* table, uint16_t* count, qzsdKey** out) {
    // Check constraints are read from the dictionary alone; on the driver path the answer is 0.
    // They are not kept in the cache.
    if (!is_db(s) || !out || !count || !table || !native(s)) return 0;
    *count = 0;
    *out = nullptr;
    return dictionary_keys(c, s, table, "C", count, out);
}

OBJSTORE_API int _QZSDGRPK(yvContext* c, qzsSession* s, const qzsdKey* fk, qzsdKey** out) {
    if (!is_db(s) || !out || !fk || !fk->table) return 0;
    // The cache key is the table name followed directly by the key's name, or the table name alone
    // for an unnamed key. _QZSDGRFK stores entries of class 106 under the same form, so both
    // places must build it alike.
    std::string key = std::string(fk->table) + (fk->name ? fk->name : "");
    if (cached(c, s, 106, key, out, nullptr)) return 1;
    AutoCommitDuring around(s);
    *out = nullptr;
    int rc;
    if (native(s)) {
        Rows rows;
        rc = query(s, std::string(constraint_select) + "CONSTRAINT_NAME = :1 and TABLE_NAME = :2 \n",
                   {fk->name ? fk->name : "", fk->table}, rows);
        if (rc != 1) return rc;
        // Without exactly one matching constraint there is no single answer: the status is 1 and
        // the output stays null.
        if (rows.size() != 1) return 1;
        Rows cols;
        // The referenced constraint is looked up by name alone, because its table is not known
        // yet. The table name is taken from the rows this query returns.
        rc = query(s,
                   "select OWNER, CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME, POSITION from ALL_CONS_COLUMNS where \n"
                   "CONSTRAINT_NAME = :1 \n",
                   {val(rows[0], 5)}, cols);
        if (rc != 1) return rc;
        qzsdKey* k = cleared<qzsdKey>(c, 1);
        if (!k) return 0;
        *out = k;
        k->table = dup(c, val(cols[0], 2));
        k->name = dup(c, val(cols[0], 1));
        k->rule = dup(c, "");
        for (auto& r : cols) add_column(c, *k, val(r, 3), std::atoi(val(r, 4).c_str()));
    } else {
        Rows rows;
        rc = odbc(s, dbclient::Catalog::foreign_keys,
                  {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::string(fk->table)}, rows);
        if (rc != 1) return rc;
        qzsdKey* k = nullptr;
        uint16_t matched = 0;
        for (auto& r : rows) {
            bool belongs;
            if (fk->name && *fk->name) {
                // Rows are told apart by the name of the foreign key in column 11, so all columns
                // of a named key are collected wherever its rows stand.
                belongs = odbc_text(r, 11) == fk->name;
            } else {
                // An unnamed key: the k-th row taken names the k-th of its columns as the referenced column.
                belongs = matched < fk->column_count && fk->columns[matched].name &&
                          odbc_text(r, 3) == fk->columns[matched].name;
            }
            if (!belongs) continue;
            // Counts the rows taken, which moves an unnamed key on to its next column. With key
            // columns A and B, the first row that names A is taken, and after it the first one
            // that names B.
            ++matched;
            // The record is made at the first matching row. Without a match the output stays null
            // and the answer becomes qzsNotFound.
            if (!k) {
                k = cleared<qzsdKey>(c, 1);
                if (!k) return 0;
                *out = k;
                // Here the referenced side of the row is used: column 2 is its table, 3 its column
                // and 12 the name of its key.
                k->table = dup(c, odbc_text(r, 2));
                k->name = dup(c, odbc_text(r, 12));
                k->rule = dup(c, "");
            }
            add_column(c, *k, odbc_text(r, 3), std::atoi(val(r, 8).c_str()));
        }
        rc = k ? 1 : qzsNotFound;
    }
    // The referenced key is also stored as the primary key of its own table, so a later _QZSDGTPK
    // for that table can answer from the cache. An entry already kept there is left alone.
    if (rc == 1 && *out) {
        keep(c, s, 106, key, *out, 1);
        keep(c, s, 104, (*out)->table ? (*out)->table : "", *out, 1);
    }
    return rc;
}

OBJSTORE_API int _QZSDGRFK(yvContext* c, qzsSession* s, const qzsdKey* pk, uint16_t* count, qzsdKey** out) {
    if (!is_db(s) || !out || !count || !pk || !pk->table) return 0;
    std::string key = std::string(pk->table) + (pk->name ? pk->name : "");
    // Keys that refer to a given primary key are kept under class 107, by the table name followed
    // by the key's name.
    if (cached(c, s, 107, key, out, count)) return 1;
    AutoCommitDuring around(s);
    int rc;
    if (native(s)) {
        *count = 0;
        Rows rows;
        // The referring constraints are found by the name of the key they refer to, so the table
        // of the primary key plays no part in this query.
        rc = query(s, std::string(constraint_select) + "R_CONSTRAINT_NAME = :1 \n", {pk->name ? pk->name : ""}, rows);
        if (rc != 1) return rc;
        uint16_t n = static_cast<uint16_t>(std::min<size_t>(rows.size(), UINT16_MAX));
        qzsdKey* keys = cleared<qzsdKey>(c, n);
        if (!keys) return 0;
        *out = keys;
        *count = n;
        for (uint16_t i = 0; i < n; ++i) {
            // The table differs from row to row here, so it is taken from the row and not from the
            // caller's key.
            int r = fill_key(c, s, keys[i], val(rows[i], 3), val(rows[i], 1), val(rows[i], 6));
            if (r == 1)
                keep(c, s, 106, val(rows[i], 3) + val(rows[i], 1), pk, 1);
            else
                rc = r;
        }
    } else {
        *out = nullptr;
        // The table now stands in the third filter, the referenced side, which asks for the keys
        // that point to it. They are grouped by column 6, the table that holds each key.
        rc = odbc_foreign(
            c, s, {std::nullopt, std::nullopt, std::string(pk->table), std::nullopt, std::nullopt, std::nullopt}, 6,
            count, out);
        // The same entries for _QZSDGRPK as on the native path, built from the names the driver
        // gave.
        if (rc == 1)
            for (uint16_t i = 0; i < *count; ++i)
                keep(c, s, 106,
                     std::string((*out)[i].table ? (*out)[i].table : "") + ((*out)[i].name ? (*out)[i].name : ""), pk,
                     1);
    }
    if (rc == 1) keep(c, s, 107, key, *out, *count);
    return rc;
}

// --- procedures -------------------------------------------------------------------------------------------------

OBJSTORE_API int _QZSDGPRS(yvContext* c, qzsSession* s, const char*, const char* owner, const char* name,
                           uint32_t* count, qzsdProc** out) {
    if (!is_db(s) || !native(s) || !count || !out) return 0;
    std::string sql =
        "select OWNER, OBJECT_NAME, OBJECT_TYPE from ALL_OBJECTS where (OBJECT_TYPE = 'PROCEDURE' or "
        "OBJECT_TYPE = 'FUNCTION')";
    std::vector<std::string> binds;
    if (owner) {
        // The placeholder number is the size of the list after the push. A name given without an
        // owner becomes :1, and with an owner it becomes :2.
        binds.push_back(owner);
        sql += " and OWNER = :" + std::to_string(binds.size());
    }
    if (name) {
        binds.push_back(name);
        sql += " and OBJECT_NAME = :" + std::to_string(binds.size());
    }
    Rows rows;
    int rc = query(s, sql + "\n", binds, rows);
    if (rc != 1) return rc;
    // query() answers 1 only with rows, so a null array means a failed allocation.
    qzsdProc* procs = cleared<qzsdProc>(c, rows.size());
    if (!procs) {
        *count = 0;
        *out = nullptr;
        return 0;
    }
    *out = procs;
    *count = static_cast<uint32_t>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Owner, name and type come from the dictionary. The first and the last field have no
        // source there and get empty texts of their own, which _QZSDFPRS frees like the others.
        procs[i] = {dup(c, ""), dup(c, val(rows[i], 0)), dup(c, val(rows[i], 1)), dup(c, val(rows[i], 2)), dup(c, "")};
    }
    return 1;
}

// Needs the count returned with the array. A missing array or a count of zero answers 0 and leaves
// the pointer as it was; otherwise the pointer is set to null.
OBJSTORE_API int _QZSDFPRS(yvContext* c, qzsdProc** procs, uint32_t count) {
    if (!procs || !*procs || count == 0) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        qzsdProc& p = (*procs)[i];
        for (char* t : {p.qualifier, p.owner, p.name, p.type, p.remarks}) _SYVMMFR(c, t);
    }
    _SYVMMFR(c, *procs);
    *procs = nullptr;
    return 1;
}

namespace {
// Gives the codes used in server_types for the type names of an argument. The comparison is exact
// and in lower case, so any other spelling or type gives 0.
uint16_t type_code_of(const std::string& t) {
    if (t == "char") return 13;
    if (t == "float") return 17;
    if (t == "long raw") return 19;
    if (t == "long") return 20;
    if (t == "number") return 21;
    if (t == "date") return 25;
    if (t == "raw") return 27;
    if (t == "varchar2") return 28;
    return 0;
}

// One argument declaration "name [mode words] type [:= default]".
void parse_arg(yvContext* c, std::string decl, qzsdArg& a) {
    // The declaration starts at its first letter.
    size_t letter = 0;
    auto is_letter = [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); };
    while (letter < decl.size() && !is_letter(decl[letter])) ++letter;
    // At most 255 bytes from the first letter on are looked at.
    decl = decl.substr(letter, 255);
    // Everything from the first colon on is dropped, which removes a default such as := 0.
    auto colon = decl.find(':');
    if (colon != std::string::npos) decl.erase(colon);
    size_t b = decl.find_first_not_of(" \t\r\n");
    size_t e = decl.find_last_not_of(" \t\r\n");
    decl = b == std::string::npos ? std::string() : decl.substr(b, e - b + 1);
    std::string name = decl, mode, type;
    size_t first = decl.find_first_of(" \t\r\n");
    // The first word is the name, the last the type, and what lies between them the mode. From
    // "p_id in out number := 0" come the name p_id, the mode "in out" and the type number. A
    // declaration of one word has a name only, with empty mode and type.
    if (first != std::string::npos) {
        name = decl.substr(0, first);
        size_t last = decl.find_last_of(" \t\r\n");
        type = decl.substr(last + 1);
        // The one type of two words needs its own step, because the last word alone would give
        // raw. In "p in long raw" the word long starts at 5, so the end of the mode moves back to
        // 4 and the mode is "in". The test against the first blank keeps a name that contains long
        // from being taken for the type.
        if (type == "raw") {
            size_t lp = decl.rfind("long");
            if (lp != std::string::npos && lp > first) {
                type = "long raw";
                last = lp - 1;
            }
        }
        // With two words the first and the last blank are the same one, so there is no mode
        // between them and it stays empty.
        if (last > first) {
            mode = decl.substr(first + 1, last - first - 1);
            size_t mb = mode.find_first_not_of(" \t\r\n"), me = mode.find_last_not_of(" \t\r\n");
            mode = mb == std::string::npos ? std::string() : mode.substr(mb, me - mb + 1);
        }
    }
    a.name = dup(c, name);
    a.mode = dup(c, mode);
    a.type_text = dup(c, type);
    a.type_code = type_code_of(type);
}
}  // namespace

OBJSTORE_API int _QZSDGPCS(yvContext* c, qzsSession* s, const char*, const char* owner, const char* name,
                           qzsdArgList** out) {
    if (!is_db(s) || !native(s) || !name || !out) return 0;
    std::string sql = "select OWNER, NAME, TYPE, LINE, TEXT from ALL_SOURCE where \n";
    std::vector<std::string> binds;
    if (owner) {
        // The order by line is needed because the texts of the lines are joined below.
        sql += "OWNER = :1 and NAME = :2 order by LINE\n";
        binds = {owner, name};
    } else {
        sql += "NAME = :1 order by LINE\n";
        binds = {name};
    }
    Rows rows;
    int rc = query(s, sql, binds, rows);
    if (rc != 1) {
        *out = nullptr;
        return rc;
    }
    auto* list = cleared<qzsdArgList>(c, 1);
    *out = list;
    if (!list) return 0;
    list->qualifier = dup(c, "");
    list->owner = dup(c, val(rows[0], 0));
    list->name = dup(c, val(rows[0], 1));
    std::string text = val(rows[0], 4);
    // Further lines are joined only when the first one opens a parenthesis. Joining ends at the
    // line that brings the closing one, or once 2055 bytes are reached.
    if (text.find('(') != std::string::npos)
        for (size_t i = 1; i < rows.size() && text.find(')') == std::string::npos && text.size() < 2055; ++i)
            text += val(rows[i], 4);
    size_t open = text.find('(');
    // Source without a parameter list is a success: the caller gets the owner and name with no
    // arguments.
    if (open == std::string::npos) return 1;
    size_t close = text.find(')', open);
    // When no closing parenthesis was found, all of the text after the opening one is taken.
    std::string inside = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    std::vector<std::string> decls;
    size_t start = 0;
    // Splits at each comma, so two commas give three declarations. There is at least one entry
    // even for an empty text, which is why a null array below can only mean a failed allocation.
    for (;;) {
        size_t comma = inside.find(',', start);
        decls.push_back(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    list->arguments = cleared<qzsdArg>(c, decls.size());
    if (!list->arguments) return 0;
    for (auto& d : decls) parse_arg(c, d, list->arguments[list->count++]);
    return 1;
}

// Frees the list with its arguments and texts. The caller's own pointer is left as it was and must
// not be used afterwards. A missing list answers 0.
OBJSTORE_API int _QZSDFPCS(yvContext* c, qzsdArgList** list) {
    if (!list || !*list) return 0;
    qzsdArgList* l = *list;
    for (uint16_t i = 0; l->arguments && i < l->count; ++i)
        for (char* t : {l->arguments[i].name, l->arguments[i].mode, l->arguments[i].type_text}) _SYVMMFR(c, t);
    for (char* t : {l->qualifier, l->owner, l->name}) _SYVMMFR(c, t);
    _SYVMMFR(c, l->arguments);
    _SYVMMFR(c, l);
    return 1;
}

// --- server texts and types ---------------------------------------------------------------------------------------

OBJSTORE_API int _QZSDINFO(yvContext*, qzsSession* s, int item, char* buffer, uint16_t, uint16_t* length) {
    if (!is_db(s) || !buffer) return 0;
    auto& conn = *s->db->conn;
    std::string text;
    if (!native(s)) {
        dbclient::InfoItem which;
        switch (item) {
            case 1:
                which = dbclient::InfoItem::user_name;
                break;
            case 2:
                which = dbclient::InfoItem::database_name;
                break;
            case 4:
                which = dbclient::InfoItem::dbms_name;
                break;
            case 8:
                which = dbclient::InfoItem::dbms_version;
                break;
            default:
                // An unknown item answers 0 on the driver path, while the native path below
                // answers 1. The buffer is left untouched in both cases.
                return 0;
        }
        int rc = conn.driver_info(which, text);
        if (rc != 0) return rc == dbclient::error::not_supported ? qzsNotSupported : 0;
    } else {
        std::string banner;
        uint32_t version = 0;
        switch (item) {
            case 1:
                text = conn.user();
                break;
            case 2: {
                Rows rows;
                if (query(s, "select GLOBAL_NAME from GLOBAL_NAME\n", {}, rows) != 1) return 1;
                text = val(rows[0], 0);
                // The part after the first dot is cut off, so SALES.WORLD gives SALES.
                if (auto dot = text.find('.'); dot != std::string::npos) text.erase(dot);
                break;
            }
            case 4:
                conn.server_version(banner, version);
                // Takes the first word of the banner, or the whole banner when it has no blank.
                text = banner.substr(0, banner.find(' '));
                break;
            case 8: {
                // Builds a version text from the first dotted number in the banner. For "Server
                // Release 7.3.4 - Production" the part before the dash is kept, and the word after
                // the last blank ahead of the dot starts at 7. Major 7 is padded to 07 and minor 3
                // to 0003, which gives "07.00.0003 VESMIT 7.3.4" with the blank before the dash
                // still at its end. A banner without a dot is used whole.
                conn.server_version(banner, version);
                size_t dot = banner.find('.');
                if (dot == std::string::npos) {
                    text = banner;
                    break;
                }
                size_t dash = banner.find('-', dot);
                std::string t = dash == std::string::npos ? banner : banner.substr(0, dash);
                size_t blank = t.rfind(' ', dot);
                std::string word = t.substr(blank == std::string::npos ? 0 : blank + 1);
                std::string major = word.substr(0, word.find('.'));
                size_t d1 = word.find('.');
                size_t d2 = word.find('.', d1 + 1);
                std::string minor = word.substr(d1 + 1, d2 == std::string::npos ? std::string::npos : d2 - d1 - 1);
                while (major.size() < 2) major = "0" + major;
                while (minor.size() < 4) minor = "0" + minor;
                text = major + ".00." + minor + " VESMIT " + word;
                break;
            }
            default:
                return 1;
        }
    }
    // Longer texts are cut to 127 bytes, and the length reported is that of the cut text.
    std::snprintf(buffer, 128, "%s", text.c_str());
    if (length) *length = static_cast<uint16_t>(std::strlen(buffer));
    return 1;
}

namespace {
struct ServerType {
    int code;
    const char* name;
    int16_t data_type;
    int32_t precision;
    // Used both as the literal prefix and as the literal suffix.
    const char* quote;
    const char* params;
    uint16_t case_sensitive, searchable;
};
const ServerType server_types[] = {
    {13, "CHAR", 1, 255, "'", "MAX LENGTH", 1, 3},
    {17, "FLOAT", 6, 15, "", "", 0, 3},
    {19, "LONG RAW", -4, -1, "'", "", 0, 0},
    {20, "LONG", -1, -1, "'", "", 1, 0},
    {21, "NUMBER", 2, 38, "", "PRECISION,SCALE", 0, 3},
    {25, "DATE", 11, 19, "'", "", 0, 3},
    {27, "RAW", -3, 255, "'", "MAX LENGTH", 0, 3},
    {28, "VARCHAR2", 12, 2000, "'", "MAX LENGTH", 1, 3},
};
// Maps the codes 10 to 28 to the driver's type numbers, with code - 10 as the index. Code 13 is at
// index 3 and gives 1, the same number server_types has for it. one_type() reads the table in both
// directions, so its order and length must not change.
const int16_t odbc_types[] = {-5, -2, -7, 1, 9, 3, 8, 6, 4, -4, -1, 2, 7, 5, 10, 11, -6, -3, 12};

int one_type(qzsSession* s, int code, qzsdTypeInfo* info) {
    if (native(s)) {
        for (const auto& t : server_types) {
            if (t.code != code) continue;
            // Clearing the record first gives the fields without a column in server_types, such as
            // the scales, the value 0.
            std::memset(info, 0, sizeof *info);
            std::snprintf(info->type_name, sizeof info->type_name, "%s", t.name);
            std::snprintf(info->local_type_name, sizeof info->local_type_name, "%s", t.name);
            info->data_type = t.data_type;
            info->precision = t.precision;
            std::snprintf(info->literal_prefix, sizeof info->literal_prefix, "%s", t.quote);
            std::snprintf(info->literal_suffix, sizeof info->literal_suffix, "%s", t.quote);
            std::snprintf(info->create_params, sizeof info->create_params, "%s", t.params);
            info->nullable = 1;
            info->case_sensitive = t.case_sensitive;
            info->searchable = t.searchable;
            return 1;
        }
        // A code within the range that the server has no type for is told apart from a code that
        // does not exist.
        return code >= 10 && code <= 28 ? qzsNotSupported : 0;
    }
    if (code < 10 || code > 28) return 0;
    // Drivers of the first ODBC version have no scale columns in their type list.
    std::string version;
    s->db->conn->driver_info(dbclient::InfoItem::driver_odbc_version, version);
    // The number before the dot decides: a version of 02.50 reads as 2 and has the scales, 01.00
    // reads as 1 and has not. An empty version, as after a failed call, counts as 0 and thus as
    // without.
    bool has_scales = std::atoi(version.substr(0, version.find('.')).c_str()) > 1;
    Rows rows;
    // Any failure of the driver, a missing function included, is no answer.
    if (odbc(s, dbclient::Catalog::type_info, {std::to_string(odbc_types[code - 10])}, rows) != 1 || rows.empty())
        return 0;
    auto& r = rows[0];
    std::snprintf(info->type_name, sizeof info->type_name, "%s", val(r, 0).c_str());
    int16_t dt = static_cast<int16_t>(std::atoi(val(r, 1).c_str()));
    // Translates the driver's number back into a code of this interface. A 12 stands at index 18
    // and becomes 28.
    for (int i = 0; i < 19; ++i)  // a type outside the table leaves the field as it was
        if (odbc_types[i] == dt) info->data_type = static_cast<int16_t>(10 + i);
    info->precision = std::atoi(val(r, 2).c_str());
    std::snprintf(info->literal_prefix, sizeof info->literal_prefix, "%s", val(r, 3).c_str());
    std::snprintf(info->literal_suffix, sizeof info->literal_suffix, "%s", val(r, 4).c_str());
    std::snprintf(info->create_params, sizeof info->create_params, "%s", val(r, 5).c_str());
    // The order of these pointers is that of columns 6 to 11 in the driver's row, so the loop can
    // fill them by index.
    uint16_t* nums[] = {&info->nullable,           &info->case_sensitive, &info->searchable,
                        &info->unsigned_attribute, &info->money,          &info->auto_increment};
    for (int i = 0; i < 6; ++i) *nums[i] = static_cast<uint16_t>(std::atoi(val(r, 6 + i).c_str()));
    std::snprintf(info->local_type_name, sizeof info->local_type_name, "%s", val(r, 12).c_str());
    info->minimum_scale = has_scales ? static_cast<uint16_t>(std::atoi(val(r, 13).c_str())) : 0;
    info->maximum_scale = has_scales ? static_cast<uint16_t>(std::atoi(val(r, 14).c_str())) : 0;
    return 1;
}
}  // namespace

OBJSTORE_API int _QZSDTYPE(yvContext*, qzsSession* s, int code, qzsdTypeInfo* info) {
    if (!is_db(s) || !info) return 0;
    // Code 40 asks for the whole list. The caller's info must then be an array with room for 19
    // records, one for each code from 10 to 28.
    if (code != 40) return one_type(s, code, info);
    int filled = 0;
    // The position moves on only after a success, so a type that is not available leaves its slot
    // to the next one. The records lie without gaps and the answer is their number.
    for (int k = 10; k <= 28; ++k)
        if (one_type(s, k, info + filled) == 1) ++filled;
    return filled;
}

namespace qzs {
// Frees the kept catalog answers of a closing session.
void free_catalog_entry(yvContext* context, qzsCacheEntry* e) {
    // Entries of other classes do not hold keys and are left alone. The value of an entry is the
    // number of keys, as keep() stored it. The pointer set to null by the free function is a local
    // one, and the entry's own data pointer stays as it is.
    if (e->cls >= 104 && e->cls <= 107 && e->data) {
        auto* keys = static_cast<qzsdKey*>(e->data);
        _QZSDFTKS(context, &keys, static_cast<uint16_t>(e->value));
    }
}
}  // namespace qzs
