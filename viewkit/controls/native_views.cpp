// Views that own a native window: the link, geometry and visibility, pointer events and crossing, focus
// changes, the cursor, the double-byte collector, and _UIVWZDEFWNDPROC, which turns the native window's
// messages into toolkit events.
#include "native_views.h"

#include <cstring>

#include "../core/strings.h"
#include "../menus/menus_internal.h"
#include "../views/internal.h"
#include "../windows/window_internal.h"
#include "control_pattern.h"
#include "key_translation.h"

namespace viewkit::native {
namespace {

// Translates the mouse, key, focus and visibility messages of native windows into toolkit events.
// Most events are queued for later, while questions that need an answer on the spot, such as
// whether the focus may leave, are delivered at once through send_request. The App record carries
// the state shared between messages: the view under the pointer, the pending focus, a waiting lead
// byte and the focus suppression. Each window record names its focus owner. A view's pointers in
// these records must be cleared before its native window is destroyed, which release_view does in
// that order.
struct MouseRow {
    win::UINT message;
    uint16_t op;  // 0: no event
    uint16_t button;
    uint16_t clicks;  // 0 for a release
};

// A right double-click and a right release have op 0, so mouse_event makes no event of them. Mouse
// moves have no row because they are handled before the lookup.
constexpr MouseRow mouse_rows[] = {
    {win::WM_LBUTTONDOWN, uiOpButtonPress, uiButtonLeft, 1},
    {win::WM_LBUTTONDBLCLK, uiOpButtonPress, uiButtonLeft, 2},
    {win::WM_LBUTTONUP, uiOpButtonRelease, uiButtonLeft, 0},
    {win::WM_MBUTTONDOWN, uiOpButtonPress, uiButtonMiddle, 1},
    {win::WM_MBUTTONDBLCLK, uiOpButtonPress, uiButtonMiddle, 2},
    {win::WM_MBUTTONUP, uiOpButtonRelease, uiButtonMiddle, 0},
    {win::WM_RBUTTONDOWN, uiOpRightButtonPress, uiButtonRight, 1},
    {win::WM_RBUTTONDBLCLK, 0, 0, 0},
    {win::WM_RBUTTONUP, 0, 0, 0},
};

/// The client message of a non-client mouse message, which has the same row.
win::UINT client_message_of(win::UINT message) {
    // Both ranges run in the same order: WM_NCLBUTTONDOWN, 0xA1, gives 0xA1 - 0xA0 + 0x200 =
    // 0x201, WM_LBUTTONDOWN.
    if (message >= win::WM_NCMOUSEMOVE && message <= win::WM_NCMBUTTONDBLCLK)
        return message - win::WM_NCMOUSEMOVE + win::WM_MOUSEMOVE;
    return message;
}

const MouseRow* mouse_row(win::UINT message) {
    for (const MouseRow& row : mouse_rows)
        if (row.message == message) return &row;
    return nullptr;
}

// The key state of a mouse message tells of Shift and Control but not of Alt, so uiModAlt is not
// set here.
uint32_t modifiers_of(win::WPARAM key_state) {
    uint32_t modifiers = 0;
    if (key_state & win::MK_SHIFT) modifiers |= uiModShift;
    if (key_state & win::MK_CONTROL) modifiers |= uiModControl;
    return modifiers;
}

uint16_t buttons_of(win::WPARAM key_state) {
    uint16_t buttons = 0;
    if (key_state & win::MK_LBUTTON) buttons |= uiButtonLeft;
    if (key_state & win::MK_MBUTTON) buttons |= uiButtonMiddle;
    if (key_state & win::MK_RBUTTON) buttons |= uiButtonRight;
    return buttons;
}

bool is_client_class(const uiView* view) {
    return view->view_class && (view->view_class->flags & uiClassClient);
}

// Decides both taking the capture on a press and giving it up on the release, so the two stay
// paired.
bool takes_capture(const uiView* view) {
    return is_client_class(view) || view->eventmode == uiEventModeCallback || view->eventmode == uiEventModeBoth;
}

// A windowless view keeps its visibility in a flag of its own, so the flag to test depends on the
// kind of view.
bool is_mapped(const uiView* view) {
    return view->flags & (view->flags & view_flag::windowless ? view_flag::windowless_shown : view_flag::mapped);
}

win::HWND capture_window_of(const uiView* view) {
    return view->native_window ? view->native_window : parent_window_of(view);
}

uiStatus post_plain(yvContext* context, uiView* view, uint16_t op, Queue queue) {
    uiEvent event{};
    event.op = op;
    event.target = view;
    return post_event(context, queue, event);
}

/// The depth of a view in its tree.
int depth_of(const uiView* view) {
    int depth = 0;
    for (; view->parent; view = view->parent) ++depth;
    return depth;
}

/// Where focus-out and focus-in stop: the views' nearest common ancestor, or for one view alone its first
/// ancestor (itself included) that is not a plain view or has no parent.
uiView* meeting_point(uiView* old_owner, uiView* new_owner) {
    // The deeper view climbs until both are at one depth, then they climb together: from depths 4
    // and 2, the first goes up two steps. Views of separate trees both run off their roots and
    // give null, which makes the callers notify both chains up to their roots.
    if (old_owner && new_owner) {
        uiView* a = old_owner;
        uiView* b = new_owner;
        int da = depth_of(a), db = depth_of(b);
        for (; da > db; --da) a = a->parent;
        for (; db > da; --db) b = b->parent;
        while (a != b) a = a->parent, b = b->parent;
        return a;
    }
    if (new_owner) {
        uiView* v = new_owner;
        while (v->kind == uiKindPlain && v->parent) v = v->parent;
        return v;
    }
    // At least one of the two views must be given; change_focus returns before the call when both
    // are null.
    uiView* v = old_owner;
    while (v->kind == uiKindPlain && v->parent) v = v->parent;
    return v;
}

// Recurses to the parent before posting, so events go out from the outermost ancestor down to the
// view. The meeting point itself gets none, and the first failure stops the rest.
uiStatus post_focus_in_path(yvContext* context, uiView* meeting, uiView* view) {
    if (view == meeting) return uiOk;
    if (uiStatus status = post_focus_in_path(context, meeting, view->parent)) return status;
    return post_plain(context, view, uiOpFocusIn, queue_first);
}

bool is_class(const uiView* view, const char* name) {
    return view && view->view_class && view->view_class->name.text &&
           std::strcmp(view->view_class->name.text, name) == 0;
}

void note_not_handled(uint16_t* not_handled, bool value) {
    if (not_handled) *not_handled = value ? 1 : 0;
}

/// The steps after a key was translated: which keys the native control keeps, which become key events.
win::LRESULT handle_key(yvContext* context, App* app, uiView* view, win::UINT message, win::WPARAM wparam,
                        win::LPARAM lparam, uint16_t* not_handled) {
    uiEvent event{};
    // Read before the translation, which can itself switch help mode; the comparison further down
    // depends on the old value.
    const bool help_mode_before = menus::help_mode(context);
    KeyAnswer answer = translate_key(context, view, message, wparam, lparam, &event);
    bool is_char = message == win::WM_CHAR;
    unsigned character = static_cast<unsigned>(wparam);
    // Enter outside a tedit, and Tab in these three classes, are taken from the native control and
    // make no key event. The translation has already run by then, so accelerators still work.
    bool enter = is_char && character == '\r' && !is_class(view, "tedit");
    bool tab = is_char && character == '\t' &&
               (is_class(view, "field") || is_class(view, "tedit") || is_class(view, "poplist"));
    if (enter || tab) {
        app->key_handled = true;
        answer = KeyAnswer::consumed;
    }
    if (answer != KeyAnswer::leave_to_control) note_not_handled(not_handled, false);
    if (answer != KeyAnswer::event_ready) {
        // The help key leaves a request behind in the translation; the view with the focus answers it.
        if (menus::take_help_request(context)) {
            uiEvent help{};
            help.op = uiOpHelpRequest;
            help.target = view;
            deliver_view_event(context, view, &help);
        } else if (menus::help_mode(context) != help_mode_before) {
            // The key turned help mode on or off: the pointer shows the cursor that counts now.
            set_cursor(context, view->window);
        }
        return 0;
    }
    bool callback_only = view->eventmode == uiEventModeCallback;
    bool goes_on = view->eventmode == uiEventModeBoth;
    uint32_t modifiers = event.data.key.modifiers;
    // In a list, a plain character goes to the native control, unless Alt is down. It becomes a
    // key event as well only in the mode uiEventModeBoth.
    if (is_char && !callback_only && !(modifiers & uiModControl) &&
        (is_class(view, "tlist") || is_class(view, "poplist"))) {
        if (!(modifiers & uiModAlt)) note_not_handled(not_handled, true);
        if (!goes_on) return 0;
    } else if (is_char && !callback_only && (modifiers & uiModControl) && !(modifiers & uiModAlt) &&
               (is_class(view, "tedit") || is_class(view, "field"))) {
        unsigned letter = key_letter(event);
        // Control+C reaches the native control even in a read-only text, as copying changes
        // nothing; cut, paste and undo need an editable one.
        bool editable = controls::is_editable(view);
        if (letter == 'C' || (editable && (letter == 'X' || letter == 'V' || letter == 'Z')))
            note_not_handled(not_handled, true);
        if (!goes_on) return 0;
    }
    if (post_late(context, view, event) != uiOk) return 0;
    // Set only once the event is queued; collect_dbcs_char uses the flag up when it deals with the
    // character.
    app->key_handled = true;
    return 0;
}

/// The may-lose-focus question to the window's focus owner when another view is clicked.
win::LRESULT mouse_activate(yvContext* context, App* app, uiView* view) {
    uiWindow* window = view->window;
    uiView* owner = window ? window->focus_owner : nullptr;
    // With no owner, or a click on the owner itself, no focus would be lost and nobody is asked.
    if (!owner || owner == view) return win::MA_ACTIVATE;
    uiFocusQuery query{view, 0};
    send_request(context, owner, uiOpMayLoseFocus, &query, 0);
    // A refusal counts only while this window is already the active one; the click is then
    // swallowed. In another window the click still activates.
    return query.refused && app->active == window ? win::MA_NOACTIVATEANDEAT : win::MA_ACTIVATE;
}

bool is_shown_windowless(const uiView* view) {
    return (view->flags & view_flag::windowless) && (view->flags & view_flag::windowless_shown);
}

/// The first mapped windowless child under a point of the canvas.
uiView* child_at(uiView* view, win::POINT canvas) {
    // The right and bottom edges are excluded, so a child at x 10 with width 20 covers 10 to 29
    // and neighbours do not share a pixel. Where children overlap, the earlier sibling wins.
    for (uiView* child = view->first_child; child; child = child->next_sibling)
        if (is_shown_windowless(child) && canvas.x >= child->x && canvas.x < child->x + child->width &&
            canvas.y >= child->y && canvas.y < child->y + child->height)
            return child;
    return nullptr;
}

bool has_windowless_children(const uiView* view) {
    for (const uiView* child = view->first_child; child; child = child->next_sibling)
        if (is_shown_windowless(child)) return true;
    return false;
}

void post_pointer(yvContext* context, win::UINT msg, win::WPARAM key_state, win::POINT point, uiView* target) {
    uiEvent e{};
    if (mouse_event(context, msg, key_state, point, target, &e)) post_late(context, target, e);
}

}  // namespace

static void destroy_native(const uiView* view, win::HWND hwnd, win::HWND floating);
static void show_native(const uiView* view, bool shown);

bool register_view_window_class(const char* name, win::WNDPROC procedure, bool with_icon) {
    win::WNDCLASS wc{};
    // Without CS_DBLCLKS Windows would send a second plain press in place of the double-click
    // messages that the mouse table expects.
    wc.style = win::CS_DBLCLKS | win::CS_GLOBALCLASS;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = 4;
    if (with_icon) wc.hIcon = win::LoadIcon(0, win::MAKEINTRESOURCE(win::IDI_APPLICATION));
    wc.hCursor = win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_ARROW));
    wc.lpszClassName = name;
    return win::RegisterClass(&wc) != 0;
}

uiView* view_of(win::HWND hwnd) {
    if (!hwnd) return nullptr;
    // Toolkit windows are linked to their window records; every other linked window is a view's.
    char name[32] = {};
    win::GetClassName(hwnd, name, sizeof name);
    // The native classes of toolkit windows, whose links lead to window records rather than views.
    for (const char* window_class :
         {root_class_name, mdi_document_class_name, sdi_document_class_name, modal_class_name})
        if (std::strcmp(name, window_class) == 0) return nullptr;
    return static_cast<uiView*>(_UIZUTGETPARAMPROP(hwnd));
}

win::HWND parent_window_of(const uiView* view) {
    // Windowless ancestors are passed over, since they have no native window to be a parent; the
    // toolkit window itself is the last resort.
    for (const uiView* p = view->parent; p; p = p->parent)
        if (p->native_window) return p->native_window;
    return view->window ? view->window->native_window : 0;
}

void place(const uiView* view) {
    if (!(view->flags & view_flag::owns_native_window)) return;
    if (view->flags & view_flag::separate_window) {
        place_floating(view);
        return;
    }
    int x = view->x, y = view->y;
    // Positions are relative to the parent's canvas, while Windows wants them relative to the
    // nearest native ancestor. A view at 10 in a windowless parent at 50 with canvas_x -5, inside
    // a native view with canvas_x -20, lands at 10 - 5 + 50 - 20 = 35. The loop stops before
    // adding the native ancestor's own position.
    for (const uiView* p = view->parent; p; p = p->parent) {
        x += p->canvas_x;
        y += p->canvas_y;
        if (p->native_window) break;
        x += p->x;
        y += p->y;
    }
    // A bordered toolbar or status bar of the toolkit's own window classes sits inside the frame its window
    // draws round it.
    const bool toolkit_window = view->core_window || view->view_class == _UIDNVC(view->context);
    const int inset = (view->flags & view_flag::frame_bar) && (view->flags & view_flag::bordered) && toolkit_window
                          ? view->border_width
                          : 0;
    win::SetWindowPos(view->native_window, 0, x + inset, y + inset, view->width - 2 * inset, view->height - 2 * inset,
                      win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

void show(const uiView* view, bool shown) {
    if (!(view->flags & view_flag::owns_native_window)) return;
    // The native focus that a hidden window hands to its parent makes no other view the focus owner.
    App* app = shown ? nullptr : app_of(view->context);
    const bool suppressed = app && app->suppress_focus;
    if (app) app->suppress_focus = true;
    show_native(view, shown);
    // The app is looked up again because messages sent during the call may have ended it. The
    // earlier value is put back rather than false, so that nested calls keep an outer suppression.
    if (app && app_of(view->context) == app) app->suppress_focus = suppressed;
}

static void show_native(const uiView* view, bool shown) {
    // A floating bar's control stays visible in its window, which shows and hides instead.
    if (win::HWND floating = floating_window_of(view)) {
        win::ShowWindow(floating, shown ? win::SW_SHOWNA : win::SW_HIDE);
        return;
    }
    win::ShowWindow(view->native_window, shown ? win::SW_SHOWNA : win::SW_HIDE);
}

uiStatus post_late(yvContext* context, uiView* view, uiEvent& event) {
    event.target = view;
    return post_event(context, queue_late, event);
}

uiStatus post_first(yvContext* context, uiView* view, uiEvent& event) {
    event.target = view;
    return post_event(context, queue_first, event);
}

// Delivers without queuing, so the record may live on the caller's stack. The preset is what comes
// back when no handler changes the answer.
uiStatus send_request(yvContext* context, uiView* view, uint16_t op, void* record, uint16_t preset) {
    uiEvent event{};
    event.op = op;
    event.target = view;
    event.data.request.record = record;
    event.data.request.answered = preset;
    deliver_view_event(context, view, &event);
    return event.data.request.answered;
}

bool mouse_event(yvContext* context, win::UINT message, win::WPARAM key_state, win::POINT point, uiView* view,
                 uiEvent* out) {
    App* app = app_of(context);
    if (!app || !view) return false;
    message = client_message_of(message);
    // While set, pointer messages are dropped up to and including the next left or right release,
    // which clears the flag.
    if (app->swallow_pointer) {
        if (message == win::WM_LBUTTONUP || message == win::WM_RBUTTONUP) app->swallow_pointer = false;
        return false;
    }
    *out = uiEvent{};
    out->target = view;
    // Turns a window point into a canvas point: 40 in a canvas scrolled to -100 is 140.
    auto x = static_cast<int16_t>(point.x - view->canvas_x);
    auto y = static_cast<int16_t>(point.y - view->canvas_y);
    uint32_t modifiers = modifiers_of(key_state);
    uint16_t held = buttons_of(key_state);
    if (message == win::WM_MOUSEMOVE) {
        out->op = uiOpPointerMotion;
        out->data.motion = {x, y, modifiers, held};
        return true;
    }
    const MouseRow* row = mouse_row(message);
    if (!row || row->op == 0) return false;
    if (row->clicks) {
        // The list's owner is told at once rather than through the queue, so its list closes
        // before the new press is handled.
        uiView* owner = app->dropdown_owner;
        if (owner && owner != view && view->window && owner->window == view->window) {
            // A press elsewhere in the window closes the owner's dropped-down list.
            uiEvent outside{};
            outside.op = uiOpOutsidePress;
            outside.target = owner;
            deliver_view_event(context, owner, &outside);
        }
        out->op = row->op;
        // The key state of a press already includes the pressed button, so it is masked out to
        // leave the others that are down.
        out->data.press = {x, y, row->button, row->clicks, modifiers, static_cast<uint16_t>(held & ~row->button)};
        // The right button takes no capture, as no release event is made for it that would give
        // the capture up. A windowless view captures through its nearest native ancestor.
        if (row->op != uiOpRightButtonPress && takes_capture(view)) win::SetCapture(capture_window_of(view));
        return true;
    }
    // A release counts only while some window holds the capture; without one, there was no press
    // here that it could end.
    if (!win::GetCapture()) return false;
    out->op = row->op;
    uint16_t still = static_cast<uint16_t>(held & ~row->button);
    out->data.release = {x, y, row->button, modifiers, still};
    // With two buttons down, the capture stays until the second is released.
    if (still == 0 && takes_capture(view)) win::ReleaseCapture();
    return true;
}

uiStatus pointer_crossing(yvContext* context, uiView* view) {
    App* app = app_of(context);
    if (!app || view == app->view_under_pointer) return uiOk;
    uiView* previous = app->view_under_pointer;
    // Recorded before anything is posted, so a failed post does not make the same crossing start
    // again. The leave event goes out before the enter event, and a previous view that is now
    // hidden gets none.
    app->view_under_pointer = view;
    if (previous && is_mapped(previous))
        if (uiStatus status = post_plain(context, previous, uiOpPointerLeave, queue_late)) return status;
    if (view) return post_plain(context, view, uiOpPointerEnter, queue_late);
    return uiOk;
}

uiStatus change_focus(yvContext* context, uiView* view, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !window) return uiOk;
    // Noted even when the view already owns the focus, so the latest request is known in that case
    // too.
    app->last_focus_request = view;
    if (window->focus_owner == view) return uiOk;
    uiView* old_owner = window->focus_owner;
    // The owner changes before the events are posted, and a failed post does not undo it.
    window->focus_owner = view;
    app->pending_focus = view;
    // The area of the new owner, or of the old one when the focus goes to none, remembers the new owner.
    if (const uiView* placed = view ? view : old_owner) {
        const uint32_t area = (placed->flags & view_flag::area_bits) >> view_flag::area_shift;
        window->area_focus[area && area < 7 ? area : 1] = view;  // views outside the bars are in the content area
    }
    if (!old_owner && !view) return uiOk;
    uiView* meeting = meeting_point(old_owner, view);
    if (old_owner) {
        // When one view contains the other, that view is the meeting point and gets the event
        // itself. Otherwise the old chain is told from the inside out, up to but not including the
        // meeting point.
        if (old_owner == meeting) {
            if (post_plain(context, old_owner, uiOpFocusOut, queue_first)) return uiFailed;
        } else {
            for (uiView* v = old_owner; v && v != meeting; v = v->parent)
                if (post_plain(context, v, uiOpFocusOut, queue_first)) return uiFailed;
        }
    }
    if (view) {
        if (view == meeting) {
            if (post_plain(context, view, uiOpFocusIn, queue_first)) return uiFailed;
        } else if (post_focus_in_path(context, meeting, view)) {
            return uiFailed;
        }
    }
    return uiOk;
}

// The first that applies wins: busy, help mode, the application's named cursor, then the window's
// own. False means that none applied and the caller is free to choose.
bool set_cursor(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app) return false;
    if (app->flags & app_flag::busy_cursor) {
        win::SetCursor(win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_WAIT)));
        return true;
    }
    if (menus::help_mode(context)) {
        win::SetCursor(win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_HELP)));
        return true;
    }
    if (win::HCURSOR named = cursor_for_name(context, string_view_of(app->ws_cursor))) {
        win::SetCursor(named);
        return true;
    }
    if (!window || !window->cursor_handle) return false;
    win::SetCursor(window->cursor_handle);
    return true;
}

void collect_dbcs_char(yvContext* context, unsigned character, bool* pass_on, bool* wait) {
    *pass_on = true;
    *wait = false;
    App* app = app_of(context);
    if (!app) return;
    auto byte = static_cast<win::BYTE>(character & 0xFF);
    // The flag is used up whether or not the character is a lead byte. A lead byte is stored and
    // held back until its trail byte comes; a character above 0xFF is already whole and is passed
    // on.
    if (app->key_handled) {
        app->key_handled = false;
        if (character <= 0xFF && win::IsDBCSLeadByte(byte)) {
            app->dbcs_buffer[0] = static_cast<char>(byte);
            app->dbcs_pending = 1;
            *pass_on = false;
            *wait = true;
        }
        return;
    }
    // The trail byte completes the character only when a lead byte is waiting in the buffer.
    if (app->dbcs_pending == 1) {
        app->dbcs_buffer[1] = static_cast<char>(byte);
        app->dbcs_buffer[2] = '\0';
        app->dbcs_pending = 0;
    }
}

void client_mouse(uiView* view, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam, bool drawn) {
    yvContext* context = view->context;
    win::POINT point = win::MAKEPOINT(lparam);
    win::POINT canvas{point.x - view->canvas_x, point.y - view->canvas_y};
    // A drawn view looks for a child only where its children paint, and keeps the child's cursor anywhere
    // there; a disabled child takes the pointer from it without acting on it.
    const bool covered = drawn ? in_covered_region(view, point.x, point.y) : has_windowless_children(view);
    uiView* child = covered ? child_at(view, canvas) : nullptr;
    if (!child) {
        // A drawn view keeps its child cursor in gaps inside the covered region and drops it
        // outside; other views drop it as soon as no child is hit.
        if (!drawn || !covered) view->pointer_over_child = false;
        post_pointer(context, msg, wparam, point, view);
        return;
    }
    if (!(child->flags & view_flag::enabled)) {
        if (!drawn) post_pointer(context, msg, wparam, point, view);
        return;
    }
    pointer_crossing(context, child);
    win::POINT in_child{canvas.x - child->x, canvas.y - child->y};
    // mouse_event takes points of the view's own window; a child's canvas offset is undone there.
    win::POINT child_point{in_child.x + child->canvas_x, in_child.y + child->canvas_y};
    // A callback-only child gets the raw event with no focus change and without affecting the
    // cursor flag.
    if (child->eventmode == uiEventModeCallback) {
        post_pointer(context, msg, wparam, child_point, child);
        return;
    }
    view->pointer_over_child = true;
    if (msg != win::WM_LBUTTONDOWN) {
        post_pointer(context, msg, wparam, child_point, child);
        return;
    }
    uiWindow* window = child->window;
    if (uiView* owner = window ? window->focus_owner : nullptr; owner && owner != child) {
        uiFocusQuery query{child, 0};
        send_request(context, owner, uiOpMayLoseFocus, &query, 0);
        // A refusal drops the press altogether: the focus stays and the child hears nothing.
        if (query.refused) return;
    }
    change_focus(context, child, window);
    // A class that works with presses itself (a toolbar) gets the press as well.
    if (child->view_class && (child->view_class->event_mask & event_mask::buttons))
        post_pointer(context, msg, wparam, child_point, child);
}

void release_view(yvContext* context, uiView* view) {
    // Done for windowless views too, before the early return below, because these records may
    // point to a view of either kind.
    if (App* app = app_of(context)) {
        if (app->view_under_pointer == view) app->view_under_pointer = nullptr;
        if (app->last_focus_request == view) app->last_focus_request = nullptr;
        if (app->dropdown_owner == view) app->dropdown_owner = nullptr;
    }
    if (view->window && view->window->focus_owner == view) view->window->focus_owner = nullptr;
    if (!(view->flags & view_flag::owns_native_window)) return;
    controls::release_instance(context, view);
    if (view->control_brush) win::DeleteObject(view->control_brush);
    view->control_brush = 0;
    // The handles are copied out and the view's fields cleared before the window is destroyed, so
    // that messages sent during the destruction find a view without a window.
    win::HWND hwnd = view->native_window;
    win::HWND floating = floating_window_of(view);
    view->flags &= ~(view_flag::owns_native_window | view_flag::separate_window);
    view->native_window = 0;
    view->core_window = false;
    // The native focus that leaves with the window makes no other view the focus owner.
    App* app = app_of(context);
    const bool suppressed = app && app->suppress_focus;
    if (app) app->suppress_focus = true;
    destroy_native(view, hwnd, floating);
    if (app_of(context) == app && app) app->suppress_focus = suppressed;
}

static void destroy_native(const uiView* view, win::HWND hwnd, win::HWND floating) {
    // The control is a child of the floating window and is destroyed along with it, so its own
    // procedure is put back and its link cut beforehand.
    if (floating && win::IsWindow(floating)) {
        // The floating window goes with its bar.
        if (win::IsWindow(hwnd)) {
            if (view->native_procedure)
                win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(view->native_procedure));
            _UIZUTSETPARAMPROP(hwnd, nullptr);
        }
        win::DestroyWindow(floating);
        return;
    }
    if (!win::IsWindow(hwnd)) return;
    // Give the window back its own procedure, so that nothing of the view is reached while it goes.
    if (view->native_procedure)
        win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(view->native_procedure));
    _UIZUTSETPARAMPROP(hwnd, nullptr);
    win::DestroyWindow(hwnd);
}

}  // namespace viewkit::native

using namespace viewkit;
using namespace viewkit::native;

namespace {

/// What a host of run-time loaded controls asks of the view record (see uiVwZAttachNative).
uiStatus attach_native(uiView* view, void* instance, uiNativeWindow window, uiWindowProcedure base_procedure) {
    // The link to the view is made first, and if that fails the view record is left unchanged.
    if (!view || !win::IsWindow(window) || _UIZUTSETPARAMPROP(window, view) != uiOk) return uiFailed;
    view->instance = instance;
    view->native_window = window;
    view->native_procedure = base_procedure;
    view->attached_window = true;
    view->flags |= view_flag::owns_native_window;
    view->flags &= ~view_flag::windowless;
    // Windows of the toolkit's own window classes are not recognised as views by view_of, so they
    // are not placed here.
    if (view_of(window) == view) place(view);
    return uiOk;
}

uint32_t host_flags(const uiView* view) {
    return view->flags & (view_flag::routes_to_callback | view_flag::bordered);
}

}  // namespace

VIEWKIT_API intptr_t _UIVWZDEFWNDPROC(uiView* view, uiNativeWindow window, unsigned message, uintptr_t wparam,
                                      intptr_t lparam, uint16_t* not_handled) {
    // The default is that the native control goes on with the message; the cases below clear the
    // flag when they have taken it.
    note_not_handled(not_handled, true);
    if (!view || !view->context) return message == uiVwZAttachNative ? uiFailed : 0;
    // These two messages are answered only with the key in lparam, and before the App lookup, so a
    // host gets its answer even without one.
    if (lparam == uiVwZRequestKey && (message == uiVwZAttachNative || message == uiVwZFlags)) {
        note_not_handled(not_handled, false);
        if (message == uiVwZFlags) return intptr_t(host_flags(view));
        auto* attachment = reinterpret_cast<const uiVwZAttachment*>(wparam);
        if (!attachment) return uiFailed;
        return attach_native(view, attachment->instance, window, attachment->base_procedure);
    }
    yvContext* context = view->context;
    App* app = app_of(context);
    if (!app) return 0;
    switch (message) {
        case win::WM_SETFOCUS:
            if (!app->suppress_focus) native::change_focus(context, view, view->window);
            return 0;
        case win::WM_ENABLE: {
            uiEvent event{};
            event.op = wparam ? uiOpViewEnabled : uiOpViewDisabled;
            native::post_late(context, view, event);
            return 0;
        }
        case win::WM_SHOWWINDOW: {
            // The frame of a framed control shows and hides with it, in the parent.
            if (drawn_in_3d(view) && view->parent) view->parent->flags |= view_flag::covered_stale;
            if (view->view_class && (view->view_class->flags & uiClassNoMapEvents)) return 0;
            uiEvent event{};
            event.op = wparam ? uiOpViewMapped : uiOpViewUnmapped;
            native::post_late(context, view, event);
            return 0;
        }
        case win::WM_SETCURSOR:
            // Child windows pass WM_SETCURSOR up to their parents, so wparam is compared with this
            // window; otherwise a pointer over a child would count as entering this view.
            if (static_cast<win::HWND>(wparam) == window) native::pointer_crossing(context, view);
            if (view->eventmode == uiEventModeCallback) {
                note_not_handled(not_handled, false);
                return 0;
            }
            if (native::set_cursor(context, view->window)) {
                note_not_handled(not_handled, false);
                return 1;
            }
            return 0;
        case win::WM_MOUSEACTIVATE:
            note_not_handled(not_handled, false);
            return native::mouse_activate(context, app, view);
        case win::WM_KEYDOWN:
        case win::WM_CHAR:
        case win::WM_SYSKEYDOWN:
        case win::WM_SYSCHAR:
            return native::handle_key(context, app, view, message, wparam, lparam, not_handled);
        case win::WM_COMMAND:
        case win::WM_CTLCOLOR:  // a child control asks for the colours its view was given
        case win::WM_HSCROLL:
        case win::WM_VSCROLL: {
            win::LRESULT result = 0;
            // The child that sent the message is tried first; only a command that no child takes
            // goes on to the menus.
            if (native::route_child_message(window, message, wparam, lparam, &result) ||
                (message == win::WM_COMMAND &&
                 menus::window_message(context, window, message, wparam, lparam, &result)))
                note_not_handled(not_handled, false);
            return result;
        }
        case win::WM_DRAWITEM:
        case win::WM_MEASUREITEM:
        case win::WM_MENUSELECT: {
            // Owner-drawn menu entries and the highlight of an entry, for menus this view's window shows.
            win::LRESULT result = 0;
            if (menus::window_message(context, window, message, wparam, lparam, &result))
                note_not_handled(not_handled, false);
            return result;
        }
        default:
            break;
    }
    if (message >= win::WM_MOUSEFIRST && message <= win::WM_MBUTTONDBLCLK) {
        uiEvent event{};
        if (native::mouse_event(context, message, wparam, win::MAKEPOINT(lparam), view, &event))
            if (native::post_late(context, view, event) != uiOk) return 0;
        // In callback mode the native control does not see the mouse message at all; in the other
        // modes it handles it as well as the event being queued.
        if (view->eventmode == uiEventModeCallback) note_not_handled(not_handled, false);
    }
    return 0;
}
