#pragma once
// The process's standard streams as a console: whether they are terminals, hidden typing, Ctrl+C as a
// note instead of an ending, and line reads that Ctrl+C breaks off. Meant for the one thread that reads.

#include <string>

namespace base {

enum class StandardStream { input, output, error };

/// True when the stream is a terminal rather than a pipe or a file.
bool is_terminal(StandardStream stream);

/// From the first call on, Ctrl+C (SIGINT) no longer ends the process: it leaves a note that
/// take_console_interrupt() collects, and it breaks off a read_console_line() that is waiting.
void catch_console_interrupts();
/// Restores the default Ctrl+C behaviour.
void release_console_interrupts();
/// True once Ctrl+C was pressed since the last call; clears the note.
bool take_console_interrupt();

enum class ConsoleRead { line, end_of_input, interrupted };
/// Reads one line from standard input into `line`, without its line end. At the end of input a last line
/// without a line end still counts as a line. `interrupted` leaves the note for take_console_interrupt().
ConsoleRead read_console_line(std::string& line);

/// While it lives, typing on a terminal at standard input is not shown. Does nothing for a pipe or a file.
class HiddenTyping {
 public:
  HiddenTyping();
  ~HiddenTyping();
  HiddenTyping(const HiddenTyping&) = delete;
  HiddenTyping& operator=(const HiddenTyping&) = delete;

 private:
  bool changed_ = false;
  unsigned saved_flags_ = 0;
};

}  // namespace base
