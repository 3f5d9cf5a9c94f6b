// Dialogs: made from templates in dialog units, modal and modeless, the dialog manager's keyboard
// (Tab order, groups and arrows, default and cancel buttons, mnemonics), and message boxes.
#include <QApplication>

#include <algorithm>
#include <cctype>

#include "qt/host.h"
#include "src/controls/common.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {

namespace {

// Turns templates into windows with controls and routes their messages and keys. create_dialog
// makes the window, then its controls, then calls the caller's procedure with WM_INITDIALOG;
// run_modal afterwards pumps messages until EndDialog marks the dialog's entry in modal_states,
// the window is gone or WM_QUIT arrives. Messages for the dialog reach DefDlgProc, which asks the
// caller's procedure first and then applies its own defaults. IsDialogMessage runs ahead of
// dispatch and turns keys into focus moves or WM_COMMAND. These paths share three words stored in
// the dialog window: its font, its default button and its remembered focus.
constexpr const char* dialog_class = "#32770";
// Words of the dialog's own, behind the caller's DWL_USER.
constexpr int word_font = 24;
// Holds a control id rather than a handle; 0 means that no default button is set.
constexpr int word_default = 26;
// Holds the handle of the control to focus when the dialog is next activated. The control may have
// been destroyed since, so readers test it with IsWindow before use.
constexpr int word_focus = 28;

// An entry exists only while run_modal is running for that dialog. The separate flag lets a
// program end a dialog with any int, including 0 and -1.
struct ModalState {
    bool ended = false;
    int result = 0;
};

// Keyed by dialog, so nested modal loops each find their own entry. The map is allocated once and
// not freed, so no destructor runs on it at program exit.
std::map<HWND, ModalState>& modal_states() {
    static auto* states = new std::map<HWND, ModalState>();
    return *states;
}

DLGPROC dialog_proc(HWND hwnd) {
    return reinterpret_cast<DLGPROC>(GetWindowLong(hwnd, DWL_DLGPROC));
}

LRESULT dialog_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(hwnd, message, wParam, lParam);
}

// Looks at the control's own style bits only, so the tab order changes as soon as a control is
// hidden or disabled.
bool is_tab_item(HWND c) {
    LONG_PTR style = GetWindowLong(c, GWL_STYLE);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Climbs from a nested window to the direct child of the dialog that contains it, so focus in an
// inner window counts as focus on the whole control. Gives 0 for a null handle or when the climb
// runs out of parents.
HWND dialog_child_of(HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog) {
        Window* w = window(hwnd);
        if (!w || !w->parent) return 0;
        hwnd = w->parent;
    }
    return hwnd;
}

// One horizontal dialog unit is a quarter of cx and one vertical unit an eighth of cy. A zero font
// handle means the default GUI font.
SIZE base_units(HFONT font) {
    Font& f = font_of(font ? font : GetStockObject(DEFAULT_GUI_FONT));
    // The average width is measured over the alphabet, as dialog layouts expect.
    QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Divides by the 52 letters in two steps so that the result rounds to the nearest: an advance
    // of 390 gives 15, then (15 + 1) / 2 = 8 for a true average of 7.5.
    int width = (render::advance(f, alphabet) / 26 + 1) / 2;
    return SIZE{std::max(1, width), std::max(1, f.height)};
}

// Leaves the word alone when the focus is already outside the dialog, so the last control
// remembered inside it is kept.
void save_focus(HWND dialog) {
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus)) SetWindowWord(dialog, word_focus, focus);
}

// Demotes the old default before promoting the new one, so two buttons are not drawn as default
// together. The dialog codes limit restyling to push buttons, but the id is recorded even when no
// such control exists.
void set_default_button(HWND dialog, int id) {
    int old = GetWindowWord(dialog, word_default);
    if (old && old != id) {
        HWND b = GetDlgItem(dialog, old);
        if (b && (SendMessage(b, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    SetWindowWord(dialog, word_default, static_cast<WORD>(id));
    HWND b = GetDlgItem(dialog, id);
    if (b && (SendMessage(b, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Accepts null because GetNextDlgTabItem returns 0 for a dialog without tab stops.
void focus_control(HWND dialog, HWND control) {
    if (!control) return;
    SetFocus(control);
    // Selects the whole text of an edit-like control, from 0 in the low word to 0xFFFF in the high
    // word, so that typing replaces it.
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SetWindowWord(dialog, word_focus, control);
}

// A push button has no state to change, so its command goes straight to the dialog. Check boxes
// and radio buttons get BM_CLICK instead, which lets them update their mark. Push buttons must be
// tested first, since their code may include DLGC_BUTTON too.
void press_button(HWND dialog, HWND button) {
    LRESULT code = SendMessage(button, WM_GETDLGCODE, 0, 0);
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        SetFocus(button);
        // The command carries the id in wParam, and in lParam the button's handle in the low word
        // with the notification in the high word. message_box_proc unpacks it the same way.
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)), MAKELPARAM(button, BN_CLICKED));
    } else if (code & DLGC_BUTTON) {
        SetFocus(button);
        SendMessage(button, BM_CLICK, 0, 0);
    }
}

// Returns the lowercased character after the first single ampersand, or 0 if there is none. A
// doubled ampersand is literal text and is stepped over: "Save && &Exit" gives 'e'.
char32_t mnemonic_of(const std::string& text) {
    std::u32string t = utf8_to_u32(text);
    // Comparing i + 1 with the size keeps the lookahead in range: empty text never enters the loop
    // and a trailing ampersand is ignored.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != U'&') continue;
        if (t[i + 1] == U'&') {
            ++i;
            continue;
        }
        return QChar::toLower(t[i + 1]);
    }
    return 0;
}

// The first matching child in window order wins. True means the key was used up, even when a
// matching label has no control after it to receive the focus.
bool mnemonic(HWND dialog, char32_t c) {
    c = QChar::toLower(c);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG_PTR style = GetWindowLong(child, GWL_STYLE);
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) continue;
        LRESULT code = SendMessage(child, WM_GETDLGCODE, 0, 0);
        // Only labels and buttons carry mnemonics; the text of an edit control is content, where
        // an ampersand means nothing.
        if (!(code & (DLGC_STATIC | DLGC_BUTTON))) continue;
        // A label with SS_NOPREFIX shows its ampersands literally. The button test is needed
        // because the same style bit has another meaning for buttons.
        if (code & DLGC_STATIC && (style & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
        if (mnemonic_of(GetWindowTextString(child)) != c) continue;
        if ((code & DLGC_STATIC)) {
            // A label gives the focus to the next control that takes it.
            for (HWND next = GetWindow(child, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
                LONG_PTR ns = GetWindowLong(next, GWL_STYLE);
                if ((ns & WS_VISIBLE) && !(ns & WS_DISABLED) &&
                    !(SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) {
                    focus_control(dialog, next);
                    break;
                }
            }
            return true;
        }
        press_button(dialog, child);
        return true;
    }
    return false;
}

}  // namespace

// Returns 0 if the template is missing, start-up or window creation fails, or the procedure
// destroys the dialog during WM_INITDIALOG. With pixels set, template coordinates are taken as
// pixels, as the message box needs.
HWND create_dialog(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM init, bool pixels) {
    if (!tmpl || !Startup()) return 0;
    HFONT font = 0;
    if ((tmpl->style & DS_SETFONT) && tmpl->fontName) {
        // Converts points to pixels at 96 per inch, rounding to the nearest: 8 points give (768 +
        // 36) / 72 = 11. The negative sign asks for character height rather than cell height.
        font =
            CreateFont(-(tmpl->pointSize * 96 + 36) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, tmpl->fontName);
    } else {
        font = GetStockObject(DEFAULT_GUI_FONT);
    }
    SIZE units = base_units(font);
    auto map = [&](int x, int y, int cx, int cy) {
        if (pixels) return RECT{x, y, x + cx, y + cy};
        // Scales both edges instead of the width, so touching controls stay touching. With cx 7,
        // an item at 5 of width 5 ends at 10 * 7 / 4 = 17, exactly where an item at 10 begins.
        return RECT{x * units.cx / 4, y * units.cy / 8, (x + cx) * units.cx / 4, (y + cy) * units.cy / 8};
    };
    RECT r = map(tmpl->x, tmpl->y, tmpl->cx, tmpl->cy);
    int width = r.right - r.left, height = r.bottom - r.top;
    HWND owner_top = top_level_of(owner);
    QRect screen = host::screen_rect();
    int x = screen.x() + (screen.width() - width) / 2, y = screen.y() + (screen.height() - height) / 2;
    if (owner_top) {
        RECT o;
        GetWindowRect(owner_top, &o);
        // A template at 0,0 is centred over the owner: an owner at 100 that is 400 wide puts a 200
        // wide dialog at 100 + 200 / 2 = 200. Another position, without DS_ABSALIGN, counts from
        // the owner's corner.
        if (tmpl->x == 0 && tmpl->y == 0) {
            x = o.left + (o.right - o.left - width) / 2;
            y = o.top + (o.bottom - o.top - height) / 2;
        } else if (!(tmpl->style & DS_ABSALIGN)) {
            x = o.left + r.left;
            y = o.top + r.top;
        }
    }
    // std::clamp needs its lower bound not to exceed the upper one. The inner max ensures this for
    // a dialog larger than the screen, which then starts at the screen's left edge.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() - width));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() - height));
    // Kept hidden while the controls are made and WM_INITDIALOG runs, so a half-built dialog is
    // not seen. The template's own style decides at the end whether to show it.
    DWORD style = tmpl->style & ~WS_VISIBLE;
    if (!(style & WS_CHILD)) style |= WS_POPUP;
    if (state().three_d) style |= DS_3DLOOK;
    const char* cls = tmpl->className ? tmpl->className : dialog_class;
    HWND dialog = CreateWindowEx(0, cls, tmpl->caption ? tmpl->caption : "", style, x, y, width, height,
                                 (style & WS_CHILD) ? owner : owner_top, 0, instance, nullptr);
    if (!dialog) return 0;
    // Stored before any control exists, so notifications sent while the controls are created
    // already reach the caller's procedure.
    SetWindowLong(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    SetWindowWord(dialog, word_font, font);
    if (Window* w = window(dialog); w && !w->parent) {
        // The template gives the client size.
        RECT want{0, 0, width, height};
        // Adds the height taken by the frame and caption: a window 120 high with a client area of
        // 97 grows to 120 + 120 - 97 = 143.
        if (w->client.bottom - w->client.top != height)
            SetWindowPos(dialog, 0, 0, 0, width,
                         height + (w->rect.bottom - w->rect.top) - (w->client.bottom - w->client.top),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        (void)want;
    }
    HWND first_tab = 0;
    // Template order becomes the order of the children, which the tab, group and mnemonic searches
    // walk.
    for (const DialogItem& item : tmpl->items) {
        RECT ir = map(item.x, item.y, item.cx, item.cy);
        // The styles forced here make each item a visible child; WS_POPUP has to go because it
        // cannot be combined with WS_CHILD.
        DWORD item_style = (item.style | WS_CHILD | WS_VISIBLE) & ~WS_POPUP;
        const char* class_name = item.className ? item.className : "static";
        HWND control = CreateWindowEx(item.exStyle, class_name, item.text ? item.text : "", item_style, ir.left, ir.top,
                                      ir.right - ir.left, ir.bottom - ir.top, dialog, static_cast<HMENU>(item.id),
                                      instance, nullptr);
        // A control that cannot be created is left out, and the rest of the dialog still comes up.
        if (!control) continue;
        SendMessage(control, WM_SETFONT, font, FALSE);
        if (!first_tab && (item_style & WS_TABSTOP) && !(item_style & WS_DISABLED)) first_tab = control;
        // The first default push button in the template wins; later ones do not replace it.
        if ((SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) && !GetWindowWord(dialog, word_default))
            SetWindowWord(dialog, word_default, static_cast<WORD>(item.id));
    }
    if (!first_tab) first_tab = GetNextDlgTabItem(dialog, 0, FALSE);
    // A nonzero answer accepts the proposed control for the focus. Zero means the procedure placed
    // the focus itself, so the current one is remembered if it lies inside the dialog.
    if (proc && proc(dialog, WM_INITDIALOG, first_tab, init)) {
        if (first_tab) SetWindowWord(dialog, word_focus, first_tab);
    } else if (GetFocus() && IsChild(dialog, GetFocus())) {
        SetWindowWord(dialog, word_focus, GetFocus());
    }
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG.
    if (!IsWindow(dialog)) return 0;
    if (tmpl->style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

// Takes over the dialog and destroys it on the way out. Returns the value given to EndDialog, or
// -1 when there was no dialog, the window vanished first or WM_QUIT broke the loop.
int run_modal(HWND dialog, HWND owner) {
    if (!dialog) return -1;
    HWND owner_top = top_level_of(owner);
    // Remembers whether the owner was enabled, so that a nested dialog does not re-enable an owner
    // that an outer one had disabled.
    bool owner_was_enabled = owner_top && IsWindowEnabled(owner_top);
    if (owner_was_enabled) EnableWindow(owner_top, FALSE);
    // EndDialog looks for this entry to tell a modal dialog from a modeless one, so it must exist
    // before messages are pumped.
    modal_states()[dialog] = ModalState{};
    ShowWindow(dialog, SW_SHOW);
    HWND focus = static_cast<HWND>(GetWindowWord(dialog, word_focus));
    if (focus && IsWindow(focus)) focus_control(dialog, focus);
    int result = -1;
    bool quit = false;
    int quit_code = 0;
    // Handling a message can end or destroy the dialog, so the window and its entry are both
    // looked up afresh on each pass.
    while (IsWindow(dialog)) {
        auto found = modal_states().find(dialog);
        if (found == modal_states().end() || found->second.ended) break;
        MSG m;
        // GetMessage returns 0 for WM_QUIT. The code is kept and posted again after the cleanup,
        // so that the enclosing message loop ends too.
        if (!GetMessage(&m, 0, 0, 0)) {
            quit = true;
            quit_code = static_cast<int>(m.wParam);
            break;
        }
        if (m.message == WM_NULL && !m.hwnd) continue;
        // False means the message belongs to a window outside the dialog, which still has to be
        // served while the dialog is up.
        if (!IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    if (auto found = modal_states().find(dialog); found != modal_states().end()) {
        if (found->second.ended) result = found->second.result;
        modal_states().erase(found);
    }
    // The owner is enabled before the dialog is destroyed, because a disabled window cannot take
    // the activation that the dialog gives up.
    if (owner_was_enabled && IsWindow(owner_top)) EnableWindow(owner_top, TRUE);
    if (IsWindow(dialog)) {
        // The word disappears with the window, so the font is read first. It is deleted only after
        // the controls using it are gone, and the stock font is left alone.
        HFONT font = static_cast<HFONT>(GetWindowWord(dialog, word_font));
        DestroyWindow(dialog);
        if (font != GetStockObject(DEFAULT_GUI_FONT)) DeleteObject(font);
    }
    if (owner_top && IsWindow(owner_top)) SetActiveWindow(owner_top);
    if (quit) PostQuitMessage(quit_code);
    return result;
}

// DLGWINDOWEXTRA reserves the space behind the DWL offsets and the dialog's own words. A template
// naming another class depends on that class reserving as much.
void register_dialog_class() {
    WNDCLASS wc;
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = dialog_window_proc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW));
    wc.lpszClassName = dialog_class;
    RegisterClass(&wc);
    // Needs the entry that RegisterClass makes: the map's operator[] would otherwise add an empty
    // one to dereference.
    state().classes[dialog_class]->system = true;
}

}  // namespace detail

using namespace detail;

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM init) {
    return create_dialog(instance, tmpl, owner, proc, init, false);
}

// The cast is unchecked and relies on "dialog" resources holding a DialogTemplate. The shared
// pointer keeps the template alive until creation finishes.
HWND CreateDialogParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM init) {
    const Resource* r = find_resource(instance, "dialog", name);
    if (!r || !r->object) return 0;
    auto tmpl = std::static_pointer_cast<DialogTemplate>(r->object);
    return create_dialog(instance, tmpl.get(), owner, proc, init, false);
}

HWND CreateDialog(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, name, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM init) {
    if (!tmpl) return -1;
    // Works on a copy, since the caller's template is const. Without WS_VISIBLE, create_dialog
    // leaves the window hidden and run_modal shows it once its entry is in place.
    DialogTemplate hidden = *tmpl;
    hidden.style &= ~WS_VISIBLE;
    return run_modal(create_dialog(instance, &hidden, owner, proc, init, false), owner);
}

int DialogBoxParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM init) {
    const Resource* r = find_resource(instance, "dialog", name);
    if (!r || !r->object) return -1;
    auto tmpl = std::static_pointer_cast<DialogTemplate>(r->object);
    return DialogBoxIndirectParam(instance, tmpl.get(), owner, proc, init);
}

int DialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, name, owner, proc, 0);
}

// Does not destroy the window. For a modal dialog it records the answer, and run_modal cleans up
// once control returns to its loop; a second call before then overwrites the result. A modeless
// dialog is only hidden, so its creator still has to destroy it.
BOOL EndDialog(HWND dialog, int result) {
    if (!IsWindow(dialog)) return FALSE;
    auto found = modal_states().find(dialog);
    if (found != modal_states().end()) {
        found->second.ended = true;
        found->second.result = result;
        // Wake the modal loop.
        PostMessage(dialog, WM_NULL, 0, 0);
    } else {
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DLGPROC proc = dialog_proc(dialog);
    // Clears the answer so that a procedure returning TRUE without setting one yields 0. A message
    // sent to the dialog from inside its procedure clears it again, so the procedure must set its
    // answer after such sends.
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    if (proc) {
        BOOL handled = proc(dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog, and then its window words can no longer be
        // read.
        if (!IsWindow(dialog)) return 0;
        switch (message) {
            // For these messages the procedure's return value is itself the answer, such as the
            // brush for WM_CTLCOLOR. For the others it only says "handled", and the answer is
            // taken from DWL_MSGRESULT.
            case WM_CTLCOLOR:
            case WM_COMPAREITEM:
            case WM_VKEYTOITEM:
            case WM_CHARTOITEM:
            case WM_QUERYDRAGICON:
            case WM_INITDIALOG:
                if (handled) return handled;
                break;
            default:
                if (handled) return GetWindowLong(dialog, DWL_MSGRESULT);
        }
    }
    switch (message) {
        case WM_ERASEBKGND: {
            HDC hdc = static_cast<HDC>(wParam);
            // Sent to the dialog itself so that the caller's procedure gets the chance to choose
            // the background brush.
            HBRUSH brush = static_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLOR, hdc, MAKELPARAM(dialog, CTLCOLOR_DLG)));
            if (!brush)
                brush = static_cast<HBRUSH>(DefWindowProc(dialog, WM_CTLCOLOR, hdc, MAKELPARAM(dialog, CTLCOLOR_DLG)));
            RECT r;
            GetClientRect(dialog, &r);
            FillRect(hdc, &r, brush);
            return 1;
        }
        // Closing is turned into the Cancel command and destroys nothing here; the procedure
        // decides what happens. A disabled Cancel button blocks it, while a dialog without one
        // still gets the command.
        case WM_CLOSE: {
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (!cancel || IsWindowEnabled(cancel))
                PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                save_focus(dialog);
            } else {
                HWND focus = static_cast<HWND>(GetWindowWord(dialog, word_focus));
                // The remembered control may have been destroyed or moved out of the dialog; the
                // first tab stop takes its place.
                if (!focus || !IsWindow(focus) || !IsChild(dialog, focus)) focus = GetNextDlgTabItem(dialog, 0, FALSE);
                if (focus) SetFocus(focus);
            }
            return 0;
        // The dialog passes the focus on to a control, because keys typed at the dialog window
        // itself would reach none.
        case WM_SETFOCUS: {
            HWND focus = static_cast<HWND>(GetWindowWord(dialog, word_focus));
            if (!focus || !IsWindow(focus)) focus = GetNextDlgTabItem(dialog, 0, FALSE);
            if (focus) SetFocus(focus);
            return 0;
        }
        case WM_NEXTDLGCTL: {
            HWND target = 0;
            // A nonzero low word in lParam makes wParam the handle of the control to focus.
            // Otherwise wParam is a direction, and nonzero goes backwards.
            if (LOWORD(static_cast<std::uintptr_t>(lParam)))
                target = static_cast<HWND>(wParam);
            else
                target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
            focus_control(dialog, target);
            return 0;
        }
        case DM_GETDEFID: {
            WORD id = GetWindowWord(dialog, word_default);
            // The id is in the low word and DC_HASDEFID in the high word; 0 tells IsDialogMessage
            // to fall back to IDOK.
            return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
        }
        case DM_SETDEFID:
            set_default_button(dialog, static_cast<int>(wParam));
            return TRUE;
        case WM_GETFONT:
            return GetWindowWord(dialog, word_font);
        case WM_SHOWWINDOW:
            // The focus is saved before default processing hides the window.
            if (!wParam) save_focus(dialog);
            return DefWindowProc(dialog, message, wParam, lParam);
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

// Walks the dialog's direct children and wraps round at both ends. Without a current control it
// gives the first tab stop, or the last when going back; it gives 0 when there are none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> items;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (is_tab_item(c)) items.push_back(c);
    if (items.empty()) return 0;
    HWND current = dialog_child_of(dialog, control);
    auto at = std::find(items.begin(), items.end(), current);
    if (at == items.end() && current) {
        // A control without a tab stop (a radio button inside its group): count from its place among all.
        std::vector<HWND> all;
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) all.push_back(c);
        auto here = std::find(all.begin(), all.end(), current);
        if (here != all.end()) {
            if (previous) {
                // A reverse iterator made from here refers to the element just before it, so the
                // search starts with the preceding sibling.
                for (auto it = std::make_reverse_iterator(here); it != all.rend(); ++it)
                    if (is_tab_item(*it)) {
                        // Going back from inside a group lands on the group's own tab stop only when it lies before.
                        return *it;
                    }
                return items.back();
            }
            for (auto it = here + 1; it != all.end(); ++it)
                if (is_tab_item(*it)) return *it;
            return items.front();
        }
    }
    if (at == items.end()) return previous ? items.back() : items.front();
    std::size_t i = static_cast<std::size_t>(at - items.begin());
    // Adding the size before subtracting 1 avoids unsigned underflow: going back from index 0 of 3
    // gives (0 + 3 - 1) % 3 = 2.
    return previous ? items[(i + items.size() - 1) % items.size()] : items[(i + 1) % items.size()];
}

// With children A, B, C, D where A and D have WS_GROUP, going forward from C finds start 0 and end
// 3 and wraps to A. A control that is itself hidden or disabled is returned unchanged.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    HWND current = dialog_child_of(dialog, control);
    if (!current) return 0;
    // The group: from the nearest WS_GROUP at or before the control up to the next WS_GROUP.
    std::vector<HWND> all;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) all.push_back(c);
    auto at = std::find(all.begin(), all.end(), current);
    if (at == all.end()) return current;
    std::size_t start = static_cast<std::size_t>(at - all.begin());
    while (start > 0 && !(GetWindowLong(all[start], GWL_STYLE) & WS_GROUP)) --start;
    // Starts one past the group's first control, whose own WS_GROUP would otherwise end the group
    // at once.
    std::size_t end = start + 1;
    while (end < all.size() && !(GetWindowLong(all[end], GWL_STYLE) & WS_GROUP)) ++end;
    std::vector<HWND> group;
    for (std::size_t i = start; i < end; ++i) {
        LONG_PTR style = GetWindowLong(all[i], GWL_STYLE);
        if ((style & WS_VISIBLE) && !(style & WS_DISABLED)) group.push_back(all[i]);
    }
    auto here = std::find(group.begin(), group.end(), current);
    if (group.empty() || here == group.end()) return current;
    std::size_t i = static_cast<std::size_t>(here - group.begin());
    return previous ? group[(i + group.size() - 1) % group.size()] : group[(i + 1) % group.size()];
}

// TRUE means the message is finished with, whether acted on or dispatched here, so the caller must
// not dispatch it again. FALSE leaves it untouched.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    // Alt key presses (WM_SYSKEYDOWN) take this path too; translating them produces the WM_SYSCHAR
    // that is matched against mnemonics further down.
    if (!key) {
        TranslateMessage(msg);
        DispatchMessage(msg);
        return TRUE;
    }
    // The control is shown the message itself, so it can claim a particular key. A claimed key
    // breaks out of the switch and is dispatched as usual.
    LRESULT code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
            case VK_TAB:
                if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
                focus_control(dialog, GetNextDlgTabItem(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0));
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN: {
                if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) break;
                HWND next = GetNextDlgGroupItem(dialog, GetFocus(), msg->wParam == VK_LEFT || msg->wParam == VK_UP);
                if (next) {
                    SetFocus(next);
                    LRESULT next_code = SendMessage(next, WM_GETDLGCODE, 0, 0);
                    // Arrowing onto an automatic radio button also checks it; other controls only
                    // receive the focus.
                    if ((next_code & DLGC_RADIOBUTTON) &&
                        (GetWindowLong(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                        SendMessage(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            // A focused push button is pressed in preference to the default one. Otherwise the
            // default id is used, or IDOK if none is set. A missing button still produces the
            // command, while a disabled one only beeps.
            case VK_RETURN: {
                if (code & DLGC_WANTALLKEYS) break;
                HWND focus = GetFocus();
                LRESULT focus_code = focus ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
                if (focus && IsChild(dialog, focus) && (focus_code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(focus)),
                                MAKELPARAM(focus, BN_CLICKED));
                    return TRUE;
                }
                LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
                int id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID
                             ? LOWORD(static_cast<std::uintptr_t>(def))
                             : IDOK;
                HWND button = GetDlgItem(dialog, id);
                if (!button || IsWindowEnabled(button))
                    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
                else
                    MessageBeep(0);
                return TRUE;
            }
            case VK_ESCAPE: {
                if (code & DLGC_WANTALLKEYS) break;
                HWND cancel = GetDlgItem(dialog, IDCANCEL);
                if (!cancel || IsWindowEnabled(cancel))
                    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
                // The key is used up even when a disabled Cancel button stops the command.
                return TRUE;
            }
        }
        // Translation posts the WM_CHAR for this key, which then comes through this function as a
        // message of its own.
        TranslateMessage(msg);
        DispatchMessage(msg);
        return TRUE;
    }
    if (msg->message == WM_SYSCHAR) {
        if (mnemonic(dialog, static_cast<char32_t>(msg->wParam))) return TRUE;
        DispatchMessage(msg);
        return TRUE;
    }
    // WM_CHAR: a control that does not take characters lets them act as mnemonics.
    if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && msg->wParam > 32 &&
        mnemonic(dialog, static_cast<char32_t>(msg->wParam)))
        return TRUE;
    // Space and control codes come here without being tried as mnemonics, so the focused control
    // still receives them.
    DispatchMessage(msg);
    return TRUE;
}

// Converts in place with the dialog's own font, using the same scaling as create_dialog: with cx
// 7, 40 units become 40 * 7 / 4 = 70 pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect || !IsWindow(dialog)) return FALSE;
    SIZE u = base_units(static_cast<HFONT>(GetWindowWord(dialog, word_font)));
    rect->left = rect->left * u.cx / 4;
    rect->right = rect->right * u.cx / 4;
    rect->top = rect->top * u.cy / 8;
    rect->bottom = rect->bottom * u.cy / 8;
    return TRUE;
}

// Packs the width into the low word and the height into the high word, for the default GUI font
// only. A dialog with a font of its own needs MapDialogRect.
LONG GetDialogBaseUnits() {
    if (!Startup()) return 0;
    SIZE u = base_units(GetStockObject(DEFAULT_GUI_FONT));
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(u.cx), static_cast<WORD>(u.cy)));
}

// Returns 0 for a missing control, which cannot be told apart from a control that answers 0.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Leaves an empty string for a missing control, which GetDlgItemInt relies on when it
        // reads its local buffer.
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(control, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    std::string text = is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

// Since 0 is also a valid number, only translated tells success from failure; it is cleared first
// and set just before the value is returned.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    char buffer[64];
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    std::string text = buffer;
    std::size_t start = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (translated) *translated = FALSE;
    // Empty or blank text must leave here: substr would throw for this position, and it is called
    // outside the try block.
    if (start == std::string::npos) return 0;
    text = text.substr(start, end - start + 1);
    try {
        std::size_t used = 0;
        long long value = std::stoll(text, &used, 10);
        // Comparing used with the length rejects trailing text: "12 3" stops after 2 of 4
        // characters. "-5" is refused when unsigned and comes back as 0xFFFFFFFB when signed.
        if (used != text.size() || (!is_signed && value < 0) || value > 0xFFFFFFFFLL || value < -0x80000000LL) return 0;
        if (translated) *translated = TRUE;
        return static_cast<UINT>(value);
    } catch (...) {
        // std::stoll throws when there are no digits or the number does not fit a long long; both
        // count as not translated.
        return 0;
    }
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    return SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0), TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

// Expects the group's ids to be consecutive. A check outside the range clears every button in it.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

// create_dialog reads the flag while making a window, so dialogs already open keep the style they
// were made with.
void SetThreeDimensionalLook(bool on) {
    state().three_d = on;
}
bool ThreeDimensionalLook() {
    return state().three_d;
}

// ---- Message boxes: a dialog laid out for its text, an icon and the buttons of its type.
namespace {

// Lives on MessageBox's stack and is passed by pointer with WM_INITDIALOG, which create_dialog
// delivers before it returns.
struct MessageBoxSetup {
    std::string text;
    UINT type = 0;
};

struct ButtonSpec {
    int id;
    const char* text;
};

// The order is the order on screen and the one the default-button index counts in. The list is
// never empty, which the width calculation and MessageBox's use of back and front depend on.
std::vector<ButtonSpec> buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    }
    return {{IDOK, "OK"}};
}

// Builds the whole box during WM_INITDIALOG, since its size depends on the text. Later commands
// read the type from DWL_USER, because the setup pointer comes only with that first message.
BOOL message_box_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* setup = reinterpret_cast<MessageBoxSetup*>(lParam);
        HFONT font = static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
        const int pad = 12, gap = 8, button_width = 88, button_height = 28;
        WORD icon = 0;
        switch (setup->type & MB_ICONMASK) {
            case MB_ICONHAND:
                icon = IDI_HAND;
                break;
            case MB_ICONQUESTION:
                icon = IDI_QUESTION;
                break;
            case MB_ICONEXCLAMATION:
                icon = IDI_EXCLAMATION;
                break;
            case MB_ICONASTERISK:
                icon = IDI_ASTERISK;
                break;
        }
        HDC hdc = GetDC(dialog);
        HGDIOBJ old = SelectObject(hdc, font);
        // 420 is the width at which the text wraps. DT_CALCRECT draws nothing and sets the
        // rectangle to the size the text needs.
        RECT text_rect{0, 0, 420, 0};
        DrawText(hdc, setup->text.c_str(), -1, &text_rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        SelectObject(hdc, old);
        ReleaseDC(dialog, hdc);
        int icon_size = icon ? 32 : 0;
        int text_left = pad + (icon ? icon_size + pad : 0);
        int text_height = std::max<int>(text_rect.bottom, icon_size);
        std::vector<ButtonSpec> buttons = buttons_of(setup->type);
        int buttons_width =
            static_cast<int>(buttons.size()) * button_width + static_cast<int>(buttons.size() - 1) * gap;
        // Fits the wider of the text and the button row, with a minimum of 240. Three buttons need
        // 3 * 88 + 2 * 8 = 280, so the box is at least 304 wide.
        int width = std::max<int>(text_left + text_rect.right + pad, buttons_width + 2 * pad);
        width = std::max(width, 240);
        int height = pad + text_height + pad + button_height + pad;
        if (icon) {
            HWND icon_control = CreateWindow("static", MAKEINTRESOURCE(icon), WS_CHILD | WS_VISIBLE | SS_ICON, pad, pad,
                                             icon_size, icon_size, dialog, static_cast<HMENU>(0xFFFF), 0, nullptr);
            (void)icon_control;
        }
        // Centres short text beside the icon: 16 high text next to a 32 high icon starts at 12 +
        // (32 - 16) / 2 = 20. SS_NOPREFIX matches the flag used for measuring, so ampersands are
        // shown as typed.
        HWND label = CreateWindow("static", setup->text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                  text_left, pad + (text_height - text_rect.bottom) / 2, text_rect.right + 4,
                                  text_rect.bottom, dialog, static_cast<HMENU>(0xFFFF), 0, nullptr);
        SendMessage(label, WM_SETFONT, font, FALSE);
        // The default button is an index held from bit 8 upwards: 0x100 gives 1, the second
        // button. An index past the last button falls back to the first.
        int default_index = static_cast<int>((setup->type & MB_DEFMASK) >> 8);
        if (default_index >= static_cast<int>(buttons.size())) default_index = 0;
        int x = (width - buttons_width) / 2;
        HWND focus = 0;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            bool is_default = static_cast<int>(i) == default_index;
            // Only the first button starts a group, so the arrow keys cycle among the buttons and
            // leave out the icon and label before them.
            HWND b = CreateWindow("button", buttons[i].text,
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                                      (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                  x, pad + text_height + pad, button_width, button_height, dialog,
                                  static_cast<HMENU>(buttons[i].id), 0, nullptr);
            SendMessage(b, WM_SETFONT, font, FALSE);
            if (is_default) {
                focus = b;
                SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(buttons[i].id), 0);
            }
            x += button_width + gap;
        }
        RECT wr;
        GetWindowRect(dialog, &wr);
        HWND owner = GetParent(dialog);
        int left = wr.left + (wr.right - wr.left - width) / 2, top = wr.top + (wr.bottom - wr.top - height) / 2;
        if (owner) {
            RECT o;
            GetWindowRect(owner, &o);
            left = o.left + (o.right - o.left - width) / 2;
            // Sits a third of the way down the spare height: an owner at 100 and 600 high puts a
            // 150 high box at 100 + 450 / 3 = 250.
            top = o.top + (o.bottom - o.top - height) / 3;
        }
        MoveWindow(dialog, left, top, width, height, FALSE);
        SetFocus(focus);
        // 28 is the offset of word_focus, so the two must change together. run_modal focuses the
        // control stored here, and returning FALSE keeps create_dialog from replacing it with the
        // first tab stop.
        SetWindowWord(dialog, 28, focus);
        return FALSE;
    }
    if (message == WM_COMMAND && HIWORD(static_cast<std::uintptr_t>(lParam)) == BN_CLICKED) {
        int id = static_cast<int>(LOWORD(wParam));
        std::vector<ButtonSpec> buttons = buttons_of(static_cast<UINT>(GetWindowLong(dialog, DWL_USER)));
        bool known = std::any_of(buttons.begin(), buttons.end(), [&](const ButtonSpec& b) { return b.id == id; });
        // Escape and the close box send IDCANCEL even when there is no such button. A Yes/No box
        // has two buttons and no Cancel, so it ignores them and stays open.
        if (id == IDCANCEL && !known) {
            // Escape in a box without Cancel answers with its only button when there is just one.
            if (buttons.size() == 1) EndDialog(dialog, buttons[0].id);
            return TRUE;
        }
        if (known) EndDialog(dialog, id);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// Returns the id of the chosen button, or 0 if start-up fails or the dialog cannot be created.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (!Startup()) return 0;
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
        case MB_ICONEXCLAMATION:
            MessageBeep(type & MB_ICONMASK);
            break;
    }
    MessageBoxSetup setup{text ? text : "", type};
    DialogTemplate tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // A provisional size in pixels; message_box_proc replaces it once the text has been measured.
    tmpl.cx = 240;
    tmpl.cy = 120;
    tmpl.caption = caption ? caption : "Error";
    HWND dialog = create_dialog(0, &tmpl, owner, message_box_proc, reinterpret_cast<LPARAM>(&setup), true);
    if (!dialog) return 0;
    // Must be set before run_modal, whose loop delivers the button commands that read it.
    SetWindowLong(dialog, DWL_USER, static_cast<LONG_PTR>(type));
    int result = run_modal(dialog, owner);
    // Reached when the box went away without EndDialog, for instance on WM_QUIT. The answer is
    // Cancel if the box has that button, otherwise its first button.
    if (result < 0) {
        std::vector<ButtonSpec> buttons = buttons_of(type);
        result = buttons.back().id == IDCANCEL ? IDCANCEL : buttons.front().id;
    }
    return result;
}

}  // namespace win
