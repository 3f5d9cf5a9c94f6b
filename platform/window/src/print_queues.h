// The system's print queues: which there are, and handing a finished PDF document to one of them.
#pragma once

#include <optional>
#include <string>

namespace win {

/// What a job for a queue asks of the print system.
struct QueueJob {
    std::string queue;
    std::string file;   // the finished PDF document
    std::string title;  // the document name; may be empty
    int copies = 1;
    const char* media = nullptr;  // the paper the pages were drawn for, when it has a name
};

/// The media name the print command knows for a paper size of the settings record; nullptr for none.
const char* media_of_paper(short paper);

/// A new empty file, readable by the user alone, for a document on its way to a queue; nullopt when none
/// can be made.
std::optional<std::string> make_spool_file();

/// Runs the system's print command on the job and waits for it: `lp` when it is on PATH, else `lpr`. True
/// when the command took the job (exit status 0).
bool hand_to_queue(const QueueJob& job);

}  // namespace win
