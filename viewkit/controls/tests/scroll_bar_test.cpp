/*
 * Checks native scroll bars in a window of their own, without a mouse: their defaults, the values
 * they accept, their colours, and the events they send. User actions are imitated by the messages
 * a parent window gets from a native bar, or by simulated keys and clicks. A bar reports a scroll
 * to its own callback and to its scrollee, so many tests compare both logs. Throughout, a value
 * may run from the minimum to the maximum less the thumb size. Events made while a bar is set up
 * are served and cleared before an action is tested.
 */
#include <platform/window/gdi.h>
#include <platform/window/testing.h>

#include "controls_fixture.h"

namespace {

struct ScrollBars : DocumentWindow {
    // The view that the bars are tied to. It logs its events, so a test can see what the other end
    // of a bar is told.
    uiView* scrollee = nullptr;

    void SetUp() override {
        open(true);
        uiViewAttrs attributes = logged();
        scrollee = _UIVWC(context, nullptr, content, &attributes, nullptr);
        ASSERT_NE(scrollee, nullptr);
    }

    // Makes a bar and shows it; null comes back if the creation was refused. Without a height the
    // size bit stays out of the mask, so the 16 by 0 filled in below is ignored and the bar takes
    // its natural size.
    uiView* bar(uiSbAttrs values, int16_t height = 0) {
        uiViewAttrs attributes = logged(uiVwPosition | (height ? uint32_t(uiVwOuterSize) : 0u));
        attributes.x = 10;
        attributes.y = 10;
        attributes.outerwd = 16;
        attributes.outerht = height;
        uiView* view = _UISBC(context, content, &attributes, &values);
        if (view) _UIVWMP(context, view);
        return view;
    }

    uiSbAttrs values_of(uiView* view) {
        uiSbAttrs a{};
        a.mask = 0xFF;
        // Not an ASSERT, because that needs a function returning void. After a failure the caller
        // sees the zeroed fields.
        EXPECT_EQ(_UISBG(context, view, &a), uiOk);
        return a;
    }

    /// What the parent window receives when the user works the native bar.
    void act(uiView* view, win::UINT code, int16_t native_position = 0) {
        // The code fills wparam, while lparam holds the position in its low word and the bar's
        // window in its high word. The message is sent, not posted, so the parent has dealt with
        // it when act() returns.
        win::SendMessage(parent_window(), win::WM_VSCROLL, code,
                         win::MAKELPARAM(static_cast<win::WORD>(native_position), _UI0MGVH(context, view)));
    }
};

TEST_F(ScrollBars, StartWithTheirDefaultsAndTheirNaturalSize) {
    uiView* view = bar({});
    ASSERT_NE(view, nullptr);
    uiSbAttrs a = values_of(view);
    EXPECT_EQ(a.thumbvalue, 0);
    EXPECT_EQ(a.thumbsize, 0);
    EXPECT_EQ(a.minimum, 0);
    EXPECT_EQ(a.maximum, 100);
    EXPECT_EQ(a.lineincrement, 1);
    EXPECT_EQ(a.pageincrement, 0);
    EXPECT_EQ(a.horizontal, 0);
    EXPECT_EQ(a.scrollee, nullptr);
    uiViewAttrs generic{};
    generic.mask = uiVwOuterSize | uiVwNavigable;
    ASSERT_EQ(_UIVWG(context, view, &generic), uiOk);
    EXPECT_EQ(generic.outerwd, win::GetSystemMetrics(win::SM_CXVSCROLL));
    // The natural length has room for two arrows and three thumbs: if each were 16 pixels high,
    // that would be 80.
    EXPECT_EQ(generic.outerht,
              3 * win::GetSystemMetrics(win::SM_CYVTHUMB) + 2 * win::GetSystemMetrics(win::SM_CYVSCROLL));
    // The keyboard doesn't reach a bar by default; the key test has to turn this on.
    EXPECT_EQ(generic.navigable, 0);
    win::RECT rect{};
    ASSERT_TRUE(win::GetWindowRect(_UI0MGVH(context, view), &rect));
    EXPECT_EQ(rect.right - rect.left, generic.outerwd);
    EXPECT_TRUE(win::IsWindowVisible(_UI0MGVH(context, view)));

    // A bar takes no children.
    uiSbAttrs none{};
    // Refused both for another bar and for a plain view.
    EXPECT_EQ(_UISBC(context, view, nullptr, &none), nullptr);
    EXPECT_EQ(_UIVWC(context, nullptr, view, nullptr, nullptr), nullptr);

    // A given size is kept.
    uiView* sized = bar({}, 120);
    generic.mask = uiVwOuterSize;
    ASSERT_EQ(_UIVWG(context, sized, &generic), uiOk);
    EXPECT_EQ(generic.outerht, 120);
}

// The rule under test is minimum <= value and value + thumb <= maximum, applied to the values as
// they would be after the change. A refused change must leave the bar as it was.
TEST_F(ScrollBars, RefuseValuesThatBreakTheRangeAndCreationOnlyBits) {
    uiSbAttrs start{};
    start.mask = uiSbThumbValue | uiSbThumbSize;
    start.thumbvalue = 40;
    start.thumbsize = 10;
    uiView* view = bar(start);
    ASSERT_NE(view, nullptr);
    // A field whose bit is not in the mask holds a meaningless zero that the toolkit must ignore.
    struct Case {
        uint32_t mask;
        int16_t value, thumb, minimum, maximum;
        uiStatus expected;
    } cases[] = {
        {uiSbThumbValue, 95, 0, 0, 0, uiConflicting},                                            // 95 + 10 > 100
        {uiSbThumbValue, -1, 0, 0, 0, uiConflicting}, {uiSbRange, 0, 0, 50, 60, uiConflicting},  // 40 < 50
        {uiSbThumbSize, 0, 61, 0, 0, uiConflicting},  {uiSbHorizontal, 0, 0, 0, 0, uiCreationOnly},
        {uiSbReverseDir, 0, 0, 0, 0, uiCreationOnly}, {uiSbThumbValue | uiSbRange, 5, 0, 0, 20, uiOk},
    };
    // The order matters: the refused rows count on the value 40 and the thumb 10 set above. A
    // thumb of 61 fails since 40 + 61 is 101. The last row succeeds and changes the bar; its value
    // and range must be judged together, because 40 would not fit into 0 to 20, while 5 + 10 does.
    for (const Case& c : cases) {
        uiSbAttrs a{};
        a.mask = c.mask;
        a.thumbvalue = c.value, a.thumbsize = c.thumb, a.minimum = c.minimum, a.maximum = c.maximum;
        EXPECT_EQ(_UISBS(context, view, &a), c.expected) << c.mask << " " << c.value;
        if (c.expected != uiOk) {
            uiSbAttrs now = values_of(view);
            EXPECT_EQ(now.thumbvalue, 40);
            EXPECT_EQ(now.maximum, 100);
        }
    }
    EXPECT_EQ(values_of(view).maximum, 20);
    // The native thumb follows the accepted value.
    EXPECT_EQ(win::GetScrollPos(_UI0MGVH(context, view), win::SB_CTL), 5);
}

TEST_F(ScrollBars, AreDisabledWhileTheThumbFillsTheRange) {
    uiSbAttrs start{};
    start.mask = uiSbThumbSize | uiSbRange;
    // The thumb is as long as the range from 0 to 50, so the only possible value is 0 and there is
    // nothing to scroll.
    start.thumbsize = 50;
    start.minimum = 0;
    start.maximum = 50;
    uiView* view = bar(start);
    win::HWND hwnd = _UI0MGVH(context, view);
    EXPECT_FALSE(win::IsWindowEnabled(hwnd));
    uiSbAttrs wider{};
    wider.mask = uiSbRange;
    wider.minimum = 0;
    wider.maximum = 200;
    ASSERT_EQ(_UISBS(context, view, &wider), uiOk);
    // Enabled again by the wider range alone, with no call that asks for it.
    EXPECT_TRUE(win::IsWindowEnabled(hwnd));
    // Start at -1, so a call that writes nothing can't pass for the expected 0.
    int low = -1, high = -1;
    win::GetScrollRange(hwnd, win::SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    // The native range ends at the largest value and not at the maximum: 200 less the thumb 50.
    EXPECT_EQ(high, 150);
}

TEST_F(ScrollBars, TurnUserActionsIntoScrollEventsForTheBarAndItsScrollee) {
    // The native position counts only for the two thumb codes and is 0 in the other rows. The
    // expected value and reason are in the toolkit's terms, after any reversal.
    struct Case {
        bool reversed;
        int16_t value;
        win::UINT code;
        int16_t native;
        int16_t expected_value;
        uint16_t reason;
    } cases[] = {
        // range 0..100, thumb 10, line 5, page 0
        {false, 50, win::SB_LINEDOWN, 0, 55, uiScrollLineForward},
        {false, 50, win::SB_LINEUP, 0, 45, uiScrollLineBack},
        {false, 90, win::SB_LINEDOWN, 0, 90, uiScrollLineForward},  // already at maximum less the thumb
        {false, 2, win::SB_LINEUP, 0, 0, uiScrollLineBack},         // clamped to the minimum
        {false, 50, win::SB_PAGEDOWN, 0, 50, uiScrollPageForward},  // page step 0 moves nothing
        {false, 50, win::SB_PAGEUP, 0, 50, uiScrollPageBack},
        {false, 50, win::SB_TOP, 0, 0, uiScrollToMinimum},
        {false, 50, win::SB_BOTTOM, 0, 90, uiScrollToMaximum},
        {false, 50, win::SB_THUMBTRACK, 70, 70, uiScrollDragging},
        {false, 50, win::SB_THUMBPOSITION, 70, 70, uiScrollFinal},
        {true, 50, win::SB_LINEUP, 0, 55, uiScrollLineForward},
        {true, 50, win::SB_LINEDOWN, 0, 45, uiScrollLineBack},
        {true, 50, win::SB_TOP, 0, 90, uiScrollToMaximum},
        {true, 50, win::SB_BOTTOM, 0, 0, uiScrollToMinimum},
        {true, 50, win::SB_THUMBPOSITION, 70, 20, uiScrollFinal},  // 0 + 100 - 10 - 70
    };
    // Each row has a bar of its own, destroyed at the end of the pass, so no value is carried over
    // to the next.
    for (const Case& c : cases) {
        uiSbAttrs start{};
        start.mask = uiSbThumbValue | uiSbThumbSize | uiSbLineIncrement | uiSbScrollee | uiSbReverseDir;
        start.thumbvalue = c.value;
        start.thumbsize = 10;
        start.lineincrement = 5;
        start.scrollee = scrollee;
        // Given at creation, because a later change of this bit is refused.
        start.reversedir = c.reversed;
        uiView* view = bar(start);
        ASSERT_NE(view, nullptr);
        // The scrollee is told about its new bar here; that event must be out of the way before
        // the log is cleared.
        run_waiting();
        log.seen.clear();
        act(view, c.code, c.native);
        // Read without serving events: the scroll events are delivered while the message is being
        // handled.
        auto at_bar = log.of(uiOpScroll, view);
        auto at_scrollee = log.of(uiOpScroll, scrollee);
        // One event even where the value can't move, as with a line down at 90.
        ASSERT_EQ(at_bar.size(), 1u) << c.code;
        ASSERT_EQ(at_scrollee.size(), 1u);
        EXPECT_EQ(at_bar[0].event.data.scroll.value, c.expected_value) << c.reversed << " " << c.code;
        EXPECT_EQ(at_bar[0].event.data.scroll.reason, c.reason) << c.reversed << " " << c.code;
        EXPECT_EQ(at_bar[0].event.data.scroll.thumbsize, 10);
        EXPECT_EQ(at_bar[0].event.data.scroll.maximum, 100);
        EXPECT_EQ(at_scrollee[0].event.data.scroll.value, c.expected_value);
        EXPECT_EQ(values_of(view).thumbvalue, c.expected_value);
        // Only the final position moves the native thumb; a drag leaves it where the user holds it.
        int shown = win::GetScrollPos(_UI0MGVH(context, view), win::SB_CTL);
        // A reversed bar shows its value mirrored within 0 to 90: value 55 puts the native thumb
        // at 35, and value 20 puts it at 70.
        int expected_native = c.reversed ? 90 - c.expected_value : c.expected_value;
        if (c.reason != uiScrollDragging) {
            EXPECT_EQ(shown, expected_native);
        }
        // Takes this bar away from the shared scrollee before the next one is tied to it.
        ASSERT_EQ(_UIVWD(context, view), uiOk);
        run_waiting();
    }
    // The end of a scroll makes no event.
    uiView* view = bar({});
    log.seen.clear();
    // The value has been reported by then, so this code, which closes a user's action, adds
    // nothing.
    act(view, win::SB_ENDSCROLL);
    EXPECT_TRUE(log.of(uiOpScroll).empty());
}

// A focused bar takes the navigation keys and moves with them; every other key, and a navigation key with
// Alt, goes on to the bar's callback.
TEST_F(ScrollBars, TakeTheNavigationKeysAndPassTheOthersOn) {
    uiSbAttrs values{};
    values.mask = uiSbRange | uiSbThumbSize;
    values.minimum = 0, values.maximum = 100, values.thumbsize = 10;
    uiView* view = bar(values, 120);
    ASSERT_NE(view, nullptr);
    uiViewAttrs navigable{};
    navigable.mask = uiVwNavigable;
    // Bars start out as not navigable, so this is turned on before the bar is given the focus.
    navigable.navigable = 1;
    ASSERT_EQ(_UIVWS(context, view, &navigable), uiOk);
    ASSERT_EQ(_UIFST(context, view), uiOk);
    run_waiting();
    // The rows build on each other: Down goes from 0 to 1, End to 90 (100 less the thumb 10), and
    // Home back to 0. The last three must leave that 0 alone, so a new row has to count from the
    // value before it.
    const struct {
        const char* name;
        win::UINT key;
        bool alt;
        bool passed_on;
        int16_t value;
    } cases[] = {
        {"Down", win::VK_DOWN, false, false, 1}, {"End", win::VK_END, false, false, 90},
        {"Home", win::VK_HOME, false, false, 0}, {"Alt+Down", win::VK_DOWN, true, true, 0},
        {"F5", win::VK_F5, false, true, 0},      {"Enter", win::VK_RETURN, false, true, 0},
    };
    for (const auto& c : cases) {
        log.seen.clear();
        // The last argument is Alt. It is set for one key only and cleared right after, or it
        // would hold for the rows that follow.
        win::testing::SetModifiers(false, false, c.alt);
        win::testing::Key(c.key);
        win::testing::SetModifiers(false, false, false);
        run_waiting();
        // A key that moved the bar must not show up as a key event as well.
        EXPECT_EQ(!log.of(uiOpKey, view).empty(), c.passed_on) << c.name;
        EXPECT_EQ(values_of(view).thumbvalue, c.value) << c.name;
    }
}

TEST_F(ScrollBars, TellTheirScrolleeWhenTheyTakeItAndLetItGo) {
    uiSbAttrs start{};
    start.mask = uiSbScrollee;
    start.scrollee = scrollee;
    uiView* view = bar(start);
    run_waiting();
    // This event is queued and not delivered during the creation, hence the run above.
    auto tied = log.of(uiOpScrolleeChanged, scrollee);
    ASSERT_EQ(tied.size(), 1u);
    EXPECT_EQ(tied[0].event.data.scrollee.bar, view);
    EXPECT_EQ(tied[0].event.data.scrollee.horizontal, 0);

    // The same scrollee again posts nothing; another one hears of it, and the old one is let go.
    log.seen.clear();
    // Sets the scrollee it already has, which is no change.
    ASSERT_EQ(_UISBS(context, view, &start), uiOk);
    run_waiting();
    EXPECT_TRUE(log.of(uiOpScrolleeChanged).empty());
    uiViewAttrs attributes = logged();
    uiView* other = _UIVWC(context, nullptr, content, &attributes, nullptr);
    start.scrollee = other;
    // The record still names nothing but the scrollee, so the bar's values stay as they are.
    ASSERT_EQ(_UISBS(context, view, &start), uiOk);
    run_waiting();
    ASSERT_EQ(log.of(uiOpScrolleeChanged, scrollee).size(), 1u);
    // A null bar in the event means that the view has been let go; a new tie carries the bar's
    // address.
    EXPECT_EQ(log.of(uiOpScrolleeChanged, scrollee)[0].event.data.scrollee.bar, nullptr);
    ASSERT_EQ(log.of(uiOpScrolleeChanged, other).size(), 1u);

    // A bar that goes lets go of its scrollee.
    log.seen.clear();
    ASSERT_EQ(_UIVWD(context, view), uiOk);
    // The bar is gone after this. Its pointer is used below only to find its entries in the log.
    run_waiting();
    ASSERT_EQ(log.of(uiOpScrolleeChanged, other).size(), 1u);
    EXPECT_EQ(log.of(uiOpScrolleeChanged, other)[0].event.data.scrollee.bar, nullptr);
    EXPECT_EQ(log.of(uiOpViewDestroy, view).size(), 1u);
}

// Another view can set, read and announce a bar's values through three calls, with a record that
// is not the bar's own attribute record. The same range rule holds as for the attributes.
TEST_F(ScrollBars, AnswerTheScrollRequestsOfOtherViews) {
    uiSbAttrs start{};
    start.mask = uiSbScrollee | uiSbPageIncrement;
    start.scrollee = scrollee;
    start.pageincrement = 7;
    uiView* view = bar(start);
    uiScrollValues set{};
    // The page increment is not in the mask, so the 7 from the creation must still be there when
    // the values are read.
    set.mask = uiSvValue | uiSvThumbSize | uiSvRange | uiSvLineIncrement;
    set.value = 30, set.thumbsize = 20, set.minimum = 10, set.maximum = 300, set.lineincrement = 3;
    EXPECT_EQ(_UIVWSRS(context, view, &set), uiOk);
    // 290 + 20 is 310, over the maximum of 300; the largest value that fits is 280. The 30 read
    // back below shows that nothing was changed.
    set.value = 290;  // beyond the maximum less the thumb
    EXPECT_EQ(_UIVWSRS(context, view, &set), uiConflicting);

    uiScrollValues got{};
    got.mask = 0x3F;
    EXPECT_EQ(_UIVWSRG(context, view, &got), uiOk);
    EXPECT_EQ(got.value, 30);
    EXPECT_EQ(got.thumbsize, 20);
    EXPECT_EQ(got.minimum, 10);
    EXPECT_EQ(got.maximum, 300);
    EXPECT_EQ(got.lineincrement, 3);
    EXPECT_EQ(got.pageincrement, 7);
    // The answer also names the scrollee, which was never part of the values set.
    EXPECT_EQ(got.view, scrollee);

    // Notify: the current values with the final reason, to the bar and then to the scrollee.
    run_waiting();
    log.seen.clear();
    EXPECT_EQ(_UIVWSRN(context, view), uiOk);
    run_waiting();
    // Asked without naming a view, so the entries of both come in the order they were logged, and
    // that order is checked.
    auto notes = log.of(uiOpScroll);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].view, view);
    EXPECT_EQ(notes[1].view, scrollee);
    EXPECT_EQ(notes[1].event.data.scroll.value, 30);
    EXPECT_EQ(notes[1].event.data.scroll.reason, uiScrollFinal);
}

TEST_F(ScrollBars, PaintInTheirOwnColours) {
    // A window of its own colormap, with a bar of colours of its own in it.
    uiColormap* colormap = _UICPC(context, nullptr);
    ASSERT_NE(colormap, nullptr);
    // A view's colours are given as cells of a colormap and not as red, green and blue, so each
    // colour is first allocated here. If that fails, the cell stays -1 and the check reports it.
    auto cell_of = [&](uint16_t red, uint16_t green, uint16_t blue) {
        uiColorDesc colour{};
        colour.mask = uiCdRgb;
        colour.red = red, colour.green = green, colour.blue = blue;
        int32_t cell = -1;
        EXPECT_EQ(_UICOAD(context, colormap, &colour, &cell), uiOk);
        return static_cast<uint32_t>(cell);
    };
    uiWindowAttrs window_attributes{};
    window_attributes.mask = uiWnColormap;
    // The cells below are allocated in this colormap, so the window has to be made with it.
    window_attributes.colormap = colormap;
    uiWindow* coloured = _UIWNC(context, &window_attributes);
    ASSERT_NE(coloured, nullptr);
    uiViewAttrs attributes = logged(uiVwBgColor | uiVwFgColor);
    // Channels have 16 bits here and 8 in the native colour: 0xC000 is expected back as 0xC0.
    attributes.bgcolor = cell_of(0xFFFF, 0xC000, 0);
    attributes.fgcolor = cell_of(0, 0, 0x8000);
    uiSbAttrs values{};
    uiView* view = _UISBC(context, _UIWNGC(context, coloured), &attributes, &values);
    ASSERT_NE(view, nullptr);
    win::HWND hwnd = _UI0MGVH(context, view);
    win::HDC dc = win::GetDC(hwnd);
    // Sends what a parent window gets before one of its bars is painted. The answer is the
    // background brush, and the colours are left in the device context.
    auto ask = [&] {
        return win::SendMessage(_UI0MGWH(context, coloured), win::WM_CTLCOLOR, dc,
                                win::MAKELPARAM(hwnd, win::CTLCOLOR_SCROLLBAR));
    };
    win::LRESULT brush = ask();
    EXPECT_NE(brush, 0);
    EXPECT_EQ(ask(), brush);  // kept with the view, not made anew for every paint
    // The mask drops the top byte, which is not part of the red, green and blue.
    EXPECT_EQ(win::GetBkColor(dc) & 0xFFFFFF, win::RGB(0xFF, 0xC0, 0));
    EXPECT_EQ(win::GetTextColor(dc) & 0xFFFFFF, win::RGB(0, 0, 0x80));
    win::ReleaseDC(hwnd, dc);
    // Inside a drawn view the bar's parent window is the view's own; its colours are the same.
    uiViewAttrs plain{};
    uiDnAttrs drawn_attributes{};
    uiView* drawn = _UIDNC(context, _UIWNGC(context, coloured), &plain, &drawn_attributes);
    ASSERT_NE(drawn, nullptr);
    uiView* inner = _UISBC(context, drawn, &attributes, &values);
    ASSERT_NE(inner, nullptr);
    win::HWND inner_hwnd = _UI0MGVH(context, inner);
    win::HDC inner_dc = win::GetDC(inner_hwnd);
    // Sent to the drawn view's window this time, since that is now the bar's native parent and has
    // to answer in the same way.
    EXPECT_NE(win::SendMessage(_UI0MGVH(context, drawn), win::WM_CTLCOLOR, inner_dc,
                               win::MAKELPARAM(inner_hwnd, win::CTLCOLOR_SCROLLBAR)),
              0);
    EXPECT_EQ(win::GetBkColor(inner_dc) & 0xFFFFFF, win::RGB(0xFF, 0xC0, 0));
    win::ReleaseDC(inner_hwnd, inner_dc);
    // The window goes first, with the views that use the colormap's cells. Only after their events
    // have been served is the colormap destroyed, which must then succeed.
    ASSERT_EQ(_UIWND(context, coloured), uiOk);
    run_waiting();
    EXPECT_EQ(_UICPD(context, colormap), uiOk);
}

TEST_F(ScrollBars, FollowClicksOnTheirArrows) {
    uiSbAttrs start{};
    start.mask = uiSbScrollee | uiSbLineIncrement;
    start.scrollee = scrollee;
    start.lineincrement = 4;
    // The height is fixed, so the position of the lower arrow is known: 4 pixels up from the end
    // at 150.
    uiView* view = bar(start, 150);
    run_waiting();
    log.seen.clear();
    win::HWND hwnd = _UI0MGVH(context, view);
    // A click on the native bar itself, so the bar has to produce the scroll message that other
    // tests send by hand.
    win::testing::Click(hwnd, 8, 150 - 4);  // the down arrow
    run_waiting();
    auto at_bar = log.of(uiOpScroll, view);
    // The number of events for a click is left open. The first one must be the step from 0 to 4,
    // and the scrollee must have got as many as the bar.
    ASSERT_FALSE(at_bar.empty());
    EXPECT_EQ(at_bar[0].event.data.scroll.reason, uiScrollLineForward);
    EXPECT_EQ(at_bar[0].event.data.scroll.value, 4);
    EXPECT_EQ(log.of(uiOpScroll, scrollee).size(), at_bar.size());
}

}  // namespace
