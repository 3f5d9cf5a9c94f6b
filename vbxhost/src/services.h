// Services a control asks of its host that concern neither a control nor a string: units, the state of the
// floating-point unit, error texts and the application's title.
#pragma once

#include <cstdint>

namespace vbxhost {

/// Bytes that a saved floating-point state takes.
inline constexpr uint16_t saved_fp_state_size = 108;

/// Saves the floating-point environment into `buffer` and resets it to the default; answers
/// saved_fp_state_size and saves nothing when `size` is smaller, else 0.
uint16_t save_fp_state(void* buffer, uint16_t size);
void restore_fp_state(const void* buffer);

/// Stores the text (at most 255 characters) for an error code, replacing an earlier one. 0, or 7.
int16_t set_error_text(uint16_t code, const char* text);
/// The text stored for the code, or an empty text. Valid until the library is unloaded.
const char* error_text(uint16_t code);

/// The program's name, at most size - 1 characters and a NUL; an empty text when it is unknown.
void application_title(char* buffer, uint16_t size);

}  // namespace vbxhost
