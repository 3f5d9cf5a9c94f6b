// The pop-up list's edit field in the edit machinery, and the pop-up list's keyboard.
#include "pop_up_edit.h"

#include <string>

#include <viewkit/text.h>
#include <viewkit/views.h>
#include <viewkit/windows.h>

#include "../controls/control_pattern.h"
#include "../core/strings.h"
#include "../menus/menus_internal.h"
#include "edit_text.h"

namespace viewkit::fields {
namespace {

constexpr const char* text_format = "vesmit_text";
constexpr uint16_t refresh_cut_copy_clear = 0x40;

bool callback_only(const uiView* view) {
    return view->eventmode == uiEventModeCallback;
}

/// The edit field's selection in bytes.
void edit_selection(const PopUpList& list, win::DWORD* first, win::DWORD* last) {
    *first = *last = 0;
    if (list.edit)
        win::SendMessage(list.edit, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(first),
                         reinterpret_cast<win::LPARAM>(last));
}

/// The edit field's selected text in the application's set.
std::string selected(const PopUpList& list) {
    win::DWORD first = 0, last = 0;
    edit_selection(list, &first, &last);
    std::string text = native_text(list.edit);
    if (first > last) std::swap(first, last);
    if (last > text.size()) last = static_cast<win::DWORD>(text.size());
    return first < last ? application_text(list.view->context, text.substr(first, last - first)) : std::string();
}

void take_focus(yvContext* context, const PopUpList& list) {
    _UISETA(context, list.view);
    if (list.editable && !callback_only(list.view))
        _UITGTA(context, list.view);
    else
        _UITGRE(context, list.view->window);
    pop_up_edit_commands(context, list);
}

/// Calls into the edit window's own procedure. While it runs, the window sends itself key messages (Delete
/// and Cut come back as a Backspace character): those go straight on and never become toolkit keys again.
/// One counter serves every pop-up list: the calls are synchronous on the one thread of the window layer.
int inside_edit = 0;

win::LRESULT call_edit(win::WNDPROC previous, win::HWND edit, win::UINT message, win::WPARAM wparam,
                       win::LPARAM lparam) {
    ++inside_edit;
    win::LRESULT result = previous ? win::CallWindowProc(previous, edit, message, wparam, lparam)
                                   : win::DefWindowProc(edit, message, wparam, lparam);
    --inside_edit;
    return result;
}

bool is_key_message(win::UINT message) {
    return message == win::WM_KEYDOWN || message == win::WM_CHAR || message == win::WM_KEYUP;
}

/// Replays a key into the edit window through its procedure from before the subclassing.
void to_edit(const PopUpList& list, win::UINT message, win::WPARAM code) {
    if (list.edit && list.edit_previous) call_edit(list.edit_previous, list.edit, message, code, 0);
}

void to_combo(const PopUpList& list, win::UINT message, win::WPARAM code) {
    if (list.combo_previous) win::CallWindowProc(list.combo_previous, list.combo, message, code, 0);
}

/// The character a Control+letter key types (Control+A is 1), or 0 for other keys with Control. The key
/// event carries the plain letter.
uint32_t control_character(uint32_t character) {
    if (character >= 'a' && character <= 'z') return character - 'a' + 1;
    if (character >= 'A' && character <= 'Z') return character - 'A' + 1;
    return 0;
}

bool key(const PopUpList& list, uiEvent* event) {
    const uint32_t code = event->data.key.code;
    const uint32_t modifiers = event->data.key.modifiers & (uiModShift | uiModControl | uiModAlt);
    const bool alt = modifiers & uiModAlt, control = modifiers & uiModControl;
    const bool with_edit = list.edit != 0;
    const bool writable = with_edit && list.editable && !callback_only(list.view);
    const bool dropped = win::SendMessage(list.combo, win::CB_GETDROPPEDSTATE, 0, 0) != 0;
    auto consumed = [&]() { return take_key(event); };
    auto close = [&]() { win::SendMessage(list.combo, win::CB_SHOWDROPDOWN, 0, 0); };
    // Escape on an open list is the combo box's: it closes the list and puts back the item it had when it
    // opened, whatever the edit field may take.
    if (code == win::VK_ESCAPE && dropped && !alt) return to_combo(list, win::WM_KEYDOWN, code), consumed();
    // A read-only edit field leaves every key but the page and arrow keys alone.
    if (with_edit && !writable && !(code >= win::VK_PRIOR && code <= win::VK_DOWN)) return false;
    if (code >= uiKeyCharacter) {
        const uint32_t character = code - uiKeyCharacter;
        const uint32_t typed = control ? control_character(character) : character;
        if (!with_edit) {
            if (dropped && alt) return close(), consumed();
            if (!control && !alt) return consumed();
            if (control && typed) return to_combo(list, win::WM_CHAR, typed), consumed();
            return false;
        }
        // A line feed never reaches the edit field.
        if (alt || typed == '\n' || !typed) return false;
        // A character typed without Control went to the edit window as it was typed.
        if (control) to_edit(list, win::WM_CHAR, typed);
        return consumed();
    }
    switch (code) {
        case win::VK_BACK:
            if (!with_edit) return dropped && alt ? (close(), consumed()) : false;
            to_edit(list, win::WM_CHAR, 8);
            return consumed();
        case win::VK_TAB:
            if (dropped) close();
            return false;
        case win::VK_RETURN:
            if (!dropped) return false;
            close();
            return consumed();
        case win::VK_PRIOR:
        case win::VK_NEXT:
        case win::VK_END:
        case win::VK_HOME:
            if (alt || (!dropped && !with_edit)) return false;
            // On a closed list the key is left alone, as the edit field's own: the window layer gives keys to
            // the toolkit only, so the field has it from here and the key goes on.
            if (!dropped) return to_edit(list, win::WM_KEYDOWN, code), false;
            if (!with_edit) return to_combo(list, win::WM_KEYDOWN, code), consumed();
            to_edit(list, win::WM_KEYDOWN, code);
            return consumed();
        case win::VK_LEFT:
        case win::VK_RIGHT:
            if (!with_edit) return to_combo(list, win::WM_KEYDOWN, code), consumed();
            if (!alt) to_edit(list, win::WM_KEYDOWN, code);
            return consumed();
        case win::VK_UP:
        case win::VK_DOWN:
            if (alt || !dropped) {
                win::SendMessage(list.combo, win::CB_SHOWDROPDOWN, dropped ? 0 : 1, 0);
                return consumed();
            }
            if (!with_edit) return to_combo(list, win::WM_KEYDOWN, code), consumed();
            to_edit(list, win::WM_KEYDOWN, code);
            return consumed();
        case win::VK_INSERT:
            // Shift+Insert pastes and Control+Insert copies in the edit window itself.
            if (!with_edit || alt) return false;
            to_edit(list, win::WM_KEYDOWN, code);
            return consumed();
        case win::VK_DELETE:
            if (!with_edit || alt) return false;
            to_edit(list, win::WM_KEYDOWN, code);
            return consumed();
        default:
            return false;
    }
}

}  // namespace

void pop_up_edit_commands(yvContext* context, const PopUpList& list) {
    if (!list.edit || !list.view || !list.view->window) return;
    win::DWORD first = 0, last = 0;
    edit_selection(list, &first, &last);
    update_edit_commands(context, list.view->window, first != last, list.editable, true);
}

win::LRESULT pop_up_edit_procedure(uiView* view, win::HWND edit, win::UINT message, win::WPARAM wparam,
                                   win::LPARAM lparam, win::WNDPROC previous) {
    auto pass = [&]() { return call_edit(previous, edit, message, wparam, lparam); };
    if (!view || !view->context || (inside_edit && is_key_message(message))) return pass();
    yvContext* context = view->context;
    const bool editable = !(static_cast<win::DWORD>(win::GetWindowLong(edit, win::GWL_STYLE)) & win::ES_READONLY);
    PopUpList list{view, view->native_window, edit, nullptr, previous, editable};
    switch (message) {
        case win::WM_MOUSEACTIVATE:
            if (callback_only(view)) return win::MA_NOACTIVATE;
            win::InvalidateRect(list.combo, nullptr, 1);
            break;
        case win::WM_KEYUP:
        case win::WM_LBUTTONUP:
            if (!callback_only(view)) {
                win::LRESULT result = pass();
                pop_up_edit_commands(context, list);
                return result;
            }
            break;
        case win::WM_CHAR:
            // A line feed never reaches the edit field, nor any character while it cannot change.
            if (wparam == '\n' || !list.editable || callback_only(view)) return 0;
            break;
        case win::EM_SETSEL:
            if (callback_only(view)) lparam = 0;
            break;
        default:
            break;
    }
    if (controls::default_handler_takes(message)) {
        uint16_t not_handled = 1;
        win::LRESULT result = _UIVWZDEFWNDPROC(view, edit, message, wparam, lparam, &not_handled);
        if (!win::IsWindow(edit)) return result;
        if (!not_handled) return result;
    }
    return pass();
}

bool pop_up_list_event(yvContext* context, const PopUpList& list, uiEvent* event) {
    uiView* view = list.view;
    if (!view) return false;
    const bool with_edit = list.edit != 0;
    switch (event->op) {
        case uiOpKey:
            return key(list, event);
        case uiOpViewActivated:
            if (!with_edit || !view->window || view->window->focus_owner != view) return false;
            pop_up_edit_commands(context, list);
            if (list.editable)
                _UITGTA(context, view);
            else
                _UITGRE(context, view->window);
            return true;
        case uiOpFocusIn:
            if (with_edit) take_focus(context, list);
            _UIEZCALLVWINSTANCE(context, event, view);
            return true;
        case uiOpFocusOut:
            if (view->window && view->window->edit_target == view) _UITGRE(context, view->window);
            _UISERL(context, view);
            _UIEZCALLVWINSTANCE(context, event, view);
            return true;
        case uiOpCut:
        case uiOpClear:
            if (!with_edit || !list.editable) return true;
            win::SendMessage(list.edit, event->op == uiOpCut ? win::WM_CUT : win::WM_CLEAR, 0, 0);
            menus::edit_commands_changed(context, view->window, refresh_cut_copy_clear);
            return true;
        case uiOpCopy:
            if (!with_edit) return true;
            win::SendMessage(list.edit, win::WM_COPY, 0, 0);
            if (list.editable) _UITGTA(context, view);
            return true;
        case uiOpPaste:
            if (!with_edit) return true;
            win::SendMessage(list.edit, win::WM_PASTE, 0, 0);
            menus::edit_commands_changed(context, view->window, refresh_cut_copy_clear);
            return true;
        case uiOpConvertSelection: {
            const auto* format = static_cast<const uiString*>(event->data.request.record);
            if (!with_edit || !format || string_view_of(*format) != text_format) return true;
            put_selection_data(context, selected(list));
            return true;
        }
        case uiOpControlNotice3: {
            if (!with_edit) return true;
            std::string piece = selected(list);
            _UITXSRP(context, piece.c_str(), default_charset(context), static_cast<int32_t>(piece.size()));
            return true;
        }
        case uiOpSelectionFormats: {
            if (!with_edit) return true;
            uiString format{};
            string_from_literal(&format, text_format);
            _UISEFRP(context, &format, 1);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace viewkit::fields
