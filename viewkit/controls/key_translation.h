// Key messages of a view's native window as key events, through the toolkit's key translation (which also
// runs the menus' accelerators).
#pragma once

#include <platform/window/api.h>

#include "../core/app.h"

namespace viewkit::native {

enum class KeyAnswer {
    consumed_no_event = 1,
    event_ready = 2,
    consumed = 3,  // taken by the menus, or by the toolkit itself
    leave_to_control = 4,
};

/// Fills `out` with the key event of the message when it makes one.
KeyAnswer translate_key(yvContext* context, uiView* view, win::UINT message, win::WPARAM wparam, win::LPARAM lparam,
                        uiEvent* out);
/// The key record's code for a typed character: characters sit above the virtual keys.
constexpr uint32_t key_code_of_character(uint32_t character) {
    return uiKeyCharacter + character;
}
/// The upper-case letter of a Control+letter key event, else 0.
unsigned key_letter(const uiEvent& event);

}  // namespace viewkit::native
