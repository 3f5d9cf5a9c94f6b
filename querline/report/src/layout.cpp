// Laying a query's columns out on the line, matching breaks and computes to them, and the headings.

#include <algorithm>

#include "command_text.h"
#include "engine.h"
#include "text_width.h"

namespace querline::report {
namespace {

// Gives -1 for a format that is not an A format, 0 for a bare A, else the number after it: "a20"
// gives 20, and so does "A20x", since reading stops at the first non-digit. lay_out takes 0 to
// mean the column's own width.
int a_format_width(std::string_view format) {
    if (format.empty() || (format[0] != 'a' && format[0] != 'A')) return -1;
    int n = 0;
    for (char c : format.substr(1)) {
        if (c < '0' || c > '9') break;
        // The cap is applied at each digit, so n * 10 + 9 never overflows an int however many
        // digits follow.
        n = std::min(n * 10 + (c - '0'), 1000000);
    }
    return n;
}

// Measures in display columns, not bytes. "Order|No" with separator '|' has lines of 5 and 2 and
// gives 5. A separator of 0 makes the whole heading one line.
int widest_line(std::string_view heading, char separator) {
    int widest = 0;
    size_t start = 0;
    for (;;) {
        size_t end = separator ? heading.find(separator, start) : std::string_view::npos;
        widest = std::max(widest, display_width(heading.substr(start, end - start)));
        if (end == std::string_view::npos) return widest;
        start = end + 1;
    }
}

// A column's name is kept to its first 199 bytes, whole characters only.
constexpr size_t name_limit = 199;
size_t name_cut(std::string_view name) {
    if (name.size() <= name_limit) return name.size();
    // name[cut] is the first byte dropped. While it is a UTF-8 continuation byte, the cut would
    // split a character, so it moves back to that character's lead byte.
    size_t cut = name_limit;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

// The blanks before a text of `length` in a field of `width`. For 10 and 5, right gives 5 and
// center 2, the odd blank going to the right; none counts as left. A text that fills or exceeds
// the field starts at its left edge.
int justify_offset(Justify justify, int width, int length) {
    if (length >= width) return 0;
    if (justify == Justify::right) return width - length;
    if (justify == Justify::center) return (width - length) / 2;
    return 0;
}

}  // namespace

// Places the columns from left to right and ties breaks_ to them, so breaks_ must be filled, with
// column -1, beforehand, and set_up must come after. On false, columns_ is left partly filled and
// must not be printed.
bool ReportEngine::Impl::lay_out(std::span<const ColumnDescription> described) {
    headings_built_ = false;
    columns_.clear();
    columns_.reserve(described.size());
    const int line_size = settings_.line_size;
    const int space = settings_.space;
    // `position` is the end of the last placed column, and the next one starts at position +
    // space. Starting at -space puts the first column at 0: with space 1 and widths 10 and 5, the
    // columns start at 0 and 11.
    int position = -space;
    for (size_t index = 0; index < described.size(); ++index) {
        const ColumnDescription& description = described[index];
        columns_.emplace_back();
        ReportColumn& column = columns_.back();
        ReportColumn* previous = index > 0 ? &columns_[index - 1] : nullptr;
        column.name = description.name.substr(0, name_cut(description.name));
        column.type = description.type == ColumnType::other ? ColumnType::text : description.type;
        column.is_number = column.type == ColumnType::number;
        column.null_text = settings_.null_text;
        column.underline = settings_.underline;
        column.wraps = settings_.wrap;

        int data_size = std::max(1, description.data_size);
        int available = line_size;
        if (!settings_.wrap) {
            // Without wrap a column only has the rest of its line: at line size 80, position 70
            // and space 1, that is 9. With wrap it may move to a new line, so the full line size
            // counts.
            available = line_size - position - space;
            if (available < 1) {
                host_.print_message(ReportText::column_has_no_room, {});
                // A hidden column keeps its entry in columns_, so that indexes still match the
                // select list and breaks, computes and variables can still use it.
                column.hidden = true;
            }
        }
        const ColumnDefinition* definition = usable_definition(column.name);
        int space_before = space, space_after = space;
        bool has_heading = false;
        if (column.hidden || (definition && definition->print == PrintMode::noprint)) {
            column.hidden = true;
        } else if (definition) {
            space_before = definition->space_before;
            space_after = definition->space_after;
            if (definition->null_text) column.null_text = *definition->null_text;
            column.head_separator = definition->head_separator;
            column.justify = definition->justify;
            if (definition->heading) {
                has_heading = true;
                column.heading = *definition->heading;
                column.heading_width = std::min(widest_line(column.heading, column.head_separator), available);
            }
            if (definition->wrap == WrapMode::wrapped) column.wraps = true;
            if (definition->wrap == WrapMode::word_wrapped) column.wraps = column.word_wrap = true;
            if (definition->wrap == WrapMode::truncated) column.wraps = false;
        }
        // The branch above skips hidden columns, but their spacing still matters: a fold set on an
        // unprinted column still ends the line group.
        if (definition && column.hidden) {
            space_before = definition->space_before;
            space_after = definition->space_after;
        }
        // Only the width is set here. The heading text is cut from the name further down, once an
        // A format has had its chance to narrow the width.
        if (!has_heading) column.heading_width = display_width(column.name);

        std::string_view format;
        if (definition && definition->format) format = *definition->format;
        if (column.is_number && format.empty()) format = settings_.num_format;

        if (column.is_number) {
            if (!format.empty()) column.mask = value::NumberMask::parse(format);
            // A format that does not parse as a number mask leaves the mask empty, and the column
            // falls back to the general number width.
            column.number_width = column.mask ? column.mask->width() : settings_.num_width;
            // A number column is not narrowed to fit as a text column is, so one wider than the
            // line ends the layout. Hidden columns are exempt. The message counts columns from 1.
            if (!column.hidden && column.number_width > line_size) {
                host_.print_message(ReportText::number_column_too_wide, {std::to_string(index + 1), column.name});
                return false;
            }
            column.heading_width = std::min(column.heading_width, line_size);
            // A number column is widened for its heading: width 5 under a heading of 8 takes 8
            // columns.
            column.display_width = std::max(column.number_width, column.heading_width);
        } else {
            // The width when no A format gives one. Binary columns arrive with their sizes already
            // doubled for hexadecimal by describe_column, so 16 bytes take 32 columns here. A
            // column of unknown size takes all the room available.
            int fetch_width = data_size;
            if (column.type == ColumnType::long_text)
                fetch_width = static_cast<int>(
                    std::min<int64_t>(std::min(settings_.long_chunk_size, settings_.long_size), 1000000));
            else if (column.type == ColumnType::date)
                fetch_width = std::max(1, description.display_size > 0 ? description.display_size : data_size);
            else if (description.display_size > 0)
                fetch_width = description.display_size;  // characters, which is what the line measures
            else if (description.data_size <= 0)
                fetch_width = available;
            int a_width = a_format_width(format);
            if (a_width >= 0) {
                column.display_width = std::min(a_width > 0 ? a_width : fetch_width, available);
                // Under an explicit A format the heading yields to the column: A3 shows the first
                // three columns of a longer name.
                column.heading_width = std::min(column.heading_width, column.display_width);
            } else {
                column.display_width = std::min(available, fetch_width);
            }
            // `available` can be zero or negative for a column hidden for lack of room, and the
            // width must stay positive.
            column.display_width = std::max(column.display_width, 1);
        }

        // Place the column on the line.
        bool fold_before = space_before < 0, fold_after = space_after < 0;
        // A negative space is a fold, not a distance. The line starts afresh and the column
        // before, hidden or not, closes its group.
        if (fold_before) {
            position = -space;
            if (previous) previous->ends_group = true;
        }
        // The column's end is position + space + width, and it may equal the line size: at line
        // size 80, position 70 and space 1, width 9 fits and 10 does not.
        if (!fold_before && !column.hidden && position + column.display_width + space > line_size) {
            if (!settings_.wrap) {
                host_.print_message(ReportText::column_does_not_fit, {column.name});
                column.hidden = true;
            } else if (position > -space) {
                position = -space;
                if (previous) previous->ends_group = true;
            }
        }
        if (!column.hidden) {
            position += space;
            column.column_start = column.value_position = position;
            position += column.display_width;
            if (column.is_number) {
                // Numbers stand at the right edge of their column: start 11, display width 10 and
                // number width 6 put the value at 15.
                column.value_position = column.column_start + column.display_width - column.number_width;
                if (column.justify == Justify::none) column.justify = Justify::right;
            }
            if (!has_heading) {
                int used = 0;
                column.heading = column.name.substr(0, prefix_fitting(column.name, column.heading_width, used));
            }
        }
        if (fold_after) {
            column.ends_group = true;
            position = -space;
        }

        // A break on this column, by name or by the definition's alias.
        for (auto& brk : breaks_) {
            // A break belongs to the first column that matches it, and a column takes at most one
            // break. A second column of the same name can therefore only claim a further break of
            // that name.
            if (brk.definition->kind != BreakKind::column || brk.column >= 0) continue;
            bool named = equal_nocase(brk.definition->name, column.name) ||
                         (definition && definition->alias && equal_nocase(brk.definition->name, *definition->alias));
            if (named) {
                brk.column = static_cast<int>(index);
                column.break_column = true;
                break;
            }
        }

        if (definition && (definition->old_value || definition->new_value)) {
            for (const auto* variable : {&definition->old_value, &definition->new_value}) {
                if (!*variable) continue;
                // The variable is set to empty before any row is read, and is given its type,
                // number or text, here. If the host refuses it, the report does not run.
                if (!host_.set_variable(**variable, VariableValue{"", column.is_number})) {
                    host_.print_message(ReportText::value_variable_not_defined, {**variable, column.name});
                    return false;
                }
            }
            if (definition->old_value) column.old_value_variable = *definition->old_value;
            if (definition->new_value) column.new_value_variable = *definition->new_value;
        }
    }
    // The last column closes the last group, whatever its own folding says.
    if (!columns_.empty()) columns_.back().ends_group = true;
    return true;
}

// Needs the columns and break positions that lay_out left. It stores pointers into breaks_ and
// compute_definitions_, so neither may grow or be reordered while the report runs.
bool ReportEngine::Impl::set_up() {
    report_active_ = true;
    first_row_ = true;
    stopped_ = false;
    rows_consumed_ = 0;
    top_of_page_ = false;
    if (settings_.embedded) {
        // An embedded report keeps lines_left_ and page_number_, and so goes on from where the
        // report before it stopped; any other starts its page count again.
        embedded_start_ = true;
    } else {
        embedded_start_ = false;
        lines_left_ = settings_.page_size != 0 ? -1 : 0;
        page_number_ = 0;
    }

    // Active breaks in definition order: the column breaks the layout attached, then ROW.
    active_.clear();
    report_break_ = page_break_ = nullptr;
    for (auto& brk : breaks_) {
        switch (brk.definition->kind) {
            case BreakKind::column:
                // A break whose column is not in the query keeps -1 and takes no part.
                if (brk.column >= 0) active_.push_back(&brk);
                break;
            case BreakKind::row:
                active_.push_back(&brk);
                break;
            case BreakKind::report:
                report_break_ = &brk;
                break;
            case BreakKind::page:
                page_break_ = &brk;
                break;
        }
    }

    accumulators_.clear();
    accumulators_.reserve(compute_definitions_.size());
    std::vector<std::pair<ActiveBreak*, size_t>> attached;
    for (const auto& definition : compute_definitions_) {
        // Matched by name alone, which also covers ROW, REPORT and PAGE, as their definitions
        // carry those words as names. With several matches the last wins; with none the compute is
        // passed over without a message.
        ActiveBreak* on = nullptr;
        for (auto& brk : breaks_)
            if (equal_nocase(brk.definition->name, definition.on)) on = &brk;
        if (!on) continue;
        int found = -1, second = -1;
        for (size_t c = 0; c < columns_.size(); ++c) {
            if (!equal_nocase(columns_[c].name, definition.of)) continue;
            if (found < 0)
                found = static_cast<int>(c);
            else
                second = static_cast<int>(c);
        }
        if (found < 0) continue;
        // Two columns of the same name leave the compute without a clear source, so it is reported
        // and dropped while the others go on.
        if (second >= 0) {
            host_.print_message(ReportText::compute_column_ambiguous, {columns_[found].name});
            host_.print_message(ReportText::compute_column_ambiguous_names,
                                {columns_[found].name, columns_[second].name});
            continue;
        }
        Accumulator accumulator;
        accumulator.column = static_cast<size_t>(found);
        accumulator.definition = &definition;
        accumulator.on_page = on->definition->kind == BreakKind::page;
        // Function values start at 1, hence the extra element in `wants`. Naming a function twice
        // sets the same flag.
        for (Function function : definition.functions) accumulator.wants[static_cast<int>(function)] = true;
        accumulators_.push_back(std::move(accumulator));
        attached.emplace_back(on, accumulators_.size() - 1);
    }
    for (auto& brk : breaks_) brk.accumulators.clear();
    // Walking backwards puts the newest first: computes 0, 1 and 2 on one break are stored as 2,
    // 1, 0.
    for (auto it = attached.rbegin(); it != attached.rend(); ++it) it->first->accumulators.push_back(it->second);
    return true;
}

// The heading lines stay the same for the whole report; they are built at its first page.
void ReportEngine::Impl::print_headings() {
    // lay_out clears the flag, so each query gets its own lines.
    if (!headings_built_) build_heading_lines();
    for (const std::string& line : heading_lines_) put_line(line, 1);
}

// Works group by group: the heading lines from top to bottom, then one underline line.
void ReportEngine::Impl::build_heading_lines() {
    heading_lines_.clear();
    headings_built_ = true;
    std::string line;
    size_t group_start = 0;
    while (group_start < columns_.size()) {
        size_t group_end = group_start;
        while (group_end < columns_.size() && !columns_[group_end].ends_group) ++group_end;
        // With no closing flag found, the group ends at the last column, which keeps the index in
        // range.
        if (group_end == columns_.size()) --group_end;

        // "Order|No" counts 2 lines with separator '|'. An empty heading counts 0, so a group with
        // only empty headings gets no heading line.
        auto lines_of = [](const ReportColumn& column) {
            if (column.heading.empty()) return 0;
            return 1 + (column.head_separator
                            ? static_cast<int>(
                                  std::count(column.heading.begin(), column.heading.end(), column.head_separator))
                            : 0);
        };
        int most = 0;
        for (size_t c = group_start; c <= group_end; ++c) {
            if (columns_[c].hidden) continue;
            most = std::max(most, lines_of(columns_[c]));
        }
        // k counts lines from the bottom, so that shorter headings rest on the underline. With
        // headings of 3 lines and 1, the second appears only at k = 1.
        for (int k = most; k >= 1; --k) {
            line.clear();
            int at = 0;
            for (size_t c = group_start; c <= group_end; ++c) {
                const ReportColumn& column = columns_[c];
                int count = lines_of(column);
                if (column.hidden || count < k) continue;
                int wanted = count - k;  // from the top
                std::string_view heading = column.heading;
                // `wanted` is at most count - 1, the number of separators, so each find succeeds.
                for (int skip = 0; skip < wanted; ++skip)
                    heading = heading.substr(heading.find(column.head_separator) + 1);
                if (column.head_separator) heading = heading.substr(0, heading.find(column.head_separator));
                int used = 0;
                heading = heading.substr(0, prefix_fitting(heading, column.display_width, used));
                int start = column.column_start + justify_offset(column.justify, column.display_width, used);
                // `at` counts display columns while the line's size counts bytes. The two differ
                // for multibyte headings, so padding must go by `at`.
                if (start > at) line.append(static_cast<size_t>(start - at), ' '), at = start;
                line += heading;
                at += used;
            }
            heading_lines_.push_back(line);
        }
        // Every line group has its underline line, also one of unprinted columns, whose rows take a line too.
        if (settings_.underline) {
            line.clear();
            int at = 0;
            for (size_t c = group_start; c <= group_end; ++c) {
                const ReportColumn& column = columns_[c];
                if (column.hidden) continue;
                if (column.column_start > at) line.append(static_cast<size_t>(column.column_start - at), ' ');
                // The underline covers the full display width, even below a shorter heading, and
                // the gaps between columns stay blank: widths 3 and 4 with space 1 and '-' give
                // "--- ----".
                line.append(static_cast<size_t>(column.display_width), column.underline);
                at = column.column_start + column.display_width;
            }
            heading_lines_.push_back(line);
        }
        group_start = group_end + 1;
    }
}

}  // namespace querline::report
