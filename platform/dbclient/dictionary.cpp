// Dictionary views over each engine's own catalog. Every view is a plain subquery, so that a stored view
// built on one of them works for later sessions too (on SQLite through the eponymous pragma tables).
#include "dictionary.h"

#include <map>

#include "session.h"

namespace dbclient {
namespace {

// Builds the SQL text that stands for a dictionary view; nothing is run here. dictionary_view
// compares the name exactly and first answers the names that need no catalog: views without rows,
// and the NLS settings. The rest go to pg_view or sqlite_view by engine kind, which return an
// empty string for a name they do not know, and dictionary_view turns that into nullopt. The user
// name and the settings enter the text through literal, which quotes them and doubles inner
// quotes.
std::string literal(std::string_view text) {
    std::string out = "'";
    // O'Brien becomes 'O''Brien', so the quote cannot end the literal early.
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// A view that has no rows on these engines, with its columns.
std::string empty_view(std::initializer_list<const char*> columns) {
    std::string out = "select ";
    bool first = true;
    for (const char* column : columns) {
        out += (first ? "" : ", ") + std::string("cast(null as varchar(30)) as ") + column;
        first = false;
    }
    return out + " where 1 = 0";
}

// --- SQLite ----------------------------------------------------------------------------------------------------------

constexpr const char* sqlite_user_tables =
    "m.type in ('table', 'view') and m.name not like 'sqlite!_%' escape '!' and m.name <> 'dbclient_sequences'";

// Three nested selects, because a select list cannot use an alias it defines itself: the innermost
// reads the declared type as t, trimmed and in upper case, the middle one turns t into data_type,
// and the outer one derives length, precision and scale from both. p.cid counts from 0, hence the
// + 1 in column_id.
std::string sqlite_columns(const std::string& owner) {
    const std::string t = "t";
    // The first match wins, so narrow patterns must stay ahead of wide ones: LONG RAW before LONG,
    // and both LONG and CHAR% before %CHAR%. LONG VARCHAR thus gives LONG, CHAR(3) gives CHAR and
    // VARCHAR2(10) gives VARCHAR2. A type that matches nothing keeps its whole declared text.
    const std::string data_type =
        "case when t like 'LONG RAW%' or t = 'BLOB' then 'LONG RAW' when t like 'LONG%' or t = 'CLOB' then 'LONG' "
        "when t like 'RAW%' then 'RAW' when t like 'CHAR%' or t like 'NCHAR%' or t like 'CHARACTER%' then 'CHAR' "
        "when t like '%CHAR%' or t like '%TEXT%' or t like '%CLOB%' then 'VARCHAR2' "
        "when t like 'DATE%' or t like 'TIMESTAMP%' or t like 'DATETIME%' then 'DATE' "
        "when t like '%INT%' or t like 'NUMBER%' or t like 'NUMERIC%' or t like 'DECIMAL%' or t like 'REAL%' "
        "or t like 'FLOAT%' or t like 'DOUBLE%' then 'NUMBER' when t = '' then 'VARCHAR2' else t end";
    // SQLite's cast to integer reads the leading digits and drops the rest: NUMBER(5,2) leaves
    // '5,2)' after the parenthesis, which gives 5, and '2)' after the comma, which gives 2.
    // Without that character instr gives 0 and substr returns all of t, so the cases below test
    // instr first.
    const std::string first_number = "cast(substr(t, instr(t, '(') + 1) as integer)";
    const std::string second_number = "cast(substr(t, instr(t, ',') + 1) as integer)";
    // NUMBER(5,2) gives length 22, precision 5 and scale 2; NUMBER(5) gives scale 0; INTEGER gives
    // 22, 38 and 0; a bare NUMBER leaves precision and scale null. For other types a width in
    // parentheses comes before the defaults: VARCHAR2(10) has length 10, VARCHAR2 alone 4000.
    return "select owner, table_name, column_name, data_type, "
           "case when instr(t, '(') > 0 and data_type <> 'NUMBER' then " +
           first_number +
           " when data_type = 'NUMBER' then 22 when data_type = 'DATE' then 7 when data_type = 'CHAR' then 1 "
           "when data_type in ('LONG', 'LONG RAW') then 0 else 4000 end as data_length, "
           "case when data_type <> 'NUMBER' then null when instr(t, '(') > 0 then " +
           first_number +
           " when t like '%INT%' then 38 else null end as data_precision, "
           "case when data_type <> 'NUMBER' then null when instr(t, ',') > 0 then " +
           second_number +
           " when instr(t, '(') > 0 or t like '%INT%' then 0 else null end as data_scale, "
           "nullable, column_id from (select owner, table_name, column_name, t, " +
           data_type + " as data_type, nullable, column_id from (select " + literal(owner) +
           " as owner, upper(m.name) as table_name, upper(p.name) as column_name, upper(trim(p.type)) as t, "
           "case when p.\"notnull\" then 'N' else 'Y' end as nullable, p.cid + 1 as column_id "
           "from sqlite_schema m join pragma_table_info(m.name) p where " +
           sqlite_user_tables + "))";
}

std::string sqlite_view(std::string_view name, Session& session) {
    const std::string owner = dictionary_owner(session);
    // sqlite_schema keeps no times, so the time columns are null. In the name pattern '!' makes
    // the underscore literal; without it the underscore would match any character, and a user's
    // table named sqliteX would be hidden too.
    const std::string objects =
        "select " + literal(owner) +
        " as owner, upper(m.name) as object_name, m.rootpage as object_id, "
        "upper(m.type) as object_type, null as created, null as last_ddl_time, null as timestamp, 'VALID' as status "
        "from sqlite_schema m where m.type in ('table', 'view', 'index', 'trigger') and m.name not like 'sqlite!_%' "
        "escape '!' and m.name <> 'dbclient_sequences'";
    if (name == "ALL_OBJECTS") return objects;
    if (name == "USER_OBJECTS")
        return "select object_name, object_id, object_type, created, last_ddl_time, timestamp, status from (" +
               objects + ")";
    if (name == "ALL_TAB_COLUMNS") return sqlite_columns(owner);
    if (name == "USER_TAB_COLUMNS")
        return "select table_name, column_name, data_type, data_length, data_precision, data_scale, nullable, "
               "column_id from (" +
               sqlite_columns(owner) + ")";
    // One text serves both names: the SQLite views show a single owner for everything, so
    // USER_TABLES only leaves out that column and needs no filter.
    if (name == "ALL_TABLES" || name == "USER_TABLES")
        return "select " + std::string(name == "ALL_TABLES" ? literal(owner) + " as owner, " : "") +
               "upper(m.name) as table_name from sqlite_schema m where m.type = 'table' and m.name not like "
               "'sqlite!_%' "
               "escape '!' and m.name <> 'dbclient_sequences'";
    if (name == "ALL_TAB_COMMENTS")
        return "select " + literal(owner) +
               " as owner, upper(m.name) as table_name, upper(m.type) as table_type, "
               "null as comments from sqlite_schema m where " +
               sqlite_user_tables;
    if (name == "ALL_COL_COMMENTS")
        return "select owner, table_name, column_name, null as comments from (" + sqlite_columns(owner) + ")";
    if (name == "ALL_USERS") return "select " + literal(owner) + " as username, 0 as user_id, null as created";
    if (name == "GLOBAL_NAME") return "select 'MAIN' as global_name";
    if (name == "ALL_CONSTRAINTS")
        return "select " + literal(owner) +
               " as owner, 'PK_' || upper(m.name) as constraint_name, 'P' as constraint_type, "
               "upper(m.name) as table_name, null as r_owner, null as r_constraint_name, null as delete_rule, "
               "'ENABLED' as status from sqlite_schema m where " +
               sqlite_user_tables +
               " and exists (select 1 from pragma_table_info(m.name) p where p.pk > 0) union all select " +
               literal(owner) + ", 'FK_' || upper(m.name) || '_' || f.id, 'R', upper(m.name), " + literal(owner) +
               ", 'PK_' || upper(f.\"table\"), upper(f.on_delete), 'ENABLED' from sqlite_schema m join "
               "pragma_foreign_key_list(m.name) f where " +
               sqlite_user_tables + " and f.seq = 0";
    // This view wants a row for each key column, so it does not filter on f.seq. p.pk is the
    // position in the primary key from 1, and 0 for a column outside it; f.seq counts from 0, so 1
    // is added.
    if (name == "ALL_CONS_COLUMNS")
        return "select " + literal(owner) +
               " as owner, 'PK_' || upper(m.name) as constraint_name, upper(m.name) as table_name, "
               "upper(p.name) as column_name, p.pk as position from sqlite_schema m join pragma_table_info(m.name) p "
               "where " +
               std::string(sqlite_user_tables) + " and p.pk > 0 union all select " + literal(owner) +
               ", 'FK_' || upper(m.name) || '_' || f.id, upper(m.name), upper(f.\"from\"), f.seq + 1 from "
               "sqlite_schema m "
               "join pragma_foreign_key_list(m.name) f where " +
               sqlite_user_tables;
    return {};
}

// --- PostgreSQL ------------------------------------------------------------------------------------------------------

constexpr const char* pg_user_schemas =
    "n.nspname not in ('pg_catalog', 'information_schema', 'pg_toast') and n.nspname not like 'pg!_temp!_%' escape '!' "
    "and n.nspname not like 'pg!_toast!_temp!_%' escape '!'";

// PostgreSQL keeps a declared size in atttypmod with 4 added, and -1 where none was given:
// varchar(30) holds 34. numeric packs two numbers: numeric(10,2) holds 10 * 65536 + 2 + 4 =
// 655366, and once 4 is taken off the high half gives 10 and the low half 2. A type named raw_16
// gets its length from its name, from the fifth character on. Beside date itself only
// timestamp(0), whose atttypmod is 0, shows as DATE.
std::string pg_columns() {
    // A dropped column stays in pg_attribute with attisdropped set, and system columns have
    // numbers below 1, so both tests are needed. Numbers are not reused after a drop, so column_id
    // can have gaps.
    return "select upper(n.nspname) as owner, upper(c.relname) as table_name, upper(a.attname) as column_name, "
           "case when t.typname in ('numeric', 'int2', 'int4', 'int8', 'float4', 'float8', 'oid') then 'NUMBER' "
           "when t.typname in ('varchar', 'text', 'name') then 'VARCHAR2' when t.typname = 'bpchar' then 'CHAR' "
           "when t.typname = 'long' then 'LONG' when t.typname = 'long_raw' then 'LONG RAW' "
           "when t.typname = 'bytea' or t.typname like 'raw%' then 'RAW' "
           "when t.typname = 'date' or (t.typname = 'timestamp' and a.atttypmod = 0) then 'DATE' "
           "else upper(format_type(a.atttypid, a.atttypmod)) end as data_type, "
           "case when t.typname in ('varchar', 'bpchar') and a.atttypmod > 4 then a.atttypmod - 4 "
           "when t.typname like 'raw!_%' escape '!' then cast(substr(t.typname, 5) as integer) "
           "when t.typname in ('numeric', 'int2', 'int4', 'int8', 'float4', 'float8') then 22 "
           "when t.typname in ('date', 'timestamp') then 7 when t.typname in ('text', 'varchar') then 4000 "
           "when a.attlen > 0 then a.attlen else 0 end as data_length, "
           "case when t.typname = 'numeric' and a.atttypmod > 4 then ((a.atttypmod - 4) >> 16) & 65535 "
           "when t.typname = 'int2' then 5 when t.typname = 'int4' then 10 when t.typname = 'int8' then 19 "
           "else null end as data_precision, "
           "case when t.typname = 'numeric' and a.atttypmod > 4 then (a.atttypmod - 4) & 65535 "
           "when t.typname in ('int2', 'int4', 'int8') then 0 else null end as data_scale, "
           "case when a.attnotnull then 'N' else 'Y' end as nullable, a.attnum as column_id "
           "from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace "
           "join pg_type t on t.oid = a.atttypid where a.attnum > 0 and not a.attisdropped and "
           "c.relkind in ('r', 'v', 'm', 'f', 'p') and " +
           std::string(pg_user_schemas);
}

std::string pg_view(std::string_view name) {
    // The bare nulls in the second half of the union take their types from the casts in the first
    // half, so the casts must stay. Of pg_proc only procedures and plain functions are listed;
    // aggregates and window functions have other prokind values.
    const std::string objects =
        "select upper(n.nspname) as owner, upper(c.relname) as object_name, cast(c.oid as integer) as object_id, "
        "case c.relkind when 'r' then 'TABLE' when 'p' then 'TABLE' when 'v' then 'VIEW' when 'm' then 'VIEW' "
        "when 'i' then 'INDEX' when 'S' then 'SEQUENCE' else 'OTHER' end as object_type, "
        "cast(null as timestamp(0)) as created, cast(null as timestamp(0)) as last_ddl_time, "
        "cast(null as varchar) as timestamp, 'VALID' as status from pg_class c join pg_namespace n on "
        "n.oid = c.relnamespace where c.relkind in ('r', 'p', 'v', 'm', 'i', 'S') and " +
        std::string(pg_user_schemas) +
        " union all select upper(n.nspname), upper(p.proname), cast(p.oid as integer), case p.prokind when 'p' then "
        "'PROCEDURE' else 'FUNCTION' end, null, null, null, 'VALID' from pg_proc p join pg_namespace n on "
        "n.oid = p.pronamespace where p.prokind in ('p', 'f') and " +
        std::string(pg_user_schemas);
    if (name == "ALL_OBJECTS") return objects;
    // The user's own objects are those of the current schema, not of the login role. The owner
    // column is already in upper case, so current_schema() has to be raised as well to match.
    if (name == "USER_OBJECTS")
        return "select object_name, object_id, object_type, created, last_ddl_time, timestamp, status from (" +
               objects + ") o where o.owner = upper(current_schema())";
    if (name == "ALL_TAB_COLUMNS") return pg_columns();
    if (name == "USER_TAB_COLUMNS")
        return "select table_name, column_name, data_type, data_length, data_precision, data_scale, nullable, "
               "column_id "
               "from (" +
               pg_columns() + ") c where c.owner = upper(current_schema())";
    if (name == "ALL_TABLES" || name == "USER_TABLES")
        return "select " + std::string(name == "ALL_TABLES" ? "upper(n.nspname) as owner, " : "") +
               "upper(c.relname) as table_name from pg_class c join pg_namespace n on n.oid = c.relnamespace where "
               "c.relkind in ('r', 'p') and " +
               pg_user_schemas + (name == "USER_TABLES" ? " and n.nspname = current_schema()" : "");
    if (name == "ALL_TAB_COMMENTS")
        return "select upper(n.nspname) as owner, upper(c.relname) as table_name, case when c.relkind in ('v', 'm') "
               "then "
               "'VIEW' else 'TABLE' end as table_type, obj_description(c.oid, 'pg_class') as comments from pg_class c "
               "join pg_namespace n on n.oid = c.relnamespace where c.relkind in ('r', 'p', 'v', 'm') and " +
               std::string(pg_user_schemas);
    if (name == "ALL_COL_COMMENTS")
        return "select upper(n.nspname) as owner, upper(c.relname) as table_name, upper(a.attname) as column_name, "
               "col_description(c.oid, a.attnum) as comments from pg_attribute a join pg_class c on c.oid = a.attrelid "
               "join pg_namespace n on n.oid = c.relnamespace where a.attnum > 0 and not a.attisdropped and "
               "c.relkind in ('r', 'p', 'v', 'm') and " +
               std::string(pg_user_schemas);
    if (name == "ALL_USERS")
        return "select upper(n.nspname) as username, cast(n.oid as integer) as user_id, cast(null as timestamp(0)) as "
               "created from pg_namespace n where " +
               std::string(pg_user_schemas);
    if (name == "GLOBAL_NAME") return "select upper(current_database()) as global_name";
    // r_constraint_name is looked up as a primary key or unique constraint of the referenced table
    // whose columns equal the referenced ones in the same order; with no such constraint it is
    // null. Several may cover the same columns, and without limit 1 the scalar subquery would then
    // fail. Of the delete rules only CASCADE is told apart.
    if (name == "ALL_CONSTRAINTS")
        return "select upper(n.nspname) as owner, upper(k.conname) as constraint_name, case k.contype when 'p' then "
               "'P' "
               "when 'u' then 'U' when 'f' then 'R' else 'C' end as constraint_type, upper(c.relname) as table_name, "
               "case when k.contype = 'f' then upper(n.nspname) end as r_owner, (select upper(r.conname) from "
               "pg_constraint r where k.contype = 'f' and r.conrelid = k.confrelid and r.contype in ('p', 'u') and "
               "r.conkey = k.confkey limit 1) as r_constraint_name, case when k.contype <> 'f' then null when "
               "k.confdeltype = 'c' then 'CASCADE' else 'NO ACTION' end as delete_rule, 'ENABLED' as status from "
               "pg_constraint k join pg_class c on c.oid = k.conrelid join pg_namespace n on n.oid = c.relnamespace "
               "where k.contype in ('p', 'u', 'f', 'c') and " +
               std::string(pg_user_schemas);
    // conkey is an array of column numbers in key order, and unnest with ordinality gives each
    // element its place from 1: a key on {3,1} puts column 3 at position 1 and column 1 at
    // position 2. Joining on membership alone would lose that order.
    if (name == "ALL_CONS_COLUMNS")
        return "select upper(n.nspname) as owner, upper(k.conname) as constraint_name, upper(c.relname) as table_name, "
               "upper(a.attname) as column_name, cast(key.position as integer) as position from pg_constraint k "
               "cross join lateral unnest(k.conkey) with ordinality as key(attnum, position) join pg_class c on "
               "c.oid = k.conrelid join pg_namespace n on n.oid = c.relnamespace join pg_attribute a on "
               "a.attrelid = k.conrelid and a.attnum = key.attnum where " +
               std::string(pg_user_schemas);
    return {};
}

}  // namespace

// Among the views only the SQLite ones show this owner; pg_view shows schema names instead.
std::string dictionary_owner(Session& session) {
    std::string user = session.user();
    return user.empty() ? "MAIN" : user;
}

std::optional<std::string> dictionary_view(std::string_view name, Session& session) {
    if (name == "SYSTEM.PRODUCT_PRIVS")
        return empty_view(
            {"product", "userid", "attribute", "scope", "numeric_value", "char_value", "date_value", "long_value"});
    if (name == "ALL_SYNONYMS" || name == "USER_SYNONYMS")
        return empty_view({"owner", "synonym_name", "table_owner", "table_name", "db_link"});
    if (name == "ALL_ERRORS" || name == "USER_ERRORS")
        return empty_view({"owner", "name", "type", "sequence", "line", "position", "text"});
    if (name == "ALL_SOURCE" || name == "USER_SOURCE") return empty_view({"owner", "name", "type", "line", "text"});
    if (name == "ALL_TRIGGERS")
        return empty_view({"owner", "trigger_name", "trigger_type", "triggering_event", "table_owner", "table_name",
                           "referencing_names", "when_clause", "status", "description"});
    if (name == "ALL_TRIGGER_COLS")
        return empty_view({"trigger_owner", "trigger_name", "table_owner", "table_name", "column_name", "column_list",
                           "column_usage"});
    if (name == "V$NLS_PARAMETERS") {
        std::string rows;
        for (const auto& [parameter, value] : session.nls()) {
            // A union takes its column names from the first select, so only that one carries
            // aliases. The tests of rows.empty() all run before += appends, so they agree within a
            // row: A = 1 and B = 2 give select 'A' as parameter, '1' as value union all select
            // 'B', '2'.
            rows += (rows.empty() ? "select " : " union all select ") + literal(parameter) +
                    (rows.empty() ? " as parameter, " : ", ") + literal(value) + (rows.empty() ? " as value" : "");
        }
        return rows;
    }
    std::string view = session.engine_kind() == EngineKind::postgres ? pg_view(name) : sqlite_view(name, session);
    // No branch for a known name returns an empty text, which leaves emptiness free to mean an
    // unknown name; a new view must keep to that.
    if (view.empty()) return std::nullopt;
    return view;
}

}  // namespace dbclient
