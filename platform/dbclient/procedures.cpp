// Describing procedures and functions: PostgreSQL's catalog knows them; SQLite has none.
#include "session.h"

namespace dbclient {
namespace {

// Looks up a stored routine in PostgreSQL's catalog and returns its arguments as a flat list. The
// name is checked, split into schema and routine and folded to lower case, then written into one
// query that yields a row per argument and a row at position 0 for a function's result. That query
// runs through the session's own query_all, so it uses a temporary cursor and reports errors like
// any other statement. Each row's type name is then mapped to a numeric type code, with 0 for a
// type that has no mapping.
int16_t argument_type(const std::string& type) {
    if (type == "numeric" || type == "double precision" || type == "real") return column_type::number;
    if (type == "integer" || type == "smallint" || type == "bigint") return 3;  // binary integer
    if (type == "character varying" || type == "text") return column_type::varchar2;
    if (type == "character") return column_type::fixed_char;
    if (type == "date" || type.starts_with("timestamp")) return column_type::date;
    if (type == "bytea") return column_type::raw;
    if (type == "boolean") return 252;
    return 0;
}

}  // namespace

int Session::describe_procedure(std::string_view name, std::vector<ProcArgument>& arguments) {
    // Emptied before the checks, so a failed call leaves no arguments from an earlier one.
    arguments.clear();
    if (!engine_) return fail(error::not_logged_on, "not logged on");
    if (name.find('@') != std::string_view::npos)
        return fail(error::not_supported, "database links do not exist on this engine");
    if (engine_kind() != EngineKind::postgres)
        return fail(error::no_such_procedure, "this engine has no stored procedures: " + std::string(name));
    std::string schema, routine(name);
    // "hr.raise_pay" gives schema "hr" and routine "raise_pay"; "a.b.c" leaves "b.c" as the
    // routine, and its second dot is refused as a package name.
    if (size_t dot = routine.find('.'); dot != std::string::npos) {
        schema = routine.substr(0, dot);
        routine = routine.substr(dot + 1);
        if (routine.find('.') != std::string::npos)
            return fail(error::no_such_procedure, "packages do not exist on this engine: " + std::string(name));
    }
    // PostgreSQL stores unquoted names in lower case, so both parts are folded before they are
    // compared with the catalog.
    for (char& c : schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : routine) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // query_all takes no binds, so names go into the text as literals with quotes doubled: o'neil
    // becomes 'o''neil'.
    auto quote = [](const std::string& text) {
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    };
    // One row per argument, and one of position 0 for a function's result; overloads numbered from 1.
    std::string query =
        "select o.overload, coalesce(a.position, 0), a.name, a.type, a.mode, a.has_default from (select p.oid, "
        "row_number() over (order by p.oid) as overload, p.prokind, p.prorettype, p.pronargdefaults, p.pronargs "
        "from pg_proc p join pg_namespace n on n.oid = p.pronamespace where p.proname = " +
        quote(routine) +
        (schema.empty() ? " and n.nspname = any(current_schemas(false))" : " and n.nspname = " + quote(schema)) +
        ") o left join lateral (select x.ordinality as position, coalesce(upper((select p.proargnames from pg_proc p "
        "where p.oid = o.oid)[x.ordinality]), '') as name, format_type(x.type, null) as type, coalesce((select "
        "p.proargmodes from pg_proc p where p.oid = o.oid)[x.ordinality], 'i') as mode, x.ordinality > o.pronargs - "
        "o.pronargdefaults as has_default from unnest(coalesce((select p.proallargtypes from pg_proc p where p.oid = "
        "o.oid), (select p.proargtypes::oid[] from pg_proc p where p.oid = o.oid))) with ordinality as x(type, "
        "ordinality)) a on true union all select o.overload, 0, '', format_type(o.prorettype, null), 'o', false from "
        "(select p.oid, row_number() over (order by p.oid) as overload, p.prokind, p.prorettype from pg_proc p join "
        "pg_namespace n on n.oid = p.pronamespace where p.proname = " +
        quote(routine) +
        (schema.empty() ? " and n.nspname = any(current_schemas(false))" : " and n.nspname = " + quote(schema)) +
        ") o where o.prokind = 'f' order by 1, 2";
    TextRows rows;
    int code = query_all(query, Dialect::native, 255, rows);
    // No row at all means no such routine; a routine without arguments still yields a row through
    // the left join.
    if (code == error::no_data || (code == 0 && rows.empty()))
        return fail(error::no_such_procedure, "no procedure or function named " + std::string(name));
    if (code) return code;
    for (const auto& row : rows) {
        if (row.size() < 6 || !row[1]) continue;
        // The left join leaves the type null here, so the routine is found and adds nothing to the
        // list.
        if (!row[3]) continue;  // a routine without arguments
        ProcArgument argument;
        argument.overload = static_cast<int16_t>(std::atoi(row[0].value_or("1").c_str()));
        argument.position = static_cast<int16_t>(std::atoi(row[1]->c_str()));
        argument.name = row[2].value_or("");
        argument.type = argument_type(*row[3]);
        std::string mode = row[4].value_or("i");
        // Output and table-result arguments give 1, in-out gives 2, and the rest, variadic ones
        // included, count as input, 0.
        argument.mode = static_cast<int16_t>(mode == "o" || mode == "t" ? 1 : mode == "b" ? 2 : 0);
        // Defaults belong to the last arguments: with three inputs and one default, only position
        // 3 exceeds 3 - 1.
        argument.has_default = row[5].value_or("f") == "t";
        arguments.push_back(std::move(argument));
    }
    return succeed();
}

}  // namespace dbclient
