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
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        open(false);
    }

    /// Serves events until `done` holds or the time is up.
    template <class Done>
    bool serve_until(Done done, std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            run_waiting();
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
    values.mask = uiSbThumbSize | uiSbScrollee;
    values.thumbsize = 10;
    values.scrollee = scrollee;
    uiView* bar = _UISBC(context, content, &attributes, &values);
    ASSERT_NE(bar, nullptr);
    _UIVWMP(context, bar);
    win::HWND hwnd = _UI0MGVH(context, bar);
    ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(hwnd); }, 2s));
    std::this_thread::sleep_for(300ms);  // let the server map the window
    run_waiting();
    log.seen.clear();

    // Press on the thumb (value 0: right below the top arrow) and drag it down.
    win::POINT thumb{9, win::GetSystemMetrics(win::SM_CYVSCROLL) + 4};
    ASSERT_TRUE(win::ClientToScreen(hwnd, &thumb));
    std::string x = std::to_string(thumb.x), y = std::to_string(thumb.y);
    std::string script = "(xdotool mousemove " + x + " " + y + " && sleep 0.2 && xdotool mousedown 1";
    for (int step = 1; step <= 4; ++step)
        script += " && sleep 0.1 && xdotool mousemove " + x + " " + std::to_string(thumb.y + 20 * step);
    script += " && sleep 0.2 && xdotool mouseup 1) >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(script.c_str()), 0);

    auto final_at = [&](const uiView* view) {
        for (const Seen& s : log.of(uiOpScroll, view))
            if (s.event.data.scroll.reason == uiScrollFinal) return true;
        return false;
    };
    ASSERT_TRUE(serve_until([&] { return final_at(scrollee); }, 10s));

    auto at_bar = log.of(uiOpScroll, bar);
    auto at_scrollee = log.of(uiOpScroll, scrollee);
    ASSERT_GE(at_bar.size(), 2u);
    ASSERT_EQ(at_scrollee.size(), at_bar.size());
    int previous = 0;
    for (std::size_t i = 0; i + 1 < at_bar.size(); ++i) {
        const auto& scroll = at_bar[i].event.data.scroll;
        EXPECT_EQ(scroll.reason, uiScrollDragging);
        EXPECT_GE(scroll.value, previous);  // dragged downwards only
        previous = scroll.value;
        EXPECT_EQ(at_scrollee[i].event.data.scroll.value, scroll.value);
    }
    const auto& last = at_bar.back().event.data.scroll;
    EXPECT_EQ(last.reason, uiScrollFinal);
    EXPECT_GT(last.value, 10);
    EXPECT_LE(last.value, 90);
    EXPECT_EQ(last.minimum, 0);
    EXPECT_EQ(last.maximum, 100);
    EXPECT_EQ(last.thumbsize, 10);
    uiSbAttrs now{};
    now.mask = uiSbThumbValue;
    ASSERT_EQ(_UISBG(context, bar, &now), uiOk);
    EXPECT_EQ(now.thumbvalue, last.value);
    EXPECT_EQ(win::GetScrollPos(hwnd, win::SB_CTL), last.value);

    // A click on the lower arrow steps one line forward.
    log.seen.clear();
    win::POINT arrow{9, 220 - win::GetSystemMetrics(win::SM_CYVSCROLL) / 2};
    ASSERT_TRUE(win::ClientToScreen(hwnd, &arrow));
    std::string click =
        "xdotool mousemove " + std::to_string(arrow.x) + " " + std::to_string(arrow.y) + " click 1 >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(click.c_str()), 0);
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpScroll, scrollee).empty(); }, 10s));
    serve_until([] { return false; }, 200ms);
    auto stepped = log.of(uiOpScroll, bar);
    ASSERT_EQ(stepped.size(), 1u);
    EXPECT_EQ(stepped[0].event.data.scroll.reason, uiScrollLineForward);
    EXPECT_EQ(stepped[0].event.data.scroll.value, last.value + 1);
}

}  // namespace
