// Menus from the keyboard and the mouse, WM_MENUCHAR, owner-drawn items and accelerators.
#include "fixture.h"

namespace wintest {
namespace {

using WindowMenus = Offscreen;

// The expected values below compare these ids with the whole wparam of WM_COMMAND, so in these
// tests a command's wparam must hold the id and nothing else.
constexpr UINT open_id = 11, save_id = 12, about_id = 21;

// Builds the bar that most tests here share. With MF_POPUP the third argument of AppendMenu is the
// handle of the drop-down instead of a command id. The order of the items matters to the callers,
// which reach them with arrow keys and by position.
HMENU make_bar() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    // Text after the tab is shown in the shortcut column and does nothing by itself; the key works
    // only through an accelerator table.
    AppendMenu(file, MF_STRING, open_id, "&Open\tCtrl+O");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING | MF_GRAYED, save_id, "&Save");
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, about_id, "&About");
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, help, "&Help");
    return bar;
}

// Lists the wparam of each WM_COMMAND that hwnd got, in order of arrival. It covers everything
// since seen() was last cleared, so a test that checks twice without clearing sees the earlier
// commands again.
std::vector<WPARAM> commands(HWND hwnd) {
    std::vector<WPARAM> out;
    for (const Seen& s : seen())
        if (s.hwnd == hwnd && s.message == WM_COMMAND) out.push_back(s.wparam);
    return out;
}

TEST_F(WindowMenus, KeyboardOpensTheBarByMnemonicAndSkipsGreyItems) {
    HWND hwnd = top();
    SetMenu(hwnd, make_bar());
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_LT(client.bottom, 200 - 15);  // the bar took its height from the client area
    SetFocus(hwnd);
    // Alt+F opens File; Down twice passes the separator to the grey Save, Enter does nothing there;
    // Escape closes, Alt+H then Enter chooses About.
    win::testing::SetModifiers(false, false, true);
    // The flags of SetModifiers are Shift, Control and Alt, in that order. Alt has to be down
    // while F is pressed, and is let go before the menu is worked with plain keys.
    win::testing::KeyDown('F', "f");
    win::testing::SetModifiers(false, false, false);
    // A drop-down opened by its mnemonic starts on its first item, which is also what lets Alt+H
    // and Enter choose About below. One Down therefore leads from Open over the separator to Save.
    win::testing::Key(VK_DOWN);
    win::testing::Key(VK_RETURN, "\r");
    win::testing::Key(VK_ESCAPE, "\x1b");
    // The first Escape closes the drop-down and the second leaves the bar, so that the next Alt+H
    // starts from a window that is out of menu mode.
    win::testing::Key(VK_ESCAPE, "\x1b");
    win::testing::Pump();
    EXPECT_TRUE(commands(hwnd).empty());
    // WM_INITMENU comes once for each time the menu is entered, however many keys are pressed
    // inside it.
    EXPECT_EQ(messages_of(hwnd, {WM_INITMENU}).size(), 1u);
    win::testing::SetModifiers(false, false, true);
    win::testing::KeyDown('H', "h");
    win::testing::SetModifiers(false, false, false);
    win::testing::Key(VK_RETURN, "\r");
    win::testing::Pump();
    // Nothing was cleared since the first Alt+F, so a list with About alone also shows that the
    // grey Save sent no command.
    EXPECT_EQ(commands(hwnd), (std::vector<WPARAM>{about_id}));
    // Inside an open drop-down a letter chooses its item.
    seen().clear();
    win::testing::SetModifiers(false, false, true);
    win::testing::KeyDown('F', "f");
    win::testing::SetModifiers(false, false, false);
    win::testing::Type("o");
    win::testing::Pump();
    EXPECT_EQ(commands(hwnd), (std::vector<WPARAM>{open_id}));
    bool selected = false;
    // The item id is the whole wparam of WM_MENUSELECT here; the flags travel in the low word of
    // lparam, where width_proc reads them.
    for (const Seen& s : seen())
        if (s.message == WM_MENUSELECT && s.wparam == open_id) selected = true;
    EXPECT_TRUE(selected);
}

TEST_F(WindowMenus, MouseChoosesFromADropDownAndAPopUp) {
    HWND hwnd = top();
    SetMenu(hwnd, make_bar());
    win::testing::Pump();
    RECT wr;
    GetWindowRect(hwnd, &wr);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    // The bar lies above the client area: press on "File", release on "Open" below it.
    int bar_y = (wr.top + client.y) / 2 - client.y;
    // The mouse helpers take client coordinates, so a point on the bar has a negative y. With a
    // window top at 100 and a client top at 140 on the screen, bar_y is (100 + 140) / 2 - 140 =
    // -20.
    win::testing::MouseDown(hwnd, 12, bar_y);
    win::testing::MouseUp(hwnd, 12, bar_y);
    // The click on the bar leaves the drop-down open, and a second full click inside it makes the
    // choice. The point is still given relative to the client area of hwnd, although the drop-down
    // covers it.
    win::testing::MouseMove(hwnd, 20, 14);
    win::testing::MouseDown(hwnd, 20, 14);
    win::testing::MouseUp(hwnd, 20, 14);
    win::testing::Pump();
    EXPECT_EQ(commands(hwnd), (std::vector<WPARAM>{open_id}));
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 31, "&Red");
    AppendMenu(popup, MF_STRING, 32, "&Green");
    // TrackPopupMenu returns only when the menu has closed, so the input that closes it must be
    // queued before the call.
    win::testing::Key(VK_DOWN);
    win::testing::Key(VK_DOWN);
    win::testing::Key(VK_RETURN, "\r");
    // A pop-up starts with nothing selected: the first Down goes to Red and the second to Green,
    // which is 32. With TPM_RETURNCMD the id is the return value.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, client.x + 50, client.y + 50, 0, hwnd, nullptr), 32);
    win::testing::MouseDown(hwnd, 280, 180);  // outside: the menu closes with no choice
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, client.x + 10, client.y + 10, 0, hwnd, nullptr), 0);
}

// Records messages itself, because windows of its class do not use the Recorder class, and answers
// the two questions a menu asks its owner.
LRESULT menuchar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    seen().push_back(Seen{hwnd, message, wParam, lParam});
    // The low word of the answer is the position of an item counted from zero and the high word
    // says what to do with it. Position 1 with MNC_EXECUTE chooses the second item, whose id is
    // 42.
    if (message == WM_MENUCHAR && wParam == 'z') return MAKELRESULT(1, MNC_EXECUTE);
    if (message == WM_MEASUREITEM) {
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mi->itemWidth = 40;
        mi->itemHeight = 30;
        return TRUE;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowMenus, UnknownLettersAskTheOwnerAndOwnerDrawnItemsAreMeasuredAndDrawn) {
    WNDCLASS wc;
    wc.lpfnWndProc = menuchar_proc;
    wc.lpszClassName = "MenuOwner";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("MenuOwner", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, 0, 0, 0, nullptr);
    HMENU popup = CreatePopupMenu();
    // For an owner-drawn item the last argument is a value for the owner and not text. Without
    // text there is no mnemonic, so no typed letter can match an item and the menu has to ask with
    // WM_MENUCHAR.
    AppendMenu(popup, MF_OWNERDRAW, 41, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(0xABC)));
    AppendMenu(popup, MF_OWNERDRAW, 42, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(0xDEF)));
    win::testing::Type("z");
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 20, 20, 0, hwnd, nullptr), 42);
    bool measured = false, drawn = false;
    for (const Seen& s : seen()) {
        if (s.message == WM_MEASUREITEM) measured = true;
        if (s.message == WM_DRAWITEM) drawn = true;
    }
    EXPECT_TRUE(measured);
    EXPECT_TRUE(drawn);
}

// Carries the width from width_proc back to the test; width_of sets it to 0 before each menu.
int open_popup_width = 0;

// Measures the open menu from inside its own tracking loop, as the test itself is held up in
// TrackPopupMenu until the menu is gone. Flags of 0xFFFF announce that the menu closes, so that
// message is passed over. "#32768" is the window class of menus.
LRESULT width_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // While the menu is tracked its window is there to be measured.
    if (message == WM_MENUSELECT && LOWORD(static_cast<std::uintptr_t>(lParam)) != 0xFFFF)
        if (HWND open = FindWindow("#32768", nullptr)) {
            RECT r;
            GetClientRect(open, &r);
            open_popup_width = r.right;
        }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowMenus, ALongLabelKeepsItsRoomBesideTheShortcutColumn) {
    WNDCLASS wc;
    wc.lpfnWndProc = width_proc;
    wc.lpszClassName = "WidthOwner";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("WidthOwner", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, 0, 0, 0, nullptr);
    const char* long_label = "An entry with a long label and no shortcut";
    // Shows a menu and returns its width. Down selects an item, which sends the WM_MENUSELECT that
    // width_proc waits for, and Escape then ends the tracking. Both keys are queued beforehand.
    auto width_of = [&](bool with_shortcut) {
        HMENU popup = CreatePopupMenu();
        AppendMenu(popup, MF_STRING, 51, long_label);
        // The second label is a single letter, so it cannot widen the label column; any growth
        // comes from the shortcut.
        if (with_shortcut) AppendMenu(popup, MF_STRING, 52, "S\tCtrl+S");
        open_popup_width = 0;
        win::testing::Key(VK_DOWN);
        win::testing::Key(VK_ESCAPE, "\x1b");
        TrackPopupMenu(popup, TPM_RETURNCMD, 20, 20, 0, hwnd, nullptr);
        DestroyMenu(popup);
        return open_popup_width;
    };
    const int alone = width_of(false), beside = width_of(true);
    // A width of 0 would mean that width_proc never measured, and the comparison below could then
    // pass for the wrong reason. With a lone label 300 wide, the second menu must be at least 320.
    ASSERT_GT(alone, 0);
    // The label column ends where the shortcuts begin: the menu grows by that column.
    EXPECT_GE(beside, alone + 20);
}

TEST_F(WindowMenus, AcceleratorsSendCommandsMarkedAsSuch) {
    HWND hwnd = top();
    SetMenu(hwnd, make_bar());
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'O', open_id}, {FVIRTKEY | FSHIFT, VK_INSERT, save_id}};
    HACCEL table = CreateAcceleratorTable(keys, 2);
    SetFocus(hwnd);
    // Runs the queue dry as a program's message loop would and returns how many messages the table
    // took. A message that was taken must not be translated or dispatched as well, or the key
    // would act a second time as ordinary input.
    auto run = [&] {
        MSG m;
        int translated = 0;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (TranslateAccelerator(hwnd, table, &m)) {
                ++translated;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        return translated;
    };
    win::testing::SetModifiers(false, true, false);
    // Control's own key messages go through run() too, but match no entry, so the count is 1.
    win::testing::Key('O', "\x0f");
    EXPECT_EQ(run(), 1);
    win::testing::SetModifiers(true, false, false);
    win::testing::Key(VK_INSERT);
    EXPECT_EQ(run(), 1);  // taken, but Save is grey: no command
    win::testing::SetModifiers(false, false, false);
    std::vector<Seen> cmds;
    for (const Seen& s : seen())
        if (s.message == WM_COMMAND) cmds.push_back(s);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].wparam, open_id);
    // The mark of an accelerator is a 1 in the high word of lparam, while wparam holds the bare
    // id.
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(cmds[0].lparam)), 1);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST_F(WindowMenus, AltSpaceOpensTheWindowMenuWhoseCommandsAreSystemCommands) {
    HWND hwnd = top();
    SetFocus(hwnd);
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    ASSERT_TRUE(menu);
    // With FALSE the window hands out its own copy of the menu, the same one each time, so changes
    // made through the handle last.
    EXPECT_EQ(GetSystemMenu(hwnd, FALSE), menu);
    EXPECT_TRUE(RemoveMenu(menu, SC_SIZE, MF_BYCOMMAND));  // programs trim it as they like
    win::testing::SetModifiers(false, false, true);
    win::testing::Key(VK_SPACE, " ");
    win::testing::SetModifiers(false, false, false);
    // Alt is already up: inside the open menu a plain letter chooses.
    win::testing::Type("n");  // Minimize
    win::testing::Pump();
    bool minimise = false;
    for (const Seen& s : seen())
        if (s.hwnd == hwnd && s.message == WM_SYSCOMMAND && s.wparam == SC_MINIMIZE) minimise = true;
    EXPECT_TRUE(minimise);
    // The command must also be carried out, not only sent.
    EXPECT_TRUE(IsIconic(hwnd));
}

TEST_F(WindowMenus, ABarOfTheSameHeightRepaintsTheFrameAndLeavesTheClientArea) {
    HWND hwnd = top();
    SetMenu(hwnd, make_bar());
    // The child is there to show whether a change of bar also invalidates what lies in the client
    // area.
    HWND child =
        CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, hwnd, static_cast<HMENU>(1), 0, nullptr);
    // The first painting has to be over, or its update regions would be mistaken for the effect of
    // SetMenu.
    win::testing::Pump();
    RECT before;
    GetClientRect(hwnd, &before);
    HMENU other = CreateMenu();
    AppendMenu(other, MF_STRING, open_id, "&Other");
    seen().clear();
    SetMenu(hwnd, other);
    RECT update;
    // Asked before the pump, since painting would empty the update regions and hide an
    // invalidation.
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
    win::testing::Pump();
    EXPECT_EQ(messages_of(hwnd, {WM_NCPAINT, WM_PAINT}), std::vector<UINT>{WM_NCPAINT});
    EXPECT_TRUE(messages_of(child, {WM_PAINT}).empty());
    // Without a bar the client area grows, and all of it is painted again.
    seen().clear();
    SetMenu(hwnd, 0);
    RECT after;
    GetClientRect(hwnd, &after);
    EXPECT_GT(after.bottom, before.bottom);
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    win::testing::Pump();
    // The child kept its place and size, but it lies in the repainted area and so paints once
    // more.
    EXPECT_EQ(messages_of(child, {WM_PAINT}), std::vector<UINT>{WM_PAINT});
    DestroyWindow(hwnd);
}

}  // namespace
}  // namespace wintest
