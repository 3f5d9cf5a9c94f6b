// Images of devices, of the screen and of the clipboard, and image drawing, checked by pixels (needs an X server).
#include "image_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/styles.h>

#include "../devices.h"

namespace {

using namespace images_test;

// Five different colours, black first and white second. The position of a colour here doubles as
// its pixel value in the indexed pictures below.
const std::vector<Rgb8> five = {{0, 0, 0}, {255, 255, 255}, {200, 30, 40}, {20, 160, 60}, {40, 50, 220}};

/// A 5 x 3 picture of the five colours, each row shifted by one.
Picture five_colours() {
    // Pixel (x, y) is five[(x + y) % 5], a formula the tests rely on. Row 1 runs 1, 2, 3, 4, 0,
    // and the last pixel (4, 2) is five[1], white.
    std::vector<Rgb8> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) pixels.push_back(five[std::size_t((x + y) % 5)]);
    return Picture::rgb(5, 3, pixels);
}

Rgb8 pixel_at(win::HDC dc, int x, int y) {
    win::COLORREF c = win::GetPixel(dc, x, y);
    return {win::GetRValue(c), win::GetGValue(c), win::GetBValue(c)};
}

/// The colour of pixel x of a row of the consumer's picture, whatever its type.
Rgb8 colour_at(const MemoryConsumer& c, int x, int y) {
    const Picture& p = c.picture;
    // Index pixels are looked up in the table the consumer was offered, so the source that owns
    // that table must still exist. Types other than RGB, index and bilevel are read as one grey
    // byte, used for red, green and blue alike.
    switch (p.type) {
        case uiImageRgb:
            return p.rgb_at(x, y);
        case uiImageIndex:
            return viewkit::images::tables::entry(c.offered_table, p.rows[std::size_t(y)][std::size_t(x)]);
        case uiImageBilevel:
            return p.bit_at(x, y) ? Rgb8{255, 255, 255} : Rgb8{0, 0, 0};
        default: {
            const uint8_t v = p.rows[std::size_t(y)][std::size_t(x)];
            return {v, v, v};
        }
    }
}

// Gives a test a white 32 x 32 pixmap on which drawing has begun. A test that moves drawing to
// another surface begins on the pixmap again before it returns, since TearDown ends the drawing
// and then destroys the pixmap.
struct Surfaces : StartedWindowSystem {
    uiPixmap* pixmap = nullptr;
    void SetUp() override {
        StartedWindowSystem::SetUp();
        uiPixmapAttrs a{uiPmSize, 32, 32, nullptr};
        pixmap = _UIPMC(context, &a);
        ASSERT_NE(pixmap, nullptr) << "the window layer needs an X server (DISPLAY)";
        ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
        // On a white ground a pixel that nothing drew on stands out from the picture's colours
        // other than five[1].
        win::PatBlt(pixmap->surface.dc, 0, 0, 32, 32, win::WHITENESS);
    }
    void TearDown() override {
        // Drawing ends first because it uses the pixmap, and the base class comes last because
        // both calls here still need the context.
        _UISFDE(context);
        _UIPMD(context, pixmap);
        StartedWindowSystem::TearDown();
    }
    Rgb8 at(int x, int y) const { return pixel_at(pixmap->surface.dc, x, y); }
};

// Draws one source three ways: whole at the origin, a part at its own place, and the whole image
// stretched into a rectangle. The same source is given again each time, so a drawing must leave it
// ready for the next.
TEST_F(Surfaces, ImagesAreDrawnWholePartlyAndScaled) {
    MemorySource source(context, five_colours());
    ASSERT_EQ(_UIOIM(context, source.get(), nullptr, nullptr, nullptr), uiOk);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(at(x, y), five[std::size_t((x + y) % 5)]) << x << "," << y;
    EXPECT_EQ(at(5, 0), (Rgb8{255, 255, 255}));

    const uiImageRect part{1, 1, 2, 2};  // drawn where it lies in the image
    win::PatBlt(pixmap->surface.dc, 0, 0, 32, 32, win::WHITENESS);
    ASSERT_EQ(_UIOIM(context, source.get(), nullptr, &part, nullptr), uiOk);
    EXPECT_EQ(at(0, 0), (Rgb8{255, 255, 255}));
    // Image pixel (1, 1) lands on surface pixel (1, 1): (1 + 1) % 5 = 2. The pixels (0, 0) and (3,
    // 1) lie outside the part and stay white.
    EXPECT_EQ(at(1, 1), five[2]);
    EXPECT_EQ(at(2, 2), five[4]);
    EXPECT_EQ(at(3, 1), (Rgb8{255, 255, 255}));

    // Twice the size, so surface pixel (13, 21) lies at (3, 1) in the rectangle and shows image
    // pixel (1, 0), five[1].
    const uiImageRect twice{10, 20, 10, 6};
    ASSERT_EQ(_UIOIM(context, source.get(), nullptr, nullptr, &twice), uiOk);
    EXPECT_EQ(at(10, 20), five[0]);
    EXPECT_EQ(at(13, 21), five[1]);
    EXPECT_EQ(at(19, 25), five[1]);  // the image's last pixel, (4, 2)

    _UISFDE(context);
    EXPECT_EQ(_UIOIM(context, source.get(), nullptr, nullptr, nullptr), uiWrongState);
}

TEST_F(Surfaces, ASourceThatCannotDescribeItselfDrawsNothing) {
    uiImageSourceAttrs a{};
    a.mask = uiImsStart | uiImsLimit | uiImsRead | uiImsDescribe;
    // The 7 stands for some status other than uiOk; the drawing has to return it unchanged instead
    // of turning it into a failure of its own.
    a.start = a.describe = [](void*, uiImageDesc*) -> uiStatus { return 7; };
    a.limit = [](const uiImageRect*, void*) -> uiStatus { return uiOk; };
    a.read = [](uint8_t*, void*) -> uiStatus { return uiOk; };
    uiImageSource* failing = _UIIMSC(context, &a);
    ASSERT_NE(failing, nullptr);
    EXPECT_EQ(_UIOIM(context, failing, nullptr, nullptr, nullptr), 7);
    // The limit and read callbacks would succeed, so a changed pixel here would show that the
    // failed start was ignored.
    EXPECT_EQ(at(0, 0), (Rgb8{255, 255, 255}));
    _UIIMSD(context, failing);
}

TEST_F(Surfaces, PixmapsAndBitmapsReadBackWhatWasDrawn) {
    MemorySource picture(context, five_colours());
    ASSERT_EQ(_UIOIM(context, picture.get(), nullptr, nullptr, nullptr), uiOk);
    uiImageSource* source = _UIIMPSC(context, pixmap);
    ASSERT_NE(source, nullptr);
    MemoryConsumer copy(context);
    // Starts at column 1, so column x of the copy is column x + 1 of the picture, hence the x + 1
    // + y below.
    const uiImageRect rect{1, 0, 4, 3};
    ASSERT_EQ(_UIIMCP(context, copy.get(), source, nullptr, &rect, nullptr), uiOk);
    EXPECT_EQ(copy.picture.type, uiImageRgb);
    ASSERT_EQ(copy.picture.rows.size(), 3u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(colour_at(copy, x, y), five[std::size_t((x + 1 + y) % 5)]);
    _UIIMSD(context, source);

    // A bitmap surface: an image drawn on it row by row, read back as bits from a fourth column.
    uiBitmapAttrs b{uiBmSize, 16, 2};
    uiBitmap* bitmap = _UIBMC(context, &b);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(_UISFDB(context, &bitmap->surface), uiOk);
    // Two bytes make a row of 16 pixels, top bit leftmost, and a set bit is white: 0x0F gives four
    // black pixels and then four white.
    MemorySource stripes(context, Picture::bilevel(16, 2, {0x0F, 0x0F, 0xF0, 0xF0}));
    ASSERT_EQ(_UIOIM(context, stripes.get(), nullptr, nullptr, nullptr), uiOk);
    EXPECT_EQ(pixel_at(bitmap->surface.dc, 3, 0), (Rgb8{0, 0, 0}));
    EXPECT_EQ(pixel_at(bitmap->surface.dc, 4, 0), (Rgb8{255, 255, 255}));
    EXPECT_EQ(pixel_at(bitmap->surface.dc, 0, 1), (Rgb8{255, 255, 255}));
    uiImageSource* bits = _UIIMBSC(context, bitmap);
    ASSERT_NE(bits, nullptr);
    MemoryConsumer read(context);
    // Nine columns that start inside a byte force the reader to shift bits across byte borders.
    const uiImageRect from_fourth{3, 0, 9, 2};
    ASSERT_EQ(_UIIMCP(context, read.get(), bits, nullptr, &from_fourth, nullptr), uiOk);
    ASSERT_EQ(read.picture.type, uiImageBilevel);
    EXPECT_EQ(read.picture.rows[0][0], 0x78);  // columns 3 .. 10 (0, 1, 1, 1, 1, 0, 0, 0), column 3 in the top bit
    // Row 1 is 1111 0000 1111 0000; its columns 3 to 10 are 1, 0, 0, 0, 0, 1, 1, 1, which is 0x87.
    EXPECT_EQ(read.picture.rows[1][0], 0x87);
    _UIIMSD(context, bits);
    // Drawing on the bitmap ends before the bitmap is deleted, and begins on the pixmap again so
    // that TearDown finds the state it expects.
    _UISFDE(context);
    _UIBMD(context, bitmap);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
}

/// A bitmap kept in memory: bottom-up rows, its header and colour entries.
struct Kept {
    // Owns the bits and the header that sources made from it point to, so a Kept must outlive its
    // sources.
    viewkit::images::Dib dib;
    Kept(int width, int height, int depth, const std::vector<Rgb8>& entries = {}) {
        dib.width = width, dib.height = height, dib.depth = depth;
        // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, rounded up to 128, so
        // 16 bytes.
        dib.stride = (std::size_t(width) * std::size_t(depth) + 31) / 32 * 4;
        dib.bits.assign(dib.stride * std::size_t(height), 0);
        auto& h = dib.info.bmiHeader;
        // A positive height means that the bottom row comes first in memory, while the tests fill
        // the bitmap through dib.row, which counts from the top.
        h.biWidth = width, h.biHeight = height, h.biBitCount = win::WORD(depth);
        h.biClrUsed = win::DWORD(entries.size());
        // RGBQUAD holds blue, then green, then red, hence the turned order of the parts.
        for (std::size_t i = 0; i < entries.size(); ++i)
            dib.info.bmiColors[i] = win::RGBQUAD{entries[i].blue, entries[i].green, entries[i].red, 0};
    }
    // The argument held names what the bits contain. With type left at 0, the indexed bitmap in
    // the test below is still read as indices.
    uiImageSource* source(yvContext* context, uint16_t held, uint16_t type = 0) const {
        viewkit::images::DeviceImage image{};
        image.flags = viewkit::images::DeviceImage::read_retained;
        image.retained_bits = dib.bits.data();
        image.retained_header = &dib.info;
        image.retained_type = held;
        image.type = type;
        return viewkit::images::new_device_source(context, image);
    }
};

TEST_F(Surfaces, ARetainedBitmapIsReadInPlace) {
    // 24 bits: the five colours, drawn from the second column where they lie.
    Kept rgb(5, 3, 24);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const Rgb8& c = five[std::size_t((x + y) % 5)];
            // 24-bit pixels are stored as blue, green, red, three bytes apart.
            uint8_t* p = rgb.dib.row(y) + 3 * x;
            p[0] = c.blue, p[1] = c.green, p[2] = c.red;
        }
    uiImageSource* source = rgb.source(context, uiImageRgb);
    ASSERT_NE(source, nullptr);
    // Drawn where it lies, so column 0 of the surface stays white and columns 1 to 4 keep the
    // picture's own coordinates.
    const uiImageRect part{1, 0, 4, 3};
    ASSERT_EQ(_UIOIM(context, source, nullptr, &part, nullptr), uiOk);
    EXPECT_EQ(at(0, 0), (Rgb8{255, 255, 255}));
    for (int y = 0; y < 3; ++y)
        for (int x = 1; x < 5; ++x) EXPECT_EQ(at(x, y), five[std::size_t((x + y) % 5)]) << x << "," << y;
    _UIIMSD(context, source);

    // 8-bit indices: the same bytes come out with the bitmap's own colours, and draw as those colours.
    Kept indexed(5, 3, 8, five);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) indexed.dib.row(y)[x] = uint8_t((x + y) % 5);
    source = indexed.source(context, uiImageIndex);
    ASSERT_NE(source, nullptr);
    MemoryConsumer copy(context);
    ASSERT_EQ(_UIIMCP(context, copy.get(), source, nullptr, nullptr, nullptr), uiOk);
    ASSERT_EQ(copy.picture.type, uiImageIndex);
    ASSERT_EQ(copy.picture.rows.size(), 3u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Checking the raw index as well as its colour catches a palette that was renumbered
            // along with the pixels, which the colours alone would not show.
            EXPECT_EQ(copy.picture.rows[std::size_t(y)][std::size_t(x)], (x + y) % 5);
            EXPECT_EQ(colour_at(copy, x, y), five[std::size_t((x + y) % 5)]);
        }
    win::PatBlt(pixmap->surface.dc, 0, 0, 32, 32, win::WHITENESS);
    // Equal sizes at another place make a move without scaling: image pixel (x, y) goes to (10 +
    // x, 10 + y).
    const uiImageRect there{0, 0, 5, 3}, moved{10, 10, 5, 3};
    ASSERT_EQ(_UIOIM(context, source, nullptr, &there, &moved), uiOk);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(at(10 + x, 10 + y), five[std::size_t((x + y) % 5)]);
    _UIIMSD(context, source);

    // One bit: the rows from the fourth column, that column in the top bit; entries that put white first turn
    // the bits over. Direct access gives the bitmap itself.
    for (bool white_first : {false, true}) {
        // Both rounds hold the same bits and differ in the order of the entries. Bilevel rows have
        // 1 for white, so with white as entry 0 the bits must be inverted: 0x78 becomes 0x87.
        Kept bits(16, 2, 1,
                  white_first ? std::vector<Rgb8>{{255, 255, 255}, {0, 0, 0}}
                              : std::vector<Rgb8>{{0, 0, 0}, {255, 255, 255}});
        // Sixteen pixels fill two of the row's four bytes; the other two are padding.
        bits.dib.row(0)[0] = bits.dib.row(0)[1] = 0x0F;
        bits.dib.row(1)[0] = bits.dib.row(1)[1] = 0xF0;
        source = bits.source(context, uiImageBilevel, uiImageBilevel);
        ASSERT_NE(source, nullptr);
        MemoryConsumer read(context);
        const uiImageRect from_fourth{3, 0, 9, 2};
        ASSERT_EQ(_UIIMCP(context, read.get(), source, nullptr, &from_fourth, nullptr), uiOk);
        ASSERT_EQ(read.picture.type, uiImageBilevel);
        EXPECT_EQ(read.picture.rows[0][0], white_first ? 0x87 : 0x78);
        EXPECT_EQ(read.picture.rows[1][0], white_first ? 0x78 : 0x87);
        win::PatBlt(pixmap->surface.dc, 0, 0, 32, 32, win::WHITENESS);
        ASSERT_EQ(_UIOIM(context, source, nullptr, nullptr, nullptr), uiOk);
        // Column 3 is a 0 bit and column 4 a 1 bit, so they show entry 0 and entry 1.
        EXPECT_EQ(at(3, 0), white_first ? (Rgb8{255, 255, 255}) : (Rgb8{0, 0, 0}));
        EXPECT_EQ(at(4, 0), white_first ? (Rgb8{0, 0, 0}) : (Rgb8{255, 255, 255}));
        uiImageDesc described = request(uiImdSize | uiImdType);
        // Direct access is asked of a started source, and _UIIMSN below ends what this call
        // starts.
        ASSERT_EQ(_UIIMST(context, source, &described), uiOk);
        uiImageDirect direct{};
        direct.mask = uiImdirBits | uiImdirHeader | uiImdirDc;
        ASSERT_EQ(_UIIMSGN(context, source, &direct), uiOk);
        // Compares addresses, not contents: this is what shows that the bits were not copied.
        EXPECT_EQ(direct.bits, bits.dib.bits.data());
        EXPECT_EQ(direct.header, &bits.dib.info);
        // Bits in memory have no device context behind them, so the field is empty although the
        // mask asked for it.
        EXPECT_EQ(direct.dc, 0u);
        _UIIMSN(context, source);
        _UIIMSD(context, source);
    }

    // A header that does not fit the bits it claims to hold is refused.
    Kept wrong(4, 4, 8);
    // The header says 8 bits a pixel while the caller claims RGB. Creating the source still
    // succeeds; the mismatch comes to light when the copy uses it.
    source = wrong.source(context, uiImageRgb);
    ASSERT_NE(source, nullptr);
    MemoryConsumer none(context);
    EXPECT_NE(_UIIMCP(context, none.get(), source, nullptr, nullptr, nullptr), uiOk);
    _UIIMSD(context, source);
}

TEST_F(Surfaces, EachDeviceSourceDescribesItsOwnRows) {
    uiBitmapAttrs b{uiBmSize, 16, 2};
    uiBitmap* bitmap = _UIBMC(context, &b);
    ASSERT_NE(bitmap, nullptr);
    Kept kept_bits(16, 2, 1, {{0, 0, 0}, {255, 255, 255}});
    struct Case {
        const char* name;
        uiImageSource* source;
        // Whether a filter is reported at all; which one it is goes unchecked.
        bool filter;
        uint16_t type, red, index;
    };
    // On a true-colour display: a bitmap answers only its size and type (the defaults give one index bit), a
    // bilevel bitmap kept in memory counts eight, and neither a pixmap nor the screen has a colour table.
    const Case cases[] = {
        {"bitmap", _UIIMBSC(context, bitmap), false, uiImageBilevel, 0, 1},
        {"kept bits", kept_bits.source(context, uiImageBilevel, uiImageBilevel), true, uiImageBilevel, 0, 8},
        {"pixmap", _UIIMPSC(context, pixmap), true, uiImageRgb, 8, 0},
        {"screen", _UIIMDSC(context, nullptr), true, uiImageRgb, 8, 0},
    };
    // The name in each message tells which case failed, since the checks share their lines.
    for (const Case& c : cases) {
        ASSERT_NE(c.source, nullptr) << c.name;
        uiImageSourceAttrs a{};
        a.mask = uiImsFilter | uiImsType | uiImsDepth | uiImsColorTable;
        ASSERT_EQ(_UIIMSG(context, c.source, &a), uiOk) << c.name;
        EXPECT_EQ(a.filter != nullptr, c.filter) << c.name;
        EXPECT_EQ(a.type, c.type) << c.name;
        EXPECT_EQ(a.redbits, c.red) << c.name;
        EXPECT_EQ(a.indexbits, c.index) << c.name;
        EXPECT_EQ(a.colortable, nullptr) << c.name;
        // The sources go before the bitmap and the kept bits they were made from.
        _UIIMSD(context, c.source);
    }
    EXPECT_EQ(_UIBMD(context, bitmap), uiOk);
}

TEST_F(Surfaces, APaletteDisplayTakesItsColoursFromThePalette) {
    // The profile is set outside the fixture's own objects, so it is saved here and put back at
    // the end for the tests that follow.
    const win::DisplayProfile before = win::GetDisplayProfile();
    win::SetDisplayProfile(win::DisplayProfile::Palette);
    uiColormap* colormap = pixmap->colormap;
    ASSERT_NE(colormap, nullptr);
    for (const Rgb8& c : five) {
        uiColorDesc colour{};
        colour.mask = uiCdRgb | uiCdType;
        colour.type = uiCellShared;
        // Scaled from 8 to 16 bits: times 257 takes 255 to 65535 and 200 to 51400, which repeats
        // the byte in both halves.
        colour.red = uint16_t(c.red * 257), colour.green = uint16_t(c.green * 257),
        colour.blue = uint16_t(c.blue * 257);
        int32_t cell = -1;
        ASSERT_EQ(_UICOAD(context, colormap, &colour, &cell), uiOk);
    }
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);  // the palette now holds the five
    MemorySource picture(context, five_colours());
    ASSERT_EQ(_UIOIM(context, picture.get(), nullptr, nullptr, nullptr), uiOk);
    // One row is enough, since its five pixels show the five colours once each.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(at(x, 1), five[std::size_t((x + 1) % 5)]) << x;

    // Pixmaps are kept in full colour by the window layer, so they read back as RGB; the screen as indices.
    uiImageSource* source = _UIIMPSC(context, pixmap);
    MemoryConsumer copy(context);
    const uiImageRect rect{0, 0, 5, 3};
    ASSERT_EQ(_UIIMCP(context, copy.get(), source, nullptr, &rect, nullptr), uiOk);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(colour_at(copy, x, 2), five[std::size_t((x + 2) % 5)]) << x;
    _UIIMSD(context, source);

    uiImageSource* screen = _UIIMDSC(context, nullptr);
    uiImageSourceAttrs held{};
    held.mask = uiImsType | uiImsColorTable;
    ASSERT_EQ(_UIIMSG(context, screen, &held), uiOk);
    EXPECT_EQ(held.type, uiImageIndex);
    EXPECT_GE(viewkit::images::tables::count(held.colortable), 2);  // the system palette's entries
    _UIIMSD(context, screen);
    // Restored after the screen source is destroyed, so no device source made under the palette
    // profile outlives it.
    win::SetDisplayProfile(before);
}

// Draws the same picture twice on a printer that writes to a file, first with a page open and then
// with the page ended, to see a scaled transfer and a failing one.
TEST_F(Surfaces, APrinterScalesWhatItIsGivenAndAFailedTransferIsReported) {
    char folder[] = "/tmp/querline-print-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/page.pdf";
    const win::HDC dc = win::CreateDC("PRINTER", "", file.c_str(), nullptr);
    ASSERT_NE(dc, 0);
    win::DOCINFO doc{};
    doc.lpszDocName = "image";
    // The document and then the page must be open before anything is drawn; both calls return a
    // positive number on success.
    ASSERT_GT(win::StartDoc(dc, &doc), 0);
    ASSERT_GT(win::StartPage(dc), 0);
    uiSurface printer{};
    // This surface is put together by hand: the kind marks it as a printer, and the device context
    // is the one just made.
    printer.kind = uiSurfacePrinter;
    printer.dc = dc;
    ASSERT_EQ(_UISFDB(context, &printer), uiOk);
    MemorySource picture(context, five_colours());
    const uiImageRect larger{100, 100, 50, 30};  // ten times: the image goes at its own size, the printer scales
    ASSERT_EQ(_UIOIM(context, picture.get(), nullptr, nullptr, &larger), uiOk);
    // Ten device pixels stand for one image pixel: (105, 105) is image (0, 0); (125, 115) is image
    // (2, 1), so five[3]; (149, 129) is image (4, 2), so five[1].
    EXPECT_EQ(pixel_at(dc, 105, 105), five[0]);
    EXPECT_EQ(pixel_at(dc, 125, 115), five[3]);
    EXPECT_EQ(pixel_at(dc, 149, 129), five[1]);
    win::EndPage(dc);  // no page to draw on
    // The same call succeeded above, so the ended page is what makes it fail.
    EXPECT_EQ(_UIOIM(context, picture.get(), nullptr, nullptr, &larger), uiFailed);
    // Drawing ends while the device context still exists. The file is removed before the folder
    // because rmdir takes only an empty one.
    _UISFDE(context);
    win::EndDoc(dc);
    win::DeleteDC(dc);
    std::remove(file.c_str());
    rmdir(folder);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
}

// Makes a consumer for each pair of surface and type and runs a grey 4 x 4 picture through it. An
// asked type of 0 lets the surface choose: bilevel for the bitmap, RGB for the pixmap.
TEST_F(Surfaces, AnExplicitRequestChoosesTheForm) {
    uiBitmapAttrs b{uiBmSize, 8, 8};
    uiBitmap* bitmap = _UIBMC(context, &b);
    ASSERT_NE(bitmap, nullptr);
    struct Case {
        uiSurface* surface;
        uint16_t asked, written;
        int form;  // 0: not made
    };
    const Case cases[] = {
        {&bitmap->surface, 0, uiImageBilevel, 1},
        {&pixmap->surface, 0, uiImageRgb, 5},
        {&pixmap->surface, uiImageGrey, uiImageGrey, 3},
        {&pixmap->surface, uiImageIndex, uiImageIndex, 3},
        {&bitmap->surface, uiImageRgb, uiImageRgb, 5},
        {&pixmap->surface, uiImageBilevel, uiImageBilevel, 1},
        {&pixmap->surface, 7, 7, 0},
    };
    for (const Case& c : cases) {
        viewkit::images::DibResult result;
        // Passed by address: it carries the asked type in and the chosen one out. The refused type
        // 7 comes back as it was.
        uint16_t type = c.asked;
        uiImageConsumer* consumer = viewkit::images::new_dib_consumer(
            context, c.surface, c.surface->dc, pixmap->colormap, 4, 4, &result, &type, true, false, nullptr);
        // A case with form 0 expects no consumer, and the loop then goes on because there is
        // nothing to run or destroy.
        EXPECT_EQ(consumer != nullptr, c.form != 0) << c.asked;
        EXPECT_EQ(type, c.written) << c.asked;
        if (!consumer) continue;
        // The source is grey whatever type was asked, so the cases of other types also exercise
        // the conversion on the way.
        MemorySource grey(context, Picture::constant_grey(4, 4, 200));
        EXPECT_EQ(viewkit::images::transfer(context, consumer, grey.get(), nullptr, nullptr, nullptr, false), uiOk);
        EXPECT_EQ(result.form, c.form) << c.asked;
        // The result lives outside the consumer, so it is cleared by its own call.
        result.clear(context);
        _UIIMKD(context, consumer);
    }

    // A bitmap surface takes its rows one by one as they come, and leaves nothing behind for the caller.
    viewkit::images::DibResult result;
    uint16_t type = 0;
    // The first case of the table made this consumer with true as the ninth argument and got form
    // 1; with false the result stays at form 0.
    uiImageConsumer* rows = viewkit::images::new_dib_consumer(
        context, &bitmap->surface, bitmap->surface.dc, pixmap->colormap, 4, 4, &result, &type, false, false, nullptr);
    ASSERT_NE(rows, nullptr);
    MemorySource grey(context, Picture::constant_grey(4, 4, 200));
    EXPECT_EQ(viewkit::images::transfer(context, rows, grey.get(), nullptr, nullptr, nullptr, false), uiOk);
    EXPECT_EQ(result.form, 0);
    EXPECT_EQ(result.dc, 0u);
    EXPECT_TRUE(result.dib.bits.empty());
    _UIIMKD(context, rows);
    EXPECT_EQ(_UIBMD(context, bitmap), uiOk);
}

// Paints nothing of its own, so the test's fill is what the window shows.
win::LRESULT plain_procedure(win::HWND hwnd, win::UINT message, win::WPARAM w, win::LPARAM l) {
    return win::DefWindowProc(hwnd, message, w, l);
}

TEST_F(Surfaces, TheScreenShowsOurOwnWindows) {
    win::WNDCLASS wc{};
    wc.lpfnWndProc = plain_procedure;
    wc.lpszClassName = "imageio_screen_test";
    win::RegisterClass(&wc);
    // A popup without a border style has no frame, so its 30 x 20 pixels can all be drawn on; they
    // cover columns 40 to 69 and rows 50 to 69 of the screen.
    const win::HWND window =
        win::CreateWindow("imageio_screen_test", "", win::WS_POPUP, 40, 50, 30, 20, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    win::ShowWindow(window, win::SW_SHOWNOACTIVATE);
    const win::HDC dc = win::GetDC(window);
    const win::HBRUSH red = win::CreateSolidBrush(win::RGB(220, 10, 30));
    const win::RECT all{0, 0, 30, 20};
    win::FillRect(dc, &all, red);
    // The brush was passed to FillRect and not selected into the device context, so it can be
    // deleted right after the fill.
    win::DeleteObject(red);
    win::ReleaseDC(window, dc);

    uiImageSource* screen = _UIIMDSC(context, nullptr);
    ASSERT_NE(screen, nullptr);
    uiImageSourceAttrs size{};
    size.mask = uiImsSize | uiImsType;
    ASSERT_EQ(_UIIMSG(context, screen, &size), uiOk);
    // The screen must at least reach the window's right edge, 40 + 30 = 70.
    EXPECT_GE(size.width, 70);
    EXPECT_EQ(size.type, uiImageRgb);
    MemoryConsumer copy(context);
    // Lies wholly inside the window, at columns 45 to 54 and rows 55 to 59. The two colour checks
    // below read opposite corners of it.
    const uiImageRect around{45, 55, 10, 5};
    ASSERT_EQ(_UIIMCP(context, copy.get(), screen, nullptr, &around, nullptr), uiOk);
    EXPECT_EQ(colour_at(copy, 0, 0), (Rgb8{220, 10, 30}));
    EXPECT_EQ(colour_at(copy, 9, 4), (Rgb8{220, 10, 30}));
    _UIIMSD(context, screen);
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    win::DestroyWindow(window);
    win::UnregisterClass("imageio_screen_test", 0);
}

using ClipboardImages = StartedWindowSystem;

/// Copies the source to the clipboard, emptied first, with the clipboard opened and closed around it.
uiStatus copy_to_clipboard(yvContext* context, uiImageSource* source) {
    uiImageConsumer* clipboard = _UIIMCKC(context);
    if (!clipboard) return uiFailed;
    uiStatus status = _UICLOP(context, 0);
    // After the first failure the remaining steps are skipped and its status is returned. Closing
    // and destroying run in either case, and their own results are not looked at.
    if (!status) status = _UICLCR(context);
    if (!status) status = _UIIMCP(context, clipboard, source, nullptr, nullptr, nullptr);
    _UICLCL(context);
    _UIIMKD(context, clipboard);
    return status;
}

/// Pastes into the consumer; the source (whose colour table the consumer was offered) goes to `keep` if given.
uiStatus paste(yvContext* context, MemoryConsumer& into, uiImageSource** keep = nullptr) {
    uiImageSource* clipboard = _UIIMCSC(context);
    if (!clipboard) return uiFailed;
    uiStatus status = _UICLOP(context, 0);
    if (!status) status = _UIIMCP(context, into.get(), clipboard, nullptr, nullptr, nullptr);
    _UICLCL(context);
    // A caller that looks up colours after the paste keeps the source, since the offered table
    // goes with it, and must then destroy it itself.
    if (keep)
        *keep = clipboard;
    else
        _UIIMSD(context, clipboard);
    return status;
}

TEST_F(ClipboardImages, ColoursGreyAndBilevelImagesComeBack) {
    // Five colours as indices of their own table: an 8-bit packed bitmap of five entries.
    Table table(context, five);
    // The second row runs backwards, so rows that come out in the wrong order show.
    Picture indices = Picture::bytes(uiImageIndex, 5, 2, {0, 1, 2, 3, 4, 4, 3, 2, 1, 0});
    indices.table = table.table;
    MemorySource colours(context, indices);
    ASSERT_EQ(copy_to_clipboard(context, colours.get()), uiOk);
    EXPECT_EQ(_UIIMCLA(context), 1);
    {
        // Five colour entries, and the rows (of eight bytes) right after them.
        ASSERT_EQ(_UICLOP(context, 0), uiOk);
        const win::HGLOBAL block = win::HGLOBAL(win::GetClipboardData(win::CF_DIB));
        ASSERT_NE(block, 0);
        const auto* header = static_cast<const win::BITMAPINFOHEADER*>(win::GlobalLock(block));
        EXPECT_EQ(header->biBitCount, 8);
        EXPECT_EQ(header->biClrUsed, 5u);
        // 40 bytes of header, 20 of colours and two rows of 5 bytes padded to 8: 76 in all. A full
        // table of 256 entries would make the block larger.
        EXPECT_EQ(win::GlobalSize(block), 40u + 5 * 4 + 8 * 2);
        // The block belongs to the clipboard, so it is unlocked here but not freed.
        win::GlobalUnlock(block);
        _UICLCL(context);
    }
    MemoryConsumer pasted(context);
    uiImageSource* kept = nullptr;
    ASSERT_EQ(paste(context, pasted, &kept), uiOk);
    ASSERT_EQ(pasted.picture.type, uiImageIndex);
    ASSERT_NE(pasted.offered_table, nullptr);
    EXPECT_EQ(viewkit::images::tables::count(pasted.offered_table), 5);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(colour_at(pasted, x, 0), five[std::size_t(x)]);
        EXPECT_EQ(colour_at(pasted, x, 1), five[std::size_t(4 - x)]);
    }
    // Destroyed after the last colour lookup, which still needs its table.
    _UIIMSD(context, kept);

    // RGB goes in 24 bits, and so does grey.
    MemorySource rgb(context, five_colours());
    ASSERT_EQ(copy_to_clipboard(context, rgb.get()), uiOk);
    MemoryConsumer rgb_back(context);
    ASSERT_EQ(paste(context, rgb_back), uiOk);
    EXPECT_EQ(rgb_back.picture.type, uiImageRgb);
    EXPECT_EQ(colour_at(rgb_back, 2, 1), five[3]);
    MemorySource grey(context, Picture::bytes(uiImageGrey, 3, 1, {0, 128, 255}));
    ASSERT_EQ(copy_to_clipboard(context, grey.get()), uiOk);
    MemoryConsumer grey_back(context);
    ASSERT_EQ(paste(context, grey_back), uiOk);
    EXPECT_EQ(grey_back.picture.type, uiImageRgb);
    EXPECT_EQ(colour_at(grey_back, 1, 0), (Rgb8{128, 128, 128}));

    // A bilevel image goes as a monochrome bitmap and comes back as bits.
    MemorySource bits(context, Picture::bilevel(12, 2, {0xA5, 0xF0, 0x0F, 0x30}));
    ASSERT_EQ(copy_to_clipboard(context, bits.get()), uiOk);
    MemoryConsumer bits_back(context);
    ASSERT_EQ(paste(context, bits_back), uiOk);
    ASSERT_EQ(bits_back.picture.type, uiImageBilevel);
    EXPECT_EQ(bits_back.picture.rows[0][0], 0xA5);
    // Twelve pixels take one byte and the top half of the next; the low four bits are padding, so
    // the check masks them out.
    EXPECT_EQ(bits_back.picture.rows[0][1] & 0xF0, 0xF0);
    EXPECT_EQ(bits_back.picture.rows[1][0], 0x0F);
    EXPECT_EQ(bits_back.picture.rows[1][1] & 0xF0, 0x30);
}

// Reads the rows one by one and questions the source after each, so a question that restarted the
// reading or loaded another image would show as a wrong row.
TEST_F(ClipboardImages, ASourceAskedAboutItselfWhileReadingGoesOnReadingTheSameImage) {
    MemorySource rgb(context, five_colours());
    ASSERT_EQ(copy_to_clipboard(context, rgb.get()), uiOk);
    uiImageSource* clipboard = _UIIMCSC(context);
    ASSERT_NE(clipboard, nullptr);
    ASSERT_EQ(_UICLOP(context, 0), uiOk);
    uiImageDesc d = request(uiImdSize | uiImdType);
    ASSERT_EQ(_UIIMST(context, clipboard, &d), uiOk);
    uiImageSourceAttrs described{};
    described.mask = uiImsSize | uiImsType;
    // The packed bitmap it reads is offered as it is, for a copy without rows.
    auto offers_its_bitmap = [&] {
        // A failing ASSERT in here returns from the lambda alone, and the test goes on to read the
        // rows.
        ASSERT_EQ(_UIIMSG(context, clipboard, &described), uiOk);
        EXPECT_EQ(described.width, 5);
        EXPECT_EQ(described.type, uiImageRgb);
        uiImageDirect direct{};
        direct.mask = uiImdirBits | uiImdirHeader | uiImdirDc;
        ASSERT_EQ(_UIIMSGN(context, clipboard, &direct), uiOk);
        ASSERT_NE(direct.header, nullptr);
        EXPECT_EQ(static_cast<const win::BITMAPINFO*>(direct.header)->bmiHeader.biBitCount, 24);
        ASSERT_NE(direct.bits, nullptr);
        // The bits begin with the bottom row, y = 2, whose first pixel is five[2]; in blue, green,
        // red order its byte 2 is the red, 200.
        EXPECT_EQ(static_cast<const uint8_t*>(direct.bits)[2], five[2].red);  // bottom row, first pixel
        EXPECT_EQ(direct.dc, 0u);
    };
    offers_its_bitmap();
    const uiImageRect whole{0, 0, 5, 3};
    ASSERT_EQ(_UIIMSL(context, clipboard, &whole), uiOk);
    uint8_t row[5 * 3] = {};
    for (int y = 0; y < 3; ++y) {
        ASSERT_EQ(_UIIMSB(context, clipboard, row), uiOk);
        for (int x = 0; x < 5; ++x) {
            const Rgb8 c{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
            EXPECT_EQ(c, five[std::size_t((x + y) % 5)]) << x << "," << y;
        }
        ASSERT_EQ(_UIIMSG(context, clipboard, &described), uiOk);
        EXPECT_EQ(described.height, 3);
    }
    // Ends the reading before the clipboard it reads from is closed.
    EXPECT_EQ(_UIIMSN(context, clipboard), uiOk);
    _UICLCL(context);
    _UIIMSD(context, clipboard);
}

/// A source of a picture with tags, for the tags' round trip.
struct TaggedSource {
    // A value of type 5 is a pair of 32-bit numbers, so the first tag's count of 1 covers 72 and 1
    // and leaves 300 outside.
    static inline uint32_t values[] = {72, 1, 300};
    static uiStatus get(uiImageTags* tags, void*) {
        // Static storage is handed out, so release empties the record and frees nothing. The
        // second tag has a count of 0 and a null pointer, the case of a tag without values.
        static uiImageTag tag[] = {{0x011A, 5, 1, values}, {0x0131, 2, 0, nullptr}};
        *tags = uiImageTags{0x4D, 2, tag};
        return uiOk;
    }
    static uiStatus release(uiImageTags* tags, void*) {
        *tags = uiImageTags{};
        return uiOk;
    }
};

TEST_F(ClipboardImages, TagsTravelBesideTheImageAndTheClipboardMustBeOpen) {
    MemorySource picture(context, five_colours());
    uiImageSourceAttrs tags{};
    // Adds the tag callbacks to a source that already exists; the mask names them alone.
    tags.mask = uiImsTags;
    tags.gettags = TaggedSource::get;
    tags.releasetags = TaggedSource::release;
    ASSERT_EQ(_UIIMSS(context, picture.get(), &tags), uiOk);
    ASSERT_EQ(copy_to_clipboard(context, picture.get()), uiOk);

    uiImageSource* clipboard = _UIIMCSC(context);
    ASSERT_NE(clipboard, nullptr);
    uiImageDesc d = request(uiImdSize);
    EXPECT_EQ(_UIIMST(context, clipboard, &d), uiWrongState);  // not open
    ASSERT_EQ(_UICLOP(context, 0), uiOk);
    uiImageTags read{};
    ASSERT_EQ(_UIIMSI(context, clipboard, &read), uiOk);
    EXPECT_EQ(read.header, 0x4D);
    ASSERT_EQ(read.count, 2);
    EXPECT_EQ(read.tags[0].id, 0x011A);
    ASSERT_EQ(read.tags[0].count, 1u);
    EXPECT_EQ(static_cast<uint32_t*>(read.tags[0].values)[0], 72u);
    EXPECT_EQ(static_cast<uint32_t*>(read.tags[0].values)[1], 1u);
    EXPECT_EQ(read.tags[1].count, 0u);
    EXPECT_EQ(_UIIMSR(context, clipboard, &read), uiOk);
    // The record is empty after the release, so it keeps no pointer to values that are gone.
    EXPECT_EQ(read.tags, nullptr);

    // An image without tags leaves no tag data: reading gives an empty record.
    MemorySource plain(context, five_colours());
    // The clipboard is still open from above. Emptying it removes the first image along with its
    // tags, so tags found below could only come from the plain image.
    ASSERT_EQ(_UICLCR(context), uiOk);
    uiImageConsumer* consumer = _UIIMCKC(context);
    ASSERT_EQ(_UIIMCP(context, consumer, plain.get(), nullptr, nullptr, nullptr), uiOk);
    uiImageTags none{};
    ASSERT_EQ(_UIIMSI(context, clipboard, &none), uiOk);
    EXPECT_EQ(none.count, 0);
    _UICLCL(context);
    // Writing needs the open clipboard as much as reading does: the same copy that succeeded a
    // moment ago is now refused.
    EXPECT_EQ(_UIIMCP(context, consumer, plain.get(), nullptr, nullptr, nullptr), uiWrongState);
    _UIIMKD(context, consumer);
    _UIIMSD(context, clipboard);
}

}  // namespace
