// The window system's small services: destroying every window at once and the display's colour class.
#include "window_internal.h"

using namespace viewkit;

VIEWKIT_API int _UIWSDA(yvContext* context) {
    App* app = app_of(context);
    if (!app) return 1;
    for (uiWindow* w = app->first_window; w;) {
        uiWindow* next = w->next;
        if (w != app->root && !(w->flags & window_flag::being_destroyed) && _UIWND(context, w) != uiOk) return 1;
        w = next;
    }
    if (uiWindow* root = app->root) {
        // The frame's own bars: vertical toolbar, horizontal toolbar and status bar.
        for (int slot = 3; slot < 6; ++slot) {
            uiView* bar = root->kind_views[slot];
            if (!bar || (bar->flags & view_flag::being_destroyed)) continue;
            root->kind_views[slot] = nullptr;
            bar->kind = uiKindPlain;  // no longer one of the frame's own views, so that it may go
            if (_UIVWD(context, bar) != uiOk) return 1;
        }
        layout(context, root);
    }
    return 0;
}

VIEWKIT_API int _UIWSGD(yvContext*) {
    win::HDC screen = win::GetDC(0);
    const int colours = win::GetDeviceCaps(screen, win::NUMCOLORS);
    const int planes = win::GetDeviceCaps(screen, win::PLANES);
    const int bits = win::GetDeviceCaps(screen, win::BITSPIXEL);
    win::ReleaseDC(0, screen);
    if (colours != 2) return uiDisplayColour;
    return planes == 1 && bits == 1 ? uiDisplayMonochrome : uiDisplayGreyOrFew;
}

// ---- colours and fonts of the window system

namespace viewkit::graphics {
/// The application's default colormap, made on first use (the colormaps' own).
uiColormap* default_colormap(yvContext* context);
}

namespace {

int32_t allocate_colour(yvContext* context, uiColormap* colormap, uint16_t red, uint16_t green, uint16_t blue) {
    if (!colormap) return uiNoColour;
    uiColorDesc colour{};
    // A shared cell of exactly these components.
    colour.mask = uiCdType | uiCdRgb;
    colour.type = uiCellShared;
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    colour.index = -1;
    int32_t cell = uiNoColour;
    return _UICOAD(context, colormap, &colour, &cell) == uiOk ? cell : uiNoColour;
}

}  // namespace

VIEWKIT_API uiColormap* _UIWSDP(yvContext* context) {
    return app_of(context) ? graphics::default_colormap(context) : nullptr;
}

VIEWKIT_API int32_t _UIWSFC(yvContext* context, uint16_t red, uint16_t green, uint16_t blue) {
    return allocate_colour(context, _UIWSDP(context), red, green, blue);
}

VIEWKIT_API int32_t _UIWNFC(yvContext* context, uiWindow* window, uint16_t red, uint16_t green, uint16_t blue) {
    uiColormap* colormap = window && window->colormap ? window->colormap : _UIWSDP(context);
    return allocate_colour(context, colormap, red, green, blue);
}

VIEWKIT_API uiWindowFont* _UIWSGF(yvContext* context) {
    WindowSystemState* ws = window_system_of(context);
    if (!ws) return nullptr;
    if (!ws->font) ws->font = new_font_record(context, nullptr, font_record_flag::window_system);
    return ws->font;
}

VIEWKIT_API uiWindowFont* _UIWNGF(yvContext* context, uiWindow* window) {
    if (!app_of(context) || !window) return nullptr;
    if (!window->font) window->font = new_font_record(context, nullptr, 0);
    return window->font;
}
