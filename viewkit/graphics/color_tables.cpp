// Colour tables: up to 256 RGB entries, a serial number that names their contents, and two lookups built on
// first need: the inverse map (nearest entry of every cell of a 16 x 16 x 16 grid) and a 2 x 2 dither table.
#include <algorithm>
#include <cstring>
#include <vector>

#include "color_lookup.h"
#include "graphics_state.h"

namespace viewkit::graphics {

namespace {

constexpr int grid_cells = 4096;
constexpr std::size_t dither_bytes = 16384;

// A request for zero bytes yields null without reaching the allocator, so null alone does not mean
// failure. make_color_table therefore tests count together with entries before it gives up.
void* table_alloc(yvContext* context, std::size_t bytes) {
    return bytes ? _SYVMMAL(context, bytes) : nullptr;
}

// Clears the pointers as well as freeing the arrays, so the table can take new arrays or be
// deleted afterwards. The struct itself stays with the caller.
void free_arrays(yvContext* context, uiColorTable* table) {
    _SYVMMFR(context, table->entries);
    _SYVMMFR(context, table->inverse);
    _SYVMMFR(context, table->dither);
    table->entries = nullptr;
    table->inverse = nullptr;
    table->dither = nullptr;
}

/// A table made from 16-bit components, or null (8: over the limit, 12: none or no memory).
uiColorTable* from_components(yvContext* context, uint16_t count, const uint16_t* components, uiStatus* status) {
    if (count > uiColorTableLimit) {
        *status = uiNoRoom;
        return nullptr;
    }
    if (count == 0 || !components) {
        *status = uiNoMemory;
        return nullptr;
    }
    // make_color_table takes separate 8-bit planes and a slot number for each colour. Only the
    // high byte of a component survives, so 0x12FF becomes 0x12, and the identity index keeps the
    // entries in component order.
    std::vector<uint8_t> red(count), green(count), blue(count), index(count);
    for (uint16_t i = 0; i < count; ++i) {
        red[i] = static_cast<uint8_t>(components[3 * i] >> 8);
        green[i] = static_cast<uint8_t>(components[3 * i + 1] >> 8);
        blue[i] = static_cast<uint8_t>(components[3 * i + 2] >> 8);
        index[i] = static_cast<uint8_t>(i);
    }
    uiColorTable* table = make_color_table(context, red.data(), green.data(), blue.data(), index.data(), count);
    *status = table ? uiOk : uiNoMemory;
    return table;
}

}  // namespace

uiColorTable* make_color_table(yvContext* context, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                               const uint8_t* index, uint16_t count) {
    Graphics* g = graphics_of(context);
    if (!g || count > uiColorTableLimit) return nullptr;
    // The slot numbers are checked before anything is allocated, so a bad one leaves nothing to
    // free and uses up no serial number.
    for (uint16_t i = 0; i < count; ++i)
        if (index[i] >= count) return nullptr;  // an entry outside the table
    uiColorTable* table = heap_new<uiColorTable>(context);
    if (!table) return nullptr;
    table->entries = static_cast<uiColorTableEntry*>(table_alloc(context, count * sizeof(uiColorTableEntry)));
    table->inverse = static_cast<uint8_t*>(table_alloc(context, grid_cells));
    // The inverse array is allocated even for a table of no entries, so its absence is a failure,
    // while null entries are one only when count is not zero.
    if ((count && !table->entries) || !table->inverse) {
        free_arrays(context, table);
        heap_delete(context, table);
        return nullptr;
    }
    // The index may repeat a slot and so skip another. A skipped slot stays black from this
    // clearing, and a repeated one keeps the last colour written: indexes 0, 0 leave slot 1 black.
    if (count) std::memset(table->entries, 0, count * sizeof(uiColorTableEntry));
    table->flags = uiCtRgb;
    table->count = count;
    table->serial = ++g->table_serial;
    table->inverse_built = 0;
    table->context = context;
    for (uint16_t i = 0; i < count; ++i) table->entries[index[i]] = uiColorTableEntry{red[i], green[i], blue[i], 0};
    return table;
}

// Refuses a table without entries, because build_inverse_map needs at least one. The dither flag
// is dropped before a rebuild because the dither table is derived from the inverse map.
uiStatus build_inverse(uiColorTable* table) {
    if (table->inverse_built) return uiOk;
    table->flags &= static_cast<uint8_t>(~uiCtDitherValid);
    if (!table->count || !table->inverse) return uiNoMemory;
    build_inverse_map(table->entries, table->count, table->inverse);
    table->inverse_built = 1;
    return uiOk;
}

// The valid flag is set last, once the inverse map and then the dither table built from it are
// complete. A dither buffer allocated before a failure stays on the table and is reused by the
// next call.
uiStatus prepare_color_table(yvContext* context, uiColorTable* table) {
    if (!table) return uiFailed;
    if (table->flags & uiCtDitherValid) return uiOk;
    if (!table->dither) table->dither = static_cast<uint8_t*>(table_alloc(context, dither_bytes));
    if (!table->dither) return uiFailed;
    if (build_inverse(table) != uiOk) return uiFailed;
    build_dither_table(table->entries, table->inverse, table->dither);
    table->flags |= uiCtDitherValid;
    return uiOk;
}

}  // namespace viewkit::graphics

using namespace viewkit;
using namespace viewkit::graphics;

VIEWKIT_API uiColorTable* _UICTC(yvContext* context, const uiColorTableAttrs* attributes) {
    // Without uiCtEntries the result is an empty table that has a serial number but no arrays.
    // build_inverse refuses such a table, so prepare_color_table fails on it.
    if (!attributes || !(attributes->mask & uiCtEntries)) {
        Graphics* g = graphics_of(context);
        if (!g) return nullptr;
        uiColorTable* table = heap_new<uiColorTable>(context);
        if (!table) return nullptr;
        table->flags = uiCtRgb;
        table->context = context;
        table->serial = ++g->table_serial;
        return table;
    }
    uiStatus status = uiOk;
    return from_components(context, attributes->count, attributes->components, &status);
}

VIEWKIT_API uiStatus _UICTS(yvContext* context, uiColorTable* table, const uiColorTableAttrs* attributes) {
    if (!table) return uiFailed;
    if (!attributes || !(attributes->mask & uiCtEntries)) return uiOk;
    uiStatus status = uiOk;
    // The replacement is built completely first, so when it fails the table keeps its old entries
    // and lookups.
    uiColorTable* fresh = from_components(context, attributes->count, attributes->components, &status);
    if (!fresh) return status;
    // The struct assignment hands the arrays of fresh to table, so the old arrays must be freed
    // before it, and afterwards only the shell of fresh is deleted. The new serial number and the
    // cleared lookup state come across with it.
    free_arrays(context, table);
    *table = *fresh;
    heap_delete(context, fresh);
    return uiOk;
}

VIEWKIT_API uiStatus _UICTG(yvContext* context, uiColorTable* table, uiColorTableAttrs* attributes) {
    if (!table) return uiFailed;
    if (!attributes || !(attributes->mask & uiCtEntries)) return uiOk;
    attributes->count = table->count;
    attributes->components = nullptr;
    if (!table->count || !table->entries) {
        attributes->count = 0;
        return uiOk;
    }
    // The array belongs to the caller, who returns it through _UICTF. Multiplying by 257 repeats
    // the byte, so 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF, and taking the high byte again
    // restores the entry exactly.
    auto* components = static_cast<uint16_t*>(_UIAPCAL(context, table->count * 3 * sizeof(uint16_t)));
    if (!components) return uiNoClientMemory;
    for (uint16_t i = 0; i < table->count; ++i) {
        components[3 * i] = static_cast<uint16_t>(table->entries[i].red * 257);
        components[3 * i + 1] = static_cast<uint16_t>(table->entries[i].green * 257);
        components[3 * i + 2] = static_cast<uint16_t>(table->entries[i].blue * 257);
    }
    attributes->components = components;
    return uiOk;
}

VIEWKIT_API void _UICTF(yvContext* context, uiColorTableAttrs* attributes) {
    // The mask must still hold uiCtEntries for the array to be freed. Clearing the pointer
    // afterwards makes a second call do nothing.
    if (!attributes || !(attributes->mask & uiCtEntries) || !attributes->components) return;
    _UIAPCFR(context, attributes->components);
    attributes->components = nullptr;
}

VIEWKIT_API uint32_t _UICTU(yvContext*, uiColorTableAttrs* attributes) {
    if (!attributes) return 0;
    attributes->mask &= uiCtEntries;
    return attributes->mask;
}

VIEWKIT_API uiStatus _UICTD(yvContext* context, uiColorTable* table) {
    if (!table) return uiOk;
    free_arrays(context, table);
    heap_delete(context, table);
    return uiOk;
}

VIEWKIT_API uiColorTable* _UICTCP(yvContext* context, uiColorTable* table) {
    Graphics* g = graphics_of(context);
    if (!g || !table) return nullptr;
    // The copy passes through 16-bit components because _UICTC accepts those. The trip from 8 bits
    // to 16 and back loses nothing, which is what lets the copy share the serial number of its
    // source.
    std::vector<uint16_t> components(std::size_t{3} * table->count);
    for (uint16_t i = 0; i < table->count; ++i) {
        components[3 * i] = static_cast<uint16_t>(table->entries[i].red * 257);
        components[3 * i + 1] = static_cast<uint16_t>(table->entries[i].green * 257);
        components[3 * i + 2] = static_cast<uint16_t>(table->entries[i].blue * 257);
    }
    // As _UICTC makes no table of no entries, a table without entries has no copy.
    uiColorTableAttrs attributes{};
    attributes.mask = uiCtEntries;
    attributes.count = table->count;
    attributes.components = components.data();
    uiColorTable* copy = _UICTC(context, &attributes);
    if (!copy) return nullptr;
    // The copy's own number goes back: equal numbers mean equal entries.
    copy->serial = table->serial;
    // make_color_table advanced the counter once for this copy, so stepping it back gives the next
    // new table the number it would have had anyway.
    --g->table_serial;
    return copy;
}
