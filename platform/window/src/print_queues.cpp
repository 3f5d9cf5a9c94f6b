// The system's print queues. Which queues there are is read from the print system's printcap list; a job for
// one is handed over as a finished PDF file to the print command, started without a shell: the queue and the
// document names come from outside and reach the command as single arguments, joined to their options so that
// none of them can pass for an option itself.
#include "src/print_queues.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include <platform/base/process.h>
#include <platform/window/gdi.h>

namespace win {

namespace {

constexpr const char* default_printcap = "/etc/printcap";
constexpr const char* spool_pattern = "querline-print-XXXXXX.pdf";
constexpr int spool_suffix_length = 4;  // ".pdf"

std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return std::string(text);
}

/// The program `name` in a folder of PATH. Empty entries (the current folder) are not searched: a print
/// command is never taken from wherever the application happens to run.
std::optional<std::string> on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        std::size_t colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) continue;
        std::string candidate = std::string(folder) + "/" + std::string(name);
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

struct PaperName {
    short paper;
    const char* media;
};
constexpr PaperName paper_names[] = {
    {DMPAPER_LETTER, "Letter"},
    {DMPAPER_LEGAL, "Legal"},
    {DMPAPER_A4, "A4"},
    {DMPAPER_A5, "A5"},
};

}  // namespace

std::vector<std::string> PrintQueues() {
    const char* configured = std::getenv("WIN_PRINTCAP");
    std::ifstream printcap(configured && *configured ? configured : default_printcap);
    std::vector<std::string> queues;
    std::string line;
    while (std::getline(printcap, line)) {
        if (line.empty() || line[0] == '#' || line[0] == ' ' || line[0] == '\t') continue;
        std::string name = trimmed(std::string_view(line).substr(0, line.find_first_of("|:")));
        if (!name.empty()) queues.push_back(name);
    }
    return queues;
}

const char* media_of_paper(short paper) {
    for (const PaperName& row : paper_names)
        if (row.paper == paper) return row.media;
    return nullptr;
}

std::optional<std::string> make_spool_file() {
    const char* folder = std::getenv("TMPDIR");
    // Only an absolute folder: the path goes to the print command as an argument and must not start with '-'.
    std::string path = std::string(folder && folder[0] == '/' ? folder : "/tmp") + "/" + spool_pattern;
    int fd = ::mkstemps(path.data(), spool_suffix_length);  // made with mode 0600
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return path;
}

bool hand_to_queue(const QueueJob& job) {
    std::vector<std::string> argv;
    const std::string copies = std::to_string(job.copies < 1 ? 1 : job.copies);
    if (std::optional<std::string> lp = on_path("lp")) {
        argv = {*lp, "-s", "-d" + job.queue, "-n" + copies};
        if (!job.title.empty()) argv.push_back("-t" + job.title);
        if (job.media) argv.insert(argv.end(), {"-o", std::string("media=") + job.media});
    } else if (std::optional<std::string> lpr = on_path("lpr")) {
        argv = {*lpr, "-P" + job.queue, "-#" + copies};
        if (!job.title.empty()) argv.push_back("-J" + job.title);
    } else {
        return false;
    }
    argv.push_back(job.file);  // an absolute path: it cannot start with '-'
    std::optional<int> status = base::run_program(argv);
    return status && *status == 0;
}

}  // namespace win
