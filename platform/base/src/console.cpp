#include <platform/base/console.h>

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace base {

namespace {

// A signal handler can reach nothing but static storage, so the note is process-wide.
volatile std::sig_atomic_t interrupt_note = 0;

extern "C" void note_interrupt(int) { interrupt_note = 1; }

int descriptor_of(StandardStream stream) {
  switch (stream) {
    case StandardStream::input: return STDIN_FILENO;
    case StandardStream::output: return STDOUT_FILENO;
    case StandardStream::error: return STDERR_FILENO;
  }
  return -1;
}

// Bytes read from standard input but not yet handed out as lines.
struct InputBuffer {
  static constexpr size_t capacity = 65536;
  char bytes[capacity];
  size_t start = 0;
  size_t end = 0;
};
InputBuffer input;

}  // namespace

bool is_terminal(StandardStream stream) { return ::isatty(descriptor_of(stream)) == 1; }

void catch_console_interrupts() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read returns so that the reader sees the note
  ::sigaction(SIGINT, &action, nullptr);
}

void release_console_interrupts() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
}

bool take_console_interrupt() {
  if (!interrupt_note) return false;
  interrupt_note = 0;
  return true;
}

ConsoleRead read_console_line(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    while (input.start < input.end) {
      char c = input.bytes[input.start++];
      if (c == '\n') return ConsoleRead::line;
      line += c;
      any = true;
    }
    if (interrupt_note) return ConsoleRead::interrupted;
    ssize_t got = ::read(STDIN_FILENO, input.bytes, InputBuffer::capacity);
    if (got < 0 && errno == EINTR) {
      if (interrupt_note) return ConsoleRead::interrupted;
      continue;
    }
    if (got <= 0) return any ? ConsoleRead::line : ConsoleRead::end_of_input;
    input.start = 0;
    input.end = size_t(got);
  }
}

HiddenTyping::HiddenTyping() {
  struct termios settings;
  if (::tcgetattr(STDIN_FILENO, &settings) != 0) return;
  saved_flags_ = settings.c_lflag;
  settings.c_lflag &= ~tcflag_t(ECHO);
  changed_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &settings) == 0;
}

HiddenTyping::~HiddenTyping() {
  if (!changed_) return;
  struct termios settings;
  if (::tcgetattr(STDIN_FILENO, &settings) != 0) return;
  settings.c_lflag = tcflag_t(saved_flags_);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &settings);
}

}  // namespace base
