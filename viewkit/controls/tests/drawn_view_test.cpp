/*
 * Checks drawn views in a live window: how the canvas origin follows a tied scroll bar, a resize
 * and the layout direction, and which events reach the callbacks. Bars are worked through native
 * scroll messages sent to the window, so the whole path from message to bar to canvas is
 * exercised. Views and bars made by the fixture log their events in the shared log, which tests
 * clear just before the action they measure. The helpers that change something also run the
 * waiting events, so the checks after them see a settled state.
 */
#include <platform/window/testing.h>

#include "controls_fixture.h"

namespace {

// Asks for the offscreen host, which applies only if the environment has not already chosen a
// platform.
struct DrawnViews : DocumentWindow {
    void SetUp() override { open(true); }

    // Makes a mapped view in the window's content. A canvas width of 0 leaves the canvas size out
    // of the mask, and the height is then ignored too.
    uiView* drawn(uint16_t autoscrolled, int16_t canvas_width, int16_t canvas_height, int16_t width = 200,
                  int16_t height = 100) {
        uiViewAttrs attributes = logged(uiVwOuterSize);
        attributes.outerwd = width;
        attributes.outerht = height;
        uiDnAttrs values{};
        values.mask = uiDnAutoScrolled | (canvas_width ? uint32_t(uiDnCanvasSize) : 0u);
        values.autoscrolled = autoscrolled;
        values.canvaswd = canvas_width;
        values.canvasht = canvas_height;
        uiView* view = _UIDNC(context, content, &attributes, &values);
        if (view) _UIVWMP(context, view);
        run_waiting();
        return view;
    }

    // Ties a new bar to the scrollee but does not map it; most tests here scroll it while it is
    // unmapped.
    uiView* bar_for(uiView* scrollee, bool horizontal) {
        uiViewAttrs attributes = logged();
        uiSbAttrs values{};
        values.mask = uiSbScrollee | uiSbHorizontal;
        values.scrollee = scrollee;
        values.horizontal = horizontal;
        uiView* bar = _UISBC(context, content, &attributes, &values);
        run_waiting();
        return bar;
    }

    uiSbAttrs values_of(uiView* bar) {
        uiSbAttrs a{};
        a.mask = 0xFF;
        EXPECT_EQ(_UISBG(context, bar, &a), uiOk);
        return a;
    }

    // The origin is the canvas's place within the view, so it turns negative as the view scrolls:
    // a value of 300 reads as -300.
    std::pair<int16_t, int16_t> origin_of(uiView* view) {
        uiViewAttrs a{};
        a.mask = uiVwCanvas;
        EXPECT_EQ(_UIVWG(context, view, &a), uiOk);
        return {a.canvasx, a.canvasy};
    }

    // A failed ASSERT in this helper returns only from the helper; the calling test goes on.
    void resize(uiView* view, int16_t width, int16_t height) {
        uiViewAttrs a{};
        a.mask = uiVwOuterSize;
        a.outerwd = width;
        a.outerht = height;
        ASSERT_EQ(_UIVWS(context, view, &a), uiOk);
        run_waiting();
    }

    // The message goes to the window, not to the bar. The scroll code is in wParam, and lParam
    // holds the position in its low word and the bar's handle in its high word.
    void scroll(uiView* bar, win::UINT code, int16_t position) {
        win::SendMessage(_UI0MGWH(context, window), win::WM_VSCROLL, code,
                         win::MAKELPARAM(static_cast<win::WORD>(position), _UI0MGVH(context, bar)));
        run_waiting();
    }
};

TEST_F(DrawnViews, KeepTheirTiedBarInStepWithCanvasAndWindow) {
    uiView* view = drawn(1, 1000, 1000);
    ASSERT_NE(view, nullptr);
    // Showing its native window maps a drawn view; bars make no such events.
    EXPECT_EQ(log.of(uiOpViewMapped, view).size(), 1u);
    // The bar is made after the view, so the values checked below must come from the view at the
    // moment of tying: the range from the canvas height of 1000, thumb and page from the window
    // height of 100.
    uiView* bar = bar_for(view, false);
    _UIVWMP(context, bar);
    run_waiting();
    EXPECT_TRUE(log.of(uiOpViewMapped, bar).empty());
    uiSbAttrs a = values_of(bar);
    EXPECT_EQ(a.minimum, 0);
    EXPECT_EQ(a.maximum, 1000);
    EXPECT_EQ(a.thumbsize, 100);
    EXPECT_EQ(a.pageincrement, 100);
    EXPECT_EQ(a.thumbvalue, 0);
    uiDnAttrs got{};
    got.mask = 0x1F;
    ASSERT_EQ(_UIDNG(context, view, &got), uiOk);
    EXPECT_EQ(got.vertical_bar, bar);
    EXPECT_EQ(got.horizontal_bar, nullptr);
    EXPECT_EQ(got.canvasht, 1000);
    EXPECT_EQ(got.autoscrolled, 1);

    // The bar moves the canvas; the bar follows a window that grows.
    scroll(bar, win::SB_THUMBPOSITION, 300);
    EXPECT_EQ(origin_of(view).second, -300);
    // The origin can stay, since 300 + 400 is still within the canvas of 1000. Only the thumb
    // grows.
    resize(view, 200, 400);
    a = values_of(bar);
    EXPECT_EQ(a.thumbsize, 400);
    EXPECT_EQ(a.thumbvalue, 300);
    EXPECT_EQ(origin_of(view).second, -300);
}

TEST_F(DrawnViews, MoveTheirOriginBackWhenTheWindowShowsMoreThanTheCanvas) {
    uiView* view = drawn(1, 1000, 1000);
    uiView* bar = bar_for(view, false);
    // 900 is the last useful value, as 900 + 100 reaches the end of the canvas.
    scroll(bar, win::SB_THUMBPOSITION, 900);
    EXPECT_EQ(origin_of(view).second, -900);
    resize(view, 200, 300);  // 900 + 300 would pass the canvas's end
    // The origin moves back just far enough to fill the window: 1000 - 300 = 700.
    EXPECT_EQ(origin_of(view).second, -700);
    resize(view, 200, 100);  // shrinking keeps the origin
    EXPECT_EQ(origin_of(view).second, -700);
    resize(view, 200, 1200);  // a window beyond the canvas shows it from the top
    EXPECT_EQ(origin_of(view).second, 0);
    // The range now takes the window's height of 1200, because that is larger than the canvas.
    EXPECT_EQ(values_of(bar).maximum, 1200);

    // A canvas narrower than the window never scrolls sideways.
    uiView* narrow = drawn(1, 100, 1000);
    uiViewAttrs moved{};
    moved.mask = uiVwCanvas;
    moved.canvasx = -50;
    moved.canvasy = 0;
    ASSERT_EQ(_UIVWS(context, narrow, &moved), uiOk);
    // The canvas is 100 wide in a window of 200, so the origin of -50 set above has nothing to
    // scroll to. The resize is what brings it back to 0.
    resize(narrow, 210, 100);
    EXPECT_EQ(origin_of(narrow).first, 0);
}

TEST_F(DrawnViews, WithSlowDrawFollowOnlyTheFinalThumbPosition) {
    uiView* view = drawn(1, 1000, 1000);
    uiDnAttrs slow{};
    slow.mask = uiDnSlowDraw;
    slow.slowdraw = 1;
    ASSERT_EQ(_UIDNS(context, view, &slow), uiOk);
    uiView* bar = bar_for(view, false);
    // Clears what making and tying the bar may have logged, so the count below covers one tracking
    // message only.
    log.seen.clear();
    scroll(bar, win::SB_THUMBTRACK, 200);
    EXPECT_EQ(origin_of(view).second, 0);
    EXPECT_EQ(log.of(uiOpScroll, view).size(), 1u);  // the callback still hears of it
    scroll(bar, win::SB_THUMBPOSITION, 200);
    EXPECT_EQ(origin_of(view).second, -200);
}

TEST_F(DrawnViews, ReportEveryGenericSetAndRefuseCreationOnlyBits) {
    uiView* view = drawn(0, 0, 0);
    log.seen.clear();
    uiViewAttrs moved{};
    moved.mask = uiVwPosition;
    moved.x = 7;
    moved.y = 9;
    ASSERT_EQ(_UIVWS(context, view, &moved), uiOk);
    run_waiting();
    // One set gives one event, and its mask names exactly the bits that were set.
    auto changed = log.of(uiOpDrawnChanged, view);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].event.data.changed.mask, uint32_t(uiVwPosition));
    win::RECT rect{};
    ASSERT_TRUE(win::GetWindowRect(_UI0MGVH(context, view), &rect));
    // GetWindowRect answers in screen coordinates, so the corner is converted to the window's
    // client area before it is compared with the position that was set.
    win::POINT corner{rect.left, rect.top};
    win::ScreenToClient(_UI0MGWH(context, window), &corner);
    EXPECT_EQ(corner.x, 7);
    EXPECT_EQ(corner.y, 9);

    uiDnAttrs a{};
    a.mask = uiDnAutoScrolled;
    EXPECT_EQ(_UIDNS(context, view, &a), uiCreationOnly);
    // Unset cuts a full mask down to the five bits that drawn views know.
    a.mask = 0xFFFF;
    EXPECT_EQ(_UIDNU(context, &a), 0x1F);
}

TEST_F(DrawnViews, ExposeTheirWindowAndGiveThePointerToWindowlessChildren) {
    uiView* view = drawn(0, 0, 0);
    // A display field is drawn in its parent's window; in event mode 2 its callback sees the pointer too.
    uiViewAttrs attributes = logged(uiVwPosition | uiVwOuterSize | uiVwEventMode);
    attributes.x = 50, attributes.y = 20, attributes.outerwd = 40, attributes.outerht = 30;
    attributes.eventmode = uiEventModeBoth;
    uiFiAttrs display{};
    display.mask = uiFiRendered;
    display.rendered = 1;
    uiView* child = _UIFIC(context, view, &attributes, &display);
    ASSERT_NE(child, nullptr);
    _UIVWMP(context, child);
    run_waiting();
    log.seen.clear();

    win::HWND hwnd = _UI0MGVH(context, view);
    // Invalidates the whole window, and UpdateWindow paints without waiting for the queue. One
    // expose with the full 200 by 100 is expected.
    win::InvalidateRect(hwnd, nullptr, win::TRUE);
    win::UpdateWindow(hwnd);
    run_waiting();
    auto exposes = log.of(uiOpExpose, view);
    ASSERT_EQ(exposes.size(), 1u);
    EXPECT_EQ(exposes[0].event.data.expose.width, 200);
    EXPECT_EQ(exposes[0].event.data.expose.height, 100);

    log.seen.clear();
    // Positions are relative to the view's window. The child starts at 50,20, so 60,25 reaches it
    // as 10,5. The second move misses it and is the only one the view may report.
    win::testing::MouseMove(hwnd, 60, 25);  // inside the child
    win::testing::MouseMove(hwnd, 10, 10);  // beside it
    run_waiting();
    auto at_child = log.of(uiOpPointerMotion, child);
    ASSERT_EQ(at_child.size(), 1u);
    EXPECT_EQ(at_child[0].event.data.motion.x, 10);
    EXPECT_EQ(at_child[0].event.data.motion.y, 5);
    auto at_view = log.of(uiOpPointerMotion, view);
    ASSERT_EQ(at_view.size(), 1u);
    EXPECT_EQ(at_view[0].event.data.motion.x, 10);
    EXPECT_FALSE(log.of(uiOpPointerEnter, child).empty());

    // A press on the child gives it the focus.
    log.seen.clear();
    win::testing::Click(hwnd, 60, 25);
    run_waiting();
    EXPECT_EQ(log.of(uiOpFocusIn, child).size(), 1u);

    // A disabled child keeps the pointer from the view, and nothing acts on it.
    uiViewAttrs disabled{};
    disabled.mask = uiVwEnabled;
    disabled.enabled = 0;
    ASSERT_EQ(_UIVWS(context, child, &disabled), uiOk);
    // Takes the focus off the child first, so that a focus gained by the click below would show as
    // a new event. The log is cleared afterwards to leave out the view's own focus event.
    ASSERT_EQ(_UIFST(context, view), uiOk);
    run_waiting();
    log.seen.clear();
    win::testing::MouseMove(hwnd, 62, 26);
    win::testing::Click(hwnd, 62, 26);
    run_waiting();
    // Both targets are checked, because the events must not fall through to the view behind the
    // disabled child.
    for (uiView* target : {view, child})
        for (uint16_t op : {uiOpPointerMotion, uiOpButtonPress, uiOpButtonRelease, uiOpFocusIn})
            EXPECT_TRUE(log.of(op, target).empty()) << op << (target == view ? " view" : " child");
}

// In right-to-left order a canvas starts at its right edge: the origin made is outer width - canvas width - 1,
// whether the view scrolls or not, unless the creation named an origin.
TEST_F(DrawnViews, StartARightToLeftCanvasAtItsRightEdge) {
    uiAppAttrs layout{};
    layout.mask = uiAppLayoutOrder;
    layout.layout_order = uiOrderRightToLeft;
    ASSERT_EQ(_UIAPS(context, &layout), uiOk);
    const struct {
        uint16_t autoscrolled;
        bool origin_given;
        int16_t x;
    } cases[] = {{0, false, -101}, {1, false, -101}, {0, true, -7}};
    for (const auto& c : cases) {
        // canvasx is filled in for every case but counts only when uiVwCanvas is in the mask, so
        // the first two cases must ignore the -7.
        uiViewAttrs attributes =
            logged(uiVwOuterSize | uiVwExtension | (c.origin_given ? uiVwCanvas | uiVwCanvasMovable : 0u));
        attributes.outerwd = 200, attributes.outerht = 100;
        attributes.extension_mask = uiVwExtDirection;
        attributes.direction = uiOrderRightToLeft;
        attributes.canvasmovable = 1;
        attributes.canvasx = -7;
        uiDnAttrs values{};
        values.mask = uiDnAutoScrolled | uiDnCanvasSize;
        values.autoscrolled = c.autoscrolled;
        values.canvaswd = 300, values.canvasht = 100;
        uiView* view = _UIDNC(context, content, &attributes, &values);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(origin_of(view).first, c.x) << c.autoscrolled << (c.origin_given ? " given" : "");
        if (!c.origin_given) continue;
        // Turned to the other order and back, a movable canvas keeps its place from the other edge.
        for (auto [order, x] : {std::pair{uiOrderLeftToRight, -93}, std::pair{uiOrderRightToLeft, -7}}) {
            uiViewAttrs turned{};
            turned.mask = uiVwExtension;
            turned.extension_mask = uiVwExtDirection;
            turned.direction = order;
            ASSERT_EQ(_UIVWS(context, view, &turned), uiOk);
            EXPECT_EQ(origin_of(view).first, x) << order;
        }
    }
}

// The bar outlives its scrollee and must then report none instead of a pointer to a destroyed
// view. The first check proves that the tie existed, so the null at the end means it was undone.
TEST_F(DrawnViews, LetGoOfTheirBarsWhenTheyGo) {
    uiView* view = drawn(1, 500, 500);
    uiView* bar = bar_for(view, true);
    EXPECT_EQ(values_of(bar).scrollee, view);
    ASSERT_EQ(_UIVWD(context, view), uiOk);
    run_waiting();
    EXPECT_EQ(values_of(bar).scrollee, nullptr);
}

}  // namespace
