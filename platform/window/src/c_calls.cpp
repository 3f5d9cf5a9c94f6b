// The C-callable calls of <platform/window/c_calls.h>: each forwards to the layer's own call.
#include <platform/window/c_calls.h>

#include <algorithm>
#include <cstring>

#include <platform/window/api.h>
#include <platform/window/gdi.h>

namespace {

// Copies edge by edge because the C header has a rectangle type of its own. Both types hold edges
// rather than sizes, so code that needs a width takes right minus left.
win::RECT to_rect(const wlRect& rect) {
    return win::RECT{rect.left, rect.top, rect.right, rect.bottom};
}
wlRect from_rect(const win::RECT& rect) {
    return wlRect{rect.left, rect.top, rect.right, rect.bottom};
}

constexpr size_t file_header_size = 14;
constexpr size_t info_header_size = 40;

// Assembles the value byte by byte, lowest first, so it works at an unaligned address and on a
// host of either byte order. The bytes 36 00 00 00 (hex) give 54. The caller must have checked
// that four bytes are there.
uint32_t little32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

extern "C" {

// A null paint returns before BeginPaint is reached, so no painting has begun and none has to be
// ended.
wlDC wlBeginPaint(wlWindow window, wlPaint* paint) {
    if (!paint) return 0;
    win::PAINTSTRUCT ps{};
    win::HDC dc = win::BeginPaint(window, &ps);
    paint->dc = dc;
    paint->erase = ps.fErase;
    paint->area = from_rect(ps.rcPaint);
    return dc;
}

// Rebuilds a PAINTSTRUCT from the two fields kept in wlPaint, the DC and the area; the erase flag
// is not passed back. The caller must therefore hand in the structure as wlBeginPaint filled it.
void wlEndPaint(wlWindow window, const wlPaint* paint) {
    if (!paint) return;
    win::PAINTSTRUCT ps{};
    ps.hdc = paint->dc;
    ps.rcPaint = to_rect(paint->area);
    win::EndPaint(window, &ps);
}

int wlGetClientRect(wlWindow window, wlRect* rect) {
    win::RECT client{};
    // On failure the caller's rectangle keeps its old contents.
    if (!rect || !win::GetClientRect(window, &client)) return 0;
    *rect = from_rect(client);
    return 1;
}

void wlInvalidate(wlWindow window, int erase) {
    // The null rectangle stands for the whole client area.
    win::InvalidateRect(window, nullptr, erase ? 1 : 0);
}

void wlFillRect(wlDC dc, const wlRect* rect, wlColour colour) {
    if (!rect) return;
    win::HBRUSH brush = win::CreateSolidBrush(colour);
    win::RECT area = to_rect(*rect);
    win::FillRect(dc, &area, brush);
    win::DeleteObject(brush);
}

void wlFrameRect(wlDC dc, const wlRect* rect, wlColour colour) {
    if (!rect) return;
    win::HBRUSH brush = win::CreateSolidBrush(colour);
    win::RECT area = to_rect(*rect);
    win::FrameRect(dc, &area, brush);
    win::DeleteObject(brush);
}

void wlEllipse(wlDC dc, const wlRect* rect, wlColour fill, wlColour outline) {
    if (!rect) return;
    win::HBRUSH brush = win::CreateSolidBrush(fill);
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, outline);
    // The former brush and pen are kept so that they can be put back: a GDI object must not be
    // deleted while a DC still has it selected, and the caller gets its DC back with its own
    // tools.
    win::HGDIOBJ old_brush = win::SelectObject(dc, brush);
    win::HGDIOBJ old_pen = win::SelectObject(dc, pen);
    win::Ellipse(dc, rect->left, rect->top, rect->right, rect->bottom);
    win::SelectObject(dc, old_pen);
    win::SelectObject(dc, old_brush);
    win::DeleteObject(pen);
    win::DeleteObject(brush);
}

void wlLine(wlDC dc, int x1, int y1, int x2, int y2, wlColour colour) {
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, colour);
    win::HGDIOBJ old_pen = win::SelectObject(dc, pen);
    // This moves the DC's current position, which is not restored afterwards, unlike the pen.
    win::MoveToEx(dc, x1, y1, nullptr);
    win::LineTo(dc, x2, y2);
    win::SelectObject(dc, old_pen);
    win::DeleteObject(pen);
}

void wlDrawText(wlDC dc, const char* text, const wlRect* rect, unsigned placement, wlColour colour) {
    if (!text || !rect) return;
    win::RECT area = to_rect(*rect);
    int old_mode = win::SetBkMode(dc, win::TRANSPARENT);
    win::COLORREF old_colour = win::SetTextColor(dc, colour);
    // The mask drops every placement bit but these four. They go on unconverted, so the wlText
    // values must be equal to the flags DrawText expects. DrawText gets a local copy of the
    // rectangle, which leaves the caller's untouched.
    win::DrawText(dc, text, -1, &area, placement & (wlTextCentre | wlTextRight | wlTextMiddle | wlTextOneLine));
    win::SetTextColor(dc, old_colour);
    win::SetBkMode(dc, old_mode);
}

int wlDrawBmp(wlDC dc, const void* bmp, size_t size, const wlRect* rect) {
    // Both headers, 54 bytes together, must be present before any of their fields is read.
    if (!bmp || !rect || size < file_header_size + info_header_size) return 0;
    auto* bytes = static_cast<const unsigned char*>(bmp);
    if (bytes[0] != 'B' || bytes[1] != 'M') return 0;
    if (little32(bytes + 10) < file_header_size + info_header_size) return 0;
    const uint32_t bits_at = little32(bytes + 10);
    if (little32(bytes + file_header_size) < info_header_size || bits_at >= size) return 0;
    // The info header and its colour table, copied so that a short table reads as black.
    win::BITMAPINFO info{};
    // Cannot wrap, as the pixel offset is at least 54, so the copy covers the whole info header.
    // It is bounded at both ends: the offset lies within the file, and min keeps it within info.
    const size_t table_bytes = bits_at - file_header_size;
    std::memcpy(&info, bytes + file_header_size, std::min(table_bytes, sizeof info));
    info.bmiHeader.biSize = info_header_size;
    const long width = info.bmiHeader.biWidth, height = info.bmiHeader.biHeight;
    // A negative height marks a bitmap stored top row first; only its magnitude counts for the
    // size check.
    const long rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || info.bmiHeader.biCompression != 0) return 0;
    // Rows are padded to a multiple of four bytes. With 3 pixels of 24 bits, 72 + 31 = 103,
    // divided by 32 gives 3, times 4 gives 12 bytes.
    const size_t row_bytes = (size_t(width) * info.bmiHeader.biBitCount + 31) / 32 * 4;
    if (row_bytes * size_t(rows) > size - bits_at) return 0;
    return win::StretchDIBits(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, 0, 0,
                              int(width), int(rows), bytes + bits_at, &info, win::DIB_RGB_COLORS, win::SRCCOPY) != 0;
}

int wlBitmapSize(uint16_t bitmap, int32_t* width, int32_t* height) {
    win::BITMAP description{};
    // On failure neither output is written. Either pointer may be null when the caller wants just
    // one of the sizes.
    if (!bitmap || !win::GetObject(bitmap, sizeof description, &description)) return 0;
    if (width) *width = description.bmWidth;
    if (height) *height = description.bmHeight;
    return 1;
}

int wlDrawBitmap(wlDC dc, uint16_t bitmap, const wlRect* rect) {
    int32_t width = 0, height = 0;
    if (!rect || !wlBitmapSize(bitmap, &width, &height)) return 0;
    win::HDC memory = win::CreateCompatibleDC(dc);
    win::HGDIOBJ old = win::SelectObject(memory, bitmap);
    const int drawn = win::StretchBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                                      memory, 0, 0, width, height, win::SRCCOPY);
    // The bitmap has to leave the memory DC before that DC is deleted; it stays the caller's.
    win::SelectObject(memory, old);
    win::DeleteDC(memory);
    return drawn != 0;
}

intptr_t wlSendMessage(wlWindow window, unsigned message, uintptr_t wparam, intptr_t lparam) {
    return win::SendMessage(window, message, wparam, lparam);
}

}  // extern "C"
