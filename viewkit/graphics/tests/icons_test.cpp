// Icons: the toolkit's own, an application's drawn and file icons, system icons, sizes and drawing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/icons.h>

#include "graphics_fixture.h"

namespace {

// The length of -1 marks text that ends at its zero byte. The string only points at the text,
// which must therefore outlive it.
uiString name_of(const char* text) {
    return uiString{const_cast<char*>(text), -1, 0};
}
// Packs a point into one value, x in the low half and y in the high half: at(2, 3) is 0x00030002.
// The step through `uint16_t` keeps a negative x from spreading its sign bits over y: at(-1, 2) is
// 0x0002FFFF.
uint32_t at(int16_t x, int16_t y) {
    return static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}

// Each test gets a white 40 x 40 surface with black as the foreground, large enough for a 32 x 32
// icon with some ground around it.
struct Icons : Graphics {
    uiPixmap* pixmap = nullptr;
    void SetUp() override {
        Graphics::SetUp();
        pixmap = make_pixmap(40, 40);
        ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
        paint(1);
    }
    void TearDown() override {
        _UIPMD(context, pixmap);
        Graphics::TearDown();
    }
    // Fills the surface with the colour of the cell and leaves cell 0 as the foreground, whatever
    // it was before.
    void paint(int32_t cell) {
        _UIGRSF(context, cell);
        win::PatBlt(pixmap->surface.dc, 0, 0, 40, 40, win::PATCOPY);
        _UIGRSF(context, 0);
    }
    // Asks for the size with no surface given. Both numbers start at -1, so a call that claims
    // success without writing them does not pass for a real size.
    std::pair<int, int> size(const char* name, uiStatus expected = uiOk) {
        int16_t w = -1, h = -1;
        uiString n = name_of(name);
        EXPECT_EQ(_UIICGS(context, nullptr, &n, &w, &h), expected) << name;
        return {w, h};
    }
    win::COLORREF at_pixel(int x, int y) { return pixel(pixmap->surface.dc, x, y); }
};

TEST_F(Icons, TheToolkitCarriesItsOwnIcons) {
    const char* medium[] = {"NEWM",   "OPENM",    "SAVEM",  "BOLDM",  "ITALICM", "UNDERLINEM", "HELPM",
                            "ABOUTM", "CUTM",     "COPYM",  "PASTEM", "CLEARM",  "FONTM",      "QUITM",
                            "WNM",    "CHSPRNTM", "PGSTPM", "PRINTM", "UNDOM"};
    const char* large[] = {"HELPL", "ABOUTL", "CUTL",     "COPYL",  "PASTEL", "CLEARL", "FONTL",
                           "QUITL", "WNL",    "CHSPRNTL", "PGSTPL", "PRINTL", "UNDOL"};
    for (const char* name : medium) EXPECT_EQ(size(name), std::make_pair(16, 16)) << name;
    for (const char* name : large) EXPECT_EQ(size(name), std::make_pair(32, 32)) << name;
    // These have no size letter at the end, and their mixed case shows that names match in either
    // case.
    for (const char* name : {"FILE", "directory", "Sample"}) EXPECT_EQ(size(name), std::make_pair(32, 32)) << name;
    // An unknown plain name is an error, whereas an unknown module in angle brackets, below, is
    // not.
    size("NO-SUCH-ICON", uiUnknownFlag);
    // A module that nothing registered is not loaded: the name is an empty picture of the system's icon size.
    EXPECT_EQ(size("<elsewhere>FILE"),
              std::make_pair(win::GetSystemMetrics(win::SM_CXICON), win::GetSystemMetrics(win::SM_CYICON)));
    size("<unclosed", uiFailed);
    // A module the program registered lends its icons.
    win::HINSTANCE lender = win::RegisterModule("icon-lender");
    // 24 x 24 matches neither of the toolkit's own sizes, so the answer can only come from the
    // lent icon.
    std::vector<uint32_t> pixels(24 * 24, 0xFF102030);
    win::AddIconResource(lender, "borrowed", win::CreateIconFromPixels(24, 24, pixels.data(), true));
    EXPECT_EQ(size("<icon-lender>borrowed"), std::make_pair(24, 24));
}

TEST_F(Icons, DrawingPutsTheIconsPixelsAtThePoint) {
    uiString clear = name_of("clearm");
    ASSERT_EQ(_UIOIC(context, &clear, at(2, 3)), uiOk);
    // The icon's pixel (2, 1) lands at (4, 4) once the point (2, 3) is added.
    EXPECT_EQ(at_pixel(2 + 2, 3 + 1), win::RGB(0xC8, 0x28, 0x28));  // the red cross
    EXPECT_EQ(at_pixel(2 + 0, 3 + 0), win::RGB(255, 255, 255));     // clear pixels show the surface
    uiString missing = name_of("nothing-by-this-name");
    // Drawing an unknown icon succeeds without a mark, although asking for its size reports an
    // error. Pixel (20, 20) lies outside the first icon, which ends at (17, 18), so it must still
    // be white.
    EXPECT_EQ(_UIOIC(context, &missing, at(0, 0)), uiOk);
    EXPECT_EQ(at_pixel(20, 20), win::RGB(255, 255, 255));
    // An icon of a module that is not there is an empty picture: a rectangle of the background colour.
    paint(0);
    uiString elsewhere = name_of("<elsewhere>FILE");
    ASSERT_EQ(_UIOIC(context, &elsewhere, at(4, 4)), uiOk);
    const win::COLORREF ground = win::GetBkColor(pixmap->surface.dc) & 0xFFFFFF;
    // Guards the checks below, which would prove nothing if the background colour were black as
    // well.
    EXPECT_NE(ground, win::RGB(0, 0, 0));
    EXPECT_EQ(at_pixel(4, 4), ground);
    // The picture begins at 4, so with an icon size of 32 its last pixel is 4 + 32 - 1 = 35.
    EXPECT_EQ(at_pixel(35, 35), ground);
    EXPECT_EQ(at_pixel(3, 3), win::RGB(0, 0, 0));
    ASSERT_EQ(_UISFDE(context), uiOk);
    EXPECT_EQ(_UIOIC(context, &clear, at(20, 20)), uiOk);  // no surface, nothing drawn
    // Read directly from the device context, which outlasts the end of drawing. The red cross
    // would have shown at this pixel.
    EXPECT_EQ(pixel(pixmap->surface.dc, 20 + 2, 20 + 1), win::RGB(255, 255, 255));
}

TEST_F(Icons, NotXorInvertsThroughTheIconsShape) {
    paint(0);  // black
    // The result is NOT (source XOR destination): black over black gives white. It applies only
    // where the icon has a picture.
    ASSERT_EQ(_UIGRST(context, uiFnEquivalent), uiOk);
    uiString file = name_of("FILE");
    ASSERT_EQ(_UIOIC(context, &file, at(0, 0)), uiOk);
    EXPECT_EQ(at_pixel(4, 0), win::RGB(255, 255, 255));  // the black outline, inverted over black
    EXPECT_EQ(at_pixel(0, 0), win::RGB(0, 0, 0));        // clear: black stays
}

TEST_F(Icons, SystemIconsAnswerToTheirNames) {
    EXPECT_EQ(size("NOTE"), std::make_pair(32, 32));
    EXPECT_EQ(size("Stop").first, 32);
    uiString note = name_of("note");
    ASSERT_EQ(_UIOIC(context, &note, at(0, 0)), uiOk);
    // The look of a system icon is left open, so one pixel that is no longer white is enough.
    bool changed = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) changed = changed || at_pixel(x, y) != win::RGB(255, 255, 255);
    EXPECT_TRUE(changed);
}

TEST_F(Icons, DrawnIconsDrawInTheContextsColours) {
    win::HINSTANCE module = win::RegisterModule("icon-sample-app");
    // Width and height as 16-bit numbers, low byte first, then the rows. A row of 20 pixels takes
    // 3 bytes, the last 4 bits being padding, and a 0 bit stands for the foreground.
    std::vector<unsigned char> drawn = {20, 0, 20, 0};
    for (int row = 0; row < 20; ++row) drawn.insert(drawn.end(), {0x00, 0x00, 0x00});  // all foreground
    win::AddResource(module, "APIICON", "square20", drawn.data(), drawn.size());
    // Announces 16 x 16 pixels, which need 16 rows of 2 bytes, but brings a single byte.
    const unsigned char truncated[] = {16, 0, 16, 0, 0xFF};
    win::AddResource(module, "APIICON", "broken16", truncated, sizeof truncated);

    // Uses a context of its own, because the module that holds the drawn icons is passed when the
    // application starts. Shutting down runs in reverse: first the pixmap, then the application,
    // then the context.
    yvContext* other = _YVCNC();
    ASSERT_EQ(_SYVMMST(other), 0);
    ASSERT_EQ(_UIAPZST(other, nullptr, module, 0, 0, nullptr, nullptr, nullptr), uiOk);
    uiPixmapAttrs attributes{uiPmSize, 40, 40, nullptr};
    uiPixmap* target = _UIPMC(other, &attributes);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(_UISFDB(other, &target->surface), uiOk);
    _UIGRSF(other, 1);
    win::PatBlt(target->surface.dc, 0, 0, 40, 40, win::PATCOPY);
    uiString square = name_of("square20");
    int16_t w = 0, h = 0;
    ASSERT_EQ(_UIICGS(other, nullptr, &square, &w, &h), uiOk);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 20);
    // White was only for the ground. Back on black, the icon can be seen, and pixel (5, 5) proves
    // that it takes the foreground.
    _UIGRSF(other, 0);
    ASSERT_EQ(_UIOIC(other, &square, at(0, 0)), uiOk);
    win::HDC dc = target->surface.dc;
    EXPECT_EQ(pixel(dc, 5, 5), win::RGB(0, 0, 0));  // in the foreground colour
    EXPECT_EQ(pixel(dc, 19, 19), win::RGB(0, 0, 0));
    EXPECT_EQ(pixel(dc, 5, 25), win::RGB(255, 255, 255));
    EXPECT_EQ(pixel(dc, 25, 5), win::RGB(255, 255, 255));
    uiString broken = name_of("broken16");
    // The name is found but its data is too short, which gives a different status from a name that
    // does not exist.
    EXPECT_EQ(_UIICGS(other, nullptr, &broken, &w, &h), uiSystemCallFailed);
    _UIPMD(other, target);
    EXPECT_EQ(_UIAPSH(other), uiOk);
    EXPECT_EQ(_YVCND(other), 0);
}

/// A 16 x 16 icon file of 32-bit pixels, all of one colour.
void write_icon_file(const std::filesystem::path& path, uint32_t bgra) {
    std::vector<unsigned char> b;
    // Numbers in an icon file are stored low byte first, so both helpers write bytes by hand and
    // do not depend on the machine's byte order.
    auto u16 = [&](unsigned v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // The mask has one bit per pixel and its rows are padded to 4 bytes: 16 rows of 4 make 64
    // bytes, after 1024 bytes of colour.
    const uint32_t pixels = 16 * 16 * 4, mask = 16 * 4;
    u16(0), u16(1), u16(1);  // icon directory, one image
    b.push_back(16), b.push_back(16), b.push_back(0), b.push_back(0);
    // The image takes 40 + 1024 + 64 = 1128 bytes and starts at 22, after the 6-byte directory and
    // this 16-byte entry.
    u16(1), u16(32), u32(40 + pixels + mask), u32(22);  // the entry
    // The height is given as 32, twice the real one, because the format counts the colour rows and
    // the mask rows together.
    u32(40), u32(16), u32(32), u16(1), u16(32), u32(0), u32(pixels + mask), u32(0), u32(0), u32(0), u32(0);
    for (uint32_t i = 0; i < 16 * 16; ++i) u32(bgra);
    for (uint32_t i = 0; i < mask; ++i) b.push_back(0);
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

TEST_F(Icons, IconFilesAreFoundAlongTheSearchPathOnce) {
    std::filesystem::path top = std::filesystem::temp_directory_path() / "querline icons test";
    std::filesystem::path directory = top / "on the path";
    std::filesystem::create_directories(directory);
    std::filesystem::path file = directory / "greenish.ico";
    write_icon_file(file, 0xFF20C040);
    // This file does exist, one level above the search path, so only the rule about names can make
    // the lookup below fail.
    write_icon_file(top / "outside.ico", 0xFF000000);
    setenv("VK10_ICON", directory.c_str(), 1);
    EXPECT_EQ(size("greenish"), std::make_pair(16, 16));
    size("../outside", uiUnknownFlag);  // a name does not leave the search path
    // Removed after the first lookup. A size and a picture can now come only from what was kept.
    std::filesystem::remove(file);
    EXPECT_EQ(size("greenish"), std::make_pair(16, 16));  // kept: not looked for again
    uiString greenish = name_of("greenish");
    ASSERT_EQ(_UIOIC(context, &greenish, at(10, 10)), uiOk);
    EXPECT_EQ(at_pixel(12, 12), win::RGB(0x20, 0xC0, 0x40));
    unsetenv("VK10_ICON");
    std::filesystem::remove_all(top);
}

TEST_F(Icons, PrintersScaleIconsByTheirResolution) {
    // Filled in by hand with just a kind and a device context, and the resolution is then asked of
    // the toolkit.
    uiSurface printer{};
    printer.kind = uiSurfacePrinter;
    printer.dc = win::CreateDC("PRINTER", nullptr, nullptr, nullptr);
    ASSERT_NE(printer.dc, 0);
    uiSurfaceAttrs resolution{};
    resolution.mask = uiSfResolution;
    ASSERT_EQ(_UISFG(context, &printer, &resolution), uiOk);
    // A percentage cut to a whole number, as is the product below. At 300 pixels per inch, 30000 /
    // 96 gives 312, and 32 * 312 / 100 gives 99. The order of the divisions matters, since 32 *
    // 300 / 96 would give 100.
    int factor = resolution.pixels_per_inch_x * 100 / 96;
    int16_t w = 0, h = 0;
    uiString file = name_of("FILE");
    ASSERT_EQ(_UIICGS(context, &printer, &file, &w, &h), uiOk);
    EXPECT_EQ(w, 32 * factor / 100);
    EXPECT_EQ(h, w);
    win::DeleteDC(printer.dc);
}

}  // namespace
