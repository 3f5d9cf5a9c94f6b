// The commands that reach outside the interpreter or stand alone: SPOOL, EDIT, HOST, HELP, TIMING, PAUSE,
// PROMPT, REMARK, RUNPANE and CLEAR.
#include <platform/base/config.h>
#include <platform/base/files.h>
#include <platform/base/paths.h>
#include <platform/base/process.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "command_table.h"
#include "querline/core/interpreter.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline {

namespace {
constexpr std::string_view spool_extension = "LST";
constexpr std::string_view work_file = "kweedt.buf";
constexpr std::string_view no_interpreter = "No command interpreter.";
constexpr std::size_t file_name_limit = 4096;

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    while (true) {
        std::string_view word = first_word(text);
        if (word.empty()) return words;
        words.emplace_back(word);
        text = skip_blanks(text).substr(word.size());
    }
}
}  // namespace

// ---- SPOOL ------------------------------------------------------------------------------------------------

void Interpreter::close_spool() {
    std::FILE* file = spool_;
    spool_ = nullptr;
    spool_name_.clear();
    if (file && std::fclose(file) != 0) {
        say(msg::Kx2::spool_close_failed);
        run_oserror_action(errno);
    }
}

int Interpreter::cmd_spool(std::string_view argument) {
    std::string_view text = trim(argument);
    if (text.empty()) {
        if (spool_)
            say(msg::Kx2::spooling_to, {spool_name_});
        else
            say(msg::Kx2::not_spooling);
        return 1;
    }
    if (equal_nocase(text, "off") || equal_nocase(text, "out")) {
        if (spool_)
            close_spool();
        else
            say(msg::Kx2::not_spooling);
        return 1;
    }
    TextArgument name = read_text(text, file_name_limit);
    if (name.error != TextError::none) {
        report_text_error(name, file_name_limit);
        return 0;
    }
    for (char c : name.value)
        if (is_blank(c)) {
            say(msg::Kx2::spool_name_has_blank, {name.value, c});
            return 0;
        }
    // APPEND after the name adds to a file that is there; without it the file starts empty.
    bool append = equal_nocase(trim(text), "append");
    std::string path = with_suffix(name.value, spool_extension);
    if (spool_) close_spool();
    std::FILE* file = std::fopen(path.c_str(), append ? "a" : "w");
    if (!file) {
        int error = errno;
        say(msg::Kx2::spool_create_failed);
        run_oserror_action(error);
        return 0;
    }
    spool_ = file;
    spool_name_ = path;
    return 1;
}

// ---- EDIT and HOST ----------------------------------------------------------------------------------------

int Interpreter::cmd_edit(std::string_view argument) {
    std::string editor;
    if (const Variable* defined = variables_.find("_EDITOR")) {
        editor = defined->value;
        if (trim(editor).empty()) {
            say(msg::Kx2::editor_not_defined, {"Editor", "not", "defined.  Use DEFINE _EDITOR."});
            return 0;
        }
    } else if (auto visual = base::config_value("VISUAL"); visual && !visual->empty()) {
        editor = *visual;
    } else if (auto plain = base::config_value("EDITOR"); plain && !plain->empty()) {
        editor = *plain;
    } else {
        editor = "vi";
    }
    std::vector<std::string> command = split_words(editor);
    std::string_view name_text = trim(argument);
    std::string path;
    bool reading_back = name_text.empty();
    if (reading_back) {
        std::optional<std::filesystem::path> cache = base::user_dir(base::UserDir::cache);
        path = cache ? (*cache / work_file).string() : std::string(work_file);
        use_sql_buffer();
        if (!save_buffer(path, 3)) return 0;
    } else {
        std::string_view rest = name_text;
        TextArgument name = read_text(rest, file_name_limit);
        if (name.error != TextError::none) {
            report_text_error(name, file_name_limit);
            return 0;
        }
        path = with_suffix(name.value, settings_.suffix);
    }
    command.push_back(path);
    terminal_.flush();
    std::optional<int> status = base::run_program(command);
    if (!status) {
        if (command_disabled("host")) {
            say(msg::Kx2::command_disabled, {"host"});
            return 0;
        }
        // The file name goes to the shell as one quoted word, so that nothing in it runs as a command.
        std::string line = editor + " '";
        for (char c : path) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += "'";
        cmd_host(line);
    }
    if (reading_back) load_file(path, true);
    return 1;
}

int Interpreter::cmd_host(std::string_view argument) {
    std::string_view text = skip_blanks(argument);
    if (!text.empty() && text[0] == '$') text = skip_blanks(text.substr(1));
    text = trim_right(text);
    terminal_.flush();
    std::optional<int> status;
    if (text.empty()) {
        std::optional<std::string> shell = base::config_value("SHELL");
        std::vector<std::string> argv{shell && !shell->empty() ? *shell : std::string("/bin/sh")};
        status = base::run_program(argv);
    } else {
        status = base::run_shell_command(text);
    }
    if (!status) {
        print(std::string(no_interpreter) + "\n");
        variables_.define("_RC", VariableKind::text, no_interpreter);
        return 0;
    }
    variables_.define("_RC", VariableKind::text, std::to_string(*status));
    return 1;
}

// ---- HELP -------------------------------------------------------------------------------------------------

namespace {
std::string collapse_blanks(std::string_view text) {
    std::string out;
    for (std::string& word : split_words(text)) {
        if (!out.empty()) out += ' ';
        out += upper(word);
    }
    return out;
}
}  // namespace

int Interpreter::cmd_help(std::string_view argument) {
    std::filesystem::path file = std::filesystem::path(files_.home_dir) / "help" / "quel.txt";
    std::optional<std::string> content = base::read_file(file);
    if (!content) {
        terminal_.message_box(message(msg::Kxw::help_unavailable) + "\n");
        return 0;
    }
    std::string wanted = collapse_blanks(argument);
    std::string_view rest = *content;
    auto has_topic = [&](const std::string& name) { return content->find("# " + name + "\n") != std::string::npos; };
    if (!wanted.empty() && !has_topic(wanted)) {
        // A command's topic is found under its table name also when the command is typed abbreviated.
        std::size_t consumed = 0;
        int row = lookup_command(argument, consumed);
        if (row > 0) wanted = upper(command_table()[std::size_t(row) - 1].name);
    }
    std::string topic_text, first_text;
    bool in_topic = false, in_first = false, seen_first = false, found = false;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.starts_with("# ")) {
            std::string name = collapse_blanks(line.substr(2));
            if (found && in_topic) break;
            in_topic = !wanted.empty() && name == wanted;
            found = found || in_topic;
            in_first = !seen_first;
            seen_first = true;
            continue;
        }
        if (in_topic) topic_text += std::string(line) + "\n";
        if (in_first) first_text += std::string(line) + "\n";
    }
    print(found ? topic_text : first_text);
    return 1;
}

// ---- TIMING -----------------------------------------------------------------------------------------------

int Interpreter::cmd_timing(std::string_view argument) {
    std::string_view text = skip_blanks(argument);
    if (text.empty()) {
        if (timers_.empty())
            say(msg::Kx2::no_timers);
        else
            say(msg::Kx2::timers_running,
                {static_cast<long long>(timers_.size()),
                 timers_.size() == 1 ? std::string() : message(msg::Kx2::timers_plural_ending)});
        return 1;
    }
    std::string_view word = first_word(text);
    std::string_view rest = skip_blanks(text.substr(word.size()));
    if (starts_with_nocase(word, "start")) {
        std::string name;
        if (!rest.empty()) {
            TextArgument value = read_text(rest, 240);
            if (value.error != TextError::none) {
                report_text_error(value, 240);
                return 0;
            }
            name = value.value;
        }
        timing_start(std::move(name));
        return 1;
    }
    bool show = starts_with_nocase(word, "show");
    if (show || starts_with_nocase(word, "stop")) {
        if (timers_.empty()) {
            say(msg::Kx2::no_timer_running, {std::string(word.substr(0, 4))});
            return 0;
        }
        if (show) {
            Timer copy = timers_.back();
            timing_stop(true);
            timers_.push_back(std::move(copy));
        } else {
            timing_stop(true);
        }
        return 1;
    }
    report_bad_value("TIMING", "", text);
    return 0;
}

// ---- PAUSE, PROMPT, REMARK, RUNPANE --------------------------------------------------------------------------

int Interpreter::cmd_pause(std::string_view argument) {
    if (!argument.empty()) print(std::string(argument) + "\n");
    std::optional<std::string> line = terminal_.read_line();
    if (!line) exit_program(exit_code_);
    if (spool_) spool_write(*line + "\n");
    return 1;
}

int Interpreter::cmd_prompt(std::string_view argument) {
    print(std::string(argument) + "\n");
    return 1;
}

int Interpreter::cmd_remark(std::string_view) {
    return 1;
}

int Interpreter::cmd_runpane(std::string_view) {
    say(msg::Kx2::command_not_available, {"RUNPANE"});
    return 1;
}

// ---- CLEAR ------------------------------------------------------------------------------------------------

int Interpreter::cmd_clear(std::string_view argument) {
    enum Word { breaks = 1, computes, screen, sql, buffer, timing, columns, question };
    static constexpr Keyword words[] = {{"breaks", 3, breaks},   {"computes", 4, computes}, {"screen", 3, screen},
                                        {"sql", 0, sql},         {"buffer", 4, buffer},     {"timing", 4, timing},
                                        {"columns", 3, columns}, {"?", 0, question}};
    std::string_view text = argument;
    auto confirm = [&](std::string_view keyword) {
        if (current_command_ == "clear" && !reading_script() && !silent_)
            say(msg::Kx2::cleared, {std::string(keyword)});
    };
    while (!skip_blanks(text).empty()) {
        std::string_view before = skip_blanks(text);
        const Keyword* word = take_keyword(text, words);
        if (!word) {
            report_bad_value("CLEAR", "", before);
            text = before.substr(first_word(before).size());
            continue;
        }
        switch (word->value) {
            case breaks:
                session_->clear_report(SqlSession::ReportPart::breaks);
                confirm("breaks");
                break;
            case computes:
                session_->clear_report(SqlSession::ReportPart::computes);
                confirm("computes");
                break;
            case screen:
                terminal_.clear();
                break;
            case sql:
                if (sql_buffer_current())
                    buffer_.clear();
                else
                    sql_image_ = {};
                confirm("sql");
                break;
            case buffer:
                buffer_.clear();
                confirm("buffer");
                break;
            case timing:
                stop_all_timers();
                break;
            case columns:
                session_->clear_report(SqlSession::ReportPart::columns);
                confirm("columns");
                break;
            case question:
                say(msg::Kx2::invalid_option);
                break;
        }
    }
    return 1;
}

}  // namespace querline
