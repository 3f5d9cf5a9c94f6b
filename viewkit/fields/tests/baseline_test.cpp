// The text baseline that the text controls report through the generic get, held against where their text
// really lands on the screen: the line just below the bottom of a row of capital H.
#include <functional>

#include <platform/window/gdi.h>
#include <viewkit/buttons.h>
#include <viewkit/fonts.h>
#include <viewkit/lists.h>

#include "display_fields_fixture.h"

namespace {

constexpr const char* letters = "HHHH";
constexpr int16_t control_width = 120, control_height = 40;
constexpr int inset = 3;

struct Baselines : DisplayFieldsFixture {
    uiFont* font = nullptr;

    void SetUp() override {
        open_canvas(true);
        uiFontSpec spec{};
        spec.mask = uiFnFace | uiFnSize;
        spec.face = text("DejaVu Sans");
        spec.size = 1800;
        font = _UIFNLK(context, &spec);
        ASSERT_NE(font, nullptr);
    }

    /// Two columns of three rows on the canvas.
    uiViewAttrs placed(int slot) {
        uiViewAttrs generic{};
        generic.mask = uiVwPosition | uiVwOuterSize | uiVwFont;
        generic.x = static_cast<int16_t>(left + 135 * (slot % 2));
        generic.y = static_cast<int16_t>(top + 42 * (slot / 2));
        generic.outerwd = control_width, generic.outerht = control_height;
        generic.font = font;
        return generic;
    }

    int16_t baseline_of(uiView* view) {
        uiViewAttrs got{};
        got.mask = uiVwBaseline;
        got.baseline = -999;
        EXPECT_EQ(_UIVWG(context, view, &got), uiOk);
        EXPECT_EQ(got.mask, uint32_t(uiVwBaseline));
        return got.baseline;
    }

    static bool dark(win::COLORREF c) {
        return (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60;
    }

    /// The last row with ink in the view's outer rectangle, counted from its top, or -1. A control with a window
    /// of its own is read there, inside its border; a windowless one in the canvas it draws in.
    int lowest_ink(uiView* view, const uiViewAttrs& place) {
        uiViewAttrs size{};
        size.mask = uiVwOuterSize;
        EXPECT_EQ(_UIVWG(context, view, &size), uiOk);
        win::HWND own = _UI0MGVH(context, view);
        win::HWND hwnd = own ? own : _UI0MGVH(context, canvas);
        int x0 = place.x, y0 = place.y, width = size.outerwd, height = size.outerht, border = 0;
        if (own) {
            // An edit field inside the control draws the text in a window of its own.
            win::RECT outer{}, inner{}, client{};
            win::GetWindowRect(own, &outer);
            if (win::HWND child = win::GetWindow(own, win::GW_CHILD); child && win::IsWindowVisible(child))
                hwnd = child;
            win::GetWindowRect(hwnd, &inner);
            win::GetClientRect(hwnd, &client);
            border = inner.top - outer.top + (inner.bottom - inner.top - client.bottom) / 2;
            x0 = y0 = 0, width = client.right, height = client.bottom;
        }
        win::HDC dc = win::GetDC(hwnd);
        int lowest = -1;
        // The left half, where the text begins, clear of borders, frames and a drop-down arrow.
        for (int y = inset; y < height - inset; ++y)
            for (int x = inset; x < width / 2; ++x)
                if (dark(win::GetPixel(dc, x0 + x, y0 + y) & 0xFFFFFF)) lowest = y + border;
        win::ReleaseDC(hwnd, dc);
        return lowest;
    }

    using Make = std::function<uiView*(uiViewAttrs*)>;

    /// Makes a control with the text in the font and holds its reported baseline against its ink.
    void check(const char* what, const Make& make, int slot) {
        SCOPED_TRACE(what);
        uiFontMetrics metrics{};
        metrics.mask = uiFmAscent;
        ASSERT_EQ(_UIFNGM(context, font, &metrics), uiOk);
        ASSERT_GT(metrics.ascent, 12);
        uiViewAttrs generic = placed(slot);
        uiView* view = make(&generic);
        ASSERT_NE(view, nullptr);
        _UIVWMP(context, view);
        win::testing::Pump();
        run_waiting();
        const int baseline = baseline_of(view);
        const int ink = lowest_ink(view, generic);
        ASSERT_GE(ink, metrics.ascent / 2);
        EXPECT_NEAR(baseline, ink + 1, 1);
        // The whole ascent fits above the line, inside the view.
        EXPECT_GE(baseline - metrics.ascent, -1);
        EXPECT_LE(baseline, control_height);
    }
};

TEST_F(Baselines, LieJustBelowTheTextEveryTextControlDraws) {
    uiString item = text(letters);
    const struct {
        const char* what;
        Make make;
    } controls[] = {
        {"field",
         [&](uiViewAttrs* g) {
             uiFiAttrs a{};
             a.mask = uiFiValue;
             a.value = item;
             return _UIFIC(context, canvas, g, &a);
         }},
        {"display field",
         [&](uiViewAttrs* g) {
             uiFiAttrs a{};
             a.mask = uiFiValue | uiFiRendered;
             a.value = item;
             a.rendered = 1;
             return _UIFIC(context, canvas, g, &a);
         }},
        {"text edit",
         [&](uiViewAttrs* g) {
             uiTeAttrs a{};
             a.mask = uiTeValue;
             a.value = item;
             return _UITEC(context, canvas, g, &a);
         }},
        {"list",
         [&](uiViewAttrs* g) {
             uiTlAttrs a{};
             a.mask = uiTlItems;
             a.itemcnt = 1, a.items = &item;
             return _UITLC(context, canvas, g, &a);
         }},
        {"pop-up list",
         [&](uiViewAttrs* g) {
             uiPlAttrs a{};
             a.mask = uiPlItems;
             a.itemcnt = 1, a.items = &item;
             return _UIPLC(context, canvas, g, &a);
         }},
        {"pop-up list with an edit field",
         [&](uiViewAttrs* g) {
             uiPlAttrs a{};
             a.mask = uiPlStyle;
             a.style = uiPlWithEdit;
             uiView* view = _UIPLC(context, canvas, g, &a);
             uiPlAttrs typed{};
             typed.mask = uiPlUserItem | uiPlValueIndex;
             typed.valueindex = -1;
             typed.useritem = item;
             if (view) {
                 EXPECT_EQ(_UIPLS(context, view, &typed), uiOk);
             }
             return view;
         }},
    };
    int slot = 0;
    for (const auto& control : controls) check(control.what, control.make, slot++);
}

TEST_F(Baselines, LieJustBelowTheTextOfLabelsAndButtons) {
    uiString label = text(letters);
    const struct {
        const char* what;
        Make make;
    } controls[] = {
        {"label",
         [&](uiViewAttrs* g) {
             uiLbAttrs a{};
             a.mask = uiLbLabel;
             a.label = label;
             return _UILBC(context, canvas, g, &a);
         }},
        {"push button",
         [&](uiViewAttrs* g) {
             uiPbAttrs a{};
             a.mask = uiPbLabel;
             a.label = label;
             return _UIPBC(context, canvas, g, &a);
         }},
        {"checkbox",
         [&](uiViewAttrs* g) {
             uiCbAttrs a{};
             a.mask = uiCbLabel;
             a.label = label;
             return _UICBC(context, canvas, g, &a);
         }},
        {"radio button",
         [&](uiViewAttrs* g) {
             uiRdAttrs a{};
             a.mask = uiRdLabel;
             a.label = label;
             return _UIRDC(context, canvas, g, &a);
         }},
    };
    int slot = 0;
    for (const auto& control : controls) check(control.what, control.make, slot++);
}

}  // namespace
