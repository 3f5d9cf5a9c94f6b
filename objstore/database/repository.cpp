// The repository of a database (views describing every table as a class, the UI-string, long-field, object-map
// and sequence tables), long fields kept row by row, and long-field ids.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "database/backend.h"

namespace qzs {

namespace {

// Replaces each %s with the next argument, in order. Missing arguments become empty text and
// surplus ones are ignored. Inserted text is not scanned again, so an argument may itself be a
// finished piece of SQL, as the two decode expressions are. Nothing is quoted here; quotes belong
// in the format or the argument.
std::string fmt(const char* format, const std::vector<std::string>& args) {
    std::string out;
    size_t k = 0;
    for (const char* p = format; *p; ++p) {
        if (*p == '%' && p[1] == 's') {
            out += k < args.size() ? args[k++] : "";
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// Maps a column to a type name from its server type, its length and the end of its name. A
// VARCHAR2(20) column called NOTE_P is not of length 1, does not end in _A but does end in _P, and
// so gets the eighteenth argument. Types not listed give 'OTHER'.
const char* const user_decode =
    "decode\n( "
    "data_type,\n'CHAR',\ndecode\n(data_length,1,%s,\ndecode\n(substr(%s,length(%s)-1,2),\n'_P',%s,\n%s\n)\n),"
    "\n'NUMBER',\ndecode\n(data_scale,0,%s,%s),\n'DATE',%s,\n'RAW', %s,\n'LONG',%s,\n'LONG RAW',%s,\n'VARCHAR2',\n"
    "decode\n(data_length,1,%s,\ndecode\n(substr(%s,length(%s)-1,2),\n'_A',%s,\ndecode\n(substr(%s,length(%s)-1,2),"
    "\n'_P',%s,\n%s\n)\n)\n),\n'OTHER'\n) pdusertype,";
// The numeric twin of the expression above: the same tests in the same order, with 0 for types not
// listed. A new case must go into both, or the two view columns will disagree about the same table
// column.
const char* const type_decode =
    "decode\n(data_type,\n'CHAR',\ndecode\n(data_length,1,%s,\ndecode\n(substr(%s,length(%s)-1,2),\n'_P',%s,\n%s\n)\n)"
    ",\n'NUMBER',decode(data_scale,0,%s,%s),\n'DATE',%s,\n'RAW', %s,\n'LONG',%s,\n'LONG RAW',%s,\n'VARCHAR2',\ndecode\n"
    "(data_length,1,%s,\ndecode\n(substr(%s,length(%s)-1,2),\n'_A',%s,\ndecode\n(substr(%s,length(%s)-1,2),\n'_P',%s,"
    "\n%s\n)\n)\n),\n0\n)pdtype,";

// Builds the whole script in running order. Each object's drop stands before its create, and the
// seed rows come after the table that takes them. The caller recognises a drop by its first four
// letters in lower case, so these statements must keep that spelling.
std::vector<std::string> statements() {
    std::string cn = "column_name";
    // The arguments are matched by position alone: nineteen for the nineteen %s, with the column
    // name in pairs wherever the last two letters of the name are tested.
    std::string ud = fmt(user_decode, {"'qzsTYPE_TEXTCHAR'", cn, cn, "'qzsTYPE_TEXTP'", "'qzsTYPE_TEXTARR'",
                                       "'qzsTYPE_SB4'", "'qzsTYPE_FLOAT'", "'qzsTYPE_DATEP'", "'qzsTYPE_BINARYP'",
                                       "'qzsTYPE_LTEXTP'", "'qzsTYPE_LBINARYP'", "'qzsTYPE_TEXTCHAR'", cn, cn,
                                       "'qzsTYPE_TEXTARR'", cn, cn, "'qzsTYPE_TEXTP'", "'qzsTYPE_VARCHARP'"});
    std::string td = fmt(type_decode, {"24576", cn, cn, "28672", "26624", "16384", "18432", "34816", "30720", "28672",
                                       "43008", "24576", cn, cn, "26624", cn, cn, "28672", "32768"});
    // Shared by the raw and the character long-field tables, which differ only in the type of the
    // data column. The primary key leaves out modid, so an id can be used by just one module
    // within a table, although lookups filter by both.
    const char* lf =
        "create table %s\n  ( owner    varchar(30),\n    modid    decimal(10),\n    id       decimal(10) not null,\n"
        "    lpageid  decimal(10) not null,\n    lflen    decimal(10)         ,\n    n        decimal(10)         ,\n"
        "    datalen  decimal(10) not null,\n    data     %s,\n              primary key(id,lpageid)\n"
        "               constraint %s_pk\n  )\n  \n";
    // These rows serve sessions that do not use the server's own sequences. Their names equal
    // those of the sequences created above, because db_next_id derives one name, table plus _ID,
    // for both ways. With nextval 1 and inc_by 1 the first block handed out is 1 to 5.
    const char* seed =
        "insert into %s\n  (owner, seqname, min_val, max_val, inc_by, currval, nextval,cachesize)\n"
        "  values (user,'%s',1,1073741824,1,1,1,40)\n";
    return {
        fmt("drop   view %s %s", {"QZSSTRUCTS", ""}),
        fmt("create view %s %s as\n select owner psstrcownerP, table_name psstrcnameP, -1 psssid, \n"
            " max(column_id) psnflds , '' pscmnt\n  from all_tab_columns\n  group by owner, table_name\n",
            {"QZSSTRUCTS", ""}),
        fmt("drop   view %s %s", {"QZSATTRIBS", ""}),
        fmt("create view %s %s as\nselect owner pdstrcownerP, table_name pdstrcnameP, column_id pdrelpos,\n"
            " column_name pdfnameP,\n data_type||'('||TO_CHAR(data_length)||','\n        ||TO_CHAR(data_scale)||')'"
            "pdservertype,\n %s\n %s\n data_length pdmaxlen,0 pdmaskw,0 pdflagw\n from all_tab_columns\n",
            {"QZSATTRIBS", "", ud, td}),
        fmt("drop table %s %s", {"QZSSTRINGS", ""}),
        fmt("create table %s %s\n  ( owner     varchar(30) not null,\n    modid     decimal(10)  not null,\n"
            "    groupid   decimal(10)  not null,\n    stringid  decimal(10)  not null,\n"
            "    lfid      decimal(10)  not null,\n    len       decimal(10)  not null,\n"
            "    cs        decimal(10)  not null,\n    str       long raw         \n  )\n",
            {"QZSSTRINGS", ""}),
        fmt("drop   table    %s %s", {"QZSLFDESC", ""}),
        fmt("drop   table    %s %s", {"QZSTFDESC", ""}),
        fmt("drop   sequence %s %s", {"QZSLFDESC_ID", ""}),
        fmt("drop   sequence %s %s", {"QZSTFDESC_ID", ""}),
        fmt(lf, {"QZSLFDESC", "long raw", "QZSLFDESC"}),
        fmt(lf, {"QZSTFDESC", "long", "QZSTFDESC"}),
        fmt("create index I%s on %s(MODID,ID,LPAGEID)", {"QZSLFDESC", "QZSLFDESC"}),
        fmt("create sequence %s maxvalue %s cache 40", {"QZSLFDESC_ID", "1073741824"}),
        fmt("create index I%s on %s(MODID,ID,LPAGEID)", {"QZSTFDESC", "QZSTFDESC"}),
        fmt("create sequence %s maxvalue %s cache 40", {"QZSTFDESC_ID", "1073741824"}),
        fmt("drop table %s %s", {"QZSOBJMAP", ""}),
        fmt("create table %s %s\n  ( ownid    decimal(10)   not null,\n    mapkey   varchar(255)  not null,\n"
            "    modID    decimal(10)   not null,\n    objID    decimal(10)   not null,\n"
            "    mapcmt   varchar(255), \n    lfid     decimal(10)   \n  )\n",
            {"QZSOBJMAP", ""}),
        fmt("drop table %s %s", {"QZSSEQUENCES", ""}),
        fmt("create table %s\n  ( owner    varchar(30),\n    modid    decimal(10),\n"
            "    seqname  varchar(30) not null,\n    min_val  decimal(10),\n    max_val  decimal(10),\n"
            "    inc_by   decimal(10),\n    currval  decimal(10),\n    nextval  decimal(10),\n"
            "    cachesize decimal(10) \n  )\n",
            {"QZSSEQUENCES", ""}),
        fmt(seed, {"QZSSEQUENCES", "QZSLFDESC_ID"}),
        fmt(seed, {"QZSSEQUENCES", "QZSTFDESC_ID"}),
    };
}

}  // namespace

// Opens a session of its own, runs the script and closes the session again. Returns 1 on success,
// 0 when no database session could be opened, and otherwise a failure code. Running it on a schema
// that already has a repository drops the tables first, so the strings, long fields and object map
// kept in them are lost.
int db_create_repository(yvContext* context, qzsOpenOpts* options) {
    // Working on a copy keeps the caller's kind flags as they were; only status and detail are
    // handed back, and that happens before the session is tested so that a failed open is reported
    // too.
    qzsOpenOpts copy = *options;
    copy.kind &= ~static_cast<uint32_t>(qzsKindFile);  // the store file is created on its own
    qzsSession* s = _QZSOPN(context, &copy);
    options->status = copy.status;
    options->detail = copy.detail;
    if (!s || !s->db) {
        if (s) _QZSCLS(context, s);
        return 0;
    }
    dbclient::Connection& c = *s->db->conn;
    dbclient::CursorId cur = 0;
    int result = 1;
    if (c.open_cursor(cur) != 0) {
        db_record(s);
        result = qzsClientFailed;
    } else {
        for (const std::string& sql : statements()) {
            if (c.parse_and_execute(cur, sql, dbclient::Dialect::system) != 0) {
                // Any error on a drop is passed over, whatever its cause. Errors on the other
                // statements end the script, because later ones build on earlier ones.
                if (sql.compare(0, 4, "drop") == 0) continue;  // the object was not there
                db_record(s);
                result = qzsClientFailed;
                break;
            }
        }
        if (c.close_cursor(cur) != 0) result = qzsClientFailed;
    }
    // The seed rows are kept.
    if (result == 1 && !db_commit(s)) result = qzsClientFailed;
    int closed = _QZSCLS(context, s);
    // A failed close takes precedence over the result of the script.
    return closed != 1 ? closed : result;
}

// ------------------------------------------------------------------------------------------------------------
// Long fields: one header row (lpageid 0) and page rows 100 + k of at most 16384 bytes each.

namespace {

// Also the limit of the small form, in which up to this many bytes sit in the header row itself.
// Stored fields are cut by this size, so with another value the page arithmetic would no longer
// fit existing rows.
constexpr int32_t page_bytes = 16384;

// A header or page row as read. In a header, n is the number of pages, and 0 means the small form
// with the bytes in data. Page rows are inserted with null lflen and n, which read back as 0.
struct Row {
    bool found = false;
    int32_t lflen = 0, n = 0, datalen = 0;
    std::vector<uint8_t> data;
    std::string owner;
};

// Returns the parsed statement for this SQL text, opening a cursor on first use and keeping it in
// the session's rows map. The map owns the entry; callers must not free it. The table name is part
// of the text, so each table gets its own cursors. Returns null after recording the failure.
CursorEntry* statement(qzsSession* s, const std::string& sql) {
    auto it = s->db->rows.find(sql);
    if (it != s->db->rows.end()) return it->second.get();
    auto e = std::make_unique<CursorEntry>();
    e->sql = sql;
    if (s->db->conn->open_cursor(e->cursor) != 0 ||
        s->db->conn->parse(e->cursor, sql, dbclient::Dialect::system) != 0) {
        // The failure is recorded before the cursor is closed, since the close is another call on
        // the same connection. Nothing was put in the map, so the next call tries afresh.
        db_record(s);
        if (e->cursor > 0) s->db->conn->close_cursor(e->cursor);
        return nullptr;
    }
    CursorEntry* raw = e.get();
    s->db->rows[sql] = std::move(e);
    return raw;
}

// The slot holds addresses, not values: the integer and its indicator must stay alive until the
// statement has been executed or the row fetched.
dbclient::Slot int_slot(int32_t* v, int16_t* ind) {
    dbclient::Slot sl;
    sl.buffer = v;
    sl.element_size = 4;
    sl.type = dbclient::ExternalType::integer;
    sl.indicators = ind;
    return sl;
}

// Binds the caller's own variables, so they must outlive the execute. Cached cursors are bound
// again on every use because the addresses from the last call are gone. A null page means that the
// statement has no :p placeholder.
int bind_key(qzsSession* s, CursorEntry* e, int32_t* module, int32_t* id, int32_t* page) {
    auto& c = *s->db->conn;
    // Shared by all calls and left at 0, which marks the keys as not null.
    static int16_t zero[3] = {0, 0, 0};
    if (c.bind_by_name(e->cursor, "m", int_slot(module, &zero[0])) != 0 ||
        c.bind_by_name(e->cursor, "i", int_slot(id, &zero[1])) != 0 ||
        (page && c.bind_by_name(e->cursor, "p", int_slot(page, &zero[2])) != 0)) {
        db_record(s);
        return 0;
    }
    return 1;
}

// Reads the header (page < 0) or a page row. 1 found, -101 none, -300 failure.
int read_row(qzsSession* s, const std::string& table, int32_t module, int32_t id, int32_t page, int option, Row& row) {
    CursorEntry* e = statement(
        s, "select lflen, n, datalen, data, owner from " + table + " where modid = :m and id = :i and lpageid = :p");
    if (!e) return qzsClientFailed;
    // Page numbers here count from 0, while the column holds 100 + k: page 2 is lpageid 102, and
    // -1 selects the header at 0.
    int32_t p = page < 0 ? 0 : 100 + page;
    if (!bind_key(s, e, &module, &id, &p)) return qzsClientFailed;
    auto& c = *s->db->conn;
    int32_t v[3] = {0, 0, 0};
    int16_t ind[4] = {0, 0, 0, 0};
    std::vector<uint8_t> buffer(page_bytes + 1);
    uint32_t len = 0;
    for (int k = 0; k < 3; ++k) c.define(e->cursor, k + 1, int_slot(&v[k], &ind[k]));
    dbclient::Slot d;
    d.buffer = buffer.data();
    // The buffer has one byte more than a page, but never more than page_bytes of it are kept
    // below.
    d.element_size = buffer.size();
    // A nonzero option treats the data as raw bytes, zero as characters; it has to suit the data
    // column of the table.
    d.type = option ? dbclient::ExternalType::long_raw : dbclient::ExternalType::long_chars;
    d.indicators = &ind[3];
    d.lengths = &len;
    c.define(e->cursor, 4, d);
    char owner[32] = {0};
    int16_t owner_ind = 0;
    dbclient::Slot o;
    o.buffer = owner;
    o.element_size = sizeof owner;
    o.type = dbclient::ExternalType::string;
    o.indicators = &owner_ind;
    c.define(e->cursor, 5, o);
    if (c.execute(e->cursor) != 0) {
        db_record(s);
        return qzsClientFailed;
    }
    int rc = c.fetch(e->cursor, 1);
    if (rc == dbclient::error::no_data) {
        c.end_statement(e->cursor);
        return qzsNotFound;
    }
    // A truncated value still counts as a row; what fitted is used, up to one page.
    if (rc != 0 && rc != dbclient::error::truncated) {
        db_record(s);
        c.end_statement(e->cursor);
        return qzsClientFailed;
    }
    row.found = true;
    row.lflen = ind[0] == -1 ? 0 : v[0];
    row.n = ind[1] == -1 ? 0 : v[1];
    row.datalen = v[2];
    // A null data column leaves the vector empty, as in the header of a paged field.
    if (ind[3] != -1) row.data.assign(buffer.begin(), buffer.begin() + std::min<size_t>(len, page_bytes));
    if (owner_ind != -1) row.owner = owner;
    c.end_statement(e->cursor);
    return 1;
}

// Takes the lpageid as stored, unlike read_row, which takes a page number. A negative value
// deletes the header and all pages of the field. Deleting nothing is also a success, so callers
// cannot tell from the result whether the row existed.
int delete_rows(qzsSession* s, const std::string& table, int32_t module, int32_t id, int32_t lpageid) {
    CursorEntry* e = lpageid < 0
                         ? statement(s, "delete from " + table + " where modid = :m and id = :i")
                         : statement(s, "delete from " + table + " where modid = :m and id = :i and lpageid = :p");
    if (!e || !bind_key(s, e, &module, &id, lpageid < 0 ? nullptr : &lpageid)) return qzsClientFailed;
    if (s->db->conn->execute(e->cursor) != 0) {
        db_record(s);
        return qzsClientFailed;
    }
    return 1;
}

// Inserts a header or page row. Null lflen or n pointers store SQL nulls, as page rows do, and a
// datalen of 0 stores null data. Without an owner the session's own is used; the small-form
// rewrite passes the old one to preserve it.
int insert_row(qzsSession* s, const std::string& table, int32_t module, int32_t id, int32_t lpageid,
               const int32_t* lflen, const int32_t* n, const uint8_t* data, int32_t datalen, int option,
               const char* owner = nullptr) {
    CursorEntry* e = statement(s, "insert into " + table +
                                      " (owner, modid, id, lpageid, lflen, n, datalen, data) values "
                                      "(:o, :m, :i, :p, :l, :n, :d, :x)");
    if (!e || !bind_key(s, e, &module, &id, &lpageid)) return qzsClientFailed;
    auto& c = *s->db->conn;
    int16_t ind[4] = {0, static_cast<int16_t>(lflen ? 0 : -1), static_cast<int16_t>(n ? 0 : -1),
                      static_cast<int16_t>(datalen > 0 ? 0 : -1)};
    int32_t l = lflen ? *lflen : 0, k = n ? *n : 0, dl = datalen;
    char owner_text[sizeof s->owner];
    std::snprintf(owner_text, sizeof owner_text, "%s", owner ? owner : s->owner);
    dbclient::Slot o;
    o.buffer = owner_text;
    o.element_size = sizeof owner_text;
    o.type = dbclient::ExternalType::string;
    o.indicators = &ind[0];
    uint32_t length = static_cast<uint32_t>(datalen);
    static const uint8_t none = 0;
    dbclient::Slot x;
    // Even a null value gets a valid address and an element size of at least 1; the indicator is
    // what makes it null.
    x.buffer = const_cast<uint8_t*>(data ? data : &none);
    x.element_size = std::max<size_t>(static_cast<size_t>(datalen), 1);
    x.type = option ? dbclient::ExternalType::long_raw : dbclient::ExternalType::long_chars;
    x.indicators = &ind[3];
    x.lengths = &length;
    int16_t zero = 0;
    if (c.bind_by_name(e->cursor, "o", o) != 0 || c.bind_by_name(e->cursor, "l", int_slot(&l, &ind[1])) != 0 ||
        c.bind_by_name(e->cursor, "n", int_slot(&k, &ind[2])) != 0 ||
        c.bind_by_name(e->cursor, "d", int_slot(&dl, &zero)) != 0 || c.bind_by_name(e->cursor, "x", x) != 0 ||
        c.execute(e->cursor) != 0) {
        db_record(s);
        return qzsClientFailed;
    }
    return 1;
}

// The table name is joined into the SQL text, where no placeholder can stand for it, so each
// public long-field function checks it before building a statement.
bool table_ok(qzsSession* s, const char* table) {
    if (is_identifier(table)) return true;
    set_error(s, qzsClientFailed, 0, "a long-field table must be named by an identifier");
    return false;
}

}  // namespace

// Returns -1 for a missing field as well as for any failure; an existing field with a null length
// gives 0.
int32_t db_lf_length(qzsSession* s, const char* table, int32_t module, int32_t id) {
    db_reset(s);
    if (!table_ok(s, table)) return -1;
    Row h;
    return read_row(s, table, module, id, -1, 1, h) == 1 ? h.lflen : -1;
}

int db_lf_read(qzsSession* s, const char* table, int32_t module, int32_t id, int32_t offset, int32_t length,
               void* buffer, int option) {
    // A read of zero bytes succeeds without asking whether the field exists.
    if (length == 0) return 1;
    if (length < 0 || offset < 0) return 0;
    db_reset(s);
    if (!table_ok(s, table)) return qzsClientFailed;
    Row h;
    int rc = read_row(s, table, module, id, -1, option, h);
    if (rc != 1) return rc;
    // Past the end: of the bytes in the small form, of the pages in the paged form.
    if (h.n == 0 ? offset >= h.lflen : offset / page_bytes >= h.n) return 0;
    // A read across the end is shortened to what the field holds, and the buffer past that point
    // is not touched.
    int32_t want = std::max(0, std::min(length, h.lflen - offset));
    uint8_t* out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, static_cast<size_t>(want));  // bytes no write reached read as zeros
    if (h.n == 0) {
        int32_t have = std::min<int32_t>(static_cast<int32_t>(h.data.size()), h.lflen);
        if (offset < have) std::memcpy(out, h.data.data() + offset, static_cast<size_t>(std::min(want, have - offset)));
        return 1;
    }
    int32_t done = 0;
    // Only the first page starts in its middle. For 20000 bytes from offset 20000 of a long enough
    // field, page 1 gives 12768 bytes from position 3616 and page 2 the remaining 7232 from its
    // start.
    for (int32_t page = offset / page_bytes; done < want && page < h.n; ++page) {
        Row p;
        rc = read_row(s, table, module, id, page, option, p);
        if (rc != 1) return rc;
        int32_t start = page == offset / page_bytes ? offset % page_bytes : 0;
        int32_t take = std::min(page_bytes - start, want - done);
        // A page may be stored shorter than page_bytes, so this can be zero or negative. The
        // position still advances by the full take, which leaves the gap as zeros and keeps later
        // pages in place.
        int32_t have = static_cast<int32_t>(p.data.size()) - start;
        if (have > 0) std::memcpy(out + done, p.data.data() + start, static_cast<size_t>(std::min(take, have)));
        done += take;
    }
    return 1;
}

// Writes a range, growing the field when needed and never shortening it. Rows are replaced by a
// delete and an insert, and no commit is made here, so after a failure part of the work may stand
// in the open transaction.
int db_lf_write(qzsSession* s, const char* table, int32_t module, int32_t id, int32_t offset, int32_t length,
                const void* buffer, int option) {
    if (id == 0 || offset < 0 || length < 0) return qzsBadKind;
    db_reset(s);
    if (!table_ok(s, table)) return qzsClientFailed;
    Row h;
    int rc = read_row(s, table, module, id, -1, option, h);
    if (rc == qzsClientFailed) return rc;
    if (!h.found && offset > 0) {
        // A first write past the start makes the field up to the offset, in the paged form.
        int32_t n = offset / page_bytes + 1;
        rc = insert_row(s, table, module, id, 0, &offset, &n, nullptr, 0, option);
        if (rc != 1) return rc;
        std::vector<uint8_t> zeros(page_bytes, 0);
        for (int32_t k = 0; k < n; ++k)
            if ((rc = insert_row(s, table, module, id, 100 + k, nullptr, nullptr, zeros.data(), page_bytes, option)) !=
                1)
                return rc;
        if ((rc = read_row(s, table, module, id, -1, option, h)) != 1) return rc == qzsNotFound ? qzsClientFailed : rc;
    }
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    int32_t old_len = h.found ? h.lflen : 0;
    int32_t end = offset + length;
    int32_t new_len = std::max(old_len, end);
    bool small_now = !h.found || h.n == 0;
    // The field stays in its header row as long as the range ends within the first page. Old bytes
    // are laid down first, then the new ones over them; any gap between stays zero.
    if (small_now && end <= page_bytes) {
        std::vector<uint8_t> block(static_cast<size_t>(new_len), 0);
        if (h.found) std::memcpy(block.data(), h.data.data(), std::min<size_t>(h.data.size(), block.size()));
        if (length) std::memcpy(block.data() + offset, in, static_cast<size_t>(length));
        if (h.found && (rc = delete_rows(s, table, module, id, 0)) != 1) return rc;
        return insert_row(s, table, module, id, 0, &new_len, nullptr, block.data(), new_len, option,
                          h.found ? h.owner.c_str() : nullptr);
    }
    int32_t old_pages = h.found ? h.n : 0;
    if (h.found && h.n == 0) {
        // The small form's bytes become page 0, as long as they are.
        std::vector<uint8_t> small = h.data;
        small.resize(static_cast<size_t>(old_len), 0);
        if (!small.empty() && (rc = insert_row(s, table, module, id, 100, nullptr, nullptr, small.data(),
                                               static_cast<int32_t>(small.size()), option)) != 1)
            return rc;
        old_pages = small.empty() ? 0 : 1;
    }
    int32_t pages = (end + page_bytes - 1) / page_bytes;
    // Pages the range touches that exist are rewritten whole; those past the last are new and end where the
    // written bytes end (a page between the old end and the range is all filler).
    for (int32_t k = std::min(offset / page_bytes, old_pages); k < pages; ++k) {
        int32_t page_start = k * page_bytes;
        bool exists = k < old_pages;
        std::vector<uint8_t> data;
        if (exists && length == 0) continue;
        // Only new pages can get here: the loop starts at the page of the offset or, if the field
        // ends sooner, at the first page not yet there.
        if (page_start + page_bytes <= offset) {
            data.assign(page_bytes, 0);
        } else if (exists) {
            Row p;
            rc = read_row(s, table, module, id, k, option, p);
            if (rc == qzsClientFailed) return rc;
            data = p.data;
            // The page is padded to full size so that the copy below stays within it. The padding
            // does not lengthen the field, whose end is the header's lflen.
            data.resize(page_bytes, 0);
        } else {
            data.resize(static_cast<size_t>(std::min(end, page_start + page_bytes) - page_start), 0);
        }
        // The part of the range that falls on this page; it is empty for filler pages.
        int32_t from = std::max(offset, page_start), to = std::min(end, page_start + page_bytes);
        if (to > from)
            std::memcpy(data.data() + (from - page_start), in + (from - offset), static_cast<size_t>(to - from));
        if (exists && (rc = delete_rows(s, table, module, id, 100 + k)) != 1) return rc;
        rc = insert_row(s, table, module, id, 100 + k, nullptr, nullptr, data.data(), static_cast<int32_t>(data.size()),
                        option);
        if (rc != 1) return rc;
    }
    // The header is replaced after the pages, once the final page count is known. A nonzero n with
    // null data is what marks the paged form.
    if (h.found && (rc = delete_rows(s, table, module, id, 0)) != 1) return rc;
    // Pages behind the written range stay, so the count never falls.
    int32_t n = std::max(old_pages, pages);
    return insert_row(s, table, module, id, 0, &new_len, &n, nullptr, 0, option);
}

// The second delete carries no lpageid condition and so takes the pages. Destroying a field that
// does not exist returns 1 as well.
int db_lf_destroy(qzsSession* s, const char* table, int32_t module, int32_t id) {
    db_reset(s);
    if (!table_ok(s, table)) return qzsClientFailed;
    int rc = delete_rows(s, table, module, id, 0);
    if (rc != 1) return rc;
    return delete_rows(s, table, module, id, -1);
}

// Returns a new id for the table, or a value that is not positive on failure: 0 in general,
// qzsNotFound when the sequence has no row. Access path 200 asks the server's sequence each time;
// other paths hand out ids from a block held in the session.
int32_t db_next_id(qzsSession* s, const char* table) {
    db_reset(s);
    if (!table_ok(s, table)) return 0;
    std::string seq = std::string(table) + "_ID";
    if (s->table && s->table->access_path == 200) {
        CursorEntry* e = statement(s, "select " + seq + ".NEXTVAL from dual");
        if (!e) return 0;
        int32_t v = 0;
        int16_t ind = 0;
        auto& c = *s->db->conn;
        c.define(e->cursor, 1, int_slot(&v, &ind));
        int rc = c.execute(e->cursor) == 0 ? c.fetch(e->cursor, 1) : c.last_code();
        c.end_statement(e->cursor);
        if (rc != 0) {
            db_record(s);
            return 0;
        }
        return v;
    }
    // ODBC path: blocks of 5 ids reserved in QZSSEQUENCES; the reservation only succeeds on the value read, so two
    // sessions never take the same block.
    Database::Block& b = s->db->sequences[seq];
    // Ids left in the block are served without a round trip. The block lives only in memory, so
    // unused ids are not given back and gaps are normal.
    if (b.next < b.limit) {
        int32_t v = b.next;
        b.next += b.step;
        return v;
    }
    auto& c = *s->db->conn;
    for (int attempt = 0; attempt < 20; ++attempt) {
        CursorEntry* q = statement(s, "select nextval, inc_by from QZSSEQUENCES where seqname = :s");
        CursorEntry* u = statement(s, "update QZSSEQUENCES set nextval = :nv where seqname = :s and nextval = :ov");
        if (!q || !u) return 0;
        char name[64];
        std::snprintf(name, sizeof name, "%s", seq.c_str());
        dbclient::Slot ns;
        ns.buffer = name;
        ns.element_size = sizeof name;
        ns.type = dbclient::ExternalType::string;
        int32_t v[2] = {0, 1};
        int16_t ind[3] = {0, 0, 0};
        c.bind_by_name(q->cursor, "s", ns);
        c.define(q->cursor, 1, int_slot(&v[0], &ind[0]));
        c.define(q->cursor, 2, int_slot(&v[1], &ind[1]));
        int rc = c.execute(q->cursor) == 0 ? c.fetch(q->cursor, 1) : c.last_code();
        c.end_statement(q->cursor);
        if (rc == dbclient::error::no_data) {
            set_error(s, qzsNotFound, 0, "no such sequence row");
            return qzsNotFound;
        }
        if (rc != 0) {
            db_record(s);
            return 0;
        }
        // A null or non-positive increment is taken as 1, since the test of next against limit
        // needs a block that counts upwards.
        int32_t old = v[0], step = ind[1] == -1 || v[1] <= 0 ? 1 : v[1];
        // With nextval 1 and step 1 the row moves to 6: this call returns 1, and the next four
        // take 2 to 5 from the block.
        int32_t nv = old + 5 * step;
        c.bind_by_name(u->cursor, "nv", int_slot(&nv, &ind[2]));
        c.bind_by_name(u->cursor, "s", ns);
        c.bind_by_name(u->cursor, "ov", int_slot(&old, &ind[2]));
        if (c.execute(u->cursor) != 0) {
            db_record(s);
            return 0;
        }
        if (c.status().rows_processed != 1) continue;  // another session took this block
        // The block is used only once its reservation is committed, so a later rollback cannot
        // offer the same ids again. The commit covers whatever else is pending on the session's
        // connection.
        if (!db_commit(s)) return 0;
        b.next = old + step;
        b.limit = nv;
        b.step = step;
        return old;
    }
    set_error(s, qzsClientFailed, 0, "no id block could be reserved");
    return 0;
}

}  // namespace qzs
