// COLUMN: keeps, changes, lists and removes column definitions.

#include <platform/value/number_format.h>

#include <algorithm>

#include "command_text.h"
#include "engine.h"

namespace querline::report {
namespace {

enum class Clause {
    heading,
    format,
    null_text,
    width,
    justify,
    wrapped,
    word_wrapped,
    truncated,
    print,
    noprint,
    space_before,
    space_after,
    alias,
    clear,
    default_values,
    question,
    on,
    off,
    underline,
    fold_before,
    fold_after,
    newline,
    headsep,
    like,
    output,
    temporary,
    possibly,
    old_value,
    new_value,
};

// find_keyword uses only name and minimum; id carries the match on to the switch in
// column_command. Names must be lower case, because match_keyword folds the typed text but not the
// table.
struct ClauseRow {
    std::string_view name;
    int minimum;
    Clause id;
};

// The order decides which clause a shared abbreviation means.
constexpr ClauseRow clauses[] = {
    {"heading", 3, Clause::heading},
    {"format", 3, Clause::format},
    {"null", 3, Clause::null_text},
    {"width", 3, Clause::width},
    {"justify", 3, Clause::justify},
    {"wrapped", 3, Clause::wrapped},
    {"word_wrapped", 3, Clause::word_wrapped},
    {"truncated", 3, Clause::truncated},
    {"print", 3, Clause::print},
    {"noprint", 5, Clause::noprint},
    {"space_before", 7, Clause::space_before},
    {"space_after", 7, Clause::space_after},
    {"alias", 3, Clause::alias},
    {"clear", 3, Clause::clear},
    {"default", 3, Clause::default_values},
    {"?", 0, Clause::question},
    {"on", 0, Clause::on},
    {"off", 0, Clause::off},
    {"underline", 3, Clause::underline},
    {"fold_before", 6, Clause::fold_before},
    {"fold_after", 6, Clause::fold_after},
    {"newline", 4, Clause::newline},
    {"headsep", 5, Clause::headsep},
    {"like", 0, Clause::like},
    {"output", 3, Clause::output},
    {"temporary", 4, Clause::temporary},
    {"possibly", 4, Clause::possibly},
    {"old_value", 5, Clause::old_value},
    {"new_value", 5, Clause::new_value},
};

// Positions matter: the JUSTIFY clause takes entry 1 as left, 2 as right and both spellings after
// them as center.
constexpr Keyword justifications[] = {{"left", 1}, {"right", 1}, {"centre", 1}, {"center", 1}};

// Longest texts accepted. Calls to read_text pass the size plus one, because it accepts one
// character less than its limit.
constexpr size_t heading_size = 500;
constexpr size_t text_size = 100;

// What one COLUMN command gave; unset members fall back to LIKE, the old definition, or the default.
struct Given {
    // A text that is set but empty differs from an unset one: heading "" gives an empty heading,
    // while leaving the clause out lets the next source decide.
    std::optional<std::string> alias, heading, format, null_text, old_value, new_value, like;
    std::optional<int> width, space_before, space_after;
    std::optional<Justify> justify;
    std::optional<PrintMode> print;
    std::optional<WrapMode> wrap;
    std::optional<bool> on;
    std::optional<char> underline, head_separator;
    bool clear = false, defaults = false, temporary = false, possibly = false;
};

// Accepts the letter a in either case with a length from 1 to max_data, or else whatever
// NumberMask takes. If max_data is 4000, a20 passes, while a, a0 and a5000 fail without being
// tried as a number mask.
bool valid_format(std::string_view text, int max_data) {
    if (!text.empty() && (text[0] == 'a' || text[0] == 'A')) {
        std::string_view count = text.substr(1);
        // At most nine digits keep std::stol from overflowing even where long has 32 bits.
        if (count.empty() || count.size() > 9) return false;
        if (!std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
        long n = std::stol(std::string(count));
        return n >= 1 && n <= max_data;
    }
    return value::NumberMask::is_valid(text);
}

// Takes the first source that exists. A LIKE definition hides the old one completely: if its width
// is 0 and the old width is 10, the result is 0.
template <typename T>
T pick(const std::optional<T>& given, const ColumnDefinition* like, const ColumnDefinition* old,
       T ColumnDefinition::*field, T fallback) {
    if (given) return *given;
    if (like) return like->*field;
    if (old) return old->*field;
    return fallback;
}

using Text = std::optional<std::string>;

// Differs from pick in that an unset text is a result too: a LIKE source without a heading removes
// the heading of the old definition.
Text pick_text(const Text& given, const ColumnDefinition* like, const ColumnDefinition* old,
               Text ColumnDefinition::*field) {
    if (given) return given;
    if (like) return like->*field;
    if (old) return old->*field;
    return std::nullopt;
}

}  // namespace

// Returns the first definition whose name or alias matches, ignoring ASCII case, or null. The
// pointer leads into column_definitions_, so it must not be used after an insert or erase there.
ColumnDefinition* ReportEngine::Impl::find_column_definition(std::string_view name) {
    for (auto& definition : column_definitions_)
        if (equal_nocase(definition.name, name) || (definition.alias && equal_nocase(*definition.alias, name)))
            return &definition;
    return nullptr;
}

// Collects all clauses in a Given and merges them only after the loop, so a bad clause leaves the
// stored definitions as they were. False means the command failed; listing, or asking for an
// unknown name, still returns true.
bool ReportEngine::Impl::column_command(std::string_view args) {
    settings_ = host_.settings();
    CommandText text(args, host_);
    if (text.at_end()) {
        if (column_definitions_.empty()) host_.print_message(ReportText::no_column_definitions, {});
        for (size_t i = 0; i < column_definitions_.size(); ++i) {
            if (i > 0) host_.print("\n");
            list_column(column_definitions_[i]);
        }
        return true;
    }
    std::string name;
    if (!text.read_text(text_size + 1, name)) return false;
    // Only a quoted empty text leaves the name empty here, as at_end has already ruled out a
    // missing one.
    if (name.empty()) {
        host_.print_message(ReportText::column_name_missing, {name});
        return false;
    }
    if (name == "?") {
        host_.print_message(ReportText::invalid_option, {});
        return true;
    }
    if (text.at_end()) {
        if (auto* definition = find_column_definition(name))
            list_column(*definition);
        else
            host_.print_message(ReportText::column_not_defined, {name});
        return true;
    }

    Given given;
    // Sets the field only after a good read; otherwise read_text has printed the message. When a
    // clause is repeated, the last one wins.
    auto read_into = [&](std::optional<std::string>& field, size_t size) {
        std::string value;
        if (!text.read_text(size + 1, value)) return false;
        field = std::move(value);
        return true;
    };
    // scan_integer prints nothing itself, so a missing number and one outside -32768 to 32767 are
    // both reported here with the clause name.
    auto read_number = [&](std::optional<int>& field, std::string_view keyword) {
        auto number = text.scan_integer();
        if (!number || *number < INT16_MIN || *number > INT16_MAX) {
            host_.print_message(ReportText::number_expected_after_keyword, {keyword});
            return false;
        }
        field = *number;
        return true;
    };
    // Keeps the first char and drops the rest, so === gives =. An empty text stores '\0', which
    // counts as given and so replaces an inherited character with none.
    auto read_character = [&](std::optional<char>& field) {
        std::string value;
        if (!text.read_text(text_size + 1, value)) return false;
        field = value.empty() ? '\0' : value[0];
        return true;
    };

    while (!text.at_end()) {
        // Text was built over args, so this offset is valid in args too and lets the message show
        // the unknown word.
        size_t clause_start = text.position();
        const ClauseRow* found = text.find_keyword(std::span<const ClauseRow>(clauses));
        if (!found) {
            report_bad_value(host_, "COLUMN", "", args.substr(clause_start));
            return false;
        }
        const Clause clause = found->id;
        switch (clause) {
            case Clause::heading:
                if (!read_into(given.heading, heading_size)) return false;
                break;
            case Clause::format:
                if (!read_into(given.format, text_size)) return false;
                if (!valid_format(*given.format, settings_.max_data)) {
                    host_.print_message(ReportText::invalid_format, {*given.format});
                    return false;
                }
                break;
            case Clause::null_text:
                if (!read_into(given.null_text, text_size)) return false;
                break;
            case Clause::alias:
                if (!read_into(given.alias, text_size)) return false;
                break;
            case Clause::like:
                if (!read_into(given.like, text_size)) return false;
                break;
            case Clause::width:
                if (!read_number(given.width, "width")) return false;
                break;
            case Clause::space_before:
                if (!read_number(given.space_before, "space_before")) return false;
                break;
            case Clause::space_after:
                if (!read_number(given.space_after, "space_after")) return false;
                break;
            case Clause::justify: {
                int which = text.keyword(justifications);
                // 0 means an unknown word and -1 that nothing follows; in the second case rest()
                // is empty.
                if (which <= 0) {
                    report_bad_value(host_, "COLUMN", "JUSTIFY", text.rest());
                    return false;
                }
                given.justify = which == 1 ? Justify::left : which == 2 ? Justify::right : Justify::center;
                break;
            }
            case Clause::wrapped:
                given.wrap = WrapMode::wrapped;
                break;
            case Clause::word_wrapped:
                given.wrap = WrapMode::word_wrapped;
                break;
            case Clause::truncated:
                given.wrap = WrapMode::truncated;
                break;
            case Clause::print:
                given.print = PrintMode::print;
                break;
            case Clause::noprint:
                given.print = PrintMode::noprint;
                break;
            case Clause::on:
                given.on = true;
                break;
            case Clause::off:
                given.on = false;
                break;
            case Clause::fold_before:
            case Clause::newline:
                // A fold is stored as a negative space, which list_column tells from a positive
                // one. A number after the clause is read and dropped; left in place, it would be
                // taken for the next clause and rejected.
                given.space_before = -1;
                text.scan_integer();
                break;
            case Clause::fold_after:
                given.space_after = -1;
                text.scan_integer();
                break;
            case Clause::underline:
                if (!read_character(given.underline)) return false;
                break;
            case Clause::headsep:
                if (!read_character(given.head_separator)) return false;
                break;
            case Clause::old_value:
            case Clause::new_value: {
                // A missing or overlong name prints its message in scan_name but does not stop the
                // command; the field just stays unset.
                std::string variable = text.scan_name(true);
                if (!variable.empty()) (clause == Clause::old_value ? given.old_value : given.new_value) = variable;
                break;
            }
            case Clause::clear:
                // Only noted here: the definition is removed once the remaining clauses have been
                // read and any LIKE source has been looked up. Other values given are then
                // ignored.
                given.clear = true;
                break;
            case Clause::default_values:
                given.defaults = true;
                break;
            case Clause::temporary:
                given.temporary = true;
                break;
            case Clause::possibly:
                given.possibly = true;
                break;
            case Clause::question:
                host_.print_message(ReportText::invalid_option, {});
                break;
            case Clause::output:
                host_.print_message(ReportText::column_output_not_supported, {});
                return false;
        }
    }

    const ColumnDefinition* like_definition = nullptr;
    if (given.like) {
        like_definition = find_column_definition(*given.like);
        // With possibly, an unknown LIKE source counts as no source: the pointer stays null and
        // pick moves on to the old definition.
        if (!like_definition && !given.possibly) {
            host_.print_message(ReportText::like_source_not_defined, {*given.like});
            return false;
        }
    }
    ColumnDefinition* existing = find_column_definition(name);
    if (given.clear) {
        if (!existing) {
            host_.print_message(ReportText::clear_of_undefined_column, {name});
            return false;
        }
        // The distance from data() is the index, so the third definition gives begin() + 2.
        column_definitions_.erase(column_definitions_.begin() + (existing - column_definitions_.data()));
        return true;
    }

    // With default, the old values are no longer a source, but existing still supplies the name
    // and the place to store into. LIKE keeps its effect.
    const ColumnDefinition* old = given.defaults ? nullptr : existing;
    // Built apart from the stored definitions, because LIKE may name the very one being changed
    // and its fields must stay readable until all are copied.
    ColumnDefinition made;
    // The command may address a definition by its alias. For salary with alias pay, COLUMN pay
    // keeps the name salary; otherwise the name takes the spelling just typed.
    made.name = existing && existing->alias && equal_nocase(*existing->alias, name) ? existing->name : name;
    made.alias = pick_text(given.alias, like_definition, old, &ColumnDefinition::alias);
    made.heading = pick_text(given.heading, like_definition, old, &ColumnDefinition::heading);
    made.format = pick_text(given.format, like_definition, old, &ColumnDefinition::format);
    made.null_text = pick_text(given.null_text, like_definition, old, &ColumnDefinition::null_text);
    made.old_value = pick_text(given.old_value, like_definition, old, &ColumnDefinition::old_value);
    made.new_value = pick_text(given.new_value, like_definition, old, &ColumnDefinition::new_value);
    made.width = pick(given.width, like_definition, old, &ColumnDefinition::width, 0);
    made.justify = pick(given.justify, like_definition, old, &ColumnDefinition::justify, Justify::none);
    made.print = pick(given.print, like_definition, old, &ColumnDefinition::print, PrintMode::none);
    made.wrap = pick(given.wrap, like_definition, old, &ColumnDefinition::wrap, WrapMode::none);
    made.space_before = pick(given.space_before, like_definition, old, &ColumnDefinition::space_before, 0);
    made.space_after = pick(given.space_after, like_definition, old, &ColumnDefinition::space_after, 0);
    made.on = pick(given.on, like_definition, old, &ColumnDefinition::on, true);
    made.underline = pick(given.underline, like_definition, old, &ColumnDefinition::underline, '\0');
    std::optional<char> separator = given.head_separator;
    // A new heading without its own headsep takes the separator in force now, so later changes of
    // the setting do not affect it. Without a new heading the separator is inherited like the
    // other fields.
    if (!separator && given.heading) separator = settings_.head_separator;
    made.head_separator = pick(separator, like_definition, old, &ColumnDefinition::head_separator, '\0');
    // No clause switches this flag off. Passing nullopt rather than false lets a temporary
    // definition stay temporary when a later command leaves the word out.
    made.temporary = pick(given.temporary ? std::optional<bool>(true) : std::nullopt, like_definition, old,
                          &ColumnDefinition::temporary, false);

    // A changed definition keeps its place; a new one goes to the front, where listing and lookup
    // meet it first.
    if (existing)
        *existing = std::move(made);
    else
        column_definitions_.insert(column_definitions_.begin(), std::move(made));
    return true;
}

// Prints a name line, a line for each text that is set, and then the remaining settings together
// on one last line, leaving out those at their neutral value.
void ReportEngine::Impl::list_column(const ColumnDefinition& definition) {
    auto say = [&](ReportText number, std::initializer_list<std::string_view> args) {
        host_.print(host_.message_text(number, args));
    };
    std::string state = host_.message_text(definition.on ? ReportText::word_on : ReportText::word_off, {});
    // The texts take their line end as an argument; the engine ends the lines itself.
    say(ReportText::column_listing_name, {definition.name, state, ""});
    host_.print("\n");
    // Tests for set, not for non-empty, so a null text given as "" still gets its line.
    auto line = [&](ReportText number, const std::optional<std::string>& field) {
        if (!field) return;
        say(number, {*field, ""});
        host_.print("\n");
    };
    line(ReportText::column_listing_alias, definition.alias);
    if (definition.heading) {
        say(ReportText::column_listing_heading, {*definition.heading});
        char separator = definition.head_separator;
        if (separator && definition.heading->find(separator) != std::string::npos)
            say(ReportText::column_listing_headsep, {" ", std::string_view(&separator, 1), ""});
        host_.print("\n");
    }
    line(ReportText::column_listing_format, definition.format);
    line(ReportText::column_listing_null, definition.null_text);
    line(ReportText::column_listing_old_value, definition.old_value);
    line(ReportText::column_listing_new_value, definition.new_value);

    // Set by item, so that the closing line end is printed only after at least one item.
    bool any = false;
    auto item = [&](std::string text) {
        host_.print(text);
        any = true;
    };
    if (definition.width > 0)
        item(host_.message_text(ReportText::column_listing_width, {std::to_string(definition.width)}));
    // Turns the sign back into a word: 2 prints the space word with 2, -1 the fold word with 1,
    // and 0 prints nothing.
    auto space = [&](ReportText number, int amount) {
        if (amount == 0) return;
        std::string kind = host_.message_text(
            amount > 0 ? ReportText::column_listing_space_word : ReportText::column_listing_fold_word, {});
        item(host_.message_text(number, {kind, std::to_string(amount < 0 ? -amount : amount)}));
    };
    space(ReportText::column_listing_before, definition.space_before);
    space(ReportText::column_listing_after, definition.space_after);
    if (definition.justify != Justify::none) {
        // Indexed by the enum value, so the order must follow the declaration of Justify; the
        // table for WrapMode below has the same need.
        std::string_view names[] = {"", "left", "right", "center"};
        item(host_.message_text(ReportText::column_listing_justify, {names[static_cast<int>(definition.justify)]}));
    }
    if (definition.wrap != WrapMode::none) {
        std::string_view names[] = {"", "wrap", "truncate", "word_wrap"};
        item(std::string(names[static_cast<int>(definition.wrap)]) + " ");
    }
    if (definition.print != PrintMode::none) {
        std::string mark =
            definition.print == PrintMode::noprint ? host_.message_text(ReportText::column_listing_no_prefix, {}) : "";
        item(host_.message_text(ReportText::column_listing_print, {mark}));
    }
    if (definition.underline) {
        char c = definition.underline;
        item(host_.message_text(ReportText::column_listing_underline, {std::string_view(&c, 1)}));
    }
    if (any) host_.print("\n");
}

// A definition switched off counts as none, so null covers both an unknown name and an off one.
// Only the first match is tested; the search does not go on past an off definition.
const ColumnDefinition* ReportEngine::Impl::usable_definition(std::string_view name) {
    const ColumnDefinition* definition = find_column_definition(name);
    return definition && definition->on ? definition : nullptr;
}

}  // namespace querline::report
