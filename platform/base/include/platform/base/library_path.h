#pragma once
// Where a loaded shared library lives, so that it can find files installed beside itself.

#include <filesystem>
#include <optional>

namespace base {

/// The directory of the shared library (or program) that holds `address`, with symbolic links resolved.
std::optional<std::filesystem::path> library_dir_of(const void* address);

}  // namespace base
