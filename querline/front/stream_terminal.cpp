#include "stream_terminal.h"

#include <platform/base/process.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace querline {

namespace {
// A signal handler can reach nothing but static storage, so the Ctrl+C note is process-wide.
volatile std::sig_atomic_t interrupt_note = 0;

extern "C" void note_interrupt(int) {
    interrupt_note = 1;
}

bool is_terminal_device(int descriptor) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
    if (error) return false;
    std::string name = target.string();
    return name.starts_with("/dev/pts/") || name.starts_with("/dev/tty") || name == "/dev/console";
}

void set_echo(bool on) {
    std::vector<std::string> command{"stty", on ? "echo" : "-echo"};
    base::run_program(command);
}
}  // namespace

StreamTerminal::StreamTerminal() {
    std::signal(SIGINT, note_interrupt);
}

StreamTerminal::~StreamTerminal() {
    std::signal(SIGINT, SIG_DFL);
    flush();
}

bool StreamTerminal::input_is_terminal() {
    return is_terminal_device(0);
}
bool StreamTerminal::output_is_terminal() {
    return is_terminal_device(1);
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
    int c = 0;
    while ((c = std::getc(stdin)) != EOF && c != '\n') line += char(c);
    if (c == EOF && line.empty()) {
        std::clearerr(stdin);
        if (!at_line_start_) write("\n");
        return std::nullopt;
    }
    at_line_start_ = true;
    return line;
}

std::optional<std::string> StreamTerminal::read_hidden(std::string_view prompt) {
    write(prompt);
    flush();
    bool terminal = input_is_terminal();
    if (terminal) set_echo(false);
    std::optional<std::string> line = read_line();
    if (terminal) {
        set_echo(true);
        write("\n");
    }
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
    if (!interrupt_note) return false;
    interrupt_note = 0;
    return true;
}

}  // namespace querline
