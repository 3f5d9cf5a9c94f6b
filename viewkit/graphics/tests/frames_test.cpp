// Three-dimensional frames and separators, judged by the shades of their edges.
#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/styles.h>

#include "../frame_shades.h"
#include "graphics_fixture.h"

namespace {

// Provides a 40 x 40 pixmap, all white, with black as the foreground and its surface ready for
// drawing. The pixmap is deleted before the base fixture goes down, because that takes the
// context.
struct Frames : Graphics {
    uiPixmap* pixmap = nullptr;
    win::HDC dc = 0;
    void SetUp() override {
        Graphics::SetUp();
        pixmap = make_pixmap(40, 40);
        ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
        dc = pixmap->surface.dc;
        // A PATCOPY fill uses the context's foreground, so cell 1 is set only to paint the white
        // ground. Cell 0 then gives black for the frames and separators.
        _UIGRSF(context, 1);
        win::PatBlt(dc, 0, 0, 40, 40, win::PATCOPY);
        _UIGRSF(context, 0);
    }
    void TearDown() override {
        _UIPMD(context, pixmap);
        Graphics::TearDown();
    }
    // Draws a frame whose outer edge covers pixels 5 to 24 in both directions (5 + 20 - 1 = 24). A
    // negative thickness leaves its mask bit unset, so the toolkit's default applies; 0 would be
    // passed on as a real value.
    void frame(int16_t style, int16_t thickness = -1) {
        uiFrameAttrs f{uiFrPosition | uiFrSize | uiFrStyle, 5, 5, 20, 20, 0, style};
        if (thickness >= 0) f.mask |= uiFrThickness, f.thickness = thickness;
        _UIOFR(context, &f);
    }
    int shade(int x, int y) { return win::GetRValue(pixel(dc, x, y)); }
};

// A true-colour pixmap takes the button colours it can show (red parts; the test colours are greys).
int light() {
    return win::GetRValue(win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
}
int dark() {
    return win::GetRValue(win::GetSysColor(win::COLOR_BTNSHADOW));
}
// Red part of the white ground, which is what `shade` returns where nothing was drawn.
constexpr int paper = 255;

TEST_F(Frames, RaisedAndSunkenEdges) {
    frame(3, 3);  // three nested raised outlines
    // Outline i runs along 5 + i on the left and top, and along 24 - i on the right and bottom.
    // Row and column 15 cross the edges halfway, away from the corners, where two edges meet.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shade(5 + i, 15), light()) << i;  // left
        EXPECT_EQ(shade(15, 5 + i), light()) << i;  // top
        EXPECT_EQ(shade(24 - i, 15), dark()) << i;  // right
        EXPECT_EQ(shade(15, 24 - i), dark()) << i;  // bottom
    }
    // Row 8 is the first one inside the three outlines, which take rows 5, 6 and 7.
    EXPECT_EQ(shade(15, 8), paper);
    EXPECT_EQ(shade(24, 5), dark());  // the right edge owns its top pixel
}

TEST_F(Frames, TwoToneFramesSplitTheirThickness) {
    struct Case {
        int16_t style, thickness;
        std::vector<int> left_edge;   // shades from x 5 inwards
        std::vector<int> right_edge;  // from x 24 inwards
    };
    // The outer part gets the larger half of an odd thickness: 5 splits into 3 outer and 2 inner
    // pixels, and 2 splits into 1 and 1. The right edge has the opposite shades at the same depth.
    // The closing `paper` entry checks that the frame goes no deeper.
    const Case cases[] = {
        {1, -1, {dark(), light(), paper}, {light(), dark(), paper}},  // default thickness 2: sunken, then raised
        {2, 5, {light(), light(), light(), dark(), dark(), paper}, {dark(), dark(), dark(), light(), light(), paper}},
    };
    for (const Case& c : cases) {
        // Wipes the frame of the previous case, whose deeper outlines would otherwise remain under
        // a thinner one.
        win::PatBlt(dc, 0, 0, 40, 40, win::WHITENESS);
        frame(c.style, c.thickness);
        for (std::size_t i = 0; i < c.left_edge.size(); ++i)
            EXPECT_EQ(shade(5 + static_cast<int>(i), 15), c.left_edge[i]) << c.style << " left " << i;
        for (std::size_t i = 0; i < c.right_edge.size(); ++i)
            EXPECT_EQ(shade(24 - static_cast<int>(i), 15), c.right_edge[i]) << c.style << " right " << i;
    }
}

TEST_F(Frames, ATrueColourDeviceTakesTheButtonColoursWhateverTheBase) {
    // A true-colour device reports -1 colours, which is not "many": the shades come from the button colours.
    const win::COLORREF highlight = win::GetSysColor(win::COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
    // The top byte is masked off both colours because `pixel` does the same to what it reads.
    const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW) & 0xFFFFFF;
    ASSERT_EQ(win::GetDeviceCaps(dc, win::NUMCOLORS), -1);
    // Multiplying by 257 repeats an 8-bit value in both bytes: 192 * 257 = 0xC0C0, the 16-bit form
    // of that grey.
    int32_t grey = allocate(pixmap->colormap, 192 * 257, 192 * 257, 192 * 257);
    int32_t red = allocate(pixmap->colormap, 0xFFFF, 0, 0);
    ASSERT_EQ(_UIGRSF(context, grey), uiOk);
    frame(3, 1);
    EXPECT_EQ(pixel(dc, 5, 15), highlight);
    EXPECT_EQ(pixel(dc, 24, 15), shadow);
    ASSERT_EQ(_UIGRSF(context, red), uiOk);
    // Style 4 is the reverse of style 3. It is drawn over the earlier frame in the same place, so
    // both edges have to change shade although the base is now red.
    frame(4, 1);
    EXPECT_EQ(pixel(dc, 5, 15), shadow);
    EXPECT_EQ(pixel(dc, 24, 15), highlight);
    // Other styles draw a plain outline in the text colour.
    win::PatBlt(dc, 0, 0, 40, 40, win::WHITENESS);
    // The outline is two pixels deep, at 5 and 6, in the red still set as foreground. Pixel 7 is
    // paper again.
    frame(9, 2);
    EXPECT_EQ(pixel(dc, 6, 15), win::RGB(255, 0, 0));
    EXPECT_EQ(pixel(dc, 7, 15), win::RGB(255, 255, 255));
}

// No window system is started: the shades depend on nothing but the base passed in.
TEST(FrameShades, ComputedFromTheBaseOnADeviceOfManyColours) {
    using viewkit::graphics::computed_shades;
    struct Case {
        win::COLORREF base, light, dark;
    };
    // The greys go by their level; at 230 even the light shade, 195, is darker than the base.
    // Coloured bases go by the mean of their components, for instance (255 + 0 + 0) / 3 = 85.
    // There the light shade moves towards white, by four fifths for red (0 becomes 204), and the
    // dark one shrinks towards black, to a quarter for red (255 becomes 63).
    const Case cases[] = {
        {win::RGB(192, 192, 192), win::RGB(245, 245, 245), win::RGB(90, 90, 90)},  // 145 to 205
        {win::RGB(80, 80, 80), win::RGB(125, 125, 125), win::RGB(0, 0, 0)},        // 55 to 100
        {win::RGB(230, 230, 230), win::RGB(195, 195, 195), win::RGB(150, 150, 150)},
        {win::RGB(0, 0, 0), win::RGB(175, 175, 175), win::RGB(70, 70, 70)},     // any other grey
        {win::RGB(255, 0, 0), win::RGB(255, 204, 204), win::RGB(63, 0, 0)},     // average 85
        {win::RGB(0, 0, 128), win::RGB(191, 191, 223), win::RGB(0, 0, 0)},      // average 42
        {win::RGB(255, 255, 0), win::RGB(255, 255, 212), win::RGB(85, 85, 0)},  // average 170
    };
    for (const Case& c : cases) {
        auto shades = computed_shades(c.base);
        // Only the low 24 bits count; the top byte of a shade is left open.
        EXPECT_EQ(shades.light & 0xFFFFFF, c.light) << std::hex << c.base;
        EXPECT_EQ(shades.dark & 0xFFFFFF, c.dark) << std::hex << c.base;
    }
}

// All system colours are passed in as fixed values, so the result does not depend on the colours
// of the machine.
TEST(FrameShades, TheButtonColoursElsewhereAndBlackNextToTheBase) {
    using viewkit::graphics::system_shades;
    const win::COLORREF white = win::RGB(255, 255, 255), grey = win::RGB(128, 128, 128), face = win::RGB(200, 200, 200);
    struct Case {
        win::COLORREF base, light, dark;
    };
    // In the third row the base differs from the grey shadow by 1, 1 and 2. That is too close to
    // be seen, and both shades turn to black, not only the shadow.
    const Case cases[] = {
        {win::RGB(192, 192, 192), white, grey},
        {win::RGB(255, 0, 0), white, grey},
        {win::RGB(129, 127, 130), 0, 0},        // the shadow lies within 2 of the base
        {win::RGB(230, 230, 230), face, grey},  // very light grey: the face and the unmatched shadow
    };
    for (const Case& c : cases) {
        auto shades = system_shades(c.base, white, grey, face, grey);
        EXPECT_EQ(shades.light, c.light) << std::hex << c.base;
        EXPECT_EQ(shades.dark, c.dark) << std::hex << c.base;
    }
}

TEST_F(Frames, SeparatorsAreStraightAndLeaveTheContextAsItWas) {
    // Width 3 and an inverted function are unlikely values for a separator to use itself. Finding
    // them again at the end shows that drawing put the context back.
    ASSERT_EQ(_UIGRSW(context, 3), uiOk);
    ASSERT_EQ(_UIGRST(context, uiFnCopyInverted), uiOk);
    uiSeparatorAttrs diagonal{uiSpEnds, 0, 0, 30, 30, 0, 0};
    EXPECT_EQ(_UIOSP(context, &diagonal), uiOk);
    EXPECT_EQ(rows(dc, 40, 40), std::vector<std::string>(40, std::string(40, '.')));
    // A horizontal line from x 2 to 30 at y 20, with a style that needs both shades.
    uiSeparatorAttrs etched{uiSpEnds | uiSpStyle, 2, 20, 30, 20, 0, 1};
    EXPECT_EQ(_UIOSP(context, &etched), uiOk);
    bool saw_dark = false, saw_light = false;
    // Looks at column 10 from three rows above the line to three below. Both shades must turn up
    // somewhere in it, but their exact rows are left open.
    for (int y = 17; y < 24; ++y) {
        saw_dark = saw_dark || shade(10, y) == dark();
        saw_light = saw_light || shade(10, y) == light();
    }
    EXPECT_TRUE(saw_dark);
    EXPECT_TRUE(saw_light);
    EXPECT_EQ(_UIGRGW(context), 3);
    EXPECT_EQ(_UIGRGT(context), uiFnCopyInverted);

    uiSeparatorAttrs copy{};
    EXPECT_EQ(_UISPDF(context, &diagonal, &copy), uiOk);
    // The completed copy has its second end moved to the height of the first, which makes the
    // diagonal horizontal. The mask still names only what the caller set.
    EXPECT_EQ(copy.y1, copy.y2);
    EXPECT_EQ(copy.mask, uint32_t{uiSpEnds});
    // Style 5 comes back as 0 while the thickness of 2 is kept, so an unsuitable style does not
    // spoil the other attributes.
    uiFrameAttrs five{uiFrStyle | uiFrThickness, 0, 0, 0, 0, 2, 5}, framed{};
    EXPECT_EQ(_UIFRDF(context, &five, &framed), uiOk);
    EXPECT_EQ(framed.style, 0);
    EXPECT_EQ(framed.thickness, 2);
    EXPECT_EQ(framed.mask, uint32_t{uiFrStyle | uiFrThickness});
}

TEST_F(Frames, AnEtchedSeparatorWithoutItsTwoPensDrawsNothing) {
    // The context already holds what the separator sets, so that the two pens are all it makes.
    uiGcAttrs line{};
    line.mask = uiGcFunction | uiGcLineWidth | uiGcLineStyle | uiGcPairFirst | uiGcPairSecond;
    line.function = uiFnCopy;
    line.line_width = 2;
    line.line_style = uiLineSolid;
    line.pair_first = line.pair_second = 1;
    ASSERT_EQ(_UIGRS(context, &line), uiOk);
    // Keeps whole colours, because `rows` would show a light shade and the paper alike as '.' and
    // miss a stray line.
    auto all_pixels = [&] {
        std::vector<win::COLORREF> all;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) all.push_back(pixel(dc, x, y));
        return all;
    };
    const std::vector<win::COLORREF> before = all_pixels();
    // Room for one drawing object more in the window layer: the light pen, not the dark one.
    std::vector<win::HPEN> taken;
    while (win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, 0)) taken.push_back(pen);
    // `back()` below needs at least one pen. Deleting exactly one of them leaves room for exactly
    // one more.
    ASSERT_FALSE(taken.empty());
    win::DeleteObject(taken.back());
    taken.pop_back();
    uiSeparatorAttrs etched{uiSpEnds | uiSpStyle, 2, 20, 30, 20, 0, 1};
    const uiStatus status = _UIOSP(context, &etched);
    // The status is stored and the pens are given back before anything is compared, so the drawing
    // further down finds room again.
    for (win::HPEN pen : taken) win::DeleteObject(pen);
    // Failing to get a pen is not reported. The separator is left out as a whole, with no half of
    // it in the light shade.
    EXPECT_EQ(status, uiOk);
    EXPECT_EQ(all_pixels(), before);
    // With room again it draws.
    EXPECT_EQ(_UIOSP(context, &etched), uiOk);
    // The same call now changes pixels, so it was the shortage of pens that kept it from drawing
    // before.
    EXPECT_NE(all_pixels(), before);
}

}  // namespace

namespace {

TEST_F(Graphics, OnAPaletteDisplayFramesTakeTheButtonColours) {
    win::DisplayProfile before = win::GetDisplayProfile();
    // Switched before the window exists, so that it is made and drawn under the palette profile.
    // The old profile is put back at the end for the tests that follow.
    win::SetDisplayProfile(win::DisplayProfile::Palette);
    uiWindowAttrs attributes{};
    attributes.mask = uiWnSize;
    attributes.wd = 60;
    attributes.ht = 60;
    uiWindow* window = _UIWNC(context, &attributes);
    ASSERT_NE(window, nullptr);
    uiView* content = _UIWNGC(context, window);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    uint16_t stopped = 0;
    ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    ASSERT_EQ(_UIVWDB(context, content), uiOk);
    // A raised frame one pixel thick, from 5 to 34 (5 + 30 - 1). That is why the right edge is
    // read at x 34.
    uiFrameAttrs frame{uiFrPosition | uiFrSize | uiFrStyle | uiFrThickness, 5, 5, 30, 30, 1, 3};
    _UIOFR(context, &frame);
    win::HDC dc = _UIWSGS(context, 0)->dc;
    // A palette display may be unable to show a button colour exactly, so the expected value is
    // the nearest one this device context offers.
    win::COLORREF light = win::GetNearestColor(dc, win::GetSysColor(win::COLOR_BTNHIGHLIGHT)) & 0xFFFFFF;
    win::COLORREF dark = win::GetNearestColor(dc, win::GetSysColor(win::COLOR_BTNSHADOW)) & 0xFFFFFF;
    EXPECT_EQ(win::GetPixel(dc, 5, 15) & 0xFFFFFF, light);
    EXPECT_EQ(win::GetPixel(dc, 34, 15) & 0xFFFFFF, dark);
    EXPECT_EQ(_UIVWDE(context), uiOk);
    win::SetDisplayProfile(before);
}

}  // namespace
