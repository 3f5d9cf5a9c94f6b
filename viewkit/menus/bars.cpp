// Menu bars: the application menu and a window's own menu merged into one bar with a Window and a Help
// drop-down, installed on the native window that shows it; item updates carried into the native menus; and
// the menus of windows and of the window system over their life.
#include <algorithm>
#include <string>
#include <vector>

#include "core/codes.h"
#include "core/messages.h"
#include "core/strings.h"
#include "menus/records.h"

namespace viewkit::menus {

namespace {

// MDI is the default mode, left by setting the flag. With MDI the root frame's native window
// carries the bar for its documents; without it a bar sits on the document's own native window, as
// bar_window_of decides.
bool mdi_mode(App* app) {
    return !(app->flags & app_flag::top_level_documents);
}

// Tells whether a drop-down has something to show. An empty list counts as nothing, so build_bar
// leaves its title off the bar. Submenus are not searched.
bool any_present(const ItemList& list) {
    for (const MenuItem* item : list.items)
        if (item->present) return true;
    return false;
}

// Mnemonics are stored in upper case in the application's character set. A null record or a
// character of 0, meaning no mnemonic, is ignored, so callers need not test for either.
void add_mnemonic(yvContext* context, MenuRecord* record, uint32_t character) {
    if (record && character) record->mnemonics.push_back(upper_case(application_set(context), character));
}

// Finds the character after the first single '&'; a doubled '&' is a literal ampersand and is
// stepped over as a pair. In "R&&D &Tools" the pair at 1 and 2 is skipped and the '&' at 5 gives
// 'T'. An '&' at the very end has nothing after it, and text without a mnemonic gives 0.
uint32_t mnemonic_of_text(yvContext* context, const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return code_at(application_set(context), text, i + 1);
    }
    return 0;
}

/// The document windows that the Window drop-down lists: shown documents in list order.
std::vector<uiWindow*> shown_documents(App* app) {
    std::vector<uiWindow*> documents;
    MenuState* state = static_cast<MenuState*>(app->menus);
    // The window held in state->showing counts as shown although its flag may not be set yet, so a
    // document appears in the list of the bar built while it is being shown. Windows being freed
    // are left out even if still flagged as shown.
    for (uiWindow* w = app->first_window; w; w = w->next)
        if (w->kind == uiWindowDocument && ((w->flags & window_flag::shown) || (state && state->showing == w)) &&
            !(w->flags & window_flag::being_freed))
            documents.push_back(w);
    return documents;
}

/// A document's entry: "&n. title", the title cut to 63 characters.
std::string document_entry(int number, std::string_view title) {
    // The cut counts UTF-8 characters, not bytes: the lead byte tells how far to step, so 63
    // two-byte characters keep 126 bytes and no character is split.
    std::size_t end = 0, characters = 0;
    while (end < title.size() && characters < 63) {
        auto lead = static_cast<unsigned char>(title[end]);
        end += lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        ++characters;
    }
    std::string entry = "&" + std::to_string(number) + ". ";
    // A title ending in the middle of a sequence can push end past its size, hence the min.
    // Ampersands are doubled after the cut, so they show literally and do not count towards the
    // 63: document 2 titled "R&D" becomes "&2. R&&D".
    for (char c : title.substr(0, std::min(end, title.size()))) {
        entry += c;
        if (c == '&') entry += '&';
    }
    return entry;
}

/// The merged Window (or Help) drop-down of the records taking part, with its title appended to the bar.
win::HMENU merged_dropdown(yvContext* context, win::HMENU bar, MenuRecord* const (&records)[2], Special special,
                           uint16_t id) {
    // The items are written into a fresh pop-up, the application's first and then the window's,
    // because two records may contribute and neither one's own drop-down could hold both.
    win::HMENU menu = win::CreatePopupMenu();
    if (!menu) return 0;
    for (MenuRecord* record : records) {
        if (!record) continue;
        MenuItem* item = record->first_of[special];
        if (item && item->submenu) write_level(context, record, *item->submenu, menu);
    }
    // Title text, grayed state and mnemonic come from the first record taking part, which is the
    // application's if present. If that record has no such title the standard one is used, even
    // when the second record has its own.
    MenuRecord* first = records[0] ? records[0] : records[1];
    MenuItem* title = first ? first->first_of[special] : nullptr;
    std::string text = title ? std::string(string_view_of(title->native_text)) : standard_title(context, id);
    // In a native menu string a tab starts the accelerator column, which has no place in a bar
    // title.
    if (std::size_t tab = text.find('\t'); tab != std::string::npos) text[tab] = ' ';
    win::UINT flags = win::MF_POPUP | (title && !title->enabled() ? win::MF_GRAYED : 0);
    // Once appended, the drop-down hangs on the bar and destroy_bar deals with it through the Bar
    // fields. Until then this function is its sole holder and has to destroy it on failure.
    if (!win::AppendMenu(bar, flags, menu, layer_text(context, text).c_str())) {
        win::DestroyMenu(menu);
        return 0;
    }
    add_mnemonic(context, first, title ? title->mnemonic : mnemonic_of_text(context, text));
    return menu;
}

void append_text(yvContext* context, win::HMENU menu, win::UINT flags, uint16_t number, const std::string& text) {
    win::AppendMenu(menu, flags, number, layer_text(context, text).c_str());
}

// Completes the Window drop-down after the records' own items: arrangement commands in MDI mode,
// then the numbered document list. Separators are placed between groups, never at the top of an
// empty menu.
void window_commands(yvContext* context, App* app, win::HMENU menu, bool mdi, bool suppress) {
    if (win::GetMenuItemCount(menu) > 0) win::AppendMenu(menu, win::MF_SEPARATOR, 0, nullptr);
    if (mdi) {
        append_text(context, menu, 0, command::cascade, std::string(message_text(static_cast<Msg>(menu_msg::cascade))));
        if (tile_style_of_app(app) == tile_both_ways) {
            append_text(context, menu, 0, command::tile_horizontal,
                        std::string(message_text(static_cast<Msg>(menu_msg::tile_horizontal))));
            append_text(context, menu, 0, command::tile_vertical,
                        std::string(message_text(static_cast<Msg>(menu_msg::tile_vertical))));
        } else {
            append_text(context, menu, 0, command::tile, std::string(message_text(static_cast<Msg>(menu_msg::tile))));
        }
        append_text(context, menu, 0, command::arrange,
                    std::string(message_text(static_cast<Msg>(menu_msg::arrange_icons))));
    }
    // Suppressing drops just the document list; the arrangement commands above stay. build_bar
    // asks for it when the window is modal or a record's Window title is hidden.
    if (suppress) return;
    // The count doubles as the position of the separator about to be added. With 3 entries the
    // separator lands at position 3, which is the one taken out again below if no document gets
    // listed.
    const int before = win::GetMenuItemCount(menu);
    if (before > 0) win::AppendMenu(menu, win::MF_SEPARATOR, 0, nullptr);
    int listed = 0;
    uiWindow* active = active_window(context);
    for (uiWindow* document : shown_documents(app)) {
        // Entries carry the digits 1 to 9 as mnemonics and use the commands first_document + 0 to
        // first_document + 8. A tenth document is not listed but brings in the entry for more
        // windows.
        if (listed == 9) {
            append_text(context, menu, 0, command::more_windows,
                        std::string(message_text(static_cast<Msg>(menu_msg::more_windows))));
            break;
        }
        append_text(context, menu, document == active ? win::MF_CHECKED : 0,
                    static_cast<uint16_t>(command::first_document + listed),
                    document_entry(listed + 1, string_view_of(document->title)));
        ++listed;
    }
    if (!listed && before > 0) win::RemoveMenu(menu, static_cast<win::UINT>(before), win::MF_BYPOSITION);
}

/// Builds a bar from the application menu (when it takes part) and a window's record.
uiStatus build_bar(yvContext* context, MenuRecord* app_record, MenuRecord* own, uiWindow* window, Bar* out) {
    // First gathers what the records offer, then builds the bar in order: ordinary titles, Window,
    // Help, and last the About and Exit items that still need a place. Either record may be null.
    // The result reaches *out on success alone; failures after the bar exists go through
    // destroy_bar, which copes with a half-built one.
    App* app = app_of(context);
    const bool mdi = mdi_mode(app);
    MenuRecord* const records[2] = {app_record, own};
    bool has_about = false, has_help = false, has_window = false, suppress = window && window->modality == uiModal;
    for (MenuRecord* record : records) {
        if (!record) continue;
        has_about |= record->first_of[about] != nullptr;
        has_help |= record->first_of[help] != nullptr;
        // The qualified name is needed because the parameter window hides the enumerator of the
        // same name.
        if (MenuItem* w = record->first_of[menus::window]) {
            has_window = true;
            suppress |= w->hidden();
        }
    }
    Bar bar;
    bar.app = app_record;
    bar.own = own;
    bar.window = window;
    bar.menu = win::CreateMenu();
    if (!bar.menu) return uiFailed;
    for (MenuRecord* record : records) {
        if (!record) continue;
        // Mnemonics belong to the record, not to the bar, and are collected anew with each build;
        // without clearing they would pile up at every reinstall.
        record->mnemonics.clear();
        for (MenuItem* item : record->top.items) {
            if (!(item->state & item_state::ready) || item->hidden()) continue;
            // A title whose drop-down has nothing present is left off. update_item relies on this
            // and rebuilds the bar when a drop-down turns empty or stops being so.
            if (item->submenu && !any_present(*item->submenu)) continue;
            if (append_item(context, bar.menu, item, true)) {
                destroy_bar(context, bar);
                return uiFailed;
            }
            add_mnemonic(context, record, item->mnemonic);
        }
    }
    // In MDI mode the Window drop-down is built even if neither record has one, since the
    // arrangement commands and document list need it. With top-level documents a record has to ask
    // for it.
    if (has_window || mdi) {
        bar.window_dropdown = merged_dropdown(context, bar.menu, records, menus::window, uiCmdWindow);
        if (!bar.window_dropdown) {
            destroy_bar(context, bar);
            return uiFailed;
        }
        window_commands(context, app, bar.window_dropdown, mdi, suppress);
    }
    // An About item alone is enough to get a Help drop-down, which then serves as its place.
    if (has_help || has_about) {
        bar.help_dropdown = merged_dropdown(context, bar.menu, records, help, uiCmdHelp);
        if (!bar.help_dropdown) {
            destroy_bar(context, bar);
            return uiFailed;
        }
    }
    // The application's About wins over the window's, and a window's is used just when the
    // application has none or takes no part.
    MenuItem* about_item = app_record && app_record->first_of[about] ? app_record->first_of[about]
                           : own                                     ? own->first_of[about]
                                                                     : nullptr;
    // GetMenuState gives -1 when the command is not in the menu or its submenus, so About is added
    // only if the merged Help items do not already contain it.
    if (about_item && !about_item->hidden() && about_item->has_command && bar.help_dropdown &&
        win::GetMenuState(bar.help_dropdown, about_item->command, win::MF_BYCOMMAND) == static_cast<win::UINT>(-1)) {
        if (win::GetMenuItemCount(bar.help_dropdown) > 0)
            win::AppendMenu(bar.help_dropdown, win::MF_SEPARATOR, 0, nullptr);
        append_item(context, bar.help_dropdown, about_item, false);
    }
    MenuItem* exit_item = app_record && app_record->first_of[exit] ? app_record->first_of[exit]
                          : own                                    ? own->first_of[exit]
                                                                   : nullptr;
    // An exit item already present in a menu needs no help. Otherwise it goes at the end of the
    // first drop-down, or into a File drop-down made for it.
    if (exit_item && !exit_item->present && !exit_item->hidden() && exit_item->has_command) {
        // The result is null when the first entry of the bar is a plain command; then no owner is
        // found and the File drop-down is made.
        win::HMENU first = win::GetSubMenu(bar.menu, 0);
        MenuRecord* owner = nullptr;
        ItemList* list = nullptr;
        // Looks for the record whose item owns that first native drop-down. A merged Window
        // drop-down matches no item this way, so Exit is not put there.
        for (MenuRecord* record : records) {
            if (!record || owner) continue;
            for (MenuItem* item : record->top.items)
                if (first && item->submenu && item->submenu->native == first) {
                    owner = record;
                    list = item->submenu;
                    break;
                }
        }
        if (owner && (!mdi || win::GetMenuItemCount(bar.menu) > 1)) {
            bar.exit_record = owner;
            // Several bars can share one item's native drop-down, so the record counts them. With
            // three bars the first build appends the separator and Exit, the next two just raise
            // the counter to 3, and destroy_bar removes the entries when it falls back to 0.
            if (owner->exit_counter++ == 0) {
                owner->exit_list = list;
                owner->exit_separator = win::GetMenuItemCount(first) > 0;
                if (owner->exit_separator) win::AppendMenu(first, win::MF_SEPARATOR, 0, nullptr);
                append_item(context, first, exit_item, false);
            }
        } else {
            // Inserted at position 0 so that it comes first on the bar. The handle is stored in
            // the Bar before anything can fail, letting destroy_bar release it whether or not it
            // was attached.
            bar.file_dropdown = win::CreatePopupMenu();
            std::string title(message_text(static_cast<Msg>(menu_msg::file)));
            if (!bar.file_dropdown || append_item(context, bar.file_dropdown, exit_item, false) ||
                !win::InsertMenu(bar.menu, 0, win::MF_BYPOSITION | win::MF_POPUP, bar.file_dropdown,
                                 layer_text(context, title).c_str())) {
                destroy_bar(context, bar);
                return uiFailed;
            }
        }
    }
    *out = bar;
    return uiOk;
}

// Searches the list and its submenus to any depth for an id above 0x8000; 0x8000 itself does not
// count. update_item uses the answer to decide whether a changed submenu calls for a new bar.
bool standard_inside(const ItemList& list) {
    for (const MenuItem* item : list.items) {
        if (item->id > 0x8000) return true;
        if (item->submenu && standard_inside(*item->submenu)) return true;
    }
    return false;
}

/// True for an item below the Help or Window title of its record.
bool inside_special(const MenuItem* item) {
    // Climbs from list to owning item until it reaches the top list, which has no owner. The
    // item's own id is not tested, so a Help title itself gives false; update_item covers titles
    // by their top_level mark.
    for (const ItemList* list = item->parent; list && list->owner; list = list->owner->parent) {
        const MenuItem* owner = list->owner;
        if ((owner->marks & item_mark::top_level) && (owner->id == uiCmdHelp || owner->id == uiCmdWindow)) return true;
    }
    return false;
}

void redraw_bars_of(MenuState* state, MenuRecord* record) {
    for (auto& [hwnd, bar] : state->bars)
        if (bar.app == record || bar.own == record) win::DrawMenuBar(hwnd);
}

}  // namespace

// Undoes what build_bar did and also accepts a partly filled Bar. The native window must have been
// given another menu, or none, beforehand. Handles are reset to 0, so a second call on the same
// Bar does nothing.
void destroy_bar(yvContext*, Bar& bar) {
    if (MenuRecord* record = bar.exit_record) {
        if (record->exit_counter && --record->exit_counter == 0 && record->exit_list && record->exit_list->native) {
            win::HMENU first = record->exit_list->native;
            // Both entries are taken by position from the end, so Exit must still be last. With 3
            // items, a separator and Exit the count is 5: position 4 goes first, then 3, both
            // worked out from the count before removal.
            int count = win::GetMenuItemCount(first);
            if (count > 0) win::RemoveMenu(first, static_cast<win::UINT>(count - 1), win::MF_BYPOSITION);
            if (record->exit_separator && count > 1)
                win::RemoveMenu(first, static_cast<win::UINT>(count - 2), win::MF_BYPOSITION);
            record->exit_list = nullptr;
            record->exit_separator = false;
        }
        bar.exit_record = nullptr;
    }
    // The bar is emptied and destroyed before its drop-downs. DestroyMenu also destroys attached
    // submenus, so entries are removed first; otherwise items would be left with dead handles.
    for (win::HMENU* menu : {&bar.menu, &bar.window_dropdown, &bar.help_dropdown, &bar.file_dropdown}) {
        if (!*menu) continue;
        // Drop-downs of items are only taken out; they belong to their items.
        while (win::GetMenuItemCount(*menu) > 0) win::RemoveMenu(*menu, 0, win::MF_BYPOSITION);
        win::DestroyMenu(*menu);
        *menu = 0;
    }
}

// A null window gives a null record, which lets callers pass the result straight to install_bar
// for the frame without a document.
MenuRecord* record_of(yvContext* context, uiWindow* window) {
    MenuState* state = state_of(context);
    if (!state || !window) return nullptr;
    auto found = state->window_menus.find(window);
    return found == state->window_menus.end() ? nullptr : found->second;
}

// In MDI mode the window argument does not matter: every document maps to the root frame. The
// result is 0 when there is no native window or it is the desktop, and install_bar then does
// nothing.
win::HWND bar_window_of(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app) return 0;
    if (mdi_mode(app))
        return app->root && app->root->native_window != win::GetDesktopWindow() ? app->root->native_window : 0;
    return window && window->native_window != win::GetDesktopWindow() ? window->native_window : 0;
}

// Builds and attaches a new bar for the native window behind window, then retires the one it
// replaces. A null window means the frame with no document. On failure the earlier bar stays in
// state->bars, so callers can put their own records back.
uiStatus install_bar(yvContext* context, uiWindow* window, MenuRecord* own, bool with_app_menu) {
    App* app = app_of(context);
    MenuState* state = state_of(context);
    if (!app || !state) return uiWrongState;
    const bool mdi = mdi_mode(app);
    win::HWND hwnd = bar_window_of(context, window);
    if (!hwnd) return uiOk;
    // A window takes the application menu only if it carries the app_menu flag; the frame on its
    // own takes it without such a test.
    const bool include_app = with_app_menu && state->app_menu && (!window || (window->flags & window_flag::app_menu));
    auto old = state->bars.find(hwnd);
    // A top-level document with neither menu loses its bar altogether. In MDI mode the code goes
    // on, because the frame still gets a bar with the Window drop-down.
    if (!mdi && !include_app && !own) {
        if (old != state->bars.end()) {
            win::SetMenu(hwnd, 0);
            destroy_bar(context, old->second);
            state->bars.erase(old);
        }
        return uiOk;
    }
    Bar fresh;
    if (uiStatus status = build_bar(context, include_app ? state->app_menu : nullptr, own, window, &fresh))
        return status;
    if (!attach_bar_window(hwnd, fresh.menu)) {
        destroy_bar(context, fresh);
        return uiFailed;
    }
    win::DrawMenuBar(hwnd);
    // Searched again instead of reusing the earlier iterator, so the lookup holds even if the map
    // changed during the calls in between.
    old = state->bars.find(hwnd);
    if (old != state->bars.end()) {
        // The old bar goes after the new one is attached and recorded. This order also keeps a
        // shared Exit item in place: the counter goes from 1 to 2 while building and back to 1
        // here, never touching 0.
        Bar previous = old->second;
        old->second = fresh;
        destroy_bar(context, previous);
    } else {
        state->bars.emplace(hwnd, fresh);
    }
    if (mdi) state->frame_bar = include_app;
    return uiOk;
}

uiStatus reinstall_bars_of(yvContext* context, MenuRecord* record) {
    MenuState* state = state_of(context);
    if (!state) return uiWrongState;
    std::vector<uiWindow*> windows;
    bool frame = false;
    // The windows are collected first because install_bar can insert into and erase from the map
    // being walked. A change to the application menu's record touches all bars, including those
    // that do not show it now.
    for (auto& [hwnd, bar] : state->bars)
        if (bar.app == record || bar.own == record || record == state->app_menu) {
            if (bar.window)
                windows.push_back(bar.window);
            else
                frame = true;
        }
    // A failure does not stop the remaining bars from being rebuilt; the last failing status is
    // returned.
    uiStatus result = uiOk;
    for (uiWindow* window : windows)
        if (uiStatus status = install_bar(context, window, record_of(context, window), true)) result = status;
    if (frame)
        if (uiStatus status = install_bar(context, nullptr, nullptr, true)) result = status;
    return result;
}

uiStatus update_item(yvContext* context, MenuRecord* record, uint16_t id, const uiMenuItemAttrs& attrs) {
    MenuState* state = state_of(context);
    if (!record || !state) return uiFailed;
    MenuItem* item = find_item(record->top, id);
    if (!item) return uiFailed;
    const bool submenu_given = attrs.mask & uiMiSubmenu;
    // Has to be read before the attributes are applied, since they may replace the submenu. The
    // same test is repeated afterwards, so both gaining and losing such items is noticed.
    const bool had_standard = submenu_given && item->submenu && standard_inside(*item->submenu);
    if (uiStatus status = apply_item_attrs(context, record, item, attrs)) return status;
    // A pull-down record has no bar. Its top list holds one wrapper item, and rebuilding that
    // item's drop-down is enough.
    if (record->pulldown) {
        MenuItem* wrapper = record->top.items.empty() ? nullptr : record->top.items.front();
        if (wrapper && wrapper->submenu) return build_dropdown(context, record, *wrapper->submenu);
        return uiOk;
    }
    const bool now_standard = submenu_given && item->submenu && standard_inside(*item->submenu);
    ItemList* parent = item->parent;
    // Items under Help and Window were written into merged drop-downs that belong to the bar, so
    // rebuilding their own list would not change what is seen; the bar has to be built again, as
    // for a changed title.
    bool rebuild_bar = (item->marks & item_mark::top_level) || inside_special(item) ||
                       (submenu_given && (had_standard || now_standard));
    if (!rebuild_bar && parent && parent->native) {
        const bool before = any_present(*parent);
        if (uiStatus status = build_dropdown(context, record, *parent)) return status;
        // A title whose drop-down became empty, or is no longer empty, comes and goes with the bar.
        if (parent->owner && (parent->owner->marks & item_mark::top_level) && before != any_present(*parent))
            rebuild_bar = true;
    }
    if (rebuild_bar) {
        // A title that has just received a submenu needs its native drop-down before the bar
        // refers to it. Help and Window are left out because merged_dropdown writes their lists
        // itself.
        if ((item->marks & item_mark::top_level) && item->submenu && !item->submenu->native && item->id != uiCmdHelp &&
            item->id != uiCmdWindow && item->id != uiCmdAbout)
            build_dropdown(context, record, *item->submenu);
        return reinstall_bars_of(context, record);
    }
    redraw_bars_of(state, record);
    return uiOk;
}

// ---- life cycle

uiStatus create_menu_state(yvContext* context) {
    // Calling again once the state exists succeeds and changes nothing. app->menus is set as the
    // last step, so a failed call leaves no half-made state behind.
    App* app = app_of(context);
    if (!app) return uiWrongState;
    if (app->menus) return uiOk;
    MenuState* state = heap_new<MenuState>(context);
    if (!state) return uiNoMemory;
    state->commands.growth = 128;
    // One more than the mask, so slot numbers run from 0 up to the mask itself and still fit in
    // it.
    state->commands.limit = command::slot_mask + 1;
    state->window_list_menu = win::CreateMenu();
    if (!state->window_list_menu) {
        heap_delete(context, state);
        return uiFailed;
    }
    prepare_marks(*state);
    app->menus = state;
    return uiOk;
}

void destroy_menu_state(yvContext* context) {
    App* app = app_of(context);
    MenuState* state = state_of(context);
    if (!state) return;
    // Bars go before the records, because destroy_bar reads the records' exit fields and must take
    // the items' drop-downs out while they exist. A native window may already be gone, hence the
    // IsWindow test.
    for (auto& [hwnd, bar] : state->bars) {
        if (win::IsWindow(hwnd)) win::SetMenu(hwnd, 0);
        destroy_bar(context, bar);
    }
    state->bars.clear();
    for (auto& [window, record] : state->window_menus) free_menu(context, record);
    // Pop-up menus still alive lose their items; the objects themselves go with the application's heap.
    for (uiPullDown* pulldown : state->pulldowns) {
        // The holder is emptied first so that destroying it does not take the record's drop-down
        // along; free_menu gets the record afterwards.
        if (pulldown->holder) {
            while (win::GetMenuItemCount(pulldown->holder) > 0)
                win::RemoveMenu(pulldown->holder, 0, win::MF_BYPOSITION);
            win::DestroyMenu(pulldown->holder);
        }
        free_menu(context, pulldown->record);
        pulldown->record = nullptr;
        pulldown->holder = pulldown->dropdown = 0;
    }
    state->pulldowns.clear();
    state->window_menus.clear();
    free_menu(context, state->app_menu);
    state->app_menu = nullptr;
    if (state->window_list_menu) win::DestroyMenu(state->window_list_menu);
    heap_delete(context, state);
    app->menus = nullptr;
}

win::HMENU window_list_menu(yvContext* context) {
    MenuState* state = state_of(context);
    return state ? state->window_list_menu : 0;
}

uiStatus set_window_menu(yvContext* context, uiWindow* window, const uiMenuDesc* menu) {
    MenuState* state = state_of(context);
    if (!state || !window) return uiWrongState;
    if (!menu) return uiMissing;
    // For other kinds of window the description is ignored and the call still succeeds.
    if (window->kind != uiWindowDocument) return uiOk;
    MenuRecord* fresh = nullptr;
    if (uiStatus status = create_menu(context, menu, window, &fresh, false, false)) return status;
    MenuRecord* old = record_of(context, window);
    // A description can yield no record, which removes the window's menu. The map changes before
    // the bar is installed and is put back if that fails.
    if (fresh)
        state->window_menus[window] = fresh;
    else
        state->window_menus.erase(window);
    App* app = app_of(context);
    // A top-level document carries its bar from the start; the frame shows a document's when it shows it.
    if ((window->flags & window_flag::shown) || !mdi_mode(app)) {
        auto frame = state->bars.find(bar_window_of(context, window));
        // In MDI mode the frame's bar is replaced only if it shows this window's menu or the
        // window is active; otherwise the new record waits until the window is shown or activated.
        const bool shows_this = !mdi_mode(app) || (frame != state->bars.end() && frame->second.window == window) ||
                                active_window(context) == window;
        if (shows_this)
            if (uiStatus status = install_bar(context, window, fresh, true)) {
                // The failed install left the previous bar in place, and that bar still uses the
                // old record, so the map must name it again before the new record is freed.
                if (old)
                    state->window_menus[window] = old;
                else
                    state->window_menus.erase(window);
                free_menu(context, fresh);
                return status;
            }
    }
    // Freed last: until install_bar has replaced it, the earlier bar refers to this record and its
    // drop-downs.
    free_menu(context, old);
    return uiOk;
}

uiStatus get_window_menu(yvContext* context, uiWindow* window, uiMenuDesc* out_menu) {
    if (!out_menu) return uiMissing;
    *out_menu = uiMenuDesc{};
    // A window without a menu is no error: the caller gets the cleared description and uiOk.
    MenuRecord* record = record_of(context, window);
    return record ? export_list(context, record->top, out_menu) : uiOk;
}

uiStatus set_window_item(yvContext* context, uiWindow* window, uint16_t id, const uiMenuItemAttrs* item) {
    MenuRecord* record = record_of(context, window);
    // A missing menu is reported before a missing argument, so a null item on a window without a
    // menu gives uiFailed, not uiMissing.
    if (!record) return uiFailed;
    if (!item) return uiMissing;
    return update_item(context, record, id, *item);
}

uiStatus get_window_item(yvContext* context, uiWindow* window, uint16_t id, uiMenuItemAttrs* item) {
    MenuRecord* record = record_of(context, window);
    if (!record) return uiFailed;
    if (!item) return uiMissing;
    MenuItem* found = find_item(record->top, id);
    if (!found) return uiFailed;
    return export_asked(context, found, item);
}

uiStatus run_window_item(yvContext* context, uiWindow* window, uint16_t id) {
    return run_item(context, record_of(context, window), id);
}

uiStatus set_app_menu(yvContext* context, const uiMenuDesc* menu) {
    MenuState* state = state_of(context);
    App* app = app_of(context);
    if (!state || !app) return uiWrongState;
    if (!menu) return uiMissing;
    MenuRecord* fresh = nullptr;
    if (uiStatus status = create_menu(context, menu, nullptr, &fresh, true, false)) return status;
    MenuRecord* old = state->app_menu;
    // Every bar is built again with the new application menu before the old one goes.
    std::vector<uiWindow*> windows;
    bool frame = false;
    for (auto& [hwnd, bar] : state->bars) {
        if (bar.window)
            windows.push_back(bar.window);
        else
            frame = true;
    }
    // The frame shows the application menu from its start, before any document comes.
    if (mdi_mode(app) && app->root && windows.empty()) frame = true;
    // Shown top-level documents without a bar are added too, since the new application menu may
    // give them their first one. The search avoids installing twice on a window already collected.
    if (!mdi_mode(app))
        for (uiWindow* w : shown_documents(app))
            if (std::find(windows.begin(), windows.end(), w) == windows.end()) windows.push_back(w);
    state->app_menu = fresh;
    uiStatus result = uiOk;
    // Stops installing at the first failure, which starts the way back below.
    for (uiWindow* window : windows)
        if (!result) result = install_bar(context, window, record_of(context, window), true);
    if (frame && !result) result = install_bar(context, nullptr, nullptr, true);
    if (result) {
        // With the old pointer restored, the bars are built once more so that those already
        // switched no longer use the new record, which is then freed.
        state->app_menu = old;
        for (uiWindow* window : windows) install_bar(context, window, record_of(context, window), true);
        if (frame) install_bar(context, nullptr, nullptr, true);
        free_menu(context, fresh);
        return result;
    }
    free_menu(context, old);
    return uiOk;
}

uiStatus get_app_menu(yvContext* context, uiMenuDesc* out_menu) {
    if (!out_menu) return uiMissing;
    *out_menu = uiMenuDesc{};
    MenuState* state = state_of(context);
    return state && state->app_menu ? export_list(context, state->app_menu->top, out_menu) : uiOk;
}

uiStatus set_app_item(yvContext* context, uint16_t id, const uiMenuItemAttrs* item) {
    MenuState* state = state_of(context);
    if (!state || !state->app_menu) return uiFailed;
    if (!item) return uiMissing;
    return update_item(context, state->app_menu, id, *item);
}

uiStatus get_app_item(yvContext* context, uint16_t id, uiMenuItemAttrs* item) {
    MenuState* state = state_of(context);
    if (!state || !state->app_menu) return uiFailed;
    if (!item) return uiMissing;
    MenuItem* found = find_item(state->app_menu->top, id);
    if (!found) return uiFailed;
    return export_asked(context, found, item);
}

uiStatus run_app_item(yvContext* context, uint16_t id) {
    MenuState* state = state_of(context);
    return run_item(context, state ? state->app_menu : nullptr, id);
}

uiStatus window_shown(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !state_of(context) || !window) return uiOk;
    // The root frame gets a bar of its own in MDI mode only, made from the application menu
    // without a document.
    if (window->kind == uiWindowRootFrame) return mdi_mode(app) ? install_bar(context, nullptr, nullptr, true) : uiOk;
    if (window->kind != uiWindowDocument) return uiOk;
    MenuState* state = state_of(context);
    // Marks the window as shown for shown_documents while the bar is built. It is cleared whatever
    // the outcome, so the window later counts by its flag alone.
    state->showing = window;
    uiStatus status = install_bar(context, window, record_of(context, window), true);
    state->showing = nullptr;
    return status;
}

void window_activated(yvContext* context, uiWindow* window) {
    // Activation reuses the path for showing, which brings this document's menu and check mark to
    // the bar. Documents not yet shown are skipped.
    if (window && window->kind == uiWindowDocument && (window->flags & window_flag::shown))
        window_shown(context, window);
}

void window_hidden(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    MenuState* state = state_of(context);
    // Only the MDI frame needs this, as its bar outlives the hidden document.
    if (!app || !state || !window || window->kind != uiWindowDocument || !mdi_mode(app)) return;
    auto frame = state->bars.find(bar_window_of(context, window));
    if (frame == state->bars.end()) return;
    // The frame's document list and, when it showed this window's menu, the bar itself change.
    uiWindow* shown = frame->second.window == window ? nullptr : frame->second.window;
    // If the frame showed the hidden window's menu, shown is null, record_of gives null, and the
    // application menu remains. Otherwise the same document's bar is rebuilt with a fresh list.
    install_bar(context, shown, record_of(context, shown), true);
}

void documents_changed(yvContext* context) {
    MenuState* state = state_of(context);
    if (!state) return;
    // Each bar may contain the document list, so all are rebuilt. Windows are gathered beforehand
    // because install_bar changes the map.
    std::vector<uiWindow*> windows;
    bool frame = false;
    for (auto& [hwnd, bar] : state->bars) {
        if (bar.window)
            windows.push_back(bar.window);
        else
            frame = true;
    }
    for (uiWindow* window : windows) install_bar(context, window, record_of(context, window), true);
    if (frame) install_bar(context, nullptr, nullptr, true);
}

void window_freed(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    MenuState* state = state_of(context);
    if (!app || !state || !window) return;
    // The pull-down being shown may point at a view in this window; the pointer is dropped so it
    // does not outlive the window.
    if (state->current_pulldown && state->current_pulldown->view && state->current_pulldown->view->window == window)
        state->current_pulldown->view = nullptr;
    if (auto own = state->bars.find(window->native_window);
        own != state->bars.end() && window->native_window && window->native_window != win::GetDesktopWindow()) {
        // This is the case of a window with its own bar. The menu is taken off the native window
        // before the bar is destroyed, and the map entry goes last because the Bar lives in it.
        win::SetMenu(own->first, 0);
        destroy_bar(context, own->second);
        state->bars.erase(own);
    }
    bool frame_showed_it = false;
    // The loop only notes the match; the install comes after it because it may change the map.
    for (auto& [hwnd, bar] : state->bars) frame_showed_it |= bar.window == window;
    // The frame falls back to the application menu.
    if (frame_showed_it) install_bar(context, nullptr, nullptr, true);
    if (MenuRecord* record = record_of(context, window)) {
        // By now no bar uses the record, so it can go. The map entry is erased first, so a lookup
        // during free_menu does not find a record being freed.
        state->window_menus.erase(window);
        free_menu(context, record);
    }
    detach_window(window->native_window);
}

}  // namespace viewkit::menus
