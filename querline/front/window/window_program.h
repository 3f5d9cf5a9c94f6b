// QUEL31 in its terminal window: the choice between the window and the standard streams, and the run of
// the interpreter in the window (with the LOGON dialog when the command line is empty).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "querline/core/interpreter.h"

namespace querline::window {

/// True when a display is there to open a window on.
bool display_available();

using SessionMaker = std::function<std::unique_ptr<SqlSession>(Interpreter&)>;

/// Runs the program in the window and returns its exit status; nothing when no window could be opened
/// (`error` then says why), so that the caller can use the standard streams.
std::optional<int> run_in_window(const std::vector<std::string>& arguments, const ProgramFiles& files,
                                 const SessionMaker& make_session, std::string* error);

}  // namespace querline::window
