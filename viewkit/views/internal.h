// What the event loop and the view tree call in the views area: expose and draw delivery, the clip regions of
// exposes not yet delivered.
#pragma once

#include <platform/lang/charset.h>

#include "../core/app.h"
#include "../core/codes.h"
#include "../core/objects.h"

namespace viewkit {

/// The clip region of a WM_PAINT, kept until its expose event is delivered.
struct PaintNode {
    PaintNode* next = nullptr;
    uiView* view = nullptr;
    uint16_t region = 0;
};

/// Delivers an expose event: the view's windowless children inside the damage first, then the view itself,
/// clipped to the damage less what its children cover, its background erased there first when it clears
/// damage. Answers the handler's code, 0 when nothing was left to draw.
int expose_view(yvContext* context, uiView* view, uiEvent* event);
/// Turns the pending paint of a view's own native window into an expose event for the view; false when the
/// view cannot take one yet.
bool paint_native_view(yvContext* context, uiView* view, uint16_t hwnd);
/// Paints the background of a view's own native window where it awaits repainting, and marks it painted, so
/// that the expose that follows does not paint it again; false when nothing awaits repainting.
bool erase_native_background(yvContext* context, uiView* view, uint16_t hwnd);
/// Delivers a draw event inside a drawing bracket on the view.
int draw_view(yvContext* context, uiView* view, uiEvent* event);
/// Delivers a key event: to the class, to the callback, then up the tree and to the window as a window key.
int deliver_key(yvContext* context, uiView* view, uiEvent* event);
/// Takes the view off the damaged and update lists and out of the drawing in progress.
void forget_view_drawing(yvContext* context, uiView* view);
/// A window key that the views left: keyboard navigation, the window's callback, the window system.
void window_key_after_views(yvContext* context, uiWindow* window, uiEvent* event);
/// Whether a point of a view's native window lies where its shown children paint in it (windowless children
/// and the frames of framed 3-D controls).
bool in_covered_region(uiView* view, int x, int y);
/// Deletes the clip regions kept for a view's exposes (all of them for null).
void drop_paint_nodes(yvContext* context, uiView* view);

}  // namespace viewkit
