// Menu commands: command numbers turned into events, delivered at once for the application, its windows and views; the
// Window drop-down's own commands and the window list dialog; menu keys and accelerators; and the menu
// messages of the native windows that show bars.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <viewkit/toolbar.h>
#include <viewkit/windows.h>

#include "core/codes.h"
#include "core/messages.h"
#include "core/strings.h"
#include "dialogs/window_fonts.h"
#include "menus/records.h"

namespace viewkit::menus {

namespace {

constexpr int list_box_id = 100;
constexpr int ok_id = 1, cancel_id = 2;
constexpr win::WPARAM tile_horizontally = 1, tile_vertically = 0;

struct Subclass {
    win::WNDPROC previous = nullptr;
    yvContext* context = nullptr;
};

std::map<win::HWND, Subclass>& subclassed() {
    static auto* table = new std::map<win::HWND, Subclass>();
    return *table;
}

win::LRESULT menu_procedure(win::HWND hwnd, win::UINT message, win::WPARAM w_param, win::LPARAM l_param) {
    auto found = subclassed().find(hwnd);
    if (found == subclassed().end()) return win::DefWindowProc(hwnd, message, w_param, l_param);
    Subclass subclass = found->second;
    win::LRESULT result = 0;
    if (subclass.context && window_message(subclass.context, hwnd, message, w_param, l_param, &result)) return result;
    return win::CallWindowProc(subclass.previous ? subclass.previous : win::DefWindowProc, hwnd, message, w_param,
                               l_param);
}

/// Makes the menu messages of a native window reach the menus first.
void subclass(yvContext* context, win::HWND hwnd) {
    if (!hwnd) return;
    auto previous = reinterpret_cast<win::WNDPROC>(win::GetWindowLong(hwnd, win::GWL_WNDPROC));
    // An entry left by a window that went without the toolkit knowing is replaced.
    if (previous == menu_procedure) return;
    subclassed()[hwnd] = Subclass{previous, context};
    win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(menu_procedure));
}

void deliver_ws(yvContext* context, uint16_t op, uint16_t id = 0, uint16_t checked = 0) {
    uiEvent event{};
    event.op = op;
    event.data.command.item = id;
    event.data.command.checked = checked;
    _UIEDWS(context, &event);
}

void deliver_window(yvContext* context, uiWindow* window, uint16_t op, uint16_t id, uint16_t checked) {
    if (!window || (window->flags & (window_flag::being_destroyed | window_flag::being_freed))) return;
    uiEvent event{};
    event.op = op;
    event.target = window;
    event.data.command.item = id;
    event.data.command.checked = checked;
    _UIEDWN(context, window, &event);
}

/// The font dialog's switches from a menu's first items of the four font commands.
FontSwitches font_switches(const MenuRecord* record) {
    uint8_t values[4] = {};
    constexpr Special order[4] = {font1, font2, font4, font3};  // commands 0x8007, 0x8008, 0x800A, 0x8009
    for (int i = 0; record && i < 4; ++i)
        if (const MenuItem* item = record->first_of[order[i]])
            values[i] = static_cast<uint8_t>((item->enabled() ? 0 : 1) | (item->hidden() ? 2 : 0));
    return FontSwitches{values[0], values[1], values[2], values[3]};
}

/// The FONT command on the window system's font record or the active window's; a choice made with OK goes
/// at once to the window system, or to the window whose menu holds the item (a window can run its menu's
/// commands while another one is active).
void run_font(yvContext* context, bool for_window_system, uiWindow* active, uiWindow* owner) {
    MenuState* state = state_of(context);
    if (!for_window_system && !active) return;
    uiWindowFont* record = for_window_system ? _UIWSGF(context) : _UIWNGF(context, active);
    if (!record) return;
    MenuRecord* menu = for_window_system ? state->app_menu : record_of(context, active);
    uint16_t ok = 0;
    if (run_font_command(context, record, font_switches(menu), &ok) != uiOk || !ok) return;
    uiEvent event{};
    event.op = for_window_system ? uiOpAppFontChosen : uiOpWindowFontChosen;
    event.data.font.record = record;
    if (for_window_system) {
        _UIEDWS(context, &event);
        return;
    }
    if (!owner || (owner->flags & (window_flag::being_destroyed | window_flag::being_freed))) return;
    event.target = owner;
    _UIEDWN(context, owner, &event);
}

void deliver_view_op(yvContext* context, uiView* view, uint16_t op) {
    if (!view) return;
    uiEvent event{};
    event.op = op;
    event.target = view;
    deliver_to_view(context, view, &event);
}

/// A native edit control (a field, a text edit or the edit of a poplist), or 0.
win::HWND edit_control_of(const uiWindow* window, const uiView* view) {
    if (!view || !view->native_window || view->native_window == window->native_window) return 0;
    char name[32] = {};
    win::GetClassName(view->native_window, name, sizeof name);
    std::string kind(name);
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (kind == "edit") return view->native_window;
    if (kind == "combobox") return win::GetWindow(view->native_window, win::GW_CHILD);
    return 0;
}

bool read_only(win::HWND control) {
    return win::GetWindowLong(control, win::GWL_STYLE) & win::ES_READONLY;
}

/// Whether the clipboard holds anything; a clipboard that cannot be opened counts as holding data.
bool clipboard_has_data(uiWindow* window) {
    if (!win::OpenClipboard(window ? window->native_window : 0)) return true;
    const bool any = win::EnumClipboardFormats(0) != 0;
    win::CloseClipboard();
    return any;
}

/// Every list from the item up to its top must be enabled and shown.
bool reachable(const MenuItem* item) {
    for (const MenuItem* at = item; at; at = at->parent ? at->parent->owner : nullptr)
        if (!at->enabled() || at->hidden()) return false;
    return true;
}

void check_native(MenuItem* item, bool checked) {
    if (item->parent && item->parent->native && item->has_command)
        win::CheckMenuItem(item->parent->native, item->command,
                           win::MF_BYCOMMAND | (checked ? win::MF_CHECKED : win::MF_UNCHECKED));
}

/// The chosen radio item becomes the checked one of its group; false when it was checked already. The group
/// runs from the nearest shown item before the choice that starts a group (or from the item after the nearest
/// shown item that is no radio item) to the item before the next shown item that starts a group or is no
/// radio item; hidden items inside those bounds belong to it and are unchecked as well.
bool choose_radio(MenuItem* chosen) {
    if (chosen->checked()) return false;
    ItemList* list = chosen->parent;
    if (!list) return true;
    const auto& items = list->items;
    std::size_t index = 0;
    for (; index < items.size(); ++index)
        if (items[index] == chosen) break;
    if (index == items.size()) return true;
    auto radio = [](const MenuItem* item) { return item->type == uiItemRadio; };
    auto starts_group = [](const MenuItem* item) { return (item->marks & item_mark::group_start) != 0; };
    std::size_t start = 0;
    if (starts_group(chosen)) {
        start = index;
    } else {
        for (std::size_t at = index; at-- > 0;) {
            if (items[at]->hidden()) continue;
            if (starts_group(items[at]) && radio(items[at])) {
                start = at;
                break;
            }
            if (!radio(items[at])) {
                start = at + 1;
                break;
            }
        }
    }
    std::size_t end = items.size() - 1;
    for (std::size_t at = index + 1; at < items.size(); ++at) {
        if (items[at]->hidden()) continue;
        if (starts_group(items[at]) || !radio(items[at])) {
            end = at - 1;
            break;
        }
    }
    for (std::size_t i = start; i <= end; ++i) {
        MenuItem* item = items[i];
        if (item->type == uiItemSeparator) continue;
        const bool on = item == chosen;
        if (on)
            item->marks |= item_mark::checked;
        else
            item->marks &= ~item_mark::checked;
        check_native(item, on);
    }
    return true;
}

win::HWND mdi_client(App* app) {
    if (!app->root || !app->root->native_window) return 0;
    for (win::HWND child = win::GetWindow(app->root->native_window, win::GW_CHILD); child;
         child = win::GetWindow(child, win::GW_HWNDNEXT)) {
        char name[32] = {};
        win::GetClassName(child, name, sizeof name);
        if (std::string_view(name) == "MDIClient") return child;
    }
    return 0;
}

std::vector<uiWindow*> documents(App* app) {
    std::vector<uiWindow*> list;
    for (uiWindow* w = app->first_window; w; w = w->next)
        if (w->kind == uiWindowDocument && (w->flags & window_flag::shown) && !(w->flags & window_flag::being_freed))
            list.push_back(w);
    return list;
}

/// Brings a document up: in the frame the document area activates it, a top-level document is raised.
void raise_document(yvContext* context, App* app, uiWindow* document) {
    _UIWNRA(context, document);
    if (win::HWND client = mdi_client(app); client && document->native_window)
        win::SendMessage(client, win::WM_MDIACTIVATE, document->native_window, 0);
}

std::string text_of(int number) {
    return std::string(message_text(static_cast<Msg>(number)));
}

/// The longest title that a list of documents shows, in characters.
constexpr std::size_t title_characters = 63;

std::string cut_to_characters(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    for (std::size_t counted = 0; end < text.size() && counted < characters; ++counted) {
        auto lead = static_cast<unsigned char>(text[end]);
        end += lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    }
    return std::string(text.substr(0, std::min(end, text.size())));
}

win::BOOL more_windows_procedure(win::HWND dialog, win::UINT message, win::WPARAM w_param, win::LPARAM l_param) {
    static std::map<win::HWND, yvContext*> contexts;
    auto choose = [&]() {
        yvContext* context = contexts[dialog];
        App* app = app_of(context);
        auto index = win::SendDlgItemMessage(dialog, list_box_id, win::LB_GETCURSEL, 0, 0);
        if (app && index >= 0) {
            auto position = static_cast<std::size_t>(
                win::SendDlgItemMessage(dialog, list_box_id, win::LB_GETITEMDATA, static_cast<win::WPARAM>(index), 0));
            std::vector<uiWindow*> list = documents(app);
            if (position < list.size()) raise_document(context, app, list[position]);
        }
        contexts.erase(dialog);
        win::EndDialog(dialog, ok_id);
    };
    switch (message) {
        case win::WM_INITDIALOG: {
            auto* context = reinterpret_cast<yvContext*>(l_param);
            contexts[dialog] = context;
            App* app = app_of(context);
            win::SetWindowText(dialog, text_of(menu_msg::select_window).c_str());
            win::SetDlgItemText(dialog, ok_id, text_of(menu_msg::ok).c_str());
            win::SetDlgItemText(dialog, cancel_id, text_of(menu_msg::cancel).c_str());
            if (!app) return 1;
            uiWindow* active = active_window(context);
            long selected = 0;
            std::vector<uiWindow*> list = documents(app);
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string title =
                    cut_to_characters(layer_text(context, string_view_of(list[i]->title), 0), title_characters);
                auto at = win::SendDlgItemMessage(dialog, list_box_id, win::LB_ADDSTRING, 0,
                                                  reinterpret_cast<win::LPARAM>(title.c_str()));
                win::SendDlgItemMessage(dialog, list_box_id, win::LB_SETITEMDATA, static_cast<win::WPARAM>(at),
                                        static_cast<win::LPARAM>(i));
                if (list[i] == active) selected = static_cast<long>(at);
            }
            win::SendDlgItemMessage(dialog, list_box_id, win::LB_SETCURSEL, static_cast<win::WPARAM>(selected), 0);
            return 1;
        }
        case win::WM_COMMAND:
            if (win::LOWORD(w_param) == ok_id ||
                (win::LOWORD(w_param) == list_box_id &&
                 win::HIWORD(static_cast<std::uintptr_t>(l_param)) == win::LBN_DBLCLK)) {
                choose();
                return 1;
            }
            if (win::LOWORD(w_param) == cancel_id) {
                contexts.erase(dialog);
                win::EndDialog(dialog, cancel_id);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

void run_more_windows(yvContext* context, App* app) {
    win::DialogTemplate dialog;
    dialog.style |= win::DS_SETFONT;
    dialog.cx = 116;
    dialog.cy = 105;
    dialog.pointSize = 8;
    std::string caption = text_of(menu_msg::select_window);
    dialog.caption = caption.c_str();
    dialog.items.push_back({"listbox", "", list_box_id, 6, 6, 104, 71,
                            win::LBS_NOTIFY | win::WS_VSCROLL | win::WS_BORDER | win::WS_TABSTOP});
    dialog.items.push_back({"button", "OK", ok_id, 7, 82, 40, 14, win::BS_DEFPUSHBUTTON | win::WS_TABSTOP});
    dialog.items.push_back({"button", "Cancel", cancel_id, 64, 82, 40, 14, win::WS_TABSTOP});
    win::HWND owner = mdi_client(app) || !(app->flags & app_flag::top_level_documents)
                          ? (app->root ? app->root->native_window : 0)
                          : win::GetActiveWindow();
    win::DialogBoxIndirectParam(0, &dialog, owner, more_windows_procedure, reinterpret_cast<win::LPARAM>(context));
}

int window_command(yvContext* context, App* app, uint16_t number) {
    win::HWND client = mdi_client(app);
    switch (number) {
        case command::arrange:
            if (client) win::SendMessage(client, win::WM_MDIICONARRANGE, 0, 0);
            return 1;
        case command::cascade:
            if (client) win::SendMessage(client, win::WM_MDICASCADE, 0, 0);
            return 1;
        case command::tile:
            // One Tile entry tiles the way the application's tile style says.
            if (client)
                win::SendMessage(client, win::WM_MDITILE,
                                 tile_style_of_app(app) == tile_horizontal_only ? tile_horizontally : tile_vertically,
                                 0);
            return 1;
        case command::tile_horizontal:
            if (client) win::SendMessage(client, win::WM_MDITILE, tile_horizontally, 0);
            return 1;
        case command::tile_vertical:
            if (client) win::SendMessage(client, win::WM_MDITILE, tile_vertically, 0);
            return 1;
        case command::more_windows:
            run_more_windows(context, app);
            return 1;
        default:
            break;
    }
    if (number < command::first_document || number >= command::more_windows) return 0;
    std::vector<uiWindow*> list = documents(app);
    std::size_t k = number - command::first_document;
    if (k >= list.size()) return 0;
    raise_document(context, app, list[k]);
    return 1;
}

/// The accelerator search: the window's record first, then the application's.
MenuItem* find_accelerator(yvContext* context, MenuRecord* app_record, MenuRecord* own, const uiKey& key) {
    const uint32_t character = upper_case(set_or_application(context, key.cs), key.keyval);
    constexpr uint32_t caps = uiModCapsLock;
    for (MenuRecord* record : {own, app_record}) {
        if (!record) continue;
        for (std::size_t i = 1; i < record->accelerators.slots.size(); ++i) {
            MenuItem* item = record->accelerators.at(static_cast<uint16_t>(i));
            if (!item) continue;
            if (item->accelerator.keycap == key.keycap && item->accelerator.keyval == character &&
                (item->accelerator.modifiers & ~caps) == (key.modifiers & ~caps))
                return item;
        }
    }
    return nullptr;
}

/// The item of the drop-down `menu` whose mnemonic is the character (a code of the set, in upper case).
MenuItem* find_menu_char(const lang::Charset& set, ItemList& list, uint32_t character, win::HMENU menu,
                         int* out_position) {
    if (list.native == menu) {
        int position = 0;
        for (MenuItem* item : list.items) {
            if (!item->present) continue;
            if (item->mnemonic && upper_case(set, item->mnemonic) == character) {
                *out_position = position;
                return item;
            }
            ++position;
        }
        return nullptr;
    }
    for (MenuItem* item : list.items)
        if (item->submenu)
            if (MenuItem* found = find_menu_char(set, *item->submenu, character, menu, out_position)) return found;
    return nullptr;
}

}  // namespace

MenuRecord* shown_record(yvContext* context, uiWindow* window) {
    MenuState* state = state_of(context);
    if (!state || !window) return nullptr;
    if (MenuRecord* own = record_of(context, window)) return own;
    // In the multiple-document mode the frame shows the record of the active document.
    auto frame = state->bars.find(bar_window_of(context, window));
    return frame != state->bars.end() && frame->second.window == window ? frame->second.own : nullptr;
}

bool takes_app_menu(uiWindow* window) {
    return !window || (window->flags & window_flag::app_menu);
}

EditProbe edit_probe = nullptr;

void set_edit_probe(EditProbe probe) {
    edit_probe = probe;
}

EditState edit_state(yvContext* context, uiWindow* window) {
    EditState state;
    if (!window) return state;
    state.selection_owner = window->selection_owner;
    state.edit_target = window->edit_target;
    state.can_paste = !window->edit_target || clipboard_has_data(window);
    if (edit_probe && !edit_probe(context, window, &state)) return EditState{};
    if (win::HWND control = edit_control_of(window, state.selection_owner)) {
        auto selection = static_cast<std::uintptr_t>(win::SendMessage(control, win::EM_GETSEL, 0, 0));
        state.has_selection = win::LOWORD(selection) != win::HIWORD(selection);
        state.selection_editable = !read_only(control);
    }
    if (win::HWND control = edit_control_of(window, state.edit_target); control && read_only(control))
        state.can_paste = false;
    return state;
}

namespace edit_flag {
constexpr uint16_t has_owner = 0x4, has_target = 0x8, refresh_cut_copy_clear = 0x40, refresh_paste = 0x80;
}

uiView* root_toolbar(yvContext* context, bool frame_mode_only) {
    uiWindow* root = nullptr;
    _UIWSGR(context, &root);
    // The toolbar's own item update refuses any other view.
    return root ? _UIWNGHT(context, root) : frame_mode_only ? nullptr : _UIWNGHT(context, nullptr);
}

void edit_commands_changed(yvContext* context, uiWindow* window, uint16_t flags) {
    MenuState* state = state_of(context);
    if (!state || !window) return;
    using namespace edit_flag;
    std::vector<std::pair<uint16_t, bool>> commands;
    if (flags & refresh_paste) commands.emplace_back(uiCmdPaste, (flags & has_target) && clipboard_has_data(window));
    if (flags & refresh_cut_copy_clear)
        for (uint16_t id : {uiCmdCut, uiCmdCopy, uiCmdClear}) commands.emplace_back(id, (flags & has_owner) != 0);
    for (MenuRecord* record : {shown_record(context, window), takes_app_menu(window) ? state->app_menu : nullptr}) {
        if (!record) continue;
        for (auto [id, on] : commands) {
            MenuItem* item = find_item(record->top, id);
            if (!item || item->enabled() == on) continue;
            uiMenuItemAttrs change{};
            change.mask = uiMiEnabled;
            change.enabled = on ? 1 : 0;
            update_item(context, record, id, change);
        }
    }
    if (uiView* bar = root_toolbar(context))
        for (auto [id, on] : commands) {
            uiMenuItemAttrs change{};
            change.mask = uiMiEnabled;
            change.enabled = on ? 1 : 0;
            _UITBSI(context, bar, id, &change);
        }
}

void refresh_edit_commands(yvContext* context, uiWindow* window) {
    // The frame is never the active window; what its bars show follows its active document.
    if (!window || window != active_window(context)) return;
    using namespace edit_flag;
    uint16_t flags = refresh_cut_copy_clear | refresh_paste;
    if (window->selection_owner) flags |= has_owner;
    if (window->edit_target) flags |= has_target;
    edit_commands_changed(context, window, flags);
}

bool attach_bar_window(win::HWND hwnd, win::HMENU bar) {
    // The toolkit's window procedures hand the bar's messages to window_message.
    return win::IsWindow(hwnd) && win::SetMenu(hwnd, bar);
}

void detach_window(win::HWND hwnd) {
    auto found = subclassed().find(hwnd);
    if (found == subclassed().end()) return;
    if (win::IsWindow(hwnd) &&
        reinterpret_cast<win::WNDPROC>(win::GetWindowLong(hwnd, win::GWL_WNDPROC)) == menu_procedure)
        win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(found->second.previous));
    subclassed().erase(found);
}

/// While a pop-up menu is tracked its owner's menu messages come here too.
void subclass_for_tracking(yvContext* context, win::HWND hwnd, bool on) {
    if (on)
        subclass(context, hwnd);
    else
        detach_window(hwnd);
}

bool subclassed_window(win::HWND hwnd) {
    return subclassed().count(hwnd) != 0;
}

void deliver_to_view(yvContext* context, uiView* view, uiEvent* event) {
    if (!view || (view->flags & (view_flag::being_destroyed | view_flag::destroy_delivered))) return;
    event->target = view;
    deliver_view_event(context, view, event);
}

namespace {
/// The window whose menu holds a chosen item, which hears a help request for it: a window menu's window, the
/// window a pop-up menu was popped up in, and for the entries of the Window drop-down the window whose bar it is
/// (the frame's, when the frame shows the application menu alone).
uiWindow* window_of_menu(yvContext* context, const MenuRecord* record, win::HWND bar_window) {
    MenuState* state = state_of(context);
    if (record && record->pulldown)
        return state->current_pulldown && state->current_pulldown->view ? state->current_pulldown->view->window
                                                                        : nullptr;
    if (record) return record->window;
    auto bar = state->bars.find(bar_window);
    if (bar == state->bars.end()) return active_window(context);
    App* app = app_of(context);
    return bar->second.window ? bar->second.window : app->root;
}
}  // namespace

int dispatch_command(yvContext* context, uint16_t number, win::HWND bar_window) {
    App* app = app_of(context);
    MenuState* state = state_of(context);
    if (!app || !state || number >= command::system_first) return 0;
    const bool from_app = number & command::app_bit;
    const uint16_t range = number & command::range_mask;
    MenuItem* item = nullptr;
    if (range != command::window) {
        // The slot must hold a live item; a stale or forged number runs nothing.
        item = state->commands.at(number & command::slot_mask);
        if (!item || item->command != number) return 0;
    }
    const uint16_t id = item ? item->id : static_cast<uint16_t>(uiCmdWindow);
    MenuRecord* record = item ? item->record : nullptr;
    if (help_mode(context)) {
        set_help_mode(context, false);
        if (from_app)
            deliver_ws(context, uiOpAppItemHelp, id);
        else
            deliver_window(context, window_of_menu(context, record, bar_window), uiOpWindowItemHelp, id, 0);
    }
    uiWindow* active = active_window(context);
    switch (range) {
        case command::about:
            deliver_ws(context, uiOpAbout);
            return 1;
        case command::edit: {
            EditState edit = edit_state(context, active);
            uint16_t op = id == uiCmdCut ? uiOpCut : id == uiCmdCopy ? uiOpCopy : uiOpClear;
            deliver_view_op(context, edit.selection_owner, op);
            // What was cut or copied may be pasted now.
            if (active && active_window(context) == active && edit_state(context, active).edit_target)
                edit_commands_changed(context, active, edit_flag::refresh_paste | edit_flag::has_target);
            return 1;
        }
        case command::unused:
            return 1;
        case command::font:
            run_font(context, from_app, active, record && record->window ? record->window : active);
            return 1;
        case command::paste:
            deliver_view_op(context, edit_state(context, active).edit_target, uiOpPaste);
            return 1;
        case command::exit:
            deliver_ws(context, uiOpQuitRequest);
            return 1;
        case command::window:
            return window_command(context, app, number);
        default:
            break;
    }
    if (item->id < 0x8000) {
        if (item->type == uiItemCheck) {
            item->marks ^= item_mark::checked;
            check_native(item, item->checked());
        } else if (item->type == uiItemRadio) {
            if (!choose_radio(item)) return 1;
        }
    }
    const uint16_t checked = item->checked() ? 1 : 0;
    if (record && record->app_menu) {
        deliver_ws(context, uiOpAppCommand, id, checked);
    } else if (record && record->pulldown) {
        if (uiPullDown* pulldown = state->current_pulldown; pulldown && pulldown->view) {
            uiEvent event{};
            event.op = uiOpMenuCommand;
            event.target = pulldown->view;
            event.data.command.item = id;
            event.data.command.checked = checked;
            event.data.command.user_value = pulldown->user_value;
            deliver_to_view(context, pulldown->view, &event);
        }
    } else if (record && record->window) {
        deliver_window(context, record->window, uiOpWindowCommand, id, checked);
    }
    return 1;
}

uiStatus run_item(yvContext* context, MenuRecord* record, uint16_t id) {
    if (!record) return uiMissing;
    MenuItem* item = find_item(record->top, id);
    if (!item) return uiMissing;
    if (!item->enabled() || item->hidden()) return uiNotEnabled;
    if (!item->has_command) return uiFailed;
    return dispatch_command(context, item->command) ? uiOk : uiFailed;
}

int menu_key(yvContext* context, const uiKey& key) {
    App* app = app_of(context);
    MenuState* state = state_of(context);
    if (!app || !state) return 2;
    const bool mdi = !(app->flags & app_flag::top_level_documents);
    // Caps Lock being on changes no key's meaning.
    const uint32_t modifiers = key.modifiers & ~static_cast<uint32_t>(uiModCapsLock);
    uiWindow* active = active_window(context);
    if (modifiers == uiModAlt) {
        const bool numpad = key.keycap >= win::VK_NUMPAD0 && key.keycap <= win::VK_NUMPAD0 + 9;
        if (key.keyval == ' ' || key.keycap == win::VK_ESCAPE || key.keycap == win::VK_TAB || numpad ||
            (mdi && key.keyval == '-'))
            return 4;
    }
    if (key.keycap == win::VK_F4 && active) {
        const bool can_close = active->flags & window_flag::can_close;
        if (mdi && active->kind == uiWindowDocument) {
            if (modifiers == uiModControl && can_close) {
                win::PostMessage(active->native_window, win::WM_CLOSE, 0, 0);
                return 1;
            }
            if (modifiers == uiModAlt && app->root && (app->root->flags & window_flag::can_close)) {
                win::PostMessage(app->root->native_window, win::WM_CLOSE, 0, 0);
                return 1;
            }
        } else if ((active->kind == uiWindowDocument || active->kind == 3) && modifiers == uiModAlt && can_close) {
            win::PostMessage(active->native_window, win::WM_CLOSE, 0, 0);
            return 1;
        }
    }
    if (key.keycap == win::VK_F6 && modifiers == uiModControl && mdi && active && active->kind == uiWindowDocument) {
        std::vector<uiWindow*> list = documents(app);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == active) {
                raise_document(context, app, list[(i + 1) % list.size()]);
                break;
            }
        return 1;
    }
    if (key.keycap == win::VK_F1 && modifiers == 0) {
        state->help_request = !state->help_request;
        return 3;
    }
    if (key.keycap == win::VK_INSERT && modifiers == 0) {
        app->flags ^= app_flag::type_over;
        uiEvent event{};
        event.op = uiOpTypeOverSwitched;
        post_event(context, queue_late, event);
        return 3;
    }
    MenuRecord* own = shown_record(context, active);
    MenuRecord* app_record = takes_app_menu(active) ? state->app_menu : nullptr;
    if (!own && !app_record) return 2;
    MenuItem* item = find_accelerator(context, app_record, own, key);
    if (!item) return 2;
    if (item->submenu) return 1;
    if (!reachable(item)) return key.keycap == win::VK_DELETE ? 2 : 1;
    if (item->record && item->record->window && item->record->window->native_window &&
        !win::IsWindowEnabled(item->record->window->native_window))
        return 1;
    // The frame holds the application menu: while a modal window shuts the frame out, so are its commands,
    // as a document's are while its window is shut out.
    if (item->record && item->record->app_menu && mdi && app->root && app->root->native_window &&
        !win::IsWindowEnabled(app->root->native_window))
        return 1;
    if (!item->has_command) return 1;
    dispatch_command(context, item->command);
    return 3;
}

uiWindow* active_window_of(yvContext* context) {
    return active_window(context);
}

int is_bar_mnemonic(yvContext* context, uiWindow* window, uint32_t character) {
    MenuState* state = state_of(context);
    if (!state) return 0;
    const uint32_t upper = upper_case(application_set(context), character);
    auto has = [&](const MenuRecord* record) {
        if (!record) return false;
        for (uint32_t m : record->mnemonics)
            if (m == upper) return true;
        return false;
    };
    return has(takes_app_menu(window) ? state->app_menu : nullptr) || has(shown_record(context, window)) ? 1 : 0;
}

bool take_help_request(yvContext* context) {
    MenuState* state = state_of(context);
    if (!state || !state->help_request) return false;
    state->help_request = false;
    return true;
}

int is_system_command(yvContext* context, uint16_t id, uiWindow* window) {
    MenuState* state = state_of(context);
    if (!state) return 0;
    if (!window || window->kind == uiWindowRootFrame) return 1;
    if (MenuRecord* own = shown_record(context, window); own && find_item(own->top, id)) return 0;
    return state->app_menu && find_item(state->app_menu->top, id) ? 1 : 0;
}

bool window_message(yvContext* context, win::HWND hwnd, win::UINT message, win::WPARAM w_param, win::LPARAM l_param,
                    win::LRESULT* result) {
    MenuState* state = state_of(context);
    if (!state) return false;
    switch (message) {
        case win::WM_COMMAND:
            // Menus and accelerators send no control handle.
            if (win::LOWORD(static_cast<std::uintptr_t>(l_param)) != 0) return false;
            if (!dispatch_command(context, win::LOWORD(w_param), hwnd)) return false;
            *result = 0;
            return true;
        case win::WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<win::MEASUREITEMSTRUCT*>(l_param);
            if (!measure || measure->CtlType != win::ODT_MENU || !live_item(reinterpret_cast<void*>(measure->itemData)))
                return false;
            measure_item(context, measure);
            *result = 1;
            return true;
        }
        case win::WM_DRAWITEM: {
            auto* draw = reinterpret_cast<const win::DRAWITEMSTRUCT*>(l_param);
            if (!draw || draw->CtlType != win::ODT_MENU || !live_item(reinterpret_cast<void*>(draw->itemData)))
                return false;
            draw_item(context, draw);
            *result = 1;
            return true;
        }
        case win::WM_MENUCHAR: {
            const auto flags = win::LOWORD(static_cast<std::uintptr_t>(l_param));
            const auto menu = static_cast<win::HMENU>(win::HIWORD(static_cast<std::uintptr_t>(l_param)));
            if (!(flags & win::MF_POPUP)) return false;
            uiWindow* active = active_window(context);
            int position = 0;
            MenuItem* found = nullptr;
            // The window layer gives the typed character; the items keep codes of the application's set.
            const lang::Charset& set = application_set(context);
            const uint32_t character = upper_case(set, code_in_set(set, static_cast<uint32_t>(w_param)));
            if (!character) return false;
            if (takes_app_menu(active) && state->app_menu)
                found = find_menu_char(set, state->app_menu->top, character, menu, &position);
            if (!found)
                if (MenuRecord* own = shown_record(context, active))
                    found = find_menu_char(set, own->top, character, menu, &position);
            if (!found && state->current_pulldown && state->current_pulldown->record)
                found = find_menu_char(set, state->current_pulldown->record->top, character, menu, &position);
            if (!found) return false;
            *result = win::MAKELRESULT(static_cast<win::WORD>(position), win::MNC_EXECUTE);
            return true;
        }
        case win::WM_MENUSELECT:
            menu_select(context, w_param, l_param);
            *result = 0;
            return true;
        case win::WM_KEYDOWN:
        case win::WM_SYSKEYDOWN:
        case win::WM_CHAR:
        case win::WM_SYSCHAR: {
            uiKey key{};
            int answer = translate_key(context, message, w_param, l_param, &key);
            if (answer != 1 && answer != 3) return false;
            *result = 0;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace viewkit::menus
