// Pixmaps and bitmaps: off-screen surfaces in the display's colour format and in black and white, and the
// exchange of bitmaps with the clipboard.
#include <platform/window/api.h>

#include "graphics_state.h"

namespace viewkit::graphics {

namespace {

// Used for each side when the caller's mask does not include a size.
constexpr int16_t default_side = 100;
// An off-screen surface holds at most this many pixels (64 MB in colour), whatever the two sides allow.
constexpr int64_t most_pixels = 4096 * 4096;

bool acceptable_size(int16_t width, int16_t height) {
    // The product is limited as well as the signs: 4096 x 4096 is exactly 16,777,216 pixels and
    // passes, 32767 x 512 passes with 16,776,704, and 32767 x 513 is refused.
    return width > 0 && height > 0 && int64_t{width} * height <= most_pixels;
}

/// A copy of a bitmap in the same format, drawn through `dc` (the bitmap must not be selected anywhere else).
win::HBITMAP copy_bitmap(win::HBITMAP source, win::HDC dc) {
    win::BITMAP description{};
    if (!win::GetObject(source, sizeof description, &description)) return 0;
    // The description may carry a pointer to the source's own pixels. With it cleared, the new
    // bitmap starts without initial contents and gets them from the BitBlt below.
    description.bmBits = nullptr;
    win::HBITMAP copy = win::CreateBitmapIndirect(&description);
    if (!copy) return 0;
    win::HDC second = win::CreateCompatibleDC(dc);
    if (!second) {
        win::DeleteObject(copy);
        return 0;
    }
    // BitBlt works between device contexts, so each bitmap needs one of its own. The objects
    // selected before are kept because both contexts must get them back.
    win::HGDIOBJ old_source = win::SelectObject(dc, source);
    win::HGDIOBJ old_copy = win::SelectObject(second, copy);
    bool copied =
        win::BitBlt(second, 0, 0, description.bmWidth, description.bmHeight, dc, 0, 0, win::SRCCOPY) != win::FALSE;
    // Both bitmaps are taken out before anything is deleted: a bitmap still selected in a device
    // context cannot be deleted, and the caller gets `dc` back as it was handed in.
    win::SelectObject(second, old_copy);
    win::SelectObject(dc, old_source);
    win::DeleteDC(second);
    if (!copied) {
        win::DeleteObject(copy);
        return 0;
    }
    // The caller owns the copy and has to delete it or hand it on.
    return copy;
}

bool clipboard_open(yvContext* context) { return clipboard_is_open(context); }

/// Ends drawing on a surface that is about to go.
void stop_drawing_on(yvContext* context, uiSurface* surface) {
    Graphics* g = graphics_of(context);
    if (g && g->current == surface) {
        _UISFDE(context);
        // Checked again after the call, so that whatever it did, `current` does not go on pointing
        // at a surface whose memory is about to be freed.
        if (g->current == surface) g->current = nullptr;
    }
}

}  // namespace

}  // namespace viewkit::graphics

using namespace viewkit;
using namespace viewkit::graphics;

VIEWKIT_API uiPixmap* _UIPMC(yvContext* context, const uiPixmapAttrs* attributes) {
    Graphics* g = graphics_of(context);
    if (!g || !attributes) return nullptr;
    int16_t width = default_side, height = default_side;
    // The comma makes both assignments one statement under the `if`, so width and height are taken
    // together or not at all.
    if (attributes->mask & uiPmSize) width = attributes->width, height = attributes->height;
    if (!acceptable_size(width, height)) return nullptr;
    uiColormap* colormap = (attributes->mask & uiPmColormap) ? attributes->colormap : nullptr;
    // A null colormap with its mask bit set is treated like one that was not given.
    if (!colormap) colormap = default_colormap(context);
    uiPixmap* pixmap = heap_new<uiPixmap>(context);
    if (!pixmap) return nullptr;
    pixmap->surface.kind = uiSurfacePixmap;
    pixmap->width = width;
    pixmap->height = height;
    pixmap->colormap = colormap;
    pixmap->surface.dc = win::CreateCompatibleDC(g->display_dc);
    // Made compatible with the display, not with the new memory context, which is still monochrome
    // at this point. A missing context also yields 0 here, so one test covers both failures.
    pixmap->bitmap = pixmap->surface.dc ? win::CreateCompatibleBitmap(g->display_dc, width, height) : 0;
    if (!pixmap->bitmap) {
        if (pixmap->surface.dc) win::DeleteDC(pixmap->surface.dc);
        heap_delete(context, pixmap);
        return nullptr;
    }
    // The bitmap stays selected for the pixmap's whole life; the object it displaced is kept for
    // _UIPMD.
    pixmap->previous_bitmap = win::SelectObject(pixmap->surface.dc, pixmap->bitmap);
    // Listed last, when nothing can fail any more, so the failure paths above have no entry to
    // take out.
    g->pixmaps.push_back(pixmap);
    return pixmap;
}

VIEWKIT_API uiStatus _UIPMD(yvContext* context, uiPixmap* pixmap) {
    if (!pixmap) return uiOk;
    // The order matters: drawing ends while the device context still exists, then the bitmap is
    // deselected, and only then can the context, the bitmap and the memory go.
    stop_drawing_on(context, &pixmap->surface);
    if (Graphics* g = graphics_of(context)) forget(g->pixmaps, pixmap);
    win::SelectObject(pixmap->surface.dc, pixmap->previous_bitmap);
    win::DeleteDC(pixmap->surface.dc);
    win::DeleteObject(pixmap->bitmap);
    heap_delete(context, pixmap);
    return uiOk;
}

VIEWKIT_API uiStatus _UIPMG(yvContext*, uiPixmap* pixmap, uiPixmapAttrs* attributes) {
    if (!pixmap || !attributes) return uiOk;
    // Fields whose mask bit is clear are left untouched. The colormap is the one in use, so a
    // pixmap created without one reports the default.
    if (attributes->mask & uiPmColormap) attributes->colormap = pixmap->colormap;
    if (attributes->mask & uiPmSize) attributes->width = pixmap->width, attributes->height = pixmap->height;
    return uiOk;
}

VIEWKIT_API uiStatus _UIPMS(yvContext*, uiPixmap*, const uiPixmapAttrs*) { return uiOk; }
VIEWKIT_API void _UIPMF(yvContext*, uiPixmapAttrs*) {}
VIEWKIT_API void _UIPMU(yvContext*, uiPixmapAttrs*) {}

VIEWKIT_API uiBitmap* _UIBMC(yvContext* context, const uiBitmapAttrs* attributes) {
    Graphics* g = graphics_of(context);
    if (!g || !attributes) return nullptr;
    int16_t width = default_side, height = default_side;
    if (attributes->mask & uiBmSize) width = attributes->width, height = attributes->height;
    if (!acceptable_size(width, height)) return nullptr;
    uiBitmap* bitmap = heap_new<uiBitmap>(context);
    if (!bitmap) return nullptr;
    bitmap->surface.kind = uiSurfaceBitmap;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->surface.dc = win::CreateCompatibleDC(g->display_dc);
    // A fresh memory device context is monochrome, and so is a bitmap made compatible with it.
    bitmap->bitmap = bitmap->surface.dc ? win::CreateCompatibleBitmap(bitmap->surface.dc, width, height) : 0;
    if (!bitmap->bitmap) {
        if (bitmap->surface.dc) win::DeleteDC(bitmap->surface.dc);
        heap_delete(context, bitmap);
        return nullptr;
    }
    bitmap->previous_bitmap = win::SelectObject(bitmap->surface.dc, bitmap->bitmap);
    g->bitmaps.push_back(bitmap);
    return bitmap;
}

VIEWKIT_API uiStatus _UIBMD(yvContext* context, uiBitmap* bitmap) {
    if (!bitmap) return uiOk;
    // Same order as in _UIPMD, for the same reasons.
    stop_drawing_on(context, &bitmap->surface);
    if (Graphics* g = graphics_of(context)) forget(g->bitmaps, bitmap);
    win::SelectObject(bitmap->surface.dc, bitmap->previous_bitmap);
    win::DeleteDC(bitmap->surface.dc);
    win::DeleteObject(bitmap->bitmap);
    heap_delete(context, bitmap);
    return uiOk;
}

VIEWKIT_API uiStatus _UIBMG(yvContext*, uiBitmap* bitmap, uiBitmapAttrs* attributes) {
    if (!bitmap || !attributes) return uiOk;
    if (attributes->mask & uiBmSize) attributes->width = bitmap->width, attributes->height = bitmap->height;
    return uiOk;
}

VIEWKIT_API void _UIBMF(yvContext*, uiBitmapAttrs*) {}
VIEWKIT_API void _UIBMU(yvContext*, uiBitmapAttrs*) {}

VIEWKIT_API uiBitmap* _UIBMCR(yvContext* context) {
    Graphics* g = graphics_of(context);
    if (!g || !clipboard_open(context)) return nullptr;
    // The handle belongs to the clipboard, so it is neither kept nor deleted here; the new surface
    // gets a copy of its own.
    auto held = static_cast<win::HBITMAP>(win::GetClipboardData(win::CF_BITMAP));
    if (!held) return nullptr;
    win::HDC work = win::CreateCompatibleDC(g->display_dc);
    if (!work) return nullptr;
    win::HBITMAP copy = copy_bitmap(held, work);
    win::DeleteDC(work);
    if (!copy) return nullptr;
    win::BITMAP description{};
    uiBitmap* bitmap = heap_new<uiBitmap>(context);
    // The device context is acquired last in this chain. When any step fails there is therefore no
    // context to delete, and the code after the block has just the structure and the copy to give
    // up.
    if (bitmap && win::GetObject(copy, sizeof description, &description) &&
        (bitmap->surface.dc = win::CreateCompatibleDC(g->display_dc)) != 0) {
        bitmap->surface.kind = uiSurfaceBitmap;
        bitmap->width = static_cast<int16_t>(description.bmWidth);
        bitmap->height = static_cast<int16_t>(description.bmHeight);
        bitmap->bitmap = copy;
        bitmap->previous_bitmap = win::SelectObject(bitmap->surface.dc, copy);
        g->bitmaps.push_back(bitmap);
        return bitmap;
    }
    heap_delete(context, bitmap);
    win::DeleteObject(copy);
    return nullptr;
}

VIEWKIT_API uiStatus _UIBMCW(yvContext* context, uiBitmap* bitmap) {
    // Tested before the argument, so a null bitmap with the clipboard closed gives uiWrongState,
    // not uiFailed.
    if (!clipboard_open(context)) return uiWrongState;
    if (!bitmap) return uiFailed;
    win::HDC dc = bitmap->surface.dc;
    // The bitmap normally sits selected in its own context. It is taken out because copy_bitmap
    // selects it itself, and it is put back before the result is looked at, so a failed copy
    // leaves the surface usable for drawing.
    win::SelectObject(dc, bitmap->previous_bitmap);
    win::HBITMAP copy = copy_bitmap(bitmap->bitmap, dc);
    win::SelectObject(dc, bitmap->bitmap);
    if (!copy) return uiFailed;
    // On success the system owns the copy and it must not be deleted here; on failure it is still
    // ours to delete.
    if (!win::SetClipboardData(win::CF_BITMAP, copy)) {
        win::DeleteObject(copy);
        return uiFailed;
    }
    return uiOk;
}
