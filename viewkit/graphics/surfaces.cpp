// Drawing surfaces: the application's graphics records, the display surface, begin and end drawing on
// views, pixmaps and bitmaps, and what a surface reports about its device.
#include <algorithm>

#include "../core/objects.h"
#include "../core/strings.h"
#include "../fonts/font_objects.h"
#include "../printing/printers.h"
#include "graphics_state.h"

namespace viewkit::graphics {

namespace {

constexpr const char* display_driver = "DISPLAY";
constexpr int most_bits_counted = 24;
constexpr uint32_t many_colors = 4096;

uiStatus begin_pixmap(yvContext* context, uiPixmap* pixmap) {
    int32_t first = -1, second = -1;
    standard_colors(context, pixmap->colormap, &first, &second);
    if (pixmap->colormap) select_palette(context, pixmap->colormap, pixmap->surface.dc);
    return reset_gc(context, &pixmap->surface, ClipRect{}, pixmap->colormap, first, second, nullptr, nullptr, 0, false);
}

uiStatus begin_bitmap(yvContext* context, uiBitmap* bitmap) {
    uiColormap* colormap = mono_colormap(context);
    int32_t first = -1, second = -1;
    if (!colormap || standard_colors(context, colormap, &first, &second) != uiOk) return uiFailed;
    uiStatus status =
        reset_gc(context, &bitmap->surface, ClipRect{}, colormap, first, second, nullptr, nullptr, 0, false);
    select_palette(context, colormap, bitmap->surface.dc);
    return status;
}

uiStatus end_offscreen(yvContext* context, uiSurface* surface) {
    uiColormap* colormap =
        surface->kind == uiSurfacePixmap ? reinterpret_cast<uiPixmap*>(surface)->colormap : mono_colormap(context);
    if (colormap) unselect_palette(context, colormap);
    release_dc(context, surface);
    return uiOk;
}

/// The colour part of a surface's attributes, from the device's capabilities.
void fill_color_part(win::HDC dc, uiSurfaceAttrs& a) {
    const int device_bits = win::GetDeviceCaps(dc, win::BITSPIXEL);
    const int bits = std::min(device_bits, most_bits_counted);
    int planes = win::GetDeviceCaps(dc, win::PLANES);
    int n = bits * planes;
    uint32_t colors = n >= 32 ? 0xFFFFFFFFu : (1u << n);
    if (bits == 1 && planes == 1) {
        int counted = win::GetDeviceCaps(dc, win::NUMCOLORS);
        colors = (counted > 2 || counted < 0) ? many_colors : static_cast<uint32_t>(counted);
        planes = counted;
    }
    bool palette = win::GetDeviceCaps(dc, win::RASTERCAPS) & win::RC_PALETTE;
    if (a.mask & uiSfColor) a.color = colors > 2 ? 1 : 0;
    if (a.mask & uiSfVisualClass)
        a.visual_class = (!palette && colors > many_colors - 1) ? uiVisualDirect : uiVisualIndexed;
    if (a.mask & uiSfColors)
        a.colors = palette ? static_cast<uint32_t>(win::GetDeviceCaps(dc, win::SIZEPALETTE)) : colors;
    if (a.mask & uiSfBits) {
        if (colors <= 2) {
            a.monochrome = 1;
        } else {
            uint16_t each = palette ? static_cast<uint16_t>(win::GetDeviceCaps(dc, win::COLORRES) / 3)
                                    : static_cast<uint16_t>(std::max(device_bits, planes) / 3);
            a.red_bits = a.green_bits = a.blue_bits = each;
        }
    }
}

void fill_resolution(win::HDC dc, uiSurfaceAttrs& a) {
    if (!(a.mask & uiSfResolution)) return;
    a.pixels_per_inch_x = static_cast<int16_t>(win::GetDeviceCaps(dc, win::LOGPIXELSX));
    a.pixels_per_inch_y = static_cast<int16_t>(win::GetDeviceCaps(dc, win::LOGPIXELSY));
}

}  // namespace

PrinterHooks& printer_hooks() {
    static PrinterHooks hooks;
    return hooks;
}

Graphics* graphics_of(yvContext* context) {
    App* app = app_of(context);
    if (!app) return nullptr;
    if (app->graphics) return app->graphics;
    Graphics* g = heap_new<Graphics>(context);
    if (!g) return nullptr;
    g->display.kind = uiSurfaceView;
    g->display.dc = win::CreateDC(display_driver, nullptr, nullptr, nullptr);
    g->display_dc = g->display.dc;
    app->graphics = g;
    return g;
}

void release_graphics(yvContext* context) {
    App* app = app_of(context);
    if (!app || !app->graphics) return;
    Graphics* g = app->graphics;
    end_current_drawing(context);
    if (g->current == &g->display) end_view_drawing(context);
    g->current = nullptr;
    _UIZUTSTRINGFREEINTERNAL(context, &g->gc.pattern);
    if (g->gc.kept_region) win::DeleteObject(g->gc.kept_region);
    if (g->gc.light_pen) win::DeleteObject(g->gc.light_pen);
    if (g->gc.dark_pen) win::DeleteObject(g->gc.dark_pen);
    release_icon_cache(context);
    while (!g->pixmaps.empty()) _UIPMD(context, g->pixmaps.back());
    while (!g->bitmaps.empty()) _UIBMD(context, g->bitmaps.back());
    if (g->memory_dc) win::DeleteDC(g->memory_dc);
    if (g->cached_bitmap) win::DeleteObject(g->cached_bitmap);
    if (g->text_bitmap) win::DeleteObject(g->text_bitmap);
    while (!g->colormaps.empty()) destroy_colormap(context, g->colormaps.back());
    g->default_colormap = g->mono_colormap = nullptr;
    if (g->display_dc) win::DeleteDC(g->display_dc);
    app->graphics = nullptr;
    heap_delete(context, g);
}

win::HWND view_drawing_window(uiView* view, int* offset_x, int* offset_y) {
    int x = 0, y = 0;
    win::HWND hwnd = view ? native_of(view, &x, &y) : 0;
    if (offset_x) *offset_x = x;
    if (offset_y) *offset_y = y;
    return hwnd;
}

uiColormap* surface_colormap(yvContext* context, uiSurface* surface, bool default_for_bitmap) {
    if (!surface) return nullptr;
    switch (surface->kind) {
        case uiSurfaceView: {
            uiView* view = surface->view;
            uiColormap* colormap = view && view->window ? view->window->colormap : nullptr;
            return colormap ? colormap : (view ? default_colormap(context) : nullptr);
        }
        case uiSurfacePrinter:
            return printer_hooks().colormap ? printer_hooks().colormap(surface) : nullptr;
        case uiSurfacePixmap:
            return reinterpret_cast<uiPixmap*>(surface)->colormap;
        case uiSurfaceBitmap:
            return default_for_bitmap ? mono_colormap(context) : nullptr;
        default:
            return nullptr;
    }
}

uiStatus end_current_drawing(yvContext* context) {
    Graphics* g = graphics_of(context);
    if (!g || !g->current) return uiOk;
    return g->current->kind == uiSurfaceView ? end_view_drawing(context) : _UISFDE(context);
}

uiStatus begin_view_drawing(yvContext* context, uiView* view, const ClipRect* exposed, win::HRGN region) {
    Graphics* g = graphics_of(context);
    if (!g || !view) return uiWrongState;
    win::HWND hwnd = view_drawing_window(view, nullptr, nullptr);
    if (!hwnd) return uiFailed;
    if (uiStatus status = end_current_drawing(context)) return status;
    win::HDC dc = win::GetDC(hwnd);
    if (!dc) return uiSystemCallFailed;
    g->current = &g->display;
    g->display.dc = dc;
    g->display.window = hwnd;
    g->display.view = view;
    if (exposed) {
        g->display.exposed_x = exposed->x;
        g->display.exposed_y = exposed->y;
        g->display.exposed_width = exposed->width;
        g->display.exposed_height = exposed->height;
    }
    uiColormap* colormap = surface_colormap(context, &g->display, false);
    if (colormap) select_palette(context, colormap, dc);
    int16_t inset = static_cast<int16_t>((view->flags & view_flag::bordered) ? 2 * view->border_width : 0);
    ClipRect clip{0, 0, static_cast<int16_t>(std::max(0, view->width - inset)),
                  static_cast<int16_t>(std::max(0, view->height - inset))};
    return reset_gc(context, &g->display, clip, colormap, static_cast<int32_t>(view->fgcolor),
                    static_cast<int32_t>(view->bgcolor), view->font, &view->bgpattern, region, region != 0);
}

uiStatus end_view_drawing(yvContext* context) {
    Graphics* g = graphics_of(context);
    if (!g || !g->current) return uiOk;
    if (g->current != &g->display) return uiWrongState;
    release_dc(context, &g->display);
    if (uiColormap* colormap = surface_colormap(context, &g->display, false)) unselect_palette(context, colormap);
    win::ReleaseDC(g->display.window, g->display.dc);
    g->display.dc = g->display_dc;
    g->display.window = 0;
    g->display.view = nullptr;
    g->display.exposed_x = g->display.exposed_y = g->display.exposed_width = g->display.exposed_height = 0;
    g->current = nullptr;
    return uiOk;
}

}  // namespace viewkit::graphics

namespace viewkit {

bool describe_surface(yvContext* context, uiSurface* surface, SurfaceFacts* facts) {
    if (!surface || !facts || !graphics::graphics_of(context)) return false;
    facts->kind = static_cast<SurfaceKind>(surface->kind);
    facts->dc = surface->dc;
    if (facts->kind == surface_printer) {
        // A printer surface is the first member of its printer object.
        const uiPrinter* printer = reinterpret_cast<const uiPrinter*>(surface);
        facts->driver = printer->driver;
        facts->device = printer->device;
    }
    return true;
}

uiSurface* display_surface(yvContext* context) {
    graphics::Graphics* g = graphics::graphics_of(context);
    return g ? &g->display : nullptr;
}

}  // namespace viewkit

using namespace viewkit;
using namespace viewkit::graphics;

VIEWKIT_API uiStatus _UISFDB(yvContext* context, uiSurface* surface) {
    Graphics* g = graphics_of(context);
    if (!g || !surface) return uiWrongState;
    if (uiStatus status = end_current_drawing(context)) return status;
    g->current = surface;
    switch (surface->kind) {
        case uiSurfacePrinter:
            return printer_hooks().begin ? printer_hooks().begin(context, surface) : uiOk;
        case uiSurfacePixmap:
            return begin_pixmap(context, reinterpret_cast<uiPixmap*>(surface));
        case uiSurfaceBitmap:
            return begin_bitmap(context, reinterpret_cast<uiBitmap*>(surface));
        default:
            return uiOk;
    }
}

VIEWKIT_API uiStatus _UISFDE(yvContext* context) {
    Graphics* g = graphics_of(context);
    if (!g || !g->current) return uiOk;
    uiSurface* surface = g->current;
    uiStatus status = uiOk;
    switch (surface->kind) {
        case uiSurfaceView:
            return uiWrongState;
        case uiSurfacePrinter:
            status = printer_hooks().end ? printer_hooks().end(context, surface) : uiOk;
            break;
        case uiSurfacePixmap:
        case uiSurfaceBitmap:
            status = end_offscreen(context, surface);
            break;
        default:
            break;
    }
    if (status == uiOk) g->current = nullptr;
    return status;
}

VIEWKIT_API uiStatus _UISFG(yvContext* context, uiSurface* surface, uiSurfaceAttrs* attributes) {
    Graphics* g = graphics_of(context);
    if (!g || !attributes) return uiOk;
    if (!surface) surface = &g->display;
    uiSurfaceAttrs& a = *attributes;
    win::HDC dc = surface->dc;
    switch (surface->kind) {
        case uiSurfaceView:
            if (a.mask & uiSfKind) a.kind = uiSurfaceView;
            if (a.mask & uiSfSize) {
                a.width = static_cast<int16_t>(win::GetDeviceCaps(dc, win::HORZRES));
                a.height = static_cast<int16_t>(win::GetDeviceCaps(dc, win::VERTRES));
            }
            fill_resolution(dc, a);
            fill_color_part(dc, a);
            return uiOk;
        case uiSurfacePrinter: {
            if (a.mask & uiSfKind) a.kind = uiSurfacePrinter;
            if (a.mask & uiSfSize) {
                win::POINT page{}, offset{};
                if (win::Escape(dc, win::GETPHYSPAGESIZE, 0, nullptr, &page) <= 0) return uiFailed;
                if (win::Escape(dc, win::GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0) return uiFailed;
                a.width = static_cast<int16_t>(page.x - 2 * offset.x);
                a.height = static_cast<int16_t>(page.y - 2 * offset.y);
            }
            fill_resolution(dc, a);
            fill_color_part(dc, a);
            return uiOk;
        }
        case uiSurfacePixmap: {
            auto* pixmap = reinterpret_cast<uiPixmap*>(surface);
            if (a.mask & uiSfKind) a.kind = uiSurfacePixmap;
            if (a.mask & uiSfSize) a.width = pixmap->width, a.height = pixmap->height;
            fill_resolution(dc, a);
            fill_color_part(dc, a);
            return uiOk;
        }
        case uiSurfaceBitmap: {
            auto* bitmap = reinterpret_cast<uiBitmap*>(surface);
            if (a.mask & uiSfKind) a.kind = uiSurfaceBitmap;
            if (a.mask & uiSfSize) a.width = bitmap->width, a.height = bitmap->height;
            fill_resolution(dc, a);
            if (a.mask & uiSfColor) a.color = 0;
            if (a.mask & uiSfVisualClass) a.visual_class = uiVisualBitmap;
            if (a.mask & uiSfColors) a.colors = 2;
            return uiOk;
        }
        default:
            return uiOk;
    }
}

VIEWKIT_API void _UISFF(yvContext*, uiSurfaceAttrs*) {}

VIEWKIT_API uiStatus _UISFMFF(yvContext* context, uiSurface*, uint16_t, uiString* face) {
    if (!face) return uiOk;
    if (!app_of(context)) return uiWrongState;
    const win::LOGFONT* logical = font_logical(standard_font(context, standard_fixed));
    return client_string_from(context, face, logical ? logical->lfFaceName : "");
}

VIEWKIT_API uiFont* _UISFGA(yvContext* context, uiSurface* surface, uint16_t charset) {
    if (!app_of(context)) return nullptr;
    return default_font(context, surface, charset);
}

VIEWKIT_API uiFont* _UISFGS(yvContext* context, uiSurface* surface, uint16_t charset) {
    return _UISFGA(context, surface, charset);
}

VIEWKIT_API uiSurface* _UIWSGS(yvContext* context, uint16_t) {
    Graphics* g = graphics_of(context);
    return g ? &g->display : nullptr;
}

VIEWKIT_API uint16_t _SSUIAPDC_DC(yvContext* context) {
    Graphics* g = graphics_of(context);
    const uiSurface* current = g ? g->current : nullptr;
    if (!current) return 0;
    // A printer job that keeps its device context to itself gives none out.
    constexpr uint32_t keeps_device_context = 0x4;
    if (current->kind == uiSurfacePrinter && (current->options & keeps_device_context)) return 0;
    return current->dc;
}
