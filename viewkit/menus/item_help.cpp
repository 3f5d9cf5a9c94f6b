// Help on menu items. Help mode: while it is on, the pointer shows the help cursor and the next command chosen
// is first reported as a request for help on its item (the command dispatch does that), then runs.
//
// Menu highlight: as the pointer or the arrow keys move over the entries of an open menu, the item left and the
// item now highlighted are reported at once, so that an application can show the item's help text (a status
// line, say). Items of the application menu go to the window system, items of a window's menu to the active
// window, items of a pop-up menu to its view. The help data has the toolbar's layout (uiToolbarHelpOf).
#include <cstring>

#include <viewkit/toolbar.h>

#include "core/strings.h"
#include "menus/records.h"

namespace viewkit::menus {

namespace {

/// The item whose drop-down is the native menu `dropdown`, in a record.
MenuItem* item_with_dropdown(MenuRecord* record, win::HMENU dropdown) {
    if (!record || !dropdown) return nullptr;
    for (MenuItem* item = record->first; item; item = item->next)
        if (item->submenu && item->submenu->native == dropdown) return item;
    return nullptr;
}

/// The item an entry of the window layer's menu stands for: a drop-down by its native menu (the active
/// window's bar first, then the application menu), a command entry by its command number. Null for the
/// entries the toolkit makes itself (the Window drop-down, the document list) and the window layer's own.
MenuItem* item_of_entry(yvContext* context, MenuState* state, win::WPARAM id, unsigned flags) {
    if (flags & win::MF_POPUP) {
        const auto dropdown = static_cast<win::HMENU>(id);
        uiWindow* active = active_window(context);
        if (MenuItem* item = item_with_dropdown(shown_record(context, active), dropdown)) return item;
        if (MenuItem* item = item_with_dropdown(state->app_menu, dropdown)) return item;
        if (state->current_pulldown) return item_with_dropdown(state->current_pulldown->record, dropdown);
        return nullptr;
    }
    const auto number = static_cast<uint16_t>(id);
    if (number >= command::system_first || (number & command::range_mask) == command::window) return nullptr;
    MenuItem* item = state->commands.at(number & command::slot_mask);
    return item && item->command == number ? item : nullptr;
}

enum class Origin { app_menu, window, pulldown };

Origin origin_of(const MenuItem* item) {
    if (item->record && item->record->app_menu) return Origin::app_menu;
    if (item->record && item->record->pulldown) return Origin::pulldown;
    return Origin::window;
}

void pack_help(uiEvent& event, const uiToolbarHelp& help) {
    static_assert(sizeof help.text + sizeof help.length + 4 * sizeof help.id <= sizeof event.data.bytes);
    unsigned char* p = event.data.bytes;
    auto put = [&p](const auto& field) {
        std::memcpy(p, &field, sizeof field);
        p += sizeof field;
    };
    put(help.text), put(help.length), put(help.id), put(help.state), put(help.charset), put(help.begins);
}

/// Delivers a highlight event where the item's origin says; nothing when its receiver has gone.
void deliver(yvContext* context, MenuState* state, Origin origin, uiEvent& event) {
    switch (origin) {
        case Origin::app_menu: _UIEDWS(context, &event); return;
        case Origin::window:
            if (uiWindow* active = active_window(context);
                active && !(active->flags & (window_flag::being_destroyed | window_flag::being_freed))) {
                event.target = active;
                _UIEDWN(context, active, &event);
            }
            return;
        case Origin::pulldown:
            if (uiPullDown* pulldown = state->current_pulldown; pulldown && pulldown->view)
                deliver_to_view(context, pulldown->view, &event);
            return;
    }
}

uint16_t op_for(Origin origin, bool highlighted) {
    switch (origin) {
        case Origin::app_menu: return highlighted ? uiOpAppItemHighlight : uiOpAppItemUnhighlight;
        case Origin::pulldown: return highlighted ? uiOpItemHighlight : uiOpItemUnhighlight;
        case Origin::window: break;
    }
    return highlighted ? uiOpWindowItemHighlight : uiOpWindowItemUnhighlight;
}

void report_left(yvContext* context, MenuState* state) {
    if (!state->highlight.shown) return;
    state->highlight.shown = false;
    uiEvent event{};
    event.op = op_for(static_cast<Origin>(state->highlight.origin), false);
    deliver(context, state, static_cast<Origin>(state->highlight.origin), event);
}

}  // namespace

bool help_mode(yvContext* context) {
    App* app = app_of(context);
    return app && app->help_mode;
}

void set_help_mode(yvContext* context, bool on) {
    App* app = app_of(context);
    if (!app || app->help_mode == on) return;
    app->help_mode = on;
    // The pointer shows the mode at once, once there are windows; the next pointer move lets the window under
    // it choose again.
    if (state_of(context))
        win::SetCursor(win::LoadCursor(0, win::MAKEINTRESOURCE(on ? win::IDC_HELP : win::IDC_ARROW)));
}

void menu_select(yvContext* context, win::WPARAM id, win::LPARAM l_param) {
    MenuState* state = state_of(context);
    if (!state) return;
    const unsigned flags = win::LOWORD(static_cast<std::uintptr_t>(l_param));
    const auto menu = static_cast<win::HMENU>(win::HIWORD(static_cast<std::uintptr_t>(l_param)));
    report_left(context, state);
    if ((state = state_of(context)) == nullptr) return;
    const bool closed = flags == 0xFFFF && !menu;
    if (closed || (flags & win::MF_SYSMENU)) return;
    MenuItem* item = item_of_entry(context, state, id, flags);
    if (!item) return;
    const Origin origin = origin_of(item);
    uiEvent event{};
    event.op = op_for(origin, true);
    const uint16_t charset = item->help.charset ? item->help.charset : default_charset(context);
    const uiToolbarHelp help{item->help.text, item->help.text ? item->help.length : 0, item->id,
                             static_cast<uint16_t>(item->checked() ? 1 : 0), charset, 1};
    pack_help(event, help);
    state->highlight.shown = true;
    state->highlight.origin = static_cast<uint8_t>(origin);
    deliver(context, state, origin, event);
}

}  // namespace viewkit::menus
