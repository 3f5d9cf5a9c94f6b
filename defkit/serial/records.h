// Helpers of the serialisers of records that are not views (menus, palettes, windows, settings, dialogs):
// finding or making a record node, and freeing the texts that a key table's load allocated.
#pragma once

#include "key_table.h"

#include <defkit/windows.h>

namespace defkit::serial {

/// The record at node.name, made when there is none (keys already in it stay); null on failure.
inline kazNode* find_or_make_record(yvContext* context, kazNode* node, const char* name) {
    if (kazNode* found = _KAZNFD(context, node, name)) return found;
    return _KAZNCT(context, node, name);
}

/// A zeroed block of `size` bytes from _KAZCAL; null (kazNoMemory pushed) when memory fails.
void* allocate_zeroed(yvContext* context, size_t size);

/// Frees the texts of the table's string rows whose bits the record sets, and clears them: the last free's
/// result, or 0.
template <typename Record>
int free_texts(yvContext* context, std::span<const Key<Record>> rows, Record& record) {
    int result = 0;
    for (const Key<Record>& row : rows) {
        auto* member = std::get_if<uiString Record::*>(&row.member);
        if (!member || !has_bit(record, row) || !(record.**member).text) continue;
        result = _KAZCFR(context, const_cast<char*>((record.**member).text));
        record.** member = uiString{};
    }
    return result;
}

/// Reads a name key (char string or string) into a buffer of kazResourceNameSize bytes, cut to 33 characters;
/// an absent key gives an empty name.
ResourceName read_resource_name(yvContext* context, kazNode* record, const char* key);

/// Reads a saved root frame's window record for the window-system settings: its kind, flags, texts, icon,
/// menu and the classes of its content and scroll areas (with empty attribute records), no geometry, colours
/// or extension keys; then cuts the record to what the root frame takes. 0, 1 (no record or "attrs", or a
/// menu that fails) or kazSerWindow.
int load_root_attributes(yvContext* context, uiWindowAttrs& attributes, kazNode* node, const char* name);
/// Applies the geometry and colours saved under node.name.root.attrs to the application's root frame.
int apply_root_frame(yvContext* context, kazNode* node, const char* name);

}  // namespace defkit::serial
