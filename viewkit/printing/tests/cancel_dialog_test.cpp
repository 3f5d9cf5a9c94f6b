// The dialog shown while a print job runs, worked with xdotool on the test X server: its Cancel button stops a
// long job between pages, the job leaves no file, and the dialog goes away when the job ends.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <platform/window/api.h>
#include <viewkit/viewkit.h>

#include "command_output.h"

namespace {

// Prints pages to a PDF in a temporary folder while the dialog of the running job is on screen,
// then checks what the job returned, what became of the dialog and what the poppler tools find in
// the file. The fixture starts the application and makes a printer that asks for the dialog. A
// test begins the job, finds the dialog by its window class and the application's name, and feeds
// pages slowly enough for a click from a background shell to land between them. The click travels
// through the test X server, so the page breaks have to notice it while printing goes on.
constexpr const char* application = "Ledger Book";
constexpr int cancel_button = 401, document_text = 402, printing_text = 403;

std::string run(const std::string& command) { return command_output(command); }

// The buffer is zeroed first, so an item whose text cannot be read compares as an empty string.
// Text is cut at 127 characters.
std::string item_text(win::HWND dialog, int item) {
    char text[128] = {};
    win::GetDlgItemText(dialog, item, text, sizeof text);
    return text;
}

struct PrintJobs : ::testing::Test {
    yvContext* context = nullptr;
    uiPrinter* printer = nullptr;
    std::filesystem::path dir, file, clicked;

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        // A function-local static is initialised once in the process, so later tests reuse the
        // result of the first registration instead of registering again.
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        uiAppAttrs app{};
        app.mask = uiAppName;
        app.name = uiString{const_cast<char*>(application), -1, 0};
        ASSERT_EQ(_UIAPST(context, &app), uiOk);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
        // The process id in the folder's name keeps two runs of the test program on one machine
        // out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("cancel-dialog-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        file = dir / "stock.pdf";
        clicked = dir / "clicked";
        uiPrAttrs a{};
        a.mask = uiPrOutputFile | uiPrDocName | uiPrCancelDialog;
        a.outputfile = uiString{const_cast<char*>(file.c_str()), -1, 0};
        a.docname = uiString{const_cast<char*>("Stock list"), -1, 0};
        a.canceldialog = 1;
        printer = _UIPRC(context, &a);
        ASSERT_NE(printer, nullptr);
    }
    // Waits at most ten seconds (100 turns of 100 ms) for the marker file of a click, and not at
    // all when the test started none. The folder goes last, because the marker and the PDF both
    // live in it.
    void TearDown() override {
        // Any xdotool still running in the background has finished before the next test.
        for (int i = 0; i < 100 && !std::filesystem::exists(clicked) && started_clicking; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // What SetUp made is taken down in the reverse order: printer, window system, application,
        // context.
        EXPECT_EQ(_UIPRD(context, printer), uiOk);
        EXPECT_EQ(_UIWSSH(context), uiOk);
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
        std::filesystem::remove_all(dir);
    }

    bool started_clicking = false;
    // Reads the button's place now but clicks half a second later, from a shell of its own, so
    // that the caller can get on with printing. An item from x = 100 to 180 is clicked at x = 140.
    // The marker file is touched after the click and tells TearDown that the shell is done.
    void click_later(win::HWND dialog, int item) {
        win::RECT r{};
        win::GetWindowRect(win::GetDlgItem(dialog, item), &r);
        std::string command = "(sleep 0.5; xdotool mousemove " + std::to_string((r.left + r.right) / 2) + " " +
                              std::to_string((r.top + r.bottom) / 2) + " click 1; touch '" + clicked.string() +
                              "') >/dev/null 2>&1 &";
        // Set before the shell starts, so that TearDown waits for the marker even when the test
        // ends early.
        started_clicking = true;
        std::system(command.c_str());
    }

    /// Prints up to `pages` pages, each taking a while; the number of pages begun before the job stopped.
    int print_slowly(int pages, uiStatus* stopped_with) {
        *stopped_with = uiOk;
        // A page break comes before the text of each page. When the break for page 8 fails, seven
        // pages were printed and 7 is returned, with the failing status in stopped_with.
        for (int page = 1; page <= pages; ++page) {
            uiStatus status = _UIPRNP(context);
            if (status != uiOk) {
                *stopped_with = status;
                return page - 1;
            }
            std::string line = "Stock page " + std::to_string(page);
            _UIOTXS(context, line.c_str(), -1, 100, 200);
            // At 100 ms a page, a job of 100 pages takes at least ten seconds, so the click half a
            // second in falls well inside it.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return pages;
    }
};

TEST_F(PrintJobs, CancelStopsALongJobAndLeavesNoFile) {
    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    // "#32770" is the window class of standard dialogs. The caption is the application name given
    // in SetUp, so the search depends on both.
    win::HWND dialog = win::FindWindow("#32770", application);
    ASSERT_NE(dialog, 0) << "no dialog while the job runs";
    EXPECT_TRUE(win::IsWindowVisible(dialog));
    EXPECT_EQ(item_text(dialog, document_text), "Stock list");
    EXPECT_EQ(item_text(dialog, printing_text), "Printing");
    EXPECT_EQ(item_text(dialog, cancel_button), "&Cancel");
    click_later(dialog, cancel_button);

    uiStatus stopped = uiOk;
    const int pages = 100;
    const int printed = print_slowly(pages, &stopped);
    EXPECT_EQ(stopped, uiFailed) << "the page break reports the cancel";
    EXPECT_LT(printed, pages);
    EXPECT_EQ(_UIPRNP(context), uiFailed);  // and goes on reporting it
    // Ending the drawing succeeds even for a cancelled job, and the dialog must be gone by then,
    // before the job itself is finished.
    EXPECT_EQ(_UISFDE(context), uiOk);
    EXPECT_FALSE(win::IsWindow(dialog)) << "the dialog outlived the job";
    EXPECT_EQ(_UIPRQJ(context, printer), uiOk);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a cancelled job left a file";

    // The printer is idle again: a set is taken, and the next job prints whole.
    uiPrAttrs a{};
    // The output file is not named again: the printer still holds the one from SetUp, and the next
    // job writes there.
    a.mask = uiPrCancelDialog;
    a.canceldialog = 1;
    EXPECT_EQ(_UIPRS(context, printer, &a), uiOk);
    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    dialog = win::FindWindow("#32770", application);
    EXPECT_NE(dialog, 0);
    EXPECT_EQ(print_slowly(3, &stopped), 3);
    EXPECT_EQ(_UISFDE(context), uiOk);
    EXPECT_EQ(_UIPRQJ(context, printer), uiOk);
    EXPECT_FALSE(dialog && win::IsWindow(dialog));
    std::string info = run("pdfinfo '" + file.string() + "' 2>&1");
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    // Asking for page 3 alone shows that the text landed on its own page, not just somewhere in
    // the file.
    EXPECT_NE(run("pdftotext -f 3 -l 3 '" + file.string() + "' - 2>&1").find("Stock page 3"), std::string::npos);
}

// The fixture's printer asks for the dialog, so the test first turns that off and then looks for
// the window once the job has begun.
TEST_F(PrintJobs, NoDialogUnlessAskedFor) {
    uiPrAttrs a{};
    a.mask = uiPrCancelDialog;
    a.canceldialog = 0;
    ASSERT_EQ(_UIPRS(context, printer, &a), uiOk);
    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    EXPECT_EQ(win::FindWindow("#32770", application), 0);
    uiStatus stopped = uiOk;
    EXPECT_EQ(print_slowly(2, &stopped), 2);
    EXPECT_EQ(_UISFDE(context), uiOk);
    EXPECT_EQ(_UIPRQJ(context, printer), uiOk);
    EXPECT_NE(run("pdfinfo '" + file.string() + "' 2>&1").find("Pages:           2"), std::string::npos);
}

}  // namespace
