// The byte forms that images take on the clipboard: the image-tags stream of our own format, and packed
// device-independent bitmaps (a header, colour entries, bottom-up or top-down rows). Both come from other
// programs too, so every reader checks what it reads against the block it was given.
#pragma once

#include <viewkit/images.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "colour_tables.h"

#include <platform/window/types.h>

namespace viewkit {
/// Whether the application holds the clipboard open, and the number of a format it has registered (0 when
/// none); the clipboard's code keeps both.
bool clipboard_is_open(yvContext* context);
win::UINT clipboard_format_number(yvContext* context, const char* name);
}  // namespace viewkit

namespace viewkit::images {

/// The stream of a tag list: a seven-byte header and the tags, numbers big-endian. False when it would not fit
/// in memory.
bool write_tags(const uiImageTags& tags, std::vector<uint8_t>& out);
/// Fills the record from a stream, the arrays in the application's client memory. 1 for a stream that breaks its
/// block, 12 when client memory fails; either way the record is left empty. A tag of a value type we do not
/// know keeps its count, with zeros for its values.
uiStatus read_tags(yvContext* context, const uint8_t* data, std::size_t size, uiImageTags& tags);
/// Frees what read_tags made and empties the record.
void release_tags(yvContext* context, uiImageTags& tags);

/// A packed bitmap read in place.
struct PackedDib {
    int width = 0, height = 0;
    bool top_down = false;
    int depth = 0;  // 1, 4, 8, 16, 24 or 32
    std::size_t stride = 0;
    const uint8_t* bits = nullptr;
    std::vector<Rgb8> colours;      // depths up to 8: the colour entries
    uint32_t masks[3] = {0, 0, 0};  // depths 16 and 32: red, green and blue
    /// The image type its rows are read as: colour-table indices up to 8 bits, RGB above.
    uint16_t type() const { return depth <= 8 ? uint16_t(uiImageIndex) : uint16_t(uiImageRgb); }
    /// Row `y` counted from the top, `width` pixels from column `x`, as one row of type().
    void read_row(int y, int x, int width, uint8_t* row) const;
};

/// Reads the header of a packed bitmap: 0, or 1 when it is compressed, of a depth or size we do not take, or
/// when its colour entries or rows would run past the block.
uiStatus parse_dib(const uint8_t* data, std::size_t size, PackedDib& out);

}  // namespace viewkit::images
