#include <platform/base/process.h>

#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <vector>

extern char** environ;

namespace base {

namespace {

std::optional<int> spawn_and_wait(const std::vector<std::string>& arguments, bool search_path) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failure = search_path ? ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ)
                                    : ::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failure != 0) return std::nullopt;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return std::nullopt;
}

}  // namespace

std::optional<int> run_shell_command(std::string_view command) {
    return spawn_and_wait({"/bin/sh", "-c", std::string(command)}, false);
}

std::optional<int> run_program(std::span<const std::string> argv) {
    if (argv.empty() || argv[0].empty()) return std::nullopt;
    return spawn_and_wait(std::vector<std::string>(argv.begin(), argv.end()), true);
}

}  // namespace base
