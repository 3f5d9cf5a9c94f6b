// The printer dialogs on the test X server, worked with xdotool: the choices made reach the printer, and
// Cancel changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <viewkit/viewkit.h>

#include "../../tests/fixture.h"

namespace {

// What to do to the dialog once it shows; the timer runs inside the dialog's own loop.
const char* wanted_caption = nullptr;
std::function<std::string(win::HWND)> script;

std::string centre_of(win::HWND dialog, int item) {
    win::RECT r{};
    win::GetWindowRect(win::GetDlgItem(dialog, item), &r);
    // Near the left edge: on a radio button or check box, that is its mark.
    int x = r.left + std::min(8, static_cast<int>((r.right - r.left) / 2));
    return "xdotool mousemove " + std::to_string(x) + " " +
           std::to_string((r.top + r.bottom) / 2) + " click 1; sleep 0.2; ";
}

void when_shown(win::HWND, win::UINT, win::UINT timer, win::DWORD) {
    win::HWND dialog = win::FindWindow(nullptr, wanted_caption);
    if (!dialog || !win::IsWindowVisible(dialog)) return;
    win::KillTimer(0, timer);
    std::string commands = script(dialog);
    std::system(("(sleep 0.3; " + commands + ") >/dev/null 2>&1 &").c_str());
}

struct PrinterDialogs : StartedWindowSystem {
    uiPrinter* printer = nullptr;
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        StartedWindowSystem::SetUp();
        printer = _UIPRC(context, nullptr);
        ASSERT_NE(printer, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(_UIPRD(context, printer), uiOk);
        StartedWindowSystem::TearDown();
    }
    void work(const char* caption, std::function<std::string(win::HWND)> steps) {
        wanted_caption = caption;
        script = std::move(steps);
        win::SetTimer(0, 0, 200, when_shown);
    }
    uiPrAttrs read() {
        uiPrAttrs a{};
        a.mask = uiPrFirstPage | uiPrLastPage | uiPrCopies | uiPrLandscape;
        EXPECT_EQ(_UIPRG(context, printer, &a), uiOk);
        return a;
    }
};

// The ids of the dialogs' items.
constexpr int landscape = 0x421, pages = 0x423, from = 0x480, to = 0x481, copies = 0x482;

std::string retype(win::HWND dialog, int item, const std::string& value) {
    return centre_of(dialog, item) + "xdotool key End BackSpace BackSpace BackSpace BackSpace; xdotool type " + value +
           "; sleep 0.2; ";
}

TEST_F(PrinterDialogs, ThePrintDialogSetsPagesAndCopies) {
    work("Print", [](win::HWND d) {
        return retype(d, from, "2") + retype(d, to, "5") + retype(d, copies, "3") + centre_of(d, pages) +
               centre_of(d, win::IDOK);
    });
    uint16_t cancelled = 7;
    ASSERT_EQ(_UIPRRJ(context, printer, &cancelled), uiOk);
    EXPECT_EQ(cancelled, 0);
    uiPrAttrs a = read();
    EXPECT_EQ(a.firstpage, 2);
    EXPECT_EQ(a.lastpage, 5);
    EXPECT_EQ(a.copies, 3);

    // All pages again.
    work("Print", [](win::HWND d) { return centre_of(d, copies) + centre_of(d, 0x422) + centre_of(d, win::IDOK); });
    ASSERT_EQ(_UIPRRJ(context, printer, nullptr), uiOk);
    EXPECT_EQ(read().lastpage, 0);
}

TEST_F(PrinterDialogs, SetupTurnsThePageAndCancelChangesNothing) {
    work("Printer Setup", [](win::HWND d) { return centre_of(d, copies) + centre_of(d, landscape) + centre_of(d, win::IDOK); });
    uint16_t cancelled = 7;
    ASSERT_EQ(_UIPRRC(context, printer, &cancelled), uiOk);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(read().landscape, 1);

    work("Printer Setup", [](win::HWND d) {
        return retype(d, copies, "4") + centre_of(d, 0x420) + centre_of(d, win::IDCANCEL);
    });
    ASSERT_EQ(_UIPRRC(context, printer, &cancelled), uiOk);
    EXPECT_EQ(cancelled, 1);
    uiPrAttrs a = read();
    EXPECT_EQ(a.landscape, 1);
    EXPECT_EQ(a.copies, 1);
}

}  // namespace
