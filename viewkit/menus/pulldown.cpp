// Pop-up menus: a list of items wrapped as the drop-down of one invisible title, shown at a point of a view,
// with the chosen command run at once for that view.
#include <algorithm>
#include <cstring>

#include <viewkit/fields.h>
#include <viewkit/lists.h>

#include "core/objects.h"
#include "core/strings.h"
#include "menus/records.h"

namespace viewkit {
namespace {

using namespace menus;

// Runs pop-up menus on top of the menu records: a pop-up holds one record whose single title owns
// the drop-down that is shown. Creation enters the pop-up in the context's list, and the set, get
// and show calls look a pointer up in that list before reading through it. New items are built as
// a complete record and swapped in for the old one, with the holder menu updated in between.
// Showing blocks until the menu closes, then takes the resulting command message from the queue
// and dispatches it while the pop-up is still marked as current.
bool live_pulldown(yvContext* context, const uiPullDown* pulldown) {
    MenuState* state = state_of(context);
    return pulldown && state &&
           std::find(state->pulldowns.begin(), state->pulldowns.end(), pulldown) != state->pulldowns.end();
}

/// Replaces the items: a copy of each record cut to the fields a pop-up keeps, wrapped by one title.
uiStatus replace_items(yvContext* context, uiPullDown* pulldown, const uiMenuDesc& menu) {
    // Both vectors get their full size here, because the pointers refer to elements of copies and
    // a later growth would leave them dangling.
    std::vector<uiMenuItemAttrs> copies(menu.nitems);
    std::vector<uiMenuItemAttrs*> pointers(menu.nitems);
    for (uint16_t i = 0; i < menu.nitems; ++i) {
        // A null record leaves a zeroed copy with mask 0, so the entry keeps its place in the
        // list.
        if (menu.items && menu.items[i]) copies[i] = *menu.items[i];
        // Cutting the mask is enough: the record builder reads a field only when its mask bit is
        // set.
        copies[i].mask &= uiPuItemFields;
        pointers[i] = &copies[i];
    }
    uiMenuItemAttrs wrapper{};
    // With nitems 0 the title is built without a submenu, so dropdown becomes 0 below and showing
    // the pop-up fails.
    wrapper.mask = uiMiSubmenu;
    wrapper.submenu.nitems = menu.nitems;
    wrapper.submenu.items = pointers.data();
    uiMenuItemAttrs* top[1] = {&wrapper};
    uiMenuDesc description{1, top};
    MenuRecord* fresh = nullptr;
    // The new record is complete before anything of the old one is touched, so a failure leaves
    // the previous menu in use.
    if (uiStatus status = create_menu(context, &description, nullptr, &fresh, false, true)) return status;
    MenuItem* title = fresh && !fresh->top.items.empty() ? fresh->top.items.front() : nullptr;
    // The old drop-down leaves the holder before free_menu destroys it; otherwise the holder would
    // keep an entry with a dead handle.
    if (pulldown->dropdown) win::RemoveMenu(pulldown->holder, 0, win::MF_BYPOSITION);
    pulldown->dropdown = title && title->submenu ? title->submenu->native : 0;
    if (pulldown->dropdown) append_item(context, pulldown->holder, title, true);
    free_menu(context, pulldown->record);
    pulldown->record = fresh;
    return uiOk;
}

// The menu goes first because it can fail; the button is then left unchanged too.
uiStatus apply(yvContext* context, uiPullDown* pulldown, const uiPuAttrs& attributes) {
    if (attributes.mask & uiPuMenu)
        if (uiStatus status = replace_items(context, pulldown, attributes.menu)) return status;
    if (attributes.mask & uiPuButton) pulldown->button = attributes.button;
    return uiOk;
}

// The record has exactly one top item, the wrapper title. Null means that no items were set yet.
MenuItem* title_of(uiPullDown* pulldown) {
    return pulldown->record && !pulldown->record->top.items.empty() ? pulldown->record->top.items.front() : nullptr;
}

// Compares the class pointer itself, so a view of a class derived from one of these three does not
// match.
bool judged_by_clipboard(yvContext* context, const uiView* target) {
    const uiViewClass* of = target->view_class;
    return of && (of == _UIFIVC(context) || of == _UITEVC(context) || of == _UIPLVC(context));
}

/// Enables the standard edit commands by the active window's selection and edit target.
void update_edit_commands(yvContext* context, uiPullDown* pulldown) {
    MenuRecord* record = pulldown->record;
    if (!record) return;
    // Without an active window all four commands end up enabled.
    bool cut = true, copy = true, paste = true, clear = true;
    if (uiWindow* active = active_window(context)) {
        EditState state = edit_state(context, active);
        if (!state.selection_owner) {
            cut = copy = clear = false;
        } else {
            if (!state.has_selection) cut = copy = clear = false;
            if (!state.selection_editable) cut = clear = false;
        }
        // Only a field, a text edit or a pop-up list is judged by the clipboard; a target of another class
        // leaves Paste as it is.
        if (!state.edit_target)
            paste = false;
        else if (judged_by_clipboard(context, state.edit_target) && !state.can_paste)
            paste = false;
    }
    const std::pair<uint16_t, bool> commands[] = {
        {uiCmdCut, cut}, {uiCmdCopy, copy}, {uiCmdPaste, paste}, {uiCmdClear, clear}};
    bool changed = false;
    for (auto [id, on] : commands) {
        MenuItem* item = find_item(record->top, id);
        // Commands that the menu lacks or that already have the right state cost nothing. When an
        // id occurs twice, only the first item found is adjusted.
        if (!item || item->enabled() == on) continue;
        item->state = on ? (item->state | item_state::enabled) : (item->state & ~item_state::enabled);
        item->mask |= uiMiEnabled;
        changed = true;
    }
    // The greying lives in the native entries, so they are written again. build_dropdown empties
    // and refills the same native menu, which keeps pulldown->dropdown valid.
    if (changed)
        if (MenuItem* title = title_of(pulldown); title && title->submenu)
            build_dropdown(context, record, *title->submenu);
}

/// The point of a view in its native window, and that window.
win::HWND native_point(uiView* view, int16_t x, int16_t y, win::POINT* out) {
    int px = x, py = y;
    uiView* at = view;
    // Adds up offsets until a view with its own window is reached: point (3, 4) in a view at (10,
    // 20), directly inside such a view, gives (13, 24).
    while (at && !at->native_window) {
        px += at->x;
        py += at->y;
        at = at->parent;
    }
    // No view up the chain has a native window; the output point is left as it was.
    if (!at) return 0;
    *out = win::POINT{px, py};
    return at->native_window;
}

}  // namespace

}  // namespace viewkit

using namespace viewkit;
using namespace viewkit::menus;

VIEWKIT_API uiPullDown* _UIPUC(yvContext* context, uiPuAttrs* attributes) {
    if (!app_of(context) || !state_of(context)) return nullptr;
    uiPullDown* pulldown = heap_new<uiPullDown>(context);
    if (!pulldown) return nullptr;
    // Registered before the attributes are applied, so that one call to _UIPUD undoes a half-made
    // pop-up.
    state_of(context)->pulldowns.push_back(pulldown);
    pulldown->holder = win::CreateMenu();
    // Null attributes are accepted and give a pop-up without items.
    if (!pulldown->holder || (attributes && apply(context, pulldown, *attributes))) {
        _UIPUD(context, pulldown);
        return nullptr;
    }
    return pulldown;
}

VIEWKIT_API uiStatus _UIPUS(yvContext* context, uiPullDown* pulldown, uiPuAttrs* attributes) {
    if (!live_pulldown(context, pulldown)) return uiWrongState;
    if (!attributes) return uiMissing;
    return apply(context, pulldown, *attributes);
}

// The caller's mask selects what is returned. An exported item list is a copy, to be given back
// through _UIPUF.
VIEWKIT_API uiStatus _UIPUG(yvContext* context, uiPullDown* pulldown, uiPuAttrs* attributes) {
    if (!live_pulldown(context, pulldown)) return uiWrongState;
    if (!attributes) return uiMissing;
    if (attributes->mask & uiPuButton) attributes->button = pulldown->button;
    if (attributes->mask & uiPuMenu) {
        // Cleared first, so a pop-up without a record reports an empty list.
        attributes->menu = uiMenuDesc{};
        if (pulldown->record) return export_list(context, pulldown->record->top, &attributes->menu);
    }
    return uiOk;
}

VIEWKIT_API void _UIPUF(yvContext* context, uiPuAttrs* attributes) {
    if (attributes && (attributes->mask & uiPuMenu)) _UIMNF(context, &attributes->menu);
}

VIEWKIT_API uint32_t _UIPUU(yvContext*, uiPuAttrs* attributes) {
    return attributes ? attributes->mask : 0;
}

// Accepts null and also a pop-up whose creation stopped halfway, hence the test for the holder.
VIEWKIT_API uiStatus _UIPUD(yvContext* context, uiPullDown* pulldown) {
    if (!pulldown) return uiOk;
    if (MenuState* state = state_of(context)) {
        if (state->current_pulldown == pulldown) state->current_pulldown = nullptr;
        std::erase(state->pulldowns, pulldown);
    }
    // DestroyMenu also destroys attached submenus. The drop-down belongs to the record and is
    // destroyed by free_menu, so it has to be detached first.
    if (pulldown->holder) {
        while (win::GetMenuItemCount(pulldown->holder) > 0) win::RemoveMenu(pulldown->holder, 0, win::MF_BYPOSITION);
        win::DestroyMenu(pulldown->holder);
    }
    free_menu(context, pulldown->record);
    heap_delete(context, pulldown);
    return uiOk;
}

VIEWKIT_API uiStatus _UIPUSI(yvContext* context, uiPullDown* pulldown, uint16_t id, uiMenuItemAttrs* item) {
    if (!live_pulldown(context, pulldown) || !pulldown->record) return uiFailed;
    if (!item) return uiMissing;
    uiMenuItemAttrs cut = *item;
    cut.mask &= uiPuItemFields;
    uiStatus status = update_item(context, pulldown->record, id, cut);
    MenuItem* title = title_of(pulldown);
    // The update may have given the title another native drop-down. The holder is brought in line
    // even when the update reports an error.
    win::HMENU now = title && title->submenu ? title->submenu->native : 0;
    if (now != pulldown->dropdown) {
        if (pulldown->dropdown) win::RemoveMenu(pulldown->holder, 0, win::MF_BYPOSITION);
        pulldown->dropdown = now;
        if (now) append_item(context, pulldown->holder, title, true);
    }
    return status;
}

VIEWKIT_API uiStatus _UIPUGI(yvContext* context, uiPullDown* pulldown, uint16_t id, uiMenuItemAttrs* item) {
    if (!live_pulldown(context, pulldown) || !pulldown->record) return uiFailed;
    if (!item) return uiMissing;
    MenuItem* found = find_item(pulldown->record->top, id);
    if (!found) return uiFailed;
    return export_asked(context, found, item);
}

VIEWKIT_API void _UIPUIF(yvContext* context, uiMenuItemAttrs* item) {
    _UIMNIF(context, item);
}

// Narrows the mask in the caller's record as well as returning it.
VIEWKIT_API uint32_t _UIPUMNIU(yvContext*, uiMenuItemAttrs* item) {
    if (!item) return 0;
    item->mask &= uiPuItemFields;
    return item->mask;
}

VIEWKIT_API uiStatus _UIPUPOP(yvContext* context, uiPullDown* pulldown, uiView* view, int16_t x, int16_t y,
                              uint32_t user_value) {
    App* app = app_of(context);
    MenuState* state = state_of(context);
    // live_pulldown is false without a menu state, so state is not null past this line.
    if (!app || !live_pulldown(context, pulldown) || !view) return uiMissing;
    win::POINT point{};
    win::HWND owner = native_point(view, x, y, &point);
    pulldown->user_value = user_value;
    pulldown->view = view;
    state->current_pulldown = pulldown;
    update_edit_commands(context, pulldown);
    uiStatus result = uiOk;
    // Failure joins the common exit below instead of returning, so that current_pulldown is
    // cleared there.
    if (!owner || !pulldown->dropdown || win::GetMenuItemCount(pulldown->dropdown) <= 0) {
        result = uiSystemCallFailed;
    } else {
        win::ClientToScreen(owner, &point);
        // The owner's menu messages (owner-drawn entries, mnemonics) reach the menus while the menu is up.
        const bool watched = subclassed_window(owner);
        if (!watched) subclass_for_tracking(context, owner, true);
        app->flags |= app_flag::expose_at_once;
        const win::UINT flags = pulldown->button == uiButtonLeft ? win::TPM_LEFTBUTTON : win::TPM_RIGHTBUTTON;
        // No return-command flag is passed, so the choice arrives as a posted WM_COMMAND and a
        // menu closed without a choice still counts as shown.
        win::BOOL shown = win::TrackPopupMenu(pulldown->dropdown, flags, point.x, point.y, 0, owner, nullptr);
        app->flags &= ~app_flag::expose_at_once;
        if (!watched) subclass_for_tracking(context, owner, false);
        if (!shown) {
            result = uiSystemCallFailed;
        } else {
            // The button press is only peeked at and stays queued. WM_COMMAND is removed, and a
            // zero low word of lParam tells a menu choice from a control's notification.
            win::MSG message{};
            if (win::PeekMessage(&message, 0, win::WM_LBUTTONDOWN, win::WM_LBUTTONDOWN, win::PM_NOREMOVE) ||
                win::PeekMessage(&message, 0, win::WM_RBUTTONDOWN, win::WM_RBUTTONDOWN, win::PM_NOREMOVE))
                app->swallow_pointer = true;
            // (The press that closed the menu and the pointer messages up to its release reach no view.)
            // The chosen command runs now, while this menu is still the current one.
            if (win::PeekMessage(&message, owner, win::WM_COMMAND, win::WM_COMMAND, win::PM_REMOVE) &&
                win::LOWORD(static_cast<std::uintptr_t>(message.lParam)) == 0)
                dispatch_command(context, win::LOWORD(message.wParam));
        }
    }
    // The command just run may have destroyed the pop-up or the state, so pulldown is not read
    // here and state is compared before it is written.
    if (state_of(context) == state) state->current_pulldown = nullptr;
    return result;
}
