// Drawing primitives, judged by the pixels they leave on a pixmap.
#include <algorithm>
#include <platform/window/gdi.h>

#include "graphics_fixture.h"

namespace {

// Draws lines, outlines, arcs, fills and copies on one 40 by 40 pixmap and compares the pixels
// read back through its device context. SetUp makes that pixmap the current surface and fills it
// with cell 1, which reads as white, so a test starts with a black foreground on a white page. The
// drawing calls take colour, function, width and pattern from the state held in the context, so a
// setting lasts until it is changed. Tests that need a fresh page in the middle call clear again.
struct Primitives : Graphics {
    uiPixmap* pixmap = nullptr;
    win::HDC dc = 0;
    void SetUp() override {
        Graphics::SetUp();
        pixmap = make_pixmap(40, 40);
        ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
        dc = pixmap->surface.dc;
        clear(1);
    }
    void TearDown() override {
        // The pixmap is still the current surface here; it has to go before the base class ends
        // the context it was made with.
        _UIPMD(context, pixmap);
        Graphics::TearDown();
    }
    void clear(int32_t cell) {
        // The old foreground is put back at the end, so clearing does not disturb a colour the
        // test has chosen. The fill itself obeys the drawing function in force, which must be
        // plain copy for the page to get exactly this cell.
        int32_t foreground = _UIGRGF(context);
        _UIGRSF(context, cell);
        uiRect all{0, 0, 40, 40};  // a fill covers its width and height
        _UIOFRT(context, &all);
        _UIGRSF(context, foreground);
    }
    /// Blue everywhere, then the gray50 tile in red with a stippled drawing function.
    void red_stipple_over_blue(uint16_t function) {
        uiString solid{const_cast<char*>(""), -1, 0};
        ASSERT_EQ(_UIGRSP(context, &solid), uiOk);
        // A caller may come round again with a stippled function still set, and clear draws with
        // whatever function stands, so copy is set before the blue fill.
        ASSERT_EQ(_UIGRST(context, uiFnCopy), uiOk);
        int32_t red = allocate(pixmap->colormap, 0xFFFF, 0, 0);
        clear(allocate(pixmap->colormap, 0, 0, 0xFFFF));
        uiString gray{const_cast<char*>("gray50"), -1, 0};
        ASSERT_EQ(_UIGRSP(context, &gray), uiOk);
        // Red is set only after the fill, because clear restores the foreground that it found.
        ASSERT_EQ(_UIGRSF(context, red), uiOk);
        ASSERT_EQ(_UIGRST(context, function), uiOk);
    }
    std::vector<std::string> picture(int width, int height) { return rows(dc, width, height); }
    int black_pixels() {
        int n = 0;
        // A black pixel is '#' in the rows, so the sum over 40 rows of 40 is between 0 and 1600.
        for (const std::string& row : picture(40, 40)) n += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        return n;
    }
};

TEST_F(Primitives, LinesIncludeBothEnds) {
    // Drawn from right to left, x 10 down to 3: both ends count, which makes eight pixels. GDI's
    // own LineTo leaves out its end point, so the last pixel needs care.
    _UIOLIN(context, 10, 5, 3, 5);
    EXPECT_EQ(picture(12, 6)[5], "...########.");
    // A line whose ends coincide still leaves one pixel.
    _UIOLIN(context, 0, 0, 0, 0);
    EXPECT_EQ(picture(2, 1)[0], "#.");
    _UIOLIN(context, 0, 8, 3, 11);
    EXPECT_EQ(pixel(dc, 3, 11), 0u);
    EXPECT_EQ(pixel(dc, 4, 12), win::RGB(255, 255, 255));
    // Points are taken in pairs: (20, 0) to (20, 2) and (22, 0) to (22, 2). Row 2 holds the lower
    // ends of both, and the call answers 5 although the last point has no partner.
    uiPoint points[5] = {{20, 0}, {20, 2}, {22, 0}, {22, 2}, {30, 30}};
    EXPECT_EQ(_UIOSEG(context, points, 5), 5);
    EXPECT_EQ(picture(24, 3)[2].substr(20), "#.#.");
    EXPECT_EQ(pixel(dc, 30, 30), win::RGB(255, 255, 255));  // the unpaired point draws nothing
    // The points are joined into one path here, so three of them give two lines; the first and the
    // last point are both painted.
    uiPoint corner[3] = {{30, 10}, {35, 10}, {35, 15}};
    _UIOPLN(context, corner, 3);
    EXPECT_EQ(pixel(dc, 35, 15), 0u);
    EXPECT_EQ(pixel(dc, 30, 10), 0u);
}

TEST_F(Primitives, WidePensAreCentredOnTheOutline) {
    ASSERT_EQ(_UIGRSW(context, 4), uiOk);
    uiRect box{10, 10, 20, 20};
    _UIORT(context, &box);
    // Row 19 runs through the middle of the box, so it meets only the left and right strokes:
    // columns 9 to 12 and 29 to 32.
    std::string row = picture(40, 20)[19];
    EXPECT_EQ(row.substr(8, 27), ".####................####..");  // Rectangle(9, 9, 33, 33), four wide
    EXPECT_EQ(pixel(dc, 20, 9), 0u);
    EXPECT_EQ(pixel(dc, 20, 8), win::RGB(255, 255, 255));
    EXPECT_EQ(pixel(dc, 20, 32), 0u);
    EXPECT_EQ(pixel(dc, 20, 33), win::RGB(255, 255, 255));
}

TEST_F(Primitives, InvertingOutlinesTwiceRestoresThePixels) {
    clear(0);
    uiRect box{2, 2, 30, 20};
    _UIOFRT(context, &box);  // something to draw over
    // With a black pen this function inverts what lies under it, so a pixel touched an even number
    // of times ends as it began.
    ASSERT_EQ(_UIGRST(context, uiFnEquivalent), uiOk);
    std::vector<std::string> before = picture(40, 40);
    uiArc ellipse{0, 23040, 5, 5, 25, 25};
    uiPoint star[4] = {{1, 1}, {38, 20}, {1, 38}, {20, 1}};
    // The figures cross each other. A pixel hit by two of them is inverted twice in a round and
    // four times in all, so the second round restores it whatever the overlap.
    for (int twice = 0; twice < 2; ++twice) {
        _UIORT(context, &box);
        _UIOARC(context, &ellipse);
        _UIOPLN(context, star, 4);
        if (twice == 0) {
            // Shows that the first round did draw; otherwise the final comparison would also hold
            // for calls that do nothing.
            EXPECT_NE(picture(40, 40), before);
        }
    }
    EXPECT_EQ(picture(40, 40), before);
}

TEST_F(Primitives, FullTurnsAreEllipsesAndHugeArcsAreNotDrawnOnScreen) {
    // The first two values are the start and end angles in 64ths of a degree: 360 * 64 = 23040 is
    // a full turn. The box follows as x, y, width and height.
    uiArc full{0, 23040, 4, 4, 30, 20};
    _UIOARC(context, &full);
    std::vector<std::string> ellipse = picture(40, 40);
    clear(1);
    // Start and end both move by 100, so the span is still a full turn and the starting angle must
    // not show in the pixels.
    uiArc shifted{100, 100 + 23040, 4, 4, 30, 20};
    _UIOARC(context, &shifted);
    EXPECT_EQ(picture(40, 40), ellipse);
    clear(1);
    // This quarter runs from about (2990, 1490) to (1490, 2990), far off the page, so no pixel
    // here may turn black.
    uiArc huge{0, 5760, -10, -10, 3000, 3000};
    _UIOARC(context, &huge);
    EXPECT_EQ(black_pixels(), 0);
    // A quarter from three o'clock turns clockwise, to six o'clock: the lower right.
    uiArc quarter{0, 5760, 0, 0, 38, 38};
    _UIOARC(context, &quarter);
    // The box has its centre at 19 and a radius of 19. At 45 degrees the offset is 19 * 0.707,
    // about 13, so (32, 32) lies on the arc and its mirror image (32, 6) must stay white.
    EXPECT_EQ(pixel(dc, 19 + 13, 19 + 13), 0u);
    EXPECT_EQ(pixel(dc, 19 + 13, 19 - 13), win::RGB(255, 255, 255));
}

TEST_F(Primitives, PiesAndChords) {
    // The gap is 40 units, or 0.625 degrees. At radius 15 that is about 0.16 of a pixel, so both
    // ends fall on practically the same point.
    uiArc nearly_full{0, 23000, 4, 4, 30, 30};
    _UIOFAR(context, &nearly_full);
    EXPECT_EQ(pixel(dc, 19, 19), 0u);
    EXPECT_EQ(pixel(dc, 30, 19), 0u);  // filled as the whole ellipse, not as a sliver
    clear(1);
    uiArc half{0, 11520, 4, 4, 30, 30};
    _UIOFAR(context, &half);
    EXPECT_EQ(pixel(dc, 19, 26), 0u);  // the lower half
    EXPECT_EQ(pixel(dc, 19, 12), win::RGB(255, 255, 255));
    // The sliver is expected in the background colour, which could not be seen on a white page. On
    // a black one, anything under 1600 black pixels proves that it was drawn.
    clear(0);
    // A surface begins with pie mode, so chords have to be asked for.
    ASSERT_EQ(_UIGRSA(context, uiArcChord), uiOk);
    uiArc sliver{0, 64, 4, 4, 30, 30};  // one degree: a line in the background colour
    _UIOFAR(context, &sliver);
    EXPECT_LT(black_pixels(), 40 * 40);
}

TEST_F(Primitives, StippledFillsLeaveTheOtherPixels) {
    red_stipple_over_blue(uiFnStipple);
    uiRect box{0, 0, 7, 7};
    _UIOFRT(context, &box);
    // In this tile (1, 0) and (0, 1) are set and (0, 0) is clear: set bits take the red
    // foreground, clear ones keep the blue beneath.
    EXPECT_EQ(pixel(dc, 1, 0), win::RGB(255, 0, 0));
    EXPECT_EQ(pixel(dc, 0, 0), win::RGB(0, 0, 255));
    EXPECT_EQ(pixel(dc, 0, 1), win::RGB(255, 0, 0));
}

// The two passes work with their own colours and raster operations; lines, points and outlines drawn after a
// stippled fill must come out as they did before it.
TEST_F(Primitives, AStippledFillLeavesTheRealisedContext) {
    for (uint16_t function : {uiFnStipple, uiFnStippleTransparent, uiFnStippleInverted,
                              uiFnStippleInvertedTransparent}) {
        SCOPED_TRACE(function);
        red_stipple_over_blue(function);
        // At row y this gives a line over columns 0 to 9, a point at column 20 and an outline
        // whose left side is at column 25. Its lower edge is at y + 2, which is what the check at
        // column 27, rows 22 and 12, compares.
        auto draw = [&](int16_t y) {
            _UIOLIN(context, 0, y, 9, y);
            _UIOPNT(context, 20, y);
            uiRect outline{25, static_cast<int16_t>(y - 2), 4, 4};
            _UIORT(context, &outline);
        };
        draw(10);
        // The filled square starts at row 30, clear of both sets of samples, so only the state it
        // leaves behind can change the second set.
        uiRect box{0, 30, 7, 7};
        _UIOFRT(context, &box);
        draw(20);
        for (int x : {5, 20, 25, 27})
            EXPECT_EQ(pixel(dc, x, 20), pixel(dc, x, 10)) << "x " << x;
        EXPECT_EQ(pixel(dc, 27, 22), pixel(dc, 27, 12));
    }
}

TEST_F(Primitives, PixmapsCopyOnlyWithinTheirColormap) {
    uiColormapAttrs none{};
    uiColormap* other = _UICPC(context, &none);
    allocate(other, 0, 0, 0);
    allocate(other, 0xFFFF, 0xFFFF, 0xFFFF);
    uiPixmap* foreign = make_pixmap(4, 4, other);
    uiPixmap* own = make_pixmap(4, 4);
    for (uiPixmap* source : {foreign, own}) {
        win::HBRUSH black = static_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH));
        win::RECT all{0, 0, 4, 4};
        // Both sources are painted directly through their own device contexts, so the 40 by 40
        // pixmap stays the current surface that the copies go to.
        win::FillRect(source->surface.dc, &all, black);
    }
    uiPoint at{10, 10};
    // No source rectangle is given, so the whole 4 by 4 source is meant. This one has another
    // colormap than the current surface, and the page must stay white.
    _UIOPM(context, foreign, nullptr, &at);
    EXPECT_EQ(pixel(dc, 11, 11), win::RGB(255, 255, 255));
    // The same copy within one colormap covers columns and rows 10 to 13, which leaves (14, 14)
    // white.
    _UIOPM(context, own, nullptr, &at);
    EXPECT_EQ(pixel(dc, 11, 11), 0u);
    EXPECT_EQ(pixel(dc, 14, 14), win::RGB(255, 255, 255));

    uiBitmapAttrs size{uiBmSize, 4, 4};
    uiBitmap* bitmap = _UIBMC(context, &size);
    ASSERT_NE(bitmap, nullptr);
    win::RECT all{0, 0, 4, 4};
    win::FillRect(bitmap->surface.dc, &all, static_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)));
    int32_t red = allocate(pixmap->colormap, 0xFFFF, 0, 0);
    ASSERT_EQ(_UIGRSF(context, red), uiOk);
    // Only a 2 by 2 part is copied, to columns and rows 20 and 21, although the bitmap is black
    // over all of its 4 by 4 pixels.
    uiRect part{0, 0, 2, 2};
    uiPoint there{20, 20};
    _UIOBM(context, bitmap, &part, &there);
    EXPECT_EQ(pixel(dc, 21, 21), win::RGB(255, 0, 0));  // a one-bit source takes the text colour
    EXPECT_EQ(pixel(dc, 22, 22), win::RGB(255, 255, 255));
    _UIBMD(context, bitmap);
    _UIPMD(context, foreign);
    _UIPMD(context, own);
    // The colormap is destroyed after the foreign pixmap that was made with it.
    EXPECT_EQ(_UICPD(context, other), uiOk);
}

}  // namespace
