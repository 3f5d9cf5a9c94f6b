#include "window_program.h"

#include <platform/base/config.h>

#include "window_terminal.h"

namespace querline::window {

namespace {

// The status of a program that cannot start for want of a message catalogue, as on the standard streams.
constexpr int missing_texts_status = 3;

// The LOGON dialog's fields as the program's arguments: the user name and host as the logon word, the
// password handed to the password prompt directly, so that no character of it is read as a separator.
std::vector<std::string> logon_arguments(const LogonFields& fields, WindowTerminal& terminal) {
    if (fields.user.empty()) return {};
    std::string word = fields.user;
    // A user field may carry its own password or database ("/" alone logs on without a password); the
    // other fields fill in what it leaves out.
    std::size_t at = word.find('@');
    bool has_password = word.substr(0, at).find('/') != std::string::npos;
    if (at == std::string::npos && !fields.host.empty()) word += "@" + fields.host;
    if (!has_password && !fields.password.empty()) terminal.preset_hidden_answer(fields.password);
    return {word};
}

}  // namespace

std::optional<int> run_in_window(const std::vector<std::string>& arguments, const ProgramFiles& files,
                                 const SessionMaker& make_session, std::string* error) {
    if (!display_available()) {
        if (error) *error = "no display";
        return std::nullopt;
    }
    WindowTerminal terminal(files.share_dir);
    if (!terminal.has_texts()) {
        if (!terminal.tell_texts_missing(error)) return std::nullopt;
        return missing_texts_status;
    }
    if (!terminal.open(error)) return std::nullopt;
    Interpreter interpreter(terminal, files);
    if (make_session) interpreter.set_session(make_session(interpreter));
    terminal.attach(interpreter);
    std::vector<std::string> words = arguments;
    if (words.empty()) {
        std::optional<LogonFields> fields = terminal.ask_logon();
        if (!fields) return 0;
        words = logon_arguments(*fields, terminal);
    }
    return interpreter.run(words);
}

}  // namespace querline::window

extern "C" void quel31_run_window(querline::window::WindowRun* run) {
    run->status = querline::window::run_in_window(*run->arguments, *run->files, *run->make_session, &run->error);
}
