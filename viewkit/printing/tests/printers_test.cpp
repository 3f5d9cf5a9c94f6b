// Printers and print jobs: attributes, errors that leave the printer as it was, and jobs written to PDF files
// that the poppler tools read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <viewkit/viewkit.h>

#include "../../tests/fixture.h"
#include "command_output.h"

namespace {

// Drives the public printing calls and judges a job by the file it leaves. The fixture gives each
// test a running window system and a folder of its own; helpers set attributes, print numbered
// pages and pass the PDF to the poppler tools. A job is begun on the printer's surface, drawn,
// ended and then finished, and its file is read after that last call. One derived fixture starts
// the application in a Hebrew character set, another puts a recording command in place of the
// system's print command, so that jobs for queues can be inspected as well.
struct Printing : StartedWindowSystem {
    std::filesystem::path dir;
    void SetUp() override {
        // The last argument keeps a platform already chosen in the environment, and the call
        // stands before the window system starts so that it can take effect.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        StartedWindowSystem::SetUp();
        dir = std::filesystem::temp_directory_path() / ("printing-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        StartedWindowSystem::TearDown();
    }

    // Wraps the characters without copying them, so the string behind them must outlive the call
    // that reads the attributes. The length -1 goes with text that ends in a zero byte.
    static uiString text(const char* s) { return uiString{const_cast<char*>(s), -1, 0}; }

    // Takes as many characters as the reported length says, and gives an empty name when the text
    // is null or the length is not positive.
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
        // Skips the six characters of "Pages:"; atoi passes over the blanks that follow, so
        // "Pages:           3" gives 3.
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }

    /// Prints `pages` pages, each with one line of text, calling the page break before every page.
    void print_pages(uiPrinter* printer, int pages) {
        // A failed ASSERT in this helper leaves the helper and not the test, so the caller carries
        // on and fails again on the file it then reads.
        ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
        for (int page = 1; page <= pages; ++page) {
            // The break before the first page opens that page and adds no blank one: three turns
            // make a file of three pages.
            ASSERT_EQ(_UIPRNP(context), uiOk);
            std::string line = "Quarterly totals page " + std::to_string(page);
            ASSERT_EQ(_UIOTXS(context, line.c_str(), -1, 100, 200), uiOk);
        }
        ASSERT_EQ(_UISFDE(context), uiOk);
        ASSERT_EQ(_UIPRQJ(context, printer), uiOk);
    }
};

// Checks the orientation twice, in the attributes before the job and in the finished file, then
// reads each page on its own so that a line on the wrong page is noticed.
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
    // Starts at 7 so that the 0 expected below must come from the call.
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

uiFont* sans(yvContext* context, uint32_t points) {
    uiFontSpec spec{};
    spec.mask = uiFnFace | uiFnSize;
    spec.face = uiString{const_cast<char*>("DejaVu Sans"), -1, 0};
    // The size is given in hundredths of a point, so 12 points become 1200.
    spec.size = points * 100;
    return _UIFNLK(context, &spec);
}

/// Where pdftotext -bbox puts a word on the page, in points from the top-left corner; x < 0 when it is not there.
struct WordBox {
    // Negative coordinates mark a word that was not found; real positions on the page are not
    // negative.
    double x = -1, y = -1;
};
// Looks for the word between its tags, so "A" does not match a longer word that contains it. From
// there it goes back to the start of the same element and reads its attributes; the 6 skips the
// characters of xMin=" and yMin=".
WordBox box_of(const std::string& bbox, const std::string& word) {
    std::size_t at = bbox.find(">" + word + "</word>");
    if (at == std::string::npos) return {};
    std::size_t start = bbox.rfind("<word", at);
    WordBox b;
    std::sscanf(bbox.c_str() + bbox.find("xMin=\"", start) + 6, "%lf", &b.x);
    std::sscanf(bbox.c_str() + bbox.find("yMin=\"", start) + 6, "%lf", &b.y);
    return b;
}

// A printed page says its text as text in its fonts and its plain shapes as vectors; only what the raster made
// (here a rectangle inverted through not-exclusive-or) is an image. The page's pixel (0, 0) is the corner of the
// printable area, a quarter of an inch in, and 96 pixels make an inch of paper.
TEST_F(Printing, APageKeepsTextAsTextAndShapesAsVectors) {
    std::string file = (dir / "page.pdf").string();
    uiPrAttrs a{};
    a.mask = uiPrOutputFile;
    a.outputfile = text(file.c_str());
    uiPrinter* printer = _UIPRC(context, &a);
    ASSERT_NE(printer, nullptr);
    uiSurfaceAttrs surface{};
    surface.mask = uiSfSize | uiSfResolution;
    ASSERT_EQ(_UISFG(context, reinterpret_cast<uiSurface*>(printer), &surface), uiOk);
    EXPECT_EQ(surface.pixels_per_inch_y, 96);
    // Letter is 8.5 by 11 inches, 816 by 1056 pixels at 96 to the inch. A quarter inch is 24
    // pixels on each side, which leaves 768 by 1008.
    EXPECT_EQ(surface.width, 816 - 2 * 24);  // Letter less the margins
    EXPECT_EQ(surface.height, 1056 - 2 * 24);

    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    // The graphic context draws through the printer's colormap.
    uiPrAttrs held{};
    held.mask = uiPrColormap;
    ASSERT_EQ(_UIPRG(context, printer, &held), uiOk);
    ASSERT_NE(held.colormap, nullptr);
    EXPECT_EQ(_UIGRGCP(context), held.colormap);
    uiFont* font = sans(context, 12);
    ASSERT_NE(font, nullptr);
    _UIOTX(context, "Corner", -1, font, 0, 20, -1);
    // The last argument is the width the line has to fill, here 400 pixels; -1 in the other calls
    // leaves the text at its natural width.
    _UIOTX(context, "A justified line fills its width.", -1, font, 96, 96, 400);
    _UIOTX(context, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world", -1, font, 96, 140, -1);
    // The angle is in sixty-fourths of a degree, so this is a quarter turn. It is set back to 0
    // after the word so that what follows is drawn upright.
    _UIGRSL(context, 90 * 64);
    _UIOTX(context, "turned", -1, font, 600, 200, -1);
    _UIGRSL(context, 0);
    const uiRect filled{96, 300, 200, 100};
    _UIOFRT(context, &filled);
    _UIOLIN(context, 96, 450, 480, 450);
    ASSERT_EQ(_UISFDE(context), uiOk);
    ASSERT_EQ(_UIPRQJ(context, printer), uiOk);

    const std::string images_before = run("pdfimages -list '" + file + "' 2>&1");
    // pdfimages prints two heading lines before its list, so two line breaks mean no image, and
    // the three expected further down mean one.
    EXPECT_EQ(std::count(images_before.begin(), images_before.end(), '\n'), 2) << "no images:\n" << images_before;
    const std::string words = run("pdftotext '" + file + "' - 2>&1");
    for (const char* word : {"Corner", "justified", "fills", "width."})
        EXPECT_NE(words.find(word), std::string::npos) << word << " in " << words;
    // Hebrew comes out in the order it is read, whatever marks pdftotext adds around it.
    const std::size_t hebrew = words.find("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    EXPECT_NE(hebrew, std::string::npos) << words;
    EXPECT_LT(hebrew, words.find("world")) << words;
    EXPECT_NE(words.find("turned"), std::string::npos) << words;
    const std::string bbox = run("pdftotext -bbox '" + file + "' - 2>&1");
    WordBox corner = box_of(bbox, "Corner"), justified = box_of(bbox, "justified");
    EXPECT_NEAR(corner.x, 18, 1.5) << bbox;  // a quarter inch is 18 points
    // The two lines were drawn at heights 20 and 96, 76 pixels apart. A pixel is 0.75 of a point,
    // so the words should lie 57 points apart.
    EXPECT_NEAR(justified.y, corner.y + 76 * 0.75, 2) << bbox;
    EXPECT_GT(justified.x, box_of(bbox, "A").x + 25) << "the words are spread over the width: " << bbox;

    // An inverted rectangle reads the page: it is printed as the pixels it made.
    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    _UIOFRT(context, &filled);
    // With this function a pixel turns white where source and page agree. Black drawn on the black
    // rectangle therefore gives white, a result that depends on what is already on the page.
    _UIGRST(context, uiFnEquivalent);
    // Lies wholly inside the filled rectangle, which spans 96 to 296 across and 300 to 400 down,
    // so all the pixels it reads are black.
    const uiRect inverted{146, 320, 100, 60};
    _UIOFRT(context, &inverted);
    ASSERT_EQ(_UISFDE(context), uiOk);
    ASSERT_EQ(_UIPRQJ(context, printer), uiOk);
    const std::string images_after = run("pdfimages -list '" + file + "' 2>&1");
    EXPECT_EQ(std::count(images_after.begin(), images_after.end(), '\n'), 3) << "one image:\n" << images_after;
    // At 96 dots to the inch the page's pixels are the surface's, moved by the margin.
    const std::string pixel = run("pdftoppm -r 96 -x " + std::to_string(24 + 196) + " -y " + std::to_string(24 + 350) +
                                  " -W 1 -H 1 -png '" + file + "' | convert png:- -format '%[hex:p{0,0}]' info:");
    // The point (120, 350) is in the filled rectangle but left of the inverted one, which starts
    // at 146, so it must stay black. The other sample, (196, 350), is the middle of the inverted
    // one. Both are moved by the 24 pixels of the margin.
    const std::string outside =
        run("pdftoppm -r 96 -x " + std::to_string(24 + 120) + " -y " + std::to_string(24 + 350) + " -W 1 -H 1 -png '" +
            file + "' | convert png:- -format '%[hex:p{0,0}]' info:");
    EXPECT_EQ(pixel, "FFFFFF") << "black inverted is white";
    EXPECT_EQ(outside, "000000");
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
}

// A line drawn as one run reaches the page as one: a text extractor reads a justified line and a
// right-to-left word in their order, a line at a time.
TEST_F(Printing, LinesReachThePageAsRunsOfText) {
    std::string file = (dir / "runs.pdf").string();
    uiPrAttrs a{};
    a.mask = uiPrOutputFile;
    a.outputfile = text(file.c_str());
    uiPrinter* printer = _UIPRC(context, &a);
    ASSERT_NE(printer, nullptr);
    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    uiFont* font = sans(context, 12);
    ASSERT_NE(font, nullptr);
    _UIOTX(context, "Totals of the quarter are spread over the line.", -1, font, 96, 96, 420);
    _UIOTX(context, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world", -1, font, 96, 140, -1);
    _UIGRSE(context, 2);
    _UIOTX(context, "\xD7\x91\xD7\x95\xD7\xA7\xD7\xA8 \xD7\x98\xD7\x95\xD7\x91 morning", -1, font, 96, 180, -1);
    _UIGRSE(context, 1);
    ASSERT_EQ(_UISFDE(context), uiOk);
    ASSERT_EQ(_UIPRQJ(context, printer), uiOk);
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
    const std::string words = run("pdftotext '" + file + "' - 2>&1");
    EXPECT_NE(words.find("Totals of the quarter are spread over the line."), std::string::npos) << words;
    // Each line whole, its Hebrew words whole, whatever direction marks the extractor adds.
    auto line_of = [&](const char* word) {
        const std::size_t at = words.find(word);
        if (at == std::string::npos) return std::string();
        // A word on the first line has no line break before it, so the line then starts at 0. A
        // word that is missing gave an empty string above, which fails the searches below.
        const std::size_t start = words.rfind('\n', at) == std::string::npos ? 0 : words.rfind('\n', at) + 1;
        return words.substr(start, words.find('\n', at) - start);
    };
    EXPECT_NE(line_of("world").find("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"), std::string::npos) << words;
    EXPECT_NE(line_of("morning").find("\xD7\x91\xD7\x95\xD7\xA7\xD7\xA8 \xD7\x98\xD7\x95\xD7\x91"), std::string::npos)
        << words;
    // Read in the file's own order, as the extractor's raw mode does, every Hebrew word is still whole.
    const std::string raw = run("pdftotext -raw '" + file + "' - 2>&1");
    for (const char* word :
         {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\x91\xD7\x95\xD7\xA7\xD7\xA8", "\xD7\x98\xD7\x95\xD7\x91"})
        EXPECT_NE(raw.find(word), std::string::npos) << word << " in " << raw;
}

/// An application whose text is Hebrew in ISO 8859-8, read right to left, printing.
struct HebrewPrinting : Printing {
    // Repeats the start-up instead of calling the base version, because the character set and the
    // text order have to be in the attributes when the application starts. The folder gets the
    // same name as in the base class, whose TearDown removes it.
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        uiAppAttrs attributes{};
        attributes.mask = uiAppDefaultCharset | uiAppTextOrder;
        attributes.default_charset = 38;
        attributes.text_order = uiOrderRightToLeft;
        ASSERT_EQ(_UIAPST(context, &attributes), uiOk);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
        dir = std::filesystem::temp_directory_path() / ("printing-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
};

TEST_F(HebrewPrinting, WordsOfAnotherSetReachThePageWhole) {
    std::string file = (dir / "hebrew.pdf").string();
    uiPrAttrs a{};
    a.mask = uiPrOutputFile;
    a.outputfile = text(file.c_str());
    uiPrinter* printer = _UIPRC(context, &a);
    ASSERT_NE(printer, nullptr);
    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    uiFont* font = sans(context, 12);
    ASSERT_NE(font, nullptr);
    // "boker tov" and a Latin word, in ISO 8859-8.
    _UIOTX(context, "\xE1\xE5\xF7\xF8 \xE8\xE5\xE1 morning", -1, font, 96, 96, -1);
    _UIOTX(context, "\xE1\xE5\xF7\xF8 \xE8\xE5\xE1 evening", -1, font, 96, 140, 150);
    ASSERT_EQ(_UISFDE(context), uiOk);
    ASSERT_EQ(_UIPRQJ(context, printer), uiOk);
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
    // The text goes in as one byte a letter and pdftotext gives UTF-8 back, so the letter drawn as
    // E1 is looked for as D7 91.
    const std::string words = run("pdftotext '" + file + "' - 2>&1");
    // Each line in its own order: the Hebrew words whole, read right to left before the Latin word.
    for (const char* latin : {"morning", "evening"}) {
        const std::size_t at = words.find(latin);
        ASSERT_NE(at, std::string::npos) << words;
        // When no line break comes before the word, rfind gives npos, and adding 1 wraps it round
        // to 0, the start of the text.
        const std::size_t line = words.rfind('\n', at) + 1;
        const std::string text = words.substr(line, words.find('\n', at) - line);
        EXPECT_NE(text.find("\xD7\x91\xD7\x95\xD7\xA7\xD7\xA8 \xD7\x98\xD7\x95\xD7\x91"), std::string::npos) << words;
    }
}

// Tries changes that must be refused as a whole, then changes that must be taken. Each refused set
// pairs one bad value with a good one, and the good one must not reach the printer either.
TEST_F(Printing, NamesAndRefusedChangesLeaveThePrinterAsItWas) {
    uiPrinter* printer = _UIPRC(context, nullptr);
    ASSERT_NE(printer, nullptr);
    // A printer made without a name reports the bare name of the default one. After a set with an
    // empty name it reports the device together with its port.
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

    // One refused set: the attributes, the status it must return, and a label for the failure
    // message.
    struct Case {
        const char* what;
        uiPrAttrs attributes;
        uiStatus status;
    };
    uiPrAttrs unknown{};
    unknown.mask = uiPrPrinter | uiPrCopies;
    unknown.printer = text("No Such Printer");
    // A valid value beside the unknown name. If it were stored before the name is checked, the
    // count read back would be 4 instead of 1.
    unknown.copies = 4;
    uiPrAttrs bad_port{};
    bad_port.mask = uiPrPrinter | uiPrLandscape;
    bad_port.printer = text("pdf, LPT9:");
    bad_port.landscape = 1;
    uiPrAttrs short_settings{};
    short_settings.mask = uiPrDevMode | uiPrCopies;
    short_settings.devmode = settings.devmode;
    // The structure itself is good and only its stated size is one byte short, so the refusal must
    // come from the size.
    short_settings.devmodesize = static_cast<uint16_t>(settings.devmodesize - 1);
    short_settings.copies = 9;
    for (const Case& c :
         {Case{"unknown printer", unknown, uiNoRoom}, Case{"port not of the printer", bad_port, uiNoRoom},
          Case{"settings of another size", short_settings, uiWrongState}}) {
        EXPECT_EQ(_UIPRS(context, printer, &c.attributes), c.status) << c.what;
        uiPrAttrs now{};
        now.mask = uiPrCopies | uiPrLandscape;
        ASSERT_EQ(_UIPRG(context, printer, &now), uiOk);
        EXPECT_EQ(now.copies, 1) << c.what;
        EXPECT_EQ(now.landscape, 0) << c.what;
        EXPECT_EQ(name_of(printer), "PDF, PDF:") << c.what;
    }
    // Stays behind the loop, because one of the cases borrows the settings pointer held here.
    _UIPRF(context, &settings);

    // The port may be named in any case; another port of the same printer keeps the printer's settings.
    uiPrAttrs scaled{};
    scaled.mask = uiPrDevMode;
    ASSERT_EQ(_UIPRG(context, printer, &scaled), uiOk);
    // The settings come back as a structure the caller may change and pass in again; the size
    // reported with it goes back unchanged and matches this time.
    static_cast<win::DEVMODE*>(scaled.devmode)->dmScale = 50;
    ASSERT_EQ(_UIPRS(context, printer, &scaled), uiOk);
    _UIPRF(context, &scaled);
    a.printer = text("pdf, file:");
    EXPECT_EQ(_UIPRS(context, printer, &a), uiOk);
    // The name was given in lower case and is reported in the printer's own spelling.
    EXPECT_EQ(name_of(printer), "PDF, FILE:");
    scaled.mask = uiPrDevMode;
    ASSERT_EQ(_UIPRG(context, printer, &scaled), uiOk);
    // A change of port on the same device keeps the scale of 50; loading the device's default
    // settings again would have lost it.
    EXPECT_EQ(static_cast<win::DEVMODE*>(scaled.devmode)->dmScale, 50);
    _UIPRF(context, &scaled);
    EXPECT_EQ(_UIPRNP(context), uiWrongState);  // no printer is current
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
}

// While the first job runs, a new output file is refused; the same attributes are taken once the
// job is finished. The page counts, one and two, show that each job went to the file that was set
// when it began.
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
    // No page break was called in this job, and the text still gets a page: the first one needs no
    // explicit break.
    EXPECT_EQ(_UIOTXS(context, "one", -1, 50, 50), uiOk);
    ASSERT_EQ(_UISFDE(context), uiOk);
    ASSERT_EQ(_UIPRQJ(context, printer), uiOk);

    ASSERT_EQ(_UIPRS(context, printer, &a), uiOk);
    print_pages(printer, 2);
    EXPECT_EQ(pages_in(first), 1);
    EXPECT_EQ(pages_in(second), 2);
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
}

TEST_F(Printing, AJobShowsTheBusyCursorWhenItStarts) {
    std::string file = (dir / "busy.pdf").string();
    uiPrAttrs a{};
    a.mask = uiPrOutputFile;
    a.outputfile = text(file.c_str());
    uiPrinter* printer = _UIPRC(context, &a);
    ASSERT_NE(printer, nullptr);
    // Loading a predefined cursor gives a shared handle, so the handles can be compared directly
    // with the one that is current.
    const win::HCURSOR wait = win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_WAIT));
    const win::HCURSOR arrow = win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_ARROW));
    ASSERT_EQ(_UIWSBS(context, 1), uiOk);
    // The application is already busy but the arrow is showing, so the wait cursor found after the
    // job begins must have been set by that call.
    win::SetCursor(arrow);  // as a pointer move over another program's window would leave it

    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    EXPECT_EQ(win::GetCursor(), wait);
    ASSERT_EQ(_UISFDE(context), uiOk);
    ASSERT_EQ(_UIPRQJ(context, printer), uiOk);
    EXPECT_EQ(_UIWSBS(context, 0), uiOk);
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
}

// Jobs for the system's print queues. The queues come from a printcap file of the test's own, and a recording
// print command stands first on PATH: it keeps its arguments, a copy of the file it was given and that file's
// mode, and exits with the status the test asks for.
constexpr const char* recording_command = R"(#!/bin/sh
PATH=/usr/bin:/bin
n=$(( $(ls "$RECORD_DIR" | grep -c '^args') + 1 ))
{ printf "%s\n" "$0"; for argument in "$@"; do printf "%s\n" "$argument"; done; } > "$RECORD_DIR/args$n"
for argument in "$@"; do file=$argument; done
cp "$file" "$RECORD_DIR/job$n.pdf"
stat -c %a "$file" > "$RECORD_DIR/mode$n"
exit $(cat "$RECORD_DIR/status" 2>/dev/null || echo 0)
)";

// Puts the queues, the print command and the temporary folder for spooled files under the test's
// own folder. A job then leaves its arguments, its file and its mode there to be read, and no real
// queue is touched.
struct QueuePrinting : Printing {
    std::filesystem::path bin, calls, spool;
    std::string saved_path, saved_tmpdir;

    void SetUp() override {
        Printing::SetUp();
        bin = dir / "bin", calls = dir / "calls", spool = dir / "spool";
        for (const auto& folder : {bin, calls, spool}) std::filesystem::create_directories(folder);
        // The first entry runs over two lines, joined by the backslash, and its name ends at the
        // bar. The second is a queue whose name starts with a dash and could be taken for an
        // option.
        std::ofstream(dir / "printcap") << "# the test's queues\n"
                                           "lab|Laboratory laser:\\\n\t:lp=/dev/null:\n"
                                           "-o rogue queue:\n";
        saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
        saved_tmpdir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        setenv("WIN_PRINTCAP", (dir / "printcap").c_str(), 1);
        // Comes after the base SetUp, which has already worked out its folder from the system's
        // temporary directory. From here on temporary files land in the spool folder, where
        // leftovers can be seen.
        setenv("TMPDIR", spool.c_str(), 1);
        setenv("RECORD_DIR", calls.c_str(), 1);
        install("lp");
        // The test's folder stands first, so its lp is found before the machine's; the rest of the
        // path stays for the poppler tools.
        setenv("PATH", (bin.string() + ":" + saved_path).c_str(), 1);
    }
    // The environment belongs to the process, so it is put back for the tests that follow before
    // the base class deletes the folder it pointed into. An empty saved TMPDIR is taken to mean
    // that it was not set.
    void TearDown() override {
        setenv("PATH", saved_path.c_str(), 1);
        if (saved_tmpdir.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", saved_tmpdir.c_str(), 1);
        unsetenv("WIN_PRINTCAP");
        unsetenv("WIN_PRINT_FILE");
        Printing::TearDown();
    }

    // The temporary stream closes the script before its mode is changed, so the command is
    // complete and executable when a job runs it.
    void install(const std::string& name) {
        std::ofstream(bin / name) << recording_command;
        std::filesystem::permissions(bin / name, std::filesystem::perms::owner_all);
    }

    /// The argument lists of the print command's runs, in order.
    std::vector<std::vector<std::string>> runs() const {
        // Reads args1, args2 and so on until a number is missing. The script writes one argument
        // to a line, the command's own path first, so element 0 of each list is the path and the
        // last element is the file.
        std::vector<std::vector<std::string>> all;
        for (int n = 1;; ++n) {
            std::ifstream in(calls / ("args" + std::to_string(n)));
            if (!in) return all;
            std::vector<std::string> arguments;
            for (std::string line; std::getline(in, line);) arguments.push_back(line);
            all.push_back(arguments);
        }
    }
    // Runs count from 1 here, while the list from runs() starts at 0: its element 0 belongs to
    // job1.pdf.
    std::string copy_of_run(int n) const { return (calls / ("job" + std::to_string(n) + ".pdf")).string(); }
    std::string mode_of_run(int n) const {
        std::string mode;
        std::ifstream(calls / ("mode" + std::to_string(n))) >> mode;
        return mode;
    }
    bool spool_is_empty() const { return std::filesystem::is_empty(spool); }

    uiPrinter* printer_for(const char* name, const char* docname = "", uint16_t copies = 1) {
        uiPrAttrs a{};
        a.mask = uiPrPrinter | uiPrDocName | uiPrCopies;
        a.printer = text(name);
        a.docname = text(docname);
        a.copies = copies;
        return _UIPRC(context, &a);
    }
    // Sets the printer's name and its output file together; an empty file name takes an earlier
    // file away, so that the port decides again.
    void set_output(uiPrinter* printer, const char* name, const char* file) {
        uiPrAttrs a{};
        a.mask = uiPrPrinter | uiPrOutputFile;
        a.printer = text(name);
        a.outputfile = text(file);
        ASSERT_EQ(_UIPRS(context, printer, &a), uiOk) << name << " / " << file;
    }
};

// Follows one job from the printer to the command line: queue, copies and title become options,
// the file comes last, and the copy kept by the script holds both pages. The mode 600 lets only
// the file's owner read it.
TEST_F(QueuePrinting, AJobForAQueueReachesThePrintCommandAsAPrivatePdf) {
    uiPrinter* printer = printer_for("lab", "Pay slips", 2);
    ASSERT_NE(printer, nullptr);
    print_pages(printer, 2);
    EXPECT_EQ(_UIPRD(context, printer), uiOk);

    auto all = runs();
    ASSERT_EQ(all.size(), 1u);
    const std::vector<std::string>& arguments = all[0];
    // The command's path, six option words and the file.
    ASSERT_EQ(arguments.size(), 8u);
    EXPECT_EQ(
        std::vector<std::string>(arguments.begin(), arguments.end() - 1),
        (std::vector<std::string>{(bin / "lp").string(), "-s", "-dlab", "-n2", "-tPay slips", "-o", "media=Letter"}));
    // A search from the end limited to position 0 tests for a prefix: the file handed over must
    // lie in the spool folder.
    EXPECT_EQ(arguments.back().rfind(spool.string() + "/", 0), 0u) << arguments.back();
    EXPECT_EQ(pages_in(copy_of_run(1)), 2);
    EXPECT_NE(run("pdftotext '" + copy_of_run(1) + "' -").find("Quarterly totals page 2"), std::string::npos);
    EXPECT_EQ(mode_of_run(1), "600");
    EXPECT_TRUE(spool_is_empty());  // the file handed over is gone
}

// Shows which destination wins. An output file comes before the port; the FILE: port without one
// goes to the file in WIN_PRINT_FILE; the queue's port without one goes to the print command.
TEST_F(QueuePrinting, JobsForFilesNeverReachTheQueueAndTheNextQueueJobDoes) {
    uiPrinter* printer = printer_for("lab");
    ASSERT_NE(printer, nullptr);
    std::string own = (dir / "own.pdf").string(), fallback = (dir / "default.pdf").string();
    setenv("WIN_PRINT_FILE", fallback.c_str(), 1);

    set_output(printer, "lab", own.c_str());
    print_pages(printer, 1);
    EXPECT_EQ(pages_in(own), 1);

    // A file that bears the queue's port name is still a file, in the current folder.
    std::filesystem::path before = std::filesystem::current_path();
    // The file name used next has no folder, so the current folder decides where it lands. The old
    // one is restored right after the job.
    std::filesystem::current_path(dir);
    set_output(printer, "lab", "lab:");
    print_pages(printer, 1);
    std::filesystem::current_path(before);
    EXPECT_EQ(pages_in((dir / "lab:").string()), 1);

    set_output(printer, "lab, FILE:", "");
    print_pages(printer, 3);
    EXPECT_EQ(pages_in(fallback), 3);
    // Three jobs have been printed to files by now, and the print command has not run once.
    EXPECT_TRUE(runs().empty());

    set_output(printer, "lab, lab:", "");
    print_pages(printer, 1);
    EXPECT_EQ(runs().size(), 1u);
    EXPECT_EQ(pages_in(copy_of_run(1)), 1);
    EXPECT_EQ(pages_in(fallback), 3);  // not written again
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
    EXPECT_TRUE(spool_is_empty());
}

TEST_F(QueuePrinting, AJobThePrintCommandRefusesFailsAndAnAbandonedOneGoesNowhere) {
    // The script records the run first and exits with this status afterwards, so the refused job
    // still counts as one run.
    std::ofstream(calls / "status") << 1;
    uiPrinter* printer = printer_for("lab");
    ASSERT_NE(printer, nullptr);
    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    ASSERT_EQ(_UIOTXS(context, "refused", -1, 50, 50), uiOk);
    ASSERT_EQ(_UISFDE(context), uiOk);
    // Drawing went well and ending it returned success; the command's failure shows when the job
    // is finished, since that is when the file is handed over.
    EXPECT_EQ(_UIPRQJ(context, printer), uiSystemCallFailed);
    EXPECT_EQ(runs().size(), 1u);
    EXPECT_TRUE(spool_is_empty());

    // Abandoned halfway: the printer goes while its second page is being drawn.
    ASSERT_EQ(_UISFDB(context, reinterpret_cast<uiSurface*>(printer)), uiOk);
    ASSERT_EQ(_UIPRNP(context), uiOk);
    ASSERT_EQ(_UIPRNP(context), uiOk);
    ASSERT_EQ(_UIOTXS(context, "abandoned", -1, 50, 50), uiOk);
    // Destroying the printer in the middle of a page succeeds and drops the job: the number of
    // runs stays at 1 and no temporary file is left.
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
    EXPECT_EQ(runs().size(), 1u);
    EXPECT_TRUE(spool_is_empty());
}

// Both names start with a dash. Each has to arrive joined to its option letter in a single
// argument, so that the command cannot read it as an option of its own. The test does this once
// with lp and once with lpr, which take different options.
TEST_F(QueuePrinting, QueueAndDocumentNamesArriveAsSingleArgumentsThatAreNoOptions) {
    struct Case {
        const char* command;
        std::vector<std::string> expected;  // after the command, before the file
    };
    for (const Case& c : {Case{"lp", {"-s", "-d-o rogue queue", "-n1", "-t-n99 copies", "-o", "media=Letter"}},
                          Case{"lpr", {"-P-o rogue queue", "-#1", "-J-n99 copies"}}}) {
        // The script numbers a run by counting the argument files present, so clearing the folder
        // makes each command's job number 1 again.
        std::filesystem::remove_all(calls);
        std::filesystem::create_directories(calls);
        // Removes the command of the previous turn, so that the job can find just the one
        // installed below.
        std::filesystem::remove_all(bin);
        std::filesystem::create_directories(bin);
        install(c.command);
        // Only the test's folder: whatever print commands the machine has are out of reach.
        setenv("PATH", bin.c_str(), 1);

        uiPrinter* printer = printer_for("-o rogue queue", "-n99 copies");
        ASSERT_NE(printer, nullptr) << c.command;
        EXPECT_EQ(name_of(printer), "-o rogue queue");
        print_pages(printer, 1);
        EXPECT_EQ(_UIPRD(context, printer), uiOk);
        // Needed before the file is examined, since pdfinfo is not in the test's folder.
        setenv("PATH", saved_path.c_str(), 1);

        auto all = runs();
        ASSERT_EQ(all.size(), 1u) << c.command;
        std::vector<std::string> expected{(bin / c.command).string()};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        // The last argument is left out because the spooled file's name is not known beforehand;
        // its first character is checked on its own.
        EXPECT_EQ(std::vector<std::string>(all[0].begin(), all[0].end() - 1), expected) << c.command;
        EXPECT_EQ(all[0].back().front(), '/') << c.command;  // the file, which cannot pass for an option either
        EXPECT_EQ(pages_in(copy_of_run(1)), 1) << c.command;
    }
    EXPECT_TRUE(spool_is_empty());
}

// Gives a title of 70 accented letters, one byte each, and expects 64 of them in UTF-8, which is
// 128 bytes. The limit therefore counts characters and not bytes, and no letter is cut in half.
TEST_F(QueuePrinting, TheDocumentNameArrivesInTheLayersSetAndAtMost64Characters) {
    std::string latin(70, '\xe9');  // é in the Latin-1 set
    uiPrAttrs a{};
    a.mask = uiPrPrinter | uiPrDocName;
    a.printer = text("lab");
    a.docname = uiString{latin.data(), -1, 31};
    uiPrinter* printer = _UIPRC(context, &a);
    ASSERT_NE(printer, nullptr);
    print_pages(printer, 1);
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
    auto all = runs();
    ASSERT_EQ(all.size(), 1u);
    std::string expected = "-t";
    for (int i = 0; i < 64; ++i) expected += "\xc3\xa9";
    // Compares whole arguments, so a title with one letter too many would not match.
    EXPECT_NE(std::find(all[0].begin(), all[0].end(), expected), all[0].end());
}

}  // namespace
