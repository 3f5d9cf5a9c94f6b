// The image view: its class, attributes, resolution scaling, layout with tool bar and scroll bars, raster and
// painting, and the hand-over of the shown image to the application's output consumer.
#include "image_view_state.h"

#include <imagelib/imagelib.h>
#include <viewkit/controls.h>
#include <viewkit/graphics.h>
#include <viewkit/viewkit.h>
#include <viewkit/views.h>
#include <viewkit/windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mediawid {
namespace {

// The class is both registered and looked up under this name, so instance_of recognises a view as
// one of these only while the two use the same string.
constexpr const char* class_name = "ImageView";
constexpr uint32_t class_methods = uiVcName | uiVcCreate | uiVcSet | uiVcGet | uiVcEvent;
// These are accepted by copy_attributes at creation and refused by set_attributes afterwards: the
// bars are made and the colormap is prepared once, in class_create.
constexpr uint32_t creation_only = mmivScrollBars | mmivColormapMode | mmivQuantizer | mmivColourShare;
constexpr uint16_t default_zoom = 100;
constexpr uint16_t default_share = 75;
constexpr int16_t default_transfer = 3;
constexpr uint8_t default_speed = 2;
constexpr int16_t empty_view_size = 10;
constexpr int16_t scroll_line = 6;
// In the first mode images are shown in the window's colormap as it stands. The other two add
// quantized colours, to the default colormap or to the window's, in prepare_colormap.
constexpr uint16_t colormap_window = 1, colormap_default_quantized = 2, colormap_window_quantized = 3;
constexpr uint16_t full = 0xFFFF;
constexpr uint16_t most_quantized = 256;
constexpr char edit_copy_format[] = "TIFF";
constexpr uint16_t surface_screen = 1;
constexpr uint32_t painting_options = uiImoMethod | uiImoForceGrey | uiImoDither;
constexpr uint16_t bars_horizontal = 1, bars_vertical = 2, bars_both = 3;

/// A length moved from one resolution to another at a zoom, rounded half up.
int16_t scale(int32_t length, double factor) {
    // Half a pixel is added before the fraction is cut off: a length of 25 at factor 0.5 gives
    // 12.5, then 13.0, so 13.
    return static_cast<int16_t>(std::trunc(0.5 + length * factor));
}

// The factor corrects the ratio of two resolutions given in different units. An image of 50 pixels
// per centimetre on a screen of 100 per inch has the ratio 100 / 50 = 2; times 0.3937, its 50
// pixels (one centimetre) become 39 screen pixels.
double unit_factor(const Resolution& from, const Resolution& to) {
    if (from.unit == unit_inch && to.unit == unit_centimetre) return 2.54;
    if (from.unit == unit_centimetre && to.unit == unit_inch) return 0.39370078f;
    return 1.0;
}

/// Image pixels to screen pixels (to_screen) or back, at the zoom.
Rect convert(const Rect& r, const Resolution& from, const Resolution& to, uint16_t zoom, bool to_screen) {
    // Equal resolutions at zoom 100 return the rectangle untouched. Past this point the code
    // divides by the source resolution and, on the way back to the image, by the zoom, so none of
    // them may be 0.
    if (from == to && zoom == default_zoom) return r;
    double z = to_screen ? zoom / 100.0 : 100.0 / zoom;
    double u = unit_factor(from, to);
    // For an image of 200 pixels per inch on a screen of 100 at zoom 50, the factor to the screen
    // is 100 / 200 * 0.5 = 0.25, and a width of 400 becomes 100. Back again it is 200 / 100 * 2 =
    // 4, and 100 becomes 400. Position and size are rounded separately, so the right edge can
    // differ by a pixel from a rounded right edge.
    double fx = double(to.x) / from.x * u * z, fy = double(to.y) / from.y * u * z;
    return Rect{scale(r.x, fx), scale(r.y, fy), scale(r.width, fx), scale(r.height, fy)};
}

Resolution screen_resolution(yvContext* context) {
    uiSurfaceAttrs surface{};
    surface.mask = uiSfResolution;
    _UISFG(context, nullptr, &surface);
    _UISFF(context, &surface);
    return Resolution{uint16_t(surface.pixels_per_inch_x), uint16_t(surface.pixels_per_inch_y), unit_inch};
}

/// The image's own resolution, or the screen's when the flag says so, there is no image, or the library knows
/// none.
mmStatus take_resolution(ImageView& v) {
    return resolution_of(v, v.image, &v.resolution);
}

// A content view uses the bars of its window, tied in take_window_bars, so it makes none and
// reserves no room for them.
bool own_bars(const ImageView& v) {
    return v.scroll_bars != 0 && !v.content_view;
}
bool vertical_bar_room(const ImageView& v) {
    return own_bars(v) && (v.scroll_bars == bars_vertical || v.scroll_bars == bars_both);
}
bool horizontal_bar_room(const ImageView& v) {
    return own_bars(v) && (v.scroll_bars == bars_horizontal || v.scroll_bars == bars_both);
}

/// The room that bars and tool bar take around the drawn view, added to an inner size the caller gives.
void add_room(const ImageView& v, int16_t& width, int16_t& height) {
    if (vertical_bar_room(v)) width = int16_t(width + v.bar_width);
    if (horizontal_bar_room(v)) height = int16_t(height + v.bar_height);
    // The tool bar stands beside the drawn view, so its width is added, while its height only sets
    // a minimum. layout takes the same widths away again, and the two must stay in agreement.
    if (v.tool_bar == 1) {
        width = int16_t(width + tool_bar_width);
        height = std::max(height, tool_bar_least_height);
    }
}

// A null view is skipped, which lets layout place all the parts without asking which of them
// exist. Negative sizes, which a very small view can produce, become 0.
void place(yvContext* context, uiView* view, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (!view) return;
    uiViewAttrs where{};
    where.mask = uiVwPosition | uiVwOuterSize;
    where.x = x;
    where.y = y;
    where.outerwd = std::max<int16_t>(width, 0);
    where.outerht = std::max<int16_t>(height, 0);
    _UIVWS(context, view, &where);
}

// The drawn view must exist already, because the bar is tied to it as its scrollee.
uiView* make_bar(ImageView& v, bool horizontal) {
    uiViewAttrs generic{};
    generic.mask = uiVwExtension;
    generic.extension_mask = uiVwExtDirection;
    generic.direction = v.direction;
    uiSbAttrs bar{};
    bar.mask = uiSbHorizontal | uiSbLineIncrement | uiSbScrollee;
    bar.horizontal = horizontal ? 1 : 0;
    bar.lineincrement = scroll_line;
    bar.scrollee = v.drawn;
    uiView* made = _UISBC(v.context, v.view, &generic, &bar);
    if (made) _UIVWMP(v.context, made);
    return made;
}

/// The window's own bars of a content view follow the drawn view; 14 for a bar of another class.
mmStatus take_window_bars(ImageView& v) {
    uiWindow* window = _UIVWGW(v.context, v.view);
    if (!window) return mmOk;
    // A window without the bar is no error. A bar of another class is refused before scroll-bar
    // attributes are set on it.
    auto tie = [&](uiView* bar) -> mmStatus {
        if (!bar) return mmOk;
        if (_UIVWGC(v.context, bar) != _UISBVC(v.context)) return mmBadArgument;
        uiSbAttrs attributes{};
        attributes.mask = uiSbLineIncrement | uiSbScrollee;
        attributes.lineincrement = scroll_line;
        attributes.scrollee = v.drawn;
        return _UISBS(v.context, bar, &attributes);
    };
    if (v.scroll_bars == bars_horizontal || v.scroll_bars == bars_both)
        if (mmStatus status = tie(_UIWNGH(v.context, window)); status != mmOk) return status;
    if (v.scroll_bars == bars_vertical || v.scroll_bars == bars_both)
        if (mmStatus status = tie(_UIWNGV(v.context, window)); status != mmOk) return status;
    return mmOk;
}

// This runs on a zeroed instance and before copy_attributes, so that the application's values win
// over the defaults. Fields not named here start at 0.
void apply_defaults(ImageView& v) {
    v.zoom = default_zoom;
    v.colormap_mode = colormap_window;
    v.colour_share = default_share;
    v.transfer = default_transfer;
    v.colour_reduction = 1;
    v.screen_flag = 1;
    v.speed = default_speed;
    v.magnification = 100;
    v.tool = tool_rectangle;
    v.sticky = 1;
}

uint16_t clamp_zoom(uint16_t zoom) {
    return std::clamp<uint16_t>(zoom, mmivZoomLeast, mmivZoomMost);
}

// Creation alone uses this: it stores values without acting on them, as the raster, the layout and
// the parts are made later in class_create. A change to a living view goes through set_attributes,
// which also brings the display up to date.
void copy_attributes(ImageView& v, const mmivAttr& a) {
    if (a.mask & mmivImage) v.image = a.image;
    // has_output follows the pointer, here and in set_attributes; the two must be changed
    // together.
    if (a.mask & mmivOutput) v.output = a.output, v.has_output = a.output ? 1 : 0;
    if (a.mask & mmivScrollBars) v.scroll_bars = uint16_t(a.scroll_bars);
    if (a.mask & mmivToolBar) v.tool_bar = a.tool_bar == 1 ? 1 : 0;
    if (a.mask & mmivZoom) v.zoom = clamp_zoom(a.zoom);
    if (a.mask & mmivUndo) v.undo = uint16_t(a.undo);
    if (a.mask & mmivColormapMode) v.colormap_mode = uint16_t(a.colormap_mode);
    if (a.mask & mmivQuantizer) v.quantizer = uint16_t(a.quantizer);
    if (a.mask & mmivColourShare) v.colour_share = a.colour_share;
    if (a.mask & mmivTransfer) v.transfer = uint16_t(a.transfer_method);
    if (a.mask & mmivForceIndex) v.force_index = uint16_t(a.force_index);
    if (a.mask & mmivColourReduction) v.colour_reduction = uint16_t(a.colour_reduction);
    if (a.mask & mmivCropQuarterTurns) v.crop_quarter_turns = uint16_t(a.crop_quarter_turns);
    if (a.mask & mmivScreenResolution) v.screen_flag = uint16_t(a.screen_resolution);
}

/// Attributes this view cannot show: the transition fields, scroll-bar modes, colormap modes and quantizer
/// methods it does not know.
bool refused_at_creation(const mmivAttr& a) {
    // A mere mask bit for the effect or the speed is enough to refuse the creation, whatever the
    // value. Both belong to the transition call.
    if (a.mask & (mmivEffect | mmivSpeed)) return true;
    if ((a.mask & mmivScrollBars) && (a.scroll_bars < 0 || a.scroll_bars > bars_both)) return true;
    if ((a.mask & mmivColormapMode) &&
        (a.colormap_mode < colormap_window || a.colormap_mode > colormap_window_quantized))
        return true;
    return (a.mask & mmivQuantizer) && (a.quantizer < 0 || a.quantizer > 2);
}

uiView* class_create(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                     void* class_attributes, uint16_t kind) {
    mmivAttr none{};
    const mmivAttr& a = class_attributes ? *static_cast<mmivAttr*>(class_attributes) : none;
    // The attributes are checked before anything is acquired, so this refusal has nothing to
    // release.
    if (refused_at_creation(a)) return nullptr;
    mmmwAppBlock* block = app_block(context);
    mmilLibRecord library{};
    library.mask = mmilLibOptions;
    if (_MMILG(context, &library) != mmOk) return nullptr;
    auto* v = static_cast<ImageView*>(_UIAPCAL(context, sizeof(ImageView)));
    if (!v) {
        _MMILF(context, &library);
        return nullptr;
    }
    _MMTUBC_BUSYCURSOR(context);
    // The zeroes matter beyond the defaults: the drop functions, place and the failure paths below
    // take a null pointer to mean that a part was not made.
    std::memset(static_cast<void*>(v), 0, sizeof *v);
    v->context = context;
    apply_defaults(*v);
    v->buffer_options = library.options;
    _MMILF(context, &library);
    _UIWNQH(context, nullptr, nullptr, nullptr, &v->bar_height, nullptr);
    _UIWNQV(context, nullptr, nullptr, nullptr, &v->bar_width, nullptr);
    v->direction = block ? block->direction : uint16_t(mmmwLeftToRight);
    copy_attributes(*v, a);
    v->content_view = kind == 1;
    v->screen = screen_resolution(context);
    // A failure is noted rather than returned. The later steps test the flag and are skipped, so
    // that every path from here reaches the line that restores the cursor and the clean-up at the
    // end.
    bool failed = take_resolution(*v) != mmOk;
    take_image_size(*v);
    Rect shown = v->image ? to_screen(*v, Rect{0, 0, int16_t(v->image_width), int16_t(v->image_height)}, v->zoom)
                          : Rect{0, 0, empty_view_size, empty_view_size};
    uiViewAttrs attributes = generic ? *generic : uiViewAttrs{};
    // Only when the caller gives no size at all does the view take the size of the image at its
    // zoom, or a small square without an image.
    if (!(attributes.mask & (uiVwInnerSize | uiVwOuterSize))) {
        attributes.mask |= uiVwInnerSize;
        attributes.innerwd = shown.width;
        attributes.innerht = shown.height;
    }
    // An inner size means the room for the picture, so bars and tool bar are added to it. An outer
    // size is taken as it is, and layout then cuts the parts out of it.
    if ((attributes.mask & uiVwInnerSize) && !(attributes.mask & uiVwOuterSize))
        add_room(*v, attributes.innerwd, attributes.innerht);
    // When the resolution could not be read, no view is made; v->view stays null and the instance
    // is freed directly below.
    if (!failed) v->view = _UIVRC(context, view_class, v, parent, &attributes);
    if (v->view) {
        uiViewAttrs drawn{};
        drawn.mask = uiVwCallback | uiVwCanvasMovable;
        drawn.callback = drawn_event;
        drawn.userdata = reinterpret_cast<uintptr_t>(v);
        drawn.canvasmovable = 1;
        uiDnAttrs canvas{};
        // The canvas is marked as scrolled by bars for a content view too, since its window's bars
        // will drive it.
        if (v->scroll_bars != 0) {
            canvas.mask = uiDnAutoScrolled;
            canvas.autoscrolled = 1;
        }
        v->drawn = _UIDNC(context, v->view, &drawn, &canvas);
        failed = !v->drawn;
        if (v->drawn) _UIVWMP(context, v->drawn);  // shown with the image view, which the application maps
    }
    if (v->view && !failed && own_bars(*v)) {
        // own_bars has ruled out 0 and refused_at_creation has ruled out values beyond the known
        // modes, so "not vertical only" means horizontal or both, and the other way round.
        if (v->scroll_bars != bars_vertical) v->horizontal_bar = make_bar(*v, true);
        if (v->scroll_bars != bars_horizontal) v->vertical_bar = make_bar(*v, false);
        failed = (v->scroll_bars != bars_vertical && !v->horizontal_bar) ||
                 (v->scroll_bars != bars_horizontal && !v->vertical_bar);
    }
    // The tool bar must be made before layout, which reserves its room by tool_view and not by the
    // tool_bar attribute.
    if (v->view && !failed && v->tool_bar == 1) failed = create_tool_bar(*v) != mmOk;
    if (v->view && !failed) {
        // The order counts: layout finds the visible size, compute_canvas centres the image in it,
        // and prepare_colormap chooses the colormap that build_raster paints with.
        layout(*v);
        compute_canvas(*v);
        failed = prepare_colormap(*v) != mmOk || build_raster(*v) != mmOk;
    }
    // The rotation needs the raster, so it follows build_raster; full turns such as 360 or 720
    // leave nothing to do. The selection comes after it, when the turned image is in place.
    if (v->view && !failed && (a.mask & mmivRotation) && v->raster && a.rotation % 360 != 0)
        failed = rotate(*v, a.rotation) != mmOk;
    if (v->view && !failed && (a.mask & mmivSelection)) failed = set_selection(*v, a.selection) != mmOk;
    if (v->view && !failed) reset_canvas_origin(*v);
    _MMTUDC_DEFAULTCURSOR(context);
    // Without a view no destroy event will come, so the instance is freed here. With a view it
    // must not be freed here, as destroying the view does that through class_event and release.
    if (!v->view) {
        _UIAPCFR(context, v);
        return nullptr;
    }
    if (failed) {
        _UIVWD(context, v->view);  // the destroy event frees the instance
        return nullptr;
    }
    return v->view;
}

uiViewClass* find_class(yvContext* context) {
    uiString name{class_name, -1, 0};
    return _UIVCFD(context, &name);
}

/// Keeps the point at the middle of the visible area where it was, after the zoom went from `old_zoom`.
void keep_centre(ImageView& v, uint16_t old_zoom, int16_t old_offset_x, int16_t old_offset_y) {
    int16_t origin_x = 0, origin_y = 0;
    canvas_origin(v, &origin_x, &origin_y);
    auto axis = [&](int16_t offset, int16_t old_offset, int16_t origin, int16_t visible, int16_t displayed) {
        // An axis on which the image now fits is centred by its offset and needs no scrolling, so
        // its origin is 0.
        if (offset != 0) return int16_t(0);
        int32_t half = visible / 2;
        // Where the image used to fit, its corner stood at the old centring offset; otherwise it
        // stood at the canvas origin, which is 0 or negative.
        int32_t old = old_offset != 0 ? old_offset : origin;
        // From zoom 100 to 200 with 200 visible pixels and an old origin of -100, the middle lay
        // 200 into the image. It now lies at 400, so the origin becomes 100 - 400 = -300. For a
        // displayed width of 800, the clamp below allows -600 to 0, which keeps the image's edges
        // from leaving the view's.
        int32_t moved = half - int32_t(std::trunc(double(v.zoom) / old_zoom * (half - old)));
        return int16_t(std::clamp<int32_t>(moved, std::min<int32_t>(0, visible - displayed), 0));
    };
    set_canvas_origin(v, axis(v.offset_x, old_offset_x, origin_x, v.visible_width, v.displayed_width),
                      axis(v.offset_y, old_offset_y, origin_y, v.visible_height, v.displayed_height));
}

// The tests at the top cover the whole record before the image or the layout is touched. After
// them the attributes are applied in turn, so an error from a later step leaves the earlier ones
// in force.
mmStatus set_attributes(ImageView& v, const mmivAttr& a) {
    if (v.transition_running) return mmWrongState;
    // The speed is kept even though the call answers mmBadArgument, and the rest of the record is
    // then not applied.
    if (a.mask & mmivSpeed) {
        v.speed = a.speed;
        return mmBadArgument;
    }
    if (a.mask & mmivEffect) return mmBadArgument;
    if (a.mask & creation_only) return mmCreationOnly;
    // The flags gather what the single attributes require, so that the resolution, the selection
    // and the repaint are each dealt with once, near the end.
    bool refresh = false, new_resolution = false, selection = false;
    if (a.mask & mmivImage) {
        // Dropping the copy also clears v.image, so it has to come before the new image is stored.
        drop_edit_copy(v);
        v.image = a.image;
    }
    if ((a.mask & mmivOutput) && a.output != v.output) {
        v.output = a.output;
        v.has_output = a.output ? 1 : 0;
        damage_tool_bar(v);  // the rotate tool is usable only with an output consumer
    }
    // The raster is rebuilt first, since the new image's size and resolution only matter once it
    // can be shown. With an image, the canvas is computed under new_resolution below; without one,
    // that step is not requested, so sizes and canvas are reset on the spot.
    if (a.mask & mmivImage) {
        drop_undo(v);
        refresh = selection = true;
        if (mmStatus status = build_raster(v); status != mmOk) return status;
        if (v.image) {
            take_image_size(v);
            new_resolution = true;
        } else {
            v.resolution = v.screen;
            v.image_width = v.image_height = 0;
            compute_canvas(v);
        }
    }
    // The new value is reduced to 0 or 1 before the comparison, as it is when stored. The bar is
    // made or destroyed before layout, because layout looks at tool_view.
    if ((a.mask & mmivToolBar) && (a.tool_bar == 1 ? 1 : 0) != v.tool_bar) {
        v.tool_bar = a.tool_bar == 1 ? 1 : 0;
        if (v.tool_bar) {
            if (mmStatus status = create_tool_bar(v); status != mmOk) return status;
        } else {
            destroy_tool_bar(v);
        }
        layout(v);
        compute_canvas(v);
        refresh = selection = true;
    }
    // The comparison uses the clamped zoom, so asking for more than the maximum while already at
    // it changes nothing.
    if ((a.mask & mmivZoom) && (clamp_zoom(a.zoom) != v.zoom || (a.mask & mmivImage))) {
        // The old zoom and offsets must be saved here: compute_canvas overwrites the offsets, and
        // keep_centre needs both states. A new image has no old centre to keep, and its origin is
        // reset below.
        uint16_t old_zoom = v.zoom;
        int16_t old_x = v.offset_x, old_y = v.offset_y;
        v.zoom = clamp_zoom(a.zoom);
        compute_canvas(v);
        if (v.raster && !new_resolution) keep_centre(v, old_zoom, old_x, old_y);
        refresh = selection = true;
    }
    if (a.mask & mmivUndo) v.undo = uint16_t(a.undo);
    if (a.mask & (mmivTransfer | mmivForceIndex | mmivColourReduction)) {
        if (a.mask & mmivTransfer) v.transfer = uint16_t(a.transfer_method);
        if (a.mask & mmivForceIndex) v.force_index = uint16_t(a.force_index);
        if (a.mask & mmivColourReduction) v.colour_reduction = uint16_t(a.colour_reduction);
        refresh = true;
    }
    if ((a.mask & mmivScreenResolution) && uint16_t(a.screen_resolution) != v.screen_flag) {
        v.screen_flag = uint16_t(a.screen_resolution);
        new_resolution = refresh = selection = true;
    }
    if (a.mask & mmivCropQuarterTurns) v.crop_quarter_turns = uint16_t(a.crop_quarter_turns);
    if ((a.mask & mmivRotation) && a.rotation % 360 != 0) {
        if (mmStatus status = rotate(v, a.rotation); status != mmOk) return status;
        refresh = true;
    }
    // A new image and a changed resolution flag share this step. The resolution must be known
    // before the canvas is computed, and the canvas before the origin, which depends on the
    // displayed width.
    if (new_resolution) {
        if (mmStatus status = take_resolution(v); status != mmOk) return status;
        compute_canvas(v);
        reset_canvas_origin(v);
    }
    // A selection given in the record takes the place of the refreshed one. Both wait until zoom,
    // layout and resolution are final, since a position on the display depends on all of them.
    if (a.mask & mmivSelection) {
        if (mmStatus status = set_selection(v, a.selection); status != mmOk) return status;
    } else if (selection) {
        refresh_display_selection(v);
    }
    if (refresh) damage_all(v);
    return mmOk;
}

void get_attributes(const ImageView& v, mmivAttr& a) {
    if (a.mask & mmivImage) a.image = v.image;
    if (a.mask & mmivOutput) a.output = v.output;
    if (a.mask & mmivScrollBars) a.scroll_bars = int16_t(v.scroll_bars);
    if (a.mask & mmivToolBar) a.tool_bar = int16_t(v.tool_bar);
    if (a.mask & mmivZoom) a.zoom = v.zoom;
    if (a.mask & mmivUndo) a.undo = int16_t(v.undo);
    if (a.mask & mmivSelection) {
        // The stored selection counts from the canvas corner, the reported one from the image's
        // corner. With a centring offset of 30, a stored x of 50 is reported as 20.
        a.selection[0] = int16_t(v.selection.x - v.offset_x);
        a.selection[1] = int16_t(v.selection.y - v.offset_y);
        a.selection[2] = v.selection.width;
        a.selection[3] = v.selection.height;
    }
    if (a.mask & mmivColormapMode) a.colormap_mode = int16_t(v.colormap_mode);
    if (a.mask & mmivQuantizer) a.quantizer = int16_t(v.quantizer);
    if (a.mask & mmivColourShare) a.colour_share = v.colour_share;
    if (a.mask & mmivTransfer) a.transfer_method = int16_t(v.transfer);
    if (a.mask & mmivForceIndex) a.force_index = int16_t(v.force_index);
    if (a.mask & mmivColourReduction) a.colour_reduction = int16_t(v.colour_reduction);
    if (a.mask & mmivCropQuarterTurns) a.crop_quarter_turns = int16_t(v.crop_quarter_turns);
    if (a.mask & mmivScreenResolution) a.screen_resolution = int16_t(v.screen_flag);
    if (a.mask & mmivSpeed) a.speed = v.speed;
}

// The transition goes first, because its timer holds a pointer to this view and its clean-up still
// writes to it. The instance itself goes last. An image given by the application is not destroyed
// here; only the view's own copy is.
void release(ImageView& v) {
    cancel_transition(v);
    drop_raster(v);
    drop_undo(v);
    drop_edit_copy(v);
    _UIAPCFR(v.context, &v);
}

/// The layout follows the view's new size also while it is empty, so that a picture pasted later fits it.
void resize(ImageView& v) {
    // The image selection is put back after the new layout, so that the display selection is
    // worked out from the same part of the image as before.
    Rect kept = v.image_selection;
    layout(v);
    compute_canvas(v);
    v.image_selection = kept;
    refresh_display_selection(v);
    damage_all(v);
}

uiStatus class_event(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    auto* v = static_cast<ImageView*>(instance);
    if (!v) return uiOk;
    if (event->op == uiOpViewDestroy) {
        // The flag is set before release so that events arriving while the parts are being freed
        // are ignored. After release the instance is gone, so nothing may touch it and the
        // function returns at once.
        v->destroying = true;
        release(*v);
        return uiOk;
    }
    if (v->destroying) return uiOk;
    switch (event->op) {
        case uiOpViewCreated:
            // The window's bars are tied on this event and not in class_create. By then the view
            // exists, so a failure is reported to the application as an error event instead of
            // failing the creation.
            if (v->content_view && v->scroll_bars != 0)
                if (mmStatus status = take_window_bars(*v); status != mmOk) report(*v, status);
            return uiOk;
        case uiOpResize:
            resize(*v);
            return uiOk;
        // Taking the focus does not use the event up: unlike the cases around it, it goes on to
        // the application's callback below.
        case uiOpFocusIn:
            _UITGTA(context, view);
            _UISETA(context, view);
            break;
        case uiOpCut:
        case uiOpCopy:
        case uiOpPaste:
        case uiOpClear:
        case uiOpKey:
            command_event(*v, event);
            return uiOk;
        default:
            break;
    }
    uiViewAttrs generic{};
    generic.mask = uiVwCallback;
    if (_UIVWG(context, view, &generic) == uiOk && generic.callback) generic.callback(context, event, generic.userdata);
    return uiOk;
}

uiStatus class_set(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    auto* v = static_cast<ImageView*>(instance);
    if (!attributes) return uiOk;
    uiViewAttrs record = *attributes;
    // To the caller this is one view, but the picture lives in the drawn view. An inner size is
    // enlarged by the room for the bars, and the canvas origin is moved to the drawn view and
    // struck from the record, while the enabled state goes to both.
    if (v && v->drawn) {
        if (record.mask & uiVwInnerSize) add_room(*v, record.innerwd, record.innerht);
        uiViewAttrs drawn{};
        drawn.mask = record.mask & (uiVwCanvas | uiVwEnabled);
        drawn.canvasx = record.canvasx;
        drawn.canvasy = record.canvasy;
        drawn.enabled = record.enabled;
        if (drawn.mask) _UIVWS(context, v->drawn, &drawn);
        record.mask &= ~uint32_t(uiVwCanvas);
    }
    return _UIVRS(context, view, &record, &record);
}

uiStatus class_get(yvContext* context, uiView* view, void* instance, uiViewAttrs* attributes) {
    auto* v = static_cast<ImageView*>(instance);
    if (!attributes) return uiOk;
    // The mask is saved because the record passes through the toolkit's own get first; the caller
    // gets it back as it was.
    const uint32_t asked = attributes->mask;
    uiStatus status = _UIVRG(context, view, attributes);
    // This mirrors class_set: the inner size reported is that of the drawn view, without bars and
    // tool bar, and the canvas origin is the drawn view's too.
    if (v && v->drawn && (asked & (uiVwInnerSize | uiVwCanvas))) {
        uiViewAttrs drawn{};
        drawn.mask = uiVwOuterSize | uiVwCanvas;
        if (_UIVWG(context, v->drawn, &drawn) == uiOk) {
            if (asked & uiVwInnerSize) attributes->innerwd = drawn.outerwd, attributes->innerht = drawn.outerht;
            if (asked & uiVwCanvas) attributes->canvasx = drawn.canvasx, attributes->canvasy = drawn.canvasy;
        }
    }
    attributes->mask = asked;
    return status;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Resolution and sizes

Rect to_screen(const ImageView& v, const Rect& r, uint16_t zoom) {
    return convert(r, v.resolution, v.screen, zoom, true);
}
Rect to_image(const ImageView& v, const Rect& r) {
    return convert(r, v.screen, v.resolution, v.zoom, false);
}
// This and the next function serve an image other than the shown one, such as a transition's next
// image, whose resolution is not yet in v.resolution.
Rect to_screen_from(const ImageView& v, const Resolution& from, const Rect& r, uint16_t zoom) {
    return convert(r, from, v.screen, zoom, true);
}
Rect to_image_for(const ImageView& v, const Resolution& to, const Rect& r, uint16_t zoom) {
    return convert(r, v.screen, to, zoom, false);
}

/// A y resolution of 0 counts as none: it would divide by zero.
mmStatus resolution_of(ImageView& v, uiImageSource* source, Resolution* resolution) {
    *resolution = v.screen;
    // The result already holds the screen's resolution, so each early success leaves a usable
    // value. With equal resolutions on both sides, one image pixel is one screen pixel at zoom
    // 100.
    if (v.screen_flag == 1 || !source) return mmOk;
    mmilInfo info{};
    info.mask = mmilInfoResolution;
    mmStatus status = _MMILIG(v.context, source, &info);
    // Here mmBadArgument means that the image library has no information about this source; the
    // screen's resolution then stands, and only other errors are passed on.
    if (status == mmBadArgument) return mmOk;
    if (status != mmOk) return status;
    if (info.x_resolution && info.y_resolution)
        *resolution = Resolution{info.x_resolution, info.y_resolution, info.unit};
    _MMILIF(v.context, &info);
    return mmOk;
}

// The size is 0 by 0 when there is no image or it cannot be asked, and negative sizes count as 0,
// so callers need no status.
void take_image_size(ImageView& v) {
    v.image_width = v.image_height = 0;
    if (!v.image) return;
    uiImageSourceAttrs attributes{};
    attributes.mask = uiImsSize;
    if (_UIIMSG(v.context, v.image, &attributes) == uiOk) {
        v.image_width = uint16_t(std::max<int16_t>(attributes.width, 0));
        v.image_height = uint16_t(std::max<int16_t>(attributes.height, 0));
    }
    _UIIMSF(v.context, v.image, &attributes);
}

void compute_magnification(ImageView& v) {
    // Unlike the zoom, this includes the effect of the resolutions: 300 image pixels displayed as
    // 200 give 66, with the fraction cut off. The product is formed in 32 bits because 100 times a
    // width can exceed 16, and an empty image gives 100 instead of a division by zero.
    v.magnification = v.image_width ? uint16_t(uint32_t(100) * uint16_t(v.displayed_width) / v.image_width) : 100;
}

/// The displayed size at the zoom, the canvas and the centring offsets.
void compute_canvas(ImageView& v) {
    Rect shown = to_screen(v, Rect{0, 0, int16_t(v.image_width), int16_t(v.image_height)}, v.zoom);
    v.displayed_width = shown.width;
    v.displayed_height = shown.height;
    // An image displayed 201 wide in 300 visible pixels gets a canvas of 300 and an offset of 49.
    // One displayed 400 wide gets a canvas of 400 and no offset, and is scrolled instead.
    auto fit = [](int16_t displayed, int16_t visible, int16_t& canvas, int16_t& offset) {
        if (displayed < visible) {
            canvas = visible;
            offset = int16_t((visible - displayed) / 2);
        } else {
            canvas = displayed;
            offset = 0;
        }
    };
    fit(v.displayed_width, v.visible_width, v.canvas_width, v.offset_x);
    fit(v.displayed_height, v.visible_height, v.canvas_height, v.offset_y);
    if (v.drawn) {
        uiDnAttrs canvas{};
        canvas.mask = uiDnCanvasSize;
        canvas.canvaswd = v.canvas_width;
        canvas.canvasht = v.canvas_height;
        // With nothing to show, the offsets would otherwise be half the visible size. The raster
        // is tested as well as the image, because build_raster can leave a raster without an
        // image.
        if (_UIDNS(v.context, v.drawn, &canvas) == uiOk && !v.image && !v.raster)
            v.displayed_width = v.displayed_height = v.offset_x = v.offset_y = 0;
    }
    compute_magnification(v);
}

void set_canvas_origin(ImageView& v, int16_t x, int16_t y) {
    if (!v.drawn) return;
    uiViewAttrs origin{};
    origin.mask = uiVwCanvas;
    origin.canvasx = x;
    origin.canvasy = y;
    _UIVWS(v.context, v.drawn, &origin);
}

// The origin is where the canvas corner lies in the visible area, so scrolling 40 pixels to the
// right gives -40. Without a drawn view the answer is 0, 0.
void canvas_origin(ImageView& v, int16_t* x, int16_t* y) {
    uiViewAttrs origin{};
    origin.mask = uiVwCanvas;
    if (v.drawn) _UIVWG(v.context, v.drawn, &origin);
    *x = origin.canvasx;
    *y = origin.canvasy;
}

// In a right-to-left layout the right end of a wide image is shown first: 200 visible pixels of
// 500 displayed give an origin of -300. An image that fits is already centred by its offset.
void reset_canvas_origin(ImageView& v) {
    bool right = v.direction == mmmwRightToLeft && v.displayed_width >= v.visible_width;
    set_canvas_origin(v, right ? int16_t(v.visible_width - v.displayed_width) : int16_t(0), 0);
}

void damage_all(ImageView& v) {
    if (v.drawn) _UIVWAD(v.context, v.drawn, nullptr);
}

void damage(ImageView& v, const Rect& canvas) {
    if (!v.drawn || canvas.width <= 0 || canvas.height <= 0) return;
    const uiViewRect area{canvas.x, canvas.y, canvas.width, canvas.height};
    _UIVWAD(v.context, v.drawn, &area);
}

void layout(ImageView& v) {
    uiViewAttrs inner{};
    inner.mask = uiVwInnerSize;
    // The toolkit's generic get is used because class_get would answer an inner size with that of
    // the drawn view, the very size to be computed here.
    if (_UIVRG(v.context, v.view, &inner) != uiOk) return;
    const bool left_to_right = v.direction != mmmwRightToLeft;
    const int16_t tools = v.tool_view ? tool_bar_width : 0;
    // An inner size of 500 by 300 with two bars of 15 and no tool bar leaves 485 by 285 visible.
    // The limit of 0 keeps a view smaller than its bars from getting a negative size.
    v.visible_width = std::max<int16_t>(int16_t(inner.innerwd - tools - (vertical_bar_room(v) ? v.bar_width : 0)), 0);
    v.visible_height = std::max<int16_t>(int16_t(inner.innerht - (horizontal_bar_room(v) ? v.bar_height : 0)), 0);
    // From left to right the order is tool bar, drawn view, vertical bar; from right to left it is
    // mirrored. In the example above, the drawn view starts at 0 with the bar at 485, or at 15
    // with the bar at 0.
    int16_t x = 0;
    if (v.tool_view && left_to_right)
        x = tool_bar_width;
    else if (!left_to_right && vertical_bar_room(v))
        x = v.bar_width;
    place(v.context, v.drawn, x, 0, v.visible_width, v.visible_height);
    place(v.context, v.tool_view, left_to_right ? int16_t(0) : int16_t(inner.innerwd - tool_bar_width), 0,
          tool_bar_width, inner.innerht);
    place(v.context, v.horizontal_bar, x, v.visible_height, v.visible_width, v.bar_height);
    place(v.context, v.vertical_bar, left_to_right ? int16_t(x + v.visible_width) : int16_t(0), 0, v.bar_width,
          v.visible_height);
}

// ---------------------------------------------------------------------------------------------------------------
// Colormap and raster

namespace {

/// A shared cell of the colour in the colormap.
mmStatus allocate_colour(ImageView& v, uiColormap* colormap, uint16_t red, uint16_t green, uint16_t blue, uint16_t kind,
                         int32_t* cell) {
    // The kind decides whether the cell is shared or may be rewritten. Callers that need only the
    // colour's presence in the colormap pass a null cell.
    uiColorDesc colour{};
    colour.mask = uiCdType | uiCdRgb;
    colour.type = kind;
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    return _UICOAD(v.context, colormap, &colour, cell);
}

// The same description serves to write the copy and to read it back, so both sides agree on buffer
// and format. The copied type includes its terminating zero.
mmilMediaRecord copy_record(mmmmBuffer* buffer) {
    mmilMediaRecord record{};
    record.mask = mmilMediaReference | mmilMediaType;
    record.reference.kind = mmrpKindMemory;
    record.reference.buffer = buffer;
    std::memcpy(record.type, edit_copy_format, sizeof edit_copy_format);
    return record;
}

/// Reads the application's source once into a copy of the view's own, which the view shows from then on.
mmStatus make_edit_copy(ImageView& v) {
    mmmmBuffer* buffer = _MMMMSA(v.context, 0, v.buffer_options);
    if (!buffer) return mmNoMemory;
    mmilMediaRecord record = copy_record(buffer);
    uiImageConsumer* consumer = _MMILKC(v.context, &record);
    const uiImageOptions options{uiImoDither, 0, 0, 0};
    mmStatus status = consumer ? _UIIMCP(v.context, consumer, v.image, &options, nullptr, nullptr) : mmFailed;
    // The consumer is closed before the copy is opened as a source, so that the buffer has been
    // written completely when it is read.
    if (consumer) _UIIMKD(v.context, consumer);
    uiImageSource* copy = status == mmOk ? _MMILSRC(v.context, &record) : nullptr;
    if (!copy) {
        // On failure the buffer is freed and v.image still points to the application's source. On
        // success the view owns both buffer and source until drop_edit_copy.
        _MMMMSF(v.context, buffer);
        return status == mmOk ? mmFailed : status;
    }
    v.edit_copy = buffer;
    v.image = copy;
    return mmOk;
}

/// The colours the shown image needs, at most the view's share of the display's palette, chosen by the toolkit's
/// quantizer and allocated in the colormap in the quantizer's order.
mmStatus quantize_into(ImageView& v, uint16_t budget) {
    uiQuantizerAttrs attributes{};
    attributes.mask = uiImqMethod | uiImqMaxColors;
    attributes.method = v.quantizer;
    // A budget above 256 is cut to 256. The caller does not come here with a budget of 0.
    attributes.maxcolors = std::min<uint16_t>(budget, most_quantized);
    uiImageConsumer* quantizer = _UIIMQC(v.context, &attributes);
    if (!quantizer) return mmFailed;
    const uiImageOptions options{uiImoDither, 0, 0, 0};
    mmStatus status = _UIIMCP(v.context, quantizer, v.image, &options, nullptr, nullptr);
    uiQuantizerAttrs result{};
    result.mask = uiImqResult;
    if (status == mmOk) status = _UIIMQG(v.context, quantizer, &result);
    if (status == mmOk && result.result) {
        const uiColorTableAttrs& table = *result.result;
        for (uint16_t i = 0; i < table.count && status == mmOk; ++i) {
            // Each entry holds red, green and blue in turn, so entry 2 starts at component 6. The
            // first colour that cannot be allocated ends the loop, and the quantizer is still
            // released below.
            const uint16_t* rgb = table.components + 3 * i;
            status = allocate_colour(v, v.colormap, rgb[0], rgb[1], rgb[2], uiCellShared, nullptr);
        }
    }
    _UIIMQF(v.context, &result);
    _UIIMQD(v.context, quantizer);
    return status;
}

}  // namespace

// This has to run before build_raster, which uses v.colormap for images without a colour table of
// their own.
mmStatus prepare_colormap(ImageView& v) {
    uiWindow* window = _UIVWGW(v.context, v.view);
    if (v.colormap_mode == colormap_window) {
        v.colormap = window ? _UIWNGP(v.context, window) : nullptr;
        return mmOk;
    }
    v.colormap = v.colormap_mode == colormap_default_quantized ? _UIWSDP(v.context)
                                                               : (window ? _UIWNGP(v.context, window) : nullptr);
    if (!v.image) return mmOk;
    uiSurfaceAttrs surface{};
    surface.mask = uiSfVisualClass | uiSfColors;
    _UISFG(v.context, nullptr, &surface);
    _UISFF(v.context, &surface);
    // A display with direct colours, or one that reports no palette, has no cells to share out, so
    // the chosen colormap is used as it is.
    if (surface.visual_class == uiVisualDirect || surface.colors == 0) return mmOk;
    uiImageSourceAttrs source{};
    source.mask = uiImsType;
    mmStatus status = _UIIMSG(v.context, v.image, &source);
    const uint16_t type = source.type;
    _UIIMSF(v.context, v.image, &source);
    if (status != mmOk) return status;
    // A bilevel image needs just black and white, so neither a copy nor the quantizer is involved.
    if (type == uiImageBilevel) {
        status = allocate_colour(v, v.colormap, 0, 0, 0, uiCellShared, nullptr);
        return status == mmOk ? allocate_colour(v, v.colormap, full, full, full, uiCellShared, nullptr) : status;
    }
    // A second copy would overwrite the pointer to the first one's buffer, which could then no
    // longer be freed.
    if (v.edit_copy) return mmFailed;
    // The image is read twice, by the quantizer and then for the raster. Both passes read this
    // copy, so the application's source is read once.
    if ((status = make_edit_copy(v)) != mmOk) return status;
    // The share is counted in 16 bits; a colormap already fuller than the share leaves no room at all.
    const uint16_t share = uint16_t(uint32_t(v.colour_share) * uint16_t(surface.colors) / 100);
    const uint16_t in_use = _UICPGS(v.context, v.colormap);
    // With a share of 75 and 256 colours the view may fill the colormap up to 192 cells. With 40
    // in use the budget is 152; with 200 in use it is 0, and the unsigned subtraction would wrap
    // without this test.
    const uint16_t budget = share > in_use ? uint16_t(share - in_use) : uint16_t(0);
    // The cell is given back at once; if it cannot be had, the call fails before any colour is
    // quantized.
    if (v.colormap_mode == colormap_window_quantized) {
        int32_t cell = 0;
        if ((status = allocate_colour(v, v.colormap, 0, 0, 0, uiCellReadWrite, &cell)) != mmOk) return status;
        _UICORE(v.context, v.colormap, cell);
    }
    return budget ? quantize_into(v, budget) : mmOk;
}

// v.image is destroyed only when it is the view's own copy, which a non-null edit_copy marks. The
// source goes before the buffer it reads from.
void drop_edit_copy(ImageView& v) {
    if (!v.edit_copy) return;
    if (v.image) _UIIMSD(v.context, v.image);
    _MMMMSF(v.context, v.edit_copy);
    v.edit_copy = nullptr;
    v.image = nullptr;
}

// The reader goes before the raster it reads. Clearing the pointers makes a second call harmless
// and lets raster_source make a new reader for the next raster.
void drop_raster(ImageView& v) {
    if (v.raster_source) _UIIMSD(v.context, v.raster_source);
    if (v.raster) _UIIMRD(v.context, v.raster);
    if (v.raster_colormap) _UICPD(v.context, v.raster_colormap);
    v.raster_source = nullptr;
    v.raster = nullptr;
    v.raster_colormap = nullptr;
}

// The caller owns the raster and, if one is returned, the colormap, and must free both. On failure
// the result is null and there is no colormap left to free.
uiRaster* make_raster(ImageView& v, uiImageSource* image, uiColormap** own_colormap) {
    *own_colormap = nullptr;
    uiImageSourceAttrs source{};
    source.mask = uiImsType | uiImsSize | uiImsColorTable;
    uiStatus status = _UIIMSG(v.context, image, &source);
    // Type and size are copied out, and the colormap is built from the colour table, before the
    // attributes are released.
    uint16_t type = source.type;
    int16_t width = source.width, height = source.height;
    // An indexed image is shown in a colormap of its own colours; any other in the prepared one.
    uiColormap* own =
        status == uiOk && type == uiImageIndex && source.colortable ? _UICPFCT(v.context, source.colortable) : nullptr;
    _UIIMSF(v.context, image, &source);
    if (status != uiOk || width <= 0 || height <= 0) {
        if (own) _UICPD(v.context, own);
        return nullptr;
    }
    uiColormap* colormap = own ? own : v.colormap;
    uiSurface* display = _UIWSGS(v.context, surface_screen);
    uiImageOptions options{uiImoDither, 0, 0, 0};
    uiRasterAttrs attributes{};
    attributes.mask =
        uiImrSource | uiImrOptions | uiImrSize | uiImrSurface | uiImrKind | (colormap ? uint32_t(uiImrColormap) : 0u);
    attributes.source = image;
    attributes.options = &options;
    attributes.width = width;
    attributes.height = height;
    attributes.surface = display;
    attributes.colormap = colormap;
    attributes.kind = type;
    uiRaster* raster = _UIIMRC(v.context, &attributes);
    if (raster)
        *own_colormap = own;
    else if (own)
        _UICPD(v.context, own);
    return raster;
}

// The old raster is dropped first, so after a failure the view has none. No image is a success
// without a raster. When the image was the view's copy, v.image is null afterwards while the
// raster remains, so code that asks whether something is shown has to test the raster.
mmStatus build_raster(ImageView& v) {
    drop_raster(v);
    if (!v.image) return mmOk;
    v.raster = make_raster(v, v.image, &v.raster_colormap);
    // From now on the raster is the image: the view's copy is not read again.
    drop_edit_copy(v);
    return v.raster ? mmOk : mmFailed;
}

// The reader is made on first use and kept until drop_raster. The view owns it, so callers must
// not destroy it.
uiImageSource* raster_source(ImageView& v) {
    if (!v.raster_source && v.raster) v.raster_source = _UIIMRSC(v.context, v.raster);
    return v.raster_source;
}

// ---------------------------------------------------------------------------------------------------------------
// Painting and events

Rect intersect(const Rect& a, const Rect& b) {
    int32_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    int32_t right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    // An empty result is all zeroes, so callers need to test only the width. Rectangles that
    // merely touch, such as 0 to 10 and 10 to 20, count as not overlapping.
    if (right <= left || bottom <= top) return Rect{};
    return Rect{int16_t(left), int16_t(top), int16_t(right - left), int16_t(bottom - top)};
}

void paint(ImageView& v, const Rect& exposed) {
    if (!v.raster || v.transition_running) return;
    Rect area = exposed;
    // With this setting the whole visible area is painted, whatever part was exposed. An origin of
    // -40 means that the visible area starts at 40 on the canvas.
    if (v.colour_reduction == 1) {
        int16_t x = 0, y = 0;
        canvas_origin(v, &x, &y);
        area = Rect{int16_t(-x), int16_t(-y), v.visible_width, v.visible_height};
    }
    // Taking off the centring offset turns canvas coordinates into positions in the displayed
    // image, and the clipping leaves out the margins around it.
    area = intersect(Rect{int16_t(area.x - v.offset_x), int16_t(area.y - v.offset_y), area.width, area.height},
                     Rect{0, 0, v.displayed_width, v.displayed_height});
    if (!area.width) return;
    Rect source = intersect(to_image(v, snap(v, area)), Rect{0, 0, int16_t(v.image_width), int16_t(v.image_height)});
    if (!source.width) return;
    // The target is computed back from the whole image pixels chosen above, not taken from the
    // exposed area, so source and target cover the same pixels. At zoom 200, source pixels 5 to 14
    // are painted at 10 to 29.
    Rect target = to_screen(v, source, v.zoom);
    const uiImageRect source_rect{source.x, source.y, source.width, source.height};
    // The raster is already in the display's form: shown at its own size it is copied as it stands.
    bool drawn = false;
    if (target.width == source.width && target.height == source.height) {
        const uiImagePoint at{int16_t(target.x + v.offset_x), int16_t(target.y + v.offset_y)};
        drawn = _UIOIMR(v.context, v.raster, &source_rect, &at) == uiOk;
    }
    // This path serves scaled images and also a direct copy that failed.
    if (!drawn) {
        uiImageSource* from = raster_source(v);
        if (!from) return;
        const uiImageOptions options{painting_options, v.transfer, v.force_index, v.colour_reduction};
        const uiImageRect target_rect{int16_t(target.x + v.offset_x), int16_t(target.y + v.offset_y), target.width,
                                      target.height};
        _UIOIM(v.context, from, &options, &source_rect, &target_rect);
    }
    // The picture has just been painted over the band, so the band is drawn again on top.
    if (v.band_shown) draw_band(v);
}

// The event is copied so that its target can be changed to the image view, the only view the
// application knows, without altering the caller's event.
void pass_on(ImageView& v, uiEvent* event) {
    uiViewAttrs generic{};
    generic.mask = uiVwCallback;
    if (_UIVWG(v.context, v.view, &generic) != uiOk || !generic.callback) return;
    uiEvent copy = *event;
    copy.target = v.view;
    generic.callback(v.context, &copy, generic.userdata);
}

// The value travels in the first two bytes of the event data and is read back after delivery, so a
// handler can answer by overwriting it. If nobody does, the value sent is returned.
uint16_t send_event(ImageView& v, uint16_t op, uint16_t value) {
    uiEvent event{};
    event.op = op;
    event.target = v.view;
    std::memcpy(event.data.bytes, &value, sizeof value);
    _UIEDVW(v.context, v.view, &event);
    std::memcpy(&value, event.data.bytes, sizeof value);
    return value;
}

void report(ImageView& v, mmStatus status) {
    if (status == mmOk) return;
    // The cursor is restored first, since an error can end an operation that had set the busy
    // cursor.
    _MMTUDC_DEFAULTCURSOR(v.context);
    send_event(v, mmivEventError, uint16_t(status));
}

// The comparison of classes protects the cast: a view of another class, or any view while this
// class is not registered, gives null. The exported functions turn that into mmFailed.
ImageView* instance_of(yvContext* context, uiView* view) {
    if (!context || !view) return nullptr;
    uiViewClass* view_class = _UIVWGC(context, view);
    if (!view_class || view_class != find_class(context)) return nullptr;
    return static_cast<ImageView*>(_UIVRGI(context, view));
}

}  // namespace mediawid

using namespace mediawid;

MEDIAWID_API mmStatus _MMIVST(yvContext* context) {
    // Registering twice is harmless, so an application may call this itself or leave it to _MMIVC.
    if (find_class(context)) return mmOk;
    uiVcAttrs attributes{};
    attributes.mask = class_methods;
    attributes.name = uiString{class_name, -1, 0};
    attributes.create = class_create;
    attributes.set = class_set;
    attributes.get = class_get;
    attributes.event = class_event;
    return _UIVCC(context, &attributes) ? mmOk : mmFailed;
}

MEDIAWID_API mmStatus _MMIVSD(yvContext* context) {
    return _UIVCD(context, find_class(context));
}

MEDIAWID_API uiView* _MMIVC(yvContext* context, uiView* parent, uiViewAttrs* generic, mmivAttr* attributes) {
    // A null generic record becomes an empty one, whose missing size makes class_create fit the
    // view to the image. The class attributes may stay null, as class_create has its own empty
    // record for them.
    if (!find_class(context) && _MMIVST(context) != mmOk) return nullptr;
    uiViewAttrs none{};
    return _UIVWC(context, find_class(context), parent, generic ? generic : &none, attributes);
}

MEDIAWID_API mmStatus _MMIVS(yvContext* context, uiView* view, mmivAttr* attributes) {
    ImageView* v = instance_of(context, view);
    if (!v) return mmFailed;
    if (!attributes) return mmMissing;
    return set_attributes(*v, *attributes);
}

MEDIAWID_API mmStatus _MMIVG(yvContext* context, uiView* view, mmivAttr* attributes) {
    ImageView* v = instance_of(context, view);
    if (!v) return mmFailed;
    if (!attributes) return mmMissing;
    // During a wipe v.image is already the next image while the raster is still the old one, so
    // the image is not reported until the transition is over.
    if ((attributes->mask & mmivImage) && v->transition_running) return mmWrongState;
    get_attributes(*v, *attributes);
    // The other requested attributes are filled in even when the effect was asked for; the status
    // only says that the effect was not.
    return (attributes->mask & mmivEffect) ? mmNotReportable : mmOk;
}

MEDIAWID_API void _MMIVF(yvContext*, mmivAttr*) {}

MEDIAWID_API mmStatus _MMIVU(yvContext* context, uiViewAttrs* generic) {
    return _UIVRU(context, generic);
}

MEDIAWID_API mmStatus _MMIVD(yvContext* context, uiView* view) {
    ImageView* v = instance_of(context, view);
    if (!v) return mmFailed;
    // Only this call refuses during a transition. If the view is destroyed in another way, release
    // cancels the transition.
    if (v->transition_running) return mmWrongState;
    return _UIVWD(context, view);
}

MEDIAWID_API mmStatus _MMIVKN(yvContext* context, uiView* view) {
    ImageView* v = instance_of(context, view);
    if (!v) return mmFailed;
    // The pixels come from the raster, so it is the raster that must exist; the image is needed
    // only for the information passed on below.
    if (!v->output || !v->raster) return mmWrongState;
    uiImageSource* source = raster_source(*v);
    if (!source) return mmFailed;
    const uiImageOptions options{uiImoDither, 0, 0, 0};
    uiStatus copied = _UIIMCP(context, v->output, source, &options, nullptr, nullptr);
    if (copied != uiOk) return copied;
    // After a quantized colormap mode the view may hold a raster but no image. The pixels have
    // been delivered by now, so this counts as success.
    if (!v->image) return mmOk;
    mmilInfo info{};
    info.mask = mmilInfoAll;
    mmStatus status = _MMILIG(context, v->image, &info);
    if (status == mmOk) status = _MMILIP(context, v->output, &info);
    _MMILIF(context, &info);
    // Here mmBadArgument means that the image or the consumer has no such information to exchange,
    // which does not spoil the delivered picture. Other errors are returned although the pixels
    // have already gone out.
    return status == mmBadArgument ? mmOk : status;
}
