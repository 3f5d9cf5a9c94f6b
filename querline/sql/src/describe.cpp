// DESCRIBE of a table or view, and SHOW ERRORS. The name is checked against identifier syntax before it
// reaches any statement, so nothing the user typed can change what the statement does.
#include "database_session.h"
#include "querline/core/lexer.h"

#include <algorithm>

namespace querline::sql {

namespace {
constexpr std::size_t name_part_limit = 30;
constexpr int max_parts = 3;
constexpr int name_column_width = 31;

bool is_name_char(char c) { return is_identifier_char(c) || c == '$' || c == '#'; }

struct DescribeName {
  std::vector<std::string> parts;
  std::string column;
  std::string link;
};

enum class NameError { none, missing, invalid };

// One identifier: a letter, then letters, digits, _, $ and #, at most 30 characters.
NameError take_identifier(std::string_view& rest, std::string& out) {
  std::size_t length = 0;
  while (length < rest.size() && is_name_char(rest[length])) ++length;
  if (length == 0) return NameError::missing;
  if (!is_letter(rest[0]) || length > name_part_limit) return NameError::invalid;
  out = std::string(rest.substr(0, length));
  rest.remove_prefix(length);
  return NameError::none;
}

NameError parse_name(std::string_view text, DescribeName& name) {
  std::string_view rest = skip_blanks(text);
  if (rest.empty()) return NameError::missing;
  for (;;) {
    std::string part;
    if (NameError e = take_identifier(rest, part); e != NameError::none) return e;
    name.parts.push_back(part);
    if (rest.empty() || rest[0] != '.') break;
    if (int(name.parts.size()) == max_parts) return NameError::invalid;
    rest.remove_prefix(1);
  }
  if (!rest.empty() && rest[0] == '@') {
    std::size_t end = rest.find_first_of(" \t");
    name.link = std::string(rest.substr(1, end == std::string_view::npos ? end : end - 1));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  if (!rest.empty() && !is_blank(rest[0])) return NameError::invalid;
  rest = skip_blanks(rest);
  if (rest.empty()) return NameError::none;
  if (NameError e = take_identifier(rest, name.column); e != NameError::none)
    return e == NameError::missing ? NameError::invalid : e;
  return skip_blanks(rest).empty() ? NameError::none : NameError::missing;
}

// The engines fold unquoted names their own way, so a checked name goes unquoted unless it holds a
// character that only quotes allow.
std::string sql_name(const std::string& part) {
  if (part.find('#') == std::string::npos) return part;
  return "\"" + part + "\"";
}

std::string precision_part(const dbclient::ColumnInfo& column) {
  if (column.precision == 0 && (column.scale == 0 || column.scale == dbclient::floating_scale)) return {};
  std::string out = column.precision ? "(" + std::to_string(column.precision) : "(*";
  if (column.scale != 0 && column.scale != dbclient::floating_scale) out += "," + std::to_string(column.scale);
  return out + ")";
}

// A column that the engine did not declare as text of a given width, or as RAW, is not shown in those
// words: text, boolean, uuid, jsonb, interval, the timestamps and bytea keep the engine's own names.
bool shown_in_engine_words(const dbclient::ColumnInfo& column) {
  namespace t = dbclient::column_type;
  if (column.type_name.empty()) return false;
  std::string declared = upper(column.type_name);
  if (column.type == t::varchar2) return declared.find("CHAR") == std::string::npos || column.size <= 0;
  if (column.type == t::raw) return declared != "RAW";
  return false;
}

std::string type_text(const dbclient::ColumnInfo& column) {
  namespace t = dbclient::column_type;
  if (shown_in_engine_words(column)) return upper(column.type_name);
  switch (column.type) {
    case t::varchar2: return "VARCHAR2(" + std::to_string(column.size) + ")";
    case t::number:
      return (column.scale == dbclient::floating_scale ? "FLOAT" : "NUMBER") + precision_part(column);
    case t::date: return "DATE";
    case t::raw: return "RAW(" + std::to_string(column.size) + ")";
    case t::fixed_char: return "CHAR(" + std::to_string(column.size) + ")";
    case t::long_text: return "LONG";
    case t::long_raw: return "LONG RAW";
    case t::rowid: return "ROWID";
    default: return column.type_name.empty() ? "UNDEFINED" : upper(column.type_name);
  }
}

// Argument types of a stored routine, by the client's type codes.
std::string argument_type_text(const dbclient::ProcArgument& argument) {
  auto sized = [&](const char* word) {
    return argument.size ? std::string(word) + "(" + std::to_string(argument.size) + ")" : std::string(word);
  };
  switch (argument.type) {
    case 1: return sized("VARCHAR2");
    case 2:
      if (argument.precision == 0) return "NUMBER";
      if (argument.scale == 0) return "NUMBER(" + std::to_string(argument.precision) + ")";
      return "NUMBER(" + std::to_string(argument.precision) + "," + std::to_string(argument.scale) + ")";
    case 3: return "BINARY_INTEGER";
    case 8: return "LONG";
    case 11: return "ROWID";
    case 12: return "DATE";
    case 23: return sized("RAW");
    case 24: return "LONG RAW";
    case 96: return sized("CHAR");
    case 250: return "RECORD";
    case 252: return "BOOLEAN";
    default: return "UNDEFINED";
  }
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string padded_name(std::string_view name) {
  std::string out(name);
  std::size_t width = display_width(out);
  if (width < std::size_t(name_column_width)) out.append(std::size_t(name_column_width) - width, ' ');
  return out;
}
}  // namespace

int DatabaseSession::describe(std::string_view text) {
  Interpreter& in = interpreter();
  DescribeName name;
  switch (parse_name(text, name)) {
    case NameError::missing: in.say(msg::Kx2::describe_name_missing); return 0;
    case NameError::invalid: in.say(msg::Kx2::describe_name_invalid); return 0;
    case NameError::none: break;
  }
  if (!connected_) return not_connected();
  if (!name.link.empty()) {
    in.say(msg::Kx2::describe_kind_not_supported);
    return 0;
  }
  if (name.parts.size() == 3) {
    // Three parts name a member of a package of some user: never a table or a view.
    return describe_procedure(name.parts[0] + "." + name.parts[1] + "." + name.parts[2], name.column);
  }
  std::string object;
  for (const std::string& part : name.parts) object += (object.empty() ? "" : ".") + sql_name(part);
  dbclient::CursorId cursor = 0;
  if (!check(db_.open_cursor(cursor))) return 0;
  std::vector<dbclient::ColumnInfo> columns;
  int code = db_.parse(cursor, "select * from " + object + " where 1 = 0");
  if (code == dbclient::error::none)
    code = db_.describe(cursor, [&](const dbclient::ColumnInfo& info) { columns.push_back(info); });
  std::string error = db_.error_text();
  db_.close_cursor(cursor);
  if (code == dbclient::error::no_such_table || code == dbclient::error::invalid_sql) {
    // Not a table or view: perhaps a procedure, a function or a package member.
    std::string routine;
    for (const std::string& part : name.parts) routine += (routine.empty() ? "" : ".") + part;
    return describe_procedure(routine, name.column);
  }
  if (code != dbclient::error::none) {
    show_error(nullptr, code, error, false);
    return 0;
  }
  bool headed = false;
  for (const dbclient::ColumnInfo& column : columns) {
    if (!name.column.empty() && !equal_nocase(column.name, name.column)) continue;
    if (!headed) {
      in.say(msg::Kx2::describe_heading, {" "});
      in.say(msg::Kx2::describe_heading_rule, {" "});
      headed = true;
    }
    std::string nulls = column.nullable ? "" : "NOT NULL";
    std::string line = " " + padded_name(column.name) + " " + std::string(8 - nulls.size(), ' ') + nulls;
    in.print(line + " " + type_text(column) + "\n");
  }
  if (!headed) {
    in.say(msg::Kx2::describe_object_not_found);
    return 0;
  }
  in.print("\n");
  return 1;
}

int DatabaseSession::describe_procedure(const std::string& routine, const std::string& column) {
  Interpreter& in = interpreter();
  std::vector<dbclient::ProcArgument> arguments;
  int code = db_.describe_procedure(routine, arguments);
  if (code == dbclient::error::no_such_procedure) {
    last_code_ = code;
    in.say(msg::Kx2::describe_object_not_found);
    return 0;
  }
  if (code != dbclient::error::none) {
    show_error(nullptr, code, db_.error_text(), false);
    return 0;
  }
  if (!column.empty()) {
    in.say(msg::Kx2::describe_column_of_procedure);
    return 0;
  }
  if (arguments.empty()) {
    in.print("PROCEDURE " + routine + "\n");
    return 1;
  }
  bool first = true;
  int16_t overload = 0;
  bool headed = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const dbclient::ProcArgument& argument = arguments[i];
    if (first || argument.overload != overload) {
      if (!first) in.print("\n");
      first = false;
      overload = argument.overload;
      headed = false;
      if (argument.position == 0) {
        in.print("FUNCTION " + routine + " RETURNS " + argument_type_text(argument) + "\n");
        in.say(msg::Kx2::arguments_heading, {" "});
        in.say(msg::Kx2::arguments_heading_rule, {" "});
        headed = true;
        continue;
      }
      in.print("PROCEDURE " + routine + "\n");
    }
    if (!headed) {
      in.say(msg::Kx2::arguments_heading, {" "});
      in.say(msg::Kx2::arguments_heading_rule, {" "});
      headed = true;
    }
    std::size_t indent = std::min<std::size_t>(2 * std::size_t(std::max<int16_t>(argument.level, 0)), 30);
    std::string type = argument_type_text(argument);
    if (argument.type == 251 && i + 1 < arguments.size()) type = "TABLE OF " + argument_type_text(arguments[++i]);
    const char* mode = argument.mode == 1 ? "OUT" : argument.mode == 2 ? "IN/OUT" : "IN";
    std::string line = " " + std::string(indent, ' ') + padded(argument.name, 30 - indent) + " " + padded(type, 23) +
                       " " + padded(mode, 6) + (argument.has_default ? " DEFAULT" : "");
    in.print(line + "\n");
  }
  return 1;
}

namespace {
// "procedure|function|trigger|view name", "package name" or "package body name"; anything else is refused.
bool show_errors_argument_valid(std::string_view text) {
  std::string_view rest = skip_blanks(text);
  auto word = [&] {
    std::string_view taken = first_word(rest);
    rest = skip_blanks(rest.substr(taken.size()));
    return lower(taken);
  };
  std::string kind = word();
  if (kind == "package") {
    std::string_view probe = rest;
    if (equal_nocase(first_word(probe), "body")) word();
  } else if (kind != "procedure" && kind != "function" && kind != "trigger" && kind != "view") {
    return false;
  }
  return !word().empty() && rest.empty();
}
}  // namespace

void DatabaseSession::show_errors(std::string_view text) {
  Interpreter& in = interpreter();
  if (!trim(text).empty() && !show_errors_argument_valid(text)) {
    in.say(msg::Kx2::show_errors_syntax);
    return;
  }
  // The engines compile no stored code of ours, so there are never compilation errors to list.
  in.say(msg::Kx2::no_compilation_errors);
}

}  // namespace querline::sql
