// The tool-bar serialiser. A tool bar's buttons are menu items, kept with the menu serialiser as the record
// "menu" inside "attrs". Unlike the other controls, a tool bar needs its "attrs" to load.
#include "view_class.h"

#include <defkit/serial_controls.h>
#include <defkit/windows.h>

namespace defkit::serial {
namespace {

using Q = uiTbAttrs;

constexpr Key<Q> tool_bar_keys[] = {
    {"iconsize", NodeKind::EnumWord, uiTbIconSize, &Q::iconsize},
    {"showlabels", NodeKind::EnumWord, uiTbShowLabels, &Q::showlabels},
    {"bevelwd", NodeKind::S16, uiTbBevelWidth, &Q::bevelwd},
};

constexpr const char* menu_key = "menu";

int save_items(yvContext* context, const Q& a, kazNode* record, int) {
    if (!(a.mask & uiTbMenu)) return 0;
    uiMenuDesc menu{a.nitems, a.items};
    return _KAZUMS(context, &menu, record, menu_key);
}

int load_items(yvContext* context, Q& a, kazNode* record, int) {
    if (!_KAZNFD(context, record, menu_key)) return 0;
    uiMenuDesc menu{};
    int code = _KAZUML(context, &menu, record, menu_key);
    a.nitems = menu.nitems;
    a.items = menu.items;
    a.mask |= uiTbMenu;  // what a failed load read is freed with the record
    return code;
}

int free_items(yvContext* context, Q& a) {
    if (!(a.mask & uiTbMenu)) return 0;
    uiMenuDesc menu{a.nitems, a.items};
    _KAZUMFR(context, &menu);
    a.nitems = 0;
    a.items = nullptr;
    return 0;
}

}  // namespace

const ViewClass<Q> tool_bar{.code = kazSerToolBar,
                            .keys = tool_bar_keys,
                            .all_bits = uiTbMenu | uiTbIconSize | uiTbShowLabels | uiTbBevelWidth,
                            .reduce = _UITBU,
                            .get = _UITBG,
                            .release = _UITBF,
                            .create = _UITBC,
                            .save_parts = save_items,
                            .load_parts = load_items,
                            .free_parts = free_items,
                            .parts_first = true,
                            .needs_record = true};

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUQSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, tool_bar, view, node, name);
}
DEFKIT_API int _KAZUQSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerToolBar;
    return save_class_attributes(context, tool_bar, *static_cast<const uiTbAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUQLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_class_view(context, tool_bar, view, parent, node, name);
}
DEFKIT_API int _KAZUQLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerToolBar;
    return load_class_attributes(context, tool_bar, *static_cast<uiTbAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUQFR(yvContext* context, void* attributes) {
    return attributes ? free_class_attributes(context, tool_bar, *static_cast<uiTbAttrs*>(attributes)) : 0;
}
