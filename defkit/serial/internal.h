// What the serialisers' source files share: the per-context serialiser state with its registries, and the
// error helper. Nothing here is exported.
#pragma once

#include <defkit/serial.h>

#include "../resmgr/internal.h"

#include <array>
#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>

namespace defkit::serial {

/// A resource name: at most 33 characters, kept with its NUL in 34 bytes.
constexpr size_t name_limit = kazResourceNameSize - 1;
using ResourceName = std::array<char, kazResourceNameSize>;

ResourceName make_name(const char* text);
inline std::string_view view_of(const ResourceName& name) { return name.data(); }

struct ClassEntry {
    std::string name;
    uint16_t charset = 0;
    kazClassOps ops{};
};

struct WindowRecord {
    uiWindow* window;
    ResourceName name;
    kazNode* info;
};

struct WindowName {
    ResourceName name;
    uiWindow* window;
};

struct ViewRecord {
    uiView* view;
    uiWindow* window;
    ResourceName name;
    kazNode* info;
};

struct ViewName {
    ResourceName name;
    uiWindow* window;
    uiView* view;
};

/// One direction of an event-name registry: newest entries first in each bucket.
struct EventNames {
    struct Entry {
        ResourceName name;
        uintptr_t value;
    };
    std::array<std::forward_list<Entry>, 17> by_name;
    std::array<std::forward_list<Entry>, 17> by_value;

    void add(const char* name, uintptr_t value);
    uintptr_t find(std::string_view name) const;
    /// The name registered last with the value, or an empty text.
    const char* name_of(uintptr_t value) const;
};

/// A scroll bar waiting for the view it scrolls, which is named and loaded after it.
struct PendingScrollee {
    ResourceName name;
    uiView* scroll_bar;
};

/// Device factors of the unit conversions.
struct UnitState {
    uint8_t kind = kazUnitPixels;
    int16_t ppi_x = 0, ppi_y = 0;
    uiFont* font = nullptr;
    int16_t cell_width = 0, cell_height = 0;
    bool valid = false;
};

constexpr size_t class_buckets = 17;
constexpr size_t window_buckets = 17;
constexpr size_t view_buckets = 67;

struct SerState {
    std::array<std::forward_list<ClassEntry>, class_buckets> classes;
    std::array<std::forward_list<WindowRecord>, window_buckets> windows;
    std::array<std::forward_list<WindowName>, window_buckets> window_names;
    std::array<std::forward_list<ViewRecord>, view_buckets> views;
    std::array<std::forward_list<ViewName>, view_buckets> view_names;
    EventNames procedures;
    EventNames arguments;
    std::array<std::forward_list<PendingScrollee>, 17> pending_scrollees;  // by name
    UnitState units;
    uint16_t references = 0;
};

/// The context's serialiser state; null before _KAZUSU.
SerState* ser_state(yvContext* context);

/// kazClassNameHash: the sum of position times unsigned byte, modulo 65536.
uint16_t class_name_hash(std::string_view name);
/// The text of a toolkit string, measured when its length is -1.
std::string_view text_of(const uiString* string);

/// The entry of a class, or null.
ClassEntry* find_class(yvContext* context, std::string_view name);

/// Records that the scroll bar waits for a view of that name: 0 or kazNoMemory (pushed).
int defer_scrollee(yvContext* context, uiView* scroll_bar, const char* name);
/// Binds every scroll bar waiting for the name to the view and drops their records.
void resolve_scrollee(yvContext* context, const char* name, uiView* view);
/// Drops what a scroll bar was waiting for.
void forget_scrollee(yvContext* context, uiView* scroll_bar);
/// Applies a view record to a view that exists already: names, info, sub-views and the class's fix-up.
int fill_view(yvContext* context, uiView* view, kazNode* node, const char* path);

/// Pushes kazToolkitFailed, and returns `code`.
int toolkit_failed(yvContext* context, int code);

}  // namespace defkit::serial
