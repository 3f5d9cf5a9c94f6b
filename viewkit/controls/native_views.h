// What views that own a native window share inside the toolkit: the link between the two, geometry and
// visibility of the native window, pointer events, pointer crossing, focus changes, the double-byte
// collector, and the handling of messages that child controls send their parent.
#pragma once

#include <platform/window/api.h>

#include "../core/app.h"
#include "../core/objects.h"

namespace viewkit::native {

/// The view linked to a native window, when the window belongs to a view (not to a toolkit window).
uiView* view_of(win::HWND hwnd);

/// The native window that a view's own native window is made in: the nearest ancestor's, else the window's.
win::HWND parent_window_of(const uiView* view);
/// Moves and sizes a view's own native window to the view's rectangle.
void place(const uiView* view);

/// Posts an event for a view on the late queue (events made inside window procedures go there).
uiStatus post_late(yvContext* context, uiView* view, uiEvent& event);
uiStatus post_first(yvContext* context, uiView* view, uiEvent& event);
/// Delivers an event to a view at once and answers the request word it left.
uiStatus send_request(yvContext* context, uiView* view, uint16_t op, void* record, uint16_t preset);

/// Builds a pointer event from a mouse message at `point` (client coordinates of the view's window); false
/// when the message makes none.
bool mouse_event(yvContext* context, win::UINT message, win::WPARAM key_state, win::POINT point, uiView* view,
                 uiEvent* out);
/// Tracks the view under the pointer (null: none); 0 or the first posting error.
uiStatus pointer_crossing(yvContext* context, uiView* view);
/// Moves the window's focus owner to `view` (null: none) and posts focus-out and focus-in events; 1 when a
/// post failed.
uiStatus change_focus(yvContext* context, uiView* view, uiWindow* window);
/// The wait cursor while the application is busy, else the window's own; true when a cursor was set.
bool set_cursor(yvContext* context, uiWindow* window);

/// Client mouse messages of a view's own window: a shown windowless child under the pointer takes them (a
/// left press also moves the focus to it), else the view itself.
void client_mouse(uiView* view, win::UINT message, win::WPARAM wparam, win::LPARAM lparam, bool drawn = false);

/// Registers a window class of the toolkit's own for views' windows: double clicks, global, 4 bytes of window
/// data, the arrow cursor, no background, and an icon only when asked. False when the layer refuses.
bool register_view_window_class(const char* name, win::WNDPROC procedure, bool with_icon);

/// Makes the native window of a view whose class has no create operation: a child window of the toolkit's
/// own view class below the parent's window, or, for a bar of a root frame whose documents are top-level
/// windows, inside a floating window. False when none could be made; nothing is left then.
bool create_core_window(yvContext* context, uiView* view);
/// Draws the bevelled frame of a bordered view with a border style over its whole native window.
void draw_bevel(yvContext* context, const uiView* view);

/// The double-byte character collector of control window procedures. `pass_on` says whether the native
/// control should see the byte; `wait` that a lead byte was held back.
void collect_dbcs_char(yvContext* context, unsigned character, bool* pass_on, bool* wait);

/// The parent side of child controls: WM_COMMAND goes to the control view's command hook, WM_HSCROLL and
/// WM_VSCROLL of a scroll bar become scroll events. True when the message was a child control's and is done.
bool route_child_message(win::HWND parent, win::UINT message, win::WPARAM wparam, win::LPARAM lparam,
                         win::LRESULT* result);

/// Called for every view as its record goes: forgets it in the application's pointer and focus state and,
/// for a native control, releases the class's instance and destroys the native window.
void release_view(yvContext* context, uiView* view);
/// Shows or hides a view's own native window as the view is mapped or unmapped.
void show(const uiView* view, bool shown);

}  // namespace viewkit::native
