#pragma once
// Where the program's own files and the user's files live. Files of ours are found relative to the
// libraries (<lib dir>/../share/querline), else to the running executable (<exe dir>/../share/querline), so
// the build tree, an installed tree and a program built elsewhere against an installed tree need no set-up.
// What is saved goes under the user's XDG directories, in a "querline" folder of each.

#include <filesystem>
#include <string>
#include <optional>

namespace base {

/// The directory of the running executable (resolved through /proc/self/exe).
std::filesystem::path executable_dir();

/// The file name of the running executable without its directory; empty when it cannot be found.
std::string executable_name();

/// The share/querline folder of the tree that holds the libraries when it exists, else <exe dir>/../share/querline
/// (not checked for existence); normalised.
std::filesystem::path program_data_dir();

enum class UserDir { data, config, cache };

/// $XDG_DATA_HOME, $XDG_CONFIG_HOME or $XDG_CACHE_HOME (defaults ~/.local/share, ~/.config,
/// ~/.cache) followed by "querline", created with its parents when missing. nullopt when neither the
/// XDG variable nor HOME gives a base, or when the directory cannot be created.
std::optional<std::filesystem::path> user_dir(UserDir kind);

}  // namespace base
