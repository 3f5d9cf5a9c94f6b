// Window palettes when the display's colours change: a window that comes to the front realises its colormap's
// palette in the foreground, and every window is told (WM_PALETTECHANGED) when another one changed the
// display's colours, and realises its own in the background. The frame of the document area answers for its
// documents, and tells the other applications when a document of its own comes up.
#include <vector>

#include "../graphics/graphics_state.h"
#include "window_internal.h"

namespace viewkit {

namespace {

using namespace window_flag;

/// Raised while a window answers the palette query that comes before it opens from an icon, so that an
/// iconified window still realises its palette then. Shared by every application of the loaded toolkit.
int palette_queries = 0;

bool iconified_outside_query(const uiWindow* window) {
    return (window->flags & iconified) && palette_queries == 0;
}

/// A view with a native window of its own, not the one it draws in through its parent.
bool owns_native(const uiView* view) {
    return view->native_window && (!view->parent || view->parent->native_window != view->native_window) &&
           win::IsWindow(view->native_window);
}

/// The native windows of the application's documents in the frame's document area.
std::vector<win::HWND> document_windows(App* app) {
    std::vector<win::HWND> out;
    for (uiWindow* w = app->first_window; w; w = w->next)
        if (w->kind == uiWindowDocument && has_own_native(w) && !(w->flags & being_freed))
            out.push_back(w->native_window);
    return out;
}

/// The frame's answer to the palette query: the active document's, or else every document realises in the
/// background and, when that changed colours or a document is being raised, the other applications are told.
win::LRESULT query_for_documents(yvContext* context, uiWindow* root) {
    WindowSystemState* ws = window_system_of(context);
    if (!ws || !ws->mdi_client) return 0;
    const win::HWND active =
        win::LOWORD(static_cast<uintptr_t>(win::SendMessage(ws->mdi_client, win::WM_MDIGETACTIVE, 0, 0)));
    if (!active) return 0;
    if (win::LRESULT answer = win::SendMessage(active, win::WM_QUERYNEWPALETTE, 0, 0)) return answer;
    App* app = app_of(context);
    if (!app) return 0;
    bool changed = false;
    for (win::HWND document : document_windows(app))
        changed |= win::SendMessage(document, win::WM_PALETTECHANGED, active, 0) != 0;
    if (!(ws = window_system_of(context)) || !(changed || ws->raising)) return 0;
    // Our own frame ignores what it sends here.
    ws->palette_broadcast = true;
    win::SendMessage(win::HWND_BROADCAST, win::WM_PALETTECHANGED, active, 0);
    if (win::HWND desktop = win::GetDesktopWindow(); desktop && desktop != root->native_window)
        win::SendMessage(desktop, win::WM_PALETTECHANGED, active, 0);
    if ((ws = window_system_of(context))) ws->palette_broadcast = false;
    return 0;
}

}  // namespace

bool window_palette_message(uiWindow* window, win::UINT message, win::WPARAM wparam, win::LRESULT* answer) {
    if (message == win::WM_PALETTECHANGED && wparam == window->native_window) return false;
    if (iconified_outside_query(window)) return false;
    *answer = graphics::realize_window_palette(window->context, window, message == win::WM_PALETTECHANGED);
    return true;
}

bool root_palette_message(uiWindow* root, win::UINT message, win::WPARAM wparam, win::LRESULT* answer) {
    yvContext* context = root->context;
    App* app = app_of(context);
    WindowSystemState* ws = window_system_of(context);
    if (!app || !ws || iconified_outside_query(root)) return false;
    if (message == win::WM_QUERYNEWPALETTE) {
        *answer = query_for_documents(context, root);
        return true;
    }
    if (ws->palette_broadcast) return false;
    for (win::HWND document : document_windows(app)) win::SendMessage(document, win::WM_PALETTECHANGED, wparam, 0);
    *answer = 0;
    return true;
}

void query_palette_before_opening(uiWindow* window) {
    ++palette_queries;
    win::SendMessage(window->native_window, win::WM_QUERYNEWPALETTE, 0, 0);
    --palette_queries;
}

void realize_view_palette(uiView* view, win::HPALETTE palette, bool background, bool repaint) {
    if (!view) return;
    if (owns_native(view)) {
        const win::HWND hwnd = view->native_window;
        if (background || repaint) {
            win::InvalidateRect(hwnd, nullptr, win::TRUE);
        } else if (win::HDC dc = win::GetDC(hwnd)) {
            win::HPALETTE previous = win::SelectPalette(dc, palette, win::FALSE);
            win::RealizePalette(dc);
            win::UpdateColors(dc);
            if (previous) win::SelectPalette(dc, previous, win::TRUE);
            win::ReleaseDC(hwnd, dc);
        }
    }
    for (uiView* child = view->first_child; child; child = child->next_sibling)
        realize_view_palette(child, palette, background, repaint);
}

void realise_window_palettes(yvContext* context) {
    App* app = app_of(context);
    if (!app) return;
    const win::HWND front = win::GetActiveWindow();
    for (uiWindow* window = app->first_window; window; window = window->next) {
        if (!has_own_native(window) || (window->flags & (being_destroyed | being_freed))) continue;
        uiColormap* colormap = window->colormap ? window->colormap : graphics::default_colormap(context);
        if (!colormap || _UICPZBUILD(context, colormap) != uiOk) continue;
        // Only the active window's palette goes to the front: two in front would take the colours from each
        // other without end.
        const bool foreground = window == app->active && top_level_of(window->native_window) == front;
        realize_view_palette(window->top_view, colormap->palette, !foreground, window->flags & colormap_redraw);
    }
}

}  // namespace viewkit
