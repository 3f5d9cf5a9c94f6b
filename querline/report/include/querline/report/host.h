#pragma once
// What the report engine needs from the interpreter that runs it: one print routine, message texts,
// substitution variables, the settings it reads, the pause prompt and the interrupt flag.
// The engine never owns the host; the host outlives every engine call.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "querline/messages.h"

namespace querline::report {

/// The report prints and embeds texts of the interpreter's second message file.
using ReportText = msg::Kx2;

/// SET values the report engine reads. The host fills one from its settings; the engine takes a copy at
/// the start of every command and report. Characters are 0 when switched off.
struct ReportSettings {
    enum class RecordSeparator : uint8_t { off, wrapped, each };

    int line_size = 80;
    int page_size = 14;
    int new_page = 1;
    int space = 1;
    int num_width = 10;
    std::string num_format;  // empty = none
    std::string null_text;
    int64_t long_size = 80;
    int64_t long_chunk_size = 80;
    int max_data = 32767;
    int feedback = 6;  // 0 = OFF
    bool heading = true;
    bool wrap = true;  // false with SET WRAP OFF or SET TRUNCATE ON
    bool embedded = false;
    bool pause = false;
    std::string pause_text;
    char head_separator = '|';
    char underline = '-';
    RecordSeparator record_separator = RecordSeparator::wrapped;
    char record_separator_char = ' ';
    char concat = '.';  // the SET CONCAT character, 0 when off
};

/// A substitution variable's value as the host keeps it.
struct VariableValue {
    std::string text;
    bool is_number = false;
};

class ReportHost {
  public:
    virtual ~ReportHost() = default;

    /// Writes text through the interpreter's one print routine (terminal and spool; TERMOUT, TAB and TRIMOUT
    /// apply). Report lines arrive whole, ending in "\n"; a form feed arrives as "\f".
    virtual void print(std::string_view text) = 0;
    /// Prints one report line, `line` ending in "\n", as if `blanks` blanks stood before its end (what pads it
    /// to LINESIZE). A host may write them only where they are kept: trailing blanks that TRIMOUT removes from
    /// the terminal cost nothing. The spool file always gets them.
    virtual void print_line(std::string_view line, std::size_t blanks) = 0;

    /// The text of a numbered message with its placeholders filled, without a line end at its end (a text
    /// that ends in one loses it): the engine ends its lines itself.
    virtual std::string message_text(ReportText number, std::initializer_list<std::string_view> args) = 0;
    /// Prints a numbered message on a line of its own, as the interpreter prints its errors and notes.
    virtual void print_message(ReportText number, std::initializer_list<std::string_view> args) = 0;
    /// A message of the feedback file (rows selected, rows updated, ...), without a line end at its end;
    /// nullopt when the file lacks it.
    virtual std::optional<std::string> feedback_text(int number, std::initializer_list<std::string_view> args) = 0;

    /// The current values of the settings.
    virtual ReportSettings settings() = 0;

    /// Substitution variables. A name may be dotted (SQL.USER); the lookup ignores case.
    virtual std::optional<VariableValue> variable(std::string_view name) = 0;
    /// Defines or redefines a variable; false when it cannot be defined.
    virtual bool set_variable(std::string_view name, const VariableValue& value) = 0;
    /// Replaces substitution-variable references in a title text.
    virtual std::string substitute(std::string_view text) = 0;

    /// The SQL buffer's text (a title switched on without a text shows it).
    virtual std::string sql_text() = 0;
    /// The current date and time, weekday, month and day first ("Mon Dec 28 19:48:09 2026").
    virtual std::string date_text() = 0;

    /// True once Ctrl+C or Cancel has set the interrupt flag.
    virtual bool interrupted() = 0;
    /// Waits for the user to press Enter at a pause; false when the input has been closed.
    virtual bool wait_for_key() = 0;
    /// Ends the program through the exit sequence (the pause found the window closed). May not return.
    virtual void exit_program() = 0;
    /// Shows a setting as SHOW does (a title command without arguments shows that title).
    virtual void show_setting(std::string_view name) = 0;

    /// CLEAR's words that act on the interpreter's own state.
    virtual void clear_screen() = 0;
    virtual void clear_sql_buffer() = 0;
    virtual void clear_current_buffer() = 0;
    virtual void stop_timers() = 0;
    /// True when CLEAR confirms its work: typed at the terminal and not started silent.
    virtual bool confirms_clear() = 0;
};

}  // namespace querline::report
