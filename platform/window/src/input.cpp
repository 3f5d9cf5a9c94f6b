// Activation, focus, capture, the caret and cursors.
#include <Qt>

#include <cstring>

#include "qt/host.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {

// Keeps track of which window is active, has the focus, holds the mouse capture or owns the caret,
// and which cursor shape is set, all in the shared state(). SetFocus activates the top-level
// window first when needed, and activate passes the change to the host unless it came from there.
// The caret is never drawn here: its functions change the caret record and mark its rectangle
// dirty, and caret_overlay tells the host what to invert. Messages sent on the way can destroy
// windows or move the focus, so handles are looked up again after them.
constexpr UINT caret_timer_id = 1;
constexpr UINT caret_blink_ms = 530;
constexpr DWORD caret_blink_for_ms = 10000;  // then the caret stays on, so that an idle program does no work

// Sends the old window its deactivation messages, then records the new one and sends it the
// matching ones. by_mouse only changes the WM_ACTIVATE code; from_host keeps the request from
// being sent back to the host.
void activate(HWND top, bool by_mouse, bool from_host) {
    auto& s = state();
    Window* w = window(top);
    if (!w || s.active == top) return;
    HWND old = s.active;
    if (old && window(old)) {
        if (!send(old, WM_NCACTIVATE, FALSE, 0)) return;  // the active window refused to let go
        // Remembers the focused window inside the old top-level window before the focus moves on.
        if (HWND f = s.focus; f && top_level_of(f) == old) window_or_throw(old).last_focus = f;
        send(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(top, 0));
    } else {
        // With no live active window before, the program as a whole is becoming active.
        send(top, WM_ACTIVATEAPP, TRUE, 0);
    }
    // The handlers above may have destroyed the window, so w is no longer to be relied on.
    if (!window(top)) return;
    s.active = top;
    // Moves the window to the front of the list, which is the top of the stacking order.
    std::erase(s.top_levels, top);
    s.top_levels.insert(s.top_levels.begin(), top);
    send(top, WM_NCACTIVATE, TRUE, 0);
    send(top, WM_ACTIVATE, by_mouse ? WA_CLICKACTIVE : WA_ACTIVE,
         MAKELPARAM(old, window(top) && window(top)->minimized));
    // The window in front may realise a palette of its own.
    if (window(top) && s.active == top) send(top, WM_QUERYNEWPALETTE, 0, 0);
    if (!from_host && window(top) && window(top)->has_native) {
        s.asked_active = top;
        host::activate_native(top);
    }
}

// Takes activation and focus away from the whole program. If the active window answers
// WM_NCACTIVATE with 0, nothing changes.
void deactivate_all() {
    auto& s = state();
    HWND old = s.active;
    if (!old || !window(old)) return;
    if (!send(old, WM_NCACTIVATE, FALSE, 0)) return;
    if (HWND f = s.focus; f && top_level_of(f) == old) window_or_throw(old).last_focus = f;
    send(old, WM_ACTIVATE, WA_INACTIVE, 0);
    if (s.focus) {
        HWND f = s.focus;
        // Cleared before the message, so that a handler that calls GetFocus already sees no focus.
        s.focus = 0;
        send(f, WM_KILLFOCUS, 0, 0);
    }
    s.active = 0;
    send(old, WM_ACTIVATEAPP, FALSE, 0);
}

// A caret of no width or height still gets one pixel, so there is something to repaint.
static QRect caret_rect_in_top() {
    auto& s = state();
    POINT o = offset_in_top(s.caret.owner, true);
    return QRect(o.x + s.caret.pos.x, o.y + s.caret.pos.y, std::max(1, s.caret.width), std::max(1, s.caret.height));
}

// Uses the present position and size, so call it before changing or clearing them to remove the
// old caret from the screen.
static void caret_repaint() {
    auto& s = state();
    if (!s.caret.owner || !window(s.caret.owner)) return;
    HWND top = top_level_of(s.caret.owner);
    mark_dirty(top, QRegion(caret_rect_in_top()));
}

// A running timer is left alone, so typing does not push the next blink further away.
static void ensure_blink_timer() {
    auto& s = state();
    for (const Timer& t : s.timers)
        if (t.system && t.id == caret_timer_id) return;
    s.timers.push_back(Timer{0, caret_timer_id, caret_blink_ms, now() + caret_blink_ms, nullptr, true});
}

static void stop_blink_timer() {
    std::erase_if(state().timers, [](const Timer& t) { return t.system && t.id == caret_timer_id; });
}

// Run for each tick of the blink timer. It stops the timer when there is no caret, when the caret
// is hidden, or when input has been quiet for too long.
void caret_blink() {
    auto& s = state();
    if (!s.caret.owner || s.caret.hide_count > 0) {
        stop_blink_timer();
        return;
    }
    if (now() - s.caret.last_input > caret_blink_for_ms) {
        // The caret must be left visible when blinking ends, and it may be in its off phase now.
        if (!s.caret.on) {
            s.caret.on = true;
            caret_repaint();
        }
        stop_blink_timer();
        return;
    }
    s.caret.on = !s.caret.on;
    caret_repaint();
}

// Shows the caret at once and restarts blinking if it had stopped, so the caret does not vanish
// while the user types.
void note_input() {
    auto& s = state();
    s.caret.last_input = now();
    if (s.caret.owner && s.caret.hide_count == 0) {
        if (!s.caret.on) {
            s.caret.on = true;
            caret_repaint();
        }
        ensure_blink_timer();
    }
}

// The caret is drawn over the backing image when it is shown, never into it, so drawing never has to
// work around it; painting only needs the caret to be repainted over the new pixels.
void caret_hide_for_paint(HWND) {}
void caret_show_after_paint(HWND hwnd) {
    auto& s = state();
    if (s.caret.owner == hwnd) caret_repaint();
}

// The caret rectangle of a top-level window, for the host to invert over the backing image.
bool caret_overlay(HWND top, QRect* rect, QRegion* clip) {
    // Returns false, with the outputs untouched, unless the caret is in its on phase, not hidden,
    // and inside this top-level window.
    auto& s = state();
    if (!s.caret.owner || !window(s.caret.owner) || !s.caret.on || s.caret.hide_count > 0) return false;
    if (top_level_of(s.caret.owner) != top) return false;
    *rect = caret_rect_in_top();
    *clip = visible_region(s.caret.owner, true, true);
    return true;
}

struct CursorShape {
    WORD id;
    Qt::CursorShape shape;
};
// A built-in cursor handle is the position here plus one: IDC_ARROW is 1 and IDC_WAIT is 3.
// Reordering the entries changes the handles.
constexpr CursorShape cursor_shapes[] = {
    {IDC_ARROW, Qt::ArrowCursor},    {IDC_IBEAM, Qt::IBeamCursor},        {IDC_WAIT, Qt::WaitCursor},
    {IDC_CROSS, Qt::CrossCursor},    {IDC_UPARROW, Qt::UpArrowCursor},    {IDC_SIZE, Qt::SizeAllCursor},
    {IDC_ICON, Qt::ArrowCursor},     {IDC_SIZENWSE, Qt::SizeFDiagCursor}, {IDC_SIZENESW, Qt::SizeBDiagCursor},
    {IDC_SIZEWE, Qt::SizeHorCursor}, {IDC_SIZENS, Qt::SizeVerCursor},     {IDC_SIZEALL, Qt::SizeAllCursor},
    {IDC_NO, Qt::ForbiddenCursor},   {IDC_HAND, Qt::PointingHandCursor},  {IDC_HELP, Qt::WhatsThisCursor},
};

void set_cursor_shape(HCURSOR cursor) {
    auto& s = state();
    // The handle is recorded even when the host is not told, as for 0 or an unknown handle.
    s.cursor_shape = cursor;
    const MadeCursor* made = made_cursor(cursor);
    if (cursor == 0 || (cursor > std::size(cursor_shapes) && !made)) return;
    // The window with the capture decides, because it gets the mouse wherever the pointer is.
    HWND under = s.capture ? s.capture : s.last_mouse_window;
    HWND top = top_level_of(under);
    if (!top) return;
    // A negative show count hides the pointer without losing the shape, which comes back when the
    // count does.
    if (s.cursor_show_count < 0)
        host::set_cursor(top, Qt::BlankCursor);
    else if (made)
        host::set_cursor_image(top, made->image, made->hot_x, made->hot_y);
    else
        host::set_cursor(top, cursor_shapes[cursor - 1].shape);
}

}  // namespace detail

using namespace detail;

// Returns the window that had the focus, or 0 when the request is refused. A window that is
// disabled, or has a disabled ancestor, cannot take it.
HWND SetFocus(HWND hwnd) {
    auto& s = state();
    HWND old = s.focus;
    if (hwnd == 0) {
        if (old) {
            s.focus = 0;
            send(old, WM_KILLFOCUS, 0, 0);
        }
        return old;
    }
    Window* w = window(hwnd);
    if (!w || !IsWindowEnabled(hwnd)) return 0;
    for (Window* a = window(w->parent); a; a = window(a->parent))
        if (a->style & WS_DISABLED) return 0;
    HWND top = top_level_of(hwnd);
    if (top != s.active) {
        Window* tw = window(top);
        if (tw && activatable(*tw)) activate(top, false);
        // Activation sends messages whose handlers may have moved the focus, so the old value is
        // read again.
        old = s.focus;
    }
    if (!window(hwnd) || s.focus == hwnd) return old;
    s.focus = hwnd;
    if (old && window(old)) send(old, WM_KILLFOCUS, hwnd, 0);
    // The handler of WM_KILLFOCUS may have moved the focus or destroyed the window; then this
    // message would be false.
    if (s.focus == hwnd && window(hwnd)) send(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() {
    return state().focus;
}

// A child handle works too, since its top-level window is the one activated.
HWND SetActiveWindow(HWND hwnd) {
    HWND old = state().active;
    if (Window* w = window(top_level_of(hwnd)); w && !(w->style & WS_DISABLED)) activate(w->handle, false);
    return old;
}

HWND GetActiveWindow() {
    return state().active;
}

BOOL SetForegroundWindow(HWND hwnd) {
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND SetCapture(HWND hwnd) {
    auto& s = state();
    HWND old = s.capture;
    // An unknown handle, 0 included, ends the capture.
    s.capture = window(hwnd) ? hwnd : 0;
    return old;
}

BOOL ReleaseCapture() {
    state().capture = 0;
    return TRUE;
}

HWND GetCapture() {
    return state().capture;
}

// Replaces any caret there is. Sizes that are not positive fall back to 1 wide and 16 high.
BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    if (!window(hwnd)) return FALSE;
    DestroyCaret();
    auto& s = state();
    s.caret.owner = hwnd;
    s.caret.width = width > 0 ? width : 1;
    s.caret.height = height > 0 ? height : 16;
    // A new caret starts hidden, so it takes one ShowCaret to make it appear.
    s.caret.hide_count = 1;
    s.caret.on = false;
    s.caret.pos = POINT{0, 0};
    return TRUE;
}

BOOL DestroyCaret() {
    auto& s = state();
    if (!s.caret.owner) return FALSE;
    // Repainted before the record is cleared, because the repaint needs the owner and position.
    if (s.caret.on) caret_repaint();
    s.caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    auto& s = state();
    if (!s.caret.owner || (hwnd && hwnd != s.caret.owner)) return FALSE;
    // Hides are counted: after two calls of HideCaret, only the second ShowCaret brings the caret
    // back. Showing a visible caret changes nothing.
    if (s.caret.hide_count > 0 && --s.caret.hide_count == 0) {
        s.caret.on = true;
        s.caret.last_input = now();
        caret_repaint();
        ensure_blink_timer();
    }
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    auto& s = state();
    if (!s.caret.owner || (hwnd && hwnd != s.caret.owner)) return FALSE;
    if (s.caret.hide_count++ == 0 && s.caret.on) {
        s.caret.on = false;
        caret_repaint();
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    auto& s = state();
    if (!s.caret.owner) return FALSE;
    if (s.caret.pos.x == x && s.caret.pos.y == y) return TRUE;
    // Marks the old place before the position changes; the call below marks the new one.
    caret_repaint();
    s.caret.pos = POINT{x, y};
    if (s.caret.hide_count == 0) {
        s.caret.on = true;
        caret_repaint();
    }
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    if (!point) return FALSE;
    *point = state().caret.pos;
    return TRUE;
}

UINT GetCaretBlinkTime() {
    return caret_blink_ms;
}
BOOL SetCaretBlinkTime(UINT) {
    return TRUE;
}

// Takes either a numeric IDC_ value or the name of a registered cursor resource.
HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
    if (!name) return 0;
    if (!IS_INTRESOURCE(name)) {
        // A cursor by name is one that a program made and registered with AddCursorResource.
        const Resource* r = find_resource(instance, "cursor", name);
        if (!r || r->data.size() < sizeof(HCURSOR)) return 0;
        HCURSOR cursor;
        // The resource data holds the handle itself as raw bytes; copying avoids any demand on
        // their alignment.
        std::memcpy(&cursor, r->data.data(), sizeof cursor);
        return cursor;
    }
    WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    for (std::size_t i = 0; i < std::size(cursor_shapes); ++i)
        if (cursor_shapes[i].id == id) return static_cast<HCURSOR>(i + 1);
    // An unknown number gets the arrow, the first entry in the table.
    return 1;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = state().cursor_shape;
    set_cursor_shape(cursor);
    return old;
}

HCURSOR GetCursor() {
    return state().cursor_shape;
}

// Calls add up: after two hides it takes two shows to get back to the same count. The shape is
// applied again so that a change of sign takes effect at once.
int ShowCursor(BOOL show) {
    auto& s = state();
    s.cursor_show_count += show ? 1 : -1;
    set_cursor_shape(s.cursor_shape);
    return s.cursor_show_count;
}

BOOL ClipCursor(const RECT*) {
    return TRUE;
}

}  // namespace win
