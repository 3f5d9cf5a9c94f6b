// Roles: the restrictions table's ROLES rows, applied after every logon, and SET ROLE on an engine without roles.
#include <cctype>
#include <string>
#include <vector>

#include "database_session.h"
#include "querline/core/lexer.h"

namespace querline::sql {

namespace {

constexpr std::string_view product_name = "QUERLINE";
constexpr std::size_t role_statement_limit = 500;

// Role names reach a statement only when they are plain identifiers.
bool is_role_name(std::string_view name) {
  if (name.empty() || name.size() > 128 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '#') return false;
  return true;
}

struct CursorCloser {
  dbclient::Connection& db;
  dbclient::CursorId cursor;
  ~CursorCloser() { db.close_cursor(cursor); }
};

}  // namespace

// Reads the roles that the restrictions table withholds from this user (its own rows and PUBLIC's).
// A missing table withholds nothing; false when the table is there but cannot be read.
bool DatabaseSession::withheld_roles(const std::string& account, std::vector<std::string>& roles) {
  dbclient::CursorId cursor = 0;
  if (db_.open_cursor(cursor) != dbclient::error::none) return false;
  CursorCloser closer{db_, cursor};
  int code = db_.parse(cursor,
                       "select char_value from system.product_privs "
                       "where upper(:product) like upper(product) "
                       "and (upper(:account) like upper(userid) or upper(userid) = 'PUBLIC') "
                       "and upper(attribute) = 'ROLES'");
  if (code == dbclient::error::no_such_table) {
    db_.rollback();
    return true;
  }
  if (code != dbclient::error::none) return false;
  char product_value[64] = {};
  char account_value[256] = {};
  std::string(product_name).copy(product_value, sizeof product_value - 1);
  account.copy(account_value, sizeof account_value - 1);
  dbclient::Slot product_slot{product_value, sizeof product_value, dbclient::ExternalType::string};
  dbclient::Slot account_slot{account_value, sizeof account_value, dbclient::ExternalType::string};
  char value[251] = {};
  int16_t value_null = 0;
  dbclient::Slot value_slot{value, sizeof value, dbclient::ExternalType::string, &value_null};
  if (db_.bind_by_name(cursor, "product", product_slot) || db_.bind_by_name(cursor, "account", account_slot) ||
      db_.define(cursor, 1, value_slot) || db_.execute(cursor))
    return false;
  for (;;) {
    code = db_.fetch(cursor, 1);
    if (code == dbclient::error::no_data) break;
    if (code != dbclient::error::none) return false;
    if (value_null >= 0 && !trim(value).empty()) roles.emplace_back(trim(value));
  }
  db_.commit();
  return true;
}

// Whether the server granted this user a role of that name; SQLite has no roles at all.
bool DatabaseSession::holds_role(const std::string& role, bool& held) {
  held = false;
  if (db_.engine() == dbclient::EngineKind::sqlite) return true;
  if (db_.engine() != dbclient::EngineKind::postgres) {
    held = true;  // an engine that cannot be asked is taken to grant it
    return true;
  }
  dbclient::CursorId cursor = 0;
  if (db_.open_cursor(cursor) != dbclient::error::none) return false;
  CursorCloser closer{db_, cursor};
  char role_value[256] = {};
  role.copy(role_value, sizeof role_value - 1);
  char count[32] = {};
  dbclient::Slot role_slot{role_value, sizeof role_value, dbclient::ExternalType::string};
  dbclient::Slot count_slot{count, sizeof count, dbclient::ExternalType::string};
  if (db_.parse(cursor,
                "select count(*) from pg_roles where upper(rolname) = upper(:role) "
                "and pg_has_role(session_user, oid, 'MEMBER')",
                dbclient::Dialect::native) ||
      db_.bind_by_name(cursor, "role", role_slot) || db_.define(cursor, 1, count_slot) || db_.execute(cursor) ||
      db_.fetch(cursor, 1))
    return false;
  held = std::string_view(count) != "0";
  db_.commit();
  return true;
}

// The user keeps every granted role except those the restrictions table withholds. Nothing is sent when none
// of the withheld roles was granted; otherwise "set role all except ..." goes to the server, and a server that
// cannot drop them reports so. A failure shows a message and never stops the logon.
void DatabaseSession::apply_role_restrictions() {
  Interpreter& in = interpreter();
  std::string account = db_.user();
  if (db_.engine() == dbclient::EngineKind::postgres && account == "SYSTEM") return;
  std::vector<std::string> roles;
  if (!withheld_roles(account, roles)) {
    in.say(msg::Kx2::roles_not_set);
    return;
  }
  std::string statement = "set role all except ";
  bool any_held = false;
  for (std::size_t i = 0; i < roles.size(); ++i) {
    bool held = false;
    if (!is_role_name(roles[i]) || !holds_role(roles[i], held)) {
      in.say(msg::Kx2::roles_not_set);
      return;
    }
    any_held = any_held || held;
    statement += (i ? "," : "") + roles[i];
  }
  if (!any_held) return;
  if (statement.size() >= role_statement_limit) {
    in.say(msg::Kx2::roles_not_set);
    return;
  }
  dbclient::CursorId cursor = 0;
  if (db_.open_cursor(cursor) != dbclient::error::none) {
    in.say(msg::Kx2::roles_not_set);
    return;
  }
  CursorCloser closer{db_, cursor};
  if (db_.parse(cursor, statement) != dbclient::error::none || db_.execute(cursor) != dbclient::error::none)
    in.say(msg::Kx2::roles_not_set);
}

// SQLite has no roles: SET ROLE NONE and SET ROLE ALL ask for nothing and succeed; naming a role fails, since no
// role was ever granted.
bool DatabaseSession::set_role_without_roles(const Statement& statement) {
  std::string text = upper(trim(statement.text));
  while (!text.empty() && (text.back() == ';' || std::isspace(static_cast<unsigned char>(text.back()))))
    text.pop_back();
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    std::size_t start = at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  bool nothing_asked = words.size() == 3 && (words[2] == "NONE" || words[2] == "ALL");
  bool all_except = words.size() >= 4 && words[2] == "ALL" && words[3] == "EXCEPT";
  if (!nothing_asked && !all_except) {
    show_error(nullptr, dbclient::error::not_supported,
               "DBC-03001: this database has no roles, so no role can be set", false);
    return false;
  }
  last_code_ = 0;
  engine_.feedback(dbclient::function::set_role, 0);
  return true;
}

}  // namespace querline::sql
