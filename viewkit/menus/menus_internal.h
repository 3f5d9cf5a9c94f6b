// What the rest of the toolkit calls to give windows and the window system their menus.
//
// The window side calls these: the window-system start and stop make and release the menu state, a
// window's `menu` attribute (creation or the menu set) goes to set_window_menu, showing, activating and
// freeing a window are told, and the window procedures hand menu messages to window_message. A native
// window that carries a menu bar is also subclassed by attach_bar_window, so that its menu messages reach
// the menus even before a window procedure passes them on; window_message is safe to call from both.
#pragma once

#include <string>

#include <platform/window/types.h>

#include <viewkit/viewkit.h>

namespace viewkit::menus {

// ---- life cycle
/// The application's menu state: at the window-system start. 0, 1 or 12.
uiStatus create_menu_state(yvContext* context);
/// Frees the application menu and the state: at the window-system stop, after the windows are freed.
void destroy_menu_state(yvContext* context);

// ---- a window's own menu (the `menu` attribute)
/// Builds the window's menu from a description (an empty one removes it), installs the bar when the
/// window is shown, and frees the old menu only once the new one is in place. 0, 12, 17, 4118 or 1.
uiStatus set_window_menu(yvContext* context, uiWindow* window, const uiMenuDesc* menu);
/// The window's menu as a description in client memory (count 0 without one). 0, 13 or a string code.
uiStatus get_window_menu(yvContext* context, uiWindow* window, uiMenuDesc* out_menu);
/// Changes one item of the window's menu: 1 when the window has none or no item has that id.
uiStatus set_window_item(yvContext* context, uiWindow* window, uint16_t id, const uiMenuItemAttrs* item);
/// Reports one item of the window's menu into client memory: 1 when there is none.
uiStatus get_window_item(yvContext* context, uiWindow* window, uint16_t id, uiMenuItemAttrs* item);
/// Runs the item's command as if chosen: 17 no menu or item, 18 disabled or hidden, 0 handled, 1 not.
uiStatus run_window_item(yvContext* context, uiWindow* window, uint16_t id);

// ---- the application menu (the window system's menu bar)
uiStatus set_app_menu(yvContext* context, const uiMenuDesc* menu);
uiStatus get_app_menu(yvContext* context, uiMenuDesc* out_menu);
uiStatus set_app_item(yvContext* context, uint16_t id, const uiMenuItemAttrs* item);
uiStatus get_app_item(yvContext* context, uint16_t id, uiMenuItemAttrs* item);
uiStatus run_app_item(yvContext* context, uint16_t id);

// ---- windows
/// A window was shown or activated, or its title or the document list changed: its bar is built again.
uiStatus window_shown(yvContext* context, uiWindow* window);
void window_activated(yvContext* context, uiWindow* window);
/// A window is hidden: the frame falls back to the application menu when it showed this window's bar.
void window_hidden(yvContext* context, uiWindow* window);
/// A document's title changed, or documents came or went: the bars' document lists are made again.
void documents_changed(yvContext* context);
/// Takes the window's bar apart and frees its menu; call before its native window is destroyed.
void window_freed(yvContext* context, uiWindow* window);
/// The native window that shows a window's bar: the document itself with top-level documents, else the
/// root frame.
win::HWND bar_window_of(yvContext* context, uiWindow* window);
/// The hidden menu that a multiple-document client keeps its own window list in.
win::HMENU window_list_menu(yvContext* context);
/// Puts a bar on a native window and makes sure its menu messages reach the menus.
bool attach_bar_window(win::HWND hwnd, win::HMENU bar);

// ---- messages
/// Menu messages of a window procedure: WM_COMMAND from menus and accelerators, WM_MEASUREITEM and
/// WM_DRAWITEM for menu items, WM_MENUCHAR, and key messages (menu keys). True when taken, with the answer.
bool window_message(yvContext* context, win::HWND hwnd, win::UINT message, win::WPARAM w_param,
                    win::LPARAM l_param, win::LRESULT* result);
/// WM_MENUSELECT: the item left and the item highlighted are reported at once (the application menu's to the
/// window system, a window menu's to the active window, a pop-up menu's to its view).
void menu_select(yvContext* context, win::WPARAM id, win::LPARAM l_param);
/// Help mode: while it is on, the next menu command chosen is first reported as a request for help on it,
/// and the pointer shows the help cursor.
bool help_mode(yvContext* context);
void set_help_mode(yvContext* context, bool on);
/// Runs a menu command number: 1 when it was the toolkit's and handled, 0 otherwise. `bar_window` is the
/// native window whose bar the command came from, when it came from one.
int dispatch_command(yvContext* context, uint16_t number, win::HWND bar_window = 0);
/// The menu keys (accelerators, Alt+F4, Ctrl+F4, Ctrl+F6, F1, Insert): 1 used up, 2 not a menu key,
/// 3 handled (the caller marks the key handled), 4 leave it to the window layer.
int menu_key(yvContext* context, const uiKey& key);
/// The window whose bar and menu keys count now: the active window, or the one the window layer calls active.
uiWindow* active_window_of(yvContext* context);
/// 1 when the character (a code of the application's set) is the mnemonic of a bar title of the window's bar.
int is_bar_mnemonic(yvContext* context, uiWindow* window, uint32_t character);
/// F1 flips a help request that the window procedure takes after the key translation: true (and the
/// request cleared) when one is waiting.
bool take_help_request(yvContext* context);
/// Where a command id of a tool goes: 1 when only the application menu has it, or without a window (or for
/// the root frame); 0 when the window's menu has it, or neither does.
int is_system_command(yvContext* context, uint16_t id, uiWindow* window);

// ---- what the standard edit commands act on
/// The selection owner (Cut, Copy, Clear) and the edit target (Paste) of a window, and whether each can act
/// now. Without a probe the menus read the window's own selection owner and edit target.
struct EditState {
    uiView* selection_owner = nullptr;
    uiView* edit_target = nullptr;
    bool has_selection = true;       // a non-empty selection (native edit controls tell)
    bool selection_editable = true;  // the owner's text may be changed (Cut, Clear)
    bool can_paste = true;           // the target may be changed and the clipboard holds data
};
using EditProbe = bool (*)(yvContext* context, uiWindow* window, EditState* state);
void set_edit_probe(EditProbe probe);
/// Enables or disables the standard edit commands in the bars of the active window after its selection owner
/// (flag 0x4 when it has one) or edit target (0x8) changed: Cut, Copy and Clear with flag 0x40, Paste (while
/// the clipboard holds something) with 0x80. The selection side calls it.
void edit_commands_changed(yvContext* context, uiWindow* window, uint16_t flags);
/// All four standard edit commands, from the window's selection owner, edit target and the clipboard; only for
/// the application's active window.
void refresh_edit_commands(yvContext* context, uiWindow* window);
/// The root frame's horizontal toolbar, which shows the standard edit commands too when it is a toolbar
/// view; null without one. With frame_mode_only, null also with top-level documents.
uiView* root_toolbar(yvContext* context, bool frame_mode_only = false);

}  // namespace viewkit::menus

namespace viewkit {

/// Key translation of the window procedures, for WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR and WM_SYSCHAR: 1 used
/// up, 2 deliver as a key event (`out_key` filled), 3 handled by the menus, 4 leave to the window layer.
int translate_key(yvContext* context, win::UINT message, win::WPARAM w_param, win::LPARAM l_param, uiKey* out_key);
/// A key's name as menus show it after a label ("Control+X"); empty when it has none.
std::string key_name_text(yvContext* context, const uiKey& key);
/// The keyboard is asked again at the next use of a key name (the last application stopped).
void forget_keyboard();

}  // namespace viewkit
