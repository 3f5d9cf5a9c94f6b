#pragma once
// Termination asked from outside: SIGTERM (`kill`, the end of a session) and SIGINT (Control+C in a terminal)
// become a message in the queue while a program asks for it, so that its message loop can end and the program
// shut down in order instead of being cut off. A signal that the program was started with ignored stays ignored,
// and a second signal of a kind ends the program at once, as if it had not asked.

#include <platform/window/types.h>

namespace win {

/// While watched, each termination signal posts `message` (to no window; wParam: the signal's number). A
/// message of 0 lets go; once every caller that asked has let go, the signals are handled as before. Calls are
/// counted, and the message of the first caller is the one posted. FALSE when the layer cannot start.
bool PostOnTerminationSignals(UINT message);

}  // namespace win
