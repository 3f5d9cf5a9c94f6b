// Pixel results: lines, rectangles, raster operations, blits between colour and monochrome bitmaps,
// clipping, scrolling window contents, and text measured and drawn with the same advances.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "fixture.h"

#include <platform/window/icons.h>

namespace wintest {
namespace {

using WindowDrawing = Offscreen;

// A colour Canvas starts out white, so an expected white pixel below usually marks a place that
// drawing did not reach.
constexpr COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);

// A memory DC with its own bitmap selected into it, so drawing can be checked pixel by pixel
// without a window. The object owns both handles and releases them when the scope ends, also when
// an ASSERT leaves the test early.
struct Canvas {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ old = 0;
    Canvas(int width, int height, bool mono = false) {
        dc = CreateCompatibleDC(0);
        // No initial bits are passed, so the contents count as unknown until the fill below. A
        // mono canvas holds one bit a pixel, which is what the blits that convert between colour
        // and monochrome need.
        bitmap = mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateBitmap(width, height, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // The order matters: a bitmap must not be selected into a DC when it is deleted, so the
        // one the DC came with goes back first and the DC itself goes last.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // One character a pixel: '#' the colour given, '.' white, '?' anything else.
    std::string row(int y, int from, int to, COLORREF ink) const {
        // The range is half open, so the string has to - from characters. The ink is compared
        // before white, so asking for white ink gives '#' and not '.'.
        std::string out;
        for (int x = from; x < to; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            out += c == ink ? '#' : c == white ? '.' : '?';
        }
        return out;
    }
};

// The system's icons fill the icon size, whatever sizes the desktop theme draws them in: something of each
// is drawn in every quarter of the square.
TEST_F(WindowDrawing, SystemIconsFillTheIconSize) {
    const int side = GetSystemMetrics(SM_CXICON);
    ASSERT_EQ(side, 32);
    for (WORD id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        Canvas canvas(side, side);
        ASSERT_TRUE(DrawIcon(canvas.dc, 0, 0, LoadIcon(0, MAKEINTRESOURCE(id))));
        for (int quarter = 0; quarter < 4; ++quarter) {
            // The quarter number is split into column and row: 0 is top left, 1 top right, 2
            // bottom left, and 3 gives left 16 and top 16 for a side of 32.
            const int left = (quarter % 2) * side / 2, top = (quarter / 2) * side / 2;
            // The search stops at the first pixel that is not white. White parts of an icon look
            // the same as the canvas, so a quarter passes only if it holds some other colour.
            bool drawn = false;
            for (int y = top; y < top + side / 2 && !drawn; ++y)
                for (int x = left; x < left + side / 2 && !drawn; ++x) drawn = GetPixel(canvas.dc, x, y) != white;
            EXPECT_TRUE(drawn) << "icon " << id << ", quarter " << quarter;
        }
    }
}

TEST_F(WindowDrawing, LinesLeaveOutTheirLastPointAndPensKeepTheirStyle) {
    Canvas c(20, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    SelectObject(c.dc, pen);
    MoveToEx(c.dc, 2, 1, nullptr);
    LineTo(c.dc, 8, 1);
    // The line from x = 2 to x = 8 colours columns 2 to 7, six pixels, and leaves column 8 white.
    EXPECT_EQ(c.row(1, 0, 10, red), "..######..");
    MoveToEx(c.dc, 1, 3, nullptr);
    LineTo(c.dc, 5, 7);  // a diagonal: one pixel a row
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GetPixel(c.dc, 1 + i, 3 + i), red);
    EXPECT_EQ(GetPixel(c.dc, 5, 7), white);
    HPEN dots = CreatePen(PS_DOT, 1, black);
    SelectObject(c.dc, dots);
    // With the default opaque mode the gaps of a styled pen are filled with the background colour;
    // transparent mode leaves the canvas showing through them.
    SetBkMode(c.dc, TRANSPARENT);
    MoveToEx(c.dc, 0, 9, nullptr);
    LineTo(c.dc, 12, 9);
    // Dots are three pixels on and three off: 0 to 2 and 6 to 8 are black, 3 to 5 and 9 to 11 are
    // gaps, and column 12 is the end point that is left out.
    EXPECT_EQ(c.row(9, 0, 13, black), "###...###....");
    // A stock pen takes the place of the dotted one, so that neither created pen is still selected
    // when it is deleted.
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    DeleteObject(dots);
}

TEST_F(WindowDrawing, RectanglesFramWithThePenAndFillWithTheBrushInsideTheirEdges) {
    Canvas c(12, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    HBRUSH brush = CreateSolidBrush(blue);
    SelectObject(c.dc, pen);
    SelectObject(c.dc, brush);
    // The right and bottom edges are exclusive: the frame lies on columns 1 and 6 and rows 1 and
    // 4, and the brush fills columns 2 to 5 of rows 2 and 3. Hence the '?' for the red frame when
    // row 2 is read for blue.
    Rectangle(c.dc, 1, 1, 7, 5);
    EXPECT_EQ(c.row(1, 0, 8, red), ".######.");
    EXPECT_EQ(c.row(2, 0, 8, blue), ".?####?.");
    EXPECT_EQ(GetPixel(c.dc, 6, 2), red);
    EXPECT_EQ(c.row(4, 0, 8, red), ".######.");
    EXPECT_EQ(GetPixel(c.dc, 3, 5), white);
    // FillRect takes no part of the selected pen: columns 8 to 11 of rows 0 to 2 are plain brush
    // colour right up to the edge.
    RECT r{8, 0, 12, 3};
    FillRect(c.dc, &r, brush);
    EXPECT_EQ(c.row(2, 7, 12, blue), ".####");
    EXPECT_EQ(GetPixel(c.dc, 9, 3), white);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(WindowDrawing, RasterOperationsCombinePatternSourceAndDestination) {
    Canvas c(4, 1);
    struct Case {
        // One drawing mode with the pixel's colour before, the pen's colour, and the colour that
        // must result.
        int rop2;
        COLORREF before, pen, after;
    };
    // The modes work bit by bit on each colour channel. For R2_XORPEN the red channel is 0xF0 ^
    // 0xFF = 0x0F; for R2_MASKPEN it is 0xF0 & 0x3C = 0x30. R2_NOT, R2_NOP and R2_BLACK ignore the
    // pen, so their pen colours must leave no trace.
    const Case cases[] = {
        {R2_COPYPEN, RGB(10, 20, 30), RGB(200, 100, 50), RGB(200, 100, 50)},
        {R2_XORPEN, RGB(0xF0, 0x0F, 0xFF), RGB(0xFF, 0xFF, 0x00), RGB(0x0F, 0xF0, 0xFF)},
        {R2_MASKPEN, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0x3C, 0x3C), RGB(0x30, 0x0C, 0x3C)},
        {R2_MERGEPEN, RGB(0xF0, 0x0F, 0x00), RGB(0x0F, 0x00, 0x01), RGB(0xFF, 0x0F, 0x01)},
        {R2_NOT, RGB(0x00, 0xFF, 0x12), RGB(1, 2, 3), RGB(0xFF, 0x00, 0xED)},
        {R2_NOTCOPYPEN, RGB(9, 9, 9), RGB(0x00, 0xFF, 0x0F), RGB(0xFF, 0x00, 0xF0)},
        {R2_NOP, RGB(7, 8, 9), RGB(1, 1, 1), RGB(7, 8, 9)},
        {R2_BLACK, RGB(7, 8, 9), RGB(1, 1, 1), black},
    };
    for (const Case& k : cases) {
        // From the second case on, the mode of the case before is still set here, so the test
        // relies on SetPixel storing its colour whatever the drawing mode is.
        SetPixel(c.dc, 1, 0, k.before);
        HPEN pen = CreatePen(PS_SOLID, 1, k.pen);
        HGDIOBJ old = SelectObject(c.dc, pen);
        SetROP2(c.dc, k.rop2);
        MoveToEx(c.dc, 1, 0, nullptr);
        // As the end point is left out, this line colours exactly one pixel, the one at x = 1.
        LineTo(c.dc, 2, 0);
        EXPECT_EQ(GetPixel(c.dc, 1, 0), k.after) << "rop2 " << k.rop2;
        SelectObject(c.dc, old);
        DeleteObject(pen);
    }
    // PATINVERT twice puts the pixels back.
    SetPixel(c.dc, 2, 0, RGB(1, 2, 3));
    // The DC is still in R2_BLACK from the last case. PatBlt is given its own raster operation, so
    // the mode does not affect it.
    HBRUSH brush = CreateSolidBrush(RGB(0x55, 0xAA, 0x0F));
    SelectObject(c.dc, brush);
    PatBlt(c.dc, 2, 0, 1, 1, PATINVERT);
    // Each channel is the pixel XOR the brush: 0x01 ^ 0x55 = 0x54, 0x02 ^ 0xAA = 0xA8, 0x03 ^ 0x0F
    // = 0x0C. A second XOR with the same brush cancels the first.
    EXPECT_EQ(GetPixel(c.dc, 2, 0), RGB(0x54, 0xA8, 0x0C));
    PatBlt(c.dc, 2, 0, 1, 1, PATINVERT);
    EXPECT_EQ(GetPixel(c.dc, 2, 0), RGB(1, 2, 3));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST_F(WindowDrawing, FillsCopyTheirBrushPlainOrHatched) {
    Canvas c(8, 8);
    HBRUSH solid = CreateSolidBrush(red);
    HBRUSH hatched = CreateHatchBrush(HS_HORIZONTAL, blue);
    RECT left{0, 0, 4, 8}, right{4, 0, 8, 8};
    FillRect(c.dc, &left, solid);
    FillRect(c.dc, &right, hatched);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(c.row(y, 0, 4, red), "####") << y;
        // The horizontal hatch has one line in its eight rows, on row 4 counted from the top of
        // the canvas. The other rows show the DC's background colour, white by default.
        EXPECT_EQ(c.row(y, 4, 8, blue), y == 4 ? "####" : "....") << y;  // the hatch line, on the background
    }
    DeleteObject(solid);
    DeleteObject(hatched);
}

TEST_F(WindowDrawing, MonochromeBlitsUseTheTextAndBackgroundColours) {
    Canvas colour(4, 1), mask(4, 1, true);
    // Rows of a monochrome bitmap are padded to 16 bits, so four pixels still take two bytes. The
    // highest bit is the leftmost pixel.
    const BYTE bits[2] = {0xA0, 0x00};  // 1 0 1 0
    SetBitmapBits(mask.bitmap, 2, bits);
    SetTextColor(colour.dc, red);  // 0 bits
    SetBkColor(colour.dc, blue);   // 1 bits
    BitBlt(colour.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(colour.dc, 0, 0), blue);
    EXPECT_EQ(GetPixel(colour.dc, 1, 0), red);
    EXPECT_EQ(GetPixel(colour.dc, 2, 0), blue);
    // Colour to monochrome: the source's background colour becomes white, the rest black.
    SetBkColor(colour.dc, red);
    BitBlt(mask.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
    BYTE back[2] = {};
    GetBitmapBits(mask.bitmap, 2, back);
    // Red is now the background colour, so the pixels give 0 1 0 1, or 0x50. The low four bits lie
    // beyond the bitmap's width of 4 and are masked out of the comparison.
    EXPECT_EQ(back[0] & 0xF0, 0x50);  // blue red blue red: the red ones
    // AND and OR with a source: the masking idiom.
    SetPixel(colour.dc, 3, 0, RGB(0x0F, 0xF0, 0x33));
    Canvas other(4, 1);
    SetPixel(other.dc, 3, 0, RGB(0x3C, 0x3C, 0x3C));
    BitBlt(colour.dc, 3, 0, 1, 1, other.dc, 3, 0, SRCAND);
    // AND by channel: 0x0F & 0x3C = 0x0C, 0xF0 & 0x3C = 0x30, 0x33 & 0x3C = 0x30. What is left has
    // no bits outside the source, so the OR that follows gives the source colour itself.
    EXPECT_EQ(GetPixel(colour.dc, 3, 0), RGB(0x0C, 0x30, 0x30));
    BitBlt(colour.dc, 3, 0, 1, 1, other.dc, 3, 0, SRCPAINT);
    EXPECT_EQ(GetPixel(colour.dc, 3, 0), RGB(0x3C, 0x3C, 0x3C));
}

TEST_F(WindowDrawing, ClipRegionsLimitEveryOperation) {
    Canvas c(10, 4);
    HRGN region = CreateRectRgn(2, 0, 5, 4);
    HRGN hole = CreateRectRgn(3, 0, 4, 4);
    // Columns 2 to 4 without column 3 leave a clip region in two pieces, columns 2 and 4, so
    // clipping to a single bounding rectangle would not pass. The result replaces the first
    // operand, which CombineRgn allows.
    CombineRgn(region, region, hole, RGN_DIFF);
    SelectClipRgn(c.dc, region);
    RECT all{0, 0, 10, 4};
    HBRUSH brush = CreateSolidBrush(black);
    FillRect(c.dc, &all, brush);
    EXPECT_EQ(c.row(1, 0, 10, black), "..#.#.....");
    // A region of 0 removes the clipping altogether, so the same fill now reaches every column.
    SelectClipRgn(c.dc, 0);
    FillRect(c.dc, &all, brush);
    EXPECT_EQ(c.row(1, 0, 10, black), "##########");
    DeleteObject(brush);
    DeleteObject(region);
    DeleteObject(hole);
}

TEST_F(WindowDrawing, TextIsMeasuredAndDrawnWithTheSameAdvances) {
    Canvas c(200, 40);
    // A negative height asks for a character height of 14 pixels, without the internal leading; a
    // positive one would mean the height of the whole cell.
    HFONT font = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
    SelectObject(c.dc, font);
    SIZE ab, a, b;
    GetTextExtentPoint(c.dc, "ab", 2, &ab);
    GetTextExtentPoint(c.dc, "a", 1, &a);
    GetTextExtentPoint(c.dc, "b", 1, &b);
    // The width of a string is the plain sum of its characters' widths, with no kerning or
    // rounding between them. Code that places text piece by piece depends on this.
    EXPECT_EQ(ab.cx, a.cx + b.cx);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(ab.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, a.cx);  // a fixed-pitch face
    SetBkColor(c.dc, blue);
    // The letters are white like the canvas, so blue shows only where the opaque background was
    // painted. The box starts at (10, 5) and its right and bottom edges are exclusive.
    SetTextColor(c.dc, white);
    TextOut(c.dc, 10, 5, "ab", 2);
    // The opaque background covers exactly the measured box.
    EXPECT_EQ(GetPixel(c.dc, 10, 5), blue);
    EXPECT_EQ(GetPixel(c.dc, 10 + ab.cx - 1, 5 + ab.cy - 1), blue);
    EXPECT_EQ(GetPixel(c.dc, 10 + ab.cx, 5), white);
    EXPECT_EQ(GetPixel(c.dc, 9, 5), white);
    EXPECT_EQ(GetPixel(c.dc, 10, 5 + ab.cy), white);
    // Tabs stop every eight average characters from the origin.
    LONG extent = TabbedTextOut(c.dc, 0, 20, "a\tb", 3, 0, nullptr, 0);
    // The low word of the result is the width. The "a" is narrower than eight average characters,
    // so the tab moves "b" to the first stop, and the width is that stop plus "b".
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(extent)), 8 * tm.tmAveCharWidth + b.cx);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

// The maximum width is that of the widest character a single-byte text can hold, not of the widest glyph in
// a font that covers much of Unicode (which would make every size taken from it far too wide).
TEST_F(WindowDrawing, TheMaximumWidthIsThatOfTheWidestCharacterFrom32To255) {
    Canvas c(10, 10);
    for (const char* face : {"MS Sans Serif", "Times New Roman", "Courier New"}) {
        SCOPED_TRACE(face);
        HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
        SelectObject(c.dc, font);
        int widest = 0;
        for (unsigned code = 32; code <= 255; ++code) {
            // 0x7F to 0x9F are control codes without a character of their own, so they must not
            // count towards the maximum.
            if (code >= 0x7F && code <= 0x9F) continue;
            char text[2] = {static_cast<char>(code), 0};
            if (code >= 0x80) {
                // Codes from 0x80 are passed as two bytes of UTF-8: 0xE9 becomes 0xC0 | 3 = 0xC3
                // and 0x80 | 0x29 = 0xA9. Both bytes of the array are then in use with no
                // terminator, which is why the length is given in the call.
                text[0] = static_cast<char>(0xC0 | (code >> 6));
                text[1] = static_cast<char>(0x80 | (code & 0x3F));
            }
            SIZE size;
            GetTextExtentPoint(c.dc, text, code >= 0x80 ? 2 : 1, &size);
            widest = std::max<int>(widest, size.cx);
        }
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        // The average width is a lower bound: the reported maximum must not be smaller than it,
        // even if every measured character were narrower.
        EXPECT_EQ(tm.tmMaxCharWidth, std::max<int>(widest, tm.tmAveCharWidth));
        // Made again, the same font answers the same.
        HFONT again = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
        SelectObject(c.dc, again);
        TEXTMETRIC second;
        GetTextMetrics(c.dc, &second);
        EXPECT_EQ(second.tmMaxCharWidth, tm.tmMaxCharWidth);
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(again);
        DeleteObject(font);
    }
}

TEST_F(WindowDrawing, ScrollingMovesPixelsAndAsksForTheUncoveredStrip) {
    HWND hwnd = top(120, 100, WS_POPUP | WS_VISIBLE);
    HDC dc = GetDC(hwnd);
    RECT band{0, 20, 120, 30};
    HBRUSH brush = CreateSolidBrush(red);
    FillRect(dc, &band, brush);
    ReleaseDC(hwnd, dc);
    // Clears whatever is still waiting to be painted, so that the update rectangle read later
    // comes from the scroll alone.
    ValidateRect(hwnd, nullptr);
    ScrollWindow(hwnd, 0, -10, nullptr, nullptr);
    // The band moves from rows 20 to 29 up to rows 10 to 19. Row 25 then holds what was on row 35,
    // the window's background.
    EXPECT_EQ(pixel(hwnd, 5, 12), red);
    EXPECT_EQ(pixel(hwnd, 5, 25), GetSysColor(COLOR_WINDOW));
    RECT update;
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    RECT client;
    GetClientRect(hwnd, &client);
    // Moving everything up by 10 leaves the last 10 rows without contents, and only those may be
    // asked for. The bottom is read from the client rectangle instead of being assumed from the
    // size given at creation.
    EXPECT_EQ(update.top, client.bottom - 10);
    EXPECT_EQ(update.bottom, client.bottom);
    DeleteObject(brush);
}

TEST_F(WindowDrawing, ChildWindowsClipTheirParentAndSiblings) {
    HWND parent = top(200, 120, WS_POPUP | WS_VISIBLE);
    HWND child =
        CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, parent, static_cast<HMENU>(1), 0, nullptr);
    win::testing::Pump();
    HDC dc = GetDC(parent);
    RECT all{0, 0, 200, 120};
    HBRUSH brush = CreateSolidBrush(blue);
    FillRect(dc, &all, brush);
    ReleaseDC(parent, dc);
    EXPECT_EQ(pixel(parent, 10, 10), blue);
    // Client point (5, 5) of the child is (25, 25) in the parent, well inside the area that the
    // fill was asked to cover.
    EXPECT_EQ(pixel(child, 5, 5), GetSysColor(COLOR_WINDOW));  // the child kept its pixels
    DeleteObject(brush);
}

TEST_F(WindowDrawing, OverlappingAndHiddenChildrenClipAsTheyLie) {
    HWND parent = top(200, 120, WS_POPUP | WS_VISIBLE);
    // The last argument is WS_VISIBLE or 0. Positions are in the parent's client coordinates,
    // while the checks below use those of the window they read.
    auto child = [&](int x, int y, int width, int height, DWORD shown) {
        return CreateWindow("Recorder", "", WS_CHILD | shown, x, y, width, height, parent, static_cast<HMENU>(1), 0,
                            nullptr);
    };
    HWND upper = child(20, 20, 40, 40, WS_VISIBLE);
    HWND lower = child(40, 40, 40, 40, WS_VISIBLE);                           // a new child goes below its siblings
    child(100, 20, 30, 30, 0);                                                // hidden: takes nothing away
    for (int i = 0; i < 30; ++i) child(140 + i, 60 + i, 20, 20, WS_VISIBLE);  // a staircase of overlaps
    win::testing::Pump();
    auto fill = [](HWND hwnd, COLORREF colour) {
        HDC dc = GetDC(hwnd);
        // Larger than any of the windows, so only clipping limits what is filled.
        RECT all{0, 0, 400, 400};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(hwnd, dc);
    };
    // The parent is filled first and must leave all visible children alone; the lower child is
    // filled next and must leave the upper one alone.
    fill(parent, blue);
    fill(lower, red);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const auto clipped = static_cast<COLORREF>(-1);  // what GetPixel reads outside the visible part
    // Child i of the staircase covers x from 140 + i to 159 + i and y from 60 + i to 79 + i. Point
    // (145, 65) is under children 0 to 5. Point (179, 61) would need i of at least 20 for x but at
    // most 1 for y, so it is free, although it lies within the rectangle around the whole
    // staircase. Point (10, 10) of the lower child is (50, 50) in the parent, where the upper
    // child lies over it.
    const struct {
        HWND hwnd;
        int x, y;
        COLORREF expected;
    } cases[] = {
        {parent, 10, 10, blue},     {parent, 110, 30, blue},  // beside the children and where the hidden one is
        {parent, 145, 65, clipped}, {parent, 175, 95, clipped}, {parent, 141, 79, clipped},  // on the staircase
        {parent, 179, 61, blue},    {parent, 190, 70, blue},                                 // beside it
        {upper, 30, 30, window},                               // the child above kept its pixels
        {lower, 30, 30, red},       {lower, 10, 10, clipped},  // the lower child is covered where they overlap
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixel(c.hwnd, c.x, c.y), c.expected) << c.hwnd << " at " << c.x << ", " << c.y;
}

// Children side by side take nothing from each other; once one is moved over another, it does again.
TEST_F(WindowDrawing, ChildrenSideBySideClipAgainOnceMovedOverEachOther) {
    HWND parent = top(200, 120, WS_POPUP | WS_VISIBLE);
    auto child = [&](int x) {
        return CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, x, 20, 40, 40, parent, static_cast<HMENU>(1), 0,
                            nullptr);
    };
    HWND upper = child(20);
    HWND lower = child(60);  // touching the upper one's right edge, not overlapping it
    win::testing::Pump();
    // Takes a new DC at each call, so the fill after the move must be clipped by where the windows
    // are then, not by what held for the first fill.
    auto fill_red = [&] {
        HDC dc = GetDC(lower);
        RECT all{0, 0, 40, 40};
        HBRUSH brush = CreateSolidBrush(red);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(lower, dc);
    };
    fill_red();
    EXPECT_EQ(pixel(lower, 0, 0), red);
    EXPECT_EQ(pixel(lower, 39, 39), red);
    // SWP_NOZORDER keeps the upper child above and makes the 0 for the window to insert after
    // irrelevant. The child now covers x from 40 to 79, the left 20 columns of the lower one: its
    // point (10, 10) is covered and (30, 30) is not.
    SetWindowPos(upper, 0, 40, 20, 40, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    win::testing::Pump();
    fill_red();
    EXPECT_EQ(pixel(lower, 10, 10), static_cast<COLORREF>(-1));  // under the upper child now
    EXPECT_EQ(pixel(lower, 30, 30), red);
}

TEST_F(WindowDrawing, TheMonochromeProfileMapsColoursToBlackAndWhite) {
    SetDisplayProfile(DisplayProfile::Monochrome);
    // This one DC is kept through all three profiles, so its capabilities and nearest colours must
    // follow the current profile and not the one in force when it was obtained.
    HDC screen = GetDC(0);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 1);
    EXPECT_EQ(GetNearestColor(screen, RGB(200, 200, 40)), white);
    EXPECT_EQ(GetNearestColor(screen, RGB(90, 20, 20)), black);
    SetDisplayProfile(DisplayProfile::Palette);
    EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, RC_PALETTE);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
    SetDisplayProfile(DisplayProfile::TrueColor);
    EXPECT_EQ(GetNearestColor(screen, RGB(1, 2, 3)), RGB(1, 2, 3));
    ReleaseDC(0, screen);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST_F(WindowDrawing, PrinterPagesGoToAPdfFile) {
    std::string path = ::testing::TempDir() + "pages.pdf";
    // Removes the file of an earlier run, so that the checks at the end can pass only on what this
    // run writes.
    std::remove(path.c_str());
    HDC printer = CreateDC("PRINTER", "pdf", path.c_str(), nullptr);
    ASSERT_TRUE(printer);
    EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 96);
    DOCINFO info;
    info.lpszDocName = "two pages";
    ASSERT_GT(StartDoc(printer, &info), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(StartPage(printer), 0);
        Rectangle(printer, 100, 100, 600, 300);
        TextOut(printer, 120, 150, "Page", 4);
        // The default black pen drew the rectangle's corner here. It is read before EndPage, while
        // the page is still being drawn, and on the second page as well.
        EXPECT_EQ(GetPixel(printer, 100, 100), RGB(0, 0, 0));
        ASSERT_GT(EndPage(printer), 0);
    }
    ASSERT_GT(EndDoc(printer), 0);
    DeleteDC(printer);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    std::size_t pages = 0;
    // The search text also matches "/Type /Pages", the node that lists the pages, so a match that
    // goes on with an "s" is not counted.
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    EXPECT_EQ(pages, 2u);
}

// A stretched DIB shows the source rectangle only, whatever its depth and row order, also where the rectangle
// reaches past the DIB's edge (black there) and when it is scaled.
TEST_F(WindowDrawing, StretchedDibsShowTheirSourceRectangle) {
    constexpr int width = 7, height = 5;
    // Each source pixel gets a colour of its own, so one taken from a wrong row or column shows
    // up. Pixel (2, 1), for example, is RGB(70, 45, 25).
    auto colour_at = [](int x, int y) { return RGB(30 * x + 10, 40 * y + 5, (x * 7 + y * 11) % 256); };
    for (int depth : {8, 24, 32})
        for (bool bottom_up : {true, false}) {
            BITMAPINFO info{};
            info.bmiHeader.biWidth = width;
            // A negative height marks a DIB whose first stored row is the top one; with a positive
            // height the bottom row is stored first.
            info.bmiHeader.biHeight = bottom_up ? height : -height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = static_cast<WORD>(depth);
            // DIB rows are padded to a multiple of four bytes: seven pixels take 8 bytes at depth
            // 8, 24 at depth 24 and 28 at depth 32.
            const int row_bytes = ((width * depth + 31) / 32) * 4;
            std::vector<BYTE> bits(static_cast<size_t>(row_bytes) * height, 0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const int stored = bottom_up ? height - 1 - y : y;
                    BYTE* pixel = &bits[static_cast<size_t>(stored) * row_bytes];
                    const COLORREF c = colour_at(x, y);
                    if (depth == 8) {
                        // Every pixel has its own palette entry, 0 to 34, so a wrong index gives a
                        // wrong colour just as a wrong position does.
                        const int index = y * width + x;
                        pixel[x] = static_cast<BYTE>(index);
                        info.bmiColors[index] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
                    } else {
                        // Pixels are stored blue, green, red. At depth 32 the fourth byte keeps
                        // the zero it was initialised with.
                        BYTE* p = pixel + x * (depth / 8);
                        p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
                    }
                }
            const std::string which = std::to_string(depth) + (bottom_up ? " bottom-up" : " top-down");
            // Source columns 2 to 5 and rows 1 to 3 (counted from the top) at the same size.
            Canvas same(10, 10);
            // For a bottom-up DIB the source row is counted from the bottom, and the rectangle
            // starts at its lowest row. Both orders come to 1 here; in the doubled copy below they
            // differ, 3 against 0.
            const int source_y = bottom_up ? height - 1 - 3 : 1;
            ASSERT_EQ(StretchDIBits(same.dc, 1, 2, 4, 3, 2, source_y, 4, 3, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY), 3)
                << which;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(same.dc, 1 + x, 2 + y), colour_at(2 + x, 1 + y)) << which;
            // The copy covers columns 1 to 4, so the columns on both sides of it must stay white.
            EXPECT_EQ(GetPixel(same.dc, 0, 2), white) << which;
            EXPECT_EQ(GetPixel(same.dc, 5, 2), white) << which;
            // Doubled: each source pixel covers two by two.
            Canvas doubled(10, 10);
            StretchDIBits(doubled.dc, 0, 0, 4, 4, 5, bottom_up ? height - 2 : 0, 2, 2, bits.data(), &info,
                          DIB_RGB_COLORS, SRCCOPY);
            // Halving the target position gives the source pixel: columns 0 and 1 show source
            // column 5, columns 2 and 3 show column 6.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(doubled.dc, x, y), colour_at(5 + x / 2, y / 2)) << which;
            // Past the right edge the rectangle shows black.
            Canvas past(10, 10);
            // Four columns are asked for from column 5 of a DIB seven wide: 5 and 6 exist, 7 and 8
            // do not.
            StretchDIBits(past.dc, 0, 0, 4, 1, 5, bottom_up ? height - 1 : 0, 4, 1, bits.data(), &info, DIB_RGB_COLORS,
                          SRCCOPY);
            EXPECT_EQ(GetPixel(past.dc, 1, 0), colour_at(6, 0)) << which;
            EXPECT_EQ(GetPixel(past.dc, 2, 0), black) << which;
            EXPECT_EQ(GetPixel(past.dc, 3, 0), black) << which;
        }
}

// A cursor made from pixels and registered by name is found by that name in any module and can be shown.
TEST_F(WindowDrawing, CursorsMadeFromPixelsAreFoundByName) {
    std::vector<std::uint32_t> pixels(16 * 16, 0xFF000000u);
    // The hot spot must lie within the pixels, 0 to 15 here, so 16 is the first value to be
    // refused.
    EXPECT_EQ(CreateCursorFromPixels(16, 16, pixels.data(), 16, 0), 0);  // hot spot outside
    EXPECT_EQ(CreateCursorFromPixels(0, 16, pixels.data(), 0, 0), 0);
    HCURSOR cursor = CreateCursorFromPixels(16, 16, pixels.data(), 8, 8);
    ASSERT_NE(cursor, 0);
    // The name must be unknown at first; otherwise the lookups below would not show that the
    // registration worked.
    EXPECT_EQ(LoadCursor(3, "drawing-test-cross"), 0);
    ASSERT_TRUE(AddCursorResource(3, "drawing-test-cross", cursor));
    // Names are compared without regard to case. Module 0 finds the cursor as well, although it
    // was registered under module 3.
    EXPECT_EQ(LoadCursor(3, "Drawing-Test-Cross"), cursor);
    EXPECT_EQ(LoadCursor(0, "drawing-test-cross"), cursor);
    // The system's arrow was not made by CreateCursorFromPixels, so registering it under a name is
    // refused.
    EXPECT_FALSE(AddCursorResource(3, "not-a-made-cursor", LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW))));
    // SetCursor returns the cursor that was set before, which is put back at the end so that the
    // made one does not stay in use after the test.
    HCURSOR before = SetCursor(cursor);
    EXPECT_EQ(GetCursor(), cursor);
    SetCursor(before);
}

}  // namespace
}  // namespace wintest
