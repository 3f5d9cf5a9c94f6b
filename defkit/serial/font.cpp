// The font serialiser: a font is saved as the attributes of its specification, from which the toolkit's
// lookup finds or builds it again. The device is never saved.
#include "key_table.h"

namespace defkit::serial {
namespace {

using FontKey = Key<uiFontSpec>;

// matchnearest and cansynthesize are in the table but not in live_fields, so they are written when
// a caller's own specification carries their bits and not when a live font is saved.
constexpr FontKey font_keys[] = {
    {"face", NodeKind::Chars, uiFnFace, &uiFontSpec::face},
    {"size", NodeKind::U32, uiFnSize, &uiFontSpec::size},
    {"style", NodeKind::EnumWord, uiFnStyle, &uiFontSpec::style},
    {"weight", NodeKind::EnumWord, uiFnWeight, &uiFontSpec::weight},
    {"width", NodeKind::EnumWord, uiFnWidth, &uiFontSpec::width},
    {"imagetext", NodeKind::Bool, uiFnImageText, &uiFontSpec::imagetext},
    {"kerning", NodeKind::Bool, uiFnKerning, &uiFontSpec::kerning},
    {"matchnearest", NodeKind::Bool, uiFnMatchNearest, &uiFontSpec::matchnearest},
    {"cansynthesize", NodeKind::Bool, uiFnCanSynthesize, &uiFontSpec::cansynthesize},
    {"cs", NodeKind::Word, uiFnCharset, &uiFontSpec::cs},
};

/// What a live font reports: everything but the device and the two lookup preferences.
constexpr uint32_t live_fields =
    uiFnFace | uiFnSize | uiFnStyle | uiFnWeight | uiFnWidth | uiFnImageText | uiFnKerning | uiFnCharset;

}  // namespace

int save_font_spec(yvContext* context, const uiFontSpec& spec, kazNode* node, const char* name) {
    kazNode* record = _KAZNCT(context, node, name);
    if (!record) return kazSerFont;
    // The walk has no colormap, which is enough because no key of a font is a colour.
    return save_keys<uiFontSpec>(Walk{context, nullptr, kazSerFont}, font_keys, spec, record);
}

int save_font(yvContext* context, uiFont* font, kazNode* node, const char* name) {
    uiFontSpec spec{};
    spec.mask = live_fields;
    if (_UIFNG(context, font, &spec) != uiOk) {
        // The specification is released on this path as well, so that anything the toolkit had
        // filled in before it failed is given back.
        _UIFNF(context, &spec);
        return toolkit_failed(context, kazSerFont);
    }
    // The result is kept aside because the face text belongs to the specification and has to last
    // until the keys are written; the release comes after.
    int result = save_font_spec(context, spec, node, name);
    _UIFNF(context, &spec);
    return result;
}

int load_font_spec(yvContext* context, uiFontSpec& spec, kazNode* node, const char* name) {
    kazNode* record = _KAZNFD(context, node, name);
    // With no record the specification is left untouched, its old mask and face included.
    if (!record) return kazSerFont;
    // Emptied before reading, so that a record with no face leaves a null text and free_font_spec
    // then has nothing to free. An old face is not freed here, so the caller has to have released
    // it.
    spec.face = uiString{};
    spec.mask = 0;
    if (!load_keys<uiFontSpec>(Walk{context, nullptr, kazSerFont}, font_keys, spec, record)) return kazSerFont;
    return 0;
}

void free_font_spec(yvContext* context, uiFontSpec& spec) {
    // Both the bit and the text are required. The pointer is cleared after freeing, so a second
    // call does nothing, though the mask keeps its bit.
    if ((spec.mask & uiFnFace) && spec.face.text) {
        _KAZCFR(context, const_cast<char*>(spec.face.text));
        spec.face.text = nullptr;
    }
}

int load_font(yvContext* context, uiFont** font, kazNode* node, const char* name) {
    uiFontSpec spec{};
    if (load_font_spec(context, spec, node, name) != 0) return kazSerFont;
    // A record in which no key was read gives the lookup nothing to go by, so it is refused
    // instead of being answered with an arbitrary font.
    if (spec.mask == 0) return kazSerFont;
    uiFont* found = _UIFNLK(context, &spec);
    // Released before the result is tested, so that a found and a missing font both pass through
    // the one release.
    free_font_spec(context, spec);
    if (!found) return toolkit_failed(context, kazSerFont);
    if (font) *font = found;
    return 0;
}

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUNSA(yvContext* context, const uiFontSpec* spec, kazNode* node, const char* name) {
    return spec ? save_font_spec(context, *spec, node, name) : kazSerFont;
}

// Also the writer behind write_font, which calls it for a view's "font" key; _KAZUNLD below is its
// counterpart for read_font.
DEFKIT_API int _KAZUNSV(yvContext* context, uiFont* font, kazNode* node, const char* name) {
    return save_font(context, font, node, name);
}

DEFKIT_API int _KAZUNLA(yvContext* context, uiFontSpec* spec, kazNode* node, const char* name) {
    return spec ? load_font_spec(context, *spec, node, name) : kazSerFont;
}

DEFKIT_API int _KAZUNLD(yvContext* context, uiFont** font, kazNode* node, const char* name) {
    return load_font(context, font, node, name);
}

DEFKIT_API void _KAZUNFR(yvContext* context, uiFontSpec* spec) {
    if (spec) free_font_spec(context, *spec);
}
