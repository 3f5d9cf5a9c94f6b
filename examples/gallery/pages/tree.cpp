// The tree page: a small organisation drawn with the default nodes, children below their parents; a click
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

void enter(gallery::Canvas& canvas) {
    _WGTRSU(canvas.context);
    uiViewAttrs at = gallery::placed(16, 16, 420, 260, on_notice);
    wgtrAttrs a{};
    uiView* tree = _WGTRC(canvas.context, canvas.view, &at, &a);
    if (tree) {
        wgtrNode* root = _WGTRNC(canvas.context, tree, nullptr, 0, nullptr);
        for (int i = 0; i < 3; ++i) {
            wgtrNode* child = _WGTRNC(canvas.context, tree, root, wgtrLastChild, nullptr);
            for (int j = 0; j < i + 1; ++j) _WGTRNC(canvas.context, tree, child, wgtrLastChild, nullptr);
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
