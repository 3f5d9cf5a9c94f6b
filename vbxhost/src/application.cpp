// The application's operations on hosted controls: attributes, properties by index, events, methods and the
// saved property data.
#include "application.h"

#include <platform/window/api.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "conversion.h"
#include "events.h"
#include "form_file.h"
#include "properties.h"
#include "strings.h"

namespace vbxhost {

namespace {

constexpr size_t max_text = 128;
constexpr size_t max_enum_entries = 256;

void free_enum(yvContext* context, uivbPropInfo* info) {
    if (info->enum_entries) {
        for (uint16_t i = 0; i < info->enum_count; ++i) _UIZUTSTRINGFREEINTERNAL(context, &info->enum_entries[i]);
        _SYVMMFR(context, info->enum_entries);
    }
    info->enum_entries = nullptr;
    info->enum_count = 0;
}

uivbStatus enum_list(yvContext* context, const VBPROPINFO* record, uivbPropInfo* info) {
    if (type_of(record) != VB_TYPE_ENUM || !record->enum_list) return uivbOk;
    size_t count = 0;
    for (const char* entry = record->enum_list; *entry && count < max_enum_entries; entry += std::strlen(entry) + 1)
        ++count;
    if (!count) return uivbOk;
    auto* entries = static_cast<uiString*>(_SYVMMAL(context, sizeof(uiString) * count));
    if (!entries) return uivbNoMemory;
    std::memset(entries, 0, sizeof(uiString) * count);
    info->enum_entries = entries;
    const char* entry = record->enum_list;
    for (size_t i = 0; i < count; ++i, entry += std::strlen(entry) + 1) {
        if (set_text(context, &entries[i], entry) != uiOk) return uivbNoMemory;
        info->enum_count = uint16_t(i + 1);
    }
    return uivbOk;
}

/// Reads a property's value and converts it to its default kind for the application.
uivbStatus property_value(yvContext* context, ControlInfo* info, uint16_t index, uint16_t* kind_out, void** value) {
    const VBPROPINFO* record = property_record(info, index);
    if (!record) return uivbValueRefused;
    intptr_t cell = 0;
    if (read_value(info, index, &cell) != 0) return uivbValueRefused;
    const uint8_t type = type_of(record);
    uint16_t wanted = default_kind(type);
    Converted converted;
    converted.context = context;
    uivbStatus status = wanted ? convert(uint16_t(type << 8), &cell, &wanted, converted) : uivbNotConvertible;
    if (type == VB_TYPE_STRING) destroy_handle(reinterpret_cast<HSZ>(cell));
    if (status) return status;
    *kind_out = wanted;
    return hand_out(context, uint8_t(wanted), converted, value);
}

void free_value(yvContext* context, uint16_t kind, void** value) {
    if (!value || !*value) return;
    if (kind == kind::text) {
        auto* string = static_cast<uiString*>(*value);
        _UIZUTSTRINGFREEINTERNAL(context, string);
        _SYVMMFR(context, string);
    } else {
        _SYVMMFR(context, *value);
    }
    *value = nullptr;
}

/// Sets one property from an application value, unless it already holds that value.
uivbStatus set_one(ControlInfo* info, uint16_t index, uint16_t value_kind, void* value) {
    const VBPROPINFO* record = property_record(info, index);
    if (!record) return uivbValueRefused;
    if (record->flags & VB_PROP_ARRAY) return uivbOk;
    const void* source = nullptr;
    const char* text = nullptr;
    std::string held;
    if (value_kind == kind::text) {
        held = text_of(*static_cast<const uiString*>(value));
        text = held.c_str();
        source = &text;
    } else if (value_kind >= kind::integer && value_kind <= kind::picture) {
        source = value;
    } else {
        return uivbBadKind;
    }
    if (!source) return uivbValueRefused;
    const uint8_t type = type_of(record);
    intptr_t wanted_cell = 0;
    uint16_t wanted_kind = uint16_t(type << 8);
    Converted converted;
    converted.context = info->context;
    converted.cell = &wanted_cell;
    if (uivbStatus status = convert(value_kind, source, &wanted_kind, converted)) return status;
    intptr_t current = 0;
    if (read_value(info, index, &current) != 0) {
        if (type == VB_TYPE_STRING) destroy_handle(reinterpret_cast<HSZ>(wanted_cell));
        return uivbValueRefused;
    }
    int16_t result = 0;
    auto mark_and_set = [&](intptr_t value_to_set) {
        info->host_set = true;
        info->host_set_index = index;
        result = set_property(info, index, value_to_set);
        info->host_set = false;
    };
    if (type == VB_TYPE_STRING) {
        auto* new_text = reinterpret_cast<HSZ>(wanted_cell);
        auto* old_text = reinterpret_cast<HSZ>(current);
        const char* a = new_text ? lock_handle(new_text) : nullptr;
        const char* b = old_text ? lock_handle(old_text) : nullptr;
        if (a && b && std::strcmp(a, b) != 0) mark_and_set(reinterpret_cast<intptr_t>(a));
        if (new_text) unlock_handle(new_text);
        if (old_text) unlock_handle(old_text);
        destroy_handle(new_text);
        destroy_handle(old_text);
    } else if (uint32_t(wanted_cell) != uint32_t(current) || type == VB_TYPE_COUNTED) {
        mark_and_set(wanted_cell);
    }
    return result ? uivbValueRefused : uivbOk;
}

bool equal_prefix(const std::string& name, const char* method) {
    return !name.empty() && std::strncmp(method, name.c_str(), name.size()) == 0;
}

struct Method {
    const char* name;
    uint16_t number;
};
// In the order a name is matched against: the first method that the name starts is taken.
constexpr Method methods[] = {
    {"additem", VB_METHOD_ADDITEM},         {"clear", VB_METHOD_CLEAR},       {"drag", VB_METHOD_DRAG},
    {"linkexecute", VB_METHOD_LINKEXECUTE}, {"linkpoke", VB_METHOD_LINKPOKE}, {"linkrequest", VB_METHOD_LINKREQUEST},
    {"linksend", VB_METHOD_LINKSEND},       {"move", VB_METHOD_MOVE},         {"removeitem", VB_METHOD_REMOVEITEM},
    {"refresh", VB_METHOD_REFRESH},         {"setfocus", VB_METHOD_SETFOCUS}, {"zorder", VB_METHOD_ZORDER},
};

int32_t decimal(const std::string& text) {
    int32_t value = 0;
    uint16_t kind_cell = kind::integer;
    Converted converted;
    const char* pointer = text.c_str();
    if (convert(kind::text, &pointer, &kind_cell, converted) == uivbOk) value = int32_t(converted.number);
    return value;
}

}  // namespace

uivbStatus apply_attributes(yvContext* context, uiView* view, ControlInfo* info, const uivbAttrs* attributes) {
    (void)view;
    if (!attributes) return uivbOk;
    if ((attributes->mask & uivbProperties) && attributes->props) {
        for (uint16_t i = 0; i < attributes->prop_count; ++i) {
            const uivbPropInfo& property = attributes->props[i];
            if (!(property.mask & uivbPiValue) || !property.value) continue;
            uint16_t index = property.index;
            if (uivbStatus status = set_values(context, info, 1, &index, &property.kind, &property.value))
                return status;
        }
    }
    if (attributes->mask & uivbValueProperty) info->value_property = attributes->value_property;
    if (attributes->mask & uivbRunMode) {
        current_run_mode() = attributes->run_mode == 1 ? run_mode : design_mode;
        info->running = attributes->run_mode == 1 ? 1 : 0;
    }
    return uivbOk;
}

uivbStatus set_values(yvContext*, ControlInfo* info, uint16_t count, const uint16_t* indices, const uint16_t* kinds,
                      void* const* values) {
    if (!info) return uivbValueRefused;
    if (count && (!indices || !kinds || !values)) return uivbValueRefused;
    for (uint16_t i = 0; i < count; ++i) {
        if (indices[i] >= info->property_count) return uivbValueRefused;
        if (uivbStatus status = set_one(info, indices[i], kinds[i], values[i])) return status;
    }
    return uivbOk;
}

uivbStatus describe_property(yvContext* context, ControlInfo* info, uint16_t index, uivbPropInfo* out) {
    if (!out) return uivbValueRefused;
    const uint32_t mask = out->mask;
    if (bool(mask & uivbPiValue) != bool(mask & uivbPiValueKind)) return uivbHalfValue;
    if (!info || index >= info->property_count) return uivbValueRefused;
    const VBPROPINFO* record = property_record(info, index);
    if (!record) return uivbValueRefused;
    // Only the fields that the mask asks for are touched.
    if (mask & uivbPiEnumList) {
        out->enum_count = 0;
        out->enum_entries = nullptr;
    }
    if (mask & uivbPiFlags) out->flags = 0;
    if (mask & uivbPiName) std::memset(&out->name, 0, sizeof out->name);
    if (mask & uivbPiValue) out->value = nullptr;
    auto fail = [&](uivbStatus status) {
        if (mask & uivbPiEnumList) free_enum(context, out);
        if (mask & uivbPiName) _UIZUTSTRINGFREEINTERNAL(context, &out->name);
        if (mask & uivbPiValue) free_value(context, out->kind, &out->value);
        return status;
    };
    if ((mask & uivbPiName) && set_text(context, &out->name, record->name) != uiOk) return fail(uivbNoMemory);
    if (mask & uivbPiIndex) out->index = index;
    if ((mask & uivbPiValue) && !(record->flags & VB_PROP_ARRAY)) {
        if (uivbStatus status = property_value(context, info, index, &out->kind, &out->value)) return fail(status);
    }
    if (mask & uivbPiEnumList)
        if (uivbStatus status = enum_list(context, record, out)) return fail(status);
    if ((mask & uivbPiFlags) && (record->flags & VB_PROP_NOT_SHOWN)) out->flags = uivbPropNotShown;
    return uivbOk;
}

uivbStatus free_property(yvContext* context, uivbPropInfo* info) {
    if (!info) return uivbOk;
    if (info->mask & uivbPiName) {
        _UIZUTSTRINGFREEINTERNAL(context, &info->name);
        std::memset(&info->name, 0, sizeof info->name);
    }
    if (info->mask & (uivbPiValue | uivbPiValueKind)) {
        if (bool(info->mask & uivbPiValue) != bool(info->mask & uivbPiValueKind)) return uivbHalfValue;
        if (info->value && (info->kind < kind::text || info->kind > kind::picture)) return uivbBadKind;
        free_value(context, info->kind, &info->value);
    }
    if (info->mask & uivbPiEnumList) free_enum(context, info);
    return uivbOk;
}

uivbStatus get_values(yvContext* context, ControlInfo* info, uint16_t count, const uint16_t* indices, uint16_t* kinds,
                      void** values) {
    if (!info || (count && (!indices || !kinds || !values))) return uivbValueRefused;
    std::fill(values, values + count, nullptr);
    for (uint16_t i = 0; i < count; ++i) {
        if (indices[i] >= info->property_count) return uivbValueRefused;
        if (uivbStatus status = property_value(context, info, indices[i], &kinds[i], &values[i])) return status;
    }
    return uivbOk;
}

uivbStatus free_values(yvContext* context, uint16_t count, const uint16_t* kinds, void** values) {
    if (count && (!kinds || !values)) return uivbOk;
    uivbStatus result = uivbOk;
    for (uint16_t i = 0; i < count; ++i) {
        if (kinds[i] > kind::picture) {
            result = uivbBadKind;
            continue;
        }
        free_value(context, kinds[i], &values[i]);
    }
    return result;
}

uivbStatus find_property(ControlInfo* info, const uiString* name, int16_t* index) {
    if (index) *index = -1;
    if (!info || !name || !index) return uivbPropertyNotFound;
    const std::string wanted = text_of(*name);
    for (uint16_t i = 0; i < info->property_count; ++i) {
        const VBPROPINFO* record = property_record(info, i);
        if (record && record->name && wanted == record->name) {
            *index = int16_t(i);
            return uivbOk;
        }
    }
    return uivbPropertyNotFound;
}

uivbStatus invoke_method(ControlInfo* info, const uiString* method, uint16_t count, const uiString* arguments) {
    if (!info || !method) return uivbNoSuchMethod;
    std::string name = text_of(*method, max_text);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    const Method* chosen = nullptr;
    for (const Method& candidate : methods)
        if (equal_prefix(name, candidate.name)) {
            chosen = &candidate;
            break;
        }
    if (!chosen) return uivbNoSuchMethod;
    if (count && !arguments) return uivbWrongArgumentCount;
    auto argument = [&](uint16_t i) { return text_of(arguments[i], max_text); };
    intptr_t block[5] = {};
    bool with_block = false;
    HSZ item = nullptr;
    switch (chosen->number) {
        case VB_METHOD_ADDITEM:
            if (count < 2) return uivbWrongArgumentCount;
            item = create_handle(argument(0));
            if (!item) return uivbNoMemory;
            block[0] = 3;
            block[1] = reinterpret_cast<intptr_t>(item);
            block[2] = decimal(argument(1));
            with_block = true;
            break;
        case VB_METHOD_REMOVEITEM:
        case VB_METHOD_ZORDER:
            if (count < 1) return uivbWrongArgumentCount;
            block[0] = 2;
            block[1] = decimal(argument(0));
            with_block = true;
            break;
        case VB_METHOD_MOVE: {
            if (count < 1) return uivbWrongArgumentCount;
            const uint16_t used = std::min<uint16_t>(count, 4);
            block[0] = used + 1;
            for (uint16_t i = 0; i < used; ++i) block[i + 1] = decimal(argument(i));
            with_block = true;
            break;
        }
        case VB_METHOD_DRAG:
            if (count > 1) return uivbWrongArgumentCount;
            if (count == 1) {
                block[0] = 2;
                block[1] = decimal(argument(0));
                with_block = true;
            }
            break;
        default:
            break;
    }
    const intptr_t result = call_control(info, window_of(info), VB_MSG_METHOD, chosen->number,
                                         with_block ? reinterpret_cast<intptr_t>(block) : 0);
    destroy_handle(item);
    return result ? uivbMethodRefused : uivbOk;
}

uivbStatus property_popup(ControlInfo* info, uint16_t index, uiView* owner, uint16_t* state) {
    if (state) *state = 0;
    if (!info || !info->control) return uivbOk;
    VBHWND window = window_of(info);
    VBHWND owner_window = owner ? _UI0MGVH(info->context, owner) : 0;
    if (!window || !owner_window) return uivbOk;
    info->popup_window = 0;
    info->popup_property = 0;
    const intptr_t result = call_control(info, window, VB_MSG_PROPERTY_POPUP, index, owner_window);
    uint16_t answer = 0;
    if (result == owner_window) {
        answer = 1;
    } else if (result) {
        answer = 2;
        info->popup_window = uint16_t(result);
    }
    info->popup_state = answer;
    info->popup_property = index;
    if (state) *state = answer;
    return uivbOk;
}

}  // namespace vbxhost
