// The application record that hangs off slot 0 of a context block, and the records the event loop moves:
// queue nodes, loop records and raw-message hooks. Owned by the application start and stop.
#pragma once

#include <new>
#include <optional>
#include <string>
#include <vector>

#include <viewkit/viewkit.h>

namespace viewkit {

namespace graphics {
struct Graphics;
}
namespace toolbar {
struct ToolTips;
}

namespace app_flag {
constexpr uint32_t stop_requested = 0x1;
constexpr uint32_t ws_option = 0x2;
constexpr uint32_t top_level_documents = 0x4;
constexpr uint32_t ws_events_enabled = 0x8;
constexpr uint32_t ws_started = 0x10;
constexpr uint32_t busy_cursor = 0x20;
constexpr uint32_t agent_loaded = 0x40;
constexpr uint32_t realise_palettes = 0x100;
constexpr uint32_t repaints_batched = 0x200;
constexpr uint32_t expose_at_once = 0x400;
constexpr uint32_t outer_loop_edge = 0x8000;
constexpr uint32_t skip_stale_activation = 0x100000;  // an activation that is over when served is dropped
constexpr uint32_t type_over = 0x20000;
constexpr uint32_t auto_subclass = 0x80000;
constexpr uint32_t application_active = 0x01000000;  // the frame of the documents heard that we are in front
constexpr uint32_t activated_by_click = 0x02000000;  // a press in the frame came while another program was in front
constexpr uint32_t expose_always_queued = 0x04000000;
}  // namespace app_flag

/// Who a queued event goes to.
enum class TargetKind : uint16_t { view = 1, window = 2, window_system = 3, timer = 4 };

struct EventNode {
    EventNode* previous = nullptr;
    EventNode* next = nullptr;
    TargetKind kind = TargetKind::window_system;
    void* target = nullptr;
    uiEvent* event = nullptr;  // &copy, or the client copy
    uiEvent copy{};
    void* client_copy = nullptr;  // a client event's heap copy, freed with the node
};

struct Fifo {
    EventNode* head = nullptr;
    EventNode* tail = nullptr;
    bool empty() const { return head == nullptr; }
    void push_back(EventNode* node);
    EventNode* pop_front();
    void unlink(EventNode* node);
};

/// The six queues in the order the loop serves them.
enum Queue : int {
    queue_first = 0,            // toolkit operations and client events
    queue_client_deferred = 1,  // outermost loop only
    queue_deferred = 2,         // destroy events and other deferred toolkit events; outermost loop only
    queue_late = 3,             // events made inside window procedures
    queue_timers = 4,
    queue_expose = 5,
    queue_count = 6,
};

struct LoopRecord {
    LoopRecord* older = nullptr;
    void* owner = nullptr;  // null for the application's main loop
    bool stop = false;
};

struct EventQueues {
    Fifo queues[queue_count];
    EventNode* free_list = nullptr;
    LoopRecord* top = nullptr;
    uint16_t depth = 0;
};

using RawMessageHook = int (*)(yvContext* context, const void* message, uintptr_t user_data);

struct HookRecord {
    RawMessageHook callback = nullptr;
    uintptr_t user_data = 0;
    unsigned lowest = 0, highest = 0xFFFF;
    HookRecord* next = nullptr;
};

constexpr std::size_t modal_stack_capacity = 16;

/// How the Window menu of an MDI application tiles its documents.
enum TileStyle : uint16_t { tile_horizontal_only = 0, tile_vertical_only = 1, tile_both_ways = 2 };

struct App {
    uint32_t flags = 0;
    uint16_t use_count = 0;
    uintptr_t user_value = 0;
    yvContext* context = nullptr;
    uint16_t instance = 0, previous_instance = 0;

    std::vector<std::string> arguments;
    uiString name{}, second_name{};
    std::string language_name;
    uint16_t default_charset = yvCharsetUtf8, current_charset = yvCharsetUtf8;
    uint16_t layout_order = uiOrderLeftToRight, text_order = uiOrderLeftToRight;
    // From the module's "uiTileStyle" text, read when first asked for (tile_style_of_app): the start of the toolkit
    // does not call the window layer, so that a program that makes no window never loads it.
    std::optional<uint16_t> tile_style;
    uint16_t pending_node_kind = 0;  // the node kind of the window view being created, 0 outside that
    uiWindow* laying_out = nullptr;  // the window whose layout is placing its views
    bool help_mode = false;          // a click or menu choice asks for help instead of acting

    uintptr_t client_user_data = 0;
    uiClientAllocate allocate = nullptr;
    uiClientReallocate reallocate = nullptr;
    uiClientFree free = nullptr;

    // window system
    uiEventCallback ws_callback = nullptr;
    uintptr_t ws_user_data = 0;
    uiString ws_cursor{}, ws_second_string{};
    uint16_t ws_order = uiOrderLeftToRight;
    uiWindow* root = nullptr;
    uiWindow* active = nullptr;
    uiWindow* first_window = nullptr;  // the window list, in creation order
    uiWindow* last_window = nullptr;
    uiWindow* modal_stack[modal_stack_capacity] = {};
    std::size_t modal_depth = 0;

    EventQueues* queues = nullptr;
    bool hooks_on = true;
    HookRecord* hooks = nullptr;
    uiTimer* wake_timer = nullptr;
    std::vector<uiViewClass*> classes;            // registered classes, newest first
    struct WindowSystemState* windows = nullptr;  // the window system's native state, while it is started

    // focus, damage of views, selection transfers and the clipboard (viewkit/views/)
    uiView* pending_focus = nullptr;  // the view that should get the native focus next
    uiView* damaged_head = nullptr;
    uiView* damaged_tail = nullptr;
    uiView* update_head = nullptr;
    uiView* update_tail = nullptr;
    bool in_expose = false;
    bool updating = false;
    struct PaintNode* paint_nodes = nullptr;  // clip regions of exposes not yet delivered
    struct SelectionTransfer* selection = nullptr;
    struct ClipboardState* clipboard = nullptr;
    void* menus = nullptr;  // the menus' state, from the window-system start to its stop

    // Views with native windows: the view under the pointer, the last focus request, the owner of a
    // dropped-down list, the double-byte character collector and the pointer and focus switches.
    uiView* view_under_pointer = nullptr;
    uiView* last_focus_request = nullptr;
    uiView* dropdown_owner = nullptr;
    char dbcs_buffer[3] = {};
    std::size_t dbcs_pending = 0;  // where the trail byte of a held-back lead byte goes
    bool key_handled = false;
    bool swallow_pointer = false;
    bool suppress_focus = false;
    graphics::Graphics* graphics = nullptr;  // surfaces, graphic state, colormaps, icons: made on first use
    struct FontState* fonts = nullptr;       // the font list, standard fonts and mapper (viewkit/fonts)
    toolbar::ToolTips* toolbars =
        nullptr;  // the toolbars' shared tool tip (viewkit/toolbar), from the first toolbar on
};

/// Right-to-left support: the application reads or lays out right to left.
inline bool right_to_left_support(const App* app) {
    return app && (app->text_order == uiOrderRightToLeft || app->layout_order == uiOrderRightToLeft);
}

/// The application record of a context, or null before the start.
inline App* app_of(yvContext* context) {
    return context ? static_cast<App*>(context->slot[yvSlotApplication]) : nullptr;
}

/// Records on the context's heap: constructed in place, destroyed and freed together.
template <class T, class... Args>
T* heap_new(yvContext* context, Args&&... args) {
    void* memory = _SYVMMAL(context, sizeof(T));
    return memory ? new (memory) T{std::forward<Args>(args)...} : nullptr;
}

template <class T>
void heap_delete(yvContext* context, T* record) {
    if (!record) return;
    record->~T();
    _SYVMMFR(context, record);
}

// ---- shared inside the toolkit

/// Posts a toolkit event to a queue; uiMissing for a wrong op group.
uiStatus post_event(yvContext* context, Queue queue, const uiEvent& event);
/// Posts a timer's expiry to the timer queue of its application.
uiStatus post_timer_event(yvContext* context, uiTimer* timer);
/// Removes every queued event for `target` from every queue.
void purge_events(yvContext* context, const void* target);
/// Removes the queued events of `target` from one queue.
void purge_queue(yvContext* context, Queue queue, const void* target);
uiStatus create_queues(yvContext* context);
void destroy_queues(yvContext* context);
/// Runs one loop for `owner` (null: the main loop), blocking or until nothing waits.
uiStatus run_loop(yvContext* context, void* owner, bool blocking);
/// The message that the window layer posts when the program is asked from outside to end (SIGTERM, SIGINT).
unsigned termination_message();
/// Stops every loop from the innermost out to the one run for `owner`.
void stop_loops_to(yvContext* context, void* owner);
uint16_t loop_depth(yvContext* context);
/// Makes sure the loop runs once more.
void wake_loop(yvContext* context);

/// Runs a served timer event's callback.
void fire_timer(yvContext* context, uiTimer* timer, uiEvent* event);
/// Timers of a context, destroyed at the application's stop.
void destroy_timers_of(yvContext* context);
/// Releases every registered class: client classes are destroyed, built-in ones told.
void release_classes(yvContext* context);
/// The number of started applications of the loaded toolkit.
int started_applications();

/// The application's fonts and font-name mapper (viewkit/fonts): made at the start, freed at the stop.
/// How the Window menu tiles documents: the style of the application's "uiTileStyle" text.
uint16_t tile_style_of_app(App* app);

uiStatus start_fonts(yvContext* context);
void stop_fonts(yvContext* context);
/// The test agent (viewkit/agent): loaded at the start when configured, released at the stop.
void load_agent(yvContext* context);
void unload_agent(yvContext* context);

}  // namespace viewkit
