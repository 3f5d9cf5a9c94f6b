// Properties of hosted controls: the standard property and event tables, reading and storing a property by
// number for the control, and the operations through which applications read and set them.
#pragma once

#include "host.h"

namespace vbxhost {

/// Standard properties and events: a list entry -n names row n.
inline constexpr int standard_property_rows = 44;  // rows 1 to 43 hold records
inline constexpr int standard_event_rows = 19;     // rows 1 to 18

/// The record of property `index` of the control's list (a standard row or the control's own), or null for
/// an index outside the list or an entry without a record.
const VBPROPINFO* property_record(const ControlInfo* info, uint16_t index);
/// True when the entry of `index` is a standard property; its row goes to *row.
bool is_standard_property(const ControlInfo* info, uint16_t index, int* row = nullptr);
const VBEVENTINFO* event_record(const ControlInfo* info, uint16_t index);

/// The type of a property record (the low byte of its flags).
inline uint8_t type_of(const VBPROPINFO* record) {
    return record ? uint8_t(record->flags & 0xFF) : 0;
}

/// VBGETCONTROLPROPERTY and VBSETCONTROLPROPERTY for a live control.
int16_t get_property(ControlInfo* info, uint16_t number, void* cell);
int16_t set_property(ControlInfo* info, uint16_t number, intptr_t value);

/// Reads the value of property `index` into a zeroed cell wide enough for any type; -1 when it cannot be read.
int16_t read_value(ControlInfo* info, uint16_t index, intptr_t* cell);

/// Releases the strings, counted strings and pictures that a control's value store and bytes own.
void release_property_values(ControlInfo* info);

}  // namespace vbxhost
