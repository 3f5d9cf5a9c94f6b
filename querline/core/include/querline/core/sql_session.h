// The seam between the command interpreter and the SQL side (logon, statements, transactions, errors,
// DESCRIBE, COPY and the report definitions). The interpreter owns one SqlSession and calls it for every
// command-table row marked as belonging to the session, for the SQL buffer's runs and for the session
// facts that SHOW and the predefined variables report.
//
// Every member has a working default that needs no database: the defaults keep the WHENEVER actions, parse
// EXIT, and answer "not connected" for anything that needs a server. The SQL folders derive from this class
// and override what they implement. No member throws except through Interpreter::exit_program.
#pragma once

#include <string>
#include <string_view>

namespace querline {

class Interpreter;

class SqlSession {
  public:
    explicit SqlSession(Interpreter& interpreter) : interpreter_(interpreter) {}
    virtual ~SqlSession() = default;
    SqlSession(const SqlSession&) = delete;
    SqlSession& operator=(const SqlSession&) = delete;

    // ---- Logon and session -------------------------------------------------------------------------------
    enum class LogonResult {
        connected,     // a connection is open
        failed,        // refused; the start-up may try again (at most 3 tries)
        end_of_input,  // the user-name prompt met the end of input: the program ends
        unavailable,   // no database is built in: the program goes on unconnected
    };
    /// Logs on with the text (empty: ask, reading through Interpreter::read_line). Used by start-up and CONNECT.
    virtual LogonResult logon(std::string_view text);
    virtual bool connected() const { return false; }
    /// The disconnect of the exit sequence (closes cursors, releases the connection, commits pending work
    /// unless rollback_for_exit ran before).
    virtual void disconnect_at_exit() {}
    /// EXIT asked for ROLLBACK (also when its other words were wrong): roll back before the exit sequence.
    virtual void rollback_for_exit() {}
    /// Facts for SHOW and the predefined variables.
    virtual std::string user_name() const { return {}; }
    virtual long long last_code() const { return 0; }
    virtual long long release() const { return 0; }

    // ---- Command handlers (argument: the text the dispatcher hands over) -------------------------------------
    // Each returns 1 on success, 0 on failure; the dispatcher ignores the value.
    virtual int sql_command(std::string_view line);    // SELECT, INSERT, ... : the line goes into the SQL buffer
    virtual int block_command(std::string_view line);  // BEGIN, DECLARE, CREATE PROCEDURE, ...
    virtual int execute(std::string_view text);
    virtual int connect(std::string_view text);
    virtual int disconnect(std::string_view text);
    virtual int commit(std::string_view text);
    virtual int rollback(std::string_view text);        // ROLLBACK in full (follows SET COMPATIBILITY)
    virtual int rollback_local(std::string_view text);  // ROLL .. ROLLBAC
    virtual int describe(std::string_view text);
    virtual int whenever(std::string_view text);
    virtual int exit(std::string_view text);  // EXIT and QUIT; ends the program through Interpreter::exit_program
    virtual int copy(std::string_view text);
    virtual int column(std::string_view text);
    virtual int break_command(std::string_view text);
    virtual int compute(std::string_view text);
    virtual int ttitle(std::string_view text);
    virtual int btitle(std::string_view text);
    virtual int newpage(std::string_view text);

    /// Runs the SQL buffer (terminator, "/", RUN, EXECUTE, PRINT). The default reports that nothing is connected.
    virtual void run_buffer();
    /// Runs the WHENEVER SQLERROR action, as a failed statement does (it may end the program). While the
    /// action runs, its own failures do not start it again.
    virtual void run_sqlerror_action();

    // ---- Pieces of interpreter commands that live on the SQL side --------------------------------------------
    enum class ReportPart { breaks, computes, columns };
    /// Drops the report definitions of CLEAR BREAKS, CLEAR COMPUTES or CLEAR COLUMNS (and at exit). The
    /// interpreter prints CLEAR's confirmation.
    virtual void clear_report(ReportPart part) {}
    /// SHOW ERRORS with the rest of the line.
    virtual void show_errors(std::string_view text);
    /// SHOW LABEL with the rest of the line.
    virtual void show_label(std::string_view text);
    enum class Title { top, bottom };
    struct TitleState {
        bool on = false;
        std::string text;  // empty when none
    };
    virtual TitleState title(Title which) const { return {}; }
    /// PAGESIZE minus the lines still free on the current report page (SHOW LNO, SQL.LNO).
    virtual long long line_number() const { return 0; }
    /// The page number of the current report (SET PNO, SHOW PNO, SQL.PNO): 0 before its first page.
    virtual long long page_number() const { return page_number_; }
    virtual void set_page_number(long long page) { page_number_ = page; }

    // ---- Settings that talk to the server ------------------------------------------------------------------
    /// SET WORKSIZE: true when the new size is in effect.
    virtual bool set_worksize(long long size) { return true; }
    /// SET SERVEROUTPUT: true when the server accepted the change (the interpreter then stores it).
    virtual bool set_serveroutput(bool on, long long size);
    /// SET FLAGGER: sends the level when connected; the interpreter stores it in any case.
    virtual void set_flagger(int level) {}

  protected:
    Interpreter& interpreter() { return interpreter_; }
    const Interpreter& interpreter() const { return interpreter_; }
    /// The common answer of the defaults for a command that needs a connection.
    int not_connected();

  private:
    Interpreter& interpreter_;
    bool in_sqlerror_action_ = false;
    long long page_number_ = 0;
};

}  // namespace querline
