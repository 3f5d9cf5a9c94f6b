// Database errors: the statement line with "*" under the error's place, the error text wrapped to the
// line size, then the WHENEVER SQLERROR action.
#include "database_session.h"
#include "querline/core/lexer.h"

namespace querline::sql {

// With no lines it returns before touching the buffer, so the current line stays as it was.
// Otherwise it makes the failing line current, and show_error reads that line back for its
// message.
void DatabaseSession::show_error_position(const Statement& statement, int offset) {
  Interpreter& in = interpreter();
  if (statement.lines.empty()) return;
  std::size_t line = 0;
  std::size_t column = 1;  // 1-based
  if (offset >= 0 && std::size_t(offset) >= statement.text.size()) {
    line = statement.lines.size() - 1;
    column = std::max<std::size_t>(1, statement.lines[line].size());
  } else if (offset >= 0) {
    std::size_t count = std::size_t(offset) + 1;
    // The added 1 is the newline between lines. With lines "select a" and "from t", offset 14
    // gives count 15; 9 is less than 15, so count becomes 6 on the second line, under the "t". An
    // offset on the newline itself gives a column one past the line's end, which the min below
    // allows for.
    while (line + 1 < statement.lines.size() && statement.lines[line].size() + 1 < count) {
      count -= statement.lines[line].size() + 1;
      ++line;
    }
    column = count;
  }
  in.buffer().set_current(line);
  const std::string& text = statement.lines[line];
  std::string marker;
  // The marker counts display columns, so it stands under the right character of accented or wide text;
  // tabs are echoed as tabs.
  std::string_view before = std::string_view(text).substr(0, std::min(column - 1, text.size()));
  for (std::size_t i = 0; i < before.size();) {
    if (before[i] == '\t') {
      marker += '\t';
      ++i;
      continue;
    }
    std::size_t length = 1;
    unsigned char lead = static_cast<unsigned char>(before[i]);
    // The lead byte of a UTF-8 sequence gives its length, so a two-byte letter adds its display
    // width once and not a blank for each byte.
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    marker.append(display_width(before.substr(i, length)), ' ');
    i += length;
  }
  in.print(text + "\n");
  in.print(marker + "*\n");
}

void DatabaseSession::show_error(const Statement* statement, int code, std::string text, bool with_position) {
  Interpreter& in = interpreter();
  last_code_ = code;
  if (code == dbclient::error::interrupted) in.interrupt();
  if (text.empty()) {
    std::string number = std::to_string(code);
    // Pads to five digits: 942 becomes "DBC-00942". The size test keeps the unsigned subtraction
    // from wrapping for longer numbers.
    text = "DBC-" + std::string(number.size() < 5 ? 5 - number.size() : 0, '0') + number;
    if (code == dbclient::error::interrupted) text += ": the statement was interrupted";
  }
  std::string shown;
  if (statement && with_position) {
    // This must come before the message is built, because it sets the current line that the
    // message reports, counted from 1.
    show_error_position(*statement, db_.status().parse_error_offset);
    shown = in.message(msg::Kx2::error_at_line, {in.buffer().current() + 1, text});
  } else {
    shown = in.message(msg::Kx2::error_text, {text});
  }
  print_error_text(shown);
}

bool DatabaseSession::check(int code) {
  if (code == dbclient::error::none) return true;
  show_error(nullptr, code, db_.error_text(), false);
  return false;
}

// Splits the text at newlines, drops empty lines and wraps the rest. The SQLERROR action comes
// last, once the whole text is printed, so every error shown through show_error or check also
// triggers it.
void DatabaseSession::print_error_text(std::string_view text) {
  Interpreter& in = interpreter();
  std::size_t width = std::size_t(std::max<long long>(1, in.settings().linesize));
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    if (line.empty()) continue;
    while (!line.empty()) {
      std::size_t cut = line.size();
      if (display_width(line) > width) {
        cut = wrap_point(line, width);
        // At least one byte is taken on each pass; a cut of 0 would leave the line unchanged and
        // the loop would never end.
        if (cut == 0) cut = std::max<std::size_t>(1, cut_to_width(line, width).size());
      }
      in.print(std::string(trim_right(line.substr(0, cut))) + "\n");
      line = skip_blanks(line.substr(cut));
    }
  }
  in.print("\n\n");
  run_sqlerror_action();
}

}  // namespace querline::sql
