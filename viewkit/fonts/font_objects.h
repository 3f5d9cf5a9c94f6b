// Font objects and the per-application font state: the font list (a cache searched from the newest),
// the standard fonts, the pending choice of the Font dialog and the mapper. Owned by the application's
// start and stop; font objects are never freed one by one.
#pragma once

#include <cstddef>
#include <string>

#include <platform/window/gdi.h>

#include <viewkit/viewkit.h>

namespace viewkit {

/// The kinds of drawing surface, as the surfaces number them.
enum SurfaceKind : uint16_t { surface_view = 1, surface_printer = 2, surface_pixmap = 3, surface_bitmap = 4 };

/// What the fonts need to know of a drawing surface.
struct SurfaceFacts {
    uint16_t kind = surface_view;
    win::HDC dc = 0;  // 0: use the display's
    std::string driver, device;  // a printer's driver and device names
};

/// Describes a surface; false when it cannot.
bool describe_surface(yvContext* context, uiSurface* surface, SurfaceFacts* facts);
/// The application's display surface, or null while there is none.
uiSurface* display_surface(yvContext* context);

enum StandardFont { standard_system = 0, standard_fixed = 1, standard_default = 2, standard_count = 3 };

/// The Font dialog's pending choice, consumed by the next lookup.
struct FontChoice {
    bool pending = false;
    uiFontSpec spec{};  // its face is a toolkit copy owned here
    win::LOGFONT logical{};
};

struct FontState {
    uiFont* list = nullptr;  // newest first
    uiFont* standard[standard_count] = {};
    bool standard_made = false;
    win::HDC screen_dc = 0;
    FontChoice choice;
    uiFontMapper* mapper = nullptr;
    char separator = ':';
};

/// Makes the application's font state and starts its mapper; frees every font and stops it.
uiStatus start_fonts(yvContext* context);
void stop_fonts(yvContext* context);
FontState* font_state(yvContext* context);

/// A standard font, made with its siblings on first use; null when they cannot be made.
uiFont* standard_font(yvContext* context, StandardFont which);
/// The default font of a surface for a character set (0: the application's).
uiFont* default_font(yvContext* context, uiSurface* surface, uint16_t charset);
/// The window-layer font of an object, made from its stored description on first use and kept.
win::HFONT font_handle(yvContext* context, uiFont* font);
/// A copy of a font object in one block from `allocate`, given back with one free of the matching kind: its
/// faces live inside the block, and it shares the original's window-layer font, which lasts as long as the
/// application does. Null when memory fails or `font` is null.
uiFont* copy_font(yvContext* context, uiFont* font, void* (*allocate)(yvContext*, std::size_t));
/// The description the window layer got for a font.
const win::LOGFONT* font_logical(const uiFont* font);
/// The style bits of a description: italic, underline and overstrike.
uint16_t logical_style(const win::LOGFONT& logical);
/// The device context that fonts for a surface are measured on: the display's for null and the display.
win::HDC measuring_dc(yvContext* context, uiSurface* surface);
/// A font's size in 1/100 point from its metrics at a resolution, rounded to whole points.
uint32_t point_size_of(const win::TEXTMETRIC& metrics, int dpi);
/// Leaves the Font dialog's choice for the next lookup.
uiStatus set_font_choice(yvContext* context, const uiFontSpec& spec, const win::LOGFONT& logical);

}  // namespace viewkit
