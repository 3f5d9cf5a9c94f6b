// The image view: its class, attributes, resolution scaling, layout, raster and painting, and the hand-over of
// the shown image to the application's output consumer.
#include "core.h"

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

constexpr const char* class_name = "ImageView";
constexpr uint32_t class_methods = uiVcName | uiVcCreate | uiVcSet | uiVcGet | uiVcEvent;
constexpr uint32_t creation_only = mmivScrollBars | mmivColormapMode | mmivQuantizer | mmivColourShare;
constexpr uint32_t not_yet_built = mmivSelection;
constexpr int32_t rotation_units = 64;  // the toolkit's angle: 1/64 degrees in the high word
constexpr int32_t rotation_method = 3;  // in the low word
constexpr uint16_t default_zoom = 100;
constexpr uint16_t default_share = 75;
constexpr int16_t default_transfer = 3;
constexpr uint8_t default_speed = 2;
constexpr int16_t empty_view_size = 10;
constexpr uint16_t unit_inch = 0;
constexpr uint16_t unit_centimetre = 1;
constexpr uint16_t colormap_window = 1, colormap_default_quantized = 2, colormap_window_quantized = 3;
constexpr uint16_t visual_true_colour = 3;
constexpr uint16_t surface_screen = 1;
constexpr uint32_t painting_options = uiImoMethod | uiImoForceGrey | uiImoDither;

struct Resolution {
    uint16_t x = 0, y = 0, unit = unit_inch;
    bool operator==(const Resolution&) const = default;
};

struct Rect {
    int16_t x = 0, y = 0, width = 0, height = 0;
};

struct ImageView {
    yvContext* context;
    uiImageSource* image;
    uiImageConsumer* output;
    uint16_t has_output;
    uint16_t scroll_bars, tool_bar, zoom, undo, crop_quarter_turns;
    uint16_t colormap_mode, quantizer, colour_share, transfer, force_index, colour_reduction, screen_flag;
    uint32_t effect;
    uint8_t speed;
    uiView* view;
    uiView* drawn;
    uint16_t content_view;
    Resolution screen, resolution;
    uiColormap* colormap;
    uiRaster* raster;
    uiImageSource* raster_source;
    uint16_t image_width, image_height;
    int16_t visible_width, visible_height, canvas_width, canvas_height, displayed_width, displayed_height;
    int16_t offset_x, offset_y;
    uint16_t magnification;
    uiRaster* undo_raster;  // the raster before the last rotation
    uint16_t undo_width, undo_height;
    uint16_t undo_available;
    mmmmOptions* buffer_options;
    uint16_t direction;
    bool destroying;
};

// ---------------------------------------------------------------------------------------------------------------
// Resolution and sizes

/// A length moved from one resolution to another at a zoom, rounded half up.
int16_t scale(int32_t length, double factor) {
    return static_cast<int16_t>(std::trunc(0.5 + length * factor));
}

double unit_factor(const Resolution& from, const Resolution& to) {
    if (from.unit == unit_inch && to.unit == unit_centimetre) return 2.54;
    if (from.unit == unit_centimetre && to.unit == unit_inch) return 0.39370078f;
    return 1.0;
}

/// Image pixels to screen pixels (to_screen) or back, at the zoom.
Rect convert(const Rect& r, const Resolution& from, const Resolution& to, uint16_t zoom, bool to_screen) {
    if (from == to && zoom == default_zoom) return r;
    double z = to_screen ? zoom / 100.0 : 100.0 / zoom;
    double u = unit_factor(from, to);
    double fx = double(to.x) / from.x * u * z, fy = double(to.y) / from.y * u * z;
    return Rect{scale(r.x, fx), scale(r.y, fy), scale(r.width, fx), scale(r.height, fy)};
}

Rect to_screen(const ImageView& v, const Rect& r, uint16_t zoom) {
    return convert(r, v.resolution, v.screen, zoom, true);
}
Rect to_image(const ImageView& v, const Rect& r) {
    return convert(r, v.screen, v.resolution, v.zoom, false);
}

Resolution screen_resolution(yvContext* context) {
    uiSurfaceAttrs surface{};
    surface.mask = uiSfResolution;
    _UISFG(context, nullptr, &surface);
    _UISFF(context, &surface);
    return Resolution{uint16_t(surface.pixels_per_inch_x), uint16_t(surface.pixels_per_inch_y), unit_inch};
}

/// The image's own resolution, or the screen's when the flag says so, there is no image, or the library knows
/// none. A y resolution of 0 counts as none: it would divide by zero.
mmStatus take_resolution(ImageView& v) {
    v.resolution = v.screen;
    if (v.screen_flag == 1 || !v.image) return mmOk;
    mmilInfo info{};
    info.mask = mmilInfoResolution;
    mmStatus status = _MMILIG(v.context, v.image, &info);
    if (status == mmBadArgument) return mmOk;
    if (status != mmOk) return status;
    if (info.x_resolution && info.y_resolution)
        v.resolution = Resolution{info.x_resolution, info.y_resolution, info.unit};
    _MMILIF(v.context, &info);
    return mmOk;
}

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
    v.magnification = v.image_width ? uint16_t(uint32_t(100) * uint16_t(v.displayed_width) / v.image_width) : 100;
}

/// The displayed size at the zoom, the canvas and the centring offsets.
void compute_canvas(ImageView& v) {
    Rect shown = to_screen(v, Rect{0, 0, int16_t(v.image_width), int16_t(v.image_height)}, v.zoom);
    v.displayed_width = shown.width;
    v.displayed_height = shown.height;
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

/// Left aligned, or the right edge shown for a right-to-left view whose image fills the width.
void reset_canvas_origin(ImageView& v) {
    bool right = v.direction == mmmwRightToLeft && v.displayed_width >= v.visible_width;
    set_canvas_origin(v, right ? int16_t(v.visible_width - v.displayed_width) : int16_t(0), 0);
}

void damage_all(ImageView& v) {
    if (v.drawn) _UIVWAD(v.context, v.drawn, nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Colormap and raster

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
    if (surface.visual_class == visual_true_colour || surface.colors == 0) return mmOk;
    // Colour quantization for palette displays is not in this build.
    return mmBadArgument;
}

void drop_raster(ImageView& v) {
    if (v.raster_source) _UIIMSD(v.context, v.raster_source);
    if (v.raster) _UIIMRD(v.context, v.raster);
    v.raster_source = nullptr;
    v.raster = nullptr;
}

mmStatus build_raster(ImageView& v) {
    drop_raster(v);
    if (!v.image) return mmOk;
    if (v.image_width == 0 || v.image_height == 0) return mmFailed;
    uiSurface* display = _UIWSGS(v.context, surface_screen);
    uiImageSourceAttrs source{};
    source.mask = uiImsType;
    uiStatus status = _UIIMSG(v.context, v.image, &source);
    uint16_t type = source.type;
    _UIIMSF(v.context, v.image, &source);
    if (status != uiOk) return mmFailed;
    uiImageOptions options{uiImoDither, 0, 0, 0};
    uiRasterAttrs attributes{};
    attributes.mask =
        uiImrSource | uiImrOptions | uiImrSize | uiImrSurface | uiImrKind | (v.colormap ? uint32_t(uiImrColormap) : 0u);
    attributes.source = v.image;
    attributes.options = &options;
    attributes.width = int16_t(v.image_width);
    attributes.height = int16_t(v.image_height);
    attributes.surface = display;
    attributes.colormap = v.colormap;
    attributes.kind = type;
    v.raster = _UIIMRC(v.context, &attributes);
    return v.raster ? mmOk : mmFailed;
}

uiImageSource* raster_source(ImageView& v) {
    if (!v.raster_source && v.raster) v.raster_source = _UIIMRSC(v.context, v.raster);
    return v.raster_source;
}

// ---------------------------------------------------------------------------------------------------------------
// Painting and events

Rect intersect(const Rect& a, const Rect& b) {
    int32_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    int32_t right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return Rect{};
    return Rect{int16_t(left), int16_t(top), int16_t(right - left), int16_t(bottom - top)};
}

void paint(ImageView& v, const Rect& exposed) {
    if (!v.raster) return;
    Rect area = exposed;
    if (v.colour_reduction == 1) {
        uiViewAttrs origin{};
        origin.mask = uiVwCanvas;
        _UIVWG(v.context, v.drawn, &origin);
        area = Rect{int16_t(-origin.canvasx), int16_t(-origin.canvasy), v.visible_width, v.visible_height};
    }
    area = intersect(Rect{int16_t(area.x - v.offset_x), int16_t(area.y - v.offset_y), area.width, area.height},
                     Rect{0, 0, v.displayed_width, v.displayed_height});
    if (!area.width) return;
    Rect source = intersect(to_image(v, area), Rect{0, 0, int16_t(v.image_width), int16_t(v.image_height)});
    if (!source.width) return;
    Rect target = to_screen(v, source, v.zoom);
    const uiImageRect source_rect{source.x, source.y, source.width, source.height};
    // The raster is already in the display's form: shown at its own size it is copied as it stands.
    if (target.width == source.width && target.height == source.height) {
        const uiImagePoint at{int16_t(target.x + v.offset_x), int16_t(target.y + v.offset_y)};
        if (_UIOIMR(v.context, v.raster, &source_rect, &at) == uiOk) return;
    }
    uiImageSource* from = raster_source(v);
    if (!from) return;
    const uiImageOptions options{painting_options, v.transfer, v.force_index, v.colour_reduction};
    const uiImageRect target_rect{int16_t(target.x + v.offset_x), int16_t(target.y + v.offset_y), target.width,
                                  target.height};
    _UIOIM(v.context, from, &options, &source_rect, &target_rect);
}

/// Hands an event of the drawn view to the application's callback of the image view.
void pass_on(ImageView& v, uiEvent* event) {
    uiViewAttrs generic{};
    generic.mask = uiVwCallback;
    if (_UIVWG(v.context, v.view, &generic) != uiOk || !generic.callback) return;
    uiEvent copy = *event;
    copy.target = v.view;
    generic.callback(v.context, &copy, generic.userdata);
}

void drawn_event(yvContext*, uiEvent* event, uintptr_t user_data) {
    auto& v = *reinterpret_cast<ImageView*>(user_data);
    if (v.destroying || event->op == uiOpViewDestroy) return;
    if (event->op == uiOpExpose) {
        paint(v, Rect{event->data.expose.x, event->data.expose.y, event->data.expose.width, event->data.expose.height});
    } else if (event->op == uiOpResize) {
        damage_all(v);
    }
    pass_on(v, event);
}

void drop_undo(ImageView& v) {
    if (v.undo_raster) _UIIMRD(v.context, v.undo_raster);
    v.undo_raster = nullptr;
    v.undo_available = 0;
}

void release(ImageView& v) {
    drop_raster(v);
    drop_undo(v);
    _UIAPCFR(v.context, &v);
}

uiStatus class_event(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    auto* v = static_cast<ImageView*>(instance);
    if (!v) return uiOk;
    if (event->op == uiOpViewDestroy) {
        v->destroying = true;
        release(*v);
        return uiOk;
    }
    if (v->destroying) return uiOk;
    if (event->op == uiOpResize) {
        uiViewAttrs inner{};
        inner.mask = uiVwInnerSize;
        if (_UIVWG(context, view, &inner) == uiOk && v->drawn) {
            v->visible_width = inner.innerwd;
            v->visible_height = inner.innerht;
            uiViewAttrs size{};
            size.mask = uiVwOuterSize;
            size.outerwd = inner.innerwd;
            size.outerht = inner.innerht;
            _UIVWS(context, v->drawn, &size);
            compute_canvas(*v);
            damage_all(*v);
        }
        return uiOk;
    }
    if (event->op == uiOpViewCreated) return uiOk;
    uiViewAttrs generic{};
    generic.mask = uiVwCallback;
    if (_UIVWG(context, view, &generic) == uiOk && generic.callback) generic.callback(context, event, generic.userdata);
    return uiOk;
}

uiStatus class_set(yvContext* context, uiView* view, void*, const uiViewAttrs* attributes) {
    return _UIVRS(context, view, attributes, attributes);
}

uiStatus class_get(yvContext* context, uiView* view, void*, uiViewAttrs* attributes) {
    return _UIVRG(context, view, attributes);
}

// ---------------------------------------------------------------------------------------------------------------
// Rotation and undo

int16_t raster_size(yvContext* context, uiRaster* raster, int16_t* height) {
    uiRasterAttrs size{};
    size.mask = uiImrSize;
    _UIIMRG(context, raster, &size);
    *height = size.height;
    int16_t width = size.width;
    _UIIMRF(context, &size);
    return width;
}

/// The middle of a turned raster at the former size in each direction where the turned one is larger; null
/// when it cannot be made.
uiRaster* crop_turned(ImageView& v, uiRaster* turned) {
    uiRasterAttrs kind{};
    kind.mask = uiImrSize | uiImrSurface | uiImrColormap | uiImrKind;
    if (_UIIMRG(v.context, turned, &kind) != uiOk) return nullptr;
    auto middle = [](int16_t turned_length, uint16_t former, int16_t& start, int16_t& length) {
        if (turned_length > int16_t(former)) {
            start = int16_t((turned_length - int16_t(former)) / 2);
            length = int16_t(former);
        } else {
            start = 0;
            length = turned_length;
        }
    };
    uiImageRect part{};
    middle(kind.width, v.image_width, part.x, part.width);
    middle(kind.height, v.image_height, part.y, part.height);
    uiRaster* cropped = nullptr;
    if (uiImageSource* source = _UIIMRSC(v.context, turned)) {
        uiImageOptions options{uiImoDither, 0, 0, 0};
        uiRasterAttrs made{};
        made.mask = uiImrSource | uiImrOptions | uiImrSourceRect | uiImrSize | uiImrSurface | uiImrKind |
                    (kind.colormap ? uint32_t(uiImrColormap) : 0u);
        made.source = source;
        made.options = &options;
        made.sourcerect = &part;
        made.width = part.width;
        made.height = part.height;
        made.surface = kind.surface;
        made.colormap = kind.colormap;
        made.kind = kind.kind;
        cropped = _UIIMRC(v.context, &made);
        _UIIMSD(v.context, source);
    }
    _UIIMRF(v.context, &kind);
    return cropped;
}

/// Replaces the raster by a new one of its own size, recomputing what is shown.
void take_raster(ImageView& v, uiRaster* raster) {
    if (v.raster_source) _UIIMSD(v.context, v.raster_source);
    v.raster_source = nullptr;
    v.raster = raster;
    int16_t height = 0;
    v.image_width = uint16_t(raster_size(v.context, raster, &height));
    v.image_height = uint16_t(height);
    compute_canvas(v);
    bool right = v.direction == mmmwRightToLeft && v.offset_x == 0;
    set_canvas_origin(v, right ? int16_t(v.visible_width - v.displayed_width) : int16_t(0), 0);
    damage_all(v);
}

/// Turns the shown image clockwise. The view changes only when the turn (and the crop) succeeded.
mmStatus rotate(ImageView& v, int16_t degrees) {
    int32_t angle = degrees % 360;
    if (angle == 0) return mmOk;
    if (!v.output || !v.raster) return mmWrongState;
    _MMTUBC_BUSYCURSOR(v.context);
    uiRaster* turned =
        _UIIMRROT(v.context, v.raster, int32_t(uint32_t(angle * rotation_units) << 16) | rotation_method);
    if (turned && v.crop_quarter_turns == 1 && angle % 180 != 0) {
        uiRaster* cropped = crop_turned(v, turned);
        _UIIMRD(v.context, turned);
        turned = cropped;
    }
    if (!turned) {
        _MMTUDC_DEFAULTCURSOR(v.context);
        return mmFailed;
    }
    uiRaster* former = v.raster;
    uint16_t former_width = v.image_width, former_height = v.image_height;
    v.raster = nullptr;
    take_raster(v, turned);
    drop_undo(v);
    if (v.undo == 1) {
        v.undo_raster = former;
        v.undo_width = former_width;
        v.undo_height = former_height;
        v.undo_available = 1;
    } else {
        _UIIMRD(v.context, former);
    }
    _MMTUDC_DEFAULTCURSOR(v.context);
    return mmOk;
}

mmStatus undo(ImageView& v) {
    if (!v.raster || !v.output || v.undo != 1) return mmWrongState;
    if (!v.undo_available || !v.undo_raster) return mmOk;
    _MMTUBC_BUSYCURSOR(v.context);
    drop_raster(v);
    uiRaster* restored = v.undo_raster;
    v.undo_raster = nullptr;
    v.undo_available = 0;
    take_raster(v, restored);
    _MMTUDC_DEFAULTCURSOR(v.context);
    return mmOk;
}

// ---------------------------------------------------------------------------------------------------------------
// Attributes

void apply_defaults(ImageView& v) {
    v.zoom = default_zoom;
    v.colormap_mode = colormap_window;
    v.colour_share = default_share;
    v.transfer = default_transfer;
    v.colour_reduction = 1;
    v.screen_flag = 1;
    v.speed = default_speed;
    v.magnification = 100;
}

uint16_t clamp_zoom(uint16_t zoom) {
    return std::clamp<uint16_t>(zoom, mmivZoomLeast, mmivZoomMost);
}

void copy_attributes(ImageView& v, const mmivAttr& a) {
    if (a.mask & mmivImage) v.image = a.image;
    if (a.mask & mmivOutput) v.output = a.output, v.has_output = a.output ? 1 : 0;
    if (a.mask & mmivScrollBars) v.scroll_bars = uint16_t(a.scroll_bars);
    if (a.mask & mmivToolBar) v.tool_bar = uint16_t(a.tool_bar);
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

/// What this build cannot show yet: scroll bars, the tool bar, the selection and rotation, and colormap modes and
/// quantizer methods it does not know.
bool refused_at_creation(const mmivAttr& a) {
    if (a.mask & (mmivEffect | mmivSpeed | not_yet_built)) return true;
    if ((a.mask & mmivScrollBars) && a.scroll_bars != 0) return true;
    if ((a.mask & mmivToolBar) && a.tool_bar != 0) return true;
    if ((a.mask & mmivColormapMode) &&
        (a.colormap_mode < colormap_window || a.colormap_mode > colormap_window_quantized))
        return true;
    return (a.mask & mmivQuantizer) && (a.quantizer < 0 || a.quantizer > 2);
}

uiView* class_create(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                     void* class_attributes, uint16_t kind) {
    mmivAttr none{};
    const mmivAttr& a = class_attributes ? *static_cast<mmivAttr*>(class_attributes) : none;
    if (refused_at_creation(a)) return nullptr;
    mmmwAppBlock* block = app_block(context);
    mmilLibRecord library{};
    library.mask = mmilLibOptions;
    if (_MMILG(context, &library) != mmOk) return nullptr;
    auto* v = static_cast<ImageView*>(_UIAPCAL(context, sizeof(ImageView)));
    if (!v) return nullptr;
    _MMTUBC_BUSYCURSOR(context);
    std::memset(static_cast<void*>(v), 0, sizeof *v);
    v->context = context;
    apply_defaults(*v);
    v->buffer_options = library.options;
    _MMILF(context, &library);
    v->direction = block ? block->direction : uint16_t(mmmwLeftToRight);
    copy_attributes(*v, a);
    v->content_view = kind == 1;
    v->screen = screen_resolution(context);
    bool failed = take_resolution(*v) != mmOk;
    take_image_size(*v);
    Rect shown = v->image ? to_screen(*v, Rect{0, 0, int16_t(v->image_width), int16_t(v->image_height)}, v->zoom)
                          : Rect{0, 0, empty_view_size, empty_view_size};
    uiViewAttrs attributes = generic ? *generic : uiViewAttrs{};
    if (!(attributes.mask & (uiVwInnerSize | uiVwOuterSize))) {
        attributes.mask |= uiVwInnerSize;
        attributes.innerwd = shown.width;
        attributes.innerht = shown.height;
    }
    if (!failed) v->view = _UIVRC(context, view_class, v, parent, &attributes);
    if (v->view) {
        uiViewAttrs inner{};
        inner.mask = uiVwInnerSize;
        _UIVWG(context, v->view, &inner);
        v->visible_width = inner.innerwd;
        v->visible_height = inner.innerht;
        uiViewAttrs drawn{};
        drawn.mask = uiVwCallback | uiVwPosition | uiVwOuterSize | uiVwCanvasMovable;
        drawn.callback = drawn_event;
        drawn.userdata = reinterpret_cast<uintptr_t>(v);
        drawn.outerwd = v->visible_width;
        drawn.outerht = v->visible_height;
        drawn.canvasmovable = 1;
        uiDnAttrs canvas{};
        v->drawn = _UIDNC(context, v->view, &drawn, &canvas);
        failed = !v->drawn;
        if (v->drawn) _UIVWMP(context, v->drawn);  // shown with the image view, which the application maps
    }
    if (v->view && !failed) {
        compute_canvas(*v);
        failed = prepare_colormap(*v) != mmOk || build_raster(*v) != mmOk;
    }
    if (v->view && !failed) reset_canvas_origin(*v);
    if (v->view && !failed && (a.mask & mmivRotation) && v->raster) failed = rotate(*v, a.rotation) != mmOk;
    _MMTUDC_DEFAULTCURSOR(context);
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

ImageView* instance_of(yvContext* context, uiView* view) {
    if (!context || !view) return nullptr;
    uiViewClass* view_class = _UIVWGC(context, view);
    if (!view_class || view_class != find_class(context)) return nullptr;
    return static_cast<ImageView*>(_UIVRGI(context, view));
}

mmStatus set_attributes(ImageView& v, const mmivAttr& a) {
    if (a.mask & mmivSpeed) {
        v.speed = a.speed;
        return mmBadArgument;
    }
    if (a.mask & mmivEffect) return mmBadArgument;
    if (a.mask & creation_only) return mmCreationOnly;
    if (a.mask & not_yet_built) return mmUnsupportedBit;
    if ((a.mask & mmivToolBar) && a.tool_bar != 0) return mmUnsupportedBit;
    bool refresh = false, new_resolution = false;
    if (a.mask & mmivImage) {
        v.image = a.image;
        drop_undo(v);
        take_image_size(v);
        new_resolution = true;
        refresh = true;
        if (mmStatus status = build_raster(v); status != mmOk) return status;
    }
    if ((a.mask & mmivOutput) && a.output != v.output) v.output = a.output, v.has_output = a.output ? 1 : 0;
    if ((a.mask & mmivZoom) && (clamp_zoom(a.zoom) != v.zoom || (a.mask & mmivImage))) {
        v.zoom = clamp_zoom(a.zoom);
        new_resolution = true;
        refresh = true;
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
        new_resolution = true;
        refresh = true;
    }
    if (a.mask & mmivCropQuarterTurns) v.crop_quarter_turns = uint16_t(a.crop_quarter_turns);
    if (a.mask & mmivRotation)
        if (mmStatus status = rotate(v, a.rotation); status != mmOk) return status;
    if (new_resolution) {
        if (mmStatus status = take_resolution(v); status != mmOk) return status;
        compute_canvas(v);
        reset_canvas_origin(v);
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

}  // namespace
}  // namespace mediawid

using namespace mediawid;

MEDIAWID_API mmStatus _MMIVST(yvContext* context) {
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
    get_attributes(*v, *attributes);
    return (attributes->mask & mmivEffect) ? mmNotReportable : mmOk;
}

MEDIAWID_API void _MMIVF(yvContext*, mmivAttr*) {}

MEDIAWID_API mmStatus _MMIVU(yvContext* context, uiViewAttrs* generic) {
    return _UIVRU(context, generic);
}

MEDIAWID_API mmStatus _MMIVD(yvContext* context, uiView* view) {
    if (!instance_of(context, view)) return mmFailed;
    return _UIVWD(context, view);
}

MEDIAWID_API mmStatus _MMIVKN(yvContext* context, uiView* view) {
    ImageView* v = instance_of(context, view);
    if (!v) return mmFailed;
    if (!v->output || !v->raster) return mmWrongState;
    uiImageSource* source = raster_source(*v);
    if (!source) return mmFailed;
    const uiImageOptions options{uiImoDither, 0, 0, 0};
    uiStatus copied = _UIIMCP(context, v->output, source, &options, nullptr, nullptr);
    if (copied != uiOk) return copied;
    if (!v->image) return mmOk;
    mmilInfo info{};
    info.mask = mmilInfoAll;
    mmStatus status = _MMILIG(context, v->image, &info);
    if (status == mmOk) status = _MMILIP(context, v->output, &info);
    _MMILIF(context, &info);
    return status == mmBadArgument ? mmOk : status;
}

MEDIAWID_API mmStatus _MMIVUN(yvContext* context, uiView* view) {
    ImageView* v = instance_of(context, view);
    if (!v) return mmFailed;
    return undo(*v);
}
