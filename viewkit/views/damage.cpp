// Drawing into views, damage and its repair: the damaged and pending-update lists, expose events made from the
// window layer's paint requests and delivered clipped to the damage, scrolling pixels, rectangles.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/gdi.h>

#include "../graphics/graphics_state.h"
#include "../windows/window_internal.h"
#include "internal.h"

namespace viewkit {

namespace {

// Turns invalid areas of native windows into expose events and runs the views' drawing clipped to
// the damage. A view has a native window or, when windowless, draws in an ancestor's, so place_of
// first finds the window and offsets to work with. Invalidating calls put views on the damaged
// list, and repaint_damaged makes their windows update. paint_native_view then takes the update
// region and delivers or queues an expose, and expose_view removes what children paint and has the
// view draw the rest. Paint nodes, current_repaint and repainting carry the damage between these
// steps.
constexpr int pattern_tile = 8;  // fill patterns repeat every 8 pixels

/// A colour cell of a view as an RGB colour, from its window's colormap or the application's default one.
uint32_t cell_colour(yvContext* context, const uiView* view, uint32_t cell) {
    uiColormap* colormap =
        view->window && view->window->colormap ? view->window->colormap : graphics::default_colormap(context);
    // A COLORREF holds red, green and blue in its low three bytes; the mask drops whatever the top
    // byte carries.
    return _UICPZCOLORREF(context, colormap, static_cast<int32_t>(cell)) & 0xFFFFFF;
}

win::COLORREF foreground_of(yvContext* context, const uiView* view) {
    return cell_colour(context, view, view->fgcolor);
}

}  // namespace

uint32_t background_of(yvContext* context, const uiView* view) {
    return cell_colour(context, view, view->bgcolor);
}

namespace {

constexpr int sunken_frame = 4;

// The damage an expose in progress repairs, in native coordinates; windowless children exposed from their
// parent's expose take it from here.
win::HRGN current_repaint = 0;

bool is_shown(const uiView* view) {
    // Windowless views have a shown flag of their own, since there is no native window to map.
    return view->flags & ((view->flags & view_flag::windowless) ? view_flag::windowless_shown : view_flag::mapped);
}

/// Where a view lies in the native window it draws in: its outer rectangle (frame) and the native position
/// of its view coordinates' origin (origin = frame + canvas offset).
struct Place {
    win::HWND hwnd = 0;
    int frame_x = 0, frame_y = 0;
    int origin_x = 0, origin_y = 0;
};

// Climbs through windowless parents to a view with a native window, whose frame starts at 0,0.
// With that view's canvas_x at -30, a windowless child at x 10 gets frame_x -20, and with its own
// canvas_x of 5, origin_x -15. Callers must test hwnd, which is 0 for a windowless view without a
// parent.
Place place_of(const uiView* view) {
    Place place;
    if (!(view->flags & view_flag::windowless)) {
        place.hwnd = view->native_window;
    } else if (view->parent) {
        Place parent = place_of(view->parent);
        place.hwnd = parent.hwnd;
        place.frame_x = parent.origin_x + view->x;
        place.frame_y = parent.origin_y + view->y;
    }
    place.origin_x = place.frame_x + view->canvas_x;
    place.origin_y = place.frame_y + view->canvas_y;
    return place;
}

/// Where a view draws in its native window: a windowless framed control with the three-dimensional look also
/// draws the ring of its sunken frame around its rectangle.
win::RECT frame_rect(const uiView* view, const Place& place) {
    const int ring = (view->flags & view_flag::windowless) && drawn_in_3d(view) ? 1 : 0;
    return {place.frame_x - ring, place.frame_y - ring, place.frame_x + view->width + ring,
            place.frame_y + view->height + ring};
}

// Works from the origin, so the rectangle moves with the canvas, whereas frame_rect stays with the
// view's outer edge.
win::RECT native_rect(const Place& place, const uiViewRect& r) {
    return {place.origin_x + r.x, place.origin_y + r.y, place.origin_x + r.x + r.width,
            place.origin_y + r.y + r.height};
}

bool unbounded(const uiViewRect& r) {
    return r.width == -1 && r.height == -1;
}

// ---- the two repaint lists

void list_damaged(App* app, uiView* view) {
    // The flag, not the links, tells whether a view is listed, because a lone entry has two null
    // links. A view listed twice keeps its first place.
    if (view->damaged_listed) return;
    view->damaged_listed = true;
    view->damaged_previous = app->damaged_tail;
    view->damaged_next = nullptr;
    (app->damaged_tail ? app->damaged_tail->damaged_next : app->damaged_head) = view;
    app->damaged_tail = view;
}

// A null neighbour means the view stood at the head or tail, so the application's own pointer is
// patched instead.
void unlist_damaged(App* app, uiView* view) {
    if (!view->damaged_listed) return;
    (view->damaged_previous ? view->damaged_previous->damaged_next : app->damaged_head) = view->damaged_next;
    (view->damaged_next ? view->damaged_next->damaged_previous : app->damaged_tail) = view->damaged_previous;
    view->damaged_previous = view->damaged_next = nullptr;
    view->damaged_listed = false;
}

void list_update(App* app, uiView* view) {
    // This list has its own flag and links, so a view can wait for a repaint and for a draw event
    // at the same time.
    if (view->update_listed) return;
    view->update_listed = true;
    view->update_previous = app->update_tail;
    view->update_next = nullptr;
    (app->update_tail ? app->update_tail->update_next : app->update_head) = view;
    app->update_tail = view;
}

void unlist_update(App* app, uiView* view) {
    if (!view->update_listed) return;
    (view->update_previous ? view->update_previous->update_next : app->update_head) = view->update_next;
    (view->update_next ? view->update_next->update_previous : app->update_tail) = view->update_previous;
    view->update_previous = view->update_next = nullptr;
    view->update_listed = false;
}

// ---- drawing brackets: the graphics area's display surface does the drawing

/// The expose being delivered: its view and damage (native coordinates), for _UIVWRD.
struct Repaint {
    const uiView* view = nullptr;
    win::HRGN region = 0;
};
Repaint repainting;

bool transparent_pattern(const uiView* view) {
    constexpr std::string_view transparent = "transparent";
    if (!view->bgpattern.text || view->bgpattern.length <= 0) return false;
    std::string_view name(view->bgpattern.text, static_cast<std::size_t>(view->bgpattern.length));
    // Setting bit 0x20 folds ASCII capitals to small letters: 'T' is 0x54 and becomes 0x74, 't'.
    return name.size() == transparent.size() &&
           std::equal(name.begin(), name.end(), transparent.begin(), [](char a, char b) { return (a | 0x20) == b; });
}

/// Fills the damaged part of the view (`clip`, native coordinates) with its background: its fill pattern (0
/// bits in the foreground colour, 1 bits in the background), tiled from its clipping ancestor's canvas origin,
/// else its background colour.
void erase_background(yvContext* context, uiView* view, const Place& place, win::HRGN clip) {
    if (transparent_pattern(view)) return;
    win::HDC dc = win::GetDC(place.hwnd);
    if (!dc) return;
    const win::COLORREF paper = background_of(context, view);
    win::HBRUSH brush = 0;
    if (view->bgpattern.text && view->bgpattern.length &&
        graphics::create_pattern_brush(context, view->bgpattern, &brush, foreground_of(context, view), paper) != uiOk)
        brush = 0;
    if (brush) {
        // A two-colour pattern takes its colours from the device context.
        win::SetTextColor(dc, foreground_of(context, view));
        win::SetBkColor(dc, paper);
        // In C++ the remainder takes the sign of the dividend, so -3 % 8 is -3; adding 8 and
        // reducing again gives 5, an origin within 0 to 7.
        auto wrap = [](int v) { return ((v % pattern_tile) + pattern_tile) % pattern_tile; };
        int anchor_x = 0, anchor_y = 0;
        pattern_anchor(view, place.hwnd, &anchor_x, &anchor_y);
        // A new origin takes effect when the brush is next realised, so the brush is unrealised
        // first; otherwise neighbouring tiles could fail to line up.
        win::UnrealizeObject(brush);
        win::SetBrushOrg(dc, wrap(anchor_x), wrap(anchor_y));
    } else {
        brush = win::CreateSolidBrush(paper);
    }
    win::FillRgn(dc, clip, brush);
    win::DeleteObject(brush);
    win::ReleaseDC(place.hwnd, dc);
}

/// The raw delivery step of a served view event: the class's event operation, else the view's callback.
int deliver_step(yvContext* context, uiView* view, uiEvent* event) {
    // A class operation takes precedence and its result is returned; a callback gives no result,
    // so that path reports 0.
    if (view->view_class && view->view_class->event)
        return view->view_class->event(context, view, view->instance, event);
    if (view->callback) view->callback(context, event, view->user_data);
    return 0;
}

uiViewRect view_rect_of(const win::RECT& r, const Place& place) {
    // Events carry 16-bit view coordinates, so native positions are made relative to the origin
    // before they are narrowed.
    return {static_cast<int16_t>(r.left - place.origin_x), static_cast<int16_t>(r.top - place.origin_y),
            static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
}

/// Ends the drawing a delivery began, unless the handler already moved on to another surface.
void end_drawing_of(yvContext* context, const uiView* view) {
    App* app = app_of(context);
    graphics::Graphics* g = app ? app->graphics : nullptr;
    if (g && g->current == &g->display && g->display.view == view) graphics::end_view_drawing(context);
}

// Unlinks the first node for the view and passes it to the caller, who must free it and take over
// its region. The pointer to a link treats the head and later nodes alike.
PaintNode* take_paint_node(App* app, uiView* view) {
    for (PaintNode** link = &app->paint_nodes; *link; link = &(*link)->next) {
        if ((*link)->view != view) continue;
        PaintNode* node = *link;
        *link = node->next;
        return node;
    }
    return nullptr;
}

/// The area of a view's native window that its shown children paint, one way or another, outside their own
/// native windows: windowless children, and the frames of framed controls drawn in 3-D, which lie one pixel
/// outside the control. Kept with a view that has a window of its own until a child moves, shows or hides;
/// null when the window layer refuses a region.
win::HRGN covered_region(uiView* view) {
    // The region is in native coordinates, and a windowless view's place there shifts with its
    // ancestors, so for such a view it is built anew on each call.
    const bool cached = !(view->flags & view_flag::windowless);
    if (cached && view->covered_region && !(view->flags & view_flag::covered_stale)) return view->covered_region;
    win::HRGN covered = win::CreateRectRgn(0, 0, 0, 0);
    if (!covered) return 0;
    const Place place = place_of(view);
    for (uiView* child = view->first_child; child; child = child->next_sibling) {
        if (!is_shown(child)) continue;
        win::RECT frame{};
        if (child->flags & view_flag::windowless) {
            frame = frame_rect(child, place_of(child));
        } else if (drawn_in_3d(child)) {
            // This child has a native window, so place_of would give coordinates inside that
            // window. The frame is worked out from the parent's origin instead: a child at x 20,
            // 50 wide, with the origin at 0 covers 19 to 71.
            const int left = place.origin_x + child->x, top = place.origin_y + child->y;
            frame = {left - 1, top - 1, left + child->width + 1, top + child->height + 1};
        } else {
            continue;
        }
        win::HRGN piece = win::CreateRectRgnIndirect(&frame);
        if (!piece) {
            // Nothing has been stored yet, so a failure here leaves the view's earlier region in
            // place.
            win::DeleteObject(covered);
            return 0;
        }
        win::CombineRgn(covered, covered, piece, win::RGN_OR);
        win::DeleteObject(piece);
    }
    // The view owns the region. Callers only borrow it, and must not delete it or keep it past the
    // next rebuild.
    if (view->covered_region) win::DeleteObject(view->covered_region);
    view->covered_region = covered;
    view->flags &= ~view_flag::covered_stale;
    return covered;
}

/// Whether a view's expose leaves out what its children paint: any view with children, except one of a
/// built-in class that frees its own views and does not clip its children, which draws over them.
bool keeps_off_children(const uiView* view) {
    if (!view->first_child) return false;
    const uiViewClass* view_class = view->view_class;
    return !view_class || !(view_class->flags & uiClassBuiltIn) || (view_class->flags & uiClassClipsChildren);
}

/// The sunken frames of a view's framed 3-D children where they lie in the damage.
void draw_3d_frames(yvContext* context, const uiView* view, const Place& place, win::HRGN damage) {
    win::HDC dc = 0;
    for (const uiView* child = view->first_child; child; child = child->next_sibling) {
        if (!is_shown(child) || (child->flags & view_flag::windowless) || !drawn_in_3d(child)) continue;
        const int left = place.origin_x + child->x - 1, top = place.origin_y + child->y - 1;
        const win::RECT frame{left, top, left + child->width + 2, top + child->height + 2};
        if (!win::RectInRegion(damage, &frame)) continue;
        // The device context is fetched only once a frame really lies in the damage. Selecting the
        // clip region copies it, so damage stays the caller's.
        if (!dc) {
            if (!(dc = win::GetDC(place.hwnd))) return;
            win::SelectClipRgn(dc, damage);
        }
        graphics::frame_rectangle(context, dc, left, top, child->width + 2, child->height + 2, 1, sunken_frame,
                                  background_of(context, view));
    }
    if (dc) win::ReleaseDC(place.hwnd, dc);
}

}  // namespace

bool in_covered_region(uiView* view, int x, int y) {
    win::HRGN covered = covered_region(view);
    // A region that could not be built counts as not covering the point.
    return covered && win::PtInRegion(covered, x, y);
}

void pattern_anchor(const uiView* view, uint16_t hwnd, int* x, int* y) {
    constexpr int content_slot = 0;
    // The first of these that exists is used: the clipping ancestor, the window's content view,
    // the view itself. Views that share an anchor therefore get patterns that join without a seam.
    const uiView* anchor = view->clipping_ancestor;
    if (!anchor && view->window) anchor = view->window->kind_views[content_slot];
    if (!anchor) anchor = view;
    const Place place = place_of(anchor);
    win::POINT point{place.origin_x, place.origin_y};
    if (place.hwnd && hwnd && place.hwnd != hwnd) {
        // Screen coordinates link the two windows. An anchor at 10 in a client area starting at
        // screen 100 is at 110; for a window starting at 130 it becomes -20, which
        // erase_background wraps to 4.
        win::ClientToScreen(place.hwnd, &point);
        win::ScreenToClient(hwnd, &point);
    }
    *x = point.x;
    *y = point.y;
}

// For a windowless view the window returned is an ancestor's, and the position is that of the
// view's origin inside it.
uint16_t native_of(const uiView* view, int* x, int* y) {
    Place place = place_of(view);
    if (x) *x = place.origin_x;
    if (y) *y = place.origin_y;
    return place.hwnd;
}

void drop_paint_nodes(yvContext* context, uiView* view) {
    App* app = app_of(context);
    if (!app) return;
    // A null view drops every node. The link moves on only past a node that is kept, since after a
    // removal it already points at the next one.
    for (PaintNode** link = &app->paint_nodes; *link;) {
        PaintNode* node = *link;
        if (view && node->view != view) {
            link = &node->next;
            continue;
        }
        *link = node->next;
        if (node->region) win::DeleteObject(node->region);
        heap_delete(context, node);
    }
}

void forget_view_drawing(yvContext* context, uiView* view) {
    App* app = app_of(context);
    if (!app) return;
    // The lists, the paint nodes and the display surface hold plain pointers to the view, which
    // would dangle if it were freed without this.
    unlist_damaged(app, view);
    unlist_update(app, view);
    drop_paint_nodes(context, view);
    if (graphics::Graphics* g = app->graphics; g && g->current == &g->display && g->display.view == view)
        graphics::end_view_drawing(context);
    if (view->covered_region) win::DeleteObject(view->covered_region);
    view->covered_region = 0;
}

void invalidate_frame(yvContext* context, uiView* view) {
    App* app = app_of(context);
    if (!app || !view) return;
    Place place = place_of(view);
    if (!place.hwnd) return;
    win::RECT r = frame_rect(view, place);
    // FALSE keeps this call from asking the window layer to erase the background; expose_view can
    // do that, clipped to the damage.
    win::InvalidateRect(place.hwnd, &r, win::FALSE);
    list_damaged(app, view);
}

void move_canvas(yvContext* context, uiView* view, int16_t x, int16_t y) {
    App* app = app_of(context);
    if (!app || !view) return;
    // The old offset is recorded even when the canvas does not move, so the previous values then
    // equal the current ones.
    view->previous_canvas_x = view->canvas_x;
    view->previous_canvas_y = view->canvas_y;
    view->canvas_x = x;
    view->canvas_y = y;
    const int dx = view->canvas_x - view->previous_canvas_x, dy = view->canvas_y - view->previous_canvas_y;
    if (!dx && !dy) return;
    Place place = place_of(view);
    if (!place.hwnd || !is_shown(view)) return;
    // A windowless view shares its window with others, so its frame is repainted. A view with its
    // own window has its pixels scrolled, and only the uncovered strip becomes invalid.
    if (view->flags & view_flag::windowless) {
        win::RECT r = frame_rect(view, place);
        win::InvalidateRect(place.hwnd, &r, win::FALSE);
    } else {
        // Children move with the pixels.
        win::ScrollWindow(place.hwnd, dx, dy, nullptr, nullptr);
    }
    list_damaged(app, view);
    // The children now lie elsewhere in the window, so a region kept from their old positions no
    // longer fits.
    if (view->first_child) view->flags |= view_flag::covered_stale;
}

namespace {
/// Every view first lets go of the others and is marked, so that none reaches a view already gone.
void mark_below(yvContext* context, uiView* parent) {
    for (uiView* child = parent->first_child; child; child = child->next_sibling) {
        drop_links(context, child);
        child->flags |= view_flag::being_destroyed;
        mark_below(context, child);
    }
}

void destroy_below(yvContext* context, uiView* parent) {
    for (uiView* child = parent->first_child; child;) {
        // The next sibling is read first because delivering the destroy event may free the child.
        uiView* next = child->next_sibling;
        // Children go before their parent, so a view still has its parent while it handles its own
        // destroy event.
        destroy_below(context, child);
        uiEvent event{};
        event.op = uiOpViewDestroy;
        event.target = child;
        deliver_view_event(context, child, &event);
        child = next;
    }
}
}  // namespace

void destroy_views_of(yvContext* context, uiWindow* window) {
    if (!window || !window->top_view) return;
    // Marking runs over the whole tree before the first destroy event goes out. The top view
    // itself is neither marked nor destroyed here.
    mark_below(context, window->top_view);
    destroy_below(context, window->top_view);
}

bool paint_window(yvContext* context, uiWindow* window) {
    uiView* content = window ? window->kind_views[0] : nullptr;
    // A content view with a window of its own repaints there.
    if (!content || !window->native_window || content->native_window != window->native_window) return false;
    return paint_native_view(context, content, window->native_window);
}

bool erase_native_background(yvContext* context, uiView* view, win::HWND hwnd) {
    win::RECT box{};
    if (!hwnd || !win::GetUpdateRect(hwnd, &box, win::FALSE)) {
        // With nothing to update, the mark of an earlier erase is cleared, so that the next expose
        // does not skip its own erasing.
        view->flags &= ~view_flag::background_painted;
        return false;
    }
    // Uses the bounding box of the update area, so more may be filled than is strictly damaged.
    win::HRGN region = win::CreateRectRgn(box.left, box.top, box.right, box.bottom);
    if (!region) return false;
    Place place = place_of(view);
    // The offsets come from the view, but the filling goes to the window that was passed in.
    place.hwnd = hwnd;
    erase_background(context, view, place, region);
    win::DeleteObject(region);
    // The expose that follows leaves the background as it is now.
    view->flags |= view_flag::background_painted;
    return true;
}

bool paint_native_view(yvContext* context, uiView* content, win::HWND hwnd) {
    App* app = app_of(context);
    if (!app || !content || !(content->flags & view_flag::created) || !hwnd) return false;
    win::RECT box{};
    // True means the request needs no further handling, which includes a window with nothing to
    // update.
    if (!win::GetUpdateRect(hwnd, &box, win::FALSE)) return true;
    win::HRGN region = win::CreateRectRgn(0, 0, 0, 0);
    // The exact region must be copied before ValidateRect, which empties it. Without that
    // validation the window layer would go on asking for a paint.
    if (region) win::GetUpdateRgn(hwnd, region, win::FALSE);
    win::ValidateRect(hwnd, nullptr);
    auto* node = heap_new<PaintNode>(context);
    if (!node) {
        if (region) win::DeleteObject(region);
        return true;
    }
    node->view = content;
    node->region = region;
    uiEvent event{};
    event.op = uiOpExpose;
    event.target = content;
    // The event carries just the bounding box; the exact region travels in the paint node.
    uiViewRect area = view_rect_of(box, place_of(content));
    event.data.expose.x = area.x;
    event.data.expose.y = area.y;
    event.data.expose.width = area.width;
    event.data.expose.height = area.height;
    // Any of the three conditions asks for immediate delivery, but expose_always_queued overrides
    // them all.
    const bool at_once = (app->flags & (app_flag::repaints_batched | app_flag::expose_at_once)) || !app->active;
    if (at_once && !(app->flags & app_flag::expose_always_queued)) {
        // Placed in front, because take_paint_node takes the first match and an older node for the
        // same view may still be waiting for its queued event.
        node->next = app->paint_nodes;
        app->paint_nodes = node;
        deliver_view_event(context, content, &event);
        return true;
    }
    // Queued exposes go to the end, so nodes for one view are used up in the order their events
    // were posted.
    PaintNode** tail = &app->paint_nodes;
    while (*tail) tail = &(*tail)->next;
    *tail = node;
    if (post_event(context, queue_expose, event) != uiOk) drop_paint_nodes(context, content);
    return true;
}

int expose_view(yvContext* context, uiView* view, uiEvent* event) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    Place place = place_of(view);
    // The damage: the paint request's region for a view with its own native window, the parent's for a
    // windowless child, and the event's rectangle when there is neither.
    win::HRGN region = 0;
    if (!(view->flags & view_flag::windowless)) {
        // The region passes from the node to this function, which frees it on every path out.
        if (PaintNode* node = take_paint_node(app, view)) {
            region = node->region;
            heap_delete(context, node);
        }
    } else if (current_repaint) {
        // A copy, because the region is cut down and deleted below while the parent still needs
        // its own.
        region = win::CreateRectRgn(0, 0, 0, 0);
        win::CombineRgn(region, current_repaint, 0, win::RGN_COPY);
    }
    const uiViewRect asked{event->data.expose.x, event->data.expose.y, event->data.expose.width,
                           event->data.expose.height};
    win::RECT asked_native = native_rect(place, asked);
    if (!region) region = win::CreateRectRgnIndirect(&asked_native);
    if (!region) return uiSystemCallFailed;
    win::RECT frame = frame_rect(view, place);
    win::HRGN bounds = win::CreateRectRgnIndirect(&frame);
    // Damage outside the view's frame is dropped, so that a windowless view does not paint over
    // its neighbours.
    win::CombineRgn(region, region, bounds, win::RGN_AND);
    win::DeleteObject(bounds);
    // Cleared before any drawing, so a handler that invalidates the whole view again gets a new
    // repaint.
    view->flags &= ~view_flag::wholly_invalid;
    win::RECT box{};
    // The call that tests for an empty region also fills box, which the children's rectangles are
    // cut against below.
    if (!place.hwnd || !is_shown(view) || win::GetRgnBox(region, &box) == win::NULLREGION) {
        win::DeleteObject(region);
        return 0;
    }

    // A view that keeps off its children: windowless children paint their own part of the damage first.
    const bool off_children = keeps_off_children(view);
    for (uiView* child = off_children ? view->first_child : nullptr; child; child = child->next_sibling) {
        if (!is_shown(child) || !(child->flags & view_flag::windowless)) continue;
        Place child_place = place_of(child);
        win::RECT child_frame = frame_rect(child, child_place);
        if (!win::RectInRegion(region, &child_frame)) continue;
        // The overlap of damage and child: damage from 0 to 100 and a child from 60 to 140 give 60
        // to 100.
        win::RECT part{std::max(box.left, child_frame.left), std::max(box.top, child_frame.top),
                       std::min(box.right, child_frame.right), std::min(box.bottom, child_frame.bottom)};
        uiEvent child_event{};
        child_event.op = uiOpExpose;
        child_event.target = child;
        uiViewRect r = view_rect_of(part, child_place);
        child_event.data.expose.x = r.x;
        child_event.data.expose.y = r.y;
        child_event.data.expose.width = r.width;
        child_event.data.expose.height = r.height;
        win::HRGN saved = current_repaint;
        // Lets the child's own expose_view start from the exact region instead of the event's
        // rectangle. The old value is put back because exposes nest down the tree.
        current_repaint = region;
        deliver_view_event(context, child, &child_event);
        current_repaint = saved;
    }
    win::HRGN covered = off_children ? covered_region(view) : 0;
    // Without the covered region the view could draw over its children, so the expose ends here
    // with an error.
    if (off_children && !covered) {
        win::DeleteObject(region);
        return uiSystemCallFailed;
    }
    if (off_children) draw_3d_frames(context, view, place, region);

    win::HRGN own = win::CreateRectRgn(0, 0, 0, 0);
    // Holds the kind of region that resulted, not a coordinate. Without a covered region, own is
    // simply a copy of the damage.
    int left =
        covered ? win::CombineRgn(own, region, covered, win::RGN_DIFF) : win::CombineRgn(own, region, 0, win::RGN_COPY);
    int code = 0;
    // When the children cover all the damage nothing is left, and the view's handler is not
    // called.
    if (left != win::NULLREGION && left != win::ERROR) {
        // Erases only for views that ask for it, and not when erase_native_background has just
        // done it.
        if ((view->flags & view_flag::clear_damage) && !(view->flags & view_flag::background_painted))
            erase_background(context, view, place, own);
        view->flags &= ~view_flag::background_painted;
        win::RECT own_box{};
        win::GetRgnBox(own, &own_box);
        uiViewRect area = view_rect_of(own_box, place);
        graphics::ClipRect exposed{area.x, area.y, area.width, area.height};
        if (graphics::begin_view_drawing(context, view, &exposed, own) == uiOk) {
            Repaint saved = repainting;
            // _UIVWRD tests against the full damage in the view's frame, before the children's
            // part was taken out, while the drawing is begun with own.
            repainting = {view, region};
            // Restored rather than set to false, since this expose may be running inside another
            // one.
            bool was = app->in_expose;
            app->in_expose = true;
            code = deliver_step(context, view, event);
            app->in_expose = was;
            repainting = saved;
            // The handler may have shut the application down, so it is looked up again before its
            // graphics are touched.
            if (app_of(context) == app) end_drawing_of(context, view);
        }
    }
    // Repeated for the paths that skipped the drawing, so the mark lasts for one expose only.
    view->flags &= ~view_flag::background_painted;
    win::DeleteObject(own);
    win::DeleteObject(region);
    return code;
}

int draw_view(yvContext* context, uiView* view, uiEvent* event) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    // No clip is passed, so a draw event is not limited to damage. If drawing cannot begin, the
    // view still gets the event.
    if (graphics::begin_view_drawing(context, view, nullptr, 0) != uiOk) return deliver_step(context, view, event);
    int code = deliver_step(context, view, event);
    if (app_of(context) == app) end_drawing_of(context, view);
    return code;
}

void repaint_damaged(yvContext* context) {
    App* app = app_of(context);
    if (!app || !app->damaged_head) return;
    // Windows are gathered and the list emptied before any update, because UpdateWindow paints at
    // once and handlers may list or destroy views meanwhile. Each window is kept once, however
    // many of its views are damaged.
    std::vector<win::HWND> windows;
    while (uiView* view = app->damaged_head) {
        win::HWND hwnd = place_of(view).hwnd;
        if (hwnd && std::find(windows.begin(), windows.end(), hwnd) == windows.end()) windows.push_back(hwnd);
        unlist_damaged(app, view);
    }
    for (win::HWND hwnd : windows) win::UpdateWindow(hwnd);
}

bool idle_updates(yvContext* context) {
    App* app = app_of(context);
    if (!app) return false;
    if (app->flags & app_flag::realise_palettes) {
        // Cleared first, so a request made while the palettes are being realised is kept for the
        // next call.
        app->flags &= ~app_flag::realise_palettes;
        realise_window_palettes(context);
        if (app_of(context) != app) return false;
    }
    // Only this bit is remembered and put back; changes that handlers make to other flags during
    // the updates last.
    const uint32_t before = app->flags & app_flag::expose_at_once;
    app->flags |= app_flag::expose_at_once;
    for (uiWindow* window = app->first_window; window; window = window->next)
        if (window->native_window && window->native_window != win::GetDesktopWindow())
            win::UpdateWindow(window->native_window);
    if (App* still = app_of(context); still == app)
        app->flags = (app->flags & ~app_flag::expose_at_once) | before;
    else
        return false;
    for (uiView* view = app->update_head; view; view = view->update_next) {
        // Views in windows that are not shown stay listed and get their draw event once the window
        // appears.
        if (!view->window || !(view->window->flags & window_flag::shown)) continue;
        // Unlisted before delivery, so a handler that calls _UIVWUP is listed again for a later
        // call.
        unlist_update(app, view);
        uiEvent event{};
        event.op = uiOpDraw;
        event.target = view;
        deliver_view_event(context, view, &event);
        // One draw event per call: the handler may have changed the list, so the walk does not go
        // on. True tells the caller that something was delivered.
        return true;
    }
    return false;
}

}  // namespace viewkit

using namespace viewkit;

// ---- rectangles

VIEWKIT_API int16_t _UIRTX(uiViewRect* out, const uiViewRect* a, const uiViewRect* b) {
    if (!out || !a || !b) return 0;
    // An unbounded rectangle leaves the other one as it is, and the result is 1 rather than a
    // height.
    if (unbounded(*a)) return *out = *b, 1;
    if (unbounded(*b)) return *out = *a, 1;
    // {0,0,10,10} and {6,4,10,10} give {6,4,4,6} and return 6, the height. Both inputs are read
    // before out is written, so out may be one of them.
    const int x = std::max(a->x, b->x), y = std::max(a->y, b->y);
    const int right = std::min(a->x + a->width, b->x + b->width);
    const int bottom = std::min(a->y + a->height, b->y + b->height);
    out->x = static_cast<int16_t>(x);
    out->y = static_cast<int16_t>(y);
    // Rectangles that merely touch have no overlap: the size becomes 0 by 0, though x and y are
    // still set.
    if (right - x <= 0 || bottom - y <= 0) {
        out->width = out->height = 0;
        return 0;
    }
    out->width = static_cast<int16_t>(right - x);
    out->height = static_cast<int16_t>(bottom - y);
    return out->height;
}

VIEWKIT_API int16_t _UIRTUN(uiViewRect* out, const uiViewRect* a, const uiViewRect* b) {
    if (!out || !a || !b) return 0;
    if (unbounded(*a) || unbounded(*b)) {
        *out = {0, 0, -1, -1};
        return -1;
    }
    // The smallest rectangle around both, gap included: {0,0,10,10} and {20,5,10,10} give
    // {0,0,30,15} and return 15.
    const int x = std::min(a->x, b->x), y = std::min(a->y, b->y);
    const int right = std::max(a->x + a->width, b->x + b->width);
    const int bottom = std::max(a->y + a->height, b->y + b->height);
    *out = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(right - x),
            static_cast<int16_t>(bottom - y)};
    return out->height;
}

VIEWKIT_API int _UIRTWH(const uiViewRect* r, uint32_t point) {
    if (!r || unbounded(*r)) return 0;
    // x is in the low half and y in the high half; the casts bring back the sign, so 0xFFFF reads
    // as -1.
    const int x = static_cast<int16_t>(point & 0xFFFF), y = static_cast<int16_t>(point >> 16);
    int where = 0;
    if (x < r->x) where |= uiRtLeft;
    // Right and bottom edges lie outside: with x 10 and width 5, 14 is inside and 15 is to the
    // right. Two bits can be set at a corner, and 0 means inside.
    if (x >= r->x + r->width) where |= uiRtRight;
    if (y < r->y) where |= uiRtAbove;
    if (y >= r->y + r->height) where |= uiRtBelow;
    return where;
}

// ---- drawing

VIEWKIT_API uiStatus _UIVWDB(yvContext* context, uiView* view) {
    if (!app_of(context) || !view) return uiMissing;
    // A view drawn in its parent's window is drawn only through its expose and draw events.
    if ((view->flags & view_flag::windowless) || !place_of(view).hwnd) return uiFailed;
    return graphics::begin_view_drawing(context, view, nullptr, 0);
}

VIEWKIT_API uiStatus _UIVWDE(yvContext* context) {
    if (!app_of(context)) return uiMissing;
    return graphics::end_view_drawing(context);
}

VIEWKIT_API int _UIVWRD(yvContext* context, uiView* view, const uiViewRect* rectangle) {
    // Answers only while this view's own expose is being delivered; at other times the result is
    // 0.
    if (!app_of(context) || !view || !rectangle || repainting.view != view || !repainting.region) return 0;
    graphics::Graphics* g = app_of(context)->graphics;
    // A handler that has moved on to another surface also gets 0, since the damage does not
    // describe that surface.
    if (!g || g->current != &g->display || g->display.view != view) return 0;
    win::RECT r = native_rect(place_of(view), *rectangle);
    return win::RectInRegion(repainting.region, &r) ? 1 : 0;
}

VIEWKIT_API void _UIVWAD(yvContext* context, uiView* view, const uiViewRect* rectangle) {
    App* app = app_of(context);
    if (!app || !view) return;
    Place place = place_of(view);
    if (!place.hwnd) return;
    if (rectangle) {
        win::RECT r = native_rect(place, *rectangle);
        win::InvalidateRect(place.hwnd, &r, win::FALSE);
    } else if (!(view->flags & view_flag::wholly_invalid)) {
        win::RECT r = frame_rect(view, place);
        win::InvalidateRect(place.hwnd, &r, win::FALSE);
        view->flags |= view_flag::wholly_invalid;
    }
    list_damaged(app, view);
}

VIEWKIT_API void _UIVWUP(yvContext* context, uiView* view) {
    App* app = app_of(context);
    // A view past its destroy event must not be listed again, or the list would keep a pointer to
    // a view about to go.
    if (!app || !view || (view->flags & view_flag::destroy_delivered)) return;
    list_update(app, view);
    // Only lists the view; the draw event comes later from idle_updates, so the loop is woken to
    // get there.
    wake_loop(context);
}

VIEWKIT_API void _UIVWSH(yvContext* context, uiView* view, const uiViewRect* rectangle, int16_t dx, int16_t dy) {
    App* app = app_of(context);
    if (!app || !view) return;
    Place place = place_of(view);
    if (!place.hwnd) return;
    app->updating = true;
    // Pending damage is painted first, because ScrollDC moves pixels but not the update region:
    // stale pixels would land where nothing marks them for repair.
    win::UpdateWindow(place.hwnd);
    app->updating = false;
    win::RECT area = rectangle ? native_rect(place, *rectangle) : frame_rect(view, place);
    win::HDC dc = win::GetDC(place.hwnd);
    win::RECT uncovered{};
    if (dc) {
        // The area serves as both scroll and clip rectangle, so pixels outside it stay untouched.
        win::ScrollDC(dc, dx, dy, &area, &area, 0, &uncovered);
        win::ReleaseDC(place.hwnd, dc);
    }
    // What the move uncovered: the scrolled area less its moved copy.
    win::HRGN exposed = win::CreateRectRgnIndirect(&area);
    // Scrolling an area from 0 to 100 by dy -10 puts the copy at -10 to 90, which leaves the strip
    // from 90 to 100 to be exposed.
    win::RECT moved{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy};
    win::HRGN kept = win::CreateRectRgnIndirect(&moved);
    win::CombineRgn(exposed, exposed, kept, win::RGN_DIFF);
    win::InvalidateRgn(place.hwnd, exposed, win::TRUE);
    win::DeleteObject(kept);
    win::DeleteObject(exposed);
    list_damaged(app, view);
    if (view->view_class && (view->view_class->flags & uiClassClipsChildren) && view->first_child)
        view->flags |= view_flag::covered_stale;
}

VIEWKIT_API uiStatus _UIVWGR(yvContext* context, uiView* view, uiViewGeometry* geometry) {
    if (!app_of(context) || !view || !geometry) return uiMissing;
    // The border lies on both sides, so a border of 2 takes 4 from each dimension.
    const int16_t border =
        (view->flags & view_flag::bordered) ? static_cast<int16_t>(2 * view->border_width) : int16_t{0};
    uiViewGeometry proposal{};
    // The class sees sizes without the border: 100 with a border of 2 is proposed as 96. Zero
    // stays zero instead of turning negative.
    proposal.width = geometry->width ? static_cast<int16_t>(geometry->width - border) : int16_t{0};
    proposal.height = geometry->height ? static_cast<int16_t>(geometry->height - border) : int16_t{0};
    uiEvent event{};
    event.op = uiOpGeometryRequest;
    event.target = view;
    event.data.request.record = &proposal;
    int code = deliver_view_event(context, view, &event);
    // The answers get the border back, so 96 returns to the caller as 100.
    for (int i = 0; i < 4; ++i) geometry->answer[i] = static_cast<int16_t>(proposal.answer[i] + border);
    return code;
}

VIEWKIT_API yvContext* _UIVWGCN(uiView* view) {
    if (!view) return nullptr;
    // The window's context comes first; the view's own is used only while it belongs to no window.
    return view->window ? view->window->context : view->context;
}

VIEWKIT_API uiStatus _UIVWTD(yvContext* context, uiView* view, const uiViewPoint* point, uiViewPoint* out_point) {
    if (!app_of(context) || !view || !point) return uiMissing;
    Place place = place_of(view);
    if (!place.hwnd) return uiFailed;
    // View coordinates go through the native window to the screen; _UIVWFD runs the same steps
    // backwards.
    win::POINT p{place.origin_x + point->x, place.origin_y + point->y};
    win::ClientToScreen(place.hwnd, &p);
    if (out_point) *out_point = {static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
    return uiOk;
}

VIEWKIT_API uiStatus _UIVWFD(yvContext* context, uiView* view, const uiViewPoint* point, uiViewPoint* out_point) {
    if (!app_of(context) || !view || !point) return uiMissing;
    Place place = place_of(view);
    if (!place.hwnd) return uiFailed;
    win::POINT p{point->x, point->y};
    win::ScreenToClient(place.hwnd, &p);
    // The origin is subtracted last, once the point is in client coordinates. A null out_point
    // leaves just the check that the view has a window.
    if (out_point)
        *out_point = {static_cast<int16_t>(p.x - place.origin_x), static_cast<int16_t>(p.y - place.origin_y)};
    return uiOk;
}

VIEWKIT_API uiStatus _UIVWSC(yvContext* context, const uiEvent* event) {
    if (!event) return uiMissing;
    return post_event(context, queue_first, *event);
}

VIEWKIT_API uiStatus _UIVWSF(yvContext* context, const uiEvent* event) {
    if (!event || !event->target) return uiMissing;
    const auto* view = static_cast<const uiView*>(event->target);
    uint16_t horizontal = 0;
    // The event's data begins with a 16-bit direction, nonzero for horizontal; memcpy reads it
    // without depending on alignment.
    std::memcpy(&horizontal, event->data.bytes, sizeof horizontal);
    const uint16_t needed = horizontal ? uiClassScrollsHorizontally : uiClassScrollsVertically;
    // The event is refused before queueing when the view's class lacks the flag for that
    // direction, or when the view has no class.
    if (!view->view_class || !(view->view_class->flags & needed)) return uiNotScrollable;
    return post_event(context, queue_first, *event);
}

VIEWKIT_API int _UICSISS(yvContext*, uint16_t a, uint16_t b) {
    // The test is one-sided: a of 1 matches any b, so (1, 5) gives 1 but (5, 1) gives 0.
    return a == b || a == 1 ? 1 : 0;
}
