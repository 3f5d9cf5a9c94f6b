// The graphic state and its realisation in the current surface's device context. Each change is realised at
// once; when the window layer refuses one, the previous values are put back.
#include <algorithm>
#include <cstring>

#include "../core/objects.h"
#include "../core/strings.h"
#include "../fonts/font_objects.h"
#include "graphics_state.h"

namespace viewkit::graphics {

namespace {

// Keeps the drawing attributes of a context and turns them into colours, a clip region, a font, a
// brush and a pen in the device context of the current surface. reset_gc starts work on a surface
// by saving its original objects and applying a full set of values, and release_dc puts those
// objects back. In between, the setters send masked records through _UIGRS to realize, which
// applies what changed and collects the old values so that a failure can be undone. The getters
// read the stored values, not the device, and fall back to fixed answers when no surface is
// current.
constexpr int no_clip_extent = 32000;
constexpr win::COLORREF black = 0x000000;
constexpr win::COLORREF white = 0xFFFFFF;
// Black in palette-relative form, with 2 in the high byte as PALETTERGB builds it. Realize uses
// the stock black brush for it instead of creating one.
constexpr win::COLORREF palette_black = 0x02000000;
// A change to any of these makes realize build a new brush, since the colours and the pattern are
// fixed when a brush is created.
constexpr uint32_t brush_attributes = uiGcForeground | uiGcBackground | uiGcPattern | uiGcFunction;
// The same for the pen. The function belongs to both sets because it can change the text colour
// that the pen is made from.
constexpr uint32_t pen_attributes = uiGcLineStyle | uiGcLineWidth | uiGcFunction | uiGcForeground | uiGcBackground;
// Brush origins are reduced to 0 to 7, as the pattern repeats after this many pixels.
constexpr int brush_alignment = 8;

// The device settings that carry out one drawing function: how text backgrounds are filled, how
// pens and fills mix with the pixels below, and which colours are used.
struct FunctionRow {
    uint16_t function;
    int background_mode;
    int rop2;
    bool swapped;  // text colour bg, background colour fg
    bool fixed;    // black text on white, whatever the cells
};
constexpr FunctionRow function_table[] = {
    {uiFnCopy, win::OPAQUE, win::R2_COPYPEN, false, false},
    {uiFnCopyInverted, win::OPAQUE, win::R2_COPYPEN, true, false},
    {uiFnStipple, win::OPAQUE, win::R2_COPYPEN, false, false},
    {uiFnStippleTransparent, win::OPAQUE, win::R2_NOP, false, false},
    {uiFnStippleInverted, win::OPAQUE, win::R2_COPYPEN, true, false},
    {uiFnStippleInvertedTransparent, win::OPAQUE, win::R2_NOP, true, false},
    {uiFnEquivalent, win::TRANSPARENT, win::R2_NOTXORPEN, false, true},
    {uiFnXor, win::TRANSPARENT, win::R2_XORPEN, false, true},
};

struct LineRow {
    uint16_t style;
    int pen_style;
};
// Two styles share PS_DASH, so a dash and a long dash look the same on the device although the
// state keeps them apart.
constexpr LineRow line_table[] = {
    {uiLineSolid, win::PS_INSIDEFRAME}, {uiLineDot, win::PS_DOT},       {uiLineDash, win::PS_DASH},
    {uiLineDashDot, win::PS_DASHDOT},   {uiLineLongDash, win::PS_DASH}, {uiLineDashDotDot, win::PS_DASHDOTDOT},
};

// Returns null for a function outside the table, which realize reports as uiNoRoom.
const FunctionRow* function_row(uint16_t function) {
    for (const FunctionRow& row : function_table)
        if (row.function == function) return &row;
    return nullptr;
}

// Returns null for an unknown style. Realize uses this to refuse a new style before storing it.
const LineRow* line_row(uint16_t style) {
    for (const LineRow& row : line_table)
        if (row.style == style) return &row;
    return nullptr;
}

// A width and height of -1 mean no clipping, so two such clips are equal whatever their positions.
bool clips_equal(const GcState& s, const uiGcAttrs& a) {
    bool unbounded_old = s.clip_width == -1 && s.clip_height == -1;
    bool unbounded_new = a.clip_width == -1 && a.clip_height == -1;
    if (unbounded_old && unbounded_new) return true;
    return s.clip_x == a.clip_x && s.clip_y == a.clip_y && s.clip_width == a.clip_width &&
           s.clip_height == a.clip_height;
}

// Compares ASCII letters without regard to case and other bytes exactly. A null name never
// matches, so a request to clear the pattern is carried out even when none is set.
bool names_equal(const uiString& stored, const uiString& given) {
    if (!given.text) return false;
    std::string_view a = string_view_of(stored), b = string_view_of(given);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Looks the cell up in the colormap of the state, or in the default one when the state has none.
win::COLORREF cell_color(yvContext* context, const GcState& s, int32_t cell) {
    uiColormap* colormap = s.colormap ? s.colormap : default_colormap(context);
    return _UICPZCOLORREF(context, colormap, cell);
}

// Falls back twice: a null font becomes the standard system font, and a font without a native
// handle becomes the stock one.
win::HFONT native_font_of(yvContext* context, uiFont* font) {
    if (!font) font = standard_font(context, standard_system);
    if (win::HFONT handle = font ? font_handle(context, font) : 0) return handle;
    return static_cast<win::HFONT>(win::GetStockObject(win::SYSTEM_FONT));
}

/// Where the current view's coordinates lie in its native window; 0, 0 off views.
void view_offset(const Graphics& g, int* x, int* y) {
    *x = *y = 0;
    if (g.current && g.current->kind == uiSurfaceView && g.current->view)
        view_drawing_window(g.current->view, x, y);
}

/// The region covered by the mapped children of a view, at the view's offset; 0 when there are none.
win::HRGN children_region(uiView* view, int offset_x, int offset_y) {
    win::HRGN covered = 0;
    for (uiView* child = view->first_child; child; child = child->next_sibling) {
        // Windowless children have a flag of their own for being shown; the others count when they
        // are mapped.
        bool shown = child->flags & ((child->flags & view_flag::windowless) ? view_flag::windowless_shown
                                                                             : view_flag::mapped);
        if (!shown) continue;
        // A child drawn in the same native window says where it lies there; others are at their position.
        int cx = 0, cy = 0;
        // Both views are asked for their native window. When it is the same, the child's own
        // offset there is used; otherwise its place is the parent's offset plus its position, so
        // 10 plus 5 gives 15.
        bool same_window = native_of(child, &cx, &cy) == native_of(view, nullptr, nullptr);
        int left = same_window ? cx : offset_x + child->x, top = same_window ? cy : offset_y + child->y;
        win::HRGN piece = win::CreateRectRgn(left, top, left + child->width, top + child->height);
        if (!piece) continue;
        if (!covered) {
            // The first rectangle becomes the result itself and later ones are merged into it and
            // deleted. The caller owns what is returned.
            covered = piece;
        } else {
            win::CombineRgn(covered, covered, piece, win::RGN_OR);
            win::DeleteObject(piece);
        }
    }
    return covered;
}

// Tells whether the area of the children must be cut out of the clip. It is true for a view with
// children unless its class is built in and lacks the flag that asks for the cut.
bool draws_over_children(const uiView* view) {
    if (!view->first_child) return false;
    const uiViewClass* view_class = view->view_class;
    return !view_class || !(view_class->flags & uiClassBuiltIn) || (view_class->flags & uiClassClipsChildren);
}

/// The clip region of a rectangle, or a copy of `given`; 0 when the window layer refuses.
win::HRGN make_clip_region(Graphics& g, const uiGcAttrs& a, win::HRGN given, bool keep) {
    win::HRGN region = 0;
    if (given) {
        // CombineRgn needs an existing region as its target, hence the empty one. A given region
        // is copied as it stands: no offset is added and no children are removed. The caller of
        // this function owns the copy and keeps its own region.
        region = win::CreateRectRgn(0, 0, 0, 0);
        if (region && win::CombineRgn(region, given, 0, win::RGN_COPY) == win::ERROR) {
            win::DeleteObject(region);
            return 0;
        }
        return region;
    }
    int ox = 0, oy = 0;
    view_offset(g, &ox, &oy);
    // Without a clip the region is a large rectangle from 0, 0. Otherwise the view's offset is
    // added: a clip at 5, 5 of 30 by 40 in a view at 10, 20 covers 15, 25 to 45, 65.
    if (a.clip_width == -1 && a.clip_height == -1)
        region = win::CreateRectRgn(0, 0, no_clip_extent, no_clip_extent);
    else
        region = win::CreateRectRgn(a.clip_x + ox, a.clip_y + oy, a.clip_x + a.clip_width + ox,
                                    a.clip_y + a.clip_height + oy);
    if (!region) return 0;
    // A region to be kept is the outer limit for later clips, so it is returned before being cut
    // by the former limit or by the children.
    if (keep) return region;
    // A later clip can narrow the kept region but not reach beyond it. An empty intersection is a
    // valid result; just ERROR counts as failure.
    if (g.gc.kept_region && win::CombineRgn(region, region, g.gc.kept_region, win::RGN_AND) == win::ERROR) {
        win::DeleteObject(region);
        return 0;
    }
    uiSurface* surface = g.current;
    if (surface->kind == uiSurfaceView && surface->view && draws_over_children(surface->view)) {
        // Subtracts the shown children so that drawing in the parent does not paint over them. A
        // null result means that there is nothing to subtract.
        if (win::HRGN covered = children_region(surface->view, ox, oy)) {
            int combined = win::CombineRgn(region, region, covered, win::RGN_DIFF);
            win::DeleteObject(covered);
            if (combined == win::ERROR) {
                win::DeleteObject(region);
                return 0;
            }
        }
    }
    return region;
}

// Lines patterns up with the anchor of the view, so that neighbouring areas continue the same
// pattern. Other surfaces keep their brush origin.
void align_brush(Graphics& g, win::HDC dc, int extra_x, int extra_y) {
    if (g.current->kind != uiSurfaceView) return;
    int ox = 0, oy = 0;
    if (g.current->view) pattern_anchor(g.current->view, g.current->window, &ox, &oy);
    // Selecting a stock brush takes the current one out of the device context, since a brush
    // should not be unrealized while selected. The two stock brushes used here are left alone.
    win::HGDIOBJ brush = win::SelectObject(dc, win::GetStockObject(win::WHITE_BRUSH));
    if (brush != win::GetStockObject(win::WHITE_BRUSH) && brush != win::GetStockObject(win::BLACK_BRUSH))
        win::UnrealizeObject(brush);
    // The remainder of a negative number is negative in C++, so 8 is added and the remainder taken
    // again: -3 gives 5, and 11 gives 3.
    auto wrap = [](int v) { return ((v % brush_alignment) + brush_alignment) % brush_alignment; };
    win::SetBrushOrg(dc, wrap(ox + extra_x), wrap(oy + extra_y));
    // The new origin applies to the next brush selected, so the brush goes back in after
    // SetBrushOrg.
    win::SelectObject(dc, brush);
}

}  // namespace

// Applies the attributes named in the mask to the state and the device context, in an order that
// later steps rely on: colours, pattern and function come before the brush and pen built from
// them. Without a current surface nothing happens and uiOk is returned. A given region replaces
// the clip rectangle, keep makes the clip the lasting limit, and force applies values even when
// they equal the stored ones.
uiStatus realize(yvContext* context, const uiGcAttrs& given, win::HRGN region, bool keep, bool force) {
    Graphics* g = graphics_of(context);
    if (!g || !g->current) return uiOk;
    GcState& s = g->gc;
    win::HDC dc = g->current->dc;
    uiGcAttrs a = given;
    uint32_t mask = a.mask;

    // Dropping unchanged attributes avoids rebuilding the brush and pen. With force they stay,
    // because the stored values may describe the device context of another surface. A given region
    // is likewise applied without comparison.
    if (!force) {
        if ((mask & uiGcClip) && !region && clips_equal(s, a)) mask &= ~uiGcClip;
        if ((mask & uiGcFont) && a.font == s.font) mask &= ~uiGcFont;
        if ((mask & uiGcForeground) && a.foreground == s.foreground) mask &= ~uiGcForeground;
        if ((mask & uiGcBackground) && a.background == s.background) mask &= ~uiGcBackground;
        if ((mask & uiGcPattern) && names_equal(s.pattern, a.pattern)) mask &= ~uiGcPattern;
        if ((mask & uiGcPatternOrigin) && a.pattern_x == s.pattern_x && a.pattern_y == s.pattern_y)
            mask &= ~uiGcPatternOrigin;
        if ((mask & uiGcFunction) && a.function == s.function) mask &= ~uiGcFunction;
        if ((mask & uiGcLineWidth) && a.line_width == s.line_width) mask &= ~uiGcLineWidth;
        if ((mask & uiGcLineStyle) && a.line_style == s.line_style) mask &= ~uiGcLineStyle;
        if ((mask & uiGcOrigin) && a.origin_x == s.origin_x && a.origin_y == s.origin_y) mask &= ~uiGcOrigin;
    }

    // Collects the former values as the steps below replace them, so a failure sends back just
    // what had been changed.
    uiGcAttrs undo{};
    uiString replaced_pattern{};  // the name the new one replaced, freed once the call succeeds
    auto fail = [&](uiStatus status) {
        // The undo runs through realize itself. The flag keeps a failure inside that call from
        // starting another undo, and its status then replaces the first one.
        if (!g->undoing) {
            g->undoing = true;
            uiStatus undone = realize(context, undo, keep ? s.kept_region : 0, keep, force);
            g->undoing = false;
            if (undone != uiOk) status = undone;
        }
        // Freed after the undo, because undo.pattern borrows this text and the nested call copies
        // from it.
        _UIZUTSTRINGFREEINTERNAL(context, &replaced_pattern);
        return status;
    };

    // On a bitmap surface the colours are plain black and white, whatever cells the state holds.
    bool on_bitmap = g->current->kind == uiSurfaceBitmap;
    // Both colours are worked out even when one attribute changes, since the brush below may need
    // the pair. Cells not named in the mask come from the state.
    win::COLORREF foreground = on_bitmap ? black
                                         : cell_color(context, s, (mask & uiGcForeground) ? a.foreground : s.foreground);
    win::COLORREF background = on_bitmap ? white
                                         : cell_color(context, s, (mask & uiGcBackground) ? a.background : s.background);

    // These two are just stored; no device call is made for them here.
    if (mask & uiGcArcMode) s.arc_mode = a.arc_mode;
    if (mask & uiGcTextAngle) s.text_angle = a.text_angle;

    if (mask & uiGcBackground) {
        undo.mask |= uiGcBackground;
        undo.background = s.background;
        s.background = a.background;
        win::SetBkColor(dc, background);
    }

    if (mask & uiGcClip) {
        win::HRGN clip = make_clip_region(*g, a, region, keep);
        if (!clip) return fail(uiSystemCallFailed);
        // SelectClipRgn works on a copy, so the region made here still has to be deleted or kept
        // afterwards.
        if (win::SelectClipRgn(dc, clip) == win::ERROR) {
            win::DeleteObject(clip);
            return fail(uiSystemCallFailed);
        }
        // Recorded once the device has accepted the region, so a refused clip is not part of the
        // undo.
        undo.mask |= uiGcClip;
        undo.clip_x = s.clip_x, undo.clip_y = s.clip_y;
        undo.clip_width = s.clip_width, undo.clip_height = s.clip_height;
        s.clip_x = a.clip_x, s.clip_y = a.clip_y, s.clip_width = a.clip_width, s.clip_height = a.clip_height;
        if (keep) {
            // The former limit is replaced and deleted. While keep is false it stays and goes on
            // bounding later clips.
            if (s.kept_region && s.kept_region != clip) win::DeleteObject(s.kept_region);
            s.kept_region = clip;
        } else {
            win::DeleteObject(clip);
        }
    }

    if (mask & uiGcLineStyle) {
        // Checked before anything is stored, so the state does not take a style that the table
        // lacks. The pen itself is made further down.
        if (!line_row(a.line_style)) return fail(uiNoRoom);
        undo.mask |= uiGcLineStyle;
        undo.line_style = s.line_style;
        s.line_style = a.line_style;
    }

    if (mask & uiGcForeground) {
        undo.mask |= uiGcForeground;
        undo.foreground = s.foreground;
        s.foreground = a.foreground;
        // The pen step below reads this colour back from the device context, so it has to be set
        // first.
        win::SetTextColor(dc, foreground);
    }

    if (mask & uiGcFont) {
        undo.mask |= uiGcFont;
        undo.font = s.font;
        s.font = a.font;
        // The state keeps the font as given, even null, while the device gets the fallback from
        // native_font_of.
        win::SelectObject(dc, native_font_of(context, a.font));
    }

    if (mask & uiGcOrigin) {
        undo.mask |= uiGcOrigin;
        undo.origin_x = s.origin_x, undo.origin_y = s.origin_y;
        s.origin_x = a.origin_x, s.origin_y = a.origin_y;
        int ox = 0, oy = 0;
        view_offset(*g, &ox, &oy);
        // The view's offset is added so that coordinates start at the view's corner even when it
        // shares a native window: offset 40, 10 and origin 5, 5 give 45, 15.
        win::SetViewportOrgEx(dc, a.origin_x + ox, a.origin_y + oy, nullptr);
    }

    if (mask & uiGcPattern) {
        // The name is duplicated before the old one is touched, so running out of memory leaves
        // the state as it was and the caller keeps its own string. An empty name is stored as an
        // empty string, which leads to a solid brush.
        uiString copy{};
        std::string_view name = string_view_of(a.pattern);
        if (!name.empty())
            if (uiStatus status = string_from(context, &copy, name, a.pattern.charset)) return fail(status);
        undo.mask |= uiGcPattern;
        // The old name is still needed should a later step fail, so it is held here instead of
        // being freed at once.
        replaced_pattern = s.pattern;
        undo.pattern = replaced_pattern;
        s.pattern = copy;
    }

    if (mask & uiGcPatternOrigin) {
        undo.mask |= uiGcPatternOrigin;
        undo.pattern_x = s.pattern_x, undo.pattern_y = s.pattern_y;
        s.pattern_x = a.pattern_x, s.pattern_y = a.pattern_y;
        align_brush(*g, dc, a.pattern_x, a.pattern_y);
    }

    win::COLORREF brush_text = foreground, brush_background = background;
    if (mask & uiGcFunction) {
        const FunctionRow* row = function_row(a.function);
        if (!row) return fail(uiNoRoom);
        undo.mask |= uiGcFunction;
        undo.function = s.function;
        s.function = a.function;
        // With uiFnCopyInverted, a red foreground and a white background, the text colour becomes
        // white and the background red. Rows marked fixed ignore the cells and use black on white.
        if (row->fixed) {
            brush_text = black, brush_background = white;
        } else if (row->swapped) {
            brush_text = background, brush_background = foreground;
        }
        win::SetBkMode(dc, row->background_mode);
        win::SetROP2(dc, row->rop2);
        win::SetTextColor(dc, brush_text);
        win::SetBkColor(dc, brush_background);
    }

    // The width is stored here and takes effect in the pen step, where 0 is drawn as 1.
    if (mask & uiGcLineWidth) {
        undo.mask |= uiGcLineWidth;
        undo.line_width = s.line_width;
        s.line_width = a.line_width;
    }
    if (mask & uiGcTextDirection) s.text_direction = a.text_direction;

    // Reads the pattern from the state, which already holds the new name if one was given. Without
    // a name the brush is solid, otherwise the pattern is drawn in the two brush colours.
    if (mask & brush_attributes) {
        win::HBRUSH brush = 0;
        if (string_view_of(s.pattern).empty()) {
            brush = brush_text == palette_black ? static_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH))
                                                : win::CreateSolidBrush(brush_text);
            if (!brush) return fail(uiSystemCallFailed);
        } else if (uiStatus status = create_pattern_brush(context, s.pattern, &brush, brush_text, brush_background)) {
            return fail(status);
        }
        win::HGDIOBJ previous = win::SelectObject(dc, brush);
        // The replaced brush is out of the device context by now and can be deleted. The white
        // stock brush that reset_gc selected is spared.
        if (previous && previous != win::GetStockObject(win::WHITE_BRUSH)) win::DeleteObject(previous);
        align_brush(*g, dc, 0, 0);
    }

    if (mask & pen_attributes) {
        const LineRow* row = line_row(s.line_style);
        int style = row ? row->pen_style : win::PS_INSIDEFRAME;
        // Windows draws dashed and dotted styles just for pens one pixel wide. A dash of width 1
        // stays PS_DASH, while one of width 3 becomes a solid line.
        if (s.line_width > 1) style = win::PS_INSIDEFRAME;
        int width = s.line_width ? s.line_width : 1;
        // The text colour already reflects the function set above, so an inverted function also
        // inverts lines. This is why the pen is built last.
        win::HPEN pen = win::CreatePen(style, width, win::GetTextColor(dc));
        if (!pen) return fail(uiSystemCallFailed);
        win::HGDIOBJ previous = win::SelectObject(dc, pen);
        if (previous && previous != win::GetStockObject(win::BLACK_PEN)) win::DeleteObject(previous);
    }

    // From here no step can fail, so the replaced name is no longer needed for an undo.
    _UIZUTSTRINGFREEINTERNAL(context, &replaced_pattern);
    return uiOk;
}

// Prepares a surface for drawing with a complete set of attributes. The surface must already be
// the current one, because realize works on the device context of g->current. Each call is to be
// matched by release_dc, which relies on the objects saved here.
uiStatus reset_gc(yvContext* context, uiSurface* surface, ClipRect clip, uiColormap* colormap, int32_t foreground,
                  int32_t background, uiFont* font, const uiString* pattern, win::HRGN region, bool keep) {
    Graphics* g = graphics_of(context);
    if (!g) return uiWrongState;
    GcState& s = g->gc;
    // Set before realize runs, since the cells are looked up in this colormap.
    s.colormap = colormap;
    if (!font)
        font = surface->kind == uiSurfacePrinter ? _UISFGA(context, surface, 0) : standard_font(context, standard_system);
    uiGcAttrs a{};
    a.mask = uiGcAll;
    a.clip_x = clip.x, a.clip_y = clip.y, a.clip_width = clip.width, a.clip_height = clip.height;
    a.font = font;
    a.foreground = foreground;
    a.background = background;
    // This borrows the caller's text; realize makes its own copy.
    if (pattern) a.pattern = *pattern;
    a.function = uiFnCopy;
    a.line_width = 0;
    a.line_style = uiLineSolid;
    a.arc_mode = uiArcPie;
    App* app = app_of(context);
    // A view brings its own text direction. Other surfaces take that of the application, or left
    // to right when there is none.
    a.text_direction = surface->kind == uiSurfaceView && surface->view ? surface->view->direction
                                                                        : (app ? app->text_order : uint16_t{uiOrderLeftToRight});
    // Stock objects go in first and the originals are saved in the surface. Realize deletes the
    // brush and pen it replaces, so without this step it would try to delete the originals.
    surface->saved_brush = win::SelectObject(surface->dc, win::GetStockObject(win::WHITE_BRUSH));
    surface->saved_pen = win::SelectObject(surface->dc, win::GetStockObject(win::BLACK_PEN));
    surface->saved_font = win::SelectObject(surface->dc, native_font_of(context, nullptr));
    // Forced, because the stored values may equal the new ones although this device context has
    // not received them.
    return realize(context, a, region, keep, true);
}

// Ends the work begun by reset_gc: puts back the saved objects, then deletes the pen and brush
// realize made. Stock objects are recognised and kept.
void release_dc(yvContext* context, uiSurface* surface) {
    Graphics* g = graphics_of(context);
    if (!g || !surface) return;
    win::HDC dc = surface->dc;
    win::HGDIOBJ pen = win::SelectObject(dc, surface->saved_pen);
    if (pen && pen != win::GetStockObject(win::BLACK_PEN)) win::DeleteObject(pen);
    win::HGDIOBJ brush = win::SelectObject(dc, surface->saved_brush);
    if (brush && brush != win::GetStockObject(win::WHITE_BRUSH) && brush != win::GetStockObject(win::BLACK_BRUSH))
        win::DeleteObject(brush);
    // The font is just deselected. Realize obtained its handle from a font object and did not
    // create it for this surface.
    win::SelectObject(dc, surface->saved_font);
    surface->saved_pen = surface->saved_brush = surface->saved_font = 0;
    int ox = 0, oy = 0;
    if (surface->kind == uiSurfaceView && surface->view) view_drawing_window(surface->view, &ox, &oy);
    // Leaves the viewport at the view's corner, without the origin the drawing code may have set.
    win::SetViewportOrgEx(dc, ox, oy, nullptr);
    if (g->gc.kept_region) {
        win::DeleteObject(g->gc.kept_region);
        // Cleared as well as deleted, since make_clip_region would otherwise intersect the next
        // clip with a region that no longer exists.
        g->gc.kept_region = 0;
    }
}

}  // namespace viewkit::graphics

using namespace viewkit;
using namespace viewkit::graphics;

namespace {

// Returns the state just when a surface is current, so callers that get a non-null result can use
// g->current without another test.
Graphics* drawing(yvContext* context) {
    Graphics* g = graphics_of(context);
    return g && g->current ? g : nullptr;
}

// Shared path of the single-attribute setters: fill copies the value into a zeroed record whose
// mask names the attribute. The value is read during the call, so a pointer to a parameter or
// local is enough.
uiStatus set_one(yvContext* context, uint32_t mask, void (*fill)(uiGcAttrs&, const void*), const void* value) {
    uiGcAttrs a{};
    a.mask = mask;
    fill(a, value);
    return _UIGRS(context, &a);
}

template <class T>
const T& as(const void* value) {
    // There is no check of the type: it has to be the one whose address the setter passed.
    return *static_cast<const T*>(value);
}

}  // namespace

// Public way into realize for changes to a running surface: no region, nothing kept, and unchanged
// values skipped. A null record gives uiMissing, while having no current surface gives uiOk.
VIEWKIT_API uiStatus _UIGRS(yvContext* context, const uiGcAttrs* attributes) {
    if (!attributes) return uiMissing;
    return realize(context, *attributes, 0, false, false);
}

VIEWKIT_API uiStatus _UIGRSA(yvContext* context, uint16_t arc_mode) {
    return set_one(context, uiGcArcMode, [](uiGcAttrs& a, const void* v) { a.arc_mode = as<uint16_t>(v); }, &arc_mode);
}

VIEWKIT_API uiStatus _UIGRSB(yvContext* context, int32_t background) {
    return set_one(
        context, uiGcBackground, [](uiGcAttrs& a, const void* v) { a.background = as<int32_t>(v); }, &background);
}

// Expects four values in the order x, y, width, height. Passing -1 for both width and height
// removes the clip rectangle, though a kept region still applies.
VIEWKIT_API uiStatus _UIGRSC(yvContext* context, const int16_t* clip) {
    if (!clip) return uiMissing;
    return set_one(
        context, uiGcClip,
        [](uiGcAttrs& a, const void* v) {
            const int16_t* r = static_cast<const int16_t*>(v);
            a.clip_x = r[0], a.clip_y = r[1], a.clip_width = r[2], a.clip_height = r[3];
        },
        clip);
}

// Unknown styles are refused with uiNoRoom and the former style stays.
VIEWKIT_API uiStatus _UIGRSD(yvContext* context, uint16_t line_style) {
    return set_one(
        context, uiGcLineStyle | uiGcReserved2, [](uiGcAttrs& a, const void* v) { a.line_style = as<uint16_t>(v); },
        &line_style);
}

VIEWKIT_API uiStatus _UIGRSE(yvContext* context, uint16_t direction) {
    return set_one(
        context, uiGcTextDirection, [](uiGcAttrs& a, const void* v) { a.text_direction = as<uint16_t>(v); },
        &direction);
}

VIEWKIT_API uiStatus _UIGRSF(yvContext* context, int32_t foreground) {
    return set_one(
        context, uiGcForeground, [](uiGcAttrs& a, const void* v) { a.foreground = as<int32_t>(v); }, &foreground);
}

VIEWKIT_API uiStatus _UIGRSL(yvContext* context, int16_t angle) {
    return set_one(context, uiGcTextAngle, [](uiGcAttrs& a, const void* v) { a.text_angle = as<int16_t>(v); }, &angle);
}

VIEWKIT_API uiStatus _UIGRSM(yvContext*) { return uiOk; }

// The address of the pointer is passed, so the callback reads a uiFont* from it. Null is accepted
// and selects the standard system font on the device.
VIEWKIT_API uiStatus _UIGRSN(yvContext* context, uiFont* font) {
    return set_one(context, uiGcFont, [](uiGcAttrs& a, const void* v) { a.font = as<uiFont*>(v); }, &font);
}

VIEWKIT_API uiStatus _UIGRSO(yvContext* context, int16_t x, int16_t y) {
    // Two values travel through the single value pointer as an array, x first.
    int16_t point[2] = {x, y};
    return set_one(
        context, uiGcOrigin,
        [](uiGcAttrs& a, const void* v) {
            a.origin_x = static_cast<const int16_t*>(v)[0];
            a.origin_y = static_cast<const int16_t*>(v)[1];
        },
        point);
}

// A null pattern becomes an empty name, which clears the stored one and brings back a solid brush.
VIEWKIT_API uiStatus _UIGRSP(yvContext* context, const uiString* pattern) {
    uiString name{};
    if (pattern) name = *pattern;
    return set_one(context, uiGcPattern, [](uiGcAttrs& a, const void* v) { a.pattern = as<uiString>(v); }, &name);
}

VIEWKIT_API uiStatus _UIGRSR(yvContext* context, int16_t value) {
    return set_one(context, uiGcReserved3, [](uiGcAttrs& a, const void* v) { a.reserved3 = as<int16_t>(v); }, &value);
}

VIEWKIT_API uiStatus _UIGRSS(yvContext* context, int16_t first, int16_t second) {
    int16_t pair[2] = {first, second};
    return set_one(
        context, uiGcPairFirst | uiGcPairSecond,
        [](uiGcAttrs& a, const void* v) {
            a.pair_first = static_cast<const int16_t*>(v)[0];
            a.pair_second = static_cast<const int16_t*>(v)[1];
        },
        pair);
}

// A change of function rebuilds both the brush and the pen, as it can alter the colours they use.
// A function outside the table gives uiNoRoom.
VIEWKIT_API uiStatus _UIGRST(yvContext* context, uint16_t function) {
    return set_one(context, uiGcFunction, [](uiGcAttrs& a, const void* v) { a.function = as<uint16_t>(v); }, &function);
}

VIEWKIT_API uiStatus _UIGRSW(yvContext* context, uint16_t width) {
    return set_one(context, uiGcLineWidth, [](uiGcAttrs& a, const void* v) { a.line_width = as<uint16_t>(v); }, &width);
}

VIEWKIT_API uiStatus _UIGRSX(yvContext* context, int16_t x, int16_t y) {
    int16_t point[2] = {x, y};
    return set_one(
        context, uiGcPatternOrigin,
        [](uiGcAttrs& a, const void* v) {
            a.pattern_x = static_cast<const int16_t*>(v)[0];
            a.pattern_y = static_cast<const int16_t*>(v)[1];
        },
        point);
}

// Fills the fields the caller named in the mask and leaves the others untouched. The record can be
// handed back to _UIGRS later to restore these values, as the separator code does with its line
// attributes.
VIEWKIT_API uiStatus _UIGRG(yvContext* context, uiGcAttrs* attributes) {
    if (!attributes) return uiFailed;
    Graphics* g = drawing(context);
    if (!g) return uiWrongState;
    const GcState& s = g->gc;
    uiGcAttrs& a = *attributes;
    uint32_t mask = a.mask;
    if (mask & uiGcClip) a.clip_x = s.clip_x, a.clip_y = s.clip_y, a.clip_width = s.clip_width, a.clip_height = s.clip_height;
    if (mask & uiGcFont) a.font = s.font;
    if (mask & uiGcForeground) a.foreground = s.foreground;
    if (mask & uiGcBackground) a.background = s.background;
    if (mask & uiGcPatternOrigin) a.pattern_x = s.pattern_x, a.pattern_y = s.pattern_y;
    if (mask & uiGcReserved1) a.reserved1 = 0;
    if (mask & uiGcFunction) a.function = s.function;
    if (mask & uiGcLineWidth) a.line_width = s.line_width;
    if (mask & uiGcLineStyle) a.line_style = s.line_style;
    if (mask & uiGcReserved2) a.reserved2 = 0;
    if (mask & uiGcPairFirst) a.pair_first = s.pair_first;
    if (mask & uiGcPairSecond) a.pair_second = s.pair_second;
    if (mask & uiGcArcMode) a.arc_mode = s.arc_mode;
    if (mask & uiGcOrigin) a.origin_x = s.origin_x, a.origin_y = s.origin_y;
    if (mask & uiGcReserved3) a.reserved3 = 0;
    if (mask & uiGcTextAngle) a.text_angle = s.text_angle;
    if (mask & uiGcTextDirection) a.text_direction = s.text_direction;
    // Handled last because exporting the string can fail; the other fields are filled by then. The
    // caller receives a separate copy to release with _UIGRF.
    if (mask & uiGcPattern) {
        a.pattern = uiString{};
        if (s.pattern.text) return _UIZUTSTRINGEXPORT(context, &a.pattern, &s.pattern);
    }
    return uiOk;
}

// Releases the string that _UIGRG exported. It goes by the mask, so the pattern bit must still be
// as it was in that call.
VIEWKIT_API void _UIGRF(yvContext* context, uiGcAttrs* attributes) {
    if (attributes && (attributes->mask & uiGcPattern)) _UIZUTSTRINGFREECLIENT(context, &attributes->pattern);
}

// Clears the bits that lie outside the known attributes.
VIEWKIT_API void _UIGRU(yvContext*, uint32_t* mask) {
    if (mask) *mask &= uiGcAll;
}

// Without a surface the answer is the chord mode, whereas reset_gc starts a surface with pie.
VIEWKIT_API uint16_t _UIGRGA(yvContext* context) {
    Graphics* g = drawing(context);
    return g ? g->gc.arc_mode : uint16_t{uiArcChord};
}

VIEWKIT_API int32_t _UIGRGB(yvContext* context) {
    Graphics* g = drawing(context);
    return g ? g->gc.background : -1;
}

// Any of the four pointers may be null. The values are those last set, before the view's offset or
// the kept region come in.
VIEWKIT_API void _UIGRGC(yvContext* context, int16_t* x, int16_t* y, int16_t* width, int16_t* height) {
    Graphics* g = drawing(context);
    if (x) *x = g ? g->gc.clip_x : 0;
    if (y) *y = g ? g->gc.clip_y : 0;
    if (width) *width = g ? g->gc.clip_width : 0;
    if (height) *height = g ? g->gc.clip_height : 0;
}

VIEWKIT_API uiColormap* _UIGRGCP(yvContext* context) {
    Graphics* g = drawing(context);
    return g ? surface_colormap(context, g->current, false) : nullptr;
}

VIEWKIT_API void _UIGRGD(yvContext* context, uint16_t* line_style, uint8_t* extra) {
    Graphics* g = drawing(context);
    if (line_style) *line_style = g ? g->gc.line_style : uint16_t{uiLineSolid};
    if (extra) *extra = 0;
}

VIEWKIT_API uint16_t _UIGRGE(yvContext* context) {
    Graphics* g = drawing(context);
    return g ? g->gc.text_direction : uint16_t{uiOrderLeftToRight};
}

// Returns the cell number, not a colour; -1 means that no surface is current.
VIEWKIT_API int32_t _UIGRGF(yvContext* context) {
    Graphics* g = drawing(context);
    return g ? g->gc.foreground : -1;
}

VIEWKIT_API int16_t _UIGRGL(yvContext* context) {
    Graphics* g = drawing(context);
    return g ? g->gc.text_angle : 0;
}

VIEWKIT_API uint16_t _UIGRGM(yvContext*) { return 0; }

// Null can mean that no surface is current, or that null was the font last set.
VIEWKIT_API uiFont* _UIGRGN(yvContext* context) {
    Graphics* g = drawing(context);
    return g ? g->gc.font : nullptr;
}

VIEWKIT_API void _UIGRGO(yvContext* context, int16_t* x, int16_t* y) {
    Graphics* g = drawing(context);
    if (x) *x = g ? g->gc.origin_x : 0;
    if (y) *y = g ? g->gc.origin_y : 0;
}

// The caller gets a string of its own in both cases: an empty one when there is no surface or no
// pattern, otherwise a copy of the stored name.
VIEWKIT_API uiStatus _UIGRGP(yvContext* context, uiString* pattern) {
    if (!pattern) return uiOk;
    Graphics* g = drawing(context);
    *pattern = uiString{};
    if (!g || !g->gc.pattern.text) return client_string_from(context, pattern, "");
    return _UIZUTSTRINGEXPORT(context, pattern, &g->gc.pattern);
}

VIEWKIT_API int16_t _UIGRGR(yvContext*) { return 0; }

VIEWKIT_API void _UIGRGS(yvContext* context, int16_t* first, int16_t* second) {
    Graphics* g = drawing(context);
    if (first) *first = g ? g->gc.pair_first : 1;
    if (second) *second = g ? g->gc.pair_second : 1;
}

VIEWKIT_API uiSurface* _UIGRGSU(yvContext* context) {
    Graphics* g = drawing(context);
    return g ? g->current : nullptr;
}

VIEWKIT_API uint16_t _UIGRGT(yvContext* context) {
    Graphics* g = drawing(context);
    return g ? g->gc.function : uint16_t{uiFnCopy};
}

// Null on printers and bitmaps as well as without a current surface.
VIEWKIT_API uiView* _UIGRGVW(yvContext* context) {
    Graphics* g = drawing(context);
    return g && g->current->kind == uiSurfaceView ? g->current->view : nullptr;
}

// Reports the stored width, so a line drawn one pixel wide may be reported as 0.
VIEWKIT_API uint16_t _UIGRGW(yvContext* context) {
    Graphics* g = drawing(context);
    return g ? g->gc.line_width : 0;
}

VIEWKIT_API void _UIGRGX(yvContext* context, int16_t* x, int16_t* y) {
    Graphics* g = drawing(context);
    if (x) *x = g ? g->gc.pattern_x : 0;
    if (y) *y = g ? g->gc.pattern_y : 0;
}

namespace {
// Names the same six styles as line_table. The two have to change together, because realize
// refuses a style that the table lacks.
constexpr uint32_t supported_line_styles =
    uiLineSolid | uiLineDot | uiLineDash | uiLineDashDot | uiLineLongDash | uiLineDashDotDot;
constexpr uint32_t supported_functions = 0xFF;
// Fixed answers to the queries below, which ignore their context and so work without a current
// surface.
constexpr uint32_t answer_c = 4, answer_j = 2, answer_d = 0;
}  // namespace

VIEWKIT_API uint32_t _UIGRQL(yvContext*) { return supported_line_styles; }
VIEWKIT_API uint32_t _UIGRQT(yvContext*) { return supported_functions; }
VIEWKIT_API uint32_t _UIGRQC(yvContext*) { return answer_c; }
VIEWKIT_API uint32_t _UIGRQJ(yvContext*) { return answer_j; }
VIEWKIT_API uint32_t _UIGRQD(yvContext*) { return answer_d; }
