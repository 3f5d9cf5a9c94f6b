// AVI files: recognised by opening them as a video device under a fixed alias and closing them again.
#include <platform/media/video_commands.h>

#include <cstdio>
#include <cstring>

#include "state.h"

namespace videolib {

namespace {

// One recognition at a time: there are no threads, and the player uses aliases of its own.
constexpr const char* recognition_alias = "smmovidp";

int identify_avi(yvContext*, const mmovObjAttrs* attributes) {
    if (!attributes || !(attributes->mask & mmovAttrReference)) return 0;
    std::string file = file_name_of(attributes->reference);
    if (file.empty()) return 0;  // only files are AVI; memory, long fields and columns never are
    // The name goes in as a value, so that blanks and quotes in it cannot change the command.
    if (media::open_video(file, recognition_alias) != media::video_ok) return 0;
    media::send_video_command(std::string("close ") + recognition_alias);
    return 1;
}

}  // namespace

mmovFormatEntry avi_format_entry() {
    mmovFormatEntry entry{};
    entry.flags = mmovAviFlags;
    std::memcpy(entry.type, "AVIF", mmovCodeSize);
    std::snprintf(entry.description, sizeof entry.description, "%s", "AVI  - Video for Windows");
    std::memcpy(entry.file_type, "AVIF", mmovCodeSize);
    std::memcpy(entry.extension, "avi", mmovExtensionSize);
    entry.identify = identify_avi;
    return entry;
}

}  // namespace videolib
