// The procedures of the toolkit's native windows: the frame with its document area, documents inside the
// frame or on their own, and dialogs. Each finds its window through the window's property, turns the
// native messages it cares about into toolkit events or work on the window, and passes the rest on.
#include <algorithm>
#include <cstring>

#include "../controls/native_views.h"
#include "../core/codes.h"
#include "../core/strings.h"
#include "../toolbar/tool_tips.h"
#include "controls/native_views.h"
#include "menus/menus_internal.h"
#include "window_internal.h"

namespace viewkit {

bool toolkit_showing = false;
WindowMessageHandler view_message_handler = nullptr;

const char* const root_class_name = "vkitMDIroot";
const char* const mdi_document_class_name = "vkitMDIdocument";
const char* const sdi_document_class_name = "vkitSDIdocument";
const char* const modal_class_name = "vkitModal";

WindowSystemState* window_system_of(yvContext* context) {
    App* app = app_of(context);
    return app ? app->windows : nullptr;
}

namespace {

using namespace window_flag;

// The document area's own procedure, the same for every frame: it must see the area's last messages even
// after the frame's record has gone.
win::WNDPROC document_area_procedure = nullptr;

constexpr win::UINT first_document_id = 0x7005;
constexpr win::HMENU document_area_id = 0xCAC;

/// Toolkit scroll codes of the scroll event.
enum ScrollCode : int16_t {
    scroll_page_down = 1,
    scroll_page_up = 2,
    scroll_line_down = 3,
    scroll_line_up = 4,
    scroll_top = 5,
    scroll_bottom = 6,
    scroll_track = 7,
    scroll_position = 8,
};

uiWindow* record_of(win::HWND hwnd) {
    auto* window = static_cast<uiWindow*>(_UIZUTGETPARAMPROP(hwnd));
    if (!window || (window->flags & being_freed) || window->native_window != hwnd) return nullptr;
    return window;
}

uiStatus post_to_window(yvContext* context, uiWindow* window, uint16_t op, Queue queue = queue_late) {
    uiEvent event{};
    event.op = op;
    event.target = window;
    return post_event(context, queue, event);
}

void post_to_window_system(yvContext* context, uint16_t op) {
    uiEvent event{};
    event.op = op;
    post_event(context, queue_late, event);
}

void post_to_views(yvContext* context, uiView* view, uint16_t op) {
    for (; view; view = view->next_sibling) {
        const bool built_in = view->view_class && (view->view_class->flags & uiClassBuiltIn);
        if (!built_in || (view->view_class->flags & uiClassGetsActivation)) {
            uiEvent event{};
            event.op = op;
            event.target = view;
            post_event(context, queue_late, event);
        }
        post_to_views(context, view->first_child, op);
    }
}

void post_to_kind_views(yvContext* context, uiWindow* window, uint16_t op) {
    for (uiView* view : window->kind_views) {
        if (!view) continue;
        uiView* next = view->next_sibling;
        view->next_sibling = nullptr;  // just this subtree
        post_to_views(context, view, op);
        view->next_sibling = next;
    }
}

uiView* scroll_bar_of(uiWindow* window, win::HWND control, bool vertical) {
    uiView* bar = window->kind_views[vertical ? 1 : 2];
    if (control) {
        for (uiView* view : {window->kind_views[1], window->kind_views[2]})
            if (view && view->native_window == control && view->native_window != window->native_window) return view;
    }
    return bar;
}

/// A native scroll message as a toolkit scroll event, dispatched at once to the bar and then to the content.
void scroll_message(yvContext* context, uiWindow* window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    const bool vertical = message == win::WM_VSCROLL;
    const win::UINT code = win::LOWORD(wparam);
    win::HWND control = win::LOWORD(static_cast<uintptr_t>(lparam));
    if (code == win::SB_ENDSCROLL) {
        win::ClipCursor(nullptr);
        return;
    }
    if (code > win::SB_ENDSCROLL) return;
    win::HWND source = control ? control : window->native_window;
    const int bar = control ? win::SB_CTL : (vertical ? win::SB_VERT : win::SB_HORZ);
    int minimum = 0, maximum = 0;
    win::GetScrollRange(source, bar, &minimum, &maximum);
    const int current = win::GetScrollPos(source, bar);
    const int page = std::max(1, (maximum - minimum) / 10);
    const int thumb = static_cast<int16_t>(win::HIWORD(wparam));
    uiScrollData data{};
    int value = current;
    switch (code) {
        case win::SB_LINEUP: data.code = scroll_line_up, value = current - 1; break;
        case win::SB_LINEDOWN: data.code = scroll_line_down, value = current + 1; break;
        case win::SB_PAGEUP: data.code = scroll_page_up, value = current - page; break;
        case win::SB_PAGEDOWN: data.code = scroll_page_down, value = current + page; break;
        case win::SB_THUMBPOSITION: data.code = scroll_position, value = thumb; break;
        case win::SB_THUMBTRACK: data.code = scroll_track, value = thumb; break;
        case win::SB_TOP: data.code = scroll_top, value = minimum; break;
        case win::SB_BOTTOM: data.code = scroll_bottom, value = maximum; break;
        default: return;
    }
    data.minimum = static_cast<int16_t>(minimum);
    data.maximum = static_cast<int16_t>(maximum);
    data.page = 0;
    data.value = static_cast<int16_t>(std::clamp(value, minimum, std::max(minimum, maximum)));
    data.orientation = vertical ? 0 : 1;
    uiEvent event{};
    event.op = uiOpScrollNotice2;
    static_assert(sizeof(uiScrollData) <= sizeof(event.data.bytes));
    std::memcpy(event.data.bytes, &data, sizeof data);
    WindowSystemState* ws = window_system_of(context);
    if (ws) ws->scrolling = true;
    for (uiView* target : {scroll_bar_of(window, control, vertical), window->kind_views[0]}) {
        if (!target) continue;
        event.target = target;
        _UIEDVW(context, target, &event);
    }
    if ((ws = window_system_of(context))) ws->scrolling = false;
}

/// Frame styles of the border drawing for a bar's border styles 1 (raised) and 2 (sunken); 0 is a plain line.
constexpr int16_t frame_plain = 0, frame_raised = 3, frame_sunken = 4;

/// The frame bars' borders and the lines between them and the content, and the corner between two scroll
/// bars: what of the client area no view covers.
void paint_frame_bars(yvContext* context, uiWindow* window) {
    using namespace separator_flag;
    uiView* const* v = window->kind_views;
    auto shown = [](const uiView* view) { return view && (view->flags & view_flag::mapped); };
    const bool corner = v[0] && v[1] && v[2] && window->vsa_type != 1 && window->hsa_type != 1;
    if (!shown(v[3]) && !shown(v[4]) && !shown(v[5]) && !corner) return;
    win::HDC dc = win::GetDC(window->native_window);
    if (!dc) return;
    for (const uiView* bar : {v[4], v[3], v[5]}) {
        if (!shown(bar) || !(bar->flags & view_flag::bordered) || !bar->border_width) continue;
        const int16_t style = bar->borderbevel == 1 ? frame_raised : bar->borderbevel == 2 ? frame_sunken : frame_plain;
        auto pack = [](int low, int high) {
            return static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                   (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
        };
        _UIFRZRECTANGLE(context, dc, pack(bar->x, bar->y), pack(bar->width, bar->height),
                        static_cast<int16_t>(bar->border_width), style, background_of(context, bar));
    }
    auto line = [&](int pen, int x1, int y1, int x2, int y2) {
        win::HGDIOBJ old = win::SelectObject(dc, win::GetStockObject(pen));
        win::MoveToEx(dc, x1, y1, nullptr);
        win::LineTo(dc, x2, y2);
        win::SelectObject(dc, old);
    };
    if (shown(v[4]) && (window->separators & under_horizontal_toolbar))
        line(win::BLACK_PEN, v[4]->x, v[4]->y + v[4]->height, v[4]->x + v[4]->width, v[4]->y + v[4]->height);
    if (shown(v[3]) && (window->separators & beside_vertical_toolbar)) {
        const int x = window->direction == uiOrderRightToLeft ? v[3]->x - 1 : v[3]->x + v[3]->width;
        line(win::BLACK_PEN, x, v[3]->y, x, v[3]->y + v[3]->height);
    }
    if (shown(v[5]) && (window->separators & above_status_bar))
        line(win::WHITE_PEN, v[5]->x, v[5]->y - 1, v[5]->x + v[5]->width, v[5]->y - 1);
    if (corner) {
        // Below the vertical bar and beside the horizontal one.
        const win::RECT square{v[1]->x, v[2]->y, v[1]->x + v[1]->width, v[2]->y + v[2]->height};
        win::HBRUSH brush = win::CreateSolidBrush(background_of(context, v[0]));
        if (brush) {
            win::FillRect(dc, &square, brush);
            win::DeleteObject(brush);
        }
    }
    win::ReleaseDC(window->native_window, dc);
}

/// An iconified window shows its icon.
void paint_icon(uiWindow* window) {
    win::PAINTSTRUCT paint{};
    win::HDC dc = win::BeginPaint(window->native_window, &paint);
    if (dc && window->icon_handle) win::DrawIcon(dc, 0, 0, window->icon_handle);
    win::EndPaint(window->native_window, &paint);
}

struct Answer {
    bool pass_on = true;
    win::LRESULT result = 0;
};

Answer taken(win::LRESULT result = 0) {
    return Answer{false, result};
}

void store_position(uiWindow* window) {
    if (window->flags & iconified) return;
    win::RECT rect{};
    win::GetWindowRect(window->native_window, &rect);
    win::POINT at{rect.left, rect.top};
    if (win::HWND parent = (win::GetWindowLong(window->native_window, win::GWL_STYLE) & win::WS_CHILD)
                               ? win::GetParent(window->native_window)
                               : 0)
        win::ScreenToClient(parent, &at);
    window->x = static_cast<int16_t>(at.x);
    window->y = static_cast<int16_t>(at.y);
}

void note_menu_bar_hit(uiWindow* window, bool on_bar) {
    if (!on_bar) {
        window->flags &= ~on_menu_bar;
        return;
    }
    window->flags |= on_menu_bar;
    const win::HWND focus = win::GetFocus();
    if (focus && top_level_of(focus) != top_level_of(window->native_window))
        window->flags |= focus_elsewhere;
    else
        window->flags &= ~focus_elsewhere;
}

/// A press on the menu bar of a window that is only now becoming active waits until its activation has been
/// served, so that the application sees the window active before the menu opens. True when held back.
bool hold_bar_press(yvContext* context, uiWindow* window, win::LPARAM lparam) {
    App* app = app_of(context);
    WindowSystemState* ws = window_system_of(context);
    if (!app || !ws || !app->active || !(window->flags & on_menu_bar)) return false;
    // Nothing to wait for once the active window's activation has been served, also when the window manager's
    // report of it came before the press and the focus has not followed into the window yet: no later
    // activation would let the press go.
    const bool served = app->active->native_window == ws->last_activated;
    const bool layer_agrees = win::GetActiveWindow() == top_level_of(app->active->native_window);
    if (served && (!(window->flags & focus_elsewhere) || layer_agrees)) return false;
    window->flags |= bar_press_held;
    window->held_press_x = static_cast<int16_t>(win::LOWORD(static_cast<uintptr_t>(lparam)));
    window->held_press_y = static_cast<int16_t>(win::HIWORD(static_cast<uintptr_t>(lparam)));
    ws->last_activated = app->active->native_window;
    return true;
}

/// Hands a message on to the window layer. Its window menu's Move and Size move or size the window in a loop of
/// the layer's own, from which the toolkit's loop does not run: for that while, what the window uncovers is
/// exposed at once, so that the window is drawn as it goes and not only when the loop ends.
template <class Default>
win::LRESULT passed_on(yvContext* context, win::UINT message, win::WPARAM wparam, Default&& handle) {
    const win::UINT command = static_cast<win::UINT>(wparam & 0xFFF0);
    App* app = app_of(context);
    if (message != win::WM_SYSCOMMAND || (command != win::SC_MOVE && command != win::SC_SIZE) || !app) return handle();
    const uint32_t before = app->flags & app_flag::expose_at_once;
    app->flags |= app_flag::expose_at_once;
    const win::LRESULT result = handle();
    if (app_of(context) == app) app->flags = (app->flags & ~app_flag::expose_at_once) | before;
    return result;
}

/// The help key leaves a request behind in the key translation; it is answered at once, by the active window
/// or else by the window system. True when there was one.
bool answer_help_request(yvContext* context) {
    App* app = app_of(context);
    if (!app || !menus::take_help_request(context)) return false;
    uiEvent help{};
    if (uiWindow* active = app->active) {
        help.op = uiOpWindowHelp;
        help.target = active;
        deliver_window_event(context, active, &help);
    } else {
        help.op = uiOpHelpUnhandled;
        _UIEDWS(context, &help);
    }
    return true;
}

/// A pop-up list of the active window that is dropped down goes up again.
void close_dropped_list(yvContext* context) {
    App* app = app_of(context);
    uiView* owner = app && app->active ? app->active->focus_owner : nullptr;
    if (!owner || owner->view_class != _UIPLVC(context) || (owner->flags & view_flag::windowless) ||
        !owner->native_window)
        return;
    if (win::SendMessage(owner->native_window, win::CB_GETDROPPEDSTATE, 0, 0))
        win::SendMessage(owner->native_window, win::CB_SHOWDROPDOWN, win::FALSE, 0);
}

/// The handling every kind of window shares.
Answer shared_handler(uiWindow* window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    yvContext* context = window->context;
    App* app = app_of(context);
    if (!app) return {};
    win::LRESULT view_result = 0;
    if (view_message_handler && view_message_handler(context, window, message, wparam, lparam, &view_result))
        return taken(view_result);
    // Messages of child controls go to their views first.
    win::LRESULT child_result = 0;
    if (native::route_child_message(window->native_window, message, wparam, lparam, &child_result))
        return taken(child_result);
    // Alt and a bar title's mnemonic opens that drop-down: the frame's own default does it (the document
    // itself when documents are top-level windows).
    if (message == win::WM_SYSCHAR &&
        menus::is_bar_mnemonic(context, window, code_in_set(application_set(context), static_cast<uint32_t>(wparam)))) {
        win::HWND frame = menus::bar_window_of(context, window);
        return taken(win::DefWindowProc(frame ? frame : window->native_window, message, wparam, lparam));
    }
    // A help request that a key translation elsewhere left behind.
    if (answer_help_request(context) && !app_of(context)) return taken();
    // Keys: one translation for the whole toolkit, which also runs the menu keys.
    if (message == win::WM_KEYDOWN || message == win::WM_SYSKEYDOWN || message == win::WM_CHAR ||
        message == win::WM_SYSCHAR) {
        uiKey key{};
        const int handled = translate_key(context, message, wparam, lparam, &key);
        if (answer_help_request(context) && !app_of(context)) return taken();
        // F10 and the like over an icon (the window's, or the frame's active document's) are the window
        // layer's: only the menu keys and the help key take them.
        constexpr win::LPARAM alt_context = win::LPARAM{1} << 29;
        const uiWindow* front = app->active;
        const bool over_icon =
            (window->flags & iconified) || (!top_level_documents(app) && front && (front->flags & iconified));
        if (message == win::WM_SYSKEYDOWN && !(lparam & alt_context) && over_icon && handled != 1 && handled != 3)
            return {};
        switch (handled) {
            case 1:
            case 3: return taken();
            case 2: {
                uiEvent event{};
                event.op = uiOpWindowKey;
                event.target = window;
                event.data.key.code = key.keycap ? key.keycap : uiKeyCharacter + key.keyval;
                event.data.key.modifiers = key.modifiers;
                event.data.key.charset = key.cs ? key.cs : app->current_charset;
                post_event(context, queue_late, event);
                return taken();
            }
            default: return {};
        }
    }
    // A closed menu sends flags 0xFFFF and no menu; the menus then report the item left.
    if (message == win::WM_MENUSELECT && win::LOWORD(static_cast<uintptr_t>(lparam)) == 0xFFFF &&
        !win::HIWORD(static_cast<uintptr_t>(lparam)))
        if (WindowSystemState* ws = window_system_of(context)) ws->menu_open = false;
    // Menu commands, highlights, menu keys and owner-drawn menu items go to the menus first.
    win::LRESULT menu_result = 0;
    if (menus::window_message(context, window->native_window, message, wparam, lparam, &menu_result))
        return taken(menu_result);
    switch (message) {
        case win::WM_SIZE:
            size_changed(context, window, static_cast<unsigned>(wparam), win::LOWORD(static_cast<uintptr_t>(lparam)),
                         win::HIWORD(static_cast<uintptr_t>(lparam)));
            return {};
        case win::WM_ACTIVATE: {
            app->flags &= ~app_flag::skip_stale_activation;
            const bool active = win::LOWORD(wparam) != win::WA_INACTIVE;
            window_activated(context, window, active);
            if (active && win::GetFocus() != window->native_window &&
                !win::IsChild(window->native_window, win::GetFocus()))
                win::SetFocus(window->native_window);
            return taken();
        }
        case win::WM_PAINT: {
            if (window->flags & iconified) {
                paint_icon(window);
                return taken(0);
            }
            // The content view repaints the damage of the client area (expose events); the frame bars'
            // borders go over what their views drew.
            const bool painted = paint_window(context, window);
            paint_frame_bars(context, window);
            if (painted) return taken(0);
            return {};
        }
        case win::WM_CLOSE:
            post_to_window(context, window, uiOpCloseRequest);
            return taken();
        case win::WM_QUERYENDSESSION: {
            if (app->flags & app_flag::stop_requested) return {};
            uiEvent event{};
            event.op = uiOpQuitRequest;
            _UIEDWS(context, &event);
            if ((app = app_of(context)) && (app->flags & app_flag::stop_requested)) wake_loop(context);
            return taken(0);
        }
        case win::WM_SETFOCUS:
            restore_native_focus(context);
            return {};
        case win::WM_SETCURSOR:
            if (menus::help_mode(context) && win::LOWORD(static_cast<uintptr_t>(lparam)) == win::HTCLIENT) {
                win::SetCursor(win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_HELP)));
                return taken(win::TRUE);
            }
            if (win::LOWORD(static_cast<uintptr_t>(lparam)) == win::HTCLIENT && window->cursor_handle &&
                static_cast<win::HWND>(wparam) == window->native_window) {
                win::SetCursor(window->cursor_handle);
                return taken(win::TRUE);
            }
            return {};
        case win::WM_GETMINMAXINFO:
            if (lparam) size_limits(context, window, reinterpret_cast<win::MINMAXINFO*>(lparam));
            return {};
        case win::WM_QUERYDRAGICON:
            return taken(window->icon_handle);
        case win::WM_NCHITTEST: {
            const win::LRESULT hit = win::DefWindowProc(window->native_window, message, wparam, lparam);
            note_menu_bar_hit(window, hit == win::HTMENU);
            return taken(hit);
        }
        case win::WM_PARENTNOTIFY:
            if (win::LOWORD(wparam) == win::WM_LBUTTONDOWN)
                if (WindowSystemState* ws = window_system_of(context); ws && ws->mdi_client) {
                    win::POINT at{static_cast<int16_t>(win::LOWORD(static_cast<uintptr_t>(lparam))),
                                  static_cast<int16_t>(win::HIWORD(static_cast<uintptr_t>(lparam)))};
                    win::ClientToScreen(window->native_window, &at);
                    if (win::WindowFromPoint(at) == ws->mdi_client) close_dropped_list(context);
                }
            return {};
        case win::WM_NCLBUTTONDOWN:
            close_dropped_list(context);
            if (wparam == win::HTMENU && hold_bar_press(context, window, lparam)) return taken();
            return {};
        case win::WM_WINDOWPOSCHANGING:
            // The toolkit's own showing changes no window's place in the stack.
            if (toolkit_showing && lparam) reinterpret_cast<win::WINDOWPOS*>(lparam)->flags |= win::SWP_NOZORDER;
            return {};
        case win::WM_WINDOWPOSCHANGED:
            store_position(window);
            return {};
        case win::WM_COMMAND:
            return {};  // menus took theirs above; a native control's goes to its view
        case win::WM_SYSCOMMAND:
            if ((wparam & 0xFFF0) == win::SC_MINIMIZE) {
                toolbar::cancel_showing_tip(context);
                if (!(window->flags & iconified)) window->flags |= iconified | iconified_unreported;
            }
            return {};
        case win::WM_HSCROLL:
        case win::WM_VSCROLL:
            scroll_message(context, window, message, wparam, lparam);
            return taken();
        case win::WM_INITMENU:
            if (WindowSystemState* ws = window_system_of(context)) ws->menu_open = true;
            return {};
        case win::WM_MOUSEACTIVATE:
            if (app->modal_depth == 0)
                if (WindowSystemState* ws = window_system_of(context)) ws->previous_active = nullptr;
            return {};
        case win::WM_QUERYOPEN:
            query_palette_before_opening(window);
            return {};
        case win::WM_QUERYNEWPALETTE:
        case win::WM_PALETTECHANGED: {
            win::LRESULT changed = 0;
            if (window_palette_message(window, message, wparam, &changed)) return taken(changed);
            return {};
        }
        default:
            return {};
    }
}

win::LRESULT root_procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    if (message == win::WM_CREATE) {
        auto* create = reinterpret_cast<win::CREATESTRUCT*>(lparam);
        auto* window = static_cast<uiWindow*>(create ? create->lpCreateParams : nullptr);
        WindowSystemState* ws = window ? window_system_of(window->context) : nullptr;
        if (!window || !ws) return -1;
        window->native_window = hwnd;
        _UIZUTSETPARAMPROP(hwnd, window);
        win::CLIENTCREATESTRUCT client{menus::window_list_menu(window->context), first_document_id};
        // Without scroll bars of its own: the window layer would show them whether needed or not.
        win::DWORD style = win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN | win::MDIS_ALLCHILDSTYLES;
        ws->mdi_client = win::CreateWindowEx(0, "MDIClient", "", style, 0, 0, 0, 0, hwnd, document_area_id, 0, &client);
        if (!ws->mdi_client) return -1;
        win::ShowWindow(ws->mdi_client, win::SW_SHOW);
        ws->client_procedure = reinterpret_cast<win::WNDPROC>(win::GetWindowLong(ws->mdi_client, win::GWL_WNDPROC));
        document_area_procedure = ws->client_procedure;
        win::SetWindowLong(ws->mdi_client, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(&client_procedure));
        return 0;
    }
    uiWindow* window = record_of(hwnd);
    WindowSystemState* ws = window ? window_system_of(window->context) : nullptr;
    win::HWND client = ws ? ws->mdi_client : 0;
    if (!window || !ws) return win::DefFrameProc(hwnd, client, message, wparam, lparam);
    yvContext* context = window->context;
    switch (message) {
        case win::WM_SIZE:
            shared_handler(window, message, wparam, lparam);
            return 0;  // the layout places the document area
        case win::WM_ACTIVATE:
            if (win::LOWORD(wparam) == win::WA_INACTIVE) ws->document_just_activated = false;
            return win::DefFrameProc(hwnd, client, message, wparam, lparam);
        case win::WM_NCACTIVATE:
            if (!toolkit_showing) window_activated(context, window, wparam != 0);
            return win::DefFrameProc(hwnd, client, message, wparam, lparam);
        case win::WM_CLOSE:
            post_to_window_system(context, uiOpQuitRequest);
            return 0;
        case win::WM_ACTIVATEAPP:
            if (App* app = app_of(context)) {
                if (wparam)
                    app->flags |= app_flag::application_active;
                else
                    app->flags &= ~app_flag::application_active;
            }
            if (!wparam) toolbar::cancel_showing_tip(context);
            return win::DefFrameProc(hwnd, client, message, wparam, lparam);
        case win::WM_WINDOWPOSCHANGED:
            store_position(window);
            place_docked(context);
            return win::DefFrameProc(hwnd, client, message, wparam, lparam);
        case win::WM_COMMAND:
            if (!win::LOWORD(static_cast<uintptr_t>(lparam))) {
                win::LRESULT menu_result = 0;
                if (menus::window_message(context, hwnd, message, wparam, lparam, &menu_result)) return menu_result;
                return win::DefFrameProc(hwnd, client, message, wparam, lparam);
            }
            break;
        case win::WM_PARENTNOTIFY:
            // A press that brings us to the front from another program: the toolbar lets it go by.
            if (App* app = app_of(context);
                app && (win::LOWORD(wparam) == win::WM_LBUTTONDOWN || win::LOWORD(wparam) == win::WM_RBUTTONDOWN ||
                        win::LOWORD(wparam) == win::WM_MBUTTONDOWN)) {
                if (app->flags & app_flag::application_active)
                    app->flags &= ~app_flag::activated_by_click;
                else
                    app->flags |= app_flag::activated_by_click;
            }
            break;
        case win::WM_QUERYNEWPALETTE:
        case win::WM_PALETTECHANGED: {
            win::LRESULT answer = 0;
            if (root_palette_message(window, message, wparam, &answer)) return answer;
            return win::DefFrameProc(hwnd, client, message, wparam, lparam);
        }
        default:
            break;
    }
    Answer answer = shared_handler(window, message, wparam, lparam);
    if (!answer.pass_on) return answer.result;
    return win::DefFrameProc(hwnd, client, message, wparam, lparam);
}

win::LRESULT mdi_document_procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    if (message == win::WM_CREATE) {
        auto* create = reinterpret_cast<win::CREATESTRUCT*>(lparam);
        auto* mdi = static_cast<win::MDICREATESTRUCT*>(create ? create->lpCreateParams : nullptr);
        auto* window = mdi ? reinterpret_cast<uiWindow*>(mdi->lParam) : nullptr;
        if (!window) return -1;
        window->native_window = hwnd;
        _UIZUTSETPARAMPROP(hwnd, window);
        return 0;
    }
    uiWindow* window = record_of(hwnd);
    if (!window) return win::DefMDIChildProc(hwnd, message, wparam, lparam);
    yvContext* context = window->context;
    WindowSystemState* ws = window_system_of(context);
    switch (message) {
        case win::WM_NCACTIVATE:
            window_activated(context, window, wparam != 0);
            return win::DefMDIChildProc(hwnd, message, wparam, lparam);
        case win::WM_SYSCOMMAND:
            if ((wparam & 0xFFF0) == win::SC_NEXTWINDOW) {
                if (ws && ws->mdi_client) win::SendMessage(ws->mdi_client, win::WM_MDINEXT, hwnd, 0);
                return 0;
            }
            if ((wparam & 0xFFF0) == win::SC_RESTORE) window->flags |= restore_pending;
            break;
        case win::WM_MOVE:
            if (window->flags & restore_pending) {
                // A restored document is laid out again for its restored client area.
                window->flags &= ~restore_pending;
                win::RECT client{};
                win::GetClientRect(hwnd, &client);
                win::SendMessage(hwnd, win::WM_SIZE, win::SIZE_RESTORED,
                                 win::MAKELPARAM(static_cast<win::WORD>(client.right - client.left),
                                                 static_cast<win::WORD>(client.bottom - client.top)));
                if (!record_of(hwnd)) return win::DefMDIChildProc(hwnd, message, wparam, lparam);
            }
            break;
        case win::WM_CHILDACTIVATE:
            if (ws) ws->document_just_activated = true;
            break;
        case win::WM_MOUSEACTIVATE: {
            if (ws) ws->document_just_activated = true;
            App* app = app_of(context);
            const auto hit = static_cast<int16_t>(win::LOWORD(static_cast<uintptr_t>(lparam)));
            // A click on the frame of the active document gives the native focus back to its focus owner.
            if (app && app->active == window && hit != win::HTCLIENT && window->focus_owner != app->pending_focus) {
                app->pending_focus = window->focus_owner;
                restore_native_focus(context);
            }
            if (win::HIWORD(static_cast<uintptr_t>(lparam)) == win::WM_RBUTTONDOWN && !(window->flags & active)) {
                win::PostMessage(hwnd, win::WM_SETFOCUS, 0, 0);
                return win::MA_ACTIVATE;
            }
            break;
        }
        case win::WM_PARENTNOTIFY:
            if (win::LOWORD(wparam) == win::WM_RBUTTONDOWN) win::SendMessage(hwnd, win::WM_SETFOCUS, 0, 0);
            if (!record_of(hwnd)) return win::DefMDIChildProc(hwnd, message, wparam, lparam);
            if (ws) ws->document_just_activated = true;
            break;
        case win::WM_MDIACTIVATE: {
            // The frame answers the palette query for the document now in front.
            App* app = app_of(context);
            if (wparam && !(window->flags & window_flag::iconified) && app && app->root && has_own_native(app->root))
                win::SendMessage(app->root->native_window, win::WM_QUERYNEWPALETTE, 0, 0);
            if (!record_of(hwnd)) return win::DefMDIChildProc(hwnd, message, wparam, lparam);
            break;
        }
        default:
            break;
    }
    Answer answer = shared_handler(window, message, wparam, lparam);
    if (!answer.pass_on) return answer.result;
    return passed_on(context, message, wparam, [&] { return win::DefMDIChildProc(hwnd, message, wparam, lparam); });
}

win::LRESULT top_level_procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    if (message == win::WM_CREATE) {
        auto* create = reinterpret_cast<win::CREATESTRUCT*>(lparam);
        auto* window = static_cast<uiWindow*>(create ? create->lpCreateParams : nullptr);
        if (window) {
            window->native_window = hwnd;
            _UIZUTSETPARAMPROP(hwnd, window);
        }
        return 0;
    }
    uiWindow* window = record_of(hwnd);
    if (!window) return win::DefWindowProc(hwnd, message, wparam, lparam);
    Answer answer = shared_handler(window, message, wparam, lparam);
    if (!answer.pass_on) return answer.result;
    return passed_on(window->context, message, wparam,
                     [&] { return win::DefWindowProc(hwnd, message, wparam, lparam); });
}

win::LRESULT dialog_procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    const auto mouse = static_cast<win::UINT>(win::HIWORD(static_cast<uintptr_t>(lparam)));
    const bool press = mouse == win::WM_LBUTTONDOWN || mouse == win::WM_RBUTTONDOWN || mouse == win::WM_MBUTTONDOWN;
    if (message == win::WM_SETCURSOR && press && !win::IsWindowEnabled(hwnd)) {
        // A click on a window that a modal one shuts out brings the modal one forward.
        uiWindow* window = record_of(hwnd);
        App* app = window ? app_of(window->context) : nullptr;
        if (app && !app->active && app->modal_depth > 0) {
            uiWindow* top = app->modal_stack[app->modal_depth - 1];
            if (has_own_native(top) && win::IsWindowEnabled(top->native_window)) win::SetActiveWindow(top->native_window);
        }
        return 0;
    }
    if (message == win::WM_MOUSEACTIVATE) {
        uiWindow* window = record_of(hwnd);
        if (!window) return win::MA_ACTIVATE;
        shared_handler(window, message, wparam, lparam);
        // A right button activates no control, so the window takes the focus itself.
        if (mouse == win::WM_RBUTTONDOWN && record_of(hwnd) && !(window->flags & window_flag::active))
            win::PostMessage(hwnd, win::WM_SETFOCUS, 0, 0);
        return win::MA_ACTIVATE;
    }
    return top_level_procedure(hwnd, message, wparam, lparam);
}

}  // namespace

win::HWND top_level_of(win::HWND hwnd) {
    while (hwnd && (win::GetWindowLong(hwnd, win::GWL_STYLE) & win::WS_CHILD)) hwnd = win::GetParent(hwnd);
    return hwnd;
}

/// The frame's document area: keys typed there belong to the frame.
win::LRESULT client_procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    win::HWND frame = win::GetParent(hwnd);
    switch (message) {
        case win::WM_KEYDOWN:
        case win::WM_CHAR:
        case win::WM_SYSCHAR:
            if (frame) return win::SendMessage(frame, message, wparam, lparam);
            break;
        case win::WM_CANCELMODE:
            win::ClipCursor(nullptr);
            break;
        case win::WM_SETCURSOR:
            // The pointer on the bare document area has left whatever view it was over.
            if (static_cast<win::HWND>(wparam) == hwnd)
                if (uiWindow* window = record_of(frame)) native::pointer_crossing(window->context, nullptr);
            break;
        default:
            break;
    }
    if (document_area_procedure) return win::CallWindowProc(document_area_procedure, hwnd, message, wparam, lparam);
    return win::DefWindowProc(hwnd, message, wparam, lparam);
}

bool register_window_classes() {
    // Shared by every application of the loaded toolkit, like the native classes themselves.
    static bool registered = false;
    if (registered) return true;
    struct Class {
        const char* name;
        win::WNDPROC procedure;
        unsigned style;
        int extra;
    };
    const Class classes[] = {
        {root_class_name, root_procedure, 0x4008, 0},
        {mdi_document_class_name, mdi_document_procedure, 0x4008, 0},
        {sdi_document_class_name, top_level_procedure, 0x4008, 0},
        {modal_class_name, dialog_procedure, 0x4808, 30},
    };
    for (const Class& c : classes) {
        win::WNDCLASS wc{};
        wc.style = c.style;
        wc.lpfnWndProc = c.procedure;
        wc.cbWndExtra = c.extra;
        wc.lpszClassName = c.name;
        if (!win::RegisterClass(&wc)) return false;
    }
    registered = true;
    return true;
}

void replay_held_bar_press(yvContext* context, uiWindow* activated) {
    App* app = app_of(context);
    WindowSystemState* ws = window_system_of(context);
    if (!app || !ws) return;
    // The frame shows the bar of its documents; top-level documents show their own.
    uiWindow* holder = top_level_documents(app) ? activated : app->root;
    if (!holder || !(holder->flags & bar_press_held)) return;
    holder->flags &= ~bar_press_held;
    if (!has_own_native(holder) || !win::IsWindow(holder->native_window)) return;
    const win::LPARAM at = win::MAKELPARAM(static_cast<win::WORD>(holder->held_press_x),
                                           static_cast<win::WORD>(holder->held_press_y));
    if (holder->kind == uiWindowRootFrame)
        win::DefFrameProc(holder->native_window, ws->mdi_client, win::WM_NCLBUTTONDOWN, win::HTMENU, at);
    else
        win::DefWindowProc(holder->native_window, win::WM_NCLBUTTONDOWN, win::HTMENU, at);
}

uiStatus window_activated(yvContext* context, uiWindow* window, bool active) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    const bool was_active = window->flags & window_flag::active;
    if (active == was_active) return uiWrongState;
    if (active) {
        window->flags |= window_flag::active;
        if (window->kind != uiWindowRootFrame) app->active = window;
        post_to_window(context, window, uiOpWindowActivated);
        post_to_kind_views(context, window, uiOpViewActivated);
        // The application menu and the frame's toolbar serve whichever window is active.
        menus::refresh_edit_commands(context, window);
        return uiOk;
    }
    window->flags &= ~window_flag::active;
    if (app->active == window) app->active = nullptr;
    if (WindowSystemState* ws = window_system_of(context)) ws->last_activated = window->native_window;
    post_to_window(context, window, uiOpWindowDeactivated);
    post_to_kind_views(context, window, uiOpViewDeactivated);
    wake_loop(context);
    return uiOk;
}

}  // namespace viewkit
