#include "strings.h"

#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>

#include <platform/lang/charset.h>
#include <platform/lang/convert.h>
#include <platform/window/api.h>

#include "app.h"

namespace viewkit {

namespace {

// Window properties that hold the two halves of the record pointer that owns a native window.
constexpr const char* property_high = "uizutParamHI";
constexpr const char* property_low = "uizutParamLO";

char* heap_text(yvContext* context, std::string_view text) {
    auto* copy = static_cast<char*>(_SYVMMAL(context, text.size() + 1));
    if (!copy) return nullptr;
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

bool fits_length(std::size_t length) {
    return length <= 0x7FFF;
}

// The window layer reads and writes UTF-8, which an ASCII text already is.
bool is_layer_form(const lang::Charset& set) {
    return set.id() == yvCharsetUtf8 || set.id() == yvCharsetAscii;
}

}  // namespace

uint16_t default_charset(yvContext* context) {
    App* app = app_of(context);
    return app ? app->default_charset : static_cast<uint16_t>(yvCharsetUtf8);
}

std::string layer_text(yvContext* context, std::string_view text, uint16_t charset) {
    const lang::Charset* from = lang::find_charset(charset ? charset : default_charset(context));
    if (!from || is_layer_form(*from)) return std::string(text);
    return lang::convert(text, *from, lang::utf8());
}

std::string application_text(yvContext* context, std::string_view layer) {
    const lang::Charset* to = lang::find_charset(default_charset(context));
    if (!to || is_layer_form(*to)) return std::string(layer);
    return lang::convert(layer, lang::utf8(), *to);
}

std::size_t resolved_length(const uiString& string) {
    if (!string.text) return 0;
    if (string.length == uiLengthMeasured) return std::strlen(string.text);
    return string.length > 0 ? static_cast<std::size_t>(string.length) : 0;
}

std::string_view string_view_of(const uiString& string) {
    return {string.text ? string.text : "", resolved_length(string)};
}

uiStatus string_from(yvContext* context, uiString* destination, std::string_view text, uint16_t charset) {
    if (!destination) return uiMissing;
    if (!fits_length(text.size())) return uiNoRoom;
    char* copy = heap_text(context, text);
    if (!copy) return uiNoMemory;
    *destination = uiString{copy, static_cast<int16_t>(text.size()), charset ? charset : default_charset(context)};
    return uiOk;
}

uiStatus client_string_from(yvContext* context, uiString* destination, std::string_view text, uint16_t charset) {
    if (!destination) return uiMissing;
    if (!fits_length(text.size())) return uiNoRoom;
    auto* copy = static_cast<char*>(_UIAPCAL(context, text.size() + 1));
    if (!copy) return uiNoClientMemory;
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    *destination = uiString{copy, static_cast<int16_t>(text.size()), charset ? charset : default_charset(context)};
    return uiOk;
}

std::size_t string_from_literal(uiString* destination, const char* text) {
    std::size_t length = std::strlen(text);
    *destination = uiString{const_cast<char*>(text), static_cast<int16_t>(length), uiCharsetLiteral};
    return length;
}

uiStatus double_ampersands(yvContext* context, uiString* string) {
    std::string_view text = string_view_of(*string);
    if (text.find('&') == std::string_view::npos) return uiOk;
    // Only an '&' that is a character of its own is doubled, never a byte inside a longer character.
    const lang::Charset* set = lang::find_charset(string->charset ? string->charset : default_charset(context));
    if (!set) set = &lang::utf8();
    std::string doubled;
    doubled.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = set->char_length(text, at);
        if (length == 1 && text[at] == '&') doubled += '&';
        doubled.append(text.substr(at, length));
        at += length;
    }
    uiString replacement{};
    if (uiStatus status = string_from(context, &replacement, doubled, string->charset)) return status;
    _UIZUTSTRINGFREEINTERNAL(context, string);
    *string = replacement;
    return uiOk;
}

std::string single_ampersands(std::string_view stored) {
    std::string text;
    text.reserve(stored.size());
    bool skip = false;
    for (char c : stored) {
        if (c == '&') {
            skip = !skip;
            if (skip) continue;
        }
        text += c;
    }
    return text;
}

std::size_t count_line_breaks(const uiString& string, std::size_t* out_length) {
    std::string_view text = string_view_of(string);
    if (out_length) *out_length = text.size();
    std::size_t count = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == '\n' && text[i - 1] == '\r') ++count;
    return count;
}

bool strings_equal(yvContext* context, const uiString& stored, const uiString& given, bool ignore_case) {
    // A text in a set the application's cannot show is never equal to one of the toolkit's.
    const uint16_t application_set = default_charset(context);
    if (!_UICSISS(context, given.charset ? given.charset : application_set, application_set)) return false;
    std::string_view x = string_view_of(stored), y = string_view_of(given);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        char p = x[i], q = y[i];
        if (ignore_case) {
            if (p >= 'A' && p <= 'Z') p = static_cast<char>(p + 32);
            if (q >= 'A' && q <= 'Z') q = static_cast<char>(q + 32);
        }
        if (p != q) return false;
    }
    return true;
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API void _UIZUTSTRINGCLEAR(uiString* string) {
    if (string) *string = uiString{};
}

VIEWKIT_API void _UIZUTSTRINGSET(uiString* destination, const uiString* source) {
    if (destination && source) *destination = *source;
}

VIEWKIT_API uiStatus _UIZUTSTRINGIMPORT(yvContext* context, uiString* destination, const uiString* source) {
    if (!destination) return uiMissing;
    if (!source) {
        uiString empty{};
        string_from(context, &empty, {});
        *destination = empty;
        return uiNoMemory;
    }
    uiString copy{};
    if (uiStatus status = string_from(context, &copy, string_view_of(*source), source->charset)) return status;
    *destination = copy;
    return uiOk;
}

VIEWKIT_API uiStatus _UIZUTSTRINGEXPORT(yvContext* context, uiString* destination, const uiString* source) {
    if (!source || !destination) return uiMissing;
    uint16_t charset = source->charset ? source->charset : default_charset(context);
    if (!source->text) {
        *destination = uiString{nullptr, 0, charset};
        return uiOk;
    }
    return client_string_from(context, destination, string_view_of(*source), charset);
}

// A string given to a free call holds a text that the toolkit allocated, so it may go back to its heap.
VIEWKIT_API void _UIZUTSTRINGFREEINTERNAL(yvContext* context, uiString* string) {
    if (!string) return;
    if (string->text) _SYVMMFR(context, const_cast<char*>(string->text));
    *string = uiString{};
}

VIEWKIT_API uiStatus _UIZUTSTRINGFREECLIENT(yvContext* context, uiString* string) {
    if (!string) return uiOk;
    if (string->text) _UIAPCFR(context, string->text);
    *string = uiString{};
    return uiOk;
}

VIEWKIT_API int _UIZUTSTRINGISNULL(const uiString* string) {
    return string && string->length == 0 ? 1 : 0;
}

VIEWKIT_API uiStatus _UIZUTSTRINGSETNULL(yvContext* context, uiString* string) {
    if (!string) return uiOk;
    return string_from(context, string, {});
}

VIEWKIT_API uiStatus _UIZUTSTRINGSETTEXTALLOC(yvContext* context, uiString* string, const char* text) {
    if (!string) return uiMissing;
    return string_from(context, string, text ? std::string_view(text) : std::string_view());
}

// Window properties hold 16-bit values, so the record pointer travels as eight bytes, each stored with 0x100
// added so that no part is ever zero (a zero property is a missing one): the high half under the first name
// and its numbered companions, the low half under the second.
namespace {
constexpr int pointer_bytes = 8;

using PropertyKeys = std::array<const char*, pointer_bytes>;

/// The keys of the eight properties that carry a record's address: atoms of their names, made once for the
/// life of the process (controls read them on every message, and an atom is found without reading a text).
/// Without an atom a key is the name itself, which names the same property.
const PropertyKeys& property_keys() {
    struct Keys {
        std::array<std::string, pointer_bytes> names;
        PropertyKeys keys{};
    };
    static const Keys made = [] {
        Keys k;
        for (int i = 0; i < pointer_bytes; ++i) {
            auto at = static_cast<std::size_t>(i);
            k.names[at] = i < 4 ? property_high : property_low;
            if (i % 4) k.names[at] += "." + std::to_string(i % 4);
            const win::ATOM atom = win::GlobalAddAtom(k.names[at].c_str());
            k.keys[at] = atom ? win::MAKEINTATOM(atom) : k.names[at].c_str();
        }
        return k;
    }();
    return made.keys;
}

void remove_properties(uiNativeWindow window, int count) {
    const PropertyKeys& keys = property_keys();
    for (int i = 0; i < count; ++i) win::RemoveProp(window, keys[static_cast<std::size_t>(i)]);
}

/// The property value that carries byte `index` of a record's address (0 the highest).
win::HANDLE part_of(const void* record, int index) {
    const auto bits = reinterpret_cast<std::uintptr_t>(record);
    return static_cast<win::HANDLE>(((bits >> (56 - 8 * index)) & 0xFF) + 0x100);
}

/// Whether the window still holds both halves of this record under their names.
bool holds_halves(uiNativeWindow window, const void* record) {
    const PropertyKeys& keys = property_keys();
    constexpr int low_half = pointer_bytes / 2;
    return win::GetProp(window, keys[0]) == part_of(record, 0) &&
           win::GetProp(window, keys[low_half]) == part_of(record, low_half);
}

/// The record each window was last given, beside its eight properties: controls read theirs on every message,
/// and eight property lookups a message showed in every paint of a window of many controls. Records are set and
/// removed only here; since a destroyed window's handle is used again, an entry counts only while its window
/// still holds both halves. Process-wide, as window handles are.
std::unordered_map<uiNativeWindow, void*>& records_by_window() {
    static std::unordered_map<uiNativeWindow, void*> records;
    return records;
}
}  // namespace

VIEWKIT_API uiStatus _UIZUTSETPARAMPROP(uiNativeWindow window, void* record) {
    records_by_window().erase(window);
    if (!record) {
        remove_properties(window, pointer_bytes);
        return uiOk;
    }
    const PropertyKeys& keys = property_keys();
    for (int i = 0; i < pointer_bytes; ++i) {
        if (!win::SetProp(window, keys[static_cast<std::size_t>(i)], part_of(record, i))) {
            remove_properties(window, i);
            return uiFailed;
        }
    }
    records_by_window()[window] = record;
    return uiOk;
}

VIEWKIT_API void* _UIZUTGETPARAMPROP(uiNativeWindow window) {
    auto& known = records_by_window();
    if (auto found = known.find(window); found != known.end()) {
        if (holds_halves(window, found->second)) return found->second;
        known.erase(found);
    }
    const PropertyKeys& keys = property_keys();
    std::uintptr_t bits = 0;
    for (int i = 0; i < pointer_bytes; ++i) {
        win::HANDLE part = win::GetProp(window, keys[static_cast<std::size_t>(i)]);
        if (!part) return nullptr;
        bits |= static_cast<std::uintptr_t>(part - 0x100) << (56 - 8 * i);
    }
    return reinterpret_cast<void*>(bits);
}
