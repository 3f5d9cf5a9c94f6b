// The focus owner of each window, the native keyboard focus that follows it, and keyboard navigation in
// windows that ask for it: Tab and Shift+Tab, the arrows within a group, mnemonics, Enter and Escape.
#include <string>
#include <vector>

#include <platform/window/api.h>

#include "../controls/native_views.h"
#include "internal.h"

namespace viewkit {

namespace {

constexpr uint32_t vk_tab = 9, vk_return = 13, vk_escape = 27;
constexpr uint32_t vk_left = 0x25, vk_up = 0x26, vk_right = 0x27, vk_down = 0x28;
constexpr uint32_t traversal = view_flag::mapped | view_flag::navigable | view_flag::tabstop | view_flag::enabled;

bool window_active(const uiWindow* window) {
    return window && (window->flags & window_flag::active);
}

bool has_own_window(const uiView* view) {
    return !(view->flags & view_flag::windowless) && view->native_window;
}

/// Nonzero when the view is a pop-up list whose list is dropped down: moving the native focus would close it.
win::LRESULT dropped_list(yvContext* context, const uiView* view) {
    if (view->view_class != _UIPLVC(context) || !has_own_window(view)) return 0;
    return win::SendMessage(view->native_window, win::CB_GETDROPPEDSTATE, 0, 0);
}

uiStatus post_view(yvContext* context, uiView* view, uint16_t op) {
    uiEvent event{};
    event.op = op;
    event.target = view;
    return post_event(context, queue_first, event);
}

/// The area top: the nearest ancestor (or the view) that is not a plain view.
uiView* area_top(uiView* view) {
    while (view->kind == uiKindPlain && view->parent) view = view->parent;
    return view;
}

void preorder(uiView* view, std::vector<uiView*>& out) {
    out.push_back(view);
    for (uiView* child = view->first_child; child; child = child->next_sibling) preorder(child, out);
}

/// The views of the start's area in depth-first order (the area top itself left out), and the start's place.
std::vector<uiView*> area_order(uiView* start, std::size_t* at) {
    std::vector<uiView*> order;
    uiView* top = area_top(start);
    for (uiView* child = top->first_child; child; child = child->next_sibling) preorder(child, order);
    *at = order.size();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == start) *at = i;
    return order;
}

/// The first leaf after `start`, going round its area, whose flags hold every bit of `mask`; the start itself
/// when there is none.
uiView* walk(uiView* start, uint32_t mask, bool forward) {
    std::size_t at = 0;
    std::vector<uiView*> order = area_order(start, &at);
    const std::size_t n = order.size();
    if (n == 0 || at == n) return start;
    for (std::size_t step = 1; step < n; ++step) {
        uiView* view = order[forward ? (at + step) % n : (at + n - step) % n];
        if (!view->first_child && (view->flags & mask) == mask) return view;
    }
    return start;
}

/// The same within the start's group: the run of views from a group start up to the next one.
uiView* group_walk(uiView* start, bool forward) {
    std::size_t at = 0;
    std::vector<uiView*> order = area_order(start, &at);
    const std::size_t n = order.size();
    if (n == 0 || at == n) return start;
    std::size_t first = at;
    while (first > 0 && !(order[first]->flags & view_flag::group)) --first;
    std::size_t end = at + 1;
    while (end < n && !(order[end]->flags & view_flag::group)) ++end;
    const std::size_t size = end - first;
    constexpr uint32_t wanted = view_flag::mapped | view_flag::navigable | view_flag::enabled;
    for (std::size_t step = 1; step < size; ++step) {
        std::size_t offset = at - first;
        uiView* view = order[first + (forward ? (offset + step) % size : (offset + size - step) % size)];
        if (!view->first_child && (view->flags & wanted) == wanted) return view;
    }
    return start;
}

uiView* first_focusable(uiView* view) {
    if (!(view->flags & view_flag::mapped)) return nullptr;
    if (!view->first_child) return (view->flags & traversal) == traversal ? view : nullptr;
    for (uiView* child = view->first_child; child; child = child->next_sibling)
        if (uiView* found = first_focusable(child)) return found;
    return nullptr;
}

uiWindow* window_or_root(yvContext* context, uiWindow* window) {
    if (window) return window;
    App* app = app_of(context);
    return app ? app->root : nullptr;
}

/// A native push button or check box (the kinds a mnemonic presses).
bool is_button(const uiView* view, bool push_only) {
    if (!has_own_window(view)) return false;
    char name[16] = {};
    win::GetClassName(view->native_window, name, sizeof name);
    if (std::string(name) != "Button") return false;
    const auto type =
        static_cast<win::DWORD>(win::GetWindowLong(view->native_window, win::GWL_STYLE)) & win::BS_TYPEMASK;
    if (type == win::BS_PUSHBUTTON || type == win::BS_DEFPUSHBUTTON) return true;
    return !push_only && (type == win::BS_CHECKBOX || type == win::BS_AUTOCHECKBOX);
}

bool is_radio(const uiView* view) {
    if (!has_own_window(view)) return false;
    char name[16] = {};
    win::GetClassName(view->native_window, name, sizeof name);
    if (std::string(name) != "Button") return false;
    const auto type =
        static_cast<win::DWORD>(win::GetWindowLong(view->native_window, win::GWL_STYLE)) & win::BS_TYPEMASK;
    return type == win::BS_RADIOBUTTON || type == win::BS_AUTORADIOBUTTON;
}

void press(const uiView* view) {
    win::HWND parent = win::GetParent(view->native_window);
    if (parent)
        win::SendMessage(parent, win::WM_COMMAND, static_cast<win::WPARAM>(win::GetDlgCtrlID(view->native_window)),
                         win::MAKELPARAM(view->native_window, 0));
}

/// Asks the focus owner whether it may give the focus to `proposed`; true when it did not refuse.
bool may_lose_focus(yvContext* context, uiView* owner, uiView* proposed) {
    uiFocusQuery query{proposed, 0};
    native::send_request(context, owner, uiOpMayLoseFocus, &query, 0);
    return !query.refused;
}

int mnemonic(yvContext* context, uiWindow* window, uint32_t code) {
    if (code <= 0xFFFF) return 0;
    const lang::Charset& set = application_set(context);
    const uint32_t typed = code - uiKeyCharacter;
    const uint32_t character = set.lower_code(typed);
    auto lower = [&set](uint32_t c) { return set.lower_code(c); };
    uiView* start = window->focus_owner;
    if (!start && window->kind_views[0]) start = window->kind_views[0]->last_child;
    if (!start || start->kind != uiKindPlain) return 0;
    constexpr uint32_t reachable = view_flag::mapped | view_flag::enabled;
    std::size_t at = 0;
    std::vector<uiView*> order = area_order(start, &at);
    const std::size_t n = order.size();
    uiView* found = nullptr;
    for (std::size_t step = 1; step <= n && !found; ++step) {
        uiView* view = order[(at + step) % n];
        if ((view->flags & reachable) == reachable && view->mnemonic && lower(view->mnemonic) == character)
            found = view;
    }
    if (!found) return 0;
    bool past_label = false;
    if (!(found->flags & view_flag::navigable)) {
        // A label's mnemonic belongs to the control after it.
        found = walk(found, reachable | view_flag::navigable, true);
        past_label = true;
    }
    if (found == window->focus_owner) {
        if (lower(found->mnemonic) != character) return 1;
    } else if (_UIFST(context, found) != uiOk) {
        return 1;
    }
    if (!past_label && is_button(found, false)) press(found);
    return 1;
}

bool navigate(yvContext* context, uiWindow* window, uiEvent* event) {
    uiView* owner = window->focus_owner;
    if (!(window->flags & window_flag::navigation) || !owner) return false;
    const uint32_t code = event->data.key.code, modifiers = event->data.key.modifiers;
    const bool plain = owner->kind == uiKindPlain;
    if (code == vk_tab) {
        if (!plain) return false;
        uiView* next = walk(owner, traversal, !(modifiers & uiModShift));
        if (next != owner && may_lose_focus(context, owner, next)) _UIFST(context, next);
        return true;
    }
    if (code == vk_left || code == vk_up || code == vk_right || code == vk_down) {
        if (!plain) return false;
        uiView* next = group_walk(owner, code == vk_right || code == vk_down);
        if (next == owner || _UIFST(context, next) != uiOk) return true;
        // In a group of radio buttons the selection moves with the focus, as a click would move it.
        if (is_radio(owner) && is_radio(next)) press(next);
        return true;
    }
    if (mnemonic(context, window, code)) return true;
    uiView* button = nullptr;
    if (code == vk_return && !(modifiers & uiModAlt))
        button = is_button(owner, true) ? owner : window->default_button;
    else if (code == vk_escape && !(modifiers & (uiModShift | uiModControl | uiModAlt)))
        button = window->cancel_button;
    if (!button) return false;
    post_view(context, button, uiOpButtonActivated);
    return true;
}

}  // namespace

uiWindow* active_window(yvContext* context) {
    App* app = app_of(context);
    if (!app) return nullptr;
    if (app->active) return app->active;
    win::HWND native = win::GetActiveWindow();
    if (!native) return nullptr;
    for (uiWindow* window = app->first_window; window; window = window->next)
        if (window->native_window == native && window->kind != uiWindowRootFrame &&
            !(window->flags & window_flag::being_freed))
            return window;
    return nullptr;
}

/// The view layer's focus change: focus-out and focus-in along the tree, the pending focus view and the last
/// owner of the view's area.
uiStatus change_focus(yvContext* context, uiWindow* window, uiView* view) {
    return native::change_focus(context, view, window);
}

void restore_native_focus(yvContext* context) {
    App* app = app_of(context);
    if (!app) return;
    uiView* target = app->pending_focus;
    if (!target) {
        uiWindow* active = active_window(context);
        target = active ? active->focus_owner : nullptr;
    }
    if (!target || !has_own_window(target) || dropped_list(context, target)) return;
    if (window_active(target->window) || active_window(context) == target->window) win::SetFocus(target->native_window);
}

void handle_window_key(yvContext* context, uiWindow* window, uiEvent* event) {
    if (!window || !event) return;
    // A focus owner without a native window of its own gets the key first; what it leaves climbs the tree
    // and comes back as a key of the window.
    uiView* owner = window->focus_owner;
    if (owner && (owner->flags & view_flag::windowless) && (owner->flags & view_flag::created) &&
        !(owner->flags & (view_flag::being_destroyed | view_flag::destroy_delivered))) {
        uiEvent key{};
        key.op = uiOpKey;
        key.target = owner;
        key.data.key = event->data.key;
        deliver_view_event(context, owner, &key);
        return;
    }
    window_key_after_views(context, window, event);
}

void window_key_after_views(yvContext* context, uiWindow* window, uiEvent* event) {
    if (!window || !event) return;
    if (navigate(context, window, event)) return;
    _UIEDWN(context, window, event);
    if (uiKeyHandled(event)) return;
    uiEvent unhandled = *event;
    unhandled.op = uiOpKeyUnhandled;
    unhandled.target = nullptr;
    _UIEDWS(context, &unhandled);
}

void forget_view(yvContext* context, uiView* view) {
    App* app = app_of(context);
    if (!app || !view) return;
    if (app->pending_focus == view) app->pending_focus = nullptr;
    if (uiWindow* window = view->window) {
        if (window->focus_owner == view) window->focus_owner = nullptr;
        if (window->selection_owner == view) window->selection_owner = nullptr;
        if (window->edit_target == view) window->edit_target = nullptr;
        if (window->default_button == view) window->default_button = nullptr;
        if (window->cancel_button == view) window->cancel_button = nullptr;
        for (uiView*& last : window->area_focus)
            if (last == view) last = nullptr;
    }
    forget_view_drawing(context, view);
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiStatus _UIFST(yvContext* context, uiView* view) {
    App* app = app_of(context);
    if (!app || !view || !view->window) return uiMissing;
    uiWindow* window = view->window;
    if (window->focus_owner == view) {
        win::HWND focus = win::GetFocus();
        if (!focus || !has_own_window(view) || focus == view->native_window) return uiOk;
        if (const win::LRESULT dropped = dropped_list(context, view)) return static_cast<uiStatus>(dropped);
        if (window_active(window)) win::SetFocus(view->native_window);
        return uiOk;
    }
    if (uiStatus status = change_focus(context, window, view)) return status;
    if (window_active(window)) restore_native_focus(context);
    return uiOk;
}

VIEWKIT_API uiView* _UIFSO(yvContext* context, uiWindow* window) {
    window = window_or_root(context, window);
    return window ? window->focus_owner : nullptr;
}

VIEWKIT_API uiStatus _UIFSR(yvContext* context, uiWindow* window) {
    window = window_or_root(context, window);
    if (!window || !window->kind_views[0]) return uiOk;
    uiView* first = first_focusable(window->kind_views[0]);
    return first ? _UIFST(context, first) : uiOk;
}

VIEWKIT_API int _UIFSV(yvContext* context, uiWindow* window) {
    window = window_or_root(context, window);
    if (!window || !window->focus_owner) return 1;
    return may_lose_focus(context, window->focus_owner, nullptr) ? 1 : 0;
}

VIEWKIT_API int _UIFSMNE(yvContext* context, const uiEvent* key_event) {
    if (!key_event || key_event->data.key.code <= 0xFFFF) return 0;
    const lang::Charset& set = application_set(context);
    const uint32_t character = key_event->data.key.code - uiKeyCharacter;
    if (!set.has_class(lang::Charset::encode(character), lang::CharClass::alnum)) return 0;
    uiWindow* window = active_window(context);
    if (!window) return 0;
    return mnemonic(context, window, key_event->data.key.code);
}

VIEWKIT_API uiView* _UIFSOIT(yvContext* context, uiWindow* window, uint16_t area) {
    window = window_or_root(context, window);
    if (!window || area >= 7) return nullptr;
    return window->area_focus[area];
}
