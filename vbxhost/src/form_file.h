// The form file: the saved property data of a control, which the control reads and writes through its form
// handle while the host saves or loads the properties it saves itself.
#pragma once

#include "host.h"

namespace vbxhost {

int16_t read_form(ControlInfo* info, void* buffer, uint16_t count);
int16_t write_form(ControlInfo* info, const void* buffer, uint16_t count);
/// Moves to `position`, kept within 0 and the data length; 0x0000FFFF without saved data.
int32_t seek_form(ControlInfo* info, int64_t position);

/// _UIVBPP and _UIVBPU for a live control.
uivbStatus save_properties(ControlInfo* info, void** data, uint32_t* length);
uivbStatus load_properties(ControlInfo* info, const void* data);

}  // namespace vbxhost
