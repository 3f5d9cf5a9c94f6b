// The dispatcher: splits a command text at the command separator, finds each piece's command, refuses
// disabled ones, substitutes variables and calls the handler. Also the substitution of variables itself.
#include <algorithm>
#include "command_table.h"
#include "querline/core/interpreter.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline {

namespace {
// Counted in characters, not bytes, so a UTF-8 character is never cut in half in a message.
constexpr std::size_t shown_characters = 10;

// The destructor runs on every way out of dispatch, the ProgramExit thrown by exit_program
// included, so the depth falls back to its earlier value after early returns and exceptions alike.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
}  // namespace

int Interpreter::lookup_command(std::string_view text, std::size_t& consumed) const {
    std::string_view rest = skip_blanks(text);
    std::string_view as_typed = rest;
    if (rest.starts_with('('))
        as_typed = "SELECT ";
    else if (rest.starts_with("<<"))
        as_typed = "DECLARE";
    else if (rest.starts_with("--"))
        as_typed = "REM";
    int row = lookup_keyword(as_typed, command_table(), consumed);
    if (as_typed.data() != rest.data())
        consumed = text.size() - rest.size();
    else
        consumed += text.size() - rest.size();
    return row;
}

int Interpreter::dispatch(std::string_view text) {
    if (dispatch_depth_ >= max_dispatch_levels) {
        say(msg::Kx2::no_memory_for_command);
        return 0;
    }
    DepthGuard guard(dispatch_depth_);
    // The pieces are views into this copy, so a handler that changes the caller's string does not
    // pull the text away from the pieces still to come.
    std::string copy(text);
    std::string_view rest = copy;
    while (true) {
        std::string_view piece = rest;
        bool more = false;
        // Tested again for each piece, because a piece that ran may have changed the separator or
        // the current buffer.
        if (settings_.cmdsep && sql_buffer_current()) {
            std::size_t at = rest.find(settings_.cmdsep);
            if (at != std::string_view::npos) {
                piece = rest.substr(0, at);
                more = true;
            }
        }
        int result = dispatch_piece(piece, more);
        // A refused or unrecognised piece ends the whole text. With "|" as separator,
        // "list|foo|run" never reaches "run" if "foo" is unknown.
        if (result != 1) return result;
        if (interrupted() || !more || exit_done_) return 1;
        // dispatch_piece gets its view by value, so piece still has its full length here although
        // the terminator may have been stripped there. The extra 1 steps over the separator, which
        // is known to be there because more is true.
        rest.remove_prefix(piece.size() + 1);
    }
}

void Interpreter::unrecognised(std::string_view piece) {
    piece = skip_blanks(piece);
    std::string_view shown = first_characters(piece, shown_characters);
    bool cut = shown.size() < piece.size();
    say(msg::Kx2::unknown_command,
        {cut ? message(msg::Kx2::unknown_command_long_marker) : std::string(),
         static_cast<long long>(character_count(shown)), std::string(shown), cut ? "..." : ""});
    // The count goes 0, 1, 2, 3 over three failures, so the hint comes with the fourth in a row
    // and the count starts again. dispatch_piece sets it to 0 as soon as a command is recognised.
    if (unrecognised_count_ > 2) {
        say(msg::Kx2::unknown_command_hint);
        unrecognised_count_ = 0;
    } else {
        ++unrecognised_count_;
    }
}

bool Interpreter::refuse_if_disabled(std::string_view text) {
    // The statement is the first word after any leading comments, so that a comment cannot hide it.
    while (true) {
        text = skip_blanks(text);
        while (!text.empty() && (text[0] == '\n' || text[0] == '\r')) text = skip_blanks(text.substr(1));
        if (text.starts_with("--")) {
            std::size_t end = text.find('\n');
            // A comment that is never closed leaves an empty text, which matches no row and is
            // therefore not refused.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        } else if (text.starts_with("/*")) {
            std::size_t end = text.find("*/", 2);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
        } else {
            break;
        }
    }
    // NUL is no blank to skip_blanks, so line separators become spaces in a copy before the
    // lookup.
    std::string flat(text);
    for (char& c : flat)
        if (c == '\n' || c == '\0') c = ' ';
    std::size_t consumed = 0;
    int row = lookup_command(flat, consumed);
    // The lookup counts rows from 1 while disabled_ and the table count from 0. Zero and -1 must
    // be ruled out before the subtraction.
    if (row <= 0 || !disabled_[std::size_t(row) - 1]) return false;
    say(msg::Kx2::command_disabled, {std::string(command_table()[std::size_t(row) - 1].name)});
    return true;
}

// Yields 1 also for a blank piece, a failed substitution and whatever the handler answers, so the
// pieces behind it still run; only a disabled command (0) and an unknown one (-1) stop dispatch.
int Interpreter::dispatch_piece(std::string_view piece, bool more_pieces) {
    terminator_stripped_ = false;
    if (skip_blanks(piece).empty()) return 1;
    if (settings_.sqlterminator) {
        std::string_view trimmed = trim_right(piece);
        // One terminator is removed, with the blanks behind it: with ";" set, "select 1;; "
        // becomes "select 1;". Without a terminator the piece keeps its trailing blanks.
        if (!trimmed.empty() && trimmed.back() == settings_.sqlterminator) {
            piece = trimmed.substr(0, trimmed.size() - 1);
            terminator_stripped_ = true;
        }
    }
    std::size_t consumed = 0;
    int row_number = lookup_command(piece, consumed);
    if (row_number <= 0) {
        std::string_view rest = skip_blanks(piece);
        long long number = 0;
        std::size_t digits = rest.empty() ? 0 : scan_integer(rest, number);
        if (rest.empty() || (digits > 0 && is_digit(rest[0]))) {
            std::string_view after = rest.substr(digits);
            if (!after.empty() && after[0] == '*') after.remove_prefix(1);
            if (skip_blanks(after).empty()) {
                cmd_list(rest.substr(0, digits));
                return 1;
            }
            // Only one blank is dropped, so further blanks stay as the new line's indentation.
            if (is_blank(after[0])) return replace_line(number, after.substr(1));
        }
        unrecognised(piece);
        return -1;
    }
    unrecognised_count_ = 0;
    std::size_t index = std::size_t(row_number) - 1;
    const CommandRow& row = command_table()[index];
    if (disabled_[index]) {
        say(msg::Kx2::command_disabled, {std::string(row.name)});
        return 0;
    }
    // These two commands run what the buffer holds, so the statement in it is checked as well as
    // the command itself.
    if ((row.name == "/" || row.name == "run") && !buffer_.empty() && refuse_if_disabled(buffer_.text())) return 0;
    create_seen_ = (row.flags & command_flag::create) != 0;

    std::string substituted;
    if ((row.flags & command_flag::substitute) && row.name != "get") {
        // Room for 10 percent growth, but at least 2499 bytes: a piece of 1000 bytes gets 2499,
        // one of 3000 gets 3299.
        std::size_t capacity = std::max<std::size_t>(2500, piece.size() + piece.size() / 10) - 1;
        Substitution result = substitute(piece, capacity);
        // Must come before the test of ok, which is false after an abort too; otherwise a missing
        // reply would be reported as a failed substitution.
        if (result.aborted) {
            say(msg::Kx2::command_abandoned);
            return 1;
        }
        if (!result.ok) {
            std::string_view rest = skip_blanks(piece);
            std::string_view shown = first_characters(rest, shown_characters);
            bool cut = shown.size() < rest.size();
            say(msg::Kx2::substitution_failed,
                {cut ? message(msg::Kx2::substitution_failed_long_marker) : std::string(),
                 static_cast<long long>(character_count(shown)), std::string(shown), cut ? "..." : ""});
            say(msg::Kx2::substitution_failed_reason);
            return 1;
        }
        substituted = std::move(result.text);
        piece = substituted;
        std::size_t again = 0;
        // Only the consumed length is taken from this second lookup, since replaced text can
        // change where the keyword ends. The row stays the one that passed the disabled check.
        lookup_command(piece, again);
        consumed = again;
    }

    std::string_view argument;
    if (row.flags & command_flag::whole_text) {
        argument = piece;
    } else {
        argument = piece.substr(std::min(consumed, piece.size()));
        // With the flag, two blanks after the keyword leave one at the start of the argument;
        // without it, or when the first is a tab, all of them go.
        if ((row.flags & command_flag::after_one_blank) && !argument.empty() && argument[0] == ' ')
            argument.remove_prefix(1);
        else
            argument = skip_blanks(argument);
    }
    current_command_ = std::string(row.name);
    if (row.core)
        (this->*row.core)(argument);
    else if (row.session)
        (session_.get()->*row.session)(argument);
    else
        say(msg::Kx2::invalid_option);

    // With a command separator, a statement that the separator ended is complete: run it now, before the
    // next piece replaces the pending line.
    if (more_pieces && (row.flags & command_flag::sql) && !(row.flags & command_flag::block) && pending_ &&
        settings_.mode == ReaderMode::sql_entry) {
        std::string line = std::move(*pending_);
        // A moved-from optional still holds a value, so without the reset the next read would
        // return an emptied line.
        pending_.reset();
        std::string_view statement = trim_right(line);
        if (settings_.sqlterminator && !statement.empty() && statement.back() == settings_.sqlterminator)
            statement.remove_suffix(1);
        buffer_insert(buffer_.empty() ? 0 : buffer_.current() + 1, statement);
        run_buffer();
    }
    return 1;
}

// ---- Substitution variables ---------------------------------------------------------------------------------

Interpreter::Substitution Interpreter::substitute(std::string_view input, std::size_t capacity) {
    // One pass from left to right: inserted values are not scanned again, so a define character
    // inside a value stays as it is. ok starts false and becomes true only when the whole input
    // has been handled.
    Substitution result;
    const char define = settings_.define;
    const char escape = settings_.escape;
    if (input.empty()) {
        result.ok = false;
        return result;
    }
    // Nothing is replaced here, yet the capacity still applies.
    if ((!define && !escape) || !settings_.scan) {
        result.ok = input.size() <= capacity;
        if (result.ok) result.text = std::string(input);
        return result;
    }
    std::string& out = result.text;
    auto fits = [&](std::size_t more) { return out.size() + more <= capacity; };
    std::size_t i = 0;
    while (i < input.size()) {
        char c = input[i];
        // Tested before the define character, so with "\" and "&" the text "\&x" gives "&x". An
        // escape at the very end is dropped.
        if (escape && c == escape) {
            ++i;
            if (i < input.size()) {
                if (!fits(1)) return result.ok = false, result;
                out += input[i++];
            }
            continue;
        }
        if (define && c == define) {
            bool twice = i + 1 < input.size() && input[i + 1] == define;
            std::size_t start = i;
            std::string_view rest = input.substr(i + (twice ? 2 : 1));
            ScannedName name = scan_name(rest, settings_.concat);
            // No usable name follows, so the define characters are ordinary text: "a & b" stays
            // unchanged. An over-long name also lands here, and scanning goes on right after the
            // define characters, which copies that name too.
            if (name.name.empty()) {
                std::size_t literal = twice ? 2 : 1;
                if (!fits(literal)) return result.ok = false, result;
                out += input.substr(start, literal);
                i = start + literal;
                continue;
            }
            // scan_name shortened rest from the front, so the difference in size is the position
            // behind the name and any concat character. With "." as concat and x holding "ab",
            // "&x.y" gives "aby".
            i = input.size() - rest.size();
            std::optional<Variable> variable = lookup_variable(name.name);
            if (variable && variable->kind != VariableKind::buffer) {
                long long width = value_width(*variable, "");
                std::string value = format_value(*variable, "", std::size_t(std::max<long long>(width, 0)));
                // A number stands in the text as its digits: the blanks that align it in a column would
                // otherwise land inside names and literals.
                if (variable->kind == VariableKind::number) value = std::string(trim(value));
                if (!fits(value.size())) return result.ok = false, result;
                out += value;
            } else {
                print(message(msg::Kx2::variable_value_prompt, {name.name}));
                // Without an interactive terminal nobody can answer, which counts as an abort. An
                // empty reply is a valid value and inserts nothing.
                std::optional<std::string> reply = terminal_.interactive() ? terminal_.read_line() : std::nullopt;
                if (!reply) {
                    result.aborted = true;
                    result.ok = false;
                    return result;
                }
                if (reply->size() > 240) reply->resize(240);
                if (spool_) spool_write(*reply + "\n");
                if (reply->empty()) result.empty_reply = true;
                if (!fits(reply->size())) return result.ok = false, result;
                out += *reply;
                // A doubled define character keeps the reply, so later uses of the name find it
                // without asking; a single one asks each time. If keeping it fails, the reply
                // still stands in this text.
                if (twice &&
                    variables_.define(name.name, VariableKind::text, *reply) != SubstitutionVariables::Result::ok)
                    say(msg::Kx2::variable_reply_not_kept, {name.name});
            }
            result.changed = true;
            continue;
        }
        if (!fits(1)) return result.ok = false, result;
        out += c;
        ++i;
    }
    result.ok = true;
    return result;
}

}  // namespace querline

namespace querline {

// Adds to what is already disabled, and an empty attribute disables nothing. disabled_ must
// already have one entry per table row, which clear_disabled sees to, so that has to run first.
void Interpreter::disable_commands(std::string_view attribute) {
    std::string prefix = lower(attribute);
    std::span<const CommandRow> rows = command_table();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!prefix.empty() && rows[i].name.starts_with(prefix)) disabled_[i] = true;
}

void Interpreter::clear_disabled() {
    disabled_.assign(command_table().size(), false);
}

// command_index counts from 0, unlike lookup_command, so 0 is a valid row here and an unknown name
// counts as not disabled.
bool Interpreter::command_disabled(std::string_view name) const {
    int index = command_index(name);
    return index >= 0 && disabled_[std::size_t(index)];
}

}  // namespace querline
