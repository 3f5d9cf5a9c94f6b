// The tree page: a small organisation whose nodes show their names, children below their parents; a click
// selects, the arrow keys walk, and a drag shows the node's outline.
#include <defkit/defkit.h>

#include "../page_views.h"

namespace {

gallery::PageViews views;

void on_notice(yvContext*, uiEvent* event, uintptr_t) {
    if (event->op == wgtrOpSelectionChanged)
        gallery::log("tree selection changed");
    else if (event->op == wgtrOpReleased)
        gallery::log("tree released");
}

// Every node carries its name; the boxes are as wide as their names and show them.
constexpr int16_t node_height = 22, name_padding = 6;

int node_size(yvContext* context, uiView* tree, wgtrNode* node, const wgtrAttrs*, uint8_t, int16_t* width,
              int16_t* height) {
    wgtrNodeAttrs a{};
    a.mask = wgtrNodeData;
    if (_WGTRNGA(context, tree, node, &a) != wgOk || !a.data) return wgFailed;
    const char* name = static_cast<const char*>(a.data);
    *width = static_cast<int16_t>(_UITXMA(context, name, -1, gallery::sans(context, 9), 0, uiTextLeftToRight) +
                                  2 * name_padding);
    *height = node_height;
    return wgOk;
}

int draw_node(yvContext* context, uiView* tree, wgtrNode* node, const uiViewRect* box, const wgtrAttrs* attributes,
              uint16_t highlighted, uint16_t mode) {
    // The default box (outline, and the gray of a selected node); a dragged node is its outline alone.
    if (int code = _WGTRDND(context, tree, node, box, attributes, highlighted, mode); code != wgOk || mode == 1)
        return code;
    wgtrNodeAttrs a{};
    a.mask = wgtrNodeData;
    if (_WGTRNGA(context, tree, node, &a) != wgOk || !a.data) return wgFailed;
    _UIOTX(context, static_cast<const char*>(a.data), -1, gallery::sans(context, 9),
           static_cast<int16_t>(box->x + name_padding), static_cast<int16_t>(box->y + node_height - 7), -1);
    return wgOk;
}

wgtrNode* add(gallery::Canvas& canvas, uiView* tree, wgtrNode* parent, const char* name) {
    wgtrNodeAttrs a{};
    a.mask = wgtrNodeData;
    a.data = const_cast<char*>(name);
    return _WGTRNC(canvas.context, tree, parent, parent ? wgtrLastChild : 0, &a);
}

void enter(gallery::Canvas& canvas) {
    _WGTRSU(canvas.context);
    uiViewAttrs at = gallery::placed(16, 16, 420, 260, on_notice);
    wgtrAttrs a{};
    a.mask = wgtrSizeCb | wgtrDrawCb;
    a.size = node_size;
    a.draw = draw_node;
    uiView* tree = _WGTRC(canvas.context, canvas.view, &at, &a);
    if (tree) {
        struct Team {
            const char* name;
            const char* members[3];
        };
        static const Team teams[] = {
            {"Kitchen", {"Bakery"}}, {"Shop", {"Counter", "Delivery"}}, {"Office", {"Accounts", "Orders", "Post"}}};
        wgtrNode* root = add(canvas, tree, nullptr, "Bakehouse");
        for (const Team& team : teams) {
            wgtrNode* child = add(canvas, tree, root, team.name);
            for (const char* member : team.members)
                if (member) add(canvas, tree, child, member);
        }
        a.mask = wgtrRoot;
        a.root = root;
        _WGTRS(canvas.context, tree, &a);
    }
    views.keep(canvas, tree);
    views.show(canvas);
}

void leave(gallery::Canvas& canvas, bool window_going) {
    views.drop(canvas, window_going);
}

void draw(gallery::Canvas&) {}

}  // namespace

GALLERY_PAGE("Tree", 43, draw, nullptr, enter, leave);
