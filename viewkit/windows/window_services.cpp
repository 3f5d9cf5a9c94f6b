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

// The colormaps' and the fonts' code may not be part of every build of the toolkit yet; these answer
// "none" until it is.
namespace viewkit::graphics {
__attribute__((weak)) uiColormap* default_colormap(yvContext* context);
}
extern "C" __attribute__((weak)) uiStatus _UICOAD(yvContext* context, uiColormap* colormap, const uiColorDesc* color,
                                                  int32_t* cell);

/// A font record of a window or of the window system: made from the system font on the display.
struct uiWindowFont {
    uiSurface* surface = nullptr;  // null: the display
    uint32_t* entries = nullptr;
    uint16_t entry_count = 0;
    uint16_t flags = 0;
    win::HFONT font = 0;
};

namespace {

constexpr uint16_t window_system_owns = 0x1;
// A shared colour given by its red, green and blue only.
constexpr uint32_t colour_by_components = 0x7;
constexpr uint16_t shared_colour = 1;

int32_t allocate_colour(yvContext* context, uiColormap* colormap, uint16_t red, uint16_t green, uint16_t blue) {
    if (!_UICOAD || !colormap) return uiNoColour;
    uiColorDesc colour{};
    colour.mask = colour_by_components;
    colour.type = shared_colour;
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    colour.index = -1;
    colour.synthesized = 1;
    int32_t cell = uiNoColour;
    return _UICOAD(context, colormap, &colour, &cell) == uiOk ? cell : uiNoColour;
}

uiWindowFont* new_font_record(yvContext* context, uint16_t flags) {
    uiWindowFont* record = heap_new<uiWindowFont>(context);
    if (!record) return nullptr;
    record->flags = flags;
    record->font = static_cast<win::HFONT>(win::GetStockObject(win::SYSTEM_FONT));
    return record;
}

}  // namespace

VIEWKIT_API uiColormap* _UIWSDP(yvContext* context) {
    return app_of(context) && graphics::default_colormap ? graphics::default_colormap(context) : nullptr;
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
    if (!ws->font) ws->font = new_font_record(context, window_system_owns);
    return ws->font;
}

VIEWKIT_API uiWindowFont* _UIWNGF(yvContext* context, uiWindow* window) {
    if (!app_of(context) || !window) return nullptr;
    if (!window->font) window->font = new_font_record(context, 0);
    return window->font;
}
