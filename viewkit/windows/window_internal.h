// What the window code shares inside the toolkit: the window system's native state, the modal stack's
// disable and enable steps, layout and the window procedures.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/gdi.h>

#include "../core/app.h"
#include "../core/objects.h"

/// The font record of a window or of the window system: the device, the application's own entries, the
/// font as a `uiFontSpec` and as the window layer's description of it.
struct uiWindowFont {
    uiSurface* surface = nullptr;  // null: the display
    uint32_t* entries = nullptr;   // on the toolkit heap
    uiFontSpec spec{};             // every field named; the face is a toolkit copy
    win::LOGFONT logical{};
    uint16_t entry_count = 0;
    uint16_t flags = 0;
};

namespace viewkit {

/// Orders names without regard to ASCII letter case.
struct AsciiCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
            return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
        });
    }
};

/// The window system's native state of one application; made by the window-system start, freed by its stop.
struct WindowSystemState {
    win::HWND mdi_client = 0;
    win::WNDPROC client_procedure = nullptr;  // the document area's own procedure, which ours passes on to
    uiWindow* previous_active = nullptr;      // active before the first modal window came up
    uiWindow* dialog_owner = nullptr;         // active before a standard dialog came up; active again after it
    bool dialog_up = false;                   // a standard dialog is up (dialog_owner is noted)
    uiWindow* docked_top = nullptr;
    uiWindow* docked_bottom = nullptr;
    win::HWND last_activated = 0;
    uiWindowFont* font = nullptr;
    std::map<std::string, win::HCURSOR, AsciiCaseLess> cursors;  // by name in any case; 0 for one that names none
    uint16_t documents = 0;  // documents in the frame's document area
    bool menu_open = false;
    bool scrolling = false;
    bool document_just_activated = false;
    bool raising = false;            // a shown document is being brought to the front of the document area
    bool palette_broadcast = false;  // the frame is telling every top-level window of a palette change
};

WindowSystemState* window_system_of(yvContext* context);

// ---- font records
namespace font_record_flag {
constexpr uint16_t window_system = 0x1;  // the owner flag: the window system's record
}
/// A new record for a surface, made from the system font and measured on the surface: null when the record
/// or the font cannot be made (`out_status`, when given, says 12 or 1).
uiWindowFont* new_font_record(yvContext* context, uiSurface* surface, uint16_t flags, uiStatus* out_status = nullptr);
void free_font_record(yvContext* context, uiWindowFont* record);
/// The length a frame bar of the root frame takes when it floats, given none: unchanged for any other view.
void docked_size(const uiView* view, int16_t* width, int16_t* height);

inline bool top_level_documents(const App* app) {
    return app && (app->flags & app_flag::top_level_documents);
}
inline bool is_modal(const uiWindow* window) {
    return window->modality == uiModal || window->modality == 3;
}
/// A native window of its own: not the desktop that stands for the root frame of top-level documents.
bool has_own_native(const uiWindow* window);

// ---- modal stack
/// Notes the application's active window before a standard dialog takes the activation (disable_others with
/// no window does it too, unless the dialog was shown first); enable_after_modal gives it back.
void note_dialog_owner(yvContext* context);
void disable_others(yvContext* context, uiWindow* window);
void enable_after_modal(yvContext* context, bool activate);

// ---- layout
/// The frame's extra size around the client area, from the native window's style.
void compute_frame_extents(yvContext* context, uiWindow* window);
/// Sizes the native window so that the content area is the record's content size, bars and insets added.
void set_native_size(yvContext* context, uiWindow* window);
/// Lays out the client area from the native window's present size.
uiStatus layout(yvContext* context, uiWindow* window);
/// The reaction to a size change of the native window.
void size_changed(yvContext* context, uiWindow* window, unsigned kind, int width, int height);
/// Fills the native size limits from the window's content limits.
void size_limits(yvContext* context, uiWindow* window, win::MINMAXINFO* info);
/// The cursor a window's cursor name stands for: "insertion", "crosshair", "busy", "<module>name" of a module
/// already there, or a cursor resource of the toolkit or the application; 0 for none (also "" and "default").
win::HCURSOR cursor_for_name(yvContext* context, std::string_view name);
/// Re-places the windows docked above and below the frame's document area.
void place_docked(yvContext* context);

// ---- floating bars (the root frame's bars when documents are top-level windows)
/// True when a view of that node kind floats in a window of its own.
bool floats(const uiView* view, uint16_t node_kind);
/// The always-on-top window a floating bar's control goes in, hidden and of no size; 0 on failure.
win::HWND create_floating_window(uiView* view);
/// The floating window around a bar (its control's parent), 0 for any other view.
win::HWND floating_window_of(const uiView* view);
/// Puts the floating window where the bar is, in screen coordinates, its client area the bar's size.
void place_floating(const uiView* view);

// ---- window procedures
/// The procedures of each native window class; registered once for the loaded toolkit.
bool register_window_classes();
extern const char* const root_class_name;
extern const char* const mdi_document_class_name;
extern const char* const sdi_document_class_name;
extern const char* const modal_class_name;
/// The procedure of the frame's document area, in front of the area's own.
win::LRESULT client_procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
/// Activation bookkeeping; uiWrongState when nothing changes.
uiStatus window_activated(yvContext* context, uiWindow* window, bool active);
/// Opens the menu of a press on the menu bar that waited for the window's activation to be served.
void replay_held_bar_press(yvContext* context, uiWindow* activated);
/// Set while the toolkit itself shows a window, so that procedures leave activation and z-order alone.
extern bool toolkit_showing;
/// The top-level native window that a native window lies in.
win::HWND top_level_of(win::HWND hwnd);

// ---- palettes
/// WM_QUERYNEWPALETTE (in the foreground) and WM_PALETTECHANGED (in the background) of any window: realises
/// its palette and answers how many entries changed. False when the message is left to the default procedure:
/// the change came from this window, or it is iconified and not about to open.
bool window_palette_message(uiWindow* window, win::UINT message, win::WPARAM wparam, win::LRESULT* answer);
/// The same messages at the frame of the document area, which answers for its documents.
bool root_palette_message(uiWindow* root, win::UINT message, win::WPARAM wparam, win::LRESULT* answer);
/// WM_QUERYOPEN: the window realises its palette before it opens from an icon.
void query_palette_before_opening(uiWindow* window);
/// For the view and each descendant with a native window of its own: repaints it when `background` or
/// `repaint`, else selects the palette into its device context, realises it and updates the colours.
void realize_view_palette(uiView* view, win::HPALETTE palette, bool background, bool repaint);
/// The loop's palette work (application flag realise_palettes): every window's palette, the active
/// window's in the foreground.
void realise_window_palettes(yvContext* context);

}  // namespace viewkit
