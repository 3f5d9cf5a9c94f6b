// Conversion between a control's property values (by their property type) and the host's value kinds that
// applications see: text, integer, boolean, handle, enumeration, real, colour and picture.
#pragma once

#include <cstdint>
#include <string>

#include <vbxhost/vbxhost.h>

namespace vbxhost {

/// Property types of the control interface.
namespace vb_type {
inline constexpr uint8_t string = 1, integer = 2, long_integer = 3, boolean = 4, colour = 5, enumeration = 6,
                         real = 7, x_position = 8, y_position = 9, x_size = 10, y_size = 11, picture = 12,
                         counted_string = 13, long_handle = 32;
}

/// Value kinds of the host.
namespace kind {
inline constexpr uint8_t vb_value = 0, text = 1, integer = 2, boolean = 3, handle = 4, enumeration = 5, real = 6,
                         colour = 7, picture = 8;
}

/// The kind that a property type converts to when kind 0 is asked for; 0 for an unknown type.
uint8_t default_kind(uint8_t type);

/// Where a converted value goes: `text` for kind 1, `number` (32 bits, or a pointer for pictures) for kinds
/// 2 to 8, and for kind 0 the property's own storage at `cell` (HSZ or HLSTR pointer, 1, 2 or 4 bytes).
struct Converted {
    yvContext* context = nullptr;  // needed for pictures, which travel as image buffers
    std::string text;
    intptr_t number = 0;
    void* cell = nullptr;
};

/// Converts the value at `source`, named by the type word (low byte a kind, high byte a property type used
/// when the kind is 0), to the kind in *kind_cell, writing back the kind chosen for kind 0. Source storage:
/// kind 0 as the property type, kind 1 a `const char*`, kinds 2 to 5 and 7 an int32_t, kind 6 a float, kind 8
/// a pointer. 0, or uivbNotConvertible for a combination that has no conversion.
uivbStatus convert(uint16_t type_word, const void* source, uint16_t* kind_cell, Converted& out);

/// A converted value of `kind` as applications get it, on the context's heap: a toolkit string for text, else
/// a pointer-sized cell (a 32-bit integer, a single real, or an image buffer's pointer). 0 or uivbNoMemory.
uivbStatus hand_out(yvContext* context, uint8_t kind, const Converted& converted, void** value);

}  // namespace vbxhost
