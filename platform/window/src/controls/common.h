// What the standard controls share: their state hung on the first window word, colours asked of the
// parent with WM_CTLCOLOR, the font given with WM_SETFONT, and a painter for themed drawing.
#pragma once

#include <QPainter>

#include <memory>

#include "qt/render.h"
#include "qt/style.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win::controls {

template <typename T>
T* data(HWND hwnd) {
    return reinterpret_cast<T*>(GetWindowLong(hwnd, 0));
}

template <typename T>
T* create_data(HWND hwnd) {
    auto* d = new T();
    SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(d));
    return d;
}

template <typename T>
void free_data(HWND hwnd) {
    delete data<T>(hwnd);
    SetWindowLong(hwnd, 0, 0);
}

// Sends WM_CTLCOLOR to the parent and answers the brush; the DC then holds the text and background colours.
HBRUSH control_colors(HWND hwnd, HDC hdc, WORD kind);
QColor qcolor(COLORREF c);
// The control's font (WM_SETFONT), or the default control font.
HFONT control_font(HFONT font);
QFont qfont(HFONT font);
// Whether the control draws with the three-dimensional look: its dialog asks for it, or it is on for all.
bool three_d(HWND hwnd);
void register_class(const char* name, WNDPROC proc, UINT style, HCURSOR cursor, HBRUSH background,
                    int extra = sizeof(void*));
// A painter on a DC with the control's font.
std::unique_ptr<QPainter> painter(HDC hdc, HFONT font);
void touched(HDC hdc, const QRect& rect);
QString qtext(const std::string& text);

}  // namespace win::controls
