// defkit-rc: compiles a resource text into a resource file, and dumps a resource file as resource text.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "resource_text.h"

namespace {

// Goes to stdout with status 0 when asked for, and to stderr with status 2 when the command line
// is wrong.
constexpr char usage[] =
    "usage: defkit-rc compile TEXT -o FILE   compile a resource text into a resource file\n"
    "       defkit-rc dump FILE [-o TEXT]     write a resource file as resource text\n"
    "       defkit-rc --help                  print this\n";

// Looks at the whole command line, so --help wins wherever it stands, even as the word after -o.
bool asks_for_help(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help") return true;
    return false;
}

// Returns the exit status: 0 for success, 1 when the work failed, 2 for wrong usage.
int run(yvContext* context, int argc, char** argv) {
    if (argc < 3) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::string command = argv[1], input = argv[2], output;
    for (int i = 3; i < argc; ++i) {
        std::string argument = argv[i];
        // A final -o with no name after it falls through to the usage message. If -o is given
        // twice, the later name counts.
        if (argument == "-o" && i + 1 < argc)
            output = argv[++i];
        else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    std::string error;
    if (command == "compile") {
        if (output.empty()) {
            std::fputs(usage, stderr);
            return 2;
        }
        std::error_code unknown;
        // Compares the files rather than the spelling of the paths, so links and relative names
        // are caught. With an error code passed, an output that does not exist yet gives false
        // instead of an exception.
        if (std::filesystem::equivalent(input, output, unknown)) {
            std::fprintf(stderr, "defkit-rc: %s is the resource text itself\n", output.c_str());
            return 1;
        }
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "defkit-rc: cannot read %s\n", input.c_str());
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        // The new file is made beside the old one and takes its name only once it is complete.
        std::string aside = output + ".new";
        std::error_code ignored;
        // Clears a leftover from an interrupted run; finding nothing to remove is fine.
        std::filesystem::remove(aside, ignored);
        if (!defkit::text::compile(context, text.str(), input, aside, error)) {
            std::fprintf(stderr, "defkit-rc: %s\n", error.c_str());
            return 1;
        }
        // Kept apart from ignored, because the removals below reuse that one and would overwrite
        // the outcome of the rename.
        std::error_code renamed;
        std::filesystem::rename(aside, output, renamed);
        // the store's side files of the aside name (the lock of a compound file) stay behind otherwise
        std::filesystem::remove(aside + ".lock", ignored);
        std::filesystem::remove(aside + "-journal", ignored);
        if (renamed) {
            std::fprintf(stderr, "defkit-rc: cannot replace %s: %s\n", output.c_str(), renamed.message().c_str());
            std::filesystem::remove(aside, ignored);
            return 1;
        }
        return 0;
    }
    if (command == "dump") {
        std::string text;
        if (!defkit::text::dump(context, input, text, error)) {
            std::fprintf(stderr, "defkit-rc: %s\n", error.c_str());
            return 1;
        }
        if (output.empty()) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            // Output is buffered, so a full disk or closed pipe may show only at the flush.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        // Opened after the dump has succeeded, so a failed dump leaves an existing output file
        // untouched.
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed open or write leaves the stream in a failed state, so this one check covers
        // both.
        if (!out.flush()) {
            std::fprintf(stderr, "defkit-rc: cannot write %s\n", output.c_str());
            return 1;
        }
        return 0;
    }
    std::fputs(usage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (asks_for_help(argc, argv)) {
        std::fputs(usage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    yvContext* context = _YVCNC();
    if (!context || _KAZSU(context, nullptr) != 0) {
        std::fputs("defkit-rc: cannot start the resource library\n", stderr);
        return 1;
    }
    // The status is held until both shutdown calls are done, the library first and then the
    // context it was started on.
    int status = run(context, argc, argv);
    _KAZSD(context);
    _YVCND(context);
    return status;
}
