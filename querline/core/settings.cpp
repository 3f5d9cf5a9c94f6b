// SET, SHOW and the predefined variables SQL.*: the tables that name the settings, the checks of new
// values, the side effects of a few settings and the display.
#include <platform/value/number_format.h>
#include <algorithm>
#include <array>
#include <cstdio>

#include "querline/core/interpreter.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline {

namespace {

namespace kind {
constexpr unsigned list = 0x01;
constexpr unsigned on_off = 0x02;
constexpr unsigned character = 0x04;
constexpr unsigned text = 0x08;
constexpr unsigned number = 0x10;
}  // namespace kind

enum class Set {
    concat,
    define,
    escape,
    feedback,
    heading,
    linesize,
    pagesize,
    pause,
    space,
    sqlprompt,
    termout,
    null_text,
    worksize,
    wrap,
    question,
    help,
    showmode,
    dclsep,
    underline,
    headsep,
    compatibility,
    mode,
    sqlcase,
    cmdsep,
    xisql,
    sqlterminator,
    sqlprefix,
    autocommit,
    maxdata,
    buffer,
    synonym,
    newpage,
    numwidth,
    numformat,
    sqlnumber,
    verify,
    message,
    tab,
    time,
    scan,
    echo,
    document,
    truncate,
    long_size,
    longchunksize,
    serveroutput,
    trimout,
    timing,
    qbidebug,
    suffix,
    flush,
    transaction,
    sqlcontinue,
    pno,
    embedded,
    crt,
    copycommit,
    recsep,
    recsepchar,
    blockterminator,
    arraysize,
    copytypecheck,
    flagger,
    closecursor,
};

struct SetRow {
    std::string_view name;
    int minimum;
    unsigned kinds;
    Set id;
    long long low = 0;   // numbers: the minimum; characters: the character ON restores
    long long high = 0;  // numbers: the maximum; texts: the longest text
    std::span<const Keyword> list = {};
};

constexpr Keyword on_off_words[] = {{"on", 0, 1}, {"off", 0, 0}};
constexpr Keyword showmode_words[] = {{"off", 0, 0}, {"before", 2, 1}, {"after", 1, 2}, {"both", 2, 3}, {"on", 0, 3}};
constexpr Keyword compatibility_words[] = {{"native", 6, 0}, {"v7", 0, 7}, {"v6", 0, 6}, {"v5", 0, 5},
                                           {"7", 0, 7},      {"6", 0, 6},  {"5", 0, 5}};
constexpr Keyword mode_words[] = {{"sqlmode", 3, 1}, {"kwumode", 3, 2}};
constexpr Keyword sqlcase_words[] = {{"mixed", 3, 0}, {"upper", 2, 1}, {"lower", 2, 2}};
constexpr Keyword autocommit_words[] = {
    {"off", 0, 0}, {"on", 0, 1}, {"immediate", 3, 1}, {"all", 0, 2}, {"change", 3, 3}};
constexpr Keyword recsep_words[] = {{"off", 3, 0}, {"wrapped", 2, 1}, {"each", 2, 2}};
constexpr Keyword flagger_words[] = {{"off", 0, 0}, {"entry", 0, 1}, {"intermediate", 8, 2}, {"full", 0, 3}};

using namespace kind;
constexpr unsigned character_kind = on_off | character;

constexpr SetRow set_rows[] = {
    {"concat", 3, character_kind, Set::concat, '.'},
    {"define", 3, character_kind, Set::define, '&'},
    {"escape", 3, character_kind, Set::escape, '\\'},
    {"feedback", 4, on_off | number, Set::feedback, 0, 50000},
    {"heading", 3, on_off, Set::heading},
    {"linesize", 3, number, Set::linesize, 1, 32000},
    {"pagesize", 5, number, Set::pagesize, 0, 32767},
    {"pause", 3, on_off | text, Set::pause, 0, 99},
    {"space", 3, number, Set::space, 0, 10},
    {"sqlprompt", 4, text, Set::sqlprompt, 0, 50},
    {"termout", 4, on_off, Set::termout},
    {"null", 0, text, Set::null_text, 0, 50},
    {"worksize", 3, number, Set::worksize, 1, 50000},
    {"wrap", 3, on_off, Set::wrap},
    {"?", 0, 0, Set::question},
    {"help", 0, 0, Set::help},
    {"showmode", 4, list, Set::showmode, 0, 0, showmode_words},
    {"dclsep", 3, character_kind, Set::dclsep, '!'},
    {"underline", 3, character_kind, Set::underline, '-'},
    {"headsep", 5, character_kind, Set::headsep, '|'},
    {"compatibility", 3, list, Set::compatibility, 0, 0, compatibility_words},
    {"mode", 0, list, Set::mode, 0, 0, mode_words},
    {"sqlcase", 4, list, Set::sqlcase, 0, 0, sqlcase_words},
    {"cmdsep", 4, character_kind, Set::cmdsep, ';'},
    {"xisql", 3, character_kind, Set::xisql, '\\'},
    {"sqlterminator", 4, character_kind, Set::sqlterminator, ';'},
    {"sqlprefix", 6, character_kind, Set::sqlprefix, '#'},
    {"autocommit", 4, list, Set::autocommit, 0, 0, autocommit_words},
    {"maxdata", 4, number, Set::maxdata, 500, 32767},
    {"buffer", 3, text, Set::buffer, 0, 30},
    {"synonym", 3, on_off, Set::synonym},
    {"newpage", 4, number, Set::newpage, 0, 999},
    {"numwidth", 3, number, Set::numwidth, 2, 50},
    {"numformat", 4, text, Set::numformat, 0, 49},
    {"sqlnumber", 4, on_off, Set::sqlnumber},
    {"verify", 3, on_off, Set::verify},
    {"message", 3, on_off, Set::message},
    {"tab", 0, on_off, Set::tab},
    {"time", 2, on_off, Set::time},
    {"scan", 0, on_off, Set::scan},
    {"echo", 0, on_off, Set::echo},
    {"document", 3, on_off, Set::document},
    {"truncate", 3, on_off, Set::truncate},
    {"long", 0, number, Set::long_size, 1, 2000000000},
    {"longchunksize", 5, number, Set::longchunksize, 1, 2000000000},
    {"serveroutput", 9, on_off, Set::serveroutput},
    {"trimout", 4, on_off, Set::trimout},
    {"timing", 4, on_off, Set::timing},
    {"qbidebug", 0, on_off, Set::qbidebug},
    {"suffix", 3, text, Set::suffix, 0, 20},
    {"flush", 3, on_off, Set::flush},
    {"transaction", 0, 0, Set::transaction},
    {"sqlcontinue", 4, text, Set::sqlcontinue, 0, 20},
    {"pno", 0, number, Set::pno, 0, 99999},
    {"embedded", 0, on_off, Set::embedded},
    {"crt", 3, text, Set::crt, 0, 99},
    {"copycommit", 5, number, Set::copycommit, 0, 5000},
    {"recsep", 0, list, Set::recsep, 0, 0, recsep_words},
    {"recsepchar", 0, character, Set::recsepchar, ' '},
    {"blockterminator", 3, character_kind, Set::blockterminator, '.'},
    {"arraysize", 5, number, Set::arraysize, 1, 5000},
    {"copytypecheck", 0, on_off, Set::copytypecheck},
    {"flagger", 0, list, Set::flagger, 0, 0, flagger_words},
    {"closecursor", 8, on_off, Set::closecursor},
};
static_assert(std::size(set_rows) == 64);

enum class Show {
    feedback,
    heading,
    linesize,
    numwidth,
    spool,
    user,
    space,
    worksize,
    wrap,
    pagesize,
    all,
    showmode,
    question,
    help,
    pause,
    ttitle,
    btitle,
    define,
    escape,
    concat,
    sqlprompt,
    underline,
    null_text,
    verify,
    message,
    sqlcode,
    tab,
    scan,
    dclsep,
    termout,
    echo,
    sqlcase,
    headsep,
    maxdata,
    time,
    cmdsep,
    xisql,
    sqlterminator,
    sqlprefix,
    release,
    sqlnumber,
    autocommit,
    newpage,
    long_size,
    document,
    trimout,
    timing,
    qbidebug,
    numformat,
    synonym,
    suffix,
    flush,
    sqlcontinue,
    pno,
    lno,
    buffer,
    embedded,
    arraysize,
    crt,
    copycommit,
    compatibility,
    recsep,
    recsepchar,
    blockterminator,
    copytypecheck,
    closecursor,
    errors,
    label,
    longchunksize,
    serveroutput,
    flagger,
};

struct ShowRow {
    std::string_view name;
    int minimum;
    Show id;
};

constexpr ShowRow show_rows[] = {
    {"feedback", 4, Show::feedback},
    {"heading", 3, Show::heading},
    {"linesize", 3, Show::linesize},
    {"numwidth", 3, Show::numwidth},
    {"spool", 4, Show::spool},
    {"user", 0, Show::user},
    {"space", 3, Show::space},
    {"worksize", 4, Show::worksize},
    {"wrap", 3, Show::wrap},
    {"pagesize", 4, Show::pagesize},
    {"all", 0, Show::all},
    {"showmode", 4, Show::showmode},
    {"?", 0, Show::question},
    {"help", 0, Show::help},
    {"pause", 3, Show::pause},
    {"ttitle", 3, Show::ttitle},
    {"btitle", 3, Show::btitle},
    {"define", 3, Show::define},
    {"escape", 3, Show::escape},
    {"concat", 3, Show::concat},
    {"sqlprompt", 4, Show::sqlprompt},
    {"underline", 3, Show::underline},
    {"null", 0, Show::null_text},
    {"verify", 3, Show::verify},
    {"message", 3, Show::message},
    {"sqlcode", 0, Show::sqlcode},
    {"tab", 0, Show::tab},
    {"scan", 0, Show::scan},
    {"dclsep", 0, Show::dclsep},
    {"termout", 4, Show::termout},
    {"echo", 4, Show::echo},
    {"sqlcase", 3, Show::sqlcase},
    {"headsep", 3, Show::headsep},
    {"maxdata", 4, Show::maxdata},
    {"time", 2, Show::time},
    {"cmdsep", 4, Show::cmdsep},
    {"xisql", 3, Show::xisql},
    {"sqlterminator", 4, Show::sqlterminator},
    {"sqlprefix", 6, Show::sqlprefix},
    {"release", 3, Show::release},
    {"sqlnumber", 4, Show::sqlnumber},
    {"autocommit", 4, Show::autocommit},
    {"newpage", 4, Show::newpage},
    {"long", 0, Show::long_size},
    {"document", 3, Show::document},
    {"trimout", 4, Show::trimout},
    {"timing", 4, Show::timing},
    {"qbidebug", 0, Show::qbidebug},
    {"numformat", 4, Show::numformat},
    {"synonym", 3, Show::synonym},
    {"suffix", 3, Show::suffix},
    {"flush", 3, Show::flush},
    {"sqlcontinue", 4, Show::sqlcontinue},
    {"pno", 0, Show::pno},
    {"lno", 0, Show::lno},
    {"buffer", 4, Show::buffer},
    {"embedded", 3, Show::embedded},
    {"arraysize", 5, Show::arraysize},
    {"crt", 3, Show::crt},
    {"copycommit", 5, Show::copycommit},
    {"compatibility version", 3, Show::compatibility},
    {"recsep", 0, Show::recsep},
    {"recsepchar", 0, Show::recsepchar},
    {"blockterminator", 3, Show::blockterminator},
    {"copytypecheck", 0, Show::copytypecheck},
    {"closecursor", 8, Show::closecursor},
    {"errors", 3, Show::errors},
    {"label", 0, Show::label},
    {"longchunksize", 5, Show::longchunksize},
    {"serveroutput", 9, Show::serveroutput},
    {"flagger", 0, Show::flagger},
};
static_assert(std::size(show_rows) == 71);

constexpr std::string_view predefined_names[] = {
    "feedback",      "heading",   "linesize", "numwidth",  "spool",      "user",      "space",     "worksize",
    "wrap",          "pagesize",  "all",      "showmode",  "?",          "help",      "pause",     "ttitle",
    "btitle",        "define",    "escape",   "concat",    "trigger",    "sqlprompt", "underline", "null",
    "verify",        "message",   "sqlcode",  "oscode",    "tab",        "scan",      "dclsep",    "termout",
    "echo",          "sqlcase",   "case",     "headsep",   "maxdata",    "time",      "cmdsep",    "xisql",
    "sqlterminator", "sqlprefix", "release",  "sqlnumber", "autocommit", "newpage",   "long",      "document",
    "trimout",       "timing",    "qbidebug", "numformat", "synonym",    "suffix",    "flush",     "sqlcontinue",
    "pno",           "lno",       "buffer",   "sql",       "command",    "embedded",
};
static_assert(std::size(predefined_names) == 62);

const char* on_off_text(bool on) {
    return on ? "ON" : "OFF";
}

std::string_view showmode_name(ShowMode m) {
    static constexpr std::string_view names[] = {"OFF", "BEFORE", "AFTER", "BOTH"};
    return names[static_cast<int>(m)];
}
std::string_view sqlcase_name(SqlCase c) {
    static constexpr std::string_view names[] = {"MIXED", "UPPER", "LOWER"};
    return names[static_cast<int>(c)];
}
std::string_view autocommit_name(int v) {
    static constexpr std::string_view names[] = {"OFF", "IMMEDIATE", "ALL", "CHANGE"};
    return names[std::clamp(v, 0, 3)];
}
std::string_view recsep_name(RecordSeparator r) {
    static constexpr std::string_view names[] = {"OFF", "WRAP", "EACH"};
    return names[static_cast<int>(r)];
}

std::string hex_or_off(char c) {
    if (!c) return "OFF";
    char text[8];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned char>(c));
    return text;
}

bool is_punctuation(char c) {
    return c > ' ' && c < 127 && !is_letter(c) && !is_digit(c);
}

char* character_field(Settings& s, Set id) {
    switch (id) {
        case Set::concat:
            return &s.concat;
        case Set::define:
            return &s.define;
        case Set::escape:
            return &s.escape;
        case Set::dclsep:
            return &s.dclsep;
        case Set::underline:
            return &s.underline;
        case Set::headsep:
            return &s.headsep;
        case Set::cmdsep:
            return &s.cmdsep;
        case Set::xisql:
            return &s.xisql;
        case Set::sqlterminator:
            return &s.sqlterminator;
        case Set::sqlprefix:
            return &s.sqlprefix;
        case Set::blockterminator:
            return &s.blockterminator;
        case Set::recsepchar:
            return &s.recsepchar;
        default:
            return nullptr;
    }
}

bool* switch_field(Settings& s, Set id) {
    switch (id) {
        case Set::heading:
            return &s.heading;
        case Set::termout:
            return &s.termout;
        case Set::synonym:
            return &s.synonym;
        case Set::sqlnumber:
            return &s.sqlnumber;
        case Set::verify:
            return &s.verify;
        case Set::message:
            return &s.message;
        case Set::tab:
            return &s.tab;
        case Set::time:
            return &s.time;
        case Set::scan:
            return &s.scan;
        case Set::echo:
            return &s.echo;
        case Set::document:
            return &s.document;
        case Set::truncate:
            return &s.truncate;
        case Set::trimout:
            return &s.trimout;
        case Set::timing:
            return &s.timing;
        case Set::qbidebug:
            return &s.qbidebug;
        case Set::flush:
            return &s.flush;
        case Set::embedded:
            return &s.embedded;
        case Set::copytypecheck:
            return &s.copytypecheck;
        case Set::closecursor:
            return &s.closecursor;
        case Set::pause:
            return &s.pause;
        default:
            return nullptr;
    }
}

long long* number_field(Settings& s, Set id) {
    switch (id) {
        case Set::feedback:
            return &s.feedback;
        case Set::linesize:
            return &s.linesize;
        case Set::pagesize:
            return &s.pagesize;
        case Set::space:
            return &s.space;
        case Set::worksize:
            return &s.worksize;
        case Set::maxdata:
            return &s.maxdata;
        case Set::newpage:
            return &s.newpage;
        case Set::numwidth:
            return &s.numwidth;
        case Set::long_size:
            return &s.long_size;
        case Set::longchunksize:
            return &s.longchunksize;
        case Set::pno:
            return &s.pno;
        case Set::copycommit:
            return &s.copycommit;
        case Set::arraysize:
            return &s.arraysize;
        default:
            return nullptr;
    }
}

std::string* text_field(Settings& s, Set id) {
    switch (id) {
        case Set::pause:
            return &s.pause_text;
        case Set::sqlprompt:
            return &s.sqlprompt;
        case Set::null_text:
            return &s.null_text;
        case Set::numformat:
            return &s.numformat;
        case Set::suffix:
            return &s.suffix;
        case Set::sqlcontinue:
            return &s.sqlcontinue;
        case Set::crt:
            return &s.crt;
        default:
            return nullptr;
    }
}

}  // namespace

// ---- SET --------------------------------------------------------------------------------------------------

int Interpreter::cmd_set(std::string_view argument) {
    std::string_view text = argument;
    if (skip_blanks(text).empty()) {
        say(msg::Kx2::set_without_option);
        return 0;
    }
    while (!skip_blanks(text).empty()) {
        std::string_view before = text;
        if (!set_one(text)) return 0;
        if (text.data() == before.data() && text.size() == before.size()) return 1;  // transaction took the rest
    }
    return 1;
}

void Interpreter::report_bad_value(std::string_view command, std::string_view option, std::string_view position) {
    std::string_view word = first_word(position);
    std::string_view shown = cut_to_width(word, 10);
    bool cut = shown.size() < word.size();
    std::string what(command);
    if (!option.empty()) what += " " + std::string(option);
    say(msg::Kx2::invalid_value, {what, cut ? message(msg::Kx2::invalid_value_long_marker) : std::string(),
                                  std::string(shown), cut ? "..." : ""});
}

void Interpreter::report_text_error(const TextArgument& argument, std::size_t max_length) {
    switch (argument.error) {
        case TextError::none:
            return;
        case TextError::missing:
            say(msg::Kx2::text_missing);
            return;
        case TextError::unterminated:
        case TextError::too_long: {
            std::string_view shown = cut_to_width(argument.raw, 10);
            bool cut = shown.size() < argument.raw.size();
            print(message(msg::Kx2::text_beginning, {std::string(shown)}) +
                  (cut ? message(msg::Kx2::text_cut_marker) : ""));
            if (argument.error == TextError::unterminated)
                say(msg::Kx2::closing_quote_missing, {argument.quote});
            else if (max_length <= 1)
                say(msg::Kx2::text_too_long_one_character);
            else
                say(msg::Kx2::text_too_long, {static_cast<long long>(max_length)});
            return;
        }
    }
}

bool Interpreter::set_one(std::string_view& text) {
    text = skip_blanks(text);
    std::size_t consumed = 0;
    int found = lookup_keyword(text, std::span<const SetRow>(set_rows), consumed);
    if (found <= 0) {
        report_bad_value("SET", "", text);
        return false;
    }
    const SetRow& row = set_rows[std::size_t(found) - 1];
    std::string_view rest = text.substr(consumed);
    const std::string name(row.name);

    if (row.id == Set::question || row.id == Set::help) {
        say(msg::Kx2::invalid_option);
        text = rest;
        return true;
    }
    if (row.id == Set::transaction) {
        std::string statement = "set " + std::string(skip_blanks(text));
        session_->sql_command(statement);
        return true;
    }

    // A setting that SHOW does not know (MODE, for one) gets no SHOWMODE lines at all.
    std::string_view show_name = name;
    std::size_t show_consumed = 0;
    const bool shown = lookup_keyword(show_name, std::span<const ShowRow>(show_rows), show_consumed) > 0;
    auto show_before = [&] {
        if (shown && (settings_.showmode == ShowMode::before || settings_.showmode == ShowMode::both)) {
            print(message(msg::Kx2::showmode_before));
            show_settings(name);
        }
    };
    auto show_after = [&] {
        if (shown && (settings_.showmode == ShowMode::after || settings_.showmode == ShowMode::both)) {
            print(message(msg::Kx2::showmode_after));
            show_settings(name);
        }
    };

    // On and off first, when the setting takes them.
    std::optional<bool> switched;
    if (row.kinds & on_off) {
        std::string_view probe = rest;
        if (const Keyword* word = take_keyword(probe, on_off_words)) {
            switched = word->value == 1;
            rest = probe;
        } else if (!(row.kinds & ~on_off)) {
            say(msg::Kx2::on_or_off_expected, {name});
            return false;
        }
    }

    if (row.kinds & kind::list) {
        std::string_view probe = rest;
        if (skip_blanks(probe).empty()) {
            say(msg::Kx2::value_missing, {name});
            return false;
        }
        const Keyword* word = take_keyword(probe, row.list);
        if (!word) {
            if (row.id == Set::flagger)
                say(msg::Kx2::flagger_level_expected);
            else
                report_bad_value("SET", name, probe);
            return false;
        }
        rest = probe;
        show_before();
        switch (row.id) {
            case Set::showmode:
                settings_.showmode = static_cast<ShowMode>(word->value);
                break;
            case Set::compatibility:
                settings_.compatibility = word->value;
                break;
            case Set::mode:
                settings_.mode = static_cast<ReaderMode>(word->value);
                break;
            case Set::sqlcase:
                settings_.sqlcase = static_cast<SqlCase>(word->value);
                break;
            case Set::autocommit:
                settings_.autocommit = word->value;
                break;
            case Set::recsep:
                settings_.recsep = static_cast<RecordSeparator>(word->value);
                break;
            case Set::flagger:
                session_->set_flagger(word->value);
                settings_.flagger = word->value;
                break;
            default:
                break;
        }
        show_after();
        text = rest;
        return true;
    }

    if (switched) {
        show_before();
        if (char* field = character_field(settings_, row.id)) {
            *field = *switched ? char(row.low) : 0;
        } else if (row.id == Set::feedback) {
            settings_.feedback = *switched ? 1 : 0;
        } else if (row.id == Set::wrap) {
            settings_.truncate = !*switched;
        } else if (row.id == Set::echo) {
            if (!silent_) settings_.echo = *switched;
        } else if (row.id == Set::serveroutput) {
            long long size = settings_.serveroutput_size;
            std::string_view probe = skip_blanks(rest);
            std::string_view word = first_word(probe);
            if (equal_nocase(word, "size")) {
                probe = skip_blanks(probe.substr(word.size()));
                std::string_view digits = first_word(probe);
                rest = probe.substr(digits.size());
                std::optional<long long> value = parse_digits(digits);
                if (!value) {
                    say(msg::Kx2::size_not_a_number);
                    text = rest;
                    return true;
                }
                if (*value < 2000 || *value > 1000000) {
                    say(msg::Kx2::value_out_of_range, {"size", *value, 2000, 1000000});
                    text = rest;
                    return true;
                }
                size = *value;
            }
            if (session_->set_serveroutput(*switched, size)) {
                settings_.serveroutput = *switched;
                settings_.serveroutput_size = size;
            }
        } else if (bool* flag = switch_field(settings_, row.id)) {
            *flag = *switched;
        }
        show_after();
        text = rest;
        return true;
    }

    if (row.kinds & (character | kind::text)) {
        std::size_t longest = (row.kinds & character) ? 1 : std::size_t(row.high);
        TextArgument value = read_text(rest, longest);
        if (value.error != TextError::none) {
            report_text_error(value, longest);
            return false;
        }
        if (row.kinds & character) {
            char c = value.value.empty() ? 0 : value.value[0];
            if (row.id == Set::recsepchar) {
                show_before();
                settings_.recsepchar = (is_letter(c) || is_digit(c) || is_punctuation(c) || c == ' ') ? c : ' ';
                show_after();
            } else {
                if (!c || is_letter(c) || is_digit(c) || is_blank(c)) {
                    say(msg::Kx2::character_expected, {name});
                    return false;
                }
                show_before();
                *character_field(settings_, row.id) = c;
                show_after();
            }
            text = rest;
            return true;
        }
        if (row.id == Set::buffer) {
            switch_buffer(value.value);
            text = rest;
            return true;
        }
        if (row.id == Set::numformat &&
            (!value.value.empty() && (to_lower(value.value[0]) == 'a' || !value::NumberMask::is_valid(value.value)))) {
            say(msg::Kx2::invalid_format, {value.value});
            return false;
        }
        show_before();
        *text_field(settings_, row.id) = value.value;
        show_after();
        text = rest;
        return true;
    }

    if (row.kinds & number) {
        std::string_view probe = skip_blanks(rest);
        std::string_view word = first_word(probe);
        long long value = 0;
        if (!word.empty()) {
            std::optional<long long> parsed = parse_whole_integer(word);
            if (!parsed) {
                say(msg::Kx2::number_expected, {name});
                return false;
            }
            value = *parsed;
        }
        if (value < row.low || value > row.high) {
            say(msg::Kxw::number_out_of_range, {name, value, row.low, row.high});
            return false;
        }
        rest = probe.substr(word.size());
        show_before();
        if (row.id == Set::worksize) {
            if (session_->set_worksize(value)) settings_.worksize = value;
        } else {
            *number_field(settings_, row.id) = value;
        }
        show_after();
        text = rest;
        return true;
    }
    return false;
}

// ---- SHOW -------------------------------------------------------------------------------------------------

int Interpreter::cmd_show(std::string_view argument) {
    std::string_view text = argument;
    while (!skip_blanks(text).empty()) {
        std::size_t consumed = 0;
        int found = lookup_keyword(text, std::span<const ShowRow>(show_rows), consumed);
        if (found <= 0) {
            if (current_command_ == "show") report_bad_value("SHOW", "", skip_blanks(text));
            std::string_view word = first_word(text);
            text = skip_blanks(text).substr(word.size());
            continue;
        }
        text = text.substr(consumed);
        Show id = show_rows[std::size_t(found) - 1].id;
        if (id == Show::all) {
            for (std::size_t i = 0; i < std::size(show_rows); ++i) {
                Show each = show_rows[i].id;
                if (each == Show::errors || each == Show::label || each == Show::all || each == Show::question ||
                    each == Show::help)
                    continue;
                std::string_view none;
                show_item(int(i), none);
            }
            continue;
        }
        show_item(found - 1, text);
    }
    return 1;
}

void Interpreter::show_item(int index, std::string_view& rest) {
    const ShowRow& row = show_rows[std::size_t(index)];
    const std::string name(row.name);
    const Settings& s = settings_;
    auto number = [&](long long v) { print(name + " " + std::to_string(v) + "\n"); };
    auto word = [&](std::string_view w) { print(name + " " + std::string(w) + "\n"); };
    auto flag = [&](bool on) { word(on_off_text(on)); };
    auto quoted = [&](const std::string& t) { print(name + " \"" + t + "\"\n"); };
    auto character = [&](char c) {
        if (c)
            say(msg::Kx2::show_character, {name, c, static_cast<int>(static_cast<unsigned char>(c))});
        else
            say(msg::Kx2::show_character_off, {name});
    };
    auto title = [&](SqlSession::Title which) {
        SqlSession::TitleState state = session_->title(which);
        print(
            message(msg::Kx2::show_title, {name, message(state.on ? msg::Kx2::title_on : msg::Kx2::word_off_setting)}));
        if (state.text.empty())
            say(msg::Kx2::show_title_no_text);
        else
            say(msg::Kx2::show_title_text,
                {static_cast<long long>(state.text.size()), message(msg::Kx2::show_title_text_break),
                 static_cast<long long>(state.text.size()), state.text});
    };
    switch (row.id) {
        case Show::linesize:
            number(s.linesize);
            break;
        case Show::numwidth:
            number(s.numwidth);
            break;
        case Show::space:
            number(s.space);
            break;
        case Show::pagesize:
            number(s.pagesize);
            break;
        case Show::sqlcode:
            number(session_->last_code());
            break;
        case Show::maxdata:
            number(s.maxdata);
            break;
        case Show::newpage:
            number(s.newpage);
            break;
        case Show::long_size:
            number(s.long_size);
            break;
        case Show::pno:
            number(s.pno);
            break;
        case Show::arraysize:
            number(s.arraysize);
            break;
        case Show::copycommit:
            number(s.copycommit);
            break;
        case Show::longchunksize:
            number(s.longchunksize);
            break;
        case Show::release:
            number(session_->release());
            break;
        case Show::lno:
            number(session_->line_number());
            break;
        case Show::feedback:
            if (s.feedback)
                say(msg::Kx2::show_feedback, {s.feedback});
            else
                say(msg::Kx2::show_feedback_off);
            break;
        case Show::user:
            say(msg::Kx2::show_user, {session_->user_name()});
            break;
        case Show::worksize:
            if (s.worksize)
                number(s.worksize);
            else
                word(message(msg::Kx2::worksize_default));
            break;
        case Show::wrap:
            say(msg::Kx2::show_wrap, {message(s.truncate ? msg::Kx2::wrap_truncating : msg::Kx2::wrap_wrapping)});
            break;
        case Show::showmode:
            word(showmode_name(s.showmode));
            break;
        case Show::sqlcase:
            word(sqlcase_name(s.sqlcase));
            break;
        case Show::autocommit:
            word(autocommit_name(s.autocommit));
            break;
        case Show::recsep:
            word(recsep_name(s.recsep));
            break;
        case Show::flagger:
            word(flagger_keyword(s.flagger));
            break;
        case Show::pause:
            say(msg::Kx2::show_pause, {message(s.pause ? msg::Kx2::pause_on : msg::Kx2::word_off_setting),
                                       s.pause ? s.pause_text : std::string(), s.pause ? "\"" : ""});
            break;
        case Show::ttitle:
            title(SqlSession::Title::top);
            break;
        case Show::btitle:
            title(SqlSession::Title::bottom);
            break;
        case Show::define:
            character(s.define);
            break;
        case Show::escape:
            character(s.escape);
            break;
        case Show::concat:
            character(s.concat);
            break;
        case Show::underline:
            character(s.underline);
            break;
        case Show::dclsep:
            character(s.dclsep);
            break;
        case Show::headsep:
            character(s.headsep);
            break;
        case Show::cmdsep:
            character(s.cmdsep);
            break;
        case Show::xisql:
            character(s.xisql);
            break;
        case Show::sqlterminator:
            character(s.sqlterminator);
            break;
        case Show::sqlprefix:
            character(s.sqlprefix);
            break;
        case Show::recsepchar:
            character(s.recsepchar);
            break;
        case Show::blockterminator:
            character(s.blockterminator);
            break;
        case Show::sqlprompt:
            quoted(s.sqlprompt);
            break;
        case Show::null_text:
            quoted(s.null_text);
            break;
        case Show::numformat:
            quoted(s.numformat);
            break;
        case Show::suffix:
            quoted(s.suffix);
            break;
        case Show::sqlcontinue:
            quoted(s.sqlcontinue);
            break;
        case Show::crt:
            quoted(s.crt);
            break;
        case Show::buffer:
            print("buffer " + buffer_name_ + "\n");
            break;
        case Show::compatibility:
            if (s.compatibility)
                number(s.compatibility);
            else
                word("NATIVE");
            break;
        case Show::serveroutput:
            if (s.serveroutput)
                say(msg::Kx2::show_serveroutput_on, {name, s.serveroutput_size});
            else
                say(msg::Kx2::show_serveroutput_off, {name});
            break;
        case Show::copytypecheck:
            say(msg::Kx2::show_copytypecheck, {message(s.copytypecheck ? msg::Kx2::word_on : msg::Kx2::word_off)});
            break;
        case Show::question:
        case Show::help:
            say(msg::Kx2::invalid_option);
            break;
        case Show::errors:
            session_->show_errors(rest);
            rest = {};
            break;
        case Show::label:
            session_->show_label(rest);
            rest = {};
            break;
        case Show::spool:
            flag(spool_ != nullptr);
            break;
        case Show::heading:
            flag(s.heading);
            break;
        case Show::verify:
            flag(s.verify);
            break;
        case Show::message:
            flag(s.message);
            break;
        case Show::tab:
            flag(s.tab);
            break;
        case Show::scan:
            flag(s.scan);
            break;
        case Show::termout:
            flag(s.termout);
            break;
        case Show::echo:
            flag(s.echo);
            break;
        case Show::time:
            flag(s.time);
            break;
        case Show::sqlnumber:
            flag(s.sqlnumber);
            break;
        case Show::document:
            flag(s.document);
            break;
        case Show::trimout:
            flag(s.trimout);
            break;
        case Show::timing:
            flag(s.timing);
            break;
        case Show::qbidebug:
            flag(s.qbidebug);
            break;
        case Show::synonym:
            flag(s.synonym);
            break;
        case Show::flush:
            flag(s.flush);
            break;
        case Show::embedded:
            flag(s.embedded);
            break;
        case Show::closecursor:
            flag(s.closecursor);
            break;
        case Show::all:
            break;
    }
}

// ---- Predefined variables ---------------------------------------------------------------------------------

std::optional<Variable> Interpreter::predefined(std::string_view name) {
    int found = 0;
    for (std::size_t i = 0; i < std::size(predefined_names); ++i) {
        int minimum = predefined_names[i] == "embedded" ? 3 : 0;
        if (std::size_t n = match_keyword(predefined_names[i], minimum, name);
            n && skip_blanks(name.substr(n)).empty()) {
            found = int(i) + 1;
            break;
        }
    }
    if (!found) return std::nullopt;
    std::string_view which = predefined_names[std::size_t(found) - 1];
    const Settings& s = settings_;
    Variable v;
    v.name = "SQL." + upper(which);
    auto number = [&](long long n) {
        v.kind = VariableKind::number;
        v.value = std::to_string(n);
    };
    auto text = [&](std::string t) { v.value = std::move(t); };
    auto buffer = [&](const BufferImage& image) {
        v.kind = VariableKind::buffer;
        v.buffer = image;
    };
    if (which == "all" || which == "?" || which == "help") return std::nullopt;
    if (which == "feedback")
        number(s.feedback);
    else if (which == "linesize")
        number(s.linesize);
    else if (which == "numwidth")
        number(s.numwidth);
    else if (which == "space")
        number(s.space);
    else if (which == "worksize")
        number(s.worksize);
    else if (which == "pagesize")
        number(s.pagesize);
    else if (which == "sqlcode")
        number(session_->last_code());
    else if (which == "oscode")
        number(oscode_);
    else if (which == "maxdata")
        number(s.maxdata);
    else if (which == "release")
        number(session_->release());
    else if (which == "newpage")
        number(s.newpage);
    else if (which == "long")
        number(s.long_size);
    else if (which == "pno")
        number(s.pno);
    else if (which == "lno")
        number(s.pagesize ? session_->line_number() : 0);
    else if (which == "user")
        text(session_->user_name());
    else if (which == "sqlprompt")
        text(s.sqlprompt);
    else if (which == "null")
        text(s.null_text);
    else if (which == "numformat")
        text(s.numformat);
    else if (which == "suffix")
        text(s.suffix);
    else if (which == "sqlcontinue")
        text(s.sqlcontinue);
    else if (which == "buffer")
        text(buffer_name_);
    else if (which == "wrap")
        text(s.truncate ? "TRUNC" : "WRAP");
    else if (which == "showmode")
        text(std::string(showmode_name(s.showmode)));
    else if (which == "sqlcase" || which == "case")
        text(std::string(sqlcase_name(s.sqlcase)));
    else if (which == "autocommit")
        text(std::string(autocommit_name(s.autocommit)));
    else if (which == "pause")
        text(s.pause ? s.pause_text : "OFF");
    else if (which == "ttitle")
        text(on_off_text(session_->title(SqlSession::Title::top).on));
    else if (which == "btitle")
        text(on_off_text(session_->title(SqlSession::Title::bottom).on));
    else if (which == "define")
        text(hex_or_off(s.define));
    else if (which == "escape")
        text(hex_or_off(s.escape));
    else if (which == "concat")
        text(hex_or_off(s.concat));
    else if (which == "trigger")
        text(hex_or_off(s.sqlterminator));
    else if (which == "underline")
        text(hex_or_off(s.underline));
    else if (which == "dclsep")
        text(hex_or_off(s.dclsep));
    else if (which == "headsep")
        text(hex_or_off(s.headsep));
    else if (which == "cmdsep")
        text(hex_or_off(s.cmdsep));
    else if (which == "xisql")
        text(hex_or_off(s.xisql));
    else if (which == "sqlterminator")
        text(hex_or_off(s.sqlterminator));
    else if (which == "sqlprefix")
        text(hex_or_off(s.sqlprefix));
    else if (which == "sql")
        buffer(sql_image());
    else if (which == "command")
        buffer(current_buffer_ == CurrentBuffer::command ? (command_image_ = buffer_.save()) : command_image_);
    else if (which == "heading")
        text(on_off_text(s.heading));
    else if (which == "spool")
        text(on_off_text(spool_ != nullptr));
    else if (which == "verify")
        text(on_off_text(s.verify));
    else if (which == "message")
        text(on_off_text(s.message));
    else if (which == "tab")
        text(on_off_text(s.tab));
    else if (which == "scan")
        text(on_off_text(s.scan));
    else if (which == "termout")
        text(on_off_text(s.termout));
    else if (which == "echo")
        text(on_off_text(s.echo));
    else if (which == "time")
        text(on_off_text(s.time));
    else if (which == "sqlnumber")
        text(on_off_text(s.sqlnumber));
    else if (which == "document")
        text(on_off_text(s.document));
    else if (which == "trimout")
        text(on_off_text(s.trimout));
    else if (which == "timing")
        text(on_off_text(s.timing));
    else if (which == "qbidebug")
        text(on_off_text(s.qbidebug));
    else if (which == "synonym")
        text(on_off_text(s.synonym));
    else if (which == "flush")
        text(on_off_text(s.flush));
    else if (which == "embedded")
        text(on_off_text(s.embedded));
    return v;
}

std::string_view flagger_keyword(int level) {
    static constexpr std::string_view names[] = {"OFF", "ENTRY", "INTERMEDIATE", "FULL"};
    return names[std::clamp(level, 0, 3)];
}

}  // namespace querline
