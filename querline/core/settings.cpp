// SET, SHOW and the predefined variables SQL.*. One row of `set_rows` is one setting: its name, the field of
// Settings that holds it, its limits and, when it differs from what its kind prints, its SHOW form. The SHOW
// and SQL.* tables only fix their own order and abbreviations and point at those rows.
#include <platform/value/number_format.h>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

#include "querline/core/interpreter.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline {

// Drives SET, SHOW and SQL.* from constant tables, in which a row pairs a name with a kind of
// value and, for most kinds, a pointer to the Settings member that holds it. SET looks a name up
// in set_rows and visits the row's kind through SettingSteps::Call, which parses the value, stores
// it and moves the text on to the next option. SHOW and Interpreter::predefined search their own
// tables, whose rows name a function or point back at a row of set_rows. The tables hold no
// current values; those live in Settings, the session and the interpreter.
struct SettingRow;

// The steps of SET and SHOW that reach into the interpreter; the rows of the tables name them.
struct SettingSteps {
    struct Call;  // one option of one SET command
    // The text starts at the option's name and rest just behind it. On false a message has been
    // printed and cmd_set stops there.
    static bool set_option(Interpreter& in, const SettingRow& row, std::string_view& text, std::string_view rest);
    static bool set_buffer(Interpreter& in, const SettingRow& row, std::string_view& text, std::string_view rest);
    static std::optional<Variable> command_image(Interpreter& in);
};

namespace {

/// ON or OFF.
struct Switch {
    // A member pointer, not an address: the tables are constants and are applied to the Settings
    // of whichever interpreter runs the command.
    bool Settings::*field;
    bool inverted = false;  // the field holds the opposite (WRAP is kept as TRUNCATE)
    // Replaces the plain store; false when it printed why it left the setting alone.
    bool (*store)(Interpreter&, bool on, std::string_view& rest) = nullptr;
};

/// A whole number from `low` to `high`.
struct Number {
    long long Settings::*field;  // nullptr: `store` and the row's SHOW and SQL.* forms keep it elsewhere
    // Both bounds are themselves allowed. They are checked for a typed number, not for ON and OFF.
    long long low;
    long long high;
    bool on_off = false;  // ON stores 1, OFF 0
    bool (*store)(Interpreter&, long long value) = nullptr;
};

/// One character that is not a letter, digit or blank; ON restores `on`, OFF stores 0.
struct Character {
    char Settings::*field;
    char on;
};

/// Any one character; one that is not a letter, digit, punctuation or blank becomes a blank.
struct AnyCharacter {
    char Settings::*field;
};

/// A text read as one argument of at most `longest` characters.
struct Text {
    std::string Settings::*field;
    std::size_t longest;
    bool Settings::*flag = nullptr;  // ON and OFF set this flag and leave the text alone
    // Refuses a value after printing why.
    bool (*accepts)(Interpreter&, const std::string& value) = nullptr;
};

/// One word of a list.
struct Choice {
    std::span<const Keyword> words;
    // Indexed by the stored value, so the order must follow the numbers in words. It may stay
    // empty when the row has its own SHOW form or SHOW does not list it.
    std::span<const std::string_view> names;  // the word SHOW prints for each value
    // Functions instead of a member pointer, because the fields differ in type and FLAGGER must
    // also tell the session.
    int (*get)(const Settings&);
    void (*put)(Interpreter&, int value);
    bool level_message = false;  // an unknown word gets the FLAGGER message
};

/// No value of its own: the step reads what follows the name.
struct Action {
    // Gets the caller's text directly, since no call of framed moves it on for an Action.
    bool (*run)(Interpreter&, const SettingRow&, std::string_view& text, std::string_view rest);
};

using Value = std::variant<Switch, Number, Character, AnyCharacter, Text, Choice, Action>;

/// SHOW of one item under the name that SHOW knows it by; ERRORS and LABEL take the rest of the line.
using ShowForm = void (*)(Interpreter&, const std::string& name, std::string_view& rest);
/// SQL.name of a setting whose value is not simply that of its kind.
using VariableForm = std::optional<Variable> (*)(Interpreter&);

}  // namespace

struct SettingRow {
    std::string_view name;
    // The abbreviation length handed to the keyword lookup. Each table has its own: PAGESIZE has 5
    // for SET and 4 for SHOW.
    int minimum;
    Value value;
    ShowForm show = nullptr;          // nullptr: as the value's kind prints
    VariableForm variable = nullptr;  // nullptr: as the value's kind reads
};

namespace {

constexpr Keyword on_off_words[] = {{"on", 0, 1}, {"off", 0, 0}};
// The numbers index showmode_names. ON is a second word for BOTH, so SHOW reports it as BOTH.
constexpr Keyword showmode_words[] = {{"off", 0, 0}, {"before", 2, 1}, {"after", 1, 2}, {"both", 2, 3}, {"on", 0, 3}};
// The stored number is the version itself, with 0 for NATIVE, so v7 and 7 both store 7.
constexpr Keyword compatibility_words[] = {{"native", 6, 0}, {"v7", 0, 7}, {"v6", 0, 6}, {"v5", 0, 5},
                                           {"7", 0, 7},      {"6", 0, 6},  {"5", 0, 5}};
constexpr Keyword mode_words[] = {{"sqlmode", 3, 1}, {"kwumode", 3, 2}};
constexpr Keyword sqlcase_words[] = {{"mixed", 3, 0}, {"upper", 2, 1}, {"lower", 2, 2}};
// ON and IMMEDIATE store the same 1, which SHOW prints as IMMEDIATE.
constexpr Keyword autocommit_words[] = {
    {"off", 0, 0}, {"on", 0, 1}, {"immediate", 3, 1}, {"all", 0, 2}, {"change", 3, 3}};
constexpr Keyword recsep_words[] = {{"off", 3, 0}, {"wrapped", 2, 1}, {"each", 2, 2}};
constexpr Keyword flagger_words[] = {{"off", 0, 0}, {"entry", 0, 1}, {"intermediate", 8, 2}, {"full", 0, 3}};

constexpr std::string_view showmode_names[] = {"OFF", "BEFORE", "AFTER", "BOTH"};
constexpr std::string_view sqlcase_names[] = {"MIXED", "UPPER", "LOWER"};
constexpr std::string_view autocommit_names[] = {"OFF", "IMMEDIATE", "ALL", "CHANGE"};
constexpr std::string_view recsep_names[] = {"OFF", "WRAP", "EACH"};
constexpr std::string_view flagger_names[] = {"OFF", "ENTRY", "INTERMEDIATE", "FULL"};

constexpr long long serveroutput_smallest = 2000;
constexpr long long serveroutput_largest = 1000000;

// The member is a template argument, so each setting gets a plain function of its own whose
// address fits into Choice::get.
template <auto field>
int get_choice(const Settings& s) {
    return static_cast<int>(s.*field);
}

template <auto field>
void put_choice(Interpreter& in, int value) {
    auto& target = in.settings().*field;
    // Converts to the member's own type, so the same code serves enum and integer fields.
    target = static_cast<std::remove_reference_t<decltype(target)>>(value);
}

// For choices that only store a value; FLAGGER fills in a Choice by hand because put_flagger does
// more.
template <auto field>
constexpr Choice choice(std::span<const Keyword> words, std::span<const std::string_view> names = {}) {
    return Choice{words, names, get_choice<field>, put_choice<field>};
}

std::string_view choice_name(const Choice& c, const Settings& s) {
    if (c.names.empty()) return {};
    // The clamp keeps an unexpected stored value inside the list: with four names, 7 gives the
    // last and -1 the first.
    return c.names[std::size_t(std::clamp(c.get(s), 0, int(c.names.size()) - 1))];
}

const char* on_off_text(bool on) {
    return on ? "ON" : "OFF";
}

// Gives the character's code in hex, such as 3b for a semicolon; 0 is the stored form of OFF.
std::string hex_or_off(char c) {
    if (!c) return "OFF";
    char text[8];
    // Without the step through unsigned char, a negative char would be widened to an int with
    // leading f digits.
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned char>(c));
    return text;
}

bool is_punctuation(char c) {
    // Printable ASCII without letters, digits and the blank. Bytes from 128 on fail one of the two
    // bounds whether char is signed or not.
    return c > ' ' && c < 127 && !is_letter(c) && !is_digit(c);
}

Variable text_variable(std::string value) {
    Variable v;
    v.value = std::move(value);
    return v;
}

// The value travels as text even for a number; only the kind marks it as numeric.
Variable number_variable(long long value) {
    Variable v;
    v.kind = VariableKind::number;
    v.value = std::to_string(value);
    return v;
}

void print_word(Interpreter& in, const std::string& name, std::string_view word) {
    in.print(name + " " + std::string(word) + "\n");
}

void print_number(Interpreter& in, const std::string& name, long long value) {
    print_word(in, name, std::to_string(value));
}

// ---- The steps that differ from a plain store ---------------------------------------------------------

bool not_an_option(Interpreter& in, const SettingRow&, std::string_view& text, std::string_view rest) {
    in.say(msg::Kx2::invalid_option);
    // Moves on and returns true in spite of the message, so the options after it on the line are
    // still carried out.
    text = rest;
    return true;
}

// The rest of the line, from the word TRANSACTION on, is the server's.
bool send_transaction(Interpreter& in, const SettingRow&, std::string_view& text, std::string_view) {
    // The text still starts at the option's name, so transaction read only goes out as set
    // transaction read only.
    in.session().sql_command("set " + std::string(skip_blanks(text)));
    return true;
}

bool store_echo(Interpreter& in, bool on, std::string_view&) {
    // In silent operation the echo setting is left alone, yet the option counts as done and SET
    // goes on.
    if (!in.silent()) in.settings().echo = on;
    return true;
}

// Handles the optional SIZE n behind ON or OFF. The rest belongs to the caller, so what is
// consumed here is skipped there as well. Without SIZE the present size is sent again.
bool store_serveroutput(Interpreter& in, bool on, std::string_view& rest) {
    Settings& s = in.settings();
    long long size = s.serveroutput_size;
    std::string_view probe = skip_blanks(rest);
    std::string_view word = first_word(probe);
    if (equal_nocase(word, "size")) {
        probe = skip_blanks(probe.substr(word.size()));
        std::string_view digits = first_word(probe);
        // Moved on before the number is checked, so after a bad size SET continues behind it and
        // does not take the digits for an option.
        rest = probe.substr(digits.size());
        std::optional<long long> value = parse_digits(digits);
        if (!value) {
            in.say(msg::Kx2::size_not_a_number);
            return false;
        }
        // SIZE 1500 is refused here and SIZE 2000 passes. Returning false keeps the old setting
        // and leaves out the SHOWMODE lines that follow a store.
        if (*value < serveroutput_smallest || *value > serveroutput_largest) {
            in.say(msg::Kx2::value_out_of_range, {"size", *value, serveroutput_smallest, serveroutput_largest});
            return false;
        }
        size = *value;
    }
    // The two fields change only when the session call succeeds, so SHOW does not report a state
    // the session did not take.
    if (in.session().set_serveroutput(on, size)) {
        s.serveroutput = on;
        s.serveroutput_size = size;
    }
    return true;
}

bool store_worksize(Interpreter& in, long long value) {
    // The field follows the session's answer, but the option counts as done either way.
    if (in.session().set_worksize(value)) in.settings().worksize = value;
    return true;
}

// The page number belongs to the report, which counts the pages.
bool store_page_number(Interpreter& in, long long page) {
    in.session().set_page_number(page);
    return true;
}

bool accepts_number_format(Interpreter& in, const std::string& value) {
    // An empty text is accepted without asking the mask. One that begins with A, in upper or lower
    // case, is refused before the mask is asked.
    if (value.empty() || (to_lower(value[0]) != 'a' && value::NumberMask::is_valid(value))) return true;
    in.say(msg::Kx2::invalid_format, {value});
    return false;
}

void put_flagger(Interpreter& in, int level) {
    // The session and the field are set together. SHOW FLAGGER reads only the field, so a level
    // given to the session alone would go unseen there.
    in.session().set_flagger(level);
    in.settings().flagger = level;
}

// ---- SHOW forms that differ from the value's kind -------------------------------------------------------

void show_feedback(Interpreter& in, const std::string&, std::string_view&) {
    // 0 means off and gets a wording of its own instead of a number.
    if (long long feedback = in.settings().feedback)
        in.say(msg::Kx2::show_feedback, {feedback});
    else
        in.say(msg::Kx2::show_feedback_off);
}

void show_worksize(Interpreter& in, const std::string& name, std::string_view&) {
    // 0 stands for the default. SET cannot store it, because the row's range starts at 1.
    if (long long size = in.settings().worksize)
        print_number(in, name, size);
    else
        print_word(in, name, in.message(msg::Kx2::worksize_default));
}

void show_wrap(Interpreter& in, const std::string&, std::string_view&) {
    in.say(msg::Kx2::show_wrap,
           {in.message(in.settings().truncate ? msg::Kx2::wrap_truncating : msg::Kx2::wrap_wrapping)});
}

void show_pause(Interpreter& in, const std::string&, std::string_view&) {
    const Settings& s = in.settings();
    // When PAUSE is off, the text and its quote are passed as empty strings, so a text that is
    // still stored does not appear.
    in.say(msg::Kx2::show_pause, {in.message(s.pause ? msg::Kx2::pause_on : msg::Kx2::word_off_setting),
                                  s.pause ? s.pause_text : std::string(), s.pause ? "\"" : ""});
}

void show_compatibility(Interpreter& in, const std::string& name, std::string_view&) {
    // 0 is NATIVE; another value is the version number and prints as it is.
    if (int version = in.settings().compatibility)
        print_number(in, name, version);
    else
        print_word(in, name, "NATIVE");
}

void show_serveroutput(Interpreter& in, const std::string& name, std::string_view&) {
    const Settings& s = in.settings();
    if (s.serveroutput)
        in.say(msg::Kx2::show_serveroutput_on, {name, s.serveroutput_size});
    else
        in.say(msg::Kx2::show_serveroutput_off, {name});
}

void show_copytypecheck(Interpreter& in, const std::string&, std::string_view&) {
    in.say(msg::Kx2::show_copytypecheck,
           {in.message(in.settings().copytypecheck ? msg::Kx2::word_on : msg::Kx2::word_off)});
}

void show_buffer(Interpreter& in, const std::string& name, std::string_view&) {
    // The name comes from the interpreter, because the BUFFER row is an Action and has no field in
    // Settings.
    print_word(in, name, in.buffer_name());
}

void show_page_number(Interpreter& in, const std::string& name, std::string_view&) {
    print_number(in, name, in.session().page_number());
}

void show_invalid_option(Interpreter& in, const std::string&, std::string_view&) {
    in.say(msg::Kx2::invalid_option);
}

// Shared by TTITLE and BTITLE. The switch and the text are reported separately, so a title that is
// off still shows its text.
void show_title(Interpreter& in, const std::string& name, SqlSession::Title which) {
    SqlSession::TitleState state = in.session().title(which);
    in.print(in.message(msg::Kx2::show_title,
                        {name, in.message(state.on ? msg::Kx2::title_on : msg::Kx2::word_off_setting)}));
    if (state.text.empty())
        in.say(msg::Kx2::show_title_no_text);
    else
        in.say(msg::Kx2::show_title_text,
               {static_cast<long long>(state.text.size()), in.message(msg::Kx2::show_title_text_break),
                static_cast<long long>(state.text.size()), state.text});
}

// ---- SQL.* values that differ from the value's kind -----------------------------------------------------

std::optional<Variable> wrap_variable(Interpreter& in) {
    // WRAP is kept as truncate, and the plain reading of a switch would give ON or OFF in place of
    // these words.
    return text_variable(in.settings().truncate ? "TRUNC" : "WRAP");
}

std::optional<Variable> pause_variable(Interpreter& in) {
    const Settings& s = in.settings();
    // Gives either the text or the word OFF, without the quotes and wording that SHOW adds.
    return text_variable(s.pause ? s.pause_text : "OFF");
}

std::optional<Variable> buffer_variable(Interpreter& in) {
    return text_variable(in.buffer_name());
}

std::optional<Variable> page_number_variable(Interpreter& in) {
    return number_variable(in.session().page_number());
}

// For names that are known but have no value: predefined stops at such a row and returns nothing.
std::optional<Variable> no_variable(Interpreter&) {
    return std::nullopt;
}

// ---- The SET table -------------------------------------------------------------------------------------
// In this order: it decides which setting a shared abbreviation means.

constexpr SettingRow set_rows[] = {
    {"concat", 3, Character{&Settings::concat, '.'}},
    {"define", 3, Character{&Settings::define, '&'}},
    {"escape", 3, Character{&Settings::escape, '\\'}},
    {"feedback", 4, Number{&Settings::feedback, 0, 50000, true}, show_feedback},
    {"heading", 3, Switch{&Settings::heading}},
    {"linesize", 3, Number{&Settings::linesize, 1, 32000}},
    {"pagesize", 5, Number{&Settings::pagesize, 0, 32767}},
    {"pause", 3, Text{&Settings::pause_text, 99, &Settings::pause}, show_pause, pause_variable},
    {"space", 3, Number{&Settings::space, 0, 10}},
    {"sqlprompt", 4, Text{&Settings::sqlprompt, 50}},
    {"termout", 4, Switch{&Settings::termout}},
    {"null", 0, Text{&Settings::null_text, 50}},
    {"worksize", 3, Number{&Settings::worksize, 1, 50000, false, store_worksize}, show_worksize},
    {"wrap", 3, Switch{&Settings::truncate, true}, show_wrap, wrap_variable},
    {"?", 0, Action{not_an_option}, show_invalid_option, no_variable},
    {"help", 0, Action{not_an_option}, show_invalid_option, no_variable},
    {"showmode", 4, choice<&Settings::showmode>(showmode_words, showmode_names)},
    {"dclsep", 3, Character{&Settings::dclsep, '!'}},
    {"underline", 3, Character{&Settings::underline, '-'}},
    {"headsep", 5, Character{&Settings::headsep, '|'}},
    {"compatibility", 3, choice<&Settings::compatibility>(compatibility_words), show_compatibility},
    {"mode", 0, choice<&Settings::mode>(mode_words)},
    {"sqlcase", 4, choice<&Settings::sqlcase>(sqlcase_words, sqlcase_names)},
    {"cmdsep", 4, Character{&Settings::cmdsep, ';'}},
    {"xisql", 3, Character{&Settings::xisql, '\\'}},
    {"sqlterminator", 4, Character{&Settings::sqlterminator, ';'}},
    {"sqlprefix", 6, Character{&Settings::sqlprefix, '#'}},
    {"autocommit", 4, choice<&Settings::autocommit>(autocommit_words, autocommit_names)},
    {"maxdata", 4, Number{&Settings::maxdata, 500, 32767}},
    {"buffer", 3, Action{SettingSteps::set_buffer}, show_buffer, buffer_variable},
    {"synonym", 3, Switch{&Settings::synonym}},
    {"newpage", 4, Number{&Settings::newpage, 0, 999}},
    {"numwidth", 3, Number{&Settings::numwidth, 2, 50}},
    {"numformat", 4, Text{&Settings::numformat, 49, nullptr, accepts_number_format}},
    {"sqlnumber", 4, Switch{&Settings::sqlnumber}},
    {"verify", 3, Switch{&Settings::verify}},
    {"message", 3, Switch{&Settings::message}},
    {"tab", 0, Switch{&Settings::tab}},
    {"time", 2, Switch{&Settings::time}},
    {"scan", 0, Switch{&Settings::scan}},
    {"echo", 0, Switch{&Settings::echo, false, store_echo}},
    {"document", 3, Switch{&Settings::document}},
    {"truncate", 3, Switch{&Settings::truncate}},
    {"long", 0, Number{&Settings::long_size, 1, 2000000000}},
    {"longchunksize", 5, Number{&Settings::longchunksize, 1, 2000000000}},
    {"serveroutput", 9, Switch{&Settings::serveroutput, false, store_serveroutput}, show_serveroutput},
    {"trimout", 4, Switch{&Settings::trimout}},
    {"timing", 4, Switch{&Settings::timing}},
    {"qbidebug", 0, Switch{&Settings::qbidebug}},
    {"suffix", 3, Text{&Settings::suffix, 20}},
    {"flush", 3, Switch{&Settings::flush}},
    {"transaction", 0, Action{send_transaction}},
    {"sqlcontinue", 4, Text{&Settings::sqlcontinue, 20}},
    {"pno", 0, Number{nullptr, 0, 99999, false, store_page_number}, show_page_number, page_number_variable},
    {"embedded", 0, Switch{&Settings::embedded}},
    {"crt", 3, Text{&Settings::crt, 99}},
    {"copycommit", 5, Number{&Settings::copycommit, 0, 5000}},
    {"recsep", 0, choice<&Settings::recsep>(recsep_words, recsep_names)},
    {"recsepchar", 0, AnyCharacter{&Settings::recsepchar}},
    {"blockterminator", 3, Character{&Settings::blockterminator, '.'}},
    {"arraysize", 5, Number{&Settings::arraysize, 1, 5000}},
    {"copytypecheck", 0, Switch{&Settings::copytypecheck}, show_copytypecheck},
    {"flagger", 0, Choice{flagger_words, flagger_names, get_choice<&Settings::flagger>, put_flagger, true}},
    {"closecursor", 8, Switch{&Settings::closecursor}},
};
// Catches a row added or lost by accident; the number has to change together with the table.
static_assert(std::size(set_rows) == 64);

// Runs only at compile time, so a misspelt name in the tables below reaches the throw and stops
// the build. The name must be complete, since abbreviations are not tried. The returned pointers
// stay valid because set_rows has static storage.
consteval const SettingRow* setting(std::string_view name) {
    for (const SettingRow& row : set_rows)
        if (row.name == name) return &row;
    throw "no setting of that name";
}

// ---- Items that only SHOW and SQL.* know ----------------------------------------------------------------

void show_spool(Interpreter& in, const std::string& name, std::string_view&) {
    print_word(in, name, on_off_text(in.spooling()));
}
void show_user(Interpreter& in, const std::string&, std::string_view&) {
    in.say(msg::Kx2::show_user, {in.session().user_name()});
}
void show_sqlcode(Interpreter& in, const std::string& name, std::string_view&) {
    print_number(in, name, in.session().last_code());
}
void show_release(Interpreter& in, const std::string& name, std::string_view&) {
    print_number(in, name, in.session().release());
}
void show_line_number(Interpreter& in, const std::string& name, std::string_view&) {
    print_number(in, name, in.session().line_number());
}
void show_top_title(Interpreter& in, const std::string& name, std::string_view&) {
    show_title(in, name, SqlSession::Title::top);
}
void show_bottom_title(Interpreter& in, const std::string& name, std::string_view&) {
    show_title(in, name, SqlSession::Title::bottom);
}
void show_errors(Interpreter& in, const std::string&, std::string_view& rest) {
    // ERRORS hands the whole remaining line to the session. It is emptied afterwards so that
    // cmd_show does not read the same words as further items.
    in.session().show_errors(rest);
    rest = {};
}
void show_label(Interpreter& in, const std::string&, std::string_view& rest) {
    in.session().show_label(rest);
    rest = {};
}

std::optional<Variable> spool_variable(Interpreter& in) {
    return text_variable(on_off_text(in.spooling()));
}
std::optional<Variable> user_variable(Interpreter& in) {
    return text_variable(in.session().user_name());
}
std::optional<Variable> top_title_variable(Interpreter& in) {
    // Tells only whether the title is on; SHOW also gives its text.
    return text_variable(on_off_text(in.session().title(SqlSession::Title::top).on));
}
std::optional<Variable> bottom_title_variable(Interpreter& in) {
    return text_variable(on_off_text(in.session().title(SqlSession::Title::bottom).on));
}
std::optional<Variable> sqlcode_variable(Interpreter& in) {
    return number_variable(in.session().last_code());
}
std::optional<Variable> oscode_variable(Interpreter& in) {
    return number_variable(in.oscode());
}
std::optional<Variable> release_variable(Interpreter& in) {
    return number_variable(in.session().release());
}
std::optional<Variable> line_number_variable(Interpreter& in) {
    // With PAGESIZE 0 the value is 0 whatever the session counts; show_line_number makes no such
    // exception.
    return number_variable(in.settings().pagesize ? in.session().line_number() : 0);
}
std::optional<Variable> sql_buffer_variable(Interpreter& in) {
    Variable v;
    // This kind marks that the content is in the buffer member, not in the value text.
    v.kind = VariableKind::buffer;
    v.buffer = in.sql_image();
    return v;
}

// ---- The SHOW table ------------------------------------------------------------------------------------

enum class Listing { in_all, not_in_all, all };

// The output comes from form or from setting. ALL has neither, because cmd_show expands it itself.
struct ShowRow {
    std::string_view name;
    int minimum;
    const SettingRow* setting;  // nullptr: an item that only SHOW knows, printed by `form`
    ShowForm form = nullptr;
    // Decides whether SHOW ALL prints the row. ERRORS, LABEL and the two help names are left out,
    // and ALL has a mark of its own so that it does not list itself.
    Listing listing = Listing::in_all;
};

// The order matters twice: for the lookup of abbreviations and as the order in which SHOW ALL
// prints. The name is also what the SHOW forms receive, so COMPATIBILITY is passed on with its
// second word.
constexpr ShowRow show_rows[] = {
    {"feedback", 4, setting("feedback")},
    {"heading", 3, setting("heading")},
    {"linesize", 3, setting("linesize")},
    {"numwidth", 3, setting("numwidth")},
    {"spool", 4, nullptr, show_spool},
    {"user", 0, nullptr, show_user},
    {"space", 3, setting("space")},
    {"worksize", 4, setting("worksize")},
    {"wrap", 3, setting("wrap")},
    {"pagesize", 4, setting("pagesize")},
    {"all", 0, nullptr, nullptr, Listing::all},
    {"showmode", 4, setting("showmode")},
    {"?", 0, setting("?"), nullptr, Listing::not_in_all},
    {"help", 0, setting("help"), nullptr, Listing::not_in_all},
    {"pause", 3, setting("pause")},
    {"ttitle", 3, nullptr, show_top_title},
    {"btitle", 3, nullptr, show_bottom_title},
    {"define", 3, setting("define")},
    {"escape", 3, setting("escape")},
    {"concat", 3, setting("concat")},
    {"sqlprompt", 4, setting("sqlprompt")},
    {"underline", 3, setting("underline")},
    {"null", 0, setting("null")},
    {"verify", 3, setting("verify")},
    {"message", 3, setting("message")},
    {"sqlcode", 0, nullptr, show_sqlcode},
    {"tab", 0, setting("tab")},
    {"scan", 0, setting("scan")},
    {"dclsep", 0, setting("dclsep")},
    {"termout", 4, setting("termout")},
    {"echo", 4, setting("echo")},
    {"sqlcase", 3, setting("sqlcase")},
    {"headsep", 3, setting("headsep")},
    {"maxdata", 4, setting("maxdata")},
    {"time", 2, setting("time")},
    {"cmdsep", 4, setting("cmdsep")},
    {"xisql", 3, setting("xisql")},
    {"sqlterminator", 4, setting("sqlterminator")},
    {"sqlprefix", 6, setting("sqlprefix")},
    {"release", 3, nullptr, show_release},
    {"sqlnumber", 4, setting("sqlnumber")},
    {"autocommit", 4, setting("autocommit")},
    {"newpage", 4, setting("newpage")},
    {"long", 0, setting("long")},
    {"document", 3, setting("document")},
    {"trimout", 4, setting("trimout")},
    {"timing", 4, setting("timing")},
    {"qbidebug", 0, setting("qbidebug")},
    {"numformat", 4, setting("numformat")},
    {"synonym", 3, setting("synonym")},
    {"suffix", 3, setting("suffix")},
    {"flush", 3, setting("flush")},
    {"sqlcontinue", 4, setting("sqlcontinue")},
    {"pno", 0, setting("pno")},
    {"lno", 0, nullptr, show_line_number},
    {"buffer", 4, setting("buffer")},
    {"embedded", 3, setting("embedded")},
    {"arraysize", 5, setting("arraysize")},
    {"crt", 3, setting("crt")},
    {"copycommit", 5, setting("copycommit")},
    {"compatibility version", 3, setting("compatibility")},
    {"recsep", 0, setting("recsep")},
    {"recsepchar", 0, setting("recsepchar")},
    {"blockterminator", 3, setting("blockterminator")},
    {"copytypecheck", 0, setting("copytypecheck")},
    {"closecursor", 8, setting("closecursor")},
    {"errors", 3, nullptr, show_errors, Listing::not_in_all},
    {"label", 0, nullptr, show_label, Listing::not_in_all},
    {"longchunksize", 5, setting("longchunksize")},
    {"serveroutput", 9, setting("serveroutput")},
    {"flagger", 0, setting("flagger")},
};
static_assert(std::size(show_rows) == 71);

// ---- The SQL.* table -----------------------------------------------------------------------------------

struct VariableRow {
    // Also the name the variable gets. Two rows may share a setting, as CASE and SQLCASE do, and
    // each keeps its own name.
    std::string_view name;
    int minimum;
    const SettingRow* setting;  // nullptr: a value that only SQL.* knows, read by `form`
    VariableForm form = nullptr;
};

// The first row that matches is used, so the order decides between names that fit the same input.
// A row without a setting must have a form, because predefined falls back on the setting without
// testing it.
constexpr VariableRow variable_rows[] = {
    {"feedback", 0, setting("feedback")},
    {"heading", 0, setting("heading")},
    {"linesize", 0, setting("linesize")},
    {"numwidth", 0, setting("numwidth")},
    {"spool", 0, nullptr, spool_variable},
    {"user", 0, nullptr, user_variable},
    {"space", 0, setting("space")},
    {"worksize", 0, setting("worksize")},
    {"wrap", 0, setting("wrap")},
    {"pagesize", 0, setting("pagesize")},
    {"all", 0, nullptr, no_variable},
    {"showmode", 0, setting("showmode")},
    {"?", 0, setting("?")},
    {"help", 0, setting("help")},
    {"pause", 0, setting("pause")},
    {"ttitle", 0, nullptr, top_title_variable},
    {"btitle", 0, nullptr, bottom_title_variable},
    {"define", 0, setting("define")},
    {"escape", 0, setting("escape")},
    {"concat", 0, setting("concat")},
    {"trigger", 0, setting("sqlterminator")},
    {"sqlprompt", 0, setting("sqlprompt")},
    {"underline", 0, setting("underline")},
    {"null", 0, setting("null")},
    {"verify", 0, setting("verify")},
    {"message", 0, setting("message")},
    {"sqlcode", 0, nullptr, sqlcode_variable},
    {"oscode", 0, nullptr, oscode_variable},
    {"tab", 0, setting("tab")},
    {"scan", 0, setting("scan")},
    {"dclsep", 0, setting("dclsep")},
    {"termout", 0, setting("termout")},
    {"echo", 0, setting("echo")},
    {"sqlcase", 0, setting("sqlcase")},
    {"case", 0, setting("sqlcase")},
    {"headsep", 0, setting("headsep")},
    {"maxdata", 0, setting("maxdata")},
    {"time", 0, setting("time")},
    {"cmdsep", 0, setting("cmdsep")},
    {"xisql", 0, setting("xisql")},
    {"sqlterminator", 0, setting("sqlterminator")},
    {"sqlprefix", 0, setting("sqlprefix")},
    {"release", 0, nullptr, release_variable},
    {"sqlnumber", 0, setting("sqlnumber")},
    {"autocommit", 0, setting("autocommit")},
    {"newpage", 0, setting("newpage")},
    {"long", 0, setting("long")},
    {"document", 0, setting("document")},
    {"trimout", 0, setting("trimout")},
    {"timing", 0, setting("timing")},
    {"qbidebug", 0, setting("qbidebug")},
    {"numformat", 0, setting("numformat")},
    {"synonym", 0, setting("synonym")},
    {"suffix", 0, setting("suffix")},
    {"flush", 0, setting("flush")},
    {"sqlcontinue", 0, setting("sqlcontinue")},
    {"pno", 0, setting("pno")},
    {"lno", 0, nullptr, line_number_variable},
    {"buffer", 0, setting("buffer")},
    {"sql", 0, nullptr, sql_buffer_variable},
    {"command", 0, nullptr, SettingSteps::command_image},
    {"embedded", 3, setting("embedded")},
};
static_assert(std::size(variable_rows) == 62);

// ---- What each kind of value does ------------------------------------------------------------------------

template <class... Ways>
struct Overloaded : Ways... {
    using Ways::operator()...;
};
// Lets the lambdas be passed as a plain list, from which std::visit picks the one for the row's
// kind. Every alternative of Value needs a match, so a new kind does not compile until each visit
// handles it.
template <class... Ways>
Overloaded(Ways...) -> Overloaded<Ways...>;

void show_character(Interpreter& in, const std::string& name, char c) {
    // The code is passed beside the character, 59 for a semicolon; going through unsigned char
    // keeps codes above 127 from turning negative.
    if (c)
        in.say(msg::Kx2::show_character, {name, c, static_cast<int>(static_cast<unsigned char>(c))});
    else
        in.say(msg::Kx2::show_character_off, {name});
}

// Prints a setting that has no SHOW form of its own. The name comes from the SHOW table, where it
// may differ from the one in set_rows.
void show_value(Interpreter& in, const SettingRow& row, const std::string& name) {
    const Settings& s = in.settings();
    // An Action prints nothing here. A Number without a field must not arrive at all, as there is
    // no member to read, and PNO therefore brings its own form.
    std::visit(Overloaded{
                   [&](const Switch& k) { print_word(in, name, on_off_text((s.*k.field) != k.inverted)); },
                   [&](const Number& k) { print_number(in, name, s.*k.field); },
                   [&](const Character& k) { show_character(in, name, s.*k.field); },
                   [&](const AnyCharacter& k) { show_character(in, name, s.*k.field); },
                   [&](const Text& k) { in.print(name + " \"" + s.*k.field + "\"\n"); },
                   [&](const Choice& k) { print_word(in, name, choice_name(k, s)); },
                   [&](const Action&) {},
               },
               row.value);
}

// The counterpart of show_value for SQL.*: characters come out as hex codes, and texts come
// without the quotes that SHOW puts round them.
std::optional<Variable> value_variable(Interpreter& in, const SettingRow& row) {
    const Settings& s = in.settings();
    return std::visit(
        Overloaded{
            [&](const Switch& k) -> std::optional<Variable> {
                // The same comparison as in show_value: for an inverted switch a stored false
                // gives ON.
                return text_variable(on_off_text((s.*k.field) != k.inverted));
            },
            [&](const Number& k) -> std::optional<Variable> { return number_variable(s.*k.field); },
            [&](const Character& k) -> std::optional<Variable> { return text_variable(hex_or_off(s.*k.field)); },
            [&](const AnyCharacter& k) -> std::optional<Variable> { return text_variable(hex_or_off(s.*k.field)); },
            [&](const Text& k) -> std::optional<Variable> { return text_variable(s.*k.field); },
            [&](const Choice& k) -> std::optional<Variable> { return text_variable(std::string(choice_name(k, s))); },
            [&](const Action&) -> std::optional<Variable> { return std::nullopt; },
        },
        row.value);
}

}  // namespace

// One option of a SET command: the SHOWMODE lines around the store, and where the text goes on.
struct SettingSteps::Call {
    Interpreter& in;
    const SettingRow& row;
    // The full name from the row, however short the user typed it; messages and the SHOWMODE lines
    // use it.
    std::string name;
    // Moves forward while the value is parsed. The caller's text follows only in framed, so a
    // failed parse leaves that text at the option's name.
    std::string_view rest;
    bool shown;

    void before() {
        // Prints the value still in force, so it has to run before the store.
        if (shown && (in.settings().showmode == ShowMode::before || in.settings().showmode == ShowMode::both)) {
            in.print(in.message(msg::Kx2::showmode_before));
            in.show_settings(name);
        }
    }
    void after() {
        // Reads the setting again instead of repeating what was typed, so a store that kept the
        // old value shows the old value.
        if (shown && (in.settings().showmode == ShowMode::after || in.settings().showmode == ShowMode::both)) {
            in.print(in.message(msg::Kx2::showmode_after));
            in.show_settings(name);
        }
    }
    // Takes ON or OFF when they come next.
    std::optional<bool> on_off() {
        // A copy is tried first: if neither word comes next, rest still holds the value for the
        // number or text reader.
        std::string_view probe = rest;
        const Keyword* word = take_keyword(probe, on_off_words);
        if (!word) return std::nullopt;
        rest = probe;
        return word->value == 1;
    }
    // Stores through `store` framed by the SHOWMODE lines.
    template <class Store>
    bool framed(std::string_view& text, Store store) {
        before();
        // A store that returns false has already printed its reason, so the second SHOWMODE output
        // is left out, but SET still goes on with the next option.
        if (store()) after();
        // Copied only after the store, because store_serveroutput may have moved rest past its
        // SIZE clause.
        text = rest;
        return true;
    }
    std::optional<TextArgument> text(std::size_t longest) {
        // Errors are printed in here, so a caller that gets nothing back just returns false.
        TextArgument value = read_text(rest, longest);
        if (value.error == TextError::none) return value;
        in.report_text_error(value, longest);
        return std::nullopt;
    }

    bool set(std::string_view& text, const Switch& k) {
        // Unlike a number, a switch has no default: a missing or different word is an error and
        // ends the SET command.
        std::optional<bool> on = on_off();
        if (!on) {
            in.say(msg::Kx2::on_or_off_expected, {name});
            return false;
        }
        return framed(text, [&] {
            if (k.store) return k.store(in, *on, rest);
            // Applies the inversion: for WRAP ON both sides are true, so truncate becomes false;
            // WRAP OFF makes it true.
            in.settings().*k.field = *on != k.inverted;
            return true;
        });
    }

    bool set(std::string_view& text, const Number& k) {
        // FEEDBACK ON stores 1 at once. When neither word comes next, as in FEEDBACK 6, the number
        // is read below.
        if (k.on_off)
            if (std::optional<bool> on = on_off()) return framed(text, [&] { return store(k, *on ? 1 : 0); });
        std::string_view probe = skip_blanks(rest);
        std::string_view word = first_word(probe);
        // SPACE with nothing behind it is therefore set to 0, while LINESIZE alone is refused
        // below because its range starts at 1.
        long long value = 0;  // no value at all counts as 0
        if (!word.empty()) {
            std::optional<long long> parsed = parse_whole_integer(word);
            if (!parsed) {
                in.say(msg::Kx2::number_expected, {name});
                return false;
            }
            value = *parsed;
        }
        // Checked before framed is called, so a refused number prints no SHOWMODE lines.
        if (value < k.low || value > k.high) {
            in.say(msg::Kxw::number_out_of_range, {name, value, k.low, k.high});
            return false;
        }
        // The probe begins at the word itself, behind the blanks, so this cuts off exactly the
        // number, or nothing when there was none.
        rest = probe.substr(word.size());
        return framed(text, [&] { return store(k, value); });
    }
    bool store(const Number& k, long long value) {
        // A step takes over the store completely. PNO depends on this, since its row has no field
        // to write to.
        if (k.store) return k.store(in, value);
        in.settings().*k.field = value;
        return true;
    }

    bool set(std::string_view& text, const Character& k) {
        if (std::optional<bool> on = on_off())
            return framed(text, [&] {
                // DEFINE ON brings back the ampersand even if another character was set before.
                // OFF is stored as 0, which SHOW and SQL.* treat as off.
                in.settings().*k.field = *on ? k.on : 0;
                return true;
            });
        std::optional<TextArgument> value = this->text(1);
        if (!value) return false;
        char c = value->value.empty() ? 0 : value->value[0];
        // An empty text arrives here as 0 and has to be refused, as storing it would switch the
        // character off.
        if (!c || is_letter(c) || is_digit(c) || is_blank(c)) {
            in.say(msg::Kx2::character_expected, {name});
            return false;
        }
        return framed(text, [&] {
            in.settings().*k.field = c;
            return true;
        });
    }

    bool set(std::string_view& text, const AnyCharacter& k) {
        // ON and OFF have no special meaning for this kind; they are read like other text, under
        // the limit of one character.
        std::optional<TextArgument> value = this->text(1);
        if (!value) return false;
        char c = value->value.empty() ? 0 : value->value[0];
        return framed(text, [&] {
            // An empty text arrives as 0 and is stored as a blank, and so is a tab.
            in.settings().*k.field = (is_letter(c) || is_digit(c) || is_punctuation(c) || c == ' ') ? c : ' ';
            return true;
        });
    }

    bool set(std::string_view& text, const Text& k) {
        // The flag and the text are independent: PAUSE ON keeps the old text, and giving a new
        // text leaves the flag alone.
        if (k.flag)
            if (std::optional<bool> on = on_off())
                return framed(text, [&] {
                    in.settings().*k.flag = *on;
                    return true;
                });
        std::optional<TextArgument> value = this->text(k.longest);
        if (!value) return false;
        // Runs before framed, so a refused value prints its reason without SHOWMODE lines and ends
        // the SET command.
        if (k.accepts && !k.accepts(in, value->value)) return false;
        return framed(text, [&] {
            in.settings().*k.field = value->value;
            return true;
        });
    }

    bool set(std::string_view& text, const Choice& k) {
        std::string_view probe = rest;
        // Kept apart from a wrong word, because there is no word here that the message could
        // quote.
        if (skip_blanks(probe).empty()) {
            in.say(msg::Kx2::value_missing, {name});
            return false;
        }
        const Keyword* word = take_keyword(probe, k.words);
        if (!word) {
            if (k.level_message)
                in.say(msg::Kx2::flagger_level_expected);
            else
                in.report_bad_value("SET", name, probe);
            return false;
        }
        rest = probe;
        return framed(text, [&] {
            // Several words may carry the same number, so the stored value no longer tells which
            // of them was typed.
            k.put(in, word->value);
            return true;
        });
    }

    // There is no SHOWMODE frame here: the step gets the caller's text and decides by itself how
    // far to move it.
    bool set(std::string_view& text, const Action& k) { return k.run(in, row, text, rest); }
};

bool SettingSteps::set_option(Interpreter& in, const SettingRow& row, std::string_view& text, std::string_view rest) {
    // A setting that SHOW does not know (MODE, for one) gets no SHOWMODE lines at all.
    std::string name(row.name);
    std::size_t consumed = 0;
    // Rows are counted from 1, so a positive result means found. The full name is looked up, not
    // what was typed, so an abbreviation that means something else to SHOW does no harm.
    const bool shown = lookup_keyword(std::string_view(name), std::span<const ShowRow>(show_rows), consumed) > 0;
    Call call{in, row, name, rest, shown};
    // The alternative held by the row selects the overload of set, so the kind alone decides how
    // the value is parsed.
    return std::visit([&](const auto& kind) { return call.set(text, kind); }, row.value);
}

// Moves the text itself, as it does not go through framed. A name that cannot be read returns
// before the switch, so the current buffer stays.
bool SettingSteps::set_buffer(Interpreter& in, const SettingRow& row, std::string_view& text, std::string_view rest) {
    constexpr std::size_t longest_buffer_name = 30;
    TextArgument value = read_text(rest, longest_buffer_name);
    if (value.error != TextError::none) {
        in.report_text_error(value, longest_buffer_name);
        return false;
    }
    in.switch_buffer(value.value);
    text = rest;
    return true;
}

std::optional<Variable> SettingSteps::command_image(Interpreter& in) {
    Variable v;
    v.kind = VariableKind::buffer;
    // While the command buffer is current, its present content is saved and also kept in
    // command_image_; at other times the image kept there is returned as it stands.
    v.buffer = in.current_buffer_ == Interpreter::CurrentBuffer::command ? (in.command_image_ = in.buffer_.save())
                                                                         : in.command_image_;
    return v;
}

// ---- SET --------------------------------------------------------------------------------------------------

int Interpreter::cmd_set(std::string_view argument) {
    std::string_view text = argument;
    if (skip_blanks(text).empty()) {
        say(msg::Kx2::set_without_option);
        return 0;
    }
    // One SET may hold several options, as in SET ECHO ON TAB OFF; a pass handles one of them and
    // normally leaves the text behind its value.
    while (!skip_blanks(text).empty()) {
        std::string_view before = text;
        // Options before the failing one stay set; nothing is undone.
        if (!set_one(text)) return 0;
        if (text.data() == before.data() && text.size() == before.size()) return 1;  // transaction took the rest
    }
    return 1;
}

void Interpreter::report_bad_value(std::string_view command, std::string_view option, std::string_view position) {
    std::string_view word = first_word(position);
    // Long words are cut for the message: abcdefghijklm appears as abcdefghij with dots behind it,
    // while a word of ten characters or fewer is shown whole.
    std::string_view shown = first_characters(word, 10);
    bool cut = shown.size() < word.size();
    std::string what(command);
    // An empty option, as when the option itself is unknown, makes the message name the command
    // alone.
    if (!option.empty()) what += " " + std::string(option);
    say(msg::Kx2::invalid_value, {what, cut ? message(msg::Kx2::invalid_value_long_marker) : std::string(),
                                  std::string(shown), cut ? "..." : ""});
}

// The limit must be the one given to read_text, because the message for a text that is too long
// quotes it.
void Interpreter::report_text_error(const TextArgument& argument, std::size_t max_length) {
    switch (argument.error) {
        case TextError::none:
            return;
        case TextError::missing:
            say(msg::Kx2::text_missing);
            return;
        case TextError::unterminated:
        // Both errors first quote the beginning of the raw text, to show which argument is meant,
        // and differ only in the reason that follows.
        case TextError::too_long: {
            std::string_view shown = first_characters(argument.raw, 10);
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
    // Leading blanks go first, so the text handed to the step starts exactly at the option's name.
    text = skip_blanks(text);
    std::size_t consumed = 0;
    int found = lookup_keyword(text, std::span<const SettingRow>(set_rows), consumed);
    if (found <= 0) {
        report_bad_value("SET", "", text);
        return false;
    }
    // The lookup counts rows from 1 and the table from 0. Both views are handed on, because a step
    // may need the name as well as what follows it.
    return SettingSteps::set_option(*this, set_rows[std::size_t(found) - 1], text, text.substr(consumed));
}

// ---- SHOW -------------------------------------------------------------------------------------------------

int Interpreter::cmd_show(std::string_view argument) {
    std::string_view text = argument;
    // SHOW without an item prints nothing and still counts as successful.
    while (!skip_blanks(text).empty()) {
        std::size_t consumed = 0;
        int found = lookup_keyword(text, std::span<const ShowRow>(show_rows), consumed);
        if (found <= 0) {
            // An unknown item is reported only while the running command is SHOW itself; under
            // another command it is passed over silently. Either way the loop goes on behind that
            // word.
            if (current_command_ == "show") report_bad_value("SHOW", "", skip_blanks(text));
            std::string_view word = first_word(text);
            text = skip_blanks(text).substr(word.size());
            continue;
        }
        text = text.substr(consumed);
        if (show_rows[std::size_t(found) - 1].listing != Listing::all) {
            // The text is passed by reference, so ERRORS and LABEL can use up the rest of the
            // line.
            show_item(found - 1, text);
            continue;
        }
        for (std::size_t i = 0; i < std::size(show_rows); ++i) {
            if (show_rows[i].listing != Listing::in_all) continue;
            // Under ALL the items must not take words from the line, so each gets an empty rest
            // and the real text stays for the next pass.
            std::string_view none;
            show_item(int(i), none);
        }
    }
    return 1;
}

void Interpreter::show_item(int index, std::string_view& rest) {
    const ShowRow& row = show_rows[std::size_t(index)];
    const std::string name(row.name);
    // The most specific form wins: the one in the SHOW row, then the setting's own, then the
    // printing of its kind.
    if (ShowForm form = row.form ? row.form : row.setting ? row.setting->show : nullptr)
        form(*this, name, rest);
    else if (row.setting)
        show_value(*this, *row.setting, name);
}

// ---- Predefined variables ---------------------------------------------------------------------------------

std::optional<Variable> Interpreter::predefined(std::string_view name) {
    for (const VariableRow& row : variable_rows) {
        std::size_t n = match_keyword(row.name, row.minimum, name);
        // Anything but blanks behind the matched part means that a different name was asked for,
        // so the search goes on.
        if (!n || !skip_blanks(name.substr(n)).empty()) continue;
        VariableForm form = row.form ? row.form : row.setting ? row.setting->variable : nullptr;
        // The value is worked out on each call from the current state instead of being stored as a
        // variable.
        std::optional<Variable> v = form ? form(*this) : value_variable(*this, *row.setting);
        // The variable carries the row's full name, not the spelling that was asked for.
        if (v) v->name = "SQL." + upper(row.name);
        // Returned even when empty: a matching row without a value, such as SQL.ALL, ends the
        // search.
        return v;
    }
    return std::nullopt;
}

// Gives the word that SHOW FLAGGER prints for a level. Levels outside the list are clamped: 9
// gives FULL and -1 gives OFF.
std::string_view flagger_keyword(int level) {
    return flagger_names[std::size_t(std::clamp(level, 0, int(std::size(flagger_names)) - 1))];
}

}  // namespace querline
