// Start-up, the exit sequence, output, messages, variables' values and the small shared services.
#include "querline/core/interpreter.h"
#include <algorithm>

#include <platform/base/config.h>
#include <platform/base/files.h>
#include <platform/base/paths.h>
#include <platform/lang/convert.h>
#include <platform/value/number_format.h>
#include <cerrno>
#include <cstring>

#include "command_table.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline {

// Holds the message catalogues behind every text that message() looks up. start() opens all four
// before anything else is printed; use_message_language() later replaces only kx1 and kx2, so kxw
// and cpy keep the start-up language.
class MessageCatalogs {
  public:
    base::Catalogue kxw, kx1, kx2, cpy;
    const base::Catalogue& of(Facility facility) const {
        switch (facility) {
            case Facility::kxw:
                return kxw;
            case Facility::kx1:
                return kx1;
            case Facility::kx2:
                return kx2;
            case Facility::cpy:
                return cpy;
        }
        // Reached only when the value matches no enumerator; the function still has to return a
        // live reference, so it falls back to kx2.
        return kx2;
    }
};

namespace {
constexpr std::string_view program_version = "1.0.0.0.0";
// Ends a start-up that cannot go on, because a catalogue does not open or the logon is given up.
// Misread words on the command line use the next status instead.
constexpr int exit_usage = 3;
// A command line that the program cannot read ends it as other command-line tools do.
constexpr int exit_wrong_usage = 2;
// "--help" prints the usage on the terminal's output and ends the program with status 0.
constexpr std::string_view help_option = "-help";
// Shared by two exits: --help sends these through say() as normal output, usage_error() through
// message_box().
constexpr msg::Kx2 usage_lines[] = {msg::Kx2::usage_line_1, msg::Kx2::usage_line_2, msg::Kx2::usage_line_3,
                                    msg::Kx2::usage_line_4};

// The process keeps only 8 bits of the status; a failure must stay a failure.
int process_status(int code) {
    // A code of 256 masks to 0, which would read as success, so it becomes 255. A code of 260
    // gives 4, and only a true 0 stays 0.
    int status = code & 0xFF;
    return (status == 0 && code != 0) ? 0xFF : status;
}
}  // namespace

Interpreter::Interpreter(Terminal& terminal, ProgramFiles files)
    : terminal_(terminal),
      files_(std::move(files)),
      catalogs_(std::make_unique<MessageCatalogs>()),
      session_(std::make_unique<SqlSession>(*this)) {
    // One flag for each row of the command table, none disabled at first. The two sizes must stay
    // equal.
    disabled_.assign(command_table().size(), false);
}

Interpreter::~Interpreter() {
    // Closes the files directly instead of through the exit sequence, so a failing close here
    // cannot run the WHENEVER OSERROR action or throw out of the destructor.
    if (spool_) std::fclose(spool_);
    for (ScriptLevel& level : levels_)
        if (level.file) std::fclose(level.file);
}

void Interpreter::set_session(std::unique_ptr<SqlSession> session) {
    // The session set before is destroyed here. The new one must not be null: start-up and the
    // exit sequence call session_ without a check.
    session_ = std::move(session);
}

// ---- Messages and output --------------------------------------------------------------------------------

std::string Interpreter::message(Facility facility, int number, std::initializer_list<MessageArg> args) const {
    return catalogs_->of(facility).format_list(number, std::span<const MessageArg>(args.begin(), args.size()));
}

bool Interpreter::has_message(Facility facility, int number) const {
    return catalogs_->of(facility).text(number).has_value();
}

// Each timing_stop() removes one timer, the newest first, which is what ends this loop.
void Interpreter::stop_all_timers() {
    while (!timers_.empty()) timing_stop(true);
}

void Interpreter::show_settings(std::string_view names) {
    // cmd_show() runs under the command name "set" for this one call. The real name is moved
    // aside, not copied, and must be put back afterwards.
    std::string command = std::move(current_command_);
    current_command_ = "set";
    cmd_show(names);
    current_command_ = std::move(command);
}

void Interpreter::say(Facility facility, int number, std::initializer_list<MessageArg> args) {
    std::string text = message(facility, number, args);
    // Catalogue texts may or may not end in a line end; exactly one is added when it is missing,
    // so an empty message prints as an empty line.
    if (text.empty() || text.back() != '\n') text += '\n';
    print(text);
}

void Interpreter::print(std::string_view text) {
    // The spool comes before the TERMOUT test, so a script running with TERMOUT OFF still fills
    // its spool file. Outside a script TERMOUT has no effect and the text is shown.
    if (spool_) spool_write(text);
    if (!settings_.termout && reading_script()) return;
    write_terminal(text, 0);
}

// Prints a line followed by blanks that only some receivers want. With blanks above 0 the line
// must end in its line end, since the last character is cut off and put back behind the blanks:
// "ab\n" with 3 blanks becomes "ab   \n".
void Interpreter::print_line(std::string_view line, std::size_t blanks) {
    const bool to_terminal = settings_.termout || !reading_script();
    const bool terminal_trims = settings_.trimout;
    // Padding is skipped when nobody would see it: no spool is open, and the terminal is either
    // silent or trims the blanks anyway.
    if (blanks == 0 || (!spool_ && (!to_terminal || terminal_trims))) {
        print(line);
        return;
    }
    padded_line_.assign(line.substr(0, line.size() - 1));
    padded_line_.append(blanks, ' ');
    padded_line_ += '\n';
    if (spool_) spool_write(padded_line_);
    // The spool always gets the padded line; TRIMOUT decides only what the terminal gets.
    if (to_terminal) write_terminal(terminal_trims ? line : std::string_view(padded_line_), 0);
}

void Interpreter::spool_write(std::string_view text) {
    // A short write counts as an operating system error. The action may say EXIT, so this call,
    // and with it any print(), can throw ProgramExit.
    if (std::fwrite(text.data(), 1, text.size(), spool_) != text.size()) run_oserror_action(errno);
}

void Interpreter::write_terminal(std::string_view text, std::size_t start_column) {
    if (text.empty()) {
        terminal_.write(text);
        return;
    }
    // A member, not a local, so its storage is reused from one print to the next.
    std::string& out = terminal_text_;
    if (!settings_.tab) {
        // TRIMOUT drops the blanks that end a line; a prompt, which has no line end, keeps them.
        if (!settings_.trimout || text.find(" \n") == std::string_view::npos) {
            terminal_.write(text);
            return;
        }
        out.clear();
        for (std::size_t from = 0; from < text.size();) {
            std::size_t end = text.find('\n', from);
            if (end == std::string_view::npos) {
                out.append(text.substr(from));
                break;
            }
            std::size_t last = end;
            while (last > from && text[last - 1] == ' ') --last;
            out.append(text.substr(from, last - from));
            out += '\n';
            from = end + 1;
        }
        terminal_.write(out);
        return;
    }
    // Splits the text into body, blanks at its end and final line ends. With TRIMOUT OFF "ab  \n"
    // gives one line end and two held blanks. With TRIMOUT ON it gives none held, while the prompt
    // "SQL> " still holds one because no line end follows.
    std::size_t line_ends = 0;
    while (line_ends < text.size() && text[text.size() - 1 - line_ends] == '\n') ++line_ends;
    std::string_view body = text.substr(0, text.size() - line_ends);
    std::size_t held = 0;
    if (!(settings_.trimout && line_ends > 0))
        while (held < body.size() && body[body.size() - 1 - held] == ' ') ++held;
    // The result is never longer than the text; the buffer only grows, so that most prints fill it in place.
    if (out.size() < text.size()) out.resize(text.size());
    const lang::Charset& charset = lang::default_charset();
    std::size_t length = 0;
    std::size_t from = 0;
    // Tab stops depend on the screen column, so the first line counts from where the text starts,
    // for instance behind a prompt, and later lines count from 0.
    int column = int(start_column);
    while (true) {
        std::size_t end = body.find('\n', from);
        std::string_view line = body.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        // Each line is converted straight into the buffer behind what is already there. The held
        // blanks are added after the loop, so this relies on the conversion leaving out the blanks
        // that end a line.
        length += lang::blanks_to_tabs_into(out.data() + length, line, charset, column);
        if (end == std::string_view::npos) break;
        out[length++] = '\n';
        from = end + 1;
        column = 0;
    }
    // Most texts end in one line end and no blank, which take no call.
    if (held) std::memset(out.data() + length, ' ', held);
    length += held;
    if (line_ends == 1)
        out[length] = '\n';
    else
        std::memset(out.data() + length, '\n', line_ends);
    length += line_ends;
    terminal_.write(std::string_view(out.data(), length));
}

bool Interpreter::interrupted() {
    // Asking the terminal clears its note, so the note must be passed on at once. The answer comes
    // from the member, which lets later calls still see an interrupt that an earlier one took.
    if (terminal_.take_interrupt()) interrupt();
    return interrupted_;
}

bool Interpreter::use_message_language(std::string_view code) {
    // The start-up language is kept as an empty string, so asking for it by name or with an empty
    // code compares as the same choice.
    std::string wanted = code.empty() || code == files_.language ? std::string() : std::string(code);
    if (wanted == message_language_) return true;
    const std::string& language = wanted.empty() ? files_.language : wanted;
    // Both catalogues are opened into locals and moved in only when both succeed. After a failure
    // the old pair stays in use, never a mixture of two languages.
    base::Catalogue kx1 = base::Catalogue::open("QUEL31", "kx1", language);
    base::Catalogue kx2 = base::Catalogue::open("QUEL31", "kx2", language);
    if (kx1.status() != base::CatalogueStatus::open || kx2.status() != base::CatalogueStatus::open) return false;
    catalogs_->kx1 = std::move(kx1);
    catalogs_->kx2 = std::move(kx2);
    message_language_ = std::move(wanted);
    return true;
}

// ---- Start-up ---------------------------------------------------------------------------------------------

int Interpreter::run(const std::vector<std::string>& arguments) {
    try {
        start(arguments);
        command_loop();
        // exit_program() always throws, so the only way out with a status is the handler below,
        // also when start() or a command ends the program early.
        exit_program(exit_code_);
    } catch (const ProgramExit& done) {
        return done.status;
    }
}

namespace {
std::string command_line_argument(std::string_view word) {
    std::string_view rest = word;
    if (!word.empty() && (word[0] == '\'' || word[0] == '"')) {
        // read_text() moves rest past the quoted text. Only a word used up completely, such as 'a
        // b' with its quotes, is kept; a word with anything behind its closing quote is quoted as
        // a whole.
        TextArgument quoted = read_text(rest, word.size());
        if (quoted.error == TextError::none && rest.empty()) return std::string(word);
    }
    return quote_if_needed(word);
}
}  // namespace

void Interpreter::start(const std::vector<std::string>& arguments) {
    const std::string& language = files_.language;
    auto open = [&](base::Catalogue& catalogue, std::string_view facility) {
        catalogue = base::Catalogue::open("QUEL31", facility, language);
        if (catalogue.status() == base::CatalogueStatus::open) return true;
        terminal_.message_box("Message file " + std::string(facility) + "<lang>.cat not found!\n");
        return false;
    };
    // kxw comes first because it holds the text for a missing home directory. These failures throw
    // directly, not through exit_program(), so no exit sequence runs. The message is built in, as
    // no catalogue can be relied on yet.
    if (!open(catalogs_->kxw, "kxw")) throw ProgramExit{exit_usage};
    // From here on exit_program() runs the exit sequence.
    running_ = true;
    if (!open(catalogs_->kx1, "kx1") || !open(catalogs_->kx2, "kx2") || !open(catalogs_->cpy, "cpy"))
        throw ProgramExit{exit_usage};
    if (files_.home_dir.empty()) terminal_.message_box(message(msg::Kxw::home_not_set) + "\n");

    version_line_ = message(msg::Kx2::version_line, {program_version, 0});

    // Options are read left to right: the version option and --help end the program before any later word is seen.
    std::size_t i = 0;
    // Stops at the first word that is empty or does not start with "-". A lone "-" leaves an empty
    // option and ends in the usage error.
    for (; i < arguments.size() && !arguments[i].empty() && arguments[i][0] == '-'; ++i) {
        std::string_view option = std::string_view(arguments[i]).substr(1);
        if (equal_nocase(option, "s")) {
            silent_ = true;
        } else if (option == "?") {
            print(version_line_ + (version_line_.ends_with('\n') ? "" : "\n"));
            exit_program(0);
        } else if (option == help_option) {
            for (msg::Kx2 line : usage_lines) say(line);
            exit_program(0);
        } else {
            usage_error();
        }
    }
    if (silent_) settings_.echo = false;
    std::optional<std::string> logon;
    // The word order is fixed: an optional logon, then an optional "@script", then that script's
    // arguments. A second word without "@" is a usage error.
    if (i < arguments.size() && !arguments[i].starts_with('@')) {
        logon = arguments[i];
        ++i;
    }
    std::string start_text;
    if (i < arguments.size()) {
        if (!arguments[i].starts_with('@')) usage_error();
        // Each word after the script's name is one argument, blanks included; a word that is already one
        // quoted text stays as it is.
        start_text = arguments[i].substr(1);
        for (++i; i < arguments.size(); ++i) start_text += ' ' + command_line_argument(arguments[i]);
    }

    if (!silent_) {
        bool tab = settings_.tab;
        // The version line is written with its blanks as they are; the user's TAB setting is put
        // back right after.
        settings_.tab = false;
        print(version_line_.ends_with('\n') ? version_line_ : version_line_ + "\n");
        settings_.tab = tab;
    }

    std::string no_logon = message(msg::Kx2::no_logon_keyword);
    // The keyword comes from the catalogue, and only the first 6 characters count, in either case.
    // An empty keyword matches nothing, so a logon is then never skipped.
    bool skip_logon = logon && !no_logon.empty() &&
                      equal_nocase(std::string_view(*logon).substr(0, 6), std::string_view(no_logon).substr(0, 6));
    bool script_pushed = false;
    if (!skip_logon) {
        // A logon word is left in pending_ and not handed to logon(), which is called with empty
        // text below. Without a logon word the script is pushed first, so it is already open while
        // the logon asks for the user name.
        echo_pending_ = false;
        if (logon)
            pending_ = *logon;
        else if (!start_text.empty())
            script_pushed = push_script(start_text, false);
        SqlSession::LogonResult result = SqlSession::LogonResult::failed;
        for (int attempt = 0; attempt < 3; ++attempt) {
            result = session_->logon("");
            if (result == SqlSession::LogonResult::end_of_input) exit_program(exit_code_);
            if (interrupted()) exit_program(exit_code_);
            // Only a plain failure is tried again. The result "unavailable" also leaves the loop,
            // and the program goes on unconnected.
            if (result != SqlSession::LogonResult::failed || session_->connected()) break;
            // Lines from a pipe or a file belong to a script; they are never taken for a user name.
            if (!terminal_.reads_keyboard() && !reading_script()) {
                say(msg::Kx2::logon_failed_without_terminal);
                exit_program(exit_usage);
            }
        }
        if (result == SqlSession::LogonResult::failed && !session_->connected()) {
            say(msg::Kx2::logon_attempts_failed, {3});
            exit_program(exit_usage);
        }
        if (!silent_ && session_->connected()) {
            if (const Variable* banner = variables_.find(message(msg::Kx2::server_banner_variable));
                banner && banner->kind == VariableKind::text && !banner->value.empty())
                say(msg::Kx2::connected_banner, {banner->value});
        }
    }
    // Covers the cases where the logon did not need the script. If the push above was tried and
    // failed, logon is empty and skip_logon false, so it is not tried twice.
    if (!start_text.empty() && !script_pushed && (logon || skip_logon)) push_script(start_text, false);

    current_command_ = "startup";
    // The flag and the command name apply to these two pushes only and are reset before the
    // command loop begins.
    pushing_startup_ = true;
    push_script("LOGIN.SQL", true);
    if (!files_.site_script.empty()) push_script(files_.site_script, true);
    pushing_startup_ = false;
    current_command_.clear();

    // Whatever start-up left in the working area is dropped, so the first command meets an empty
    // SQL buffer.
    buffer_.clear();
    current_buffer_ = CurrentBuffer::sql;
    buffer_name_ = "SQL";
}

// The usage goes where errors go (standard error on the streams), so that it never mixes with a script's output.
void Interpreter::usage_error() {
    std::string usage;
    for (msg::Kx2 line : usage_lines) {
        usage += message(line);
        if (!usage.ends_with('\n')) usage += '\n';
    }
    terminal_.message_box(usage);
    exit_program(exit_wrong_usage);
}

// ---- Exit -------------------------------------------------------------------------------------------------

void Interpreter::exit_program(int code) {
    // The code is stored even during the exit sequence. If EXIT 0 is closing a script and the
    // OSERROR action says EXIT 4, the inner call only stores 4 and throws, the step swallows that,
    // and the outer call ends with status 4.
    exit_code_ = code;
    if (running_ && !exiting_) {
        exiting_ = true;
        exit_sequence();
    }
    throw ProgramExit{process_status(exit_code_)};
}

void Interpreter::exit_sequence() {
    // A step may run the WHENEVER OSERROR action (a script or spool file that fails to close), and that
    // action may say EXIT: it sets the status, and the sequence still goes on to end the session.
    auto step = [](auto&& run) {
        try {
            run();
        } catch (const ProgramExit&) {
        }
    };
    // Scripts and spool are closed while the session is still there, since their error action may
    // run commands. Variables and binds go last, after the disconnect.
    step([&] { pop_all_levels(); });
    session_->clear_report(SqlSession::ReportPart::columns);
    session_->clear_report(SqlSession::ReportPart::breaks);
    session_->clear_report(SqlSession::ReportPart::computes);
    step([&] {
        if (spool_) close_spool();
    });
    settings_.flagger = 0;
    session_->disconnect_at_exit();
    timers_.clear();
    variables_.clear();
    binds_.clear();
}

// ---- Errors of the operating system -------------------------------------------------------------------------

void Interpreter::run_oserror_action(int error_number) {
    constexpr int interrupted_call = EINTR;
    // The depth test stops recursion: an action that prints to the same failing spool comes back
    // here and returns at once.
    if (oserror_action_.empty() || error_number == interrupted_call || oserror_depth_ > 0) return;
    oscode_ = error_number;
    ++oserror_depth_;
    // A copy, because the action may itself be a command that changes oserror_action_ while it
    // runs.
    std::string action = oserror_action_;
    try {
        dispatch(action);
    } catch (...) {
        // Needed when the action says EXIT: the exit sequence may catch that and go on, and a
        // later failing step must still be able to run the action.
        --oserror_depth_;
        throw;
    }
    --oserror_depth_;
}

// ---- Timers -----------------------------------------------------------------------------------------------

void Interpreter::timing_start(std::string name) {
    // Timers nest: the newest is the one that timing_stop() ends. The steady clock keeps the
    // elapsed time right when the system time is changed.
    timers_.push_back({std::move(name), std::chrono::steady_clock::now()});
}

void Interpreter::timing_stop(bool report) {
    if (timers_.empty()) return;
    // A reference into the list, valid only until pop_back(), so the report has to be printed
    // first.
    const Timer& timer = timers_.back();
    if (report) {
        auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - timer.start);
        std::string line = timer.name.empty() ? std::string() : message(msg::Kx2::timer_name, {timer.name});
        line += message(msg::Kx2::elapsed_time, {static_cast<long long>(elapsed.count())});
        print(line + "\n");
    }
    timers_.pop_back();
}

// ---- Variables' values ---------------------------------------------------------------------------------------

std::optional<Variable> Interpreter::lookup_variable(std::string_view name) {
    // The prefix is matched in either case and cut off. Names of defined variables cannot contain
    // a point, so they never clash with it.
    if (starts_with_nocase(name, "sql.")) return predefined(name.substr(4));
    if (const Variable* v = variables_.find(name)) return *v;
    return std::nullopt;
}

bool Interpreter::define_text(std::string_view name, std::string_view value) {
    if (variables_.define(name, VariableKind::text, value) == SubstitutionVariables::Result::ok) return true;
    say(msg::Kx2::variable_not_defined_failure, {std::string(name)});
    return false;
}

namespace {
std::optional<long long> text_format_width(std::string_view format) {
    // "A20" gives 20; "A" alone or a number mask gives nothing, and the caller then uses its own
    // width.
    if (format.size() < 2 || to_lower(format[0]) != 'a') return std::nullopt;
    return parse_digits(format.substr(1));
}
}  // namespace

// Finds the width to pass to format_value(), which should get the same format. A buffer variable
// answers -1, which must not be passed on: as a size_t it would become a huge width.
long long Interpreter::value_width(const Variable& variable, std::string_view format) const {
    switch (variable.kind) {
        case VariableKind::text:
            if (auto width = text_format_width(format)) return *width;
            return static_cast<long long>(display_width(variable.value));
        case VariableKind::number: {
            std::string_view mask = format;
            // An "A" format means nothing for a number, so NUMFORMAT takes its place. With no
            // NUMFORMAT, or a mask that does not parse, NUMWIDTH decides: "A20" on a number gives
            // 10 by default.
            if (mask.empty() || to_lower(mask[0]) == 'a') mask = settings_.numformat;
            if (!mask.empty())
                if (auto parsed = value::NumberMask::parse(mask)) return parsed->width();
            return settings_.numwidth;
        }
        case VariableKind::buffer:
            return -1;
    }
    return -1;
}

std::string Interpreter::format_value(const Variable& variable, std::string_view format, std::size_t width) const {
    if (variable.kind == VariableKind::text) {
        std::string out(cut_to_width(variable.value, width));
        // Measured again after the cut, because width counts screen columns: a wide character that
        // does not fit can leave the text one column short.
        std::size_t shown = display_width(out);
        if (shown < width) out.append(width - shown, ' ');
        return out;
    }
    if (variable.kind != VariableKind::number || variable.value.empty()) return std::string(width, ' ');
    auto number = value::Decimal::parse(variable.value);
    // A number without a value, or with text that does not parse, shows as blanks, so columns stay
    // aligned.
    if (!number) return std::string(width, ' ');
    std::string_view mask = format;
    if (mask.empty() || to_lower(mask[0]) == 'a') mask = settings_.numformat;
    if (!mask.empty())
        if (auto parsed = value::NumberMask::parse(mask)) return parsed->format(number.value);
    return value::write_in_width(number.value, int(width));
}

}  // namespace querline
