// The session's language settings, read after the logon and again after every ALTER SESSION: a session whose
// language was changed from the one it started with shows its messages in that language, where the program has
// them.
#include <cctype>
#include <map>
#include <string>

#include "database_session.h"
#include "querline/core/lexer.h"

namespace querline::sql {

namespace {

// The language code of message catalogues for a language name: "us" for AMERICAN, else the name in lower case.
std::string catalogue_language(std::string_view name) {
  std::string code;
  for (char c : name) code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code.empty() || code == "american" ? "us" : code;
}

}  // namespace

bool DatabaseSession::read_language_settings(std::map<std::string, std::string>& settings) {
  dbclient::CursorId cursor = 0;
  if (db_.open_cursor(cursor) != dbclient::error::none) return false;
  struct Closer {
    dbclient::Connection& db;
    dbclient::CursorId cursor;
    ~Closer() { db.close_cursor(cursor); }
  } closer{db_, cursor};
  char parameter[65] = {};
  char value[65] = {};
  int16_t value_null = 0;
  dbclient::Slot parameter_slot{parameter, sizeof parameter, dbclient::ExternalType::string};
  dbclient::Slot value_slot{value, sizeof value, dbclient::ExternalType::string, &value_null};
  if (db_.parse(cursor,
                "select parameter, value from v$nls_parameters where upper(parameter) in ('NLS_SORT', "
                "'NLS_CURRENCY', 'NLS_ISO_CURRENCY', 'NLS_DATE_LANGUAGE', 'NLS_NUMERIC_CHARACTERS', "
                "'NLS_LANGUAGE', 'NLS_TERRITORY', 'NLS_DATE_FORMAT')",
                dbclient::Dialect::system) != dbclient::error::none ||
      db_.define(cursor, 1, parameter_slot) || db_.define(cursor, 2, value_slot) || db_.execute(cursor))
    return false;
  for (;;) {
    int code = db_.fetch(cursor, 1);
    if (code == dbclient::error::no_data) break;
    if (code != dbclient::error::none) return false;
    settings[upper(parameter)] = value_null < 0 ? std::string() : std::string(value);
  }
  return true;
}

// Date columns need nothing here: the client describes their width from the session's date format at every
// query. What the program keeps is the language of its messages.
void DatabaseSession::load_language_settings(bool at_logon) {
  std::map<std::string, std::string> settings;
  if (!read_language_settings(settings)) return;  // the messages stay as they are
  std::string language = settings["NLS_LANGUAGE"];
  if (at_logon) session_language_ = language;
  // The language a session starts with is the client's default, not a choice of the user's: the program's own
  // language (from NLS_LANG) stays until an ALTER SESSION changes the session's.
  std::string code = language == session_language_ ? std::string() : catalogue_language(language);
  interpreter().use_message_language(code);
}

}  // namespace querline::sql
