// The palette serialiser: the colours of a colormap saved as a list of colour records, and a colormap made
// again from such a list.
#include "records.h"

namespace defkit::serial {
namespace {

constexpr const char* count_key = "entrycnt";
constexpr const char* entries_key = "entries";
/// What a live save asks of each cell in use.
constexpr uint32_t cell_fields = uiCdType | uiCdRgb | uiCdTolerance | uiCdSynthesized;
/// The largest count a colormap record holds.
constexpr uint16_t entry_limit = 0x7FFF;

}  // namespace

/// An array of `count` zeroed descriptors (null for 0); null with kazNoMemory pushed when memory fails.
uiColorDesc** color_array_allocate(yvContext* context, uint16_t count, bool& failed) {
    failed = false;
    if (count == 0) return nullptr;
    auto* colors = static_cast<uiColorDesc**>(allocate_zeroed(context, sizeof(uiColorDesc*) * count));
    if (!colors) {
        failed = true;
        return nullptr;
    }
    for (uint16_t i = 0; i < count; ++i) {
        colors[i] = static_cast<uiColorDesc*>(allocate_zeroed(context, sizeof(uiColorDesc)));
        if (colors[i]) continue;
        for (uint16_t j = 0; j < i; ++j) _KAZCFR(context, colors[j]);
        _KAZCFR(context, colors);
        failed = true;
        return nullptr;
    }
    return colors;
}

void color_array_free(yvContext* context, uiColorDesc** colors, uint16_t count) {
    if (!colors) return;
    for (uint16_t i = 0; i < count; ++i) {
        if (!colors[i]) continue;
        _UICOF(context, colors[i]);
        _KAZCFR(context, colors[i]);
    }
    _KAZCFR(context, colors);
}

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUPSA(yvContext* context, const uiColormapAttrs* attributes, kazNode* node, const char* name) {
    if (!attributes || attributes->count < 0) return kazSerPalette;
    kazNode* record = find_or_make_record(context, node, name);
    if (!record || !_KAZNSUW(context, record, count_key, static_cast<uint16_t>(attributes->count)))
        return kazSerPalette;
    // Emptied, so that a palette saved again holds the new colours only.
    kazNode* list = _KAZNCL(context, record, entries_key);
    if (!list) return kazSerPalette;
    for (int16_t i = 0; i < attributes->count; ++i) {
        const uiColorDesc* color = attributes->colors ? attributes->colors[i] : nullptr;
        if (!color) return kazSerPalette;
        if (int code = _KAZUCSA(context, color, list, "@tail")) return code;
    }
    return 0;
}

DEFKIT_API int _KAZUPSV(yvContext* context, uiColormap* colormap, kazNode* node, const char* name) {
    if (!colormap) return kazSerPalette;
    uint16_t count = _UICPGS(context, colormap);
    if (count > entry_limit) count = entry_limit;
    bool failed = false;
    uiColorDesc** colors = color_array_allocate(context, count, failed);
    if (failed) return kazSerPalette;
    for (uint16_t i = 0; i < count; ++i) {
        colors[i]->mask = cell_fields;
        if (_UICOFX(context, colormap, i, colors[i]) != uiOk) {
            color_array_free(context, colors, count);
            return toolkit_failed(context, kazSerPalette);
        }
    }
    uiColormapAttrs attributes{uiCpColors, colors, static_cast<int16_t>(count)};
    int result = _KAZUPSA(context, &attributes, node, name);
    color_array_free(context, colors, count);
    return result;
}

DEFKIT_API int _KAZUPLA(yvContext* context, uiColormapAttrs* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerPalette;
    attributes->mask = uiCpColors;
    attributes->colors = nullptr;
    attributes->count = 0;
    kazNode* record = _KAZNFD(context, node, name);
    uint16_t count = 0;
    if (!record || _KAZNGUW(context, record, count_key, &count) != 0 || count > entry_limit) return kazSerPalette;
    kazNode* list = _KAZNFD(context, record, entries_key);
    if (!list) return kazSerPalette;
    bool failed = false;
    uiColorDesc** colors = color_array_allocate(context, count, failed);
    if (failed) return kazSerPalette;
    attributes->colors = colors;
    attributes->count = static_cast<int16_t>(count);
    // Entries past the list's end keep an empty mask; elements past the count are not read.
    kazNode* element = _KAZNFD(context, list, "@first");
    for (uint16_t i = 0; i < count && element; ++i, element = _KAZNFD(context, element, "@next"))
        if (int code = _KAZUCLA(context, colors[i], element, nullptr)) return code;
    return 0;
}

DEFKIT_API int _KAZUPLD(yvContext* context, uiColormap** colormap, kazNode* node, const char* name) {
    if (colormap) *colormap = nullptr;
    uiColormapAttrs attributes{};
    int result = _KAZUPLA(context, &attributes, node, name);
    uiColormap* made = result == 0 ? _UICPC(context, &attributes) : nullptr;
    _KAZUPFR(context, &attributes);
    if (result != 0) return result;
    if (!made) return toolkit_failed(context, kazSerPalette);
    if (colormap)
        *colormap = made;
    else
        _UICPD(context, made);
    return 0;
}

DEFKIT_API void _KAZUPFR(yvContext* context, uiColormapAttrs* attributes) {
    if (!attributes || !(attributes->mask & uiCpColors) || attributes->count <= 0 || !attributes->colors) return;
    color_array_free(context, attributes->colors, static_cast<uint16_t>(attributes->count));
    attributes->colors = nullptr;
    attributes->count = 0;
}
