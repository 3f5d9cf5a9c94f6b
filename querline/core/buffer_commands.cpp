// The line editor of the SQL buffer (LIST, APPEND, CHANGE, DEL, INPUT, a line number, the run-one-line
// escape, RUN and "/") and the switch between buffers.
#include <algorithm>
#include "querline/core/interpreter.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline {

bool Interpreter::buffer_insert(std::size_t position, std::string_view text) {
    switch (buffer_.insert(position, text)) {
        case SqlBuffer::Grow::ok:
            return true;
        case SqlBuffer::Grow::text_full:
            say(msg::Kx2::buffer_text_full);
            return false;
        case SqlBuffer::Grow::index_full:
            say(msg::Kx2::buffer_index_full);
            return false;
    }
    return false;
}

void Interpreter::list_lines(std::size_t first, std::size_t last) {
    if (buffer_.empty()) return;
    last = std::min(last, buffer_.size() - 1);
    buffer_.set_current(last);
    for (std::size_t i = first; i <= last; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%3zu%c ", i + 1, i == buffer_.current() ? '*' : ' ');
        print(std::string(number) + buffer_.line(i) + "\n");
    }
}

int Interpreter::cmd_list(std::string_view argument) {
    if (buffer_.empty()) {
        say(msg::Kx2::buffer_empty, {buffer_name_});
        return 0;
    }
    std::string_view rest = skip_blanks(argument);
    if (rest.empty()) {
        list_lines(0, buffer_.size() - 1);
        return 1;
    }
    const long long count = static_cast<long long>(buffer_.size());
    auto bound = [&](std::string_view word) -> std::optional<long long> {
        if (word == "*") return static_cast<long long>(buffer_.current()) + 1;
        if (!word.empty() && to_lower(word[0]) == 'l') return count;
        return parse_digits(word);
    };
    std::string_view first_text = first_word(rest);
    std::optional<long long> first = bound(first_text);
    if (!first) {
        say(msg::Kx2::list_first_bound_invalid);
        return 0;
    }
    rest = skip_blanks(rest.substr(first_text.size()));
    std::optional<long long> second = first;
    if (!rest.empty()) {
        second = bound(first_word(rest));
        if (!second) {
            say(msg::Kx2::list_second_bound_invalid);
            return 0;
        }
    }
    long long from = std::min(std::max<long long>(*first, 1), count);
    long long to = std::max(std::min(*second, count), from);
    list_lines(std::size_t(from - 1), std::size_t(to - 1));
    return 1;
}

int Interpreter::cmd_append(std::string_view text) {
    if (text.empty()) {
        say(msg::Kx2::append_without_text);
        return 0;
    }
    if (buffer_.empty()) return buffer_insert(0, text) ? 1 : 0;
    std::size_t current = buffer_.current();
    if (buffer_.replace(current, buffer_.line(current) + std::string(text)) != SqlBuffer::Grow::ok) {
        say(msg::Kx2::buffer_text_full);
        return 0;
    }
    list_lines(current, current);
    return 1;
}

namespace {
std::size_t find_nocase(std::string_view text, std::string_view needle, std::size_t from = 0) {
    if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i)
        if (equal_nocase(text.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}
}  // namespace

int Interpreter::cmd_change(std::string_view argument) {
    if (buffer_.empty()) {
        say(msg::Kx2::change_in_empty_buffer);
        return 0;
    }
    argument = skip_blanks(argument);
    if (argument.size() < 2) {
        say(msg::Kx2::change_syntax);
        return 0;
    }
    char separator = argument[0];
    std::string_view rest = argument.substr(1);
    std::size_t end_old = rest.find(separator);
    std::string_view old_text = rest.substr(0, end_old);
    std::string_view new_text;
    if (end_old != std::string_view::npos) {
        new_text = rest.substr(end_old + 1);
        new_text = new_text.substr(0, new_text.find(separator));
    }
    if (old_text.empty()) {
        say(msg::Kx2::change_syntax);
        return 0;
    }
    std::size_t current = buffer_.current();
    const std::string& line = buffer_.line(current);
    std::size_t from = 0, to = 0;
    std::size_t dots = old_text.find("...");
    if (dots == std::string_view::npos) {
        from = find_nocase(line, old_text);
        to = from == std::string_view::npos ? from : from + old_text.size();
    } else {
        std::string_view prefix = old_text.substr(0, dots);
        std::string_view suffix = old_text.substr(dots + 3);
        from = prefix.empty() ? 0 : find_nocase(line, prefix);
        if (from != std::string_view::npos) {
            if (suffix.empty()) {
                to = line.size();
            } else {
                std::size_t at = find_nocase(line, suffix, from + prefix.size());
                to = at == std::string_view::npos ? at : at + suffix.size();
                if (at == std::string_view::npos) from = at;
            }
        }
    }
    if (from == std::string_view::npos) {
        say(msg::Kx2::change_text_not_found);
        return 0;
    }
    std::string changed = line.substr(0, from) + std::string(new_text) + line.substr(to);
    if (buffer_.replace(current, changed) != SqlBuffer::Grow::ok) {
        say(msg::Kx2::buffer_text_full);
        return 0;
    }
    list_lines(current, current);
    return 1;
}

int Interpreter::cmd_del(std::string_view argument) {
    if (!skip_blanks(argument).empty()) {
        say(msg::Kx2::del_usage_line_1);
        say(msg::Kx2::del_usage_line_2);
        say(msg::Kx2::del_usage_line_3);
        return 0;
    }
    if (buffer_.empty()) {
        say(msg::Kx2::delete_in_empty_buffer);
        return 0;
    }
    buffer_.erase(buffer_.current());
    return 1;
}

int Interpreter::cmd_input(std::string_view text) {
    if (skip_blanks(text).empty()) {
        settings_.mode = ReaderMode::sql_entry;
        return 1;
    }
    return buffer_insert(buffer_.empty() ? 0 : buffer_.current() + 1, text) ? 1 : 0;
}

int Interpreter::replace_line(long long number, std::string_view text) {
    long long count = static_cast<long long>(buffer_.size());
    number = std::clamp<long long>(number, 0, count + 1);
    if (number >= 1 && number <= count) {
        std::size_t index = std::size_t(number - 1);
        if (buffer_.replace(index, text) != SqlBuffer::Grow::ok) {
            say(msg::Kx2::buffer_text_full);
            return 0;
        }
        buffer_.set_current(index);
        return 1;
    }
    return buffer_insert(number == 0 ? 0 : buffer_.size(), text) ? 1 : 0;
}

void Interpreter::run_current_line(std::string_view rest) {
    if (buffer_.empty()) {
        say(msg::Kx2::no_current_line_to_run);
        return;
    }
    say(msg::Kx2::running_current_line);
    std::size_t current = buffer_.current();
    list_lines(current, current);
    std::string command = buffer_.line(current);
    dispatch(command);
    if (!equal_nocase(trim(rest), "l") && !buffer_.empty()) buffer_.erase(std::min(current, buffer_.size() - 1));
    if (!buffer_.empty()) list_lines(0, buffer_.size() - 1);
}

int Interpreter::cmd_run(std::string_view) {
    use_sql_buffer();
    if (buffer_.empty()) {
        say(msg::Kx2::nothing_to_run);
        return 0;
    }
    std::size_t current = buffer_.current();
    list_lines(0, buffer_.size() - 1);
    buffer_.set_current(current);
    run_after_dispatch();
    return 1;
}

int Interpreter::cmd_slash(std::string_view) {
    use_sql_buffer();
    if (buffer_.empty()) {
        say(msg::Kx2::nothing_to_run);
        return 0;
    }
    run_after_dispatch();
    return 1;
}

// ---- Buffers ----------------------------------------------------------------------------------------------

void Interpreter::use_sql_buffer() {
    if (current_buffer_ != CurrentBuffer::sql) switch_buffer("SQL");
}

BufferImage& Interpreter::sql_image() {
    if (current_buffer_ == CurrentBuffer::sql) sql_image_ = buffer_.save();
    return sql_image_;
}

bool Interpreter::switch_buffer(std::string_view requested) {
    std::string name = upper(requested);
    CurrentBuffer target = name == "SQL"       ? CurrentBuffer::sql
                           : name == "COMMAND" ? CurrentBuffer::command
                                               : CurrentBuffer::variable;
    if (target == CurrentBuffer::variable) {
        Variable* variable = variables_.find(name);
        if (variable && variable->kind != VariableKind::buffer) {
            say(msg::Kx2::not_a_buffer_variable, {name});
            return false;
        }
        if (!variable && variables_.define_buffer(name, {}) != SubstitutionVariables::Result::ok) {
            say(msg::Kx2::buffer_variable_not_made, {name});
            return false;
        }
    }
    if (target == current_buffer_ && (target != CurrentBuffer::variable || equal_nocase(name, buffer_name_)))
        return true;
    BufferImage image = buffer_.save();
    switch (current_buffer_) {
        case CurrentBuffer::sql:
            sql_image_ = std::move(image);
            break;
        case CurrentBuffer::command:
            command_image_ = std::move(image);
            break;
        case CurrentBuffer::variable:
            if (Variable* old = variables_.find(buffer_name_)) old->buffer = std::move(image);
            break;
    }
    switch (target) {
        case CurrentBuffer::sql:
            buffer_.load(sql_image_);
            break;
        case CurrentBuffer::command:
            buffer_.load(command_image_);
            break;
        case CurrentBuffer::variable:
            buffer_.load(variables_.find(name)->buffer);
            break;
    }
    current_buffer_ = target;
    buffer_name_ = name;
    return true;
}

}  // namespace querline
