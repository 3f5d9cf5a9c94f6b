// Update regions, WM_PAINT, the non-client frame, scrolling window contents and showing the backing.
#include <cstring>

#include "qt/host.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {

// Gives the client area in the window's own client coordinates, so it starts at (0, 0) wherever
// the window lies. An update region is cut to this size before it is stored.
static QRegion client_area(const Window& w) {
    return QRegion(0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top);
}

// `region` is in client coordinates of `hwnd`. With `children` set it also goes down through the
// visible children it touches, and their frames are marked as well as their client areas.
void invalidate(HWND hwnd, const QRegion& region, bool erase, bool children) {
    Window* w = window(hwnd);
    if (!w) return;
    QRegion r = region & client_area(*w);
    if (!r.isEmpty()) {
        w->update |= r;
        if (erase) w->erase_pending = true;
    }
    if (!children) return;
    for (HWND c : w->children) {
        Window* cw = window(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        // This moves the region into the child's window coordinates, and the call below takes off
        // the client offset too. With rect.left 10 and client.left 2, the parent's x 15 becomes 5
        // in the child's window and 3 in its client area.
        QRegion in_child = region.translated(-cw->rect.left, -cw->rect.top);
        QRegion whole(0, 0, cw->rect.right - cw->rect.left, cw->rect.bottom - cw->rect.top);
        if ((in_child & whole).isEmpty()) continue;
        invalidate_frame(c);
        invalidate(c, in_child.translated(-cw->client.left, -cw->client.top), erase, true);
    }
}

// A window whose client area fills its whole rectangle has no frame to draw, so it is not marked.
void invalidate_frame(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w) return;
    RECT full{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    if (w->client.left != full.left || w->client.top != full.top || w->client.right != full.right ||
        w->client.bottom != full.bottom)
        w->frame_dirty = true;
}

void mark_dirty(HWND top, const QRegion& region) {
    if (Window* w = window(top)) w->dirty |= region;
}

void flush_all() {
    for (HWND t : state().top_levels) {
        Window* w = window(t);
        if (!w || w->dirty.isEmpty()) continue;
        host::show_region(t, w->dirty);
        w->dirty = QRegion();
    }
}

void paint_frame(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w) return;
    // Cleared before the message goes out, so that a frame marked dirty again by the handler stays
    // marked.
    w->frame_dirty = false;
    send(hwnd, WM_NCPAINT, 1, 0);
}

// Searches depth first, a parent before its children, and a window that is hidden or has redrawing
// off hides its whole subtree from the search. Without `msg` it merely looks: no frame is painted
// and nothing is written.
static bool find_paint(HWND hwnd, HWND filter, MSG* msg) {
    Window* w = window(hwnd);
    if (!w || !(w->style & WS_VISIBLE) || !w->redraw || outside_ancestors(*w)) return false;
    if (w->frame_dirty && msg) paint_frame(hwnd);
    // Painting the frame runs the window's own handler, which may have destroyed the window, so
    // the handle is looked up afresh.
    if (!(w = window(hwnd))) return false;
    bool wanted = !filter || filter == hwnd || IsChild(filter, hwnd);
    if (wanted && (!w->update.isEmpty() || w->internal_paint)) {
        // The update region stays as it is here. The same window is found again until BeginPaint
        // or a validation empties the region.
        if (msg) *msg = MSG{hwnd, WM_PAINT, 0, 0, now(), state().cursor};
        return true;
    }
    // Searched through a copy, since frame handlers run inside the recursion and may change the
    // list of children.
    std::vector<HWND> children = w->children;
    for (HWND c : children)
        if (find_paint(c, filter, msg)) return true;
    return false;
}

bool paint_pending(HWND filter, MSG* msg) {
    std::vector<HWND> tops = state().top_levels;
    for (HWND t : tops)
        if (find_paint(t, filter, msg)) return true;
    return false;
}

}  // namespace detail

using namespace detail;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    QRegion r =
        rect ? QRegion(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) : client_area(*w);
    invalidate(hwnd, r, erase, false);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    GdiObject* o = gdi_of_type(region, OBJ_REGION);
    invalidate(hwnd, o ? o->region.region : client_area(*w), erase, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    if (rect)
        w->update -= QRegion(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    else
        w->update = QRegion();
    // The background is still owed while a part of the update region remains.
    if (w->update.isEmpty()) w->erase_pending = false;
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    if (GdiObject* o = gdi_of_type(region, OBJ_REGION))
        w->update -= o->region.region;
    else
        w->update = QRegion();
    return TRUE;
}

BOOL GdiFlush() {
    flush_all();
    host::flush_painting();
    return TRUE;
}

// Sends WM_PAINT straight to the window, then does the same for its children, without going
// through the message queue.
BOOL UpdateWindow(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return FALSE;
    if (outside_ancestors(*w)) return TRUE;
    if (w->frame_dirty) paint_frame(hwnd);
    if (!(w = window(hwnd))) return FALSE;
    if (!w->update.isEmpty() || w->internal_paint) {
        send(hwnd, WM_PAINT, 0, 0);
        // Whatever the handler did, the window counts as painted now. One that does not call
        // BeginPaint would otherwise be sent WM_PAINT again and again.
        if ((w = window(hwnd))) {
            w->update = QRegion();
            w->internal_paint = false;
        }
    }
    if (!(w = window(hwnd))) return TRUE;
    std::vector<HWND> children = w->children;
    for (HWND c : children) UpdateWindow(c);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    // The whole client area is the default. A valid region takes precedence over `rect`.
    QRegion r = client_area(*w);
    if (GdiObject* o = gdi_of_type(region, OBJ_REGION))
        r = o->region.region;
    else if (rect)
        r = QRegion(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    if (flags & RDW_INVALIDATE) invalidate(hwnd, r, flags & RDW_ERASE, flags & RDW_ALLCHILDREN);
    if (flags & RDW_FRAME) invalidate_frame(hwnd);
    if (flags & RDW_INTERNALPAINT) w->internal_paint = true;
    if (flags & RDW_VALIDATE) {
        w->update -= r;
        if (flags & RDW_ALLCHILDREN)
            for (HWND c : w->children) RedrawWindow(c, nullptr, 0, RDW_VALIDATE | RDW_ALLCHILDREN);
    }
    // Done last, so that the painting sees the result of the invalidating and validating above.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hwnd);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    QRect b = w->update.boundingRect();
    // QRect's right() and bottom() are the last pixels inside, while a RECT ends one past them: x
    // 10 with width 5 has right() 14 and gives 15.
    if (rect) *rect = w->update.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    if (erase && w->erase_pending && !w->update.isEmpty()) {
        HDC dc = GetDC(hwnd);
        if (send(hwnd, WM_ERASEBKGND, dc, 0)) w->erase_pending = false;
        ReleaseDC(hwnd, dc);
    }
    return w->update.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL) {
    Window* w = window(hwnd);
    GdiObject* o = gdi_of_type(region, OBJ_REGION);
    if (!w || !o) return ERROR;
    o->region.region = w->update;
    if (w->update.isEmpty()) return NULLREGION;
    return w->update.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = window(hwnd);
    if (!w || !paint) return 0;
    // The pending state is taken and cleared before a message is sent. What the frame or erase
    // handler invalidates then stays for a later WM_PAINT instead of being lost.
    QRegion update = w->update & client_area(*w);
    bool erase = w->erase_pending;
    w->update = QRegion();
    w->erase_pending = false;
    w->internal_paint = false;
    if (w->frame_dirty) paint_frame(hwnd);
    if (!(w = window(hwnd))) return 0;
    HDC hdc = GetDC(hwnd);
    Dc* d = dc(hdc);
    if (!d) return 0;
    d->paint = true;
    POINT o = offset_in_top(hwnd, true);
    // The update region is in client coordinates and the DC's visible region in those of the
    // top-level window's surface, hence the shift.
    d->visible &= update.translated(o.x, o.y);
    QRect b = update.boundingRect();
    *paint = PAINTSTRUCT{};
    paint->hdc = hdc;
    paint->rcPaint = update.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    paint->fErase = TRUE;
    // A nonzero answer means that the handler has erased the background, so the caller is told
    // that nothing is left to erase.
    if (erase) paint->fErase = send(hwnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    caret_show_after_paint(hwnd);
    return TRUE;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    QRegion area = client_area(*w);
    if (scroll) area &= QRegion(scroll->left, scroll->top, scroll->right - scroll->left, scroll->bottom - scroll->top);
    if (clip) area &= QRegion(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
    HWND top = top_level_of(hwnd);
    Window& tw = window_or_throw(top);
    POINT o = offset_in_top(hwnd, true);
    // The children move along when the whole client area scrolls, not when a rectangle is given.
    bool move_children = !scroll && !w->children.empty();
    QRegion visible = visible_region(hwnd, true, !move_children) & area.translated(o.x, o.y);
    QRegion source = visible;
    // Pixels that come from a visible place and also land on one. The rest cannot be had by
    // copying and is painted again.
    QRegion target = source.translated(dx, dy) & visible;
    if (!target.isEmpty() && !tw.backing.isNull()) {
        QRect bounds = source.boundingRect();
        // Source and target usually overlap, so the rows are read from a copy. Otherwise a scroll
        // downwards would read rows it had already overwritten.
        QImage copy = tw.backing.copy(bounds);
        for (const QRect& r : target) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                // The row in the copy that lands on y. With bounds.top() 100 and dy -20, row 100
                // is filled from row 20 of the copy.
                int sy = y - dy - bounds.top();
                int sx = r.left() - dx - bounds.left();
                if (sy < 0 || sy >= copy.height() || sx < 0) continue;
                std::memcpy(tw.backing.scanLine(y) + r.left() * 4, copy.constScanLine(sy) + sx * 4,
                            static_cast<size_t>(r.width()) * 4);
            }
        }
        mark_dirty(top, target);
    }
    // What moved in from outside, and what was to be painted anyway, is painted again.
    QRegion fresh = (area.translated(o.x, o.y) - target).translated(-o.x, -o.y) & area;
    // Areas still waiting to be painted travel with the pixels: rows 50 to 59 wait at rows 30 to
    // 39 after a scroll by -20.
    QRegion pending = (w->update & area).translated(dx, dy) & area;
    w->update = (w->update - area) | pending;
    invalidate(hwnd, fresh, true, false);
    if (move_children) {
        // Uses a copy and looks up each handle again, so that changes to the children during the
        // moves do not upset the loop.
        std::vector<HWND> children = w->children;
        for (HWND c : children) {
            Window* cw = window(c);
            if (!cw) continue;
            SetWindowPos(c, 0, cw->rect.left + dx, cw->rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return TRUE;
}

BOOL LockWindowUpdate(HWND) {
    return TRUE;
}

}  // namespace win
