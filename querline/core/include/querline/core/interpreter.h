// The command interpreter: one object that owns the settings, the variables, the SQL buffer, the script
// levels, the spool file and the timers, reads commands from the terminal and from scripts, and runs them
// through the command table. The SQL side is reached through the SqlSession it owns.
//
// exit_program() runs the exit sequence and then throws ProgramExit, which run() catches; nothing else throws
// out of a command handler.
#pragma once

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <platform/base/catalogue.h>

#include "querline/core/settings.h"
#include "querline/core/sql_buffer.h"
#include "querline/core/sql_session.h"
#include "querline/core/terminal.h"
#include "querline/core/variables.h"
#include "querline/messages.h"

namespace querline {

enum class Facility { kxw, kx1, kx2, cpy };

/// One argument of a numbered message: a number or a text (it refers to the text; keep it in one expression).
using MessageArg = base::FormatArg;

/// Thrown by Interpreter::exit_program after the exit sequence; carries the process exit status.
struct ProgramExit {
    int status;
};

struct CommandRow;
struct TextArgument;
class MessageCatalogs;

/// Where the program's own files are.
struct ProgramFiles {
    std::string share_dir;    // holds messages/ and help/
    std::string home_dir;     // default directory of the site script
    std::string site_script;  // empty: none
    std::string language = "us";
};

class Interpreter {
  public:
    static constexpr int max_script_levels = 20;
    static constexpr int max_dispatch_levels = 20;
    static constexpr std::size_t line_limit = 2499;

    Interpreter(Terminal& terminal, ProgramFiles files);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    /// Installs the SQL side; without one the defaults of SqlSession answer.
    void set_session(std::unique_ptr<SqlSession> session);
    SqlSession& session() { return *session_; }

    /// Runs the program with its arguments (without the program name); returns the process exit status.
    int run(const std::vector<std::string>& arguments);

    // ---- Output -------------------------------------------------------------------------------------------
    /// The print of every command: to the spool file, and to the terminal under TERMOUT, TAB and TRIMOUT.
    void print(std::string_view text);
    /// Prints one line, `line` ending in "\n", as print would with `blanks` blanks before its line end; the
    /// blanks are written only where they are kept (the spool file, the terminal under TRIMOUT OFF).
    void print_line(std::string_view line, std::size_t blanks);
    /// Reads the kx1 and kx2 messages in another language (a catalogue language code such as "us"); an empty
    /// code means the program's own. Keeps the current ones, and answers false, when that language has none.
    bool use_message_language(std::string_view code);
    /// A numbered message's text with its arguments put in; the number itself when the text is missing.
    std::string message(Facility facility, int number, std::initializer_list<MessageArg> args = {}) const;
    std::string message(msg::Kxw name, std::initializer_list<MessageArg> args = {}) const {
        return message(Facility::kxw, static_cast<int>(name), args);
    }
    std::string message(msg::Kx1 name, std::initializer_list<MessageArg> args = {}) const {
        return message(Facility::kx1, static_cast<int>(name), args);
    }
    std::string message(msg::Kx2 name, std::initializer_list<MessageArg> args = {}) const {
        return message(Facility::kx2, static_cast<int>(name), args);
    }
    std::string message(msg::Cpy name, std::initializer_list<MessageArg> args = {}) const {
        return message(Facility::cpy, static_cast<int>(name), args);
    }
    /// True when the catalogue of the facility has a text for the number.
    bool has_message(Facility facility, int number) const;
    /// Prints a numbered message as one line (a line end is added when its text has none).
    void say(Facility facility, int number, std::initializer_list<MessageArg> args = {});
    void say(msg::Kxw name, std::initializer_list<MessageArg> args = {}) { say(Facility::kxw, int(name), args); }
    void say(msg::Kx1 name, std::initializer_list<MessageArg> args = {}) { say(Facility::kx1, int(name), args); }
    void say(msg::Kx2 name, std::initializer_list<MessageArg> args = {}) { say(Facility::kx2, int(name), args); }
    void say(msg::Cpy name, std::initializer_list<MessageArg> args = {}) { say(Facility::cpy, int(name), args); }
    Terminal& terminal() { return terminal_; }

    // ---- State the other parts read and change ----------------------------------------------------------
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    SubstitutionVariables& variables() { return variables_; }
    BindVariables& binds() { return binds_; }
    /// The working area of the current buffer.
    SqlBuffer& buffer() { return buffer_; }
    const std::string& buffer_name() const { return buffer_name_; }
    bool sql_buffer_current() const { return current_buffer_ == CurrentBuffer::sql; }
    /// Makes the SQL buffer the current one (SET BUFFER SQL) when another buffer is current.
    void use_sql_buffer();
    /// Saved image of the SQL buffer (the predefined variable sql.sql); refreshed from the working area first
    /// when the SQL buffer is current.
    BufferImage& sql_image();

    bool silent() const { return silent_; }
    bool interrupted();
    void interrupt() {
        if (!interrupted_) ++interruptions_;
        interrupted_ = true;
    }
    void clear_interrupt() { interrupted_ = false; }
    /// Counts the interruptions so far, so that each one can be handed on once.
    unsigned long interruptions() const { return interruptions_; }
    bool reading_script() const { return !levels_.empty(); }
    bool spooling() const { return spool_ != nullptr; }
    const std::string& current_command() const { return current_command_; }
    int exit_code() const { return exit_code_; }
    void set_exit_code(int code) { exit_code_ = code; }

    // ---- The reader, for logon prompts and statement handlers ----------------------------------------------
    enum class ReadStatus { ok, too_long, end_of_input, interrupted };
    struct ReadResult {
        ReadStatus status = ReadStatus::ok;
        std::string text;  // too_long: the line's beginning
        char last = 0;     // too_long: the line's last character that is not a blank
    };
    /// Reads one line with a prompt from the current script level or the terminal (at most `limit` characters).
    /// With `at_commands`, lines starting with "@" start scripts. A logon answer is masked in echo and spool.
    ReadResult read_line(std::string_view prompt, std::size_t limit = line_limit, bool at_commands = true,
                         bool logon_answer = false);
    /// Reads a hidden line (passwords). Nothing at the end of input.
    std::optional<std::string> read_hidden(std::string_view prompt);
    /// One line that the next read returns instead of reading (the statement handlers' hand-back).
    void set_pending_input(std::string line) { pending_ = std::move(line); }
    bool has_pending_input() const { return pending_.has_value(); }
    void set_echo_pending(bool on) { echo_pending_ = on; }
    void set_mode(ReaderMode mode) { settings_.mode = mode; }
    void set_block_mode(bool on) { block_mode_ = on; }
    bool block_mode() const { return block_mode_; }
    /// Set by RUN and "/": the buffer runs when the dispatch of the current line returns.
    void run_after_dispatch() { run_after_dispatch_ = true; }
    /// Marks that EXIT or QUIT ran; the reader then stops.
    void set_exit_done() { exit_done_ = true; }

    /// Replaces substitution variables in a line (SET DEFINE, ESCAPE, CONCAT, SCAN); undefined ones are asked
    /// for at the terminal. `ok` is false on overflow of `capacity` bytes or when no value could be had.
    struct Substitution {
        std::string text;
        bool ok = false;
        bool changed = false;      // a variable was replaced
        bool aborted = false;      // a value was asked for and none came
        bool empty_reply = false;  // a value asked for was empty
    };
    Substitution substitute(std::string_view input, std::size_t capacity);
    /// True when the dispatcher removed a trailing SQL terminator from the command being run.
    bool terminator_stripped() const { return terminator_stripped_; }

    // ---- Commands ---------------------------------------------------------------------------------------
    /// Runs one command text: 1 done, 0 refused or failed, -1 not recognised.
    int dispatch(std::string_view text);
    /// Disables every command whose name begins with the (lower-case) attribute; clear_disabled enables all.
    void disable_commands(std::string_view attribute);
    void clear_disabled();
    /// True when the command of that table name ("host", "start", ...) is disabled.
    bool command_disabled(std::string_view name) const;
    /// True when the first word of the text names a command disabled for this user; prints the refusal.
    bool refuse_if_disabled(std::string_view text);
    /// The WHENEVER actions: command lines run when an SQL or operating-system error occurs (empty: none).
    std::string& sqlerror_action() { return sqlerror_action_; }
    std::string& oserror_action() { return oserror_action_; }
    /// Runs the OSERROR action after a failed file or memory operation with that error number.
    void run_oserror_action(int error_number);
    long long oscode() const { return oscode_; }

    /// Starts and stops the newest TIMING stopwatch (statement timing under SET TIMING).
    void timing_start(std::string name);
    void timing_stop(bool report = true);
    /// Stops every stopwatch, reporting each (CLEAR TIMING).
    void stop_all_timers();
    /// Shows settings as SHOW does, silently skipping names SHOW does not know.
    void show_settings(std::string_view names);

    /// Runs the exit sequence and ends the program with the code (never returns).
    [[noreturn]] void exit_program(int code);

    /// A variable as substitution sees it: the predefined SQL.* values included.
    std::optional<Variable> lookup_variable(std::string_view name);
    /// Display width and text of a variable's value under a format (empty: NUMFORMAT, else NUMWIDTH).
    long long value_width(const Variable& variable, std::string_view format) const;
    std::string format_value(const Variable& variable, std::string_view format, std::size_t width) const;
    /// Defines a text variable; prints message 138 and returns false when that fails.
    bool define_text(std::string_view name, std::string_view value);

    // The handlers of the interpreter's own commands (argument: what the dispatcher hands over).
    int cmd_append(std::string_view);
    int cmd_accept(std::string_view);
    int cmd_change(std::string_view);
    int cmd_clear(std::string_view);
    int cmd_del(std::string_view);
    int cmd_define(std::string_view);
    int cmd_document(std::string_view);
    int cmd_edit(std::string_view);
    int cmd_get(std::string_view);
    int cmd_host(std::string_view);
    int cmd_input(std::string_view);
    int cmd_list(std::string_view);
    int cmd_pause(std::string_view);
    int cmd_print(std::string_view);
    int cmd_prompt(std::string_view);
    int cmd_run(std::string_view);
    int cmd_slash(std::string_view);
    int cmd_runpane(std::string_view);
    int cmd_comment(std::string_view);
    int cmd_remark(std::string_view);
    int cmd_save(std::string_view);
    int cmd_set(std::string_view);
    int cmd_show(std::string_view);
    int cmd_spool(std::string_view);
    int cmd_start(std::string_view);
    int cmd_timing(std::string_view);
    int cmd_undefine(std::string_view);
    int cmd_variable(std::string_view);
    int cmd_help(std::string_view);

  private:
    friend struct SettingSteps;  // the rows of the settings tables, in settings.cpp
    enum class CurrentBuffer { sql, command, variable };
    struct ScriptLevel {
        std::string name;
        std::FILE* file = nullptr;
    };
    struct Timer {
        std::string name;
        std::chrono::steady_clock::time_point start;
    };

    // start-up and exit
    void start(const std::vector<std::string>& arguments);
    void usage_error();
    void exit_sequence();
    // reader
    void command_loop();
    bool read_command();
    bool read_command_mode();
    bool read_sql_entry();
    bool after_dispatch();
    /// One line of input into `out` (at most `size` characters; `overflow` tells that there were more, and
    /// `last` is then the line's last character that is not a blank). -1 at the end, -2 on an interrupt.
    long take_line(std::string& out, std::size_t size, bool& overflow, char& last);
    /// A line was too long: says so and drops the statement that it belongs to.
    void refuse_long_line(const ReadResult& read, bool in_statement);
    /// Reading the rest of a refused statement: true when the line was swallowed.
    bool skip_refused_statement(std::string_view line);
    void echo_line(std::string_view line, bool logon_answer);
    bool start_at_line(std::string_view line);
    void pop_level();
    void pop_all_levels();
    void run_buffer();
    void host_line(std::string_view text);
    // dispatcher
    int dispatch_piece(std::string_view piece, bool more_pieces);
    void unrecognised(std::string_view piece);
    int lookup_command(std::string_view text, std::size_t& consumed) const;
    bool substitute(std::string_view input, std::string& output, bool& abandoned);
    // buffer editing
    bool buffer_insert(std::size_t position, std::string_view text);
    void list_lines(std::size_t first, std::size_t last);
    int replace_line(long long number, std::string_view text);
    void run_current_line(std::string_view rest);
    bool switch_buffer(std::string_view name);
    // scripts
    bool push_script(std::string_view text, bool quiet);
    std::FILE* open_script(const std::string& name, std::string& path);
    bool load_file(const std::string& name, bool list);
    bool save_buffer(const std::string& name, int mode);
    std::string with_suffix(std::string_view name, std::string_view suffix) const;
    bool complete_nested_name(std::string& name);
    // settings
    bool set_one(std::string_view& text);
    void show_item(int item, std::string_view& rest);
    std::optional<Variable> predefined(std::string_view name);
    // output
    void write_terminal(std::string_view text, std::size_t start_column);
    void spool_write(std::string_view text);
    void close_spool();
    void report_bad_value(std::string_view command, std::string_view option, std::string_view position);
    void report_text_error(const TextArgument& argument, std::size_t max_length);
    void read_text_lines_until(std::string_view end_mark, bool comment);

    Terminal& terminal_;
    ProgramFiles files_;
    std::string message_language_;  // of kx1 and kx2; empty: the program's own
    std::unique_ptr<MessageCatalogs> catalogs_;
    std::unique_ptr<SqlSession> session_;
    Settings settings_;
    SubstitutionVariables variables_;
    BindVariables binds_;
    SqlBuffer buffer_;
    BufferImage sql_image_;
    BufferImage command_image_;
    CurrentBuffer current_buffer_ = CurrentBuffer::sql;
    std::string buffer_name_ = "SQL";
    std::vector<bool> disabled_;

    std::vector<ScriptLevel> levels_;
    std::optional<std::string> pending_;
    bool echo_pending_ = true;
    bool block_mode_ = false;
    bool skipping_statement_ = false;  // the lines of a refused statement are read and dropped
    bool create_seen_ = false;
    bool terminator_stripped_ = false;
    bool run_after_dispatch_ = false;
    bool exit_done_ = false;
    bool pushing_startup_ = false;
    bool prompt_carried_ = false;
    int dispatch_depth_ = 0;
    int unrecognised_count_ = 0;
    std::string current_command_;

    std::string terminal_text_;  // write_terminal's output, kept to save an allocation per print
    std::string padded_line_;    // print_line's line with its blanks, where they are written
    std::FILE* spool_ = nullptr;
    std::string spool_name_;
    std::vector<Timer> timers_;
    std::string sqlerror_action_;
    std::string oserror_action_;
    long long oscode_ = 0;
    int oserror_depth_ = 0;

    bool running_ = false;
    bool exiting_ = false;
    bool silent_ = false;
    bool interrupted_ = false;
    unsigned long interruptions_ = 0;
    int exit_code_ = 0;
    std::string version_line_;
};

}  // namespace querline
