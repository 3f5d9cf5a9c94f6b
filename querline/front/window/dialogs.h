// The front end's dialogs: LOGON at start-up, the screen-buffer size, the set options, About, Find, the
// editor's name, and the dialog that picks a file to open or to write.
#pragma once

#include <optional>
#include <string>

#include "window_terminal.h"

namespace querline::window {

std::optional<LogonFields> logon_dialog(WindowTerminal& terminal);
void screen_buffer_dialog(WindowTerminal& terminal);
void set_options_dialog(WindowTerminal& terminal);
void about_dialog(WindowTerminal& terminal);
/// True when OK was pressed; the pattern and the match-case choice are then stored in the terminal.
bool search_dialog(WindowTerminal& terminal);
void editor_dialog(WindowTerminal& terminal);

enum class FileDialogKind { open_script, save_buffer, spool };
/// The chosen path, or nothing when the dialog was cancelled.
std::optional<std::string> file_dialog(WindowTerminal& terminal, FileDialogKind kind);

/// A command argument that reads back as exactly the text: double quotes, with inner ones doubled.
std::string quoted_argument(std::string_view text);

}  // namespace querline::window
