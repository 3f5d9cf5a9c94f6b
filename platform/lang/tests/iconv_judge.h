#pragma once
// Runs the iconv program on bytes, as an independent judge of our conversions.

#include <platform/base/files.h>
#include <platform/base/process.h>

#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>

namespace lang_test {

// The bytes converted by `iconv -f from -t to` (with -c, characters iconv cannot convert are left
// out); nullopt when iconv reports an error.
inline std::optional<std::string> run_iconv(const std::string& bytes, const std::string& from, const std::string& to,
                                            bool omit_invalid = false) {
    const auto dir = std::filesystem::temp_directory_path() / ("lang-iconv-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto input = dir / "in";
    const auto output = dir / "out";
    if (!base::write_file_replacing(input, bytes)) return std::nullopt;
    const std::string command = std::string("iconv ") + (omit_invalid ? "-c " : "") + "-f " + from + " -t " + to +
                                " '" + input.string() + "' > '" + output.string() + "' 2>/dev/null";
    const auto status = base::run_shell_command(command);
    auto result = base::read_file(output);
    std::filesystem::remove_all(dir);
    if (!omit_invalid && (!status || *status != 0)) return std::nullopt;
    return result;
}

}  // namespace lang_test
