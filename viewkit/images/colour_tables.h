// What the image code needs of colour tables: entries, a serial number that identifies the contents, the
// nearest-entry map of a 16 x 16 x 16 colour grid and the 2 x 2 ordered-dither table. The image files reach a
// table only through these functions.
#pragma once

#include <viewkit/images.h>

#include <array>
#include <cstdint>
#include <span>

namespace viewkit::images {

struct Rgb8 {
    uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

/// The luminance weights: round(0.299 c), round(0.587 c) and round(0.114 c) for c = 0..255.
struct LuminanceWeights {
    std::array<uint8_t, 256> red{}, green{}, blue{};
};
const LuminanceWeights& luminance_weights();
inline int luminance(const LuminanceWeights& w, uint8_t r, uint8_t g, uint8_t b) {
    return w.red[r] + w.green[g] + w.blue[b];
}

/// The nearest-entry map has one byte per grid cell: (red >> 4) x 256 + (green >> 4) x 16 + (blue >> 4).
constexpr std::size_t inverse_map_size = 4096;
inline std::size_t inverse_cell(uint8_t r, uint8_t g, uint8_t b) {
    return (std::size_t(r >> 4) << 8) | (std::size_t(g >> 4) << 4) | std::size_t(b >> 4);
}
/// The dither table: for a pixel (x, y) of colour (r, g, b), entry
/// [(y & 1) x 8192 + (r >> 4) x 512 + (g >> 4) x 32 + (b >> 4) x 2 + (x & 1)].
constexpr std::size_t dither_table_size = 16384;

namespace tables {

/// A new table of the entries (1 to 256) with a fresh serial number; null when memory fails.
uiColorTable* make(yvContext* context, std::span<const Rgb8> entries);
/// A copy with the same entries and serial number.
uiColorTable* copy(yvContext* context, const uiColorTable* table);
void destroy(yvContext* context, uiColorTable* table);

int count(const uiColorTable* table);
/// Entry `index`; black for an index beyond the table, so no pixel index reads outside it.
Rgb8 entry(const uiColorTable* table, int index);
uint64_t serial(const uiColorTable* table);
/// Same contents: the same table or equal serial numbers.
bool same(const uiColorTable* a, const uiColorTable* b);
/// The nearest-entry map, built on first use; null for a table without entries or when memory fails.
const uint8_t* inverse(uiColorTable* table);
/// The dither table, built on first use; null when it cannot be built.
const uint8_t* dither(uiColorTable* table);

}  // namespace tables
}  // namespace viewkit::images
