// Drawing rasters on a pixmap surface (needs an X server): colours land where they should, and a
// monochrome raster draws black on white.
#include "image_fixture.h"

#include <platform/window/gdi.h>

#include "../rasters.h"

namespace {

using namespace images_test;

/// A pixmap surface, white, with drawing begun on it.
struct Drawing : StartedWindowSystem {
    // Null until SetUp has created it; the tests pass its dc on to GDI calls directly, so nothing
    // may use it earlier.
    uiPixmap* pixmap = nullptr;

    // The order matters: the base class supplies the context, the pixmap needs the context, and
    // the dc used for whitening is read only after drawing has begun on the surface. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        StartedWindowSystem::SetUp();
        uiPixmapAttrs a{uiPmSize, 16, 16, nullptr};
        pixmap = _UIPMC(context, &a);
        ASSERT_NE(pixmap, nullptr) << "the window layer needs an X server (DISPLAY)";
        ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
        // Whitens all 16 by 16 pixels, so a pixel that no draw reached reads back as 255, 255,
        // 255. The checks for untouched pixels depend on it.
        win::PatBlt(pixmap->surface.dc, 0, 0, 16, 16, win::WHITENESS);
    }
    // Undoes SetUp in reverse: drawing ends before its pixmap is destroyed, and the base class
    // goes last because both calls still need the context.
    void TearDown() override {
        _UISFDE(context);
        _UIPMD(context, pixmap);
        StartedWindowSystem::TearDown();
    }
    // Reads back through the surface's dc, so tests call it only while drawing is begun.
    Rgb8 at(int x, int y) const {
        win::COLORREF c = win::GetPixel(pixmap->surface.dc, x, y);
        return {win::GetRValue(c), win::GetGValue(c), win::GetBValue(c)};
    }
};

// The source lives only until this function returns, so the raster must have taken all its pixels
// during creation. The caller owns the result and destroys it with _UIIMRD.
uiRaster* raster_of(yvContext* context, const Picture& picture, uint16_t kind) {
    MemorySource source(context, picture);
    uiRasterAttrs a{};
    a.mask = uiImrSource | uiImrKind;
    a.source = source.get();
    a.kind = kind;
    return _UIIMRC(context, &a);
}

TEST_F(Drawing, RastersDrawTheirPartAtThePoint) {
    std::vector<Rgb8> pixels;
    // Gives each of the 12 pixels its own colour, so a draw shifted by one row or column cannot
    // pass. Pixel 5 is 100, 150, 35, and the largest component is 220, so nothing wraps in a byte.
    for (int i = 0; i < 12; ++i) pixels.push_back({uint8_t(20 * i), uint8_t(200 - 10 * i), uint8_t(7 * i)});
    uiRaster* raster = raster_of(context, Picture::rgb(4, 3, pixels), uiRasterDevice);
    ASSERT_NE(raster, nullptr);
    // Takes columns 1 to 2 and rows 1 to 2 of the 4 by 3 raster. Its first pixel is 1 * 4 + 1 = 5,
    // drawn at (5, 6); its last is 2 * 4 + 2 = 10, drawn at (6, 7).
    uiImageRect part{1, 1, 2, 2};
    uiImagePoint point{5, 6};
    ASSERT_EQ(_UIOIMR(context, raster, &part, &point), uiOk);
    EXPECT_EQ(at(5, 6), pixels[5]);
    EXPECT_EQ(at(6, 7), pixels[10]);
    EXPECT_EQ(at(7, 6), (Rgb8{255, 255, 255}));  // outside the part: untouched

    // A rectangle reaching past the raster draws the part inside it, where that part falls.
    uiImageRect past{-1, 2, 3, 3};
    // The rectangle names columns -1 to 1 and rows 2 to 4, of which only columns 0 and 1 of row 2
    // exist. The point stands for column -1, so pixel 8 lands at x = 6 and pixel 9 at x = 7, while
    // x = 5 stays white.
    uiImagePoint below{5, 10};
    ASSERT_EQ(_UIOIMR(context, raster, &past, &below), uiOk);
    EXPECT_EQ(at(5, 10), (Rgb8{255, 255, 255}));
    EXPECT_EQ(at(6, 10), pixels[8]);
    EXPECT_EQ(at(7, 10), pixels[9]);
    EXPECT_EQ(at(8, 10), (Rgb8{255, 255, 255}));
    EXPECT_EQ(at(6, 11), (Rgb8{255, 255, 255}));
    // Starts at column 4 of a raster with columns 0 to 3, so nothing is left to draw. That counts
    // as success, not as an error.
    uiImageRect beyond{4, 0, 2, 2};
    uiImagePoint corner{0, 14};
    EXPECT_EQ(_UIOIMR(context, raster, &beyond, &corner), uiOk);
    EXPECT_EQ(at(0, 14), (Rgb8{255, 255, 255}));
    _UIIMRD(context, raster);

    uiRaster* mono = raster_of(context, Picture::bilevel(2, 1, {0x40}), uiRasterMono);
    // Null for both rectangle and point draws the whole raster at the origin. In 0x40 the highest
    // bit is 0 and the next is 1, hence black at x = 0 and white at x = 1.
    ASSERT_EQ(_UIOIMR(context, mono, nullptr, nullptr), uiOk);
    EXPECT_EQ(at(0, 0), (Rgb8{0, 0, 0}));
    EXPECT_EQ(at(1, 0), (Rgb8{255, 255, 255}));
    _UIIMRD(context, mono);

    _UISFDE(context);  // nothing being drawn
    uiRaster* again = raster_of(context, Picture::rgb(1, 1, {{1, 2, 3}}), uiRasterDevice);
    EXPECT_EQ(_UIOIMR(context, again, nullptr, nullptr), uiFailed);
    _UIIMRD(context, again);
}

TEST_F(Drawing, IndexedRastersOfAColormapUseItsColours) {
    Table colours(context, {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {255, 255, 255}});
    uiColormap* colormap = _UICPFCT(context, colours.table);
    ASSERT_NE(colormap, nullptr);
    // None of these colours is in the table, so each has to be mapped to its closest entry: 250,
    // 10, 10 becomes 255, 0, 0.
    MemorySource source(context, Picture::rgb(3, 1, {{250, 10, 10}, {10, 10, 240}, {250, 250, 250}}));
    uiRasterAttrs a{};
    a.mask = uiImrSource | uiImrKind | uiImrColormap;
    a.source = source.get();
    a.kind = uiRasterIndex;
    a.colormap = colormap;
    // Names the dither option but leaves it zero, so the expected result is a plain nearest match
    // for each pixel.
    uiImageOptions nearest{uiImoDither, 0, 0, 0};
    a.mask |= uiImrOptions;
    a.options = &nearest;
    uiRaster* raster = _UIIMRC(context, &a);
    ASSERT_NE(raster, nullptr);
    const uiColorTable* table = viewkit::images::raster_colour_table(raster);
    ASSERT_NE(table, nullptr);
    std::vector<Rgb8> mapped;
    const viewkit::images::Dib* dib = viewkit::images::raster_bitmap(raster);
    // Looks each index up in the raster's own table instead of comparing index values, so the test
    // does not depend on the order of the entries.
    for (int x = 0; x < 3; ++x) mapped.push_back(viewkit::images::tables::entry(table, dib->row(0)[x]));
    EXPECT_EQ(mapped, (std::vector<Rgb8>{{255, 0, 0}, {0, 0, 255}, {255, 255, 255}}));
    _UIIMRD(context, raster);
    _UICPD(context, colormap);
}

TEST_F(Drawing, CallersTakeADeviceBitmapOfARaster) {
    struct Case {
        Picture picture;
        uint16_t kind;
        Rgb8 first, second;
    } cases[] = {{Picture::rgb(2, 1, {{10, 20, 30}, {200, 100, 0}}), uiRasterDevice, {10, 20, 30}, {200, 100, 0}},
                 {Picture::bilevel(2, 1, {0x40}), uiRasterMono, {0, 0, 0}, {255, 255, 255}}};
    win::HDC memory = win::CreateCompatibleDC(pixmap->surface.dc);
    for (const Case& k : cases) {
        uiRaster* raster = raster_of(context, k.picture, k.kind);
        const win::HBITMAP bitmap = _UIIMRZBITMAP(context, raster);
        _UIIMRD(context, raster);  // the bitmap is the caller's
        ASSERT_NE(bitmap, 0);
        // GetPixel reads through a dc, so the bitmap has to be selected first. The previous object
        // is kept because it must go back before the bitmap can be deleted.
        const win::HGDIOBJ old = win::SelectObject(memory, bitmap);
        auto colour = [&](int x) {
            win::COLORREF c = win::GetPixel(memory, x, 0);
            return Rgb8{win::GetRValue(c), win::GetGValue(c), win::GetBValue(c)};
        };
        EXPECT_EQ(colour(0), k.first) << k.kind;
        EXPECT_EQ(colour(1), k.second) << k.kind;
        win::SelectObject(memory, old);
        win::DeleteObject(bitmap);
    }
    win::DeleteDC(memory);
}

struct DirectTarget {
    uintptr_t dc = 0;
    int rows = 0;
};
uiStatus direct_start(const uiImagePoint*, uiImageDesc* d, void*) {
    d->type = uiImageRgb;
    d->redbits = d->greenbits = d->bluebits = 8;
    d->indexbits = 0;
    return uiOk;
}
// Only counts; a row arriving here means the engine fell back from the direct copy.
uiStatus direct_output(const uint8_t*, void* user) {
    ++static_cast<DirectTarget*>(user)->rows;
    return uiOk;
}
// Hands out the dc only when the engine's mask asks for one, and otherwise answers 0.
uiStatus direct_dc(void* user, uiImageDirect* direct) {
    direct->dc = (direct->mask & uiImdirDc) ? static_cast<DirectTarget*>(user)->dc : 0;
    return uiOk;
}
uiStatus direct_filter(void*, uiImageDesc* d) {
    d->mask &= uiImdAll;
    return uiOk;
}

TEST_F(Drawing, DeviceFormsAreCopiedWithoutRows) {
    uiRaster* raster =
        raster_of(context, Picture::rgb(2, 2, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {1, 2, 3}}), uiRasterDevice);
    uiImageSource* source = _UIIMRSC(context, raster);
    DirectTarget target{pixmap->surface.dc};
    uiImageConsumerAttrs a{};
    a.mask = uiImkStart | uiImkOutput | uiImkUserData | uiImkDirectRows | uiImkFilter;
    a.start = direct_start;
    a.output = direct_output;
    a.directrows = direct_dc;
    a.filter = direct_filter;
    a.userdata = &target;
    uiImageConsumer* consumer = _UIIMKC(context, &a);
    // Takes column 1 of both rows, which is pixels 1 and 3, and puts them below each other at (3,
    // 4) and (3, 5).
    uiImageRect from{1, 0, 1, 2}, to{3, 4, 1, 2};
    ASSERT_EQ(_UIIMCP(context, consumer, source, nullptr, &from, &to), uiOk);
    // No rows together with the right pixels on the surface shows that the copy went through the
    // dc.
    EXPECT_EQ(target.rows, 0);
    EXPECT_EQ(at(3, 4), (Rgb8{40, 50, 60}));
    EXPECT_EQ(at(3, 5), (Rgb8{1, 2, 3}));
    _UIIMKD(context, consumer);
    _UIIMSD(context, source);
    _UIIMRD(context, raster);
}

}  // namespace
