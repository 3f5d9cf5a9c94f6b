#pragma once
// What the report engine needs from the interpreter that runs it: one print routine, message texts,
// substitution variables, the settings it reads, the pause prompt and the interrupt flag.
// The engine never owns the host; the host outlives every engine call.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace querline::report {

/// Numbers of the interpreter's second message file that the report engine prints or embeds.
enum class ReportText : int {
    no_memory_for_compute_line = 6,
    break_listing = 7,
    break_listing_first = 8,
    break_skip_page = 9,
    break_skip_lines = 10,
    break_duplicates = 11,
    break_noduplicates = 12,
    no_breaks = 15,
    break_expects_on = 16,
    break_target_missing = 17,
    break_command_name = 18,
    break_bad_number = 19,
    no_memory_for_break = 20,
    no_memory_for_new_value = 22,
    cleared = 32,
    no_columns_defined = 45,
    column_not_defined = 46,
    column_number_missing = 47,
    column_output_unsupported = 48,
    like_source_missing = 52,
    clear_of_undefined_column = 53,
    no_memory_for_column = 54,
    no_memory_for_text = 55,
    no_memory_for_text_detail = 56,
    column_listing = 57,
    column_on = 58,
    column_off = 59,
    column_alias = 60,
    column_heading = 61,
    column_headsep = 62,
    column_format = 63,
    column_null = 64,
    column_old_value = 65,
    column_new_value = 66,
    column_width = 67,
    column_space_before = 68,
    column_space_positive = 69,
    column_space_fold = 70,
    column_space_after = 71,
    column_justify = 72,
    column_print = 73,
    column_noprint = 74,
    column_underline = 75,
    no_computes = 80,
    too_many_functions = 81,
    no_function = 82,
    function_repeated = 83,
    second_on = 84,
    second_of = 85,
    compute_keyword_missing = 88,
    compute_of_word = 89,
    compute_on_word = 90,
    compute_of_and_on_words = 91,
    compute_list_empty = 92,
    compute_names_word = 93,
    no_memory_for_of_name = 96,
    no_memory_for_on_name = 97,
    no_memory_for_compute = 98,
    compute_listing = 99,
    compute_label = 100,
    compute_of_on = 101,
    page_text = 123,
    bad_value = 158,
    bad_value_long_word = 159,
    bad_option = 176,
    title_during_page_computes = 244,
    bad_format = 246,
    title_wrap_unsupported = 247,
    variable_cannot_show = 249,
    no_room_on_line = 252,
    number_wider_than_line = 253,
    column_does_not_fit = 256,
    variable_cannot_define = 258,
    compute_column_ambiguous = 260,
    compute_column_ambiguous_detail = 261,
    no_memory_for_computes = 262,
    no_memory_for_accumulator = 263,
    col_needs_positive = 277,
    text_too_long_one = 282,
    text_too_long = 283,
    text_missing = 311,
    quote_not_closed = 312,
    text_start = 313,
    text_start_more = 314,
    no_rows_selected = 316,
    name_missing = 317,
    name_too_long = 318,
    no_memory_for_title = 328,
    column_name_empty = 516,
};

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

    /// The text of a numbered message with its placeholders filled, without a line end of its own.
    virtual std::string message_text(ReportText number, std::initializer_list<std::string_view> args) = 0;
    /// Prints a numbered message as the interpreter prints its errors and notes.
    virtual void print_message(ReportText number, std::initializer_list<std::string_view> args) = 0;
    /// A message of the feedback file (rows selected, rows updated, ...); nullopt when the file lacks it.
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
