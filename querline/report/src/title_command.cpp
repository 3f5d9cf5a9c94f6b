// TTITLE and BTITLE, the title clause language, CLEAR and NEWPAGE.

#include <algorithm>

#include "command_text.h"
#include "engine.h"
#include "text_width.h"

namespace querline::report {
namespace {

// Counting starts at 1 because 0 stands for "no keyword" in the switch that uses these. The order
// must stay that of title_words.
enum TitleWord { page = 1, skip, line, col, tab, left, right, center, bold, underline, format, wrap, question };

constexpr Keyword title_words[] = {
    {"page", 1},   {"skip", 1}, {"line", 0},      {"col", 3},    {"tab", 0},  {"left", 2}, {"right", 1},
    {"center", 2}, {"bold", 0}, {"underline", 2}, {"format", 0}, {"wrap", 1}, {"?", 0},
};

// Kept in the order of clear_words, with 0 left free for an unknown word.
enum ClearWord { breaks = 1, computes, screen, sql, buffer, timing, columns, clear_question };

constexpr Keyword clear_words[] = {
    {"breaks", 3}, {"computes", 4}, {"screen", 3}, {"sql", 0}, {"buffer", 4}, {"timing", 4}, {"columns", 3}, {"?", 0},
};

constexpr int max_title_text = 241;
constexpr int max_variable_width = 240;

// Names that may be followed by an argument in parentheses, which scan_title_name() then takes as
// part of the name.
constexpr std::string_view function_words[] = {"sum",     "avg", "count", "number", "minimum",
                                               "maximum", "var", "std",   "new",    "old"};

// A line of display cells; a double-width character fills its cell and leaves the next one empty.
class CellLine {
  public:
    explicit CellLine(int width) : cells_(static_cast<size_t>(width)) {}
    void clear() { std::fill(cells_.begin(), cells_.end(), std::string()); }
    int width() const { return static_cast<int>(cells_.size()); }
    // Writes text from a cell on; returns the cells written.
    int put(int at, std::string_view text, int limit) {
        int used = 0;
        size_t i = 0;
        while (i < text.size() && used < limit) {
            size_t length = 1;
            int w = char_width(text, i, length);
            if (w == 0) w = 1;  // a lone combining mark keeps a cell
            // A double-width character that would cross the limit is left out whole, and the text
            // stops there.
            if (used + w > limit) break;
            int cell = at + used;
            // Cells outside the line are not written but still count as used, so the caller's
            // position moves on as if they had been.
            if (cell >= 0 && cell + w <= width()) {
                cells_[cell].assign(text.substr(i, length));
                // Marks the second half of a wide character, so that render() does not add a blank
                // for it.
                if (w == 2) cells_[cell + 1] = continuation;
            }
            used += w;
            i += length;
        }
        return used;
    }
    // Clips at both lines' ends, so a negative start simply loses the cells before the first one.
    void copy_from(const CellLine& other, int at, int count) {
        for (int k = 0; k < count; ++k)
            if (at + k >= 0 && at + k < width() && k < other.width()) cells_[at + k] = other.cells_[k];
    }
    // Cells never written become blanks, so the result always spans the full width, trailing
    // blanks included.
    std::string render() const {
        std::string out;
        for (const auto& cell : cells_) {
            if (cell == continuation) continue;
            if (cell.empty())
                out += ' ';
            else
                out += cell;
        }
        return out;
    }

  private:
    // Must differ from an empty cell, which stands for a blank.
    static inline const std::string continuation = std::string(1, '\0');
    std::vector<std::string> cells_;
};

enum class Segment { none, centred, right };

// The builder of title lines: a main line and a centred and a right-aligned segment, each with its bold
// and underline companions.
struct TitleLine {
    // The cells cover at least max_variable_width columns even when the line is shorter. size and
    // width are declared before the cell lines and must stay so, since members are set up in that
    // order and the cells need the width.
    explicit TitleLine(int line_size)
        : size(line_size),
          width(std::max(max_variable_width, line_size)),
          text{CellLine(width), CellLine(width), CellLine(width)},
          under{CellLine(width), CellLine(width), CellLine(width)},
          bolded{CellLine(width), CellLine(width), CellLine(width)} {}

    int size;
    int width;
    CellLine text[3], under[3], bolded[3];  // main, centred, right
    int position = 0;
    int segment_length[3] = {};
    Segment segment = Segment::none;
    bool bold = false, underline = false, used_bold = false, used_underline = false, content = false;
    std::string format;

    // Starts the next line. Bold, underline and the format stay in force, because they apply until
    // the end of the title.
    void reset() {
        for (int k = 0; k < 3; ++k) {
            text[k].clear();
            under[k].clear();
            bolded[k].clear();
            segment_length[k] = 0;
        }
        position = 0;
        content = false;
    }

    // Writes at the end of the open segment, or at the position on the main line if none is open.
    // Text beyond the width is dropped, yet the line still counts as having content.
    void add(std::string_view value) {
        content = true;
        int k = static_cast<int>(segment);
        int& fill = k == 0 ? position : segment_length[k];
        int room = width - fill;
        if (room <= 0) return;
        int used = text[k].put(fill, value, room);
        if (bold) {
            bolded[k].put(fill, value, room);
            used_bold = true;
        }
        if (underline) {
            // One underscore for each cell used, so a double-width character gets two.
            under[k].put(fill, std::string(static_cast<size_t>(used), '_'), used);
            used_underline = true;
        }
        fill += used;
    }

    // Moves the open segment to its place on the main line, which can be worked out only once its
    // length is known. On an 80-column line, 5 cells start at 38 when centred and at 75 when
    // right-aligned. Text added afterwards follows directly behind it.
    void place_segment() {
        if (segment == Segment::none) return;
        int k = static_cast<int>(segment);
        int length = segment_length[k];
        int at = segment == Segment::centred ? (size - length + 1) / 2 : std::max(0, size - length);
        text[0].copy_from(text[k], at, length);
        under[0].copy_from(under[k], at, length);
        bolded[0].copy_from(bolded[k], at, length);
        text[k].clear();
        under[k].clear();
        bolded[k].clear();
        segment_length[k] = 0;
        position = at + length;
        segment = Segment::none;
    }
};

// Reads a name that may be a variable and returns it in upper case, or empty if there is none:
// "sql.pno" gives "SQL.PNO" and "sum(sal)" gives "SUM(SAL)". The text position moves along, so a
// caller that finds no such variable must set it back.
std::string scan_title_name(CommandText& text, char concat) {
    text.skip_blanks();
    (void)concat;
    std::string name = text.scan_name(false);
    std::string_view rest = text.rest();
    if (!name.empty() && !rest.empty() && rest[0] == '.') {
        text.advance(1);
        std::string second = text.scan_name(false);
        if (!second.empty()) name += "." + second;
    }
    bool function = std::any_of(std::begin(function_words), std::end(function_words),
                                [&](std::string_view word) { return equal_nocase(word, name); });
    rest = text.rest();
    if (function && !rest.empty() && rest[0] == '(') {
        size_t i = 1;
        name += '(';
        while (i < rest.size() && rest[i] != ')') {
            char c = rest[i];
            bool name_char = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '.' || c == ',';
            if (!name_char) break;
            name += c;
            ++i;
        }
        if (i < rest.size() && rest[i] == ')') {
            name += ')';
            ++i;
        }
        // Steps over the argument in one go; until here the text position still stood at the
        // opening parenthesis.
        text.advance(i);
    }
    return upper_case(name);
}

// "a20" gives 20. A missing count, any other character, or a count above 100000 gives 0, and that
// limit also keeps the sum from overflowing.
int a_format_count(std::string_view format) {
    if (format.size() < 2 || (format[0] != 'a' && format[0] != 'A')) return 0;
    int n = 0;
    for (char c : format.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
        if (n > 100000) return 0;
    }
    return n;
}

}  // namespace

// The value of a variable for a title: the engine answers its own page and line numbers.
static std::optional<VariableValue> title_variable(ReportEngine::Impl& engine, std::string_view name) {
    // The engine's own two names are answered before the host is asked, so a host variable of the
    // same name is not seen here.
    if (equal_nocase(name, "SQL.PNO")) return VariableValue{std::to_string(engine.page_number_), true};
    if (equal_nocase(name, "SQL.LNO"))
        return VariableValue{std::to_string(engine.settings_.page_size - engine.lines_left_), true};
    return engine.host_.variable(name);
}

// Reads the clauses from left to right and builds one line at a time. With print false nothing is
// put out but count is worked out the same way, which is how count_title_lines() measures a title.
// False means a clause could not be read.
bool ReportEngine::Impl::run_title_clauses(std::string_view args, int& count, bool print) {
    TitleLine builder(settings_.line_size);
    count = 0;
    CommandText text(args, host_);
    // Ends the line being built and moves down: a skip of 3 puts the line and then two empty ones.
    // With a skip of 0 the line is put with no advance.
    auto emit = [&](int skip) {
        // When only counting, or after an interrupt, the cells are still cleared so the next
        // clause starts on an empty line.
        if (!print || host_.interrupted()) {
            builder.reset();
            return;
        }
        if (builder.used_bold || builder.used_underline) {
            host_.print(builder.text[0].render() + "\n");
            if (builder.used_bold) {
                host_.print(builder.bolded[0].render() + "\n");
                host_.print(builder.bolded[0].render() + "\n");
            }
            if (builder.used_underline) host_.print(builder.under[0].render() + "\n");
            builder.text[0].clear();
        }
        std::string line = builder.text[0].render();
        // Headings must not be seen as due while the title's own lines go through put_line(); the
        // flag is put back once they are out.
        bool saved_due = headings_due_;
        headings_due_ = false;
        put_line(line, skip != 0 ? 1 : 0);
        builder.reset();
        for (int k = 1; k < skip; ++k) put_line("", 1);
        headings_due_ = saved_due;
    };
    auto next_number = [&]() { return text.scan_integer(); };

    while (!text.at_end()) {
        if (text.rest()[0] == ',') {
            text.advance(1);
            continue;
        }
        // A defined variable wins over a keyword of the same name.
        size_t start = text.position();
        std::string variable = scan_title_name(text, settings_.concat);
        std::optional<VariableValue> found;
        if (!variable.empty()) found = title_variable(*this, variable);
        if (!found) {
            // Not a variable, so the same text is read again from its start, as a keyword or a
            // literal.
            text.set_position(start);
        }
        int word = found ? 0 : text.keyword(title_words);
        switch (word) {
            case page:
            case skip:
            case line: {
                builder.place_segment();
                int lines = 0;
                if (word == page) {
                    // All the lines left, so what follows starts on the next page.
                    lines = lines_left_;
                } else if (word == skip) {
                    lines = next_number().value_or(1);
                } else {
                    auto n = next_number();
                    lines = n ? *n + lines_left_ - settings_.page_size : 0;
                }
                emit(lines);
                count += lines;
                break;
            }
            case col: {
                builder.place_segment();
                auto n = next_number();
                if (!n || *n <= 0) {
                    host_.print_message(ReportText::positive_number_expected, {"col"});
                    return false;
                }
                std::string_view rest = text.rest();
                if (!rest.empty() && !is_blank(rest[0]) && rest[0] != ',')
                    text.advance(1);
                else
                    builder.position = *n - 1;
                break;
            }
            case tab: {
                auto n = next_number();
                std::string_view rest = text.rest();
                if (!n || (!rest.empty() && !is_blank(rest[0]) && rest[0] != ',')) {
                    if (!rest.empty()) text.advance(1);
                    break;
                }
                int k = static_cast<int>(builder.segment);
                int& fill = k == 0 ? builder.position : builder.segment_length[k];
                // Moves relative to the current place, within the open segment if there is one. A
                // negative count moves back, but not past the first cell.
                fill = std::max(0, fill + *n);
                break;
            }
            case left:
                // The open segment has to be placed first, because placing it sets the position
                // that is then put to 0.
                builder.place_segment();
                builder.position = 0;
                break;
            case right:
            case center:
                // Only one segment can be open at a time, so the earlier one goes to its place
                // before the new one starts empty.
                builder.place_segment();
                builder.segment = word == right ? Segment::right : Segment::centred;
                builder.segment_length[static_cast<int>(builder.segment)] = 0;
                break;
            case bold:
                builder.bold = true;
                break;
            case underline:
                builder.underline = true;
                break;
            case format: {
                std::string value;
                if (!text.read_text(static_cast<size_t>(settings_.line_size) + 1, value)) {
                    builder.format.clear();
                    break;
                }
                // Only the text form is checked here. Any other format is kept as it is and read
                // as a number mask when a number comes to be shown.
                if ((value[0] == 'a' || value[0] == 'A') && a_format_count(value) <= 0) {
                    host_.print_message(ReportText::invalid_format, {value});
                    builder.format.clear();
                    break;
                }
                builder.format = value;
                break;
            }
            case wrap:
                host_.print_message(ReportText::title_wrap_not_supported, {});
                break;
            case question:
                host_.print_message(ReportText::invalid_option, {});
                break;
            default: {
                if (found) {
                    std::string shown;
                    if (!found->is_number) {
                        // With "a10" the value "abc" gets 7 blanks behind it, and a longer value
                        // is cut to 10 columns. Without such a format the value keeps its own
                        // width, up to max_variable_width.
                        int n = a_format_count(builder.format);
                        int width = n > 0 ? n : display_width(found->text);
                        width = std::min(width, max_variable_width);
                        int used = 0;
                        shown = found->text.substr(0, prefix_fitting(found->text, width, used));
                        shown.append(static_cast<size_t>(width - used), ' ');
                    } else {
                        std::string_view mask_text = builder.format;
                        // A text format says nothing about numbers, so the general number format
                        // stands in for it, and the plain number width if that is empty too.
                        if (mask_text.empty() || mask_text[0] == 'a' || mask_text[0] == 'A')
                            mask_text = settings_.num_format;
                        auto number = value::Decimal::parse(found->text);
                        auto mask = mask_text.empty() ? std::nullopt : value::NumberMask::parse(mask_text);
                        int width = mask ? mask->width() : settings_.num_width;
                        // The variable is reported and left out, and the rest of the title still
                        // goes on.
                        if (width < 0 || width > max_variable_width) {
                            host_.print_message(ReportText::title_variable_not_shown, {variable});
                            break;
                        }
                        if (!number || found->text.empty())
                            shown.assign(static_cast<size_t>(width), ' ');
                        else if (mask)
                            shown = mask->format(number.value);
                        else
                            shown = value::write_in_width(number.value, width);
                    }
                    builder.add(shown);
                    break;
                }
                std::string literal;
                // Anything that is neither a variable nor a keyword is literal text; if it cannot
                // be read the whole title is refused.
                if (!text.read_text(max_title_text + 1, literal)) return false;
                builder.add(literal);
                break;
            }
        }
    }
    // A segment still open at the end has no later clause to place it.
    builder.place_segment();
    // The last line needs no closing clause. A title that ends in "skip 2" has nothing on its new
    // line, so no further line is added.
    if (builder.content) {
        if (print) emit(1);
        count += 1;
    }
    return true;
}

// A dry run through the clauses. A refused title and a negative count both give 0, which
// title_command() takes as a refusal.
int ReportEngine::Impl::count_title_lines(std::string_view text) {
    int count = 0;
    return run_title_clauses(text, count, false) ? std::max(count, 0) : 0;
}

// Handles both titles. No argument shows the setting; "erase", "off" and "on" count only as the
// whole argument; one single text makes an old-style title; anything longer is read as clauses.
bool ReportEngine::Impl::title_command(TitleDefinition& title, std::string_view name, std::string_view args) {
    settings_ = host_.settings();
    CommandText text(args, host_);
    if (text.at_end()) {
        host_.show_setting(name);
        return true;
    }
    std::string_view whole = text.rest();
    while (!whole.empty() && is_blank(whole.back())) whole.remove_suffix(1);
    if (equal_nocase(whole, "erase")) {
        // Only the text goes; whether the title is on stays as it was.
        title.text.clear();
        return true;
    }
    if (equal_nocase(whole, "off")) {
        title.on = false;
        return true;
    }
    if (equal_nocase(whole, "on")) {
        title.on = true;
        if (title.text.empty()) {
            title.old_style = true;  // it shows the SQL buffer's text on one line
            title.line_count = 1;
        }
        return true;
    }
    std::string first;
    if (!text.read_text(max_title_text * 2 + 1, first)) return false;
    if (text.at_end()) {
        title.text = first;
        title.separator = settings_.head_separator;
        title.old_style = true;
        // Each separator starts another line, so "Sales|2nd half" with "|" as separator has 2
        // lines. Without a separator the text is always one line.
        title.line_count =
            1 + (title.separator ? static_cast<int>(std::count(first.begin(), first.end(), title.separator)) : 0);
        title.on = true;
        return true;
    }
    // The clauses are tried before anything is stored, so a refused title leaves the earlier one
    // in force.
    int lines = count_title_lines(whole);
    if (lines <= 0) return false;
    title.text = std::string(whole);
    title.old_style = false;
    title.line_count = lines;
    title.on = true;
    return true;
}

// Carries out each word in turn, so one command can clear several things. It returns true even
// after an unknown word. Messages appear only if both the caller and the host want them.
bool ReportEngine::Impl::clear_command(std::string_view args, bool confirm) {
    CommandText text(args, host_);
    confirm = confirm && host_.confirms_clear();
    auto confirmed = [&](std::string_view word) {
        if (confirm) host_.print_message(ReportText::cleared, {word});
    };
    while (!text.at_end()) {
        size_t start = text.position();
        switch (text.keyword(clear_words)) {
            case breaks:
                break_definitions_.clear();
                confirmed("breaks");
                break;
            case computes:
                compute_definitions_.clear();
                confirmed("computes");
                break;
            case screen:
                host_.clear_screen();
                break;
            case sql:
                host_.clear_sql_buffer();
                confirmed("sql");
                break;
            case buffer:
                host_.clear_current_buffer();
                confirmed("buffer");
                break;
            case timing:
                host_.stop_timers();
                break;
            case columns: {
                // The names are copied first, because each CLEAR changes the list they come from.
                std::vector<std::string> names;
                for (const auto& definition : column_definitions_) names.push_back(definition.name);
                for (const auto& name : names) column_command(quote_name(name) + " CLEAR");
                confirmed("columns");
                break;
            }
            case clear_question:
                host_.print_message(ReportText::invalid_option, {});
                break;
            default: {
                // Reports the bad word and moves past it, so the words after it are still carried
                // out.
                size_t skipped = report_bad_value(host_, "CLEAR", "", args.substr(start));
                text.set_position(start + skipped);
                break;
            }
        }
    }
    return true;
}

bool ReportEngine::Impl::newpage_command() {
    // Sends only a form feed; the page number and the lines left are not touched.
    host_.print("\f");
    return true;
}

}  // namespace querline::report
