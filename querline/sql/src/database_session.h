// The session object behind querline::SqlSession: one database-client connection with its main cursor, the
// report engine that formats queries, and the host that engine prints through. One lives per interpreter.
#pragma once

#include <platform/dbclient/dbclient.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "querline/core/interpreter.h"
#include "querline/core/sql_session.h"
#include "querline/report/host.h"
#include "querline/report/report.h"

namespace querline::sql {

class DatabaseSession final : public SqlSession, private report::ReportHost {
 public:
  explicit DatabaseSession(Interpreter& interpreter);
  ~DatabaseSession() override;

  // logon.cpp
  LogonResult logon(std::string_view text) override;
  bool connected() const override { return connected_; }
  void disconnect_at_exit() override;
  void rollback_for_exit() override;
  std::string user_name() const override { return user_; }
  long long last_code() const override { return last_code_; }
  long long release() const override { return release_; }
  int connect(std::string_view text) override;
  int disconnect(std::string_view text) override;
  bool set_serveroutput(bool on, long long size) override;
  void set_flagger(int level) override;

  // statements.cpp
  void run_buffer() override;
  int execute(std::string_view text) override;
  int commit(std::string_view text) override;
  int rollback(std::string_view text) override;
  int rollback_local(std::string_view text) override;
  int copy(std::string_view text) override;

  // describe.cpp
  int describe(std::string_view text) override;
  void show_errors(std::string_view text) override;
  int describe_procedure(const std::string& routine, const std::string& column);

  // report_host.cpp: the report commands go to the engine
  int column(std::string_view text) override { return engine_.column_command(text) ? 1 : 0; }
  int break_command(std::string_view text) override { return engine_.break_command(text) ? 1 : 0; }
  int compute(std::string_view text) override { return engine_.compute_command(text) ? 1 : 0; }
  int ttitle(std::string_view text) override { return engine_.ttitle_command(text) ? 1 : 0; }
  int btitle(std::string_view text) override { return engine_.btitle_command(text) ? 1 : 0; }
  int newpage(std::string_view) override { return engine_.newpage_command() ? 1 : 0; }
  void clear_report(ReportPart part) override;
  TitleState title(Title which) const override;
  long long line_number() const override { return engine_.line_number(); }
  long long page_number() const override { return engine_.page_number(); }
  void set_page_number(long long page) override { engine_.set_page_number(static_cast<int>(page)); }

 private:
  // The statement text of one run: the substituted lines as they went to the server.
  struct Statement {
    std::vector<std::string> lines;
    std::string text;
  };

  // logon.cpp
  bool ask_logon_text(std::string& text, LogonResult& result);
  void after_logon();
  bool load_command_restrictions();
  void apply_role_restrictions();
  void flagger_note();
  bool read_language_settings(std::map<std::string, std::string>& settings);
  void load_language_settings(bool at_logon);
  bool withheld_roles(const std::string& account, std::vector<std::string>& roles);
  bool holds_role(const std::string& role, bool& held);
  bool set_role_without_roles(const Statement& statement);
  void define_server_variables();
  void close_session();

  // statements.cpp
  bool substitute_buffer(Statement& statement);
  bool bind_all(const Statement& statement);
  void run_query(const Statement& statement);
  void run_other(const Statement& statement);
  void print_server_output();
  bool run_now(std::string_view text);
  bool commit_local();
  bool rollback_local_call();

  // errors.cpp
  /// Shows the last error with its place in the statement, then runs the SQLERROR action.
  void show_error(const Statement* statement, int code, std::string text, bool with_position);
  void show_error_position(const Statement& statement, int offset);
  void print_error_text(std::string_view text);
  /// Keeps a failed call's code and shows its error without a position; false when the call failed.
  bool check(int code);

  // report_host.cpp
  void print(std::string_view text) override;
  void print_line(std::string_view line, std::size_t blanks) override;
  std::string message_text(report::ReportText number, std::initializer_list<std::string_view> args) override;
  void print_message(report::ReportText number, std::initializer_list<std::string_view> args) override;
  std::optional<std::string> feedback_text(int number, std::initializer_list<std::string_view> args) override;
  report::ReportSettings settings() override;
  std::optional<report::VariableValue> variable(std::string_view name) override;
  bool set_variable(std::string_view name, const report::VariableValue& value) override;
  std::string substitute(std::string_view text) override;
  std::string sql_text() override;
  std::string date_text() override;
  bool interrupted() override;
  bool wait_for_key() override;
  void exit_program() override;
  void show_setting(std::string_view name) override;
  void clear_screen() override;
  void clear_sql_buffer() override;
  void clear_current_buffer() override;
  void stop_timers() override;
  bool confirms_clear() override;

  dbclient::Connection db_;
  dbclient::CursorId cursor_ = 0;
  bool connected_ = false;
  bool ever_connected_ = false;
  bool roll_back_at_exit_ = false;
  std::string user_;
  std::string session_language_;  // the session's language at logon
  std::string database_;  // the database text of the logon
  long long last_code_ = 0;
  long long release_ = 0;
  report::ReportEngine engine_;
  // Commands that build their own statement (EXECUTE, PRINT, SHOW ERRORS) skip the disabled-command check.
  bool skip_disabled_check_ = false;
  // A one-off heading (SHOW ERRORS): the query's rows count for it and no feedback is printed.
  std::string one_off_heading_;
  long long one_off_rows_ = 0;
  std::string last_compiled_object_;
  // Each Ctrl+C reaches the database client once: the interpreter's note stays set until its main loop
  // clears it, and handing it on again would stop the statement after the interrupted one.
  unsigned long interruption_handed_on_ = 0;
};

}  // namespace querline::sql
