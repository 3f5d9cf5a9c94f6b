// A scroll bar on a real X server, dragged with the mouse by xdotool.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "controls_fixture.h"

namespace {

using namespace std::chrono_literals;

struct DraggedBar : DocumentWindow {
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing tries to move the
        // mouse without a display.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        open(false);
    }

    /// Serves events until `done` holds or the time is up.
    template <class Done>
    bool serve_until(Done done, std::chrono::milliseconds limit) {
        // A steady clock, so a change of the system time neither cuts the wait short nor stretches
        // it.
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            run_waiting();
            // Tested after each round of events, so it sees what that round logged. The pause
            // below keeps the loop from using the processor all the time.
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

TEST_F(DraggedBar, SendsDraggingEventsAndAFinalOneToTheBarAndItsScrollee) {
    uiViewAttrs attributes = logged();
    uiView* scrollee = _UIVWC(context, nullptr, content, &attributes, nullptr);
    ASSERT_NE(scrollee, nullptr);
    attributes = logged(uiVwPosition | uiVwOuterSize);
    attributes.x = 40, attributes.y = 20, attributes.outerwd = 18, attributes.outerht = 220;
    uiSbAttrs values{};
    // The range is not set and stays 0 to 100. With a thumb of 10 the value can reach 90 at most.
    values.mask = uiSbThumbSize | uiSbScrollee;
    values.thumbsize = 10;
    values.scrollee = scrollee;
    uiView* bar = _UISBC(context, content, &attributes, &values);
    ASSERT_NE(bar, nullptr);
    _UIVWMP(context, bar);
    win::HWND hwnd = _UI0MGVH(context, bar);
    // The drag aims at screen positions, so the bar must be visible before they are worked out.
    ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(hwnd); }, 2s));
    std::this_thread::sleep_for(300ms);  // let the server map the window
    run_waiting();
    log.seen.clear();

    // Press on the thumb (value 0: right below the top arrow) and drag it down.
    win::POINT thumb{9, win::GetSystemMetrics(win::SM_CYVSCROLL) + 4};
    // xdotool moves the pointer in screen coordinates, while the point was chosen inside the bar:
    // 9 is the middle of its width of 18.
    ASSERT_TRUE(win::ClientToScreen(hwnd, &thumb));
    std::string x = std::to_string(thumb.x), y = std::to_string(thumb.y);
    // The commands are joined into one group that ends in "&", because this process has to serve
    // events while the mouse is moving. The pauses keep the moves apart.
    std::string script = "(xdotool mousemove " + x + " " + y + " && sleep 0.2 && xdotool mousedown 1";
    // Four moves of 20 pixels each, so the button is let go 80 pixels below the press.
    for (int step = 1; step <= 4; ++step)
        script += " && sleep 0.1 && xdotool mousemove " + x + " " + std::to_string(thumb.y + 20 * step);
    script += " && sleep 0.2 && xdotool mouseup 1) >/dev/null 2>&1 &";
    // Zero only says that the shell started the job in the background. If xdotool itself fails,
    // the wait below runs out of time.
    ASSERT_EQ(std::system(script.c_str()), 0);

    // The final event is the sign that the button was released; the dragging events before it
    // don't end the wait.
    auto final_at = [&](const uiView* view) {
        for (const Seen& s : log.of(uiOpScroll, view))
            if (s.event.data.scroll.reason == uiScrollFinal) return true;
        return false;
    };
    ASSERT_TRUE(serve_until([&] { return final_at(scrollee); }, 10s));

    auto at_bar = log.of(uiOpScroll, bar);
    auto at_scrollee = log.of(uiOpScroll, scrollee);
    // At least one dragging event and the final one.
    ASSERT_GE(at_bar.size(), 2u);
    ASSERT_EQ(at_scrollee.size(), at_bar.size());
    int previous = 0;
    // Stops one short of the end, because the last event is the final one and is checked on its
    // own. The scrollee must have received the same values in the same order.
    for (std::size_t i = 0; i + 1 < at_bar.size(); ++i) {
        const auto& scroll = at_bar[i].event.data.scroll;
        EXPECT_EQ(scroll.reason, uiScrollDragging);
        EXPECT_GE(scroll.value, previous);  // dragged downwards only
        previous = scroll.value;
        EXPECT_EQ(at_scrollee[i].event.data.scroll.value, scroll.value);
    }
    // Refers into at_bar, which is a copy, so it stays valid when the log is cleared further down.
    const auto& last = at_bar.back().event.data.scroll;
    EXPECT_EQ(last.reason, uiScrollFinal);
    // The exact value depends on the size of arrows and thumb in pixels, so only its bounds are
    // checked. The upper one is the maximum 100 less the thumb 10.
    EXPECT_GT(last.value, 10);
    EXPECT_LE(last.value, 90);
    EXPECT_EQ(last.minimum, 0);
    EXPECT_EQ(last.maximum, 100);
    EXPECT_EQ(last.thumbsize, 10);
    uiSbAttrs now{};
    now.mask = uiSbThumbValue;
    ASSERT_EQ(_UISBG(context, bar, &now), uiOk);
    // Event, toolkit value and native position must agree once the drag is over.
    EXPECT_EQ(now.thumbvalue, last.value);
    EXPECT_EQ(win::GetScrollPos(hwnd, win::SB_CTL), last.value);

    // A click on the lower arrow steps one line forward.
    log.seen.clear();
    // The bar is 220 high, so half an arrow's height up from its end is the middle of the lower
    // arrow.
    win::POINT arrow{9, 220 - win::GetSystemMetrics(win::SM_CYVSCROLL) / 2};
    ASSERT_TRUE(win::ClientToScreen(hwnd, &arrow));
    std::string click =
        "xdotool mousemove " + std::to_string(arrow.x) + " " + std::to_string(arrow.y) + " click 1 >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(click.c_str()), 0);
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpScroll, scrollee).empty(); }, 10s));
    // The condition never holds, so this serves events for a full 200 ms. A second step caused by
    // the same click would arrive in that time and break the count of one.
    serve_until([] { return false; }, 200ms);
    auto stepped = log.of(uiOpScroll, bar);
    ASSERT_EQ(stepped.size(), 1u);
    EXPECT_EQ(stepped[0].event.data.scroll.reason, uiScrollLineForward);
    // No line increment was set, so the default step of 1 applies.
    EXPECT_EQ(stepped[0].event.data.scroll.value, last.value + 1);
}

TEST_F(DraggedBar, ScrollBoxArrowsOnADrawnPageScrollTheContent) {
    // As an application lays a form out: a drawn page holding a scroll box over a large canvas.
    uiView* page = drawn_page(0, 300, 240);
    ASSERT_NE(page, nullptr);
    uiViewAttrs content_attributes = logged();
    uiDnAttrs canvas{};
    canvas.mask = uiDnAutoScrolled | uiDnCanvasSize;
    canvas.autoscrolled = 1;
    // Far larger than the box of 200 by 150, so there is something to scroll in both directions.
    canvas.canvaswd = 900, canvas.canvasht = 900;
    uiSxAttrs box_attributes{};
    box_attributes.mask = uiSxContent;
    // The box makes its content itself, from a class and two attribute records. The generic one
    // carries the logging, which is how the scroll events of the content get into the log.
    box_attributes.content_class = _UIDNVC(context);
    box_attributes.content_generic = &content_attributes;
    box_attributes.content_attributes = &canvas;
    uiViewAttrs attributes{};
    attributes.mask = uiVwPosition | uiVwOuterSize;
    attributes.x = 20, attributes.y = 30, attributes.outerwd = 200, attributes.outerht = 150;
    uiView* box = _UISXC(context, page, &attributes, &box_attributes);
    ASSERT_NE(box, nullptr);
    _UIVWMP(context, box);
    // Content and bars are made by the box, so the test has to ask for them.
    uiView* scrolled = _UISXGC(context, box);
    uiView* vertical = _UISXGV(context, box);
    uiView* horizontal = _UISXGH(context, box);
    ASSERT_TRUE(scrolled && vertical && horizontal);
    for (uiView* bar : {vertical, horizontal}) {
        win::HWND hwnd = _UI0MGVH(context, bar);
        ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(hwnd); }, 2s));
    }
    std::this_thread::sleep_for(300ms);
    run_waiting();

    // The lower arrow of the vertical bar and the right arrow of the horizontal one each step a line.
    struct Arrow {
        uiView* bar;
        bool vertical;
    };
    for (Arrow arrow : {Arrow{vertical, true}, Arrow{horizontal, false}}) {
        log.seen.clear();
        win::HWND hwnd = _UI0MGVH(context, arrow.bar);
        win::RECT client{};
        ASSERT_TRUE(win::GetClientRect(hwnd, &client));
        // The box decides how large its bars are, so the point is taken from the client area: 4
        // pixels before the far end, where the arrow is.
        win::POINT at = arrow.vertical ? win::POINT{client.right / 2, client.bottom - 4}
                                       : win::POINT{client.right - 4, client.bottom / 2};
        ASSERT_TRUE(win::ClientToScreen(hwnd, &at));
        std::string click = "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) +
                            " click 1 >/dev/null 2>&1";
        // Not in the background this time: a single click needs no events served meanwhile, and
        // the loop below picks it up afterwards.
        ASSERT_EQ(std::system(click.c_str()), 0);
        ASSERT_TRUE(serve_until([&] { return !log.of(uiOpScroll, scrolled).empty(); }, 5s))
            << (arrow.vertical ? "vertical" : "horizontal") << " arrow";
        // Copied by value, as the list it is taken from is gone at the end of the statement.
        const auto scroll = log.of(uiOpScroll, scrolled).front().event.data.scroll;
        EXPECT_EQ(scroll.horizontal, arrow.vertical ? 0 : 1);
        EXPECT_EQ(scroll.reason, uiScrollLineForward);
        EXPECT_GT(scroll.value, 0);
        uiViewAttrs origin{};
        origin.mask = uiVwCanvas;
        ASSERT_EQ(_UIVWG(context, scrolled, &origin), uiOk);
        // The canvas origin moves against the scroll value: scrolled to 12, the origin lies at
        // -12.
        EXPECT_EQ(arrow.vertical ? origin.canvasy : origin.canvasx, -scroll.value);
    }
}

}  // namespace
