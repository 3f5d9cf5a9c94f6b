#pragma once
// Descriptors served by the message loop: when a watched descriptor has data to read, a message is posted
// to a window (wParam: the descriptor), and the watch then sleeps until the window resumes it, so that one
// reading gives one message.

#include <platform/window/types.h>

namespace win {

/// Starts watching `fd` for `hwnd`; FALSE when the layer cannot start or the descriptor is watched already.
BOOL WatchDescriptor(int fd, HWND hwnd, UINT message);
/// Wakes the watch after its message was handled.
void ResumeDescriptor(int fd);
/// Stops watching; a message already posted may still arrive.
void UnwatchDescriptor(int fd);

}  // namespace win
