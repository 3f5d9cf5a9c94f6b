#pragma once
// Stop notices: a caption and a text that a library puts in front of the user, who must acknowledge it before
// the task goes on. The window layer installs the hook that shows a real message box; until one is installed the
// notice goes to standard error, so that the libraries below the window layer also run where there is no display.

#include <string_view>

namespace base {

/// Shows one notice and returns when the user has acknowledged it.
using NoticeHook = void (*)(std::string_view caption, std::string_view text);

/// Installs `hook` for the whole process (null goes back to standard error) and returns the one it replaces.
/// The process has one screen, hence one hook rather than one per library.
NoticeHook set_notice_hook(NoticeHook hook);

/// Shows a stop notice through the installed hook.
void show_stop_notice(std::string_view caption, std::string_view text);

}  // namespace base
