// The text-list and pop-list serialisers. Items are kept as a counted list of texts, a text list's selection
// as a counted list of item indexes.
#include "counted_list.h"
#include "view_class.h"

namespace defkit::serial {
namespace {

using T = uiTlAttrs;
using O = uiPlAttrs;

// Only the style fits a row here. Items and selections are each a count with a list, which one row
// cannot hold, so the parts functions below handle them.
constexpr Key<T> text_list_keys[] = {
    {"selectstyle", NodeKind::EnumWord, uiTlSelectStyle, &T::selectstyle},
};

// Each row has a bit of its own, so load_keys reads the rows one by one: a key that is absent or
// of another type clears nothing but its own field's bit.
constexpr Key<O> pop_list_keys[] = {
    {"valueindex", NodeKind::Word, uiPlValueIndex, &O::valueindex},
    {"style", NodeKind::Word, uiPlStyle, &O::style},
    {"editable", NodeKind::Bool, uiPlEditable, &O::editable},
    {"useritem", NodeKind::String, uiPlUserItem, &O::useritem},
};

// Each list is written only when its mask bit is set, so a record without the keys reads back with
// the bits clear.
int save_text_list_parts(yvContext* context, const T& a, kazNode* record, int code) {
    // A failure here returns before the selections are tried, so the code that comes back is that
    // of the first list to fail.
    if (a.mask & uiTlItems)
        if (int failed = save_text_list(context, record, "itemcnt", "items", a.itemcnt, a.items, code)) return failed;
    if (a.mask & uiTlSelections)
        return save_word_list(context, record, "selectioncnt", "selections", a.selectioncnt, a.selections, code);
    return 0;
}

// Only adds bits to the mask, so the caller must have cleared it. The two lists are independent: a
// record with selections but no items still loads.
int load_text_list_parts(yvContext* context, T& a, kazNode* record, int code) {
    switch (load_text_list(context, record, "itemcnt", "items", a.itemcnt, a.items)) {
        case ListLoad::NoMemory:
            return code;
        case ListLoad::Loaded:
            a.mask |= uiTlItems;
            break;
        // A missing list is no error: the bit just stays clear and loading goes on.
        case ListLoad::Absent:
            break;
    }
    switch (load_word_list(context, record, "selectioncnt", "selections", a.selectioncnt, a.selections)) {
        // Items loaded above already have their bit set at this point, so free_text_list_parts can
        // still find and free them after this failure.
        case ListLoad::NoMemory:
            return code;
        case ListLoad::Loaded:
            a.mask |= uiTlSelections;
            break;
        case ListLoad::Absent:
            break;
    }
    return 0;
}

// Goes by the mask bits, not by the pointers, so the mask must still be as the load left it. With
// neither bit set nothing is freed and the result is 0.
int free_text_list_parts(yvContext* context, T& a) {
    int result = 0;
    if (a.mask & uiTlItems) result = free_text_list(context, a.itemcnt, a.items);
    if (a.mask & uiTlSelections) result = free_word_list(context, a.selectioncnt, a.selections);
    return result;
}

int save_pop_list_parts(yvContext* context, const O& a, kazNode* record, int code) {
    if (!(a.mask & uiPlItems)) return 0;
    return save_text_list(context, record, "itemcnt", "items", a.itemcnt, a.items, code);
}

// Works as load_text_list_parts does, with the items as the one list: out of memory gives the
// code, an absent list gives 0 with uiPlItems clear.
int load_pop_list_parts(yvContext* context, O& a, kazNode* record, int code) {
    switch (load_text_list(context, record, "itemcnt", "items", a.itemcnt, a.items)) {
        case ListLoad::NoMemory:
            return code;
        case ListLoad::Loaded:
            a.mask |= uiPlItems;
            break;
        case ListLoad::Absent:
            break;
    }
    return 0;
}

int free_pop_list_parts(yvContext* context, O& a) {
    return (a.mask & uiPlItems) ? free_text_list(context, a.itemcnt, a.items) : 0;
}

/// A pop list reports an edit state and a user item whatever its style, but takes them only with an edit field,
/// and a user item only when no item is chosen.
void keep_what_creation_takes(O& a) {
    // The style counts only when its bit is set; a pop list that reports no style is treated as
    // one without an edit field.
    bool with_edit = (a.mask & uiPlStyle) && a.style == uiPlWithEdit;
    if (!with_edit) a.mask &= ~uint32_t(uiPlEditable | uiPlUserItem);
    // Only mask bits change, the fields keep their values. With an edit field, a valueindex of 2
    // drops the user item and keeps the edit state, while -1 keeps both.
    if ((a.mask & uiPlValueIndex) && a.valueindex != -1) a.mask &= ~uint32_t(uiPlUserItem);
}

}  // namespace

// The one description behind all the text list entry points below. Its all_bits joins the bit of
// the key table with the two bits that the parts functions test and set.
const ViewClass<T> text_list{.code = kazSerTextList,
                             .keys = text_list_keys,
                             .all_bits = uiTlSelectStyle | uiTlItems | uiTlSelections,
                             .reduce = _UITLU,
                             .get = _UITLG,
                             .release = _UITLF,
                             .create = _UITLC,
                             .save_parts = save_text_list_parts,
                             .load_parts = load_text_list_parts,
                             .free_parts = free_text_list_parts};

// The items come first in a pop list's record.
const ViewClass<O> pop_list{.code = kazSerPopList,
                            .keys = pop_list_keys,
                            .all_bits = uiPlItems | uiPlValueIndex | uiPlStyle | uiPlEditable | uiPlUserItem,
                            .reduce = _UIPLU,
                            .get = _UIPLG,
                            .release = _UIPLF,
                            .create = _UIPLC,
                            .reported = keep_what_creation_takes,
                            .save_parts = save_pop_list_parts,
                            .load_parts = load_pop_list_parts,
                            .free_parts = free_pop_list_parts,
                            .parts_first = true};

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUTSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, text_list, view, node, name);
}
// The attributes arrive untyped and must point to a uiTlAttrs. The colormap is ignored, since no
// text list key holds a colour.
DEFKIT_API int _KAZUTSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerTextList;
    return save_class_attributes(context, text_list, *static_cast<const uiTlAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUTLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_class_view(context, text_list, view, parent, node, name);
}
DEFKIT_API int _KAZUTLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerTextList;
    return load_class_attributes(context, text_list, *static_cast<uiTlAttrs*>(attributes), node, name);
}
// Null counts as nothing to free and gives 0, whereas saving or loading null attributes gives the
// serialiser's code.
DEFKIT_API int _KAZUTFR(yvContext* context, void* attributes) {
    return attributes ? free_class_attributes(context, text_list, *static_cast<uiTlAttrs*>(attributes)) : 0;
}

DEFKIT_API int _KAZUOSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, pop_list, view, node, name);
}
DEFKIT_API int _KAZUOSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerPopList;
    return save_class_attributes(context, pop_list, *static_cast<const uiPlAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUOLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_class_view(context, pop_list, view, parent, node, name);
}
// As for text lists, null is turned away before the cast pointer is dereferenced; it must point to
// a uiPlAttrs.
DEFKIT_API int _KAZUOLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerPopList;
    return load_class_attributes(context, pop_list, *static_cast<uiPlAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUOFR(yvContext* context, void* attributes) {
    return attributes ? free_class_attributes(context, pop_list, *static_cast<uiPlAttrs*>(attributes)) : 0;
}
