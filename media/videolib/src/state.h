// The video library's state in the shared record, and the AVI format's entry.
#pragma once

#include <videolib/videolib.h>

#include <string>

namespace videolib {

struct LibraryState {
    std::uint8_t use_count;
    mmmmOptions* settings;  // the start's copy, or null
    std::uint16_t format_count;
    mmovFormatEntry formats[mmovMostFormats];
};

/// The state, or null when the library is not started for the context.
LibraryState* state_of(yvContext* context);

/// The registry entry of AVI files, recognised by opening them as a video device.
mmovFormatEntry avi_format_entry();

/// The file name of a reference of the file kind, or empty.
std::string file_name_of(const mmrpRef& reference);

}  // namespace videolib
