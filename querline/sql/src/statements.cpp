// Runs the SQL buffer: substitution line by line, the disabled-command check, parse, binds, then a query
// through the report engine or a statement with its feedback. Also EXECUTE, COMMIT, ROLLBACK and COPY.
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "database_session.h"
#include "querline/copy/copy.h"
#include "querline/core/lexer.h"
#include "querline/report/cursor_rows.h"

namespace querline::sql {

namespace {
// Passed to the substitution as the longest line it may build, and named in the message when a
// line grows past it.
constexpr std::size_t substituted_line_limit = 3000;
// Lines asked of the server per call. print_server_output takes a batch shorter than this as the
// last one.
constexpr std::size_t server_output_batch = 127;
constexpr int compatibility_v5 = 5;

// Decides two things in run_other: whether autocommit follows the statement, and whether server
// output is fetched after it. Blocks are included because they can do both.
bool changes_rows(int function_code) {
  namespace f = dbclient::function;
  return function_code == f::insert || function_code == f::update || function_code == f::delete_rows ||
         function_code == f::block || function_code == f::upsert || function_code == f::with_query;
}

// Tells run_other when to update last_compiled_object_. Views and triggers are not listed, so
// making one with errors prints its note but leaves the remembered object as it was.
bool compiles_code(int function_code) {
  namespace f = dbclient::function;
  switch (function_code) {
    case f::create_procedure: case f::alter_procedure: case f::create_function: case f::alter_function:
    case f::create_package: case f::alter_package: case f::create_package_body: case f::alter_package_body:
      return true;
    default: return false;
  }
}

// The note printed after an object was made with compilation errors, by the statement's function code.
int compilation_warning(int function_code) {
  namespace f = dbclient::function;
  static constexpr std::pair<int, int> notes[] = {
      {f::create_view, 233},      {f::create_procedure, 225},    {f::alter_procedure, 226},
      {f::create_trigger, 235},   {f::alter_trigger, 236},       {f::alter_view, 234},
      {f::create_function, 227},  {f::alter_function, 228},      {f::create_package, 229},
      {f::alter_package, 230},    {f::create_package_body, 231}, {f::alter_package_body, 232}};
  for (auto [code, note] : notes)
    if (code == function_code) return note;
  // A code without a row gives 0, so a new kind of compiled object needs its own row in the table.
  return 0;
}

// The FLAGGER level that a typed "alter session set flagger = level" names, each word compared over its own
// length; nullopt for any other text.
std::optional<int> flagger_level_of(std::string_view text) {
  std::string_view rest = text;
  for (std::string_view word : {"alter", "session", "set", "flagger", "="}) {
    rest = skip_blanks(rest);
    // Blanks between the words are optional, since each is compared as a prefix of what remains:
    // "flagger=" passes just as "flagger =" does.
    if (rest.size() < word.size() || !equal_nocase(rest.substr(0, word.size()), word)) return std::nullopt;
    rest = rest.substr(word.size());
  }
  rest = skip_blanks(rest);
  for (int level = 0; level < 4; ++level) {
    std::string_view keyword = flagger_keyword(level);
    // The first level whose keyword fits wins, and any text behind the keyword is ignored.
    if (rest.size() >= keyword.size() && equal_nocase(rest.substr(0, keyword.size()), keyword)) return level;
  }
  return std::nullopt;
}

// "create [or replace] procedure|function|view|package [body] name" -> "procedure name" and the like.
std::string created_object(std::string_view text) {
  std::string_view rest = text;
  // Takes the next word off rest and returns it in lower case. Leading blanks are dropped before
  // the word's length is, so the cut falls exactly behind the word.
  auto word = [&] {
    std::string_view w = first_word(rest);
    rest = skip_blanks(skip_blanks(rest).substr(w.size()));
    return lower(w);
  };
  std::string first = word();
  if (first == "create") {
    std::string_view probe = rest;
    // Only looks ahead: "or" is consumed just when "replace" has to follow, so "create view v"
    // still has its kind next in line.
    if (equal_nocase(first_word(probe), "or")) {
      word();
      if (word() != "replace") return {};
    }
  } else if (first != "alter") {
    return {};
  }
  std::string kind = word();
  if (kind != "procedure" && kind != "function" && kind != "view" && kind != "package") return {};
  // "create or replace package body p as" arrives here with kind "package" and rest "body p as",
  // and the result is "package body p".
  if (kind == "package" && equal_nocase(first_word(rest), "body")) kind += " " + word();
  // The name keeps its typed case and ends at a blank, a bracket or a comma. With none of these,
  // end is npos and the whole rest is the name.
  std::size_t end = rest.find_first_of(" \t\n(),");
  return kind + " " + std::string(rest.substr(0, end));
}
}  // namespace

// Fills statement.lines one by one, then joins them into statement.text. On false a message has
// been shown and the text is still empty, so the caller must not run it.
bool DatabaseSession::substitute_buffer(Statement& statement) {
  Interpreter& in = interpreter();
  const std::vector<std::string>& lines = in.buffer().lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::string out = line;
    bool changed = false;
    if (in.settings().scan && !line.empty()) {
      Interpreter::Substitution done = in.substitute(line, substituted_line_limit);
      if (done.aborted) {
        in.say(msg::Kx2::command_abandoned);
        return false;
      }
      if (!done.ok) {
        in.say(msg::Kx2::line_too_long_after_substitution, {substituted_line_limit, i + 1});
        return false;
      }
      out = done.text;
      // An empty reply counts as a change too, so the old and new line are shown for it when
      // VERIFY is on.
      changed = done.changed || done.empty_reply;
    }
    // The case change covers the whole line, quoted text included, and comes after substitution so
    // that inserted values are changed too. By itself it does not set changed, so it brings up no
    // VERIFY lines.
    if (in.settings().sqlcase == SqlCase::upper) out = upper(out);
    if (in.settings().sqlcase == SqlCase::lower) out = lower(out);
    if (changed && in.settings().verify) {
      in.say(msg::Kx2::verify_old_line, {i + 1, line.size(), line});
      in.say(msg::Kx2::verify_new_line, {i + 1, out.size(), out});
    }
    statement.lines.push_back(std::move(out));
  }
  for (std::size_t i = 0; i < statement.lines.size(); ++i) {
    // The newline goes between lines only: "a" and "b" become "a\nb", with none at the end.
    if (i) statement.text += '\n';
    statement.text += statement.lines[i];
  }
  return true;
}

// Each stage ends the run if it fails, having told the user why; an empty buffer or blank text
// ends it silently. The order matters: substitution yields the text that is checked and parsed,
// and the binds need a parsed cursor.
void DatabaseSession::run_buffer() {
  Interpreter& in = interpreter();
  in.use_sql_buffer();
  // Its destructor runs on every return below, so the reader goes back to command mode however the
  // run ends. The timer is stopped only if it was started.
  struct Cleanup {
    Interpreter& in;
    bool timing = false;
    ~Cleanup() {
      if (timing) in.timing_stop();
      in.set_mode(ReaderMode::commands);
      in.set_block_mode(false);
    }
  } cleanup{in};
  // Read and reset in one step, before the first return, so that the exemption set by execute()
  // covers this run and no later one.
  bool skip_check = std::exchange(skip_disabled_check_, false);
  if (in.buffer().empty()) return;
  if (!connected_) {
    not_connected();
    return;
  }
  Statement statement;
  if (!substitute_buffer(statement) || trim(statement.text).empty()) return;
  // The check reads the substituted text, so a command word that came out of a variable is
  // recognised as well.
  if (!skip_check && in.refuse_if_disabled(statement.text)) return;
  // Timing begins after substitution, so the wait for the user's replies is not counted.
  if (in.settings().timing) {
    in.timing_start("");
    cleanup.timing = true;
  }
  int code = db_.parse(cursor_, statement.text);
  if (code != dbclient::error::none) {
    last_code_ = code;
    show_error(&statement, code, db_.error_text(), true);
    return;
  }
  if (!bind_all(statement)) return;
  int columns = 0;
  db_.column_count(cursor_, columns);
  if (columns > 0)
    run_query(statement);
  else
    run_other(statement);
  if (in.settings().closecursor && connected_) {
    // The cursor is reopened at once because the next parse, here or in run_now, expects cursor_
    // to be open.
    db_.close_cursor(cursor_);
    if (int reopened = db_.open_cursor(cursor_); reopened != dbclient::error::none) check(reopened);
  }
}

// Every placeholder of the statement must name a declared bind variable; its buffer is bound in place, so
// a block's out values land in the variable.
bool DatabaseSession::bind_all(const Statement& statement) {
  Interpreter& in = interpreter();
  std::vector<dbclient::BindInfo> binds;
  if (int code = db_.describe_binds(cursor_, binds); code != dbclient::error::none) {
    last_code_ = code;
    show_error(&statement, code, db_.error_text(), false);
    return false;
  }
  for (const dbclient::BindInfo& bind : binds) {
    BindVariable* variable = in.binds().find(bind.name);
    if (!variable) {
      in.say(msg::Kx2::bind_variable_not_declared, {bind.name.size(), bind.name});
      return false;
    }
    // The slot holds addresses inside the variable, not copies. The variable must keep its place
    // and size until the statement has been executed.
    dbclient::Slot slot;
    slot.buffer = variable->value.data();
    slot.element_size = variable->value.size();
    slot.type = variable->type == BindType::number ? dbclient::ExternalType::number : dbclient::ExternalType::string;
    slot.indicators = &variable->indicator;
    if (int code = db_.bind_by_position(cursor_, bind.position, slot); code != dbclient::error::none) {
      last_code_ = code;
      show_error(&statement, code, db_.error_text(), false);
      return false;
    }
  }
  return true;
}

void DatabaseSession::run_query(const Statement& statement) {
  Interpreter& in = interpreter();
  std::vector<report::ColumnDescription> columns;
  int code = db_.describe(cursor_, [&](const dbclient::ColumnInfo& info) {
    columns.push_back(report::describe_column(info));
  });
  if (code != dbclient::error::none) {
    last_code_ = code;
    show_error(&statement, code, db_.error_text(), true);
    return;
  }
  // Clamped before it is narrowed to 32 bits: 0 becomes 1 and 9000 becomes 5000.
  uint32_t array_size = uint32_t(std::clamp<long long>(in.settings().arraysize, 1, 5000));
  report::CursorRows rows(db_, cursor_, columns, array_size, in.settings().long_size);
  bool laid_out = engine_.run(columns, rows);
  // A fetch error is looked at before the layout result, because the report may have ended only
  // for want of rows.
  if (rows.error() != dbclient::error::none) {
    last_code_ = rows.error();
    // The engine's text goes with the cursor's next call, so it is taken first.
    std::string text = db_.error_text();
    if (rows.error() == dbclient::error::interrupted) in.interrupt();
    db_.end_statement(cursor_);
    show_error(&statement, rows.error(), text, false);
    return;
  }
  db_.end_statement(cursor_);
  last_code_ = 0;
  if (!laid_out) return;
  // With a one-off heading set, the row count is left in one_off_rows_ and no feedback is printed.
  if (!one_off_heading_.empty()) {
    one_off_rows_ = rows.rows_fetched();
    return;
  }
  if (engine_.interrupted()) {
    // Ctrl+C stopped the report between its rows: the count is of the rows shown, not of those fetched ahead,
    // and the statement ends as one the engine interrupted.
    engine_.feedback(dbclient::function::select, engine_.rows_printed());
    show_error(&statement, dbclient::error::interrupted, "", false);
    return;
  }
  engine_.feedback(dbclient::function::select, rows.rows_fetched());
}

void DatabaseSession::run_other(const Statement& statement) {
  Interpreter& in = interpreter();
  // The parse has already set the function code, so SET ROLE can be turned aside before anything
  // is executed.
  if (db_.status().function_code == dbclient::function::set_role && db_.engine() == dbclient::EngineKind::sqlite) {
    set_role_without_roles(statement);
    return;
  }
  int code = db_.execute(cursor_);
  // Copied at once, because the calls below for settings, commit and server output go to the same
  // database session.
  const dbclient::Status status = db_.status();
  // A typed ALTER SESSION SET FLAGGER sets the level as SET FLAGGER does, whatever the server answers.
  if (status.function_code == dbclient::function::alter_session)
    if (std::optional<int> level = flagger_level_of(statement.text)) in.settings().flagger = *level;
  if (code != dbclient::error::none) {
    last_code_ = code;
    std::string text = db_.error_text();
    // A block that failed may have written lines first, so they are shown ahead of the error. The
    // error text is taken before this, as fetching output makes further calls.
    if (in.settings().serveroutput && changes_rows(status.function_code)) print_server_output();
    if (code == dbclient::error::interrupted) in.interrupt();
    show_error(&statement, code, text, true);
    return;
  }
  last_code_ = 0;
  int function_code = status.function_code;
  if (function_code == dbclient::function::alter_session) load_language_settings(false);
  // Errors store a name such as "procedure p", and a compilation without errors empties it. Other
  // statements leave it alone.
  if (compiles_code(function_code))
    last_compiled_object_ =
        (status.warning_flags & dbclient::warning::compiled_with_errors) ? created_object(statement.text) : "";
  if (in.settings().autocommit != 0 && changes_rows(function_code)) commit_local();
  db_.end_statement(cursor_);
  if (in.settings().serveroutput && changes_rows(function_code)) print_server_output();
  // The note takes the place of the normal feedback: a procedure created with errors prints note
  // 225 and returns.
  if (status.warning_flags & dbclient::warning::compiled_with_errors) {
    in.print("\n");
    in.print(in.message(Facility::kx1, compilation_warning(function_code), {function_code}) + "\n\n");
    return;
  }
  engine_.feedback(function_code, status.rows_processed);
}

// Lines that blocks wrote, each cut into pieces of the line size at blanks.
void DatabaseSession::print_server_output() {
  Interpreter& in = interpreter();
  // At least one column, so that the wrapping below has room to work with.
  std::size_t width = std::size_t(std::max<long long>(1, in.settings().linesize));
  for (;;) {
    std::vector<std::string> lines;
    if (int code = db_.server_output(lines, server_output_batch); code != dbclient::error::none) {
      check(code);
      return;
    }
    for (const std::string& line : lines) {
      std::string_view rest = skip_blanks(line);
      while (!rest.empty()) {
        if (in.interrupted()) return;
        std::size_t cut = rest.size();
        // With width 9, "one two three" is cut at 8, giving "one two " padded to 9 columns, then
        // "three" padded likewise. If there is no wrap point, the piece is whatever fits the
        // width.
        if (display_width(rest) > width) {
          cut = wrap_point(rest, width);
          if (cut == 0) cut = cut_to_width(rest, width).size();
        }
        std::string piece(rest.substr(0, cut));
        std::size_t shown = display_width(piece);
        if (shown < width) piece.append(width - shown, ' ');
        in.print(piece + "\n");
        rest = skip_blanks(rest.substr(cut));
      }
    }
    // With 300 lines waiting, full batches come as 127, 127 and 46, and the short one ends the
    // loop.
    if (lines.size() < server_output_batch) return;
  }
}

// Wraps the call in a block and sends it through run_buffer, so it gets substitution, binds and
// server output like a typed one. The user's buffer is saved before and put back after.
int DatabaseSession::execute(std::string_view text) {
  Interpreter& in = interpreter();
  std::string_view call = trim(text);
  if (call.empty()) {
    in.say(msg::Kx2::execute_needs_statement);
    return 0;
  }
  in.use_sql_buffer();
  BufferImage saved = in.buffer().save();
  in.buffer().clear();
  std::string block = "begin " + std::string(call);
  // "p(1)" becomes "begin p(1); end;", and "p(1);" gets no second semicolon.
  if (!call.ends_with(';')) block += ';';
  block += " end;";
  in.buffer().insert(0, block);
  in.set_echo_pending(false);
  skip_disabled_check_ = true;
  run_buffer();
  in.buffer().load(saved);
  in.buffer().set_current(saved.current);
  in.set_mode(ReaderMode::commands);
  skip_disabled_check_ = false;
  // run_buffer returns nothing, so 1 says that a call was given, not that it succeeded.
  return 1;
}

// A statement of our own on the main cursor, shown like a typed one when it fails.
bool DatabaseSession::run_now(std::string_view text) {
  if (!connected_) return not_connected() != 0;
  Statement statement;
  statement.lines.emplace_back(text);
  statement.text = std::string(text);
  int code = db_.parse(cursor_, text);
  // Executed only if the parse succeeded, so one branch below reports either failure.
  if (code == dbclient::error::none) code = db_.execute(cursor_);
  if (code != dbclient::error::none) {
    last_code_ = code;
    show_error(&statement, code, db_.error_text(), true);
    return false;
  }
  last_code_ = 0;
  db_.end_statement(cursor_);
  engine_.feedback(db_.status().function_code, db_.status().rows_processed);
  return true;
}

// Commits through the database call instead of SQL text. Autocommit uses it too, so its message
// also appears after a row-changing statement.
bool DatabaseSession::commit_local() {
  if (!connected_) return not_connected() != 0;
  if (!check(db_.commit())) return false;
  interpreter().say(msg::Kx2::commit_complete);
  return true;
}

bool DatabaseSession::rollback_local_call() {
  if (!connected_) return not_connected() != 0;
  if (!check(db_.rollback())) return false;
  interpreter().say(msg::Kx2::rollback_complete);
  return true;
}

namespace {
// The words after ROLLBACK (WORK, TO [SAVEPOINT] name): a savepoint means a partial rollback, which only
// the server can do.
bool names_savepoint(std::string_view words) {
  std::string_view rest = skip_blanks(words);
  std::string_view first = first_word(rest);
  // "work to savepoint a" drops "work" and then finds "to", while "work" alone leaves nothing and
  // means a full rollback.
  if (equal_nocase(first, "work")) {
    rest = skip_blanks(rest.substr(first.size()));
    first = first_word(rest);
  }
  return equal_nocase(first, "to");
}

// The command line without its first word.
std::string_view after_first_word(std::string_view line) {
  std::string_view rest = skip_blanks(line);
  return rest.substr(first_word(rest).size());
}
}  // namespace

// A bare COMMIT, or any COMMIT under compatibility 5, is done locally. Otherwise the whole line
// goes to the server, which judges the extra words.
int DatabaseSession::commit(std::string_view text) {
  if (interpreter().settings().compatibility == compatibility_v5 || trim(after_first_word(text)).empty())
    return commit_local() ? 1 : 0;
  return run_now(trim(text)) ? 1 : 0;
}

int DatabaseSession::rollback(std::string_view text) {
  std::string_view words = after_first_word(text);
  if (names_savepoint(words)) return run_now(trim(text)) ? 1 : 0;
  return rollback_local_call() ? 1 : 0;
}

// Here the text comes without its command word, so "to a" is sent as "rollback to a".
int DatabaseSession::rollback_local(std::string_view text) {
  if (names_savepoint(text)) return run_now("rollback " + std::string(trim(text))) ? 1 : 0;
  return rollback_local_call() ? 1 : 0;
}

int DatabaseSession::copy(std::string_view text) {
  // A null session tells COPY that there is no current connection.
  copy::CurrentConnection current{connected_ ? &db_ : nullptr, database_};
  return copy::copy_command(interpreter(), current, text) ? 1 : 0;
}

}  // namespace querline::sql
