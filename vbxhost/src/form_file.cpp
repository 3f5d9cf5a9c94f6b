// The form file over a control's saved data (a header of length, capacity and position, then the bytes, in
// the client memory of the control's context), and saving and loading the properties a control saves itself.
#include "form_file.h"

#include <algorithm>
#include <cstring>

#include "properties.h"

namespace vbxhost {

namespace {

constexpr uint32_t growth = 256;
constexpr int32_t no_saved_data = 0x0000FFFF;

void free_saved(ControlInfo* info) {
    if (info->saved) _UIAPCFR(info->context, info->saved);
    info->saved = nullptr;
}

HFORMFILE form_of(ControlInfo* info) {
    return reinterpret_cast<HFORMFILE>(info);
}

/// Sends the save or load message for every property the control saves itself; the first failure's status
/// is kept while the rest go on.
uivbStatus send_for_saved(ControlInfo* info, uint16_t message, uivbStatus failure) {
    uivbStatus status = uivbOk;
    for (uint16_t index = 0; index < info->property_count; ++index) {
        const VBPROPINFO* record = property_record(info, index);
        if (!record || is_standard_property(info, index) || !(record->flags & VB_PROP_SAVED)) continue;
        if (call_control(info, window_of(info), message, index, intptr_t(form_of(info)))) status = failure;
    }
    return status;
}

}  // namespace

int16_t read_form(ControlInfo* info, void* buffer, uint16_t count) {
    SavedData* saved = info ? info->saved : nullptr;
    if (!saved || (!buffer && count)) return -1;
    uint32_t available = saved->length > saved->position ? saved->length - saved->position : 0;
    uint32_t taken = std::min<uint32_t>(count, available);
    if (!taken) return -1;
    std::memcpy(buffer, saved->bytes() + saved->position, taken);
    saved->position += taken;
    return 0;
}

int16_t write_form(ControlInfo* info, const void* buffer, uint16_t count) {
    if (!info || (!buffer && count)) return -1;
    if (!info->saved) {
        auto* fresh = static_cast<SavedData*>(_UIAPCAL(info->context, sizeof(SavedData) + growth));
        if (!fresh) return VB_ERR_NO_MEMORY;
        *fresh = SavedData{0, growth, 0};
        info->saved = fresh;
    }
    SavedData* saved = info->saved;
    const uint32_t end = saved->position + count;
    if (end > max_saved_bytes) return VB_ERR_NO_MEMORY;
    if (saved->capacity - saved->position < count) {
        const uint32_t capacity = (end / growth + 1) * growth;
        auto* grown = static_cast<SavedData*>(_UIAPCRL(info->context, saved, sizeof(SavedData) + capacity));
        if (!grown) return VB_ERR_NO_MEMORY;
        grown->capacity = capacity;
        info->saved = saved = grown;
    }
    if (count) std::memcpy(saved->bytes() + saved->position, buffer, count);
    saved->position = end;
    // Writing over earlier bytes does not lengthen the data.
    saved->length = std::max(saved->length, end);
    return 0;
}

int32_t seek_form(ControlInfo* info, int64_t position) {
    SavedData* saved = info ? info->saved : nullptr;
    if (!saved) return no_saved_data;
    // The end itself is a valid place: the next write appends.
    saved->position = uint32_t(std::clamp<int64_t>(position, 0, saved->length));
    return int32_t(saved->position);
}

uivbStatus save_properties(ControlInfo* info, void** data, uint32_t* length) {
    if (data) *data = nullptr;
    if (length) *length = 0;
    free_saved(info);
    uivbStatus status = uivbOk;
    if (info->has_form) {
        status = send_for_saved(info, VB_MSG_SAVE_PROPERTY, uivbSaveFailed);
        seek_form(info, 0);
    }
    if (data) *data = info->saved;
    if (length) *length = info->saved ? info->saved->length : 0;
    return status;
}

uivbStatus load_properties(ControlInfo* info, const void* data) {
    // The block may be the control's own saved data: it is copied before the old data goes.
    SavedData* copy = nullptr;
    if (data) {
        SavedData header;
        std::memcpy(&header, data, sizeof header);
        if (header.length > header.capacity || header.length > max_saved_bytes) return uivbValueRefused;
        if (header.length) {
            copy = static_cast<SavedData*>(_UIAPCAL(info->context, sizeof(SavedData) + header.length));
            if (!copy) return uivbNoClientMemory;
            std::memcpy(copy, data, sizeof(SavedData) + header.length);
            copy->capacity = header.length;
            copy->position = 0;
        }
    }
    free_saved(info);
    info->saved = copy;
    if (!info->has_form) return uivbOk;
    seek_form(info, 0);
    uivbStatus status = send_for_saved(info, VB_MSG_LOAD_PROPERTY, uivbLoadFailed);
    seek_form(info, 0);
    return status;
}

}  // namespace vbxhost
