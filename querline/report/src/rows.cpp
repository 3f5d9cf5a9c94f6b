// The row loop: fetching, the break test, break and compute output, accumulating computes, the end.

#include <algorithm>

#include "command_text.h"
#include "engine.h"
#include "text_width.h"

namespace querline::report {
namespace {

// Only this function code gets the "no rows" message and the row threshold in feedback().
constexpr int query_function_code = 3;

// Gives no value when the text does not parse as a number, so callers must test it before use.
std::optional<value::Decimal> number_of(std::string_view text) {
    auto parsed = value::Decimal::parse(text);
    if (!parsed) return std::nullopt;
    return parsed.value;
}

// Turns a failed calculation into the fallback instead of an error. A running total passes its old
// value, so an addition that fails leaves the total as it was.
value::Decimal checked(value::Result<value::Decimal> result, const value::Decimal& fallback) {
    return result ? result.value : fallback;
}

}  // namespace

// Makes the buffer exactly number_width characters long and lets the mask, or the plain number
// writer, fill it in place. The width must not be negative, since it becomes an unsigned size.
void format_number(const ReportColumn& column, const value::Decimal& number, std::string& out) {
    int width = column.number_width;
    out.resize(static_cast<size_t>(width));
    if (column.mask)
        column.mask->format(number, std::span<char>(out.data(), out.size()));
    else
        value::write_in_width(number, width, std::span<char>(out.data(), out.size()));
}

// Runs one report: takes fresh settings, lays out the columns, loops over the rows, prints the
// last breaks and cleans up. Only a layout that fails returns false; a set-up or fetch failure
// still ends in clean_up() and true.
bool ReportEngine::Impl::run(std::span<const ColumnDescription> described, RowSource& rows) {
    settings_ = host_.settings();
    breaks_.clear();
    breaks_.reserve(break_definitions_.size());
    // Each entry points into break_definitions_, so that list must not change while the breaks are
    // in use.
    for (const auto& definition : break_definitions_) {
        ActiveBreak brk;
        brk.definition = &definition;
        breaks_.push_back(std::move(brk));
    }
    interrupted_ = false;
    rows_printed_ = 0;
    if (!lay_out(described)) {
        // A refused layout leaves no half-built columns or breaks behind; clean_up() is not
        // reached on this path.
        columns_.clear();
        breaks_.clear();
        return false;
    }
    rows_ = &rows;
    rows_printed_ = 0;
    // One slot for each column, filled again on each row by fetch().
    row_fields_.assign(columns_.size(), FieldText{});
    // Four bytes for each column is enough for the longest UTF-8 character in each, so a full line
    // of such text needs no regrowth.
    line_.reserve(static_cast<size_t>(settings_.line_size) * 4 + 1);
    if (set_up()) {
        one_line_group_ = single_line_layout();
        headings_due_ = false;
        carried_lines_ = 0;
        // The loop reads one row ahead. When test_breaks() runs, the columns already hold the new
        // row while the totals still cover only the old group, so the old group's computes come
        // out before the new row is added or printed.
        bool failed = !fetch();
        while (!failed && !stopped_ && !host_.interrupted()) {
            // This must come before accumulate(): it zeroes the totals of the groups that ended,
            // and the new row then counts as the first of its group.
            test_breaks(active_);
            if (!accumulators_.empty()) accumulate(false);
            print_row();
            failed = !fetch();
        }
        // The end of the rows is not a failure, so it leads here, as an interrupt does. After a
        // failed fetch no closing totals are printed.
        if (!failed) final_breaks();
    }
    interrupted_ = host_.interrupted();
    clean_up();
    return true;
}

void ReportEngine::Impl::set_variable_from(const ReportColumn& column, std::string_view variable, bool null,
                                           std::string_view text) {
    // A null leaves neither the last row's value nor its null text posing as a number.
    if (null)
        host_.set_variable(variable, VariableValue{column.null_text, false});
    else
        host_.set_variable(variable, VariableValue{std::string(text), column.is_number});
}

// Moves the columns on to the next row. Returns false only on failure; the end of the rows returns
// true with stopped_ set and the columns marked at_end.
bool ReportEngine::Impl::fetch() {
    // The old-value variables take the row still held in the columns, so this has to happen before
    // the next one overwrites it. Before the first row there is nothing to hand over.
    if (!first_row_ || rows_consumed_ > 0) {
        for (const auto& column : columns_)
            if (!column.old_value_variable.empty() && !column.at_end)
                set_variable_from(column, column.old_value_variable, column.is_null, column.value);
    }
    FetchStatus status = rows_->next();
    if (status == FetchStatus::failed) {
        stopped_ = true;
        return false;
    }
    if (status == FetchStatus::end) {
        stopped_ = true;
        // The last row's saved values must reach their variables even if a break had put them on
        // hold, so the hold is lifted for this one call and then put back.
        if (rows_consumed_ > 0) {
            bool saved_hold = hold_new_values_;
            hold_new_values_ = false;
            set_new_values();
            hold_new_values_ = saved_hold;
        }
        // test_breaks() reads at_end as a length of -1, which no real row has, so the end counts
        // as a change in every break column it compares.
        for (auto& column : columns_) {
            column.at_end = true;
            column.is_null = false;
            column.value = {};
        }
        return true;
    }
    ++rows_consumed_;
    rows_->fields(row_fields_);
    for (size_t c = 0; c < columns_.size(); ++c) {
        ReportColumn& column = columns_[c];
        const FieldText& value = row_fields_[c];
        column.at_end = false;
        // Empty text counts as null, so both get the null text and are left out of the non-null
        // counts.
        column.is_null = value.null || value.text.empty();
        column.value = column.is_null ? std::string_view() : value.text;
        column.value_printable = !column.is_null && value.printable_ascii;
        // long_size counts characters, not bytes. Text with no more bytes than that cannot have
        // too many characters, so the walk is skipped. With a limit of 5, "héllo!" has 7 bytes and
        // is cut to the 6 bytes of "héllo".
        if (column.type == ColumnType::long_text && column.value.size() > static_cast<size_t>(settings_.long_size))
            column.value = column.value.substr(0, prefix_characters(column.value, settings_.long_size));
        // A copy is kept because the variable may be set later than this, and at the end of the
        // rows the column's own value is emptied.
        if (!column.new_value_variable.empty()) {
            column.new_value_saved_null = column.is_null;
            column.new_value_saved.assign(column.value);
        }
    }
    return true;
}

// Copies the saved values of the latest row into the new-value variables. While the hold is on it
// does nothing, so a title printed amid the old group's totals still shows the old group.
void ReportEngine::Impl::set_new_values() {
    if (hold_new_values_) return;
    for (const auto& column : columns_)
        if (!column.new_value_variable.empty() && rows_consumed_ > 0)
            set_variable_from(column, column.new_value_variable, column.new_value_saved_null, column.new_value_saved);
}

// Compares the row in the columns with the values saved from the row before. The list runs from
// the outermost break to the innermost, and the first one that changed takes all those after it
// along. Then the variables, the saved values and the totals are moved on to the new group.
void ReportEngine::Impl::test_breaks(std::span<ActiveBreak* const> active) {
    if (active.empty()) {
        first_row_ = false;
        return;
    }
    in_break_ = true;
    bool pending_page = false;
    // The list's size stands for "nothing changed"; the loops that start from this index then do
    // nothing.
    size_t changed = active.size();
    // The first row opens every group. print_break() prints nothing for it but clears the
    // duplicate marks, so every break column shows its value.
    if (first_row_) {
        changed = 0;
        print_break(active, 0, pending_page, false);
        first_row_ = false;
    } else {
        for (size_t b = 0; b < active.size(); ++b) {
            ActiveBreak& brk = *active[b];
            // A break without a column has nothing to compare and fires whenever the walk gets
            // this far.
            if (brk.column < 0) {
                changed = b;
                break;
            }
            ReportColumn& column = columns_[static_cast<size_t>(brk.column)];
            // The length also carries the state: -1 for the end, 0 for null, otherwise the size.
            // Two nulls in a row are 0 and 0 and stay in one group; "A" after "B" has equal
            // lengths and is told apart by the text.
            int64_t length = column.at_end ? -1 : column.is_null ? 0 : static_cast<int64_t>(column.value.size());
            if (length != brk.saved_length || (length > 0 && column.value != brk.saved)) {
                changed = b;
                break;
            }
            // Reached only for a break whose value repeats, and it marks the column as a duplicate
            // unless the definition keeps duplicates.
            column.duplicate = !brk.definition->duplicates;
        }
        if (changed < active.size()) print_break(active, changed, pending_page, false);
    }
    // The old group's output is done, so the variables may now take the new row's values.
    hold_new_values_ = false;
    set_new_values();
    for (ActiveBreak* brk : active) {
        if (brk->column < 0) continue;
        const ReportColumn& column = columns_[static_cast<size_t>(brk->column)];
        brk->saved_length = column.at_end ? -1 : column.is_null ? 0 : static_cast<int64_t>(column.value.size());
        // The text is compared only for a positive length, so an older text may stay here after a
        // null.
        if (brk->saved_length > 0) brk->saved.assign(column.value);
    }
    // Groups inside the changed one start again too. With breaks on a, b and c, a change in b
    // zeroes the totals of b and c while those of a run on. The extremes stay; accumulate()
    // replaces them at the group's first value.
    for (size_t b = changed; b < active.size(); ++b) {
        for (size_t a : active[b]->accumulators) {
            Accumulator& accumulator = accumulators_[a];
            accumulator.non_null = accumulator.rows = 0;
            accumulator.sum = accumulator.sum_of_squares = value::Decimal();
        }
    }
    in_break_ = false;
}

// Prints the breaks from the innermost out: the call for index 0 of three prints 2, then 1, then
// 0. inner says that a break further out still has computes to print. pending_page is shared by
// all levels and carries a page skip outwards.
void ReportEngine::Impl::print_break(std::span<ActiveBreak* const> active, size_t index, bool& pending_page,
                                     bool inner) {
    ActiveBreak& brk = *active[index];
    hold_new_values_ = inner;
    if (index + 1 < active.size()) print_break(active, index + 1, pending_page, inner || !brk.accumulators.empty());
    // The inner call has changed the hold, so this level sets its own again.
    hold_new_values_ = inner;
    if (brk.column >= 0) columns_[static_cast<size_t>(brk.column)].duplicate = false;
    const BreakDefinition& definition = *brk.definition;
    // The duplicate mark above is cleared even on the first row and for page breaks; only the
    // output is left out.
    if (definition.kind == BreakKind::page || first_row_) return;

    if (!brk.accumulators.empty()) {
        // At the end of the report a page skip is only noted, and it is carried out here if an
        // outer break still has computes to print. Otherwise the report would close with an empty
        // page.
        if (pending_page && stopped_) {
            set_new_values();
            new_page();
            pending_page = false;
        }
        print_computes(brk);
    }

    if (definition.skip_page) {
        if (stopped_) {
            pending_page = true;
        } else {
            // The variables are set before the page starts, so its title can show the new group.
            // If an outer break's computes are still to come, the hold turns this into a no-op.
            set_new_values();
            new_page();
        }
    } else if (definition.skip_lines > 0) {
        // Blank lines may not run into the bottom title. A skip of 3 with 1 free line prints one
        // blank, carries 2 and starts a page; with no free line all 3 are carried and no page is
        // started here. Lines already being carried just grow.
        int n = definition.skip_lines;
        if (carried_lines_ > 0) {
            carried_lines_ += n;
        } else if (settings_.page_size != 0 && lines_left_ - bottom_lines() < n) {
            int fits = std::max(0, lines_left_ - bottom_lines());
            carried_lines_ = n - fits;
            put_blank_lines(fits);
            if (fits >= 1) {
                top_of_page_ = true;
                set_new_values();
                new_page();
            }
        } else {
            put_blank_lines(n);
        }
    }
}

// Prints a rule line and then one line for each function in use, by filling the columns' cells and
// calling print_columns(). The row's duplicate marks are saved first and put back at the end,
// since show() clears them.
void ReportEngine::Impl::print_computes(ActiveBreak& brk) {
    // The column that carries the function labels: the break's own, else the first select-list column
    // unless a compute of this report is of that column.
    int label_column = brk.column;
    if (label_column < 0 && !columns_.empty()) {
        std::string first = upper_case(columns_[0].name);
        bool taken = std::any_of(compute_definitions_.begin(), compute_definitions_.end(),
                                 [&](const ComputeDefinition& d) { return upper_case(d.of) == first; });
        // A computed first column cannot carry labels as well, so a break without a column of its
        // own then prints its totals unlabelled.
        label_column = taken ? -1 : 0;
    }
    for (auto& column : columns_) {
        column.saved_duplicate = column.duplicate;
        column.in_break_line = false;
        column.remaining = 0;
    }
    // Puts a text in the column's own cell and marks all of it as still to print.
    // display_printable is false because null texts and text extremes may hold characters outside
    // plain ASCII.
    auto show = [](ReportColumn& column, std::string_view text, bool from_start) {
        column.cell.assign(text);
        column.display = column.cell;
        column.display_printable = false;
        column.printed = 0;
        column.remaining = column.cell.size();
        column.from_start = from_start;
        column.in_break_line = true;
        column.duplicate = false;
    };

    // The rule line over every computed column.
    for (size_t a : brk.accumulators) {
        ReportColumn& column = columns_[accumulators_[a].column];
        show(column, std::string(static_cast<size_t>(column.display_width), '-'), true);
    }
    // Comes after the dashes, so a break column that is itself computed shows asterisks.
    if (brk.column >= 0) {
        ReportColumn& column = columns_[static_cast<size_t>(brk.column)];
        show(column, std::string(static_cast<size_t>(column.display_width), '*'), true);
    }
    // While these lines print, a call to set_new_values() must not move the variables on to the
    // next group's row.
    bool saved_hold = hold_new_values_;
    hold_new_values_ = true;
    print_columns(true);

    std::string text;
    // The lines follow the order of the Function values, not the order of the definitions. A
    // function without a value to show prints no line.
    for (int f = 1; f <= function_count; ++f) {
        auto function = static_cast<Function>(f);
        for (auto& column : columns_) {
            // Empties what the line before left in the cells, or its values would show again under
            // this function.
            column.in_break_line = false;
            column.remaining = 0;
        }
        bool any = false;
        // Handled last wins a shared cell, so walk the newest first to leave the earliest definition's value.
        for (size_t a : brk.accumulators) {
            Accumulator& accumulator = accumulators_[a];
            if (!accumulator.wants[f]) continue;
            ReportColumn& column = columns_[accumulator.column];
            // Text columns take only the counts and the extremes; sums, averages and the like need
            // numbers.
            bool applies = column.is_number || function == Function::count || function == Function::number ||
                           ((function == Function::minimum || function == Function::maximum));
            if (!applies) continue;
            any = true;
            if (function == Function::count || function == Function::number) {
                // With 5 rows of which 2 are null, count shows 3 and number shows 5.
                int64_t n = function == Function::count ? accumulator.non_null : accumulator.rows;
                text = value::write_in_width(value::Decimal::from_int64(n), column.display_width);
                show(column, text, true);
                continue;
            }
            // A group of nulls shows the null text instead of a zero. This also keeps the
            // divisions below from dividing by zero.
            if (accumulator.non_null == 0) {
                show(column, column.null_text, true);
                continue;
            }
            if (!column.is_number) {
                show(column, function == Function::minimum ? accumulator.minimum_text : accumulator.maximum_text, true);
                continue;
            }
            value::Decimal result;
            value::Decimal n = value::Decimal::from_int64(accumulator.non_null);
            switch (function) {
                case Function::avg:
                    // Nulls do not lower the average: 10, null and 20 give 30 / 2 = 15.
                    result = checked(value::divide(accumulator.sum, n), {});
                    break;
                case Function::minimum:
                    result = accumulator.minimum_number;
                    break;
                case Function::maximum:
                    result = accumulator.maximum_number;
                    break;
                case Function::sum:
                    result = accumulator.sum;
                    break;
                case Function::std:
                case Function::variance: {
                    // For 2, 4 and 6 the sum is 12 and the squares add up to 56. 144 / 3 = 48, 56
                    // - 48 = 8 and 8 / 2 = 4, so the variance is 4 and std is 2. A single value
                    // skips this, which avoids dividing by zero, and leaves the result at its
                    // default.
                    if (accumulator.non_null > 1) {
                        value::Decimal square = checked(value::multiply(accumulator.sum, accumulator.sum), {});
                        value::Decimal mean_square = checked(value::divide(square, n), {});
                        value::Decimal spread = checked(value::subtract(accumulator.sum_of_squares, mean_square), {});
                        value::Decimal one_less = value::Decimal::from_int64(accumulator.non_null - 1);
                        result = checked(value::divide(spread, one_less), {});
                        // Rounding can bring nearly equal values out just below zero, which has no
                        // square root.
                        if (result.is_negative()) result = value::Decimal();
                        if (function == Function::std) result = checked(value::square_root(result), {});
                    }
                    break;
                }
                default:
                    break;
            }
            format_number(column, result, text);
            show(column, text, false);
        }
        if (!any) continue;
        if (label_column >= 0) {
            // The label is set after the values, so it wins in a break column that is also
            // computed. It is cut to the column's width without splitting a character.
            ReportColumn& column = columns_[static_cast<size_t>(label_column)];
            std::string_view name = function_name(function);
            int used = 0;
            show(column, name.substr(0, prefix_fitting(name, column.display_width, used)), true);
        }
        print_columns(true);
    }
    hold_new_values_ = saved_hold;
    for (auto& column : columns_) {
        column.duplicate = column.saved_duplicate;
        column.in_break_line = false;
        column.remaining = 0;
    }
}

// Adds the current row to the accumulators whose on_page flag matches; the row loop passes false
// and leaves the page totals alone.
void ReportEngine::Impl::accumulate(bool page) {
    for (Accumulator& accumulator : accumulators_) {
        if (accumulator.on_page != page) continue;
        const ReportColumn& column = columns_[accumulator.column];
        ++accumulator.rows;
        // test_breaks() zeroes the row count but not the extremes, so a count of 1 is what tells a
        // new group here.
        bool group_first = accumulator.rows == 1;
        if (column.is_null || column.at_end) {
            // The group starts with a null, so the extremes left from the group before are marked
            // as not valid.
            if (group_first) accumulator.extreme_set = false;
            continue;
        }
        ++accumulator.non_null;
        bool wants_extremes = accumulator.wants[static_cast<int>(Function::minimum)] ||
                              accumulator.wants[static_cast<int>(Function::maximum)];
        bool wants_sum =
            accumulator.wants[static_cast<int>(Function::sum)] || accumulator.wants[static_cast<int>(Function::avg)];
        bool wants_squares = accumulator.wants[static_cast<int>(Function::std)] ||
                             accumulator.wants[static_cast<int>(Function::variance)];
        if (column.is_number) {
            auto number = number_of(column.value);
            if (!number) continue;
            if (wants_extremes) {
                // After a null and then 7, the row count is 2 but non_null is 1, so 7 still
                // replaces the old group's extremes.
                bool fresh = group_first || !accumulator.extreme_set || accumulator.non_null == 1;
                if (fresh || *number < accumulator.minimum_number) accumulator.minimum_number = *number;
                if (fresh || *number > accumulator.maximum_number) accumulator.maximum_number = *number;
                accumulator.extreme_set = true;
            }
            if (wants_squares)
                accumulator.sum_of_squares =
                    checked(value::add(accumulator.sum_of_squares, checked(value::multiply(*number, *number), {})),
                            accumulator.sum_of_squares);
            // The variance needs the plain sum as well as the squares, so it is kept for std and
            // variance even when no sum or average was asked for.
            if (wants_sum || wants_squares)
                accumulator.sum = checked(value::add(accumulator.sum, *number), accumulator.sum);
        } else if (wants_extremes) {
            bool fresh = group_first || !accumulator.extreme_set || accumulator.non_null == 1;
            if (fresh || column.value < accumulator.minimum_text) accumulator.minimum_text.assign(column.value);
            if (fresh || column.value > accumulator.maximum_text) accumulator.maximum_text.assign(column.value);
            accumulator.extreme_set = true;
        }
    }
}

// Closes the groups still open once the row loop ends, and then prints the bottom title.
void ReportEngine::Impl::final_breaks() {
    auto first = std::find_if(breaks_.begin(), breaks_.end(),
                              [](const ActiveBreak& b) { return b.definition->kind != BreakKind::page; });
    if (first != breaks_.end() && first->definition->kind == BreakKind::report) {
        // active_ does not hold the report break. Put in front it counts as the outermost, so its
        // computes print after those of all other breaks.
        std::vector<ActiveBreak*> with_report;
        with_report.push_back(&*first);
        with_report.insert(with_report.end(), active_.begin(), active_.end());
        // Without this, print_break() would take a report that is still at its first row for one
        // with nothing to print.
        first_row_ = false;
        test_breaks(with_report);
    } else if (first != breaks_.end()) {
        test_breaks(active_);
    }
    if (page_break_) {
        // The page break is tested by itself, after the others have printed.
        ActiveBreak* only[] = {page_break_};
        test_breaks(only);
    }
    print_bottom_title();
}

// Puts the state back for the next run and drops the pointers to breaks and rows, which must not
// be followed once the run is over.
void ReportEngine::Impl::clean_up() {
    report_active_ = false;
    separator_pending_ = false;
    first_row_ = true;
    in_break_ = false;
    hold_new_values_ = false;
    accumulators_.clear();
    active_.clear();
    report_break_ = page_break_ = nullptr;
    rows_ = nullptr;
    // The names are collected first because clearing a column changes the list being walked. They
    // are quoted so that each is read back as a single name.
    std::vector<std::string> temporary;
    for (const auto& definition : column_definitions_)
        if (definition.temporary) temporary.push_back(definition.name);
    for (const auto& name : temporary) column_command(quote_name(name) + " CLEAR");
}

// Reports the row count after a statement. It takes fresh settings, since it can be called without
// a run before it. A setting of 0 prints nothing at all.
void ReportEngine::Impl::feedback(int function_code, int64_t rows) {
    settings_ = host_.settings();
    if (settings_.feedback == 0) return;
    // Keeps the page position in step with the lines printed here; with a page size of 0 there are
    // no pages to follow.
    auto count = [&](int lines) {
        if (settings_.page_size != 0) lines_left_ -= lines;
    };
    host_.print("\n");
    count(1);
    if (function_code == query_function_code) {
        if (rows == 0) {
            host_.print(host_.message_text(ReportText::no_rows_selected, {}) + "\n");
            count(1);
            return;
        }
        // With feedback at 6, a query of 5 rows prints just the blank line above and no count.
        if (rows < settings_.feedback) return;
    }
    // Message texts come in pairs, with the singular just before the plural: code 3 uses 6 for
    // several rows and 5 for one. If the plural has no text, message 0 is asked for with the
    // function code instead.
    int number = 2 * function_code;
    std::string rows_text = std::to_string(rows);
    std::optional<std::string> text = host_.feedback_text(number, {rows_text});
    if (!text)
        text = host_.feedback_text(0, {std::to_string(function_code)});
    else if (rows == 1)
        text = host_.feedback_text(number - 1, {rows_text});
    if (text) host_.print(*text);
    host_.print("\n\n");
    count(2);
}

}  // namespace querline::report
