// Key records, key names ("Control+Shift+F5") and the standard key codes of the key-binding tables.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include <platform/lang/charset.h>
#include <platform/lang/convert.h>
#include <platform/window/api.h>

#include "app.h"
#include "codes.h"
#include "menus/menus_internal.h"
#include "strings.h"

namespace viewkit {
namespace {

constexpr uint16_t no_virtual_key = 0xFFFF;
constexpr std::size_t longest_token = 50;
constexpr const char* modifier_separator = "+";

struct KeyEntry {
    uint16_t standard_code;
    uint16_t virtual_key;
    const char* name;
};

// The named keys, in the order their names are looked for.
constexpr KeyEntry key_table[] = {
    {0, 0x03, "Ctrl+Break"},
    {6, 0x08, "Backspace"},
    {2, 0x09, "Tab"},
    {0, 0x0C, "Clear"},
    {1, 0x0D, "Enter"},
    {0, 0x13, "Pause"},
    {4, 0x1B, "Esc"},
    {14, 0x21, "Page Up"},
    {15, 0x22, "Page Down"},
    {13, 0x23, "End"},
    {12, 0x24, "Home"},
    {8, 0x25, "Left"},
    {10, 0x26, "Up"},
    {9, 0x27, "Right"},
    {11, 0x28, "Down"},
    {0, 0x29, "Select"},
    {0, 0x2B, "Execute"},
    {0, 0x2C, "Prnt Scrn"},
    {16, 0x2D, "Insert"},
    {17, 0x2E, "Delete"},
    {0, 0x2F, "Help"},
    {0, 0x6A, "Num *"},
    {0, 0x6B, "Num +"},
    {57, 0x6C, ","},
    {58, 0x6D, "Num -"},
    {56, 0x6E, "."},
    {0, 0x6F, "Num /"},
    {0, 0x90, "Num Lock"},
    {0, 0x91, "Scroll Lock"},
    {18, 0x70, "F1"},
    {19, 0x71, "F2"},
    {20, 0x72, "F3"},
    {21, 0x73, "F4"},
    {22, 0x74, "F5"},
    {23, 0x75, "F6"},
    {24, 0x76, "F7"},
    {25, 0x77, "F8"},
    {26, 0x78, "F9"},
    {27, 0x79, "F10"},
    {28, 0x7A, "F11"},
    {29, 0x7B, "F12"},
    {30, 0x7C, "F13"},
    {31, 0x7D, "F14"},
    {32, 0x7E, "F15"},
    {33, 0x7F, "F16"},
    {34, 0x80, "F17"},
    {35, 0x81, "F18"},
    {36, 0x82, "F19"},
    {37, 0x83, "F20"},
    {38, 0x84, "F21"},
    {39, 0x85, "F22"},
    {40, 0x86, "F23"},
    {41, 0x87, "F24"},
    {46, no_virtual_key, "KP0"},
    {47, no_virtual_key, "KP1"},
    {48, no_virtual_key, "KP2"},
    {49, no_virtual_key, "KP3"},
    {50, no_virtual_key, "KP4"},
    {51, no_virtual_key, "KP5"},
    {52, no_virtual_key, "KP6"},
    {53, no_virtual_key, "KP7"},
    {54, no_virtual_key, "KP8"},
    {55, no_virtual_key, "KP9"},
    {42, no_virtual_key, "PF1"},
    {43, no_virtual_key, "PF2"},
    {44, no_virtual_key, "PF3"},
    {45, no_virtual_key, "PF4"},
};

struct ModifierEntry {
    uint32_t mask;
    const char* name;
};

constexpr ModifierEntry modifier_table[] = {
    {uiModShift, "Shift"}, {uiModCapsLock, "Caps Lock"}, {uiModControl, "Control"}, {uiModAlt, "Alt"}};

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char p = a[i], q = b[i];
        if (p >= 'A' && p <= 'Z') p = static_cast<char>(p + 32);
        if (q >= 'A' && q <= 'Z') q = static_cast<char>(q + 32);
        if (p != q) return false;
    }
    return true;
}

/// The keyboard is asked once for the whole toolkit, on the first use of a key name, and again after the last
/// application stopped: the function keys it lacks, and the rows after them (the number pad's and the PF
/// keys, which no virtual key reaches), name no key from then on.
struct KeyboardRows {
    bool asked = false;
    std::size_t present = std::size(key_table);  // rows from this one on name no key
};
KeyboardRows keyboard_rows;

std::size_t first_function_row() {
    for (std::size_t row = 0; row < std::size(key_table); ++row)
        if (key_table[row].virtual_key == win::VK_F1) return row;
    return std::size(key_table);
}

void ask_keyboard() {
    if (keyboard_rows.asked) return;
    constexpr int function_key_count = 2;
    const int function_keys = std::max(0, win::GetKeyboardType(function_key_count));
    keyboard_rows.present =
        std::min(std::size(key_table), first_function_row() + static_cast<std::size_t>(function_keys));
    keyboard_rows.asked = true;
}

/// The rows that name keys, which the keyboard may have cut short.
std::span<const KeyEntry> present_keys() {
    return std::span<const KeyEntry>(key_table, keyboard_rows.present);
}

const KeyEntry* key_by_virtual(uint32_t virtual_key) {
    if (virtual_key == 0 || virtual_key > 0xFFFF) return nullptr;
    for (const KeyEntry& entry : present_keys())
        if (entry.virtual_key == virtual_key) return &entry;
    return nullptr;
}

const KeyEntry* key_by_name(std::string_view name) {
    for (const KeyEntry& entry : present_keys())
        if (same_name(entry.name, name)) return &entry;
    return nullptr;
}

const ModifierEntry* modifier_by_name(std::string_view name) {
    for (const ModifierEntry& entry : modifier_table)
        if (same_name(entry.name, name)) return &entry;
    return nullptr;
}

std::string modifier_text(uint32_t modifiers) {
    std::string text;
    for (const ModifierEntry& entry : modifier_table)
        if (modifiers & entry.mask) text += std::string(entry.name) + modifier_separator;
    return text;
}

bool is_separator(char c) {
    return c == '+' || c == '-';
}

bool printable(uint32_t scalar) {
    return scalar >= 0x20 && scalar != 0x7F && !(scalar >= 0x80 && scalar < 0xA0);
}

constexpr uint16_t no_charset = 0xFFFF;

/// The set of a key record's character: 0 is the application's; null for a set the system cannot open.
const lang::Charset* key_set(yvContext* context, uint16_t cs) {
    return cs ? lang::find_charset(cs) : &application_set(context);
}

/// The bytes of a character key's code when it is one printable character of its set, else nothing.
std::string key_character(const lang::Charset& set, uint32_t code) {
    const std::string bytes = lang::Charset::encode(code);
    const lang::Decoded decoded = set.decode(bytes);
    if (!decoded.valid || decoded.length != bytes.size() || !printable(set.to_unicode(bytes))) return {};
    return bytes;
}

/// A readable, non-empty descriptor, or an empty one.
bool readable(const uiString* string) {
    if (!string) return false;
    if (string->length == 0) return true;
    return string->text && string->text[0] != '\0';
}

/// The key press that the next character message comes from.
struct LastPress {
    uint32_t virtual_key = 0;
    bool in_table = false;  // a named key: the character it makes is not a key of its own
    uint32_t typed = 0;     // the character already given with the press itself
};
LastPress last_press;

uint32_t current_modifiers() {
    uint32_t modifiers = 0;
    if (win::GetKeyState(win::VK_SHIFT) < 0) modifiers |= uiModShift;
    if (win::GetKeyState(win::VK_MENU) < 0) modifiers |= uiModAlt;
    if (win::GetKeyState(win::VK_CONTROL) < 0) modifiers |= uiModControl;
    if (win::GetKeyState(win::VK_CAPITAL) & 1) modifiers |= uiModCapsLock;
    return modifiers;
}

bool altgr_down(uint32_t modifiers) {
    return (modifiers & (uiModControl | uiModAlt)) == (uiModControl | uiModAlt) && win::GetKeyState(win::VK_RMENU) < 0;
}

bool is_modifier_key(uint32_t virtual_key) {
    return virtual_key == win::VK_SHIFT || virtual_key == win::VK_CONTROL || virtual_key == win::VK_MENU ||
           virtual_key == win::VK_CAPITAL;
}

/// The character a letter or digit key makes by itself, as the keyboard would with Shift as pressed.
uint32_t plain_character(uint32_t virtual_key, uint32_t modifiers) {
    const bool shift = modifiers & uiModShift, caps = modifiers & uiModCapsLock;
    if (virtual_key >= 'A' && virtual_key <= 'Z') return shift != caps ? virtual_key : virtual_key + 32;
    if (virtual_key >= '0' && virtual_key <= '9' && !shift) return virtual_key;
    return 0;
}

/// Tells the window procedures that the key message needs nothing more from them.
void mark_key_handled(yvContext* context) {
    if (App* app = app_of(context)) app->key_handled = true;
}

}  // namespace

void forget_keyboard() {
    keyboard_rows = KeyboardRows{};
}

std::string key_name_text(yvContext* context, const uiKey& key) {
    ask_keyboard();
    std::string text = modifier_text(key.modifiers);
    if (key.keycap) {
        const KeyEntry* entry = key_by_virtual(key.keycap);
        if (!entry) return {};
        text += entry->name;
    } else if (key.keyval) {
        const lang::Charset* set = key_set(context, key.cs);
        const std::string character = set ? key_character(*set, key.keyval) : std::string();
        if (character.empty()) return {};
        const lang::Charset& shown = application_set(context);
        text += set->id() == shown.id() ? character : lang::convert(character, *set, shown);
    } else {
        return {};
    }
    return text;
}

int translate_key(yvContext* context, win::UINT message, win::WPARAM w_param, win::LPARAM l_param, uiKey* out_key) {
    uiKey key{};
    key.modifiers = current_modifiers();
    key.cs = default_charset(context);
    const lang::Charset& set = set_or_application(context, key.cs);
    const bool control_only = (key.modifiers & (uiModControl | uiModAlt)) == uiModControl;
    bool f10 = false;
    if (message == win::WM_CHAR || message == win::WM_SYSCHAR) {
        auto c = static_cast<uint32_t>(w_param);
        if ((last_press.in_table && (c == '/' || c == '*' || c == '-' || c == '+' || c == '.' || c < 0x20)) ||
            (last_press.typed && (c == last_press.typed || c < 0x20))) {
            // The character of a named key (the number pad's '.', Enter's CR), or one already given with the
            // press, is not a key again.
            last_press = LastPress{};
            mark_key_handled(context);
            return 1;
        }
        if (printable(c)) {
            key.keyval = code_in_set(set, c);
            // A character typed with AltGr (Control and the right Alt) is that character, not a combination;
            // Control, the left Alt and a digit stay a combination.
            if (altgr_down(key.modifiers)) key.modifiers &= ~static_cast<uint32_t>(uiModControl | uiModAlt);
        } else if (control_only && last_press.virtual_key) {
            key.keyval = plain_character(last_press.virtual_key, key.modifiers);
        }
    } else if (message == win::WM_KEYDOWN || message == win::WM_SYSKEYDOWN) {
        f10 = message == win::WM_SYSKEYDOWN && !(key.modifiers & uiModAlt);
        auto virtual_key = static_cast<uint32_t>(w_param);
        if (virtual_key == 0xDD && (key.modifiers & (uiModControl | uiModAlt))) return 1;
        if (is_modifier_key(virtual_key)) return 4;
        if (key_by_virtual(virtual_key)) {
            key.keycap = virtual_key;
            last_press = LastPress{virtual_key, true};
        } else {
            last_press = LastPress{virtual_key, false};
            // Control and a key that is no letter: the keyboard may type nothing with Control down (Control
            // and '['), so the key's own character is given with the press, Shift as pressed and taken out.
            const bool letter = virtual_key >= 'A' && virtual_key <= 'Z';
            if (control_only && !letter) {
                win::BYTE keyboard[256] = {};
                if (key.modifiers & uiModShift) keyboard[win::VK_SHIFT] = 0x80;
                const auto scan_code = static_cast<win::UINT>((l_param >> 16) & 0xFF);
                win::WORD typed = 0;
                if (win::ToAscii(virtual_key, scan_code, keyboard, &typed, 0) == 1 && printable(typed)) {
                    key.keyval = code_in_set(set, typed);
                    key.modifiers &= ~static_cast<uint32_t>(uiModShift);
                    last_press.typed = typed;
                }
            }
        }
    } else {
        return 4;
    }
    if (out_key) *out_key = key;
    if (!key.keycap && !key.keyval) return 4;
    // Alt and a letter of a bar title opens that menu: the window layer does it.
    if (key.keyval && (key.modifiers & ~static_cast<uint32_t>(uiModCapsLock | uiModShift)) == uiModAlt &&
        menus::is_bar_mnemonic(context, menus::active_window_of(context), key.keyval))
        return 4;
    int answer = menus::menu_key(context, key);
    if (answer == 1) return f10 ? 4 : 1;
    if (answer == 3) mark_key_handled(context);
    if (answer == 3 || answer == 4) return answer;
    // Any other key, F10 alone included, is the window's.
    return 2;
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiStatus _UITXGC(yvContext* context, const char* text, uint16_t charset, uint32_t* out_code) {
    if (!out_code) return uiMissing;
    *out_code = 0;
    if (!text) return uiFailed;
    const uint16_t set = charset ? charset : default_charset(context);
    // The character's bytes read as one number (a double-byte character is lead x 256 + trail, UTF-8 'é'
    // 0xC3A9); a set we do not know, or bytes that are no character of it, give the first byte and 1.
    const std::string_view head(text, strnlen(text, 4));
    if (head.empty()) return uiFailed;  // no character to decode
    *out_code = static_cast<unsigned char>(head[0]);
    const lang::Charset* found = lang::find_charset(set);
    if (!found) return uiFailed;
    const lang::Decoded decoded = found->decode(head);
    if (!decoded.valid) return uiFailed;
    *out_code = decoded.code;
    return uiOk;
}

VIEWKIT_API uint16_t _UIKYCTS(yvContext*, uint32_t virtual_key) {
    const KeyEntry* entry = key_by_virtual(virtual_key);
    return entry ? entry->standard_code : 0;
}

VIEWKIT_API uint32_t _UIKYCFS(yvContext*, uint16_t standard_code) {
    if (standard_code == 0) return 0;
    for (const KeyEntry& entry : present_keys())
        if (entry.standard_code == standard_code) return entry.virtual_key == no_virtual_key ? 0 : entry.virtual_key;
    return 0;
}

VIEWKIT_API uiStatus _UIKYCTN(yvContext* context, uint32_t virtual_key, uiString* out_name) {
    ask_keyboard();
    const KeyEntry* entry = key_by_virtual(virtual_key);
    if (!out_name || !entry) return uiMissing;
    return client_string_from(context, out_name, entry->name) == uiOk ? uiOk : uiFailed;
}

VIEWKIT_API uiStatus _UIKYCFN(yvContext*, const uiString* name, uint32_t* out_virtual_key) {
    ask_keyboard();
    if (!name || !out_virtual_key || !readable(name)) return uiMissing;
    const KeyEntry* entry = key_by_name(string_view_of(*name));
    if (!entry || entry->virtual_key == no_virtual_key) return uiMissing;
    *out_virtual_key = entry->virtual_key;
    return uiOk;
}

VIEWKIT_API uiStatus _UIKYMTN(yvContext* context, uint32_t modifiers, uiString* out_text) {
    ask_keyboard();
    if (!out_text) return uiMissing;
    std::string text = modifier_text(modifiers);
    if (text.empty()) return uiMissing;
    return client_string_from(context, out_text, text) == uiOk ? uiOk : uiFailed;
}

VIEWKIT_API uiStatus _UIKYMFN(yvContext*, const uiString* names, uint32_t* in_out_modifiers) {
    ask_keyboard();
    if (!names || !in_out_modifiers || !readable(names)) return uiMissing;
    std::string_view text = string_view_of(*names);
    if (text.size() > longest_token) return uiFailed;
    uint32_t mask = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !is_separator(text[end])) ++end;
        if (end == start) return uiMissing;
        const ModifierEntry* entry = modifier_by_name(text.substr(start, end - start));
        if (!entry) return uiMissing;
        mask |= entry->mask;
        start = end + 1;
    }
    *in_out_modifiers |= mask;
    return uiOk;
}

VIEWKIT_API uiStatus _UIKYTN(yvContext* context, const uiKey* key, uiString* out_text) {
    ask_keyboard();
    if (!key || !out_text) return uiMissing;
    if (key->keyval && !key->keycap && key->cs == no_charset) return uiMissing;
    std::string text = modifier_text(key->modifiers);
    if (key->keycap) {
        const KeyEntry* entry = key_by_virtual(key->keycap);
        if (!entry) return uiFailed;
        text += entry->name;
    } else if (key->keyval) {
        const lang::Charset* set = key_set(context, key->cs);
        std::string character = set ? key_character(*set, key->keyval) : std::string();
        if (character.empty()) return uiMissing;
        text += character;
        return client_string_from(context, out_text, text, set->id()) == uiOk ? uiOk : uiFailed;
    } else if (text.empty()) {
        return uiFailed;
    }
    return client_string_from(context, out_text, text) == uiOk ? uiOk : uiFailed;
}

VIEWKIT_API uiStatus _UIKYFN(yvContext* context, const uiString* name, uiKey* out_key) {
    ask_keyboard();
    if (!name || !out_key || !readable(name)) return uiMissing;
    *out_key = uiKey{};
    out_key->cs = default_charset(context);
    std::string_view text = string_view_of(*name);
    if (text.empty()) {
        *out_key = uiKey{};
        return uiOk;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        // A '+' or '-' that ends the text right after a separator (or is the whole text) is the key itself.
        while (end < text.size() && !(is_separator(text[end]) && !(end == text.size() - 1 && end == start))) ++end;
        std::string_view token = text.substr(start, end - start);
        if (token.size() > longest_token) return uiFailed;
        bool last = end >= text.size();
        if (!last) {
            if (token.empty()) return uiMissing;
            const ModifierEntry* entry = modifier_by_name(token);
            if (!entry) return uiMissing;
            out_key->modifiers |= entry->mask;
            start = end + 1;
            continue;  // a trailing separator ends a text of modifiers alone, as their names are written
        }
        const lang::Charset& set = application_set(context);
        if (!token.empty() && set.char_length(token) == token.size()) {
            // One character: a character key, its code in the application's set.
            const lang::Decoded decoded = set.decode(token);
            if (!decoded.valid || key_character(set, decoded.code).empty()) return uiFailed;
            out_key->keyval = decoded.code;
            out_key->keycap = 0;
            return uiOk;
        }
        const KeyEntry* entry = key_by_name(token);
        if (!entry || entry->virtual_key == no_virtual_key) return uiFailed;
        out_key->keycap = entry->virtual_key;
        out_key->keyval = 0;
        return uiOk;
    }
    return uiOk;
}

VIEWKIT_API void _UIKYNML(yvContext*, const uiKey* source, uiKey* destination) {
    if (source && destination) *destination = *source;
}
