// The terminal window's menu bar, its accelerators, which items are usable when, and what each does.
#pragma once

#include <platform/window/window.h>

namespace querline::window {

class WindowTerminal;

namespace menu {

enum Command : int {
    open_script = 100, save_create = 101, save_replace = 102, save_append = 103, save_as = 104,
    spool_to_file = 105, spool_off = 106, run_buffer = 108, cancel = 109, exit = 110,
    copy = 200, paste = 201, clear_screen = 202, edit_buffer = 203, editor_name = 204,
    find = 300, find_next = 301, screen_buffer = 400, set_options = 401,
    help_sql = 500, help_window = 501, help_blocks = 502, about = 504,
};
constexpr int cancel_command = cancel, exit_command = exit, about_command = about;

win::HMENU build(const WindowTerminal& terminal);
win::HACCEL accelerators();
/// Greys what cannot run now: interpreter commands while none is being read, or disabled for the user.
void update(WindowTerminal& terminal, win::HMENU menu, bool selection_shown, bool find_next_possible);
void run(WindowTerminal& terminal, int command);

}  // namespace menu
}  // namespace querline::window
