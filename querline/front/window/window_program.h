// QUEL31 in its terminal window: the choice between the window and the standard streams, and the run of
// the interpreter in the window (with the LOGON dialog when the command line is empty).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <platform/base/config.h>

#include "querline/core/interpreter.h"

namespace querline::window {

/// True when a display is there to open a window on.
inline bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (auto value = base::config_value(name); value && !value->empty()) return true;
    return false;
}

using SessionMaker = std::function<std::unique_ptr<SqlSession>(Interpreter&)>;

/// Runs the program in the window and returns its exit status; nothing when no window could be opened
/// (`error` then says why), so that the caller can use the standard streams.
std::optional<int> run_in_window(const std::vector<std::string>& arguments, const ProgramFiles& files,
                                 const SessionMaker& make_session, std::string* error);

/// What the program hands the window front end when it loads it as a module, and what it gets back.
struct WindowRun {
    const std::vector<std::string>* arguments = nullptr;
    const ProgramFiles* files = nullptr;
    const SessionMaker* make_session = nullptr;
    std::optional<int> status;  // the exit status when the window ran
    std::string error;          // why no window could be opened
};

/// The name under which the module exports run_window.
inline constexpr const char* run_window_entry = "quel31_run_window";

}  // namespace querline::window

/// run_in_window for a program that loaded the front end as a module.
extern "C" void quel31_run_window(querline::window::WindowRun* run);
