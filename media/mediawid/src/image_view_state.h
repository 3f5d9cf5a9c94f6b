// The image view's per-view record and the display, tool and transition routines its parts share.
#pragma once

#include "core.h"

#include <mediawid/image_view.h>
#include <viewkit/images.h>

#include <cstdint>

namespace mediawid {

constexpr uint16_t unit_inch = 0;
constexpr uint16_t unit_centimetre = 1;
constexpr int16_t tool_bar_width = 34;
constexpr int16_t tool_cell = 32;
constexpr int16_t tool_count = 4;
constexpr int16_t tool_bar_least_height = 130;

enum Tool : uint16_t { tool_rectangle = 0, tool_zoom = 1, tool_pan = 2, tool_rotate = 3 };

struct Resolution {
    uint16_t x = 0, y = 0, unit = unit_inch;
    bool operator==(const Resolution&) const = default;
};

struct Rect {
    int16_t x = 0, y = 0, width = 0, height = 0;
};

struct Transition;

struct ImageView {
    yvContext* context;
    uiImageSource* image;  // the application's, or the edit copy's source while edit_copy is set
    uiImageConsumer* output;
    uint16_t has_output;
    uint16_t scroll_bars, tool_bar, zoom, undo, crop_quarter_turns;
    uint16_t colormap_mode, quantizer, colour_share, transfer, force_index, colour_reduction, screen_flag;
    uint32_t effect;
    uint8_t speed;
    uiImageSource* next_image;  // read by the transitions
    uiView* view;
    uiView* drawn;
    uint16_t content_view;
    Resolution screen, resolution;
    uiColormap* colormap;
    Rect selection;        // canvas pixels, the centring offsets included
    Rect image_selection;  // image pixels
    uint16_t band_shown;
    uiRaster* raster;
    uiColormap* raster_colormap;  // made from an indexed image's own colour table, for its raster; the view's
    uiImageSource* raster_source;
    mmmmBuffer* undo_buffer;  // the pixels an edit replaced, in the image library's "TIFF"
    uiRaster* undo_raster;    // the whole raster before a rotation
    Rect undo_rect;           // image pixels: where the saved pixels go back
    uint16_t image_width, image_height;
    int16_t visible_width, visible_height, canvas_width, canvas_height, displayed_width, displayed_height;
    int16_t offset_x, offset_y;
    uint16_t magnification;
    uint16_t dragging, moved, released;
    int16_t press_x, press_y, last_x, last_y;
    uiView* horizontal_bar;
    uiView* vertical_bar;
    int16_t bar_height, bar_width;
    uiView* tool_view;
    uint16_t tool, sticky;
    mmmmOptions* buffer_options;
    uint16_t undo_available;
    uint16_t direction;
    uint16_t release_flag;  // the transitions' hand-over destroys the shown source
    Transition* transition;
    uint16_t transition_running;
    uint8_t transition_option;
    mmmmBuffer* edit_copy;  // the view's copy of the shown image, made to prepare a palette display's colours
    bool destroying;
};

// ---- display (image_view.cpp)
Rect intersect(const Rect& a, const Rect& b);
Rect to_screen(const ImageView& v, const Rect& r, uint16_t zoom);
Rect to_image(const ImageView& v, const Rect& r);
/// Image pixels to screen pixels at the zoom for another resolution record (the next image of a transition).
Rect to_screen_from(const ImageView& v, const Resolution& from, const Rect& r, uint16_t zoom);
/// Screen pixels at the zoom to image pixels of another resolution record.
Rect to_image_for(const ImageView& v, const Resolution& to, const Rect& r, uint16_t zoom);
/// The resolution of a source as the view would take it; a library failure's code.
mmStatus resolution_of(ImageView& v, uiImageSource* source, Resolution* resolution);
void take_image_size(ImageView& v);
void compute_canvas(ImageView& v);
void compute_magnification(ImageView& v);
void set_canvas_origin(ImageView& v, int16_t x, int16_t y);
void canvas_origin(ImageView& v, int16_t* x, int16_t* y);
/// The canvas origin after a change of image or resolution: the left edge, or the right one for a right-to-left
/// view whose image fills the width.
void reset_canvas_origin(ImageView& v);
void damage_all(ImageView& v);
void damage(ImageView& v, const Rect& canvas);
/// Chooses the colormap and, on a palette display, allocates the colours the shown image needs (reading it into
/// the view's edit copy); the first failure's code.
mmStatus prepare_colormap(ImageView& v);
/// Destroys the edit copy and its source; the view then shows no source.
void drop_edit_copy(ImageView& v);
void drop_raster(ImageView& v);
mmStatus build_raster(ImageView& v);
/// A raster of the source in the display's form with the view's colormap; null on failure.
/// The image in the display's form; `own` receives the colormap made for an indexed image (null for others),
/// which belongs with the raster.
uiRaster* make_raster(ImageView& v, uiImageSource* source, uiColormap** own);
uiImageSource* raster_source(ImageView& v);
/// Places the drawn view, tool bar and scroll bars inside the view's inner size.
void layout(ImageView& v);
/// Sends the view the client event `op` with a 16-bit value; returns the value as the application left it.
uint16_t send_event(ImageView& v, uint16_t op, uint16_t value);
/// Reports a failure of event handling with event 0x800A.
void report(ImageView& v, mmStatus status);
/// Hands an event to the application's callback of the image view, with the image view as its target.
void pass_on(ImageView& v, uiEvent* event);
void paint(ImageView& v, const Rect& exposed);
/// The image view's record, or null for any other view.
ImageView* instance_of(yvContext* context, uiView* view);
/// Whole image pixels when each covers at least two screen pixels a side: the rectangle grows to them.
Rect snap(const ImageView& v, const Rect& r);

// ---- tools, selection, clipboard and undo (image_tools.cpp)
void drawn_event(yvContext* context, uiEvent* event, uintptr_t user_data);
void tool_bar_event(yvContext* context, uiEvent* event, uintptr_t user_data);
mmStatus create_tool_bar(ImageView& v);
void destroy_tool_bar(ImageView& v);
void damage_tool_bar(ImageView& v);
/// Draws the band (the selection's outline) once: drawing it again removes it.
void draw_band(ImageView& v);
void remove_band(ImageView& v);
void compute_image_selection(ImageView& v);
/// The display selection again from the image selection, after the zoom, canvas or image changed.
void refresh_display_selection(ImageView& v);
mmStatus set_selection(ImageView& v, const int16_t selection[4]);
void drop_undo(ImageView& v);
mmStatus rotate(ImageView& v, int16_t degrees);
/// The window's Cut, Copy, Paste and Clear, and the "+" and "-" keys.
void command_event(ImageView& v, uiEvent* event);

// ---- transitions (image_transitions.cpp)
/// Ends a running transition at once (the view is going away): its timer and record are released.
void cancel_transition(ImageView& v);

}  // namespace mediawid
