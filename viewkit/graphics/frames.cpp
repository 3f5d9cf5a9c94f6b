// Three-dimensional frames and separators: outlines and lines in a light and a dark shade of a base colour.
// The two pens are kept in the graphic state for the colour, widths and device they were made for.
#include <algorithm>
#include <cstdlib>

#include <platform/window/api.h>
#include <platform/window/styles.h>

#include "frame_shades.h"
#include "graphics_state.h"

namespace viewkit::graphics {

namespace {

// Draws rectangular frames and straight separators with a light and a dark line whose shades
// derive from a base colour. Both drawing paths take their pens from make_3d_pens, which keeps one
// pair in the graphic state and replaces it when the base colour, a width or the device technology
// changes. A frame is built from one-pixel lines repeated inwards, while an etched separator is a
// wide dark line with a thinner light one drawn over it. The entry points turn masked records or
// packed coordinates into these calls. A pen has to leave the device context before it is deleted,
// so the selections are undone first.
constexpr int many_colors = 1000;
constexpr int default_two_tone = 2;
constexpr int wide_separator = 12;

// Frame styles.
constexpr int plain = 0;
constexpr int sunken_pair = 1;
constexpr int raised_pair = 2;
constexpr int raised = 3;
constexpr int sunken = 4;
constexpr int raised_too = 5;
constexpr int dark_over_background = 6;

// Takes the larger of the two system border metrics, so horizontal and vertical edges get the same
// default thickness.
int border_thickness() {
    return std::max(win::GetSystemMetrics(win::SM_CXBORDER), win::GetSystemMetrics(win::SM_CYBORDER));
}

/// Devices that show any colour asked for. A true-colour display reports -1 and is not one of them: it gets the
/// button colours, as a palette display does.
bool has_many_colors(win::HDC dc) {
    // The palette test comes first, so a palette device counts as limited whatever number of
    // colours it reports.
    if (win::GetDeviceCaps(dc, win::RASTERCAPS) & win::RC_PALETTE) return false;
    return win::GetDeviceCaps(dc, win::NUMCOLORS) > many_colors;
}

}  // namespace

/// The light and dark pens of a base colour, made once for each colour, widths and device technology. False,
/// with neither pen kept, when they cannot both be made.
bool make_3d_pens(yvContext* context, win::HDC dc, uint16_t light_width, uint16_t dark_width, int style,
                  win::COLORREF base) {
    Graphics* g = graphics_of(context);
    if (!g) return false;
    GcState& s = g->gc;
    int16_t technology = static_cast<int16_t>(win::GetDeviceCaps(dc, win::TECHNOLOGY));
    int32_t key = static_cast<int32_t>(base);
    // A match needs both pens present as well as equal keys, because a failed attempt leaves its
    // keys stored with null pens. The style is not compared; the callers here pass PS_SOLID.
    if (s.light_pen && s.dark_pen && s.pen_technology == technology && s.pen_base == key &&
        s.light_width == light_width && s.dark_width == dark_width)
        return true;
    // The old pair is deleted here, so neither pen may still be selected in a device context when
    // this function is called.
    if (s.light_pen) win::DeleteObject(s.light_pen);
    if (s.dark_pen) win::DeleteObject(s.dark_pen);
    s.light_pen = s.dark_pen = 0;
    // The keys are stored before the pens exist. That is harmless on failure, since the null pens
    // keep the test above from matching and the next call tries again.
    s.pen_technology = technology, s.pen_base = key, s.light_width = light_width, s.dark_width = dark_width;

    FrameShades shades =
        has_many_colors(dc)
            ? computed_shades(base)
            : system_shades(base, win::GetNearestColor(dc, win::GetSysColor(win::COLOR_BTNHIGHLIGHT)),
                            win::GetNearestColor(dc, win::GetSysColor(win::COLOR_BTNSHADOW)),
                            win::GetSysColor(win::COLOR_BTNFACE), win::GetSysColor(win::COLOR_BTNSHADOW));
    s.light_pen = win::CreatePen(style, light_width, shades.light);
    s.dark_pen = win::CreatePen(style, dark_width, shades.dark);
    if (s.light_pen && s.dark_pen) return true;
    // One pen may have been made when the other failed. It is deleted too, so callers find either
    // a full pair or two nulls.
    if (s.light_pen) win::DeleteObject(s.light_pen);
    if (s.dark_pen) win::DeleteObject(s.dark_pen);
    s.light_pen = s.dark_pen = 0;
    return false;
}

// Draws a frame inside the given rectangle, from its outer edge inwards. Two-tone styles thicker
// than one pixel are split into two nested frames by recursion; the inner calls use raised or
// sunken, so the recursion goes one level deep.
void frame_rectangle(yvContext* context, win::HDC dc, int x, int y, int width, int height, int thickness, int style,
                     win::COLORREF base) {
    Graphics* g = graphics_of(context);
    if (!g || !dc || thickness <= 0) return;
    if ((style == sunken_pair || style == raised_pair) && thickness > 1) {
        // The outer frame takes the odd pixel, and shrink equals twice outer, so the inner frame
        // touches it on all four sides. With thickness 5, outer is 3, the inner frame starts 3
        // pixels in, is 6 pixels narrower and lower, and is 2 thick.
        int outer = (thickness + 1) / 2;
        int shrink = thickness % 2 ? thickness + 1 : thickness;
        frame_rectangle(context, dc, x, y, width, height, outer, style == sunken_pair ? sunken : raised, base);
        frame_rectangle(context, dc, x + outer, y + outer, width - shrink, height - shrink, thickness - outer,
                        style == sunken_pair ? raised : sunken, base);
        return;
    }
    // The result is not tested here, because plain needs neither pen. If the pair could not be
    // made, the null pens are caught after the switch.
    make_3d_pens(context, dc, 1, 1, win::PS_SOLID, base);
    win::HPEN light = g->gc.light_pen, dark = g->gc.dark_pen, made = 0;
    win::HPEN top_left = 0, bottom_right = 0;
    switch (style) {
        case plain:
            made = win::CreatePen(win::PS_SOLID, 1, 0);
            top_left = bottom_right = made;
            break;
        // A pair reaches this point with thickness 1, too thin for two tones, so it becomes a
        // single line: dark for the sunken pair, light for the raised one.
        case sunken_pair:
            top_left = bottom_right = dark;
            break;
        case raised_pair:
            top_left = bottom_right = light;
            break;
        case raised:
        case raised_too:
            top_left = light, bottom_right = dark;
            break;
        case sunken:
            top_left = dark, bottom_right = light;
            break;
        // The lower and right edges are drawn in the background colour of the device context with
        // a pen made for this call; made remembers it for deletion.
        case dark_over_background:
            made = win::CreatePen(win::PS_SOLID, 1, win::GetBkColor(dc));
            top_left = dark, bottom_right = made;
            break;
        default:
            return;
    }
    if (!top_left || !bottom_right) {
        if (made) win::DeleteObject(made);
        return;
    }
    // These are the offsets of the last column and row inside the rectangle: width 10 gives r = 9.
    int r = width - 1, b = height - 1;
    win::HGDIOBJ previous = win::SelectObject(dc, top_left);
    for (int i = 0; i < thickness; ++i) {
        // LineTo leaves out its end point, which decides who owns the corners. For a 10 by 6 frame
        // at 0, 0 the first pass covers rows 4 to 0 of the left column and columns 0 to 8 of the
        // top row, leaving the bottom left and top right corners to the other pen.
        win::MoveToEx(dc, x + i, y + b - i - 1, nullptr);
        win::LineTo(dc, x + i, y + i);
        win::LineTo(dc, x + r - i, y + i);
    }
    win::SelectObject(dc, bottom_right);
    for (int i = 0; i < thickness; ++i) {
        win::MoveToEx(dc, x + i, y + b - i, nullptr);
        win::LineTo(dc, x + r - i, y + b - i);
        // The target lies one row above the top edge because the end point is not drawn; the right
        // column thus reaches row y + i and fills the top right corner.
        win::LineTo(dc, x + r - i, y + i - 1);
    }
    // The earlier pen goes back before anything is deleted. This also frees the cached pens for
    // replacement by a later make_3d_pens call.
    win::SelectObject(dc, previous);
    if (made) win::DeleteObject(made);
}

namespace {

// Displacements added to the two end points of the dark line to place the light one.
struct Offsets {
    int dx1, dy1, dx2, dy2;
};

/// Where the light line of an etched pair lies against the dark one.
Offsets light_offsets(bool horizontal, int style, int d) {
    // The dark pen is d wide and the light one d - 1, so the shift depends on d, on the direction
    // and on which side the light falls. Styles other than sunken_pair take the raised values; the
    // caller passes just the two etched styles.
    Offsets o{};
    if (style == sunken_pair) {
        if (horizontal) {
            switch (d) {
                case 2:
                    o = {1, 0, 1, 0};
                    break;
                case 4:
                    o = {0, 0, 0, 0};
                    break;
                case 6:
                    o = {1, 0, 0, 0};
                    break;
                case 7:
                    o = {2, 0, 3, 0};
                    break;
                case 9:
                    o = {1, 0, 2, 0};
                    break;
                default:
                    o = {1, 1, 1, 1};
                    break;
            }
        } else {
            switch (d) {
                case 2:
                case 4:
                    o = {0, 0, 0, 1};
                    break;
                case 6:
                case 7:
                    o = {0, 1, 0, 1};
                    break;
                case 8:
                    o = {1, 2, 1, 1};
                    break;
                case 9:
                    o = {0, 1, 0, 2};
                    break;
                default:
                    o = {1, 1, 1, 1};
                    break;
            }
        }
    } else if (horizontal) {
        if (d == 3 || d == 5)
            o = {-1, 0, 0, 0};
        else if (d == 8 || d == 10)
            o = {-1, 0, -1, 0};
        else
            o = {-1, -1, -1, -1};
    } else {
        if (d == 3 || d == 5)
            o = {0, 0, 0, 0};
        else if (d == 8 || d == 10)
            o = {0, 0, 0, -1};
        else
            o = {-1, -1, -1, -1};
    }
    int extra = 0;
    // Wide lines shift by one more pixel at even widths when sunken and at odd widths when raised.
    // A sunken line with d = 12 goes from 1 to 2 in all four offsets, a raised one with d = 13
    // from -1 to -2.
    if (d >= wide_separator) extra = style == sunken_pair ? (d % 2 == 0 ? 1 : 0) : (d % 2 == 1 ? -1 : 0);
    return {o.dx1 + extra, o.dy1 + extra, o.dx2 + extra, o.dy2 + extra};
}

}  // namespace

}  // namespace viewkit::graphics

using namespace viewkit;
using namespace viewkit::graphics;

// Draws a frame on the current surface, replacing fields absent from the mask with defaults: plain
// style, zero position and size, and a thickness of 2 for pairs or the system border otherwise.
// The base colour is the text colour of the device context.
VIEWKIT_API void _UIOFR(yvContext* context, const uiFrameAttrs* frame) {
    Graphics* g = graphics_of(context);
    if (!g || !g->current || !frame) return;
    win::HDC dc = g->current->dc;
    uint32_t mask = frame->mask;
    int style = (mask & uiFrStyle) ? frame->style : plain;
    int x = (mask & uiFrPosition) ? frame->x : 0, y = (mask & uiFrPosition) ? frame->y : 0;
    int width = (mask & uiFrSize) ? frame->width : 0, height = (mask & uiFrSize) ? frame->height : 0;
    int thickness = (mask & uiFrThickness)                           ? frame->thickness
                    : (style == sunken_pair || style == raised_pair) ? default_two_tone
                                                                     : border_thickness();
    if (thickness <= 0) return;
    win::COLORREF base = win::GetTextColor(dc);
    if (style >= sunken_pair && style <= dark_over_background) {
        frame_rectangle(context, dc, x, y, width, height, thickness, style, base);
        return;
    }
    // Plain frames, and styles outside the known range, become one rectangle. The PS_INSIDEFRAME
    // pen keeps a thick outline within the bounds, and the null brush leaves the interior
    // untouched.
    win::HPEN pen = win::CreatePen(win::PS_INSIDEFRAME, thickness, base);
    if (!pen) return;
    win::HGDIOBJ previous_pen = win::SelectObject(dc, pen);
    win::HGDIOBJ previous_brush = win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
    draw_rectangle(context, dc, x, y, x + width, y + height);
    win::SelectObject(dc, previous_brush);
    win::SelectObject(dc, previous_pen);
    win::DeleteObject(pen);
}

// Draws on the device context passed in, not on that of the current surface. Position and size
// each pack two signed 16-bit values, the horizontal one in the low half: 0xFFFE0005 means x = 5,
// y = -2.
VIEWKIT_API void _UIFRZRECTANGLE(yvContext* context, uint16_t dc, uint32_t position, uint32_t size, int16_t thickness,
                                 int16_t style, uint32_t base_color) {
    auto low = [](uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); };
    auto high = [](uint32_t v) { return static_cast<int16_t>(v >> 16); };
    if (style < plain || style > dark_over_background) return;
    frame_rectangle(context, dc, low(position), high(position), low(size), high(size), thickness, style, base_color);
}

// Draws a horizontal or vertical line; slanted ends draw nothing and still return uiOk. The
// function and line attributes are saved, replaced by a solid copying line for the drawing, then
// restored through _UIGRS.
VIEWKIT_API uiStatus _UIOSP(yvContext* context, const uiSeparatorAttrs* separator) {
    Graphics* g = graphics_of(context);
    if (!g || !g->current || !separator || !(separator->mask & uiSpEnds)) return uiOk;
    const uiSeparatorAttrs& s = *separator;
    bool horizontal = s.y1 == s.y2, vertical = s.x1 == s.x2;
    if (!horizontal && !vertical) return uiOk;
    int style = (s.mask & uiSpStyle) ? s.style : 0;
    bool etched = style == sunken_pair || style == raised_pair;
    int d = (s.mask & uiSpThickness) ? s.thickness : etched ? default_two_tone : border_thickness();

    uiGcAttrs saved{};
    saved.mask = uiGcFunction | uiGcLineWidth | uiGcLineStyle | uiGcPairFirst | uiGcPairSecond;
    if (uiStatus status = _UIGRG(context, &saved)) return status;
    uiGcAttrs plain_line = saved;
    plain_line.function = uiFnCopy;
    plain_line.line_style = uiLineSolid;
    // The clamp keeps a negative thickness from wrapping to a huge unsigned width.
    plain_line.line_width = static_cast<uint16_t>(std::max(d, 0));
    plain_line.pair_first = plain_line.pair_second = 1;
    if (uiStatus status = _UIGRS(context, &plain_line)) return status;

    win::HDC dc = g->current->dc;
    // An etched line of thickness 1 has no room for a second tone and falls through to the plain
    // line.
    if (d > 1 && etched) {
        // Without both pens the pair cannot be drawn in its shades: nothing is drawn.
        if (!make_3d_pens(context, dc, static_cast<uint16_t>(d - 1), static_cast<uint16_t>(d), win::PS_SOLID,
                          win::GetTextColor(dc)))
            return _UIGRS(context, &saved);
        win::HGDIOBJ previous = win::SelectObject(dc, g->gc.dark_pen);
        draw_line(context, s.x1, s.y1, s.x2, s.y2);
        Offsets o = light_offsets(horizontal, style, d);
        win::SelectObject(dc, g->gc.light_pen);
        draw_line(context, s.x1 + o.dx1, s.y1 + o.dy1, s.x2 + o.dx2, s.y2 + o.dy2);
        // The pen realize selected has to return before the state is restored. Realize deletes the
        // pen it replaces, and would otherwise delete the cached light pen.
        win::SelectObject(dc, previous);
    } else if (d > 0) {
        draw_line(context, s.x1, s.y1, s.x2, s.y2);
    }
    return _UIGRS(context, &saved);
}

// Copies the fields named in the mask and leaves the rest zero. Styles other than raised and
// sunken become 0. The result is built aside first, so source and destination may be the same
// record.
VIEWKIT_API uiStatus _UIFRDF(yvContext*, const uiFrameAttrs* source, uiFrameAttrs* destination) {
    if (!destination || !source) return uiOk;
    uiFrameAttrs copy{};
    uint32_t mask = source->mask & (uiFrPosition | uiFrSize | uiFrThickness | uiFrStyle);
    if (mask & uiFrPosition) copy.x = source->x, copy.y = source->y;
    if (mask & uiFrSize) copy.width = source->width, copy.height = source->height;
    if (mask & uiFrThickness) copy.thickness = source->thickness;
    if (mask & uiFrStyle) copy.style = (source->style == raised || source->style == sunken) ? source->style : 0;
    copy.mask = mask;
    *destination = copy;
    return uiOk;
}

VIEWKIT_API uiStatus _UISPDF(yvContext*, const uiSeparatorAttrs* source, uiSeparatorAttrs* destination) {
    if (!destination || !source) return uiOk;
    uiSeparatorAttrs copy{};
    uint32_t mask = source->mask & (uiSpEnds | uiSpThickness | uiSpStyle);
    if (mask & uiSpEnds) {
        copy.x1 = source->x1, copy.y1 = source->y1, copy.x2 = source->x2, copy.y2 = source->y2;
        // Slanted ends take the height of the second point: 0, 0 to 10, 5 becomes 0, 5 to 10, 5.
        if (copy.x1 != copy.x2 && copy.y1 != copy.y2) copy.y1 = copy.y2;  // kept horizontal
    }
    if (mask & uiSpThickness) copy.thickness = source->thickness;
    copy.mask = mask;
    *destination = copy;
    return uiOk;
}
