/*
 * Feeds native window messages to views and checks what becomes of them: the events their
 * callbacks log, the result returned, and whether the message is reported as handled. Most of the
 * tests call the toolkit's message handler directly; the erase test sends its message to the
 * window itself. Events may be queued, so a test usually clears the log, sends a message, serves
 * what is waiting and then reads the log. The focus tests also depend on the focus owner that
 * earlier messages left behind.
 */
#include "../../tests/pixels.h"
#include "controls_fixture.h"

namespace {

struct NativeViews : DocumentWindow {
    void SetUp() override { open(true); }

    /// A scroll bar that hands pointer and key events to its callback as well.
    uiView* both_ways_bar() {
        uiViewAttrs attributes = logged(uiVwEventMode | uiVwPosition | uiVwOuterSize);
        // Has to be asked for: a bar without this mode gets no pointer motion at its callback, as
        // a later test shows.
        attributes.eventmode = uiEventModeBoth;
        attributes.x = 5, attributes.y = 5, attributes.outerwd = 16, attributes.outerht = 100;
        uiSbAttrs values{};
        uiView* view = _UISBC(context, content, &attributes, &values);
        _UIVWMP(context, view);
        // Creating and showing the bar may log events of its own. They are served and dropped
        // here, so a test starts with an empty log.
        run_waiting();
        log.seen.clear();
        return view;
    }

    // Calls the handler with the view's own native window, without going through the message
    // queue. Callers that don't care about the handled flag pass null for it.
    intptr_t handle(uiView* view, win::UINT message, win::WPARAM wparam, win::LPARAM lparam, uint16_t* not_handled) {
        return _UIVWZDEFWNDPROC(view, _UI0MGVH(context, view), message, wparam, lparam, not_handled);
    }
};

// Each row is one message and the single event it should make, or none. A double click counts as a
// press with clicks 2 for the left button, but makes no event for the right one.
TEST_F(NativeViews, MouseMessagesBecomePointerEvents) {
    uiView* view = both_ways_bar();
    struct Case {
        win::UINT message;
        win::WPARAM key_state;
        uint16_t op;  // 0: no event
        uint16_t button, clicks;
    } cases[] = {
        {win::WM_LBUTTONUP, 0, 0, 0, 0},  // nothing holds the capture
        {win::WM_LBUTTONDOWN, win::MK_LBUTTON | win::MK_SHIFT, uiOpButtonPress, uiButtonLeft, 1},
        {win::WM_LBUTTONDBLCLK, win::MK_LBUTTON, uiOpButtonPress, uiButtonLeft, 2},
        {win::WM_MBUTTONDOWN, win::MK_MBUTTON, uiOpButtonPress, uiButtonMiddle, 1},
        {win::WM_RBUTTONDOWN, win::MK_RBUTTON, uiOpRightButtonPress, uiButtonRight, 1},
        {win::WM_RBUTTONDBLCLK, win::MK_RBUTTON, 0, 0, 0},
        {win::WM_RBUTTONUP, 0, 0, 0, 0},
        {win::WM_MOUSEMOVE, win::MK_CONTROL, uiOpPointerMotion, 0, 0},
    };
    for (const Case& c : cases) {
        log.seen.clear();
        uint16_t not_handled = 0;
        // The position is packed as x 3 in the low word and y 7 in the high word; the event must
        // give them back in that order.
        handle(view, c.message, c.key_state, win::MAKELPARAM(3, 7), &not_handled);
        run_waiting();
        // Mouse messages are reported as not handled even when they made an event.
        EXPECT_EQ(not_handled, 1) << c.message;
        std::vector<Seen> events;
        // Enter and leave events can come along with a message and are not what the table counts,
        // so they are left out.
        for (const Seen& s : log.seen)
            if (s.event.op != uiOpPointerEnter && s.event.op != uiOpPointerLeave) events.push_back(s);
        if (!c.op) {
            EXPECT_TRUE(events.empty()) << c.message;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.message;
        const uiEvent& e = events[0].event;
        EXPECT_EQ(e.op, c.op);
        EXPECT_EQ(e.data.press.x, 3);
        EXPECT_EQ(e.data.press.y, 7);
        if (c.op == uiOpPointerMotion) {
            // A motion has no button or clicks to compare; the key state MK_CONTROL must arrive as
            // the toolkit's own modifier bit.
            EXPECT_EQ(e.data.motion.modifiers, uint32_t(uiModControl));
            continue;
        }
        EXPECT_EQ(e.data.press.button, c.button);
        EXPECT_EQ(e.data.press.clicks, c.clicks);
        EXPECT_EQ(e.data.press.others_held, 0);  // the pressed button is not among the others
    }
    // A view in event mode 2 takes the capture on a press, but not on a right press, and lets it go when no
    // button is held any more.
    win::ReleaseCapture();
    log.seen.clear();
    // No flag is passed from here on: only the capture and the log matter. The key state of each
    // message tells which buttons are still held, so the zero in the release below means none.
    handle(view, win::WM_RBUTTONDOWN, win::MK_RBUTTON, 0, nullptr);
    EXPECT_EQ(win::GetCapture(), 0);
    handle(view, win::WM_LBUTTONDOWN, win::MK_LBUTTON | win::MK_SHIFT, 0, nullptr);
    EXPECT_EQ(win::GetCapture(), _UI0MGVH(context, view));
    handle(view, win::WM_LBUTTONUP, 0, 0, nullptr);
    EXPECT_EQ(win::GetCapture(), 0);
    run_waiting();
    // One press, although two buttons went down: the right press is logged under an op of its own.
    ASSERT_EQ(log.of(uiOpButtonPress).size(), 1u);
    EXPECT_EQ(log.of(uiOpButtonPress)[0].event.data.press.modifiers, uint32_t(uiModShift));
    EXPECT_EQ(log.of(uiOpButtonRelease).size(), 1u);
}

TEST_F(NativeViews, PointerEventsReachTheCallbackOnlyInEventModeTwo) {
    // The same kind of bar as in the other tests, but with no event mode asked for.
    uiViewAttrs attributes = logged();
    uiSbAttrs values{};
    uiView* view = _UISBC(context, content, &attributes, &values);
    run_waiting();
    log.seen.clear();
    handle(view, win::WM_MOUSEMOVE, 0, 0, nullptr);
    run_waiting();
    EXPECT_TRUE(log.of(uiOpPointerMotion).empty());
}

// The tree has two branches under the content view, parent with child and cousin_parent with
// cousin, so focus can move down a branch or across from one to the other.
TEST_F(NativeViews, FocusMovesAlongTheViewTree) {
    uiViewAttrs attributes = logged();
    uiView* parent = _UIVWC(context, nullptr, content, &attributes, nullptr);
    uiView* child = _UIVWC(context, nullptr, parent, &attributes, nullptr);
    uiView* cousin_parent = _UIVWC(context, nullptr, content, &attributes, nullptr);
    uiView* cousin = _UIVWC(context, nullptr, cousin_parent, &attributes, nullptr);
    run_waiting();
    // Gives the focus to a view and returns what was logged, in order. Nothing is filtered out, so
    // a stray event of another kind fails the comparison too.
    auto focus = [&](uiView* view) {
        log.seen.clear();
        handle(view, win::WM_SETFOCUS, 0, 0, nullptr);
        run_waiting();
        std::vector<std::pair<uint16_t, uiView*>> moves;
        for (const Seen& s : log.seen) moves.emplace_back(s.event.op, s.view);
        return moves;
    };
    using Moves = std::vector<std::pair<uint16_t, uiView*>>;
    // Nobody had the focus before, so there is no focus-out event.
    EXPECT_EQ(focus(parent), (Moves{{uiOpFocusIn, parent}}));
    // To its own child: out of the old view, into the child only.
    EXPECT_EQ(focus(child), (Moves{{uiOpFocusOut, parent}, {uiOpFocusIn, child}}));
    // Across the tree: out up to the common ancestor, in down from it.
    EXPECT_EQ(
        focus(cousin),
        (Moves{{uiOpFocusOut, child}, {uiOpFocusOut, parent}, {uiOpFocusIn, cousin_parent}, {uiOpFocusIn, cousin}}));
    // Focus given again to the view that has it is not a move and logs nothing.
    EXPECT_TRUE(focus(cousin).empty());
    // A view that goes is no longer the focus owner: focusing again starts afresh.
    ASSERT_EQ(_UIVWD(context, cousin_parent), uiOk);
    // Lets the destruction finish first. The cousin was the focus owner and goes with its parent;
    // the next move must not send a focus-out to either.
    run_waiting();
    EXPECT_EQ(focus(parent), (Moves{{uiOpFocusIn, parent}}));
}

TEST_F(NativeViews, EnterIsConsumedOutsideTextEditsAndOtherKeysArePosted) {
    uiView* view = both_ways_bar();
    uint16_t not_handled = 0;
    handle(view, win::WM_CHAR, '\r', 0, &not_handled);
    EXPECT_EQ(not_handled, 0);
    run_waiting();
    EXPECT_TRUE(log.of(uiOpKey).empty());
    // A function key has no character, so its key-down message makes the event.
    handle(view, win::WM_KEYDOWN, win::VK_F5, 0, &not_handled);
    EXPECT_EQ(not_handled, 0);
    // For a letter the key-down is left unhandled and the event comes from WM_CHAR. Making it here
    // as well would report the key twice.
    handle(view, win::WM_KEYDOWN, 'A', 0, &not_handled);  // its character follows
    EXPECT_EQ(not_handled, 1);
    handle(view, win::WM_CHAR, 'a', 0, &not_handled);
    EXPECT_EQ(not_handled, 0);
    run_waiting();
    auto keys = log.of(uiOpKey);
    // Two events from four messages: Enter and the key-down of A made none.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].event.data.key.code, uint32_t(win::VK_F5));
    // Characters are offset by uiKeyCharacter, which keeps them apart from virtual key codes: a
    // bare 'a' is 0x61, the same number as the key 1 of the numeric keypad.
    EXPECT_EQ(keys[1].event.data.key.code, uint32_t(uiKeyCharacter + 'a'));
}

TEST_F(NativeViews, TheApplicationsCursorShowsOverItsViews) {
    uiView* view = both_ways_bar();
    win::HWND hwnd = _UI0MGVH(context, view);
    uiWsAttrs cursor{};
    cursor.mask = uiWsCursor;
    cursor.cursor = uiString{const_cast<char*>("crosshair"), -1, 0};
    ASSERT_EQ(_UIWSS(context, &cursor), uiOk);
    // Sets a different cursor first, so the last check can't pass on a cross that was already
    // there.
    win::SetCursor(win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_ARROW)));
    // Starts at 1, so the 0 expected below must have been written by the handler.
    uint16_t not_handled = 1;
    // The low word of the last argument says where the pointer is, here in the client area. The
    // result 1 tells the system that the cursor has been set.
    EXPECT_EQ(handle(view, win::WM_SETCURSOR, hwnd, win::MAKELPARAM(win::HTCLIENT, 0), &not_handled), 1);
    EXPECT_EQ(not_handled, 0);
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_CROSS)));
}

TEST_F(NativeViews, EachF1InAControlAsksItsViewForHelp) {
    uiView* view = both_ways_bar();
    for (int press = 0; press < 2; ++press) handle(view, win::WM_KEYDOWN, win::VK_F1, 0, nullptr);
    // Read without serving events first: the request reaches the callback while the key message is
    // being handled.
    auto asked = log.of(uiOpHelpRequest);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].view, view);
}

TEST_F(NativeViews, AClickElsewhereAsksTheFocusOwnerAndIsEatenWhenItRefuses) {
    struct Owner {
        // Static, so that it can be given as a plain function pointer. The user data is the
        // address of a variable in the test, which lets the test change the answer after the view
        // is made.
        static void callback(yvContext*, uiEvent* event, uintptr_t user_data) {
            if (event->op != uiOpMayLoseFocus) return;
            auto* query = static_cast<uiFocusQuery*>(event->data.request.record);
            auto* refuse_for = reinterpret_cast<uiView**>(user_data);
            // Refuses only when the focus would go to the named view. While that pointer is null,
            // the proposed view doesn't match and the move is allowed.
            query->refused = query->proposed == *refuse_for ? 1 : 0;
        }
    };
    uiView* refuse_for = nullptr;
    uiViewAttrs attributes{};
    attributes.mask = uiVwCallback;
    attributes.callback = Owner::callback;
    attributes.userdata = reinterpret_cast<uintptr_t>(&refuse_for);
    uiView* owner = _UIVWC(context, nullptr, content, &attributes, nullptr);
    uiView* view = both_ways_bar();
    // Makes this view the focus owner; otherwise it would not be the one asked about the click.
    handle(owner, win::WM_SETFOCUS, 0, 0, nullptr);
    uint16_t not_handled = 1;
    EXPECT_EQ(handle(view, win::WM_MOUSEACTIVATE, 0, 0, &not_handled), intptr_t(win::MA_ACTIVATE));
    EXPECT_EQ(not_handled, 0);
    refuse_for = view;  // the window is the active one: the click is eaten
    // This result means that the window is not activated and the mouse message is thrown away.
    EXPECT_EQ(handle(view, win::WM_MOUSEACTIVATE, 0, 0, &not_handled), intptr_t(win::MA_NOACTIVATEANDEAT));
}

// A view window and a drawn view's window alike.
TEST_F(NativeViews, AViewWindowPaintsItsBackgroundWhenAskedToEraseIt) {
    for (bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn view" : "view");
        uiViewAttrs attributes = logged(uiVwPosition | uiVwOuterSize);
        attributes.x = 10, attributes.y = 10, attributes.outerwd = 40, attributes.outerht = 30;
        uiDnAttrs plain{};
        // Both kinds get the same place and size, so the same pixel can be tested in each.
        uiView* view = drawn ? _UIDNC(context, content, &attributes, &plain)
                             : _UIVWC(context, nullptr, content, &attributes, nullptr);
        ASSERT_NE(view, nullptr);
        _UIVWMP(context, view);
        run_waiting();
        win::HWND hwnd = _UI0MGVH(context, view);
        ASSERT_NE(hwnd, 0);
        constexpr win::COLORREF marker = win::RGB(1, 2, 3);
        fill_client(hwnd, marker);
        // Shows that the marker really reached the window; without this the later comparisons
        // would prove nothing.
        ASSERT_EQ(seen_pixel(hwnd, 5, 5), marker);
        win::HDC dc = win::GetDC(hwnd);
        // Nothing awaits repainting: nothing is painted.
        win::ValidateRect(hwnd, nullptr);
        // Zero is the answer for "background not erased", and the marker must still be there.
        EXPECT_EQ(win::SendMessage(hwnd, win::WM_ERASEBKGND, dc, 0), 0);
        EXPECT_EQ(seen_pixel(hwnd, 5, 5), marker);
        // With a part to repaint, the view's background covers it, although the view does not clear damage.
        win::InvalidateRect(hwnd, nullptr, win::FALSE);
        // The area was invalidated without asking for an erase, so it is this message that paints
        // the background. The answer 1 says it was done.
        EXPECT_EQ(win::SendMessage(hwnd, win::WM_ERASEBKGND, dc, 0), 1);
        EXPECT_NE(seen_pixel(hwnd, 5, 5), marker);
        win::ReleaseDC(hwnd, dc);
        // The view goes before the next pass, which puts its own at the same place.
        ASSERT_EQ(_UIVWD(context, view), uiOk);
        run_waiting();
    }
}

}  // namespace
