// The document area's window menu past nine documents, and documents made hidden with all child styles.
#include <string>

#include "fixture.h"

namespace wintest {
namespace {

using DocumentArea = Offscreen;

HWND area_of_frame = 0;
LRESULT area_frame_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProc(hwnd, area_of_frame, message, wParam, lParam);
}
LRESULT sheet_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    seen().push_back(Seen{hwnd, message, wParam, lParam});
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// The sheet frame with its document area and documents of the given styles.
struct Sheets {
    HWND frame = 0;
    std::vector<HWND> sheets;
};

Sheets make_sheets(HMENU window_menu, const std::vector<DWORD>& styles) {
    static bool registered = false;
    if (!registered) {
        WNDCLASS frame;
        frame.lpfnWndProc = area_frame_proc;
        frame.lpszClassName = "SheetFrame";
        RegisterClass(&frame);
        WNDCLASS sheet;
        sheet.lpfnWndProc = sheet_proc;
        sheet.lpszClassName = "Sheet";
        RegisterClass(&sheet);
        registered = true;
    }
    Sheets made;
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, window_menu, "&Window");
    made.frame =
        CreateWindow("SheetFrame", "sheets", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, bar, 0, nullptr);
    CLIENTCREATESTRUCT ccs{window_menu, 200};
    area_of_frame = CreateWindow("MDIClient", "", WS_CHILD | WS_VISIBLE | MDIS_ALLCHILDSTYLES, 0, 0, 600, 400,
                                 made.frame, static_cast<HMENU>(0xCAC), 0, &ccs);
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const std::string title = "sheet " + std::to_string(i + 1);
        MDICREATESTRUCT mcs;
        mcs.szClass = "Sheet";
        mcs.szTitle = title.c_str();
        mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
        mcs.style = styles[i];
        made.sheets.push_back(
            static_cast<HWND>(SendMessage(area_of_frame, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs))));
    }
    return made;
}

TEST_F(DocumentArea, TenDocumentsEndTheWindowMenuWithAListOfThemAll) {
    HMENU window_menu = CreatePopupMenu();
    std::vector<DWORD> styles(10, WS_CAPTION | WS_THICKFRAME | WS_VISIBLE);
    styles[9] = WS_CAPTION | WS_THICKFRAME;
    auto [hwnd, sheets] = make_sheets(window_menu, styles);
    ASSERT_TRUE(area_of_frame);
    for (HWND sheet : sheets) ASSERT_TRUE(sheet);
    // Without WS_VISIBLE, a document of an area with all child styles starts hidden and inactive.
    EXPECT_FALSE(IsWindowVisible(sheets[9]));
    auto active = [] {
        return static_cast<HWND>(
            LOWORD(static_cast<std::uintptr_t>(SendMessage(area_of_frame, WM_MDIGETACTIVE, 0, 0))));
    };
    EXPECT_EQ(active(), sheets[8]);
    ASSERT_EQ(GetMenuItemCount(window_menu), 9 + 1);  // nine documents and the list of all
    char label[64] = {};
    GetMenuString(window_menu, 9, label, sizeof label, MF_BYPOSITION);
    EXPECT_STREQ(label, "&More Windows...");
    GetMenuString(window_menu, 0, label, sizeof label, MF_BYPOSITION);
    EXPECT_STREQ(label, "&1 sheet 1");

    // The list starts at the active document; one down and Enter chooses the next.
    SendMessage(area_of_frame, WM_MDIACTIVATE, sheets[2], 0);
    win::testing::Key(VK_DOWN);
    win::testing::Key(VK_RETURN, "\r");
    SendMessage(hwnd, WM_COMMAND, GetMenuItemID(window_menu, 9), 0);
    EXPECT_EQ(active(), sheets[3]);

    SendMessage(area_of_frame, WM_MDIDESTROY, sheets[9], 0);
    EXPECT_EQ(GetMenuItemCount(window_menu), 9);
    DestroyWindow(hwnd);
}

// Another top-level window taking the activation and giving it back: the active document goes inactive
// and active again with its frame.
TEST_F(DocumentArea, TheActiveDocumentFollowsItsFramesActivation) {
    HMENU window_menu = CreatePopupMenu();
    auto [frame, sheets] = make_sheets(window_menu, {WS_CAPTION | WS_VISIBLE, WS_CAPTION | WS_VISIBLE});
    ASSERT_EQ(sheets.size(), 2u);
    HWND dialog = CreateWindow("Recorder", "dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100, frame, 0,
                               0, nullptr);
    SetActiveWindow(frame);
    win::testing::Pump();
    seen().clear();
    SetActiveWindow(dialog);
    SetActiveWindow(frame);
    std::vector<std::pair<HWND, WPARAM>> activations;
    for (const Seen& s : seen())
        if (s.message == WM_NCACTIVATE && (s.hwnd == sheets[0] || s.hwnd == sheets[1]))
            activations.emplace_back(s.hwnd, s.wparam);
    EXPECT_EQ(activations, (std::vector<std::pair<HWND, WPARAM>>{{sheets[1], FALSE}, {sheets[1], TRUE}}));
    DestroyWindow(dialog);
    DestroyWindow(frame);
}

// A document's window menu names the key that closes it, Control+F4; a top-level window's names Alt+F4.
TEST_F(DocumentArea, ADocumentsWindowMenuClosesWithControlF4) {
    auto [frame, sheets] = make_sheets(CreatePopupMenu(), {WS_OVERLAPPEDWINDOW | WS_VISIBLE});
    ASSERT_EQ(sheets.size(), 1u);
    auto close_text = [](HWND hwnd) {
        char text[64] = {};
        GetMenuString(GetSystemMenu(hwnd, FALSE), SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
        return std::string(text);
    };
    EXPECT_EQ(close_text(sheets[0]), "&Close\tCtrl+F4");
    EXPECT_EQ(close_text(frame), "&Close\tAlt+F4");
    DestroyWindow(frame);
}

// Minimised documents lie side by side at the bottom of the area; Arrange Icons closes the gaps, and a
// restored document gets its place and size back.
TEST_F(DocumentArea, MinimisedDocumentsLineUpAtTheBottomAndComeBackWhereTheyWere) {
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    auto [frame, sheets] = make_sheets(CreatePopupMenu(), {style, style, style});
    ASSERT_EQ(sheets.size(), 3u);
    auto place = [](HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        POINT a{r.left, r.top};
        ScreenToClient(area_of_frame, &a);
        return std::pair<int, int>{a.x, a.y};
    };
    MoveWindow(sheets[0], 30, 40, 300, 200, TRUE);
    for (HWND sheet : sheets) ShowWindow(sheet, SW_MINIMIZE);
    RECT area;
    GetClientRect(area_of_frame, &area);
    RECT icon;
    GetWindowRect(sheets[0], &icon);
    const int width = icon.right - icon.left, height = icon.bottom - icon.top;
    EXPECT_TRUE(IsIconic(sheets[0]));
    EXPECT_EQ(place(sheets[0]), (std::pair<int, int>{0, area.bottom - height}));
    EXPECT_EQ(place(sheets[1]), (std::pair<int, int>{width, area.bottom - height}));
    EXPECT_EQ(place(sheets[2]), (std::pair<int, int>{2 * width, area.bottom - height}));
    RECT client;
    GetClientRect(sheets[0], &client);
    EXPECT_EQ(client.bottom, 0) << "a minimised document shows no page";

    ShowWindow(sheets[0], SW_RESTORE);
    EXPECT_FALSE(IsIconic(sheets[0]));
    RECT restored;
    GetWindowRect(sheets[0], &restored);
    EXPECT_EQ(place(sheets[0]), (std::pair<int, int>{30, 40}));
    EXPECT_EQ(restored.right - restored.left, 300);
    EXPECT_EQ(restored.bottom - restored.top, 200);

    SendMessage(area_of_frame, WM_MDIICONARRANGE, 0, 0);
    const auto first = place(sheets[1]), second = place(sheets[2]);
    EXPECT_EQ(std::min(first.first, second.first), 0);
    EXPECT_EQ(std::max(first.first, second.first), width);
    DestroyWindow(frame);
}

// Only one document of the area is maximized at a time: maximizing another restores it to its place.
TEST_F(DocumentArea, MaximizingADocumentRestoresTheOneMaximizedBefore) {
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    auto [frame, sheets] = make_sheets(CreatePopupMenu(), {style, style});
    ASSERT_EQ(sheets.size(), 2u);
    MoveWindow(sheets[0], 30, 40, 300, 200, TRUE);
    ShowWindow(sheets[0], SW_SHOWMAXIMIZED);
    ASSERT_TRUE(IsZoomed(sheets[0]));
    ShowWindow(sheets[1], SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(sheets[1]));
    EXPECT_FALSE(IsZoomed(sheets[0]));
    RECT r;
    GetWindowRect(sheets[0], &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    SendMessage(area_of_frame, WM_MDIMAXIMIZE, sheets[0], 0);
    EXPECT_TRUE(IsZoomed(sheets[0]));
    EXPECT_FALSE(IsZoomed(sheets[1]));
    DestroyWindow(frame);
}

// A document's window menu moves and sizes it from the keyboard: arrows a step at a time (the first arrow of a
// direction picks the edge to size), Enter keeps the new place, Escape puts the old one back.
TEST_F(DocumentArea, MoveAndSizeFromTheWindowMenuTakeTheArrowKeys) {
    auto [frame, sheets] = make_sheets(CreatePopupMenu(), {WS_OVERLAPPEDWINDOW | WS_VISIBLE});
    ASSERT_EQ(sheets.size(), 1u);
    HWND sheet = sheets[0];
    MoveWindow(sheet, 40, 30, 300, 200, TRUE);
    auto placed = [&] {
        RECT r;
        GetWindowRect(sheet, &r);
        POINT a{r.left, r.top};
        ScreenToClient(area_of_frame, &a);
        return std::vector<LONG>{a.x, a.y, r.right - r.left, r.bottom - r.top};
    };
    struct Case {
        const char* what;
        UINT command;
        std::vector<UINT> keys;
        std::vector<LONG> expected;  // left, top, width, height
    };
    const Case cases[] = {
        {"moved right twice and up once", SC_MOVE, {VK_RIGHT, VK_RIGHT, VK_UP, VK_RETURN}, {56, 22, 300, 200}},
        {"moved, then put back", SC_MOVE, {VK_LEFT, VK_DOWN, VK_ESCAPE}, {40, 30, 300, 200}},
        {"the right edge picked, then widened", SC_SIZE, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RETURN}, {40, 30, 316, 200}},
        {"the top and left edges picked, then moved out",
         SC_SIZE,
         {VK_UP, VK_LEFT, VK_UP, VK_LEFT, VK_RETURN},
         {32, 22, 308, 208}},
        {"sized, then put back", SC_SIZE, {VK_DOWN, VK_DOWN, VK_ESCAPE}, {40, 30, 300, 200}},
    };
    for (const Case& c : cases) {
        MoveWindow(sheet, 40, 30, 300, 200, TRUE);
        for (UINT key : c.keys) win::testing::Key(key);
        SendMessage(sheet, WM_SYSCOMMAND, c.command, 0);
        EXPECT_EQ(placed(), c.expected) << c.what;
        EXPECT_EQ(GetCapture(), HWND(0)) << c.what;
    }
    // A click ends the move where it is, and is not taken as a click.
    MoveWindow(sheet, 40, 30, 300, 200, TRUE);
    win::testing::Key(VK_DOWN);
    win::testing::Click(sheet, 10, 10);
    seen().clear();
    SendMessage(sheet, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(placed(), (std::vector<LONG>{40, 38, 300, 200}));
    win::testing::Pump();
    EXPECT_TRUE(messages_of(sheet, {WM_LBUTTONDOWN}).empty()) << "the press only ended the move";
    DestroyWindow(frame);
}

// A click on a minimised document's caption, pressed and released before the program reads either (as on a
// busy machine), and read by a loop that looks for keys and client-area mouse messages first: the drag that the
// press starts ends with the release, and the document is active and has the keyboard.
HWND held_capture = 0;
void note_capture_and_end_drag(HWND, UINT, UINT, DWORD) {
    held_capture = GetCapture();
    ReleaseCapture();
}

TEST_F(DocumentArea, AClickQueuedWithItsReleaseOnAnIconEndsItsDrag) {
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    auto [frame, sheets] = make_sheets(CreatePopupMenu(), {style, style});
    ASSERT_EQ(sheets.size(), 2u);
    ShowWindow(sheets[0], SW_MINIMIZE);
    SendMessage(area_of_frame, WM_MDIACTIVATE, sheets[1], 0);
    win::testing::Pump();
    RECT icon;
    GetWindowRect(sheets[0], &icon);
    POINT caption{(icon.left + icon.right) / 2 - 20, (icon.top + icon.bottom) / 2};
    ASSERT_EQ(SendMessage(sheets[0], WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
    ScreenToClient(sheets[0], &caption);

    // Should the drag still hold the mouse once the release is read, the timer finds it so and ends it.
    held_capture = 0;
    SetTimer(frame, 1, 10, note_capture_and_end_drag);
    win::testing::AdvanceClock(20);
    win::testing::MouseDown(sheets[0], caption.x, caption.y);
    win::testing::MouseUp(sheets[0], caption.x, caption.y);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    win::testing::Pump();
    KillTimer(frame, 1);
    EXPECT_EQ(held_capture, HWND(0)) << "the drag missed the release";
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendMessage(area_of_frame, WM_MDIGETACTIVE, 0, 0))), sheets[0]);
    EXPECT_EQ(GetFocus(), sheets[0]);
    DestroyWindow(frame);
}

}  // namespace
}  // namespace wintest
