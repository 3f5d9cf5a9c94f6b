// Printers and print jobs: attributes, errors that leave the printer as it was, and jobs written to PDF files
// that the poppler tools read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <viewkit/viewkit.h>

#include "../../tests/fixture.h"
#include "command_output.h"

namespace {

struct Printing : StartedWindowSystem {
    std::filesystem::path dir;
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        StartedWindowSystem::SetUp();
        dir = std::filesystem::temp_directory_path() / ("printing-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        StartedWindowSystem::TearDown();
    }

    static uiString text(const char* s) { return uiString{const_cast<char*>(s), -1, 0}; }

    std::string name_of(uiPrinter* printer) {
        uiPrAttrs a{};
        a.mask = uiPrPrinter;
        EXPECT_EQ(_UIPRG(context, printer, &a), uiOk);
        std::string name(a.printer.text ? a.printer.text : "", a.printer.length > 0 ? a.printer.length : 0);
        _UIPRF(context, &a);
        return name;
    }

    static std::string run(const std::string& command) { return command_output(command); }

    /// The page count pdfinfo reads from a file; -1 when it reads none.
    static int pages_in(const std::string& file) {
        std::string info = run("pdfinfo '" + file + "' 2>&1");
        std::size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }

    /// Prints `pages` pages, each with one line of text, calling the page break before every page.
    void print_pages(uiPrinter* printer, int pages) {
        ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
        for (int page = 1; page <= pages; ++page) {
            ASSERT_EQ(_UIPRNP(context), uiOk);
            std::string line = "Quarterly totals page " + std::to_string(page);
            ASSERT_EQ(_UIOTXS(context, line.c_str(), -1, 100, 200), uiOk);
        }
        ASSERT_EQ(_UISFDE(context), uiOk);
        ASSERT_EQ(_UIPRQJ(context, printer), uiOk);
    }
};

TEST_F(Printing, ThreeLandscapePagesToAFileKeepTheirText) {
    std::string file = (dir / "report.pdf").string();
    uiPrAttrs a{};
    a.mask = uiPrLandscape | uiPrOutputFile | uiPrDocName;
    a.landscape = 1;
    a.outputfile = text(file.c_str());
    a.docname = text("Quarterly figures");
    uiPrinter* printer = _UIPRC(context, &a);
    ASSERT_NE(printer, nullptr);

    uiPrAttrs got{};
    got.mask = uiPrPageSize | uiPrLandscape | uiPrRendered;
    got.rendered = 7;
    ASSERT_EQ(_UIPRG(context, printer, &got), uiOk);
    EXPECT_EQ(got.landscape, 1);
    EXPECT_EQ(got.rendered, 0);
    EXPECT_GT(got.pagewidth, got.pageheight);

    print_pages(printer, 3);
    EXPECT_EQ(_UIPRD(context, printer), uiOk);

    std::string info = run("pdfinfo '" + file + "' 2>&1");
    EXPECT_EQ(pages_in(file), 3) << info;
    EXPECT_NE(info.find("792 x 612"), std::string::npos) << info;  // Letter, on its side
    for (int page = 1; page <= 3; ++page) {
        std::string n = std::to_string(page);
        std::string words = run("pdftotext -f " + n + " -l " + n + " '" + file + "' - 2>&1");
        EXPECT_NE(words.find("Quarterly totals page " + n), std::string::npos) << "page " << n << ": " << words;
    }
}

TEST_F(Printing, NamesAndRefusedChangesLeaveThePrinterAsItWas) {
    uiPrinter* printer = _UIPRC(context, nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(name_of(printer), "PDF");

    uiPrAttrs a{};
    a.mask = uiPrPrinter;
    a.printer = text("");
    ASSERT_EQ(_UIPRS(context, printer, &a), uiOk);
    EXPECT_EQ(name_of(printer), "PDF, PDF:");

    uiPrAttrs settings{};
    settings.mask = uiPrDevMode | uiPrCopies;
    ASSERT_EQ(_UIPRG(context, printer, &settings), uiOk);
    ASSERT_NE(settings.devmode, nullptr);

    struct Case {
        const char* what;
        uiPrAttrs attributes;
        uiStatus status;
    };
    uiPrAttrs unknown{};
    unknown.mask = uiPrPrinter | uiPrCopies;
    unknown.printer = text("No Such Printer");
    unknown.copies = 4;
    uiPrAttrs bad_port{};
    bad_port.mask = uiPrPrinter | uiPrLandscape;
    bad_port.printer = text("pdf, LPT9:");
    bad_port.landscape = 1;
    uiPrAttrs short_settings{};
    short_settings.mask = uiPrDevMode | uiPrCopies;
    short_settings.devmode = settings.devmode;
    short_settings.devmodesize = static_cast<uint16_t>(settings.devmodesize - 1);
    short_settings.copies = 9;
    for (const Case& c : {Case{"unknown printer", unknown, uiNoRoom}, Case{"port not of the printer", bad_port, uiNoRoom},
                          Case{"settings of another size", short_settings, uiWrongState}}) {
        EXPECT_EQ(_UIPRS(context, printer, &c.attributes), c.status) << c.what;
        uiPrAttrs now{};
        now.mask = uiPrCopies | uiPrLandscape;
        ASSERT_EQ(_UIPRG(context, printer, &now), uiOk);
        EXPECT_EQ(now.copies, 1) << c.what;
        EXPECT_EQ(now.landscape, 0) << c.what;
        EXPECT_EQ(name_of(printer), "PDF, PDF:") << c.what;
    }
    _UIPRF(context, &settings);

    // The port may be named in any case.
    a.printer = text("pdf, file:");
    EXPECT_EQ(_UIPRS(context, printer, &a), uiOk);
    EXPECT_EQ(_UIPRNP(context), uiWrongState);  // no printer is current
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
}

TEST_F(Printing, ASetDuringAJobIsRefusedAndEachJobGoesToItsOwnFile) {
    std::string first = (dir / "first.pdf").string(), second = (dir / "second.pdf").string();
    uiPrAttrs a{};
    a.mask = uiPrOutputFile;
    a.outputfile = text(first.c_str());
    uiPrinter* printer = _UIPRC(context, &a);
    ASSERT_NE(printer, nullptr);

    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    a.outputfile = text(second.c_str());
    EXPECT_EQ(_UIPRS(context, printer, &a), uiWrongState);
    uiPrBand band{};
    EXPECT_EQ(_UIPRGB(context, &band), 0);  // one band: the whole page
    EXPECT_GT(band.width, 0);
    EXPECT_EQ(_UIOTXS(context, "one", -1, 50, 50), uiOk);
    ASSERT_EQ(_UISFDE(context), uiOk);
    ASSERT_EQ(_UIPRQJ(context, printer), uiOk);

    ASSERT_EQ(_UIPRS(context, printer, &a), uiOk);
    print_pages(printer, 2);
    EXPECT_EQ(pages_in(first), 1);
    EXPECT_EQ(pages_in(second), 2);
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
}

}  // namespace
