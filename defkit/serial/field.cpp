// The field and text-edit serialisers. Both save their caret position, which is applied only once the loaded
// view exists, and which gives it the keyboard focus.
#include "view_class.h"

namespace defkit::serial {
namespace {

using F = uiFiAttrs;
using T = uiTeAttrs;

// A secure field's text is a password: neither it, nor the selection within it, nor the caret (which would tell
// its length) is ever written.
bool not_secure(const F& a) {
    // A field counts as secure when the bit is set and the flag is nonzero. A record without
    // uiFiSecure in its mask therefore passes as not secure, whatever its secure member holds.
    return !((a.mask & uiFiSecure) && a.secure);
}

// fselect and lselect share the bit uiFiSelection, so they are present or absent together.
// cursorpos is marked save-only: the table writes it, and apply_cursor reads it back by its path
// once there is a view to put it on.
constexpr Key<F> field_keys[] = {
    {"alignment", NodeKind::EnumWord, uiFiAlignment, &F::alignment},
    {"cwidth", NodeKind::Word, uiFiCwidth, &F::cwidth},
    {"casefold", NodeKind::EnumWord, uiFiCaseFold, &F::casefold},
    {"cursorpos", NodeKind::S32, uiFiCursorPos, &F::cursorpos, key_save_only, not_secure},
    {"editable", NodeKind::Bool, uiFiEditable, &F::editable},
    {"maxlen", NodeKind::S32, uiFiMaxLen, &F::maxlen},
    {"value", NodeKind::String, uiFiValue, &F::value, 0, not_secure},
    {"fselect", NodeKind::S32, uiFiSelection, &F::fselect, 0, not_secure},
    {"lselect", NodeKind::S32, uiFiSelection, &F::lselect, 0, not_secure},
    {"alwayshome", NodeKind::Bool, uiFiAlwaysHome, &F::alwayshome},
    {"secure", NodeKind::Bool, uiFiSecure, &F::secure},
    {"autoskip", NodeKind::Bool, uiFiAutoSkip, &F::autoskip},
    {"rendered", NodeKind::Bool, uiFiRendered, &F::rendered},
    {"typeovermode", NodeKind::EnumWord, uiFiTypeOverMode, &F::typeovermode},
};

// Read in load_rank order: the line count after the flags that the text edit shares with the field.
constexpr Key<T> edit_keys[] = {
    {"alignment", NodeKind::EnumWord, uiTeAlignment, &T::alignment},
    {"cheight", NodeKind::Word, uiTeCheight, &T::cheight, 0, nullptr, 1},
    {"cwidth", NodeKind::Word, uiTeCwidth, &T::cwidth},
    {"cursorpos", NodeKind::S32, uiTeCursorPos, &T::cursorpos, key_save_only},
    {"editable", NodeKind::Bool, uiTeEditable, &T::editable},
    {"maxlen", NodeKind::S32, uiTeMaxLen, &T::maxlen},
    {"value", NodeKind::String, uiTeValue, &T::value},
    {"fselect", NodeKind::S32, uiTeSelection, &T::fselect},
    {"lselect", NodeKind::S32, uiTeSelection, &T::lselect},
    {"alwayshome", NodeKind::Bool, uiTeAlwaysHome, &T::alwayshome},
    {"wrapstyle", NodeKind::EnumWord, uiTeWrapStyle, &T::wrapstyle, 0, nullptr, 1},
    {"casefold", NodeKind::EnumWord, uiTeCaseFold, &T::casefold, 0, nullptr, 1},
    {"typeovermode", NodeKind::EnumWord, uiTeTypeOverMode, &T::typeovermode, 0, nullptr, 1},
};

/// A selection loads only when it selects something: 0 <= first < last.
template <typename Attrs, uint32_t selection>
void check_selection(Attrs& a) {
    // Positions 2 and 5 keep the bit; 3 and 3, or -1 and 4, lose it. Clearing the one bit drops
    // both ends at once, and the stale numbers left in the record no longer count.
    if ((a.mask & selection) && !(a.fselect >= 0 && a.fselect < a.lselect)) a.mask &= ~selection;
}

// The value has its thirteen lowest bits set, and field_keys names thirteen different bits, as the
// two ends of the selection share one. In the same way edit_bits sets twelve, for the twelve that
// edit_keys names. A new key bit means widening the constant too.
constexpr uint32_t field_bits = 0x1FFF;  // everything; the toolkit's reduce step drops the set-only bits
constexpr uint32_t edit_bits = 0xFFF;

// Converts the toolkit's result to uint16_t for the reduce member of ViewClass. The record goes in
// by pointer, so the call works on its mask in place.
uint16_t reduce_field(yvContext* context, F* a) {
    return static_cast<uint16_t>(_UIFIU(context, a));
}
uint16_t reduce_edit(yvContext* context, T* a) {
    return static_cast<uint16_t>(_UITEU(context, a));
}

/// Gives a loaded view the saved caret position and the keyboard focus; a negative or absent one does neither.
template <typename Attrs>
void apply_cursor(yvContext* context, uiView* view, kazNode* node, const char* name, uint32_t cursor_bit,
                  uiStatus (*set)(yvContext*, uiView*, Attrs*)) {
    // The record is looked up anew by name, since load_class_view hands back a view and not the
    // node it read from.
    kazNode* record = _KAZNFD(context, node, name);
    int32_t position = -1;
    // Position 0 is a real caret position and passes the test, so it brings the focus with it. A
    // secure field is saved without cursorpos, so loading one returns here and leaves the focus
    // where it was.
    if (!record || _KAZNGS4(context, record, "attrs.cursorpos", &position) != 0 || position < 0) return;
    // The focus is given first and the caret set after it, so that the saved position is the last
    // thing applied to the view.
    _UIFST(context, view);
    // A fresh record with the one caret bit in its mask keeps the call from touching the view's
    // other attributes. Its status is not looked at: a caret that cannot be set does not make the
    // load fail.
    Attrs cursor{};
    cursor.mask = cursor_bit;
    cursor.cursorpos = position;
    set(context, view, &cursor);
}

}  // namespace

// generic_failure is left at its default here, whereas text_edit names kazSerTextEdit for it. The
// loaded hook gets the selection bit as a template argument because the two classes have different
// constants for it.
const ViewClass<F> field{.code = kazSerField,
                         .keys = field_keys,
                         .all_bits = field_bits,
                         .reduce = reduce_field,
                         .get = _UIFIG,
                         .release = _UIFIF,
                         .create = _UIFIC,
                         .loaded = check_selection<F, uiFiSelection>};
const ViewClass<T> text_edit{.code = kazSerTextEdit,
                             .keys = edit_keys,
                             .all_bits = edit_bits,
                             .reduce = reduce_edit,
                             .get = _UITEG,
                             .release = _UITEF,
                             .create = _UITEC,
                             .generic_failure = kazSerTextEdit,
                             .loaded = check_selection<T, uiTeSelection>};

// Wraps load_class_view with the caret step that field and text edit have in common. The cursor
// bit and the setter are passed in because they are what differs between the two attribute types.
template <typename Attrs>
int load_text_view(yvContext* context, const ViewClass<Attrs>& type, uiView** out, uiView* parent, kazNode* node,
                   const char* name, uint32_t cursor_bit, uiStatus (*set)(yvContext*, uiView*, Attrs*)) {
    // A local pointer is needed because out may be null while apply_cursor still has to have the
    // view.
    uiView* view = nullptr;
    if (int code = load_class_view(context, type, &view, parent, node, name)) {
        // On failure a caller that asked for the view gets null and not whatever its variable held
        // before.
        if (out) *out = nullptr;
        return code;
    }
    // Reached only once the view exists. It returns nothing, so a record with no usable caret
    // still counts as loaded.
    apply_cursor(context, view, node, name, cursor_bit, set);
    if (out) *out = view;
    return 0;
}

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUFSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, field, view, node, name);
}
DEFKIT_API int _KAZUFSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerField;
    return save_class_attributes(context, field, *static_cast<const uiFiAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUFLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    // The bit and the setter have to belong to the same class as the table: uiFiCursorPos with
    // _UIFIS here, uiTeCursorPos with _UITES for the text edit.
    return load_text_view(context, field, view, parent, node, name, uiFiCursorPos, _UIFIS);
}
// Fills a record and makes no view, so neither the caret nor the focus is applied on this path.
DEFKIT_API int _KAZUFLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerField;
    return load_class_attributes(context, field, *static_cast<uiFiAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUFFR(yvContext* context, void* attributes) {
    // A null record means there is nothing to free and counts as success, unlike the save and load
    // entries above, which answer null with kazSerField.
    return attributes ? free_class_attributes(context, field, *static_cast<uiFiAttrs*>(attributes)) : 0;
}

DEFKIT_API int _KAZUHSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, text_edit, view, node, name);
}
DEFKIT_API int _KAZUHSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerTextEdit;
    return save_class_attributes(context, text_edit, *static_cast<const uiTeAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUHLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_text_view(context, text_edit, view, parent, node, name, uiTeCursorPos, _UITES);
}
DEFKIT_API int _KAZUHLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    // Null is refused before the cast is dereferenced. The record is taken as non-const, since
    // loading writes into it.
    if (!attributes) return kazSerTextEdit;
    return load_class_attributes(context, text_edit, *static_cast<uiTeAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUHFR(yvContext* context, void* attributes) {
    return attributes ? free_class_attributes(context, text_edit, *static_cast<uiTeAttrs*>(attributes)) : 0;
}
