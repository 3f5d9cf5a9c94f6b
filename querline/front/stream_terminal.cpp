#include "stream_terminal.h"

#include <platform/base/console.h>

#include <cstdio>
#include <string>

namespace querline {

namespace {
// Output that goes to a file or a pipe is written in large blocks; a terminal keeps its line buffering. The
// buffer belongs to standard output, which lives as long as the process.
constexpr std::size_t redirected_buffer_size = 1 << 16;
char redirected_buffer[redirected_buffer_size];
}  // namespace

StreamTerminal::StreamTerminal() {
    base::catch_console_interrupts();
    if (!output_is_terminal()) std::setvbuf(stdout, redirected_buffer, _IOFBF, redirected_buffer_size);
}

StreamTerminal::~StreamTerminal() {
    base::release_console_interrupts();
    flush();
}

bool StreamTerminal::input_is_terminal() {
    return base::is_terminal(base::StandardStream::input);
}
bool StreamTerminal::output_is_terminal() {
    return base::is_terminal(base::StandardStream::output);
}

void StreamTerminal::write(std::string_view text) {
    if (text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    at_line_start_ = text.back() == '\n';
}

void StreamTerminal::flush() {
    std::fflush(stdout);
}

std::optional<std::string> StreamTerminal::read_line() {
    flush();
    std::string line;
    switch (base::read_console_line(line)) {
        case base::ConsoleRead::line:
            at_line_start_ = true;
            return line;
        case base::ConsoleRead::interrupted:
            // The note stays for take_interrupt(); the reader drops what was typed.
            write("\n");
            at_line_start_ = true;
            return std::string();
        case base::ConsoleRead::end_of_input:
            break;
    }
    if (!at_line_start_) write("\n");
    return std::nullopt;
}

std::optional<std::string> StreamTerminal::read_hidden(std::string_view prompt) {
    write(prompt);
    flush();
    std::optional<std::string> line;
    {
        base::HiddenTyping hidden;
        line = read_line();
    }
    if (input_is_terminal()) write("\n");
    return line;
}

void StreamTerminal::clear() {
    if (output_is_terminal()) write("\x1b[H\x1b[2J");
}

void StreamTerminal::message_box(std::string_view text) {
    flush();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool StreamTerminal::take_interrupt() {
    return base::take_console_interrupt();
}

}  // namespace querline
