// Pixel drawing: the one raster-operation routine, and everything that goes through it: pixels, lines,
// rectangles, pattern fills, blits, curves (masks from Qt), text (coverage from Qt) and bitmaps.
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "qt/render.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {

namespace {

// Pixels are 32-bit words with red, green and blue in the low 24 bits. The top byte is kept at
// 0xFF in what the raster routine writes.
constexpr std::uint32_t opaque = 0xFF000000u;
constexpr std::uint32_t colour_bits = 0x00FFFFFFu;
constexpr BYTE patcopy = static_cast<BYTE>(PATCOPY >> 16);  // the raster operation of PATCOPY

// 8 x 8 hatch patterns, one byte a row, most significant bit leftmost.
constexpr BYTE hatch_rows[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// Combines pattern, source and destination bit by bit. The operation byte is a truth table whose
// bit number is 4 for the pattern plus 2 for the source plus 1 for the destination. 0xCC has bits
// 2, 3, 6 and 7 set, the ones with the source bit on, so it gives the source. The cases are
// shortcuts for results the loop below would also give in the colour bits.
inline std::uint32_t rop3(BYTE rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    switch (rop) {
        case 0x00:
            return 0;
        case 0xFF:
            return colour_bits;
        case 0xF0:
            return p;
        case 0xCC:
            return s;
        case 0xAA:
            return d;
        case 0x55:
            return ~d;
        case 0x5A:
            return p ^ d;
        case 0x66:
            return s ^ d;
        case 0x88:
            return s & d;
        case 0xEE:
            return s | d;
        case 0x33:
            return ~s;
    }
    std::uint32_t result = 0;
    // Joins one term for each set bit of the operation. The top byte of the result may hold
    // anything, and the caller masks it off.
    for (int i = 0; i < 8; ++i) {
        if (!(rop & (1 << i))) continue;
        std::uint32_t term = (i & 4) ? p : ~p;
        term &= (i & 2) ? s : ~s;
        term &= (i & 1) ? d : ~d;
        result |= term;
    }
    return result;
}

// The pattern's colour at a surface position. Without a brush, or with a solid one, the position
// does not matter.
inline std::uint32_t pattern_pixel(const PatternSource& pattern, int x, int y) {
    const Brush* b = pattern.brush;
    if (!b || b->style == BS_SOLID) return pattern.solid;
    // The second modulo keeps the index from 0 to 7 left of the origin too: with x 3 and origin 5
    // the difference is -2, which becomes 6.
    int px = ((x - pattern.origin.x) % 8 + 8) % 8;
    int py = ((y - pattern.origin.y) % 8 + 8) % 8;
    if (b->style == BS_HATCHED) {
        // The clamp keeps an unknown hatch number inside the table of six patterns.
        bool on = hatch_rows[std::clamp(b->hatch, 0, 5)][py] & (0x80 >> px);
        return on ? pattern.foreground : pattern.background;
    }
    int w = b->pattern.width(), h = b->pattern.height();
    if (w <= 0 || h <= 0) return pattern.solid;
    px = ((x - pattern.origin.x) % w + w) % w;
    py = ((y - pattern.origin.y) % h + h) % h;
    std::uint32_t v = reinterpret_cast<const std::uint32_t*>(b->pattern.constScanLine(py))[px];
    // In a monochrome pattern, white bits take the background colour and black bits the foreground
    // colour.
    if (b->pattern_mono) return (v & colour_bits) ? pattern.background : pattern.foreground;
    return v;
}

// The high four bits of the operation are its results with the pattern bit on, the low four those
// with it off. If they are equal, as in 0xCC, the pattern has no influence.
bool uses_pattern(BYTE rop) {
    return ((rop >> 4) & 0x0F) != (rop & 0x0F);
}
// The same test for the source, pairing bits two places apart: 0xCC gives 0x33 against 0, so it
// reads the source, while 0xF0 gives 0x30 on both sides and does not.
bool uses_source(BYTE rop) {
    return ((rop >> 2) & 0x33) != (rop & 0x33);
}

}  // namespace

// Works in surface coordinates, and `area` is cut to the image here but not to a DC's clip, which
// is the caller's task. The target must hold 32-bit pixels. A target pixel (x, y) reads the source
// at (x + dx, y + dy), and where that lies outside the source image the target is left as it was.
void raster(QImage& target, const QRegion& area, BYTE rop, const PatternSource& pattern, const SourcePixels* source) {
    QRegion clipped = area & QRegion(0, 0, target.width(), target.height());
    bool need_pattern = uses_pattern(rop);
    bool need_source = source && source->image && uses_source(rop);
    if (rop == patcopy && (!pattern.brush || pattern.brush->style == BS_SOLID)) {
        // A plain fill, the commonest operation of all (every background), goes row by row.
        const std::uint32_t pixel = (pattern.solid & colour_bits) | opaque;
        for (const QRect& r : clipped)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
                std::fill(row + r.left(), row + r.right() + 1, pixel);
            }
        return;
    }
    for (const QRect& r : clipped) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
            const std::uint32_t* src_row = nullptr;
            int sy = 0;
            if (need_source) {
                sy = y + source->dy;
                // No source row exists for this target row, so the row keeps its pixels.
                if (sy < 0 || sy >= source->image->height()) continue;
                src_row = reinterpret_cast<const std::uint32_t*>(source->image->constScanLine(sy));
            }
            for (int x = r.left(); x <= r.right(); ++x) {
                std::uint32_t p = need_pattern ? pattern_pixel(pattern, x, y) : 0;
                std::uint32_t s = 0;
                if (need_source) {
                    int sx = x + source->dx;
                    if (sx < 0 || sx >= source->image->width()) continue;
                    s = src_row[sx];
                    // From monochrome to colour, white becomes the background colour and black the
                    // foreground colour.
                    if (source->convert_mono_to_color) s = (s & colour_bits) ? source->background : source->foreground;
                    // From colour to monochrome, pixels equal to the key colour become white and
                    // the others black.
                    if (source->convert_color_to_mono)
                        s = ((s & colour_bits) == (source->mono_key & colour_bits)) ? colour_bits : 0;
                }
                // The mask drops whatever the operation left in the top byte, for instance the
                // inverted bits of ~d, and the alpha is set again.
                row[x] = (rop3(rop, p, s, row[x]) & colour_bits) | opaque;
            }
        }
    }
}

// Widens a two-operand drawing mode to the three-operand byte that raster() takes. The mode less
// one is a truth table of four bits, numbered 2 for the pen plus 1 for the destination, and it is
// repeated for both values of the source bit. R2_COPYPEN is 13, which gives 12 or binary 1100 and
// so 0xF0; R2_NOT is 6, which gives 5 and so 0x55.
BYTE rop3_of_rop2(int rop2) {
    // A mode outside 1 to 16 is taken as the nearest valid one.
    int f = std::clamp(rop2, 1, 16) - 1;
    BYTE result = 0;
    for (int i = 0; i < 8; ++i) {
        int p = (i >> 2) & 1, d = i & 1;
        if (f & (1 << (p * 2 + d))) result |= static_cast<BYTE>(1 << i);
    }
    return result;
}

// The result points into the brush object, so it must not be kept beyond the life of that brush. A
// missing or null brush leaves `none` set, which fill_region and raster_mask read as nothing to
// paint.
PatternSource pattern_of_brush(const Dc& d, HBRUSH brush) {
    PatternSource pattern;
    GdiObject* o = gdi_of_type(brush, OBJ_BRUSH);
    if (!o || o->brush.style == BS_NULL) return pattern;
    pattern.none = false;
    pattern.brush = &o->brush;
    pattern.solid = pixel_of(d, o->brush.color);
    // A hatch has its lines in the brush's own colour, while a monochrome bitmap pattern takes the
    // DC's text colour for its black bits.
    if (o->brush.style == BS_HATCHED) {
        pattern.foreground = pattern.solid;
        pattern.background = pixel_of(d, d.attrs.bk_color);
    } else {
        pattern.foreground = pixel_of(d, d.attrs.text_color);
        pattern.background = pixel_of(d, d.attrs.bk_color);
    }
    // Moved to surface coordinates, because pattern_pixel is asked with surface positions.
    pattern.origin = POINT{d.attrs.brush_origin.x + d.surface_origin.x, d.attrs.brush_origin.y + d.surface_origin.y};
    return pattern;
}

// A pen inks with one plain colour, so no brush is set. Its dashes are worked out in line_pixels,
// not here.
PatternSource pattern_of_pen(const Dc& d) {
    PatternSource pattern;
    GdiObject* o = gdi_of_type(d.attrs.pen, OBJ_PEN);
    if (!o || o->pen.style == PS_NULL) return pattern;
    pattern.none = false;
    pattern.solid = pixel_of(d, o->pen.color);
    return pattern;
}

// Turns an 8-bit coverage mask into a region and draws through that. `origin` is the surface
// position of the mask's top-left pixel. Coverage of 128 or more counts as inside and less as
// outside, so edges are hard and the raster operation works on whole pixels.
void raster_mask(Dc& d, const QImage& mask, QPoint origin, BYTE rop, const PatternSource& pattern) {
    QImage* surface = dc_surface(d);
    if (!surface || pattern.none) return;
    QRegion region;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        int x = 0;
        while (x < mask.width()) {
            while (x < mask.width() && row[x] < 128) ++x;
            // Collects one horizontal run: a row of 0, 200, 255, 90 gives a start of 1 and a
            // length of 2.
            int start = x;
            while (x < mask.width() && row[x] >= 128) ++x;
            if (x > start) region += QRect(origin.x() + start, origin.y() + y, x - start, 1);
        }
    }
    region &= dc_clip(d);
    raster(*surface, region, rop, pattern, nullptr);
    dc_touched(d, region.boundingRect());
}

// The common way for rectangles, regions and pen lines to reach the surface: clip, add a vector
// mark when recording a page, draw the pixels, report them as touched.
static void fill_region(Dc& d, const QRegion& surface_region, BYTE rop, const PatternSource& pattern) {
    QImage* surface = dc_surface(d);
    // A missing pattern matters just when the operation reads one. Inverting with 0x55 passes no
    // pattern and still goes through.
    if (!surface || (pattern.none && uses_pattern(rop))) return;
    QRegion r = surface_region & dc_clip(d);
    if (r.isEmpty()) return;
    std::optional<VectorMark> said;
    // A fill becomes a vector when it is a plain copy and no enclosing call has already said these
    // pixels. `said` must live past dc_touched below, so that the same pixels are not taken as a
    // patch as well.
    if (page_recording(d) && d.vector_depth == 0 && plain_copy(rop, pattern)) {
        mark_fill(d, r, pattern.solid);
        said.emplace(d);
    }
    raster(*surface, r, rop, pattern, nullptr);
    dc_touched(d, r.boundingRect());
}

// A pen's line on a printer page, said as a vector when it is drawn as a plain copy.
static void mark_pen_line(Dc& d, const Pen& pen, const std::vector<int>& dashes, int x0, int y0, int x1, int y1) {
    if (!page_recording(d) || d.vector_depth > 0) return;
    PatternSource ink = pattern_of_pen(d);
    BYTE rop = rop3_of_rop2(d.attrs.rop2);
    if (!plain_copy(rop, ink)) return;
    // The raster leaves out the last point: the vector ends one step before it.
    int dx = x1 - x0, dy = y1 - y0;
    // The step back goes along the longer axis: a line from (0, 0) to (10, 4) ends at (9, 4), one
    // from (0, 0) to (4, 10) at (4, 9).
    QPoint end = std::abs(dx) >= std::abs(dy) ? QPoint(x1 - (dx > 0 ? 1 : -1), y1) : QPoint(x1, y1 - (dy > 0 ? 1 : -1));
    QPen vector(QColor::fromRgb(ink.solid & 0xFFFFFF), std::max(1, pen.width));
    vector.setJoinStyle(Qt::MiterJoin);
    if (dashes.empty()) {
        // A square cap adds half the pen's width at both ends, so the first and last pixels are
        // covered in full.
        vector.setCapStyle(Qt::SquareCap);
    } else {
        // Square caps would lengthen each dash into the gap that follows it, hence flat ones here.
        vector.setCapStyle(Qt::FlatCap);
        QList<qreal> lengths;
        // Qt counts dash lengths in pen widths. Dashes come only with pens of at most one pixel,
        // drawn here with width 1, so the numbers are pixels.
        for (int length : dashes) lengths << length;
        // In opaque mode the gaps show the background colour. An unbroken line in that colour is
        // marked first and the dashes are then drawn over it.
        if (d.attrs.bk_mode == OPAQUE) {
            QPen gaps(QColor::fromRgb(pixel_of(d, d.attrs.bk_color) & 0xFFFFFF), 1, Qt::SolidLine, Qt::FlatCap);
            mark_line(d, QPoint(x0, y0), end, gaps);
        }
        vector.setDashPattern(lengths);
    }
    mark_line(d, QPoint(x0, y0), end, vector);
}

// Takes the corners in either order, with right and bottom just outside the rectangle. Left 10 and
// right 4 give a rectangle that starts at 4 and is 6 wide, so negative sizes passed to the blits
// also arrive here as positive ones.
static QRect surface_rect(const Dc& d, int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    POINT a = dc_to_surface(d, left, top);
    return QRect(a.x, a.y, right - left, bottom - top);
}

// Dash patterns of one-pixel pens: lengths of alternating on and off runs.
static const std::vector<int>& dash_pattern(int style) {
    // Kept static because the function hands out references. An even index is a drawn run and an
    // odd one a gap; an empty list means an unbroken line.
    static const std::vector<int> solid{};
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashdot{9, 6, 3, 6}, dashdotdot{9, 3, 3, 3, 3, 3};
    switch (style) {
        case PS_DASH:
            return dash;
        case PS_DOT:
            return dot;
        case PS_DASHDOT:
            return dashdot;
        case PS_DASHDOTDOT:
            return dashdotdot;
    }
    return solid;
}

// A line from (x0, y0) to (x1, y1) in surface coordinates, without its last point.
static void line_pixels(Dc& d, int x0, int y0, int x1, int y1) {
    GdiObject* pen = gdi_of_type(d.attrs.pen, OBJ_PEN);
    if (!pen || pen->pen.style == PS_NULL) return;
    int width = pen->pen.width;
    // Pens wider than one pixel are drawn solid whatever their style.
    const std::vector<int>& dashes = width <= 1 ? dash_pattern(pen->pen.style) : dash_pattern(PS_SOLID);
    std::optional<VectorMark> said;
    // The whole line is marked once here. `said` starts after that mark, since mark_pen_line does
    // nothing inside another vector mark, and it stays until the end so that the fills below add
    // no marks of their own.
    if (page_recording(d) && d.vector_depth == 0 && plain_copy(rop3_of_rop2(d.attrs.rop2), pattern_of_pen(d))) {
        mark_pen_line(d, pen->pen, dashes, x0, y0, x1, y1);
        said.emplace(d);
    }
    QRegion on, off;
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's method with dy held as a negative number. From (0, 0) to (3, 1) it starts with
    // dx 3, dy -1 and err 2, and visits (0, 0), (1, 0) and (2, 1). The loop stops on reaching (3,
    // 1) without drawing it.
    int err = dx + dy;
    int x = x0, y = y0;
    std::size_t dash_index = 0;
    int dash_left = dashes.empty() ? 0 : dashes[0];
    std::vector<QRect> on_rects, off_rects;
    while (x != x1 || y != y1) {
        bool drawn = dashes.empty() || dash_index % 2 == 0;
        // A wide pen stamps a square around each point: width 3 at x 10 covers 9 to 11.
        QRect dot = width <= 1 ? QRect(x, y, 1, 1) : QRect(x - width / 2, y - width / 2, width, width);
        (drawn ? on_rects : off_rects).push_back(dot);
        // Counts down the current run and moves on to the next, returning to the first after the
        // last.
        if (!dashes.empty() && --dash_left == 0) {
            dash_index = (dash_index + 1) % dashes.size();
            dash_left = dashes[dash_index];
        }
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    on.setRects(on_rects.data(), static_cast<int>(on_rects.size()));
    if (width > 1) {
        // The stamps of a wide pen overlap, so they are united into a region in which a pixel
        // occurs once. An inverting mode would otherwise undo itself where stamps meet.
        QRegion merged;
        for (const QRect& r : on_rects) merged += r;
        on = merged;
    }
    fill_region(d, on, rop3_of_rop2(d.attrs.rop2), pattern_of_pen(d));
    // Gaps are painted with the background colour in opaque mode and left alone in transparent
    // mode.
    if (!off_rects.empty() && d.attrs.bk_mode == OPAQUE) {
        QRegion gaps;
        gaps.setRects(off_rects.data(), static_cast<int>(off_rects.size()));
        PatternSource bk;
        bk.none = false;
        bk.solid = pixel_of(d, d.attrs.bk_color);
        fill_region(d, gaps, rop3_of_rop2(d.attrs.rop2), bk);
    }
}

static QPainterPath ellipse_path(const QRectF& box) {
    QPainterPath path;
    path.addEllipse(box);
    return path;
}

// Draws a closed shape: interior with the brush, outline with the pen, through the DC's ROP2.
static void draw_shape(Dc& d, const QPainterPath& device_path, bool fill, bool winding) {
    // The mapping from the DC to its surface is a shift, so the surface position of (0, 0) is
    // enough to move the whole path.
    POINT o = dc_to_surface(d, 0, 0);
    QPainterPath path = device_path.translated(o.x, o.y);
    GdiObject* pen = gdi_of_type(d.attrs.pen, OBJ_PEN);
    int width = pen && pen->pen.style != PS_NULL ? pen->pen.width : 0;
    // The masks are made for this box. The outline reaches outside the path, so the box grows by
    // the pen's width and two pixels more on each side to hold it.
    QRect bounds = path.boundingRect().toAlignedRect().adjusted(-width - 2, -width - 2, width + 2, width + 2);
    BYTE rop = rop3_of_rop2(d.attrs.rop2);
    const bool vectors = page_recording(d) && d.vector_depth == 0;
    // The interior comes first, so that the outline lies over its edge, both in the image and
    // among the page's marks.
    if (fill) {
        PatternSource brush = pattern_of_brush(d, d.attrs.brush);
        // Limited to this block: the interior's vector mark has to end before the outline adds its
        // own.
        std::optional<VectorMark> said;
        if (vectors && plain_copy(rop, brush)) {
            mark_path(d, path, brush.solid, winding);
            said.emplace(d);
        }
        if (!brush.none) raster_mask(d, render::fill_mask(path, bounds, winding), bounds.topLeft(), rop, brush);
    }
    if (width > 0) {
        PatternSource ink = pattern_of_pen(d);
        std::optional<VectorMark> said;
        if (vectors && plain_copy(rop, ink)) {
            mark_stroke(d, path, ink.solid, width);
            said.emplace(d);
        }
        raster_mask(d, render::stroke_mask(path, bounds, width), bounds.topLeft(), rop, ink);
    }
}

// The vector from the box's centre to the point. Its direction alone is used, so the point need
// not lie on the curve.
static QPointF arc_point(const QRectF& box, int x, int y) {
    return QPointF(x, y) - box.center();
}

// Kind 0 is an open arc, kind 1 a chord closed by a straight line, and kind 2 a pie closed through
// the centre. The curve runs anticlockwise from the first point's direction to the second's.
static QPainterPath arc_path(int kind, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    // One less in both directions, because right and bottom lie just outside the shape.
    QRectF box(left, top, right - left - 1, bottom - top - 1);
    QPointF a = arc_point(box, x1, y1), b = arc_point(box, x2, y2);
    // Qt measures angles anticlockwise from three o'clock while y grows downwards here, so y is
    // negated. A point straight above the centre, such as (0, -5), gives 90 degrees.
    double start = std::atan2(-a.y(), a.x()) * 180.0 / M_PI;
    double end = std::atan2(-b.y(), b.x()) * 180.0 / M_PI;
    double sweep = end - start;
    // Keeps the sweep anticlockwise: from 90 to 0 degrees the difference is -90, which becomes
    // 270. Two equal directions give the full ellipse.
    if (sweep <= 0) sweep += 360.0;
    QPainterPath path;
    if (kind == 2) path.moveTo(box.center());  // pie
    path.arcMoveTo(box, start);
    if (kind == 2) {
        // Starts again from the centre, so that arcTo joins the centre to the start of the curve
        // with the first straight side. Closing the path adds the second.
        path = QPainterPath();
        path.moveTo(box.center());
    }
    path.arcTo(box, start, sweep);
    if (kind != 0) path.closeSubpath();
    return path;
}

}  // namespace detail

using namespace detail;

// Writes the pixel directly, past the drawing mode, and returns the colour as stored, or -1 when
// the point is clipped away or outside the surface.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Dc* d = dc(hdc);
    QImage* s = d ? dc_surface(*d) : nullptr;
    if (!s) return static_cast<COLORREF>(-1);
    POINT p = dc_to_surface(*d, x, y);
    if (!dc_clip(*d).contains(QPoint(p.x, p.y)) || p.x < 0 || p.y < 0 || p.x >= s->width() || p.y >= s->height())
        return static_cast<COLORREF>(-1);
    std::uint32_t v = pixel_of(*d, color);
    reinterpret_cast<std::uint32_t*>(s->scanLine(p.y))[p.x] = v;
    dc_touched(*d, QRect(p.x, p.y, 1, 1));
    return colorref_of(v);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Dc* d = dc(hdc);
    QImage* s = d ? dc_surface(*d) : nullptr;
    if (!s) return static_cast<COLORREF>(-1);
    POINT p = dc_to_surface(*d, x, y);
    if (p.x < 0 || p.y < 0 || p.x >= s->width() || p.y >= s->height()) return static_cast<COLORREF>(-1);
    // A memory DC may be read anywhere on its bitmap. For the other kinds, a pixel outside the
    // visible region is refused, as it may belong to another window.
    if (d->kind != DcKind::Memory && !d->visible.contains(QPoint(p.x, p.y))) return static_cast<COLORREF>(-1);
    return colorref_of(reinterpret_cast<const std::uint32_t*>(s->constScanLine(p.y))[p.x]);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    if (old) *old = d->attrs.position;
    // Stored in the DC's coordinates and converted when a line is drawn, so a later change of the
    // DC's origin also moves the starting point.
    d->attrs.position = POINT{x, y};
    return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
    POINT old;
    if (!MoveToEx(hdc, x, y, &old)) return 0;
    // Packs the old position into 16 bits for each coordinate, x in the low half. MoveToEx gives
    // the full values.
    return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* point) {
    Dc* d = dc(hdc);
    if (!d || !point) return FALSE;
    *point = d->attrs.position;
    return TRUE;
}

// Draws from the current position and then moves it to the end point, which itself is not drawn. A
// following LineTo begins with that pixel, so with an inverting mode a joint is not drawn twice.
BOOL LineTo(HDC hdc, int x, int y) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    POINT a = dc_to_surface(*d, d->attrs.position.x, d->attrs.position.y);
    POINT b = dc_to_surface(*d, x, y);
    line_pixels(*d, a.x, a.y, b.x, b.y);
    d->attrs.position = POINT{x, y};
    return TRUE;
}

// Neither uses nor moves the current position. Each segment leaves out its last point and the next
// one draws it, so the last point of an open line stays undrawn. The dash pattern starts anew with
// each segment.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
    Dc* d = dc(hdc);
    if (!d || !points || count < 2) return FALSE;
    for (int i = 1; i < count; ++i) {
        POINT a = dc_to_surface(*d, points[i - 1].x, points[i - 1].y);
        POINT b = dc_to_surface(*d, points[i].x, points[i].y);
        line_pixels(*d, a.x, a.y, b.x, b.y);
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    return PolyPolygon(hdc, points, &count, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons) {
    Dc* d = dc(hdc);
    if (!d || !points || !counts) return FALSE;
    QPainterPath path;
    const POINT* p = points;
    for (int k = 0; k < polygons; ++k) {
        if (counts[k] < 2) {
            // A polygon with too few points is skipped, but its points still have to be stepped
            // over to keep the later ones in line with their counts.
            p += std::max(0, counts[k]);
            continue;
        }
        QPolygonF polygon;
        for (int i = 0; i < counts[k]; ++i) polygon << QPointF(p[i].x, p[i].y);
        polygon << polygon.first();
        path.addPolygon(polygon);
        path.closeSubpath();
        p += counts[k];
    }
    // The polygons share one path, so the fill mode also decides about their overlaps: with
    // alternate filling, one polygon inside another makes a hole.
    draw_shape(*d, path, true, d->attrs.fill_mode == WINDING);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    QRect r = surface_rect(*d, left, top, right, bottom);
    GdiObject* pen = gdi_of_type(d->attrs.pen, OBJ_PEN);
    int width = pen && pen->pen.style != PS_NULL ? pen->pen.width : 0;
    BYTE rop = rop3_of_rop2(d->attrs.rop2);
    if (width == 0) {
        // Without a pen the area is one pixel smaller at the right and bottom: (0, 0, 10, 10)
        // fills pixels 0 to 8 in both directions.
        fill_region(*d, QRegion(r.adjusted(0, 0, -1, -1)), rop, pattern_of_brush(*d, d->attrs.brush));
        return TRUE;
    }
    // The interior stops where the outline begins. No pixel is drawn by both, which matters for
    // modes that combine with what is there.
    QRect inner = r.adjusted(width, width, -width, -width);
    fill_region(*d, QRegion(inner), rop, pattern_of_brush(*d, d->attrs.brush));
    // The outline of a solid or wide pen is a frame wholly inside the rectangle: with width 1, (0,
    // 0, 10, 10) has its interior at 1 to 8 and its frame at 0 and 9.
    if (pen->pen.style == PS_SOLID || pen->pen.style == PS_INSIDEFRAME || width > 1) {
        fill_region(*d, QRegion(r) - QRegion(inner), rop, pattern_of_pen(*d));
    } else {
        // Thin dashed pens go through the line code for their gaps. The points stay in DC
        // coordinates, as Polyline converts them, and lie one pixel inside right and bottom.
        POINT pts[5] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
        Polyline(hdc, pts, 5);
    }
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    QPainterPath path;
    // `width` and `height` are those of the whole corner ellipse, and Qt wants radii, hence the
    // halves.
    path.addRoundedRect(QRectF(left, top, right - left - 1, bottom - top - 1), width / 2.0, height / 2.0);
    draw_shape(*d, path, true, false);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    draw_shape(*d, ellipse_path(QRectF(left, top, right - left - 1, bottom - top - 1)), true, false);
    return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    // An open arc has no interior, so the brush is not used.
    draw_shape(*d, arc_path(0, left, top, right, bottom, x1, y1, x2, y2), false, false);
    return TRUE;
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    draw_shape(*d, arc_path(1, left, top, right, bottom, x1, y1, x2, y2), true, false);
    return TRUE;
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    draw_shape(*d, arc_path(2, left, top, right, bottom, x1, y1, x2, y2), true, false);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Dc* d = dc(hdc);
    if (!d || !rect) return 0;
    // A system colour index + 1 given as a brush is that colour's brush: handles 1 to COLOR_COUNT are those.
    HBRUSH b = brush;
    // Operation 0xF0 copies the brush, whatever drawing mode is set in the DC.
    fill_region(*d, QRegion(surface_rect(*d, rect->left, rect->top, rect->right, rect->bottom)), 0xF0,
                pattern_of_brush(*d, b));
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Dc* d = dc(hdc);
    if (!d || !rect) return 0;
    QRect r = surface_rect(*d, rect->left, rect->top, rect->right, rect->bottom);
    // The rectangle less itself shrunk by one pixel on each side leaves a border one pixel wide,
    // inside the given edges.
    fill_region(*d, QRegion(r) - QRegion(r.adjusted(1, 1, -1, -1)), 0xF0, pattern_of_brush(*d, brush));
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    Dc* d = dc(hdc);
    if (!d || !rect) return FALSE;
    PatternSource none;
    // Inverting needs no pattern, and doing it twice brings back the old colours.
    fill_region(*d, QRegion(surface_rect(*d, rect->left, rect->top, rect->right, rect->bottom)), 0x55, none);
    return TRUE;
}

// Inverts dots along the edges by combining them with white, so a second call with the same
// rectangle removes them again.
BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    Dc* d = dc(hdc);
    if (!d || !rect) return FALSE;
    QRect r = surface_rect(*d, rect->left, rect->top, rect->right, rect->bottom);
    std::vector<QRect> dots;
    for (int x = r.left(); x <= r.right(); x += 2) {
        dots.emplace_back(x, r.top(), 1, 1);
        // The shift keeps the bottom row in step with the top row's chequered pattern: with height
        // 10 the bottom row is 9 below the top and its dots move by one, with height 9 they do
        // not.
        if ((r.bottom() - r.top()) % 2 == 0 || true) dots.emplace_back(x + ((r.height() + 1) % 2), r.bottom(), 1, 1);
    }
    for (int y = r.top() + 2; y < r.bottom(); y += 2) {
        dots.emplace_back(r.left(), y, 1, 1);
        dots.emplace_back(r.right() - ((r.width() + 1) % 2), y, 1, 1);
    }
    QRegion region;
    // A shifted dot may fall outside the rectangle and is dropped. Joining the dots into a region
    // makes a dot that was listed twice count once, so it is not inverted back.
    for (const QRect& q : dots)
        if (r.contains(q)) region += q;
    PatternSource none;
    fill_region(*d, region, 0x5A, [&] {
        PatternSource white;
        white.none = false;
        white.solid = 0x00FFFFFF;
        return white;
    }());
    (void)none;
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    QRect r = surface_rect(*d, x, y, x + width, y + height);
    // The operation that raster() understands is in bits 16 to 23 of the code: PATCOPY gives 0xF0.
    fill_region(*d, QRegion(r), static_cast<BYTE>((rop >> 16) & 0xFF), pattern_of_brush(*d, d->attrs.brush));
    return TRUE;
}

// Shared by BitBlt and StretchBlt. `target` is already in surface coordinates, while the source
// position is still in the source DC's. A target that is clipped away completely counts as
// success.
static bool blit(Dc& dest, QRect target, Dc* source, int sx, int sy, int sw, int sh, DWORD rop) {
    QImage* surface = dc_surface(dest);
    if (!surface) return false;
    BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    QRegion area = QRegion(target) & dc_clip(dest);
    if (area.isEmpty()) return true;
    SourcePixels pixels;
    QImage scaled;
    if (source && uses_source(code)) {
        QImage* src = dc_surface(*source);
        if (!src) return false;
        POINT so = dc_to_surface(*source, sx, sy);
        const QImage* image = src;
        if (sw != target.width() || sh != target.height()) {
            // The source rectangle is brought to the target's size beforehand, without smoothing,
            // because raster() copies pixel for pixel.
            QRect from(so.x, so.y, std::abs(sw), std::abs(sh));
            scaled =
                src->copy(from).scaled(target.width(), target.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            if (sw < 0 || sh < 0) scaled = scaled.mirrored(sw < 0, sh < 0);
            image = &scaled;
            // The scaled image begins with the wanted part, so the offset into the source is gone.
            so = POINT{0, 0};
        }
        // Source and target are the same surface, and drawing would overwrite pixels before they
        // are read. The copy prevents that; a scaled source is already an image of its own.
        if (image == src && src == surface) {
            scaled = src->copy();
            image = &scaled;
        }
        pixels.image = image;
        // The offset from target to source: a source at 5 and a target at 20 give -15, so target
        // pixel 22 reads source pixel 7. It is taken from the unclipped target, which keeps the
        // picture in place when part of it is clipped.
        pixels.dx = so.x - target.left();
        pixels.dy = so.y - target.top();
        bool src_mono = dc_mono(*source), dst_mono = dc_mono(dest);
        // The colours for a monochrome source come from the destination DC. In the other
        // direction, the source DC's background colour decides which pixels become white.
        if (src_mono && !dst_mono) {
            pixels.convert_mono_to_color = true;
            pixels.foreground = pixel_of(dest, dest.attrs.text_color);
            pixels.background = pixel_of(dest, dest.attrs.bk_color);
        } else if (!src_mono && dst_mono) {
            pixels.convert_color_to_mono = true;
            pixels.mono_key = pixel_of(*source, source->attrs.bk_color);
        }
    }
    raster(*surface, area, code, pattern_of_brush(dest, dest.attrs.brush), pixels.image ? &pixels : nullptr);
    dc_touched(dest, area.boundingRect());
    return true;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    Dc* d = dc(dest);
    if (!d) return FALSE;
    return blit(*d, surface_rect(*d, x, y, x + width, y + height), dc(source), sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
    Dc* d = dc(dest);
    if (!d) return FALSE;
    return blit(*d, surface_rect(*d, x, y, x + width, y + height), dc(source), sx, sy, sw, sh, rop);
}

// Moves pixels within the DC's clip and reports what has to be painted again in `update` and
// `update_rect`. It does not invalidate a window itself.
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* update_rect) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    QImage* surface = dc_surface(*d);
    if (!surface) return FALSE;
    QRect area = scroll ? surface_rect(*d, scroll->left, scroll->top, scroll->right, scroll->bottom)
                        : dc_clip(*d).boundingRect();
    QRegion allowed = dc_clip(*d) & QRegion(area);
    if (clip) allowed &= QRegion(surface_rect(*d, clip->left, clip->top, clip->right, clip->bottom));
    // Both the place a pixel comes from and the place it goes to must be allowed.
    QRegion target = allowed.translated(dx, dy) & allowed;
    QImage copy = surface->copy();
    SourcePixels pixels;
    pixels.image = &copy;
    // The source lies against the direction of the move: after a scroll by 5, pixel 12 comes from
    // 7.
    pixels.dx = -dx;
    pixels.dy = -dy;
    raster(*surface, target, 0xCC, PatternSource{}, &pixels);
    dc_touched(*d, target.boundingRect());
    // The part of the allowed area that received no moved pixels, turned back from surface to DC
    // coordinates for the caller.
    QRegion fresh = (allowed - target).translated(-d->surface_origin.x, -d->surface_origin.y);
    if (GdiObject* r = gdi_of_type(update, OBJ_REGION)) r->region.region = fresh;
    if (update_rect) {
        QRect b = fresh.boundingRect();
        *update_rect = fresh.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    }
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    Dc* d = dc(hdc);
    GdiObject* r = gdi_of_type(region, OBJ_REGION);
    if (!d || !r) return FALSE;
    // Region objects are in DC coordinates and fill_region wants surface ones, so the region is
    // shifted by where the DC's (0, 0) lies.
    POINT o = dc_to_surface(*d, 0, 0);
    fill_region(*d, r->region.region.translated(o.x, o.y), 0xF0, pattern_of_brush(*d, brush));
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN region) {
    Dc* d = dc(hdc);
    return d ? FillRgn(hdc, region, d->attrs.brush) : FALSE;
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
    Dc* d = dc(hdc);
    GdiObject* r = gdi_of_type(region, OBJ_REGION);
    if (!d || !r) return FALSE;
    QRegion inner = r->region.region;
    QRegion shrunk = inner;
    // A pixel stays in the shrunk region if the region also covers the points of a surrounding box
    // that reaches `width` sideways and `height` up and down. The frame is what drops out: for a
    // square of 10 by 10 with both at 1, 8 by 8 stays and a ring one pixel wide is painted.
    for (int dx = -width; dx <= width; ++dx)
        for (int dy = -height; dy <= height; ++dy)
            if (std::abs(dx) == width || std::abs(dy) == height) shrunk &= inner.translated(dx, dy);
    POINT o = dc_to_surface(*d, 0, 0);
    fill_region(*d, (inner - shrunk).translated(o.x, o.y), 0xF0, pattern_of_brush(*d, brush));
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN region) {
    Dc* d = dc(hdc);
    GdiObject* r = gdi_of_type(region, OBJ_REGION);
    if (!d || !r) return FALSE;
    POINT o = dc_to_surface(*d, 0, 0);
    fill_region(*d, r->region.region.translated(o.x, o.y), 0x55, PatternSource{});
    return TRUE;
}

// ---- Bitmaps.
static HBITMAP new_bitmap(QImage image, bool mono) {
    GdiObject o;
    o.type = OBJ_BITMAP;
    o.bitmap = std::make_shared<Bitmap>();
    o.bitmap->image = std::move(image);
    o.bitmap->mono = mono;
    return gdi_new(std::move(o));
}

// The highest bit of a byte is the leftmost pixel and a set bit is white: 0xA0 turns pixels 0 and
// 2 white.
static void unpack_mono(QImage& image, const BYTE* bits, int row_bytes) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            bool white = bits[y * row_bytes + x / 8] & (0x80 >> (x % 8));
            row[x] = white ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    if (!Startup() || width <= 0 || height <= 0 || width > 32767 || height > 32767) return 0;
    bool mono = planes * bits_per_pixel == 1;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(mono ? Qt::black : Qt::black);
    HBITMAP h = new_bitmap(std::move(image), mono);
    // Monochrome rows are padded to whole 16-bit words, so a width of 20 takes 4 bytes a row.
    if (bits) SetBitmapBits(h, static_cast<DWORD>(mono ? ((width + 15) / 16) * 2 * height : width * height * 4), bits);
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* b) {
    return b ? CreateBitmap(b->bmWidth, b->bmHeight, b->bmPlanes, b->bmBitsPixel, b->bmBits) : 0;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    Dc* d = dc(hdc);
    bool mono = d && dc_mono(*d);
    // A monochrome DC gives a monochrome bitmap. Sizes below 1 are raised to 1, where CreateBitmap
    // would refuse them.
    return CreateBitmap(std::max(1, width), std::max(1, height), 1, mono ? 1 : 32, nullptr);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void* bits) {
    GdiObject* o = gdi_of_type(bitmap, OBJ_BITMAP);
    if (!o || !bits || bytes <= 0) return 0;
    const QImage& image = o->bitmap->image;
    auto* out = static_cast<BYTE*>(bits);
    if (o->bitmap->mono) {
        int row_bytes = ((image.width() + 15) / 16) * 2;
        LONG total = std::min<LONG>(bytes, row_bytes * image.height());
        // The white bits are added one by one below, so the buffer has to start out as zeros.
        std::memset(out, 0, static_cast<size_t>(total));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                LONG at = y * row_bytes + x / 8;
                // The caller's buffer may be smaller than the bitmap. Stop at its end, even in the
                // middle of a row.
                if (at >= total) return total;
                if (reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x] & colour_bits)
                    out[at] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
        return total;
    }
    LONG total = std::min<LONG>(bytes, image.width() * image.height() * 4);
    for (LONG i = 0; i < total / 4; ++i) {
        int y = static_cast<int>(i / image.width()), x = static_cast<int>(i % image.width());
        std::uint32_t v = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x] & colour_bits;
        // Copied as bytes, because the caller's buffer need not be aligned for 32-bit words.
        std::memcpy(out + i * 4, &v, 4);
    }
    return total;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits) {
    GdiObject* o = gdi_of_type(bitmap, OBJ_BITMAP);
    if (!o || !bits) return 0;
    QImage& image = o->bitmap->image;
    const auto* in = static_cast<const BYTE*>(bits);
    if (o->bitmap->mono) {
        int row_bytes = ((image.width() + 15) / 16) * 2;
        // Whole rows only: with 4 bytes a row, 10 bytes set two rows and the remaining 2 bytes are
        // ignored.
        int rows = std::min<int>(image.height(), static_cast<int>(bytes) / row_bytes);
        QImage part(image.width(), rows, QImage::Format_RGB32);
        unpack_mono(part, in, row_bytes);
        for (int y = 0; y < rows; ++y)
            std::memcpy(image.scanLine(y), part.constScanLine(y), static_cast<size_t>(image.width()) * 4);
        return rows * row_bytes;
    }
    DWORD total = std::min<DWORD>(bytes, static_cast<DWORD>(image.width() * image.height() * 4));
    for (DWORD i = 0; i < total / 4; ++i) {
        std::uint32_t v;
        std::memcpy(&v, in + i * 4, 4);
        reinterpret_cast<std::uint32_t*>(image.scanLine(static_cast<int>(i / image.width())))[i % image.width()] =
            v | opaque;
    }
    return static_cast<LONG>(total);
}

// The layout of a DIB that the converters read: rows bottom-up unless the height is negative.
struct DibLayout {
    int width = 0, height = 0, depth = 0, row_bytes = 0;
    UINT colours = 0;
};

static bool dib_layout(const BITMAPINFO* info, const void* bits, DibLayout* layout) {
    if (!info || !bits) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int width = h.biWidth, height = std::abs(h.biHeight);
    int depth = h.biBitCount;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32) return false;
    if (h.biCompression != 0) return false;
    layout->width = width;
    layout->height = height;
    layout->depth = depth;
    // DIB rows are padded to a multiple of 4 bytes: a width of 5 at 24 bits needs 15 bytes and
    // takes 16.
    layout->row_bytes = ((width * depth + 31) / 32) * 4;
    // The number of entries that may be read from the colour table. A count of 0 in the header
    // stands for the full table of the depth, such as 16 at 4 bits.
    layout->colours = h.biClrUsed ? std::min<UINT>(h.biClrUsed, 256) : (depth <= 8 ? (1u << depth) : 0);
    return true;
}

// Converts `count` pixels of a DIB row from column `first` into RGB32 pixels.
static void dib_row_to_pixels(const BITMAPINFO* info, const DibLayout& layout, const BYTE* row, int first, int count,
                              std::uint32_t* out) {
    auto indexed = [&](UINT index) {
        // An index beyond the colour table gives black instead of reading past the table.
        if (index >= layout.colours) return 0xFF000000u;
        const RGBQUAD& q = info->bmiColors[index];
        return 0xFF000000u | (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    };
    const int end = first + count;
    switch (layout.depth) {
        case 1:
            for (int x = first; x < end; ++x) *out++ = indexed((row[x / 8] >> (7 - x % 8)) & 1);
            break;
        case 4:
            // The high half of a byte is the left pixel: 0x2F holds index 2 and then index 15.
            for (int x = first; x < end; ++x) *out++ = indexed((row[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF);
            break;
        case 8:
            for (int x = first; x < end; ++x) *out++ = indexed(row[x]);
            break;
        case 24:
            // The bytes of a pixel are stored blue, green, red.
            for (const BYTE* p = row + first * 3; p < row + end * 3; p += 3)
                *out++ = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            break;
        case 32:
            for (const BYTE* p = row + first * 4; p < row + end * 4; p += 4)
                *out++ = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            break;
    }
}

// Reads DIB rows (bottom-up unless the height is negative) into an RGB32 image.
static bool dib_to_image(const BITMAPINFO* info, const void* bits, QImage* image, UINT start, UINT lines) {
    DibLayout layout;
    if (!dib_layout(info, bits, &layout)) return false;
    const int width = layout.width, height = layout.height;
    // An image that already has the right size keeps its pixels, so a call that brings some of the
    // rows leaves the others unchanged.
    if (image->isNull() || image->width() != width || image->height() != height) {
        *image = QImage(width, height, QImage::Format_RGB32);
        image->fill(Qt::black);
    }
    const auto* in = static_cast<const BYTE*>(bits);
    for (UINT line = 0; line < lines && start + line < static_cast<UINT>(height); ++line) {
        int y = info->bmiHeader.biHeight > 0 ? height - 1 - static_cast<int>(start + line)
                                             : static_cast<int>(start + line);
        // `bits` begins with scan line `start`, so the offset counts from `line` alone.
        const BYTE* row = in + static_cast<size_t>(line) * layout.row_bytes;
        dib_row_to_pixels(info, layout, row, 0, width, reinterpret_cast<std::uint32_t*>(image->scanLine(y)));
    }
    return true;
}

// The part of a whole DIB that `part` covers (in top-down rows) as an RGB32 image of the part's size: what
// converting the whole DIB and copying the part gives, pixels outside the DIB being 0, for the cost of the part.
static bool dib_part_to_image(const BITMAPINFO* info, const void* bits, const QRect& part, QImage* image) {
    DibLayout layout;
    if (!dib_layout(info, bits, &layout) || part.width() <= 0 || part.height() <= 0) return false;
    *image = QImage(part.width(), part.height(), QImage::Format_RGB32);
    image->fill(0u);
    // Only the overlap is read from the DIB. The rest of the image keeps the zeros from the fill.
    const QRect inside = part & QRect(0, 0, layout.width, layout.height);
    const auto* in = static_cast<const BYTE*>(bits);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int stored = info->bmiHeader.biHeight > 0 ? layout.height - 1 - y : y;
        // Multiplied as size_t, since the largest allowed DIB takes more bytes than an int can
        // count.
        const BYTE* row = in + static_cast<size_t>(stored) * layout.row_bytes;
        // Skips the columns in which the part sticks out to the left of the DIB: with part.left()
        // at -3, writing starts at the fourth pixel.
        auto* out = reinterpret_cast<std::uint32_t*>(image->scanLine(y - part.top())) + (inside.left() - part.left());
        dib_row_to_pixels(info, layout, row, inside.left(), inside.width(), out);
    }
    return true;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT) {
    if (!header) return 0;
    HBITMAP b = CreateCompatibleBitmap(hdc, header->biWidth, std::abs(header->biHeight));
    // Without these three the new bitmap is returned black. The result of SetDIBits is not looked
    // at, so the bitmap is returned even if the bits could not be used.
    if (init && bits && info)
        SetDIBits(hdc, b, 0, static_cast<UINT>(std::abs(header->biHeight)), bits, info, DIB_RGB_COLORS);
    return b;
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
    GdiObject* o = gdi_of_type(bitmap, OBJ_BITMAP);
    if (!o || !info) return 0;
    const QImage& image = o->bitmap->image;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // Without a buffer this is a question about the format: the header is filled in, no pixels are
    // written, and the height is returned.
    if (!bits) {
        h.biWidth = image.width();
        h.biHeight = image.height();
        h.biBitCount = o->bitmap->mono ? 1 : 24;
        h.biPlanes = 1;
        h.biCompression = 0;
        h.biSizeImage = static_cast<DWORD>(((image.width() * h.biBitCount + 31) / 32) * 4 * image.height());
        return image.height();
    }
    if (h.biBitCount != 24 && h.biBitCount != 32) h.biBitCount = 24;
    int depth = h.biBitCount;
    int row_bytes = ((image.width() * depth + 31) / 32) * 4;
    auto* out = static_cast<BYTE*>(bits);
    UINT done = 0;
    for (UINT line = 0; line < lines && start + line < static_cast<UINT>(image.height()); ++line, ++done) {
        // A positive height in the caller's header asks for rows from the bottom up, otherwise
        // they are written from the top down.
        int y = h.biHeight > 0 ? image.height() - 1 - static_cast<int>(start + line) : static_cast<int>(start + line);
        const auto* in = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        BYTE* row = out + static_cast<size_t>(line) * row_bytes;
        // Clears the padding at the row's end and, at 32 bits, the fourth byte of each pixel,
        // neither of which is written below.
        std::memset(row, 0, static_cast<size_t>(row_bytes));
        for (int x = 0; x < image.width(); ++x) {
            BYTE* px = row + x * (depth / 8);
            px[0] = static_cast<BYTE>(in[x] & 0xFF);
            px[1] = static_cast<BYTE>((in[x] >> 8) & 0xFF);
            px[2] = static_cast<BYTE>((in[x] >> 16) & 0xFF);
        }
    }
    return static_cast<int>(done);
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
    GdiObject* o = gdi_of_type(bitmap, OBJ_BITMAP);
    if (!o || !info) return 0;
    // Worked on as a copy and stored at the end, so a DIB that is refused leaves the bitmap as it
    // was.
    QImage image = o->bitmap->image;
    if (image.width() != info->bmiHeader.biWidth || image.height() != std::abs(info->bmiHeader.biHeight)) return 0;
    if (!dib_to_image(info, bits, &image, start, lines)) return 0;
    if (o->bitmap->mono)
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                auto& v = reinterpret_cast<std::uint32_t*>(image.scanLine(y))[x];
                // A weighted brightness from 0 to 255 decides between black and white: pure green
                // gives 150 and turns white, pure red gives 76 and turns black. Rows already black
                // or white come out unchanged.
                int l = (((v >> 16) & 0xFF) * 30 + ((v >> 8) & 0xFF) * 59 + (v & 0xFF) * 11) / 100;
                v = l >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
            }
    o->bitmap->image = image;
    return static_cast<int>(lines);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT) {
    Dc* d = dc(hdc);
    if (!d || !info) return 0;
    QImage image;
    if (!dib_to_image(info, bits, &image, start, lines)) return 0;
    QImage* surface = dc_surface(*d);
    if (!surface) return 0;
    // The source rectangle's y counts from the bottom row of the DIB for bottom-up rows.
    int top = info->bmiHeader.biHeight > 0 ? image.height() - sy - static_cast<int>(height) : sy;
    QRect target = surface_rect(*d, x, y, x + static_cast<int>(width), y + static_cast<int>(height));
    SourcePixels pixels;
    pixels.image = &image;
    pixels.dx = sx - target.left();
    // For a bottom-up DIB of height 100, sy 0 and height 30 give a top of 70, so the lowest 30
    // rows are shown.
    pixels.dy = top - target.top();
    QRegion area = QRegion(target) & dc_clip(*d);
    // Operation 0xCC copies the source without scaling and reads no pattern, so an empty one will
    // do.
    raster(*surface, area, 0xCC, PatternSource{}, &pixels);
    dc_touched(*d, area.boundingRect());
    return static_cast<int>(lines);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT, DWORD rop) {
    Dc* d = dc(hdc);
    if (!d || !info) return 0;
    // Only the source rectangle is converted: a large DIB shown in part costs what the part costs.
    const int dib_height = std::abs(info->bmiHeader.biHeight);
    // Turns the source's y, counted from the bottom in a bottom-up DIB, into a row from the top:
    // height 100, sy 10 and sh 20 give rows 70 to 89.
    int top = info->bmiHeader.biHeight > 0 ? dib_height - sy - sh : sy;
    QImage source;
    // dib_part_to_image refuses sizes of zero or less, so those take the way through the whole
    // DIB.
    if (sw > 0 && sh > 0) {
        if (!dib_part_to_image(info, bits, QRect(sx, top, sw, sh), &source)) return 0;
    } else {
        QImage whole;
        if (!dib_to_image(info, bits, &whole, 0, static_cast<UINT>(dib_height))) return 0;
        source = whole.copy(sx, top, sw, sh);
    }
    QImage part = source.scaled(std::abs(width), std::abs(height), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage* surface = dc_surface(*d);
    if (!surface) return 0;
    QRect target = surface_rect(*d, x, y, x + width, y + height);
    SourcePixels pixels;
    pixels.image = &part;
    // The scaled part starts exactly at the target's corner, so the offsets just undo the target's
    // position.
    pixels.dx = -target.left();
    pixels.dy = -target.top();
    QRegion area = QRegion(target) & dc_clip(*d);
    raster(*surface, area, static_cast<BYTE>((rop >> 16) & 0xFF), pattern_of_brush(*d, d->attrs.brush), &pixels);
    dc_touched(*d, area.boundingRect());
    return sh;
}

HBITMAP LoadBitmapFromFile(const char* path) {
    if (!path || !Startup()) return 0;
    QImageReader reader(QString::fromUtf8(path));
    QImage image = reader.read();
    if (image.isNull()) return 0;
    // The drawing code reads pixels as 32-bit words, so an image in another format has to be
    // converted before it becomes a bitmap.
    return new_bitmap(image.convertToFormat(QImage::Format_RGB32), false);
}

BOOL SaveBitmapToFile(HBITMAP bitmap, const char* path) {
    GdiObject* o = gdi_of_type(bitmap, OBJ_BITMAP);
    // No format is named, so Qt chooses it by the file name's suffix.
    return o && path && o->bitmap->image.save(QString::fromUtf8(path));
}

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) {
    const Resource* r = find_resource(instance, "bitmap", name);
    if (!r || !r->object) return 0;
    auto image = std::static_pointer_cast<QImage>(r->object);
    // The resource's image stays untouched by later drawing on the bitmap: QImage shares its
    // pixels until one side writes and then makes its own copy.
    return new_bitmap(image->convertToFormat(QImage::Format_RGB32), false);
}

}  // namespace win
