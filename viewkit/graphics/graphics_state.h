// The graphics records of an application: its display surface, the current surface, the one graphic state,
// the default and black-and-white colormaps, the colour-table serial counter, the pattern-list counts and the
// icon cache. Made on first use and released by the application's stop (release_graphics).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <platform/window/gdi.h>
#include <viewkit/viewkit.h>

#include "../core/app.h"

namespace viewkit::graphics {

/// The graphic state: how the primitives draw on the current surface.
struct GcState {
    int16_t clip_x = 0, clip_y = 0, clip_width = 0, clip_height = 0;
    uiFont* font = nullptr;
    int32_t foreground = 0, background = 0;
    uiString pattern{};  // toolkit-owned; empty: solid
    int16_t pattern_x = 0, pattern_y = 0;
    uint16_t function = 0;
    uint16_t line_width = 0;
    uint16_t line_style = 0;
    int16_t pair_first = 0, pair_second = 0;
    uint16_t arc_mode = 0;
    int16_t origin_x = 0, origin_y = 0;
    int16_t text_angle = 0;
    uiColormap* colormap = nullptr;
    win::HRGN kept_region = 0;  // every later clip is intersected with it (the update region of an expose)
    uint16_t text_direction = 0;
    // The two pens of three-dimensional frames and what they were made for.
    win::HPEN light_pen = 0, dark_pen = 0;
    int16_t pen_technology = 0;
    int32_t pen_base = 0;
    uint16_t light_width = 0, dark_width = 0;
};

struct IconCache;

/// Begin and end on printers belong to printing; until it fills these in, a printer only becomes current and
/// has no colormap of its own.
struct PrinterHooks {
    uiStatus (*begin)(yvContext* context, uiSurface* surface) = nullptr;
    uiStatus (*end)(yvContext* context, uiSurface* surface) = nullptr;
    uiColormap* (*colormap)(uiSurface* surface) = nullptr;
};
PrinterHooks& printer_hooks();

struct Graphics {
    uiSurface display{};
    win::HDC display_dc = 0;  // the display surface's own device context, back in it between views
    uiSurface* current = nullptr;
    GcState gc{};
    bool undoing = false;  // the realisation is putting back previous values
    uiColormap* default_colormap = nullptr;
    uiColormap* mono_colormap = nullptr;
    uint64_t table_serial = 0;
    bool client_pattern_counts_read = false;
    uint16_t api_pattern_count = 0, msw_pattern_count = 0;
    IconCache* icons = nullptr;
    win::HDC memory_dc = 0;
    win::HBITMAP cached_bitmap = 0;  // 200 x 200, for rectangles drawn off-screen
    win::HBITMAP text_bitmap = 0;    // 1024 x 100, one bit deep, for the lines of text that fit it
    // What the application made and has not destroyed; the stop destroys it, with its device contexts.
    std::vector<uiPixmap*> pixmaps;
    std::vector<uiBitmap*> bitmaps;
    std::vector<uiColormap*> colormaps;
};

template <class T>
void forget(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

/// The application's graphics records, made on first use; null without an application or when memory fails.
Graphics* graphics_of(yvContext* context);
/// Frees everything graphics_of made. Called by the application's stop.
void release_graphics(yvContext* context);

// ---- surfaces and the graphic context

/// A clip rectangle; width and height -1 mean no clip.
struct ClipRect {
    int16_t x = 0, y = 0, width = -1, height = -1;
};

/// The reset at begin-drawing: the state in full, with `region` copied as the clip (kept when `keep`).
uiStatus reset_gc(yvContext* context, uiSurface* surface, ClipRect clip, uiColormap* colormap, int32_t foreground,
                  int32_t background, uiFont* font, const uiString* pattern, win::HRGN region, bool keep);
/// Stores and realises the attributes; without `force` unchanged ones are dropped.
uiStatus realize(yvContext* context, const uiGcAttrs& attributes, win::HRGN region, bool keep, bool force);
/// Puts back what the reset selected and drops the kept region.
void release_dc(yvContext* context, uiSurface* surface);
/// Ends the drawing in progress on whatever surface is current; 0 when none.
uiStatus end_current_drawing(yvContext* context);
/// The colormap a surface draws through; bitmaps answer the black-and-white one when `default_for_bitmap`.
uiColormap* surface_colormap(yvContext* context, uiSurface* surface, bool default_for_bitmap);
/// The native window a view draws in, and the offset of the view's coordinates within it.
win::HWND view_drawing_window(uiView* view, int* offset_x, int* offset_y);

/// Begin and end drawing on a view: the display surface becomes current with the view's device context,
/// the window colormap's palette and the view's colours, font and pattern. With an expose, `region` becomes
/// the kept clip region and `exposed` is kept in the display surface. The view area calls these from _UIVWDB
/// and _UIVWDE.
uiStatus begin_view_drawing(yvContext* context, uiView* view, const ClipRect* exposed, win::HRGN region);
uiStatus end_view_drawing(yvContext* context);

/// The stippled functions fill in a mask and a colour pass.
constexpr bool is_stippled(uint16_t function) {
    return function == uiFnStipple || function == uiFnStippleTransparent || function == uiFnStippleInverted ||
           function == uiFnStippleInvertedTransparent;
}

// ---- colormaps

struct ColorCell {
    uint16_t type = uiCellFree;
    uint16_t red = 0, green = 0, blue = 0;
    uint16_t tolerance = 0xFFFF;
    uint16_t synthesized = 1;
    int32_t next = -1;  // hash chain of a cell in use, free list of a free cell
};

constexpr int colormap_buckets = 256;
constexpr int colormap_growth = 16;

}  // namespace viewkit::graphics

namespace viewkit {
/// Whether the application holds the clipboard open (and is not reading or writing it). The clipboard's code
/// defines it; until it does, a weak stand-in in the graphics folder answers that it is closed.
bool clipboard_is_open(yvContext* context);
}  // namespace viewkit

struct uiColormap {
    yvContext* context = nullptr;
    uint16_t in_use = 0;
    uint16_t allocated = 0;
    int32_t free_head = -1;
    viewkit::graphics::ColorCell* cells = nullptr;
    int32_t chains[viewkit::graphics::colormap_buckets];
    win::HPALETTE palette = 0;
    win::HPALETTE previous_palette = 0;
    win::HDC selected_dc = 0;
    uiColorTable* table = nullptr;
    uint16_t table_count = 0;
    uint16_t palette_uses = 0;
};

namespace viewkit::graphics {

/// The default colormap of the application: black in cell 0 and white in cell 1, both shared.
uiColormap* default_colormap(yvContext* context);
/// The colormap of bitmap surfaces, with the same two cells.
uiColormap* mono_colormap(yvContext* context);
/// A cell index that names a cell in use.
bool cell_in_use(const uiColormap* colormap, int32_t cell);
win::HPALETTE lock_palette(yvContext* context, uiColormap* colormap);
void unlock_palette(yvContext* context, uiColormap* colormap);
/// Selects the colormap's palette as a background palette and realises it; 1 when it cannot be built.
uiStatus select_palette(yvContext* context, uiColormap* colormap, win::HDC dc);
void unselect_palette(yvContext* context, uiColormap* colormap);
/// The first two cells in use (the default foreground and background); -1, -1 for no colormap.
uiStatus standard_colors(yvContext* context, uiColormap* colormap, int32_t* first, int32_t* second);
/// The colormap's palette as a colour table, kept by the colormap.
uiStatus colormap_color_table(yvContext* context, uiColormap* colormap, uiColorTable** table, uint16_t* count);
/// Destroys any colormap, the default one too (the application's stop).
void destroy_colormap(yvContext* context, uiColormap* colormap);
/// Realises the palette of a window's colormap (or of the default one) in its native window, as a background
/// palette or not, and answers how many entries changed. When some did, top-level documents apply the palette
/// to their views at once; in the document area the loop does it for every window.
unsigned realize_window_palette(yvContext* context, uiWindow* window, bool background);

// ---- colour tables

/// A table whose entry index[i] is (red[i], green[i], blue[i]); it takes the next serial number.
uiColorTable* make_color_table(yvContext* context, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                               const uint8_t* index, uint16_t count);
/// Builds the inverse map once; 12 without entries or memory.
uiStatus build_inverse(uiColorTable* table);
/// Makes the inverse map and the dither table ready; 1 when memory fails.
uiStatus prepare_color_table(yvContext* context, uiColorTable* table);
inline uint8_t nearest_entry(const uiColorTable* table, uint8_t red, uint8_t green, uint8_t blue) {
    return table->inverse[(red >> 4) * 256 + (green >> 4) * 16 + (blue >> 4)];
}

// ---- primitives

/// A line with both end points (a rule on printers that draw them); the window layer's answer.
int draw_line(yvContext* context, int x1, int y1, int x2, int y2);
/// Rectangle, through the off-screen bitmap where the application asks for it on views.
int draw_rectangle(yvContext* context, win::HDC dc, int left, int top, int right, int bottom);
/// A three-dimensional frame of a frame style (see _UIOFR) in shades of `base`, straight onto a device context.
void frame_rectangle(yvContext* context, win::HDC dc, int x, int y, int width, int height, int thickness, int style,
                     win::COLORREF base);

// ---- patterns and icons

/// A brush of the named pattern: 0 bits take `text`, 1 bits `background`. 9 when the name names nothing.
uiStatus create_pattern_brush(yvContext* context, const uiString& name, win::HBRUSH* brush, win::COLORREF text,
                              win::COLORREF background);
/// The toolkit's own module, which holds its patterns and icons.
win::HINSTANCE toolkit_module();
/// The application's memory device context, made on first use.
win::HDC memory_dc(yvContext* context);
void release_icon_cache(yvContext* context);
/// The screen icon of a name from the application's icon cache (loaded on first use); 0 with the cache's code.
win::HICON screen_icon(yvContext* context, const uiString& name, uiStatus* status);

}  // namespace viewkit::graphics
