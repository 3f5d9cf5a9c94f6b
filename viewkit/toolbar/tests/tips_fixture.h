// Finding and reading a toolbar's tool tip: the pop-up window that appears beside a button, its place on the
// screen and its pixels. Buttons are 20 by 20 boxes at x = 3 + 21 * index, y = 4 of the toolbar.
#pragma once

#include <algorithm>
#include <string>

#include <platform/window/gdi.h>
#include <viewkit/text.h>

#include "toolbar_fixture.h"

struct TipsFixture : Toolbars {
    static constexpr int box_side = 20, box_step = 21, box_left = 3, box_top = 3;

    /// A point of the toolbar inside its border, on the screen.
    win::POINT screen_point(uiView* view, int x, int y) {
        const int border = border_of(view);
        uiViewPoint at{static_cast<int16_t>(x + border), static_cast<int16_t>(y + border)}, out{};
        EXPECT_EQ(_UIVWTD(context, view, &at, &out), uiOk);
        return {out.x, out.y};
    }
    /// A toolbar's boxes sit inside its one-pixel border width, also where it draws no border.
    int border_of(uiView*) { return 1; }
    /// The centre of a button, in client coordinates of the canvas.
    win::POINT button_centre(uiView* view, int index) {
        uiViewAttrs a{};
        a.mask = uiVwPosition;
        EXPECT_EQ(_UIVWG(context, view, &a), uiOk);
        const int border = border_of(view);
        return {a.x + border + box_left + box_step * index + box_side / 2, a.y + border + box_top + box_side / 2};
    }

    bool inside_document(win::HWND hwnd) {
        for (; hwnd; hwnd = win::GetParent(hwnd))
            if (hwnd == parent_window()) return true;
        return false;
    }
    /// The window of the tip's content view at a screen point, unless the test's own window is there.
    win::HWND tip_at(win::POINT screen) {
        win::HWND hwnd = win::WindowFromPoint(screen);
        if (!hwnd || inside_document(hwnd) || hwnd == top_of(parent_window())) return 0;
        return hwnd;
    }
    static win::HWND top_of(win::HWND hwnd) {
        while (win::HWND parent = win::GetParent(hwnd)) hwnd = parent;
        return hwnd;
    }
    /// The tip window round its content view.
    static win::HWND tip_window_of(win::HWND content) { return win::GetParent(content); }
    /// A tip where one shows for the button: a few pixels under it.
    win::HWND tip_under(uiView* view, int index) {
        return tip_at(screen_point(view, box_left + box_step * index + box_side / 2, box_top + box_side + 3 + 3));
    }

    /// Moves the frame that holds the document window (or the document, when it is a top-level window).
    void move_window_by(int dx, int dy) {
        uiWindow* root = nullptr;
        uiWindow* moved = _UIWSGR(context, &root) == uiOk && root ? root : window;
        uiWindowAttrs a{};
        a.mask = uiWnPosition;
        ASSERT_EQ(_UIWNG(context, moved, &a), uiOk);
        a.x = static_cast<int16_t>(a.x + dx), a.y = static_cast<int16_t>(a.y + dy);
        ASSERT_EQ(_UIWNS(context, moved, &a), uiOk);
        run_waiting();
    }

    /// The tip of a button: as large as the label and 2 pixels round it, centred 3 pixels under the button,
    /// showing the label in black on the pale yellow of white and yellow mixed.
    void expect_tip_for(uiView* view, int index, const std::string& label, win::HWND tip) {
        uiTbAttrs all{};
        all.mask = uiTbMenu;
        ASSERT_EQ(_UITBG(context, view, &all), uiOk);
        uiFont* font = all.items[index]->font;
        _UITBF(context, &all);
        uiTextRect extent{};
        ASSERT_EQ(_UITXME(context, label.data(), static_cast<int32_t>(label.size()), font, 0, 0, -1, &extent), uiOk);
        win::RECT r{};
        ASSERT_TRUE(win::GetWindowRect(tip_window_of(tip), &r));
        EXPECT_EQ(r.right - r.left, extent.width + 4);
        EXPECT_EQ(r.bottom - r.top, extent.height + 4);
        const win::POINT box = screen_point(view, box_left + box_step * index, box_top);
        EXPECT_EQ(r.left, box.x + (box_side - (extent.width + 4)) / 2);
        EXPECT_EQ(r.top, box.y + box_side + 3);

        int ink = 0, white = 0, yellow = 0, ink_left = 1 << 20, ink_right = -1;
        win::HDC dc = win::GetDC(tip);
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = 0; x < r.right - r.left; ++x) {
                const win::COLORREF c = win::GetPixel(dc, x, y) & 0xFFFFFF;
                const bool dark = (c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80;
                if (dark) {  // glyphs may be smoothed
                    ++ink;
                    ink_left = std::min(ink_left, x), ink_right = std::max(ink_right, x);
                }
                white += c == 0xFFFFFF;
                yellow += c == 0x00FFFF;
            }
        win::ReleaseDC(tip, dc);
        EXPECT_GT(ink, 3 * int(label.size())) << "the label is drawn";
        EXPECT_GT(white, 10);
        EXPECT_GT(yellow, 10);
        // The ink spans most of the label's width, inside the window's border.
        EXPECT_GE(ink_left, 1);
        EXPECT_LE(ink_right, r.right - r.left - 2);
        EXPECT_GT(ink_right - ink_left, extent.width / 2);
    }
};
