// Tool tips and item help on the offscreen host, with injected pointer input and a stepped clock.
#include <string>

#include <viewkit/text.h>

#include "tips_fixture.h"

namespace {

// Drives a toolbar with injected pointer moves and a clock that advances only when told, so the
// half-second tip delay can be tested to the millisecond. Each step injects input or time, pumps
// the window messages and then runs the toolkit's waiting work, after which the tests look for a
// tip window at its expected place and read the logged highlight and unhighlight events. The tip
// and the help events are checked separately, because help is also reported where no tip shows.
// Tests that count events clear the log first when earlier steps would disturb the count.
struct ToolTips : TipsFixture {
    void SetUp() override {
        open_with_canvas(true);
        win::testing::UseManualClock(true);
    }
    void TearDown() override {
        // The real clock comes back before the base class tears down, so the manual one does not
        // outlast the test.
        win::testing::UseManualClock(false);
        Toolbars::TearDown();
    }

    void wait(win::DWORD milliseconds) {
        // The clock has to move before the pump, because the pump is what lets timers that have
        // become due fire.
        win::testing::AdvanceClock(milliseconds);
        win::testing::Pump();
        run_waiting();
    }
    void move_onto(uiView* view, int index) {
        win::POINT p = button_centre(view, index);
        win::testing::MouseMove(_UI0MGVH(context, canvas), p.x, p.y);
        win::testing::Pump();
        run_waiting();
    }
    /// A point of the canvas outside every toolbar.
    void move_away() {
        win::testing::MouseMove(_UI0MGVH(context, canvas), 200, 160);
        win::testing::Pump();
        run_waiting();
    }
};

TEST_F(ToolTips, ShowTheLabelUnderTheRestingPointerAndGoWhenItLeaves) {
    uiTbAttrs a = items({{uiCmdCut, uiTbPush}, {uiCmdCopy, uiTbPush}, {uiCmdPaste, uiTbPush}});
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    move_onto(view, 0);
    // One millisecond short of the delay: neither the tip nor the help event may be there yet.
    wait(499);
    EXPECT_EQ(tip_under(view, 0), 0);
    EXPECT_TRUE(log.of(uiOpWindowItemHighlight).empty());
    move_onto(view, 0);  // each motion starts the delay again
    // By now 999 ms have passed since the first motion but only 500 since the second, so a delay
    // that had not restarted would already show the tip.
    wait(500);
    EXPECT_EQ(tip_under(view, 0), 0);
    wait(1);  // a timer fires once its time has passed
    win::HWND tip = tip_under(view, 0);
    ASSERT_NE(tip, 0);
    expect_tip_for(view, 0, "Cut", tip);
    auto help = log.of(uiOpWindowItemHighlight);
    ASSERT_EQ(help.size(), 1u);
    uiToolbarHelp h = uiToolbarHelpOf(&help[0].event);
    EXPECT_EQ(h.id, uiCmdCut);
    // The button was given no help text of its own, so the event carries its label.
    EXPECT_EQ(std::string(h.text, h.length), "Cut");

    // Resting on, the tip stays; when the pointer leaves the toolbar's window the tip goes with its help.
    wait(1500);
    EXPECT_TRUE(win::IsWindowVisible(tip));
    EXPECT_TRUE(log.of(uiOpWindowItemUnhighlight).empty());
    move_away();
    // A single millisecond is enough for the tip to go; leaving does not wait for another full
    // delay.
    wait(1);
    EXPECT_FALSE(win::IsWindowVisible(tip));
    EXPECT_EQ(log.of(uiOpWindowItemUnhighlight).size(), 1u);
    // Idle, nothing more happens.
    log.seen.clear();
    // Six times the delay with the pointer away: a timer left running would add an event to the
    // cleared log.
    wait(3000);
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(ToolTips, MoveFromButtonToButtonEndingTheFirstHelpBeforeTheSecondDelay) {
    uiTbAttrs a = items({{uiCmdCut, uiTbPush}, {uiCmdCopy, uiTbPush}, {uiCmdPaste, uiTbPush}});
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    move_onto(view, 0);
    wait(501);
    ASSERT_NE(tip_under(view, 0), 0);
    move_onto(view, 2);
    // No time has passed since the move, so the first tip must go on the motion itself. The
    // highlight count stays at 1 until the second button has had its own delay.
    EXPECT_EQ(tip_under(view, 0), 0);
    EXPECT_EQ(log.of(uiOpWindowItemUnhighlight).size(), 1u);
    EXPECT_EQ(log.of(uiOpWindowItemHighlight).size(), 1u);
    wait(501);
    win::HWND tip = tip_under(view, 2);
    ASSERT_NE(tip, 0);
    expect_tip_for(view, 2, "Paste", tip);
    auto help = log.of(uiOpWindowItemHighlight);
    // The log was not cleared, so entry 0 is still the first button's help and entry 1 belongs to
    // "Paste".
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(uiToolbarHelpOf(&help[1].event).id, uiCmdPaste);

    // Straight onto another toolbar's button: the first toolbar's help ends at once.
    uiTbAttrs b = items({{uiCmdCopy, uiTbPush}, {uiCmdCut, uiTbPush}});
    uiView* second = toolbar(&b, 10, 100);
    ASSERT_NE(second, nullptr);
    log.seen.clear();
    move_onto(second, 0);
    // Again checked without advancing the clock: entering the second toolbar must end the first
    // one's tip and help.
    EXPECT_EQ(tip_under(view, 2), 0);
    EXPECT_EQ(log.of(uiOpWindowItemUnhighlight).size(), 1u);
    wait(501);
    tip = tip_under(second, 0);
    ASSERT_NE(tip, 0);
    expect_tip_for(second, 0, "Copy", tip);
}

// Without a tip the help ends, like a tip's, when the pointer leaves the button.
TEST_F(ToolTips, ReportHelpWithoutATipWhenLabelsAreShownOrNone) {
    for (uint16_t labels : {uint16_t(uiTbNoLabels), uint16_t(uiTbLabelsShown)}) {
        uiTbAttrs a = items({{uiCmdCut, uiTbPush}, {uiCmdCopy, uiTbPush}});
        // The mask bit makes the toolbar heed showlabels.
        a.mask |= uiTbShowLabels;
        a.showlabels = labels;
        log.seen.clear();
        uiView* view = toolbar(&a);
        ASSERT_NE(view, nullptr);
        move_onto(view, 1);
        wait(501);
        // The tip is absent in both modes, yet the help event still arrives after the usual delay.
        EXPECT_EQ(tip_under(view, 1), 0) << labels;
        ASSERT_EQ(log.of(uiOpWindowItemHighlight).size(), 1u) << labels;
        EXPECT_EQ(uiToolbarHelpOf(&log.of(uiOpWindowItemHighlight)[0].event).id, uiCmdCopy);
        move_away();
        wait(501);
        EXPECT_EQ(log.of(uiOpWindowItemUnhighlight).size(), 1u) << labels;
        // Out of every window of the application, where no other view hears the pointer, the help ends too.
        move_onto(view, 0);
        wait(501);
        ASSERT_EQ(log.of(uiOpWindowItemHighlight).size(), 2u) << labels;
        // Far outside the window, so no other part of the canvas receives a motion that could end
        // the help.
        win::testing::MouseMove(_UI0MGVH(context, canvas), -4000, -4000);
        win::testing::Pump();
        run_waiting();
        wait(501);
        EXPECT_EQ(log.of(uiOpWindowItemUnhighlight).size(), 2u) << labels;
        // Removes this pass's toolbar before the next one is created with the same arguments.
        _UIVWD(context, view);
        run_waiting();
    }
}

TEST_F(ToolTips, APressHidesTheTipAndReportsHelpUntilTheRelease) {
    uiTbAttrs a = items({{1, uiTbPush}, {2, uiTbPush}});
    // The mask gains a bit for the label and one for the help text, and all of it is set before
    // the toolbar is made from these records.
    records[1].mask |= 0x8 | 0x4000;
    records[1].label = {const_cast<char*>("Second"), -1, 0};
    records[1].help = {const_cast<char*>("Does the second thing"), -1, 0};
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    move_onto(view, 1);
    wait(501);
    win::HWND tip = tip_under(view, 1);
    ASSERT_NE(tip, 0);
    expect_tip_for(view, 1, "Second", tip);
    // With both texts present, the tip shows the label while the event carries the help text.
    EXPECT_EQ(std::string(uiToolbarHelpOf(&log.of(uiOpWindowItemHighlight)[0].event).text), "Does the second thing");
    log.seen.clear();
    win::POINT p = button_centre(view, 1);
    win::testing::MouseDown(_UI0MGVH(context, canvas), p.x, p.y);
    win::testing::Pump();
    run_waiting();
    EXPECT_FALSE(win::IsWindowVisible(tip));
    std::vector<uint16_t> ops;
    for (const Seen& s : log.seen)
        if (s.event.op == uiOpWindowItemHighlight || s.event.op == uiOpWindowItemUnhighlight) ops.push_back(s.event.op);
    // The order matters: the help begun by the tip ends first, and then the press begins help of
    // its own. The release ends that one too, which makes two unhighlights since the log was
    // cleared, and it sends the command once.
    EXPECT_EQ(ops, (std::vector<uint16_t>{uiOpWindowItemUnhighlight, uiOpWindowItemHighlight}));
    win::testing::MouseUp(_UI0MGVH(context, canvas), p.x, p.y);
    win::testing::Pump();
    run_waiting();
    EXPECT_EQ(log.of(uiOpWindowItemUnhighlight).size(), 2u);
    EXPECT_EQ(log.of(uiOpWindowCommand).size(), 1u);
}

TEST_F(ToolTips, StayOnTheScreen) {
    // A long label on the first button, with the toolbar against the screen's left edge and then its bottom.
    uiTbAttrs a = items({{1, uiTbPush}, {2, uiTbPush}});
    records[0].mask |= 0x8;
    records[0].label = {const_cast<char*>("A label far wider than its button"), -1, 0};
    uiView* view = toolbar(&a, 0, 0);
    ASSERT_NE(view, nullptr);
    // The point (3, 3) is the top left corner of the first button, so moving the window by minus
    // its screen x aims that button at the left edge.
    const win::POINT box = screen_point(view, 3, 3);
    move_window_by(-box.x, 0);
    ASSERT_LE(screen_point(view, 3, 3).x, 4);  // as far left as the frame goes; centred, the tip would start left of 0
    move_onto(view, 0);
    wait(501);
    // Looks 10 pixels into the 20-pixel button and 6 below it: 3 for the gap and 3 more to land
    // inside the tip.
    win::HWND tip = tip_at(screen_point(view, 13, 3 + 20 + 3 + 3));
    ASSERT_NE(tip, 0);
    win::RECT r{};
    win::GetWindowRect(tip_window_of(tip), &r);
    // The tip is pushed right to the edge instead of staying centred, while its distance below the
    // button is unchanged.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, screen_point(view, 3, 3 + 20 + 3).y);

    move_away();
    wait(501);
    const int screen_height = win::GetSystemMetrics(win::SM_CYSCREEN);
    // Leaves the button's lower edge 2 pixels above the bottom of the screen, less than the
    // 3-pixel gap alone, so the tip cannot go underneath.
    move_window_by(0, screen_height - 2 - screen_point(view, 3, 3 + 20).y);
    move_onto(view, 0);
    wait(501);
    // Now looks above the button, 3 pixels past the gap. The tip's lower edge must be 3 pixels
    // over the button's top.
    tip = tip_at(screen_point(view, 13, 3 - 3 - 3));
    ASSERT_NE(tip, 0);
    win::GetWindowRect(tip_window_of(tip), &r);
    EXPECT_EQ(r.bottom, screen_point(view, 3, 3).y - 3);
}

TEST_F(ToolTips, ShowNothingWhileAnotherProgramIsInFront) {
    uiTbAttrs a = items({{uiCmdCut, uiTbPush}, {uiCmdCopy, uiTbPush}});
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    // Climbs to the outermost window, since the activation message is sent to the frame and not to
    // the canvas.
    win::HWND frame = _UI0MGVH(context, canvas);
    while (win::GetParent(frame)) frame = win::GetParent(frame);
    // Imitates another program coming to the front by sending the message directly.
    win::SendMessage(frame, win::WM_ACTIVATEAPP, win::FALSE, 0);
    log.seen.clear();
    move_onto(view, 0);
    wait(600);
    EXPECT_EQ(tip_under(view, 0), 0);
    EXPECT_TRUE(log.of(uiOpWindowItemHighlight).empty());

    win::SendMessage(frame, win::WM_ACTIVATEAPP, win::TRUE, 0);
    // After reactivation a new motion over the same button is enough to start the delay, and tip
    // and help both return.
    move_onto(view, 0);
    wait(501);
    EXPECT_NE(tip_under(view, 0), 0);
    EXPECT_EQ(log.of(uiOpWindowItemHighlight).size(), 1u);
}

}  // namespace
