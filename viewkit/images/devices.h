// Sources that read pixels from device bitmaps (any bitmap with its device context, pixmaps, bitmap
// surfaces, the screen) and the consumer that collects an image as a bitmap suited to a drawing surface.
#pragma once

#include <viewkit/images.h>

#include <platform/window/gdi.h>

#include "rasters.h"

namespace viewkit::images {

/// What a device source reads: a bitmap and the device context it is read through. The source owns the device
/// record and what its flags say it owns.
struct DeviceImage {
    enum : uint8_t {
        owns_dc = 0x01,
        owns_bitmap = 0x02,
        owns_palette = 0x04,
        select_bitmap = 0x08,  // selected into the device context while reading
        select_palette = 0x10,
        read_retained = 0x20,  // read the retained bitmap below, not the device
        table_given = 0x40,
    };
    win::HDC dc = 0;
    win::HBITMAP bitmap = 0;
    win::HPALETTE palette = 0;
    uint16_t type = 0;  // 0: by the device's depth
    uint8_t flags = 0;
    uiColorTable* table = nullptr;  // with table_given; stays the caller's
    // A bitmap kept in memory (bottom-up rows of 1, 8 or 24 bits, its header and colour entries), read in place
    // with read_retained; it stays the caller's and must outlive the source. `retained_type` is the image type
    // its bits hold, which gives their depth: bilevel 1, grey and indices 8, RGB 24.
    const uint8_t* retained_bits = nullptr;
    const win::BITMAPINFO* retained_header = nullptr;
    uint16_t retained_type = 0;
};

uiImageSource* new_device_source(yvContext* context, const DeviceImage& image);

/// The depth the image code reads a device context at: 1, 4, 8 or 24 (24 on devices without palettes).
int device_depth(win::HDC dc);

/// What the device consumer leaves for its caller. Forms: 1 a monochrome bitmap, 2 rows drawn one at a time on
/// the device context, 3 eight bits with colour entries, 5 24 bits.
struct DibResult {
    int form = 0;
    Dib dib;
    uiColorTable* table = nullptr;  // made for form 3; the caller destroys it
    bool pending = false;           // cleared when rows, rather than a device-to-device copy, arrive
    win::HDC dc = 0;
    void clear(yvContext* context);
};

/// A consumer collecting an image of `width` x `height` for the surface. With `explicit_request` the type that
/// `type` points to chooses the form (and the chosen type is written back); without, the surface does, and on a
/// printer `type` and `table` say what the image holds. Null when no form fits.
uiImageConsumer* new_dib_consumer(yvContext* context, uiSurface* surface, win::HDC dc, uiColormap* colormap,
                                  int width, int height, DibResult* result, uint16_t* type, bool explicit_request,
                                  bool device_rows, uiColorTable* table);

}  // namespace viewkit::images
