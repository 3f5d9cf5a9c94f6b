// The COPY command: its words, the connect texts and passwords, the settings lines and the outcome.
#include "querline/copy/copy.h"

#include <algorithm>

#include "querline/core/interpreter.h"
#include "querline/core/lexer.h"

namespace querline::copy {

namespace {
// Turns the text of a COPY command into a CopyRequest and two CopyEnds, runs copy_table on them
// and prints the outcome. Reader moves one position forward through the text; words, connect texts
// and names follow different rules, so copy_command must call the read method that fits the place
// it has reached. The command is parsed to its end before split_connect asks for a password, and
// no connection is opened until copy_table runs. A failure prints its message and returns false at
// once.
constexpr std::size_t word_limit = 30;
constexpr std::size_t connect_limit = 122;
// Limits user, slash and password together, that is, what stands before the @ of a connect text.
constexpr std::size_t account_limit = 61;
constexpr std::size_t max_columns = 254;

enum class Token { to, from, using_word, append, create, insert, replace, word, open, close, comma, end };

// Holds a view, so the command text must outlive the reader. The position never passes the end of
// the text, which lets the rest be taken with substr at any time.
struct Reader {
  std::string_view text;
  std::size_t at = 0;

  void skip() {
    while (at < text.size() && is_blank(text[at])) ++at;
  }
  // Reads one mark or one word and moves past it. A word ends at a blank, a bracket or a comma, so
  // USING(select gives USING first and leaves the bracket. A word longer than word_limit comes in
  // pieces: 35 letters give 30 and then 5. Keywords match in any case because the word is folded
  // first.
  Token next(std::string* word = nullptr) {
    skip();
    if (at >= text.size()) return Token::end;
    char c = text[at];
    if (c == '(') return ++at, Token::open;
    if (c == ')') return ++at, Token::close;
    if (c == ',') return ++at, Token::comma;
    std::size_t start = at;
    while (at < text.size() && at - start < word_limit && !is_blank(text[at]) && text[at] != '(' &&
           text[at] != ')' && text[at] != ',')
      ++at;
    std::string found = upper(text.substr(start, at - start));
    if (word) *word = found;
    static constexpr std::pair<std::string_view, Token> words[] = {
        {"TO", Token::to},         {"FROM", Token::from},     {"USING", Token::using_word},
        {"APPEND", Token::append}, {"CREATE", Token::create}, {"INSERT", Token::insert},
        {"REPLACE", Token::replace}};
    for (auto [name, token] : words)
      if (found == name) return token;
    return Token::word;
  }
  // A connect text: to a blank, with double-quoted stretches kept whole.
  std::string connect_text() {
    skip();
    std::string out;
    // A text that opens with a quote ends at the closing one and loses both. Further in, as in
    // joe/"a b"@db, the quotes are kept and only protect the blank. In both cases an unclosed
    // quote takes the rest of the command.
    if (at < text.size() && text[at] == '"') {
      std::size_t close = text.find('"', at + 1);
      out = std::string(text.substr(at + 1, close == std::string_view::npos ? close : close - at - 1));
      at = close == std::string_view::npos ? text.size() : close + 1;
      return out.substr(0, connect_limit);
    }
    while (at < text.size() && !is_blank(text[at])) {
      if (text[at] == '"') {
        std::size_t close = text.find('"', at + 1);
        std::size_t end = close == std::string_view::npos ? text.size() : close + 1;
        out += text.substr(at, end - at);
        at = end;
        continue;
      }
      out += text[at++];
    }
    return out.substr(0, connect_limit);
  }
  // A table or column name: a double-quoted name keeps its case, anything else is folded to upper case.
  std::string name(bool keep_quotes) {
    skip();
    if (at < text.size() && text[at] == '"') {
      std::size_t close = text.find('"', at + 1);
      std::size_t end = close == std::string_view::npos ? text.size() : close;
      std::string inner(text.substr(at + 1, end - at - 1));
      at = close == std::string_view::npos ? text.size() : close + 1;
      // The table name keeps its quotes because it goes into statements as it stands. A column
      // name gives them up, since it is quoted again, where needed, when a statement is built.
      return keep_quotes ? "\"" + inner + "\"" : inner;
    }
    std::string out;
    bool quoted = false;
    // Quotes may also start inside a name: main."My Table" is read whole and becomes MAIN."My
    // Table", folded only outside the quotes. A name that starts at a bracket or comma comes back
    // empty, which is how the column list notices a missing name.
    while (at < text.size()) {
      char c = text[at];
      if (c == '"') quoted = !quoted;
      if (!quoted && (is_blank(c) || c == '(' || c == ')' || c == ',')) break;
      out += quoted ? c : to_upper(c);
      ++at;
    }
    return out;
  }
};

bool is_mode(Token token) {
  return token == Token::append || token == Token::create || token == Token::insert || token == Token::replace;
}

Mode mode_of(Token token) {
  switch (token) {
    case Token::append: return Mode::append;
    case Token::insert: return Mode::insert;
    case Token::replace: return Mode::replace;
    // The callers test is_mode first, so what arrives here is Token::create.
    default: return Mode::create;
  }
}

void usage(Interpreter& in) {
  for (msg::Kx2 line : {msg::Kx2::copy_usage_line_1, msg::Kx2::copy_usage_line_2, msg::Kx2::copy_usage_line_3,
                        msg::Kx2::copy_usage_line_4, msg::Kx2::copy_usage_line_5, msg::Kx2::copy_usage_line_6,
                        msg::Kx2::copy_usage_line_7})
    in.say(line);
}

// Splits user[/password]@database; asks for a missing password. False after a message.
bool split_connect(Interpreter& in, const std::string& text, bool source, CopyEnd& end) {
  if (text.starts_with('$')) {
    std::string word = text.substr(1);
    // The word after the dollar sign is compared with the text of the message file, so the
    // accepted words follow that file, exactly and with their case.
    if (word == in.message(msg::Kx2::copy_default_connection_word)) {
      end.current = true;
      return true;
    }
    if (word == in.message(msg::Kx2::copy_first_connection_word) ||
        word == in.message(msg::Kx2::copy_second_connection_word)) {
      // A copy opens these two connections for its own FROM and TO and closes them when it ends, so
      // between copies neither is logged on.
      in.say(msg::Kx2::copy_failed, {std::string(not_logged_on_text)});
      return false;
    }
    in.say(msg::Kx2::copy_unknown_connection_word);
    return false;
  }
  // The first @ divides the text: joe/pw@db gives the account joe/pw and the database db, then
  // user joe and password pw. With no @, or nothing after it, the database is missing and the
  // command ends.
  std::size_t at = text.find('@');
  std::string account = text.substr(0, std::min(at, account_limit));
  if (at == std::string::npos || at + 1 >= text.size()) {
    in.say(source ? msg::Kx2::copy_from_database_missing : msg::Kx2::copy_to_database_missing);
    return false;
  }
  end.database = text.substr(at + 1);
  std::size_t slash = account.find('/');
  end.user = account.substr(0, slash);
  // A slash with nothing after it is an empty password and asks nothing; without a slash the user
  // is prompted. A prompt that yields no answer counts as an empty password.
  if (slash != std::string::npos) {
    end.password = account.substr(slash + 1);
  } else {
    std::optional<std::string> password = in.read_hidden(
        in.message(source ? msg::Kx2::copy_from_password_prompt : msg::Kx2::copy_to_password_prompt));
    end.password = password.value_or("");
  }
  return true;
}

std::string end_text(Interpreter& in, const CopyEnd& end) {
  return end.current ? in.message(msg::Kx2::copy_default_connection_name) : std::string();
}
}  // namespace

bool copy_command(Interpreter& in, const CurrentConnection& current, std::string_view text) {
  Reader reader{text};
  std::string source_text, destination_text;
  bool have_from = false, have_to = false;
  Token token = reader.next();
  // The command must name at least one end. FROM may be followed by TO, but not the other way
  // round, and an end left out is the session's own connection.
  if (token == Token::from) {
    have_from = true;
    source_text = reader.connect_text();
    token = reader.next();
  } else if (is_mode(token)) {
    in.say(msg::Kx2::copy_needs_from_or_to);
    return false;
  } else if (token != Token::to) {
    usage(in);
    return false;
  }
  if (token == Token::to) {
    have_to = true;
    destination_text = reader.connect_text();
    token = reader.next();
  }
  // After the ends a mode must follow. Another FROM or TO at this place gets its own message, any
  // other word the usage lines.
  if (!is_mode(token)) {
    if (token == Token::from) in.say(msg::Kx2::copy_from_misplaced);
    else if (token == Token::to) in.say(msg::Kx2::copy_second_to);
    else usage(in);
    return false;
  }
  CopyRequest request;
  request.mode = mode_of(token);
  request.table = reader.name(true);
  token = reader.next();
  if (token == Token::open) {
    for (;;) {
      std::string column = reader.name(false);
      if (column.empty()) {
        in.say(msg::Kx2::copy_column_list_syntax);
        return false;
      }
      // Tested before the name is added, so 254 columns pass and the 255th name stops the command.
      if (request.columns.size() == max_columns) {
        in.say(msg::Kx2::copy_too_many_columns, {max_columns});
        return false;
      }
      request.columns.push_back(column);
      token = reader.next();
      if (token == Token::close) break;
      if (token != Token::comma) {
        in.say(msg::Kx2::copy_column_list_syntax);
        return false;
      }
    }
    token = reader.next();
    if (token != Token::using_word) {
      in.say(msg::Kx2::copy_using_expected);
      return false;
    }
  } else if (token != Token::using_word) {
    in.say(msg::Kx2::copy_columns_or_using_expected);
    return false;
  }
  reader.skip();
  // Everything after USING is the query, with its case and inner blanks untouched, as the engine
  // will parse it.
  request.query = std::string(trim(text.substr(reader.at)));
  // This check is what lets the table name go unquoted into statements later on.
  if (!valid_table_name(request.table) || request.query.empty()) {
    usage(in);
    return false;
  }

  CopyEnd source, destination;
  source.current = !have_from;
  destination.current = !have_to;
  // The source comes first, so its password is also asked for first, and a failure there skips the
  // destination. split_connect may still turn a named end into the session's connection.
  if (have_from && !split_connect(in, source_text, true, source)) return false;
  if (have_to && !split_connect(in, destination_text, false, destination)) return false;

  const Settings& settings = in.settings();
  // At least one row per fetch is needed, because the copy recognises its end by a batch shorter
  // than it asked for.
  request.array_size = uint32_t(std::clamp<long long>(settings.arraysize, 1, 5000));
  request.commit_interval = settings.copycommit;
  request.long_size = settings.long_size;
  request.type_check = settings.copytypecheck;
  // The settings lines name the batch that rows really move in, which the copy knows once it has described
  // the query.
  if (settings.feedback != 0) {
    // The function sits inside request and refers to request itself; both live until this command
    // returns. With feedback at 0 it stays empty and the copy skips the call.
    request.batch_chosen = [&in, &request](uint32_t rows_per_batch) {
      in.say(msg::Kx2::copy_array_size, {rows_per_batch, request.array_size});
      if (request.commit_interval == 0)
        in.say(msg::Kx2::copy_commit_at_end);
      else if (request.commit_interval == 1)
        in.say(msg::Kx2::copy_commit_every_batch, {1});
      else
        in.say(msg::Kx2::copy_commit_every_batches, {request.commit_interval, request.commit_interval});
      in.say(msg::Kx2::copy_long_length, {request.long_size, request.long_size});
      in.print("\n");
    };
  }

  CopyOutcome outcome = copy_table(current, source, destination, request, [&in] { return in.interrupted(); });
  switch (outcome.failure) {
    case CopyOutcome::Failure::none: break;
    case CopyOutcome::Failure::database:
      // The offset points into the query as it was sent. For select x frm t with offset 9 the text
      // shown is frm t. An offset of -1, or one past the end, falls back to the plain message.
      if (outcome.offset >= 0 && std::size_t(outcome.offset) < request.query.size()) {
        in.say(msg::Kx2::copy_failed_query_position, {request.query.substr(std::size_t(outcome.offset))});
        in.say(msg::Kx2::copy_failed_query_note);
        in.say(msg::Kx2::copy_failed_query_error, {outcome.text});
      } else {
        in.say(msg::Kx2::copy_failed, {outcome.text});
      }
      return false;
    case CopyOutcome::Failure::copy:
      // A copy error carries no words, one (the column) or three (the column and its two types),
      // so the missing ones are filled with empty text.
      auto detail = [&](std::size_t i) { return i < outcome.details.size() ? outcome.details[i] : std::string(); };
      in.say(msg::Kx2::copy_error,
             {outcome.code, in.message(Facility::cpy, outcome.code, {detail(0), detail(1), detail(2)})});
      return false;
  }
  // REPLACE reports both lines, a table newly made by CREATE or APPEND only the second, and rows
  // added to an existing table neither.
  if (outcome.dropped) in.say(msg::Kx2::copy_table_dropped, {request.table});
  if (outcome.created) in.say(msg::Kx2::copy_table_created);
  // An end on the session's connection has no user or database text of its own. One that merely
  // names the session's file still does, and is reported by them.
  if (source.current)
    in.say(msg::Kx2::copy_rows_selected_from_connection, {outcome.selected, end_text(in, source)});
  else
    in.say(msg::Kx2::copy_rows_selected, {outcome.selected, source.user, source.database});
  in.say(msg::Kx2::copy_rows_inserted, {outcome.inserted, request.table});
  if (destination.current)
    in.say(msg::Kx2::copy_rows_committed_on_connection, {outcome.committed, request.table, end_text(in, destination)});
  else
    in.say(msg::Kx2::copy_rows_committed, {outcome.committed, request.table, destination.user, destination.database});
  return true;
}

}  // namespace querline::copy
