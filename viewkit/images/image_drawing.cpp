// Drawing an image from any source on the current surface: the transfer engine collects it into a bitmap of
// the surface's form, which is then put on the surface as suits its kind.
#include <viewkit/viewkit.h>

#include "../core/app.h"
#include "../graphics/graphics_state.h"
#include "colour_tables.h"
#include "devices.h"
#include "transfer.h"

using namespace viewkit;
using namespace viewkit::images;

namespace {

/// Puts the collected bitmap on a view or bitmap surface through a bitmap of the surface's own form.
uiStatus put_through_bitmap(yvContext* context, win::HDC dc, uiColormap* colormap, const Dib& dib,
                            const uiImageRect& to) {
    const win::HBITMAP bitmap = win::CreateCompatibleBitmap(dc, dib.width, dib.height);
    if (!bitmap) return uiNoMemory;
    // No colormap, or one whose palette cannot be built, leaves nothing to draw the bitmap's colours with.
    win::HPALETTE palette = graphics::lock_palette(context, colormap);
    uiStatus status = palette ? uiOk : uiFailed;
    win::HPALETTE previous = 0;
    if (!status) {
        previous = win::SelectPalette(dc, palette, true);
        win::RealizePalette(dc);
    }
    if (!status &&
        win::SetDIBits(dc, bitmap, 0, win::UINT(dib.height), dib.bits.data(), &dib.info, win::DIB_RGB_COLORS) <= 0)
        status = uiFailed;
    win::HDC memory = 0;
    if (!status && !(memory = win::CreateCompatibleDC(dc))) status = uiNoMemory;
    if (!status) {
        const win::HGDIOBJ old_bitmap = win::SelectObject(memory, bitmap);
        win::HPALETTE old_palette = win::SelectPalette(memory, palette, true);
        win::RealizePalette(memory);
        win::BitBlt(dc, to.x, to.y, to.width, to.height, memory, 0, 0, win::SRCCOPY);
        if (old_palette) win::SelectPalette(memory, old_palette, true);
        win::SelectObject(memory, old_bitmap);
        win::DeleteDC(memory);
    }
    if (previous) win::SelectPalette(dc, previous, true);
    win::DeleteObject(bitmap);
    if (palette) graphics::unlock_palette(context, colormap);
    return status;
}

}  // namespace

VIEWKIT_API uiStatus _UIOIM(yvContext* context, uiImageSource* source, const uiImageOptions* options,
                            const uiImageRect* source_rectangle, const uiImageRect* destination_rectangle) {
    if (!context || !source) return uiFailed;
    uiSurface* surface = _UIGRGSU(context);
    if (!surface || !surface->dc) return uiWrongState;  // nothing is being drawn
    const win::HDC dc = surface->dc;

    uiImageRect from{};
    if (source_rectangle) {
        from = *source_rectangle;
    } else {
        uiImageSourceAttrs size{};
        size.mask = uiImsSize;
        if (uiStatus status = _UIIMSG(context, source, &size)) return status;
        from = {0, 0, size.width, size.height};
    }
    const uiImageRect to = destination_rectangle ? *destination_rectangle : from;
    if (to.width <= 0 || to.height <= 0) return uiFailed;

    // A printer is told what the image holds, and scales an enlargement itself.
    const bool printer = surface->kind == uiSurfacePrinter;
    uint16_t type = 0;
    uiColorTable* table = nullptr;
    uiImageRect collect = to;
    if (printer) {
        uiImageSourceAttrs held{};
        held.mask = uiImsType | uiImsColorTable;
        if (_UIIMSG(context, source, &held) == uiOk) {
            type = held.type;
            table = held.colortable;
        }
        if (to.width > from.width && to.height > from.height) collect = {to.x, to.y, from.width, from.height};
    }

    uiColormap* colormap = graphics::surface_colormap(context, surface, true);
    if (!colormap) colormap = graphics::default_colormap(context);
    DibResult result;
    uiImageConsumer* consumer = new_dib_consumer(context, surface, dc, colormap, collect.width, collect.height, &result,
                                                 &type, false, false, table);
    if (!consumer) return uiFailed;
    uiStatus status = transfer(context, consumer, source, options, &from, &collect, false);
    if (!status && result.form != 2 && !result.pending && !result.dib.bits.empty()) {
        const Dib& dib = result.dib;
        switch (surface->kind) {
            case uiSurfacePixmap:
            case uiSurfacePrinter:
                // A failed transfer to a printer is reported like any other.
                if (win::StretchDIBits(dc, to.x, to.y, to.width, to.height, 0, 0, dib.width, dib.height,
                                       dib.bits.data(), &dib.info, win::DIB_RGB_COLORS, win::SRCCOPY) <= 0)
                    status = uiFailed;
                break;
            default:
                status = put_through_bitmap(context, dc, colormap, dib, to);
        }
    }
    result.clear(context);
    _UIIMKD(context, consumer);
    return status;
}
