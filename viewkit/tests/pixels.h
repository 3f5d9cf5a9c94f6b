// Reading back what a window shows, through whichever of its child windows lies at a point.
#pragma once

#include <platform/window/api.h>
#include <platform/window/gdi.h>

/// The colour seen at a client point of a window: read through the deepest shown child window there (its
/// border too), since a window's own device context leaves its children out. -1 outside every window.
inline win::COLORREF seen_pixel(win::HWND hwnd, int x, int y) {
    win::POINT point{x, y};
    win::ClientToScreen(hwnd, &point);
    for (win::HWND child = hwnd;;) {
        win::POINT inside = point;
        win::ScreenToClient(child, &inside);
        win::HWND deeper = win::ChildWindowFromPoint(child, inside);
        if (!deeper || deeper == child) break;
        hwnd = child = deeper;
    }
    win::RECT outer{};
    win::GetWindowRect(hwnd, &outer);
    win::HDC dc = win::GetWindowDC(hwnd);
    const win::COLORREF colour = win::GetPixel(dc, point.x - outer.left, point.y - outer.top);
    win::ReleaseDC(hwnd, dc);
    return colour;
}

/// Paints a window's whole client area in one colour, as far as its device context reaches.
inline void fill_client(win::HWND hwnd, win::COLORREF colour) {
    win::HDC dc = win::GetDC(hwnd);
    win::RECT client{};
    win::GetClientRect(hwnd, &client);
    win::HBRUSH brush = win::CreateSolidBrush(colour);
    win::FillRect(dc, &client, brush);
    win::DeleteObject(brush);
    win::ReleaseDC(hwnd, dc);
}
