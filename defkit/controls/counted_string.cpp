// Counted strings in client memory, shared by the composite controls.
#include "controls/counted_string.h"

#include <cstring>
#include <limits>

namespace defkit::controls {

size_t source_length(const uiString& string) {
    if (string.text == nullptr) return 0;
    if (string.length == uiLengthMeasured) return std::strlen(string.text);
    return string.length < 0 ? 0 : static_cast<size_t>(string.length);
}

int copy_string(yvContext* context, uiString& destination, const uiString& source) {
    size_t length = source_length(source);
    if (length > static_cast<size_t>(std::numeric_limits<int16_t>::max())) length = std::numeric_limits<int16_t>::max();
    auto* text = static_cast<char*>(_UIAPCAL(context, length + 1));
    destination.charset = source.charset;
    if (text == nullptr) {
        destination.text = nullptr;
        destination.length = 0;
        return wgStrNoMemory;
    }
    if (length > 0) std::memcpy(text, source.text, length);
    text[length] = '\0';
    destination.text = text;
    destination.length = static_cast<int16_t>(length);
    return 0;
}

int append_string(yvContext* context, uiString& destination, const uiString& source) {
    if (destination.text == nullptr) {
        uint16_t charset = destination.charset;
        int result = copy_string(context, destination, source);
        destination.charset = charset;
        return result;
    }
    size_t have = source_length(destination);
    size_t add = source_length(source);
    if (have + add > static_cast<size_t>(std::numeric_limits<int16_t>::max())) return wgStrNoMemory;
    auto* text = static_cast<char*>(_UIAPCRL(context, const_cast<char*>(destination.text), have + add + 1));
    if (text == nullptr) return wgStrNoMemory;
    if (add > 0) std::memcpy(text + have, source.text, add);
    text[have + add] = '\0';
    destination.text = text;
    destination.length = static_cast<int16_t>(have + add);
    return 0;
}

void clear_string(yvContext* context, uiString& string) {
    if (string.text != nullptr) _UIAPCFR(context, string.text);
    string.text = nullptr;
    string.length = 0;
}

std::string_view string_view(const uiString& string) {
    return {string.text == nullptr ? "" : string.text, source_length(string)};
}

}  // namespace defkit::controls

using namespace defkit::controls;

DEFKIT_API uiString* _WGSTRDUP(yvContext* context, const uiString* source) {
    if (source == nullptr) return nullptr;
    auto* record = static_cast<uiString*>(_UIAPCAL(context, sizeof(uiString)));
    if (record == nullptr) return nullptr;
    if (copy_string(context, *record, *source) != 0) {
        _UIAPCFR(context, record);
        return nullptr;
    }
    return record;
}

DEFKIT_API int _WGSTRCOPY(yvContext* context, uiString* destination, const uiString* source) {
    if (destination == nullptr) return uiFailed;
    static const uiString empty{nullptr, 0, 0};
    return copy_string(context, *destination, source == nullptr ? empty : *source);
}

DEFKIT_API int _WGSTRAPPEND(yvContext* context, uiString* destination, const uiString* source) {
    if (destination == nullptr) return uiFailed;
    static const uiString empty{nullptr, 0, 0};
    return append_string(context, *destination, source == nullptr ? empty : *source);
}

DEFKIT_API int _WGSTRCLEAR(yvContext* context, uiString* string) {
    if (string != nullptr) clear_string(context, *string);
    return 0;
}

DEFKIT_API void _WGSTRFREE(yvContext* context, uiString* string) {
    if (string == nullptr) return;
    clear_string(context, *string);
    _UIAPCFR(context, string);
}
