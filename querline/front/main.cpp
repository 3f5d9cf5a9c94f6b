// quel31: picks the terminal, finds the program's files and runs the interpreter.
#include <platform/base/config.h>
#include <platform/base/paths.h>
#include <cstring>
#include <filesystem>

#include "querline/core/interpreter.h"
#include "stream_terminal.h"
#ifdef QUERLINE_HAVE_SQL
#include "querline/sql/session.h"
#endif
#ifdef QUERLINE_HAVE_WINDOW
#include <platform/base/modules.h>
#include <cstdio>

#include "window_program.h"
#endif

namespace {

// The logon word may carry a password; hide it from the process list once it has been copied.
void hide_password(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        char* word = argv[i];
        if (word[0] == '-') continue;
        if (word[0] == '@') return;
        char* slash = std::strchr(word, '/');
        char* at = std::strchr(word, '@');
        if (!slash || (at && at < slash)) return;
        for (char* p = slash + 1; *p && p != at; ++p) *p = '*';
        return;
    }
}

querline::ProgramFiles program_files() {
    querline::ProgramFiles files;
    files.share_dir = base::program_data_dir().string();
    std::optional<std::string> home = base::config_value("QUEL31");
    files.home_dir = home && !home->empty() ? *home : files.share_dir;
    files.site_script = (std::filesystem::path(files.home_dir) / "SITE.SQL").string();
    files.language = base::message_language();
    return files;
}

#ifdef QUERLINE_HAVE_WINDOW
// A request for the usage, or an option that the program does not know, is answered on the standard streams:
// no window opens only to show the usage.
bool answers_with_usage(const std::vector<std::string>& arguments) {
    for (const std::string& word : arguments) {
        if (!word.starts_with('-') || word == "-?") return false;  // the version option ends the options
        if (word != "-S" && word != "-s") return true;
    }
    return false;
}

// The window front end, and Qt and the window layer under it, are loaded only when a window is used, so that
// a run on the standard streams stays small. Nothing when the module cannot be loaded (`error` says why).
std::optional<int> run_window_module(const std::vector<std::string>& arguments, const querline::ProgramFiles& files,
                                     const querline::window::SessionMaker& maker, std::string& error) {
#ifdef QUEL31_WINDOW_LINKED
    return querline::window::run_in_window(arguments, files, maker, &error);
#else
    // Never unloaded: the toolkit under the window does not expect to be taken out of a running process.
    static auto* const modules = new base::ModuleRegistry;
    base::ModuleRegistry::Module* module = nullptr;
    for (const char* folder : {"lib", QUEL31_LIBRARY_DIR}) {
        std::filesystem::path path = base::executable_dir() / ".." / folder / QUEL31_WINDOW_MODULE;
        if ((module = modules->open(path.lexically_normal().string(), &error))) break;
    }
    if (!module) return std::nullopt;
    auto* run_window = reinterpret_cast<void (*)(querline::window::WindowRun*)>(
        modules->symbol(module, querline::window::run_window_entry));
    if (!run_window) {
        error = std::string(QUEL31_WINDOW_MODULE) + " has no " + querline::window::run_window_entry;
        return std::nullopt;
    }
    querline::window::WindowRun run;
    run.arguments = &arguments;
    run.files = &files;
    run.make_session = &maker;
    run_window(&run);
    if (!run.status) error = run.error;
    return run.status;
#endif
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    hide_password(argc, argv);
    std::optional<std::string> choice = base::config_value("QUEL31_TERMINAL");
#ifdef QUERLINE_HAVE_WINDOW
    // The window on a desktop, unless the streams are redirected; QUEL31_TERMINAL=window or stream decides.
    bool window = choice && (*choice == "window" || *choice == "stream")
                      ? *choice == "window"
                      : querline::window::display_available() && querline::StreamTerminal::input_is_terminal() &&
                            querline::StreamTerminal::output_is_terminal();
    if (answers_with_usage(arguments)) window = false;
    if (window) {
        querline::window::SessionMaker maker;
#ifdef QUERLINE_HAVE_SQL
        maker = [](querline::Interpreter& in) { return querline::sql::make_session(in); };
#endif
        std::string error;
        if (std::optional<int> status = run_window_module(arguments, program_files(), maker, error)) return *status;
        std::fprintf(stderr, "quel31: no terminal window (%s); using the standard streams.\n", error.c_str());
    }
    querline::StreamTerminal terminal;
#else
    querline::StreamTerminal terminal;
    if (choice && *choice == "window")
        terminal.message_box("quel31: no window front end is built; using the standard streams.\n");
#endif
    querline::Interpreter interpreter(terminal, program_files());
#ifdef QUERLINE_HAVE_SQL
    interpreter.set_session(querline::sql::make_session(interpreter));
#endif
    int status = interpreter.run(arguments);
    terminal.flush();
    return status;
}
