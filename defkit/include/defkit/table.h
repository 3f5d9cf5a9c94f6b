// The table (class "table"): a grid of text cells under a header of column names. The current row is covered by
// live fields, one per column, through which the user edits it; the application reads and writes cells, rows and
// the whole grid, inserts, deletes and duplicates rows at the current row, moves the current row by rows or
// pages, and is told of every change with the client events below. The family's shared rules are in
// <defkit/controls.h>; cells are counted strings (<defkit/counted_string.h>).
#pragma once

#include <string.h>

#include <defkit/controls.h>

/// Client events to the table's callback; the target is the table, the values are wgtbEventRow and wgtbEventColumn.
enum {
    wgtbOpCellChanged = 0x8FFF,    // row, column
    wgtbOpRowInserted = 0x8FFE,    // the new row
    wgtbOpRowDeleted = 0x8FFD,     // the deleted row's index
    wgtbOpRowDuplicated = 0x8FFC,  // the row that was copied
};

static inline int16_t wgtbEventRow(const uiEvent* event) {
    int16_t row;
    memcpy(&row, event->data.bytes, sizeof row);
    return row;
}
static inline int16_t wgtbEventColumn(const uiEvent* event) {
    int16_t column;
    memcpy(&column, event->data.bytes + 2, sizeof column);
    return column;
}

enum { wgtbColWidth = 0x1, wgtbColName = 0x2, wgtbColAlignment = 0x4, wgtbColEditable = 0x8 };

typedef struct wgtbColumn {
    uint32_t mask;
    uint16_t width;     // pixels; 0: from the name
    uiString name;      // the header text
    int16_t alignment;  // 0 centred, 2 right, other values left (1, the default)
    int16_t editable;   // default 1
} wgtbColumn;

enum {
    wgtbColumns = 0x1,  // creation only
    wgtbRows = 0x2,
    wgtbFitColumns = 0x4,
    wgtbCurrent = 0x8,  // get only
    wgtbAll = 0x7,
};

typedef struct wgtbAttrs {
    uint32_t mask;
    uint16_t column_count;
    wgtbColumn* columns;
    uint16_t row_count;
    uiString** rows;  // one array of column_count cells per row; a cell with a null text is left as it is
    uint16_t fit_columns;
    int16_t current_row;     // -1: none
    int16_t current_column;  // the column whose field has or last had the focus
} wgtbAttrs;

DEFKIT_API uint16_t _WGTBSU(yvContext* context);
DEFKIT_API uiViewClass* _WGTBVC(yvContext* context);
/// A new table; it needs at least one column. Null on failure.
DEFKIT_API uiView* _WGTBC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgtbAttrs* attributes);
/// 0; 4 with the columns bit; 13 when memory fails.
DEFKIT_API uint16_t _WGTBS(yvContext* context, uiView* view, wgtbAttrs* attributes);
/// Takes over what the user typed, then fills the masked fields with client copies (_WGTBF frees them).
DEFKIT_API uint16_t _WGTBG(yvContext* context, uiView* view, wgtbAttrs* attributes);
DEFKIT_API void _WGTBF(yvContext* context, wgtbAttrs* attributes);
/// A zero-filled row array of `rows` rows of `columns` cells (rows in the low half of the argument); null when
/// memory fails. _WGTBFREC frees it.
DEFKIT_API uiString** _WGTBALLC(yvContext* context, uint32_t rows_and_columns);
/// Frees a row array and its rows; with flag 1 first every cell's text. Null does nothing.
DEFKIT_API void _WGTBFREC(yvContext* context, uiString** rows, uint16_t row_count, uint16_t column_count,
                          uint16_t flag);
/// A client copy of a cell: 0, or 17 outside the grid.
DEFKIT_API uint16_t _WGTBGCEL(yvContext* context, uiView* view, uint16_t row, uint16_t column, uiString* out);
/// Client copies of a row's cells into `out` (column_count of them): 0, 17 or 13.
DEFKIT_API uint16_t _WGTBGROW(yvContext* context, uiView* view, uint16_t row, uiString* out);
/// Replaces a cell's text and reports wgtbOpCellChanged: 0, 17 or 13.
DEFKIT_API uint16_t _WGTBSCEL(yvContext* context, uiView* view, uint16_t row, uint16_t column, const uiString* text);
/// Row operations at the current row: 0; 1 unless every column is editable; 13 or 17.
DEFKIT_API uint16_t _WGTBRINS(yvContext* context, uiView* view);
DEFKIT_API uint16_t _WGTBRDEL(yvContext* context, uiView* view);
DEFKIT_API uint16_t _WGTBRDUP(yvContext* context, uiView* view);
/// The current row to the next or previous row, or a page down or up: 0.
DEFKIT_API uint16_t _WGTBMNR(yvContext* context, uiView* view);
DEFKIT_API uint16_t _WGTBMPR(yvContext* context, uiView* view);
DEFKIT_API uint16_t _WGTBMNS(yvContext* context, uiView* view);
DEFKIT_API uint16_t _WGTBMPS(yvContext* context, uiView* view);
DEFKIT_API int _WGTBRSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _WGTBRSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _WGTBRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _WGTBRLA(yvContext* context, uiColormap* window, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _WGTBREG(yvContext* context);
