// The toolkit's records of views and windows.
#pragma once

#include <viewkit/viewkit.h>

namespace viewkit {

namespace view_flag {
constexpr uint32_t font_applied = 0x1;
constexpr uint32_t navigable = 0x4;
constexpr uint32_t tabstop = 0x8;
constexpr uint32_t enabled = 0x10;
constexpr uint32_t routes_to_callback = 0x20;    // event mode 1
constexpr uint32_t class_first = 0x40;           // event mode 0
constexpr uint32_t callback_and_control = 0x80;  // event mode 2
constexpr uint32_t event_modes = 0xE0;
constexpr uint32_t group = 0x100;
constexpr uint32_t bordered = 0x200;
constexpr uint32_t mapped = 0x400;
constexpr uint32_t canvas_movable = 0x800;
constexpr uint32_t clear_damage = 0x1000;
constexpr uint32_t private_view = 0x2000;
constexpr uint32_t created = 0x4000;  // no event reaches a view before
constexpr uint32_t being_destroyed = 0x8000;
constexpr uint32_t destroy_delivered = 0x10000;  // no event reaches a view after
constexpr uint32_t resize_pending = 0x20000;
constexpr uint32_t map_requested = 0x40000;
constexpr uint32_t windowless = 0x100000;
constexpr uint32_t windowless_shown = 0x400000;
constexpr uint32_t separate_window = 0x800000;  // a frame bar of the root frame floating in a window of its own
constexpr uint32_t background_painted = 0x2;
constexpr uint32_t wholly_invalid = 0x80000;
constexpr uint32_t area_bits = 0x0E000000;
constexpr int area_shift = 25;
constexpr uint32_t covered_stale = 0x10000000;
constexpr uint32_t owns_native_window = 0x20000000;  // a control's or drawn view's own, destroyed with the view
constexpr uint32_t own_colours = 0x40000000;
constexpr uint32_t frame_bar = 0x80000000u;
constexpr uint32_t at_creation = navigable | tabstop | enabled | clear_damage;
}  // namespace view_flag

namespace window_flag {
constexpr uint32_t can_resize = 0x2;
constexpr uint32_t can_close = 0x4;
constexpr uint32_t can_move = 0x8;
constexpr uint32_t can_minimize = 0x10;
constexpr uint32_t can_maximize = 0x20;
constexpr uint32_t has_title = 0x40;
constexpr uint32_t app_menu = 0x80;
constexpr uint32_t navigation = 0x100;
constexpr uint32_t colormap_redraw = 0x200;
constexpr uint32_t being_destroyed = 0x400;
constexpr uint32_t shown = 0x800;
constexpr uint32_t active = 0x1000;
constexpr uint32_t iconified = 0x2000;
constexpr uint32_t callbacks_enabled = 0x4000;
constexpr uint32_t destroy_delivered = 0x10000;
constexpr uint32_t being_freed = 0x20000;
constexpr uint32_t maximized = 0x40000;
constexpr uint32_t enabled = 0x80000;
constexpr uint32_t maximum_given = 0x10000000;
constexpr uint32_t use_3d = 0x20000000;
constexpr uint32_t restored_while_hidden = 0x1;  // a maximized document that was restored when hidden
constexpr uint32_t running_modally = 0x8000;
constexpr uint32_t move_pending = 0x200000;  // given while iconified, applied when restored
constexpr uint32_t resize_pending = 0x400000;
constexpr uint32_t focus_elsewhere = 0x800000;   // at the last menu-bar hit the focus lay in another window
constexpr uint32_t bar_press_held = 0x1000000;   // a menu-bar press waits for the activation to be served
constexpr uint32_t on_menu_bar = 0x2000000;      // the last hit test found the pointer on the menu bar
constexpr uint32_t restore_pending = 0x4000000;  // a document's restore command waits for its move
constexpr uint32_t iconified_unreported = 0x8000000;  // the window menu's Minimize came before the size change
}  // namespace window_flag

/// Separator lines of a window's frame bars.
namespace separator_flag {
constexpr uint8_t under_horizontal_toolbar = 0x1;
constexpr uint8_t beside_vertical_toolbar = 0x2;
constexpr uint8_t above_status_bar = 0x4;
}  // namespace separator_flag

/// Native messages of a window that its views take (painting, pointer input): set by the views' code. It
/// answers true when it handled the message, with the answer in `result`.
using WindowMessageHandler = bool (*)(yvContext* context, uiWindow* window, unsigned message, uintptr_t wparam,
                                      intptr_t lparam, intptr_t* result);
extern WindowMessageHandler view_message_handler;

/// Delivers a served window event; the destroy event reaches the callback once and then frees the window.
void deliver_window_event(yvContext* context, uiWindow* window, uiEvent* event);
/// Frees every window of an application at once, newest first, without events.
void free_all_windows(yvContext* context);

/// The bits of an event mask that select groups of view events.
namespace event_mask {
constexpr uint32_t buttons = 0x1;
constexpr uint32_t motion = 0x2;
constexpr uint32_t crossing = 0x4;
constexpr uint32_t keys = 0x8;
constexpr uint32_t all = 0xFFFFFFFF;
}  // namespace event_mask

constexpr int16_t direction_left_to_right = 1;
constexpr uint32_t dirchange_at_creation = 7;

/// Delivers a served view event: the destroy event once, then the record goes; others as the masks say.
/// Answers the handler's code, 1 when no mask selected the event.
int deliver_view_event(yvContext* context, uiView* view, uiEvent* event);

// ---- focus, selection, damage and drawing of views (viewkit/views/)

/// A WM_PAINT of a window's native window: its update region becomes an expose event of the content view,
/// delivered at once or queued. The window procedure calls it instead of painting; true when handled.
bool paint_window(yvContext* context, uiWindow* window);
/// Asks a view that is going to drop its links to other views (the set request with mask 0x20).
void drop_links(yvContext* context, uiView* view);
/// Delivers the destroy event to every view of a window that goes, children first; each record then goes.
void destroy_views_of(yvContext* context, uiWindow* window);
/// Loop steps: repaint the damaged views; update every window and deliver one pending view update (true
/// when one was delivered).
void repaint_damaged(yvContext* context);
bool idle_updates(yvContext* context);
/// Takes a view out of everything that points at it before its record goes: the damaged and update lists,
/// its window's focus owner, selection owner, edit target and buttons, the pending focus view.
void forget_view(yvContext* context, uiView* view);
/// A window key event (uiOpWindowKey): to a focus owner without a native window first (as a key event that
/// climbs the tree), then keyboard navigation (Tab, arrows, mnemonics, Enter, Escape), the window's callback
/// and the window system's unhandled-key event.
void handle_window_key(yvContext* context, uiWindow* window, uiEvent* event);
/// Gives the native keyboard focus back to the view that should have it.
void restore_native_focus(yvContext* context);
/// The application's active window: the one recorded at activation, else that of the layer's active window.
uiWindow* active_window(yvContext* context);
/// The state of the clipboard and of selection transfers, made with the queues and released with them.
uiStatus start_transfers(yvContext* context);
void stop_transfers(yvContext* context);
/// The three-dimensional test: the view's window has the three-dimensional look and the view is not a framed
/// control, or is one with a border and a border style.
bool passes_3d_test(const uiView* view);
/// How far inside its outer edge a view that draws its own border starts drawing: the border width, unless its
/// native window already leaves the border out (a bordered view with a window of its own).
int16_t drawing_inset(const uiView* view);
/// Whether the generic create makes a native window for the view (the toolkit's own view window) or lets it
/// draw in its parent's.
enum class GenericWindow { own, none };
/// The generic create of a class without a create operation (_UIVRC), for classes that choose to be windowless.
uiView* create_generic(yvContext* context, uiViewClass* view_class, void* instance, uiView* parent,
                       const uiViewAttrs* attributes, GenericWindow wanted);
/// Damages a view's outer rectangle where it draws (its windowless area in the parent when it has no window).
void invalidate_frame(yvContext* context, uiView* view);
/// Gives a view a new canvas offset: the pixels move with it (children too) and what comes into view is damaged.
void move_canvas(yvContext* context, uiView* view, int16_t x, int16_t y);
/// Whether a framed control has the three-dimensional look: its window has it and the control has a border with
/// a border style. Its sunken frame lies one pixel outside its rectangle: a windowless one draws it, a windowed
/// one's parent does.
bool drawn_in_3d(const uiView* view);
/// A view's background cell as an RGB colour, from its window's colormap or the application's default one.
uint32_t background_of(yvContext* context, const uiView* view);
/// Where the canvas origin of the view's clipping ancestor lies in the client area of `hwnd` (the window being
/// drawn in): the view's fill patterns, its background as well as what it draws, are tiled from there, so that
/// they line up with the patterns of the views around it and move with a scrolled canvas.
void pattern_anchor(const uiView* view, uint16_t hwnd, int* x, int* y);
/// Where a view draws: its native window (or that of the windowed ancestor it draws in) and the offset of
/// its view coordinates there (position and canvas offsets included).
uint16_t native_of(const uiView* view, int* x, int* y);

}  // namespace viewkit

struct uiView {
    uint32_t flags = 0;
    uiEventCallback callback = nullptr;
    uintptr_t user_data = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t applied_width = 0, applied_height = 0;
    uiString bgpattern{};
    uint32_t fgcolor = 0, bgcolor = 0;
    uiFont* font = nullptr;
    uint16_t border_width = 0;
    uint16_t kind = uiKindPlain;
    uint32_t mnemonic = 0;
    uint16_t borderbevel = 0;
    yvContext* context = nullptr;
    uiView* next_sibling = nullptr;
    uiView* previous_sibling = nullptr;
    uiView* parent = nullptr;
    uiView* first_child = nullptr;
    uiView* last_child = nullptr;
    // the ancestor (or the view itself) whose canvas origin anchors the view's fill patterns; null for "the
    // window's content view", which is looked up when needed (a frame bar's views come before it)
    uiView* clipping_ancestor = nullptr;
    uiWindow* window = nullptr;
    void* instance = nullptr;
    uiViewClass* view_class = nullptr;
    int16_t canvas_x = 0, canvas_y = 0;
    uint16_t native_window = 0;
    uint16_t eventmode = 0;
    uint32_t event_mask = 0;
    uint16_t direction = viewkit::direction_left_to_right;
    uint32_t validkeys = 0, defaultkeys = 0, dirchange = viewkit::dirchange_at_creation;
    uint16_t highlightfocus = 0;
    // damage and repaint lists of the application, the region its drawn children cover, the canvas offset
    // before the last move
    uiView* damaged_previous = nullptr;
    uiView* damaged_next = nullptr;
    uiView* update_previous = nullptr;
    uiView* update_next = nullptr;
    uint16_t covered_region = 0;
    int16_t previous_canvas_x = 0, previous_canvas_y = 0;
    bool damaged_listed = false, update_listed = false;
    uiWindowProcedure native_procedure = nullptr;  // what the native window had before the toolkit's
    void (*command_hook)(yvContext* context, uiView* view, uintptr_t wparam, intptr_t lparam) = nullptr;
    // The brush a native control paints its own background with, and the colours and pattern it was made from.
    uint16_t control_brush = 0;
    uint32_t control_brush_colour = 0, control_brush_text = 0;
    bool control_brush_patterned = false;
    bool core_window = false;         // the native window is the toolkit's own view window, made for this view
    bool attached_window = false;     // the native window and the instance are a control host's (_UIVWZATTACHNATIVE)
    bool pointer_over_child = false;  // the pointer is over a windowless child drawn in the view's window
};

struct uiWindow {
    uint32_t flags = viewkit::window_flag::callbacks_enabled;
    uiEventCallback callback = nullptr;
    uintptr_t user_data = 0;
    uint32_t bgcolor = 0, fgcolor = 0;
    uiString bgpattern{};
    uint16_t kind = uiWindowDocument;
    uint16_t modality = uiModeless;
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t min_width = 0, min_height = 0, max_width = 0, max_height = 0;
    int16_t increment_width = 1, increment_height = 1;
    uiString title{}, icon_name{}, icon_image{}, cursor{};
    uiColormap* colormap = nullptr;
    uint16_t vsa_type = 1, hsa_type = 1, vta_type = 1, hta_type = 1, status_type = 1;
    uiWindow* previous = nullptr;
    uiWindow* next = nullptr;
    uiView* top_view = nullptr;
    uiView* kind_views[6] = {};  // content, vertical and horizontal scroll bar, vertical and horizontal toolbar, status
    yvContext* context = nullptr;
    int16_t frame_width = 0, frame_height = 0;
    uint16_t native_window = 0;
    uint16_t direction = viewkit::direction_left_to_right;
    uint32_t dirchange = viewkit::dirchange_at_creation;
    int16_t requested_width = 0, requested_height = 0;
    void* menu_bar = nullptr;  // the window's menu bar, or null
    uiWindowFont* font = nullptr;
    int16_t scroll_width = 0, scroll_height = 0;  // the vertical bar's width and horizontal bar's height, when present
    int16_t insets[4] = {};                       // left, top, right, bottom
    uint8_t separators = viewkit::separator_flag::under_horizontal_toolbar | viewkit::separator_flag::above_status_bar;
    uint16_t cursor_handle = 0;
    uint16_t icon_handle = 0;
    int16_t held_press_x = 0, held_press_y = 0;  // screen point of a held-back menu-bar press
    bool position_given = false;                 // the client placed it; else a modal window comes up over its owner
    // focus, selection and edit target
    uiView* focus_owner = nullptr;
    uiView* default_button = nullptr;
    uiView* cancel_button = nullptr;
    uiView* area_focus[7] = {};  // the last focus owner of each area, by area number
    uiView* selection_owner = nullptr;
    uiView* edit_target = nullptr;
};
