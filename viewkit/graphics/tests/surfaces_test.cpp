// Surfaces and the graphic context, judged by the pixels that the device context then draws.
#include <cstdlib>
#include <cstring>

#include <platform/window/gdi.h>

#include "../../tests/pixels.h"
#include "graphics_fixture.h"

namespace {

// Follows a surface from begin to end: setters change the graphic context of the current surface,
// and the tests then draw with plain GDI calls on its device context to see which brush, pen, clip
// and origin were really selected. A surface has to be begun before a setter has any effect, and
// beginning on another one ends the first. The later tests do the same for a view inside a window
// and for objects still alive when the library is stopped.
TEST_F(Graphics, WithoutSurfaceGettersAnswerTheirDefaults) {
    EXPECT_EQ(_UIGRGSU(context), nullptr);
    EXPECT_EQ(_UIGRGB(context), -1);
    EXPECT_EQ(_UIGRGF(context), -1);
    EXPECT_EQ(_UIGRGT(context), uiFnCopy);
    EXPECT_EQ(_UIGRGA(context), uiArcChord);
    // Both start at 0, so the 1 found afterwards shows that the getter wrote them.
    int16_t first = 0, second = 0;
    _UIGRGS(context, &first, &second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    uiGcAttrs attributes{};
    attributes.mask = uiGcAll;
    // The getter for the whole record refuses without a surface, unlike the single getters above,
    // which answer with defaults.
    EXPECT_EQ(_UIGRG(context, &attributes), uiWrongState);
    EXPECT_EQ(_UIGRSF(context, 1), uiOk);  // nothing to change, nothing stored
    EXPECT_EQ(_UISFDE(context), uiOk);
}

// The support layer draws into the current surface's device context, and gets none when nothing is drawn.
TEST_F(Graphics, TheCurrentDeviceContextIsGivenOnlyWhileDrawing) {
    EXPECT_EQ(_SSUIAPDC_DC(context), 0);
    uiPixmap* pixmap = make_pixmap(8, 8);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    // Checked on its own, since the comparison that follows would also hold if both handles were
    // 0.
    EXPECT_NE(_SSUIAPDC_DC(context), 0);
    EXPECT_EQ(_SSUIAPDC_DC(context), pixmap->surface.dc);
    ASSERT_EQ(_UISFDE(context), uiOk);
    EXPECT_EQ(_SSUIAPDC_DC(context), 0);
}

TEST_F(Graphics, BeginningOnAPixmapResetsTheState) {
    uiPixmap* pixmap = make_pixmap(8, 8);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    // Foreground and function are moved away from their starting values, so the defaults read
    // below cannot simply be values that were never touched.
    EXPECT_EQ(_UIGRSF(context, 1), uiOk);
    EXPECT_EQ(_UIGRST(context, uiFnXor), uiOk);
    EXPECT_EQ(_UISFDB(context, &pixmap->surface), uiOk);  // begins again: everything is back

    uiGcAttrs a{};
    a.mask = uiGcAll | uiGcReserved1 | uiGcReserved2 | uiGcReserved3 | uiGcPairFirst | uiGcPairSecond;
    // Filled with 5 so that zeros afterwards can only come from the getter. The combined check
    // below is 0 only if each of the five fields is 0.
    a.reserved1 = a.reserved2 = a.reserved3 = 5;
    a.pair_first = a.pair_second = 5;
    ASSERT_EQ(_UIGRG(context, &a), uiOk);
    // A width and height of -1 stand for no clip.
    EXPECT_EQ(a.clip_width, -1);
    EXPECT_EQ(a.clip_height, -1);
    EXPECT_EQ(a.foreground, 0);  // the first two cells of the default colormap: black and white
    EXPECT_EQ(a.background, 1);
    EXPECT_EQ(a.function, uiFnCopy);
    EXPECT_EQ(a.line_style, uiLineSolid);
    EXPECT_EQ(a.line_width, 0);
    EXPECT_EQ(a.arc_mode, uiArcPie);
    EXPECT_EQ(a.text_direction, uiOrderLeftToRight);
    EXPECT_EQ(a.pattern.length, 0);
    EXPECT_EQ(a.reserved1 | a.reserved2 | a.reserved3 | a.pair_first | a.pair_second, 0);
    EXPECT_NE(a.font, nullptr);  // the system font
    EXPECT_EQ(a.font, _UISFGA(context, &pixmap->surface, 0));
    // Gives back what the getter put into the record, such as its copy of the pattern text; the
    // record itself stays with the test.
    _UIGRF(context, &a);
    uiString face{};
    ASSERT_EQ(_UISFMFF(context, nullptr, 0, &face), uiOk);
    EXPECT_GT(face.length, 0);
    // The face name is handed over as client memory, so the test has to free it.
    _UIZUTSTRINGFREECLIENT(context, &face);
    EXPECT_EQ(_UIGRGSU(context), &pixmap->surface);
    EXPECT_EQ(_UIGRGCP(context), pixmap->colormap);
    EXPECT_EQ(_UISFDE(context), uiOk);
    EXPECT_EQ(_UIGRGSU(context), nullptr);
    _UIPMD(context, pixmap);
}

TEST_F(Graphics, ForegroundAndFunctionReachThePixels) {
    uiPixmap* pixmap = make_pixmap(8, 8);
    int32_t red = allocate(pixmap->colormap, 0xFFFF, 0, 0);
    int32_t blue = allocate(pixmap->colormap, 0, 0, 0xFFFF);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    win::HDC dc = pixmap->surface.dc;

    ASSERT_EQ(_UIGRSF(context, red), uiOk);
    // PATCOPY paints with the brush selected in the device context, so the pixel shows the
    // foreground as GDI holds it and not just the stored cell number.
    win::PatBlt(dc, 0, 0, 8, 8, win::PATCOPY);
    EXPECT_EQ(pixel(dc, 3, 3), win::RGB(255, 0, 0));

    // Swapped colours fill with the background; a later foreground alone is not swapped again.
    ASSERT_EQ(_UIGRSB(context, blue), uiOk);
    ASSERT_EQ(_UIGRST(context, uiFnCopyInverted), uiOk);
    win::PatBlt(dc, 0, 0, 8, 8, win::PATCOPY);
    EXPECT_EQ(pixel(dc, 3, 3), win::RGB(0, 0, 255));
    // The inverted function is still in force. The text colour must become the black of cell 0; a
    // second swap would bring up the blue background instead.
    ASSERT_EQ(_UIGRSF(context, 0), uiOk);
    // The mask drops the top byte, so only the three colour bytes are compared.
    EXPECT_EQ(win::GetTextColor(dc) & 0xFFFFFF, 0u);

    // A function outside the table changes nothing.
    ASSERT_EQ(_UIGRST(context, uiFnCopy), uiOk);
    ASSERT_EQ(_UIGRSF(context, red), uiOk);
    // Both refusals are followed by a look at the stored values and at a painted pixel, since a
    // rejected value must reach neither.
    EXPECT_EQ(_UIGRST(context, 3), uiNoRoom);
    EXPECT_EQ(_UIGRSD(context, 16), uiNoRoom);
    EXPECT_EQ(_UIGRGT(context), uiFnCopy);
    uint16_t style = 0;
    _UIGRGD(context, &style, nullptr);
    EXPECT_EQ(style, uiLineSolid);
    win::PatBlt(dc, 0, 0, 8, 8, win::PATCOPY);
    EXPECT_EQ(pixel(dc, 3, 3), win::RGB(255, 0, 0));
    EXPECT_EQ(win::GetTextColor(dc) & 0xFFFFFF, win::RGB(255, 0, 0));

    // The not-xor function inverts under its black pen: a line drawn twice leaves the pixels as they were.
    ASSERT_EQ(_UIGRST(context, uiFnEquivalent), uiOk);
    win::MoveToEx(dc, 0, 4, nullptr);
    win::LineTo(dc, 8, 4);
    // Red (255, 0, 0) inverted is (0, 255, 255).
    EXPECT_EQ(pixel(dc, 2, 4), win::RGB(0, 255, 255));
    // LineTo leaves the current position at its end, (8, 4). Without going back to the start, the
    // second line would have no length.
    win::MoveToEx(dc, 0, 4, nullptr);
    win::LineTo(dc, 8, 4);
    EXPECT_EQ(pixel(dc, 2, 4), win::RGB(255, 0, 0));
    EXPECT_EQ(_UISFDE(context), uiOk);
    _UIPMD(context, pixmap);
}

TEST_F(Graphics, ClipAndOriginPlaceTheDrawing) {
    uiPixmap* pixmap = make_pixmap(8, 8);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    win::HDC dc = pixmap->surface.dc;
    // The page is made white first and the foreground then set to black, so that the clipped fill
    // stands out.
    ASSERT_EQ(_UIGRSF(context, 1), uiOk);
    win::PatBlt(dc, 0, 0, 8, 8, win::PATCOPY);  // all white
    ASSERT_EQ(_UIGRSF(context, 0), uiOk);
    // Given as x, y, width and height: of the full 8 by 8 fill, only columns and rows 2 to 4 may
    // come through.
    const int16_t clip[4] = {2, 2, 3, 3};
    ASSERT_EQ(_UIGRSC(context, clip), uiOk);
    win::PatBlt(dc, 0, 0, 8, 8, win::PATCOPY);
    EXPECT_EQ(rows(dc, 8, 8), (std::vector<std::string>{"........", "........", "..###...", "..###...", "..###...",
                                                        "........", "........", "........"}));

    // No clip is no clip, wherever its corner.
    const int16_t open[4] = {5, 5, -1, -1};
    ASSERT_EQ(_UIGRSC(context, open), uiOk);
    // With the origin at (4, 4), the 2 by 2 fill lands on columns and rows 4 and 5. Column 4 lies
    // left of the corner given with the open clip, so its being painted shows that the corner cuts
    // nothing off.
    ASSERT_EQ(_UIGRSO(context, 4, 4), uiOk);
    win::PatBlt(dc, 0, 0, 2, 2, win::PATCOPY);
    ASSERT_EQ(_UIGRSO(context, 0, 0), uiOk);  // pixels are read through the origin too
    EXPECT_EQ(rows(dc, 8, 8)[5], "....##..");
    int16_t x = 0, y = 0, w = 0, h = 0;
    _UIGRGC(context, &x, &y, &w, &h);
    EXPECT_EQ(w, -1);
    // The corner is still reported as it was set, although it has no effect while the sizes are
    // -1.
    EXPECT_EQ(x, 5);
    EXPECT_EQ(_UISFDE(context), uiOk);
    _UIPMD(context, pixmap);
}

TEST_F(Graphics, BitmapsDrawBlackOnWhiteWhateverTheCells) {
    uiBitmapAttrs attributes{uiBmSize, 16, 16};
    uiBitmap* bitmap = _UIBMC(context, &attributes);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(_UISFDB(context, &bitmap->surface), uiOk);
    win::HDC dc = bitmap->surface.dc;
    ASSERT_EQ(_UIGRSF(context, 1), uiOk);  // white, yet it draws black
    win::PatBlt(dc, 0, 0, 16, 16, win::PATCOPY);
    EXPECT_EQ(pixel(dc, 7, 7), win::RGB(0, 0, 0));
    // A bitmap has no colormap, which is why the cell number plays no part in its colour.
    EXPECT_EQ(_UIGRGCP(context), nullptr);

    uiSurfaceAttrs a{};
    a.mask = uiSfKind | uiSfSize | uiSfColor | uiSfVisualClass | uiSfColors;
    ASSERT_EQ(_UISFG(context, &bitmap->surface, &a), uiOk);
    EXPECT_EQ(a.kind, uiSurfaceBitmap);
    EXPECT_EQ(a.width, 16);
    EXPECT_EQ(a.color, 0);
    EXPECT_EQ(a.visual_class, uiVisualBitmap);
    EXPECT_EQ(a.colors, 2u);
    // Destroying the current surface ends drawing on it.
    EXPECT_EQ(_UIBMD(context, bitmap), uiOk);
    EXPECT_EQ(_UIGRGSU(context), nullptr);
}

TEST_F(Graphics, BeginningOnOneSurfaceEndsTheOther) {
    uiPixmap* first = make_pixmap(4, 4);
    uiPixmap* second = make_pixmap(4, 4);
    // Taken before drawing begins, to be compared once the surface has been left.
    win::HGDIOBJ pen_before = win::GetCurrentObject(first->surface.dc, win::OBJ_PEN);
    ASSERT_EQ(_UISFDB(context, &first->surface), uiOk);
    ASSERT_EQ(_UIGRSW(context, 3), uiOk);
    EXPECT_NE(win::GetCurrentObject(first->surface.dc, win::OBJ_PEN), pen_before);
    // The first surface was never ended explicitly. This begin has to do it, and must select the
    // old pen again, because GDI objects should not be deleted while a device context still holds
    // them.
    ASSERT_EQ(_UISFDB(context, &second->surface), uiOk);
    EXPECT_EQ(_UIGRGSU(context), &second->surface);
    EXPECT_EQ(win::GetCurrentObject(first->surface.dc, win::OBJ_PEN), pen_before);  // put back
    // The width of 3 belonged to the first surface and does not carry over to the second.
    EXPECT_EQ(_UIGRGW(context), 0);
    _UIPMD(context, first);
    _UIPMD(context, second);
    EXPECT_EQ(_UIGRGSU(context), nullptr);
}

TEST_F(Graphics, SurfaceAttributesFollowTheDisplayProfile) {
    // One display profile and the answers expected under it; bits is compared with both the red
    // and the blue depth.
    struct Case {
        win::DisplayProfile profile;
        uint16_t color, visual_class;
        uint32_t colors;
        uint16_t bits, monochrome;
    };
    // In true colour three channels of 8 bits make 1 << 24 colours. The palette profile reports
    // 256 colours and 6 bits a channel, and the monochrome one 2 colours and no channel bits.
    const Case cases[] = {
        {win::DisplayProfile::TrueColor, 1, uiVisualDirect, 1u << 24, 8, 0},
        {win::DisplayProfile::Palette, 1, uiVisualIndexed, 256, 6, 0},
        {win::DisplayProfile::Monochrome, 0, uiVisualIndexed, 2, 0, 1},
    };
    // The profile is set for the whole process, so it is saved here and put back at the end;
    // otherwise later tests would run in monochrome.
    win::DisplayProfile before = win::GetDisplayProfile();
    for (const Case& c : cases) {
        win::SetDisplayProfile(c.profile);
        uiSurfaceAttrs a{};
        a.mask = uiSfKind | uiSfSize | uiSfColor | uiSfVisualClass | uiSfColors | uiSfBits | uiSfResolution;
        // Without a surface the question is about the display itself, and the kind reported is a
        // view.
        ASSERT_EQ(_UISFG(context, nullptr, &a), uiOk);
        EXPECT_EQ(a.kind, uiSurfaceView);
        EXPECT_GT(a.width, 0);
        EXPECT_EQ(a.pixels_per_inch_x, 96);
        EXPECT_EQ(a.color, c.color);
        EXPECT_EQ(a.visual_class, c.visual_class);
        EXPECT_EQ(a.colors, c.colors);
        EXPECT_EQ(a.red_bits, c.bits);
        EXPECT_EQ(a.blue_bits, c.bits);
        EXPECT_EQ(a.monochrome, c.monochrome);
    }
    // On a monochrome display a pixmap is black and white too.
    uiPixmap* pixmap = make_pixmap(4, 4);
    // The last case of the loop leaves the monochrome profile on. The grey is about a quarter of
    // full brightness, on the dark side of the middle, so it comes out black.
    int32_t grey = allocate(pixmap->colormap, 0x4000, 0x4000, 0x4000);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    ASSERT_EQ(_UIGRSF(context, grey), uiOk);
    win::PatBlt(pixmap->surface.dc, 0, 0, 4, 4, win::PATCOPY);
    EXPECT_EQ(pixel(pixmap->surface.dc, 1, 1), win::RGB(0, 0, 0));
    _UIPMD(context, pixmap);
    win::SetDisplayProfile(before);
}

TEST_F(Graphics, OffscreenSizesAreChecked) {
    // An empty mask is valid and gives the default size of 100 by 100; only a missing record,
    // tried at the end, is refused.
    uiPixmapAttrs none{};
    uiPixmap* pixmap = _UIPMC(context, &none);
    ASSERT_NE(pixmap, nullptr);
    uiPixmapAttrs got{uiPmSize | uiPmColormap, 0, 0, nullptr};
    _UIPMG(context, pixmap, &got);
    EXPECT_EQ(got.width, 100);
    EXPECT_EQ(got.height, 100);
    EXPECT_NE(got.colormap, nullptr);
    uiPixmapAttrs change{uiPmSize, 5, 5, nullptr};
    // The call reports success, yet the size stays at 100: the size of a pixmap is settled when it
    // is made.
    EXPECT_EQ(_UIPMS(context, pixmap, &change), uiOk);
    _UIPMG(context, pixmap, &got);
    EXPECT_EQ(got.width, 100);
    _UIPMD(context, pixmap);

    // Covers a zero side, a negative side, and two sides that each fit 16 bits but together make
    // 1,024,000,000 pixels. The first element spells out its type so that the other braces are
    // taken as the same kind of pair.
    for (auto [w, h] : {std::pair<int16_t, int16_t>{0, 10}, {10, -1}, {32000, 32000}}) {
        uiPixmapAttrs p{uiPmSize, w, h, nullptr};
        EXPECT_EQ(_UIPMC(context, &p), nullptr) << w << "x" << h;
        uiBitmapAttrs b{uiBmSize, w, h};
        EXPECT_EQ(_UIBMC(context, &b), nullptr) << w << "x" << h;
    }
    EXPECT_EQ(_UIPMC(context, nullptr), nullptr);
}

TEST_F(Graphics, BitmapsNeedAnOpenClipboard) {
    uiBitmapAttrs attributes{uiBmSize, 4, 4};
    uiBitmap* bitmap = _UIBMC(context, &attributes);
    ASSERT_NE(bitmap, nullptr);
    // Neither direction works while the clipboard is not open. The refused bitmap still belongs to
    // the test, which destroys it below.
    EXPECT_EQ(_UIBMCW(context, bitmap), uiWrongState);
    EXPECT_EQ(_UIBMCR(context), nullptr);
    _UIBMD(context, bitmap);
}

TEST_F(Graphics, GettingThePatternGivesAClientCopy) {
    uiPixmap* pixmap = make_pixmap(4, 4);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    uiString empty{};
    ASSERT_EQ(_UIGRGP(context, &empty), uiOk);
    EXPECT_EQ(empty.length, 0);
    _UIZUTSTRINGFREECLIENT(context, &empty);
    // The length is given as -1, and the copy read back has exactly the five characters, so the
    // text was measured up to its terminator.
    uiString name{const_cast<char*>("Brick"), -1, 0};
    ASSERT_EQ(_UIGRSP(context, &name), uiOk);
    uiGcAttrs a{};
    a.mask = uiGcPattern;
    ASSERT_EQ(_UIGRG(context, &a), uiOk);
    EXPECT_EQ(std::string(a.pattern.text, a.pattern.length), "Brick");
    // The text must be a separate copy, so freeing the record cannot touch the string that the
    // caller passed in.
    EXPECT_NE(a.pattern.text, name.text);
    _UIGRF(context, &a);
    // The pointer is cleared as well, so the record does not keep an address that has been freed.
    EXPECT_EQ(a.pattern.text, nullptr);
    EXPECT_EQ(_UISFDE(context), uiOk);
    _UIPMD(context, pixmap);
}

}  // namespace

namespace {

// Adds a shown window of 120 by 80 and its content view. Results are read from the window rather
// than from a device context, which lets a test also look at pixels outside the view it drew on.
struct ViewSurface : Graphics {
    uiWindow* window = nullptr;
    uiView* content = nullptr;
    void SetUp() override {
        Graphics::SetUp();
        uiWindowAttrs attributes{};
        attributes.mask = uiWnSize;
        attributes.wd = 120;
        attributes.ht = 80;
        window = _UIWNC(context, &attributes);
        ASSERT_NE(window, nullptr);
        content = _UIWNGC(context, window);
        ASSERT_EQ(_UIWNSH(context, window), uiOk);
        uint16_t stopped = 0;
        ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }
    win::COLORREF window_pixel(int x, int y) { return seen_pixel(_UI0MGWH(context, window), x, y) & 0xFFFFFF; }
};

TEST_F(ViewSurface, DrawingOnAViewStaysInsideIt) {
    uiViewAttrs place{};
    place.mask = uiVwPosition | uiVwOuterSize;
    // The child covers columns 30 to 69 and rows 20 to 49 of the window.
    place.x = 30, place.y = 20, place.outerwd = 40, place.outerht = 30;
    uiView* child = _UIVWC(context, nullptr, content, &place, nullptr);
    ASSERT_NE(child, nullptr);
    _UIVWMP(context, child);
    // A sample from outside the child, taken before any drawing; the pixels around the child must
    // still match it afterwards.
    win::COLORREF before = window_pixel(10, 10);

    ASSERT_EQ(_UIVWDB(context, child), uiOk);
    EXPECT_EQ(_UIGRGSU(context), _UIWSGS(context, 0));
    EXPECT_EQ(_UIGRGVW(context), child);
    // The refusal must also leave the drawing as it was, so the child is still the current view on
    // the next line.
    EXPECT_EQ(_UISFDE(context), uiWrongState);  // views end with their own operation
    EXPECT_EQ(_UIGRGVW(context), child);
    ASSERT_NE(_UIGRGCP(context), nullptr);  // the window's colormap, or the default one
    int32_t red = allocate(_UIGRGCP(context), 0xFFFF, 0, 0);
    ASSERT_EQ(_UIGRSF(context, red), uiOk);
    // In the child's coordinates this reaches from -50 to 249 both ways, which covers the whole
    // window, so only the clip to the child can hold it in.
    uiRect everything{-50, -50, 300, 300};
    _UIOFRT(context, &everything);
    EXPECT_EQ(_UIVWDE(context), uiOk);
    EXPECT_EQ(_UIGRGSU(context), nullptr);

    EXPECT_EQ(window_pixel(30, 20), win::RGB(255, 0, 0));  // the child's corner, its (0, 0)
    // The last pixel inside: 30 + 40 - 1 and 20 + 30 - 1. The pixels just outside are checked
    // next, one column to the left and one to the right.
    EXPECT_EQ(window_pixel(69, 49), win::RGB(255, 0, 0));
    EXPECT_EQ(window_pixel(29, 20), before);
    EXPECT_EQ(window_pixel(70, 49), before);
    EXPECT_EQ(window_pixel(10, 10), before);

    // A pixmap begun while the view draws ends the view's drawing.
    ASSERT_EQ(_UIVWDB(context, child), uiOk);
    uiPixmap* pixmap = make_pixmap(4, 4);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    EXPECT_EQ(_UIGRGVW(context), nullptr);
    EXPECT_EQ(_UIGRGSU(context), &pixmap->surface);
    _UIPMD(context, pixmap);
}

}  // namespace

namespace {

// The three functions are handed to the library together and must stay a matching set: what one
// allocates, the others resize and free. The first argument is not used.
void* allocate_client(uintptr_t, size_t size) { return std::malloc(size); }
void* reallocate_client(uintptr_t, void* old, size_t size) { return std::realloc(old, size); }
void free_client(uintptr_t, void* pointer) { std::free(pointer); }

TEST(GraphicsLifetime, TheStopDestroysWhatIsStillAlive) {
    // The final 0 keeps a platform already chosen in the environment. Qt reads this variable when
    // it starts, so it is set before the context is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    yvContext* context = _YVCNC();
    ASSERT_EQ(_SYVMMST(context), 0);
    ASSERT_EQ(_UIAPZST(context, nullptr, 0, 0, 0, allocate_client, reallocate_client, free_client), uiOk);
    uiPixmapAttrs size{uiPmSize, 8, 8, nullptr};
    uiPixmap* pixmap = _UIPMC(context, &size);
    uiBitmapAttrs mono{uiBmSize, 8, 8};
    uiBitmap* bitmap = _UIBMC(context, &mono);
    ASSERT_NE(pixmap, nullptr);
    ASSERT_NE(bitmap, nullptr);
    uiColormapAttrs none{};
    uiColormap* colormap = _UICPC(context, &none);
    // The colormap gets a colour and is built, so that the stop also meets one that is in use and
    // not just an empty one.
    uiColorDesc red{uiCdRgb, 0, 0xFFFF, 0, 0, 0, 0, 0};
    ASSERT_EQ(_UICOAD(context, colormap, &red, nullptr), uiOk);
    ASSERT_EQ(_UICPZBUILD(context, colormap), uiOk);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);  // still drawing at the stop
    // The handles are copied out now because the pixmap and the bitmap may no longer be read once
    // the stop has destroyed them.
    win::HDC pixmap_dc = pixmap->surface.dc, bitmap_dc = bitmap->surface.dc;
    // A live device context answers with a positive resolution, which is what gives the 0 after
    // the stop its meaning.
    EXPECT_GT(win::GetDeviceCaps(pixmap_dc, win::LOGPIXELSX), 0);
    EXPECT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(win::GetDeviceCaps(pixmap_dc, win::LOGPIXELSX), 0);  // the device contexts went with them
    EXPECT_EQ(win::GetDeviceCaps(bitmap_dc, win::LOGPIXELSX), 0);
    // The context itself can be ended only after the library has stopped using it.
    EXPECT_EQ(_YVCND(context), 0);
}

}  // namespace
