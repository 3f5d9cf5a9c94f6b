// DEFINE, UNDEFINE, ACCEPT, VARIABLE and PRINT.
#include <platform/value/decimal.h>
#include <algorithm>

#include "querline/core/interpreter.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline {

namespace {
constexpr std::size_t define_text_limit = 240;
// Applies to the prompt text and to the reply; a longer reply is cut to this length.
constexpr std::size_t accept_limit = 99;
// This limit and the next are compared with the size as typed, before the two extra bytes for
// VARCHAR2 are added.
constexpr std::size_t char_size_limit = 255;
constexpr std::size_t varchar2_size_limit = 2000;
constexpr std::size_t number_size = 22;
}  // namespace

// ---- DEFINE and UNDEFINE ------------------------------------------------------------------------------------

namespace {
void list_variable(Interpreter& in, const Variable& v) {
    switch (v.kind) {
        case VariableKind::text:
            in.say(msg::Kx2::variable_listing_text, {v.name, v.value});
            break;
        case VariableKind::number: {
            // The width is measured first and the number is then formatted to just that width.
            // From 100 on, the value is shown empty; a negative width becomes 0, since it would
            // turn into a huge size_t.
            long long width = in.value_width(v, "");
            std::string shown =
                width >= 100 ? std::string() : in.format_value(v, "", std::size_t(std::max(width, 0LL)));
            in.say(msg::Kx2::variable_listing_number, {v.name, shown});
            break;
        }
        case VariableKind::buffer:
            in.say(msg::Kx2::variable_listing_buffer, {v.name, in.message(msg::Kx2::variable_listing_buffer_word)});
            break;
    }
}
}  // namespace

// Three forms: no argument lists all variables, a name alone lists that one, and a name with '='
// defines it. Errors return 0, but asking for an unknown name only gives a message and still
// returns 1.
int Interpreter::cmd_define(std::string_view argument) {
    std::string_view text = skip_blanks(argument);
    if (text.empty()) {
        if (variables_.all().empty()) say(msg::Kx2::no_variables_defined);
        for (const Variable& v : variables_.all()) list_variable(*this, v);
        return 1;
    }
    // Takes the name off the front of text, so that what is left starts at the '=' or is empty.
    ScannedName name = scan_name(text, 0);
    if (name.name.empty()) {
        // An empty name has two causes, and too_long tells them apart.
        if (name.too_long)
            say(msg::Kx2::name_too_long, {30});
        else
            say(msg::Kx2::name_missing);
        return 0;
    }
    text = skip_blanks(text);
    if (text.empty()) {
        if (const Variable* v = variables_.find(name.name))
            list_variable(*this, *v);
        else
            say(msg::Kx2::variable_not_defined, {name.name});
        return 1;
    }
    if (text[0] != '=') {
        say(msg::Kx2::define_equals_missing);
        return 0;
    }
    text.remove_prefix(1);
    // "define x =" is refused and does not empty x, which keeps its old value.
    if (skip_blanks(text).empty()) {
        say(msg::Kx2::define_text_missing);
        return 0;
    }
    TextArgument value = read_text(text, define_text_limit);
    if (value.error != TextError::none) {
        report_text_error(value, define_text_limit);
        return 0;
    }
    return define_text(name.name, value.value) ? 1 : 0;
}

// Removing nothing, or a variable that does not exist, counts as success and gives no message.
int Interpreter::cmd_undefine(std::string_view argument) {
    std::string_view text = skip_blanks(argument);
    if (text.empty()) return 1;
    ScannedName name = scan_name(text, 0);
    if (name.name.empty()) {
        say(name.too_long ? msg::Kx2::name_too_long : msg::Kx2::name_missing, {30});
        return 0;
    }
    if (!variables_.find(name.name)) return 1;
    // The buffer variable in use as the current buffer must stay, or buffer_name_ would name a
    // variable that is gone.
    if (current_buffer_ == CurrentBuffer::variable && equal_nocase(name.name, buffer_name_)) {
        say(msg::Kx2::current_buffer_not_undefined, {upper(name.name)});
        return 0;
    }
    variables_.remove(name.name);
    return 1;
}

// ---- ACCEPT -------------------------------------------------------------------------------------------------

int Interpreter::cmd_accept(std::string_view argument) {
    // The options and the variable name may come in any order. Keywords are tried first, so a word
    // such as HIDE is never taken as the variable's name.
    enum Word { hide = 1, prompt, noprompt, as_char, as_number };
    static constexpr Keyword words[] = {{"hide", 0, hide},
                                        {"prompt", 0, prompt},
                                        {"noprompt", 4, noprompt},
                                        {"char", 0, as_char},
                                        {"number", 3, as_number}};
    std::string_view text = skip_blanks(argument);
    if (text.empty()) {
        say(msg::Kx2::accept_without_variable);
        return 0;
    }
    std::string name, prompt_text;
    bool hidden = false, numeric = false;
    while (!skip_blanks(text).empty()) {
        if (const Keyword* word = take_keyword(text, words)) {
            switch (word->value) {
                case hide:
                    hidden = true;
                    break;
                case prompt: {
                    // Consumes the text after PROMPT at once, so a keyword inside the prompt is
                    // not read as an option.
                    TextArgument value = read_text(text, accept_limit);
                    if (value.error != TextError::none) {
                        say(msg::Kx2::accept_unexpected_text, {std::string(skip_blanks(text))});
                        return 0;
                    }
                    prompt_text = value.value;
                    break;
                }
                // The last option wins: NOPROMPT drops an earlier prompt, and a later PROMPT sets
                // one again. CHAR and NUMBER override each other in the same way.
                case noprompt:
                    prompt_text.clear();
                    break;
                case as_char:
                    numeric = false;
                    break;
                case as_number:
                    numeric = true;
                    break;
            }
            continue;
        }
        // The name is already known, so a second word that is no keyword is an error.
        if (!name.empty()) {
            say(msg::Kx2::accept_unexpected_text, {std::string(skip_blanks(text))});
            return 0;
        }
        TextArgument value = read_text(text, 30);
        if (value.error != TextError::none || !SubstitutionVariables::valid_name(value.value)) {
            say(msg::Kx2::accept_unexpected_text, {std::string(skip_blanks(text))});
            return 0;
        }
        name = value.value;
    }
    if (name.empty()) {
        say(msg::Kx2::accept_without_variable);
        return 0;
    }
    // Only a reply that is not a number, when one is required, goes round again; every other
    // outcome leaves the loop.
    while (true) {
        std::optional<std::string> reply;
        if (hidden) {
            // The terminal shows the prompt itself here, while the other branch has to print it
            // first.
            reply = terminal_.read_hidden(prompt_text);
        } else {
            if (!prompt_text.empty()) print(prompt_text);
            reply = terminal_.read_line();
        }
        // No reply means the end of the input. The lines below use reply without a test, so they
        // rely on exit_program not coming back.
        if (!reply) exit_program(exit_code_);
        // Checked before anything is stored, because an interrupted read can give an empty string;
        // the variable keeps its old value.
        if (interrupted()) return 1;
        if (reply->size() > accept_limit) reply->resize(accept_limit);
        // The spool gets the typed reply from here. For hidden input only the line end is written,
        // so the reply does not reach the file.
        if (spool_) spool_write((hidden ? std::string() : *reply) + "\n");
        if (!numeric) {
            if (variables_.define(name, VariableKind::text, *reply) != SubstitutionVariables::Result::ok) {
                say(msg::Kx2::accept_define_failed);
                return 0;
            }
            return 1;
        }
        // The stored text is the parsed number written out again, not the reply as typed. The
        // message for a wrong reply leaves hidden input out.
        auto number = value::Decimal::parse(*reply);
        if (trim(*reply).empty() || !number) {
            say(msg::Kx2::not_a_number_reply, {hidden ? std::string() : *reply});
            continue;
        }
        if (variables_.define(name, VariableKind::number, number.value.to_string()) !=
            SubstitutionVariables::Result::ok) {
            say(msg::Kx2::accept_define_failed);
            return 0;
        }
        return 1;
    }
}

// ---- VARIABLE and PRINT -------------------------------------------------------------------------------------

namespace {
// Wider than the rule for substitution variables, as '$' and '#' are allowed, but the first
// character must be a letter: "x$" passes, "$x" does not.
bool valid_bind_name(std::string_view name) {
    if (name.empty() || name.size() > 30 || !is_letter(name[0])) return false;
    for (char c : name)
        if (!is_identifier_char(c) && c != '$' && c != '#') return false;
    return true;
}

// Turns the stored size back into the declared one. VARCHAR2 sizes are kept two larger, so 12 is
// shown as VARCHAR2(10), and 3, the size 1 that is also the default, as plain VARCHAR2.
void list_bind(Interpreter& in, const BindVariable& b) {
    std::string type;
    switch (b.type) {
        case BindType::number:
            type = "NUMBER";
            break;
        case BindType::char_type:
            type = b.size == 1 ? "CHAR" : "CHAR(" + std::to_string(b.size) + ")";
            break;
        case BindType::varchar2:
            type = b.size == 3 ? "VARCHAR2" : "VARCHAR2(" + std::to_string(b.size - 2) + ")";
            break;
    }
    in.print("variable   " + b.name + "\n" + "datatype   " + type + "\n");
}
}  // namespace

// No argument lists all bind variables, a name lists one, and a name with a type declares it. The
// result is 1 on every path, even after an error message.
int Interpreter::cmd_variable(std::string_view argument) {
    std::string_view text = argument;
    std::string name = take_word(text);
    if (name.empty()) {
        if (binds_.all().empty()) say(msg::Kx2::no_bind_variables);
        bool first = true;
        for (const BindVariable& b : binds_.all()) {
            if (!first) print("\n");
            first = false;
            list_bind(*this, b);
        }
        return 1;
    }
    if (!valid_bind_name(name)) {
        say(msg::Kx2::bind_variable_name_invalid, {name});
        return 1;
    }
    std::string type = take_word(text);
    if (type.empty()) {
        if (const BindVariable* b = binds_.find(name))
            list_bind(*this, *b);
        else
            say(msg::Kx2::bind_variable_not_declared, {static_cast<long long>(name.size()), name});
        return 1;
    }
    BindType bind_type;
    if (type == "number")
        bind_type = BindType::number;
    else if (type == "char")
        bind_type = BindType::char_type;
    else if (type == "varchar2")
        bind_type = BindType::varchar2;
    else {
        say(msg::Kx2::variable_declaration_invalid);
        return 1;
    }
    std::size_t size = bind_type == BindType::number ? number_size : 1;
    text = skip_blanks(text);
    // Only the character types take a size. For "number(5)" the bracket stays in text and is
    // refused below as left over.
    if (bind_type != BindType::number && !text.empty() && text[0] == '(') {
        text.remove_prefix(1);
        std::string digits = take_word(text);
        text = skip_blanks(text);
        std::optional<long long> value = parse_digits(digits);
        if (!value || text.empty() || text[0] != ')') {
            say(msg::Kx2::variable_declaration_invalid);
            return 1;
        }
        text.remove_prefix(1);
        if (bind_type == BindType::char_type && std::size_t(*value) > char_size_limit) {
            say(msg::Kx2::char_size_too_large);
            return 1;
        }
        if (bind_type == BindType::varchar2 && std::size_t(*value) > varchar2_size_limit) {
            say(msg::Kx2::varchar2_size_too_large);
            return 1;
        }
        size = std::size_t(*value);
    }
    if (!skip_blanks(text).empty()) {
        say(msg::Kx2::variable_declaration_invalid);
        return 1;
    }
    // Added after the limit check, so VARCHAR2(2000) is allowed and stored as 2002; list_bind
    // takes the two off again.
    if (bind_type == BindType::varchar2) size += 2;
    binds_.declare(name, bind_type, size);
    return 1;
}

// Prints by running a query through the session, with the SQL buffer borrowed for it and put back
// afterwards.
int Interpreter::cmd_print(std::string_view argument) {
    std::string_view text = argument;
    std::string_view name = first_word(text);
    // Exactly one name is allowed: what remains after the first word must be blank.
    if (name.empty() || !skip_blanks(skip_blanks(text).substr(name.size())).empty()) {
        say(msg::Kx2::print_needs_one_name);
        return 1;
    }
    use_sql_buffer();
    BufferImage saved = buffer_.save();
    buffer_.clear();
    // The name is both the bind variable and the column alias: "print x" runs "select :x x from
    // dual".
    std::string query = "select :" + std::string(name) + " " + std::string(name) + " from dual";
    buffer_.insert(0, query);
    set_echo_pending(false);
    session_->run_buffer();
    // Restores the user's statement and its current line, so that PRINT leaves no trace in the
    // buffer.
    buffer_.load(saved);
    buffer_.set_current(saved.current);
    settings_.mode = ReaderMode::commands;
    return 1;
}

}  // namespace querline
