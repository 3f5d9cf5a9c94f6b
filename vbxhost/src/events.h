// A control's events: firing one to the application, and describing them.
#pragma once

#include "host.h"

namespace vbxhost {

/// VBFIREEVENT for a live control: event 0x1070 with copies of the parameters; 0, or -1 for an event number
/// the control does not have or when memory fails.
int16_t fire_event(ControlInfo* info, uint16_t number, void* const* parameters);
/// _UIVBEG, _UIVBEF and _UIVBEGI.
uivbStatus describe_event(yvContext* context, ControlInfo* info, uint16_t index, uivbEventInfo* out);
uivbStatus free_event(yvContext* context, uivbEventInfo* info);
uivbStatus find_event(ControlInfo* info, const uiString* name, int16_t* index);

}  // namespace vbxhost
