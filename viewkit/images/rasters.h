// Rasters: an image kept as a device-independent bitmap in the form its surface shows fastest (24 bits a pixel
// on a true-colour display, or 1-bit, 8-bit grey or 8-bit indexed when asked for), with its colour table.
#pragma once

#include <viewkit/images.h>

#include <platform/window/gdi.h>

#include <vector>

namespace viewkit::images {

/// A bottom-up bitmap with rows padded to four bytes, as drawing calls take it.
struct Dib {
    int width = 0, height = 0, depth = 0;  // depth 1, 8 or 24
    std::size_t stride = 0;
    std::vector<uint8_t> bits;
    win::BITMAPINFO info{};

    /// Image row y counted from the top.
    uint8_t* row(int y) { return bits.data() + std::size_t(height - 1 - y) * stride; }
    const uint8_t* row(int y) const { return bits.data() + std::size_t(height - 1 - y) * stride; }
};

/// The bitmap of a raster, for code that draws or encodes it (header, colour entries and bottom-up bits). Outside
/// the toolkit, _UIIMRZBITMAP and _UIIMRZCOLORTABLE give the same.
const Dib* raster_bitmap(const uiRaster* raster);
/// The raster's own colour table; null for rasters without one.
uiColorTable* raster_colour_table(const uiRaster* raster);

}  // namespace viewkit::images
