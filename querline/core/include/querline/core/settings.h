// The values SET changes and SHOW prints. The parts that obey a setting read it here directly.
// Characters hold 0 when the setting is OFF. Numbers are 64-bit, so accepted values never wrap.
#pragma once

#include <string>
#include <string_view>

namespace querline {

enum class ShowMode { off = 0, before = 1, after = 2, both = 3 };
enum class SqlCase { mixed = 0, upper = 1, lower = 2 };
enum class ReaderMode { sql_entry = 1, commands = 2 };
enum class RecordSeparator { off = 0, wrapped = 1, each = 2 };

struct Settings {
    char concat = '.';
    char define = '&';
    char escape = 0;
    long long feedback = 6;
    bool heading = true;
    long long linesize = 80;
    long long pagesize = 14;
    bool pause = false;
    std::string pause_text;
    long long space = 1;
    std::string sqlprompt = "SQL> ";
    bool termout = true;
    std::string null_text;
    long long worksize = 0;  // 0: the server's default
    bool truncate = false;   // SET WRAP OFF sets it
    ShowMode showmode = ShowMode::off;
    char dclsep = 0;
    char underline = '-';
    char headsep = '|';
    int compatibility = 0;  // 0 NATIVE, else 5, 6 or 7
    ReaderMode mode = ReaderMode::commands;
    SqlCase sqlcase = SqlCase::mixed;
    char cmdsep = 0;
    char xisql = 0;
    char sqlterminator = ';';
    char sqlprefix = '#';
    int autocommit = 0;  // 0 OFF, 1 IMMEDIATE, 2 ALL, 3 CHANGE
    long long maxdata = 32767;
    bool synonym = false;
    long long newpage = 1;
    long long numwidth = 10;
    std::string numformat;
    bool sqlnumber = true;
    bool verify = true;
    bool message = true;
    bool tab = true;
    bool time = false;
    bool scan = true;
    bool echo = false;
    bool document = true;
    long long long_size = 80;
    long long longchunksize = 80;
    bool serveroutput = false;
    long long serveroutput_size = 2000;
    bool trimout = true;
    bool timing = false;
    bool qbidebug = false;
    std::string suffix = "SQL";
    bool flush = true;
    std::string sqlcontinue = "> ";
    bool embedded = false;
    std::string crt;
    long long copycommit = 0;
    RecordSeparator recsep = RecordSeparator::wrapped;
    char recsepchar = ' ';
    char blockterminator = '.';
    long long arraysize = 15;
    bool copytypecheck = true;
    int flagger = 0;  // 0 OFF, 1 ENTRY, 2 INTERMEDIATE, 3 FULL
    bool closecursor = false;

    bool wrap() const { return !truncate; }
};

/// The keyword of a FLAGGER level (OFF, ENTRY, INTERMEDIATE, FULL).
std::string_view flagger_keyword(int level);

}  // namespace querline
