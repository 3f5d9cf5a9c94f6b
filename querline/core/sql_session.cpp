// What the interpreter does for the SQL side's commands while no database is built in: statements are
// collected in the SQL buffer, WHENEVER keeps its actions, EXIT ends the program with its code, and
// everything that needs a server says that there is no connection.
#include "querline/core/sql_session.h"
#include <algorithm>

#include "querline/core/interpreter.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline {

namespace {
// The catalogue has no text of its own for "no connection"; the one for a closed connection says it.
constexpr msg::Kx2 not_connected_message = msg::Kx2::not_connected_now;
// Also the code for an EXIT whose variable holds no usable number and for an EXIT that cannot be
// parsed.
constexpr int exit_failure_code = 3;
constexpr int exit_warning_code = 2;
// Longest action that WHENEVER keeps, in characters; a longer text is cut without a message.
constexpr std::size_t action_limit = 99;
}  // namespace

// Returns 0, the result that commands give after an error message, so a caller can return this
// call directly.
int SqlSession::not_connected() {
    interpreter().say(not_connected_message);
    return 0;
}

SqlSession::LogonResult SqlSession::logon(std::string_view) {
    return LogonResult::unavailable;
}

namespace {
// Starts statement entry for both SQL and PL/SQL blocks. The first line is not put into the buffer
// here: it goes back as pending input, so that the sql_entry mode handles it like the lines that
// follow. The old buffer text is gone from this point on.
int collect(Interpreter& in, std::string_view line, bool block) {
    in.use_sql_buffer();
    in.buffer().clear();
    in.set_echo_pending(false);
    std::string pending(line);
    // The line comes here without its terminator, which has to be there when it is read again.
    // With ';' as the terminator, "select 1 from dual" goes back as "select 1 from dual;".
    if (in.terminator_stripped()) pending += in.settings().sqlterminator;
    in.set_pending_input(pending + "\n");
    in.set_mode(ReaderMode::sql_entry);
    in.set_block_mode(block);
    return 1;
}
}  // namespace

int SqlSession::sql_command(std::string_view line) {
    return collect(interpreter(), line, false);
}
int SqlSession::block_command(std::string_view line) {
    return collect(interpreter(), line, true);
}

// Leaves the buffer text alone but always ends statement entry, so that the next line is read as a
// command again and not added to the statement.
void SqlSession::run_buffer() {
    not_connected();
    interpreter().set_mode(ReaderMode::commands);
    interpreter().set_block_mode(false);
}

int SqlSession::execute(std::string_view) {
    return not_connected();
}
int SqlSession::connect(std::string_view) {
    return not_connected();
}
int SqlSession::disconnect(std::string_view) {
    return not_connected();
}
int SqlSession::commit(std::string_view) {
    return not_connected();
}
int SqlSession::rollback(std::string_view) {
    return not_connected();
}
int SqlSession::rollback_local(std::string_view) {
    return not_connected();
}
int SqlSession::describe(std::string_view) {
    return not_connected();
}
int SqlSession::copy(std::string_view) {
    return not_connected();
}
void SqlSession::show_errors(std::string_view) {
    not_connected();
}
void SqlSession::show_label(std::string_view) {
    not_connected();
}
// Reports success without a message, so this setting is accepted even with no connection.
bool SqlSession::set_serveroutput(bool, long long) {
    return true;
}

namespace {
int not_available(Interpreter& in, std::string_view command) {
    in.say(msg::Kx2::command_not_available, {upper(command)});
    return 0;
}
}  // namespace

int SqlSession::column(std::string_view) {
    return not_available(interpreter(), "column");
}
int SqlSession::break_command(std::string_view) {
    return not_available(interpreter(), "break");
}
int SqlSession::compute(std::string_view) {
    return not_available(interpreter(), "compute");
}
int SqlSession::ttitle(std::string_view) {
    return not_available(interpreter(), "ttitle");
}
int SqlSession::btitle(std::string_view) {
    return not_available(interpreter(), "btitle");
}

// Works without a server: a form feed is all it needs to print.
int SqlSession::newpage(std::string_view) {
    interpreter().print("\f");
    return 1;
}

// ---- WHENEVER ---------------------------------------------------------------------------------------------

int SqlSession::whenever(std::string_view text) {
    // One table serves each position in the command, so a word can be recognised where it does not
    // belong; every step therefore checks which word it got.
    enum Word { sqlerror = 1, exit_word, continue_word, commit_word, rollback_word, oserror, none };
    static constexpr Keyword words[] = {
        {"sqlerror", 0, sqlerror},  {"exit", 0, exit_word},         {"continue", 0, continue_word},
        {"commit", 0, commit_word}, {"rollback", 0, rollback_word}, {"oserror", 0, oserror},
        {"none", 0, none}};
    Interpreter& in = interpreter();
    // Shows the forms for the conditions asked for, with a blank line between them when both are
    // shown. It returns 0 so that callers can return its result.
    auto usage = [&](bool sql, bool os) {
        if (sql) {
            in.say(msg::Kx2::whenever_usage_sqlerror_exit);
            in.say(msg::Kx2::whenever_usage_sqlerror_continue);
            in.say(msg::Kx2::whenever_usage_sqlerror_meaning);
        }
        if (sql && os) in.print("\n");
        if (os) {
            in.say(msg::Kx2::whenever_usage_oserror_exit);
            in.say(msg::Kx2::whenever_usage_oserror_continue);
            in.say(msg::Kx2::whenever_usage_oserror_meaning);
        }
        return 0;
    };
    std::string_view rest = text;
    const Keyword* condition = take_keyword(rest, words);
    if (!condition || (condition->value != sqlerror && condition->value != oserror)) return usage(true, true);
    bool sql = condition->value == sqlerror;
    std::string& action = sql ? in.sqlerror_action() : in.oserror_action();
    // Taken before the next keyword is consumed, so the stored action includes the word EXIT
    // itself: "whenever sqlerror exit 5" stores "exit 5", a complete command that can be
    // dispatched later.
    std::string_view from_action = skip_blanks(rest);
    const Keyword* what = take_keyword(rest, words);
    if (what && what->value == exit_word) {
        // What follows EXIT is not checked here; mistakes in it show only when the action runs.
        action = std::string(from_action.substr(0, action_limit));
        return 1;
    }
    if (what && what->value == continue_word) {
        // CONTINUE alone means the same as CONTINUE NONE: an empty action, for which
        // run_sqlerror_action does nothing.
        if (skip_blanks(rest).empty()) {
            action.clear();
            return 1;
        }
        const Keyword* after = take_keyword(rest, words);
        // The word must be the last one, so "continue commit now" falls through to the usage and
        // leaves the old action in place.
        if (after && skip_blanks(rest).empty()) {
            if (after->value == none) {
                action.clear();
                return 1;
            }
            if (after->value == commit_word) {
                action = "commit;";
                return 1;
            }
            if (after->value == rollback_word) {
                action = "rollback;";
                return 1;
            }
        }
    }
    // The condition was understood, so only its own forms are shown.
    return usage(sql, !sql);
}

void SqlSession::run_sqlerror_action() {
    Interpreter& in = interpreter();
    // The flag stops recursion: an action that fails itself could lead back here and would
    // otherwise start again without end.
    if (in.sqlerror_action().empty() || in_sqlerror_action_) return;
    in_sqlerror_action_ = true;
    // A copy, so that the text being dispatched stays the same even if the stored action changes
    // while it runs.
    std::string action = in.sqlerror_action();
    try {
        in.dispatch(action);
    } catch (...) {
        // Without this reset, an exception out of dispatch would leave the flag set and no later
        // error would run its action.
        in_sqlerror_action_ = false;
        throw;
    }
    in_sqlerror_action_ = false;
}

// ---- EXIT and QUIT ----------------------------------------------------------------------------------------

int SqlSession::exit(std::string_view text) {
    // The order matters: the three words that stand for a code come first, and the test against
    // warning below tells them from COMMIT and ROLLBACK.
    enum Word { success = 1, failure, warning, commit_word, rollback_word };
    static constexpr Keyword words[] = {{"success", 0, success},
                                        {"failure", 0, failure},
                                        {"warning", 0, warning},
                                        {"commit", 0, commit_word},
                                        {"rollback", 0, rollback_word}};
    Interpreter& in = interpreter();
    in.set_exit_done();
    int code = 0;
    bool roll_back = false;
    bool bad = false;
    std::string_view rest = skip_blanks(text);
    // Tries a copy of the rest and moves on only if COMMIT or ROLLBACK is found, so a failed try
    // consumes nothing.
    auto take_mode = [&] {
        std::string_view probe = rest;
        const Keyword* word = take_keyword(probe, words);
        if (word && (word->value == commit_word || word->value == rollback_word)) {
            roll_back = roll_back || word->value == rollback_word;
            rest = probe;
            return true;
        }
        return false;
    };
    // A mode word in first place means that no code is given: "exit rollback" ends with 0.
    // Anything after it, as in "exit commit 5", is a usage error.
    if (!rest.empty() && !take_mode()) {
        long long number = 0;
        if (std::size_t used = scan_integer(rest, number)) {
            // Numbers outside the int range go to the nearest limit: 3000000000 becomes
            // 2147483647.
            code = int(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
            rest.remove_prefix(used);
        } else {
            std::string_view probe = rest;
            // Dots count as part of the name, so "a.b" is looked up as one variable.
            std::size_t length = 0;
            while (length < probe.size() && (is_identifier_char(probe[length]) || probe[length] == '.')) ++length;
            std::string name(probe.substr(0, length));
            // Variables are tried before the code words, so a defined variable called FAILURE
            // hides the word.
            std::optional<Variable> variable = length ? in.lookup_variable(name) : std::nullopt;
            if (variable) {
                rest.remove_prefix(length);
                std::optional<long long> value = parse_whole_integer(variable->value);
                // A number variable such as 2.4 is no whole integer as it stands, so it is
                // formatted without decimals and parsed again. Text variables get no second try.
                if (!value && variable->kind == VariableKind::number) {
                    std::string rounded = in.format_value(*variable, "9999999990", 10);
                    value = parse_whole_integer(rounded);
                }
                if (!value || variable->kind == VariableKind::buffer) {
                    in.say(msg::Kx2::exit_variable_not_a_number, {upper(name)});
                    // Still read, so that "exit name rollback" rolls back although the variable is
                    // unusable. The code below reads *value and so relies on exit_program not
                    // coming back.
                    take_mode();
                    if (roll_back) rollback_for_exit();
                    in.exit_program(exit_failure_code);
                }
                code = int(std::clamp<long long>(*value, INT32_MIN, INT32_MAX));
            } else {
                const Keyword* word = take_keyword(probe, words);
                if (word && word->value <= warning) {
                    code = word->value == success ? 0 : word->value == failure ? exit_failure_code : exit_warning_code;
                    rest = probe;
                } else {
                    bad = true;
                }
            }
        }
        if (!bad && !skip_blanks(rest).empty()) take_mode();
    }
    if (!bad && !skip_blanks(rest).empty()) bad = true;
    if (bad) {
        // The whole text is searched again from its start, because a ROLLBACK anywhere in a wrong
        // command still counts: "exit ? rollback" shows the usage, rolls back and ends with 3.
        std::string_view probe = text;
        while (!skip_blanks(probe).empty()) {
            std::string_view word = first_word(probe);
            if (equal_nocase(word, "rollback")) roll_back = true;
            probe = skip_blanks(probe).substr(word.size());
        }
        in.say(msg::Kx2::exit_usage);
        in.say(msg::Kx2::exit_usage_consequence);
        code = exit_failure_code;
    }
    // Must come before exit_program, after which nothing here runs.
    if (roll_back) rollback_for_exit();
    in.exit_program(code);
}

}  // namespace querline
