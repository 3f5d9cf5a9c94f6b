// The default window procedure: text, painting and erasing, the non-client frame (borders, captions of
// child windows, the menu bar and scroll bars), hit testing, cursors, system commands and colours.
#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cstring>

#include "qt/host.h"
#include "qt/render.h"
#include "qt/style.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {

namespace {

// The scroll bar press in progress, one at a time for the whole program. scrollbar_nc_mouse fills
// it at the press and resets it at the end, and look_of reads it so that a repaint in between
// shows the pressed part. The defaults mean that nothing is pressed.
struct Tracking {
    HWND hwnd = 0;
    int bar = -1;
    int part = -1;
    // The thumb's position while it is dragged, kept apart from the position stored in the window,
    // which the drag itself never changes. It stays -1 for the arrows and page areas.
    int thumb_position = -1;
} tracking;

// A child with a plain border takes the sunken field frame under the three-dimensional look.
bool field_framed(const Window& w) {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so refusing WS_DLGFRAME also refuses
    // captioned children.
    if (!w.parent || (w.style & (WS_THICKFRAME | WS_DLGFRAME)) || !(w.style & WS_BORDER)) return false;
    HWND top = top_level_of(w.handle);
    Window* t = window(top);
    return state().three_d || (t && (t->style & DS_3DLOOK));
}

// Width of the frame on each side in pixels, client edge included, without caption, menu or bars.
// Layout (nc_calc), hit testing and painting all take it from here, so a change moves the three
// together.
int frame_border(const Window& w) {
    // The field frame takes 2 pixels and a client edge 2 more, so a bordered child with
    // WS_EX_CLIENTEDGE gets 4.
    if (field_framed(w)) return 2 + ((w.ex_style & WS_EX_CLIENTEDGE) ? 2 : 0);
    // An ordinary top-level window without own_frame gets no border here; only a popup that lacks
    // the full caption does.
    bool framed = w.parent || w.own_frame || ((w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION);
    int border = 0;
    if (framed) {
        // The order decides: a thick frame wins over the rest, and a child with the full
        // WS_CAPTION but no thick frame or own_frame fails the WS_DLGFRAME comparison, because
        // both bits are set, and ends with a border of 1.
        if (w.style & WS_THICKFRAME)
            border = GetSystemMetrics(SM_CXFRAME);
        else if (w.own_frame)
            border = GetSystemMetrics(SM_CXDLGFRAME);
        else if ((w.style & WS_CAPTION) == WS_DLGFRAME)
            border = GetSystemMetrics(SM_CXDLGFRAME);
        else if (w.style & WS_BORDER)
            border = 1;
    }
    if (w.ex_style & WS_EX_CLIENTEDGE) border += 2;
    return border;
}

// Both bits of WS_CAPTION must be set; a plain non-zero test would take a child with only
// WS_BORDER for one with a caption.
bool has_child_caption(const Window& w) {
    return (w.parent || w.own_frame) && (w.style & WS_CAPTION) == WS_CAPTION;
}

// A minimised window offers to be restored where a maximised one does, and no minimise box.
bool restores(const Window& w) {
    return w.maximized || w.minimized;
}

// Bit set of the buttons in the caption. nc_paint and nc_hit both pass it on, so what is drawn and
// what can be pressed agree.
unsigned title_boxes(const Window& w) {
    return ((w.style & WS_MINIMIZEBOX) && !w.minimized ? style::minimize_box : 0u) |
           ((w.style & WS_MAXIMIZEBOX) ? style::maximize_box : 0u) |
           (has_close_command(w.handle) ? style::close_box : 0u);
}

bool has_menu_bar(const Window& w) {
    return !w.parent && !(w.style & WS_CHILD) && w.menu && IsMenu(w.menu);
}

// Parts of the non-client area in window coordinates.
QRect caption_rect(const Window& w) {
    // The caption lies inside the border: with a border of 4 and a window 200 wide it starts at
    // (4, 4) and is 192 wide.
    int b = frame_border(w);
    int width = w.rect.right - w.rect.left;
    return QRect(b, b, width - 2 * b, GetSystemMetrics(SM_CYCAPTION));
}

// The bars lie just outside the client rectangle, in the strips that nc_calc took away from it.
// Neither covers the corner where the two would meet. A value other than SB_VERT gives the
// horizontal bar.
QRect bar_rect(const Window& w, int bar) {
    int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
    if (bar == SB_VERT) return QRect(w.client.right, w.client.top, sx, w.client.bottom - w.client.top);
    return QRect(w.client.left, w.client.bottom, w.client.right - w.client.left, sy);
}

// The height depends on the width, so this must measure with the width that nc_calc uses: inside
// the borders, before a vertical scroll bar is taken off.
QRect menu_rect(const Window& w) {
    int width = w.rect.right - w.rect.left;
    int b = frame_border(w);
    int top = b + (has_child_caption(w) ? GetSystemMetrics(SM_CYCAPTION) : 0);
    return QRect(b, top, width - 2 * b, menu_bar_height(w.handle, width - 2 * b));
}

// Where a window lies in the coordinates that SetWindowPos takes: its parent's client area, or the screen.
RECT placement_of(HWND hwnd) {
    // GetWindowRect answers in screen coordinates, so both corners of a child are converted; a
    // window without a parent keeps them as they are.
    RECT r;
    GetWindowRect(hwnd, &r);
    const Window* w = window(hwnd);
    if (HWND parent = w ? w->parent : 0) {
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(parent, &a);
        ScreenToClient(parent, &b);
        r = RECT{a.x, a.y, b.x, b.y};
    }
    return r;
}

// The edges that a press on a part of the frame drags.
struct Edges {
    bool left = false, top = false, right = false, bottom = false;
};

// A hit code that names no edge or corner, HTCAPTION among them, gives all four edges, which
// place_tracked then shifts together.
Edges edges_of(WPARAM hit) {
    switch (hit) {
        case HTLEFT:
            return {true, false, false, false};
        case HTRIGHT:
            return {false, false, true, false};
        case HTTOP:
            return {false, true, false, false};
        case HTBOTTOM:
            return {false, false, false, true};
        case HTTOPLEFT:
            return {true, true, false, false};
        case HTTOPRIGHT:
            return {false, true, true, false};
        case HTBOTTOMLEFT:
            return {true, false, false, true};
        case HTBOTTOMRIGHT:
            return {false, false, true, true};
    }
    return {true, true, true, true};  // the caption moves the whole window
}

// The smallest size that a user may drag a window to.
POINT smallest_track_size(HWND hwnd) {
    // The defaults are filled in first and the window may change them while it handles
    // WM_GETMINMAXINFO; DefWindowProc leaves them alone. Only the minimum is used afterwards. With
    // a caption height of 20 the default is 100 by 28.
    MINMAXINFO limits{};
    limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CYCAPTION) * 5, GetSystemMetrics(SM_CYCAPTION) + 8};
    QRect screen = host::screen_rect();
    limits.ptMaxTrackSize = POINT{screen.width(), screen.height()};
    send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return limits.ptMinTrackSize;
}

// Puts a window where the edges of `origin` that are dragged lie after moving by (dx, dy): all of them when it
// moves, else no closer to the opposite edge than the smallest size allows.
void place_tracked(HWND hwnd, const RECT& origin, Edges edges, bool moving, POINT smallest, int dx, int dy) {
    // Works from the rectangle at the start of the drag and the total distance, not from the last
    // place, so an edge held at the limit follows again once the pointer comes back.
    RECT r = origin;
    // With left 100, right 300 and a smallest width of 120, dx = 150 gives min(250, 180) = 180:
    // the dragged edge stops and the right one stays put.
    if (edges.left) r.left = moving ? r.left + dx : std::min<LONG>(r.left + dx, r.right - smallest.x);
    if (edges.right) r.right = moving ? r.right + dx : std::max<LONG>(r.right + dx, r.left + smallest.x);
    if (edges.top) r.top = moving ? r.top + dy : std::min<LONG>(r.top + dy, r.bottom - smallest.y);
    if (edges.bottom) r.bottom = moving ? r.bottom + dy : std::max<LONG>(r.bottom + dy, r.top + smallest.y);
    SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0));
}

// Moves a window while its caption is dragged, or sizes it while a border or corner is: from the press at
// `start` (on the screen) until the button is released; Escape puts it back.
void track_frame(HWND hwnd, POINT start, WPARAM hit) {
    // Taken once, before anything moves: each step is measured from it and Escape returns to it.
    // It is in the parent's coordinates for a child, as SetWindowPos expects.
    const RECT origin = placement_of(hwnd);
    const Edges edges = edges_of(hit);
    const bool moving = hit == HTCAPTION;
    // Asked once before the capture, so the window gets a single WM_GETMINMAXINFO for the whole
    // drag.
    const POINT smallest = smallest_track_size(hwnd);
    auto place = [&](POINT p) { place_tracked(hwnd, origin, edges, moving, smallest, p.x - start.x, p.y - start.y); };
    SetCapture(hwnd);
    for (;;) {
        // Dispatched messages run arbitrary handlers, which may destroy the window or take the
        // capture; either ends the drag.
        if (!window(hwnd) || GetCapture() != hwnd) break;
        MSG m;
        if (!GetMessage(&m, 0, 0, 0)) {
            // GetMessage has removed WM_QUIT from the queue, so it is posted again for the outer
            // message loop, which would otherwise never end.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            // The coordinates are signed words, negative to the left of or above the client area,
            // and relative to the window that got the message. The distance is taken on the
            // screen, because the window itself moves under the pointer.
            POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            ClientToScreen(m.hwnd, &p);
            place(p);
            // The release is placed first and ends the loop afterwards, so the window stays at the
            // point where the button went up.
            if (m.message == WM_LBUTTONUP) break;
            continue;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            SetWindowPos(hwnd, 0, origin.left, origin.top, origin.right - origin.left, origin.bottom - origin.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        // Other keystrokes are dropped during the drag, while paint, timer and other messages go
        // on to their windows.
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
        DispatchMessage(&m);
    }
    // The capture may have passed to another window by now, and that one must keep it.
    if (GetCapture() == hwnd) ReleaseCapture();
}

// How far one arrow key moves a window, or the edge being sized, from the keyboard.
constexpr int keyboard_step = 8;

// While Alt is held the keys arrive as WM_SYSKEYDOWN, so both messages count.
bool is_key_down(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

bool is_button_down(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
}

// Moves or sizes a window from the keyboard, as its window menu's Move and Size do: the arrows move it a step at
// a time; when sizing, the first arrow along each direction picks the edge on its side, and the arrows then move
// the edges picked. Enter or a click keeps the window where it is, Escape puts it back.
void track_frame_by_keys(HWND hwnd, bool sizing) {
    const RECT origin = placement_of(hwnd);
    const POINT smallest = smallest_track_size(hwnd);
    // Moving starts with all four edges, so the edge-picking tests below never apply to it. Sizing
    // starts with none.
    Edges edges = sizing ? Edges{} : edges_of(HTCAPTION);
    int dx = 0, dy = 0;
    SetCapture(hwnd);
    for (;;) {
        if (!window(hwnd) || GetCapture() != hwnd) break;
        MSG m;
        if (!GetMessage(&m, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // Must come before the test for the mouse range, which would swallow the click. The click
        // is used up here and not dispatched.
        if (is_button_down(m.message)) break;
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
        if (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK) continue;
        // What is neither mouse nor keyboard is dispatched, so that windows go on painting while
        // the loop waits for keys.
        if (!(m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)) {
            DispatchMessage(&m);
            continue;
        }
        // Releases and characters are dropped, so one press counts as one step.
        if (!is_key_down(m.message)) continue;
        if (m.wParam == VK_RETURN) break;
        if (m.wParam == VK_ESCAPE) {
            SetWindowPos(hwnd, 0, origin.left, origin.top, origin.right - origin.left, origin.bottom - origin.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        const bool horizontal = m.wParam == VK_LEFT || m.wParam == VK_RIGHT;
        const bool vertical = m.wParam == VK_UP || m.wParam == VK_DOWN;
        if (!horizontal && !vertical) continue;
        const int step = (m.wParam == VK_LEFT || m.wParam == VK_UP) ? -keyboard_step : keyboard_step;
        // The arrow that picks an edge does not move it. Left pressed twice picks the left edge
        // and then moves it 8 pixels out; Right after that moves the same edge back, since an edge
        // for this direction is already picked.
        if (horizontal && !edges.left && !edges.right) {
            (step < 0 ? edges.left : edges.right) = true;
            continue;
        }
        if (vertical && !edges.top && !edges.bottom) {
            (step < 0 ? edges.top : edges.bottom) = true;
            continue;
        }
        (horizontal ? dx : dy) += step;
        // dx and dy are totals since the start, as place_tracked measures from origin.
        place_tracked(hwnd, origin, edges, !sizing, smallest, dx, dy);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
}

// Moves a window that draws its own caption while the caption is dragged.
void drag_caption(HWND hwnd, POINT start) {
    // Stays in screen coordinates throughout and changes only the position, so unlike track_frame
    // it needs no edges and no smallest size.
    RECT origin;
    GetWindowRect(hwnd, &origin);
    SetCapture(hwnd);
    for (;;) {
        if (!window(hwnd) || GetCapture() != hwnd) break;
        MSG m;
        if (!GetMessage(&m, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            ClientToScreen(m.hwnd, &p);
            // The window keeps its distance from the pointer: a window at x = 100 grabbed at x =
            // 130 goes to 120 when the pointer reaches 150. The size arguments are ignored because
            // of SWP_NOSIZE.
            SetWindowPos(hwnd, 0, origin.left + p.x - start.x, origin.top + p.y - start.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (m.message == WM_LBUTTONUP) break;
            continue;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            SetWindowPos(hwnd, 0, origin.left, origin.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
        DispatchMessage(&m);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
}

// Anything but SB_HORZ uses vbar. A scroll bar control therefore keeps its values in vbar even
// when it lies horizontally; the public functions below follow the same rule.
ScrollBarState& bar_state(Window& w, int bar) {
    return bar == SB_HORZ ? w.hbar : w.vbar;
}

// Gathers what the style code needs to draw a bar or to hit test it. It is a copy, so callers
// build a new one after messages have been sent, when range or position may have changed.
style::ScrollLook look_of(Window& w, int bar, QRect rect) {
    ScrollBarState& s = bar_state(w, bar == SB_CTL ? SB_VERT : bar);
    style::ScrollLook look;
    look.rect = rect;
    // A control's direction comes from its SBS_VERT style, since SB_CTL says nothing about it.
    look.horizontal = bar == SB_HORZ || (bar == SB_CTL && !(w.style & SBS_VERT));
    look.minimum = s.minimum;
    look.maximum = s.maximum;
    look.position = s.position;
    look.enabled = s.enabled && !(w.style & WS_DISABLED);
    look.focused = bar == SB_CTL && state().focus == w.handle;
    // Only the bar being tracked shows a pressed part; the other bar of the same window has a
    // different bar value.
    if (tracking.hwnd == w.handle && tracking.bar == bar) {
        look.pressed_part = tracking.part;
        look.thumb_position = tracking.thumb_position;
    }
    return look;
}

// Where a window's bar lies on the screen.
QRect bar_on_screen(Window& w, int bar) {
    // For a control the whole client area is the bar. A window's own bar is known in window
    // coordinates and is shifted by the window's corner.
    RECT wr = window_rect_on_screen(w);
    if (bar == SB_CTL) {
        POINT o = client_origin_on_screen(w);
        return QRect(o.x, o.y, w.client.right - w.client.left, w.client.bottom - w.client.top);
    }
    return bar_rect(w, bar).translated(wr.left, wr.top);
}

// Shows the bar's new state at once, without waiting for the message loop. A control goes through
// its own WM_PAINT, which UpdateWindow forces; a window's bar is drawn straight on the window DC.
void redraw_bar(HWND hwnd, int bar) {
    Window* w = window(hwnd);
    if (!w) return;
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return;
    }
    HDC dc = GetWindowDC(hwnd);
    draw_nc_scrollbar(dc, hwnd, bar, RECT{});
    ReleaseDC(hwnd, dc);
}

// A control reports to its parent and names itself in the high word, while a window's own bar
// reports to the window with 0 there. Only the low 16 bits of the position are carried, so 70000
// arrives as 4464.
void send_scroll(HWND hwnd, int bar, UINT code, int position) {
    Window* w = window(hwnd);
    if (!w) return;
    if (bar == SB_CTL) {
        UINT message = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        send(w->parent, message, code, MAKELPARAM(static_cast<WORD>(position), hwnd));
    } else {
        send(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, code, MAKELPARAM(static_cast<WORD>(position), 0));
    }
}

}  // namespace

// The rectangle argument is not used; the place is worked out from the window. For a window's own
// bar the DC must have its origin at the window's corner, for a control at the corner of the
// client area.
void draw_nc_scrollbar(HDC hdc, HWND hwnd, int bar, const RECT&) {
    Window* w = window(hwnd);
    Dc* d = dc(hdc);
    if (!w || !d) return;
    QRect rect = bar == SB_CTL ? QRect(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top)
                               : bar_rect(*w, bar);
    auto p = render::painter(*d);
    if (!p) return;
    style::draw_scroll_bar(*p, look_of(*w, bar, rect));
    // Drawing through the painter is reported with dc_touched, in coordinates of the surface and
    // not of the DC.
    POINT o = dc_to_surface(*d, rect.left(), rect.top());
    dc_touched(*d, QRect(o.x, o.y, rect.width(), rect.height()));
}

// Tracks a press on a scroll bar until the button is released: arrows and the page areas repeat while
// held; the thumb reports SB_THUMBTRACK while dragged and SB_THUMBPOSITION where it is let go.
LRESULT scrollbar_nc_mouse(HWND hwnd, int bar, POINT screen) {
    // Runs its own message loop and returns when the press is over. Handlers called from it may
    // destroy the window, so the window is looked up again each time it is needed.
    Window* w = window(hwnd);
    if (!w) return 0;
    QRect rect = bar_on_screen(*w, bar);
    style::ScrollLook look = look_of(*w, bar, rect);
    QPoint start(screen.x, screen.y);
    int part = style::scroll_hit(look, start);
    // A press outside the parts or on a disabled bar leaves capture and tracking untouched and
    // sends nothing, not even SB_ENDSCROLL.
    if (part < 0 || !look.enabled) return 0;
    int grab = style::scroll_grab_offset(look, start);
    // Must be set before the redraw, because look_of reads it. The thumb starts at the current
    // position, so a press without movement sends no SB_THUMBTRACK and finally reports that same
    // position.
    tracking = Tracking{hwnd, bar, part, part == SB_THUMBTRACK ? look.position : -1};
    redraw_bar(hwnd, bar);
    HWND previous_capture = SetCapture(hwnd);
    // Arrows and page areas scroll once at the press itself. The part numbers serve directly as
    // the SB_ codes of the message.
    if (part != SB_THUMBTRACK) send_scroll(hwnd, bar, static_cast<UINT>(part), 0);
    // The first repeat comes later than the following ones, so a short click scrolls once. A press
    // at 1000 repeats from 1400 and then about every 50.
    DWORD next_repeat = now() + 400;
    QPoint pointer = start;
    for (;;) {
        if (!window(hwnd) || GetCapture() != hwnd) break;
        MSG m;
        // PeekMessage returns also when the queue is empty, which lets the repeat below run while
        // the mouse rests.
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            bool mouse = m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP || m.message == WM_NCMOUSEMOVE ||
                         m.message == WM_NCLBUTTONUP;
            if (mouse) {
                POINT pt{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
                // Non-client mouse messages already carry screen coordinates; only the client ones
                // need converting.
                if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) ClientToScreen(m.hwnd, &pt);
                pointer = QPoint(pt.x, pt.y);
                if (part == SB_THUMBTRACK) {
                    Window* cw = window(hwnd);
                    if (!cw) break;
                    // This variable hides the function now() for the rest of its block.
                    style::ScrollLook now = look_of(*cw, bar, bar_on_screen(*cw, bar));
                    int position = style::scroll_position_at(now, pointer, grab);
                    // Several pointer places can give one position, so the window hears only of
                    // real changes. The drawn thumb follows tracking, whether or not the handler
                    // calls SetScrollPos.
                    if (position != tracking.thumb_position) {
                        tracking.thumb_position = position;
                        redraw_bar(hwnd, bar);
                        send_scroll(hwnd, bar, SB_THUMBTRACK, position);
                    }
                }
                // Tested after the position is updated, so the place of the release counts for the
                // thumb.
                if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
                continue;
            }
            if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
            if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
        }
        // The signed difference stays right when the 32-bit clock wraps: with next_repeat at
        // 0xFFFFFFF0 and the clock at 5 it is 21, so the repeat is due, where a plain comparison
        // would say it is not.
        if (part != SB_THUMBTRACK && static_cast<std::int32_t>(now() - next_repeat) >= 0) {
            Window* cw = window(hwnd);
            if (!cw) break;
            style::ScrollLook now = look_of(*cw, bar, bar_on_screen(*cw, bar));
            // Scrolls only while the pointer is over the part first pressed. The bar is measured
            // afresh, so paging stops when the thumb arrives under the pointer.
            if (style::scroll_hit(now, pointer) == part) send_scroll(hwnd, bar, static_cast<UINT>(part), 0);
            // The qualified name is needed because the local `now` hides the function here.
            next_repeat = detail::now() + 50;
        }
        flush_all();
        // A dragged thumb has nothing to repeat and waits for input; the other parts must wake up
        // to check the clock.
        host::wait(part == SB_THUMBTRACK ? -1 : 50);
    }
    // Saved before the reset, which has to come before the last messages and redraw: look_of would
    // otherwise still show the part as pressed and the thumb at its dragged position.
    int final_position = tracking.thumb_position;
    tracking = Tracking{};
    if (GetCapture() == hwnd) ReleaseCapture();
    // A window that held the capture before the press gets it back, if it still exists.
    if (previous_capture && window(previous_capture)) SetCapture(previous_capture);
    if (!window(hwnd)) return 0;
    // The final position goes out before SB_ENDSCROLL, which closes every press that was started
    // and whose window survives.
    if (part == SB_THUMBTRACK) send_scroll(hwnd, bar, SB_THUMBPOSITION, final_position);
    send_scroll(hwnd, bar, SB_ENDSCROLL, 0);
    redraw_bar(hwnd, bar);
    return 0;
}

bool has_own_caption(const Window& w) {
    return has_child_caption(w);
}

// A square as wide as the caption is high, at its left end. nc_hit gives HTSYSMENU for it.
QRect system_menu_box(const Window& w) {
    const QRect caption = caption_rect(w);
    return QRect(caption.left(), caption.top(), caption.height(), caption.height());
}

// Turns the window rectangle into the client rectangle in place. For a window of 200 by 150 with a
// border of 4, a caption of 20 and a vertical bar of 16, it goes from (0, 0, 200, 150) to (4, 24,
// 180, 146). caption_rect, menu_rect and bar_rect rely on this same order of strips.
static LRESULT nc_calc(Window& w, RECT* r) {
    int b = frame_border(w);
    r->left += b;
    r->top += b;
    r->right -= b;
    r->bottom -= b;
    if (has_child_caption(w)) r->top += GetSystemMetrics(SM_CYCAPTION);
    // Measured before the scroll bars are taken off, because the menu bar runs across the full
    // width inside the borders.
    if (has_menu_bar(w)) r->top += menu_bar_height(w.handle, r->right - r->left);
    if (w.minimized && w.parent) r->bottom = r->top;  // a minimised document is its caption alone
    if (w.style & WS_VSCROLL) r->right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w.style & WS_HSCROLL) r->bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its frame gets an empty client area, not a negative one.
    if (r->right < r->left) r->right = r->left;
    if (r->bottom < r->top) r->bottom = r->top;
    return 0;
}

// Goes from the client area outwards and returns the first part that contains the point. The
// rectangles are those used for painting, moved nowhere: it is the point that is brought into
// window coordinates.
static LRESULT nc_hit(Window& w, POINT screen) {
    RECT wr = window_rect_on_screen(w);
    QPoint p(screen.x - wr.left, screen.y - wr.top);
    QRect whole(0, 0, wr.right - wr.left, wr.bottom - wr.top);
    if (!whole.contains(p)) return HTNOWHERE;
    QRect client(w.client.left, w.client.top, w.client.right - w.client.left, w.client.bottom - w.client.top);
    if (client.contains(p)) return HTCLIENT;
    if ((w.style & WS_VSCROLL) && bar_rect(w, SB_VERT).contains(p)) return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && bar_rect(w, SB_HORZ).contains(p)) return HTHSCROLL;
    if (has_menu_bar(w) && menu_rect(w).contains(p)) return HTMENU;
    if (has_child_caption(w)) {
        QRect caption = caption_rect(w);
        if (caption.contains(p)) {
            // The buttons are asked first; what is left of the caption is the system menu box or
            // the part that drags.
            switch (style::title_bar_button(caption, p, restores(w), title_boxes(w))) {
                case SC_CLOSE:
                    return HTCLOSE;
                case SC_MINIMIZE:
                    return HTMINBUTTON;
                case SC_MAXIMIZE:
                case SC_RESTORE:
                    return HTMAXBUTTON;
            }
            return system_menu_box(w).contains(p) ? HTSYSMENU : HTCAPTION;
        }
    }
    // Only a child is sized by this frame, and not while it is maximised or minimised; its frame
    // then counts as a plain border.
    if (w.style & WS_THICKFRAME && w.parent && !restores(w)) {
        int b = frame_border(w);
        // With a border of 4 and a width of 200, x from 0 to 3 is left and from 196 to 199 is
        // right.
        bool left = p.x() < b, right = p.x() >= whole.width() - b, top = p.y() < b,
             bottom = p.y() >= whole.height() - b;
        // Corners come before sides, since a point in a corner also satisfies the test of each
        // side.
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    // What remains, such as a thin border or the corner between two scroll bars. DefWindowProc
    // does nothing on a press there.
    return HTBORDER;
}

// The brush of the surface a child lies on, as its parent gives it for WM_CTLCOLOR naming itself.
static const Brush* parent_surface(const Window& w, HDC hdc) {
    // Gives null without a parent or when the answer is no brush. The pointer leads into the brush
    // object itself, so it is for immediate use and must not be kept or freed.
    if (!w.parent) return nullptr;
    auto brush = static_cast<HBRUSH>(send(w.parent, WM_CTLCOLOR, hdc, MAKELPARAM(w.parent, CTLCOLOR_DLG)));
    GdiObject* o = gdi_of_type(brush, OBJ_BRUSH);
    return o ? &o->brush : nullptr;
}

static void nc_paint(Window& w) {
    HDC hdc = GetWindowDC(w.handle);
    Dc* d = dc(hdc);
    if (!d) return;
    // The whole window without its client area. As the clip below it lets the fills cover the full
    // rectangle without touching what the window has painted itself.
    QRegion outside =
        QRegion(0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top) -
        QRegion(w.client.left, w.client.top, w.client.right - w.client.left, w.client.bottom - w.client.top);
    {
        // The inner block ends this painter before the menu bar and scroll bars are drawn, because
        // draw_nc_scrollbar opens its own on the same DC.
        auto p = render::painter(*d);
        if (p) {
            p->setClipRegion(outside, Qt::IntersectClip);
            QRect whole(0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top);
            QPalette pal = QApplication::palette();
            int inner = 0;
            if (w.ex_style & WS_EX_CLIENTEDGE) {
                int b = frame_border(w);
                // b includes the 2 pixels of the client edge, so b - 2 is the outer border: with b
                // = 3 the edge starts 1 pixel in.
                QRect edge = whole.adjusted(b - 2, b - 2, -(b - 2), -(b - 2));
                style::draw_field_frame(*p, edge, state().three_d, false, true);
                inner = 2;
            }
            // The outer border alone, which picks the way it is drawn: a total of 3 with a client
            // edge leaves 1, a single line.
            int border = frame_border(w) - inner;
            if (field_framed(w)) {
                // The themed frame has rounded, partly transparent edges. What shows through them is the parent's
                // surface, which the parent's own drawing never reaches (it leaves its children out): the parent
                // names that surface's brush as it does for a dialog's background.
                if (const Brush* under = parent_surface(w, hdc); under && under->style == BS_SOLID)
                    p->fillRect(whole,
                                QColor(GetRValue(under->color), GetGValue(under->color), GetBValue(under->color)));
                style::draw_field_frame(*p, whole, true, state().focus == w.handle, !(w.style & WS_DISABLED));
            } else if (border == 1) {
                p->setPen(pal.color(QPalette::Shadow));
                // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and
                // height, so a window 100 wide needs 99 to have its right line at x = 99.
                p->drawRect(whole.adjusted(0, 0, -1, -1));
            } else if (border > 1) {
                p->fillRect(whole, pal.color(QPalette::Window));
                p->setPen(pal.color(QPalette::Dark));
                p->drawRect(whole.adjusted(0, 0, -1, -1));
                p->setPen(pal.color(QPalette::Light));
                p->drawLine(1, 1, whole.width() - 3, 1);
                p->drawLine(1, 1, 1, whole.height() - 3);
            }
            if (has_child_caption(w)) {
                // A child is active when its parent names it in the low word of the answer to
                // WM_MDIGETACTIVE. A parent that leaves the message to DefWindowProc answers 0, so
                // its captioned children look inactive.
                bool active =
                    w.parent && LOWORD(static_cast<std::uintptr_t>(send(w.parent, WM_MDIGETACTIVE, 0, 0))) == w.handle;
                if (!w.parent) active = state().active == w.handle;
                style::draw_title_bar(*p, caption_rect(w), QString::fromStdString(w.text), active, restores(w),
                                      w.cls->info.hIcon ? icon_of(w.cls->info.hIcon) : QImage(), title_boxes(w));
            }
            // The square between the two bars belongs to neither of them and would keep old pixels
            // if it were not filled here.
            if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
                QRect corner(w.client.right, w.client.bottom, GetSystemMetrics(SM_CXVSCROLL),
                             GetSystemMetrics(SM_CYHSCROLL));
                p->fillRect(corner, pal.color(QPalette::Window));
            }
        }
    }
    if (has_menu_bar(w)) {
        QRect m = menu_rect(w);
        // QRect::right() and bottom() are the last pixels inside, while a RECT ends one past them:
        // left 4 and width 192 give right() 195 and a RECT ending at 196.
        draw_menu_bar(hdc, w.handle, RECT{m.left(), m.top(), m.right() + 1, m.bottom() + 1});
    }
    if (w.style & WS_VSCROLL) draw_nc_scrollbar(hdc, w.handle, SB_VERT, RECT{});
    if (w.style & WS_HSCROLL) draw_nc_scrollbar(hdc, w.handle, SB_HORZ, RECT{});
    // Reports one box around all frame parts, shifted from window to surface coordinates.
    dc_touched(*d, outside.translated(d->surface_origin.x, d->surface_origin.y).boundingRect());
    ReleaseDC(w.handle, hdc);
}

// In window coordinates, and empty for an unknown window. It does not check that the window has a
// menu bar.
QRect menu_bar_rect(HWND hwnd) {
    Window* w = window(hwnd);
    return w ? menu_rect(*w) : QRect();
}

// "#32770" is the class name of the system's dialogs. The extra bytes are checked too, so a class
// of that name without room for the dialog's data does not count.
BOOL is_dialog(HWND hwnd) {
    Window* w = window(hwnd);
    return w && w->cls && w->cls->info.cbWndExtra >= DLGWINDOWEXTRA && w->cls->name == "#32770" ? TRUE : FALSE;
}

// Both results matter to a control: the colours set in its DC for text, and the brush returned for
// the background. Edit controls and list boxes keep the window colour under the three-dimensional
// look; the other kinds take the button face.
static LRESULT control_colour(HWND hwnd, HDC hdc, WORD kind) {
    bool face = state().three_d && kind != CTLCOLOR_EDIT && kind != CTLCOLOR_LISTBOX;
    if (kind == CTLCOLOR_SCROLLBAR) {
        SetBkColor(hdc, GetSysColor(COLOR_SCROLLBAR));
        return GetSysColorBrush(COLOR_SCROLLBAR);
    }
    (void)hwnd;
    int colour = face ? COLOR_BTNFACE : COLOR_WINDOW;
    SetTextColor(hdc, GetSysColor(kind == CTLCOLOR_BTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(colour));
    return GetSysColorBrush(colour);
}

}  // namespace detail

using namespace detail;

// Often answers one message by sending a simpler one back to the window: a press on the close
// button becomes WM_SYSCOMMAND, that becomes WM_CLOSE, and that destroys the window. The window's
// own procedure can step in at each stage. An unknown handle gives 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w) return 0;
    auto& s = state();
    switch (message) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            // The name may be a resource number in place of a pointer, which must not be read as a
            // string.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
            if (w->style & (WS_VSCROLL | WS_HSCROLL)) {
                w->vbar.visible = w->style & WS_VSCROLL;
                w->hbar.visible = w->style & WS_HSCROLL;
            }
            // FALSE would make the creation of the window fail.
            return TRUE;
        }
        case WM_NCCALCSIZE:
            return nc_calc(*w, reinterpret_cast<RECT*>(lParam));
        case WM_NCHITTEST:
            return nc_hit(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCPAINT:
            nc_paint(*w);
            return 0;
        case WM_NCACTIVATE:
            // The caption shows whether the window is active, so it has to be painted again.
            if (has_child_caption(*w)) invalidate_frame(hwnd);
            return TRUE;
        // wParam is the hit code from WM_NCHITTEST, and the point is already in screen
        // coordinates. The cases that track the mouse return only when the button is released or
        // the tracking is broken off.
        case WM_NCLBUTTONDOWN: {
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            switch (wParam) {
                case HTVSCROLL:
                    return scrollbar_nc_mouse(hwnd, SB_VERT, screen);
                case HTHSCROLL:
                    return scrollbar_nc_mouse(hwnd, SB_HORZ, screen);
                case HTMENU:
                    return menu_bar_mouse(hwnd, screen);
                case HTCLOSE:
                    send(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
                    return 0;
                case HTSYSMENU:
                    show_system_menu(hwnd);
                    return 0;
                case HTMINBUTTON:
                    send(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
                    return 0;
                case HTMAXBUTTON:
                    send(hwnd, WM_SYSCOMMAND, restores(*w) ? SC_RESTORE : SC_MAXIMIZE, lParam);
                    return 0;
                case HTCAPTION:
                    // A press on a child's caption or sizing border first brings it in front of
                    // its siblings.
                    if (w->parent) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                    if (w->parent && !w->maximized)
                        track_frame(hwnd, screen, HTCAPTION);
                    else if (w->own_frame || (!w->parent && (w->style & WS_POPUP)))
                        drag_caption(hwnd, screen);
                    return 0;
                case HTLEFT:
                case HTRIGHT:
                case HTTOP:
                case HTBOTTOM:
                case HTTOPLEFT:
                case HTTOPRIGHT:
                case HTBOTTOMLEFT:
                case HTBOTTOMRIGHT:
                    if (w->parent) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                    track_frame(hwnd, screen, wParam);
                    return 0;
            }
            return 0;
        }
        case WM_NCLBUTTONDBLCLK:
            // Double-clicking the caption toggles a child's size. Restoring needs no maximise box,
            // maximising does.
            if (wParam == HTCAPTION && w->parent && (restores(*w) || (w->style & WS_MAXIMIZEBOX)))
                send(hwnd, WM_SYSCOMMAND, restores(*w) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            return 0;
        case WM_SETTEXT: {
            // A null pointer clears the text.
            w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            // A top-level window with a native one shows its title there; captions drawn by this
            // code are repainted instead.
            if (!w->parent && w->has_native) host::set_title(hwnd, w->text);
            if (has_child_caption(*w)) invalidate_frame(hwnd);
            return TRUE;
        }
        case WM_GETTEXT: {
            // With a size of 0 there is no room for the terminator, and wParam - 1 below would
            // wrap to a huge count.
            if (!lParam || wParam == 0) return 0;
            auto* buffer = reinterpret_cast<char*>(lParam);
            // The size includes the terminator: "Window" into 5 bytes copies "Wind" and returns 4.
            std::size_t n = std::min<std::size_t>(wParam - 1, w->text.size());
            std::memcpy(buffer, w->text.data(), n);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_PAINT: {
            // The pair marks the window as painted even though nothing is drawn; without it
            // WM_PAINT would keep coming.
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            HBRUSH brush = w->cls->info.hbrBackground;
            // 0 tells the sender that the background has not been erased.
            if (!brush) return 0;
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(static_cast<HDC>(wParam), &r, brush);
            return 1;
        }
        case WM_SETCURSOR: {
            // The parent is asked first, and it asks its own, so the outermost window may settle
            // the cursor for all below it.
            if (w->parent && send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
            // Some hit codes are negative, so the low word is read as signed.
            int hit = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            // In a client area the cursor is the class cursor of the window under the pointer, also when one of its
            // parents is asked.
            const Window* under = window(static_cast<HWND>(wParam));
            if (!under) under = w;
            if (hit == HTCLIENT && under->cls->info.hCursor) {
                SetCursor(under->cls->info.hCursor);
                return TRUE;
            }
            WORD shape = IDC_ARROW;
            switch (hit) {
                case HTLEFT:
                case HTRIGHT:
                    shape = IDC_SIZEWE;
                    break;
                case HTTOP:
                case HTBOTTOM:
                    shape = IDC_SIZENS;
                    break;
                case HTTOPLEFT:
                case HTBOTTOMRIGHT:
                    shape = IDC_SIZENWSE;
                    break;
                case HTTOPRIGHT:
                case HTBOTTOMLEFT:
                    shape = IDC_SIZENESW;
                    break;
            }
            // In the client area only the window without a parent sets the arrow. A child leaves
            // the cursor alone there, since its parent has already handled this same message.
            if (hit != HTCLIENT || !w->parent) SetCursor(LoadCursor(0, MAKEINTRESOURCE(shape)));
            return FALSE;
        }
        case WM_MOUSEACTIVATE:
            if (w->parent) {
                // A non-zero answer from the parent is final; MA_ACTIVATE applies only where no
                // parent has decided.
                LRESULT r = send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (r) return r;
            }
            return MA_ACTIVATE;
        case WM_ACTIVATE:
            // The high word of lParam is set for a minimised window, which does not take the
            // focus.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(lParam)) {
                HWND restore = w->last_focus;
                // The remembered child may have been destroyed, moved elsewhere, hidden or
                // disabled meanwhile. In that case the window itself takes the focus, unless the
                // focus already lies somewhere inside it.
                if (restore && window(restore) && IsChild(hwnd, restore) && IsWindowVisible(restore) &&
                    IsWindowEnabled(restore))
                    SetFocus(restore);
                else if (!s.focus || top_level_of(s.focus) != hwnd)
                    SetFocus(hwnd);
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are reserved for the system and must be masked
            // off: 0xF012 is still SC_MOVE, 0xF010.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    send(hwnd, WM_CLOSE, 0, 0);
                    return 0;
                case SC_MINIMIZE:
                    ShowWindow(hwnd, SW_MINIMIZE);
                    return 0;
                case SC_MAXIMIZE:
                    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
                    return 0;
                case SC_RESTORE:
                    ShowWindow(hwnd, SW_RESTORE);
                    return 0;
                case SC_MOVE:
                    if (!w->maximized) track_frame_by_keys(hwnd, false);
                    return 0;
                case SC_SIZE:
                    // Sizing by keys needs a thick frame and a normal state, while moving is
                    // refused only to a maximised window.
                    if (!w->maximized && !w->minimized && (w->style & WS_THICKFRAME)) track_frame_by_keys(hwnd, true);
                    return 0;
                case SC_KEYMENU:
                    // A space asks for this window's own menu; another character goes to the menu
                    // bar of the top-level window.
                    if (lParam == ' ') {
                        show_system_menu(hwnd);
                        return 0;
                    }
                    return menu_keyboard(top_level_of(hwnd), static_cast<UINT>(lParam), true);
            }
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (lParam & KF_ALTDOWN)) {
                // Goes to the top-level window, whichever child has the focus. It is posted, so
                // the handling of this key is over before the window closes.
                PostMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
                return 0;
            }
            if (wParam == VK_F10) {
                menu_keyboard(top_level_of(hwnd), 0, false);
                return 0;
            }
            return 0;
        case WM_SYSKEYUP:
            if (wParam == VK_MENU && state().current.message == WM_SYSKEYUP) {
                // Alt pressed and released alone opens the menu bar for the keyboard.
                HWND top = top_level_of(hwnd);
                Window* tw = window(top);
                if (tw && has_menu_bar(*tw) && s.alt_alone) {
                    // Cleared before the menu runs, so that one release of Alt opens it once.
                    s.alt_alone = false;
                    menu_keyboard(top, 0, false);
                }
            }
            return 0;
        case WM_SYSCHAR: {
            HWND top = top_level_of(hwnd);
            if (wParam == ' ' || wParam == '-') {
                // Alt+Space: the window menu of the active document child, else of the top-level window; Alt+-
                // that of the document child only.
                HWND target = wParam == ' ' ? top : 0;
                if (HWND focus = s.focus; focus) {
                    // The walk does not stop at the first match, so with nested document children
                    // the outermost one below the top-level window is taken.
                    for (HWND h = focus; h && h != top; h = GetParent(h))
                        if (Window* hw = window(h); hw && (hw->ex_style & WS_EX_MDICHILD)) target = h;
                }
                if (target) {
                    // Both keys send a space, which the SC_KEYMENU case answers with the target's
                    // window menu. Alt+- without a document child goes on to the menu bar below.
                    send(target, WM_SYSCOMMAND, SC_KEYMENU, ' ');
                    return 0;
                }
            }
            if (wParam == VK_ESCAPE) return 0;
            Window* tw = window(top);
            if (tw && has_menu_bar(*tw)) return menu_keyboard(top, static_cast<UINT>(wParam), true);
            // No menu bar could take the character.
            MessageBeep(0);
            return 0;
        }
        case WM_CTLCOLOR:
            // lParam packs the control in its low word and the kind of control in its high word.
            return control_colour(static_cast<HWND>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                                  static_cast<HDC>(wParam), HIWORD(static_cast<std::uintptr_t>(lParam)));
        case WM_WINDOWPOSCHANGED: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (!pos) return 0;
            // WM_MOVE and WM_SIZE come from here, so a window procedure that keeps
            // WM_WINDOWPOSCHANGED to itself does not get them from this function. WM_MOVE gives
            // the corner of the client area: a window at (100, 50) whose client area starts at (4,
            // 24) reports (104, 74).
            if (!(pos->flags & SWP_NOMOVE))
                send(hwnd, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                                static_cast<WORD>(w->rect.top + w->client.top)));
            // The WM_MOVE handler may have destroyed the window, so it is looked up again before
            // its state is read.
            if (!(pos->flags & SWP_NOSIZE) && (w = window(hwnd))) {
                RECT c;
                GetClientRect(hwnd, &c);
                send(hwnd, WM_SIZE,
                     w->maximized   ? SIZE_MAXIMIZED
                     : w->minimized ? SIZE_MINIMIZED
                                    : SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
            }
            return 0;
        }
        case WM_MOUSEWHEEL: {
            // The wheel climbs to the window without a parent, and only that one scrolls here.
            if (w->parent) return send(w->parent, WM_MOUSEWHEEL, wParam, lParam);
            if (w->style & WS_VSCROLL) {
                int delta = static_cast<std::int16_t>(HIWORD(wParam));
                // A wheel notch of 120 gives 3 lines; a smaller turn of 30 would give 0 and is
                // raised to 1.
                int lines = std::max(1, std::abs(delta) / 40);
                for (int i = 0; i < lines; ++i) send(hwnd, WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
                send(hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
            }
            return 0;
        }
        case WM_SETREDRAW:
            w->redraw = wParam != 0;
            return 0;
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
            // -1 tells the list box to handle the key itself.
            return -1;
        case WM_QUERYENDSESSION:
        case WM_QUERYOPEN:
            return TRUE;
        case WM_QUERYDRAGICON:
            return w->cls->info.hIcon;
        case WM_CANCELMODE:
            if (s.capture == hwnd) ReleaseCapture();
            return 0;
        // Returning 0 leaves the limits that smallest_track_size filled in unchanged.
        case WM_GETMINMAXINFO:
        case WM_GETFONT:
        case WM_SETFONT:
        default:
            return 0;
    }
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
    Window* w = window(hwnd);
    if (!w) return 0;
    ScrollBarState& s = bar == SB_HORZ ? w->hbar : w->vbar;
    int old = s.position;
    // clamp needs its lower limit not above its upper one. A reversed range such as 10 to 5
    // therefore pins the position to 10.
    s.position = std::clamp(position, s.minimum, std::max(s.minimum, s.maximum));
    // Nothing is drawn when the position stays the same, or below when the window lacks the bar or
    // is not visible. Nor is a scroll message sent: the caller already knows.
    if (redraw && old != s.position) {
        if (bar == SB_CTL) {
            InvalidateRect(hwnd, nullptr, FALSE);
        } else if ((bar == SB_VERT && (w->style & WS_VSCROLL)) || (bar == SB_HORZ && (w->style & WS_HSCROLL))) {
            if (IsWindowVisible(hwnd)) redraw_bar(hwnd, bar);
        }
    }
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    Window* w = window(hwnd);
    if (!w) return 0;
    // While a thumb is dragged this is still the stored position, not the one under the pointer.
    return (bar == SB_HORZ ? w->hbar : w->vbar).position;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    ScrollBarState& s = bar == SB_HORZ ? w->hbar : w->vbar;
    s.minimum = minimum;
    s.maximum = maximum;
    // The position is pulled into the new range: 80 becomes 50 when the range turns to 0 to 50.
    s.position = std::clamp(s.position, minimum, std::max(minimum, maximum));
    // A range with equal ends hides the window's bar and any other shows it, which can change the
    // client area. This comes before the redraw, so the bar is drawn at its new place.
    if (bar != SB_CTL) ShowScrollBar(hwnd, bar, minimum != maximum);
    if (redraw) {
        if (bar == SB_CTL)
            InvalidateRect(hwnd, nullptr, FALSE);
        else if (IsWindowVisible(hwnd))
            redraw_bar(hwnd, bar);
    }
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    const ScrollBarState& s = bar == SB_HORZ ? w->hbar : w->vbar;
    // Either pointer may be null when only one limit is wanted. For an unknown window neither is
    // written.
    if (minimum) *minimum = s.minimum;
    if (maximum) *maximum = s.maximum;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    // A control is itself the bar, so the whole window is shown or hidden.
    if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    // A value that is neither SB_VERT nor SB_HORZ stands for both bars.
    DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : (WS_VSCROLL | WS_HSCROLL);
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    // Skips a needless new layout, which matters because SetScrollRange calls this on each change
    // of a window bar's range.
    if (style == w->style) return TRUE;
    w->style = style;
    // SWP_FRAMECHANGED has the client area calculated again, so that nc_calc reserves or gives
    // back the bar's strip; the style bit alone would not move it.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

// Only 0 enables. Any other value, also one meant for a single arrow, disables the whole bar, and
// scrollbar_nc_mouse then ignores presses on it.
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    (bar == SB_HORZ ? w->hbar : w->vbar).enabled = arrows == 0;
    if (bar == SB_CTL)
        InvalidateRect(hwnd, nullptr, FALSE);
    else
        invalidate_frame(hwnd);
    return TRUE;
}

}  // namespace win
