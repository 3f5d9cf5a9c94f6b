#pragma once
// The report engine's state: the definitions that the commands keep and, while a query runs, the laid-out
// columns, the active breaks, the compute accumulators and the page state.

#include <platform/value/decimal.h>
#include <platform/value/number_format.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "querline/report/report.h"

namespace querline::report {

enum class Justify : uint8_t { none, left, right, center };
enum class PrintMode : uint8_t { none, print, noprint };
enum class WrapMode : uint8_t { none, wrapped, truncated, word_wrapped };

/// One COLUMN definition.
struct ColumnDefinition {
    std::string name;
    std::optional<std::string> alias, heading, format, null_text, old_value, new_value;
    int width = 0;
    Justify justify = Justify::none;
    PrintMode print = PrintMode::none;
    WrapMode wrap = WrapMode::none;
    int space_before = 0;  // -1 folds before the column
    int space_after = 0;   // -1 folds after it
    bool on = true;
    char underline = 0;
    char head_separator = 0;
    bool temporary = false;
};

enum class BreakKind : uint8_t { column, report, page, row };

/// One BREAK element.
struct BreakDefinition {
    BreakKind kind = BreakKind::column;
    std::string name;  // the column, or "report", "page", "row"
    bool skip_page = false;
    int skip_lines = 0;
    bool duplicates = false;
};

enum class Function : uint8_t { avg = 1, count, minimum, maximum, number, sum, std, variance };
constexpr int function_count = 8;
constexpr int max_functions = 20;

/// One COMPUTE definition: the functions of one OF column on one ON break.
struct ComputeDefinition {
    std::string of;
    std::string on;
    std::vector<Function> functions;
};

/// TTITLE or BTITLE.
struct TitleDefinition {
    bool on = false;
    char separator = 0;
    std::string text;
    bool old_style = false;
    int line_count = 0;
};

/// A select-list column laid out for one report.
struct ReportColumn {
    std::string name;
    std::string heading;
    std::string null_text;
    std::optional<value::NumberMask> mask;
    ColumnType type = ColumnType::text;
    bool is_number = false;
    int number_width = 0;
    int display_width = 0;
    int column_start = 0;
    int value_position = 0;
    int heading_width = 0;
    Justify justify = Justify::none;
    char head_separator = 0;
    char underline = 0;

    // Layout flags.
    bool ends_group = false;
    bool hidden = false;
    bool wraps = false;
    bool word_wrap = false;
    bool break_column = false;

    // Substitution variables fed from this column.
    std::string old_value_variable;
    std::string new_value_variable;
    std::string new_value_saved;
    bool new_value_saved_null = true;

    // The current row's value.
    std::string_view value;
    bool is_null = false;
    bool value_printable = false;  // the value is known to be all printable ASCII
    bool at_end = false;           // after the last row

    // What the line formatter prints next.
    std::string_view display;
    bool display_printable = false;  // display is known to be all printable ASCII: a byte to a column, no newline
    size_t printed = 0;              // bytes of display already printed
    size_t remaining = 0;            // bytes of display left
    bool from_start = false;
    bool duplicate = false;
    bool saved_duplicate = false;
    bool in_break_line = false;

    std::string number_text;  // the formatted number, reused row after row
    std::string cell;         // a compute value or label
};

/// Running values of one compute definition in one report.
struct Accumulator {
    size_t column = 0;
    const ComputeDefinition* definition = nullptr;
    bool on_page = false;
    int64_t non_null = 0;
    int64_t rows = 0;
    value::Decimal sum;
    value::Decimal sum_of_squares;
    bool extreme_set = false;
    value::Decimal minimum_number, maximum_number;
    std::string minimum_text, maximum_text;
    bool wants[function_count + 1] = {};
};

/// A break that takes part in a report.
struct ActiveBreak {
    const BreakDefinition* definition = nullptr;
    int column = -1;  // -1: no column (ROW, REPORT, PAGE)
    std::string saved;
    int64_t saved_length = 0;
    std::vector<size_t> accumulators;  // most recently created first
};

class ReportEngine::Impl {
  public:
    explicit Impl(ReportHost& host) : host_(host) {}

    // Commands (column_command.cpp, break_command.cpp, title_command.cpp).
    bool column_command(std::string_view args);
    bool break_command(std::string_view args);
    bool compute_command(std::string_view args);
    bool title_command(TitleDefinition& title, std::string_view name, std::string_view args);
    bool clear_command(std::string_view args, bool confirm);
    bool newpage_command();

    // Running a report (layout.cpp, rows.cpp, lines.cpp, pages.cpp).
    bool run(std::span<const ColumnDescription> columns, RowSource& rows);
    void feedback(int function_code, int64_t rows);

    ReportHost& host_;
    ReportSettings settings_;

    std::vector<ColumnDefinition> column_definitions_;  // most recent first
    std::vector<BreakDefinition> break_definitions_;    // PAGE, REPORT, columns, ROW
    std::vector<ComputeDefinition> compute_definitions_;
    TitleDefinition top_title_, bottom_title_;

    // Page state, kept between reports.
    int lines_left_ = 0;
    int page_number_ = 0;
    bool headings_due_ = false;
    int carried_lines_ = 0;
    bool in_page_change_ = false;
    bool in_bottom_title_ = false;
    bool page_computes_ = false;
    bool embedded_start_ = false;
    std::string date_text_;

    // Report state, for one query.
    std::vector<ReportColumn> columns_;
    std::vector<std::string> heading_lines_;  // of columns_, built at the first page that shows them
    bool headings_built_ = false;
    std::vector<ActiveBreak> breaks_;
    std::vector<Accumulator> accumulators_;
    std::vector<ActiveBreak*> active_;
    ActiveBreak* report_break_ = nullptr;
    ActiveBreak* page_break_ = nullptr;
    RowSource* rows_ = nullptr;
    std::vector<FieldText> row_fields_;  // the current row's values, read at once
    bool one_line_group_ = false;        // single_line_layout() of the running report
    bool report_active_ = false;
    bool first_row_ = true;
    bool top_of_page_ = false;
    bool in_break_ = false;
    bool stopped_ = false;
    bool separator_pending_ = false;  // a record separator waits for the next line (put_separator)
    bool hold_new_values_ = false;
    int64_t rows_consumed_ = 0;
    int64_t rows_printed_ = 0;  // rows whose first line was printed
    bool interrupted_ = false;  // an interrupt stopped the report
    std::string line_;          // the physical line being built
    std::string single_line_;   // a row that takes one line, built in place: LINESIZE bytes and the line end
    std::string print_buffer_;  // the line as handed to the host
    std::string separator_;     // SET RECSEPCHAR over the line

    // Column definitions.
    ColumnDefinition* find_column_definition(std::string_view name);
    void list_column(const ColumnDefinition& definition);

    // Breaks and computes.
    void list_breaks();
    void list_compute(const ComputeDefinition& definition);

    // Titles.
    bool run_title_clauses(std::string_view text, int& count, bool print);
    int count_title_lines(std::string_view text);

    // Layout.
    bool lay_out(std::span<const ColumnDescription> columns);
    bool set_up();
    void print_headings();
    void build_heading_lines();
    const ColumnDefinition* usable_definition(std::string_view name);

    // Rows, breaks, computes.
    bool fetch();
    void test_breaks(std::span<ActiveBreak* const> active);
    void print_break(std::span<ActiveBreak* const> active, size_t index, bool& pending_page, bool inner);
    void print_computes(ActiveBreak& brk);
    void accumulate(bool page);
    void set_new_values();
    void final_breaks();
    void clean_up();
    void set_variable_from(const ReportColumn& column, std::string_view variable, bool null, std::string_view value);

    // Lines.
    void print_row();
    /// Makes the current row's value of a column ready to print: its display text and where printing starts.
    void show_value(ReportColumn& column);
    /// Prints the row or break line that the columns hold. `single_line_tried`: the row was already found not to
    /// take print_single_line's way (and the line buffer may hold its numbers), so that way is not tried again.
    void print_columns(bool break_output, bool single_line_tried = false);
    /// The usual row: one line group, and every value shown whole as plain ASCII text. Prints it in one pass and
    /// returns true; false, having changed nothing, for any other row.
    bool print_single_line(bool show_duplicates);
    /// True when the layout is one line group, which the usual row needs.
    bool single_line_layout() const;
    /// The line buffer of print_single_line, LINESIZE blanks.
    char* blank_single_line();
    /// Places a column's display text, whole, into the line at its position; false when it does not suit that way.
    bool place_in_line(const ReportColumn& column, char* line, int& at);
    /// Ends the usual row laid into `line` up to `at`, prints it and leaves the columns as printed.
    void finish_single_line(bool show_duplicates, char* line, int at);
    /// Prints the usual row laid into `line` up to `at`, whose columns are already left as printed.
    void emit_single_line(bool show_duplicates, char* line, int at);
    /// Sets the columns before `end` that print_row left as printed back as show_value made them.
    void set_back_single_line(size_t end, bool show_duplicates);
    /// Prints one line (without its line end) through the page logic, cut to LINESIZE.
    void put_line(std::string_view line, int count);
    /// Prints line_, which print_columns built `width` display columns wide, through the page logic; false when
    /// an interrupt kept it back.
    bool put_row_line(int width);
    /// The page logic before a line (a page may end and the next one start); false after an interrupt.
    bool start_line(int count);
    /// Ends the line with its line end and hands it to the host.
    void end_line(std::string& line, int width);
    /// Hands a line that ends in its line end and holds no NUL to the host.
    void hand_over(std::string_view line, int width);
    void put_blank_lines(int count);
    /// Prints the record separator after a row. One that would begin a new page waits for the next line, so that
    /// the last row of a full page is followed by no page of headings alone.
    void put_separator();
    std::string_view separator_line();

    // Pages.
    void count_lines(int count);
    void new_page();
    void print_bottom_title();
    void print_title(const TitleDefinition& title);
    void print_page_line();
    void pause();
    void emit_counted(std::string_view text);
    int bottom_lines() const { return bottom_title_.on ? bottom_title_.line_count : 0; }
};

/// The lower-case name of a compute function ("avg", "count", ...).
std::string_view function_name(Function function);

/// Formats a number for a column: with its mask, else in its number width. Writes into out.
void format_number(const ReportColumn& column, const value::Decimal& number, std::string& out);

}  // namespace querline::report
