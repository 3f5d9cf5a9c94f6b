// Display fields on the test X server: clicked and typed into with xdotool, and read back from the screen
// with ImageMagick once they are drawn by the toolkit again.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "display_fields_fixture.h"
#include "spare_keys.h"

namespace {

using namespace std::chrono_literals;

// How long a step may take to reach the program and the screen on a loaded machine, in a sanitizer build.
constexpr auto settle_limit = 10s;

struct DesktopDisplayFields : DisplayFieldsFixture {
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        open_canvas(false);
        ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(_UI0MGVH(context, canvas)); }, 3s));
        serve_until([] { return false; }, 300ms);
    }

    /// Serves as the toolkit's own loop does: a key that a field replays into its edit window later reads the
    /// modifiers as they were when it was typed, not after the keys queued behind it.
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
    /// Serves until what a step brings has come: the input it made has been read, or the screen shows it.
    template <class Done>
    bool settled(Done done) {
        return serve_until(done, settle_limit);
    }
    /// Runs a shell command to its end while the toolkit serves what it brings, then a little longer.
    void run(const std::string& command) {
        const std::string marker = "/tmp/viewkit_display_field_" + std::to_string(getpid());
        std::remove(marker.c_str());
        ASSERT_EQ(std::system(("((" + command + ") >/dev/null 2>&1; echo $? > " + marker + ") &").c_str()), 0);
        ASSERT_TRUE(serve_until([&] { return std::system(("test -s " + marker).c_str()) == 0; }, 15s)) << command;
        std::remove(marker.c_str());
        serve_until([] { return false; }, 300ms);
    }

    uiView* display(int row, const char* value) {
        uiView* view = DisplayFieldsFixture::display(row, value);
        serve_until([] { return false; }, 200ms);
        return view;
    }
    /// A point of a row's field on the screen.
    win::POINT on_screen(int row, int x) {
        win::POINT p{left + x, top + row_step * row + height / 2};
        win::ClientToScreen(_UI0MGVH(context, canvas), &p);
        return p;
    }
    void click(int row, int x) {
        const win::POINT p = on_screen(row, x);
        run("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
    }

    /// How many dark pixels the X server shows inside a row's field.
    int dark_pixels_on_screen(int row) {
        const win::POINT p = on_screen(row, 3);
        const std::string file = "/tmp/viewkit_display_field_" + std::to_string(getpid()) + ".txt";
        const std::string geometry = std::to_string(width - 6) + "x" + std::to_string(height - 8) + "+" +
                                     std::to_string(p.x) + "+" + std::to_string(p.y - height / 2 + 4);
        const std::string command =
            "import -window root -crop " + geometry +
            " png:- | convert png:- -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:- > " + file;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        int count = -1;
        if (FILE* f = std::fopen(file.c_str(), "r")) {
            if (std::fscanf(f, "%d", &count) != 1) count = -1;
            std::fclose(f);
        }
        std::remove(file.c_str());
        return count;
    }
};

TEST_F(DesktopDisplayFields, AreTypedIntoSelectedAndDrawnAgainWithWhatWasTyped) {
    uiView* field = display(0, "");
    uiView* other = display(1, "");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(other, nullptr);
    const std::string typed = "typed a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80";
    settled([&] { return dark_pixels_on_screen(0) == 0; });
    EXPECT_EQ(dark_pixels_on_screen(0), 0);

    const SpareKeys keys("\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
    ASSERT_TRUE(keys.ok);
    click(0, width / 2);
    ASSERT_TRUE(settled([&] { return _UI0MGVH(context, field) != 0; }));
    run("xdotool type --delay 100 'typed añ€😀'");
    settled([&] { return value_of(field) == typed; });
    EXPECT_EQ(value_of(field), typed);
    run("xdotool key shift+Home");
    const std::pair<int32_t, int32_t> all{0, 10};
    settled([&] { return selection_of(field) == all; });
    EXPECT_EQ(selection_of(field), all);

    // A click in the other field gives this one's window back; its text is drawn by the toolkit.
    click(1, width / 2);
    ASSERT_TRUE(settled([&] { return _UI0MGVH(context, other) != 0; }));
    EXPECT_EQ(_UI0MGVH(context, field), 0);
    EXPECT_EQ(value_of(field), typed);
    settled([&] { return dark_pixels_on_screen(0) > 20; });
    EXPECT_GT(dark_pixels_on_screen(0), 20);

    // Typed, then hidden while it has the focus: the text is still there when the focus goes.
    run("xdotool type --delay 100 'hidden'");
    settled([&] { return value_of(other) == "hidden"; });
    _UIVWUN(context, other);
    serve_until([] { return false; }, 100ms);
    click(0, 2);
    ASSERT_TRUE(settled([&] { return _UI0MGVH(context, field) != 0; }));
    EXPECT_EQ(_UI0MGVH(context, other), 0);
    EXPECT_EQ(value_of(other), "hidden");
    EXPECT_EQ(selection_of(field), (std::pair<int32_t, int32_t>{0, 0}));  // the caret where the click was
}

TEST_F(DesktopDisplayFields, TakeAQuickSecondClickAfterTheFocusingOneAsADoubleClick) {
    uiView* field = display(0, "hello world");
    uiView* other = display(1, "");
    ASSERT_NE(other, nullptr);
    const int on_world = width - 30;  // within "world", well right of the blank
    struct Case {
        const char* clicks;
        bool word;
    } cases[] = {
        {"click --repeat 2 --delay 80 1", true},  // the word under the pointer
        {"click 1 sleep 1 click 1", false},       // two clicks: the caret only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        click(1, width / 2);  // the focus elsewhere, so that the first click gives it to the field
        ASSERT_TRUE(settled([&] { return _UI0MGVH(context, other) != 0; }));
        ASSERT_EQ(_UI0MGVH(context, field), 0);
        const win::POINT p = on_screen(0, on_world);
        run("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + c.clicks);
        ASSERT_TRUE(settled([&] { return _UI0MGVH(context, field) != 0; }));
        const std::pair<int32_t, int32_t> word{6, 11};
        if (c.word) settled([&] { return selection_of(field) == word; });
        const auto [first, last] = selection_of(field);
        if (c.word) {
            EXPECT_EQ(first, 6);
            EXPECT_EQ(last, 11);
        } else {
            EXPECT_EQ(first, last);
            EXPECT_GT(first, 6);
        }
    }
}

}  // namespace
