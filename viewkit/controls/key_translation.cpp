// Key messages into key events: the toolkit's translation gives the key, this turns it into the event record.
#include "key_translation.h"

#include "../menus/menus_internal.h"

namespace viewkit::native {

// Runs a native key message through the toolkit's translation and writes the event record just
// when a key comes out of it, leaving the caller's record untouched otherwise. The letter lookup
// below reads the code back from such a record.
KeyAnswer translate_key(yvContext* context, uiView* view, win::UINT message, win::WPARAM wparam, win::LPARAM lparam,
                        uiEvent* out) {
    if (!app_of(context) || !view) return KeyAnswer::leave_to_control;
    uiKey key{};
    auto answer = static_cast<KeyAnswer>(viewkit::translate_key(context, message, wparam, lparam, &key));
    if (answer != KeyAnswer::event_ready) return answer;
    *out = uiEvent{};
    out->op = uiOpKey;
    out->target = view;
    out->data.key.code = key.keycap ? key.keycap : key_code_of_character(key.keyval);
    out->data.key.modifiers = key.modifiers;
    out->data.key.charset = key.cs;
    return answer;
}

unsigned key_letter(const uiEvent& event) {
    uint32_t code = event.data.key.code;
    if (code < key_code_of_character(0)) return 0;
    uint32_t character = code - key_code_of_character(0);
    // A typed 'c' is 0x63 once the offset is off, and 0x63 - 0x20 gives 0x43, 'C'.
    if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
    return character >= 'A' && character <= 'Z' ? character : 0;
}

}  // namespace viewkit::native
