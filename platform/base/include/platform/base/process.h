#pragma once
// Running other programs. The child inherits the standard input, output and error and the
// environment; the caller waits until it ends.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace base {

/// Runs `command` through /bin/sh -c and waits. The exit status (0 to 255, or 128 + n when the child
/// was ended by signal n); nullopt when the shell could not be started.
std::optional<int> run_shell_command(std::string_view command);

/// Starts the program argv[0] (searched along PATH when it holds no '/') with the arguments argv and
/// waits. The exit status as above; nullopt for an empty argv or a program that could not be started.
std::optional<int> run_program(std::span<const std::string> argv);

}  // namespace base
