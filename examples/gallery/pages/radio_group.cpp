// The radio group page: a column, a row and a grid of two columns; each group logs the index the user selects.
#include <defkit/defkit.h>

#include "../page_views.h"

namespace {

gallery::PageViews views;

uiString sizes[] = {gallery::text("Small"), gallery::text("Medium"), gallery::text("Large")};
uiString days[] = {gallery::text("Mon"), gallery::text("Tue"), gallery::text("Wed"), gallery::text("Thu"),
                   gallery::text("Fri")};

void on_select(yvContext*, uiEvent* event, uintptr_t which) {
    if (event->op != wgrgOpSelected) return;
    gallery::log("radio group " + std::to_string(which) + " selected " + std::to_string(wgrgSelectedIndex(event)));
}

uiView* group(gallery::Canvas& canvas, int16_t x, int16_t y, uiString* items, uint16_t count, uint16_t horizontal,
              uint16_t columns, uintptr_t which) {
    uiViewAttrs at = gallery::placed(x, y, 0, 0, on_select, which);
    wgrgAttrs a{};
    a.mask = wgrgItems | wgrgSelected | wgrgColumns;
    a.count = count;
    a.items = items;
    a.selected = 0;
    a.horizontal = horizontal;
    a.columns = columns;
    return _WGRGC(canvas.context, canvas.view, &at, &a);
}

void enter(gallery::Canvas& canvas) {
    _WGRGSU(canvas.context);
    views.keep(canvas, group(canvas, 16, 16, sizes, 3, 0, 0, 1));
    views.keep(canvas, group(canvas, 160, 16, sizes, 3, 1, 0, 2));
    views.keep(canvas, group(canvas, 160, 80, days, 5, 1, 2, 3));
    views.show(canvas);
}

void leave(gallery::Canvas& canvas, bool window_going) {
    views.drop(canvas, window_going);
}

void draw(gallery::Canvas&) {}

}  // namespace

GALLERY_PAGE("Radio group", 41, draw, nullptr, enter, leave);
