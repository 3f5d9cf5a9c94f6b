// The model's records: windows, classes, the message queue, timers, input state and the object tables.
// One process-wide instance (`state()`), because the customary calls take no context argument; the
// window layer runs on one thread.
#pragma once

#include <QImage>
#include <QRegion>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/gdi.h>

namespace win::detail {

struct WindowClass {
    std::string name;  // as registered
    WNDCLASS info;
    std::vector<std::uint8_t> extra;
    bool system = false;
};

struct ScrollBarState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    bool visible = false;
    bool enabled = true;
};

// Where a visible child lies in its parent's client area: what clipping reads of every sibling.
struct ChildPlace {
    HWND handle = 0;
    RECT rect;
    bool transparent = false;
};

struct Window {
    HWND handle = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    HWND parent = 0;  // 0 for top-level windows
    HWND owner = 0;
    std::vector<HWND> children;  // topmost first
    // The visible children, topmost first, as of `places_made` (see State::layout_generation).
    std::vector<ChildPlace> places;
    std::uint64_t places_made = 0;
    // Whether no two of those places overlap, as of `apart_made` (0: not worked out yet).
    bool places_apart = false;
    std::uint64_t apart_made = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    RECT rect;    // window rectangle: in the parent's client coordinates, or on the screen for top-level windows
    RECT client;  // client rectangle in window coordinates
    std::string text;
    LONG_PTR id = 0;
    HMENU menu = 0;
    HINSTANCE instance = 0;
    std::vector<std::uint8_t> extra;
    LONG_PTR user_data = 0;
    std::vector<std::pair<ATOM, HANDLE>> props;  // by the atom of the name
    QRegion update;                              // client coordinates
    bool erase_pending = false;
    bool frame_dirty = false;
    bool internal_paint = false;
    ScrollBarState vbar, hbar;
    HWND last_focus = 0;  // top-level: the child that had the focus when it was deactivated
    bool minimized = false;
    bool maximized = false;
    RECT restore_rect;
    bool destroying = false;
    bool created = false;
    bool redraw = true;
    int menu_hot = -1;  // highlighted menu bar item
    bool has_native = false;
    bool own_frame = false;  // a top-level window that draws its own caption and border (no window manager)
    QImage backing;          // top-level windows: what the host shows
    QRegion dirty;           // top-level windows: backing pixels not yet shown, in window coordinates
};

// One waiting entry of the queue: either a message, or raw input that becomes a message when its turn
// comes (so that hit testing and activation see the state left by the messages before it).
struct RawInput {
    enum Kind { MouseMove, MouseDown, MouseUp, Wheel, KeyDown, KeyUp, Text, Activate, Deactivate, Close, Geometry };
    Kind kind = MouseMove;
    HWND top = 0;
    POINT screen;
    int button = 0;  // 1 left, 2 right, 3 middle
    int delta = 0;
    UINT virtual_key = 0;
    UINT scan_code = 0;
    bool repeat = false;
    bool extended = false;
    std::u32string text;
    RECT geometry;
    DWORD time = 0;
    DWORD host_time = 0;  // when the host says the input happened, on its own clock; 0 when it does not say
    // With Activate: the modifier keys that the keyboard holds as the window takes it (MK_SHIFT, MK_CONTROL and
    // alt_held), or -1 when the host cannot tell.
    int held_modifiers = -1;
};
inline constexpr int alt_held = 0x100;

struct QueueEntry {
    bool raw = false;
    bool from_input = false;  // a message that input became, waiting to be read
    MSG msg;
    RawInput input;
};

struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    UINT interval = 0;
    DWORD due = 0;
    TIMERPROC proc = nullptr;
    bool system = false;  // caret blinking and scroll-bar repeat: handled inside the layer
};

struct Caret {
    HWND owner = 0;
    int width = 0, height = 0;
    POINT pos;
    int hide_count = 1;
    bool on = false;  // currently drawn
    DWORD last_input = 0;
};

struct KeyTranslation {
    DWORD time = 0;
    WPARAM virtual_key = 0;
    std::u32string text;
};

struct MemoryBlock {
    std::vector<std::uint8_t> bytes;
    int locks = 0;
};

struct Module {
    std::string name;
    int usage = 0;
    void* library = nullptr;  // the shared library whose exports GetProcAddress finds, held open while used
};

struct Resource {
    HINSTANCE module = 0;
    std::string type;
    std::string name;
    std::vector<std::uint8_t> data;
    std::shared_ptr<void> object;  // templates kept in their C++ form
};

struct State {
    std::vector<std::unique_ptr<Window>> windows;  // index = handle; 0 unused
    std::vector<HWND> free_handles;
    std::vector<HWND> top_levels;  // z-order, topmost first
    // Counts the changes of child windows' places, visibility, transparency and order, so that the lists of
    // visible children (Window::places) are made again only after one.
    std::uint64_t layout_generation = 1;
    std::map<std::string, std::unique_ptr<WindowClass>> classes;  // key: lower-case name
    std::deque<QueueEntry> queue;
    bool quit_posted = false;
    int quit_code = 0;
    std::vector<Timer> timers;
    MSG current;  // the last message retrieved
    int send_depth = 0;
    HWND focus = 0;
    HWND active = 0;
    HWND asked_active = 0;  // the window the desktop was last asked to activate, until it says so
    HWND capture = 0;
    HWND last_mouse_window = 0;
    HWND track_window = 0;  // a window with tracking in its own loop (scroll bars, menus)
    POINT cursor;
    // The keys as the program has read them: a key counts as down from the moment its key-down message
    // leaves the queue. Raw input is turned into messages ahead of that (a filtered peek turns everything it
    // passes), so the keys as they arrived are kept apart, for GetAsyncKeyState and for making the messages.
    BYTE key_state[256] = {};
    BYTE arrived_key_state[256] = {};
    bool manual_clock = false;
    DWORD manual_time = 0;
    // Our clock minus the host's, as measured by the input read the soonest after it happened.
    bool host_clock_known = false;
    DWORD host_clock_offset = 0;
    Caret caret;
    std::deque<KeyTranslation> translations;
    std::map<std::string, UINT> registered_messages;
    // String atoms from 0xC000 on, by lower-case name. A name keeps its atom for the life of the process, so
    // that a number never comes to stand for another name.
    std::vector<std::string> atom_names;
    std::map<std::string, ATOM, std::less<>> atom_ids;
    UINT next_registered = 0xC000;
    // Double clicks.
    HWND last_click_window = 0;
    int last_click_button = 0;
    DWORD last_click_time = 0;
    POINT last_click_point;
    // Memory blocks and modules.
    std::vector<std::unique_ptr<MemoryBlock>> blocks;
    std::vector<Module> modules;  // index = instance
    std::vector<Resource> resources;
    HCURSOR cursor_shape = 0;
    int cursor_show_count = 0;
    bool three_d = true;
    bool alt_alone = false;  // Alt is down with no other key pressed since
};

State& state();
// Top-level windows with a caption take activation; pop-ups without one (menus, dropped lists) never do.
inline bool activatable(const Window& w) {
    return (w.style & 0x00C00000u) == 0x00C00000u;
}
// A pop-up with a caption: a dialog, to the window manager.
inline bool dialog_kind(DWORD style) {
    return (style & 0x80000000u) && (style & 0x00C00000u) == 0x00C00000u;
}

// Handle tables.
Window* window(HWND hwnd);
Window& window_or_throw(HWND hwnd);
HWND top_level_of(HWND hwnd);
DWORD now();

// Geometry (all in screen coordinates unless said otherwise).
RECT window_rect_on_screen(const Window& w);
POINT client_origin_on_screen(const Window& w);
void recompute_client(Window& w);
QRegion visible_region(HWND hwnd, bool client, bool clip_children);  // in top-level window coordinates
inline void layout_changed() {
    ++state().layout_generation;
}
POINT offset_in_top(HWND hwnd, bool client);
// Whether nothing of a child window can show because it lies wholly outside the client area of its parent or
// of an ancestor further up. Its update region waits until a move or a resize brings part of it into view.
bool outside_ancestors(const Window& w);

// Messages inside the layer.
void post_entry(QueueEntry entry);
void post_raw(RawInput input);
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void notify_parent(HWND control, WORD code);
bool pump_one(bool wait);  // dispatch one message; false when nothing was waiting

// Painting.
void invalidate(HWND hwnd, const QRegion& region, bool erase, bool children);
void invalidate_frame(HWND hwnd);
void mark_dirty(HWND top, const QRegion& window_region);
bool paint_pending(HWND filter, MSG* msg);
void paint_frame(HWND hwnd);
void flush_all();

// Input and focus.
// `from_host`: the desktop has activated the window already. The desktop is not asked again, and while it has
// still to carry out the last activation we asked for, its reports of other windows are stale and ignored:
// answering each with a request of our own would let two windows shown in a row take the focus from each
// other for ever.
void activate(HWND top, bool by_mouse, bool from_host = false);
void deactivate_all();
void caret_hide_for_paint(HWND hwnd);
void caret_show_after_paint(HWND hwnd);
void caret_blink();
void note_input();
bool convert_raw(const RawInput& input, MSG* msg);
void set_cursor_shape(HCURSOR cursor);

// Controls and system classes.
void register_system_classes();
LRESULT scrollbar_nc_mouse(HWND hwnd, int bar, POINT screen);
void draw_nc_scrollbar(HDC dc, HWND hwnd, int bar, const RECT& area);
LRESULT menu_bar_mouse(HWND hwnd, POINT screen);
LRESULT menu_keyboard(HWND hwnd, UINT key, bool by_sys_char);
void draw_menu_bar(HDC dc, HWND hwnd, const RECT& area);
// Where the menu bar of a top-level window lies, in window coordinates.
QRect menu_bar_rect(HWND hwnd);
int menu_bar_height(HWND hwnd, int width);
void destroy_window_menus(HWND hwnd);
// Puts the minimised children of a window side by side along the bottom of its client area, in order.
void arrange_minimized(HWND parent);
void show_system_menu(HWND hwnd);
// Whether the layer draws the window's caption: a document inside a frame, a window without a window manager.
bool has_own_caption(const Window& w);
// The menu box at the left end of a caption that the layer draws, in window coordinates.
QRect system_menu_box(const Window& w);
// Whether the window menu still offers Close: a program that deletes the command takes the close box away.
bool has_close_command(HWND hwnd);
BOOL is_dialog(HWND hwnd);
std::string lower(std::string_view text);
bool caret_overlay(HWND top, QRect* rect, QRegion* clip);
std::u32string utf8_to_u32(std::string_view text);
std::string u32_to_utf8(std::u32string_view text);
std::string utf8_of(char32_t c);

// Icons: the image of an icon handle (null when it is none).
QImage icon_of(HICON icon);

// Resources.
const Resource* find_resource(HINSTANCE module, std::string_view type, const char* name);
std::string resource_key(const char* name);

}  // namespace win::detail
