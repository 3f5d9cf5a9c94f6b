// Drawing rasters on a surface of the window layer (needs an X server): colours land where they should, and a
// monochrome raster draws black on white.
#include "image_fixture.h"

#include <platform/window/gdi.h>

#include "../rasters.h"

namespace {

using namespace images_test;

uintptr_t target_dc = 0;
uintptr_t current_target(yvContext*) { return target_dc; }

struct Drawing : StartedApp {
    win::HDC dc = 0;
    win::HBITMAP bitmap = 0;
    win::HGDIOBJ previous = 0;

    void SetUp() override {
        StartedApp::SetUp();
        dc = win::CreateCompatibleDC(0);
        ASSERT_NE(dc, 0) << "the window layer needs an X server (DISPLAY)";
        win::HDC screen = win::GetDC(0);
        bitmap = win::CreateCompatibleBitmap(screen, 16, 16);
        win::ReleaseDC(0, screen);
        previous = win::SelectObject(dc, bitmap);
        win::PatBlt(dc, 0, 0, 16, 16, win::WHITENESS);
        target_dc = dc;
        viewkit::images::set_current_dc_hook(current_target);
    }
    void TearDown() override {
        viewkit::images::set_current_dc_hook(nullptr);
        win::SelectObject(dc, previous);
        win::DeleteObject(bitmap);
        win::DeleteDC(dc);
        StartedApp::TearDown();
    }
    Rgb8 at(int x, int y) const {
        win::COLORREF c = win::GetPixel(dc, x, y);
        return {win::GetRValue(c), win::GetGValue(c), win::GetBValue(c)};
    }
};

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
    for (int i = 0; i < 12; ++i) pixels.push_back({uint8_t(20 * i), uint8_t(200 - 10 * i), uint8_t(7 * i)});
    uiRaster* raster = raster_of(context, Picture::rgb(4, 3, pixels), uiRasterDevice);
    ASSERT_NE(raster, nullptr);
    uiImageRect part{1, 1, 2, 2};
    uiImagePoint point{5, 6};
    ASSERT_EQ(_UIOIMR(context, raster, &part, &point), uiOk);
    EXPECT_EQ(at(5, 6), pixels[5]);
    EXPECT_EQ(at(6, 7), pixels[10]);
    EXPECT_EQ(at(7, 6), (Rgb8{255, 255, 255}));  // outside the part: untouched
    _UIIMRD(context, raster);

    uiRaster* mono = raster_of(context, Picture::bilevel(2, 1, {0x40}), uiRasterMono);
    ASSERT_EQ(_UIOIMR(context, mono, nullptr, nullptr), uiOk);
    EXPECT_EQ(at(0, 0), (Rgb8{0, 0, 0}));
    EXPECT_EQ(at(1, 0), (Rgb8{255, 255, 255}));
    _UIIMRD(context, mono);

    target_dc = 0;  // nothing being drawn
    uiRaster* again = raster_of(context, Picture::rgb(1, 1, {{1, 2, 3}}), uiRasterDevice);
    EXPECT_EQ(_UIOIMR(context, again, nullptr, nullptr), uiFailed);
    _UIIMRD(context, again);
}

}  // namespace
