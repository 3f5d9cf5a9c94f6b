// Drawing primitives on the current surface, with what the graphic context realised in its device context.
// Outlines of wide pens are centred on the given outline; the stippled functions fill in two passes; solid
// black lines and rectangles become rules on printers that draw them; very large arcs are not drawn on screen.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <platform/window/api.h>

#include "graphics_state.h"

namespace viewkit::graphics {

namespace {

// Angles count 64 units to a degree, so a full turn is 360 * 64 = 23040.
constexpr int full_turn = 23040;
constexpr int quarter_turn = 5760;
constexpr int half_turn = 11520;
constexpr int three_quarters = 17280;
constexpr int nearly_full_span = 22976;  // within a degree of a full turn: a whole ellipse
constexpr int small_span = 320;          // five degrees
// Compared with a strict less-than: points 2 apart in both directions give 4 + 4 = 8 and are one,
// points 3 apart along one axis give 9 and are not.
constexpr int near_points = 9;           // squared distance below which two points of an arc are one
constexpr int largest_screen_arc = 3000;
constexpr int pattern_rect_escape = win::DRAWPATTERNRECT;
constexpr win::COLORREF palette_black = 0x02000000;
constexpr win::COLORREF white = 0xFFFFFF;
constexpr win::COLORREF black = 0x000000;
constexpr win::DWORD inverting_copy = win::SRCINVERT;
constexpr uint32_t offscreen_rectangles = 0x800;  // application flag: view rectangles go through a bitmap
// Side in pixels of the bitmap kept in Graphics for view rectangles; a rectangle larger in either
// direction gets a bitmap of its own for the call.
constexpr int cached_side = 200;

// Right and bottom are the coordinates of the outline itself. The window layer leaves out the
// right and bottom edge of a box, so callers add one to both when they draw.
struct Corners {
    int left, top, right, bottom;
};

// The graphics state when its current surface has a device context, otherwise null. The exported
// functions rely on this to return without drawing when there is nothing to draw on.
Graphics* drawing(yvContext* context) {
    Graphics* g = graphics_of(context);
    return g && g->current && g->current->dc ? g : nullptr;
}

/// The box of a rectangle, moved outwards so that a wide inside-frame pen is centred on the outline.
Corners widened(const GcState& gc, int x, int y, int width, int height) {
    Corners c{x, y, x + width, y + height};
    // A width of 0 or 1 leaves the box alone. For width 4, b is 3, so left and top move out by 1
    // and right and bottom by 2: an outline from 10 to 30 becomes 9 to 32. The odd pixel goes to
    // the right and bottom.
    if (gc.line_width >= 2) {
        int b = gc.line_width - 1;
        c.left -= b / 2;
        c.top -= b / 2;
        c.right += b - b / 2;
        c.bottom += b - b / 2;
    }
    return c;
}

/// Puts back the colours, background mode and raster operation that the graphic context realised.
class RealisedSettings {
  public:
    explicit RealisedSettings(win::HDC dc)
        : dc_(dc),
          text_(win::GetTextColor(dc)),
          background_(win::GetBkColor(dc)),
          mode_(win::GetBkMode(dc)),
          rop_(win::GetROP2(dc)) {}
    ~RealisedSettings() {
        win::SetTextColor(dc_, text_);
        win::SetBkColor(dc_, background_);
        win::SetBkMode(dc_, mode_);
        win::SetROP2(dc_, rop_);
    }
    RealisedSettings(const RealisedSettings&) = delete;
    RealisedSettings& operator=(const RealisedSettings&) = delete;

  private:
    win::HDC dc_;
    win::COLORREF text_, background_;
    int mode_, rop_;
};

/// Draws a shape once, or as a mask pass and a colour pass for the stippled functions. The passes leave the
/// realised settings as they found them, so that what is drawn next does not depend on a fill before it.
template <class Draw>
void in_passes(yvContext* context, Graphics& g, win::HDC dc, Draw draw) {
    // For functions that are not stippled, draw runs once with the settings as realised. For the
    // others it runs twice, so it must give the same shape both times and may not use anything up.
    uint16_t function = g.gc.function;
    if (!is_stippled(function)) {
        draw();
        return;
    }
    RealisedSettings realised(dc);
    bool plain = function == uiFnStipple || function == uiFnStippleInverted;
    win::SetBkMode(dc, win::TRANSPARENT);
    // The first pass ORs with the surface, the second ANDs. Where the brush shows the colour that
    // is white and then ink, a byte 0x3C goes to 0xFF and then to the ink's value. Where it shows
    // the colour that is black and then white, 0x3C | 0x00 and then & 0xFF leave 0x3C. The plain
    // functions put the ink in the text colour, the others in the background colour.
    win::SetTextColor(dc, plain ? white : black);
    win::SetBkColor(dc, plain ? black : white);
    win::SetROP2(dc, win::R2_MERGEPEN);
    draw();
    uiColormap* colormap = g.gc.colormap ? g.gc.colormap : default_colormap(context);
    // Separate from the choice above: this one picks which colour of the graphic context is the
    // ink, the other picks which part of the pattern receives it.
    bool with_foreground = function == uiFnStipple || function == uiFnStippleTransparent;
    win::COLORREF ink = _UICPZCOLORREF(context, colormap, with_foreground ? g.gc.foreground : g.gc.background);
    win::SetTextColor(dc, plain ? ink : white);
    win::SetBkColor(dc, plain ? white : ink);
    win::SetROP2(dc, win::R2_MASKPEN);
    draw();
}

/// Selects a stock object for the call and puts the previous one back at the end.
class StockObject {
  public:
    // The previous object is held for the lifetime of this one, so an instance declared before
    // in_passes covers both passes. Stock objects belong to the system and are not deleted.
    StockObject(win::HDC dc, int stock) : dc_(dc), previous_(win::SelectObject(dc, win::GetStockObject(stock))) {}
    ~StockObject() { win::SelectObject(dc_, previous_); }
    StockObject(const StockObject&) = delete;
    StockObject& operator=(const StockObject&) = delete;

  private:
    win::HDC dc_;
    win::HGDIOBJ previous_;
};

// ---- printer rules

bool rules_apply(const Graphics& g, win::HDC dc) {
    if (g.current->kind != uiSurfacePrinter) return false;
    // The driver is asked first whether it knows the rule escape; zero or a negative answer sends
    // the caller back to ordinary drawing.
    int asked = pattern_rect_escape;
    if (win::Escape(dc, win::QUERYESCSUPPORT, sizeof asked, &asked, nullptr) <= 0) return false;
    // The brush is compared by handle with the stock black brush, so this must be called before a
    // caller selects NULL_BRUSH, or it would always be false. The text colour must be the palette
    // form of black; plain 0x000000 does not match.
    return g.gc.function == uiFnCopy && g.gc.line_style == uiLineSolid &&
           win::GetCurrentObject(dc, win::OBJ_BRUSH) == win::GetStockObject(win::BLACK_BRUSH) &&
           win::GetTextColor(dc) == palette_black;
}

// Cuts the rule to the clip box in int before the values are narrowed to 16 bits. With a clip box
// from 0 to 600, x = -10 and width 50 give left 0, right 40 and a width of 40. A rule wholly
// outside gets a negative difference, which becomes a size of 0.
int send_rule(win::HDC dc, int x, int y, int width, int height) {
    win::RECT box{};
    win::GetClipBox(dc, &box);
    int left = std::max(x, static_cast<int>(box.left)), top = std::max(y, static_cast<int>(box.top));
    int right = std::min(x + width, static_cast<int>(box.right)),
        bottom = std::min(y + height, static_cast<int>(box.bottom));
    int16_t rule[6] = {static_cast<int16_t>(left),
                       static_cast<int16_t>(top),
                       static_cast<int16_t>(std::max(0, right - left)),
                       static_cast<int16_t>(std::max(0, bottom - top)),
                       0,
                       0};
    return win::Escape(dc, pattern_rect_escape, sizeof rule, rule, nullptr);
}

/// A horizontal or vertical line as a rule of the line width.
int line_rule(const Graphics& g, win::HDC dc, int x1, int y1, int x2, int y2) {
    // Width 0 still gives a rule one unit thick. For width 5, half is 2, so a vertical line at x =
    // 100 becomes a rule from 98 that is 5 wide. Callers must pass a horizontal or vertical line,
    // since anything with x1 != x2 is laid flat at y1.
    int thickness = std::max<int>(1, g.gc.line_width), half = g.gc.line_width / 2;
    if (x1 == x2) return send_rule(dc, x1 - half, std::min(y1, y2), thickness, std::abs(y2 - y1));
    return send_rule(dc, std::min(x1, x2), y1 - half, std::abs(x2 - x1), thickness);
}

void rectangle_rules(const Graphics& g, win::HDC dc, const uiRect& r) {
    // Each side is lengthened by half the pen at both ends so that the corners are filled. For x =
    // 10, width 100 and pen 4, the top rule runs from 8 to 112 and the right one covers 108 to
    // 112, so they end together. The direction of a side does not matter, because line_rule takes
    // the minimum and the absolute length.
    int h = g.gc.line_width / 2;
    line_rule(g, dc, r.x - h, r.y, r.x + r.width + h, r.y);
    line_rule(g, dc, r.x + r.width, r.y - h, r.x + r.width, r.y + r.height + h);
    line_rule(g, dc, r.x + r.width + h, r.y + r.height, r.x - h, r.y + r.height);
    line_rule(g, dc, r.x, r.y + r.height + h, r.x, r.y - h);
}

// ---- rectangles through an off-screen bitmap

bool offscreen_applies(yvContext* context, const Graphics& g) {
    App* app = app_of(context);
    return app && (app->flags & offscreen_rectangles) && g.current->kind == uiSurfaceView;
}

/// Draws a rectangle into a copy of the area and copies it back, so that the view's pixels change at once.
int offscreen_rectangle(yvContext* context, Graphics& g, win::HDC dc, int x1, int y1, int x2, int y2) {
    // Works on a normalised origin and size, so the corners may come in either order. Until the
    // bitmap is selected nothing has been changed, which is why the early exits can simply draw
    // straight on the surface.
    int width = std::abs(x2 - x1), height = std::abs(y2 - y1);
    int x = std::min(x1, x2), y = std::min(y1, y2);
    win::HDC memory = memory_dc(context);
    if (!memory) return win::Rectangle(dc, x1, y1, x2, y2);
    // Made on first use and kept in the graphics state for later calls, so it is not deleted here,
    // unlike own.
    if (!g.cached_bitmap) g.cached_bitmap = win::CreateCompatibleBitmap(dc, cached_side, cached_side);
    win::HBITMAP own = 0;
    if (width > cached_side || height > cached_side) own = win::CreateCompatibleBitmap(dc, width, height);
    win::HBITMAP bitmap = own ? own : g.cached_bitmap;
    if (!bitmap) return win::Rectangle(dc, x1, y1, x2, y2);
    win::HGDIOBJ previous_bitmap = win::SelectObject(memory, bitmap);
    uiColormap* colormap = default_colormap(context);
    win::HPALETTE palette = lock_palette(context, colormap);
    win::HPALETTE previous_palette = palette ? win::SelectPalette(dc, palette, win::TRUE) : 0;
    // The drawing settings move to the memory context; the surface's are parked on neutral values.
    int mode = win::SetBkMode(memory, win::SetBkMode(dc, win::OPAQUE));
    // Each of these pairs sets the surface's value, gets its old one back, hands that to the
    // memory context and keeps what the memory context had. The restoring lines below run the same
    // exchange backwards: setting the memory context's old value returns the surface's, which goes
    // back to the surface.
    int rop = win::SetROP2(memory, win::SetROP2(dc, win::R2_BLACK));
    win::COLORREF text = win::SetTextColor(memory, win::SetTextColor(dc, black));
    win::COLORREF background = win::SetBkColor(memory, win::SetBkColor(dc, black));
    win::HGDIOBJ pen = win::SelectObject(memory, win::SelectObject(dc, win::GetStockObject(win::WHITE_PEN)));
    win::HGDIOBJ brush = win::SelectObject(memory, win::SelectObject(dc, win::GetStockObject(win::WHITE_BRUSH)));
    // The memory context draws in the palette the surface had, which its colours were realised for.
    win::HPALETTE memory_palette = previous_palette ? win::SelectPalette(memory, previous_palette, win::TRUE) : 0;
    // The area is fetched first because the rectangle may leave pixels as they are or combine with
    // them: a hollow brush keeps the inside, and the raster operation reads what lies beneath.
    // Without this copy, old contents of the bitmap would reach the view.
    win::BitBlt(memory, 0, 0, width, height, dc, x, y, win::SRCCOPY);
    int result = win::Rectangle(memory, 0, 0, width, height);
    win::BitBlt(dc, x, y, width, height, memory, 0, 0, win::SRCCOPY);
    if (memory_palette) win::SelectPalette(memory, memory_palette, win::TRUE);
    win::SelectObject(dc, win::SelectObject(memory, brush));
    win::SelectObject(dc, win::SelectObject(memory, pen));
    win::SetBkColor(dc, win::SetBkColor(memory, background));
    win::SetTextColor(dc, win::SetTextColor(memory, text));
    win::SetROP2(dc, win::SetROP2(memory, rop));
    win::SetBkMode(dc, win::SetBkMode(memory, mode));
    if (previous_palette) win::SelectPalette(dc, previous_palette, win::TRUE);
    unlock_palette(context, colormap);
    // The bitmap must leave the memory context before own is deleted, since the window layer does
    // not delete a bitmap that is still selected. It also leaves the cached one free to be
    // selected again.
    win::SelectObject(memory, previous_bitmap);
    if (own) win::DeleteObject(own);
    return result;
}

int plain_rectangle(yvContext* context, Graphics& g, win::HDC dc, int left, int top, int right, int bottom) {
    if (offscreen_applies(context, g)) return offscreen_rectangle(context, g, dc, left, top, right, bottom);
    return win::Rectangle(dc, left, top, right, bottom);
}

// ---- arcs

int wrapped(int angle) {
    // The remainder keeps the sign of the angle, so negative ones are lifted by a turn: -5760
    // becomes 17280, and 23040 becomes 0. The result is from 0 to 23039.
    int a = angle % full_turn;
    return a < 0 ? a + full_turn : a;
}

/// The point at an angle on the ellipse of a box.
win::POINT point_at(int angle, int left, int top, int right, int bottom) {
    // Vertical coordinates grow downwards, so a quarter turn lies at the bottom of the box. The
    // four axis angles are answered exactly, without rounding through sine and cosine.
    int rx = (right - left) / 2, ry = (bottom - top) / 2;
    int cx = left + rx, cy = top + ry;
    int g = angle % full_turn;
    if (g == 0) return {cx + rx, cy};
    if (g == quarter_turn) return {cx, cy + ry};
    if (g == half_turn) return {cx - rx, cy};
    if (g == three_quarters) return {cx, cy - ry};
    // Other angles are folded into the first quarter, with signs that mirror the offsets back.
    // With both radii 100, 7680 (120 degrees) folds to k = 3840 and sx = -1, giving offsets 50 and
    // 86 and the point (cx - 50, cy + 86).
    int k = 0, sx = 1, sy = 1;
    if (g > 0 && g < quarter_turn) {
        k = g;
    } else if (g > quarter_turn && g < half_turn) {
        k = half_turn - g, sx = -1;
    } else if (g > half_turn && g < three_quarters) {
        k = g - half_turn, sx = -1, sy = -1;
    } else {
        // Negative remainders land here too and need no wrapping first: for -3840, k is 26880, or
        // 420 degrees, whose sine and cosine equal those of 60, and sy turns the offset upwards.
        k = full_turn - g, sy = -1;
    }
    // The factors are 1/64 and 1/180, so this is k / 64 degrees in radians. The casts below drop
    // the fraction, which pulls points towards the centre by less than a pixel.
    double radians = k * 0.015625 * 0.005555555555555556 * 3.1415926;
    int ox = std::min(static_cast<int>(std::cos(radians) * rx), std::abs(rx));
    int oy = std::min(static_cast<int>(std::sin(radians) * ry), std::abs(ry));
    return {cx + sx * ox, cy + sy * oy};
}

int squared_distance(win::POINT a, win::POINT b) {
    int dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

/// The window layer draws from its start point anticlockwise: it gets the end angle's point first.
struct ArcPoints {
    win::POINT start, end;
};
ArcPoints arc_points(int start_angle, int end_angle, int left, int top, int right, int bottom) {
    return {point_at(start_angle, left, top, right, bottom), point_at(end_angle, left, top, right, bottom)};
}

// The points go in as end, then start, to suit the anticlockwise drawing. The mode chooses between
// closing the arc with a straight line and closing it through the centre; any mode other than
// uiArcChord gives a pie.
void chord_or_pie(win::HDC dc, uint16_t arc_mode, int left, int top, int right, int bottom, const ArcPoints& p) {
    if (arc_mode == uiArcChord)
        win::Chord(dc, left, top, right, bottom, p.end.x, p.end.y, p.start.x, p.start.y);
    else
        win::Pie(dc, left, top, right, bottom, p.end.x, p.end.y, p.start.x, p.start.y);
}

// Guards the array functions: a null array, a zero count and a negative count all mean nothing to
// draw.
template <class T>
bool usable(const T* items, int16_t count) {
    return items && count > 0;
}

}  // namespace

int draw_rectangle(yvContext* context, win::HDC dc, int left, int top, int right, int bottom) {
    Graphics* g = graphics_of(context);
    // The off-screen route uses state that belongs to the current surface, so it is open only when
    // dc is that surface's context. Any other context gets the rectangle directly.
    if (g && g->current && g->current->dc == dc) return plain_rectangle(context, *g, dc, left, top, right, bottom);
    return win::Rectangle(dc, left, top, right, bottom);
}

int draw_line(yvContext* context, int x1, int y1, int x2, int y2) {
    Graphics* g = drawing(context);
    if (!g) return 0;
    win::HDC dc = g->current->dc;
    if (y1 == y2 && x2 < x1) std::swap(x1, x2);
    if ((x1 == x2 || y1 == y2) && rules_apply(*g, dc)) return line_rule(*g, dc, x1, y1, x2, y2);
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    // LineTo leaves out its end point, so the target is moved one pixel on along the longer
    // direction, or along both on a diagonal. (0,0) to (10,3) is drawn to (11,3), and (5,9) to
    // (5,2) is drawn to (5,1). When both ends are (4,4) the target is (3,3), which still paints
    // the one pixel.
    int step_x = x2 > x1 ? 1 : -1, step_y = 0;
    if (dx == dy) step_y = y2 > y1 ? 1 : -1;
    if (dx < dy) step_y = y2 > y1 ? 1 : -1, step_x = 0;
    win::MoveToEx(dc, x1, y1, nullptr);
    return win::LineTo(dc, x2 + step_x, y2 + step_y);
}

}  // namespace viewkit::graphics

using namespace viewkit;
using namespace viewkit::graphics;

VIEWKIT_API int _UIOLIN(yvContext* context, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return draw_line(context, x1, y1, x2, y2);
}

VIEWKIT_API void _UIOPLN(yvContext* context, const uiPoint* points, int16_t count) {
    Graphics* g = drawing(context);
    if (!g || !points || count < 2) return;
    // Polyline takes all points but the last, and draw_line adds the final segment so that its end
    // pixel is painted and it can become a printer rule. With four points, Polyline joins 0 to 2
    // and draw_line joins 2 to 3. With two points only draw_line runs.
    if (count > 2) {
        std::vector<win::POINT> work(static_cast<std::size_t>(count - 1));
        std::transform(points, points + count - 1, work.begin(), [](uiPoint p) { return win::POINT{p.x, p.y}; });
        win::Polyline(g->current->dc, work.data(), count - 1);
    }
    draw_line(context, points[count - 2].x, points[count - 2].y, points[count - 1].x, points[count - 1].y);
}

VIEWKIT_API int16_t _UIOSEG(yvContext* context, const uiPoint* points, int16_t count) {
    if (!drawing(context) || !points) return count;
    // Points are taken in pairs with no line between pairs; an odd last point is ignored, so five
    // points give two segments. The count comes back unchanged even when nothing could be drawn.
    for (int i = 0; i + 1 < count; i += 2)
        draw_line(context, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    return count;
}

VIEWKIT_API void _UIOPNT(yvContext* context, int16_t x, int16_t y) {
    Graphics* g = drawing(context);
    if (!g) return;
    // Points have no pen, so they take the text colour realised in the device context.
    win::SetPixel(g->current->dc, x, y, win::GetTextColor(g->current->dc));
}

VIEWKIT_API int16_t _UIOPTS(yvContext* context, const uiPoint* points, int16_t count) {
    Graphics* g = drawing(context);
    if (!g || !points) return count;
    win::COLORREF color = win::GetTextColor(g->current->dc);
    for (int i = 0; i < count; ++i) win::SetPixel(g->current->dc, points[i].x, points[i].y, color);
    return count;
}

VIEWKIT_API void _UIOPA(yvContext* context, const uiPath* path) {
    if (!drawing(context) || !path) return;
    // Elements are drawn in list order through the same routines as single arcs and lines. One
    // without data, or of another kind, is passed over.
    for (const uiPathElement* element = path->first; element; element = element->next) {
        if (!element->data) continue;
        if (element->kind == uiPathArc) {
            _UIOARC(context, static_cast<const uiArc*>(element->data));
        } else if (element->kind == uiPathLine) {
            const auto* ends = static_cast<const uint32_t*>(element->data);
            // A line's data is two packed points, x in the low half and y in the high half. The
            // casts to 16 bits restore the sign: 0xFFFB0003 is x = 3, y = -5.
            auto x = [](uint32_t point) { return static_cast<int16_t>(point & 0xFFFF); };
            auto y = [](uint32_t point) { return static_cast<int16_t>(point >> 16); };
            draw_line(context, x(ends[0]), y(ends[0]), x(ends[1]), y(ends[1]));
        }
    }
}

VIEWKIT_API void _UIORT(yvContext* context, const uiRect* r) {
    Graphics* g = drawing(context);
    if (!g || !r) return;
    win::HDC dc = g->current->dc;
    // Tested before the hollow brush is selected, because rules_apply looks for the black brush in
    // the device context.
    if (rules_apply(*g, dc)) {
        rectangle_rules(*g, dc, *r);
        return;
    }
    Corners c = widened(g->gc, r->x, r->y, r->width, r->height);
    StockObject hollow(dc, win::NULL_BRUSH);
    // One is added so that the far edges are painted: with a thin pen, x = 10 and width 20 give a
    // right argument of 31 and an outline covering 10 to 30.
    plain_rectangle(context, *g, dc, c.left, c.top, c.right + 1, c.bottom + 1);
}

VIEWKIT_API void _UIORS(yvContext* context, const uiRect* rectangles, int16_t count) {
    Graphics* g = drawing(context);
    if (!g || !usable(rectangles, count)) return;
    win::HDC dc = g->current->dc;
    if (rules_apply(*g, dc)) {
        for (int i = 0; i < count; ++i) rectangle_rules(*g, dc, rectangles[i]);
        return;
    }
    std::vector<Corners> boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back(widened(g->gc, rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height));
    StockObject hollow(dc, win::NULL_BRUSH);
    // Both passes of one rectangle finish before the next begins, so where rectangles overlap the
    // later one lies on top, as with an ordinary pen.
    for (const Corners& c : boxes)
        in_passes(context, *g, dc, [&] { plain_rectangle(context, *g, dc, c.left, c.top, c.right + 1, c.bottom + 1); });
}

VIEWKIT_API void _UIORRT(yvContext* context, const uiRect* r, const uiCorner* corner) {
    Graphics* g = drawing(context);
    if (!g || !r || !corner) return;
    win::HDC dc = g->current->dc;
    Corners c = widened(g->gc, r->x, r->y, r->width, r->height);
    StockObject hollow(dc, win::NULL_BRUSH);
    // RoundRect expects the full width and height of the corner ellipse, hence the doubled radii.
    win::RoundRect(dc, c.left, c.top, c.right + 1, c.bottom + 1, 2 * corner->x_radius, 2 * corner->y_radius);
}

VIEWKIT_API void _UIORRS(yvContext* context, const uiRect* rectangles, const uiCorner* corners, int16_t count) {
    Graphics* g = drawing(context);
    if (!g || !usable(rectangles, count) || !corners) return;
    win::HDC dc = g->current->dc;
    StockObject hollow(dc, win::NULL_BRUSH);
    for (int i = 0; i < count; ++i) {
        Corners c = widened(g->gc, rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
        in_passes(context, *g, dc, [&] {
            win::RoundRect(dc, c.left, c.top, c.right + 1, c.bottom + 1, 2 * corners[i].x_radius,
                           2 * corners[i].y_radius);
        });
    }
}

VIEWKIT_API void _UIOFRT(yvContext* context, const uiRect* r) {
    Graphics* g = drawing(context);
    if (!g || !r) return;
    win::HDC dc = g->current->dc;
    if (rules_apply(*g, dc)) {
        send_rule(dc, r->x, r->y, r->width + 1, r->height + 1);
        return;
    }
    // With a null pen the window layer makes a rectangle one pixel smaller each way. The added one
    // makes up for that: x = 10 and width 20 are passed as 10 to 31 and fill 10 to 29.
    StockObject no_pen(dc, win::NULL_PEN);
    in_passes(context, *g, dc,
              [&] { plain_rectangle(context, *g, dc, r->x, r->y, r->x + r->width + 1, r->y + r->height + 1); });
}

VIEWKIT_API void _UIOFRS(yvContext* context, const uiRect* rectangles, int16_t count) {
    if (!usable(rectangles, count)) return;
    // Each rectangle goes through the single fill, so the choice between a rule and a brush is
    // made afresh for each one.
    for (int i = 0; i < count; ++i) _UIOFRT(context, &rectangles[i]);
}

VIEWKIT_API void _UIORFR(yvContext* context, const uiRect* r, const uiCorner* corner) {
    Graphics* g = drawing(context);
    if (!g || !r || !corner) return;
    win::HDC dc = g->current->dc;
    StockObject no_pen(dc, win::NULL_PEN);
    in_passes(context, *g, dc, [&] {
        win::RoundRect(dc, r->x, r->y, r->x + r->width + 1, r->y + r->height + 1, 2 * corner->x_radius,
                       2 * corner->y_radius);
    });
}

VIEWKIT_API void _UIORFS(yvContext* context, const uiRect* rectangles, const uiCorner* corners, int16_t count) {
    Graphics* g = drawing(context);
    if (!g || !usable(rectangles, count) || !corners) return;
    win::HDC dc = g->current->dc;
    StockObject no_pen(dc, win::NULL_PEN);
    for (int i = 0; i < count; ++i) {
        Corners c = widened(g->gc, rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
        in_passes(context, *g, dc, [&] {
            win::RoundRect(dc, c.left, c.top, c.right + 1, c.bottom + 1, 2 * corners[i].x_radius,
                           2 * corners[i].y_radius);
        });
    }
}

namespace {

// Widens the 16-bit points to the window layer's type. The count must not be negative, as it would
// turn into a huge size in reserve; both callers check it with usable first.
std::vector<win::POINT> work_points(const uiPoint* points, int16_t count) {
    std::vector<win::POINT> work;
    work.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) work.push_back(win::POINT{points[i].x, points[i].y});
    return work;
}

}  // namespace

VIEWKIT_API void _UIOPGN(yvContext* context, const uiPoint* points, int16_t count) {
    Graphics* g = drawing(context);
    if (!g || !usable(points, count)) return;
    std::vector<win::POINT> work = work_points(points, count);
    StockObject hollow(g->current->dc, win::NULL_BRUSH);
    // Polygon joins the last point to the first itself, so callers need not repeat the first
    // point.
    win::Polygon(g->current->dc, work.data(), count);
}

VIEWKIT_API void _UIOFPG(yvContext* context, const uiPoint* points, int16_t count) {
    Graphics* g = drawing(context);
    if (!g || !usable(points, count)) return;
    win::HDC dc = g->current->dc;
    std::vector<win::POINT> work = work_points(points, count);
    StockObject no_pen(dc, win::NULL_PEN);
    // The points are converted once, outside the passes, and both passes draw from the same array.
    in_passes(context, *g, dc, [&] { win::Polygon(dc, work.data(), count); });
}

VIEWKIT_API void _UIOARC(yvContext* context, const uiArc* arc) {
    Graphics* g = drawing(context);
    if (!g || !arc) return;
    win::HDC dc = g->current->dc;
    Corners c = widened(g->gc, arc->x, arc->y, arc->width, arc->height);
    int a1 = wrapped(arc->start), a2 = wrapped(arc->end), span = a2 - a1;
    StockObject hollow(dc, win::NULL_BRUSH);
    // Equal wrapped angles mean a whole ellipse, so 0 to 23040 is a full circle and not an empty
    // arc. An arc that crosses angle zero has a negative span, for example 22000 to 1000 gives
    // -21000; it fails this test and the next and is drawn as an ordinary arc.
    if (a1 == a2 || span > nearly_full_span) {
        win::Ellipse(dc, c.left, c.top, c.right + 1, c.bottom + 1);
        return;
    }
    ArcPoints p = arc_points(a1, a2, c.left, c.top, c.right + 1, c.bottom + 1);
    // On a small arc both points can round to the same pixel, and Arc would then draw the whole
    // ellipse. A short line replaces it. Distance alone is not enough, since a nearly closed arc
    // also has neighbouring end points; the span tells them apart.
    if (span > 0 && span < small_span && squared_distance(p.start, p.end) < near_points) {
        win::MoveToEx(dc, p.start.x, p.start.y, nullptr);
        win::LineTo(dc, p.end.x, p.end.y);
        return;
    }
    // Both sides count their last pixel and must stay below 3000: a box with right - left of 2998
    // is drawn on screen, one with 2999 is not. Printers have no such limit.
    bool small_enough = c.right - c.left + 1 < largest_screen_arc && c.bottom - c.top + 1 < largest_screen_arc;
    if (small_enough || g->current->kind == uiSurfacePrinter)
        win::Arc(dc, c.left, c.top, c.right + 1, c.bottom + 1, p.end.x, p.end.y, p.start.x, p.start.y);
}

VIEWKIT_API void _UIOARS(yvContext* context, const uiArc* arcs, int16_t count) {
    Graphics* g = drawing(context);
    if (!g || !usable(arcs, count)) return;
    win::HDC dc = g->current->dc;
    std::vector<Corners> boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back(widened(g->gc, arcs[i].x, arcs[i].y, arcs[i].width, arcs[i].height));
    StockObject hollow(dc, win::NULL_BRUSH);
    for (int i = 0; i < count; ++i) {
        const Corners& c = boxes[static_cast<std::size_t>(i)];
        // The angles are passed without wrapping, as point_at takes the remainder itself and copes
        // with negative ones.
        ArcPoints p = arc_points(arcs[i].start, arcs[i].end, c.left, c.top, c.right + 1, c.bottom + 1);
        in_passes(context, *g, dc, [&] {
            win::Arc(dc, c.left, c.top, c.right + 1, c.bottom + 1, p.end.x, p.end.y, p.start.x, p.start.y);
        });
    }
}

VIEWKIT_API void _UIOFAR(yvContext* context, const uiArc* arc) {
    Graphics* g = drawing(context);
    if (!g || !arc) return;
    win::HDC dc = g->current->dc;
    int left = arc->x, top = arc->y, right = arc->x + arc->width, bottom = arc->y + arc->height;
    StockObject no_pen(dc, win::NULL_PEN);
    int a1 = wrapped(arc->start), a2 = wrapped(arc->end), span = a2 - a1;
    // Angles a whole number of turns apart, such as 0 and 23040, fill the complete ellipse. This
    // comes first because Chord and Pie need two distinct directions.
    if (arc->start % full_turn == arc->end % full_turn) {
        in_passes(context, *g, dc, [&] { win::Ellipse(dc, left, top, right + 1, bottom + 1); });
        return;
    }
    ArcPoints p = arc_points(a1, a2, left, top, right, bottom);
    // Only a narrow shape is too thin to fill: a wide one whose two points nearly meet is nearly whole.
    bool thin = span > 0 && span < small_span && squared_distance(p.start, p.end) < near_points;
    uint16_t arc_mode = g->gc.arc_mode;
    in_passes(context, *g, dc, [&] {
        if (!thin) {
            chord_or_pie(dc, arc_mode, left, top, right + 1, bottom + 1, p);
            return;
        }
        // Too thin to fill: a line in the background colour stands for it.
        win::HPEN pen = win::CreatePen(win::PS_SOLID, 0, win::GetBkColor(dc));
        // The pen is made inside the pass because the passes change the background colour: for
        // uiFnStippleTransparent it is white in the first and the ink in the second. The current
        // raster operation applies to lines too, so the two together leave the ink.
        win::HGDIOBJ previous = win::SelectObject(dc, pen);
        if (arc_mode == uiArcChord) {
            win::MoveToEx(dc, p.start.x, p.start.y, nullptr);
            win::LineTo(dc, p.end.x, p.end.y);
        } else {
            // A thin pie shrinks to a line from the centre of the box to the midpoint of its two
            // arc points; a thin chord is the line between those points.
            win::MoveToEx(dc, left + arc->width / 2, top + arc->height / 2, nullptr);
            win::LineTo(dc, p.start.x + (p.end.x - p.start.x) / 2, p.start.y + (p.end.y - p.start.y) / 2);
        }
        // The old pen goes back first, because a pen must not be deleted while it is selected.
        win::SelectObject(dc, previous);
        win::DeleteObject(pen);
    });
}

VIEWKIT_API void _UIOFAS(yvContext* context, const uiArc* arcs, int16_t count) {
    Graphics* g = drawing(context);
    if (!g || !usable(arcs, count)) return;
    win::HDC dc = g->current->dc;
    std::vector<Corners> boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back(widened(g->gc, arcs[i].x, arcs[i].y, arcs[i].width, arcs[i].height));
    uint16_t arc_mode = g->gc.arc_mode;
    StockObject no_pen(dc, win::NULL_PEN);
    for (int i = 0; i < count; ++i) {
        const Corners& c = boxes[static_cast<std::size_t>(i)];
        // Worked out once per arc, so that both passes draw the same kind of shape.
        bool whole = arcs[i].start % full_turn == arcs[i].end % full_turn;
        ArcPoints p = arc_points(arcs[i].start, arcs[i].end, c.left, c.top, c.right, c.bottom);
        in_passes(context, *g, dc, [&] {
            if (whole)
                win::Ellipse(dc, c.left, c.top, c.right + 1, c.bottom + 1);
            else
                chord_or_pie(dc, arc_mode, c.left, c.top, c.right + 1, c.bottom + 1, p);
        });
    }
}

namespace {

/// A surface's pixels as a 24-bit bottom-up device-independent bitmap for a printer.
void print_pixels(win::HDC target, win::HDC source, const uiRect& from, const uiPoint& to) {
    if (from.width <= 0 || from.height <= 0) return;
    // Rows of such a bitmap are padded to a multiple of four bytes: a width of 5 needs 15 bytes
    // and gets 16, a width of 4 needs 12 and gets 12.
    std::size_t row_bytes = (static_cast<std::size_t>(from.width) * 3 + 3) & ~std::size_t{3};
    std::size_t bytes = row_bytes * static_cast<std::size_t>(from.height);
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, bytes);
    auto* bits = block ? static_cast<uint8_t*>(win::GlobalLock(block)) : nullptr;
    // Either the allocation or the lock may have failed. A block that was allocated is still
    // freed, and nothing is printed.
    if (!bits) {
        if (block) win::GlobalFree(block);
        return;
    }
    for (int y = 0; y < from.height; ++y) {
        // The top line of the source goes into the last row of the block: with height 3, y = 0
        // fills row 2 and y = 2 fills row 0. The bytes of a pixel are stored blue, green, red.
        uint8_t* row = bits + row_bytes * static_cast<std::size_t>(from.height - 1 - y);
        for (int x = 0; x < from.width; ++x) {
            win::COLORREF c = win::GetPixel(source, from.x + x, from.y + y);
            row[3 * x] = win::GetBValue(c), row[3 * x + 1] = win::GetGValue(c), row[3 * x + 2] = win::GetRValue(c);
        }
    }
    win::BITMAPINFO info{};
    info.bmiHeader.biWidth = from.width;
    // A positive height declares the rows bottom-up, which matches the order in which they were
    // filled above.
    info.bmiHeader.biHeight = from.height;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biSizeImage = static_cast<win::DWORD>(bytes);
    win::SetDIBitsToDevice(target, to.x, to.y, static_cast<win::DWORD>(from.width),
                           static_cast<win::DWORD>(from.height), 0, 0, 0, static_cast<win::UINT>(from.height), bits,
                           &info, win::DIB_RGB_COLORS);
    win::GlobalUnlock(block);
    win::GlobalFree(block);
}

void copy_surface(yvContext* context, win::HDC source, int16_t width, int16_t height, const uiRect* from_given,
                  const uiPoint* to_given) {
    Graphics* g = drawing(context);
    if (!g) return;
    // Without a source rectangle the whole surface is copied, and without a destination it goes to
    // the origin. The size is the source's, with no scaling.
    uiRect from = from_given ? *from_given : uiRect{0, 0, width, height};
    uiPoint to = to_given ? *to_given : uiPoint{0, 0};
    win::HDC dc = g->current->dc;
    switch (g->current->kind) {
        case uiSurfaceView:
        case uiSurfacePixmap:
        case uiSurfaceBitmap:
            // A monochrome source is drawn in the text and background colours. When these are
            // black and white, exchanging them inverts the source, and combining that with the
            // surface by exclusive or gives equivalence: source 1 on 1 becomes 0 ^ 1 = 1, and
            // source 1 on 0 becomes 0 ^ 0 = 0. Both colours are put back afterwards, as later
            // drawing reads them.
            if (g->gc.function == uiFnEquivalent) {
                win::COLORREF text = win::GetTextColor(dc), background = win::GetBkColor(dc);
                win::SetTextColor(dc, background);
                win::SetBkColor(dc, text);
                win::BitBlt(dc, to.x, to.y, from.width, from.height, source, from.x, from.y, inverting_copy);
                win::SetTextColor(dc, text);
                win::SetBkColor(dc, background);
            } else {
                win::BitBlt(dc, to.x, to.y, from.width, from.height, source, from.x, from.y, win::SRCCOPY);
            }
            break;
        case uiSurfacePrinter:
            print_pixels(dc, source, from, to);
            break;
        default:
            break;
    }
}

}  // namespace

VIEWKIT_API void _UIOBM(yvContext* context, uiBitmap* bitmap, const uiRect* source, const uiPoint* destination) {
    if (!bitmap) return;
    copy_surface(context, bitmap->surface.dc, bitmap->width, bitmap->height, source, destination);
}

VIEWKIT_API void _UIOPM(yvContext* context, uiPixmap* pixmap, const uiRect* source, const uiPoint* destination) {
    Graphics* g = drawing(context);
    if (!g || !pixmap) return;
    uint16_t kind = g->current->kind;
    // Pixmaps are copied only to views and other pixmaps, so the printer branch of copy_surface is
    // reached through bitmaps alone.
    if (kind != uiSurfaceView && kind != uiSurfacePixmap) return;
    // The two surfaces must use the very same colormap object; otherwise the call returns with
    // nothing drawn and no sign of it to the caller.
    if (surface_colormap(context, g->current, false) != pixmap->colormap) return;
    copy_surface(context, pixmap->surface.dc, pixmap->width, pixmap->height, source, destination);
}
