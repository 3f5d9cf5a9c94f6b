/*
 * Builds the inputs from which mutation of clipboard data starts: five packed bitmaps and one tags
 * stream. Bitmaps are put together number by number in little-endian order, header first, then
 * colours or masks, then rows of generated bytes, so a sample depends on neither structure layout
 * nor the machine's byte order. The tags stream is written out byte by byte.
 */
#include "clipboard_readers.h"

namespace images_test {

namespace {

void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> dib(int width, int height, int depth, uint32_t compression, uint32_t used,
                         const std::vector<uint32_t>& extra) {
    std::vector<uint8_t> out;
    put(out, 40, 4);
    put(out, uint32_t(width), 4);
    put(out, uint32_t(height), 4);
    put(out, 1, 2);
    put(out, uint32_t(depth), 2);
    put(out, compression, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    put(out, used, 4);
    put(out, 0, 4);
    for (uint32_t e : extra) put(out, e, 4);
    // Rows are padded to four bytes: 5 pixels of 8 bits are 40 bits, which round up to 64, so 8
    // bytes.
    const std::size_t stride = (std::size_t(width) * depth + 31) / 32 * 4;
    for (std::size_t i = 0; i < stride * std::size_t(height < 0 ? -height : height); ++i) out.push_back(uint8_t(i * 37));
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> clipboard_samples() {
    std::vector<std::vector<uint8_t>> samples;
    // Three colours are declared while the pixel bytes run 0, 37, 74 and on, so indices beyond the
    // palette are covered too.
    samples.push_back(dib(5, 3, 8, 0, 3, {0x000000, 0xFF0000, 0x00FF00}));
    samples.push_back(dib(7, 2, 4, 0, 0, std::vector<uint32_t>(16, 0x808080)));
    samples.push_back(dib(3, -2, 24, 0, 0, {}));
    samples.push_back(dib(4, 4, 32, 0, 0, {}));
    samples.push_back(dib(6, 2, 16, 3, 0, {0xF800, 0x07E0, 0x001F}));
    const std::vector<uint8_t> tags = {9, 1, 2, 0, 5, 0, 7,                     // header, five tags
                                       0, 1, 1, 0, 0, 0, 2, 1, 7, 8,            // bytes
                                       0, 2, 2, 0, 0, 0, 3, 1, 'a', 'b', 'c',   // text
                                       0, 3, 3, 0, 0, 0, 1, 2, 1, 2,            // 16-bit
                                       0, 4, 4, 0, 0, 0, 1, 4, 0, 1, 0, 0,      // 32-bit
                                       0, 5, 5, 0, 0, 0, 1, 8, 0, 0, 0, 1, 0, 0, 0, 2};
    samples.push_back(tags);
    return samples;
}

}  // namespace images_test
