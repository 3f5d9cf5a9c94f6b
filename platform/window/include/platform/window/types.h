// Handles, parameter types and the small records that calls and messages carry.
// Window, menu and drawing-object handles are small table indexes (16 bits), so that two of them, or one
// and a code, fit into the two halves of a 32-bit message parameter. Message parameters and window words
// are pointer-sized, so that a parameter may also carry a pointer.
#pragma once

#include <cstdint>

namespace win {

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using ATOM = std::uint16_t;
using COLORREF = std::uint32_t;

using HANDLE = std::uint16_t;
using HWND = std::uint16_t;
using HMENU = std::uint16_t;
using HACCEL = std::uint16_t;
using HINSTANCE = std::uint16_t;
using HMODULE = std::uint16_t;
using HGLOBAL = std::uint16_t;
using HRSRC = std::uint16_t;
// Drawing objects share one table, so that SelectObject and DeleteObject take any of them.
using HGDIOBJ = std::uint16_t;
using HDC = std::uint16_t;
using HPEN = std::uint16_t;
using HBRUSH = std::uint16_t;
using HFONT = std::uint16_t;
using HBITMAP = std::uint16_t;
using HRGN = std::uint16_t;
using HPALETTE = std::uint16_t;
using HICON = std::uint16_t;
using HCURSOR = std::uint16_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
// This takes the highest value a 16-bit handle can hold.
constexpr HWND HWND_BROADCAST = 0xFFFF;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
// The right and bottom edges lie just outside the rectangle, so a width is right minus left. A
// window at x 10 that is 100 wide has right 110.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

// The two names are plain pointers that the record does not own. Either may carry a number instead
// of text, so test it with IS_INTRESOURCE before reading characters through it.
struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    HBRUSH hbrBackground = 0;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// The sizes and positions run cy, cx, y, x, the reverse of WINDOWPOS, so a positional initializer
// written for one puts values into the wrong members of the other.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = 0;
    HMENU hMenu = 0;
    HWND hwndParent = 0;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct WINDOWPOS {
    HWND hwnd = 0;
    HWND hwndInsertAfter = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos = nullptr;
};

struct PAINTSTRUCT {
    HDC hdc = 0;
    BOOL fErase = FALSE;
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
};

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    std::uintptr_t itemData = 0;
};

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = 0;
    HDC hDC = 0;
    RECT rcItem;
    std::uintptr_t itemData = 0;
};

struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};

struct MDICREATESTRUCT {
    const char* szClass = nullptr;
    const char* szTitle = nullptr;
    HINSTANCE hOwner = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    LPARAM lParam = 0;
};

struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu = 0;
    UINT idFirstChild = 0;
};

// Keeps bits 0 to 15 and drops the rest, so 0x00120034 gives 0x0034. A signed parameter has to be
// cast to the unsigned type first, as GET_X_LPARAM does.
constexpr WORD LOWORD(std::uintptr_t value) {
    return static_cast<WORD>(value & 0xFFFF);
}
// Takes bits 16 to 31 only. Where parameters are 64 bits wide the upper half is ignored, so
// 0x00120034 gives 0x0012 on every width.
constexpr WORD HIWORD(std::uintptr_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
// Both halves are widened to DWORD before the shift, because a WORD would be promoted to a signed
// int and a high half of 0x8000 or more would reach its sign bit. Low 0x0034 and high 0x0012 give
// 0x00120034.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LRESULT MAKELRESULT(WORD low, WORD high) {
    return MAKELPARAM(low, high);
}
constexpr DWORD MAKELONG(WORD low, WORD high) {
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
// Red sits in the lowest byte, so RGB(255, 128, 0) is 0x000080FF. The top byte stays zero, which
// tells a plain colour from the two palette forms below.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}
// The 2 in the top byte marks the colour as a palette-relative one; the three colour bytes stay
// where GetRValue and its siblings look for them.
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) {
    return 0x02000000 | RGB(r, g, b);
}
// The 1 in the top byte says that the low 16 bits are a palette index, not colour bytes: index 5
// becomes 0x01000005.
constexpr COLORREF PALETTEINDEX(WORD index) {
    return 0x01000000 | index;
}
// A point packed into a 32-bit parameter: signed 16-bit x in the low half, y in the high half.
constexpr int GET_X_LPARAM(LPARAM l) {
    // The cast to a signed 16-bit type restores negative coordinates: a low half of 0xFFFE gives
    // -2, not 65534. Plain LOWORD would lose the sign for points left of the origin.
    return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l)));
}
constexpr int GET_Y_LPARAM(LPARAM l) {
    return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(l)));
}
inline POINT MAKEPOINT(LPARAM l) {
    return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
}
// The number is stored in the pointer value itself. The result points at no text and must not be
// dereferenced.
inline const char* MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}
// True when nothing is set above the low 16 bits, which makes a null pointer count as a number
// too.
inline bool IS_INTRESOURCE(const char* name) {
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
inline const char* MAKEINTATOM(ATOM atom) {
    return MAKEINTRESOURCE(atom);
}

}  // namespace win
