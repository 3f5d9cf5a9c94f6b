// Buttons on a real X server, clicked and typed at with xdotool.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "buttons_fixture.h"

namespace {

using namespace std::chrono_literals;

// Input comes from another process through the X server, so a test has to keep serving events
// until its effect shows up.
struct ClickedButtons : ButtonWindow {
    void SetUp() override {
        // A failed assertion leaves SetUp here, before a window is opened.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        open(false);
    }

    // Serves waiting events about every 10 ms until done() holds, and returns false once the limit
    // has passed.
    template <class Done>
    bool serve_until(Done done, std::chrono::milliseconds limit) {
        // The steady clock keeps the limit right when the system time is changed.
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            run_waiting();
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    void xdotool(const std::string& arguments) {
        // The trailing & lets the shell return at once, so this thread can serve the click that
        // xdotool sends. Status 0 thus says nothing about xdotool itself; if that fails, the test
        // sees it as a timeout.
        ASSERT_EQ(std::system(("xdotool " + arguments + " >/dev/null 2>&1 &").c_str()), 0);
    }

    void click_on(uiView* view) {
        // A point just inside the control, turned into screen coordinates because mousemove takes
        // those.
        win::POINT point{8, 8};
        ASSERT_TRUE(win::ClientToScreen(_UI0MGVH(context, view), &point));
        xdotool("mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) + " click 1");
    }
};

TEST_F(ClickedButtons, ReportTheirChangesAndPresses) {
    uiViewAttrs attributes = placed(uiVwOuterSize);
    attributes.outerwd = 120, attributes.outerht = 24;
    uiCbAttrs box{};
    box.mask = uiCbLabel;
    box.label = text("Box");
    uiView* checkbox = _UICBC(context, content, &attributes, &box);
    // The group mark on the first radio starts the group. The second is made without it and so
    // joins the same group.
    attributes = placed(uiVwOuterSize | uiVwGroup);
    attributes.outerwd = 120, attributes.outerht = 24, attributes.group = 1;
    uiRdAttrs radio{};
    radio.mask = uiRdLabel | uiRdValue;
    radio.label = text("One");
    radio.value = 1;
    uiView* first = _UIRDC(context, content, &attributes, &radio);
    attributes = placed(uiVwOuterSize);
    attributes.outerwd = 120, attributes.outerht = 24;
    radio.label = text("Two");
    radio.value = 0;
    uiView* second = _UIRDC(context, content, &attributes, &radio);
    attributes = placed(uiVwOuterSize);
    attributes.outerwd = 120, attributes.outerht = 28;
    uiPbAttrs push{};
    push.mask = uiPbLabel | uiPbIsDefault;
    push.label = text("Go");
    push.isdefault = 1;
    uiView* button = _UIPBC(context, content, &attributes, &push);
    ASSERT_NE(button, nullptr);
    for (uiView* view : {checkbox, first, second, button}) _UIVWMP(context, view);
    ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(_UI0MGVH(context, button)); }, 2s));
    std::this_thread::sleep_for(300ms);  // let the server map the window
    run_waiting();
    // Drops what creation and mapping logged, so the checks below see just the effects of the
    // clicks.
    log.seen.clear();

    click_on(checkbox);
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpCheckboxChanged, checkbox).empty(); }, 10s));
    EXPECT_EQ(uiCheckboxEventValue(&log.of(uiOpCheckboxChanged, checkbox)[0].event), 1);
    EXPECT_EQ(native_check(checkbox), 1);

    click_on(second);
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpRadioSelected, second).empty(); }, 10s));
    // The first radio was made selected, so its cleared mark shows that the click coordinated the
    // group.
    EXPECT_EQ(native_check(first), 0);
    EXPECT_EQ(native_check(second), 1);

    click_on(button);
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpButtonActivated, button).empty(); }, 10s));

    // Enter, with the focus on the checkbox, presses the default button.
    ASSERT_EQ(_UIFST(context, checkbox), uiOk);
    run_waiting();
    // The earlier click on the button logged a press too, which would satisfy the wait below at
    // once.
    log.seen.clear();
    xdotool("key Return");
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpButtonActivated, button).empty(); }, 10s));
    // The condition never holds, so this serves events for the full 200 ms. A second press would
    // arrive in that time and spoil the count of one.
    serve_until([] { return false; }, 200ms);
    EXPECT_EQ(log.of(uiOpButtonActivated).size(), 1u);
    EXPECT_TRUE(log.of(uiOpCheckboxChanged).empty());
}

}  // namespace
