// Objects as rows: statements written from bind and query descriptors, single-row and array operations, the
// cursor cache and the creation of class tables.
#include "database/backend.h"
#include "database/decimal_field.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace qzs {

using dbclient::ExternalType;

namespace {

/// The text of each compare operator, by its qzsCompareOperator number.
constexpr const char* compare_text[] = {" ", "=", "<", ">", "<=", ">=", "<>", "like", "=", "like"};
// Operator numbers index the table directly, so a new operator needs an entry at its own position.
// The assertion ties the length to qzsCompareLikeText, and where_clause turns away larger numbers
// before it reads the table.
static_assert(std::size(compare_text) == qzsCompareLikeText + 1);

// True for the operators from qzsCompareEqualText upwards, whose value is written into the
// statement itself. where_clause, query_columns and key_columns share this test. If they
// disagreed, a placeholder would be left without a bind, or a bind without a placeholder.
bool written_as_text(const qzsQPred& p) {
    return p.qdcompop >= qzsCompareEqualText;
}
// Used both for reading (TO_CHAR) and for writing (TO_DATE), so a date text that was fetched can
// be bound again unchanged. It yields 17 characters, for example 99.12.31 23:59:59, and
// define_columns sizes the date buffer to suit.
const char* const date_model = "YY.MM.DD HH24:MI:SS";

// Nested objects, object keys and object pointers have no column of their own, and codes outside
// the known range are turned away too. Both the statement builders and the column builders rest on
// this through listed().
bool bindable(uint16_t type) {
    int c = type_code(type);
    return c != codes::object && c != codes::objkey && c != codes::objp && c != codes::objarrp && c < codes::count;
}

// Chooses how the client reads or writes the buffer, so it has to agree with the layout that put,
// take and value_column use. Fields that are not bindable are filtered out before they get here,
// which leaves the fixed-size integer codes for the default case.
ExternalType ext_type(uint16_t type) {
    switch (type_code(type)) {
        case codes::real4:
        case codes::real8:
            return ExternalType::floating;
        case codes::number:
            return ExternalType::number;
        case codes::textchr:
            return ExternalType::chars;
        case codes::textarr:
        case codes::textp:
        case codes::datep:
            return ExternalType::string;
        case codes::binp:
        case codes::varcbin:
            return ExternalType::counted_raw;
        case codes::varchr:
            return ExternalType::counted_chars;
        case codes::ltextp:
            return ExternalType::long_chars;
        case codes::lbinp:
            return ExternalType::long_raw;
        case codes::vsmdate:
            return ExternalType::date;
        default:
            return ExternalType::integer;
    }
}

bool is_long(uint16_t type) {
    return type_code(type) == codes::ltextp || type_code(type) == codes::lbinp;
}
bool is_date(uint16_t type) {
    return type_code(type) == codes::datep;
}

// Decides whether a field is a column at all: it needs a name that does not start with '?' and a
// bindable type. Insert, update, table creation and field_columns all apply it, which keeps the
// statement text and the bound columns in step.
bool listed(const qzsFieldD& f) {
    return f.fdnameP && f.fdnameP[0] != '?' && bindable(f.fdtype);
}
// The narrower test for reading: a field masked qzsFieldNotLoaded is left out of a select but is
// still inserted and updated. build_select and field_columns must both use it, because select-list
// columns are matched by position.
bool selected(const qzsFieldD& f) {
    return listed(f) && f.fdmask != qzsFieldNotLoaded;
}

// The number is padded to three digits, so ":B" with 7 gives ":B007". Statement text and
// bind_columns both come here, which is what makes the names match.
std::string placeholder(const char* prefix, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%.3d", prefix, number);
    return text;
}

std::string date_bind(const std::string& p) {
    return "TO_DATE(" + p + ",'" + date_model + "')";
}

// Returns a number counted from 1, so that 0 can mean that no field has this name. The first match
// wins and case is ignored. Callers subtract 1 before they index sdfldP.
int field_number(const qzsStrcD* desc, const char* column) {
    for (int i = 0; i < desc->sdnflds; ++i)
        if (desc->sdfldP[i].fdnameP && same_ignoring_case(desc->sdfldP[i].fdnameP, column)) return i + 1;
    return 0;
}

// Class and column names go into the statement unquoted, so each must be a plain identifier.
// Fields that are not listed are skipped, since their names are not written; a name such as "?x"
// therefore does not fail the descriptor.
bool names_ok(const char* cls, const qzsStrcD* desc) {
    if (!is_identifier(cls)) return false;
    for (int i = 0; i < desc->sdnflds; ++i)
        if (listed(desc->sdfldP[i]) && !is_identifier(desc->sdfldP[i].fdnameP)) return false;
    return true;
}

// The where clause; with a descriptor, placeholders carry the number of the field they compare.
bool where_clause(std::string& sql, const qzsQDesc* q, const char* prefix, const qzsStrcD* desc) {
    // Appends the conditions in their given order and returns false at the first that cannot be
    // written. The text may then be half finished, so callers drop it. Without a descriptor,
    // placeholders are numbered by condition: the second one compares with prefix plus 002, even
    // if the first binds nothing.
    for (int i = 0; i < q->qdnpreds; ++i) {
        const qzsQPred& p = q->qdpredP[i];
        if (p.qdcompop > qzsCompareLikeText) return false;
        // For a raw condition the column-name member holds the whole condition text, so it is not
        // checked as an identifier, and neither operator nor placeholder is written.
        if (p.qdcompop == qzsCompareRaw) {
            if (!p.qdcolnmP) return false;
            sql += p.qdcolnmP;  // trusted raw condition
            sql += ' ';
        } else {
            if (!is_identifier(p.qdcolnmP)) return false;
            sql += p.qdcolnmP;
            sql += ' ';
            sql += compare_text[p.qdcompop];
            sql += ' ';
            if (written_as_text(p)) {
                sql += p.qdvalueP ? static_cast<const char*>(p.qdvalueP) : "";  // trusted literal
            } else if (desc) {
                // Numbering by field lets the values come from an object: a condition on the third
                // field of the descriptor becomes :B003 wherever it stands in the query.
                // query_columns and key_columns number their columns the same way.
                int n = field_number(desc, p.qdcolnmP);
                if (n == 0) {
                    sql += std::string(prefix) + "_ERROR";
                } else {
                    std::string ph = placeholder(prefix, n);
                    sql += is_date(desc->sdfldP[n - 1].fdtype) ? date_bind(ph) : ph;
                }
            } else {
                std::string ph = placeholder(prefix, i + 1);
                sql += is_date(p.qdvtype) ? date_bind(ph) : ph;
            }
            sql += ' ';
        }
        // The connecting word belongs to the condition before it, so the one on the last condition
        // is ignored. Any value other than qzsBooleanOr is written as "and". No parentheses are
        // added, so SQL precedence holds: a or b and c means a or (b and c).
        if (i + 1 < q->qdnpreds) {
            uint8_t b = p.qdboolop;
            sql += b == qzsBooleanOr ? "or " : "and ";
        }
    }
    return true;
}

}  // namespace

// The slot points into this column's own vectors. It stays usable as long as they are not
// reassigned or destroyed; after a resize a new slot has to be taken and bound again.
dbclient::Slot Column::slot() {
    dbclient::Slot s;
    s.buffer = data.data();
    s.element_size = width;
    s.type = type;
    s.indicators = indicators.data();
    s.lengths = lengths.data();
    s.return_codes = codes.data();
    return s;
}

// Sets ok to true only at the very end, so each early return reports failure with an empty text.
// The conditions use :B numbered by their position in the query, which is how query_columns(query,
// nullptr) numbers the values. Date columns are read as text through TO_CHAR.
std::string build_select(const char* cls, const qzsStrcD* desc, const qzsQDesc* query, int for_update, int wait,
                         bool& ok) {
    ok = false;
    if (!names_ok(cls, desc)) return {};
    std::string sql = "select ";
    bool first = true;
    for (int i = 0; i < desc->sdnflds; ++i) {
        const qzsFieldD& f = desc->sdfldP[i];
        if (!selected(f)) continue;
        if (!first) sql += ", ";
        first = false;
        if (is_date(f.fdtype))
            sql += std::string("TO_CHAR(") + f.fdnameP + ",'" + date_model + "')";
        else
            sql += f.fdnameP;
    }
    // No field was selected, and a select without columns cannot be written.
    if (first) return {};
    sql += std::string(" from ") + cls + " ";
    if (query && query->qdnpreds > 0) {
        sql += "where \n";
        if (!where_clause(sql, query, ":B", nullptr)) return {};
    }
    // The order column is a field number counted from 1, and 0 or less means no ordering. Its name
    // is checked again here because names_ok passes over fields that are not listed, while any
    // field of the descriptor may be named for ordering.
    if (query && query->qdordrco > 0) {
        if (query->qdordrco > desc->sdnflds || !is_identifier(desc->sdfldP[query->qdordrco - 1].fdnameP)) return {};
        sql += std::string("order by ") + desc->sdfldP[query->qdordrco - 1].fdnameP;
    }
    sql += "\n";
    // Locks are asked for only when for_update is exactly 1. The list repeats the selected
    // columns, of which there is at least one by now. With wait at 0, "nowait" makes the server
    // report a locked row at once instead of waiting for it.
    if (for_update == 1) {
        sql += "for update of ";
        bool f1 = true;
        for (int i = 0; i < desc->sdnflds; ++i) {
            if (!selected(desc->sdfldP[i])) continue;
            sql += (f1 ? "" : ",") + std::string(desc->sdfldP[i].fdnameP) + " ";
            f1 = false;
        }
        if (!wait) sql += "nowait";
        sql += "\n";
    }
    ok = true;
    return sql;
}

// Key columns come first, bound as :Q by key position, then the object's fields, bound as :B by
// field number. With one key and two fields the values read :Q001, :B001, :B002. The separate
// prefixes keep the two numberings from clashing.
std::string build_insert(const char* cls, const qzsStrcD* desc, const qzsQDesc* keys, bool& ok) {
    ok = false;
    if (!names_ok(cls, desc)) return {};
    std::string sql = std::string("insert  into ") + cls + " (";
    std::string values;
    bool first = true;
    if (keys) {
        for (int i = 0; i < keys->qdnpreds; ++i) {
            const qzsQPred& p = keys->qdpredP[i];
            if (!is_identifier(p.qdcolnmP)) return {};
            // Each key ends with a comma, which counts on a field following it. The check after
            // the field loop refuses the statement if none does.
            sql += std::string(p.qdcolnmP) + ", ";
            if (p.qdcompop == qzsCompareEqualText) {
                values += std::string(p.qdvalueP ? static_cast<const char*>(p.qdvalueP) : "") + ", ";  // trusted
            } else {
                std::string ph = placeholder(":Q", i + 1);
                values += (is_date(p.qdvtype) ? date_bind(ph) : ph) + ", ";
            }
        }
    }
    for (int i = 0; i < desc->sdnflds; ++i) {
        const qzsFieldD& f = desc->sdfldP[i];
        if (!listed(f)) continue;
        std::string ph = placeholder(":B", i + 1);
        sql += (first ? "" : ", ") + std::string(f.fdnameP);
        values += (first ? "" : ", ") + (is_date(f.fdtype) ? date_bind(ph) : ph);
        first = false;
    }
    if (first) return {};
    sql += ")\n values (" + values + ")\n";
    ok = true;
    return sql;
}

// Without conditions the statement has no where clause and so covers every row of the table. Only
// the class name is checked here, because field names reach the text solely through conditions,
// and where_clause checks those.
std::string build_delete(const char* cls, const qzsStrcD* desc, const qzsQDesc* query, bool& ok) {
    ok = false;
    if (!is_identifier(cls)) return {};
    std::string sql = std::string("delete from ") + cls + " \n";
    if (query && query->qdnpreds > 0) {
        sql += "where \n";
        if (!where_clause(sql, query, ":B", desc)) return {};
    }
    ok = true;
    return sql;
}

// Refuses to run without a condition, so an update cannot reach the whole table by omission. New
// values are :B by field and compared values :Q by condition. A column can thus be compared with
// its old value and set to a new one in the same statement.
std::string build_update(const char* cls, const qzsStrcD* desc, const qzsQDesc* query, bool& ok) {
    ok = false;
    if (!names_ok(cls, desc) || !query || query->qdnpreds == 0) return {};
    std::string sql = std::string("update ") + cls + "\n set\n";
    bool first = true;
    for (int i = 0; i < desc->sdnflds; ++i) {
        const qzsFieldD& f = desc->sdfldP[i];
        if (!listed(f)) continue;
        std::string ph = placeholder(":B", i + 1);
        sql += (first ? " " : ",\n ") + std::string(f.fdnameP) + " = " + (is_date(f.fdtype) ? date_bind(ph) : ph);
        first = false;
    }
    if (first) return {};
    sql += "\nwhere \n";
    if (!where_clause(sql, query, ":Q", nullptr)) return {};
    ok = true;
    return sql;
}

// ------------------------------------------------------------------------------------------------------------
// Session-level calls

void db_reset(qzsSession* s) {
    // Code 1 stands for "no error so far". db_delete relies on it to tell whether a failure has
    // already been recorded, so the reset has to come before the first client call of an
    // operation.
    s->err_code = 1;
    s->err_sub = 0;
    s->err_msg[0] = 0;
}

// Reads the connection's latest code and text, so it must run before any further client call, such
// as closing a cursor, can replace them. Without a connection it records code 0 and an empty text.
void db_record(qzsSession* s) {
    dbclient::Connection* c = s->db ? s->db->conn : nullptr;
    int code = c ? c->last_code() : 0;
    set_error(s, qzsClientFailed, static_cast<int16_t>(code), c ? c->error_text().c_str() : "");
}

// Gives the session a Database that uses either its own connection or one lent by the caller. A
// lent one is marked by reuse, which keeps db_logoff from closing it, and its autocommit setting
// is left alone. Returns 1, or 0 with s->db null again and the error recorded.
int db_logon(qzsSession* s, const char* logon, const char* password, dbclient::Connection* shared) {
    s->db = new Database;
    if (shared) {
        s->db->conn = shared;
        s->reuse = 1;
    } else {
        s->db->conn = &s->db->own;
        std::string text = logon ? logon : "";
        int rc;
        // With a separate password the logon text is split at its first '@': scott@sales gives
        // user scott and database sales. Without a password the whole text is handed to the client
        // undivided.
        if (password && *password) {
            std::string user = text, database;
            auto at = text.find('@');
            if (at != std::string::npos) {
                user = text.substr(0, at);
                database = text.substr(at + 1);
            }
            rc = s->db->own.logon(user, password, database);
        } else {
            rc = s->db->own.logon(text);
        }
        if (rc != 0) {
            // Has to come before the delete, because db_record reaches the connection through
            // s->db.
            db_record(s);
            delete s->db;
            s->db = nullptr;
            return 0;
        }
        // Changes then stay pending until db_commit or db_rollback. If this cannot be set, the
        // logon as a whole counts as failed.
        if (s->db->own.set_autocommit(false) != 0) {
            db_record(s);
            delete s->db;
            s->db = nullptr;
            return 0;
        }
    }
    std::string banner;
    uint32_t version = 0;
    // Learning the version is optional: a failed call or a zero leaves server_version at its
    // initial value and the logon still succeeds. db_create_table uses the number to choose column
    // types.
    if (s->db->conn->server_version(banner, version) == 0 && version) s->db->server_version = version;
    return 1;
}

// The entries hold cursors of the current connection, so this must run while the connection is
// still open. A failing close is ignored, since the entry is dropped in either case.
static void close_entries(qzsSession* s, std::map<std::string, std::unique_ptr<CursorEntry>>& m) {
    for (auto& [k, e] : m)
        if (e->cursor > 0) s->db->conn->close_cursor(e->cursor);
    m.clear();
}

// Cursors go first, then the connection, then the Database. A lent connection stays open with its
// pending work untouched. The Database is released even if logging off fails, so the session is
// logged off afterwards whatever the result. A session that is not logged on gives 1.
int db_logoff(qzsSession* s) {
    if (!s->db) return 1;
    db_reset(s);
    close_entries(s, s->db->cursors);
    close_entries(s, s->db->rows);
    int result = 1;
    if (!s->reuse) {
        // Closing never commits: pending work is rolled back.
        if (s->db->own.logoff_rollback() != 0) {
            db_record(s);
            result = qzsClientFailed;
        }
    }
    delete s->db;
    s->db = nullptr;
    return result;
}

// Call it between db_logon and db_logoff, since s->db is used at once. It does not reset the error
// state first, so after a success an older recorded error is still there.
int db_commit(qzsSession* s) {
    if (s->db->conn->commit() != 0) {
        db_record(s);
        return 0;
    }
    return 1;
}

int db_rollback(qzsSession* s) {
    if (s->db->conn->rollback() != 0) {
        db_record(s);
        return 0;
    }
    return 1;
}

// ------------------------------------------------------------------------------------------------------------
// Columns and the copies between them and objects

namespace {

// Bytes a text array may fill, terminator included. Without a stated maximum it is the distance to
// the next higher offset, or to the end of the object: a field at offset 8 with its neighbour at
// 24 has 16 bytes. The result is at least 1, so callers may subtract 1.
size_t text_room(const qzsStrcD* desc, int i) {
    const qzsFieldD& f = desc->sdfldP[i];
    if (f.fdmaxl > 0) return static_cast<size_t>(f.fdmaxl);
    size_t next = static_cast<size_t>(desc->sdnbytes);
    for (int j = 0; j < desc->sdnflds; ++j)
        if (desc->sdfldP[j].fdoffs > f.fdoffs) next = std::min<size_t>(next, desc->sdfldP[j].fdoffs);
    return next > f.fdoffs ? next - f.fdoffs : 1;
}

// Prepares buffers for `rows` elements laid side by side, each c.width bytes long. Width 0 marks a
// type whose size depends on the data; fill_round settles it before a bind and define_columns
// before a fetch. The data vector gets at least one byte per row, so its address is usable even
// then.
Column make_column(const qzsStrcD* desc, int i, int number, size_t rows) {
    const qzsFieldD& f = desc->sdfldP[i];
    Column c;
    c.field = i;
    c.number = number;
    c.type = ext_type(f.fdtype);
    c.is_long = is_long(f.fdtype);
    switch (type_code(f.fdtype)) {
        case codes::number:
            // Decimals travel as text, so the width is that of the longest text and not that of
            // the field.
            c.width = decimal_text_room;
            break;
        case codes::textchr:
            c.width = 1;
            break;
        case codes::textarr:
            c.width = text_room(desc, i) + 1;
            break;
        case codes::vsmdate:
            c.width = dbclient::date_bytes;
            break;
        case codes::textp:
        case codes::datep:
        case codes::binp:
        case codes::varchr:
        case codes::varcbin:
        case codes::ltextp:
        case codes::lbinp:
            c.width = 0;
            break;  // set per use
        default:
            c.width = field_size(f.fdtype);
            break;
    }
    c.indicators.assign(rows, 0);
    c.lengths.assign(rows, 0);
    c.codes.assign(rows, 0);
    c.data.assign(rows * std::max<size_t>(c.width, 1), 0);
    return c;
}

// Clears the contents and may move the buffer. Values have to be put in again and the column bound
// or defined again afterwards. The number of rows is taken from the indicators and does not
// change.
void resize(Column& c, size_t width) {
    size_t rows = c.indicators.size();
    c.width = width;
    c.data.assign(rows * std::max<size_t>(width, 1), 0);
}

// Bytes a bind element needs for the field of an object.
size_t bind_need(const qzsStrcD* desc, const void* obj, const Column& c) {
    // Must report at least what put will write for the same object, as put does not check the
    // width. Text needs its terminator ("abc" takes 4 bytes), and counted and short binary values
    // need 2 bytes for the count. Long values are sent without either.
    const qzsFieldD& f = desc->sdfldP[c.field];
    switch (type_code(f.fdtype)) {
        case codes::textp:
        case codes::datep: {
            const char* t = static_cast<const char*>(get_pointer(obj, f));
            return t ? std::strlen(t) + 1 : 1;
        }
        case codes::binp:
        case codes::ltextp:
        case codes::lbinp: {
            int32_t n = data_length(desc, obj, c.field);
            return (n > 0 ? static_cast<size_t>(n) : 0) + (type_code(f.fdtype) == codes::binp ? 2 : 0);
        }
        case codes::varchr:
        case codes::varcbin: {
            const uint8_t* p = static_cast<const uint8_t*>(get_pointer(obj, f));
            uint16_t count = 0;
            if (p) std::memcpy(&count, p, 2);
            return static_cast<size_t>(count) + 2;
        }
        default:
            return c.width;
    }
}

// Writes one field of one object into element `row`, with its length and null indicator. The
// column must already be wide enough, which fill_round sees to. Only pointer fields can become
// null here; a field stored in the object always has a value.
void put(const qzsStrcD* desc, const void* obj, Column& c, size_t row) {
    const qzsFieldD& f = desc->sdfldP[c.field];
    uint8_t* e = c.data.data() + row * c.width;
    int code = type_code(f.fdtype);
    c.indicators[row] = 0;
    c.lengths[row] = static_cast<uint32_t>(c.width);
    if (is_pointer_type(f.fdtype)) {
        const uint8_t* p = static_cast<const uint8_t*>(get_pointer(obj, f));
        if (!p) {
            c.indicators[row] = -1;
            c.lengths[row] = 0;
            return;
        }
        switch (code) {
            case codes::textp:
            case codes::datep: {
                size_t n = std::strlen(reinterpret_cast<const char*>(p));
                std::memcpy(e, p, n + 1);
                c.lengths[row] = static_cast<uint32_t>(n);
                break;
            }
            case codes::binp: {
                // The object keeps the length of binary data in a place of its own, while the
                // client expects it as a 2-byte count ahead of the bytes. The bytes therefore
                // start at e + 2 and the length grows by 2.
                int32_t n = std::max<int32_t>(0, data_length(desc, obj, c.field));
                uint16_t count = static_cast<uint16_t>(n);
                std::memcpy(e, &count, 2);
                std::memcpy(e + 2, p, static_cast<size_t>(n));
                c.lengths[row] = static_cast<uint32_t>(n + 2);
                break;
            }
            case codes::varchr:
            case codes::varcbin: {
                // Here the object's own block already starts with the count, so it is copied as it
                // stands: a count of 5 means 7 bytes.
                uint16_t count;
                std::memcpy(&count, p, 2);
                std::memcpy(e, p, count + 2u);
                c.lengths[row] = count + 2u;
                break;
            }
            default: {  // long text and binary
                int32_t n = std::max<int32_t>(0, data_length(desc, obj, c.field));
                std::memcpy(e, p, static_cast<size_t>(n));
                c.lengths[row] = static_cast<uint32_t>(n);
                break;
            }
        }
        return;
    }
    const uint8_t* at = field_at(obj, f);
    switch (code) {
        case codes::number: {
            std::string text;
            // Text that is no number makes the client refuse the bind, so the call fails instead of storing junk.
            if (!decimal_field_text(at, text)) text = "?";
            std::memcpy(e, text.c_str(), text.size() + 1);
            c.lengths[row] = static_cast<uint32_t>(text.size());
            break;
        }
        case codes::textchr:
            e[0] = at[0];
            c.lengths[row] = at[0] ? 1 : 0;
            break;
        case codes::textarr: {
            // The column is one byte wider than the array, so an array filled to its last byte
            // without a terminator is still sent whole and gets its terminator in the extra byte.
            size_t room = c.width - 1;
            size_t n = strnlen(reinterpret_cast<const char*>(at), room);
            std::memcpy(e, at, n);
            e[n] = 0;
            c.lengths[row] = static_cast<uint32_t>(n);
            break;
        }
        case codes::vsmdate: {
            dbclient::DateTime d;
            // The first two bytes hold century and year of the century: 19 and 99 make 1999. take
            // splits the year in the same way.
            d.year = static_cast<int16_t>(at[0] * 100 + at[1]);
            d.month = at[2];
            d.day = at[3];
            d.hour = at[4];
            d.minute = at[5];
            d.second = at[6];
            dbclient::write_date(d, e);
            break;
        }
        default:
            std::memcpy(e, at, c.width);
            break;
    }
}

// Copies element `row` into a fresh (zeroed) object; 0 when a block cannot be had.
int take(qzsSession* s, const qzsStrcD* desc, void* obj, const Column& c, size_t row) {
    const qzsFieldD& f = desc->sdfldP[c.field];
    const uint8_t* e = c.data.data() + row * c.width;
    int code = type_code(f.fdtype);
    // A null leaves a pointer field as it is, which is a null pointer because the object was
    // zeroed beforehand. Fields inside the object have no null pointer to show it, so clear_field
    // marks them.
    if (c.indicators[row] == -1) {
        if (!is_pointer_type(f.fdtype)) clear_field(obj, f);
        return 1;
    }
    if (is_pointer_type(f.fdtype)) {
        // Works out how many bytes to copy and where they start. Short binary data loses its
        // 2-byte count, since the length is stored in the object; the varying types keep theirs as
        // part of the block.
        size_t n = 0;
        const uint8_t* from = e;
        switch (code) {
            case codes::textp:
            case codes::datep:
                n = strnlen(reinterpret_cast<const char*>(e), c.width);
                break;
            case codes::binp: {
                uint16_t k;
                std::memcpy(&k, e, 2);
                n = k;
                from = e + 2;
                break;
            }
            case codes::varchr:
            case codes::varcbin: {
                uint16_t k;
                std::memcpy(&k, e, 2);
                n = k + 2u;
                break;
            }
            default:
                // The reported length may be that of the whole value, so it is capped at what the
                // buffer holds. complete_long fetches the rest.
                n = std::min<size_t>(c.lengths[row], c.width);
                break;
        }
        // One byte more than the data, for a terminator after any kind of value. The block then
        // belongs to the object and is released along with it by free_objects.
        uint8_t* block = static_cast<uint8_t*>(session_alloc(s, n + 1));
        if (!block) return 0;
        std::memcpy(block, from, n);
        block[n] = 0;
        set_pointer(obj, f, block);
        if (code == codes::binp || code == codes::ltextp || code == codes::lbinp)
            set_data_length(desc, obj, c.field, static_cast<int32_t>(n));
        return 1;
    }
    uint8_t* at = field_at(obj, f);
    switch (code) {
        case codes::number:
            if (!decimal_field_parse(std::string_view(reinterpret_cast<const char*>(e),
                                                      strnlen(reinterpret_cast<const char*>(e), c.width)),
                                     at))
                clear_field(obj, f);
            break;
        case codes::textchr:
            at[0] = c.lengths[row] ? e[0] : 0;
            break;
        case codes::textarr: {
            size_t room = text_room(desc, c.field);
            size_t n = strnlen(reinterpret_cast<const char*>(e), c.width);
            // The column may deliver more than the array can hold, so the text is cut to leave a
            // place for the terminator: with 10 bytes of room, 9 characters are kept.
            n = std::min(n, room - 1);
            std::memcpy(at, e, n);
            at[n] = 0;
            break;
        }
        case codes::vsmdate: {
            dbclient::DateTime d = dbclient::read_date(e);
            at[0] = static_cast<uint8_t>(d.year / 100);
            at[1] = static_cast<uint8_t>(d.year % 100);
            at[2] = d.month;
            at[3] = d.day;
            at[4] = d.hour;
            at[5] = d.minute;
            at[6] = d.second;
            break;
        }
        default:
            std::memcpy(at, e, c.width);
            break;
    }
    return 1;
}

// A query or key-list value as a one-element column.
Column value_column(const qzsQPred& p, int number) {
    // Copies the value into the column's own buffer, so the column does not depend on the caller's
    // memory afterwards. A null value pointer gives a null of width 1; a value whose reserved
    // member is -1 is also sent as null, though its bytes are copied.
    Column c;
    c.number = number;
    c.type = ext_type(p.qdvtype);
    c.indicators.assign(1, static_cast<int16_t>(p.reserved) == -1 ? -1 : 0);
    c.lengths.assign(1, 0);
    c.codes.assign(1, 0);
    const uint8_t* v = static_cast<const uint8_t*>(p.qdvalueP);
    int code = type_code(p.qdvtype);
    if (!v) {
        c.indicators[0] = -1;
        c.width = 1;
        c.data.assign(1, 0);
        return c;
    }
    if (code == codes::textarr || code == codes::textp || code == codes::datep) {
        size_t n = std::strlen(reinterpret_cast<const char*>(v));
        c.type = ExternalType::string;
        c.width = n + 1;
        c.data.assign(v, v + n + 1);
        c.lengths[0] = static_cast<uint32_t>(n);
    } else if (code == codes::varchr || code == codes::varcbin || code == codes::binp) {
        // Unlike a binary field of an object, a binary value in a condition carries its 2-byte
        // count in front, just as the varying types do. All three are therefore copied alike,
        // count included.
        uint16_t k;
        std::memcpy(&k, v, 2);
        c.type = code == codes::varchr ? ExternalType::counted_chars : ExternalType::counted_raw;
        c.width = k + 2u;
        c.data.assign(v, v + k + 2);
        c.lengths[0] = k + 2u;
    } else if (code == codes::number) {
        std::string text;
        if (!decimal_field_text(v, text)) text = "?";
        c.width = text.size() + 1;
        c.data.assign(text.begin(), text.end());
        c.data.push_back(0);
        c.lengths[0] = static_cast<uint32_t>(text.size());
    } else if (code == codes::textchr) {
        c.width = 1;
        c.data.assign(v, v + 1);
        c.lengths[0] = 1;
    } else {
        // Types without a fixed size rely on the length given in the condition.
        size_t n = field_size(p.qdvtype);
        if (n == 0) n = p.qdvlen;
        c.width = n;
        c.data.assign(v, v + n);
        c.lengths[0] = static_cast<uint32_t>(n);
    }
    return c;
}

// Matches columns to placeholders by name, so prefix and numbering must be those the statement was
// built with. The addresses of the buffers are handed over, so the columns have to outlive the
// execute that follows.
int bind_columns(qzsSession* s, dbclient::CursorId cur, std::vector<Column>& cols, const char* prefix) {
    for (auto& c : cols) {
        if (s->db->conn->bind_by_name(cur, placeholder(prefix, c.number), c.slot()) != 0) {
            db_record(s);
            return 0;
        }
    }
    return 1;
}

// Sizes the variable-width bind elements for objects [first, first + count) and fills them.
void fill_round(const qzsStrcD* desc, qzsObjArray* array, size_t first, size_t count, std::vector<Column>& cols) {
    for (auto& c : cols) {
        const qzsFieldD& f = desc->sdfldP[c.field];
        int code = type_code(f.fdtype);
        bool variable = code == codes::textp || code == codes::datep || code == codes::binp || code == codes::varchr ||
                        code == codes::varcbin || code == codes::ltextp || code == codes::lbinp;
        if (variable) {
            // All elements of a column share one width, so the longest value of the round sets it:
            // texts of 3 and 9 characters need 10 bytes each. Sizing comes before filling because
            // resize wipes the buffer. Columns grow but do not shrink, which saves resizing in
            // later rounds. Callers bind again after each call, since the buffer may have moved.
            size_t need = 1;
            for (size_t r = 0; r < count; ++r) need = std::max(need, bind_need(desc, array->objects[first + r], c));
            if (need > c.width || c.data.size() < need * c.indicators.size()) resize(c, need);
        }
        for (size_t r = 0; r < count; ++r) put(desc, array->objects[first + r], c, r);
    }
}

// Numbers the columns in one of two ways. For a select it is the position in the select list, for
// binds the field number. With fields A, ?x and B, the select numbers are 1 and 2, the bind
// numbers 1 and 3.
std::vector<Column> field_columns(const qzsStrcD* desc, size_t rows, bool select_list) {
    std::vector<Column> cols;
    int position = 0;
    for (int i = 0; i < desc->sdnflds; ++i) {
        const qzsFieldD& f = desc->sdfldP[i];
        if (select_list ? !selected(f) : !listed(f)) continue;
        ++position;
        cols.push_back(make_column(desc, i, select_list ? position : i + 1, rows));
    }
    return cols;
}

// Sets the widths of variable columns from the description of the select list and defines every column.
int define_columns(qzsSession* s, dbclient::CursorId cur, const qzsStrcD* desc, std::vector<Column>& cols) {
    // Needs a parsed cursor, because the widths come from its description. Once a column has a
    // width it keeps it. The order of the tests matters: long columns are settled before any use
    // is made of the described size.
    for (auto& c : cols) {
        if (c.width == 0) {
            dbclient::ColumnInfo info;
            size_t described = 0;
            if (s->db->conn->describe_column(cur, c.number, info) == 0 && info.size > 0)
                described = static_cast<size_t>(info.size);
            const qzsFieldD& f = desc->sdfldP[c.field];
            int code = type_code(f.fdtype);
            size_t w;
            if (c.is_long)
                w = 16384;
            else if (code == codes::datep)
                w = 19;
            else if (code == codes::textp)
                w = std::max<size_t>(described, f.fdmaxl > 0 ? static_cast<size_t>(f.fdmaxl) : 0) + 1;
            else
                w = (described ? described : 2000) + 2;
            // Reached when a text column has neither a described size nor a maximum in the
            // descriptor, which leaves just the terminator; a generous width is used instead.
            if (w < 2) w = 2001;
            resize(c, w);
        }
        if (s->db->conn->define(cur, c.number, c.slot()) != 0) {
            db_record(s);
            return 0;
        }
    }
    return 1;
}

// Gathers the values for the placeholders that where_clause wrote, so it skips the same conditions
// and numbers the rest in the same way. Pass the descriptor exactly when the statement was built
// with it. A null query gives no columns.
std::vector<Column> query_columns(const qzsQDesc* q, const qzsStrcD* desc) {
    std::vector<Column> v;
    if (!q) return v;
    for (int i = 0; i < q->qdnpreds; ++i) {
        const qzsQPred& p = q->qdpredP[i];
        if (p.qdcompop == qzsCompareRaw || written_as_text(p)) continue;
        int number = i + 1;
        if (desc) {
            number = field_number(desc, p.qdcolnmP);
            if (number == 0) continue;  // the statement names a placeholder nobody binds; the server refuses it
        }
        v.push_back(value_column(p, number));
    }
    return v;
}

// Fields that a delete's where clause compares, as bind columns numbered by field.
std::vector<Column> key_columns(const qzsStrcD* desc, const qzsQDesc* q, size_t rows) {
    // Takes just the names of the compared columns from the query; the values come later from the
    // objects, through fill_round. The conditions' own values are not used.
    std::vector<Column> cols;
    if (!q) return cols;
    for (int i = 0; i < q->qdnpreds; ++i) {
        const qzsQPred& p = q->qdpredP[i];
        if (p.qdcompop == qzsCompareRaw || written_as_text(p)) continue;
        int n = field_number(desc, p.qdcolnmP);
        if (n == 0 || !bindable(desc->sdfldP[n - 1].fdtype)) continue;
        // A field compared twice, as in A > x and A < y, has the same placeholder in both places,
        // and one bind by name serves both.
        bool seen = false;
        for (auto& c : cols) seen = seen || c.number == n;
        if (!seen) cols.push_back(make_column(desc, n - 1, n, rows));
    }
    return cols;
}

// Reads the rest of a long value of the last fetched row.
int complete_long(qzsSession* s, dbclient::CursorId cur, const qzsStrcD* desc, void* obj, const Column& c) {
    // Follows take, which has stored the first piece, and must run before the next fetch. An
    // unknown length, or one that fits the column, leaves that piece as the result. Returns 1 when
    // the object is complete, 0 without memory and -1 when the client fails.
    std::optional<uint64_t> whole;
    if (s->db->conn->value_length(cur, c.number, whole) != 0 || !whole) return 1;
    if (*whole <= c.width) return 1;
    const qzsFieldD& f = desc->sdfldP[c.field];
    uint8_t* old = static_cast<uint8_t*>(get_pointer(obj, f));
    size_t n = static_cast<size_t>(*whole);
    uint8_t* block = static_cast<uint8_t*>(session_alloc(s, n + 1));
    if (!block) return 0;
    size_t got = 0;
    // Reads from offset 0 into a block of the full size instead of appending to the first piece. A
    // failure code counts only when no bytes arrived; otherwise the bytes received are kept.
    if (s->db->conn->fetch_piece(cur, c.number, block, n, c.type, 0, got) != 0 && got == 0) {
        session_free(s, block);
        db_record(s);
        return -1;
    }
    block[got] = 0;
    // The old block is freed only now that the new one is filled, so on a failure the object still
    // owns a valid block.
    session_free(s, old);
    set_pointer(obj, f, block);
    set_data_length(desc, obj, c.field, static_cast<int32_t>(got));
    return 1;
}

void free_objects(qzsSession* s, qzsObjArray* array, const qzsStrcD* desc) {
    if (array) _QZSMAF(s->context, s, array, desc);
}

// Runs an executed query on `cur` into a new array, `rows` per fetch. 1, -101, -401 or -300.
int fetch_rows(qzsSession* s, dbclient::CursorId cur, const qzsStrcD* desc, std::vector<Column>& cols, int rows,
               qzsObjArray** out) {
    qzsObjArray* array = new_array(s, 32);
    if (!array) return qzsNoMemory;
    uint32_t capacity = 32;
    bool has_long = false;
    for (auto& c : cols) has_long = has_long || c.is_long;
    // The rest of a long value can be read for the last fetched row only, so a long column forces
    // single-row fetches.
    int per = has_long ? 1 : rows;
    uint32_t before = 0;
    for (;;) {
        int rc = s->db->conn->fetch(cur, static_cast<uint32_t>(per));
        // The client counts rows over the whole query, so the rows of this round are the
        // difference: totals of 32, 64 and 70 give 32, 32 and 6.
        uint32_t total = s->db->conn->status().rows_processed;
        uint32_t got = total - before;
        before = total;
        // Two codes are part of normal work: the end of the data, which may come together with the
        // last rows, and a cut value when there is a long column, which complete_long makes good.
        if (rc != 0 && rc != dbclient::error::no_data && !(rc == dbclient::error::truncated && has_long)) {
            db_record(s);
            free_objects(s, array, desc);
            return qzsClientFailed;
        }
        for (uint32_t r = 0; r < got; ++r) {
            if (array->count == capacity) {
                // Doubles the room, and adds at least a full round: from 32, a round size of 100
                // leads to 132 and not to 64.
                capacity = std::max(capacity * 2, capacity + static_cast<uint32_t>(per));
                qzsObjArray* bigger = grow_array(s, array, capacity);
                if (!bigger) {
                    free_objects(s, array, desc);
                    return qzsNoMemory;
                }
                array = bigger;
            }
            void* obj = session_alloc(s, static_cast<size_t>(desc->sdnbytes));
            if (!obj) {
                free_objects(s, array, desc);
                return qzsNoMemory;
            }
            // take leaves null pointer fields untouched, and freeing a half-filled object looks at
            // its pointers, so all bytes must be zero first.
            std::memset(obj, 0, static_cast<size_t>(desc->sdnbytes));
            // The object joins the array before its fields are filled. If a later step fails,
            // freeing the array releases this object too.
            array->objects[array->count++] = obj;
            for (auto& c : cols) {
                if (!take(s, desc, obj, c, r)) {
                    free_objects(s, array, desc);
                    return qzsNoMemory;
                }
                if (c.is_long && complete_long(s, cur, desc, obj, c) != 1) {
                    free_objects(s, array, desc);
                    return qzsClientFailed;
                }
            }
        }
        // Tested after the rows are stored, because the last rows can arrive with the no-data
        // code. If the result is an exact multiple of the round size, one more fetch brings no
        // rows and ends the loop.
        if (rc == dbclient::error::no_data || (got < static_cast<uint32_t>(per) && rc != 0)) break;
    }
    if (array->count == 0) {
        free_objects(s, array, desc);
        *out = nullptr;
        return qzsNotFound;
    }
    *out = array;
    return 1;
}

// Returns 0 on failure, so a valid cursor is greater than 0. The parse error is recorded before
// the cursor is closed, since closing is itself a client call.
dbclient::CursorId open_parse(qzsSession* s, const std::string& sql) {
    dbclient::CursorId cur = 0;
    if (s->db->conn->open_cursor(cur) != 0) {
        db_record(s);
        return 0;
    }
    if (s->db->conn->parse(cur, sql, dbclient::Dialect::system) != 0) {
        db_record(s);
        s->db->conn->close_cursor(cur);
        return 0;
    }
    return cur;
}

int close_cursor(qzsSession* s, dbclient::CursorId cur) {
    if (s->db->conn->close_cursor(cur) != 0) {
        db_record(s);
        return 0;
    }
    return 1;
}

void refuse(qzsSession* s, const char* what) {
    set_error(s, qzsClientFailed, 0, what);
}

// Opens and parses a statement that the builder could write (`written`); one it could not is refused with `why`.
// 0 for either failure.
dbclient::CursorId open_statement(qzsSession* s, const std::string& sql, bool written, const char* why) {
    if (!written) {
        refuse(s, why);
        return 0;
    }
    return open_parse(s, sql);
}

// The values of an insert's key conditions, bound as :Q1, :Q2 ... (a text-equality key binds nothing).
std::vector<Column> insert_key_columns(const qzsQDesc* keys) {
    // Uses the same test as build_insert, which is narrower than written_as_text. Numbers follow
    // the key's position, so a text key in between leaves a gap: the keys after it keep their
    // numbers.
    std::vector<Column> values;
    if (keys)
        for (int i = 0; i < keys->qdnpreds; ++i)
            if (keys->qdpredP[i].qdcompop != qzsCompareEqualText)
                values.push_back(value_column(keys->qdpredP[i], i + 1));
    return values;
}

// Runs the statement once for each of the first `count` objects of the array, one at a time, and stops at the first
// that cannot be bound or run (a failed run is recorded in the session). How many ran.
uint32_t run_for_each(qzsSession* s, dbclient::CursorId cur, const qzsStrcD* desc, qzsObjArray* array, uint32_t count,
                      std::vector<Column>& cols) {
    // Binds anew for each object, because fill_round may have moved a buffer to make room for a
    // longer value. The result is also the index of the object that failed, which db_update passes
    // on to its caller.
    uint32_t done = 0;
    for (; done < count; ++done) {
        fill_round(desc, array, done, 1, cols);
        if (!bind_columns(s, cur, cols, ":B")) break;
        if (s->db->conn->execute(cur) != 0) {
            db_record(s);
            break;
        }
    }
    return done;
}

}  // namespace

// ------------------------------------------------------------------------------------------------------------
// Single-row statements

int db_fetch_all(qzsSession* s, const char* cls, qzsObjArray** out, const qzsStrcD* desc, const qzsQDesc* query) {
    // Runs a query once on a cursor of its own and returns all matching objects in a new array
    // that the caller owns. Gives 1 with rows, qzsNotFound without, and 0 if the statement could
    // not be written, bound or run.
    if (!desc || !query || !out) return qzsNoDescriptor;
    db_reset(s);
    bool ok;
    std::string sql = build_select(cls, desc, query, 0, 0, ok);
    dbclient::CursorId cur = open_statement(s, sql, ok, "names or query cannot be written as a statement");
    if (!cur) return 0;
    std::vector<Column> values = query_columns(query, nullptr);
    // The buffers hold 32 rows, and fetch_rows below is told the same number; a larger fetch would
    // write past them.
    std::vector<Column> cols = field_columns(desc, 32, true);
    int result;
    if (!bind_columns(s, cur, values, ":B") || !define_columns(s, cur, desc, cols)) {
        result = 0;
    } else if (s->db->conn->execute(cur) != 0) {
        db_record(s);
        result = 0;
    } else {
        result = fetch_rows(s, cur, desc, cols, 32, out);
    }
    // If the cursor cannot be closed, the call as a whole counts as failed, so the fetched objects
    // are freed and not handed out.
    if (!close_cursor(s, cur) && result == 1) {
        free_objects(s, *out, desc);
        *out = nullptr;
        return 0;
    }
    if (result != 1 && result != 0) *out = nullptr;
    return result;
}

int db_insert(qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc, const qzsQDesc* keys) {
    if (!desc || !array) return qzsNoDescriptor;
    db_reset(s);
    bool ok;
    std::string sql = build_insert(cls, desc, keys, ok);
    dbclient::CursorId cur = open_statement(s, sql, ok, "names cannot be written as a statement");
    if (!cur) return 0;
    std::vector<Column> keyvals = insert_key_columns(keys);
    std::vector<Column> cols = field_columns(desc, 1, false);
    // The key values are bound once and stay in force for every object, while the field values are
    // bound anew each time. Objects inserted before a failure are not undone here; the caller
    // chooses between db_commit and db_rollback.
    uint32_t done = bind_columns(s, cur, keyvals, ":Q") ? run_for_each(s, cur, desc, array, array->count, cols) : 0;
    if (!close_cursor(s, cur)) return 0;
    return done == array->count ? 1 : 0;
}

int db_delete(qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc, const qzsQDesc* query) {
    if (!desc || !array) return qzsNoDescriptor;
    db_reset(s);
    bool ok;
    std::string sql = build_delete(cls, desc, query, ok);
    dbclient::CursorId cur = open_statement(s, sql, ok, "names or query cannot be written as a statement");
    if (!cur) return 0;
    bool all = true;
    // An empty array means "delete by the query's values": one run with the values of the
    // conditions. Otherwise the statement runs once per object, and each object supplies the
    // values that its columns are compared with.
    if (array->count == 0) {
        std::vector<Column> values = query_columns(query, desc);
        all = bind_columns(s, cur, values, ":B") && s->db->conn->execute(cur) == 0;
        // A failed bind has already recorded its error, and err_code is then no longer 1. Only a
        // failed execute still needs recording.
        if (!all && s->err_code == 1) db_record(s);
    } else {
        std::vector<Column> cols = key_columns(desc, query, 1);
        all = run_for_each(s, cur, desc, array, array->count, cols) == array->count;
    }
    if (!close_cursor(s, cur)) return 0;
    return all ? 1 : 0;
}

int db_update(qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc, const qzsQDesc* query) {
    if (!desc || !array || !query) return qzsNoDescriptor;
    db_reset(s);
    bool ok;
    std::string sql = build_update(cls, desc, query, ok);
    dbclient::CursorId cur = open_statement(s, sql, ok, "an update needs identifiers and at least one condition");
    if (!cur) return 0;
    // The conditions keep the same values for all objects, so every object is written to the same
    // rows, namely those that match the query.
    std::vector<Column> values = query_columns(query, nullptr);
    std::vector<Column> cols = field_columns(desc, 1, false);
    uint32_t entry = array->count;
    uint32_t done = bind_columns(s, cur, values, ":Q") ? run_for_each(s, cur, desc, array, entry, cols) : 0;
    // Tells the caller how far the update got: with 5 objects and a failure on the third, count
    // becomes 2. The original number is kept in `entry` for the final comparison.
    array->count = done;
    if (!close_cursor(s, cur)) return 0;
    return done == entry ? 1 : 0;
}

int db_create_table(qzsSession* s, const char* cls, const qzsStrcD* desc) {
    db_reset(s);
    if (!desc || desc->sdnflds <= 0) return qzsNoDescriptor;
    if (!names_ok(cls, desc)) {
        refuse(s, "names cannot be written as a statement");
        return qzsClientFailed;
    }
    // The top byte of the version is the major release, so 0x07030000 counts as 7. It decides
    // between VARCHAR2 and the older types, and sets the text width used where a field states no
    // maximum.
    bool v7 = (s->db->server_version >> 24) == 7;
    int text_width = v7 ? 2000 : 255;
    std::string sql = std::string("create table ") + cls + " (\n";
    bool first = true;
    for (int i = 0; i < desc->sdnflds; ++i) {
        const qzsFieldD& f = desc->sdfldP[i];
        if (!listed(f)) continue;
        sql += first ? "" : ",\n";
        first = false;
        sql += std::string("  ") + f.fdnameP + " ";
        int width = f.fdmaxl > 0 ? f.fdmaxl : text_width;
        char t[40];
        switch (type_code(f.fdtype)) {
            case codes::real4:
            case codes::real8:
            case codes::number:
                sql += "NUMBER";
                break;
            case codes::textchr:
                sql += "CHAR(1)";
                break;
            case codes::textarr:
            case codes::textp:
                std::snprintf(t, sizeof t, v7 ? "VARCHAR2(%d)" : "CHAR(%d)", width);
                sql += t;
                break;
            case codes::binp:
            case codes::varcbin:
                sql += "RAW(255)";
                break;
            case codes::varchr:
                std::snprintf(t, sizeof t, v7 ? "VARCHAR2(%d)" : "VARCHAR(%d)", width);
                sql += t;
                break;
            case codes::datep:
            case codes::vsmdate:
                sql += "DATE";
                break;
            case codes::ltextp:
                sql += "LONG";
                break;
            case codes::lbinp:
                sql += "LONG RAW";
                break;
            default:
                sql += "INTEGER";
                break;
        }
    }
    sql += ")\n";
    dbclient::CursorId cur = 0;
    if (s->db->conn->open_cursor(cur) != 0) {
        db_record(s);
        return qzsClientFailed;
    }
    int result = 1;
    if (s->db->conn->parse_and_execute(cur, sql, dbclient::Dialect::system) != 0) {
        db_record(s);
        result = qzsClientFailed;
    } else {
        const qzsFieldD* key = nullptr;
        // The index goes on the first listed field and is named after the class: EMP gets iEMP. If
        // creating it fails, the call reports failure, but the table made just before is not
        // dropped.
        for (int i = 0; i < desc->sdnflds && !key; ++i)
            if (listed(desc->sdfldP[i])) key = &desc->sdfldP[i];
        std::string index = std::string("create index i") + cls + " \non " + cls + " (\n  " + key->fdnameP + " )\n";
        if (s->db->conn->parse_and_execute(cur, index, dbclient::Dialect::system) != 0) {
            db_record(s);
            result = qzsClientFailed;
        }
    }
    // The failure of a close is recorded only after success, so that it does not hide an earlier
    // error.
    if (s->db->conn->close_cursor(cur) != 0 && result == 1) {
        db_record(s);
        result = qzsClientFailed;
    }
    return result;
}

// ------------------------------------------------------------------------------------------------------------
// Array operations through the cursor cache

namespace {

// Describes everything about the descriptor that the column buffers depend on: row count, then
// offset, type, maximum and mask of each field. This catches a descriptor that was changed in
// place, whose address, and so whose cache key, is still the same. Column names need no place
// here, as the statement text is compared too.
std::string signature(const qzsStrcD* desc, int n) {
    std::string sig = std::to_string(n) + ":";
    for (int i = 0; i < desc->sdnflds; ++i) {
        const qzsFieldD& f = desc->sdfldP[i];
        char t[64];
        std::snprintf(t, sizeof t, "%u/%u/%d/%u;", f.fdoffs, f.fdtype, f.fdmaxl, f.fdmask);
        sig += t;
    }
    return sig;
}

// The cached entry for this call, built when none fits. Null when it cannot be had.
CursorEntry* cached(qzsSession* s, int kind, const char* cls, const qzsStrcD* desc, const std::string& sql, int n) {
    // The key joins operation, class and descriptor address, so each combination has one entry. It
    // only finds a candidate; statement, signature and row count then decide whether it fits.
    char key[160];
    std::snprintf(key, sizeof key, "%d.%s.%p", kind, cls, static_cast<const void*>(desc));
    std::string sig = signature(desc, n);
    auto it = s->db->cursors.find(key);
    if (it != s->db->cursors.end()) {
        CursorEntry* e = it->second.get();
        if (e->sql == sql && e->signature == sig && e->rows == n) {
            // A use count of 0 tells the caller that the entry is new and its columns are still to
            // be set up. The map owns the entry, so the returned pointer holds until the entry is
            // replaced, forgotten or cleared at logoff.
            ++e->uses;
            return e;
        }
        // The entry no longer fits, for example after a change of the query or of n, so its cursor
        // is closed before the new one takes its key.
        if (e->cursor > 0) s->db->conn->close_cursor(e->cursor);
        s->db->cursors.erase(it);
    }
    auto e = std::make_unique<CursorEntry>();
    e->sql = sql;
    e->signature = sig;
    e->rows = n;
    e->cursor = open_parse(s, sql);
    if (!e->cursor) return nullptr;
    CursorEntry* raw = e.get();
    s->db->cursors[key] = std::move(e);
    return raw;
}

// Drops an entry whose set-up failed, so that the next call builds it again.
void forget(qzsSession* s, CursorEntry* e) {
    // Finds the entry by address, as callers do not have the key. The entry is destroyed here, so
    // the caller must not touch it afterwards.
    for (auto it = s->db->cursors.begin(); it != s->db->cursors.end(); ++it) {
        if (it->second.get() != e) continue;
        if (e->cursor > 0) s->db->conn->close_cursor(e->cursor);
        s->db->cursors.erase(it);
        return;
    }
}

// The array operations accept from 1 up to the session's array_size objects per round; their
// callers answer a refusal with qzsNoDescriptor.
bool array_limits(qzsSession* s, const qzsStrcD* desc, int n) {
    return desc && n > 0 && n <= s->array_size && s->work_size >= 20000;
}

}  // namespace

// Like db_fetch_all, but with n rows per fetch and a cursor kept for the next call. Preparation
// failures also give qzsNotFound; they differ from an empty result by the error recorded in the
// session. A failed execute gives 0.
int db_array_fetch(qzsSession* s, const char* cls, qzsObjArray** out, const qzsStrcD* desc, const qzsQDesc* query,
                   int n, int for_update, int wait) {
    if (!array_limits(s, desc, n) || !query || !out) return qzsNoDescriptor;
    db_reset(s);
    bool ok;
    std::string sql = build_select(cls, desc, query, for_update, wait, ok);
    if (!ok) {
        refuse(s, "names or query cannot be written as a statement");
        *out = nullptr;
        return qzsNotFound;
    }
    CursorEntry* e = cached(s, cacheArrayFetch, cls, desc, sql, n);
    if (!e) {
        *out = nullptr;
        return qzsNotFound;
    }
    // Later calls reuse both the defines and the buffers, so the columns must stay in the entry
    // and keep their size. A failed define has to forget the entry; otherwise the next call would
    // see it as used and skip this step.
    if (e->uses == 0) {
        e->columns = field_columns(desc, static_cast<size_t>(n), true);
        if (!define_columns(s, e->cursor, desc, e->columns)) {
            forget(s, e);
            *out = nullptr;
            return qzsNotFound;
        }
    }
    // Values are copied at every call, so that a changed value (or value pointer) is never missed.
    e->values = query_columns(query, nullptr);
    // The values live in the entry and not in a local variable, so the bound buffers remain while
    // the cursor is cached.
    if (!bind_columns(s, e->cursor, e->values, ":B")) {
        forget(s, e);
        *out = nullptr;
        return qzsNotFound;
    }
    if (s->db->conn->execute(e->cursor) != 0) {
        db_record(s);
        *out = nullptr;
        return 0;
    }
    int result = fetch_rows(s, e->cursor, desc, e->columns, n, out);
    s->db->conn->end_statement(e->cursor);
    if (result != 1) *out = nullptr;
    return result;
}

// Sends the objects in rounds of up to n through one cached cursor. Returns 1 when all were sent,
// 0 when none was sent because of an early failure or an empty array, and qzsClientFailed once an
// execute has failed or some rounds had already gone through.
int db_array_insert(qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc, const qzsQDesc* keys,
                    int n) {
    if (!array_limits(s, desc, n) || !array) return qzsNoDescriptor;
    db_reset(s);
    bool ok;
    std::string sql = build_insert(cls, desc, keys, ok);
    if (!ok) {
        refuse(s, "names cannot be written as a statement");
        return 0;
    }
    CursorEntry* e = cached(s, cacheArrayInsert, cls, desc, sql, n);
    if (!e) return 0;
    if (e->uses == 0) e->columns = field_columns(desc, static_cast<size_t>(n), false);
    e->values = insert_key_columns(keys);
    if (!bind_columns(s, e->cursor, e->values, ":Q")) {
        forget(s, e);
        return 0;
    }
    uint32_t moved = 0;
    // With 250 objects and n at 100 the rounds are 100, 100 and 50. The buffers are made for n
    // rows, and the execute is told how many of them count.
    for (uint32_t first = 0; first < array->count; first += static_cast<uint32_t>(n)) {
        uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(n), array->count - first);
        fill_round(desc, array, first, count, e->columns);
        if (!bind_columns(s, e->cursor, e->columns, ":B")) return moved ? qzsClientFailed : 0;
        if (s->db->conn->execute(e->cursor, count) != 0) {
            db_record(s);
            return qzsClientFailed;  // the rounds that follow are not tried
        }
        moved += count;
    }
    return moved ? 1 : 0;
}

int db_array_delete(qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc, const qzsQDesc* query,
                    int n) {
    if (!array_limits(s, desc, n)) return qzsNoDescriptor;
    db_reset(s);
    bool ok;
    std::string sql = build_delete(cls, desc, query, ok);
    if (!ok) {
        refuse(s, "names or query cannot be written as a statement");
        return 0;
    }
    CursorEntry* e = cached(s, cacheArrayDelete, cls, desc, sql, n);
    if (!e) return 0;
    // As in db_delete, no objects means one run with the values of the query itself. The statement
    // is the same in both modes, since its placeholders are numbered by field either way.
    if (!array || array->count == 0) {
        e->values = query_columns(query, desc);
        if (!bind_columns(s, e->cursor, e->values, ":B")) return 0;
        if (s->db->conn->execute(e->cursor) != 0) {
            db_record(s);
            return 0;
        }
        return 1;
    }
    // Testing the use count alone is not enough: an entry that was first used without objects has
    // no columns yet, though its count has moved on.
    if (e->uses == 0 || e->columns.empty()) e->columns = key_columns(desc, query, static_cast<size_t>(n));
    for (uint32_t first = 0; first < array->count; first += static_cast<uint32_t>(n)) {
        uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(n), array->count - first);
        fill_round(desc, array, first, count, e->columns);
        if (!bind_columns(s, e->cursor, e->columns, ":B")) return 0;
        // Stops at the first round that fails. The deletions of earlier rounds stay in the open
        // transaction, for the caller to commit or roll back.
        if (s->db->conn->execute(e->cursor, count) != 0) {
            db_record(s);
            return 0;
        }
    }
    return 1;
}

}  // namespace qzs
