// The one door between the interpreter and whatever shows its output and reads its input: the standard
// streams now, a window of its own later. Implementations own their device; the interpreter owns nothing of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace querline {

class Terminal {
  public:
    virtual ~Terminal() = default;

    /// Shows text; a prompt is written by one call without a line end, and typed input starts behind it.
    virtual void write(std::string_view text) = 0;
    /// One typed line without its line end; nothing at the end of input.
    virtual std::optional<std::string> read_line() = 0;
    /// Writes the prompt and reads one line that is not shown while it is typed; nothing at the end of input.
    virtual std::optional<std::string> read_hidden(std::string_view prompt) = 0;
    /// Makes everything written so far visible (before another program writes to the same device).
    virtual void flush() {}
    /// Clears the screen.
    virtual void clear() = 0;
    /// A text the user must see even while output goes elsewhere (message boxes of a window front end).
    virtual void message_box(std::string_view text) = 0;
    /// True once Ctrl+C (or the window's Cancel) was pressed since the last call; clears the note.
    virtual bool take_interrupt() = 0;
    /// True when the user can answer prompts.
    virtual bool interactive() const = 0;
    /// True when input is typed by a person, not read from a pipe or a file: only then may a failed logon
    /// ask again.
    virtual bool reads_keyboard() const { return interactive(); }
};

}  // namespace querline
