// Window layout: the native size around the content, where the scroll bars and frame bars go, size
// changes from outside, iconifying, and windows docked under the frame's document area.
#include <platform/window/gdi.h>

#include "../../tests/pixels.h"
#include "window_fixture.h"

namespace window_tests {
namespace {

// The bar attributes are members because with_bars stores only their addresses in the window
// attributes. A test can therefore change or reread them, and the pointers stay good for as long
// as the fixture lives.
struct Layout : WindowSystem {
    uiViewAttrs toolbar{}, status{};

    /// A 300 x 200 window, shown, with a 24-high toolbar and an 18-high status bar, and the toolkit's own scroll
    /// bars when asked for.
    uiWindow* with_bars(bool scroll_bars) {
        // The width of 10 is a token value: a frame bar laid across the window is stretched to the
        // client width, which the first test checks on the toolbar. Only the height counts.
        toolbar.mask = uiVwOuterSize;
        toolbar.outerwd = 10;
        toolbar.outerht = 24;
        // The copy carries the mask and the width over, so the status bar differs from the toolbar
        // only in the height set next.
        status = toolbar;
        status.outerht = 18;
        uiWindowAttrs a{};
        a.mask = uiWnSize | uiWnExtension;
        if (scroll_bars) {
            a.mask |= uiWnVerticalScrollType | uiWnHorizontalScrollType;
            a.vsatype = a.hsatype = 2;
        }
        a.wd = 300;
        a.ht = 200;
        // The type bits ask for the bars and the class bits make the toolkit read the attributes
        // given with them. Without the class bits the bars would take the default breadths of 30
        // and 20 that a later test checks, not 24 and 18.
        a.extension_mask =
            uiWnExtHorizontalToolbarType | uiWnExtStatusType | uiWnExtHorizontalToolbarClass | uiWnExtStatusClass;
        a.htatype = a.statustype = 2;
        a.htaclass.attributes = &toolbar;
        a.statusclass.attributes = &status;
        uiWindow* window = _UIWNC(context, &a);
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // window. The failure is only recorded here and null is passed back, so each caller checks
        // the result with ASSERT_NE before using it.
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_EQ(_UIWNSH(context, window), uiOk);
        }
        return window;
    }

    // Turns a view's position and outer size into edges, with right and bottom one past the last
    // pixel. Content at 0, 25 with a size of 300 x 200 gives 0, 25, 300, 225, so views that touch
    // share an edge value.
    win::RECT placed(uiView* view) {
        uiViewAttrs a{};
        a.mask = uiVwPosition | uiVwOuterSize;
        EXPECT_EQ(_UIVWG(context, view, &a), uiOk);
        return win::RECT{a.x, a.y, a.x + a.outerwd, a.y + a.outerht};
    }
};

// Checks the whole stack from top to bottom: toolbar 0 to 24, its line in row 24, content 25 to
// 225, horizontal scroll bar, line, status bar. The requested 300 x 200 is the content's alone,
// and the window grows to hold the rest.
TEST_F(Layout, ScrollBarsAndFrameBarsSurroundTheContent) {
    start(true);
    uiWindow* window = with_bars(true);
    ASSERT_NE(window, nullptr);
    // Scroll bar thickness depends on the system's settings, so every expectation is written in
    // terms of these two values.
    const int sv = win::GetSystemMetrics(win::SM_CXVSCROLL), sh = win::GetSystemMetrics(win::SM_CYHSCROLL);
    win::RECT client = client_of(window);
    // Content, scroll bars, the toolbar with its line under it, the status bar with its line above.
    EXPECT_EQ(client.right, 300 + sv);
    EXPECT_EQ(client.bottom, 200 + sh + 24 + 1 + 18 + 1);
    const int top = 24 + 1;
    EXPECT_EQ(placed(_UIWNGC(context, window)).left, 0);
    EXPECT_EQ(placed(_UIWNGC(context, window)).top, top);
    EXPECT_EQ(placed(_UIWNGC(context, window)).right, 300);
    EXPECT_EQ(placed(_UIWNGV(context, window)).left, 300);
    EXPECT_EQ(placed(_UIWNGV(context, window)).bottom, top + 200);
    EXPECT_EQ(placed(_UIWNGH(context, window)).top, top + 200);
    // The toolbar asked for a width of 10 but runs over the vertical scroll bar's column as well,
    // to the full client width.
    EXPECT_EQ(placed(_UIWNGHT(context, window)).right, 300 + sv);
    // With the content ending at 225, the status bar starts at 225 + sh + 1, the last pixel being
    // the line above it.
    EXPECT_EQ(placed(_UIWNGST(context, window)).top, top + 200 + sh + 1);

    // Sized from outside, the content takes what is left.
    win::RECT outer{};
    // Starting from the outer rectangle makes the frame's thickness cancel out: 40 more outside is
    // 40 more inside.
    win::GetWindowRect(native(window), &outer);
    win::SetWindowPos(native(window), 0, 0, 0, outer.right - outer.left + 40, outer.bottom - outer.top + 10,
                      win::SWP_NOMOVE | win::SWP_NOZORDER);
    // The bars keep their breadth, so the content takes the whole change: 300 + 40 wide and 200 +
    // 10 high. The window attributes read next must report the content's new size too, not the
    // size asked for at creation.
    EXPECT_EQ(placed(_UIWNGC(context, window)).right, 340);
    uiWindowAttrs got{};
    got.mask = uiWnSize;
    ASSERT_EQ(_UIWNG(context, window, &got), uiOk);
    EXPECT_EQ(got.wd, 340);
    EXPECT_EQ(got.ht, 210);
}

// The native window keeps its size throughout, so whatever a bar gains or gives up comes out of
// the content or goes back to it.
TEST_F(Layout, TheContentMovesRoundAFrameBarThatIsResizedHiddenOrShown) {
    start(true);
    uiWindow* window = with_bars(false);
    ASSERT_NE(window, nullptr);
    uiView* content = _UIWNGC(context, window);
    uiView* bar = _UIWNGHT(context, window);
    uiView* status_bar = _UIWNGST(context, window);
    // The client height is 24 + 1 + 200 + 1 + 18 = 244 with no scroll bars, and the content ends
    // at 225.
    const int bottom = 24 + 1 + 200;
    ASSERT_EQ(placed(content).bottom, bottom);

    uiViewAttrs taller{};
    taller.mask = uiVwOuterSize;
    taller.outerwd = 10;
    taller.outerht = 30;
    ASSERT_EQ(_UIVWS(context, status_bar, &taller), uiOk);
    EXPECT_EQ(placed(status_bar).bottom - placed(status_bar).top, 30);
    // The status bar grows from 18 to 30, so the content's bottom goes up by 12, from 225 to 213.
    // The line takes row 213 and the bar runs from 214 to 244, still the bottom of the client
    // area.
    EXPECT_EQ(placed(content).bottom, bottom - 12);
    EXPECT_EQ(placed(status_bar).top, bottom - 12 + 1);
    // An inner size counts the border on top.
    uiViewAttrs inner{};
    inner.mask = uiVwInnerSize;
    inner.innerwd = 10;
    inner.innerht = 20;
    ASSERT_EQ(_UIVWS(context, bar, &inner), uiOk);
    // The toolbar now ends at 20, the line takes row 20 and the content starts at 21 instead of
    // 25.
    EXPECT_EQ(placed(content).top, 20 + 1);

    // An unmapped bar gives up its line along with its own height, so the content starts at 0 and
    // not at 1. Mapping it again must bring back the size last set, 20, and not the 24 it was made
    // with.
    _UIVWUN(context, bar);
    EXPECT_EQ(placed(content).top, 0);
    _UIVWMP(context, bar);
    EXPECT_EQ(placed(content).top, 21);
    EXPECT_EQ(placed(bar).bottom, 20);
}

// Only types are given here, no classes, so the toolkit picks the breadths: 30 for either toolbar
// and 20 for the status bar. The content still gets its full 300 x 200, which shows that default
// bars are added around it too.
TEST_F(Layout, FrameBarsGivenNoSizeAreAToolbarsOrAStatusBarsBreadth) {
    start(true);
    uiWindowAttrs a{};
    a.mask = uiWnSize | uiWnExtension;
    a.wd = 300;
    a.ht = 200;
    a.extension_mask = uiWnExtHorizontalToolbarType | uiWnExtVerticalToolbarType | uiWnExtStatusType;
    a.htatype = a.vtatype = a.statustype = 2;
    uiWindow* window = _UIWNC(context, &a);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    const win::RECT across = placed(_UIWNGHT(context, window)), down = placed(_UIWNGVT(context, window));
    const win::RECT status = placed(_UIWNGST(context, window));
    EXPECT_EQ(across.bottom - across.top, 30);
    EXPECT_EQ(down.right - down.left, 30);
    EXPECT_EQ(status.bottom - status.top, 20);
    const win::RECT content = placed(_UIWNGC(context, window));
    EXPECT_EQ(content.right - content.left, 300);
    EXPECT_EQ(content.bottom - content.top, 200);
}

// A status bar class that notes what the generic unset leaves while the bar is being made.
uint32_t unset_while_made = 0;
// The create callback of the test's own view class, run while _UIWNC builds the window. It asks
// _UIVRU about every attribute at once and keeps the mask that comes back, then makes the view on
// the generic path with the attributes it was handed. The result goes into a global because the
// callback's data pointer is not used.
uiView* make_status_bar(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* attributes,
                        void*, uint16_t) {
    uiViewAttrs all{};
    all.mask = 0xFFFFFFFFu;
    _UIVRU(context, &all);
    unset_while_made = all.mask;
    return _UIVRC(context, view_class, nullptr, parent, attributes);
}

// Compares the same query made inside and outside the creation of a frame bar, then the border
// width each view ends up with. The attributes given are identical in both cases, so any
// difference comes from where the view is made.
TEST_F(Layout, AFrameBarIsMadeWithTheBorderWidthItIsGiven) {
    start(true);
    uiVcAttrs class_attributes{};
    class_attributes.mask = uiVcCreate;
    class_attributes.create = make_status_bar;
    uiViewClass* bar_class = _UIVCC(context, &class_attributes);
    ASSERT_NE(bar_class, nullptr);
    uiViewAttrs status{};
    status.mask = uiVwOuterSize | uiVwBorderUse | uiVwBorderWidth;
    status.outerwd = 10;
    status.outerht = 24;
    status.borderuse = 1;
    status.borderwd = 3;
    uiWindowAttrs a{};
    a.mask = uiWnSize | uiWnExtension;
    a.wd = 200;
    a.ht = 100;
    a.extension_mask = uiWnExtStatusType | uiWnExtStatusClass;
    a.statustype = 2;
    a.statusclass = uiWindowPart{bar_class, &status, nullptr};
    uiWindow* window = _UIWNC(context, &a);
    ASSERT_NE(window, nullptr);
    // This mask was stored by make_status_bar during _UIWNC. It differs from the one expected
    // below in a single bit, 0x00080000, which is kept only while the bar is being made.
    EXPECT_EQ(unset_while_made, 0xFB5FFFFFu);
    uiViewAttrs all{};
    all.mask = 0xFFFFFFFFu;
    _UIVRU(context, &all);
    EXPECT_EQ(all.mask, 0xFB57FFFFu);
    uiViewAttrs got{};
    got.mask = uiVwBorderWidth | uiVwInnerSize;
    ASSERT_EQ(_UIVWG(context, _UIWNGST(context, window), &got), uiOk);
    EXPECT_EQ(got.borderwd, 3);
    // The border of 3 is taken off at top and bottom, so an outer height of 24 leaves 18 inside.
    EXPECT_EQ(got.innerht, 24 - 6);
    // Outside the making a view's border width stays as it is.
    uiView* plain = _UIVRC(context, nullptr, nullptr, _UIWNGC(context, window), &status);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(_UIVWG(context, plain, &got), uiOk);
    // The same attributes asked for a width of 3, but an ordinary view reports the system's border
    // width.
    EXPECT_EQ(got.borderwd, win::GetSystemMetrics(win::SM_CXBORDER));
    _UIVWZFREE(context, plain, 1);
    ASSERT_EQ(_UIWND(context, window), uiOk);
    serve();
}

// The user data is the address of the test's counter carried as an integer. Operations other than
// an expose leave the count alone.
void count_exposes(yvContext*, uiEvent* event, uintptr_t count) {
    if (event->op == uiOpExpose) ++*reinterpret_cast<int*>(count);
}

// Reads real pixels, so the window has to be shown and painted before anything is checked. The
// toolbar is 20 high with a border, the line under it is row 20, and the content starts at row 21.
TEST_F(Layout, TheFrameBarsBordersAndTheCornerBetweenTheScrollBarsArePainted) {
    start(true);
    int bar_exposes = 0;
    uiViewAttrs bar{};
    bar.mask = uiVwOuterSize | uiVwBorderUse | uiVwCallback;
    bar.callback = count_exposes;
    bar.userdata = reinterpret_cast<uintptr_t>(&bar_exposes);
    bar.outerwd = 10;
    bar.outerht = 20;
    bar.borderuse = 1;
    uiWindowAttrs a{};
    a.mask = uiWnSize | uiWnVerticalScrollType | uiWnHorizontalScrollType | uiWnExtension;
    a.wd = 200;
    a.ht = 100;
    a.vsatype = a.hsatype = 2;
    a.extension_mask = uiWnExtHorizontalToolbarType | uiWnExtHorizontalToolbarClass | uiWnExtUse3D;
    a.htatype = 2;
    a.use3D = 1;
    a.htaclass.attributes = &bar;
    uiWindow* window = _UIWNC(context, &a);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    // What the showing queued is served first. UpdateWindow then makes Windows send any
    // outstanding paint at once, and the second serve handles events which that paint may have
    // queued.
    serve();
    win::UpdateWindow(native(window));
    serve();
    // What shows, through whichever window lies at the point: the views' own or the window's.
    auto pixel = [&](int x, int y) { return seen_pixel(native(window), x, y) & 0xFFFFFF; };
    const win::RECT client = client_of(window);
    const int sv = win::GetSystemMetrics(win::SM_CXVSCROLL), sh = win::GetSystemMetrics(win::SM_CYHSCROLL);
    // The toolbar's border goes round its face, and the line under it is black.
    const win::COLORREF face = pixel(client.right / 2, 10);
    // Rows 0 and 19 are the first and last of the bar. The points cover the top left corner, the
    // top edge and the bottom right corner, so a border missing on one side is noticed.
    for (const win::POINT edge : {win::POINT{0, 0}, win::POINT{client.right / 2, 0}, win::POINT{client.right - 1, 19}})
        EXPECT_NE(pixel(edge.x, edge.y), face) << edge.x << "," << edge.y;
    EXPECT_EQ(pixel(client.right / 2, 20), 0u);
    // The bar repaints in a window of its own, inside the border.
    EXPECT_GT(bar_exposes, 0);
    const win::HWND bar_window = _UI0MGVH(context, _UIWNGHT(context, window));
    EXPECT_EQ(win::GetParent(bar_window), native(window));
    win::RECT inside{};
    win::GetClientRect(bar_window, &inside);
    // The bar's window lies inside the border: 20 less one pixel at top and bottom is 18.
    EXPECT_EQ(inside.bottom, 18);
    // The corner square takes the content's background.
    const win::COLORREF content = pixel(100, 21 + 50);
    EXPECT_EQ(pixel(client.right - sv / 2, client.bottom - sh / 2), content);
}

// Covers two things a window has to remember while it is iconified: a position set in the
// meantime, and that it was maximized before.
TEST_F(Layout, AWindowMovedWhileIconifiedMovesWhenRestoredAndAMaximizedOneComesBackMaximized) {
    start(true);
    uiWindow* window = make(uiWindowDocument, 200, 100);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    win::ShowWindow(native(window), win::SW_SHOWMINIMIZED);
    uiWindowAttrs move{};
    move.mask = uiWnPosition;
    move.x = 40;
    move.y = 30;
    ASSERT_EQ(_UIWNS(context, window, &move), uiOk);
    win::RECT r{};
    win::GetWindowRect(native(window), &r);
    // The call succeeded, but the icon must not have been moved to the new place. The position is
    // held back and takes effect when SW_RESTORE runs below.
    EXPECT_NE(r.left, 40);
    win::ShowWindow(native(window), win::SW_RESTORE);
    win::GetWindowRect(native(window), &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);

    win::ShowWindow(native(window), win::SW_SHOWMAXIMIZED);
    win::ShowWindow(native(window), win::SW_SHOWMINIMIZED);
    // SW_RESTORE on a window that was minimized from the maximized state brings it back maximized,
    // so a single call is enough here.
    win::ShowWindow(native(window), win::SW_RESTORE);
    EXPECT_TRUE(win::IsZoomed(native(window)));
    serve();
    // One pair of events comes from each of the two trips through the iconified state. Maximizing
    // adds none.
    EXPECT_EQ(log.count(uiOpWindowIconified), 2);
    EXPECT_EQ(log.count(uiOpWindowDeiconified), 2);
}

TEST_F(Layout, MinimizingFromTheWindowMenuReportsTheWindowIconified) {
    start(true);
    uiWindow* window = make(uiWindowDocument, 200, 100);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    serve();
    // Sending the system command takes the route the window menu takes, through the window
    // procedure, where the test above calls ShowWindow directly. SendMessage returns only when the
    // command has been handled, so the native state can be checked at once, while the reports are
    // counted after serve.
    win::SendMessage(native(window), win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
    EXPECT_TRUE(win::IsIconic(native(window)));
    win::SendMessage(native(window), win::WM_SYSCOMMAND, win::SC_RESTORE, 0);
    EXPECT_FALSE(win::IsIconic(native(window)));
    serve();
    EXPECT_EQ(log.count(uiOpWindowIconified), 1);
    EXPECT_EQ(log.count(uiOpWindowDeiconified), 1);
}

// Needs the frame with its MDI client area, hence start(false). A docked window takes its room
// from the bottom of that area and gives it back when hidden.
TEST_F(Layout, DockedWindowsSitUnderTheDocumentAreaUnlessTheFrameHasAStatusBar) {
    start(false);
    uiWindow* docked = make(6, 100, 30);
    ASSERT_NE(docked, nullptr);
    uiNativeSystem handles{};
    ASSERT_EQ(_UI0MGNS(context, &handles), uiOk);
    // The frame's client area is taken before docking, and both checks of the MDI area are made
    // against it.
    win::RECT frame = client_of(root());
    ASSERT_EQ(_UI0WASH(context, docked), uiOk);
    EXPECT_TRUE(win::IsWindowVisible(native(docked)));
    win::RECT area{};
    win::GetClientRect(handles.mdi_client, &area);
    win::RECT dock{};
    win::GetWindowRect(native(docked), &dock);
    // The area loses the docked window's whole outer height, its own frame included. The width of
    // 100 asked for is ignored: the window spans the frame.
    EXPECT_EQ(area.bottom, frame.bottom - (dock.bottom - dock.top));
    EXPECT_EQ(dock.right - dock.left, frame.right);
    ASSERT_EQ(_UI0WAHI(context, docked), uiOk);
    EXPECT_FALSE(win::IsWindowVisible(native(docked)));
    win::GetClientRect(handles.mdi_client, &area);
    EXPECT_EQ(area.bottom, frame.bottom);
}

// Starts the application and the window system by hand, because the root frame's attributes, here
// a status bar, have to be passed to _UIWSST. The refusal comes when the window is shown: creating
// it works, and afterwards it still exists and is hidden.
TEST(LayoutWithStatusBar, DockingIsRefusedWhenTheFrameHasAStatusBar) {
    ASSERT_TRUE(host_chosen);
    ASSERT_EQ(_SSUIAPST(7, 0, 1), uiOk);
    yvContext* context = _YVCNC();
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    uiWindowAttrs root{};
    root.mask = uiWnExtension;
    root.extension_mask = uiWnExtStatusType;
    root.statustype = 2;
    uiWsAttrs attributes{};
    attributes.mask = uiWsRootFrame;
    attributes.root_frame = &root;
    ASSERT_EQ(_UIWSST(context, &attributes), uiOk);
    uiWindowAttrs tool{};
    tool.mask = uiWnType;
    tool.type = 6;
    uiWindow* docked = _UIWNC(context, &tool);
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(_UI0WASH(context, docked), uiFailed);
    EXPECT_FALSE(win::IsWindowVisible(_UI0MGWH(context, docked)));
    // Shutting down goes in the reverse order of starting: window system, application, context.
    EXPECT_EQ(_UIWSSH(context), uiOk);
    EXPECT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
}

// With top-level documents there is no frame on the screen to hold the bars, so each bar gets a
// small topmost window of its own. The test checks those windows, then where they are placed, and
// last that they go with the window system.
TEST(FloatingBars, TheRootFramesBarsFloatWhenDocumentsAreTopLevelWindows) {
    ASSERT_TRUE(host_chosen);
    ASSERT_EQ(_SSUIAPST(7, 0, 1), uiOk);
    yvContext* context = _YVCNC();
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    uiViewAttrs toolbar{};
    toolbar.mask = uiVwOuterSize;
    toolbar.outerwd = 300;
    toolbar.outerht = 28;
    uiViewAttrs status = toolbar;
    status.outerht = 20;
    uiWindowAttrs root{};
    // Three bars are asked for but only two have class attributes. The vertical toolbar is left
    // without a size on purpose, so that its computed height can be checked at the end.
    root.mask = uiWnExtension;
    root.extension_mask = uiWnExtHorizontalToolbarType | uiWnExtStatusType | uiWnExtVerticalToolbarType |
                          uiWnExtHorizontalToolbarClass | uiWnExtStatusClass;
    root.htatype = root.statustype = root.vtatype = 2;
    root.htaclass.attributes = &toolbar;
    root.htaclass.view_class = _UITBVC(context);  // made on the generic path, in a view window of its own
    root.statusclass.attributes = &status;
    uiWsAttrs attributes{};
    attributes.mask = uiWsRootFrame | uiWsTopLevelDocs;
    attributes.root_frame = &root;
    attributes.top_level_documents = 1;
    ASSERT_EQ(_UIWSST(context, &attributes), uiOk);

    const int caption = win::GetSystemMetrics(win::SM_CYCAPTION);
    const int screen = win::GetSystemMetrics(win::SM_CYSCREEN);
    std::vector<win::HWND> floating;
    // The order matters: the loop fills floating in the same order, and the placement checks use
    // index 1 for the status bar and index 2 for the vertical toolbar.
    for (uiView* bar : {_UIWNGHT(context, nullptr), _UIWNGST(context, nullptr), _UIWNGVT(context, nullptr)}) {
        ASSERT_NE(bar, nullptr);
        const win::HWND control = _UI0MGVH(context, bar);
        const win::HWND around = win::GetParent(control);
        ASSERT_NE(around, 0);
        // The parent has to be a window made for the bar. A control put straight on the desktop
        // would fail here.
        ASSERT_NE(around, win::GetDesktopWindow());
        floating.push_back(around);
        char name[32] = {};
        win::GetClassName(control, name, sizeof name);
        // The bar's window has already been added, so a size of 1 means the first pass, the
        // horizontal toolbar with its given view class. The other two bars have the toolkit's
        // drawn window class.
        EXPECT_STREQ(name, floating.size() == 1 ? "vkit_viewcore" : "vkit_drawn");
        // Always on top, shown with the frame, its client area the bar's and the bar filling it.
        EXPECT_TRUE(win::GetWindowLong(around, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST);
        EXPECT_TRUE(win::GetWindowLong(around, win::GWL_STYLE) & win::WS_POPUP);
        EXPECT_TRUE(win::IsWindowVisible(around));
        win::RECT client{}, filled{};
        win::GetClientRect(around, &client);
        win::GetClientRect(control, &filled);
        uiViewAttrs size{};
        size.mask = uiVwOuterSize;
        ASSERT_EQ(_UIVWG(context, bar, &size), uiOk);
        EXPECT_EQ(client.right, size.outerwd);
        EXPECT_EQ(client.bottom, size.outerht);
        EXPECT_EQ(filled.right, client.right);
        EXPECT_EQ(filled.bottom, client.bottom);
        // It is dragged by the strip above the bar.
        win::RECT outer{};
        win::GetWindowRect(around, &outer);
        // WM_NCHITTEST takes screen coordinates, so the points are built from the outer rectangle.
        // Two pixels below the top is in the strip and answers as a caption, which lets Windows do
        // the dragging. Three pixels above the bottom must not.
        EXPECT_EQ(win::SendMessage(around, win::WM_NCHITTEST, 0, win::MAKELPARAM(outer.left + 5, outer.top + 2)),
                  win::HTCAPTION);
        EXPECT_NE(win::SendMessage(around, win::WM_NCHITTEST, 0, win::MAKELPARAM(outer.left + 5, outer.bottom - 3)),
                  win::HTCAPTION);
        // The root frame is no window of the application's here, so its bars answer none.
        EXPECT_EQ(_UIVWGW(context, bar), nullptr);
    }
    // The counterpart to the null answers above: a view in a real document window does name its
    // window.
    uiWindowAttrs plain{};
    uiWindow* document = _UIWNC(context, &plain);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(_UIVWGW(context, _UIWNGC(context, document)), document);
    // The status bar sits at the bottom of the screen, the vertical toolbar at the left under the other.
    win::RECT placed{};
    win::GetWindowRect(floating[1], &placed);
    // The strip is half a caption high, so the status bar's window is 20 + caption / 2 high and
    // ends exactly at the bottom of the screen.
    EXPECT_EQ(placed.top, screen - 20 - caption / 2);
    win::GetWindowRect(floating[2], &placed);
    EXPECT_EQ(placed.left, 0);
    // The horizontal toolbar's window takes 28 + caption / 2 from the top of the screen, and the
    // vertical one starts right below it.
    EXPECT_EQ(placed.top, 28 + caption / 2);
    // Given no size, the toolbar down the side takes the height the screen leaves below the other two bars.
    uiViewAttrs side{};
    side.mask = uiVwOuterSize;
    ASSERT_EQ(_UIVWG(context, _UIWNGVT(context, nullptr), &side), uiOk);
    EXPECT_EQ(side.outerwd, 30);
    // SM_CYFULLSCREEN leaves out a caption, so one is added back. Off that come the bar's own
    // strip and the full windows of the other two bars. With a caption of 20 and a full-screen
    // height of 700 that is 720 - 10 - 38 - 30 = 642.
    EXPECT_EQ(side.outerht, caption + win::GetSystemMetrics(win::SM_CYFULLSCREEN) - caption / 2 - (caption / 2 + 28) -
                                (caption / 2 + 20));

    EXPECT_EQ(_UIWSSH(context), uiOk);
    // The floating windows have to be gone as soon as the window system is shut down, while the
    // application is still up.
    for (win::HWND around : floating) EXPECT_FALSE(win::IsWindow(around));
    EXPECT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
}

// Three documents and one window of type 5 make the four destroy events. The root frame is not
// among them and its native window lives on.
TEST_F(Layout, DestroyingAllLeavesTheFrameWithoutItsBars) {
    start(false);
    for (int i = 0; i < 3; ++i) ASSERT_NE(make(uiWindowDocument), nullptr);
    ASSERT_NE(make(5), nullptr);
    EXPECT_EQ(_UIWSDA(context), 0);
    serve();
    EXPECT_EQ(log.count(uiOpWindowDestroy), 4);
    EXPECT_TRUE(win::IsWindow(native(root())));
    EXPECT_EQ(_UIWNID(context, root()), 0);
    // Colour cells are shared: the same colour twice is one cell.
    ASSERT_NE(_UIWSDP(context), nullptr);
    const int32_t red = _UIWSFC(context, 0xFFFF, 0, 0);
    EXPECT_NE(red, uiNoColour);
    // The window call accepts a null window and must give the same cell as the call on the window
    // system.
    EXPECT_EQ(_UIWNFC(context, nullptr, 0xFFFF, 0, 0), red);
    EXPECT_NE(_UIWSGF(context), nullptr);
    EXPECT_EQ(_UIWSGF(context), _UIWSGF(context));
    const int display = _UIWSGD(context);
    // The kind of display depends on the machine running the test, so each of the three answers is
    // accepted.
    EXPECT_TRUE(display == uiDisplayColour || display == uiDisplayGreyOrFew || display == uiDisplayMonochrome);
}

}  // namespace
}  // namespace window_tests

namespace window_tests {
namespace {

// Setting a position on a maximized window takes it out of that state first. The size must come
// back as the original 200, not the maximized width, and the maximized attribute must follow the
// native state.
TEST_F(Layout, MovingAMaximizedWindowShowsItNormallyAtTheNewPlace) {
    start(true);
    uiWindow* window = make(uiWindowDocument, 200, 100);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    uiWindowAttrs maximize{};
    maximize.mask = uiWnExtension;
    maximize.extension_mask = uiWnExtMaximized;
    maximize.maximized = 1;
    ASSERT_EQ(_UIWNS(context, window, &maximize), uiOk);
    EXPECT_TRUE(win::IsZoomed(native(window)));
    uiWindowAttrs move{};
    move.mask = uiWnPosition;
    move.x = 12;
    move.y = 34;
    ASSERT_EQ(_UIWNS(context, window, &move), uiOk);
    EXPECT_FALSE(win::IsZoomed(native(window)));
    win::RECT r{};
    win::GetWindowRect(native(window), &r);
    EXPECT_EQ(r.left, 12);
    EXPECT_EQ(r.top, 34);
    uiWindowAttrs got{};
    got.mask = uiWnExtension | uiWnSize;
    got.extension_mask = uiWnExtMaximized;
    ASSERT_EQ(_UIWNG(context, window, &got), uiOk);
    EXPECT_EQ(got.maximized, 0);
    EXPECT_EQ(got.wd, 200);
}

// The limits are given for the content, while Windows tracks the outer size. The window therefore
// has to add its frame when it answers WM_GETMINMAXINFO.
TEST_F(Layout, SizeLimitsAndTheFrameFollowWhatTheWindowCanDo) {
    start(true);
    uiWindowAttrs a{};
    a.mask = uiWnType | uiWnSize | uiWnMinimum | uiWnMaximum | uiWnCursor | uiWnExtension;
    a.type = 3;
    a.wd = 150;
    a.ht = 90;
    a.minwd = 100;
    a.minht = 50;
    a.maxwd = 400;
    a.maxht = 300;
    a.cursor = text("crosshair");
    a.extension_mask = uiWnExtUse3D;
    a.use3D = 1;
    uiWindow* dialog = _UIWNC(context, &a);
    ASSERT_NE(dialog, nullptr);
    win::RECT outer{}, client{};
    win::GetWindowRect(native(dialog), &outer);
    win::GetClientRect(native(dialog), &client);
    // A client rectangle starts at 0, 0, so its right and bottom are its size, and the rest of the
    // outer size is frame. With a frame 8 wide, the minimum of 100 has to be reported as 108.
    const int frame_width = (outer.right - outer.left) - client.right;
    const int frame_height = (outer.bottom - outer.top) - client.bottom;
    win::MINMAXINFO info{};
    win::SendMessage(native(dialog), win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 100 + frame_width);
    EXPECT_EQ(info.ptMinTrackSize.y, 50 + frame_height);
    EXPECT_EQ(info.ptMaxTrackSize.x, 400 + frame_width);
    EXPECT_EQ(info.ptMaxTrackSize.y, 300 + frame_height);

    // A dialog in the three-dimensional look that cannot be minimized or maximized has a modal frame.
    EXPECT_TRUE(win::GetWindowLong(native(dialog), win::GWL_STYLE) & win::DS_MODALFRAME);
    EXPECT_TRUE(win::GetWindowLong(native(dialog), win::GWL_EXSTYLE) & win::WS_EX_DLGMODALFRAME);
    // Its system menu offers only what it can do: move and close.
    win::HMENU system = win::GetSystemMenu(native(dialog), win::FALSE);
    ASSERT_NE(system, 0);
    // GetMenuState answers -1 for a command that is not in the menu, so these entries must be
    // removed and not merely greyed.
    for (win::UINT gone : {win::SC_SIZE, win::SC_MINIMIZE, win::SC_MAXIMIZE, win::SC_RESTORE})
        EXPECT_EQ(win::GetMenuState(system, gone, win::MF_BYCOMMAND), static_cast<win::UINT>(-1)) << gone;
    EXPECT_NE(win::GetMenuState(system, win::SC_CLOSE, win::MF_BYCOMMAND), static_cast<win::UINT>(-1));
    // Taking entries out must not leave a separator as the first item.
    EXPECT_FALSE(win::GetMenuState(system, 0, win::MF_BYPOSITION) & win::MF_SEPARATOR);

    // Its cursor shows over its client area.
    EXPECT_EQ(win::SendMessage(native(dialog), win::WM_SETCURSOR, native(dialog), win::MAKELPARAM(win::HTCLIENT, 0)),
              win::TRUE);
    // Predefined cursors are shared, so loading the cross again gives the same handle and the two
    // can be compared.
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_CROSS)));
}

}  // namespace
}  // namespace window_tests

namespace window_tests {
namespace {

// The text order is set on the application before the window is made, and the window asks for the
// direction as well. The vertical bar at the left pushes the content and the horizontal bar right
// by its width, and the content keeps its 120.
TEST_F(Layout, ARightToLeftWindowHasItsVerticalScrollBarAtTheLeft) {
    start(true);
    uiAppAttrs order{};
    order.mask = uiAppTextOrder;
    order.text_order = uiOrderRightToLeft;
    ASSERT_EQ(_UIAPS(context, &order), uiOk);
    uiWindowAttrs a{};
    a.mask = uiWnSize | uiWnVerticalScrollType | uiWnHorizontalScrollType | uiWnExtension;
    a.wd = 120;
    a.ht = 80;
    a.vsatype = a.hsatype = 2;
    a.extension_mask = uiWnExtDirection;
    a.direction = uiOrderRightToLeft;
    uiWindow* window = _UIWNC(context, &a);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    const int sv = win::GetSystemMetrics(win::SM_CXVSCROLL);
    EXPECT_EQ(placed(_UIWNGV(context, window)).left, 0);
    EXPECT_EQ(placed(_UIWNGC(context, window)).left, sv);
    EXPECT_EQ(placed(_UIWNGH(context, window)).left, sv);
    EXPECT_EQ(placed(_UIWNGC(context, window)).right, sv + 120);
}

// In the frame, documents share one maximized state, so a request made on one document can change
// another. Each step checks the native state and then the attribute the toolkit reports, which
// must not be left over from before.
TEST_F(Layout, ADocumentAskedToShowNormallyRestoresTheMaximizedActiveOne) {
    start(false);
    uiWindow* first = make(uiWindowDocument, 160, 90);
    uiWindow* second = make(uiWindowDocument, 160, 90);
    ASSERT_EQ(_UIWNSH(context, first), uiOk);
    ASSERT_EQ(_UIWNSH(context, second), uiOk);
    uiWindowAttrs state{};
    state.mask = uiWnExtension;
    state.extension_mask = uiWnExtMaximized;
    state.maximized = 1;
    ASSERT_EQ(_UIWNS(context, second, &state), uiOk);
    ASSERT_TRUE(win::IsZoomed(native(second)));
    // While the active document is maximized the first cannot be seen as it is: that one is restored.
    state.maximized = 0;
    ASSERT_EQ(_UIWNS(context, first, &state), uiOk);
    EXPECT_FALSE(win::IsZoomed(native(second)));
    EXPECT_FALSE(win::IsZoomed(native(first)));
    uiWindowAttrs got{};
    got.mask = uiWnExtension;
    got.extension_mask = uiWnExtMaximized;
    ASSERT_EQ(_UIWNG(context, second, &got), uiOk);
    EXPECT_EQ(got.maximized, 0);
    // Maximizing one document restores the other.
    state.maximized = 1;
    ASSERT_EQ(_UIWNS(context, first, &state), uiOk);
    // Both documents are asked to be maximized in turn, and the later request wins.
    ASSERT_EQ(_UIWNS(context, second, &state), uiOk);
    EXPECT_TRUE(win::IsZoomed(native(second)));
    EXPECT_FALSE(win::IsZoomed(native(first)));
    ASSERT_EQ(_UIWNG(context, first, &got), uiOk);
    EXPECT_EQ(got.maximized, 0);
}

// The document is maximized by a message straight to the MDI client, not through the attributes,
// so the toolkit has to notice the state by itself to bring it back.
TEST_F(Layout, AMaximizedDocumentHiddenInTheFrameComesBackMaximized) {
    start(false);
    uiWindow* document = make(uiWindowDocument, 160, 90);
    ASSERT_EQ(_UIWNSH(context, document), uiOk);
    uiNativeSystem handles{};
    ASSERT_EQ(_UI0MGNS(context, &handles), uiOk);
    win::SendMessage(handles.mdi_client, win::WM_MDIMAXIMIZE, native(document), 0);
    ASSERT_TRUE(win::IsZoomed(native(document)));
    ASSERT_EQ(_UIWNHI(context, document), uiOk);
    // Hiding takes the document out of the maximized state natively. The next show has to restore
    // that from what was remembered.
    EXPECT_FALSE(win::IsZoomed(native(document)));
    ASSERT_EQ(_UIWNSH(context, document), uiOk);
    EXPECT_TRUE(win::IsZoomed(native(document)));
    win::RECT area{};
    win::GetClientRect(handles.mdi_client, &area);
    win::RECT outer{};
    win::GetWindowRect(native(document), &outer);
    // Checking the width against the MDI area makes sure the window really fills it and does not
    // just carry the maximized flag.
    EXPECT_EQ(outer.right - outer.left, area.right);
}

}  // namespace
}  // namespace window_tests

namespace window_tests {
namespace {

// The test never connects the bars to the content. Making a window with a drawn content and the
// toolkit's scroll bars has to do that: both bars name the content as their scrollee, and the
// content is marked as scrolled automatically.
TEST_F(Layout, ADrawnContentScrollsWithTheWindowsOwnScrollBars) {
    start(true);
    uiWindowAttrs a{};
    a.mask = uiWnSize | uiWnVerticalScrollType | uiWnHorizontalScrollType | uiWnContent;
    a.wd = 200;
    a.ht = 120;
    a.vsatype = a.hsatype = 2;
    a.content.view_class = _UIDNVC(context);
    uiWindow* window = _UIWNC(context, &a);
    ASSERT_NE(window, nullptr);
    uiView* content = _UIWNGC(context, window);
    for (uiView* bar : {_UIWNGV(context, window), _UIWNGH(context, window)}) {
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(_UIVWGC(context, bar), _UISBVC(context));
        uiSbAttrs got{};
        got.mask = uiSbScrollee | uiSbHorizontal;
        ASSERT_EQ(_UISBG(context, bar, &got), uiOk);
        EXPECT_EQ(got.scrollee, content);
        // The loop visits the vertical bar first and then the horizontal one, so the expected
        // value is 0 and then 1.
        EXPECT_EQ(got.horizontal, bar == _UIWNGH(context, window) ? 1 : 0);
    }
    uiDnAttrs drawn{};
    drawn.mask = uiDnAutoScrolled;
    ASSERT_EQ(_UIDNG(context, content, &drawn), uiOk);
    EXPECT_EQ(drawn.autoscrolled, 1);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    EXPECT_EQ(client_of(window).right, 200 + win::GetSystemMetrics(win::SM_CXVSCROLL));
}

}  // namespace
}  // namespace window_tests

namespace window_tests {
namespace {

// Repeated calls must return uiOk without a second event and without a second entry on the modal
// stack.
TEST_F(Layout, ShowingAShownWindowOrHidingAHiddenOneDoesNothing) {
    start(false);
    uiWindow* document = make(uiWindowDocument);
    uiWindow* dialog = make(3);
    for (uiWindow* w : {document, dialog}) {
        // A new window is hidden, so this first call has nothing to do and must report nothing. Of
        // the two shows after it only the first counts.
        EXPECT_EQ(_UIWNHI(context, w), uiOk);
        EXPECT_EQ(_UIWNSH(context, w), uiOk);
        EXPECT_EQ(_UIWNSH(context, w), uiOk);
    }
    EXPECT_EQ(_UIWNHI(context, dialog), uiOk);
    EXPECT_EQ(_UIWNHI(context, dialog), uiOk);
    // The dialog went on the modal stack once and came off once: the frame is usable again.
    EXPECT_TRUE(win::IsWindowEnabled(native(root())));
    serve();
    int shown = 0, hidden = 0;
    for (const Seen& s : log.events) {
        if (s.target != document && s.target != dialog) continue;  // the frame reports here too
        shown += s.op == uiOpWindowShown;
        hidden += s.op == uiOpWindowHidden;
    }
    // One show counts for each window. The single hide is the dialog's, since the document is left
    // showing.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace window_tests
