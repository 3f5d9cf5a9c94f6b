// The colour serialiser: a colour is saved as its description, so that loading allocates a matching cell in
// the colormap of whatever loads it. The cell index is never saved.
#include "key_table.h"

namespace defkit::serial {
namespace {

using ColorKey = Key<uiColorDesc>;

// Converts between a colormap cell, a colour description and a node record. Saving a cell asks the
// toolkit for the description and writes it through the key table; loading reads the description
// and has a cell allocated from it. The description functions can also be used alone, without a
// colormap. Red, green and blue share one mask bit, so the mask cannot mark a single channel.
constexpr ColorKey color_keys[] = {
    {"type", NodeKind::EnumWord, uiCdType, &uiColorDesc::type},
    {"red", NodeKind::U16, uiCdRgb, &uiColorDesc::red},
    {"green", NodeKind::U16, uiCdRgb, &uiColorDesc::green},
    {"blue", NodeKind::U16, uiCdRgb, &uiColorDesc::blue},
    {"tolerance", NodeKind::U16, uiCdTolerance, &uiColorDesc::tolerance},
    {"synthesized", NodeKind::Bool, uiCdSynthesized, &uiColorDesc::synthesized},
};

// Asks the toolkit for every part that has a key above; a new key with a new bit must be added
// here too.
constexpr uint32_t described = uiCdType | uiCdRgb | uiCdTolerance | uiCdSynthesized;

}  // namespace

int save_color(yvContext* context, const uiColorDesc& color, kazNode* node, const char* name) {
    kazNode* record = _KAZNCT(context, node, name);
    if (!record) return kazSerColor;
    return save_keys<uiColorDesc>(Walk{context, nullptr, kazSerColor}, color_keys, color, record);
}

int load_color(yvContext* context, uiColorDesc& color, kazNode* node, const char* name) {
    kazNode* record = _KAZNFD(context, node, name);
    if (!record) return kazSerColor;
    // Bits left from an earlier use would claim parts that this record does not hold.
    color.mask = 0;
    // load_keys reports success as true while save_keys reports it as 0, hence the negated test
    // and the fixed code.
    if (!load_keys<uiColorDesc>(Walk{context, nullptr, kazSerColor}, color_keys, color, record)) return kazSerColor;
    return 0;
}

int save_cell(yvContext* context, uiColormap* colormap, int32_t cell, kazNode* node, const char* name) {
    uiColorDesc color{};
    color.mask = described;
    if (_UICOFI(context, colormap, cell, &color) != uiOk) return toolkit_failed(context, kazSerColor);
    // The result is held so that the description is freed whether or not the save worked.
    int result = save_color(context, color, node, name);
    _UICOF(context, &color);
    return result;
}

int load_cell(yvContext* context, uiColormap* colormap, int32_t* cell, kazNode* node, const char* name) {
    uiColorDesc color{};
    if (load_color(context, color, node, name) != 0) return kazSerColor;
    // A local receives the new cell, so the caller's value is unchanged when allocation fails.
    int32_t allocated = 0;
    if (_UICOAD(context, colormap, &color, &allocated) != uiOk) return toolkit_failed(context, kazSerColor);
    // A null pointer is allowed: the colour is still allocated, but its index is not reported.
    if (cell) *cell = allocated;
    return 0;
}

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUCSA(yvContext* context, const uiColorDesc* color, kazNode* node, const char* name) {
    return color ? save_color(context, *color, node, name) : kazSerColor;
}

DEFKIT_API int _KAZUCLA(yvContext* context, uiColorDesc* color, kazNode* node, const char* name) {
    // The null test must stay ahead of the call, which takes a reference.
    return color ? load_color(context, *color, node, name) : kazSerColor;
}

DEFKIT_API int _KAZUCSV(yvContext* context, uiColormap* colormap, int32_t cell, kazNode* node, const char* name) {
    return save_cell(context, colormap, cell, node, name);
}

DEFKIT_API int _KAZUCLD(yvContext* context, uiColormap* colormap, int32_t* cell, kazNode* node, const char* name) {
    return load_cell(context, colormap, cell, node, name);
}
