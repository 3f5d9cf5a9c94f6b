// The toolkit's records of views, windows and view classes, as far as event delivery reads them.
#pragma once

#include <viewkit/viewkit.h>

namespace viewkit {

namespace view_flag {
constexpr uint32_t routes_to_callback = 0x20;
constexpr uint32_t callbacks_enabled = 0x4000;
constexpr uint32_t being_destroyed = 0x8000;
constexpr uint32_t class_handles_own = 0x10000;  // the class passes events on itself
constexpr uint32_t resize_pending = 0x20000;
}  // namespace view_flag

namespace window_flag {
constexpr uint32_t being_destroyed = 0x400;
constexpr uint32_t shown = 0x800;
constexpr uint32_t active = 0x1000;
constexpr uint32_t callbacks_enabled = 0x4000;
}  // namespace window_flag

/// The bits of an event mask that select groups of view events.
namespace event_mask {
constexpr uint32_t buttons = 0x1;
constexpr uint32_t motion = 0x2;
constexpr uint32_t crossing = 0x4;
constexpr uint32_t keys = 0x8;
constexpr uint32_t all = 0xFFFFFFFF;
}  // namespace event_mask

}  // namespace viewkit

using uiClassEvent = void (*)(yvContext* context, uiView* view, void* instance, uiEvent* event);

struct uiViewClass {
    const char* name = nullptr;
    uiClassEvent event = nullptr;
    uint32_t event_mask = viewkit::event_mask::all;
    uint32_t flags = 0;
};

struct uiView {
    uint32_t flags = viewkit::view_flag::callbacks_enabled;
    uiViewClass* view_class = nullptr;
    void* instance = nullptr;
    uiEventCallback callback = nullptr;
    uintptr_t user_data = 0;
    uint32_t event_mask = 0;
    uiWindow* window = nullptr;
};

struct uiWindow {
    uint32_t flags = viewkit::window_flag::callbacks_enabled;
    uiEventCallback callback = nullptr;
    uintptr_t user_data = 0;
};
