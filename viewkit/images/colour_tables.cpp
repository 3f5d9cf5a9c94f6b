// The image code's colour-table functions over the toolkit's colour tables, and the luminance weights.
#include "colour_tables.h"

#include <cmath>
#include <vector>

#include "../graphics/graphics_state.h"

namespace viewkit::images {

// Computes the byte-sized luminance weights once, on first use, and wraps the toolkit's colour
// tables in calls that accept a null table. Creation splits the entries into one array per
// component and hands them on with an identity index array. The simple queries answer from the
// table's own fields, while the nearest-entry and dither calls first have the graphics code build
// their data and then return the table's own pointer.
const LuminanceWeights& luminance_weights() {
    static const LuminanceWeights weights = [] {
        LuminanceWeights w;
        for (int c = 0; c < 256; ++c) {
            w.red[c] = uint8_t(std::lround(0.299 * c));
            w.green[c] = uint8_t(std::lround(0.587 * c));
            w.blue[c] = uint8_t(std::lround(0.114 * c));
        }
        return w;
    }();
    return weights;
}

namespace tables {

uiColorTable* make(yvContext* context, std::span<const Rgb8> entries) {
    if (entries.empty() || entries.size() > uiColorTableLimit) return nullptr;
    const std::size_t n = entries.size();
    std::vector<uint8_t> red(n), green(n), blue(n), index(n);
    for (std::size_t i = 0; i < n; ++i) {
        red[i] = entries[i].red;
        green[i] = entries[i].green;
        blue[i] = entries[i].blue;
        // Entry i keeps position i, so a pixel value is directly a position in `entries`; with at
        // most 256 entries it fits a byte.
        index[i] = uint8_t(i);
    }
    return graphics::make_color_table(context, red.data(), green.data(), blue.data(), index.data(), uint16_t(n));
}

uiColorTable* copy(yvContext* context, const uiColorTable* table) {
    return table ? _UICTCP(context, const_cast<uiColorTable*>(table)) : nullptr;
}

void destroy(yvContext* context, uiColorTable* table) {
    if (table) _UICTD(context, table);
}

int count(const uiColorTable* table) {
    return table ? table->count : 0;
}

Rgb8 entry(const uiColorTable* table, int index) {
    if (!table || index < 0 || index >= table->count) return {};
    const uiColorTableEntry& e = table->entries[index];
    return {e.red, e.green, e.blue};
}

uint64_t serial(const uiColorTable* table) {
    return table ? table->serial : 0;
}

bool same(const uiColorTable* a, const uiColorTable* b) {
    // Null matches nothing, not even another null.
    return a && b && (a == b || a->serial == b->serial);
}

const uint8_t* inverse(uiColorTable* table) {
    // The flag is tested before the build, so a table without uiCtRgb answers null and is left
    // untouched.
    return table && (table->flags & uiCtRgb) && graphics::build_inverse(table) == uiOk ? table->inverse : nullptr;
}

const uint8_t* dither(uiColorTable* table) {
    if (!table || !(table->flags & uiCtRgb)) return nullptr;
    return graphics::prepare_color_table(table->context, table) == uiOk ? table->dither : nullptr;
}

}  // namespace tables
}  // namespace viewkit::images
