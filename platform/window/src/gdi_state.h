// Drawing objects and device contexts. Every object lives in one handle table, so that SelectObject,
// GetObject and DeleteObject take any of them.
#pragma once

#include <QFont>
#include <QImage>
#include <QRegion>

#include <memory>
#include <vector>

#include <platform/window/gdi.h>

#include "src/page_marks.h"

class QPainter;
class QPdfWriter;

namespace win::detail {

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct Brush {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern;             // BS_PATTERN: 8 x 8 (or the bitmap's size), RGB32
    bool pattern_mono = false;  // a 1-bit pattern takes the DC's text and background colours
};

struct Font {
    LOGFONT logical;
    QFont qfont;
    int ascent = 0, descent = 0, height = 0, internal_leading = 0, external_leading = 0;
    int average_width = 0, max_width = 0;
    bool fixed_pitch = false;
};

struct Bitmap {
    QImage image;  // RGB32; a monochrome bitmap holds only black and white
    bool mono = false;
    HDC selected_into = 0;
};

// A cursor that a program made from pixels; its handle is made_cursor_base + its index.
struct MadeCursor {
    QImage image;
    int hot_x = 0, hot_y = 0;
};
inline constexpr HCURSOR made_cursor_base = 0x100;
// The made cursor of that handle, or null.
const MadeCursor* made_cursor(HCURSOR cursor);
inline bool is_made_cursor(HCURSOR cursor) { return made_cursor(cursor) != nullptr; }

struct Region {
    QRegion region;
};

struct Palette {
    std::vector<PALETTEENTRY> entries;
    std::vector<int> mapping;  // the system palette slot of each entry at the last realisation; -1 before
};

enum class DcKind { Window, Memory, Printer, Screen, Info };

struct DcAttributes {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    bool palette_background = true;  // selected as a background palette
    COLORREF text_color = 0;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int fill_mode = ALTERNATE;
    UINT text_align = 0;
    int char_extra = 0;
    int justify_extra = 0, justify_breaks = 0;
    int justify_spread = 0;  // blanks drawn since the justification was set: the share of the next one follows
    POINT position;
    POINT brush_origin;
    POINT viewport_origin;
    POINT window_origin;
    std::optional<QRegion> clip;  // in device coordinates of the window's client (or of the bitmap)
};

struct Dc {
    DcKind kind = DcKind::Memory;
    HWND hwnd = 0;
    bool client = true;
    bool paint = false;    // made by BeginPaint
    HBITMAP bitmap = 0;    // memory DCs
    QRegion visible;       // what may be drawn, in surface coordinates
    POINT surface_origin;  // where device point (0, 0) lies in the surface
    DcAttributes attrs;
    std::vector<DcAttributes> saved;
    // Printers: the page being drawn and where the pages go.
    std::shared_ptr<QPdfWriter> pdf;
    std::shared_ptr<QPainter> pdf_painter;
    QImage page;
    bool page_started = false;
    int pages_done = 0;
    std::string output;      // the file the DC writes, when it is not for a queue
    std::string queue;       // the system queue that takes the DC's documents
    bool landscape = false;  // from the settings record given to CreateDC
    int copies = 1;          // these two also from the settings record, for the queue
    short paper = DMPAPER_LETTER;
    int scale = 100;  // per cent: what is drawn is printed at this size
    // The document under way: the file it is written to and whether it goes on to the queue when it ends.
    std::string document_file, document_name;
    bool document_to_queue = false;
    std::vector<PageMark> marks;  // what the page under way says, in drawing order
    int vector_depth = 0;          // above 0 while a drawing call's vector mark says what it touches
};

struct GdiObject {
    int type = 0;  // OBJ_*
    bool stock = false;
    Pen pen;
    Brush brush;
    std::shared_ptr<Font> font;
    std::shared_ptr<Bitmap> bitmap;
    Region region;
    Palette palette;
    std::shared_ptr<Dc> dc;
};

GdiObject* gdi(HGDIOBJ handle);
GdiObject* gdi_of_type(HGDIOBJ handle, int type);
HGDIOBJ gdi_new(GdiObject object);
Dc* dc(HDC handle);
Font& font_of(HFONT handle);
Font& dc_font(Dc& dc);
HFONT system_font();

// The image a DC draws into (null for a DC with no surface) and its colour depth.
QImage* dc_surface(Dc& dc);
bool dc_mono(const Dc& dc);
// Effective clip in surface coordinates.
QRegion dc_clip(Dc& dc);
POINT dc_to_surface(const Dc& dc, int x, int y);
void dc_touched(Dc& dc, const QRect& surface_rect);

// Colour mapping: COLORREF to an RGB32 pixel on this DC (after palette and monochrome mapping).
std::uint32_t pixel_of(const Dc& dc, COLORREF color);
COLORREF colorref_of(std::uint32_t pixel);

// The one raster-operation routine: for every pixel of `area` (surface coordinates, already clipped)
// computes rop3(pattern, source, destination). `source` may be null (no source operand).
struct PatternSource {
    const Brush* brush = nullptr;
    std::uint32_t solid = 0;
    std::uint32_t foreground = 0, background = 0;  // for monochrome patterns and hatches
    POINT origin;                                  // brush origin in surface coordinates
    bool none = true;
};
struct SourcePixels {
    const QImage* image = nullptr;
    int dx = 0, dy = 0;  // source = image pixel at (x + dx, y + dy)
    bool convert_mono_to_color = false;
    bool convert_color_to_mono = false;
    std::uint32_t foreground = 0, background = 0, mono_key = 0;
};
void raster(QImage& target, const QRegion& area, BYTE rop3, const PatternSource& pattern, const SourcePixels* source);
BYTE rop3_of_rop2(int rop2);
PatternSource pattern_of_brush(const Dc& dc, HBRUSH brush);
PatternSource pattern_of_pen(const Dc& dc);

// Fills the pixels of a mask (an 8-bit image, 0 or 255, positioned at `origin` in surface coordinates)
// with the pen colour through ROP2, or the brush through PATCOPY-like rop.
void raster_mask(Dc& dc, const QImage& mask, QPoint origin, BYTE rop3, const PatternSource& pattern);

}  // namespace win::detail
