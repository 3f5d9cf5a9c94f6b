#pragma once
// Termination asked from outside: SIGTERM (`kill`, the end of a session) and SIGINT (Control+C in a terminal)
// become WM_QUIT in the message queue while a program asks for it, so that its message loop ends and the
// program shuts down in order instead of being cut off. A signal that the program was started with ignored stays
// ignored, and a second signal of a kind ends the program at once, as if it had not asked.

namespace win {

/// Turns the termination signals into WM_QUIT (on), or puts their former handling back once every caller that
/// asked has let go (off). Calls are counted; FALSE when the layer cannot start.
bool QuitOnTerminationSignals(bool on);

}  // namespace win
