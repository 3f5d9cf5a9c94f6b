// The state of hosted controls: the host record of each control, its control block, and the process-wide
// state of the view class "VBXControl" and its window procedure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <vbxhost/control.h>
#include <vbxhost/vbxhost.h>
#include <viewkit/controls.h>

#include "control_file.h"

namespace vbxhost {

struct ControlInfo;

/// Fields of the saved property data: a header of three 32-bit words, then the data.
struct SavedData {
    uint32_t length;
    uint32_t capacity;
    uint32_t position;
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
};
static_assert(sizeof(SavedData) == 12, "the saved data's header is three 32-bit words");
/// The largest saved data: header and bytes stay within 64 KB, as the form file's format says.
inline constexpr uint32_t max_saved_bytes = 65536 - sizeof(SavedData);

/// The run modes of the VBX attributes.
inline constexpr uint16_t design_mode = 1, run_mode = 2;

/// One hosted control (the view's instance data).
struct ControlInfo {
    yvContext* context = nullptr;
    uiView* view = nullptr;
    std::string file_name;   // as the application gave it
    std::string class_name;  // the wanted model, empty for any
    uint16_t value_property = 0;
    const VBMODEL* model = nullptr;
    uint16_t property_count = 0;
    intptr_t* value_store = nullptr;  // one slot per property
    uint16_t event_count = 0;
    HCTL control = nullptr;
    uint32_t control_flags = 0;
    bool caption_write = false;
    ControlFiles::File* file = nullptr;
    uint16_t running = 1;  // 1 run mode, 0 design mode
    uint16_t popup_window = 0, popup_state = 0, popup_property = 0;
    bool has_form = false;
    SavedData* saved = nullptr;  // client memory of the view's context
    bool host_set = false;
    uint16_t host_set_index = 0;
    bool closing = false;
    // Set while the control procedure sees the creation messages that its window's class already had.
    bool replaying_creation = false;
    uiWindowProcedure base_procedure = nullptr;  // of the window's own class
};

/// The live host record of a view, or null.
ControlInfo* info_of(const uiView* view);
/// The host record of a live control handle, or null (values that are not live handles are refused).
ControlInfo* info_of(HCTL control);
/// The host record of a form handle, or null.
ControlInfo* info_of_form(HFORMFILE form);
/// The host record of the control hosted in a native window, or null.
ControlInfo* info_of_window(VBHWND window);
/// The native window of a control's view, 0 without one.
VBHWND window_of(const ControlInfo* info);

/// Calls the model's control procedure.
intptr_t call_control(ControlInfo* info, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam);
/// The base procedure of the window's class (the default procedure when none was kept).
intptr_t call_base(ControlInfo* info, VBHWND window, unsigned message, uintptr_t wparam, intptr_t lparam);

/// The host's window class and the prefix of its superclasses.
inline constexpr const char* host_window_class = "vkit_VBXcntr";
/// True for a window of the plain host class (superclass windows are not).
bool is_host_window(VBHWND window);

/// Process-wide switches of the window procedure: set while the host makes a window, cleared while it reads
/// the value property. One of each serves, since the host runs on one thread.
struct HostSwitches {
    bool creating = false;
    bool value_tracking = true;
};
HostSwitches& switches();

/// The run mode that new controls start in (the last one applied with the VBX attributes).
uint16_t& current_run_mode();

/// The window procedure of every hosted control's window.
intptr_t host_window_procedure(uint16_t window, unsigned message, uintptr_t wparam, intptr_t lparam);

/// Creates the control window of a host record and its control; 0 on failure, with nothing left.
/// `from_resource`: the file name came from a resource and is found along the search path only.
VBHWND create_control_window(yvContext* context, uiView* view, ControlInfo* info, uivbStatus* status,
                             bool from_resource);
/// Makes the control's window anew; 0, or 1 when it could not be made.
int16_t recreate_control_window(ControlInfo* info);
/// Releases what a host record holds (and the record itself with `free_record`).
void free_info(yvContext* context, ControlInfo* info, bool free_record);

/// The control's own bytes.
void* control_bytes(HCTL control);
/// The view class "VBXControl".
uiViewClass* view_class();
/// Creates a hosted control's view through the toolkit (see _UIVBC and _uivbc).
uiView* create_hosted_view(yvContext* context, uiView* parent, uiViewAttrs* generic, uivbAttrs* attributes,
                           bool from_resource);
/// Applies the VBX attributes (property values, value property, run mode) to a control.
uivbStatus apply_attributes(yvContext* context, uiView* view, ControlInfo* info, const uivbAttrs* attributes);

/// Delivers a toolkit event to the view of a control (as _UIVBFE).
void deliver(ControlInfo* info, uiEvent* event);
/// Event 0x106F: a property of the control changed, for `reason`.
void property_changed(ControlInfo* info, uint16_t reason, uint16_t index = 0, intptr_t value = 0);

/// Where the view's events go first and whether it has a border (uiVwFlag... bits), as the toolkit tells a
/// control host; 0 for null.
inline uint32_t view_flags(const uiView* view) {
    uint16_t not_handled = 0;
    if (!view) return 0;
    return static_cast<uint32_t>(
        _UIVWZDEFWNDPROC(const_cast<uiView*>(view), 0, uiVwZFlags, 0, uiVwZRequestKey, &not_handled));
}

}  // namespace vbxhost
