// The image view's icons and cursors, tools, selection, clipboard and undo, and its transitions.
#include "image_view_fixture.h"

#include <mediawid/image_transitions.h>
#include <platform/window/testing.h>

#include "pixels.h"

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/icons.h>

#include <cstring>
#include <string>

namespace {

TEST_F(MediaWidgets, TheStartRegistersTheIconsAndCursorsByName) {
    ASSERT_EQ(_MMMWST(context), mmOk);
    for (const char* name : {"mmplay", "mmstop", "mmrewind", "mmffwd", "mmrecord", "mmplaydown", "mmstopdown",
                             "mmrewinddown", "mmffwddown", "mmrecorddown", "mmrect", "mmzoom", "mmpan", "mmrotate"}) {
        const uiString named{name, -1, 0};
        int16_t width = 0, height = 0;
        EXPECT_EQ(_UIICGS(context, nullptr, &named, &width, &height), uiOk) << name;
        EXPECT_EQ(width, 32) << name;
        EXPECT_EQ(height, 32) << name;
    }
    for (const char* name : {"mmmagcur", "mmhandcur"}) {
        win::HCURSOR cursor = win::LoadCursor(7, name);
        ASSERT_NE(cursor, 0) << name;
        win::HCURSOR before = win::SetCursor(cursor);
        EXPECT_EQ(win::GetCursor(), cursor) << name;
        win::SetCursor(before);
    }
    // The play icon is a green triangle on a clear ground: drawn on white, its middle is green, its corner white.
    win::HDC screen = win::GetDC(0);
    win::HDC dc = win::CreateCompatibleDC(screen);
    win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, 32, 32);
    win::HGDIOBJ previous = win::SelectObject(dc, bitmap);
    win::PatBlt(dc, 0, 0, 32, 32, win::WHITENESS);
    ASSERT_TRUE(win::DrawIcon(dc, 0, 0, win::LoadIcon(7, "mmplay")));
    EXPECT_EQ(win::GetPixel(dc, 15, 16), win::RGB(40, 152, 72));
    EXPECT_EQ(win::GetPixel(dc, 1, 1), win::RGB(255, 255, 255));
    win::SelectObject(dc, previous);
    win::DeleteObject(bitmap);
    win::DeleteDC(dc);
    win::ReleaseDC(0, screen);
    EXPECT_EQ(_MMMWSD(context), mmOk);
    // A second start finds them registered and makes no second set.
    win::HICON play = win::LoadIcon(7, "mmplay");
    ASSERT_EQ(_MMMWST(context), mmOk);
    EXPECT_EQ(win::LoadIcon(7, "mmplay"), play);
    EXPECT_EQ(_MMMWSD(context), mmOk);
}

/// An editable view of a generated photograph, 60 x 40 at the screen's resolution, with undo kept.
class ImageToolsTest : public ImageViewTest {
  protected:
    uiView* editable(int16_t tool_bar = 0, uint16_t zoom = 100) {
        photo = image_file("photo.png", "-size 60x40 plasma:fractal -seed 9 -depth 8 -type TrueColor");
        if (!photo) return nullptr;
        before = media_test::magick_rgb(names.back(), dir.path());
        mmivAttr attributes{};
        attributes.mask = mmivImage | mmivUndo | mmivToolBar | mmivZoom;
        attributes.image = photo;
        attributes.undo = 1;
        attributes.tool_bar = tool_bar;
        attributes.zoom = zoom;
        uiView* view = sized_view(attributes, 300, 200);
        if (view) handed_on(view);  // gives the view an output consumer, which allows editing
        return view;
    }
    void select(uiView* view, int16_t x, int16_t y, int16_t width, int16_t height) {
        mmivAttr set{};
        set.mask = mmivSelection;
        set.selection[0] = x, set.selection[1] = y, set.selection[2] = width, set.selection[3] = height;
        ASSERT_EQ(_MMIVS(context, view, &set), mmOk);
    }
    /// The expected pixels: the photograph with a rectangle whitened.
    std::vector<std::uint8_t> whitened(int x0, int y0, int width, int height) const {
        std::vector<std::uint8_t> pixels = before;
        for (int y = y0; y < y0 + height; ++y)
            for (int x = x0; x < x0 + width; ++x)
                for (int c = 0; c < 3; ++c) pixels[(std::size_t(y) * 60 + x) * 3 + c] = 255;
        return pixels;
    }
    /// A view showing a red picture of the size, with a blue one of the same size ready as the next.
    uiView* red_then_blue(const std::string& size, uiImageSource** blue) {
        uiImageSource* red = image_file("red.png", "-size " + size + " xc:red -type TrueColor");
        *blue = image_file("blue.png", "-size " + size + " xc:blue -type TrueColor");
        mmivAttr attributes{};
        attributes.mask = mmivImage;
        attributes.image = red;
        uiView* view = _MMIVC(context, content, nullptr, &attributes);
        if (view) show_window(view);
        return view;
    }
    void serve() {
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
    }
    win::HWND drawn_window(uiView* view) { return _UI0MGVH(context, _UIVWGZ(context, view)); }

    uiImageSource* photo = nullptr;
    std::vector<std::uint8_t> before;
};

TEST_F(ImageToolsTest, CutWhitensTheSelectionAndUndoRestoresItExactly) {
    uiView* view = editable();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(before.size(), 60u * 40 * 3);
    EXPECT_EQ(_MMIVCT(context, view), mmWrongState);  // nothing selected yet
    select(view, 10, 5, 20, 15);
    mmivAttr got{};
    got.mask = mmivSelection;
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(std::vector<int16_t>(got.selection, got.selection + 4), (std::vector<int16_t>{10, 5, 20, 15}));
    ASSERT_EQ(_MMIVCT(context, view), mmOk);
    EXPECT_EQ(handed_on(view), whitened(10, 5, 20, 15));
    ASSERT_EQ(_MMIVUN(context, view), mmOk);
    EXPECT_EQ(handed_on(view), before);
    ASSERT_EQ(_MMIVUN(context, view), mmOk);  // nothing more to undo
    EXPECT_EQ(handed_on(view), before);
}

TEST_F(ImageToolsTest, ClearWithoutUndoLeavesNoUndoBehind) {
    uiView* view = editable();
    ASSERT_NE(view, nullptr);
    mmivAttr set{};
    set.mask = mmivRotation;
    set.rotation = 180;
    ASSERT_EQ(_MMIVS(context, view, &set), mmOk);  // a turn kept for undo
    set.mask = mmivRotation;
    ASSERT_EQ(_MMIVS(context, view, &set), mmOk);  // and turned back
    set.mask = mmivUndo;
    set.undo = 0;
    ASSERT_EQ(_MMIVS(context, view, &set), mmOk);
    select(view, 0, 0, 60, 10);
    ASSERT_EQ(_MMIVCL(context, view), mmOk);
    // The clear dropped the undo of the turn with the undo data: an undo now changes nothing.
    set.undo = 1;
    ASSERT_EQ(_MMIVS(context, view, &set), mmOk);
    ASSERT_EQ(_MMIVUN(context, view), mmOk);
    EXPECT_EQ(handed_on(view), whitened(0, 0, 60, 10));
}

TEST_F(ImageToolsTest, CopyAndPasteThroughTheClipboardGiveEqualPixels) {
    uiView* view = editable();
    ASSERT_NE(view, nullptr);
    select(view, 20, 10, 25, 20);
    ASSERT_EQ(_MMIVCP(context, view), mmOk);

    // Into an empty view: the clipboard's image becomes the view's, all of it selected.
    mmivAttr none{};
    uiView* empty = sized_view(none, 100, 80);
    ASSERT_NE(empty, nullptr);
    mmivAttr set{};
    set.mask = mmivUndo | mmivOutput;
    set.undo = 1;
    set.output = reinterpret_cast<uiImageConsumer*>(&set);  // only its presence counts for a paste
    ASSERT_EQ(_MMIVS(context, empty, &set), mmOk);
    select(empty, 0, 0, 100, 80);
    ASSERT_EQ(_MMIVPS(context, empty), mmOk);
    std::vector<std::uint8_t> expected;
    for (int y = 10; y < 30; ++y)
        expected.insert(expected.end(), before.begin() + (y * 60 + 20) * 3, before.begin() + (y * 60 + 45) * 3);
    EXPECT_EQ(handed_on(empty), expected);
    mmivAttr got{};
    got.mask = mmivSelection;
    ASSERT_EQ(_MMIVG(context, empty, &got), mmOk);
    EXPECT_EQ(std::vector<int16_t>(got.selection, got.selection + 4), (std::vector<int16_t>{0, 0, 25, 20}));
    // Undo empties the view again.
    ASSERT_EQ(_MMIVUN(context, empty), mmOk);
    EXPECT_EQ(_MMIVKN(context, empty), mmWrongState);

    // Into the photograph at (0, 0): the pasted part replaces what was there, and undo puts it back.
    select(view, 0, 0, 5, 5);
    ASSERT_EQ(_MMIVPS(context, view), mmOk);
    std::vector<std::uint8_t> pasted = before;
    for (int y = 0; y < 20; ++y)
        std::copy(expected.begin() + y * 25 * 3, expected.begin() + (y + 1) * 25 * 3, pasted.begin() + y * 60 * 3);
    EXPECT_EQ(handed_on(view), pasted);
    ASSERT_EQ(_MMIVUN(context, view), mmOk);
    EXPECT_EQ(handed_on(view), before);
}

TEST_F(ImageToolsTest, TheApplicationMayRefuseAnEditTheWindowAsksFor) {
    uiView* view = editable();
    ASSERT_NE(view, nullptr);
    struct Seen {
        std::vector<uint16_t> errors;
        int requests = 0;
        uint16_t answer = 0;
    } seen;
    uiViewAttrs callback{};
    callback.mask = uiVwCallback;
    callback.callback = [](yvContext*, uiEvent* event, uintptr_t user) {
        auto& s = *reinterpret_cast<Seen*>(user);
        if (event->op == mmivEventEditRequest) ++s.requests, *mmivEventValue(event) = s.answer;
        if (event->op == mmivEventError) s.errors.push_back(*mmivEventValue(event));
    };
    callback.userdata = reinterpret_cast<uintptr_t>(&seen);
    ASSERT_EQ(_UIVWS(context, view, &callback), uiOk);
    uiEvent cut{};
    cut.op = uiOpCut;
    cut.target = view;
    _UIEDVW(context, view, &cut);  // nothing selected
    EXPECT_EQ(seen.errors, (std::vector<uint16_t>{mmWrongState}));
    select(view, 0, 0, 10, 10);
    _UIEDVW(context, view, &cut);  // refused
    EXPECT_EQ(seen.requests, 1);
    EXPECT_EQ(handed_on(view), before);
    seen.answer = 1;
    uiEvent clear = cut;
    clear.op = uiOpClear;
    _UIEDVW(context, view, &clear);
    EXPECT_EQ(seen.requests, 2);
    EXPECT_EQ(handed_on(view), whitened(0, 0, 10, 10));
    EXPECT_EQ(seen.errors.size(), 1u);
}

TEST_F(ImageToolsTest, AZoomClickReturnsToTheRectangleAndADraggedSelectionSnapsToPixels) {
    uiView* view = editable(1);
    ASSERT_NE(view, nullptr);
    show_window(view);
    win::HWND drawn = drawn_window(view);
    ASSERT_NE(drawn, 0);
    // The tool bar lies left of the drawn view: a single click on the zoom icon, then a click on the image.
    win::testing::Click(drawn, -34 + 16, 32 + 16);
    serve();
    win::testing::Click(drawn, 150, 100);
    serve();
    mmivAttr got{};
    got.mask = mmivZoom;
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(got.zoom, 200);
    win::testing::Click(drawn, 150, 100);  // the rectangle tool again: no more zoom
    serve();
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(got.zoom, 200);

    mmivAttr set{};
    set.mask = mmivZoom;
    set.zoom = 300;
    ASSERT_EQ(_MMIVS(context, view, &set), mmOk);
    serve();
    // 180 x 120 shown in the middle of 300 x 200, at (60, 40): dragged from image pixel 2 (a third in) to 13.
    win::testing::MouseMove(drawn, 60 + 7, 40 + 8);
    win::testing::MouseDown(drawn, 60 + 7, 40 + 8);
    win::testing::MouseMove(drawn, 60 + 20, 40 + 20);
    win::testing::MouseMove(drawn, 60 + 40, 40 + 31);
    win::testing::MouseUp(drawn, 60 + 40, 40 + 31);
    serve();
    got.mask = mmivSelection;
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(std::vector<int16_t>(got.selection, got.selection + 4), (std::vector<int16_t>{6, 6, 36, 27}));
}

TEST_F(ImageToolsTest, ThePanToolDragsTheCanvasTheRotateToolTurnsAndTheKeysZoom) {
    uiView* view = editable(1, 800);  // 480 x 320 in a picture area of 300 x 200
    ASSERT_NE(view, nullptr);
    show_window(view);
    win::HWND drawn = drawn_window(view);
    // A double click keeps the pan tool; over the picture the window shows the hand.
    win::testing::Click(drawn, -34 + 16, 64 + 16);
    win::testing::Click(drawn, -34 + 16, 64 + 16);
    serve();
    win::testing::MouseMove(drawn, 99, 99);
    serve();
    win::testing::MouseMove(drawn, 100, 100);  // the window's new cursor shows from the next move on
    serve();
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(7, "mmhandcur"));
    win::testing::MouseDown(drawn, 100, 100);
    win::testing::MouseMove(drawn, 90, 95);
    win::testing::MouseMove(drawn, 60, 80);
    win::testing::MouseUp(drawn, 60, 80);
    serve();
    uiViewAttrs origin{};
    origin.mask = uiVwCanvas;
    ASSERT_EQ(_UIVWG(context, view, &origin), uiOk);
    EXPECT_EQ(origin.canvasx, -40);
    EXPECT_EQ(origin.canvasy, -20);
    win::testing::Click(drawn, 150, 100);  // the pan tool stays chosen: a click is no selection
    serve();
    mmivAttr got{};
    got.mask = mmivSelection;
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(got.selection[2], 0);

    // The keys, typed as a keyboard types them (the click above gave the view the focus): "-" halves the zoom,
    // "+" (Shift and the key of "=") doubles it; with Control it does nothing.
    win::testing::Key(0xBD, "-");
    serve();
    got.mask = mmivZoom;
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(got.zoom, 400);
    win::testing::SetModifiers(true, false, false);
    win::testing::Key(0xBB, "+");
    win::testing::SetModifiers(false, false, false);
    serve();
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(got.zoom, 800);
    win::testing::Key(0xBD, "-");
    win::testing::SetModifiers(false, true, false);
    win::testing::Key(0xBB, "=");
    win::testing::SetModifiers(false, false, false);
    serve();
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(got.zoom, 400);

    // One use of the rotate tool turns the picture a quarter clockwise.
    win::testing::Click(drawn, -34 + 16, 96 + 16);
    serve();
    win::testing::Click(drawn, 150, 100);
    serve();
    std::string expected = (dir.path() / "turned.png").string();
    ASSERT_TRUE(media_test::run("convert " + media_test::shell_word(names.front()) + " -rotate 90 " +
                                media_test::shell_word(expected)));
    EXPECT_EQ(handed_on(view), media_test::magick_rgb(expected, dir.path()));
}

TEST_F(ImageToolsTest, TheRotateToolIsGreyedWhileTheViewHasNoOutputConsumer) {
    uiView* view = editable(1);
    ASSERT_NE(view, nullptr);
    show_window(view);
    win::HWND drawn = drawn_window(view);
    // Pairs of neighbouring pixels of the rotate tool's icon (in the fourth cell, left of the picture) of which
    // neither is white: a greyed icon has white on every other pixel, so it has none.
    win::HWND window = win::GetParent(drawn);
    win::POINT corner{-34, 96};
    win::ClientToScreen(drawn, &corner);
    win::ScreenToClient(window, &corner);
    auto white = [&](int x, int y) { return seen_pixel(window, corner.x + x, corner.y + y) == 0xFFFFFF; };
    auto dark_pairs = [&] {
        int pairs = 0;
        for (int y = 4; y < 30; ++y)
            for (int x = 2; x < 30; ++x)
                if (!white(x, y) && !white(x + 1, y)) ++pairs;
        return pairs;
    };
    EXPECT_GT(dark_pairs(), 20);  // with an output consumer the icon is whole
    mmivAttr none{};
    none.mask = mmivOutput;
    ASSERT_EQ(_MMIVS(context, view, &none), mmOk);
    serve();
    EXPECT_EQ(dark_pairs(), 0);
}

TEST_F(ImageToolsTest, TheSelectionOutlineIsDrawnOverThePictureAndRemovedAgain) {
    uiView* view = editable(1, 300);
    ASSERT_NE(view, nullptr);
    show_window(view);
    win::HWND drawn = drawn_window(view);
    // The photograph shows 180 x 120 in the middle of 300 x 200, at (60, 40).
    const win::COLORREF edge = seen_pixel(drawn, 69, 70), inside = seen_pixel(drawn, 70, 70);
    select(view, 9, 9, 90, 60);
    serve();
    EXPECT_NE(seen_pixel(drawn, 69, 70), edge);  // on the outline
    EXPECT_EQ(seen_pixel(drawn, 70, 70), inside);
    const std::string shot = QUERLINE_BINARY_DIR "/tests/mediawid-image-selection.png";
    EXPECT_TRUE(win::testing::SaveWindowImage(_UI0MGVH(context, content), shot));
    select(view, 0, 0, 0, 0);
    serve();
    EXPECT_EQ(seen_pixel(drawn, 69, 70), edge);
    ASSERT_EQ(_MMIVSA(context, view), mmOk);
    mmivAttr got{};
    got.mask = mmivSelection;
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(std::vector<int16_t>(got.selection, got.selection + 4), (std::vector<int16_t>{0, 0, 180, 120}));
}

TEST_F(ImageToolsTest, ASlideMovesTheShownImageOutStepByStep) {
    // Red shown, blue next, in a 200 x 100 view: at speed 4 a slide steps 2 pixels every millisecond.
    uiImageSource* blue = nullptr;
    uiView* view = red_then_blue("200x100", &blue);
    ASSERT_NE(view, nullptr);
    win::HWND drawn = drawn_window(view);
    const win::COLORREF shown_red = seen_pixel(drawn, 100, 50), shown_blue = 0xFF0000;
    EXPECT_EQ(_MMIVZTRANSITION(context, view, 0x10000, 4, blue), mmWrongState);
    EXPECT_EQ(_MMIVZTRANSITION(context, view, mmivEffectSlideRight, 4, nullptr), mmWrongState);
    win::testing::UseManualClock(true);
    ASSERT_EQ(_MMIVZTRANSITION(context, view, mmivEffectSlideRight, 4, blue), mmOk);
    mmivAttr set{};
    set.mask = mmivZoom;
    set.zoom = 200;
    EXPECT_EQ(_MMIVS(context, view, &set), mmWrongState);  // while it runs
    // Each frame shows blue on the left up to an even column and red after it, the edge moving right; at most 100
    // steps reach the far side.
    auto edge = [&] {
        int x = 0;
        while (x < 200 && seen_pixel(drawn, x, 50) == shown_blue) ++x;
        for (int rest = x; rest < 200; rest += 7) EXPECT_EQ(seen_pixel(drawn, rest, 50), shown_red) << rest;
        return x;
    };
    std::vector<int> frames;
    for (int ms = 0; ms < 400 && (frames.empty() || frames.back() < 200); ++ms) {
        win::testing::AdvanceClock(1);
        serve();
        int at = edge();
        if (at > 0 && (frames.empty() || at != frames.back())) frames.push_back(at);
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), 2);
    EXPECT_EQ(frames.back(), 200);
    EXPECT_EQ(frames.size(), 100u);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 2) << i;
    win::testing::UseManualClock(false);
    // Done: the next image is the shown one, and the view can be changed again.
    mmivAttr got{};
    got.mask = mmivImage;
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(got.image, blue);
    EXPECT_EQ(seen_pixel(drawn, 199, 50), shown_blue);
    EXPECT_EQ(_MMIVS(context, view, &set), mmOk);
}

TEST_F(ImageToolsTest, AWipeUncoversTheNextImageFromTheMiddle) {
    uiImageSource* blue = nullptr;
    uiView* view = red_then_blue("100x60", &blue);
    ASSERT_NE(view, nullptr);
    win::HWND drawn = drawn_window(view);
    const win::COLORREF shown_red = seen_pixel(drawn, 50, 30), shown_blue = 0xFF0000;
    win::testing::UseManualClock(true);
    ASSERT_EQ(_MMIVZTRANSITION(context, view, mmivEffectWipeFromMiddle, 2, blue), mmOk);
    // Each frame shows blue from 50 - k to 50 + k and red outside; k grows by one pixel a step.
    std::vector<int> frames;
    for (int ms = 0; ms < 3000 && (frames.empty() || frames.back() < 50); ++ms) {
        win::testing::AdvanceClock(1);
        serve();
        int k = 0;
        while (k < 50 && seen_pixel(drawn, 49 - k, 30) == shown_blue) ++k;
        EXPECT_EQ(seen_pixel(drawn, 50 + k - 1, 30), k ? shown_blue : shown_red) << k;
        if (k < 50) {
            EXPECT_EQ(seen_pixel(drawn, 50 + k, 30), shown_red) << k;
            EXPECT_EQ(seen_pixel(drawn, 49 - k, 30), shown_red) << k;
        }
        if (k > 0 && (frames.empty() || k != frames.back())) frames.push_back(k);
    }
    win::testing::UseManualClock(false);
    ASSERT_EQ(frames.size(), 50u);
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], int(i) + 1);
    EXPECT_EQ(seen_pixel(drawn, 0, 30), shown_blue);
    EXPECT_EQ(seen_pixel(drawn, 99, 59), shown_blue);
    mmivAttr got{};
    got.mask = mmivImage;
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(got.image, blue);
}

}  // namespace
