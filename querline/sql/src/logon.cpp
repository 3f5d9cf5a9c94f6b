// Logon, CONNECT, DISCONNECT and the session's set-up: command restrictions, server variables, the
// SERVEROUTPUT reset and the one-row table that the system's own queries select from.
#include <iterator>
#include <optional>

#include "database_session.h"
#include "querline/core/lexer.h"
#include "querline/sql/session.h"

namespace querline::sql {

namespace {
constexpr std::size_t logon_buffer = 2500;
constexpr int logon_tries = 3;
constexpr std::size_t user_name_limit = 30;
constexpr int exit_failure_code = 3;
constexpr long long serveroutput_default_size = 2000;
// The product whose rows of the restrictions table apply to this program.
constexpr std::string_view product_name = "QUERLINE";
constexpr std::string_view default_server_name = "VESMIT";  // named when the server gave no banner

struct LogonParts {
  std::string user;
  std::optional<std::string> password;  // nullopt: ask for it
  std::string database;
};

// user[/password][@database]. The slash counts only before the '@': in user@/path/a.db it is the
// database's, and the password is asked for.
LogonParts split_logon(std::string_view text) {
  LogonParts parts;
  std::size_t at = text.find('@');
  std::string_view account = text.substr(0, at);
  if (at != std::string_view::npos) parts.database = std::string(text.substr(at + 1));
  std::size_t slash = account.find('/');
  parts.user = std::string(account.substr(0, slash));
  if (slash != std::string_view::npos) parts.password = std::string(account.substr(slash + 1));
  return parts;
}
}  // namespace

DatabaseSession::DatabaseSession(Interpreter& interpreter) : SqlSession(interpreter), engine_(*this) {
  db_.set_interrupt_callback([this] {
    Interpreter& in = this->interpreter();
    if (!in.interrupted() || in.interruptions() == interruption_handed_on_) return;
    interruption_handed_on_ = in.interruptions();
    db_.request_interrupt();
  });
}

DatabaseSession::~DatabaseSession() = default;

bool DatabaseSession::ask_logon_text(std::string& text, LogonResult& result) {
  Interpreter& in = interpreter();
  for (int attempt = 0; attempt < logon_tries; ++attempt) {
    Interpreter::ReadResult read =
        in.read_line(in.message(msg::Kx2::user_name_prompt), logon_buffer - 1, false, true);
    if (read.status == Interpreter::ReadStatus::end_of_input) {
      result = LogonResult::end_of_input;
      return false;
    }
    if (read.status == Interpreter::ReadStatus::ok) {
      text = read.text;
      return true;
    }
    if (read.status == Interpreter::ReadStatus::too_long) {
      in.say(msg::Kx2::logon_answer_too_long, {logon_buffer});
      last_code_ = dbclient::error::bad_logon;
    }
    if (in.interrupted()) {
      result = LogonResult::failed;
      return false;
    }
  }
  in.say(msg::Kx2::logon_prompt_given_up, {logon_tries});
  result = LogonResult::failed;
  return false;
}

SqlSession::LogonResult DatabaseSession::logon(std::string_view given) {
  Interpreter& in = interpreter();
  bool was_open = connected_;
  std::string text(skip_blanks(given));
  if (text.empty()) {
    LogonResult result = LogonResult::failed;
    if (!ask_logon_text(text, result)) return result;
  }
  std::string_view trimmed = trim(text);
  LogonParts parts = split_logon(trimmed.empty() ? std::string_view("/") : trimmed);
  if (!parts.password) {
    std::optional<std::string> password = in.read_hidden(in.message(msg::Kx2::password_prompt));
    // An empty answer may be a real password; the end of input or Ctrl+C is not one.
    if (!password) return LogonResult::end_of_input;
    if (in.interrupted()) return LogonResult::failed;
    parts.password = std::move(password);
  }
  if (was_open) {
    close_session();
    for (msg::Kx2 name : {msg::Kx2::server_banner_variable, msg::Kx2::server_release_variable})
      in.define_text(in.message(name), "");
  }

  int code = db_.logon(parts.user, *parts.password, parts.database);
  if (code != dbclient::error::none) {
    in.say(msg::Kx2::connection_error, {db_.error_text()});
    last_code_ = code;
    connected_ = false;
    cursor_ = 0;
    user_.clear();
    if (was_open) in.say(msg::Kx2::not_connected_now);
    // Should the program end before any logon succeeded, its callers learn that it never connected.
    if (!ever_connected_) in.set_exit_code(exit_failure_code);
    if (!in.has_pending_input() && in.reading_script() && !ever_connected_) in.exit_program(exit_failure_code);
    return LogonResult::failed;
  }
  if (int opened = db_.open_cursor(cursor_); opened != dbclient::error::none) {
    last_code_ = opened;
    show_error(nullptr, opened, db_.error_text(), false);
    in.say(msg::Kx2::internal_error);
    in.exit_program(exit_failure_code);
  }
  user_ = parts.user.substr(0, user_name_limit);
  database_ = parts.database;
  connected_ = true;
  after_logon();
  if (!load_command_restrictions()) {
    in.say(msg::Kx2::product_privileges_unreadable);
    close_session();
    last_code_ = dbclient::error::bad_logon;
    if (!in.has_pending_input() && in.reading_script() && !ever_connected_) in.exit_program(exit_failure_code);
    return LogonResult::failed;
  }
  apply_role_restrictions();
  load_language_settings(true);
  // The commit after the set-up leaves its code as the last one.
  last_code_ = db_.commit();
  if (!ever_connected_) in.set_exit_code(0);
  ever_connected_ = true;
  return LogonResult::connected;
}

void DatabaseSession::after_logon() {
  Interpreter& in = interpreter();
  if (std::string server_user = db_.user(); !server_user.empty()) user_ = server_user.substr(0, user_name_limit);
  in.settings().serveroutput = false;
  in.settings().serveroutput_size = serveroutput_default_size;
  db_.enable_server_output(false);
  last_compiled_object_.clear();
  define_server_variables();
  // The system's own one-row queries (PRINT among them) select from dual; engines without it get a
  // temporary view that ends with the session.
  dbclient::CursorId probe = 0;
  if (db_.open_cursor(probe) == dbclient::error::none) {
    if (db_.parse(probe, "select dummy from dual") != dbclient::error::none) {
      const char* view = db_.engine() == dbclient::EngineKind::postgres
                             ? "create temporary view dual as select cast('X' as varchar(1)) as dummy"
                             : "create temporary view dual as select 'X' as dummy";
      db_.parse_and_execute(probe, view);
    }
    db_.close_cursor(probe);
  }
}

void DatabaseSession::define_server_variables() {
  Interpreter& in = interpreter();
  std::string banner;
  uint32_t version = 0;
  if (db_.server_version(banner, version) != dbclient::error::none) return;
  long long release = version >> 24;
  release = release * 100 + ((version >> 20) & 0xF);
  release = release * 100 + ((version >> 12) & 0xFF);
  release = release * 100 + ((version >> 8) & 0xF);
  release = release * 100 + (version & 0xFF);
  release_ = release;
  in.define_text(in.message(msg::Kx2::server_banner_variable), banner);
  in.define_text(in.message(msg::Kx2::server_release_variable), std::to_string(release));
}

// Rows of system.product_privs whose char_value is DISABLED switch off the commands whose names begin with
// the row's attribute. A missing table restricts nothing; a table that is there but cannot be read fails
// the logon, so that restrictions are never silently dropped. The user name is the server's, never the
// typed one, and travels as a bind value.
bool DatabaseSession::load_command_restrictions() {
  Interpreter& in = interpreter();
  in.clear_disabled();
  std::string server_user = db_.user();
  // Only a server's own account name is believed; SQLite has no accounts and echoes the typed name.
  if (db_.engine() == dbclient::EngineKind::postgres && server_user == "SYSTEM") return true;
  dbclient::CursorId cursor = 0;
  if (db_.open_cursor(cursor) != dbclient::error::none) return false;
  struct Closer {
    dbclient::Connection& db;
    dbclient::CursorId cursor;
    ~Closer() { db.close_cursor(cursor); }
  } closer{db_, cursor};
  int code = db_.parse(cursor,
                       "select attribute, char_value from system.product_privs "
                       "where upper(:product) like upper(product) and upper(:account) like upper(userid)");
  if (code == dbclient::error::no_such_table) {
    db_.rollback();
    return true;
  }
  if (code != dbclient::error::none) return false;
  std::string product(product_name);
  std::string account = server_user;
  char product_value[64] = {};
  char account_value[256] = {};
  product.copy(product_value, sizeof product_value - 1);
  account.copy(account_value, sizeof account_value - 1);
  dbclient::Slot product_slot{product_value, sizeof product_value, dbclient::ExternalType::string};
  dbclient::Slot account_slot{account_value, sizeof account_value, dbclient::ExternalType::string};
  char attribute[251] = {};
  char value[251] = {};
  int16_t attribute_null = 0;
  int16_t value_null = 0;
  dbclient::Slot attribute_slot{attribute, sizeof attribute, dbclient::ExternalType::string, &attribute_null};
  dbclient::Slot value_slot{value, sizeof value, dbclient::ExternalType::string, &value_null};
  if (db_.bind_by_name(cursor, "product", product_slot) || db_.bind_by_name(cursor, "account", account_slot) ||
      db_.define(cursor, 1, attribute_slot) || db_.define(cursor, 2, value_slot) || db_.execute(cursor))
    return false;
  for (;;) {
    code = db_.fetch(cursor, 1);
    if (code == dbclient::error::no_data) break;
    if (code != dbclient::error::none) return false;
    if (attribute_null < 0 || value_null < 0) continue;
    std::string word = lower(attribute);
    if (std::string_view(value) == "DISABLED" && !trim(word).empty()) in.disable_commands(trim(word));
  }
  db_.commit();
  return true;
}

void DatabaseSession::close_session() {
  if (!connected_) return;
  db_.close_cursor(cursor_);
  cursor_ = 0;
  int code = roll_back_at_exit_ ? db_.logoff_rollback() : db_.logoff();
  if (code != dbclient::error::none) {
    last_code_ = code;
    interpreter().say(msg::Kx2::connection_error, {db_.error_text()});
  }
  connected_ = false;
}

// Before a session ends, a user who checks statements is told at which level they were checked.
void DatabaseSession::flagger_note() {
  Interpreter& in = interpreter();
  int level = in.settings().flagger;
  if (level == 0) return;
  in.print(in.message(msg::Kx2::flagger_note, {""}) + in.message(msg::Kx2::flagger_level, {flagger_keyword(level)}));
}

int DatabaseSession::connect(std::string_view text) {
  Interpreter& in = interpreter();
  flagger_note();
  LogonResult result = logon(text);
  if (result == LogonResult::end_of_input) return -1;
  if (result != LogonResult::connected) return 0;
  in.say(msg::Kx2::connected);
  if (in.settings().flagger != 0) set_flagger(in.settings().flagger);
  return 1;
}

int DatabaseSession::disconnect(std::string_view) {
  Interpreter& in = interpreter();
  flagger_note();
  bool failed = false;
  if (connected_) {
    if (int closed = db_.close_cursor(cursor_); closed != dbclient::error::none) {
      last_code_ = closed;
      show_error(nullptr, closed, db_.error_text(), false);
      failed = true;
    }
    cursor_ = 0;
    int code = db_.logoff();
    if (code != dbclient::error::none) {
      last_code_ = code;
      in.say(msg::Kx2::connection_error, {db_.error_text()});
      failed = true;
    }
  }
  if (!in.silent()) {
    const Variable* banner = in.variables().find(in.message(msg::Kx2::server_banner_variable));
    std::string name = banner && !banner->value.empty() ? banner->value : std::string(default_server_name);
    in.say(msg::Kx2::disconnected, {name, failed ? in.message(msg::Kx2::disconnected_with_errors) : ""});
  }
  connected_ = false;
  user_.clear();
  return 1;
}

// The exit sequence's release: commits pending work, unless EXIT asked for a rollback. A commit that
// fails makes the program's exit status 3, so a script's caller sees that its work was lost.
void DatabaseSession::disconnect_at_exit() {
  if (!connected_) return;
  db_.close_cursor(cursor_);
  cursor_ = 0;
  if (roll_back_at_exit_) {
    db_.logoff_rollback();
  } else if (int code = db_.commit(); code != dbclient::error::none) {
    last_code_ = code;
    interpreter().say(msg::Kx2::connection_error, {db_.error_text()});
    db_.logoff_rollback();
    interpreter().set_exit_code(exit_failure_code);
  } else {
    db_.logoff();
  }
  connected_ = false;
}

void DatabaseSession::rollback_for_exit() {
  roll_back_at_exit_ = true;
  if (connected_) db_.rollback();
}

bool DatabaseSession::set_serveroutput(bool on, long long size) {
  if (connected_) db_.enable_server_output(on, size > 0 ? std::size_t(size) : 1000000);
  return true;
}

void DatabaseSession::set_flagger(int level) {
  if (!connected_) return;
  // The level's word in the statement, by level (OFF, ENTRY, INTERMEDIATE, FULL).
  static constexpr const char* words[] = {"Off", "Entry", "Intermediate", "Full"};
  // A server that takes the statement may still answer with this code; it counts as success.
  constexpr int flagger_accepted_code = 97;
  if (level < 0 || level >= int(std::size(words))) return;
  // The server answers for itself: an engine that knows no such setting refuses the statement with its
  // own message.
  std::string statement = std::string("alter session set flagger = ") + words[level];
  int code = db_.parse_and_execute(cursor_, statement);
  if (code == dbclient::error::none || code == flagger_accepted_code) return;
  last_code_ = code;
  show_error(nullptr, code, db_.error_text(), false);
}

std::unique_ptr<querline::SqlSession> make_session(querline::Interpreter& interpreter) {
  return std::make_unique<DatabaseSession>(interpreter);
}

}  // namespace querline::sql
