// Key messages into key events: modifiers from the key state, Control+letter characters back to their letter.
#include "key_translation.h"

namespace viewkit::native {
namespace {

constexpr unsigned first_control_letter = 1, last_control_letter = 26;
constexpr unsigned function_key_count = 24;

uint32_t current_modifiers() {
    uint32_t modifiers = 0;
    if (win::GetKeyState(win::VK_SHIFT) & 0x8000) modifiers |= uiModShift;
    if (win::GetKeyState(win::VK_CAPITAL) & 0x1) modifiers |= uiModCapsLock;
    if (win::GetKeyState(win::VK_CONTROL) & 0x8000) modifiers |= uiModControl;
    if (win::GetKeyState(win::VK_MENU) & 0x8000) modifiers |= uiModAlt;
    return modifiers;
}

/// Keys that type no character: their key-down is the event.
bool types_no_character(win::WPARAM key) {
    return (key >= win::VK_PRIOR && key <= win::VK_DOWN) || key == win::VK_INSERT || key == win::VK_DELETE ||
           (key >= win::VK_F1 && key <= win::VK_F1 + function_key_count - 1) || key == win::VK_ESCAPE;
}

}  // namespace

KeyAnswer translate_key(yvContext* context, uiView* view, win::UINT message, win::WPARAM wparam, win::LPARAM,
                        uiEvent* out) {
    if (!app_of(context) || !view) return KeyAnswer::leave_to_control;
    *out = uiEvent{};
    out->op = uiOpKey;
    out->target = view;
    out->data.key.modifiers = current_modifiers();
    out->data.key.charset = yvCharsetUtf8;
    if (message == win::WM_KEYDOWN || message == win::WM_SYSKEYDOWN) {
        if (!types_no_character(wparam)) return KeyAnswer::leave_to_control;
        out->data.key.code = static_cast<uint32_t>(wparam);
        return KeyAnswer::event_ready;
    }
    auto character = static_cast<uint32_t>(wparam);
    if (character >= first_control_letter && character <= last_control_letter && character != '\t' &&
        character != '\r' && character != '\b' && (out->data.key.modifiers & uiModControl))
        character = character - first_control_letter + 'A';
    out->data.key.code = key_code_of_character(character);
    return KeyAnswer::event_ready;
}

unsigned key_letter(const uiEvent& event) {
    uint32_t code = event.data.key.code;
    if (code < key_code_of_character(0)) return 0;
    uint32_t character = code - key_code_of_character(0);
    if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
    return character >= 'A' && character <= 'Z' ? character : 0;
}

}  // namespace viewkit::native
