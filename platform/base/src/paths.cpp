#include <platform/base/config.h>
#include <platform/base/library_path.h>
#include <platform/base/paths.h>

#include <system_error>

namespace base {

namespace fs = std::filesystem;

fs::path executable_dir() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::current_path(error);
    return exe.parent_path();
}

std::string executable_name() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.filename().string();
}

fs::path program_data_dir() {
    const fs::path beside_program = (executable_dir() / ".." / "share" / "querline").lexically_normal();
    // The libraries' own tree first: a program built elsewhere against an installed tree finds its files there.
    std::optional<fs::path> libraries = library_dir_of(reinterpret_cast<const void*>(&program_data_dir));
    if (!libraries) return beside_program;
    std::error_code error;
    for (const char* relative : {QUERLINE_LIBRARY_TO_DATA, "../share/querline"}) {
        fs::path beside_libraries = (*libraries / relative).lexically_normal();
        if (fs::is_directory(beside_libraries, error)) return beside_libraries;
    }
    return beside_program;
}

namespace {

struct UserDirRule {
    const char* variable;
    const char* home_relative;
};

constexpr UserDirRule user_dir_rules[] = {
    {"XDG_DATA_HOME", ".local/share"},
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_CACHE_HOME", ".cache"},
};

}  // namespace

std::optional<fs::path> user_dir(UserDir kind) {
    const UserDirRule& rule = user_dir_rules[static_cast<int>(kind)];
    fs::path base_dir;
    // XDG asks that a relative value be ignored.
    if (auto value = config_value(rule.variable); value && !value->empty() && fs::path(*value).is_absolute()) {
        base_dir = *value;
    } else if (auto home = config_value("HOME"); home && !home->empty()) {
        base_dir = fs::path(*home) / rule.home_relative;
    } else {
        return std::nullopt;
    }
    fs::path dir = base_dir / "querline";
    std::error_code error;
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir, error)) return std::nullopt;
    return dir;
}

}  // namespace base
