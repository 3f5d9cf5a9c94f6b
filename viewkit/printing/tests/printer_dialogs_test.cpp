// The printer dialogs on the test X server, worked with xdotool: the choices made reach the printer, and
// Cancel changes nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/messages.h>
#include <viewkit/viewkit.h>

#include "../../tests/fixture.h"

namespace {

// What to do to the dialog once it shows; the timer runs inside the dialog's own loop.
const char* wanted_caption = nullptr;
// Called once for each dialog, with its window, and returns the shell commands that work it. It is
// a global because a timer callback is given no pointer to the test's data.
std::function<std::string(win::HWND)> script;

// Returns a shell fragment that clicks the item, ending in "; " so that fragments can be joined
// with +. Only the height is the middle: x is 8 pixels from the left edge, or half the width of a
// narrower item. An item 100 wide is clicked at 8, one 10 wide at 5.
std::string centre_of(win::HWND dialog, int item) {
    win::RECT r{};
    win::GetWindowRect(win::GetDlgItem(dialog, item), &r);
    // Near the left edge: on a radio button or check box, that is its mark.
    int x = r.left + std::min(8, static_cast<int>((r.right - r.left) / 2));
    return "xdotool mousemove " + std::to_string(x) + " " +
           std::to_string((r.top + r.bottom) / 2) + " click 1; sleep 0.2; ";
}

// Fires on each tick until the dialog is visible; until then it returns and leaves the timer
// running for another try.
void when_shown(win::HWND, win::UINT, win::UINT timer, win::DWORD) {
    win::HWND dialog = win::FindWindow(nullptr, wanted_caption);
    if (!dialog || !win::IsWindowVisible(dialog)) return;
    // The timer is stopped before the script runs, since a second tick would work the same dialog
    // twice.
    win::KillTimer(0, timer);
    std::string commands = script(dialog);
    // The commands go to a background shell. Waiting for them here would block the dialog's
    // message loop, which has to run for the clicks and keys to be handled.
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
    // Must be called before the call that opens the dialog, because that call does not return
    // until the dialog closes. The timer belongs to no window, so its ticks are dispatched by
    // whichever message loop runs on this thread, here the dialog's.
    void work(const char* caption, std::function<std::string(win::HWND)> steps) {
        wanted_caption = caption;
        script = std::move(steps);
        win::SetTimer(0, 0, 200, when_shown);
    }
    // Reads back the four values that the dialogs change in these tests, so that a test compares
    // the printer itself and not what the dialog showed.
    uiPrAttrs read() {
        uiPrAttrs a{};
        a.mask = uiPrFirstPage | uiPrLastPage | uiPrCopies | uiPrLandscape;
        EXPECT_EQ(_UIPRG(context, printer, &a), uiOk);
        return a;
    }
};

// The ids of the dialogs' items.
constexpr int landscape = 0x421, pages = 0x423, from = 0x480, to = 0x481, copies = 0x482;

// Clicks into the field, goes to its end and deletes four characters before typing, so an old
// value of up to four digits is replaced whole.
std::string retype(win::HWND dialog, int item, const std::string& value) {
    return centre_of(dialog, item) + "xdotool key End BackSpace BackSpace BackSpace BackSpace; xdotool type " + value +
           "; sleep 0.2; ";
}

// Types a range of 2 to 5 and three copies, chooses the page range and presses OK, then repeats
// with the item for all pages. The printer must follow both times.
TEST_F(PrinterDialogs, ThePrintDialogSetsPagesAndCopies) {
    work("Print", [](win::HWND d) {
        return retype(d, from, "2") + retype(d, to, "5") + retype(d, copies, "3") + centre_of(d, pages) +
               centre_of(d, win::IDOK);
    });
    // Starts at 7 so that a 0 afterwards can only have been written by the call.
    uint16_t cancelled = 7;
    ASSERT_EQ(_UIPRRJ(context, printer, &cancelled), uiOk);
    EXPECT_EQ(cancelled, 0);
    uiPrAttrs a = read();
    EXPECT_EQ(a.firstpage, 2);
    EXPECT_EQ(a.lastpage, 5);
    EXPECT_EQ(a.copies, 3);

    // All pages again.
    work("Print", [](win::HWND d) { return centre_of(d, copies) + centre_of(d, 0x422) + centre_of(d, win::IDOK); });
    // A null pointer is accepted by callers who do not care whether the dialog was cancelled.
    ASSERT_EQ(_UIPRRJ(context, printer, nullptr), uiOk);
    // A last page of 0 stands for printing everything, which is also what a new printer holds.
    EXPECT_EQ(read().lastpage, 0);
}

// The first dialog turns the page and is confirmed. The second changes the copies and the
// orientation and is cancelled, so the printer must still hold what the first one left: landscape
// and one copy.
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

// The set-up dialog's paper size, scale and paper source reach the printer, and a change of them is the user's
// own: the next dialog does not put the device's settings back.
TEST_F(PrinterDialogs, SetupChoosesPaperScaleAndSourceAndTheChoiceHolds) {
    // Item ids of the set-up dialog that only this test needs.
    constexpr int paper_size = 0x471, paper_source = 0x472, scale = 0x483;
    constexpr int a4 = 2, lower_tray = 2;  // places in the lists
    // The two lists are set by messages from inside the timer callback, while the scale is typed
    // and OK clicked by the shell. CB_SETCURSEL sends no selection-change notice, so the choice
    // has to be picked up from what the lists hold when the dialog is confirmed.
    work("Printer Setup", [&](win::HWND d) {
        win::SendDlgItemMessage(d, paper_size, win::CB_SETCURSEL, a4, 0);
        win::SendDlgItemMessage(d, paper_source, win::CB_SETCURSEL, lower_tray, 0);
        return retype(d, scale, "50") + centre_of(d, win::IDOK);
    });
    ASSERT_EQ(_UIPRRC(context, printer, nullptr), uiOk);
    // Returns the settings by value. The structure is copied out before _UIPRF is called on the
    // attributes, and a null pointer gives a zeroed structure, which then fails the comparisons.
    auto settings = [&] {
        uiPrAttrs a{};
        a.mask = uiPrDevMode;
        EXPECT_EQ(_UIPRG(context, printer, &a), uiOk);
        win::DEVMODE copy{};
        if (a.devmode) std::memcpy(&copy, a.devmode, sizeof copy);
        _UIPRF(context, &a);
        return copy;
    };
    win::DEVMODE chosen = settings();
    EXPECT_EQ(chosen.dmPaperSize, win::DMPAPER_A4);
    EXPECT_EQ(chosen.dmScale, 50);
    EXPECT_EQ(chosen.dmDefaultSource, win::DMBIN_LOWER);
    uiPrAttrs size{};
    size.mask = uiPrPageSize;
    ASSERT_EQ(_UIPRG(context, printer, &size), uiOk);
    // A4 is 210 mm wide, which is 8.27 inches or 794 pixels at 96 to the inch. At 50 percent the
    // sheet takes in twice as many, 1588.
    EXPECT_EQ(size.pagewidth, 1588) << "A4 at half size: twice the pixels of 8.27 inches at 96 to the inch";

    // Opening the dialog is the step under test: Cancel adds no change of its own, so any
    // difference afterwards would come from the dialog's preparation.
    work("Printer Setup", [](win::HWND d) { return centre_of(d, win::IDCANCEL); });
    ASSERT_EQ(_UIPRRC(context, printer, nullptr), uiOk);
    win::DEVMODE kept = settings();
    EXPECT_EQ(kept.dmPaperSize, win::DMPAPER_A4);
    EXPECT_EQ(kept.dmScale, 50);
}

// A printer the system no longer has gives way to the default printer before a dialog shows.
TEST_F(PrinterDialogs, APrinterThatWentGivesWayToTheDefault) {
    const std::filesystem::path printcap = std::filesystem::temp_directory_path() /
                                           ("printer-dialogs-" + std::to_string(::getpid()) + ".printcap");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the printer list is read from it.
    std::ofstream(printcap) << "Office|the office printer:\n";
    setenv("WIN_PRINTCAP", printcap.c_str(), 1);
    uiPrAttrs office{};
    office.mask = uiPrPrinter;
    office.printer = uiString{const_cast<char*>("Office"), -1, 0};
    // Office exists at this point, so the printer can be bound to it; the same name would be
    // refused once the file below is rewritten.
    ASSERT_EQ(_UIPRS(context, printer, &office), uiOk);
    // Copies the name out before _UIPRF is called on the attributes; a null text reads as an empty
    // name.
    auto name = [&] {
        uiPrAttrs a{};
        a.mask = uiPrPrinter;
        EXPECT_EQ(_UIPRG(context, printer, &a), uiOk);
        std::string text(a.printer.text ? a.printer.text : "");
        _UIPRF(context, &a);
        return text;
    };
    EXPECT_EQ(name(), "Office");
    // Opening the file for writing empties it, which leaves a comment and no Office entry.
    std::ofstream(printcap) << "# no printers now\n";
    work("Print", [](win::HWND d) { return centre_of(d, win::IDCANCEL); });
    uint16_t cancelled = 0;
    ASSERT_EQ(_UIPRRJ(context, printer, &cancelled), uiOk);
    // The dialog was cancelled and the name still changes to PDF. The change to the default
    // printer is made before the dialog and is not one of the choices that Cancel drops.
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(name(), "PDF");
    // The variable holds for the whole process, so it is removed before the tests that follow, and
    // before the file it names.
    unsetenv("WIN_PRINTCAP");
    std::filesystem::remove(printcap);
}

// After a printer dialog the keyboard is back with the field that had it.
TEST_F(PrinterDialogs, TheFocusComesBackAfterwards) {
    uiWindowAttrs w{};
    w.mask = uiWnTitle | uiWnSize;
    w.title = uiString{const_cast<char*>("Focus Test"), -1, 0};
    w.wd = 300;
    w.ht = 120;
    uiWindow* window = _UIWNC(context, &w);
    ASSERT_NE(window, nullptr);
    uiViewAttrs at{};
    at.mask = uiVwPosition;
    at.x = 10, at.y = 10;
    uiFiAttrs f{};
    f.mask = uiFiCwidth;
    f.cwidth = 12;
    uiView* field = _UIFIC(context, _UIWNGC(context, window), &at, &f);
    ASSERT_NE(field, nullptr);
    _UIVWMP(context, field);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    // Runs the message queue for about 300 ms so that the work of showing the window is done
    // before the focus is set; a late message could otherwise move it.
    for (int i = 0; i < 30; ++i) {
        win::MSG m;
        while (win::PeekMessage(&m, 0, 0, 0, win::PM_REMOVE)) win::DispatchMessage(&m);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(_UIFST(context, field), uiOk);
    const win::HWND focused = win::GetFocus();
    // Without this check the comparison at the end would also hold if no window had the focus
    // before and none after.
    ASSERT_NE(focused, win::HWND{0});
    work("Printer Setup", [](win::HWND d) { return centre_of(d, win::IDCANCEL); });
    ASSERT_EQ(_UIPRRC(context, printer, nullptr), uiOk);
    EXPECT_EQ(win::GetFocus(), focused);
    EXPECT_EQ(_UIWND(context, window), uiOk);
}

}  // namespace
