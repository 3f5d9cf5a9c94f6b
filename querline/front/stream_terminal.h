// The terminal on the standard streams: output to standard output, input from standard input, message
// boxes to standard error. Ctrl+C sets the interrupt note; hidden input is not echoed on a terminal.
#pragma once

#include "querline/core/terminal.h"

namespace querline {

class StreamTerminal : public Terminal {
  public:
    StreamTerminal();
    ~StreamTerminal() override;

    void write(std::string_view text) override;
    std::optional<std::string> read_line() override;
    std::optional<std::string> read_hidden(std::string_view prompt) override;
    void flush() override;
    void clear() override;
    void message_box(std::string_view text) override;
    bool take_interrupt() override;
    bool interactive() const override { return true; }
    bool reads_keyboard() const override { return input_is_terminal(); }

    /// True when standard input (or output) is a terminal rather than a pipe or a file.
    static bool input_is_terminal();
    static bool output_is_terminal();

  private:
    bool at_line_start_ = true;
};

}  // namespace querline
