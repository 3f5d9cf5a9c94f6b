// Multiple-document children, the counted module registry with its resources, properties, window words,
// subclassing and superclassing, and the caret.
#include <cstdio>
#include <cstring>

#include "fixture.h"

namespace wintest {
namespace {

using WindowTree = Offscreen;

// Drives the platform's window API through an offscreen fixture and checks what comes back:
// handles, positions, menus, counts, properties and pixels. The tests share the WindowTree fixture
// but do not build on each other's results. Window procedures get no context argument, so what
// they need passes through namespace variables: client_of_frame is set once the MDI client exists,
// and base_button once the button has been subclassed. Messages recorded through seen() are
// searched afterwards.
HWND client_of_frame = 0;
// DefFrameProc needs the MDI client's handle along with the message. While the frame itself is
// being created that handle is still 0, because the client is made afterwards as the frame's
// child.
LRESULT frame_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProc(hwnd, client_of_frame, message, wParam, lParam);
}
// The message is recorded before the default procedure acts on it, so whatever that handling sends
// on to other children stands later in the list.
LRESULT child_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    seen().push_back(Seen{hwnd, message, wParam, lParam});
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowTree, MultipleDocumentChildrenTileCascadeAndMaximise) {
    WNDCLASS frame;
    frame.lpfnWndProc = frame_proc;
    frame.lpszClassName = "Frame";
    RegisterClass(&frame);
    WNDCLASS doc;
    doc.lpfnWndProc = child_proc;
    doc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    doc.lpszClassName = "Document";
    RegisterClass(&doc);
    HMENU bar = CreateMenu();
    HMENU window_menu = CreatePopupMenu();
    AppendMenu(window_menu, MF_STRING, 1, "&Tile");
    AppendMenu(bar, MF_POPUP, window_menu, "&Window");
    HWND hwnd = CreateWindow("Frame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, bar, 0, nullptr);
    // The client lists its documents in window_menu with ids from 100 up, so id 101 is the second
    // document, docs[1], and id 103 the fourth, docs[3].
    CLIENTCREATESTRUCT ccs{window_menu, 100};
    RECT r;
    GetClientRect(hwnd, &r);
    client_of_frame = CreateWindow("MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, r.right, r.bottom,
                                   hwnd, static_cast<HMENU>(0xCAC), 0, &ccs);
    ASSERT_TRUE(client_of_frame);
    std::vector<HWND> docs;
    for (const char* title : {"one", "two", "three", "four"}) {
        MDICREATESTRUCT mcs;
        mcs.szClass = "Document";
        mcs.szTitle = title;
        // Place and size are left to the client here; the positions checked below are those that
        // tiling, cascading and maximising set.
        mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
        docs.push_back(
            static_cast<HWND>(SendMessage(client_of_frame, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs))));
        ASSERT_TRUE(docs.back());
    }
    // The low word of the result is the active child and the high word tells whether it is
    // maximised. Without LOWORD the comparison would fail once docs[2] is maximised.
    auto active = [&] {
        return static_cast<HWND>(
            LOWORD(static_cast<std::uintptr_t>(SendMessage(client_of_frame, WM_MDIGETACTIVE, 0, 0))));
    };
    EXPECT_EQ(active(), docs[3]);
    EXPECT_EQ(GetMenuItemCount(window_menu), 6);  // Tile, a separator, four documents
    EXPECT_EQ(GetMenuState(window_menu, 103, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // Choosing a document from the window menu activates it.
    SendMessage(hwnd, WM_COMMAND, 101, 0);
    EXPECT_EQ(active(), docs[1]);
    bool told = false;
    // Both the child that loses activation and the one that gains it get WM_MDIACTIVATE; a nonzero
    // wparam picks the gaining side.
    for (const Seen& s : seen())
        if (s.hwnd == docs[1] && s.message == WM_MDIACTIVATE && s.wparam) told = true;
    EXPECT_TRUE(told);
    // Tiling four documents makes a two by two grid of the client area.
    SendMessage(client_of_frame, WM_MDITILE, 0, 0);
    RECT client;
    GetClientRect(client_of_frame, &client);
    // The column is i % 2 and the row i / 2, so docs[0] is at the top left and docs[3] at column
    // 1, row 1. Halves are whole pixels: a client 631 wide gives tiles 315 wide.
    for (int i = 0; i < 4; ++i) {
        RECT wr;
        GetWindowRect(docs[static_cast<std::size_t>(i)], &wr);
        // GetWindowRect answers in screen coordinates. Converting to the client's own keeps the
        // frame's border, caption and menu bar out of the comparison.
        POINT p{wr.left, wr.top};
        ScreenToClient(client_of_frame, &p);
        EXPECT_EQ(p.x, (i % 2) * (client.right / 2));
        EXPECT_EQ(p.y, (i / 2) * (client.bottom / 2));
        EXPECT_EQ(wr.right - wr.left, client.right / 2);
    }
    SendMessage(client_of_frame, WM_MDICASCADE, 0, 0);
    RECT first, second;
    GetWindowRect(docs[0], &first);
    GetWindowRect(docs[1], &second);
    // The cascade step itself is left open: it must be positive and the same across as down. Both
    // rectangles are in screen coordinates, so the client's origin cancels out of the differences.
    EXPECT_GT(second.left, first.left);
    EXPECT_EQ(second.left - first.left, second.top - first.top);
    SendMessage(client_of_frame, WM_MDIMAXIMIZE, docs[2], 0);
    EXPECT_TRUE(IsZoomed(docs[2]));
    GetWindowRect(docs[2], &first);
    EXPECT_EQ(first.right - first.left, client.right);
    EXPECT_EQ(active(), docs[2]);
    // Closing the active document activates another and takes it off the menu.
    SendMessage(docs[2], WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(docs[2]));
    // Which of the three remaining documents takes over is not fixed, only that one does. The menu
    // goes from six items to five: Tile, the separator and three documents.
    EXPECT_NE(active(), 0);
    EXPECT_EQ(GetMenuItemCount(window_menu), 5);
}

TEST_F(WindowTree, ModulesAreCountedAndNamesNeverLoadALibrary) {
    EXPECT_EQ(LoadLibrary("libc.so.6"), 0);  // not registered: nothing is loaded
    HINSTANCE module = RegisterModule("reports");
    EXPECT_EQ(GetModuleUsage(module), 1);
    // Module names match in any case, and a second load returns the same handle with the count
    // raised from 1 to 2.
    EXPECT_EQ(LoadLibrary("REPORTS"), module);
    EXPECT_EQ(GetModuleUsage(module), 2);
    AddStringResource(module, 7, "seven");
    DialogTemplate t;
    t.cx = 100;
    t.cy = 40;
    // As the default push button, OK is what the Return key presses, which sends the dialog
    // WM_COMMAND with IDOK.
    t.items = {{"button", "OK", IDOK, 4, 4, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON}};
    AddDialogResource(module, "Small", t);
    char text[16];
    // The result is the number of characters without the terminating null: 5 for the word seven.
    EXPECT_EQ(LoadString(module, 7, text, sizeof text), 5);
    EXPECT_STREQ(text, "seven");
    EXPECT_TRUE(FindResource(module, "small", MAKEINTRESOURCE(RT_DIALOG)));
    // The key is queued before the dialog opens because DialogBox runs its own message loop and
    // returns only after EndDialog; a key sent on the next line would come too late.
    win::testing::Key(VK_RETURN, "\r");
    EXPECT_EQ(DialogBox(module, "Small", 0,
                        [](HWND d, UINT m, WPARAM w, LPARAM) -> BOOL {
                            // Adding 100 shows that the value given to EndDialog is what DialogBox
                            // returns, and not merely the id of the button.
                            if (m == WM_COMMAND) EndDialog(d, static_cast<int>(LOWORD(w)) + 100);
                            return m == WM_INITDIALOG;
                        }),
              IDOK + 100);
    // Registering and loading each hold one count. The first FreeLibrary goes from 2 to 1 and the
    // string must still load; the second reaches 0, and both the resources and the name are gone.
    FreeLibrary(module);
    EXPECT_EQ(LoadString(module, 7, text, sizeof text), 5);
    FreeLibrary(module);
    EXPECT_EQ(GetModuleUsage(module), 0);
    EXPECT_EQ(LoadString(module, 7, text, sizeof text), 0);
    EXPECT_EQ(LoadLibrary("reports"), 0);
}

TEST_F(WindowTree, ALibraryModuleGivesItsExportsByExactName) {
    // A module registered without a library behind it has no exports, even for a function that the
    // process itself contains.
    EXPECT_EQ(GetProcAddress(RegisterModule("resources-only"), "strlen"), nullptr);
    HINSTANCE module = RegisterLibraryModule("c-library", reinterpret_cast<const void*>(&std::strlen));
    ASSERT_NE(module, 0u);
    EXPECT_EQ(GetProcAddress(module, "strlen"), reinterpret_cast<void*>(&std::strlen));
    // Export names are compared exactly, unlike module and resource names, which match in any
    // case.
    EXPECT_EQ(GetProcAddress(module, "STRLEN"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "no_such_export"), nullptr);
    FreeLibrary(module);
    // The C library is of course still loaded in the process; it is the module's count reaching 0
    // that ends the lookups.
    EXPECT_EQ(GetProcAddress(module, "strlen"), nullptr);
}

WNDPROC base_button = nullptr;
int subclass_saw_paint = 0;
// The message is counted and then passed on. The original procedure must still see WM_PAINT, since
// it draws the button and validates its area; an area left invalid would keep asking for paint.
LRESULT subclassed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) ++subclass_saw_paint;
    return CallWindowProc(base_button, hwnd, message, wParam, lParam);
}

TEST_F(WindowTree, WordsPropertiesSubclassesAndSuperclasses) {
    HWND parent = top();
    HWND button =
        CreateWindow("button", "b", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, parent, static_cast<HMENU>(5), 0, nullptr);
    // SetWindowLong returns the procedure it replaces. It has to be stored before the next message
    // reaches the button, because subclassed calls through base_button.
    base_button = reinterpret_cast<WNDPROC>(SetWindowLong(button, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(subclassed)));
    // Invalidating only marks the area; the paint message arrives when the queue is pumped.
    InvalidateRect(button, nullptr, TRUE);
    win::testing::Pump();
    EXPECT_GT(subclass_saw_paint, 0);
    // For a child window the menu argument of CreateWindow is its control id, so the 5 given there
    // comes back.
    EXPECT_EQ(GetDlgCtrlID(button), 5);
    EXPECT_TRUE(SetProp(button, "Owner", 77));
    EXPECT_EQ(GetProp(button, "owner"), 77);
    EXPECT_EQ(RemoveProp(button, "OWNER"), 77);
    EXPECT_EQ(GetProp(button, "Owner"), 0);
    // An atom names the same property as its text, in any case; "#n" is the integer atom n.
    ATOM owner = GlobalAddAtom("OWNER");
    ASSERT_NE(owner, 0);
    EXPECT_EQ(GlobalAddAtom("owner"), owner);
    EXPECT_NE(GlobalAddAtom("owners"), owner);
    EXPECT_TRUE(SetProp(button, "Owner", 78));
    EXPECT_EQ(GetProp(button, MAKEINTATOM(owner)), 78);
    // The atom and the text reach one entry, so this replaces 78 by 79 instead of adding a second
    // property.
    EXPECT_TRUE(SetProp(button, MAKEINTATOM(owner), 79));
    EXPECT_EQ(GetProp(button, "oWnEr"), 79);
    EXPECT_EQ(GetProp(button, "owners"), 0);
    EXPECT_EQ(GlobalAddAtom("#12"), 12);
    EXPECT_TRUE(SetProp(button, MAKEINTATOM(12), 80));
    EXPECT_EQ(GetProp(button, "#12"), 80);
    // An atom that names nothing reads as 0, and SetProp refuses it.
    EXPECT_EQ(GetProp(button, MAKEINTATOM(0xFFF0)), 0);  // no such atom
    EXPECT_FALSE(SetProp(button, MAKEINTATOM(0xFFF0), 81));
    EXPECT_EQ(RemoveProp(button, MAKEINTATOM(owner)), 79);
    EXPECT_EQ(GetProp(button, "owner"), 0);
    EXPECT_EQ(GetProp(button, "#12"), 80);  // the other property stays
    // A superclass: the button's class under a new name, with a procedure of its own before the button's.
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(0, "BUTTON", &wc));
    // The lambda must convert to a plain WNDPROC, so it cannot capture; a static local can be used
    // without capturing. It is read before lpfnWndProc is overwritten, or the lambda would call
    // itself without end.
    static WNDPROC original = wc.lpfnWndProc;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_GETDLGCODE) return DLGC_STATIC;
        return CallWindowProc(original, h, m, w, l);
    };
    wc.lpszClassName = "QuietButton";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND quiet = CreateWindow("QuietButton", "q", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 30, 60, 20, parent,
                              static_cast<HMENU>(6), 0, nullptr);
    EXPECT_EQ(SendMessage(quiet, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // The click goes through the lambda to the button's procedure, which toggles the automatic
    // check box: that the copied class keeps its check state shows that the superclass works.
    SendMessage(quiet, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(quiet, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(UnregisterClass("QuietButton", 0));  // still in use
}

TEST_F(WindowTree, TheCaretIsShownOverThePixelsNotInThem) {
    HWND hwnd = top();
    SetFocus(hwnd);
    // The colour is read before a caret exists, for comparison with the same pixel while the caret
    // stands on it.
    COLORREF before = pixel(hwnd, 10, 10);
    ASSERT_TRUE(CreateCaret(hwnd, 0, 2, 16));
    SetCaretPos(10, 10);
    ShowCaret(hwnd);
    POINT p;
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(pixel(hwnd, 10, 10), before);  // what a program reads back is its own drawing
    HideCaret(hwnd);
    HideCaret(hwnd);
    ShowCaret(hwnd);  // hides nest: still hidden
    // A hidden caret can still be destroyed; the second call finds none and returns FALSE.
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(DestroyCaret());
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST_F(WindowTree, HelpFilesOpenInATextViewerAndCloseOnQuit) {
    std::string path = ::testing::TempDir() + "guide.hlp";
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        // The file is written with bare line feeds, while the viewer's text is expected with a
        // carriage return before each one. Closing the file flushes it before WinHelp reads it.
        std::fputs("Getting started\nType a statement and press Enter.\n", f);
        std::fclose(f);
    }
    HWND owner = top();
    EXPECT_FALSE(WinHelp(owner, (path + ".missing").c_str(), HELP_CONTENTS, 0));
    ASSERT_TRUE(WinHelp(owner, path.c_str(), HELP_CONTENTS, 0));
    // The title carries the file name without its directory. A null class name matches a window of
    // any class.
    HWND viewer = FindWindow(nullptr, "Help - guide.hlp");
    ASSERT_TRUE(viewer);
    HWND text = GetWindow(viewer, GW_CHILD);
    EXPECT_EQ(GetWindowTextString(text), "Getting started\r\nType a statement and press Enter.\r\n");
    EXPECT_TRUE(GetWindowLong(text, GWL_STYLE) & ES_READONLY);
    WinHelp(owner, path.c_str(), HELP_QUIT, 0);
    EXPECT_FALSE(IsWindow(viewer));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST_F(WindowTree, ZOrderMovesWithSetWindowPosAndNoWindowIsNamedLikeAPlace) {
    HWND parent = top();
    HWND a =
        CreateWindow("Recorder", "a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, static_cast<HMENU>(1), 0, nullptr);
    HWND b =
        CreateWindow("Recorder", "b", WS_CHILD | WS_VISIBLE, 20, 20, 50, 50, parent, static_cast<HMENU>(2), 0, nullptr);
    // SetWindowPos takes either a window or a place such as HWND_TOP in the same argument, so a
    // real handle equal to one of those values would be misread.
    for (HWND h : {parent, a, b}) {
        EXPECT_NE(h, HWND_TOP);
        EXPECT_NE(h, HWND_BOTTOM);
    }
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);  // children are made below their older siblings
    // Window a covers 0 to 49 and b covers 20 to 69 in both directions, so the point 30,30 lies in
    // both and the z-order decides.
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{30, 30}), a);
    // The two flags make the zero position and size be ignored, so only the order changes.
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), b);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{30, 30}), b);
    BringWindowToTop(a);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
}

}  // namespace
}  // namespace wintest
