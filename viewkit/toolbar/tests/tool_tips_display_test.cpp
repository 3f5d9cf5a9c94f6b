// Tool tips on the test X server: the pointer moved by xdotool rests on a button, the tip appears and is read
// back from the screen with ImageMagick, and moving the pointer away takes it down.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tips_fixture.h"

namespace {

using namespace std::chrono_literals;

// What the printer dialog saw of the tip: -1 before it showed, then 1 when the tip still showed over it.
int tip_over_dialog = -1;
win::HWND watched_tip = 0;

void look_then_cancel(win::HWND, win::UINT, win::UINT timer, win::DWORD) {
    win::HWND dialog = win::FindWindow(nullptr, "Printer Setup");
    if (!dialog || !win::IsWindowVisible(dialog)) return;
    win::KillTimer(0, timer);
    tip_over_dialog = win::IsWindowVisible(watched_tip) ? 1 : 0;
    win::PostMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
}

struct TipsOnTheDesktop : TipsFixture {
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        open_with_canvas(false);
    }

    template <class Done>
    bool serve_until(Done done, std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            win::testing::Pump();
            run_waiting();
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    /// Runs a shell command to its end (xdotool and ImageMagick wait for nothing of ours).
    void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }
    void pointer_to(win::POINT screen) {
        run("xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y));
    }

    /// The colours of a screen rectangle as the X server shows it, by ImageMagick's histogram.
    std::string screen_colours(const win::RECT& r) {
        const std::string file = "/tmp/viewkit_tip_" + std::to_string(getpid()) + ".txt";
        const std::string geometry = std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
                                     std::to_string(r.left) + "+" + std::to_string(r.top);
        run("import -window root -crop " + geometry + " png:- | convert png:- -format %c histogram:info:- > " + file);
        std::string text;
        if (FILE* f = std::fopen(file.c_str(), "r")) {
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
            std::fclose(f);
        }
        std::remove(file.c_str());
        return text;
    }
};

TEST_F(TipsOnTheDesktop, AppearWhereThePointerRestsAndGoWhenItLeaves) {
    uiTbAttrs a = items({{uiCmdCut, uiTbPush}, {uiCmdCopy, uiTbPush}, {uiCmdPaste, uiTbPush}});
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(parent_window()); }, 3s));
    serve_until([] { return false; }, 300ms);
    log.seen.clear();

    const win::POINT centre = screen_point(view, box_left + box_step + box_side / 2, box_top + box_side / 2);
    pointer_to(centre);
    const auto moved = std::chrono::steady_clock::now();
    win::HWND tip = 0;
    ASSERT_TRUE(serve_until([&] { return (tip = tip_under(view, 1)) != 0; }, 3s));
    EXPECT_GE(std::chrono::steady_clock::now() - moved, 450ms);
    serve_until([] { return false; }, 200ms);  // the X server draws what the tip shows
    expect_tip_for(view, 1, "Copy", tip);
    auto help = log.of(uiOpWindowItemHighlight);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(uiToolbarHelpOf(&help[0].event).id, uiCmdCopy);

    // On the screen: black ink on yellow. (The corners of its frame show the surface the tip lies on.)
    win::RECT r{};
    ASSERT_TRUE(win::GetWindowRect(tip_window_of(tip), &r));
    const std::string colours = screen_colours(r);
    EXPECT_NE(colours.find("#FFFF00"), std::string::npos) << colours;
    EXPECT_NE(colours.find("#000000"), std::string::npos) << colours;

    pointer_to({centre.x + 150, centre.y + 150});
    EXPECT_TRUE(serve_until([&] { return !win::IsWindowVisible(tip); }, 2s));
    EXPECT_EQ(log.of(uiOpWindowItemUnhighlight).size(), 1u);
}

// A printer dialog takes a tip that shows down before it comes up, with the help the tip began.
TEST_F(TipsOnTheDesktop, GoBeforeAPrinterDialog) {
    uiTbAttrs a = items({{uiCmdCut, uiTbPush}, {uiCmdCopy, uiTbPush}});
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(parent_window()); }, 3s));
    serve_until([] { return false; }, 300ms);
    pointer_to(screen_point(view, box_left + box_side / 2, box_top + box_side / 2));
    win::HWND tip = 0;
    ASSERT_TRUE(serve_until([&] { return (tip = tip_under(view, 0)) != 0; }, 3s));
    log.seen.clear();

    uiPrinter* printer = _UIPRC(context, nullptr);
    ASSERT_NE(printer, nullptr);
    watched_tip = tip_window_of(tip);
    tip_over_dialog = -1;
    win::SetTimer(0, 0, 100, look_then_cancel);
    ASSERT_EQ(_UIPRRC(context, printer, nullptr), uiOk);
    EXPECT_EQ(tip_over_dialog, 0);
    EXPECT_EQ(log.of(uiOpWindowItemUnhighlight).size(), 1u);
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
    pointer_to({0, 0});
}

}  // namespace
