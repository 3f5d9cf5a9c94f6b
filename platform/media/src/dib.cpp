// Packed bitmaps: the byte counts of their parts and the BMP file header that goes before them.
#include <platform/media/video.h>

#include "little_endian.h"

namespace media {

namespace {

// Zero for deeper pixels, which carry their colours directly, and for any depth not listed.
constexpr std::uint32_t default_color_count(std::uint32_t bit_count) {
    switch (bit_count) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which round up to 4
// words, or 16 bytes.
constexpr std::uint64_t packed_row_bytes(std::uint64_t bit_count, std::uint64_t width) {
    return (bit_count * width + 31) / 32 * 4;
}

constexpr std::uint16_t bmp_signature = 0x4D42;  // "BM"

}  // namespace

std::optional<DibLayout> dib_layout(const std::uint8_t* dib, std::size_t size) {
    // Four bytes are enough to learn the header's size; each branch then checks that its whole
    // header is there before reading further.
    if (dib == nullptr || size < 4) return std::nullopt;
    DibLayout layout;
    layout.header_size = read_u32(dib);
    if (layout.header_size == dib_core_header_size) {
        if (size < dib_core_header_size) return std::nullopt;
        std::uint32_t width = read_u16(dib + 4);
        std::uint32_t height = read_u16(dib + 6);
        std::uint32_t bit_count = read_u16(dib + 10);
        // All three factors come from 16-bit fields, so the 64-bit product cannot wrap before it
        // is compared with the 32-bit limit.
        std::uint64_t image = packed_row_bytes(bit_count, width) * height;
        if (image > UINT32_MAX) return std::nullopt;
        layout.image_size = static_cast<std::uint32_t>(image);
        // A core header has no count of used colours, so the depth alone decides; its entries take
        // 3 bytes, making 768 for 8-bit pixels.
        layout.color_table_size = default_color_count(bit_count) * 3;
        return layout;
    }
    if (layout.header_size != dib_info_header_size || size < dib_info_header_size) return std::nullopt;
    // Sign-extended into 64 bits, so that negating even the lowest 32-bit value is defined. A
    // negative height marks top-down rows, and its magnitude gives the row count.
    std::int64_t width = static_cast<std::int32_t>(read_u32(dib + 4));
    std::int64_t height = static_cast<std::int32_t>(read_u32(dib + 8));
    std::uint32_t bit_count = read_u16(dib + 14);
    std::uint32_t image_size = read_u32(dib + 20);
    std::uint32_t colors_used = read_u32(dib + 32);
    // A stated image size is taken as it is; zero means that it must be worked out from the
    // dimensions.
    if (image_size == 0) {
        std::uint64_t image = packed_row_bytes(bit_count, width < 0 ? -width : width) * (height < 0 ? -height : height);
        if (image > UINT32_MAX) return std::nullopt;
        image_size = static_cast<std::uint32_t>(image);
    }
    if (colors_used > 256 && bit_count <= 8) return std::nullopt;
    if (colors_used > 65536) return std::nullopt;
    layout.image_size = image_size;
    layout.color_table_size = (colors_used != 0 ? colors_used : default_color_count(bit_count)) * 4;
    // Leaves room for the 14 bytes that bmp_file_header() adds, so that its 32-bit file size does
    // not wrap for this layout.
    if (layout.total() > UINT32_MAX - bmp_file_header_size) return std::nullopt;
    return layout;
}

std::vector<std::uint8_t> bmp_file_header(const DibLayout& layout) {
    std::vector<std::uint8_t> header(bmp_file_header_size, 0);
    write_u16(header.data(), bmp_signature);
    write_u32(header.data() + 2, static_cast<std::uint32_t>(bmp_file_header_size + layout.total()));
    // With a 40-byte header and 256 four-byte colours the bits start at 14 + 40 + 1024 = 1078.
    // Bytes 6 to 9 stay zero.
    write_u32(header.data() + 10, bmp_file_header_size + layout.header_size + layout.color_table_size);
    return header;
}

}  // namespace media
