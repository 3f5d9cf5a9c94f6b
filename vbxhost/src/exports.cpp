// The exported names: each checks its arguments and calls the readable code.
#include <vbxhost/vbxhost.h>

#include "class_names.h"
#include "conversion.h"
#include "registration.h"
#include "services.h"
#include "strings.h"

#include <cstring>
#include <new>
#include <string_view>

VBAPI uint16_t VBGETVERSION(void) { return VB_HOST_VERSION; }

VBAPI int16_t VBREGISTERMODEL(uint16_t, const VBMODEL* model) { return vbxhost::register_model(model); }

VBXHOST_API uivbStatus _UIVBCNE(yvContext* context, const uiString* file, int16_t* count, uiString** array) {
    try {
        return vbxhost::list_classes(context, file, count, array);
    } catch (...) {
        return uivbNoMemory;
    }
}

VBXHOST_API uivbStatus _UIVBCNF(yvContext* context, int16_t count, uiString* array) {
    vbxhost::free_classes(context, count, array);
    return uivbOk;
}

VBAPI HSZ VBCREATEHSZ(uint16_t, const char* text) {
    return vbxhost::create_handle(text ? std::string_view(text) : std::string_view());
}
VBAPI int32_t VBDESTROYHSZ(HSZ string) {
    vbxhost::destroy_handle(string);
    return 0;
}
VBAPI char* VBLOCKHSZ(HSZ string) { return vbxhost::lock_handle(string); }
VBAPI void VBUNLOCKHSZ(HSZ string) { vbxhost::unlock_handle(string); }
VBAPI char* VBDEREFHSZ(HSZ string) {
    char* text = vbxhost::lock_handle(string);
    if (text) vbxhost::unlock_handle(string);
    return text;
}

VBAPI HLSTR VBCREATEHLSTR(const void* bytes, uint16_t length) { return vbxhost::create_counted(bytes, length, false); }
VBAPI HLSTR VBCREATETEMPHLSTR(const void* bytes, uint16_t length) {
    return vbxhost::create_counted(bytes, length, true);
}
VBAPI void VBDESTROYHLSTR(HLSTR string) { vbxhost::destroy_counted(string); }
VBAPI char* VBDEREFHLSTR(HLSTR string) { return vbxhost::counted_bytes(string); }
VBAPI char* VBDEREFZEROTERMHLSTR(HLSTR string) { return vbxhost::counted_bytes(string); }
VBAPI char* VBDEREFHLSTRLEN(HLSTR string, uint16_t* length) {
    if (length) *length = vbxhost::counted_length(string);
    return vbxhost::counted_bytes(string);
}
VBAPI uint16_t VBGETHLSTRLEN(HLSTR string) { return vbxhost::counted_length(string); }
VBAPI uint16_t VBGETHLSTR(HLSTR string, void* buffer, uint16_t size) {
    return vbxhost::copy_counted(string, buffer, size);
}
VBAPI int16_t VBSETHLSTR(HLSTR* cell, const void* bytes, uint16_t length) {
    return vbxhost::assign_counted(cell, bytes, length);
}
VBAPI int16_t VBRESIZEHLSTR(HLSTR string, uint16_t length) { return vbxhost::resize_counted(string, length); }

VBAPI int32_t VBXPIXELSTOTWIPS(int16_t pixels) { return pixels; }
VBAPI int32_t VBYPIXELSTOTWIPS(int16_t pixels) { return pixels; }
VBAPI int16_t VBXTWIPSTOPIXELS(int32_t twips) { return int16_t(uint16_t(uint32_t(twips) & 0xFFFF)); }
VBAPI int16_t VBYTWIPSTOPIXELS(int32_t twips) { return int16_t(uint16_t(uint32_t(twips) & 0xFFFF)); }

VBAPI int16_t VBCBSAVEFPSTATE(void* buffer, uint16_t size) { return int16_t(vbxhost::save_fp_state(buffer, size)); }
VBAPI void VBRESTOREFPSTATE(const void* buffer) { vbxhost::restore_fp_state(buffer); }

VBAPI int16_t VBSETERRORMESSAGE(uint16_t code, const char* text) { return vbxhost::set_error_text(code, text); }
VBXHOST_API const char* _UIVBZGETERRORMESSAGE(uint16_t code) { return vbxhost::error_text(code); }
VBAPI void VBGETAPPTITLE(char* buffer, uint16_t size) { vbxhost::application_title(buffer, size); }

namespace {

// A result of _UIVBCV on the context's heap: a toolkit string for text, else a pointer-sized cell that holds
// a 32-bit integer, a single real, or for pictures a pointer.
uivbStatus hand_out(yvContext* context, uint8_t result_kind, const vbxhost::Converted& converted, void** value) {
    if (result_kind == vbxhost::kind::text) {
        auto* string = static_cast<uiString*>(_SYVMMAL(context, sizeof(uiString)));
        if (!string) return uivbNoMemory;
        std::memset(string, 0, sizeof *string);
        if (_UIZUTSTRINGSETTEXTALLOC(context, string, converted.text.c_str()) != uiOk) {
            _SYVMMFR(context, string);
            return uivbNoMemory;
        }
        *value = string;
        return uivbOk;
    }
    auto* cell = static_cast<unsigned char*>(_SYVMMAL(context, sizeof(intptr_t)));
    if (!cell) return uivbNoMemory;
    std::memset(cell, 0, sizeof(intptr_t));
    if (result_kind == vbxhost::kind::real) {
        std::memcpy(cell, &converted.number, sizeof(float));
    } else if (result_kind == vbxhost::kind::picture) {
        std::memcpy(cell, &converted.number, sizeof(intptr_t));
    } else {
        auto number = int32_t(converted.number);
        std::memcpy(cell, &number, sizeof number);
    }
    *value = cell;
    return uivbOk;
}

}  // namespace

VBXHOST_API uivbStatus _UIVBCV(yvContext* context, uiView*, uint16_t type_word, const void* source,
                               uint16_t* kind_cell, void** value) {
    if (!context || !source || !kind_cell || !value) return uivbNotConvertible;
    *value = nullptr;
    if ((type_word & 0xFF) > vbxhost::kind::picture || (*kind_cell & 0xFF) > vbxhost::kind::picture)
        return uivbBadKind;
    try {
        if ((*kind_cell & 0xFF) == vbxhost::kind::vb_value) {
            uint8_t source_kind = uint8_t(type_word & 0xFF);
            uint8_t chosen = source_kind == vbxhost::kind::vb_value ? vbxhost::default_kind(uint8_t(type_word >> 8))
                                                                    : source_kind;
            if (!chosen) return uivbNotConvertible;
            *kind_cell = chosen;
        }
        vbxhost::Converted converted;
        if (auto status = vbxhost::convert(type_word, source, kind_cell, converted)) return status;
        return hand_out(context, uint8_t(*kind_cell & 0xFF), converted, value);
    } catch (const std::bad_alloc&) {
        return uivbNoMemory;
    }
}

VBXHOST_API uivbStatus _UIVBCVF(yvContext* context, uint16_t result_kind, void** value) {
    if (!context || !value || !*value) return uivbOk;
    if (result_kind == vbxhost::kind::text) {
        auto* string = static_cast<uiString*>(*value);
        _UIZUTSTRINGFREEINTERNAL(context, string);
        _SYVMMFR(context, string);
    } else if (result_kind >= vbxhost::kind::integer && result_kind <= vbxhost::kind::picture) {
        _SYVMMFR(context, *value);
    } else {
        return uivbOk;
    }
    *value = nullptr;
    return uivbOk;
}
