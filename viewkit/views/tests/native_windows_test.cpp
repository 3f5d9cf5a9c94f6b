// Views of classes without a create operation own a native window of the toolkit's view class: it follows the
// view's place, visibility and stacking, repaints only its own damage and draws the view's bevel.
#include <cstring>

#include <platform/window/gdi.h>
#include <platform/window/testing.h>

#include "../../tests/pixels.h"
#include "fixture.h"

namespace {

const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

const win::COLORREF marker = 0x3080C0;

int brightness(win::COLORREF c) {
    return win::GetRValue(c) + win::GetGValue(c) + win::GetBValue(c);
}

struct NativeWindows : DocumentWindow {
    void SetUp() override {
        ASSERT_TRUE(offscreen);
        DocumentWindow::SetUp();
    }

    win::HWND hwnd_of(uiView* view) { return _UI0MGVH(context, view); }

    static win::COLORREF pixel(win::HWND hwnd, int x, int y, bool whole_window = false) {
        win::HDC dc = whole_window ? win::GetWindowDC(hwnd) : win::GetDC(hwnd);
        win::COLORREF colour = win::GetPixel(dc, x, y);
        win::ReleaseDC(hwnd, dc);
        return colour;
    }

    int exposes_of(const uiView* view) { return log.count(uiOpExpose, view); }
};

TEST_F(NativeWindows, AGenericViewOwnsAWindowOfTheViewClassThatFollowsIt) {
    uiView* view = child(content, 30, 20, 50, 40);
    ASSERT_NE(view, nullptr);
    run_waiting();
    win::HWND hwnd = hwnd_of(view);
    ASSERT_NE(hwnd, 0);
    char name[64] = {};
    win::GetClassName(hwnd, name, sizeof name);
    EXPECT_STREQ(name, "vkit_viewcore");
    // The window's content view, a drawn view, has a window of its own too, and the child's sits in it.
    win::GetClassName(hwnd_of(content), name, sizeof name);
    EXPECT_STREQ(name, "vkit_drawn");
    EXPECT_EQ(win::GetParent(hwnd), hwnd_of(content));
    EXPECT_TRUE(win::IsWindowVisible(hwnd));

    uiViewAttrs moved{};
    moved.mask = uiVwPosition | uiVwOuterSize;
    moved.x = 5, moved.y = 6, moved.outerwd = 70, moved.outerht = 30;
    ASSERT_EQ(_UIVWS(context, view, &moved), uiOk);
    win::RECT rect{};
    win::GetWindowRect(hwnd, &rect);
    win::POINT origin{0, 0};
    win::ClientToScreen(hwnd_of(content), &origin);
    EXPECT_EQ(rect.left - origin.x, 5);
    EXPECT_EQ(rect.top - origin.y, 6);
    EXPECT_EQ(rect.right - rect.left, 70);
    EXPECT_EQ(rect.bottom - rect.top, 30);

    _UIVWUN(context, view);
    EXPECT_FALSE(win::IsWindowVisible(hwnd));
    ASSERT_EQ(_UIVWD(context, view), uiOk);
    run_waiting();
    EXPECT_FALSE(win::IsWindow(hwnd));
}

TEST_F(NativeWindows, AnExposeOfAChildRepaintsOnlyTheChildsDamage) {
    uiView* view = child(content, 40, 30, 80, 50);
    run_waiting();
    log.events.clear();
    win::HWND hwnd = hwnd_of(view);
    fill_client(hwnd, marker);
    const uiViewRect damage{10, 5, 20, 15};
    _UIVWAD(context, view, &damage);
    run_waiting();
    EXPECT_EQ(exposes_of(content), 0);
    ASSERT_EQ(exposes_of(view), 1);
    for (const uiEvent& event : log.events) {
        if (event.op != uiOpExpose) continue;
        EXPECT_EQ(event.data.expose.x, 10);
        EXPECT_EQ(event.data.expose.y, 5);
        EXPECT_EQ(event.data.expose.width, 20);
        EXPECT_EQ(event.data.expose.height, 15);
    }
    EXPECT_NE(pixel(hwnd, 10, 5), marker);
    EXPECT_NE(pixel(hwnd, 29, 19), marker);
    for (auto [x, y] : {std::pair{9, 5}, {30, 10}, {15, 4}, {15, 20}, {70, 40}})
        EXPECT_EQ(pixel(hwnd, x, y), marker) << x << "," << y;
}

TEST_F(NativeWindows, ABorderStyleDrawsABevelAroundTheView) {
    struct Case {
        uint16_t bevel;
        int light_corner;  // +1 top left lighter than bottom right, -1 darker, 0 no bevel
    };
    for (Case c : {Case{1, +1}, Case{2, -1}, Case{0, 0}}) {
        uiViewAttrs more{};
        more.borderuse = 1;
        more.borderbevel = c.bevel;
        uiView* view = child(content, 20, 20, 60, 40, uiVwBorderUse | uiVwBorderBevel, &more);
        ASSERT_NE(view, nullptr);
        run_waiting();
        win::HWND hwnd = hwnd_of(view);
        const win::COLORREF top_left = pixel(hwnd, 0, 0, true), bottom_right = pixel(hwnd, 59, 39, true);
        if (c.light_corner == 0) {
            EXPECT_EQ(top_left, bottom_right);  // one plain line all round
        } else {
            EXPECT_NE(top_left, 0u) << c.bevel;
            EXPECT_NE(bottom_right, 0u) << c.bevel;
            EXPECT_EQ(brightness(top_left) > brightness(bottom_right), c.light_corner > 0) << c.bevel;
        }
        // Inside the frame the view's own background shows.
        EXPECT_EQ(pixel(hwnd, 5, 5), pixel(hwnd_of(content), 5, 5)) << c.bevel;
        ASSERT_EQ(_UIVWD(context, view), uiOk);
        run_waiting();
    }
}

// Each view paints its client area in its own colour on every expose.
void paint_own_colour(yvContext* context, uiEvent* event, uintptr_t colour) {
    if (event->op == uiOpExpose)
        fill_client(_UI0MGVH(context, static_cast<uiView*>(event->target)), static_cast<win::COLORREF>(colour));
}

TEST_F(NativeWindows, RestackingOverlappingSiblingsChangesWhichOneIsSeen) {
    const win::COLORREF red = 0x0000C0, blue = 0xC00000;
    uiView* views[2] = {};
    const win::COLORREF colours[2] = {red, blue};
    for (int i = 0; i < 2; ++i) {
        uiViewAttrs a{};
        a.mask = uiVwCallback | uiVwPosition | uiVwOuterSize;
        a.callback = paint_own_colour;
        a.userdata = colours[i];
        a.x = static_cast<int16_t>(10 + 40 * i), a.y = static_cast<int16_t>(10 + 20 * i);
        a.outerwd = 80, a.outerht = 50;
        views[i] = _UIVWC(context, nullptr, content, &a, nullptr);
        ASSERT_NE(views[i], nullptr);
        _UIVWMP(context, views[i]);
    }
    run_waiting();
    // What shows at a point of the content: only the higher view's window may draw there.
    const win::COLORREF hidden = static_cast<win::COLORREF>(-1);
    auto seen = [&](int x, int y) {
        for (int i = 0; i < 2; ++i) {
            const win::COLORREF colour = pixel(hwnd_of(views[i]), x - (10 + 40 * i), y - (10 + 20 * i));
            if (colour != hidden) return colour;
        }
        return hidden;
    };
    const int x = 60, y = 40;     // in both
    EXPECT_EQ(seen(x, y), blue);  // the newer is the higher
    EXPECT_EQ(seen(20, 15), red);

    ASSERT_EQ(_UIVWIA(context, views[1], nullptr), uiOk);  // the blue one goes to the bottom
    EXPECT_EQ(_UIVWGZ(context, content), views[1]);
    run_waiting();
    EXPECT_EQ(seen(x, y), red);
    EXPECT_EQ(seen(110, 65), blue);  // where it is alone it still shows

    ASSERT_EQ(_UIVWIB(context, views[1], nullptr), uiOk);  // and back to the top
    run_waiting();
    EXPECT_EQ(seen(x, y), blue);

    ASSERT_EQ(_UIVWIA(context, views[0], views[1]), uiOk);  // the red one right above the blue one
    run_waiting();
    EXPECT_EQ(seen(x, y), red);
}

}  // namespace

namespace {

// In a window with the three-dimensional look a framed control is bevelled, and its frame, one pixel outside
// it, is drawn by the parent and kept out of the parent's own expose.
TEST_F(NativeWindows, AFramedControlsFrameIsKeptOutOfTheParentsExpose) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnCallback | uiWnSize | uiWnExtension;
    attributes.callback = log_event;
    attributes.userdata = reinterpret_cast<uintptr_t>(&log);
    attributes.wd = 200, attributes.ht = 120;
    attributes.extension_mask = uiWnExtUse3D;
    attributes.use3D = 1;
    uiWindow* framed_window = _UIWNC(context, &attributes);
    ASSERT_NE(framed_window, nullptr);
    uiView* area = _UIWNGC(context, framed_window);
    uiViewAttrs logging{};
    // On white the frame takes the button face and shadow; a ground as light as the face itself would make
    // both edges black.
    logging.mask = uiVwCallback | uiVwBgColor;
    logging.callback = log_event;
    logging.userdata = reinterpret_cast<uintptr_t>(&log);
    logging.bgcolor = 1;
    ASSERT_EQ(_UIVWS(context, area, &logging), uiOk);
    uiViewAttrs place{};
    place.mask = uiVwPosition | uiVwOuterSize;
    place.x = 40, place.y = 30, place.outerwd = 100, place.outerht = 24;
    uiView* field = _UIFIC(context, area, &place, nullptr);
    ASSERT_NE(field, nullptr);
    _UIVWMP(context, field);
    ASSERT_EQ(_UIWNSH(context, framed_window), uiOk);
    run_waiting();
    uiViewAttrs border{};
    border.mask = uiVwBorderUse | uiVwBorderBevel;
    ASSERT_EQ(_UIVWG(context, field, &border), uiOk);
    EXPECT_EQ(border.borderuse, 1);
    EXPECT_EQ(border.borderbevel, 2);

    // The frame is sunken: darker above and on the left than below and on the right.
    const win::HWND hwnd = hwnd_of(area);
    const win::COLORREF top = pixel(hwnd, 60, 29), bottom = pixel(hwnd, 60, 54), around = pixel(hwnd, 60, 20);
    EXPECT_LT(brightness(top), brightness(bottom));
    EXPECT_NE(top, around);

    // Damage wholly on the frame gives the parent nothing to draw; damage beside it does.
    log.events.clear();
    win::RECT ring{39, 29, 141, 30};
    win::InvalidateRect(hwnd, &ring, win::FALSE);
    run_waiting();
    EXPECT_EQ(exposes_of(area), 0);
    EXPECT_EQ(pixel(hwnd, 60, 29), top);  // and the frame is still there
    win::RECT beside{39, 20, 141, 30};
    win::InvalidateRect(hwnd, &beside, win::FALSE);
    run_waiting();
    EXPECT_EQ(exposes_of(area), 1);
    EXPECT_EQ(pixel(hwnd, 60, 29), top);
    EXPECT_EQ(_UIWND(context, framed_window), uiOk);
    run_waiting();
}

}  // namespace

namespace {

// The view's window takes the pointer for the view, and hands it to a windowless child where one lies.
TEST_F(NativeWindows, ThePointerReachesTheViewOrTheWindowlessChildUnderIt) {
    uiView* view = child(content, 30, 20, 120, 80);
    uiViewAttrs place{};
    place.mask = uiVwCallback | uiVwPosition | uiVwOuterSize | uiVwEventMode;
    place.callback = log_event;
    place.userdata = reinterpret_cast<uintptr_t>(&log);
    place.x = 10, place.y = 5, place.outerwd = 60, place.outerht = 20;
    place.eventmode = uiEventModeBoth;  // its callback sees the pointer as well as its class
    uiFiAttrs display{};
    display.mask = uiFiRendered;
    display.rendered = 1;
    uiView* field = _UIFIC(context, view, &place, &display);
    ASSERT_NE(field, nullptr);
    _UIVWMP(context, field);
    run_waiting();
    log.events.clear();
    const win::HWND hwnd = hwnd_of(view);
    win::testing::MouseMove(hwnd, 25, 12);  // on the field
    win::testing::MouseMove(hwnd, 90, 60);  // beside it
    win::testing::MouseDown(hwnd, 91, 61);
    win::testing::Pump();
    run_waiting();
    auto motions = [&](const uiView* target) {
        std::vector<uiEvent> list;
        for (const uiEvent& event : log.events)
            if (event.op == uiOpPointerMotion && event.target == target) list.push_back(event);
        return list;
    };
    ASSERT_EQ(motions(field).size(), 1u);
    EXPECT_EQ(motions(field)[0].data.motion.x, 15);
    EXPECT_EQ(motions(field)[0].data.motion.y, 7);
    ASSERT_EQ(motions(view).size(), 1u);
    EXPECT_EQ(motions(view)[0].data.motion.x, 90);
    EXPECT_EQ(motions(view)[0].data.motion.y, 60);
    ASSERT_EQ(log.count(uiOpButtonPress, view), 1);
    for (const uiEvent& event : log.events)
        if (event.op == uiOpButtonPress) {
            EXPECT_EQ(event.data.press.x, 91);
        }
    EXPECT_EQ(log.count(uiOpButtonPress, field), 0);
    win::testing::MouseUp(hwnd, 91, 61);
    win::testing::Pump();
    run_waiting();
}

}  // namespace

namespace {

// A view on a fill pattern gets the pattern, not a plain colour, where its expose clears the damage.
TEST_F(NativeWindows, AnExposeClearsTheDamageWithTheViewsPattern) {
    uiViewAttrs patterned{};
    patterned.bgpattern = uiString{const_cast<char*>("gray50"), -1, 0};
    uiView* view = child(content, 20, 20, 40, 30, uiVwBgPattern, &patterned);
    ASSERT_NE(view, nullptr);
    run_waiting();
    const win::HWND hwnd = hwnd_of(view);
    int changes = 0;
    for (int x = 4; x < 12; ++x) changes += pixel(hwnd, x, 6) != pixel(hwnd, x + 1, 6);
    EXPECT_EQ(changes, 8);  // every other pixel
    EXPECT_NE(pixel(hwnd, 4, 6), pixel(hwnd, 4, 7));
}

}  // namespace

namespace {

// Fill patterns line up across views: a view's background and what it draws are tiled from the canvas origin of
// the view that clips it (the drawn view it lies in when that one scrolls, else the outermost drawn view, here the
// content view), not from the view's own corner.
TEST_F(NativeWindows, PatternsAreTiledFromTheCanvasOfTheViewThatClips) {
    struct Case {
        uint16_t movable;
        int16_t canvas_x, canvas_y;
    };
    for (Case c : {Case{1, -3, -2}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.movable);
        uiViewAttrs outer{};
        outer.mask = uiVwPosition | uiVwOuterSize | uiVwBgPattern | uiVwCanvasMovable;
        outer.x = 10, outer.y = 9, outer.outerwd = 90, outer.outerht = 60;
        outer.bgpattern = uiString{const_cast<char*>("bats"), -1, 0};
        outer.canvasmovable = c.movable;
        uiDnAttrs canvas{};
        canvas.mask = uiDnCanvasSize;
        canvas.canvaswd = canvas.canvasht = 200;
        uiView* parent = _UIDNC(context, content, &outer, &canvas);
        ASSERT_NE(parent, nullptr);
        _UIVWMP(context, parent);
        if (c.movable) {
            uiViewAttrs scrolled{};
            scrolled.mask = uiVwCanvas;
            scrolled.canvasx = c.canvas_x, scrolled.canvasy = c.canvas_y;
            ASSERT_EQ(_UIVWS(context, parent, &scrolled), uiOk);
        }
        uiView* inner = child(parent, 5, 6, 24, 16);  // takes the parent's pattern and colours
        ASSERT_NE(inner, nullptr);
        run_waiting();
        const win::HWND outer_window = hwnd_of(parent), inner_window = hwnd_of(inner);
        // Where the inner view's pixel (0, 0) lies in the parent's window, and a place as far again along the
        // tile to its right, outside the inner view.
        const int left = c.canvas_x + 5 + 32, top = c.canvas_y + 6;
        auto lined_up = [&](const char* what) {
            int differing = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    differing += pixel(inner_window, x, y) != pixel(outer_window, left + x, top + y);
            EXPECT_EQ(differing, 0) << what;
        };
        lined_up("background");

        // Drawing another pattern in both views: the graphics are tiled from the same place.
        uiString brick{const_cast<char*>("brickside"), -1, 0};
        uiRect everything{-50, -50, 300, 300};
        for (uiView* view : {parent, inner}) {
            ASSERT_EQ(_UIVWDB(context, view), uiOk);
            ASSERT_EQ(_UIGRSP(context, &brick), uiOk);
            _UIOFRT(context, &everything);
            ASSERT_EQ(_UIVWDE(context), uiOk);
        }
        lined_up("drawing");
        ASSERT_EQ(_UIVWD(context, parent), uiOk);
        run_waiting();
    }
}

}  // namespace
