#pragma once
// The report engine: the definitions that COLUMN, BREAK, COMPUTE, TTITLE, BTITLE and CLEAR keep, and the
// formatter that turns a query's rows into paged report lines with headings, breaks, computes and titles.
// One engine lives as long as the interpreter; it prints only through its host.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "querline/report/host.h"
#include "querline/report/rows.h"

namespace querline::report {

class ReportEngine {
  public:
    explicit ReportEngine(ReportHost& host);
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    /// Command handlers. Each takes the rest of its command line; false after an error message.
    bool column_command(std::string_view args);
    bool break_command(std::string_view args);
    bool compute_command(std::string_view args);
    bool ttitle_command(std::string_view args);
    bool btitle_command(std::string_view args);
    bool clear_command(std::string_view args);
    bool newpage_command();

    /// CLEAR BREAKS, CLEAR COMPUTES and CLEAR COLUMNS for a caller that prints the confirmation itself.
    void clear_breaks();
    void clear_computes();
    void clear_columns();
    /// Drops every column, break, compute definition and title text (the program's exit).
    void clear_all();

    /// Formats a query's rows: lays the columns out, prints pages, headings, rows, breaks, computes and
    /// titles. False when the layout refused the query (a message was printed and no row was fetched).
    bool run(std::span<const ColumnDescription> columns, RowSource& rows);

    /// The feedback line after a statement (SQL function code 3 = query).
    void feedback(int function_code, int64_t rows);

    /// Whether an interrupt stopped the last report, and how many of its rows it printed (a row counts once its
    /// first line is out). Rows fetched ahead of an interrupt are never printed.
    bool interrupted() const;
    int64_t rows_printed() const;

    /// Page state for SHOW PNO, SHOW LNO, SET PNO and the predefined variables.
    int page_number() const;
    void set_page_number(int page);
    int line_number() const;

    /// What SHOW TTITLE and SHOW BTITLE print ("ttitle ON and is the following 5 characters: ...").
    struct TitleState {
        bool on = false;
        bool old_style = false;
        std::string_view text;
    };
    TitleState top_title() const;
    TitleState bottom_title() const;

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace querline::report
