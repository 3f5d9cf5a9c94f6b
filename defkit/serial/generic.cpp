// The generic view attributes: what every view has whatever its class, saved in the record "genattrs" below the
// view's own record.
#include "key_table.h"

namespace defkit::serial {
namespace {

using A = uiViewAttrs;
using GenericKey = Key<A>;

// Saving and loading both find the record by this name, so a change here makes records saved
// earlier unreadable.
constexpr const char* generic_record = "genattrs";

// Gives the "canvasmovable" row its condition: the key is written for a movable canvas and left
// out otherwise, so its absence stands for false.
bool movable(const A& a) {
    return a.canvasmovable != 0;
}
// The canvas offsets are saved only for a canvas known to be movable. The mask is tested too,
// because these rows carry the bit uiVwCanvas, which says nothing about whether canvasmovable was
// filled in.
bool with_canvas(const A& a) {
    return (a.mask & uiVwCanvasMovable) && a.canvasmovable != 0;
}
// A view can report the pattern attribute without having a pattern. The null text is then skipped
// and never reaches write_text.
bool has_pattern(const A& a) {
    return a.bgpattern.text != nullptr;
}

// Written in table order, read in load_rank order.
constexpr GenericKey generic_keys[] = {
    {"x", NodeKind::MeasureH, uiVwPosition, &A::x, 0, nullptr, 1},
    {"y", NodeKind::MeasureV, uiVwPosition, &A::y, 0, nullptr, 1},
    {"innerwd", NodeKind::MeasureH, uiVwInnerSize, &A::innerwd, 0, nullptr, 2},
    {"innerht", NodeKind::MeasureV, uiVwInnerSize, &A::innerht, 0, nullptr, 2},
    {"outerwd", NodeKind::MeasureH, uiVwOuterSize, &A::outerwd, 0, nullptr, 3},
    {"outerht", NodeKind::MeasureV, uiVwOuterSize, &A::outerht, 0, nullptr, 3},
    {"cleardamage", NodeKind::Bool, uiVwClearDamage, &A::cleardamage, 0, nullptr, 4},
    {"canvasmovable", NodeKind::Bool, uiVwCanvasMovable, &A::canvasmovable, 0, movable, 5},
    {"canvasx", NodeKind::MeasureH, uiVwCanvas, &A::canvasx, 0, with_canvas, 6},
    {"canvasy", NodeKind::MeasureV, uiVwCanvas, &A::canvasy, 0, with_canvas, 6},
    {"navigable", NodeKind::Bool, uiVwNavigable, &A::navigable, 0, nullptr, 9},
    {"group", NodeKind::Bool, uiVwGroup, &A::group, 0, nullptr, 8},
    {"font", NodeKind::Font, uiVwFont, &A::font, 0, nullptr, 17},
    {"mnemonic", NodeKind::Mnemonic, uiVwMnemonic, &A::mnemonic, 0, nullptr, 7},
    {"tabstop", NodeKind::Bool, uiVwTabStop, &A::tabstop, 0, nullptr, 10},
    {"enabled", NodeKind::Bool, uiVwEnabled, &A::enabled, 0, nullptr, 11},
    {"eventmode", NodeKind::EnumWord, uiVwEventMode, &A::eventmode, 0, nullptr, 12, "rawmode"},
    {"eventmask", NodeKind::U32, uiVwEventMask, &A::eventmask, 0, nullptr, 13},
    {"fgcolor", NodeKind::Color, uiVwFgColor, &A::fgcolor, 0, nullptr, 14},
    {"bgcolor", NodeKind::Color, uiVwBgColor, &A::bgcolor, 0, nullptr, 15},
    {"bgpattern", NodeKind::Chars, uiVwBgPattern, &A::bgpattern, 0, has_pattern, 16},
    {"borderuse", NodeKind::Bool, uiVwBorderUse, &A::borderuse, 0, nullptr, 18},
    {"borderwd", NodeKind::MeasureH, uiVwBorderWidth, &A::borderwd, 0, nullptr, 19},
    {"borderbevel", NodeKind::EnumWord, uiVwBorderBevel, &A::borderbevel, 0, nullptr, 20},
    {"cmdevat", NodeKind::U16, uiVwDeviceAttribute, &A::cmdevat, 0, nullptr, 21},
    {"maprequest", NodeKind::Bool, uiVwExtMapRequest, &A::maprequest, key_extension, nullptr, 25},
    {"private", NodeKind::Bool, uiVwPrivate, &A::private_view, 0, nullptr, 22},
    {"highlightfocus", NodeKind::Bool, uiVwHighlightFocus, &A::highlightfocus, 0, nullptr, 23},
    {"direction", NodeKind::EnumWord, uiVwExtDirection, &A::direction, key_extension, nullptr, 26},
    {"validkeys", NodeKind::U32, uiVwExtValidKeys, &A::validkeys, key_extension, nullptr, 27},
    {"defaultkeys", NodeKind::U32, uiVwExtDefaultKeys, &A::defaultkeys, key_extension, nullptr, 28},
    {"dirchange", NodeKind::U32, uiVwExtDirChange, &A::dirchange, key_extension, nullptr, 29},
    {"ismapped", NodeKind::Bool, 0, &A::mapped, key_load_only, nullptr, 24},
};

/// What a live save asks of a view: the attributes from "cleardamage" to "borderbevel" and the flags after
/// them; position and inner size only when the view has a parent, and never the outer size.
constexpr uint32_t live_mask =
    0x1FFFE0 | uiVwIsMapped | uiVwDeviceAttribute | uiVwPrivate | uiVwHighlightFocus | uiVwEventMask | uiVwExtension;
// The five lowest bits, for the five rows of generic_keys marked key_extension: maprequest,
// direction, validkeys, defaultkeys and dirchange.
constexpr uint16_t live_extension_mask = 0x1F;

// The two colour rows are converted through a colormap, so null is replaced by the one from
// _UIWSDP before a walk starts.
uiColormap* or_default(yvContext* context, uiColormap* colormap) {
    return colormap ? colormap : _UIWSDP(context);
}

}  // namespace

// Null at either step, no view or no window, gives null, which save_generic then turns into the
// default colormap.
uiColormap* colormap_of(yvContext* context, uiView* view) {
    uiWindow* window = view ? _UIVWGW(context, view) : nullptr;
    return window ? _UIWNGP(context, window) : nullptr;
}

int save_generic(yvContext* context, uiColormap* colormap, const uiViewAttrs& attributes, kazNode* node,
                 const char* name) {
    // An existing record is reused at both levels: the view's own record may already hold its
    // class attributes, and the generic ones are added below it. A record is created only where
    // the search finds none.
    kazNode* view = _KAZNFD(context, node, name);
    if (!view) view = _KAZNCT(context, node, name);
    if (!view) return kazSerGeneric;
    kazNode* generic = _KAZNFD(context, view, generic_record);
    if (!generic) generic = _KAZNCT(context, view, generic_record);
    if (!generic) return kazSerGeneric;
    return save_keys<A>(Walk{context, or_default(context, colormap), kazSerGeneric}, generic_keys, attributes, generic);
}

int save_live_generic(yvContext* context, uiView* view, kazNode* node, const char* name) {
    uiViewAttrs attributes{};
    attributes.mask = live_mask;
    attributes.extension_mask = live_extension_mask;
    // The mask has to be complete before the read. Position and inner size are added for a view
    // with a parent, then _UIVWU gets the mask together with the view's class, so whatever it
    // changes there decides what _UIVWG is asked for.
    if (_UIVWGP(context, view)) attributes.mask |= uiVwPosition | uiVwInnerSize;
    _UIVWU(context, _UIVWGC(context, view), &attributes);
    if (_UIVWG(context, view, &attributes) != uiOk) return toolkit_failed(context, kazSerGeneric);
    // A view that has no font of its own shows the application's: there is no font of the view to save. (A
    // record handed to _KAZUGSA with the font bit and no font is refused by the font serialiser.)
    if (!attributes.font) attributes.mask &= ~uiVwFont;
    // The attributes have to live until the keys are written, so the result is held back while
    // they are released.
    int result = save_generic(context, colormap_of(context, view), attributes, node, name);
    _UIVWF(context, &attributes);
    return result;
}

int load_generic(yvContext* context, uiColormap* colormap, uiViewAttrs& attributes, kazNode* node, const char* name) {
    // Cleared before the record is searched for, so that after a failed search free_generic finds
    // no pattern bit and leaves the record alone. An old pattern text is dropped here without
    // being freed.
    attributes.mask = 0;
    attributes.extension_mask = 0;
    attributes.bgpattern = uiString{};
    kazNode* view = _KAZNFD(context, node, name);
    kazNode* generic = view ? _KAZNFD(context, view, generic_record) : nullptr;
    if (!generic) return kazSerGeneric;
    // The default for a record with no "ismapped" key: the view counts as mapped.
    attributes.mapped = 1;
    if (!load_keys<A>(Walk{context, or_default(context, colormap), kazSerGeneric}, generic_keys, attributes, generic))
        return kazSerGeneric;
    // A loaded "maprequest" outranks "ismapped": with ismapped 1 and maprequest 0 the result is 0.
    // Both masks are tested because the extension bits count only when uiVwExtension is set in the
    // main mask.
    if ((attributes.mask & uiVwExtension) && (attributes.extension_mask & uiVwExtMapRequest))
        attributes.mapped = attributes.maprequest;
    return 0;
}

int free_generic(yvContext* context, uiViewAttrs& attributes) {
    // The background pattern is the one thing freed here; a loaded font is left alone. A record
    // without a pattern succeeds with 0.
    if (!(attributes.mask & uiVwBgPattern) || !attributes.bgpattern.text) return 0;
    int result = _KAZCFR(context, const_cast<char*>(attributes.bgpattern.text));
    // Emptying the text makes a second call harmless, although the mask bit stays set.
    attributes.bgpattern = uiString{};
    return result;
}

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUGSA(yvContext* context, uiColormap* colormap, const uiViewAttrs* attributes, kazNode* node,
                        const char* name) {
    // The caller supplies the colormap here, and null stands for the default one. _KAZUGSV takes
    // none, because it gets the colormap from the view's window.
    return attributes ? save_generic(context, colormap, *attributes, node, name) : kazSerGeneric;
}

DEFKIT_API int _KAZUGSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_live_generic(context, view, node, name);
}

DEFKIT_API int _KAZUGLA(yvContext* context, uiColormap* colormap, uiViewAttrs* attributes, kazNode* node,
                        const char* name) {
    return attributes ? load_generic(context, colormap, *attributes, node, name) : kazSerGeneric;
}

DEFKIT_API int _KAZUGFR(yvContext* context, uiViewAttrs* attributes) {
    return attributes ? free_generic(context, *attributes) : 0;
}
