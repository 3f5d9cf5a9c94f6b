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
