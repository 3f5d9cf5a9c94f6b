// Text drawing judged by the pixels of a pixmap: colours, the drawing functions, justification and turning.
#include <algorithm>
#include <vector>

#include <viewkit/text.h>

#include "text_fixture.h"

namespace {

// Draws text into a 160 by 160 pixmap and judges the result by reading the pixels back. The
// fixture makes the pixmap the current surface and paints it white, and ink then means any pixel
// that is not pure white. Tests compare the bounding box of the ink with measured sizes, count
// exact colours, or compare whole copies of the image. Settings made in the graphic context carry
// over to later draws, and so does the ink, so tests that draw several cases repaint the ground
// between them.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive; right < 0 when nothing is inked
    // Both edges are inclusive, hence the 1: columns 10 to 12 are 3 wide. An empty box gives a
    // large negative number, so check right first.
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

struct Drawing : Text {
    uiPixmap* surface = nullptr;
    win::HDC dc = 0;
    static constexpr int16_t size = 160;

    void SetUp() override {
        Text::SetUp();
        surface = pixmap(size, size);
        ASSERT_EQ(_UISFDB(context, &surface->surface), uiOk);
        dc = surface->surface.dc;
        win::PatBlt(dc, 0, 0, size, size, win::WHITENESS);
    }
    void TearDown() override {
        // Drawing on the surface ends before the pixmap that holds it is destroyed.
        _UISFDE(context);
        _UIPMD(context, surface);
        Text::TearDown();
    }

    // Meaningful only on a white ground: on black or green, the ground itself counts as ink.
    Box ink() const {
        Box box;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (pixel(dc, x, y) != 0xFFFFFF) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
    // Goes row by row, so pixel (x, y) is at y * 160 + x, and two copies are equal only if the
    // whole images are.
    std::vector<win::COLORREF> pixels() const {
        std::vector<win::COLORREF> all;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) all.push_back(pixel(dc, x, y));
        return all;
    }
    uiFont* image_text_font() {
        uiFontSpec spec{};
        spec.mask = uiFnFace | uiFnSize | uiFnImageText;
        spec.face = uiString{const_cast<char*>("Helv"), -1, 0};
        spec.size = 1400;
        spec.imagetext = 1;
        return _UIFNLK(context, &spec);
    }
};

TEST_F(Drawing, NothingIsDrawnWithoutRunsOrSurface) {
    uiFont* helv = font("Helv", 1400);
    const char* texts[] = {"Hello"};
    uiFont* fonts[] = {helv};
    EXPECT_EQ(_UIOTXC(context, texts, nullptr, fonts, 0, 10, 40, -1), uiOk);
    EXPECT_LT(ink().right, 0);
    _UISFDE(context);
    EXPECT_EQ(_UIOTX(context, "Hello", -1, helv, 10, 40, -1), uiOk);
    EXPECT_EQ(_UIOTXS(context, "Hello", -1, 10, 40), uiOk);
    // Bound again so that the pixels can be examined and TearDown has a surface to end.
    ASSERT_EQ(_UISFDB(context, &surface->surface), uiOk);
    EXPECT_LT(ink().right, 0);
}

TEST_F(Drawing, PlainTextIsAntiAliasedInTheForegroundOnTheBaseline) {
    uiFont* helv = font("Helv", 1800);
    uiColorDesc red{};
    red.mask = uiCdRgb | uiCdType;
    red.type = uiCellShared;
    // Colour parts have 16 bits here, while pixels have 8: 0xFFFF is read back as 255.
    red.red = 0xFFFF;
    int32_t cell = -1;
    ASSERT_EQ(_UICOAD(context, surface->colormap, &red, &cell), uiOk);
    ASSERT_EQ(_UIGRSF(context, cell), uiOk);
    ASSERT_EQ(_UIOTX(context, "Sawdust", -1, helv, 10, 60, -1), uiOk);
    EXPECT_EQ(_UIGRGN(context), helv);  // the last run's font stays in the graphic context
    // Pixels fully covered by a letter have the exact text colour; what is neither that nor white
    // is a blended edge.
    const int full = count_pixels(dc, size, size, [](win::COLORREF c) { return c == win::RGB(255, 0, 0); });
    const int partial = count_pixels(dc, size, size, [](win::COLORREF c) {
        return c != win::RGB(255, 0, 0) && c != 0xFFFFFF;
    });
    EXPECT_GT(full, 20);
    EXPECT_GT(partial, 5);  // edges blend into the background
    Box box = ink();
    uiTextRect rect{};
    ASSERT_EQ(_UITXME(context, "Sawdust", -1, helv, 0, 1, -1, &rect), uiOk);
    // The rectangle's y is relative to the baseline, drawn at 60, so adding 60 turns it into a
    // pixmap row.
    EXPECT_GE(box.top, 60 + rect.y);
    EXPECT_LE(box.bottom, 60 + rect.y + rect.height);
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 10 + rect.width + 1);
}

TEST_F(Drawing, DrawingFunctionsFollowTheTransferTable) {
    uiFont* plain = font("Helv", 1400);
    uiFont* image = image_text_font();
    ASSERT_NE(image, nullptr);
    // A red background: the inverted functions draw in it.
    uiColorDesc red{};
    red.mask = uiCdRgb | uiCdType;
    red.type = uiCellShared;
    red.red = 0xFFFF;
    int32_t cell = -1;
    ASSERT_EQ(_UICOAD(context, surface->colormap, &red, &cell), uiOk);
    ASSERT_EQ(_UIGRSB(context, cell), uiOk);
    struct Case {
        uint16_t function;
        bool imagetext;
        bool inks;
    } cases[] = {
        {uiFnCopy, false, true},          {uiFnStippleTransparent, false, false},
        {uiFnStippleInverted, false, true}, {uiFnStippleInvertedTransparent, false, false},
        {uiFnXor, false, false},          {uiFnCopy, true, true},
        {uiFnStippleTransparent, true, true}, {uiFnXor, true, true},
    };
    for (const Case& c : cases) {
        win::PatBlt(dc, 0, 0, size, size, win::WHITENESS);
        ASSERT_EQ(_UIGRST(context, c.function), uiOk);
        ASSERT_EQ(_UIOTX(context, "Mixed", -1, c.imagetext ? image : plain, 10, 50, -1), uiOk);
        EXPECT_EQ(ink().right >= 0, c.inks) << c.function << (c.imagetext ? " with image text" : "");
    }
}

// The inverted copy and the stipple mix the text colour (for the inverted copy, the background) into what
// is there: on green, red text comes out black and white text leaves the green as it was.
TEST_F(Drawing, TheMixingFunctionsCombineTheTextColourWithTheDestination) {
    uiFont* plain = font("Helv", 1800);
    struct Case {
        uint16_t function;
        uint16_t red, green, blue;  // the text colour: the foreground, or the background when inverted
        // The values fit a bitwise and per channel: red (255, 0, 0) with green (0, 255, 0) leaves
        // 0 everywhere, while white keeps the 255 in green.
        win::COLORREF inked;        // what the letters' own pixels become
    } cases[] = {
        {uiFnCopyInverted, 0xFFFF, 0, 0, win::RGB(0, 0, 0)},
        {uiFnStipple, 0xFFFF, 0, 0, win::RGB(0, 0, 0)},
        {uiFnCopyInverted, 0xFFFF, 0xFFFF, 0xFFFF, win::RGB(0, 255, 0)},
        {uiFnStipple, 0xFFFF, 0xFFFF, 0xFFFF, win::RGB(0, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        win::HBRUSH green = win::CreateSolidBrush(win::RGB(0, 255, 0));
        win::RECT all{0, 0, size, size};
        // On white, such mixing would give the text colour itself, just as a plain copy does;
        // green tells them apart.
        win::FillRect(dc, &all, green);
        win::DeleteObject(green);
        uiColorDesc colour{};
        colour.mask = uiCdRgb | uiCdType;
        colour.type = uiCellShared;
        colour.red = c.red, colour.green = c.green, colour.blue = c.blue;
        int32_t cell = -1;
        ASSERT_EQ(_UICOAD(context, surface->colormap, &colour, &cell), uiOk);
        // The inverted copy draws in the background colour, so its cell goes there; the stipple
        // takes the foreground.
        ASSERT_EQ(c.function == uiFnCopyInverted ? _UIGRSB(context, cell) : _UIGRSF(context, cell), uiOk);
        ASSERT_EQ(_UIGRST(context, c.function), uiOk);
        ASSERT_EQ(_UIOTX(context, "Mixed", -1, plain, 10, 60, -1), uiOk);
        const win::COLORREF green_pixel = win::RGB(0, 255, 0);
        int inked = 0, other = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const win::COLORREF p = pixel(dc, x, y);
                if (p == green_pixel) continue;
                ++(p == c.inked ? inked : other);
            }
        // White text leaves green pixels, which the loop skips, so there is nothing to count in
        // those cases.
        if (c.inked != green_pixel) {
            EXPECT_GT(inked, 20);
        }
        // Blended edges would land in this count, so zero also means that the letters have hard
        // edges.
        EXPECT_EQ(other, 0);
    }
}

TEST_F(Drawing, ExclusiveOrTwiceRestoresEveryPixel) {
    uiFont* image = image_text_font();
    ASSERT_NE(image, nullptr);
    // The text starts at x = 40 in the black half, which ends at 80, so the restored ground is not
    // one plain colour.
    win::PatBlt(dc, 0, 0, size / 2, size, win::BLACKNESS);
    const std::vector<win::COLORREF> before = pixels();
    ASSERT_EQ(_UIGRST(context, uiFnXor), uiOk);
    // Angles are in sixty-fourths of a degree: 1920 is 30 degrees, and 5760 is a quarter turn.
    ASSERT_EQ(_UIGRSL(context, 30 * 64), uiOk);
    ASSERT_EQ(_UIOTX(context, "Overlap", -1, image, 40, 60, -1), uiOk);
    // Without this check, a draw that did nothing would pass the comparison below.
    EXPECT_NE(pixels(), before);
    ASSERT_EQ(_UIOTX(context, "Overlap", -1, image, 40, 60, -1), uiOk);
    EXPECT_EQ(pixels(), before);
}

TEST_F(Drawing, AJustifiedLineInTwoFontsSharesTheExtraWidth) {
    uiFont* small = font("Helv", 1000);
    uiFont* large = font("Helv", 1800);
    const char* texts[] = {"ab cd ", "ef gh"};
    uiFont* fonts[] = {small, large};
    const int natural = _UITXMC(context, texts, nullptr, fonts, 2, 0, 1);
    // The line has three blanks, two small and one large. If width follows size, they come to
    // about 2 + 1.8 = 3.8 small blanks, well within the nine that the lower bound below allows.
    const int spaces = 3 * _UITXMA(context, " ", -1, small, 0, 1);  // an upper bound: the large space is wider

    struct Case {
        int16_t width;
        int low, high;  // bounds of the inked span
    } cases[] = {
        {-1, natural - 6, natural},
        {static_cast<int16_t>(natural + 50), natural + 44, natural + 50},
        {static_cast<int16_t>(natural - 200), natural - 6 - 3 * spaces, natural - 2},
    };
    for (const Case& c : cases) {
        win::PatBlt(dc, 0, 0, size, size, win::WHITENESS);
        ASSERT_EQ(_UIOTXC(context, texts, nullptr, fonts, 2, 2, 60, c.width), uiOk);
        // The line starts at x = 2, so its span up to the last inked column is right - 2 + 1.
        Box box = ink();
        ASSERT_GE(box.right, 0);
        // Measured from the start: a run justified on its own from its own start would reach far beyond.
        EXPECT_GE(box.right - 2 + 1, c.low) << c.width;
        EXPECT_LE(box.right - 2 + 1, c.high + 1) << c.width;
    }
}

TEST_F(Drawing, TextAtAQuarterTurnRunsDownwards) {
    uiFont* helv = font("Helv", 1400);
    ASSERT_EQ(_UIOTX(context, "Tower", -1, helv, 60, 20, -1), uiOk);
    Box level = ink();
    win::PatBlt(dc, 0, 0, size, size, win::WHITENESS);
    ASSERT_EQ(_UIGRSL(context, 5760), uiOk);
    ASSERT_EQ(_UIOTX(context, "Tower", -1, helv, 60, 20, -1), uiOk);
    Box turned = ink();
    ASSERT_GE(turned.right, 0);
    // A quarter turn swaps the extents, so the turned height is held against the level width, with
    // two pixels of slack.
    EXPECT_NEAR(turned.height(), level.width(), 2);
    EXPECT_NEAR(turned.width(), level.height(), 2);
    EXPECT_GE(turned.top, 19);         // it starts at the start point and runs down
    EXPECT_LE(turned.right, 60 + 24);  // the ascent lies to the right of the baseline, clockwise
    EXPECT_GE(turned.left, 60 - 8);
}

TEST_F(Drawing, StringsUseTheContextFontAndKeepTheBackground) {
    win::PatBlt(dc, 0, 0, size, size, win::BLACKNESS);
    int32_t white = 1;
    ASSERT_EQ(_UIGRSF(context, white), uiOk);
    ASSERT_EQ(_UIOTXS(context, "Plain", -1, 10, 40), uiOk);
    // The ground is black, so the exact text colour is counted instead of using the ink box, which
    // would cover everything.
    const int lit = count_pixels(dc, size, size, [](win::COLORREF c) { return c == 0xFFFFFF; });
    EXPECT_GT(lit, 10);
    EXPECT_LT(lit, 600);  // no background box behind the text
    // The not-equal function goes through the line drawer and still draws.
    win::PatBlt(dc, 0, 0, size, size, win::WHITENESS);
    ASSERT_EQ(_UIGRST(context, uiFnEquivalent), uiOk);
    ASSERT_EQ(_UIOTXS(context, "Plain", -1, 10, 40), uiOk);
    EXPECT_GE(ink().right, 0);
}

}  // namespace

namespace {

TEST_F(Drawing, ARunWithoutAFontIsDrawnInTheContextFont) {
    uiFont* helv = font("Helv", 1400);
    ASSERT_EQ(_UIGRSN(context, helv), uiOk);
    ASSERT_EQ(_UIOTX(context, "Hello", -1, nullptr, 10, 40, -1), uiOk);
    const std::vector<win::COLORREF> without = pixels();
    // Makes sure there is text in the first image; two blank ones would also be equal.
    ASSERT_GE(ink().right, 0);
    win::PatBlt(dc, 0, 0, size, size, win::WHITENESS);
    ASSERT_EQ(_UIOTX(context, "Hello", -1, helv, 10, 40, -1), uiOk);
    EXPECT_EQ(pixels(), without);
    EXPECT_EQ(_UIGRGN(context), helv);
}

}  // namespace
