// The drawn-view serialiser. Its record owns nothing, so the class has no free operation; the canvas size is
// saved as measures in the current unit.
#include "view_class.h"

namespace defkit::serial {
namespace {

using D = uiDnAttrs;

// Width and height share the one bit uiDnCanvasSize, so a mask asks for both or for neither.
// Reading goes by load rank rather than by row: slowdraw carries rank 1, while the other rows keep
// the default.
constexpr Key<D> drawn_keys[] = {
    {"autoscrolled", NodeKind::Bool, uiDnAutoScrolled, &D::autoscrolled},
    {"slowdraw", NodeKind::Bool, uiDnSlowDraw, &D::slowdraw, 0, nullptr, 1},
    {"canvaswd", NodeKind::MeasureH, uiDnCanvasSize, &D::canvaswd},
    {"canvasht", NodeKind::MeasureV, uiDnCanvasSize, &D::canvasht},
};

}  // namespace

// The designated initialisers have to follow the order in which ViewClass declares its members.
// all_bits is the union of the bits named in drawn_keys, so a row with a new bit belongs in both
// places.
const ViewClass<D> drawn{.code = kazSerDrawn,
                         .keys = drawn_keys,
                         .all_bits = uiDnAutoScrolled | uiDnSlowDraw | uiDnCanvasSize,
                         .reduce = _UIDNU,
                         .get = _UIDNG,
                         .release = _UIDNF,
                         .create = _UIDNC,
                         .generic_failure = kazSerDrawn};

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUDSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, drawn, view, node, name);
}
DEFKIT_API int _KAZUDSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    // The record is dereferenced in the next statement, so null is answered here with the class's
    // own code. The colormap stays unnamed because no row of drawn_keys is a colour.
    if (!attributes) return kazSerDrawn;
    return save_class_attributes(context, drawn, *static_cast<const uiDnAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUDLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_class_view(context, drawn, view, parent, node, name);
}
DEFKIT_API int _KAZUDLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerDrawn;
    return load_class_attributes(context, drawn, *static_cast<uiDnAttrs*>(attributes), node, name);
}
