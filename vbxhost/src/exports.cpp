// The exported names: each checks its arguments and calls the readable code.
#include <vbxhost/vbxhost.h>

#include <platform/window/api.h>

#include "application.h"
#include "class_names.h"
#include "conversion.h"
#include "events.h"
#include "form_file.h"
#include "host.h"
#include "registration.h"
#include "services.h"
#include "strings.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

// Turns calls from controls and applications into calls on the functions of this namespace, and
// keeps no state of its own. The VB names mostly wrap string handles, counted strings, unit
// conversion and error texts; the _UIVB names mostly take a view, which hosted() turns into its
// ControlInfo before the work is passed on. Many of the latter run inside a handler that turns an
// allocation failure into a status, or a null view. What a call hands out goes back through its
// partner: _UIVBCV with _UIVBCVF, _UIVBG with _UIVBF.
VBAPI uint16_t VBGETVERSION(void) { return VB_HOST_VERSION; }

VBAPI int16_t VBREGISTERMODEL(uint16_t, const VBMODEL* model) { return vbxhost::register_model(model); }

VBXHOST_API uivbStatus _UIVBCNE(yvContext* context, const uiString* file, int16_t* count, uiString** array) {
    // No exception may leave through an exported name, so whatever is thrown while the list is
    // built is reported as lack of memory.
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
    // A null text makes a handle from an empty view, since building a string_view from a null
    // pointer is undefined.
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
    // The lock taken to get the address is given back at once, so the caller has no lock to
    // release. A null result means nothing was locked, hence the test.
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
    // The length cell is optional; the bytes are returned either way.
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

// Twips and pixels are one to one in this host, so 15 pixels are 15 twips, on both axes.
VBAPI int32_t VBXPIXELSTOTWIPS(int16_t pixels) { return pixels; }
VBAPI int32_t VBYPIXELSTOTWIPS(int16_t pixels) { return pixels; }
// Only the low 16 bits are kept and then read as signed: -5 stays -5, while 65546 (0x1000A)
// becomes 10.
VBAPI int16_t VBXTWIPSTOPIXELS(int32_t twips) { return int16_t(uint16_t(uint32_t(twips) & 0xFFFF)); }
VBAPI int16_t VBYTWIPSTOPIXELS(int32_t twips) { return int16_t(uint16_t(uint32_t(twips) & 0xFFFF)); }

VBAPI int16_t VBCBSAVEFPSTATE(void* buffer, uint16_t size) { return int16_t(vbxhost::save_fp_state(buffer, size)); }
VBAPI void VBRESTOREFPSTATE(const void* buffer) { vbxhost::restore_fp_state(buffer); }

VBAPI int16_t VBSETERRORMESSAGE(uint16_t code, const char* text) { return vbxhost::set_error_text(code, text); }
VBXHOST_API const char* _UIVBZGETERRORMESSAGE(uint16_t code) { return vbxhost::error_text(code); }
VBAPI void VBGETAPPTITLE(char* buffer, uint16_t size) { vbxhost::application_title(buffer, size); }

namespace vbxhost {

// A result of _UIVBCV on the context's heap: a toolkit string for text, else a pointer-sized cell that holds
// a 32-bit integer, a single real, or for pictures a pointer.
uivbStatus hand_out(yvContext* context, uint8_t result_kind, const Converted& converted, void** value) {
    // Text needs two allocations, the uiString and the characters it refers to. If the second
    // fails, the first is released here, because the caller gets no pointer to it.
    if (result_kind == kind::text) {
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
    // The cell has the size of a pointer whatever the kind, and is cleared first, so the bytes
    // that a four-byte integer or real does not fill are zero rather than leftovers of the heap.
    auto* cell = static_cast<unsigned char*>(_SYVMMAL(context, sizeof(intptr_t)));
    if (!cell) return uivbNoMemory;
    std::memset(cell, 0, sizeof(intptr_t));
    if (result_kind == kind::real) {
        // The real's bits already lie in the first bytes of number, so they are copied as they
        // are; a cast would convert the bit pattern as if it were an integer.
        std::memcpy(cell, &converted.number, sizeof(float));
    } else if (result_kind == kind::picture) {
        std::memcpy(cell, &converted.number, sizeof(intptr_t));
    } else {
        auto number = int32_t(converted.number);
        std::memcpy(cell, &number, sizeof number);
    }
    *value = cell;
    return uivbOk;
}

}  // namespace vbxhost

VBXHOST_API uivbStatus _UIVBCV(yvContext* context, uiView*, uint16_t type_word, const void* source,
                               uint16_t* kind_cell, void** value) {
    // This is the one refusal that leaves *value untouched. From the next line on it is null, so a
    // caller may test it after a failure of any later step.
    if (!context || !source || !kind_cell || !value) return uivbNotConvertible;
    *value = nullptr;
    // The low byte of each word is the kind. A source kind out of range gives uivbBadKind, a
    // wanted kind out of range gives uivbNotConvertible.
    if ((type_word & 0xFF) > vbxhost::kind::picture) return uivbBadKind;
    if ((*kind_cell & 0xFF) > vbxhost::kind::picture) return uivbNotConvertible;
    try {
        // Asking for vb_value leaves the choice to the host. A source of another kind keeps its
        // own kind, so an integer comes back as an integer; a source that is itself a vb_value
        // gets the default for the type in the high byte of type_word. Zero means there is no
        // default. The choice is written to *kind_cell, because the caller needs it to read the
        // result and to free it.
        if ((*kind_cell & 0xFF) == vbxhost::kind::vb_value) {
            uint8_t source_kind = uint8_t(type_word & 0xFF);
            uint8_t chosen = source_kind == vbxhost::kind::vb_value ? vbxhost::default_kind(uint8_t(type_word >> 8))
                                                                    : source_kind;
            if (!chosen) return uivbNotConvertible;
            *kind_cell = chosen;
        }
        vbxhost::Converted converted;
        converted.context = context;
        if (auto status = vbxhost::convert(type_word, source, kind_cell, converted)) return status;
        // convert was given the kind cell itself, so the kind is read from it again here instead
        // of being remembered from before the call.
        return vbxhost::hand_out(context, uint8_t(*kind_cell & 0xFF), converted, value);
    } catch (const std::bad_alloc&) {
        return uivbNoMemory;
    }
}

// The counterpart of hand_out. Text gives back its characters and then the uiString; the other
// kinds give back the cell alone, so a picture that the cell points to is not released. The kind
// is compared as a whole word, so it must come without anything in the high byte; an unknown kind
// leaves the value alone.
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

// ---- Hosted controls: attributes, properties, events, methods

namespace {

vbxhost::ControlInfo* hosted(uiView* view) {
    return vbxhost::info_of(view);
}

// Runs the body and turns std::bad_alloc into uivbNoMemory; the body's own status passes through
// unchanged. Other exceptions are not caught here.
template <typename Body>
uivbStatus guarded(Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return uivbNoMemory;
    }
}

uiStatus export_text(yvContext* context, uiString* out, const std::string& text) {
    // The source only points at the characters of text, which must therefore outlive the call, and
    // there is nothing of it to free. What lands in out is released by _UIVBF.
    uiString source{text.c_str(), int16_t(text.size()), uiCharsetDefault};
    return _UIZUTSTRINGEXPORT(context, out, &source);
}

}  // namespace

VBXHOST_API uiViewClass* _UIVBVC(void) {
    return vbxhost::view_class();
}
VBXHOST_API uiViewClass* _uivbvc(yvContext*) {
    return vbxhost::view_class();
}

VBXHOST_API uiView* _UIVBC(yvContext* context, uiView* parent, uiViewAttrs* generic, uivbAttrs* attributes) {
    try {
        // The last argument is the only difference from _uivbc, which passes true: there the file
        // name came from a resource and is looked up along the search path only.
        return vbxhost::create_hosted_view(context, parent, generic, attributes, false);
    } catch (...) {
        return nullptr;
    }
}

VBXHOST_API uiView* _uivbc(yvContext* context, uiView* parent, uiViewAttrs* generic, uivbAttrs* attributes) {
    try {
        return vbxhost::create_hosted_view(context, parent, generic, attributes, true);
    } catch (...) {
        return nullptr;
    }
}

VBXHOST_API uivbStatus _UIVBS(yvContext* context, uiView* view, uivbAttrs* attributes) {
    vbxhost::ControlInfo* info = hosted(view);
    if (!info) return uivbValueRefused;
    return guarded([&] { return vbxhost::apply_attributes(context, view, info, attributes); });
}

// The mask tells which fields hold something to release, so a partly filled structure can be
// passed as long as its mask and counts cover just what was filled. _UIVBG relies on this when it
// fails halfway.
VBXHOST_API void _UIVBF(yvContext* context, uivbAttrs* attributes) {
    if (!context || !attributes) return;
    if (attributes->mask & uivbFile) _UIZUTSTRINGFREECLIENT(context, &attributes->file);
    if (attributes->mask & uivbClassName) _UIZUTSTRINGFREECLIENT(context, &attributes->class_name);
    if ((attributes->mask & uivbProperties) && attributes->props) {
        // Entries go before the array that holds them, and only the first prop_count of them are
        // touched.
        for (uint16_t i = 0; i < attributes->prop_count; ++i) vbxhost::free_property(context, &attributes->props[i]);
        _SYVMMFR(context, attributes->props);
    }
    if ((attributes->mask & uivbEvents) && attributes->events) {
        for (uint16_t i = 0; i < attributes->event_count; ++i) vbxhost::free_event(context, &attributes->events[i]);
        _SYVMMFR(context, attributes->events);
    }
    attributes->props = nullptr;
    attributes->events = nullptr;
}

VBXHOST_API uivbStatus _UIVBG(yvContext* context, uiView* view, uivbAttrs* attributes) {
    vbxhost::ControlInfo* info = hosted(view);
    if (!context || !info || !attributes) return uivbValueRefused;
    return guarded([&]() -> uivbStatus {
        const uint32_t mask = attributes->mask;
        // Results collect in a copy, and the caller's structure is written only after everything
        // succeeded. The copy's mask starts at zero and gains a bit as each piece is obtained, so
        // fail() releases exactly those pieces and not pointers that the caller had left in the
        // structure.
        uivbAttrs gathered = *attributes;
        gathered.mask = 0;
        auto fail = [&](uivbStatus status) {
            _UIVBF(context, &gathered);
            return status;
        };
        if (mask & uivbFile) {
            if (export_text(context, &gathered.file, info->file_name) != uiOk) return fail(uivbNoMemory);
            gathered.mask |= uivbFile;
        }
        if (mask & uivbClassName) {
            if (export_text(context, &gathered.class_name, info->class_name) != uiOk) return fail(uivbNoMemory);
            gathered.mask |= uivbClassName;
        }
        if ((mask & uivbProperties) && info->property_count) {
            auto* props = static_cast<uivbPropInfo*>(_SYVMMAL(context, sizeof(uivbPropInfo) * info->property_count));
            if (!props) return fail(uivbNoMemory);
            std::memset(props, 0, sizeof(uivbPropInfo) * info->property_count);
            // The array is attached with a count of zero before it is filled, so that fail() can
            // release it from any step of the loop.
            gathered.props = props;
            gathered.prop_count = 0;
            gathered.mask |= uivbProperties;
            for (uint16_t i = 0; i < info->property_count; ++i) {
                props[i].mask = uivbPiName | uivbPiIndex | uivbPiValue | uivbPiValueKind | uivbPiEnumList | uivbPiFlags;
                if (uivbStatus status = vbxhost::describe_property(context, info, i, &props[i])) {
                    // The failing entry is not counted. If index 2 fails, prop_count is 2, so
                    // _UIVBF frees entries 0 and 1 and then the array.
                    props[i].mask = 0;
                    return fail(status);
                }
                gathered.prop_count = uint16_t(i + 1);
            }
        }
        if ((mask & uivbEvents) && info->event_count) {
            auto* events = static_cast<uivbEventInfo*>(_SYVMMAL(context, sizeof(uivbEventInfo) * info->event_count));
            if (!events) return fail(uivbNoMemory);
            std::memset(events, 0, sizeof(uivbEventInfo) * info->event_count);
            // Events follow the same scheme as the properties: attach the array, then count each
            // entry once it is complete. A failure here also releases the properties gathered
            // above.
            gathered.events = events;
            gathered.event_count = 0;
            gathered.mask |= uivbEvents;
            for (uint16_t i = 0; i < info->event_count; ++i) {
                events[i].mask = uivbEiName | uivbEiIndex | uivbEiParams;
                if (uivbStatus status = vbxhost::describe_event(context, info, i, &events[i])) {
                    events[i].mask = 0;
                    return fail(status);
                }
                gathered.event_count = uint16_t(i + 1);
            }
        }
        if (mask & uivbValueProperty) gathered.value_property = info->value_property;
        if (mask & uivbRunMode) gathered.run_mode = info->running ? 1 : 0;
        // The requested mask is put back only now, since until this point the mask served as the
        // record of what fail() has to release.
        gathered.mask = mask;
        *attributes = gathered;
        return uivbOk;
    });
}

VBXHOST_API void _UIVBU(yvContext*, uivbAttrs* attributes) {
    // Nothing is released here. With a zero mask a later _UIVBF frees nothing either and just
    // clears the array pointers, so anything owned must be freed before this call.
    if (attributes) attributes->mask = 0;
}

VBXHOST_API uivbStatus _uivbg(yvContext* context, uiView* view, uivbAttrs* attributes) {
    return _UIVBG(context, view, attributes);
}
VBXHOST_API void _uivbf(yvContext* context, uivbAttrs* attributes) {
    _UIVBF(context, attributes);
}
VBXHOST_API void _uivbu(yvContext* context, uivbAttrs* attributes) {
    _UIVBU(context, attributes);
}

VBXHOST_API uint16_t _UIVBPC(yvContext*, uiView* view) {
    vbxhost::ControlInfo* info = hosted(view);
    // A view without a live host record counts as having no properties.
    return info ? info->property_count : 0;
}

VBXHOST_API uivbStatus _UIVBPGI(yvContext*, uiView* view, const uiString* name, int16_t* index) {
    return guarded([&] { return vbxhost::find_property(hosted(view), name, index); });
}

VBXHOST_API uivbStatus _UIVBPG(yvContext* context, uiView* view, uint16_t index, uivbPropInfo* info) {
    return guarded([&] { return vbxhost::describe_property(context, hosted(view), index, info); });
}

VBXHOST_API uivbStatus _UIVBPF(yvContext* context, uivbPropInfo* info) {
    return vbxhost::free_property(context, info);
}

VBXHOST_API uivbStatus _UIVBPVG(yvContext* context, uiView* view, uint16_t count, const uint16_t* indices,
                                uint16_t* kinds, void** values) {
    return guarded([&] { return vbxhost::get_values(context, hosted(view), count, indices, kinds, values); });
}

VBXHOST_API uivbStatus _UIVBPVS(yvContext* context, uiView* view, uint16_t count, const uint16_t* indices,
                                const uint16_t* kinds, void* const* values) {
    return guarded([&] { return vbxhost::set_values(context, hosted(view), count, indices, kinds, values); });
}

VBXHOST_API uivbStatus _UIVBPVF(yvContext* context, uiView*, uint16_t count, const uint16_t*, const uint16_t* kinds,
                                void** values) {
    // The kinds alone decide how the values are released; the view and the indices are not used,
    // so this does not depend on the control still being live.
    return vbxhost::free_values(context, count, kinds, values);
}

VBXHOST_API uivbStatus _UIVBPPI(yvContext*, uiView* view, uint16_t index, uiView* owner, uint16_t* state) {
    return vbxhost::property_popup(hosted(view), index, owner, state);
}

VBXHOST_API uivbStatus _UIVBPPS(yvContext*, uiView* view) {
    vbxhost::ControlInfo* info = hosted(view);
    // The message is posted, not sent, so the call returns before the popup handles it. Without a
    // popup window nothing happens and the result is still uivbOk.
    if (info && info->popup_window) win::PostMessage(info->popup_window, win::WM_SHOWWINDOW, 1, 0);
    return uivbOk;
}

VBXHOST_API uivbStatus _UIVBPP(yvContext*, uiView* view, void** data, uint32_t* length) {
    vbxhost::ControlInfo* info = hosted(view);
    if (!info) {
        if (data) *data = nullptr;
        if (length) *length = 0;
        return uivbOk;
    }
    // *data is the control's own block, not a copy: the next save or load frees it, so the caller
    // must not free it and must copy what it wants to keep. The length leaves out the 12-byte
    // header in front: with 100 bytes saved it is 100, while header and data take 112.
    return vbxhost::save_properties(info, data, length);
}

VBXHOST_API uivbStatus _UIVBPU(yvContext*, uiView* view, const void* data) {
    vbxhost::ControlInfo* info = hosted(view);
    if (!info) return uivbOk;
    // The data must begin with the header that _UIVBPP hands out, and may be that very block,
    // since it is copied before the old one is freed. Null data drops what was saved; a control
    // with a form is still sent its load messages.
    return vbxhost::load_properties(info, data);
}

VBXHOST_API uint16_t _UIVBEC(yvContext*, uiView* view) {
    vbxhost::ControlInfo* info = hosted(view);
    return info ? info->event_count : 0;
}

VBXHOST_API uivbStatus _UIVBEGI(yvContext*, uiView* view, const uiString* name, int16_t* index) {
    return guarded([&] { return vbxhost::find_event(hosted(view), name, index); });
}

VBXHOST_API uivbStatus _UIVBEG(yvContext* context, uiView* view, uint16_t index, uivbEventInfo* info) {
    return guarded([&] { return vbxhost::describe_event(context, hosted(view), index, info); });
}

VBXHOST_API uivbStatus _UIVBEF(yvContext* context, uivbEventInfo* info) {
    return vbxhost::free_event(context, info);
}

VBXHOST_API uivbStatus _UIVBFE(yvContext* context, uiView* view, uiEvent* event) {
    // The event goes to the view through the toolkit's own dispatch. A null argument makes the
    // call do nothing, and the status is uivbOk in both cases.
    if (context && view && event) _UIEDVW(context, view, event);
    return uivbOk;
}

VBXHOST_API uivbStatus _UIVBIM(yvContext*, uiView* view, const uiString* method, uint16_t count,
                               const uiString* arguments) {
    return guarded([&] { return vbxhost::invoke_method(hosted(view), method, count, arguments); });
}
