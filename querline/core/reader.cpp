// The command reader: the main loop, prompts, script levels, continuation lines, SQL entry, "@" lines,
// comments and DOCUMENT.
#include <platform/base/clock.h>
#include <platform/lang/convert.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "command_table.h"
#include "querline/core/interpreter.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline {

namespace {
constexpr std::size_t read_size = 2500;
// The number that message 27 shows for a line too long inside a "/*" comment.
constexpr long long comment_line_too_long_number = 3;

bool is_line_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool only_blanks_after(std::string_view text, std::size_t from) {
    return skip_blanks(text.substr(from)).empty();
}

std::string time_of_day() {
    base::LocalTime now = base::local_time(base::wall_clock_seconds());
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return text;
}
}  // namespace

void Interpreter::command_loop() {
    while (true) {
        if (interrupted()) {
            clear_interrupt();
            pop_all_levels();
            settings_.mode = ReaderMode::commands;
            skipping_statement_ = false;
        }
        if (!read_command()) return;
    }
}

bool Interpreter::read_command() {
    switch (settings_.mode) {
        case ReaderMode::commands:
            return read_command_mode();
        case ReaderMode::sql_entry:
            return read_sql_entry();
    }
    say(msg::Kx2::unknown_reader_mode, {static_cast<int>(settings_.mode)});
    return false;
}

bool Interpreter::after_dispatch() {
    if (exit_done_) return false;
    if (run_after_dispatch_) {
        run_after_dispatch_ = false;
        run_buffer();
    }
    return !exit_done_;
}

void Interpreter::run_buffer() {
    session_->run_buffer();
}

bool Interpreter::read_command_mode() {
    skipping_statement_ = false;
    ReadResult read = read_line(settings_.sqlprompt);
    if (read.status == ReadStatus::end_of_input) return false;
    if (read.status == ReadStatus::interrupted) return true;
    if (read.status == ReadStatus::too_long) {
        refuse_long_line(read, false);
        return !exit_done_;
    }
    std::string text = std::move(read.text);
    while (!text.empty() && text.back() == '-' && !skip_blanks(text).starts_with("--")) {
        text.back() = ' ';
        ReadResult next = read_line(settings_.sqlcontinue);
        if (next.status == ReadStatus::end_of_input) return false;
        if (next.status == ReadStatus::interrupted) return true;
        if (next.status == ReadStatus::too_long || text.size() + next.text.size() > line_limit) {
            ReadResult joined{ReadStatus::too_long, text, next.status == ReadStatus::too_long ? next.last : '\0'};
            if (joined.last == 0 && !next.text.empty()) joined.last = next.text.back();
            refuse_long_line(joined, false);
            return !exit_done_;
        }
        text += next.text;
    }
    std::string_view line = skip_blanks(text);
    if (line.empty()) return true;
    if (settings_.blockterminator && text[0] == settings_.blockterminator && only_blanks_after(text, 1)) return true;
    if (line[0] == '$') {
        host_line(line.substr(1));
        return after_dispatch();
    }
    std::string_view command = text;
    if (settings_.sqlprefix && !command.empty() && command[0] == settings_.sqlprefix) command.remove_prefix(1);
    dispatch(command);
    return after_dispatch();
}

void Interpreter::host_line(std::string_view text) {
    if (command_disabled("host")) {
        say(msg::Kx2::command_disabled, {"$ (HOST command)"});
        return;
    }
    std::string_view rest = trim_right(text);
    if (settings_.sqlterminator && !rest.empty() && rest.back() == settings_.sqlterminator) rest.remove_suffix(1);
    cmd_host(rest);
}

bool Interpreter::read_sql_entry() {
    std::string prompt = "SQL> ";
    if (settings_.sqlnumber) {
        std::size_t number = buffer_.empty() ? 1 : buffer_.current() + 2;
        bool at_end = buffer_.empty() || buffer_.current() + 1 == buffer_.size();
        char text[32];
        std::snprintf(text, sizeof text, "%3zu%s ", number, at_end ? " " : "i");
        prompt = text;
    }
    ReadResult read = read_line(prompt);
    if (read.status == ReadStatus::end_of_input) return false;
    if (read.status == ReadStatus::interrupted) return true;
    if (read.status == ReadStatus::too_long) {
        refuse_long_line(read, true);
        return !exit_done_;
    }
    const std::string& line = read.text;
    if (skip_refused_statement(line)) return true;
    if (skip_blanks(line).empty()) {
        if (!block_mode_) settings_.mode = ReaderMode::commands;
        return true;
    }
    char first = line[0];
    if (settings_.blockterminator && first == settings_.blockterminator && only_blanks_after(line, 1)) {
        settings_.mode = ReaderMode::commands;
        return true;
    }
    if (first == '/' && only_blanks_after(line, 1)) {
        run_buffer();
        return !exit_done_;
    }
    if (settings_.sqlprefix && first == settings_.sqlprefix) {
        dispatch(std::string_view(line).substr(1));
        return after_dispatch();
    }
    if (settings_.xisql && first == settings_.xisql) {
        run_current_line(std::string_view(line).substr(1));
        return !exit_done_;
    }
    std::size_t position = buffer_.empty() ? 0 : buffer_.current() + 1;
    if (!buffer_insert(position, line)) return true;
    if (create_seen_ && !block_mode_) {
        std::string whole = buffer_.text();
        std::size_t consumed = 0;
        int row = lookup_command(whole, consumed);
        if (row > 0 && (command_table()[std::size_t(row) - 1].flags & command_flag::block)) block_mode_ = true;
    }
    if (!block_mode_ && settings_.sqlterminator && sql_buffer_current() && line.back() == settings_.sqlterminator) {
        std::string stored = line.substr(0, line.size() - 1);
        buffer_.replace(buffer_.current(), stored);
        run_buffer();
        return !exit_done_;
    }
    return true;
}

// ---- Reading lines ------------------------------------------------------------------------------------------

Interpreter::ReadResult Interpreter::read_line(std::string_view prompt, std::size_t limit, bool at_commands,
                                               bool logon_answer) {
    ReadResult result;
    if (interrupted()) {
        result.status = ReadStatus::interrupted;
        return result;
    }
    bool prompted = false;
    auto show_prompt = [&] {
        if (silent_ || (reading_script() && !settings_.echo) || (pending_ && !echo_pending_)) return;
        std::string text = settings_.time ? time_of_day() + " " : std::string();
        text += prompt;
        print(text);
        prompted = true;
    };
    show_prompt();
    while (true) {
        std::string line;
        bool from_script = reading_script() && !pending_;
        bool from_pending = pending_.has_value();
        bool overflow = false;
        char last = 0;
        long status = take_line(line, read_size, overflow, last);
        if (status == -2) {
            result.status = ReadStatus::interrupted;
            return result;
        }
        if (status == -1) {
            if (!reading_script()) {
                if (spool_) spool_write("^Z\n");
                result.status = ReadStatus::end_of_input;
                return result;
            }
            pop_level();
            if (!(prompted && settings_.termout)) show_prompt();
            continue;
        }
        std::string_view trimmed = trim_right(line);
        line.resize(trimmed.size());
        if (prompted && !from_pending) {
            if (from_script && settings_.echo)
                echo_line(line, logon_answer);
            else if (!from_script && spool_)
                spool_write((logon_answer ? mask_logon_text(line) : mask_passwords_in_command(line)) + "\n");
        }
        if (!overflow && line.size() > limit) {
            overflow = !(at_commands && skip_blanks(line).starts_with('@'));
            last = line.back();
        }
        if (overflow) {
            result.status = ReadStatus::too_long;
            line.resize(std::min(line.size(), limit));
            result.text = std::move(line);
            result.last = last;
            return result;
        }
        if (at_commands && skip_blanks(line).starts_with('@')) {
            start_at_line(line);
            continue;
        }
        result.text = std::move(line);
        return result;
    }
}

std::optional<std::string> Interpreter::read_hidden(std::string_view prompt) {
    return terminal_.read_hidden(prompt);
}

void Interpreter::echo_line(std::string_view line, bool logon_answer) {
    std::string shown = logon_answer ? mask_logon_text(line) : mask_passwords_in_command(line);
    if (spool_) spool_write(shown + "\n");
    if (!settings_.termout && reading_script()) return;
    std::size_t column = display_width(settings_.sqlprompt) % 8;
    write_terminal(shown + "\n", column);
}

long Interpreter::take_line(std::string& out, std::size_t size, bool& overflow, char& last) {
    overflow = false;
    last = 0;
    if (interrupted()) return -2;
    if (pending_) {
        if (echo_pending_) print(*pending_);
        echo_pending_ = false;
        out = std::move(*pending_);
        pending_.reset();
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return long(out.size());
    }
    if (levels_.empty()) {
        std::optional<std::string> typed = terminal_.read_line();
        if (interrupted()) return -2;
        if (!typed) return -1;
        out = std::move(*typed);
        return long(out.size());
    }
    std::FILE* file = levels_.back().file;
    out.clear();
    int c = 0;
    std::size_t length = 0;
    while ((c = std::getc(file)) != EOF && c != '\n') {
        ++length;
        if (out.size() < size)
            out += char(c);
        else
            overflow = true;
        if (!is_line_blank(char(c))) last = char(c);
    }
    if (std::ferror(file)) {
        run_oserror_action(errno);
        std::clearerr(file);
        interrupt();
        return -2;
    }
    if (c == EOF && length == 0) return -1;
    if (interrupted()) return -2;
    return long(out.size());
}

bool Interpreter::start_at_line(std::string_view line) {
    std::string_view rest = skip_blanks(line).substr(1);
    bool nested = !rest.empty() && rest[0] == '@';
    if (nested) rest.remove_prefix(1);
    if (command_disabled("start")) {
        say(msg::Kx2::command_disabled, {nested ? "@@ (START)" : "@ (START)"});
        return false;
    }
    rest = trim_right(rest);
    if (settings_.sqlterminator && !rest.empty() && rest.back() == settings_.sqlterminator) rest.remove_suffix(1);
    std::string text(rest);
    // A name that cannot be completed is still tried as it was given.
    if (nested && !complete_nested_name(text)) say(msg::Kx2::nested_script_name_unresolved);
    if (int(levels_.size()) >= max_script_levels) {
        say(msg::Kx2::too_many_nested_scripts, {max_script_levels});
        return false;
    }
    return push_script(text, false);
}

// A statement is never run in part: the rest of the one that the long line belongs to is read and dropped,
// and the failure counts as an SQL error for WHENEVER SQLERROR.
void Interpreter::refuse_long_line(const ReadResult& read, bool in_statement) {
    say(msg::Kx2::input_line_too_long, {static_cast<long long>(line_limit)});
    if (skipping_statement_) {
        if (!block_mode_ && settings_.sqlterminator && read.last == settings_.sqlterminator) skip_refused_statement(std::string(1, read.last));
        return;
    }
    if (!in_statement) {
        std::size_t consumed = 0;
        int row = lookup_command(read.text, consumed);
        unsigned flags = row > 0 ? command_table()[std::size_t(row) - 1].flags : 0;
        bool statement = (flags & command_flag::whole_text) && (flags & (command_flag::sql | command_flag::block));
        if (!statement) return;
        block_mode_ = (flags & command_flag::block) != 0;
    }
    if (sql_buffer_current()) buffer_.clear();
    bool ended = !block_mode_ && settings_.sqlterminator && read.last == settings_.sqlterminator;
    if (ended) {
        settings_.mode = ReaderMode::commands;
    } else {
        settings_.mode = ReaderMode::sql_entry;
        skipping_statement_ = true;
    }
    session_->run_sqlerror_action();
}

bool Interpreter::skip_refused_statement(std::string_view line) {
    if (!skipping_statement_) return false;
    bool ends = false;
    if (skip_blanks(line).empty())
        ends = !block_mode_;
    else if (settings_.blockterminator && line[0] == settings_.blockterminator && only_blanks_after(line, 1))
        ends = true;
    else if (line[0] == '/' && only_blanks_after(line, 1))
        ends = true;
    else if (!block_mode_ && settings_.sqlterminator && line.back() == settings_.sqlterminator)
        ends = true;
    if (ends) {
        skipping_statement_ = false;
        block_mode_ = false;
        settings_.mode = ReaderMode::commands;
    }
    return true;
}

void Interpreter::pop_level() {
    if (levels_.empty()) return;
    ScriptLevel level = std::move(levels_.back());
    levels_.pop_back();
    if (level.file && std::fclose(level.file) != 0) run_oserror_action(errno);
}

void Interpreter::pop_all_levels() {
    while (!levels_.empty()) pop_level();
}

// ---- Comments and DOCUMENT ----------------------------------------------------------------------------------

int Interpreter::cmd_comment(std::string_view whole) {
    std::string_view after = skip_blanks(whole);
    after.remove_prefix(std::min<std::size_t>(2, after.size()));
    std::string text(after);
    if (terminator_stripped_) text += settings_.sqlterminator;
    bool echo = settings_.echo;
    settings_.echo = settings_.document;
    std::string prompt = message(msg::Kx2::comment_prompt);
    ReadStatus status = ReadStatus::ok;
    bool refused = false;  // a line was too long: the comment is read to its end, and what follows it is not run
    while (text.find("*/") == std::string::npos && !interrupted()) {
        ReadResult read = read_line(prompt, line_limit + 2, false);
        if (read.status == ReadStatus::end_of_input) {
            settings_.echo = echo;
            exit_program(exit_code_);
        }
        status = read.status;
        if (status == ReadStatus::interrupted) break;
        if (status == ReadStatus::too_long) {
            if (!refused) say(msg::Kx2::input_line_too_long, {comment_line_too_long_number});
            refused = true;
            continue;
        }
        text += '\n';
        text += read.text;
    }
    settings_.echo = echo;
    if (interrupted() || status == ReadStatus::interrupted || refused) return 1;
    std::string_view tail = std::string_view(text).substr(text.find("*/") + 2);
    tail = skip_blanks(tail);
    if (tail.empty()) return 1;
    if (tail[0] == '$') {
        host_line(tail.substr(1));
        return after_dispatch() ? 1 : 0;
    }
    if (settings_.sqlprefix && tail[0] == settings_.sqlprefix) tail.remove_prefix(1);
    std::string command(tail);
    dispatch(command);
    return after_dispatch() ? 1 : 0;
}

int Interpreter::cmd_document(std::string_view) {
    bool echo = settings_.echo;
    settings_.echo = settings_.document;
    std::string prompt = message(msg::Kx2::comment_prompt);
    while (!interrupted()) {
        ReadResult read = read_line(prompt, line_limit + 2, false);
        if (read.status == ReadStatus::end_of_input) {
            settings_.echo = echo;
            exit_program(exit_code_);
        }
        if (read.status == ReadStatus::interrupted) break;
        if (read.status == ReadStatus::ok && trim(read.text) == "#") break;
    }
    settings_.echo = echo;
    return 1;
}

}  // namespace querline
