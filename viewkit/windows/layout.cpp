// Window layout: the native size that holds the content with its scroll bars, frame bars, separators and
// insets; placing those views in the client area; size changes and limits; and windows docked above and
// below the frame's document area.
#include <algorithm>

#include "../controls/native_views.h"
#include "../core/strings.h"
#include "window_internal.h"

namespace viewkit {
namespace {

using namespace window_flag;

// Converts between a window's content size and its native size, and puts the content, scroll bars,
// frame bars and docked windows in their places. Both directions rest on extents_of, which adds up
// what surrounds the content: set_native_size goes outwards from the content size, while layout
// and size_changed go inwards from the client area. Native calls send size messages back while
// they run, so sizing_natively and the app's laying_out mark work in progress to keep it from
// being undone or started again. Cursor lookup by name, cached per context, stands at the end.
enum Slot { content_slot = 0, vertical_scroll_slot, horizontal_scroll_slot, vertical_bar_slot, horizontal_bar_slot,
            status_slot };

// Set while the toolkit itself sizes a native window: the size change that follows keeps the content size.
bool sizing_natively = false;

/// The sizes that surround the content, each 0 when its view is absent or not shown.
struct Extents {
    int scroll_width = 0, scroll_height = 0;
    int vertical_bar = 0, horizontal_bar = 0, status_bar = 0;
    int vertical_separator = 0, horizontal_separator = 0, status_separator = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool right_to_left = false;

    // What lies beside the content inside the client area; the native frame is not part of it and
    // callers add frame_width themselves. A 16 wide scroll bar, a 40 wide toolbar and its
    // separator of 1 give 57 without insets.
    int around_width() const { return scroll_width + vertical_separator + vertical_bar + left + right; }
    int around_height() const {
        return scroll_height + status_separator + horizontal_separator + status_bar + horizontal_bar + top + bottom;
    }
};

Extents extents_of(const uiWindow* window) {
    using namespace separator_flag;
    Extents e;
    const uiView* const* v = window->kind_views;
    // A hidden window's bars come up with it, so they count from the start.
    auto shown_view = [window](const uiView* view) {
        return view && ((view->flags & view_flag::mapped) || !(window->flags & shown));
    };
    // A scroll bar takes its room whenever the view exists, mapped or not, unlike the frame bars
    // below.
    if (v[vertical_scroll_slot]) e.scroll_width = window->scroll_width;
    if (v[horizontal_scroll_slot]) e.scroll_height = window->scroll_height;
    if (shown_view(v[vertical_bar_slot])) {
        e.vertical_bar = v[vertical_bar_slot]->width;
        // A separator counts only together with its bar, so hiding the bar gives back both.
        e.vertical_separator = (window->separators & beside_vertical_toolbar) ? 1 : 0;
    }
    if (shown_view(v[horizontal_bar_slot])) {
        e.horizontal_bar = v[horizontal_bar_slot]->height;
        e.horizontal_separator = (window->separators & under_horizontal_toolbar) ? 1 : 0;
    }
    if (shown_view(v[status_slot])) {
        e.status_bar = v[status_slot]->height;
        e.status_separator = (window->separators & above_status_bar) ? 1 : 0;
    }
    e.left = window->insets[0];
    e.top = window->insets[1];
    e.right = window->insets[2];
    e.bottom = window->insets[3];
    e.right_to_left = window->direction == uiOrderRightToLeft;
    return e;
}

/// Places one of a window's own views. Their class sees the change first (a native control moves with
/// it); what clients may not set on these views, the layout sets itself.
uiStatus place(yvContext* context, uiView* view, int x, int y, int width, int height) {
    if (!view) return uiOk;
    uiViewAttrs attributes{};
    attributes.mask = uiVwPosition | uiVwOuterSize;
    attributes.x = static_cast<int16_t>(x);
    attributes.y = static_cast<int16_t>(y);
    attributes.outerwd = static_cast<int16_t>(width < 0 ? 0 : width);
    attributes.outerht = static_cast<int16_t>(height < 0 ? 0 : height);
    // The class may refuse the change. The view's own fields are written only after it has agreed,
    // so on an error they still describe the old place.
    if (view->view_class && view->view_class->set)
        if (uiStatus status = view->view_class->set(context, view, view->instance, &attributes)) return status;
    view->x = attributes.x;
    view->y = attributes.y;
    view->width = attributes.outerwd;
    view->height = attributes.outerht;
    // A view with a native window of its own (a drawn content view) is moved to where it now is.
    native::place(view);
    // Only a new size queues a resize; a view that just moves, say from y 0 to y 31, queues
    // nothing. The applied size is what the last queued resize was for.
    if (view->width != view->applied_width || view->height != view->applied_height) {
        view->applied_width = view->width;
        view->applied_height = view->height;
        if (_UIEZENQUEUERESIZE(context, view)) return uiFailed;
    }
    return uiOk;
}

bool frame_without_window(const App* app, const uiWindow* window) {
    return window->kind == uiWindowRootFrame && top_level_documents(app);
}

void show_as_maximized(uiWindow* window) {
    // ShowWindow sends its messages before it returns, so the flag has to be set around the call
    // for their handlers to see it.
    toolkit_showing = true;
    win::ShowWindow(window->native_window, win::SW_SHOWMAXIMIZED);
    toolkit_showing = false;
}

void post_window_event(yvContext* context, uiWindow* window, uint16_t op) {
    uiEvent event{};
    event.op = op;
    event.target = window;
    post_event(context, queue_late, event);
}

}  // namespace

// A window whose native handle is the desktop counts as having none of its own; otherwise the
// functions here would measure and resize the desktop.
bool has_own_native(const uiWindow* window) {
    return window && window->native_window && window->native_window != win::GetDesktopWindow();
}

// The frame is the difference between the outer and client rectangles, so a menu bar is part of
// it. An outer 816 by 639 around a client area of 800 by 600 gives 16 and 39. Without a native
// window of its own the stored values stay as they are.
void compute_frame_extents(yvContext*, uiWindow* window) {
    if (!has_own_native(window)) return;
    win::RECT outer{}, inner{};
    win::GetWindowRect(window->native_window, &outer);
    win::GetClientRect(window->native_window, &inner);
    window->frame_width = static_cast<int16_t>((outer.right - outer.left) - (inner.right - inner.left));
    window->frame_height = static_cast<int16_t>((outer.bottom - outer.top) - (inner.bottom - inner.top));
}

void set_native_size(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !has_own_native(window)) return;
    const Extents e = extents_of(window);
    const int width = window->width + e.around_width() + window->frame_width;
    const int height = window->height + e.around_height() + window->frame_height;
    // SetWindowPos causes a size message before it returns. Say the menu wraps and takes 20 of a
    // content height of 300: without this flag size_changed would store 280 as the wanted height,
    // and the correction below would then aim at 280. With it, the height stays 300 and the second
    // call asks for 20 more.
    sizing_natively = true;
    win::SetWindowPos(window->native_window, 0, 0, 0, width, height,
                      win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    // A menu bar that wraps, or a frame the window layer drew otherwise, shows in the client area's size.
    compute_frame_extents(context, window);
    const int corrected_width = window->width + e.around_width() + window->frame_width;
    const int corrected_height = window->height + e.around_height() + window->frame_height;
    if (corrected_width != width || corrected_height != height)
        win::SetWindowPos(window->native_window, 0, 0, 0, corrected_width, corrected_height,
                          win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    sizing_natively = false;
}

namespace {
uiStatus place_views(yvContext* context, uiWindow* window) {
    win::RECT client{};
    win::GetClientRect(window->native_window, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    const Extents e = extents_of(window);
    // What is left for the content, negative when the client area is smaller than its
    // surroundings; place turns that into 0. In a client area of 640 by 480 with both scroll bars
    // 16 thick and a horizontal toolbar of 30 with its separator, this gives 624 by 433. The
    // content then starts at y 31 and the horizontal scroll bar at y 464.
    const int cw = w - e.around_width(), ch = h - e.around_height();
    const int sv = e.scroll_width, dv = e.vertical_separator, tv = e.vertical_bar;
    const int dh = e.horizontal_separator, th = e.horizontal_bar, ds = e.status_separator;
    const int sh = e.scroll_height;
    const int l = e.left, t = e.top;
    uiView* const* v = window->kind_views;
    auto shown_view = [window](const uiView* view) {
        return view && ((view->flags & view_flag::mapped) || !(window->flags & shown));
    };
    // Right to left swaps the sides: the vertical scroll bar goes to x 0 with the content right
    // after it, and the vertical toolbar ends up on the right. With a client width of 640, a
    // scroll bar of 16, a toolbar of 40 and its separator, cw is 583 and the toolbar starts at
    // 600.
    const int content_x = e.right_to_left ? sv : dv + l + tv;
    const int content_y = dh + t + th;
    uiStatus status = uiOk;
    if (v[vertical_scroll_slot])
        status = place(context, v[vertical_scroll_slot], e.right_to_left ? 0 : cw + dv + l + tv, content_y, sv, ch);
    if (!status && v[horizontal_scroll_slot])
        status = place(context, v[horizontal_scroll_slot], e.right_to_left ? sv : dv + l + tv, ch + dh + t + th, cw, sh);
    // The vertical toolbar also runs past the end of the horizontal scroll bar, hence ch + sh.
    // Each step is skipped once an earlier one has failed, and that first status is returned.
    if (!status && shown_view(v[vertical_bar_slot]))
        status = place(context, v[vertical_bar_slot], e.right_to_left ? cw + sv + dv : l, content_y,
                       v[vertical_bar_slot]->width, ch + sh);
    if (!status && shown_view(v[horizontal_bar_slot]))
        status = place(context, v[horizontal_bar_slot], l, t, cw + sv + dv + tv, v[horizontal_bar_slot]->height);
    if (!status && shown_view(v[status_slot]))
        status = place(context, v[status_slot], l, ch + sh + ds + dh + t + th, cw + sv + dv + tv,
                       v[status_slot]->height);
    if (!status && v[content_slot]) status = place(context, v[content_slot], content_x, content_y, cw, ch);
    if (status) return status;
    if (window->kind == uiWindowRootFrame) {
        // The document area sits where a content view would, between the frame's bars and docked windows.
        WindowSystemState* ws = window_system_of(context);
        if (ws && ws->mdi_client) {
            // With a docked window, place_docked sizes the document area from the docked heights
            // instead, so only one of the two branches moves it.
            if (ws->docked_top || ws->docked_bottom) {
                place_docked(context);
            } else {
                win::SetWindowPos(ws->mdi_client, 0, content_x, content_y, cw < 0 ? 0 : cw, ch < 0 ? 0 : ch,
                                  win::SWP_NOZORDER | win::SWP_NOACTIVATE);
            }
        }
    }
    return uiOk;
}
}  // namespace

// A window that has nothing to lay out, such as a root frame without a window of its own, is a
// success and not an error.
uiStatus layout(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !window || !window->top_view || frame_without_window(app, window) || !has_own_native(window))
        return uiOk;
    // The views placed here tell their classes, which must not ask for the layout again.
    uiWindow* outer = app->laying_out;
    app->laying_out = window;
    const uiStatus status = place_views(context, window);
    // The classes called during placement can run code that ends the app, so it is written to only
    // if it is still the context's app. The former value is put back rather than null, which keeps
    // the mark of an outer layout when layouts nest.
    if (app_of(context) == app) app->laying_out = outer;
    return status;
}

void size_changed(yvContext* context, uiWindow* window, unsigned kind, int, int) {
    if (kind == win::SIZE_MINIMIZED) {
        // Also when the window menu's Minimize flagged the window iconified already.
        if (!(window->flags & iconified) || (window->flags & iconified_unreported)) {
            // Clearing the unreported flag along with setting iconified makes the event go out
            // once: a further minimize message finds iconified set and nothing unreported, and
            // posts nothing.
            window->flags = (window->flags | iconified) & ~iconified_unreported;
            post_window_event(context, window, uiOpWindowIconified);
        }
        // Leaves before any layout, so the content size and the places of the views survive while
        // the window is iconified.
        return;
    }
    // Must be read before the branches below clear the flag, as it decides whether a deiconified
    // event is due.
    const bool was_iconified = window->flags & iconified;
    if (kind == win::SIZE_MAXIMIZED) {
        window->flags |= maximized;
        window->flags &= ~(iconified | iconified_unreported);
        if (was_iconified) post_window_event(context, window, uiOpWindowDeiconified);
        // Returns without storing the client size, so width and height still hold the content size
        // from before the window was maximized.
        layout(context, window);
        return;
    }
    if (was_iconified) {
        if (window->flags & maximized) {
            // Iconified from the maximized state: it comes back maximized.
            window->flags &= ~(iconified | iconified_unreported);
            post_window_event(context, window, uiOpWindowDeiconified);
            // Showing the window maximized brings a size message of its own, and that one does the
            // layout. The iconified flags are already clear by then, so it does not post a second
            // deiconified event.
            show_as_maximized(window);
            return;
        }
        post_window_event(context, window, uiOpWindowDeiconified);
        window->flags &= ~(iconified | iconified_unreported);
        if (window->flags & move_pending)
            win::SetWindowPos(window->native_window, 0, window->x, window->y, 0, 0,
                              win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        // The size held in the window is applied now that it is no longer iconified. This must
        // come before the content size is taken from the client area below, which would overwrite
        // the size still waiting.
        if (window->flags & resize_pending) set_native_size(context, window);
    }
    // For a window that is not visible the flags stay set, so a pending move or size is not
    // forgotten before it is shown.
    if (win::IsWindowVisible(window->native_window)) window->flags &= ~(maximized | move_pending | resize_pending);
    layout(context, window);
    if (!sizing_natively && window->kind_views[content_slot] && has_own_native(window) &&
        !(window->flags & (maximized | iconified))) {
        // The content size follows the client area when the window is sized from outside.
        const Extents e = extents_of(window);
        win::RECT client{};
        win::GetClientRect(window->native_window, &client);
        // The reverse of set_native_size: a client width of 700 with 57 around the content stores
        // 643. A client area smaller than its surroundings stores 0, not a negative size.
        window->width = static_cast<int16_t>(std::max(0, static_cast<int>(client.right) - e.around_width()));
        window->height = static_cast<int16_t>(std::max(0, static_cast<int>(client.bottom) - e.around_height()));
    }
}

// The window's limits are for the content, while the native ones include the frame, so both
// surroundings are added. A minimum width of 100 with 57 around the content and a frame of 16
// becomes 173.
void size_limits(yvContext*, uiWindow* window, win::MINMAXINFO* info) {
    const Extents e = extents_of(window);
    const int around_width = e.around_width() + window->frame_width;
    const int around_height = e.around_height() + window->frame_height;
    if (window->flags & maximum_given) {
        info->ptMaxSize.x = info->ptMaxTrackSize.x = window->max_width + around_width;
        info->ptMaxSize.y = info->ptMaxTrackSize.y = window->max_height + around_height;
    } else {
        // With no maximum given, the information flows the other way: the system's own maximum is
        // kept and recorded as the largest content size.
        window->max_width = static_cast<int16_t>(info->ptMaxSize.x - around_width);
        window->max_height = static_cast<int16_t>(info->ptMaxSize.y - around_height);
    }
    info->ptMinTrackSize.x = window->min_width + around_width;
    info->ptMinTrackSize.y = window->min_height + around_height;
}

// Docked windows keep their height and take the frame's full client width; the document area gets
// the rest. In a client area of 1000 by 700 with 40 on top and 60 below, it lies at y 40 with a
// height of 600, and the lower window at y 640.
void place_docked(yvContext* context) {
    App* app = app_of(context);
    WindowSystemState* ws = window_system_of(context);
    if (!app || !ws || !app->root || !has_own_native(app->root) || !ws->mdi_client) return;
    win::RECT client{};
    win::GetClientRect(app->root->native_window, &client);
    auto height_of = [](uiWindow* w) -> int {
        // A missing window counts as height 0, so the sums below hold with one, both or neither
        // docked.
        if (!w || !has_own_native(w)) return 0;
        win::RECT r{};
        win::GetWindowRect(w->native_window, &r);
        return r.bottom - r.top;
    };
    const int top = height_of(ws->docked_top), bottom = height_of(ws->docked_bottom);
    const int width = client.right - client.left;
    win::MoveWindow(ws->mdi_client, 0, top, width, std::max(0, static_cast<int>(client.bottom) - top - bottom),
                    win::TRUE);
    auto dock = [&](uiWindow* w, int client_y, int h) {
        if (!w || !has_own_native(w)) return;
        // The docked windows are moved in screen coordinates, unlike the document area, which is a
        // child of the frame and is placed in client coordinates.
        win::POINT at{0, client_y};
        win::ClientToScreen(app->root->native_window, &at);
        win::MoveWindow(w->native_window, at.x, at.y, width, h, win::TRUE);
    };
    dock(ws->docked_top, 0, top);
    dock(ws->docked_bottom, client.bottom - bottom, bottom);
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiStatus _UIWNZADJUSTAPISIZE(yvContext* context, uiWindow* window) {
    // Unlike layout, which passes over a missing app or window with uiOk, this entry reports it to
    // the caller.
    if (!app_of(context) || !window) return uiMissing;
    return layout(context, window);
}

namespace {
bool frame_takes_docked(yvContext* context, App** out_app, WindowSystemState** out_ws) {
    App* app = app_of(context);
    WindowSystemState* ws = window_system_of(context);
    // A root frame that has a status bar view takes no docked windows. The output pointers are
    // written only when the result is true.
    if (!app || !ws || !app->root || app->root->kind_views[status_slot]) return false;
    *out_app = app;
    *out_ws = ws;
    return true;
}
}  // namespace

VIEWKIT_API uiStatus _UI0WASH(yvContext* context, uiWindow* window) {
    App* app = nullptr;
    WindowSystemState* ws = nullptr;
    if (!frame_takes_docked(context, &app, &ws)) return uiFailed;
    if (!window || window == app->root) return uiMissing;
    // Recorded before the window is shown, so a layout that happens during showing already leaves
    // room for it. place_docked afterwards measures the shown window's height.
    ws->docked_bottom = window;
    if (uiStatus status = _UIWNSH(context, window)) return status;
    place_docked(context);
    return uiOk;
}

VIEWKIT_API uiStatus _UI0WAHI(yvContext* context, uiWindow* window) {
    App* app = nullptr;
    WindowSystemState* ws = nullptr;
    if (!frame_takes_docked(context, &app, &ws)) return uiFailed;
    if (!window) return uiMissing;
    // The slot must be emptied before place_docked, because a docked window is measured whether
    // visible or not and would go on taking its room. A window docked in neither slot is simply
    // hidden.
    if (ws->docked_bottom == window) ws->docked_bottom = nullptr;
    if (ws->docked_top == window) ws->docked_top = nullptr;
    place_docked(context);
    return _UIWNHI(context, window);
}

namespace viewkit {

namespace {

win::HCURSOR load_cursor(yvContext* context, std::string_view name) {
    // Two names are equal when neither sorts before the other, which makes the match ignore ASCII
    // case.
    auto same = [](std::string_view a, std::string_view b) { return !AsciiCaseLess{}(a, b) && !AsciiCaseLess{}(b, a); };
    // Also guards the look at the first character further down, which needs a name that is not
    // empty.
    if (name.empty() || same(name, "default")) return 0;
    struct Named {
        std::string_view name;
        win::WORD id;
    };
    constexpr Named system_cursors[] = {
        {"insertion", win::IDC_IBEAM}, {"crosshair", win::IDC_CROSS}, {"busy", win::IDC_WAIT}};
    for (const Named& n : system_cursors)
        if (same(name, n.name)) return win::LoadCursor(0, win::MAKEINTRESOURCE(n.id));
    if (name.front() == '<') {
        // "<module>cursor": a cursor of a module that is already there; a name never loads one.
        const std::size_t end = name.find('>');
        if (end == std::string_view::npos) return 0;
        // "<shapes>hand" has its closing bracket at index 7, which gives the module "shapes" and
        // the cursor "hand". The copies are needed because the Windows calls want terminated
        // strings, which a string_view does not promise.
        const std::string module(name.substr(1, end - 1)), cursor(name.substr(end + 1));
        win::HMODULE handle = win::GetModuleHandle(module.c_str());
        return handle ? win::LoadCursor(handle, cursor.c_str()) : 0;
    }
    const std::string cursor(name);
    App* app = app_of(context);
    // A cursor in the viewkit module wins over one of the same name in the application, which is
    // searched only when the first lookup finds nothing.
    win::HCURSOR found = win::LoadCursor(win::GetModuleHandle("viewkit"), cursor.c_str());
    if (!found && app) found = win::LoadCursor(app->instance, cursor.c_str());
    return found;
}

}  // namespace

// Each name is looked up once per context and then answered from the cache. A result of 0 is
// stored too, so a name without a cursor does not repeat the search. Without window system state
// the lookup still works, only uncached.
win::HCURSOR cursor_for_name(yvContext* context, std::string_view name) {
    WindowSystemState* ws = window_system_of(context);
    if (!ws) return load_cursor(context, name);
    if (auto known = ws->cursors.find(name); known != ws->cursors.end()) return known->second;
    const win::HCURSOR cursor = load_cursor(context, name);
    ws->cursors.emplace(std::string(name), cursor);
    return cursor;
}

}  // namespace viewkit
