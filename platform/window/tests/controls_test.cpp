// The standard controls as users and subclasses see them, and the dialog manager's keyboard.
#include "fixture.h"

#include <platform/base/notice.h>

namespace wintest {
namespace {

using WindowControls = Offscreen;

HWND child(const char* cls, DWORD style, HWND parent, int id, int w = 160, int h = 24, const char* text = "") {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent, static_cast<HMENU>(id), 0,
                        nullptr);
}

std::vector<WORD> notifications(HWND parent, int id) {
    std::vector<WORD> out;
    for (const Seen& s : seen())
        if (s.hwnd == parent && s.message == WM_COMMAND && LOWORD(s.wparam) == id)
            out.push_back(HIWORD(static_cast<std::uintptr_t>(s.lparam)));
    return out;
}

std::pair<int, int> selection(HWND edit) {
    LRESULT r = SendMessage(edit, EM_GETSEL, 0, 0);
    return {LOWORD(static_cast<std::uintptr_t>(r)), HIWORD(static_cast<std::uintptr_t>(r))};
}

// A subclass that records what the edit sends itself.
WNDPROC edit_base = nullptr;
std::vector<std::pair<UINT, WPARAM>> edit_saw;
LRESULT edit_spy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR || message == WM_PASTE || message == WM_CUT) edit_saw.emplace_back(message, wParam);
    return CallWindowProc(edit_base, hwnd, message, wParam, lParam);
}

TEST_F(WindowControls, EditTypesSelectsUndoesAndSendsItselfBackspaceAndPaste) {
    HWND parent = top();
    HWND edit = child("edit", WS_BORDER | ES_AUTOHSCROLL, parent, 3);
    edit_base = reinterpret_cast<WNDPROC>(SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(edit_spy)));
    SetFocus(edit);
    win::testing::Type("hello world");
    win::testing::Pump();
    EXPECT_EQ(GetWindowTextString(edit), "hello world");
    EXPECT_EQ(notifications(parent, 3).back(), EN_CHANGE);
    // Shift+Ctrl+Left selects the last word; Ctrl+X cuts it through a Backspace.
    win::testing::SetModifiers(true, true, false);
    win::testing::Key(VK_LEFT);
    win::testing::Pump();
    EXPECT_EQ(selection(edit), std::make_pair(6, 11));
    win::testing::SetModifiers(false, true, false);
    edit_saw.clear();
    win::testing::Key('X', "\x18");
    win::testing::Pump();
    EXPECT_EQ(GetWindowTextString(edit), "hello ");
    EXPECT_EQ(edit_saw, (std::vector<std::pair<UINT, WPARAM>>{{WM_CHAR, 0x18}, {WM_CUT, 0}, {WM_CHAR, VK_BACK}}));
    edit_saw.clear();
    win::testing::Key('V', "\x16");
    win::testing::Pump();
    EXPECT_EQ(GetWindowTextString(edit), "hello world");
    EXPECT_EQ(edit_saw, (std::vector<std::pair<UINT, WPARAM>>{{WM_CHAR, 0x16}, {WM_PASTE, 0}}));
    win::testing::Key('Z', "\x1a");
    win::testing::Pump();
    EXPECT_EQ(GetWindowTextString(edit), "hello ");
    // Delete sends a Backspace too, after selecting the character it removes.
    win::testing::SetModifiers(false, false, false);
    win::testing::Key(VK_HOME);
    edit_saw.clear();
    win::testing::Key(VK_DELETE);
    win::testing::Pump();
    EXPECT_EQ(GetWindowTextString(edit), "ello ");
    EXPECT_EQ(edit_saw, (std::vector<std::pair<UINT, WPARAM>>{{WM_CHAR, VK_BACK}}));
}

TEST_F(WindowControls, EditPositionsAreByteOffsetsInCrLfText) {
    HWND parent = top();
    HWND edit = child("edit", WS_BORDER | ES_MULTILINE, parent, 3, 200, 80);
    SetFocus(edit);
    win::testing::Type("ab\rcé");
    win::testing::Pump();
    EXPECT_EQ(GetWindowTextString(edit), "ab\r\ncé");
    EXPECT_EQ(selection(edit), std::make_pair(7, 7));  // a b CR LF c é(2 bytes)
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 4);
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 4, 0), 3);
    // Left steps over a whole character and over the line break at once.
    win::testing::Key(VK_LEFT);
    win::testing::Key(VK_LEFT);
    win::testing::Key(VK_LEFT);
    win::testing::Pump();
    EXPECT_EQ(selection(edit), std::make_pair(2, 2));
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    EXPECT_EQ(selection(edit), std::make_pair(0, 7));
}

TEST_F(WindowControls, PasswordEditMasksAndNeverCopies) {
    HWND parent = top();
    HWND secret = child("edit", WS_BORDER | ES_PASSWORD, parent, 4);
    HWND plain = child("edit", WS_BORDER, parent, 5);
    SetWindowText(plain, "clipboard before");
    SendMessage(plain, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SendMessage(plain, WM_COPY, 0, 0);
    SetWindowText(secret, "hunter2");
    SendMessage(secret, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
    SendMessage(secret, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SendMessage(secret, WM_COPY, 0, 0);
    SendMessage(secret, WM_CUT, 0, 0);
    EXPECT_EQ(GetWindowTextString(secret), "hunter2");
    ASSERT_TRUE(OpenClipboard(parent));
    HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(h);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "clipboard before");
    GlobalUnlock(h);
    CloseClipboard();
}

TEST_F(WindowControls, ButtonsChangeStateOnlyWhenAutomatic) {
    HWND parent = top();
    HWND plain = child("button", BS_CHECKBOX, parent, 1, 100, 20, "plain");
    HWND automatic = child("button", BS_AUTOCHECKBOX, parent, 2, 100, 20, "auto");
    MoveWindow(automatic, 10, 40, 100, 20, TRUE);
    win::testing::Pump();
    win::testing::Click(plain, 5, 5);
    win::testing::Click(automatic, 5, 5);
    win::testing::Pump();
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(notifications(parent, 1), (std::vector<WORD>{BN_CLICKED}));
    EXPECT_EQ(notifications(parent, 2), (std::vector<WORD>{BN_CLICKED}));
    // A press dragged off the button and released elsewhere is no click.
    win::testing::MouseDown(automatic, 5, 5);
    win::testing::MouseMove(automatic, 150, 5);
    win::testing::MouseUp(automatic, 150, 5);
    win::testing::Pump();
    EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The space bar presses the focused button.
    SetFocus(automatic);
    win::testing::Key(VK_SPACE, " ");
    win::testing::Pump();
    EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(WindowControls, AutomaticRadioButtonsAreExclusiveWithinTheirGroup) {
    HWND parent = top();
    HWND a = child("button", BS_AUTORADIOBUTTON | WS_GROUP, parent, 1, 80, 20, "a");
    HWND b = child("button", BS_AUTORADIOBUTTON, parent, 2, 80, 20, "b");
    HWND other = child("button", BS_AUTORADIOBUTTON | WS_GROUP, parent, 3, 80, 20, "other");
    MoveWindow(b, 10, 40, 80, 20, TRUE);
    MoveWindow(other, 10, 70, 80, 20, TRUE);
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    win::testing::Pump();
    win::testing::Click(b, 5, 5);
    win::testing::Pump();
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(WindowControls, ListBoxSortsSelectsByKeysAndFindsByFirstLetter) {
    HWND parent = top();
    HWND list = child("listbox", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, parent, 9, 150, 120);
    for (const char* s : {"pear", "apple", "fig", "banana"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    char text[32];
    SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "apple");
    SetFocus(list);
    win::testing::Key(VK_DOWN);
    win::testing::Key(VK_DOWN);
    win::testing::Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    win::testing::Type("p");
    win::testing::Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    std::vector<WORD> changes = notifications(parent, 9);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), LBN_SELCHANGE), 3);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FIG")), 2);
    // A click on the second row selects it; a double click reports itself.
    int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    win::testing::Click(list, 10, h + h / 2);
    win::testing::Click(list, 10, h + h / 2);
    win::testing::Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notifications(parent, 9).back(), LBN_DBLCLK);
}

TEST_F(WindowControls, ComboBoxHasARealEditAndDropsDownItsList) {
    HWND parent = top();
    HWND combo = child("combobox", CBS_DROPDOWN | WS_VSCROLL, parent, 6, 150, 120);
    for (const char* s : {"red", "green", "blue"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    HWND edit = GetDlgItem(combo, COMBO_EDIT_ID);
    ASSERT_TRUE(edit);
    char cls[16];
    GetClassName(edit, cls, sizeof cls);
    EXPECT_STREQ(cls, "Edit");
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 40);  // only the selection field; the list drops down in its own window
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(GetWindowTextString(edit), "green");
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), edit);
    seen().clear();
    win::testing::Type("b");
    win::testing::Pump();
    EXPECT_EQ(GetWindowTextString(combo), "b");
    EXPECT_EQ(notifications(parent, 6).back(), CBN_EDITCHANGE);
    win::testing::SetModifiers(false, false, true);
    win::testing::Key(VK_DOWN);
    win::testing::SetModifiers(false, false, false);
    win::testing::Pump();
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);  // the item the typed text begins
    win::testing::Key(VK_UP);
    win::testing::Key(VK_RETURN, "\r");
    win::testing::Pump();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetWindowTextString(combo), "green");
    std::vector<WORD> codes = notifications(parent, 6);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_DROPDOWN), codes.end());
    EXPECT_EQ(codes.back(), CBN_SELENDOK);
}

// A combo box made as tall as its field, its items and the one border they share drops a list that shows
// every item: the mouse on the last one neither scrolls the list nor misses the item.
TEST_F(WindowControls, ADroppedListTallEnoughForItsItemsShowsThemAll) {
    HWND parent = top();
    HWND combo = child("combobox", CBS_DROPDOWNLIST, parent, 6, 150, 24);
    for (const char* s : {"small", "medium", "large"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    const int field = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    const int item = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    SetWindowPos(combo, 0, 0, 0, 150, field + 3 * item + 1, SWP_NOMOVE | SWP_NOZORDER);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    win::testing::Pump();
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    const int last_row = field + 3 * item;  // the last item's bottom row, in the combo box's coordinates
    win::testing::MouseMove(combo, 20, last_row);
    win::testing::Pump();
    win::testing::Click(combo, 20, last_row);
    win::testing::Pump();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the click on the last item missed it";
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(WindowControls, ScrollBarReportsArrowsAndTheEndOfScrolling) {
    HWND parent = top();
    HWND bar = child("scrollbar", SBS_HORZ, parent, 8, 150, 16);
    SetScrollRange(bar, SB_CTL, 0, 20, FALSE);
    SetScrollPos(bar, SB_CTL, 4, TRUE);
    win::testing::Pump();
    seen().clear();
    win::testing::MouseDown(bar, 146, 8);
    win::testing::MouseUp(bar, 146, 8);
    win::testing::Pump();
    std::vector<WPARAM> codes;
    for (const Seen& s : seen())
        if (s.hwnd == parent && s.message == WM_HSCROLL) {
            codes.push_back(s.wparam);
            EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(s.lparam)), bar);
        }
    EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);  // the owner moves the thumb, not the bar
}

LRESULT red_static_parent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    if (message == WM_CTLCOLOR && HIWORD(static_cast<std::uintptr_t>(lParam)) == CTLCOLOR_STATIC) {
        SetBkColor(static_cast<HDC>(wParam), RGB(255, 0, 0));
        return red;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowControls, ColoursComeFromTheParent) {
    WNDCLASS wc;
    wc.lpfnWndProc = red_static_parent;
    wc.lpszClassName = "RedParent";
    RegisterClass(&wc);
    HWND parent = CreateWindow("RedParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    HWND label = child("static", SS_LEFT, parent, 1, 100, 20, "x");
    win::testing::Pump();
    EXPECT_EQ(pixel(label, 95, 15), RGB(255, 0, 0));
}

// A dialog of a label, an edit, a check box and the two buttons.
DialogTemplate small_dialog() {
    DialogTemplate t;
    t.cx = 160;
    t.cy = 80;
    t.caption = "small";
    t.items = {{"static", "&Name:", -1, 4, 4, 40, 10, SS_LEFT},
               {"edit", "", 10, 50, 4, 100, 12, WS_BORDER | WS_TABSTOP},
               {"button", "&Urgent", 11, 4, 24, 60, 12, WS_TABSTOP | BS_AUTOCHECKBOX},
               {"button", "OK", IDOK, 50, 60, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
               {"button", "Cancel", IDCANCEL, 100, 60, 40, 14, WS_TABSTOP}};
    return t;
}

std::vector<int> commands;
BOOL recording_dialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return message == WM_INITDIALOG;
}

TEST_F(WindowControls, DialogKeyboardTabsPressesDefaultsAndMnemonics) {
    HWND owner = top();
    DialogTemplate t = small_dialog();
    t.style |= WS_VISIBLE;
    HWND dialog = CreateDialogIndirectParam(0, &t, owner, recording_dialog, 0);
    ASSERT_TRUE(dialog);
    win::testing::Pump();
    HWND edit = GetDlgItem(dialog, 10);
    EXPECT_EQ(GetFocus(), edit);
    auto key = [&](UINT vk, const char* text = "") {
        win::testing::KeyDown(vk, text);
        win::testing::KeyUp(vk);
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dialog, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
    };
    key(VK_TAB, "\t");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11));
    key(VK_TAB, "\t");
    key(VK_TAB, "\t");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    win::testing::SetModifiers(true, false, false);
    key(VK_TAB, "\t");
    win::testing::SetModifiers(false, false, false);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    // Alt+U presses the check box; Alt+N goes to the control after the label.
    win::testing::SetModifiers(false, false, true);
    key('U', "u");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), BST_CHECKED);
    key('N', "n");
    win::testing::SetModifiers(false, false, false);
    EXPECT_EQ(GetFocus(), edit);
    commands.clear();
    key(VK_RETURN, "\r");
    key(VK_ESCAPE, "\x1b");
    EXPECT_EQ(commands, (std::vector<int>{IDOK, IDCANCEL}));
}

TEST_F(WindowControls, MessageBoxAnswersWithTheButtonPressed) {
    HWND owner = top();
    // The box runs its own loop: queue the keys it will read.
    win::testing::Key(VK_RIGHT);
    win::testing::Key(VK_RETURN, "\r");
    int answer = MessageBox(owner, "Save the changes?", "Question", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(IsWindowEnabled(owner));
    win::testing::Key(VK_ESCAPE, "\x1b");
    EXPECT_EQ(MessageBox(owner, "Done.", "Note", MB_OK), IDOK);
}

TEST_F(WindowControls, StopNoticesOfTheLibrariesBelowAreMessageBoxes) {
    top();  // the layer runs
    base::NoticeHook installed = base::set_notice_hook(nullptr);
    ASSERT_NE(installed, nullptr);
    base::set_notice_hook(installed);
    win::testing::Key(VK_RETURN, "\r");
    ::testing::internal::CaptureStderr();
    base::show_stop_notice("KZ Error", "Open failed on nowhere \n");  // a box, answered by the queued key
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "not the fallback to standard error";
    EXPECT_EQ(FindWindow(nullptr, "KZ Error"), HWND(0)) << "gone once answered";
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

// Every tab stop shows that it has the keyboard: a list of one selection (with its item selected, and before any
// is, and one with no items), the default push button, whose look the style shares with its focus, and a scroll
// bar look plainly different with the focus than without it.
TEST_F(WindowControls, AListAndAPushButtonShowTheFocus) {
    HWND parent = top();
    HWND list = child("listbox", WS_BORDER | LBS_NOTIFY, parent, 1, 120, 80);
    for (const char* s : {"first", "second", "third"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    HWND button = child("button", BS_DEFPUSHBUTTON, parent, 2, 90, 26);
    HWND other = child("button", BS_PUSHBUTTON, parent, 3, 90, 26);
    HWND empty = child("listbox", WS_BORDER | LBS_NOTIFY, parent, 5, 120, 40);
    MoveWindow(empty, 150, 100, 120, 40, TRUE);
    HWND bar = child("scrollbar", SBS_HORZ | WS_TABSTOP, parent, 4, 120, 16);
    SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
    MoveWindow(bar, 10, 100, 120, 16, TRUE);
    MoveWindow(button, 140, 10, 90, 26, TRUE);
    MoveWindow(other, 140, 50, 90, 26, TRUE);
    auto picture = [](HWND hwnd) {
        win::testing::Pump();
        RECT r;
        GetClientRect(hwnd, &r);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) pixels.push_back(pixel(hwnd, x, y));
        return pixels;
    };
    struct Case {
        const char* what;
        HWND view;
        int selected;  // the list's selection first, or -1
        HWND away;     // where the focus is before
    };
    // With the focus on another push button the default one loses its default look; with it on the list, the
    // default button looks the default, and only its focus can tell the two apart.
    for (const Case& c :
         {Case{"a list before any selection", list, -1, other}, Case{"a list with a selection", list, 1, other},
          Case{"the default push button", button, -1, other},
          Case{"the default button, the list before", button, -1, list}, Case{"a scroll bar", bar, -1, list},
          Case{"an empty list", empty, -1, list}}) {
        if (c.view == list) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
        SetFocus(c.away);
        const std::vector<COLORREF> without = picture(c.view);
        SetFocus(c.view);
        const std::vector<COLORREF> with = picture(c.view);
        int changed = 0;
        for (std::size_t i = 0; i < with.size() && i < without.size(); ++i) changed += with[i] != without[i];
        // Enough to see: the style alone shades the default button's outline a little (a dozen pixels).
        EXPECT_GT(changed, 100) << c.what;
    }
}

TEST_F(WindowControls, TheThreeDimensionalLookIsAFlagOnThemedPainting) {
    HWND parent = top();
    HWND sunken = child("edit", WS_BORDER, parent, 1, 100, 24);
    RECT a;
    GetClientRect(sunken, &a);
    SetThreeDimensionalLook(false);
    HWND flat = child("edit", WS_BORDER, parent, 2, 100, 24);
    RECT b;
    GetClientRect(flat, &b);
    EXPECT_EQ(a.right, 100 - 4);  // a two-pixel sunken frame
    EXPECT_EQ(b.right, 100 - 2);  // a one-pixel line
    win::testing::Pump();
    // The flat frame is drawn in the shadow colour on the control's own edge.
    HDC dc = GetWindowDC(flat);
    COLORREF edge = GetPixel(dc, 50, 0);
    ReleaseDC(flat, dc);
    EXPECT_NE(edge, GetSysColor(COLOR_WINDOW));
    SetThreeDimensionalLook(true);
}

// A surface that answers WM_CTLCOLOR for itself with its own colour, and has old pixels of another colour
// where its child comes.
constexpr COLORREF surface_colour = RGB(200, 40, 40), old_pixels = RGB(20, 20, 200);
HBRUSH surface_brush = 0;
LRESULT surface_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLOR && LOWORD(static_cast<std::uintptr_t>(lParam)) == hwnd) return surface_brush;
    if (message == WM_ERASEBKGND) return 1;  // the program paints the surface itself
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The rounded corners of a field's sunken frame show the parent's surface, not what was on the screen
// before the field came.
TEST_F(WindowControls, AFieldsRoundedCornersShowItsParentsSurface) {
    WNDCLASS wc;
    wc.lpfnWndProc = surface_proc;
    wc.lpszClassName = "Surface";
    RegisterClass(&wc);
    surface_brush = CreateSolidBrush(surface_colour);
    HWND parent =
        CreateWindow("Surface", "surface", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, 0, 0, 0, nullptr);
    win::testing::Pump();
    HDC dc = GetDC(parent);
    HBRUSH old = CreateSolidBrush(old_pixels);
    RECT all{0, 0, 300, 200};
    FillRect(dc, &all, old);
    ReleaseDC(parent, dc);
    HWND field = child("edit", WS_BORDER, parent, 3, 120, 24);
    win::testing::Pump();
    HDC frame = GetWindowDC(field);
    const COLORREF corner = GetPixel(frame, 0, 0), edge = GetPixel(frame, 60, 0), inside = GetPixel(frame, 60, 12);
    ReleaseDC(field, frame);
    EXPECT_EQ(corner, surface_colour);
    EXPECT_NE(edge, old_pixels);
    EXPECT_NE(inside, old_pixels);
    DestroyWindow(parent);
    DeleteObject(old);
    DeleteObject(surface_brush);
}

// A themed control that a sibling above it partly hides draws nothing over that sibling, though the style clips
// parts of it (a combo box's label, a scroll bar's arrows) by itself.
TEST_F(WindowControls, ThemedControlsDrawNothingOverTheWindowsAboveThem) {
    constexpr COLORREF cover_colour = RGB(250, 20, 160);
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = CreateSolidBrush(cover_colour);
    wc.lpszClassName = "Cover";
    RegisterClass(&wc);
    struct Case {
        const char* cls;
        DWORD style;
        int height;
    };
    for (const Case& c :
         {Case{"combobox", CBS_DROPDOWNLIST, 120}, Case{"combobox", CBS_DROPDOWN, 120}, Case{"scrollbar", SBS_HORZ, 18},
          Case{"scrollbar", SBS_VERT, 90}, Case{"button", BS_PUSHBUTTON, 26}, Case{"button", BS_AUTOCHECKBOX, 20},
          Case{"edit", WS_BORDER, 24}, Case{"listbox", WS_BORDER | WS_VSCROLL, 60}}) {
        HWND parent = top();
        HWND control = child(c.cls, c.style, parent, 1, 120, c.height, "Small");
        if (std::string_view(c.cls) == "combobox" && c.style == CBS_DROPDOWNLIST) {
            SendMessage(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Small"));
            SendMessage(control, CB_SETCURSEL, 0, 0);
        }
        if (std::string_view(c.cls) == "listbox")
            for (const char* item : {"Apples", "Bananas", "Cherries", "Dates", "Figs"})
                SendMessage(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        RECT bounds;
        GetWindowRect(control, &bounds);
        POINT corner{bounds.left + 12, (bounds.top + bounds.bottom) / 2};
        ScreenToClient(parent, &corner);
        // The cover hides the lower half of the control but for a strip at its left, and lies beyond it.
        HWND cover =
            CreateWindow("Cover", "", WS_CHILD | WS_VISIBLE, corner.x, corner.y, 200, 150, parent, 0, 0, nullptr);
        SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        win::testing::Pump();
        RedrawWindow(control, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        int overdrawn = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 140; ++x) overdrawn += pixel(cover, x, y) != cover_colour;
        EXPECT_EQ(overdrawn, 0) << c.cls << " of style " << std::hex << c.style;
        DestroyWindow(parent);
    }
    DeleteObject(wc.hbrBackground);
}

}  // namespace
}  // namespace wintest
