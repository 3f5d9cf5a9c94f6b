// The image view's tools (rectangle, zoom, pan, rotate) and tool bar, its selection and the outline drawn around
// it, the clipboard operations, rotation and one level of undo.
#include "image_view_state.h"

#include <imagelib/imagelib.h>
#include <medstrm/medstrm.h>
#include <viewkit/controls.h>
#include <viewkit/graphics.h>
#include <viewkit/viewkit.h>
#include <viewkit/views.h>
#include <viewkit/windows.h>

#include <algorithm>
#include <cstring>

namespace mediawid {
namespace {

constexpr int32_t rotation_units = 64;  // the toolkit's angle: 1/64 degrees in the high word
constexpr int32_t rotation_method = 3;  // in the low word
constexpr uint16_t full_component = 0xFFFF;
constexpr uint16_t grey_component = 0xDBDB;
constexpr uint16_t light_component = 0xD4D4;
constexpr int16_t highlight_frame = 2;
constexpr int16_t frame_sunken = 1, frame_raised = 2;
constexpr int16_t tools_bottom = tool_cell * tool_count - 1;  // the last pixel row of the icons
// In percent. From 200 on, an image pixel covers at least two canvas pixels, and snap starts to
// align selections to whole ones.
constexpr int16_t snap_least = 200;
constexpr uint16_t clipboard_mode = 3;
constexpr const char* undo_format = "TIFF";
constexpr const char* dimming_pattern = "gray50";
constexpr uint32_t key_plus = uiKeyCharacter + uint32_t('+');
constexpr uint32_t key_minus = uiKeyCharacter + uint32_t('-');
// Indexed by tool number. The order has to follow the values of the tool constants, because
// choose_tool gets the number from the pointer's row and draw_tool gets the icon from the number.
constexpr const char* tool_icons[tool_count] = {"mmrect", "mmzoom", "mmpan", "mmrotate"};

const uiImageOptions transfer_options{uiImoDither, 0, 0, 0};

uiImageRect image_rect(const Rect& r) {
    return uiImageRect{r.x, r.y, r.width, r.height};
}

// Sizes are kept unsigned but rectangles are signed 16-bit, so a width or height has to stay
// within 32767.
Rect whole_image(const ImageView& v) {
    return Rect{0, 0, int16_t(v.image_width), int16_t(v.image_height)};
}

Rect displayed_on_canvas(const ImageView& v) {
    return Rect{v.offset_x, v.offset_y, v.displayed_width, v.displayed_height};
}

/// Busy cursor for the life of an edit.
struct Busy {
    // The destructor puts the default cursor back, so every early return of an edit ends the busy
    // state too.
    explicit Busy(yvContext* c) : context(c) { _MMTUBC_BUSYCURSOR(context); }
    ~Busy() { _MMTUDC_DEFAULTCURSOR(context); }
    yvContext* context;
};

// ---------------------------------------------------------------------------------------------------------------
// The solid-colour source that Clear copies into the selection

struct SolidSource {
    // Kept here because the callbacks receive nothing but the user pointer, and need the context
    // to allocate and free.
    yvContext* context;
    uint16_t type;
    int16_t width, height;
    // One line of pixels in the colour. All lines are equal, so a single one serves every read. It
    // is null until the first solid_start.
    uint8_t* row;
    // The number of bytes a read hands out: three for each pixel of the full width after a start,
    // or of the narrower width after a limit.
    uint16_t row_length;
    uint8_t colour[3];
};

uiStatus solid_describe(void* user, uiImageDesc* description) {
    auto& s = *static_cast<SolidSource*>(user);
    description->mask = uiImdSize | uiImdType;
    description->width = s.width;
    description->height = s.height;
    description->type = s.type;
    return uiOk;
}

uiStatus solid_start(void* user, uiImageDesc* description) {
    auto& s = *static_cast<SolidSource*>(user);
    // The source may be started more than once. The line is built only the first time and reused
    // afterwards.
    if (!s.row) {
        s.row = static_cast<uint8_t*>(_UIAPCAL(s.context, std::size_t(3) * s.width));
        if (!s.row) return uiNoMemory;
        for (int16_t x = 0; x < s.width; ++x) std::memcpy(s.row + 3 * x, s.colour, 3);
    }
    // A start lifts an earlier limit. Three bytes a pixel fit the 16-bit length up to a width of
    // 21845.
    s.row_length = uint16_t(3 * s.width);
    return solid_describe(user, description);
}

uiStatus solid_limit(const uiImageRect* rectangle, void* user) {
    auto& s = *static_cast<SolidSource*>(user);
    // For a source 100 wide, x 20 with width 30 passes and gives 90 bytes a row, while x 80 with
    // width 30 reaches 110 and is refused. The x is only checked and not stored, since the pixels
    // look the same wherever the part begins.
    if (!rectangle || rectangle->x < 0 || rectangle->width < 0 || rectangle->x + rectangle->width > s.width)
        return uiFailed;
    s.row_length = uint16_t(3 * rectangle->width);
    return uiOk;
}

uiStatus solid_read(uint8_t* row, void* user) {
    auto& s = *static_cast<SolidSource*>(user);
    // Needs a successful solid_start before it, which allocates the line. The row number plays no
    // part, so no position is kept.
    std::memcpy(row, s.row, s.row_length);
    return uiOk;
}

uiStatus solid_destroy(void* user) {
    auto* s = static_cast<SolidSource*>(user);
    // Taken out first, because the record that holds it is freed as well.
    yvContext* context = s->context;
    _UIAPCFR(context, s->row);
    _UIAPCFR(context, s);
    return uiOk;
}

/// A red-green-blue source of one colour; null when it cannot be made.
uiImageSource* solid_source(yvContext* context, int16_t width, int16_t height, uint8_t red, uint8_t green,
                            uint8_t blue) {
    auto* s = static_cast<SolidSource*>(_UIAPCAL(context, sizeof(SolidSource)));
    if (!s) return nullptr;
    *s = SolidSource{context, uiImageRgb, width, height, nullptr, 0, {red, green, blue}};
    uiImageSourceAttrs ops{};
    ops.mask = uiImsStart | uiImsLimit | uiImsRead | uiImsDescribe | uiImsDestroy | uiImsUserData;
    ops.start = solid_start;
    ops.limit = solid_limit;
    ops.read = solid_read;
    ops.describe = solid_describe;
    ops.destroy = solid_destroy;
    ops.userdata = s;
    uiImageSource* source = _UIIMSC(context, &ops);
    // Once the source exists, its destroy callback frees the state. Without a source nobody would
    // call that, so the state is freed here.
    if (!source) _UIAPCFR(context, s);
    return source;
}

// ---------------------------------------------------------------------------------------------------------------
// Undo data

mmilMediaRecord buffer_record(mmmmBuffer* buffer) {
    // Describes the buffer as a file in memory. save_undo writes through such a record and undo
    // reads through one, so both sides agree on the format. The record only points to the buffer
    // and does not own it.
    mmilMediaRecord record{};
    record.mask = mmilMediaReference | mmilMediaType;
    record.reference.kind = mmrpKindMemory;
    record.reference.buffer = buffer;
    // The added 1 copies the terminating NUL as well: five bytes for the four letters.
    std::memcpy(record.type, undo_format, std::strlen(undo_format) + 1);
    return record;
}

/// Keeps the raster's pixels of `area` in a new undo buffer; nothing is kept on failure.
mmStatus save_undo(ImageView& v, const Rect& area) {
    // A former undo buffer is not freed here, so callers run drop_undo first. undo_available is
    // not set either: that waits until the edit itself has succeeded.
    mmmmBuffer* buffer = _MMMMSA(v.context, 0, v.buffer_options);
    if (!buffer) return mmNoMemory;
    mmilMediaRecord record = buffer_record(buffer);
    uiImageConsumer* consumer = _MMILKC(v.context, &record);
    uiImageSource* source = raster_source(v);
    mmStatus status = consumer && source ? mmOk : mmFailed;
    if (status == mmOk) {
        // The pixels go to the corner of the buffer, so it holds the area alone. An area of 20 by
        // 10 at (40, 30) is stored as 20 by 10 at (0, 0), and undo_rect remembers where it
        // belongs.
        const uiImageRect from = image_rect(area), to{0, 0, area.width, area.height};
        status = _UIIMCP(v.context, consumer, source, &transfer_options, &from, &to);
    }
    // The consumer writes into the buffer, so it is destroyed before the buffer can be freed
    // below.
    if (consumer) _UIIMKD(v.context, consumer);
    if (status != mmOk) {
        _MMMMSF(v.context, buffer);
        return status;
    }
    v.undo_buffer = buffer;
    v.undo_rect = area;
    return mmOk;
}

/// Writes a source into the raster at `area` (image pixels).
mmStatus write_into_raster(ImageView& v, uiImageSource* source, const uiImageRect* from, const Rect& area) {
    // A source kept from earlier was made for the raster's old pixels, so it is destroyed and
    // forgotten before they change. Clear and undo pass null for from, as their sources already
    // have the size of the area.
    if (v.raster_source) _UIIMSD(v.context, v.raster_source);
    v.raster_source = nullptr;
    uiImageConsumer* consumer = _UIIMRKC(v.context, v.raster);
    if (!consumer) return mmFailed;
    const uiImageRect to = image_rect(area);
    mmStatus status = _UIIMCP(v.context, consumer, source, &transfer_options, from, &to);
    _UIIMKD(v.context, consumer);
    return status;
}

int16_t raster_size(yvContext* context, uiRaster* raster, int16_t* height) {
    uiRasterAttrs size{};
    size.mask = uiImrSize;
    _UIIMRG(context, raster, &size);
    *height = size.height;
    // Read before the attributes are released on the next line.
    int16_t width = size.width;
    _UIIMRF(context, &size);
    return width;
}

/// The middle of a turned raster at the former size in each direction where the turned one is larger; null
/// when it cannot be made.
uiRaster* crop_turned(ImageView& v, uiRaster* turned, uint16_t former_width, uint16_t former_height) {
    // Surface, colormap and kind are fetched along with the size, so that the cropped raster is
    // made like the turned one. The turned raster is left to the caller to destroy.
    uiRasterAttrs kind{};
    kind.mask = uiImrSize | uiImrSurface | uiImrColormap | uiImrKind;
    if (_UIIMRG(v.context, turned, &kind) != uiOk) return nullptr;
    // Works on one direction at a time. Turned 300 against a former 200 keeps 200 pixels from 50
    // on; turned 200 against a former 300 keeps all 200 from 0 on, so nothing is padded.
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
    middle(kind.width, former_width, part.x, part.width);
    middle(kind.height, former_height, part.y, part.height);
    uiRaster* cropped = nullptr;
    if (uiImageSource* source = _UIIMRSC(v.context, turned)) {
        uiImageOptions options = transfer_options;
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
    // Released only after the new raster is made, because its attributes borrow the surface and
    // colormap from this record.
    _UIIMRF(v.context, &kind);
    return cropped;
}

/// Makes a new raster the shown one, with its own size as the image size.
void take_raster(ImageView& v, uiRaster* raster) {
    // The kept source belongs to the former raster and goes with it. The former raster itself is
    // not freed: the caller has to have dropped it or, like rotate, still hold it.
    if (v.raster_source) _UIIMSD(v.context, v.raster_source);
    v.raster_source = nullptr;
    v.raster = raster;
    int16_t height = 0;
    v.image_width = uint16_t(raster_size(v.context, raster, &height));
    v.image_height = uint16_t(height);
    compute_canvas(v);
}

// ---------------------------------------------------------------------------------------------------------------
// Selection

bool band_draws(const Rect& r) {
    // Drawing and removing an outline both pass this test, so a rectangle too small to be drawn is
    // not drawn by an attempt to remove it.
    return r.width > 0 && r.height > 0 && !(r.width == 1 && r.height == 1);
}

/// Makes a canvas rectangle the selection, grown to whole image pixels (counted from the image's corner), and
/// draws its outline.
void select_rectangle(ImageView& v, Rect r) {
    // The image's offset is taken off before snapping and added again afterwards. At offset 10 and
    // magnification 300, x 24 with width 4 becomes 14 relative to the image, snaps to 12 with
    // width 6, and ends as x 22 with width 6. The former outline must be gone already, since the
    // selection is overwritten. band_shown is left to the caller.
    const int16_t dx = v.raster ? v.offset_x : int16_t(0), dy = v.raster ? v.offset_y : int16_t(0);
    Rect snapped = snap(v, Rect{int16_t(r.x - dx), int16_t(r.y - dy), r.width, r.height});
    v.selection = Rect{int16_t(snapped.x + dx), int16_t(snapped.y + dy), snapped.width, snapped.height};
    draw_band(v);
}

// ---------------------------------------------------------------------------------------------------------------
// Tool bar

uiWindow* window_of(ImageView& v) {
    return _UIVWGW(v.context, v.view);
}

// The cursor is set on the whole window and not on the drawn view, so drawn_event has to put the
// default back when the pointer leaves.
void set_window_cursor(ImageView& v, const char* name) {
    uiWindow* window = window_of(v);
    if (!window) return;
    uiWindowAttrs attributes{};
    attributes.mask = uiWnCursor;
    attributes.cursor = uiString{name, -1, 0};
    _UIWNS(v.context, window, &attributes);
}

int32_t colour_cell(ImageView& v, uint16_t component) {
    uiWindow* window = _UIVWGW(v.context, v.tool_view);
    // The tool bar's window may have its own colormap; the default one serves when there is no
    // window or it has none. Equal red, green and blue make the colour a grey.
    uiColormap* colormap = window ? _UIWNGP(v.context, window) : nullptr;
    if (!colormap) colormap = _UIWSDP(v.context);
    uiColorDesc colour{};
    colour.mask = uiCdType | uiCdRgb;
    colour.type = uiCellShared;
    colour.red = colour.green = colour.blue = component;
    int32_t cell = 0;
    _UICOAD(v.context, colormap, &colour, &cell);
    return cell;
}

/// One tool's icon, plain or highlighted, inside a drawing already begun on the tool bar: the chosen tool sits
/// sunken on a light ground when it stays chosen, raised when it serves for one use.
void draw_tool(ImageView& v, uint16_t tool, bool highlighted, int32_t white) {
    const uiString name{tool_icons[tool], -1, 0};
    const int16_t top = int16_t(tool_cell * tool);
    // The position is packed into one word, x in the low half and y in the high half: a top of 20
    // gives 20 * 65536 = 1310720.
    const uint32_t point = uint32_t(uint16_t(0)) | (uint32_t(uint16_t(top)) << 16);
    const uiRect cell{0, top, tool_cell, tool_cell};
    // Rotation needs the output setting, so its icon is dimmed without it. choose_tool refuses the
    // same case.
    const bool greyed = tool == tool_rotate && !v.output;
    _UIGRSF(v.context, highlighted && !greyed ? colour_cell(v, light_component) : white);
    // Filling the cell first wipes an earlier highlight and frame. choose_tool relies on this when
    // it redraws the former tool plain.
    _UIOFRT(v.context, &cell);
    if (greyed) {
        _UIGRSB(v.context, colour_cell(v, grey_component));
        _UIGRSF(v.context, white);
        _UIOIC(v.context, &name, point);
        // A two-colour icon takes the grey and white above; a coloured one keeps its colours, so white dots
        // over every other pixel dim it as well.
        uiGcAttrs dimmed{};
        dimmed.mask = uiGcPattern | uiGcFunction;
        dimmed.pattern = uiString{dimming_pattern, -1, 0};
        dimmed.function = uiFnStippleTransparent;
        _UIGRS(v.context, &dimmed);
        _UIOFRT(v.context, &cell);
        // Pattern, function and background are put back, because the caller may go on to draw
        // another tool in the same graphics state.
        uiGcAttrs plain{};
        plain.mask = uiGcPattern | uiGcFunction;
        plain.function = uiFnCopy;
        _UIGRS(v.context, &plain);
        _UIGRSB(v.context, white);
        return;
    }
    _UIOIC(v.context, &name, point);
    if (!highlighted) return;
    uiFrameAttrs frame{};
    frame.mask = uiFrPosition | uiFrSize | uiFrThickness | uiFrStyle;
    frame.x = 0;
    frame.y = top;
    frame.width = frame.height = tool_cell;
    frame.thickness = highlight_frame;
    // The rectangle tool stays chosen whatever the clicks, so it is shown sunken in any case.
    frame.style = (v.sticky || tool == tool_rectangle) ? frame_sunken : frame_raised;
    _UIOFR(v.context, &frame);
}

void draw_tool_bar(ImageView& v) {
    if (!v.tool_view || _UIVWDB(v.context, v.tool_view) != uiOk) return;
    uiGcAttrs saved{};
    saved.mask = uiGcForeground | uiGcBackground;
    _UIGRG(v.context, &saved);
    const int32_t white = colour_cell(v, full_component);
    _UIGRSB(v.context, white);
    for (uint16_t tool = 0; tool < tool_count; ++tool) draw_tool(v, tool, tool == v.tool, white);
    // The caller's colours are restored while the drawing is still open. Every begun drawing has
    // to be ended, which is why the checks that can fail come before this point.
    _UIGRS(v.context, &saved);
    _UIGRF(v.context, &saved);
    _UIVWDE(v.context);
}

void choose_tool(ImageView& v, const uiEvent& event) {
    if (event.data.press.y > tools_bottom || event.data.press.y < 0) return;
    const uint16_t tool = uint16_t(event.data.press.y / tool_cell);
    if (tool == tool_rotate && !v.output) return;
    if (_UIVWDB(v.context, v.tool_view) != uiOk) return;
    const int32_t white = colour_cell(v, full_component);
    _UIGRSB(v.context, white);
    draw_tool(v, v.tool, false, white);
    v.tool = tool;
    // A single click picks a tool for one use, after which release_button returns to the
    // rectangle. A further click on the same icon raises the click count and makes the tool stay.
    // The rectangle is the tool to fall back on, so it always stays.
    v.sticky = (event.data.press.clicks <= 1 && tool != tool_rectangle) ? 0 : 1;
    draw_tool(v, v.tool, true, white);
    _UIVWDE(v.context);
}

// ---------------------------------------------------------------------------------------------------------------
// Pointer handling in the drawn view

void zoom_step(ImageView& v, bool in) {
    // Zooming in doubles and zooming out halves, within the limits: 100 goes to 200 or to 50, 50
    // to 25, 25 to 12, and 12 to the least zoom. From the least zoom the next step is 25, which
    // leads back to 50 and 100.
    uint16_t zoom = v.zoom;
    if (in)
        zoom = zoom == mmivZoomLeast ? uint16_t(25) : uint16_t(std::min<uint32_t>(uint32_t(zoom) * 2, mmivZoomMost));
    else
        zoom = zoom < 24 ? uint16_t(mmivZoomLeast) : uint16_t(zoom / 2);
    // At either limit the step changes nothing, and no setting or report follows.
    if (zoom == v.zoom) return;
    mmivAttr attributes{};
    attributes.mask = mmivZoom;
    attributes.zoom = zoom;
    // Goes through the public setter, so a step by pointer or key takes the same path as a zoom
    // set by the application.
    report(v, _MMIVS(v.context, v.view, &attributes));
}

bool outside_image(const ImageView& v, int16_t x, int16_t y) {
    // An empty view has no outside, so a rectangle can be drawn anywhere in it. paste needs one
    // there, as it asks for a shown selection.
    return v.raster && (x < v.offset_x || y < v.offset_y || x > v.offset_x + v.displayed_width ||
                        y > v.offset_y + v.displayed_height);
}

/// False when the event is to go no further.
bool press(ImageView& v, const uiEvent& event) {
    _UIFST(v.context, v.view);
    // A second button pressed during a drag neither restarts it nor is passed on.
    if (event.data.press.others_held) return false;
    const int16_t x = event.data.press.x, y = event.data.press.y;
    const bool shift = (event.data.press.modifiers & uiModShift) != 0;
    switch (v.tool) {
        case tool_zoom:
            zoom_step(v, !shift);
            return true;
        case tool_rotate: {
            mmivAttr attributes{};
            attributes.mask = mmivRotation;
            // Turns are clockwise, so 270 is a quarter turn back.
            attributes.rotation = shift ? 270 : 90;
            report(v, _MMIVS(v.context, v.view, &attributes));
            return true;
        }
        default:
            break;
    }
    // No drag starts beside the image, but the press is still passed on.
    if (outside_image(v, x, y)) return true;
    if (v.tool == tool_rectangle) {
        // The old outline has to go while v.selection still holds the rectangle it was drawn with.
        // The new selection is empty, so the first redraw in motion finds nothing to remove.
        remove_band(v);
        v.selection = Rect{x, y, 0, 0};
    } else if (v.displayed_width <= v.visible_width && v.displayed_height <= v.visible_height) {
        // The whole image is in sight, so there is nothing to pan.
        return true;
    }
    v.dragging = 1;
    v.moved = 0;
    v.released = 0;
    // press_x and press_y stay fixed as the anchor of the drag, while last_x and last_y follow the
    // pointer.
    v.press_x = v.last_x = x;
    v.press_y = v.last_y = y;
    return true;
}

void motion(ImageView& v, const uiEvent& event) {
    if (!v.dragging) return;
    const int16_t x = event.data.motion.x, y = event.data.motion.y;
    // The first motion after a press only marks the drag as moved, so a click with a single small
    // motion selects and pans nothing.
    if (!v.moved) {
        v.moved = 1;
        return;
    }
    v.last_x = x;
    v.last_y = y;
    if (v.tool == tool_pan) {
        int16_t origin_x = 0, origin_y = 0;
        canvas_origin(v, &origin_x, &origin_y);
        auto axis = [](int16_t origin, int32_t shift, int16_t displayed, int16_t visible) {
            // The origin runs from visible minus displayed up to 0. With 500 displayed and 200
            // visible the least is -300: an origin of -100 shifted by -250 stops at -300, and
            // shifted by 150 stops at 0. An image that fits, or an origin already outside that
            // range, is left alone.
            const int32_t least = visible - displayed;
            if (displayed <= visible || origin < least || origin > 0) return origin;
            return int16_t(std::clamp<int32_t>(origin + shift, least, 0));
        };
        set_canvas_origin(v, axis(origin_x, x - v.press_x, v.displayed_width, v.visible_width),
                          axis(origin_y, y - v.press_y, v.displayed_height, v.visible_height));
        return;
    }
    if (v.tool != tool_rectangle) return;
    draw_band(v);  // removes the outline of the last motion
    // The drag may go in any direction. From a press at (50, 40) to (20, 60) it spans x 20, y 40,
    // width 30 and height 20.
    Rect spanned{std::min(v.press_x, x), std::min(v.press_y, y), int16_t(std::abs(x - v.press_x)),
                 int16_t(std::abs(y - v.press_y))};
    // The selection stays on the image or, in an empty view, on the canvas.
    const Rect bound = v.raster ? displayed_on_canvas(v) : Rect{0, 0, v.canvas_width, v.canvas_height};
    select_rectangle(v, intersect(spanned, bound));
}

/// False when the event is to go no further.
bool release_button(ImageView& v, const uiEvent& event) {
    if (event.data.release.still_held) return false;
    if (v.tool == tool_rectangle) {
        // Only now does the outline count as shown. During the drag it is on the screen with
        // band_shown still 0, and motion removes it by itself.
        v.band_shown = v.selection.width != 0 && v.selection.height != 0 ? 1 : 0;
        if (v.band_shown) compute_image_selection(v);
    } else if (!v.sticky) {
        // A tool picked for one use has done its work, so the bar and the cursor go back to the
        // rectangle.
        v.tool = tool_rectangle;
        v.sticky = 1;
        damage_tool_bar(v);
        set_window_cursor(v, "default");
    }
    // Tested after the fallback above, so a pan for one use ends its drag here too. Zoom and
    // rotate never start a drag and, when they stay chosen, have nothing to clear.
    if (v.tool == tool_rectangle || v.tool == tool_pan) {
        v.dragging = 0;
        v.moved = 0;
        v.released = 1;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Clipboard operations

mmStatus copy_selection(ImageView& v) {
    // Unlike the other edits this needs no output setting, since the image is not changed.
    if (!v.raster || !v.band_shown) return mmWrongState;
    Busy busy(v.context);
    uiImageSource* source = raster_source(v);
    if (!source) return mmFailed;
    uiImageConsumer* consumer = _UIIMCKC(v.context);
    if (!consumer) return mmFailed;
    mmStatus status = _UICLOP(v.context, clipboard_mode);
    if (status == mmOk) {
        status = _UICLCR(v.context);
        const uiImageRect from = image_rect(v.image_selection);
        // The selection is offered at its screen size for zoom 100, whatever the present zoom.
        // With screen_flag at 1 no target rectangle is given and this size is not used.
        Rect screen = to_screen(v, Rect{0, 0, v.image_selection.width, v.image_selection.height}, 100);
        const uiImageRect to = image_rect(screen);
        if (status == mmOk)
            status = _UIIMCP(v.context, consumer, source, &transfer_options, &from, v.screen_flag == 1 ? nullptr : &to);
        // Closed whenever the open succeeded, even if emptying or copying failed.
        _UICLCL(v.context);
    }
    _UIIMKD(v.context, consumer);
    return status;
}

mmStatus clear_selection(ImageView& v) {
    if (!v.raster || !v.output || !v.band_shown) return mmWrongState;
    Busy busy(v.context);
    // The former undo data is given up before a new edit, as only one level is kept. The new
    // pixels are saved before the raster is touched, and undo_available is set last, so a failure
    // on the way leaves nothing to undo.
    drop_undo(v);
    if (v.undo == 1)
        if (mmStatus status = save_undo(v, v.image_selection); status != mmOk) return status;
    uiImageSource* white = solid_source(v.context, v.image_selection.width, v.image_selection.height, 255, 255, 255);
    if (!white) {
        drop_undo(v);
        return mmFailed;
    }
    mmStatus status = write_into_raster(v, white, nullptr, v.image_selection);
    _UIIMSD(v.context, white);
    if (status != mmOk) {
        drop_undo(v);
        return status;
    }
    damage(v, v.selection);
    if (v.undo == 1) v.undo_available = 1;
    return mmOk;
}

mmStatus cut_selection(ImageView& v) {
    if (!v.raster || !v.output || !v.band_shown) return mmWrongState;
    // Copying comes first, so an edit that cannot reach the clipboard leaves the image as it was.
    // The output setting is checked before that, so a refused cut does not change the clipboard.
    if (mmStatus status = copy_selection(v); status != mmOk) return status;
    return clear_selection(v);
}

/// The clipboard's image into an empty view: it becomes the whole image, all of it selected.
mmStatus paste_as_image(ImageView& v, uiImageSource* clipboard, int16_t width, int16_t height) {
    if (mmStatus status = prepare_colormap(v); status != mmOk) return status;
    v.image_width = uint16_t(width);
    v.image_height = uint16_t(height);
    v.resolution = v.screen;
    // The clipboard's source stands in as the view's image only while the raster is built. It is
    // taken out again even on failure, because paste destroys it.
    v.image = clipboard;
    mmStatus status = build_raster(v);
    v.image = nullptr;
    if (status != mmOk) return status;
    compute_canvas(v);
    reset_canvas_origin(v);
    // Needs the offsets and displayed size of the new canvas, so it comes after both canvas calls.
    v.selection = displayed_on_canvas(v);
    draw_band(v);
    v.band_shown = 1;
    compute_image_selection(v);
    damage_all(v);
    return mmOk;
}

/// Screen pixels to image pixels at zoom 100.
Rect convert_to_image_at_100(const ImageView& v, const Rect& r) {
    return to_image_for(v, v.resolution, r, 100);
}

mmStatus paste_into_image(ImageView& v, uiImageSource* clipboard, int16_t width, int16_t height) {
    Rect extent{0, 0, width, height};
    // The clipboard counts in screen pixels, converted here at zoom 100 so that the pasted size
    // does not depend on the present zoom. With screen_flag at 1 they are taken as image pixels.
    if (v.screen_flag != 1) extent = convert_to_image_at_100(v, extent);
    // The selection gives only the corner; the size comes from the clipboard and is cut at the
    // image's edge. In an image of 640 by 480, an extent of 100 by 50 pasted at (600, 400) fills
    // 40 by 50.
    const Rect destination =
        intersect(Rect{v.image_selection.x, v.image_selection.y, extent.width, extent.height}, whole_image(v));
    if (!destination.width) return mmOk;
    if (v.undo == 1)
        if (mmStatus status = save_undo(v, destination); status != mmOk) return status;
    // The destination is converted back to find how much of the clipboard it shows. Rounding on
    // the way there and back could ask for more than the clipboard has, so its own size is the
    // upper limit.
    const Rect part = to_screen(v, Rect{0, 0, destination.width, destination.height}, 100);
    const uiImageRect from{0, 0, std::min(part.width, width), std::min(part.height, height)};
    mmStatus status = write_into_raster(v, clipboard, &from, destination);
    if (status != mmOk) {
        drop_undo(v);
        return status;
    }
    // Image pixels become displayed pixels at the present zoom, and the image's offset then makes
    // them canvas pixels. The selection moves to what was pasted.
    Rect shown = to_screen(v, destination, v.zoom);
    v.selection = Rect{int16_t(shown.x + v.offset_x), int16_t(shown.y + v.offset_y), shown.width, shown.height};
    draw_band(v);
    v.band_shown = 1;
    compute_image_selection(v);
    damage(v, v.selection);
    return mmOk;
}

mmStatus paste(ImageView& v) {
    if (!v.output || !v.band_shown) return mmWrongState;
    // Without an image on the clipboard this succeeds and does nothing. It comes before drop_undo,
    // so the earlier edit can still be undone.
    if (!_UIIMCLA(v.context)) return mmOk;
    Busy busy(v.context);
    drop_undo(v);
    if (!v.raster) v.image_selection = v.selection;
    mmStatus status = _UICLOP(v.context, clipboard_mode);
    if (status != mmOk) return status;
    uiImageSource* clipboard = _UIIMCSC(v.context);
    if (!clipboard) {
        _UICLCL(v.context);
        return mmFailed;
    }
    uiImageSourceAttrs size{};
    size.mask = uiImsSize;
    status = _UIIMSG(v.context, clipboard, &size);
    const int16_t width = size.width, height = size.height;
    _UIIMSF(v.context, clipboard, &size);
    // The outline must go before the pixels or the offsets under it change, or the second drawing
    // would no longer cancel the first.
    remove_band(v);
    if (status == mmOk && (width <= 0 || height <= 0)) status = mmFailed;
    if (status == mmOk)
        status = v.raster ? paste_into_image(v, clipboard, width, height) : paste_as_image(v, clipboard, width, height);
    // The clipboard stays open until the pixels are read, and it is closed on failure as well.
    _UICLCL(v.context);
    if (status == mmOk && v.undo == 1) v.undo_available = 1;
    _UIIMSD(v.context, clipboard);
    return status;
}

mmStatus undo(ImageView& v) {
    if (!v.raster || !v.output || v.undo != 1) return mmWrongState;
    if (!v.undo_available) return mmOk;
    // Cleared at once, so the same edit is not undone twice; there is no redo.
    v.undo_available = 0;
    Busy busy(v.context);
    // Without a buffer the whole image is about to be replaced or removed, so its area is first
    // painted in the background colour.
    if (!v.undo_buffer) {
        remove_band(v);
        if (_UIVWDB(v.context, v.drawn) == uiOk) {
            _UIGRSF(v.context, _UIGRGB(v.context));
            const uiRect area{v.offset_x, v.offset_y, v.displayed_width, v.displayed_height};
            _UIOFRT(v.context, &area);
            _UIVWDE(v.context);
        }
    }
    mmStatus status = mmOk;
    // What was kept tells which edit to undo: a raster stands for a turn, a buffer for a changed
    // area, and neither for a paste into an empty view.
    if (v.undo_raster) {
        drop_raster(v);
        uiRaster* restored = v.undo_raster;
        // The view's image takes over the raster. The undo pointer is cleared so that a later
        // drop_undo does not free the raster on show.
        v.undo_raster = nullptr;
        take_raster(v, restored);
        // take_raster sets the size from the raster. The size remembered before the turn replaces
        // it, and the canvas is then worked out again.
        v.image_width = uint16_t(v.undo_rect.width);
        v.image_height = uint16_t(v.undo_rect.height);
        compute_canvas(v);
        reset_canvas_origin(v);
        damage_all(v);
    } else if (!v.undo_buffer) {
        // The edit was a paste into an empty view: the view is empty again.
        drop_raster(v);
        v.image = nullptr;
        v.image_width = v.image_height = 0;
        compute_canvas(v);
        v.magnification = 100;
        damage_all(v);
    } else {
        mmilMediaRecord record = buffer_record(v.undo_buffer);
        uiImageSource* saved = _MMILSRC(v.context, &record);
        status = saved ? write_into_raster(v, saved, nullptr, v.undo_rect) : mmFailed;
        if (saved) _UIIMSD(v.context, saved);
        _MMMMSF(v.context, v.undo_buffer);
        v.undo_buffer = nullptr;
        // The saved area is in image pixels, so it is scaled to the zoom and moved by the offset.
        // One pixel is added each way: 40 by 20 on the screen is damaged as 41 by 21.
        Rect area = to_screen(v, v.undo_rect, v.zoom);
        damage(v, Rect{int16_t(area.x + v.offset_x), int16_t(area.y + v.offset_y), int16_t(area.width + 1),
                       int16_t(area.height + 1)});
    }
    return status;
}

/// Runs a cut, paste or clear asked for by the window, when the application does not refuse it.
void edit_command(ImageView& v, mmStatus (*edit)(ImageView&), bool ready) {
    // An edit that cannot run is reported without asking the application.
    if (!ready) {
        report(v, mmWrongState);
        return;
    }
    // The edit goes ahead only on the answer 1, and a refusal is not reported. The application's
    // own calls, such as _MMIVCT, run the edits directly and do not come through here.
    if (send_event(v, mmivEventEditRequest, 1) != 1) return;
    report(v, edit(v));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Shared with the display

Rect snap(const ImageView& v, const Rect& r) {
    if (v.magnification < snap_least) return r;
    // The canvas pixels covered by one image pixel, in whole numbers: 350 gives 3.
    const int32_t a = v.magnification / 100;
    auto axis = [a](int16_t start, int16_t length, int16_t& new_start, int16_t& new_length) {
        // The second modulo keeps the excess positive for a negative start. With three canvas
        // pixels to an image pixel, start -4 and length 5 have an excess of 2, giving start -6 and
        // length (2 + 5 + 2) / 3 * 3 = 9, which covers the original range.
        const int32_t excess = ((start % a) + a) % a;
        new_start = int16_t(start - excess);
        new_length = int16_t((excess + length + a - 1) / a * a);
    };
    Rect snapped{};
    axis(r.x, r.width, snapped.x, snapped.width);
    axis(r.y, r.height, snapped.y, snapped.height);
    return snapped;
}

void draw_band(ImageView& v) {
    if (!v.drawn || !band_draws(v.selection) || _UIVWDB(v.context, v.drawn) != uiOk) return;
    // With this function a second drawing of the same outline restores the pixels, and remove_band
    // and motion depend on that. v.selection must not change between the two drawings.
    _UIGRST(v.context, uiFnEquivalent);
    const uiRect outline{v.selection.x, v.selection.y, int16_t(v.selection.width - 1), int16_t(v.selection.height - 1)};
    _UIORT(v.context, &outline);
    _UIVWDE(v.context);
}

// Has to be called before anything that moves the selection, the offsets or the pixels beneath it.
// The rectangle itself stays in v.selection.
void remove_band(ImageView& v) {
    if (v.band_shown) draw_band(v);
    v.band_shown = 0;
}

// Goes from the canvas to the image: the offset is taken off first because the conversion counts
// from the image's corner. refresh_display_selection goes the other way.
void compute_image_selection(ImageView& v) {
    const Rect relative{int16_t(v.selection.x - v.offset_x), int16_t(v.selection.y - v.offset_y), v.selection.width,
                        v.selection.height};
    v.image_selection = intersect(to_image(v, relative), whole_image(v));
}

// The selection in image pixels is the lasting one, from which the canvas rectangle is derived
// again for the present zoom and offsets. Nothing is drawn or erased here.
void refresh_display_selection(ImageView& v) {
    if (!v.band_shown || (!v.raster && !v.output)) return;
    const Rect shown =
        intersect(to_screen(v, v.image_selection, v.zoom), Rect{0, 0, v.displayed_width, v.displayed_height});
    // When no part of the selection falls on the displayed image, the band is only marked as not
    // shown.
    if (shown.width && shown.height)
        v.selection = Rect{int16_t(shown.x + v.offset_x), int16_t(shown.y + v.offset_y), shown.width, shown.height};
    else
        v.band_shown = 0;
}

mmStatus set_selection(ImageView& v, const int16_t selection[4]) {
    // The four numbers are x, y, width and height in displayed pixels, counted from the image's
    // corner. A zero width or height takes the selection away.
    if (selection[2] == 0 || selection[3] == 0) {
        remove_band(v);
        v.selection = Rect{};
        return mmOk;
    }
    const Rect bound =
        v.raster ? Rect{0, 0, v.displayed_width, v.displayed_height} : Rect{0, 0, v.visible_width, v.visible_height};
    Rect r = intersect(Rect{selection[0], selection[1], selection[2], selection[3]}, bound);
    // A rectangle that misses the bound altogether leaves the present selection in place.
    if (r.width == 0 && r.height == 0) return mmOk;
    remove_band(v);
    if (v.raster) {
        // From the image's corner to the canvas, which is what select_rectangle expects.
        r.x = int16_t(r.x + v.offset_x);
        r.y = int16_t(r.y + v.offset_y);
    }
    select_rectangle(v, r);
    v.band_shown = 1;
    compute_image_selection(v);
    return mmOk;
}

// The view owns both kinds of undo data. The pointers are cleared, so repeated calls do no harm,
// and the failure paths of the edits rely on that.
void drop_undo(ImageView& v) {
    if (v.undo_raster) _UIIMRD(v.context, v.undo_raster);
    if (v.undo_buffer) _MMMMSF(v.context, v.undo_buffer);
    v.undo_raster = nullptr;
    v.undo_buffer = nullptr;
    v.undo_available = 0;
}

/// Turns the shown image clockwise. The view changes only when the turn (and the crop) succeeded.
mmStatus rotate(ImageView& v, int16_t degrees) {
    // Whole turns fall away: 450 becomes 90, and 720 becomes 0 and succeeds even in an empty view.
    const int32_t angle = degrees % 360;
    if (angle == 0) return mmOk;
    if (!v.output || !v.raster) return mmWrongState;
    Busy busy(v.context);
    // For 90 degrees the high word is 90 * 64 = 5760 and the low word 3, together 377487363. The
    // largest angle, 359, gives 22976 and still fits a signed half. The shift is made unsigned so
    // that negative angles are well defined.
    uiRaster* turned =
        _UIIMRROT(v.context, v.raster, int32_t(uint32_t(angle * rotation_units) << 16) | rotation_method);
    // Applies to every angle but a half turn, so a turn by 30 degrees is cropped as well.
    if (turned && v.crop_quarter_turns == 1 && angle % 180 != 0) {
        uiRaster* cropped = crop_turned(v, turned, v.image_width, v.image_height);
        // The uncropped raster goes whether or not the crop worked. A failed crop leaves null and
        // ends in the check below.
        _UIIMRD(v.context, turned);
        turned = cropped;
    }
    if (!turned) return mmFailed;
    remove_band(v);
    uiRaster* former = v.raster;
    // Read before take_raster overwrites the image size, as undo needs the old one.
    const Rect former_rect = whole_image(v);
    v.raster = nullptr;
    take_raster(v, turned);
    // Must come before the former raster is stored as undo data, or it would be freed here.
    drop_undo(v);
    if (v.undo == 1) {
        v.undo_raster = former;
        v.undo_rect = former_rect;
        v.undo_available = 1;
    } else {
        _UIIMRD(v.context, former);
    }
    // Right-to-left views show the right edge first: with 300 visible and 500 displayed the origin
    // is -200. An image with an offset does not fill the width and starts at 0.
    const bool right = v.direction == mmmwRightToLeft && v.offset_x == 0;
    set_canvas_origin(v, right ? int16_t(v.visible_width - v.displayed_width) : int16_t(0), 0);
    damage_all(v);
    return mmOk;
}

mmStatus create_tool_bar(ImageView& v) {
    if (v.tool_view) return mmOk;
    uiViewAttrs attributes{};
    attributes.mask = uiVwCallback | uiVwOuterSize | uiVwBorderUse | uiVwBorderWidth | uiVwBorderBevel;
    attributes.callback = tool_bar_event;
    // The bar keeps the address of the view's state, so that state must neither move nor go away
    // while the bar exists.
    attributes.userdata = reinterpret_cast<uintptr_t>(&v);
    attributes.outerwd = tool_bar_width;
    attributes.outerht = tool_bar_least_height;
    attributes.borderuse = 1;
    attributes.borderwd = 1;
    attributes.borderbevel = 1;
    uiDnAttrs drawn{};
    v.tool_view = _UIDNC(v.context, v.view, &attributes, &drawn);
    if (!v.tool_view) return mmFailed;
    _UIVWMP(v.context, v.tool_view);
    return mmOk;
}

void destroy_tool_bar(ImageView& v) {
    if (!v.tool_view) return;
    uiView* bar = v.tool_view;
    // Cleared before the bar is destroyed, so events that arrive during the destruction find no
    // tool bar and are ignored. Without a bar no other tool could be chosen, hence the return to
    // the rectangle.
    v.tool_view = nullptr;
    v.tool = tool_rectangle;
    v.sticky = 1;
    _UIVWD(v.context, bar);
}

void damage_tool_bar(ImageView& v) {
    if (v.tool_view) _UIVWAD(v.context, v.tool_view, nullptr);
}

void tool_bar_event(yvContext*, uiEvent* event, uintptr_t user_data) {
    auto& v = *reinterpret_cast<ImageView*>(user_data);
    if (v.destroying || !v.tool_view) return;
    switch (event->op) {
        case uiOpViewCreated:
            draw_tool_bar(v);
            break;
        case uiOpExpose:
            // An exposed part that begins below the last icon holds nothing to draw.
            if (event->data.expose.y <= tools_bottom) draw_tool_bar(v);
            break;
        case uiOpButtonPress:
            choose_tool(v, *event);
            break;
        default:
            break;
    }
}

// Handles the view's own behaviour first and then hands the event to pass_on, unless press or
// release_button held it back because another button is down.
void drawn_event(yvContext*, uiEvent* event, uintptr_t user_data) {
    auto& v = *reinterpret_cast<ImageView*>(user_data);
    if (v.destroying || event->op == uiOpViewDestroy) return;
    bool go_on = true;
    switch (event->op) {
        case uiOpPointerEnter:
            // Only zoom and pan have a cursor of their own; rotate keeps the present one.
            if (v.tool == tool_zoom) set_window_cursor(v, "mmmagcur");
            if (v.tool == tool_pan) set_window_cursor(v, "mmhandcur");
            break;
        case uiOpPointerLeave:
            if (v.tool != tool_rectangle) set_window_cursor(v, "default");
            break;
        case uiOpResize:
            damage(v, Rect{0, 0, v.canvas_width, v.canvas_height});
            break;
        case uiOpButtonPress:
            go_on = press(v, *event);
            break;
        case uiOpPointerMotion:
            motion(v, *event);
            break;
        case uiOpButtonRelease:
            go_on = release_button(v, *event);
            break;
        case uiOpExpose:
            paint(v, Rect{event->data.expose.x, event->data.expose.y, event->data.expose.width,
                          event->data.expose.height});
            break;
        default:
            break;
    }
    // destroying is tested again because the handlers can report to the application, which may
    // have begun to destroy the view meanwhile.
    if (go_on && !v.destroying) pass_on(v, event);
}

// Copying runs without asking, since it leaves the image alone. Cut, clear and paste go through
// edit_command, where the application can refuse them.
void command_event(ImageView& v, uiEvent* event) {
    switch (event->op) {
        case uiOpCopy:
            if (!v.raster || !v.band_shown)
                report(v, mmWrongState);
            else
                report(v, copy_selection(v));
            return;
        case uiOpCut:
            edit_command(v, cut_selection, v.raster && v.output && v.band_shown);
            return;
        case uiOpClear:
            edit_command(v, clear_selection, v.raster && v.output && v.band_shown);
            return;
        case uiOpPaste:
            // Asked for by the window, a paste with no image on the clipboard is reported as a
            // wrong state, whereas a direct call of paste returns success.
            edit_command(v, paste, _UIIMCLA(v.context) && v.output && v.band_shown);
            return;
        case uiOpKey:
            // Shift (and Caps Lock) may be what types the character: "+" takes Shift on many keyboards.
            if (event->data.key.modifiers & ~static_cast<uint32_t>(uiModShift | uiModCapsLock)) return;
            if (event->data.key.code == key_plus) zoom_step(v, true);
            if (event->data.key.code == key_minus) zoom_step(v, false);
            return;
        default:
            return;
    }
}

}  // namespace mediawid

using namespace mediawid;

namespace {

template <typename Edit>
mmStatus with_view(yvContext* context, uiView* view, Edit edit) {
    // Turns the application's view into the state the edits work on, and fails when the view has
    // none.
    ImageView* v = instance_of(context, view);
    if (!v) return mmFailed;
    return edit(*v);
}

}  // namespace

// This and the next four calls hand the status straight back to the application, with no request
// event and no report.
MEDIAWID_API mmStatus _MMIVCP(yvContext* context, uiView* view) {
    return with_view(context, view, copy_selection);
}

MEDIAWID_API mmStatus _MMIVCT(yvContext* context, uiView* view) {
    return with_view(context, view, cut_selection);
}

MEDIAWID_API mmStatus _MMIVCL(yvContext* context, uiView* view) {
    return with_view(context, view, clear_selection);
}

MEDIAWID_API mmStatus _MMIVPS(yvContext* context, uiView* view) {
    return with_view(context, view, paste);
}

// The only way to undo in this code: command_event has no case for it.
MEDIAWID_API mmStatus _MMIVUN(yvContext* context, uiView* view) {
    return with_view(context, view, undo);
}

MEDIAWID_API mmStatus _MMIVSA(yvContext* context, uiView* view) {
    ImageView* v = instance_of(context, view);
    // A view without state counts as success here, unlike in the calls above.
    if (!v) return mmOk;
    // The old outline is removed before the selection is replaced, and the new one is drawn only
    // once it is set. The whole displayed image needs no snapping.
    remove_band(*v);
    v->selection = displayed_on_canvas(*v);
    v->band_shown = 1;
    compute_image_selection(*v);
    draw_band(*v);
    return mmOk;
}
