// The two lookups of a colour table, as plain functions of its entries: the inverse map from a 16 x 16 x 16
// grid of colours to the nearest entry, and the 2 x 2 ordered-dither table built on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include <viewkit/graphics.h>

namespace viewkit::graphics {

constexpr std::size_t inverse_map_size = 4096;
constexpr std::size_t dither_table_size = 16384;

/// Fills `inverse` for `count` (at least 1) entries. Each entry claims the cells it is strictly nearer to than
/// the entries before it, scanning blue outwards from its own level and stopping at the first cell it does not
/// win, so the map is a fast approximation of the nearest entry, exact at every entry's own cell.
void build_inverse_map(const uiColorTableEntry* entries, uint16_t count, uint8_t* inverse);
/// Fills `dither` from the entries and their inverse map: four picks per grid colour, darkest to brightest.
void build_dither_table(const uiColorTableEntry* entries, const uint8_t* inverse, uint8_t* dither);
/// The dither entry of a pixel at (x, y) of colour (red, green, blue).
inline uint8_t dither_entry(const uint8_t* dither, int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
    return dither[(y & 1) * 8192 + (red >> 4) * 512 + (green >> 4) * 32 + (blue >> 4) * 2 + (x & 1)];
}

}  // namespace viewkit::graphics
