// Events of hosted controls: what the host delivers to the application (a property changed, a control event
// fired) and the descriptions of a control's events.
#include "events.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "conversion.h"
#include "properties.h"
#include "strings.h"

namespace vbxhost {

namespace {

constexpr size_t max_profile = 254;

/// How a published parameter type is copied for the application: its bytes and its property type.
struct ParameterForm {
    uint8_t vb_type;
    bool is_handle;  // the slot itself is the value (HSZ or HLSTR)
};

bool parameter_form(uint16_t type, ParameterForm* form) {
    switch (type) {
        case VB_PARAM_INTEGER:
            *form = {vb_type::integer, false};
            return true;
        case VB_PARAM_LONG:
            *form = {vb_type::long_integer, false};
            return true;
        case VB_PARAM_SINGLE:
        case VB_PARAM_DOUBLE:
        case VB_PARAM_CURRENCY:
            *form = {vb_type::real, false};
            return true;
        case VB_PARAM_COUNTED:
            *form = {vb_type::counted_string, true};
            return true;
        case VB_PARAM_STRING:
            *form = {vb_type::string, true};
            return true;
        default:
            return false;
    }
}

/// One parameter's value as the application gets it: 8 bytes room for a number or a handle.
union ParameterValue {
    int16_t integer;
    int32_t long_integer;
    float real;
    void* handle;
};

void copy_parameter(uint16_t type, const ParameterForm& form, const void* slot, ParameterValue* out) {
    std::memset(out, 0, sizeof *out);
    if (form.is_handle) {
        out->handle = const_cast<void*>(slot);
        return;
    }
    if (!slot) return;
    switch (type) {
        case VB_PARAM_INTEGER:
            std::memcpy(&out->integer, slot, sizeof out->integer);
            break;
        case VB_PARAM_LONG:
            std::memcpy(&out->long_integer, slot, sizeof out->long_integer);
            break;
        case VB_PARAM_SINGLE:
            std::memcpy(&out->real, slot, sizeof out->real);
            break;
        case VB_PARAM_DOUBLE: {
            double value;
            std::memcpy(&value, slot, sizeof value);
            out->real = float(value);
            break;
        }
        case VB_PARAM_CURRENCY: {
            // Currency is a 64-bit count of ten-thousandths.
            int64_t value;
            std::memcpy(&value, slot, sizeof value);
            out->real = float(double(value) / 10000.0);
            break;
        }
        default:
            break;
    }
}

void free_params(yvContext* context, uivbEventInfo* info) {
    if (!info->params) return;
    for (uint16_t i = 0; i < info->param_count; ++i) _UIZUTSTRINGFREEINTERNAL(context, &info->params[i].name);
    _SYVMMFR(context, info->params);
    info->params = nullptr;
    info->param_count = 0;
}

/// Walks a parameter profile ("Name As Type,Name As Type"): each name runs to the next blank, the rest of the
/// entry to the next comma is not read.
uivbStatus parse_profile(yvContext* context, const VBEVENTINFO* record, uivbEventInfo* info) {
    const uint16_t count = record->parameter_count;
    if (!count) return uivbOk;
    auto* params = static_cast<uivbParamInfo*>(_SYVMMAL(context, sizeof(uivbParamInfo) * count));
    if (!params) return uivbNoMemory;
    std::memset(params, 0, sizeof(uivbParamInfo) * count);
    info->params = params;
    info->param_count = count;
    std::string profile = record->profile ? std::string(record->profile).substr(0, max_profile) : std::string();
    size_t at = 0;
    for (uint16_t i = 0; i < count; ++i) {
        while (at < profile.size() && profile[at] == ' ') ++at;
        size_t blank = profile.find(' ', at);
        if (blank == std::string::npos) return uivbBadProfile;
        std::string name = profile.substr(at, blank - at);
        size_t comma = profile.find(',', blank);
        if (comma == std::string::npos && i + 1 < count) return uivbBadProfile;
        at = comma == std::string::npos ? profile.size() : comma + 1;
        const uint16_t type = record->parameter_types ? record->parameter_types[i] : 0;
        uint16_t kind = 0;
        if (type >= VB_PARAM_INTEGER && type <= VB_PARAM_CURRENCY)
            kind = kind::integer;
        else if (type == VB_PARAM_COUNTED || type == VB_PARAM_STRING)
            kind = kind::text;
        else
            return uivbNoSuchMethod;
        params[i].mask = uivbEiName | uivbEiIndex | uivbEiParams;
        params[i].position = i;
        params[i].kind = kind;
        if (set_text(context, &params[i].name, name.c_str()) != uiOk) return uivbNoMemory;
    }
    return uivbOk;
}

}  // namespace

void deliver(ControlInfo* info, uiEvent* event) {
    if (info && info->view && event) _UIEDVW(info->context, info->view, event);
}

void property_changed(ControlInfo* info, uint16_t reason, uint16_t index, intptr_t value) {
    if (!info) return;
    uiEvent event{};
    auto* change = reinterpret_cast<uivbChangeEvent*>(&event);
    change->op = uivbOpPropertyChanged;
    change->view = info->view;
    change->reason = reason;
    change->index = index;
    change->value = value;
    deliver(info, &event);
}

static_assert(sizeof(uivbChangeEvent) <= sizeof(uiEvent) && sizeof(uivbControlEvent) <= sizeof(uiEvent),
              "the host's event records travel as toolkit events");

int16_t fire_event(ControlInfo* info, uint16_t number, void* const* parameters) {
    const VBEVENTINFO* record = event_record(info, number);
    if (!record) return -1;
    const uint16_t count = record->parameter_count;
    std::vector<uint16_t> types;
    std::vector<ParameterValue> values;
    std::vector<void*> pointers;
    try {
        if (parameters && count) {
            types.resize(count);
            values.resize(count);
            pointers.resize(count);
            for (uint16_t i = 0; i < count; ++i) {
                const uint16_t type = record->parameter_types ? record->parameter_types[i] : 0;
                ParameterForm form{};
                if (!parameter_form(type, &form)) form = {0, false};
                // The block holds the last parameter first.
                const void* slot = parameters[count - 1 - i];
                copy_parameter(type, form, slot, &values[i]);
                types[i] = uint16_t(form.vb_type << 8);
                pointers[i] = &values[i];
            }
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    uiEvent event{};
    auto* fired = reinterpret_cast<uivbControlEvent*>(&event);
    fired->op = uivbOpControlEvent;
    fired->view = info->view;
    fired->index = number;
    fired->count = count;
    fired->types = types.empty() ? nullptr : types.data();
    fired->values = pointers.empty() ? nullptr : pointers.data();
    deliver(info, &event);
    return 0;
}

uivbStatus describe_event(yvContext* context, ControlInfo* info, uint16_t index, uivbEventInfo* out) {
    if (!out) return uivbEventOutOfRange;
    const uint32_t mask = out->mask;
    if (!info || index >= info->event_count) return uivbEventOutOfRange;
    const VBEVENTINFO* record = event_record(info, index);
    if (!record) return uivbEventOutOfRange;
    out->params = nullptr;
    out->param_count = 0;
    std::memset(&out->name, 0, sizeof out->name);
    if ((mask & uivbEiName) && set_text(context, &out->name, record->name) != uiOk) return uivbNoMemory;
    if (mask & uivbEiIndex) out->index = index;
    if (mask & uivbEiParams) {
        if (uivbStatus status = parse_profile(context, record, out)) {
            free_params(context, out);
            _UIZUTSTRINGFREEINTERNAL(context, &out->name);
            std::memset(&out->name, 0, sizeof out->name);
            return status;
        }
    }
    return uivbOk;
}

uivbStatus free_event(yvContext* context, uivbEventInfo* info) {
    if (!info) return uivbOk;
    if (info->mask & uivbEiName) {
        _UIZUTSTRINGFREEINTERNAL(context, &info->name);
        std::memset(&info->name, 0, sizeof info->name);
    }
    if (info->mask & uivbEiParams) free_params(context, info);
    return uivbOk;
}

uivbStatus find_event(ControlInfo* info, const uiString* name, int16_t* index) {
    if (index) *index = -1;
    if (!info || !name || !index) return uivbEventNotFound;
    const std::string wanted = text_of(*name);
    for (uint16_t i = 0; i < info->event_count; ++i) {
        const VBEVENTINFO* record = event_record(info, i);
        if (record && record->name && wanted == record->name) {
            *index = int16_t(i);
            return uivbOk;
        }
    }
    return uivbEventNotFound;
}

}  // namespace vbxhost
