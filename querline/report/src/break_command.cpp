// BREAK and COMPUTE: where a report is divided into groups, and what is summed up when a group ends.

#include <algorithm>

#include "command_text.h"
#include "engine.h"

namespace querline::report {
namespace {

// Each value is the 1-based position of its word in break_words, so the enum and the table must
// change together. Being unscoped, these names also occupy the surrounding scope.
enum BreakWord { page = 1, row, fetch_word, report, skip, duplicates, noduplicates, by, on, across, break_question };

// The order must match BreakWord, because the keyword lookup result is compared directly with
// those values.
constexpr Keyword break_words[] = {
    {"page", 3},         {"row", 0}, {"fetch", 0}, {"report", 0}, {"skip", 3}, {"duplicates", 3},
    {"noduplicates", 5}, {"by", 0},  {"on", 0},    {"across", 0}, {"?", 0},
};

// Starts at 9 because the first eight entries of compute_words are functions, whose positions are
// used directly as Function values. The compute_ prefixes avoid a clash with the unscoped names of
// BreakWord.
enum ComputeWord { of = 9, compute_on = 10, compute_across = 11, compute_question = 12 };

// Position matters twice: entries 1 to 8 must follow the order of Function and function_names, and
// entries 9 to 12 that of ComputeWord.
constexpr Keyword compute_words[] = {
    {"avg", 0}, {"count", 3},    {"minimum", 3}, {"maximum", 3}, {"number", 3}, {"sum", 3},
    {"std", 3}, {"variance", 3}, {"of", 0},      {"on", 0},      {"across", 0}, {"?", 0},
};

// Indexed by Function, which counts from 1, so slot 0 only fills the gap; for example, "sum" is
// entry 6 here and in compute_words.
constexpr std::string_view function_names[] = {"",       "avg", "count", "minimum", "maximum",
                                               "number", "sum", "std",   "variance"};
constexpr size_t name_size = 100;

// The empty check is needed because std::all_of is true for an empty range. A sign fails too, so
// "-1" is not accepted as a number.
bool all_digits(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True only if a keyword matches over the word's full length. The caller rules out an empty word
// first, since a match length of 0 would equal its size.
bool is_break_word(std::string_view word) {
    return std::any_of(std::begin(break_words), std::end(break_words),
                       [&](const Keyword& keyword) { return match_keyword(keyword, word) == word.size(); });
}

// Compares the whole target, ignoring case, without abbreviations: "REPORT" is the report break,
// but "rep" is taken as a column name. ROW and FETCH mean the same break.
BreakKind kind_of(std::string_view target) {
    if (equal_nocase(target, "report")) return BreakKind::report;
    if (equal_nocase(target, "page")) return BreakKind::page;
    if (equal_nocase(target, "row") || equal_nocase(target, "fetch")) return BreakKind::row;
    return BreakKind::column;
}

}  // namespace

// The value indexes the table unchecked, so it must be a valid Function. The view points to static
// text and never expires.
std::string_view function_name(Function function) {
    return function_names[static_cast<int>(function)];
}

// Parses groups of ON, BY or ACROSS, a target and its options, collecting them in locals by kind.
// A successful command replaces the whole break list instead of adding to it. Without arguments it
// lists the current breaks.
bool ReportEngine::Impl::break_command(std::string_view args) {
    settings_ = host_.settings();
    CommandText text(args, host_);
    if (text.at_end()) {
        list_breaks();
        return true;
    }
    std::optional<BreakDefinition> page_break, report_break, row_break;
    std::vector<BreakDefinition> column_breaks;
    bool first = true;
    while (!text.at_end()) {
        size_t start = text.position();
        int word = text.keyword(break_words);
        if (word != on && word != by && word != across) {
            host_.print_message(ReportText::break_on_expected, {});
            return false;
        }
        std::string_view keyword = word == on ? "on" : word == by ? "by" : "across";
        (void)start;
        if (text.at_end()) {
            host_.print_message(ReportText::break_target_missing, {keyword});
            return false;
        }
        BreakDefinition made;
        std::string target;
        if (!text.read_text(name_size + 1, target)) return false;
        for (;;) {
            if (text.at_end()) break;
            size_t option_start = text.position();
            int option = text.keyword(break_words);
            if (option == on || option == by || option == across) {
                // The word opens the next group, so the position goes back for the outer loop to
                // read it again.
                text.set_position(option_start);
                break;
            }
            if (option == skip || option == page) {
                // The word after SKIP or PAGE is its number unless it is the next option.
                std::string_view next = text.peek_word();
                // In "skip 2 page" the 2 is consumed as the count; in "skip page" the next word is
                // an option, so it stays unread and skip_lines keeps its default.
                if (!next.empty() && !is_break_word(next)) {
                    if (!all_digits(next)) {
                        host_.print_message(ReportText::break_skip_not_a_number, {option == skip ? "skip" : "page"});
                        return false;
                    }
                    text.advance(next.size());
                    // Nine digits always fit an int, so std::stoi cannot throw; a longer number is
                    // cut to its first nine digits. A number after PAGE is checked and consumed,
                    // but its value is not used.
                    if (option == skip) made.skip_lines = std::stoi(std::string(next.substr(0, 9)));
                }
                if (option == page) made.skip_page = true;
            } else if (option == duplicates) {
                made.duplicates = true;
            } else if (option == noduplicates) {
                made.duplicates = false;
            } else if (option == row || option == fetch_word || option == report) {
            } else if (option == break_question) {
                host_.print_message(ReportText::invalid_option, {});
            } else {
                std::string command = host_.message_text(ReportText::break_command_name, {});
                report_bad_value(host_, command, "", args.substr(option_start));
                return false;
            }
        }
        // The old breaks go once the first group has parsed. An error within that group therefore
        // leaves them in place, while an error in a later group leaves the list empty.
        if (first) {
            break_definitions_.clear();
            first = false;
        }
        // Page, report and row breaks have one slot each, so a repeated one overrides the earlier.
        // Column breaks accumulate in the order typed.
        made.kind = kind_of(target);
        switch (made.kind) {
            case BreakKind::report:
                made.name = "report";
                report_break = made;
                break;
            case BreakKind::page:
                made.name = "page";
                page_break = made;
                break;
            case BreakKind::row:
                made.name = "row";
                row_break = made;
                break;
            case BreakKind::column:
                made.name = target;
                column_breaks.push_back(std::move(made));
                break;
        }
    }
    // The stored order is fixed by kind: page, report, columns, row. For example, "on row on a on
    // report" is stored as report, a, row.
    break_definitions_.clear();
    if (page_break) break_definitions_.push_back(*page_break);
    if (report_break) break_definitions_.push_back(*report_break);
    for (auto& made : column_breaks) break_definitions_.push_back(std::move(made));
    if (row_break) break_definitions_.push_back(*row_break);
    return true;
}

void ReportEngine::Impl::list_breaks() {
    if (break_definitions_.empty()) {
        host_.print_message(ReportText::no_breaks_defined, {});
        return;
    }
    bool first = true;
    for (const auto& definition : break_definitions_) {
        // Only the first line carries the label; later lines have nine blanks in its place.
        std::string lead = first ? host_.message_text(ReportText::break_listing_label, {}) : std::string(9, ' ');
        first = false;
        std::string line = host_.message_text(ReportText::break_listing, {lead, definition.name});
        if (definition.skip_lines != 0)
            line +=
                " " + host_.message_text(ReportText::break_listing_skip_lines, {std::to_string(definition.skip_lines)});
        if (definition.skip_page) line += " " + host_.message_text(ReportText::break_listing_skip_page, {});
        // The duplicates text is always printed, and this prefix turns it into its negative form.
        std::string duplicates =
            definition.duplicates ? "" : host_.message_text(ReportText::break_listing_no_prefix, {});
        line += " " + host_.message_text(ReportText::break_listing_duplicates, {duplicates});
        host_.print(line + "\n");
    }
    host_.print("\n");
}

// Works in three stages: read the functions, read the OF and ON names, then store. Stored
// definitions change only in the last stage, so a refused command leaves them as they were.
bool ReportEngine::Impl::compute_command(std::string_view args) {
    settings_ = host_.settings();
    CommandText text(args, host_);
    if (text.at_end()) {
        if (compute_definitions_.empty()) host_.print_message(ReportText::no_computes_defined, {});
        for (const auto& definition : compute_definitions_) list_compute(definition);
        return true;
    }
    std::vector<Function> functions;
    int counts[function_count + 1] = {};
    int list = 0;  // 0 none yet, of or compute_on
    while (!text.at_end()) {
        size_t start = text.position();
        int word = text.keyword(compute_words);
        if (word == compute_question) {
            host_.print_message(ReportText::invalid_option, {});
            return true;
        }
        if (word == of || word == compute_on || word == compute_across) {
            // ACROSS is handled as ON from here on.
            list = word == of ? of : compute_on;
            break;
        }
        if (word <= 0) {
            report_bad_value(host_, "COMPUTE", "", args.substr(start));
            return false;
        }
        if (functions.size() == max_functions) {
            host_.print_message(ReportText::too_many_compute_functions, {std::to_string(max_functions)});
            return false;
        }
        // Only 1 to 8 get here, as the other words left the loop above, so the cast and the index
        // into counts hold.
        functions.push_back(static_cast<Function>(word));
        ++counts[word];
    }
    if (functions.empty()) {
        host_.print_message(ReportText::compute_function_missing, {});
        return false;
    }
    // A repeat is reported but not refused: "sum sum avg" gives one message and keeps all three
    // entries.
    for (int f = 1; f <= function_count; ++f)
        if (counts[f] > 1)
            host_.print_message(ReportText::compute_function_repeated, {function_names[f], std::to_string(counts[f])});

    std::vector<std::string> of_names, on_names;
    // The keyword that ended the function loop has already been consumed, so it counts as given
    // here.
    bool of_given = list == of, on_given = list == compute_on;
    while (list != 0 && !text.at_end()) {
        // Must be asked before read_text moves past the word. Quoting lets a column be called "of"
        // or "on" without switching lists.
        bool quoted = text.next_is_quoted();
        std::string name;
        if (!text.read_text(name_size + 1, name)) return false;
        if (!quoted && equal_nocase(name, "of")) {
            if (of_given) {
                host_.print_message(ReportText::compute_second_of, {});
                return false;
            }
            of_given = true;
            list = of;
        } else if (!quoted && (equal_nocase(name, "on") || equal_nocase(name, "across"))) {
            if (on_given) {
                host_.print_message(ReportText::compute_second_on, {});
                return false;
            }
            on_given = true;
            list = compute_on;
        } else {
            (list == of ? of_names : on_names).push_back(std::move(name));
        }
    }
    // "sum of sal" lacks ON, so the text for a missing ON is chosen; "sum" alone lacks both.
    if (!of_given || !on_given) {
        ReportText which = !of_given && !on_given ? ReportText::compute_needs_of_and_on
                           : !of_given            ? ReportText::compute_needs_of
                                                  : ReportText::compute_needs_on;
        host_.print_message(ReportText::compute_keyword_missing, {host_.message_text(which, {})});
        return false;
    }
    // Both keywords can be present with no names: in "sum of on deptno" the OF list stays empty.
    if (of_names.empty() || on_names.empty()) {
        ReportText which = of_names.empty() && on_names.empty() ? ReportText::compute_needs_names_after_both
                           : of_names.empty()                   ? ReportText::compute_needs_of
                                                                : ReportText::compute_needs_on;
        host_.print_message(ReportText::compute_names_missing, {host_.message_text(which, {})});
        return false;
    }
    // Stores one definition per OF and ON pair, so two names on each side give four. An existing
    // pair, compared without case, is replaced along with its functions and moves to the end; a
    // pair repeated in one command ends up stored once.
    for (const auto& of_name : of_names) {
        for (const auto& on_name : on_names) {
            std::erase_if(compute_definitions_, [&](const ComputeDefinition& old) {
                return equal_nocase(old.of, of_name) && equal_nocase(old.on, on_name);
            });
            compute_definitions_.push_back({of_name, on_name, functions});
        }
    }
    return true;
}

// Functions appear in the order typed, repeats included.
void ReportEngine::Impl::list_compute(const ComputeDefinition& definition) {
    std::string line = host_.message_text(ReportText::compute_listing_start, {});
    for (Function function : definition.functions) {
        line += function_name(function);
        line += ' ';
    }
    line += host_.message_text(ReportText::compute_listing_of_on, {definition.of, definition.on});
    host_.print(line + "\n");
}

}  // namespace querline::report
