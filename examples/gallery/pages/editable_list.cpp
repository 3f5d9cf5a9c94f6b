// The editable list page: a list whose selected items the Edit menu cuts, copies, pastes and clears.
#include <defkit/defkit.h>

#include "../page_views.h"

namespace {

// Shared by the two hooks: enter hands each view over with keep and then calls show, and leave
// ends with drop on the same object.
gallery::PageViews views;

void enter(gallery::Canvas& canvas) {
    _WGELSU(canvas.context);
    // Static, like list below, so the records the attributes point to are still there after enter
    // returns.
    static uiString items[] = {gallery::text("Anchovies"), gallery::text("Basil"), gallery::text("Capers"),
                               gallery::text("Dill"), gallery::text("Fennel")};
    static uiTlAttrs list{};
    list.mask = uiTlSelectStyle | uiTlItems;
    list.selectstyle = uiTlMultiple;
    // Must equal the number of entries in items, five here; change both together.
    list.itemcnt = 5;
    list.items = items;
    wgelAttrs a{};
    // The list settings are nested: a only points to list, and each record has its own mask naming
    // the fields that count.
    a.mask = wgelList;
    a.list = &list;
    uiViewAttrs at = gallery::placed(16, 40, 180, 140, nullptr);
    views.keep(canvas,
               gallery::label(canvas, 16, 12, 400, 20, "Select items and use the Edit menu: Cut, Copy, Paste, Clear."));
    views.keep(canvas, _WGELC(canvas.context, canvas.view, &at, &a));
    views.show(canvas);
}

void leave(gallery::Canvas& canvas, bool window_going) {
    views.drop(canvas, window_going);
}

void draw(gallery::Canvas&) {}

}  // namespace

GALLERY_PAGE("Editable list", 44, draw, nullptr, enter, leave);
