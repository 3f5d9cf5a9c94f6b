#pragma once
// Whole-file reading and safe replacement, existence tests, directory listings and search lists.
// No function throws; failures are reported by the return value and, where given, an error code.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace base {

/// The whole content of the file; nullopt (and `error` set) when it cannot be opened or read.
std::optional<std::string> read_file(const std::filesystem::path& path, std::error_code* error = nullptr);

/// Replaces (or creates) `path` with `data`: writes a temporary file beside it, flushes it to disk and
/// renames it over the target, so the target is either the old or the new content, never a mix.
/// A replaced file keeps its permission bits; through a symbolic link the file it names is replaced.
/// false (target unchanged, no temporary left) on failure.
bool write_file_replacing(const std::filesystem::path& path, std::string_view data, std::error_code* error = nullptr);

/// True when something (file, directory, ...) exists at the path; false also when it cannot be checked.
bool file_exists(const std::filesystem::path& path);

/// True when the path is a directory.
bool directory_exists(const std::filesystem::path& path);

/// The names (not paths) of the entries of a directory, sorted, without "." and "..".
/// nullopt (and `error` set) when it cannot be read.
std::optional<std::vector<std::string>> list_directory(const std::filesystem::path& directory,
                                                       std::error_code* error = nullptr);

/// Splits a search list at ':' and ';' and drops empty entries ("a:b;;c" gives a, b, c).
std::vector<std::string> split_search_list(std::string_view list);

/// The names to try for a name made of a part the user wrote and a part the system supplies
/// (a default suffix such as ".SQL", or all of "LOGIN.SQL" with an empty user part): the name as it
/// stands, then with the supplied part in lower case when that differs.
std::vector<std::string> system_name_variants(std::string_view user_part, std::string_view system_part);

/// The first existing regular file among `directory / name` for each directory in order and each name
/// in order (all names are tried in one directory before the next). An absolute name is tried alone,
/// without the directories. An empty directory entry stands for the current directory.
std::optional<std::filesystem::path> find_file(std::span<const std::string> names,
                                               std::span<const std::string> directories);

}  // namespace base
