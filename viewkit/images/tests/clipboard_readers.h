// What the fuzzing of the clipboard readers runs on each input: the packed-bitmap reader (every row of an
// accepted bitmap is read) and the tags-stream reader (every value of an accepted stream is touched). A fault
// shows as a sanitizer report or a failed check.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../clipboard_formats.h"

namespace images_test {

/// Samples of what the readers take, for mutating: packed bitmaps of 8 bits with three colours, of 4, 24 and
/// 32 bits, of 16 bits with masks, and a tags stream of every value type.
std::vector<std::vector<uint8_t>> clipboard_samples();

inline void exercise_clipboard_readers(yvContext* context, const uint8_t* data, std::size_t size) {
    using namespace viewkit::images;
    PackedDib dib;
    if (parse_dib(data, size, dib) == uiOk) {
        std::vector<uint8_t> row(std::size_t(dib.width) * 3);
        for (int y = 0; y < dib.height; ++y) dib.read_row(y, 0, dib.width, row.data());
        if (dib.type() == uiImageIndex && dib.colours.empty()) std::abort();
    }
    uiImageTags tags{};
    if (read_tags(context, data, size, tags) == uiOk) {
        unsigned sum = 0;
        for (uint16_t i = 0; i < tags.count; ++i) {
            const uiImageTag& tag = tags.tags[i];
            const std::size_t bytes = tag.type == 3 ? 2 : tag.type == 4 ? 4 : tag.type == 5 ? 8 : 1;
            if (tag.count && !tag.values) continue;
            for (std::size_t b = 0; b < std::size_t(tag.count) * bytes; ++b) sum += static_cast<uint8_t*>(tag.values)[b];
        }
        (void)sum;
        release_tags(context, tags);
    } else if (tags.count || tags.tags) {
        std::abort();  // a refused stream leaves the record empty
    }
}

}  // namespace images_test
