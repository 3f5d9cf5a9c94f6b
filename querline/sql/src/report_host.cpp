// The interpreter as the report engine's host: its print routine, messages, settings and variables.
#include <chrono>
#include <ctime>

#include "database_session.h"
#include "querline/core/lexer.h"

namespace querline::sql {

namespace {
// Passed by substitute() as the limit for the expanded text.
constexpr std::size_t title_substitution_limit = 2500;

// Messages take at most a few arguments; the host hands them on one by one.
std::string format_with(const Interpreter& in, Facility facility, int number,
                        std::initializer_list<std::string_view> args) {
  std::vector<std::string> texts(args.begin(), args.end());
  // Four entries always exist after this, so the indexing below stays in range. The switch
  // therefore counts args and not texts; with five or more arguments only the first four are used.
  texts.resize(4);
  switch (args.size()) {
    case 0: return in.message(facility, number);
    case 1: return in.message(facility, number, {texts[0]});
    case 2: return in.message(facility, number, {texts[0], texts[1]});
    case 3: return in.message(facility, number, {texts[0], texts[1], texts[2]});
    default: return in.message(facility, number, {texts[0], texts[1], texts[2], texts[3]});
  }
}
}  // namespace

// Each part is handed to the engine as the word its own CLEAR command takes, so the engine does
// the clearing.
void DatabaseSession::clear_report(ReportPart part) {
  switch (part) {
    case ReportPart::breaks: engine_.clear_command("breaks"); break;
    case ReportPart::computes: engine_.clear_command("computes"); break;
    case ReportPart::columns: engine_.clear_command("columns"); break;
  }
}

// The engine's title text is copied into a string of its own, so the returned state holds its own
// text.
SqlSession::TitleState DatabaseSession::title(Title which) const {
  report::ReportEngine::TitleState state = which == Title::top ? engine_.top_title() : engine_.bottom_title();
  return {state.on, std::string(state.text)};
}

void DatabaseSession::print(std::string_view text) { interpreter().print(text); }
void DatabaseSession::print_line(std::string_view line, std::size_t blanks) {
  interpreter().print_line(line, blanks);
}

// Returns the text without its final newline, for a caller that places it within other output.
// Only one newline is removed; print_message does the reverse and makes sure that there is one.
std::string DatabaseSession::message_text(report::ReportText number, std::initializer_list<std::string_view> args) {
  std::string text = format_with(interpreter(), Facility::kx2, int(number), args);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void DatabaseSession::print_message(report::ReportText number, std::initializer_list<std::string_view> args) {
  std::string text = format_with(interpreter(), Facility::kx2, int(number), args);
  if (text.empty() || text.back() != '\n') text += '\n';
  interpreter().print(text);
}

// The test for a missing text runs before the newline is removed and compares the whole text: for
// number 6, a result of "6" gives nullopt, while a text that merely contains the number is kept.
std::optional<std::string> DatabaseSession::feedback_text(int number, std::initializer_list<std::string_view> args) {
  std::string text = format_with(interpreter(), Facility::kx1, number, args);
  // A missing text comes back as its bare number.
  if (text.empty() || text == std::to_string(number)) return std::nullopt;
  if (text.back() == '\n') text.pop_back();
  return text;
}

// Builds a fresh copy of the interpreter's settings on each call, so a SET made later shows only
// in the next copy. A new report setting has to be added here as well, or the engine sees its
// default.
report::ReportSettings DatabaseSession::settings() {
  const Settings& s = interpreter().settings();
  report::ReportSettings out;
  out.line_size = int(s.linesize);
  out.page_size = int(s.pagesize);
  out.new_page = int(s.newpage);
  out.space = int(s.space);
  out.num_width = int(s.numwidth);
  out.num_format = s.numformat;
  out.null_text = s.null_text;
  out.long_size = s.long_size;
  out.long_chunk_size = s.longchunksize;
  out.max_data = int(s.maxdata);
  out.feedback = int(s.feedback);
  out.heading = s.heading;
  out.wrap = s.wrap();
  out.embedded = s.embedded;
  out.pause = s.pause;
  out.pause_text = s.pause_text;
  out.head_separator = s.headsep;
  out.underline = s.underline;
  // The cast carries the number over unchanged, so the values of recsep and the RecordSeparator
  // enumerators have to agree.
  out.record_separator = static_cast<report::ReportSettings::RecordSeparator>(s.recsep);
  out.record_separator_char = s.recsepchar;
  out.concat = s.concat;
  return out;
}

std::optional<report::VariableValue> DatabaseSession::variable(std::string_view name) {
  std::optional<Variable> found = interpreter().lookup_variable(name);
  // A variable of buffer kind is reported just like an undefined one, so the engine sees only text
  // and number variables.
  if (!found || found->kind == VariableKind::buffer) return std::nullopt;
  return report::VariableValue{found->value, found->kind == VariableKind::number};
}

// The value travels as text in both cases, and is_number decides only the kind it is defined with.
// Any result other than ok comes back as false.
bool DatabaseSession::set_variable(std::string_view name, const report::VariableValue& value) {
  return interpreter().variables().define(name, value.is_number ? VariableKind::number : VariableKind::text,
                                          value.text) == SubstitutionVariables::Result::ok;
}

// When the substitution does not succeed, the text is returned as it was given, so the caller has
// something to print in either case.
std::string DatabaseSession::substitute(std::string_view text) {
  Interpreter::Substitution done = interpreter().substitute(text, title_substitution_limit);
  return done.ok ? done.text : std::string(text);
}

std::string DatabaseSession::sql_text() {
  std::string text;
  // The newline goes before a line and not after it, so the result has none at the end: "select 1"
  // and "from dual" give "select 1\nfrom dual".
  for (const std::string& line : interpreter().sql_image().lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::string DatabaseSession::date_text() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // localtime returns a pointer to storage that later calls may overwrite, so the result is copied
  // at once.
  std::tm local = *std::localtime(&now);
  char text[64];
  // In the C locale this gives text such as "Wed Jan 01 09:05:00 2025", 24 characters, well within
  // the buffer.
  std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &local);
  return text;
}

bool DatabaseSession::interrupted() { return interpreter().interrupted(); }

// Waits for a whole line and not a single key; the line's content is dropped, and false means that
// no line could be read.
bool DatabaseSession::wait_for_key() { return interpreter().terminal().read_line().has_value(); }

// Passes on the exit code already set, so ending from within a report does not reset it.
void DatabaseSession::exit_program() { interpreter().exit_program(interpreter().exit_code()); }

// Runs as a typed SHOW command would, so the interpreter finds and prints the setting itself.
void DatabaseSession::show_setting(std::string_view name) { interpreter().dispatch("show " + std::string(name)); }

void DatabaseSession::clear_screen() { interpreter().terminal().clear(); }
// This and the next two go through the interpreter's command dispatch, unlike clear_screen, which
// calls the terminal directly.
void DatabaseSession::clear_sql_buffer() { interpreter().dispatch("clear sql"); }
void DatabaseSession::clear_current_buffer() { interpreter().dispatch("clear buffer"); }
void DatabaseSession::stop_timers() { interpreter().dispatch("clear timing"); }
// CLEAR reaches the engine only through the interpreter's own CLEAR, which confirms for itself.
bool DatabaseSession::confirms_clear() { return false; }

}  // namespace querline::sql
