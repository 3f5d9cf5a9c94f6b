// The table page: a price list whose current row is edited in place; every change is logged.
#include <defkit/defkit.h>

#include "../page_views.h"

namespace {

gallery::PageViews views;

void on_change(yvContext*, uiEvent* event, uintptr_t) {
    if (event->op == wgtbOpCellChanged)
        gallery::log("table cell " + std::to_string(wgtbEventRow(event)) + "," +
                     std::to_string(wgtbEventColumn(event)));
}

void enter(gallery::Canvas& canvas) {
    _WGTBSU(canvas.context);
    static wgtbColumn columns[3] = {};
    const char* names[3] = {"Item", "Price", "Stock"};
    const uint16_t widths[3] = {160, 80, 60};
    for (int c = 0; c < 3; ++c) {
        columns[c].mask = wgtbColName | wgtbColWidth | wgtbColAlignment;
        columns[c].name = gallery::text(names[c]);
        columns[c].width = widths[c];
        columns[c].alignment = c == 0 ? uiAlignLeft : uiAlignRight;
    }
    static uiString cells[6][3] = {
        {gallery::text("Tea, green"), gallery::text("4.20"), gallery::text("31")},
        {gallery::text("Coffee beans"), gallery::text("9.80"), gallery::text("12")},
        {gallery::text("Oat biscuits"), gallery::text("2.15"), gallery::text("40")},
        {gallery::text("Honey"), gallery::text("6.50"), gallery::text("8")},
        {gallery::text("Rye bread"), gallery::text("3.10"), gallery::text("15")},
        {gallery::text("Apples, 1 kg"), gallery::text("2.90"), gallery::text("22")},
    };
    static uiString* rows[6] = {cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]};
    wgtbAttrs a{};
    a.mask = wgtbColumns | wgtbRows;
    a.column_count = 3;
    a.columns = columns;
    a.row_count = 6;
    a.rows = rows;
    uiViewAttrs at = gallery::placed(16, 16, 360, 200, on_change);
    views.keep(canvas, _WGTBC(canvas.context, canvas.view, &at, &a));
    views.show(canvas);
}

void leave(gallery::Canvas& canvas, bool window_going) {
    views.drop(canvas, window_going);
}

void draw(gallery::Canvas&) {}

}  // namespace

GALLERY_PAGE("Table", 42, draw, nullptr, enter, leave);
