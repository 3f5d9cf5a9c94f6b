// Fields on the test X server: text typed with xdotool and pasted from another program with xclip.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "fields_fixture.h"
#include "spare_keys.h"

namespace {

using namespace std::chrono_literals;

struct TypedFields : Fields {
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        open(false);
    }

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

    /// Runs a shell command and serves events while it runs, so that the clipboard and input are answered.
    void run(const std::string& command) {
        std::string script = "(" + command + ") >/dev/null 2>&1; echo $? > " + marker;
        std::remove(marker.c_str());
        ASSERT_EQ(std::system(("(" + script + ") &").c_str()), 0);
        ASSERT_TRUE(serve_until([&] { return std::system(("test -s " + marker).c_str()) == 0; }, 15s)) << command;
        serve_until([] { return false; }, 300ms);
    }

    /// Clicks into the view's native window, which gives it the focus.
    void click(uiView* view) {
        win::HWND hwnd = _UI0MGVH(context, view);
        ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(hwnd); }, 2s));
        std::this_thread::sleep_for(300ms);
        run_waiting();
        win::RECT rect{};
        ASSERT_TRUE(win::GetClientRect(hwnd, &rect));
        win::POINT point{rect.right - 4, rect.bottom / 2};
        ASSERT_TRUE(win::ClientToScreen(hwnd, &point));
        run("xdotool mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) + " click 1");
    }

    std::string marker = "/tmp/viewkit_fields_display_" + std::to_string(getpid());
};

TEST_F(TypedFields, KeepTheMaximumLengthForTypedAndPastedMultibyteText) {
    uiFiAttrs start{};
    start.mask = uiFiMaxLen;
    start.maxlen = 4;
    uiView* view = field(&start, uiVwPosition);
    ASSERT_NE(view, nullptr);
    const SpareKeys keys("\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
    ASSERT_TRUE(keys.ok);
    click(view);
    log.seen.clear();
    // One, two, three and four bytes, then more than fits.
    run("xdotool type --delay 200 'añ€😀xyz'");
    EXPECT_EQ(value_of(view), "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(log.of(uiOpFieldTextChanged, view).size(), 4u);

    // Another program's clipboard text, cut to what fits; the change is reported.
    run("xdotool key BackSpace BackSpace");
    EXPECT_EQ(value_of(view), "a\xC3\xB1");
    log.seen.clear();
    run("printf '€😀bcd' | xclip -selection clipboard -loops 1 & sleep 0.3; xdotool key ctrl+v; wait");
    EXPECT_EQ(value_of(view), "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(log.of(uiOpFieldTextChanged, view).size(), 1u);

    // A replacement holds the limit too.
    uiString longer{const_cast<char*>("\xC3\xB1\xC3\xB1"), -1, 0};
    EXPECT_EQ(_UIFIRE(context, view, 3, 4, &longer), uiMissing);
    EXPECT_EQ(_UIFIRE(context, view, 2, 4, &longer), uiOk);
    EXPECT_EQ(value_of(view), "a\xC3\xB1\xC3\xB1\xC3\xB1");

    // A text edit counts each typed line break as one character.
    uiTeAttrs edit_start{};
    edit_start.mask = uiTeMaxLen | uiTeCheight;
    edit_start.maxlen = 5;
    edit_start.cheight = 3;
    uiViewAttrs generic = logged(uiVwPosition);
    generic.y = 60;
    uiView* edit = _UITEC(context, content, &generic, &edit_start);
    ASSERT_NE(edit, nullptr);
    _UIVWMP(context, edit);
    click(edit);
    run("xdotool type --delay 200 \"$(printf 'ñ\\nb😀cdef')\"");
    EXPECT_EQ(edit_value_of(edit),
              "\xC3\xB1\nb\xF0\x9F\x98\x80"
              "c");
}

}  // namespace
