// The table: a header of labels over a drawn view that paints the cells; the current row is covered by one field
// per column. Cells live in a row array that grows to the rows needed and never shrinks; typed text stays in
// the fields until the next commit, which every read, write and move does first.
#include <defkit/table.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "controls/counted_string.h"
#include "controls/create_in.h"
#include "controls/key_symbols.h"
#include "controls/view_font.h"
#include "frame.h"

namespace defkit::controls {
namespace {

struct ColumnState {
    uiString name;
    int16_t width;
    uiView* label;
    int16_t alignment;
    int16_t editable;
    int16_t requested;
    uiView* field;
    int16_t modified;
};

struct Table {
    uint16_t column_count, row_count;
    ColumnState* columns;
    uiString** rows;
    int16_t fit;
    uiString* current_cells;
    int16_t current_row;
    int16_t first_editable;
    int16_t current_column;
    int16_t all_editable;
    uiView* view;
    uiView* cells;
    int16_t row_height;
    uint16_t capacity;
    int16_t visible_width, visible_height;
    uint16_t top;
    int16_t visible_rows;
    uiView* vertical_bar;
    uiView* horizontal_bar;
    int16_t platform;
    int16_t alignment_supported;
    int16_t line_spacing, ascent, maximum_width;
    int16_t column_separator, row_separator, separator_style, horizontal_margin, vertical_margin, field_inset;
    uint32_t background, foreground;
    uiFont* cell_font;
    uiFont* header_font;
    bool filling;  // the table itself is writing into a field: no change is reported
};

// Metrics of this platform.
constexpr int16_t column_separator = 1;
constexpr int16_t row_separator = 1;
constexpr int16_t separator_style = 0;
constexpr int16_t horizontal_margin = 3;
constexpr int16_t vertical_margin = 1;
constexpr int16_t field_inset = 0;
constexpr int16_t empty_name_characters = 16;
constexpr int16_t natural_rows = 5;
constexpr uint16_t header_weight = 7;
constexpr uint16_t cell_weight = 5;
constexpr int16_t default_alignment = uiAlignLeft;

uiView* create_method(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus event_method(yvContext*, uiView*, void*, uiEvent*);

const ClassSpec table_class{
    .name = "table",
    .methods = uiVcCreate | uiVcEvent | uiVcScrolling | uiVcContainment,
    .create = create_method,
    .event = event_method,
    .scrolls_horizontally = 1,
    .scrolls_vertically = 1,
    .containment = 1,
};

Table* table_of(yvContext* context, uiView* view) {
    return instance_of<Table>(context, view, table_class);
}

int header_height(const Table& t) {
    return 2 * t.vertical_margin + t.line_spacing + t.column_separator;
}
int column_span(const Table& t, int c) {
    return 2 * t.horizontal_margin + t.columns[c].width + t.column_separator;
}
int text_x(const Table& t, int c) {
    int x = t.horizontal_margin;
    for (int i = 0; i < c; ++i) x += column_span(t, i);
    return x;
}

void report(yvContext* context, Table& t, uint16_t op, int row, int column = 0) {
    uiEvent event{};
    event.op = op;
    event.target = t.view;
    auto r = static_cast<int16_t>(row), c = static_cast<int16_t>(column);
    std::memcpy(event.data.bytes, &r, sizeof r);
    std::memcpy(event.data.bytes + 2, &c, sizeof c);
    _UIVRCE(context, t.view, &event);
}

// ---- storage

uiString* new_cells(yvContext* context, uint16_t columns) {
    auto* cells = static_cast<uiString*>(_UIAPCAL(context, sizeof(uiString) * std::max<uint16_t>(columns, 1)));
    if (cells) std::memset(cells, 0, sizeof(uiString) * std::max<uint16_t>(columns, 1));
    return cells;
}

/// Makes room for `needed` rows; newly covered rows get their own empty cells.
uint16_t reserve_rows(yvContext* context, Table& t, uint32_t needed) {
    if (needed <= t.capacity) return wgOk;
    if (needed > std::numeric_limits<uint16_t>::max()) return wgStrNoMemory;
    void* grown = _UIAPCRL(context, t.rows, sizeof(uiString*) * needed);
    if (!grown) return wgStrNoMemory;
    t.rows = static_cast<uiString**>(grown);
    for (uint32_t r = t.capacity; r < needed; ++r) {
        t.rows[r] = new_cells(context, t.column_count);
        if (!t.rows[r]) {
            t.capacity = static_cast<uint16_t>(r);
            t.row_count = std::min(t.row_count, t.capacity);
            return wgStrNoMemory;
        }
    }
    t.capacity = static_cast<uint16_t>(needed);
    return wgOk;
}

void clear_row(yvContext* context, const Table& t, uiString* cells) {
    for (uint16_t c = 0; c < t.column_count; ++c) clear_string(context, cells[c]);
}

uint16_t replace_cell(yvContext* context, uiString& cell, const uiString& text) {
    uiString copy{};
    if (copy_string(context, copy, text) != 0) return wgStrNoMemory;
    clear_string(context, cell);
    cell = copy;
    return wgOk;
}

// ---- fields and commit

uint16_t commit(yvContext* context, Table& t) {
    if (t.current_row < 0 || !t.current_cells) return wgOk;
    for (uint16_t c = 0; c < t.column_count; ++c) {
        ColumnState& column = t.columns[c];
        if (!column.modified) continue;
        uiFiAttrs field{};
        field.mask = uiFiValue;
        if (uiStatus code = _UIFIG(context, column.field, &field)) return static_cast<uint16_t>(code);
        uint16_t code = replace_cell(context, t.current_cells[c], field.value);
        _UIFIF(context, &field);
        if (code) return code;
        column.modified = 0;
    }
    return wgOk;
}

void show_in_field(yvContext* context, Table& t, int column, const uiString& text, int32_t cursor) {
    uiFiAttrs field{};
    field.mask = uiFiValue | uiFiCursorPos;
    field.value = text.text ? text : uiString{"", 0, text.charset};
    field.cursorpos = cursor;
    t.filling = true;
    _UIFIS(context, t.columns[column].field, &field);
    t.filling = false;
}

// ---- view state

void set_canvas_origin(yvContext* context, const Table& t) {
    uiViewAttrs a{};
    a.mask = uiVwCanvas;
    a.canvasx = 0;
    a.canvasy = static_cast<int16_t>(std::clamp<int>(-(t.row_height * t.top), -0x7FFF, 0));
    _UIVWS(context, t.cells, &a);
}

void update_scroll_bars(yvContext* context, const Table& t) {
    if (t.vertical_bar) {
        const bool enabled = t.row_count > t.visible_rows;
        uiScrollValues values{};
        values.mask = uiSvValue | uiSvThumbSize | uiSvRange | uiSvLineIncrement | uiSvPageIncrement;
        values.thumbsize = t.visible_rows;
        values.minimum = 0;
        values.maximum = enabled ? static_cast<int16_t>(std::min<int>(t.row_count, 0x7FFF)) : t.visible_rows;
        values.value = enabled ? static_cast<int16_t>(t.top) : 0;
        values.value =
            static_cast<int16_t>(std::min<int>(values.value, std::max(values.maximum - values.thumbsize, 0)));
        values.lineincrement = 1;
        values.pageincrement = t.visible_rows;
        uiViewAttrs state{};
        state.mask = uiVwEnabled;
        state.enabled = enabled ? 1 : 0;
        _UIVWS(context, t.vertical_bar, &state);
        _UIVWSRS(context, t.vertical_bar, &values);
        _UIVWSRN(context, t.vertical_bar);
    }
    if (t.horizontal_bar) {
        uiScrollValues values{};
        values.mask = uiSvValue | uiSvThumbSize | uiSvRange | uiSvLineIncrement | uiSvPageIncrement;
        values.value = 0;
        values.thumbsize = 1;
        values.maximum = 1;
        values.lineincrement = values.pageincrement = 1;
        uiViewAttrs state{};
        state.mask = uiVwEnabled;
        state.enabled = 0;
        _UIVWS(context, t.horizontal_bar, &state);
        _UIVWSRS(context, t.horizontal_bar, &values);
        _UIVWSRN(context, t.horizontal_bar);
    }
}

void keep_current_in_view(yvContext* context, Table& t) {
    if (t.visible_rows > 0 && t.visible_rows < t.row_count) {
        if (t.current_row >= 0 && t.current_row < t.top)
            t.top = static_cast<uint16_t>(t.current_row);
        else if (t.current_row >= t.top + t.visible_rows)
            t.top = static_cast<uint16_t>(t.current_row - t.visible_rows + 1);
        t.top = static_cast<uint16_t>(std::min<int>(t.top, t.row_count - t.visible_rows));
    } else {
        t.top = 0;
    }
    set_canvas_origin(context, t);
    update_scroll_bars(context, t);
}

void refresh_rows(yvContext* context, Table& t) {
    uiDnAttrs canvas{};
    canvas.mask = uiDnCanvasSize;
    canvas.canvaswd = t.visible_width;
    // heights are worked out in int and kept within the 16-bit canvas
    const int height = t.row_count ? t.row_count * t.row_height - t.row_separator : 0;
    canvas.canvasht = static_cast<int16_t>(std::min(height, 0x7FFF));
    _UIDNS(context, t.cells, &canvas);
    keep_current_in_view(context, t);
}

void damage_from(yvContext* context, const Table& t, int row) {
    if (row < 0) {
        _UIVWAD(context, t.view, nullptr);
        return;
    }
    const int height = t.row_height * (t.top + t.visible_rows - row) + t.line_spacing;
    if (height <= 0) return;
    uiViewRect area{0, static_cast<int16_t>(std::min(row * t.row_height, 0x7FFF)), t.visible_width,
                    static_cast<int16_t>(std::min(height, 0x7FFF))};
    _UIVWAD(context, t.cells, &area);
}

void hide_fields(yvContext* context, Table& t) {
    for (uint16_t c = 0; c < t.column_count; ++c) _UIVWUN(context, t.columns[c].field);
}

uiView* focus_owner(yvContext* context, const Table& t) {
    return _UIFSO(context, _UIVWGW(context, t.view));
}

bool focus_in_fields(yvContext* context, const Table& t) {
    uiView* owner = focus_owner(context, t);
    for (uint16_t c = 0; c < t.column_count; ++c)
        if (t.columns[c].field == owner) return true;
    return false;
}

uint16_t select_row(yvContext* context, Table& t, int row, bool focus) {
    if (uint16_t code = commit(context, t)) return code;
    if (row >= t.row_count) row = t.row_count - 1;
    if (row < 0) row = t.row_count ? 0 : -1;
    if (focus_in_fields(context, t)) focus = true;
    t.current_row = static_cast<int16_t>(row);
    t.current_cells = row >= 0 ? t.rows[row] : nullptr;
    if (row < 0) {
        hide_fields(context, t);
    } else {
        const int y = row * t.row_height + t.vertical_margin - t.field_inset;
        for (uint16_t c = 0; c < t.column_count; ++c) {
            ColumnState& column = t.columns[c];
            _UIVWUN(context, column.field);
            uiViewAttrs place{};
            place.mask = uiVwPosition;
            place.x = static_cast<int16_t>(text_x(t, c) - t.field_inset);
            place.y = static_cast<int16_t>(std::min(y, 0x7FFF));
            _UIVWS(context, column.field, &place);
            show_in_field(context, t, c, t.current_cells[c], 0);
            column.modified = 0;
            _UIVWMP(context, column.field);
        }
    }
    if (focus && row >= 0) {
        int column = t.current_column >= 0 ? t.current_column : 0;
        _UIFST(context, t.columns[column].field);
        uiFiAttrs all{};
        all.mask = uiFiSelection;
        all.fselect = 0;
        all.lselect = std::numeric_limits<int16_t>::max();
        _UIFIS(context, t.columns[column].field, &all);
    }
    keep_current_in_view(context, t);
    return wgOk;
}

// ---- layout

int name_width(const Table& t, const ColumnState& column) {
    const int length = static_cast<int>(source_length(column.name));
    return (length ? length : empty_name_characters) * t.maximum_width;
}

uiStatus lay_out(yvContext* context, Table& t) {
    uiViewAttrs inner{};
    inner.mask = uiVwInnerSize;
    if (uiStatus code = _UIVWG(context, t.view, &inner)) return code;
    const int n = t.column_count;
    for (int c = 0; c < n; ++c) {
        ColumnState& column = t.columns[c];
        column.width = column.requested ? column.requested : static_cast<int16_t>(name_width(t, column));
    }
    if (t.fit) {
        // A view narrower than its separators and margins leaves no room: the columns keep their minimum.
        const int available = std::max(inner.innerwd - t.column_separator * (n - 1) - 2 * t.horizontal_margin * n, 0);
        uint32_t sum = 0;
        for (int c = 0; c < n; ++c) sum += static_cast<uint32_t>(t.columns[c].width);
        if (sum > 0) {
            int assigned = 0;
            for (int c = 0; c < n; ++c) {
                int width = static_cast<int>(static_cast<uint32_t>(t.columns[c].width) * available / sum);
                if (width == 0) width = t.maximum_width;
                t.columns[c].width = static_cast<int16_t>(width);
                assigned += width;
            }
            t.columns[0].width = static_cast<int16_t>(std::max(t.columns[0].width + available - assigned, 0));
        }
    }
    uiViewAttrs drawn{};
    drawn.mask = uiVwInnerSize;
    drawn.innerwd = inner.innerwd;
    drawn.innerht = static_cast<int16_t>(std::max(inner.innerht - header_height(t), 0));
    if (uiStatus code = _UIVWS(context, t.cells, &drawn)) return code;
    t.visible_width = drawn.innerwd;
    t.visible_height = drawn.innerht;
    t.visible_rows = static_cast<int16_t>((t.visible_height + t.row_separator) / t.row_height);
    refresh_rows(context, t);
    int x = t.horizontal_margin;
    for (int c = 0; c < n; ++c) {
        ColumnState& column = t.columns[c];
        uiViewAttrs label{};
        label.mask = uiVwPosition | uiVwOuterSize;
        label.x = static_cast<int16_t>(x);
        label.y = 0;
        label.outerwd = column.width;
        label.outerht = static_cast<int16_t>(2 * t.vertical_margin + t.line_spacing);
        if (uiStatus code = _UIVWS(context, column.label, &label)) return code;
        uiViewAttrs field{};
        field.mask = uiVwPosition | uiVwInnerSize;
        if (uiStatus code = _UIVWG(context, column.field, &field)) return code;
        field.x = static_cast<int16_t>(x - t.field_inset);
        field.innerwd = column.width;
        if (uiStatus code = _UIVWS(context, column.field, &field)) return code;
        x += column_span(t, c);
    }
    return uiOk;
}

uiViewGeometry natural_size(const Table& t) {
    const int header = header_height(t);
    int widest = 0, sum = 0;
    for (int c = 0; c < t.column_count; ++c) {
        widest = std::max<int>(widest, t.columns[c].width);
        sum += column_span(t, c);
    }
    auto clamp16 = [](int v) { return static_cast<int16_t>(std::clamp(v, 0, 0x7FFF)); };
    uiViewGeometry g{};
    g.answer[0] = clamp16(2 * t.horizontal_margin + widest);
    g.answer[1] = clamp16(header + natural_rows * t.row_height - t.row_separator);
    g.answer[2] = clamp16(sum - t.column_separator);
    g.answer[3] = clamp16(header + std::max<int>(t.row_count, natural_rows) * t.row_height - t.row_separator);
    return g;
}

// ---- painting

void separator(yvContext* context, const Table& t, int x1, int y1, int x2, int y2, int16_t thickness) {
    uiSeparatorAttrs line{};
    line.mask = uiSpEnds | uiSpThickness | uiSpStyle;
    auto c16 = [](int v) { return static_cast<int16_t>(std::clamp(v, -0x7FFF, 0x7FFF)); };
    line.x1 = c16(x1);
    line.y1 = c16(y1);
    line.x2 = c16(x2);
    line.y2 = c16(y2);
    line.thickness = thickness;
    line.style = t.separator_style;
    _UIOSP(context, &line);
}

void column_separators(yvContext* context, const Table& t, int bottom) {
    int end = 0;
    for (int c = 0; c < t.column_count; ++c) {
        end += 2 * t.horizontal_margin + t.columns[c].width;
        int x = t.column_separator / 2 + end;
        separator(context, t, x, 0, x, bottom, t.column_separator);
        end += t.column_separator;
    }
}

void paint_cells(yvContext* context, const Table& t, const uiEvent& event) {
    const int exposed_y = event.data.expose.y, exposed_h = event.data.expose.height;
    column_separators(context, t, t.row_count * t.row_height + t.visible_height);
    const int first = std::max(exposed_y, 0) / t.row_height;
    if (first >= t.row_count) return;
    // every row that the exposed area touches, the last one too when the area ends inside it
    const int last = std::min<int>((std::max(exposed_y + exposed_h, 1) - 1) / t.row_height, t.row_count - 1);
    int total_width = t.visible_width;
    for (int c = 0; c < t.column_count; ++c) total_width += column_span(t, c);
    if (t.row_separator) {
        for (int r = first; r <= last; ++r) {
            int y = t.row_separator / 2 + t.row_height * (r + 1) - t.row_separator;
            separator(context, t, 0, y, total_width, y, t.row_separator);
        }
    }
    uiViewRect exposed{event.data.expose.x, event.data.expose.y, event.data.expose.width, event.data.expose.height};
    for (int r = first; r <= last; ++r) {
        const int y = r * t.row_height;
        for (int c = 0; c < t.column_count; ++c) {
            const uiString& cell = t.rows[r][c];
            if (!cell.text || cell.length <= 0) continue;
            const ColumnState& column = t.columns[c];
            int x = text_x(t, c);
            uiViewRect area{static_cast<int16_t>(x), static_cast<int16_t>(y + t.vertical_margin), column.width,
                            static_cast<int16_t>(2 * t.line_spacing)};
            uiViewRect clip{};
            if (!_UIRTX(&clip, &area, &exposed)) continue;
            uiGcAttrs gc{};
            gc.mask = uiGcClip;
            gc.clip_x = clip.x;
            gc.clip_y = clip.y;
            gc.clip_width = clip.width;
            gc.clip_height = clip.height;
            _UIGRS(context, &gc);
            const int width = _UITXMA(context, cell.text, cell.length, t.cell_font, 0, uiTextLeftToRight);
            if (t.alignment_supported && column.alignment == uiAlignRight)
                x += column.width - width;
            else if (t.alignment_supported && column.alignment == uiAlignCentre)
                x += (column.width - width) / 2;
            _UIOTXS(context, cell.text, cell.length, static_cast<int16_t>(x),
                    static_cast<int16_t>(y + t.vertical_margin + t.ascent));
        }
    }
    uiGcAttrs unclipped{};
    unclipped.mask = uiGcClip;
    unclipped.clip_width = unclipped.clip_height = -1;
    _UIGRS(context, &unclipped);
}

void paint_header(yvContext* context, const Table& t) {
    uiViewAttrs inner{};
    inner.mask = uiVwInnerSize;
    _UIVWG(context, t.view, &inner);
    column_separators(context, t, inner.innerht);
    const int y = t.column_separator / 2 + 2 * t.vertical_margin + t.line_spacing;
    separator(context, t, 0, y, inner.innerwd, y, t.column_separator);
}

// ---- moves and rows

uint16_t next_page(yvContext* context, Table& t) {
    int top = t.top + t.visible_rows;
    if (top >= t.row_count) return wgOk;
    if (top + t.visible_rows - 1 >= t.row_count) top = std::max(t.row_count - t.visible_rows, 0);
    t.top = static_cast<uint16_t>(top);
    return select_row(context, t, top + t.visible_rows - 1, false);
}

uint16_t previous_page(yvContext* context, Table& t) {
    if (t.row_count == 0) return wgOk;
    int top = std::max(t.top - t.visible_rows, 0);
    t.top = static_cast<uint16_t>(top);
    return select_row(context, t, top, false);
}

uint16_t insert_row(yvContext* context, Table& t, int at) {
    if (at > t.row_count) return wgOutOfRange;
    if (uint16_t code = commit(context, t)) return code;
    if (uint16_t code = reserve_rows(context, t, t.row_count + 1u)) return code;
    // the spare row's cells (emptied) become the new row; the others move down as records
    uiString* spare = t.rows[t.row_count];
    clear_row(context, t, spare);
    std::memmove(t.rows + at + 1, t.rows + at, sizeof(uiString*) * (t.row_count - at));
    t.rows[at] = spare;
    ++t.row_count;
    t.current_column = t.first_editable;
    select_row(context, t, at, false);
    refresh_rows(context, t);
    damage_from(context, t, at);
    report(context, t, wgtbOpRowInserted, at);
    return wgOk;
}

uint16_t delete_row(yvContext* context, Table& t) {
    const int d = t.current_row;
    if (d < 0) return wgOk;
    if (uint16_t code = commit(context, t)) return code;
    uiString* gone = t.rows[d];
    clear_row(context, t, gone);
    std::memmove(t.rows + d, t.rows + d + 1, sizeof(uiString*) * (t.row_count - d - 1));
    t.rows[t.row_count - 1] = gone;
    --t.row_count;
    t.current_column = t.first_editable;
    t.current_row = -1;
    t.current_cells = nullptr;
    select_row(context, t, d, false);
    refresh_rows(context, t);
    damage_from(context, t, d);
    report(context, t, wgtbOpRowDeleted, d);
    return wgOk;
}

uint16_t duplicate_row(yvContext* context, Table& t) {
    const int from = t.current_row;
    if (from < 0) return wgOk;
    if (uint16_t code = insert_row(context, t, from + 1)) return code;
    for (uint16_t c = 0; c < t.column_count; ++c)
        if (uint16_t code = replace_cell(context, t.rows[from + 1][c], t.rows[from][c])) return code;
    t.current_row = -1;
    select_row(context, t, from + 1, false);
    damage_from(context, t, from + 1);
    report(context, t, wgtbOpRowDuplicated, from);
    return wgOk;
}

// ---- attributes

uint16_t set_columns(yvContext* context, Table& t, const wgtbAttrs& a) {
    t.columns = static_cast<ColumnState*>(_UIAPCAL(context, sizeof(ColumnState) * a.column_count));
    if (!t.columns) return wgStrNoMemory;
    std::memset(t.columns, 0, sizeof(ColumnState) * a.column_count);
    t.column_count = a.column_count;
    t.first_editable = -1;
    for (uint16_t c = 0; c < a.column_count; ++c) {
        const wgtbColumn& given = a.columns[c];
        ColumnState& column = t.columns[c];
        column.alignment = default_alignment;
        column.editable = 1;
        if ((given.mask & wgtbColName) && copy_string(context, column.name, given.name) != 0) return wgStrNoMemory;
        if (given.mask & wgtbColWidth)
            column.width = column.requested = static_cast<int16_t>(std::min<int>(given.width, 0x7FFF));
        if (given.mask & wgtbColEditable) column.editable = given.editable;
        if (!column.editable) t.all_editable = 0;
        if (given.mask & wgtbColAlignment) column.alignment = given.alignment;
        if (column.editable && t.first_editable < 0) t.first_editable = static_cast<int16_t>(c);
    }
    return wgOk;
}

uint16_t set_rows(yvContext* context, Table& t, const wgtbAttrs& a) {
    // Rows dropped by a smaller count are emptied, so that a later growth does not show their old texts.
    for (uint16_t r = a.row_count; r < t.row_count; ++r) clear_row(context, t, t.rows[r]);
    if (uint16_t code = reserve_rows(context, t, a.row_count)) return code;
    t.row_count = a.row_count;
    if (!a.rows) return wgOk;
    for (uint16_t r = 0; r < a.row_count; ++r) {
        if (!a.rows[r]) continue;
        for (uint16_t c = 0; c < t.column_count; ++c) {
            const uiString& given = a.rows[r][c];
            if (!given.text) continue;
            if (uint16_t code = replace_cell(context, t.rows[r][c], given)) return code;
        }
    }
    return wgOk;
}

uint16_t apply(yvContext* context, Table& t, const wgtbAttrs& a, bool creating) {
    if (a.mask & wgtbFitColumns) t.fit = a.fit_columns ? 1 : 0;
    if (a.mask & wgtbColumns)
        if (uint16_t code = set_columns(context, t, a)) return code;
    if (a.mask & wgtbRows)
        if (uint16_t code = set_rows(context, t, a)) return code;
    t.top = 0;
    t.current_cells = nullptr;
    t.current_column = t.first_editable;
    if (creating) t.current_row = t.row_count ? 0 : -1;
    return wgOk;
}

uint16_t fill(yvContext* context, Table& t, wgtbAttrs& a) {
    if (uint16_t code = commit(context, t)) return code;
    if (a.mask & wgtbFitColumns) a.fit_columns = static_cast<uint16_t>(t.fit);
    if (a.mask & wgtbCurrent) {
        a.current_row = t.current_row;
        a.current_column = t.current_column;
    }
    if (a.mask & wgtbColumns) {
        a.column_count = 0;
        a.columns = static_cast<wgtbColumn*>(_UIAPCAL(context, sizeof(wgtbColumn) * t.column_count));
        if (!a.columns) return wgStrNoMemory;
        std::memset(a.columns, 0, sizeof(wgtbColumn) * t.column_count);
        for (uint16_t c = 0; c < t.column_count; ++c) {
            const ColumnState& column = t.columns[c];
            wgtbColumn& out = a.columns[c];
            out.mask = wgtbColWidth | wgtbColName | wgtbColAlignment | wgtbColEditable;
            out.width = static_cast<uint16_t>(column.requested);
            out.alignment = column.alignment;
            out.editable = column.editable;
            a.column_count = static_cast<uint16_t>(c + 1);
            if (copy_string(context, out.name, column.name) != 0) return wgStrNoMemory;
        }
    }
    if (a.mask & wgtbRows) {
        a.row_count = 0;
        a.rows = nullptr;
        if (t.row_count == 0) return wgOk;
        a.rows = static_cast<uiString**>(_UIAPCAL(context, sizeof(uiString*) * t.row_count));
        if (!a.rows) return wgStrNoMemory;
        for (uint16_t r = 0; r < t.row_count; ++r) {
            a.rows[r] = new_cells(context, t.column_count);
            if (!a.rows[r]) return wgStrNoMemory;
            a.row_count = static_cast<uint16_t>(r + 1);
            for (uint16_t c = 0; c < t.column_count; ++c)
                if (copy_string(context, a.rows[r][c], t.rows[r][c]) != 0) return wgStrNoMemory;
        }
    }
    return wgOk;
}

void free_rows(yvContext* context, uiString** rows, uint16_t row_count, uint16_t column_count, bool texts) {
    if (!rows) return;
    for (uint16_t r = 0; r < row_count; ++r) {
        if (!rows[r]) continue;
        if (texts)
            for (uint16_t c = 0; c < column_count; ++c) clear_string(context, rows[r][c]);
        _UIAPCFR(context, rows[r]);
    }
    _UIAPCFR(context, rows);
}

void free_attributes(yvContext* context, wgtbAttrs& a) {
    if ((a.mask & wgtbColumns) && a.columns) {
        for (uint16_t c = 0; c < a.column_count; ++c)
            if (a.columns[c].mask & wgtbColName) clear_string(context, a.columns[c].name);
        _UIAPCFR(context, a.columns);
        a.columns = nullptr;
        a.column_count = 0;
    }
    if ((a.mask & wgtbRows) && a.rows) {
        free_rows(context, a.rows, a.row_count, a.column_count, true);
        a.rows = nullptr;
        a.row_count = 0;
    }
}

// ---- children and their handlers

void field_callback(yvContext* context, uiEvent* event, uintptr_t user_data) {
    auto* t = reinterpret_cast<Table*>(user_data);
    if (!t || !event) return;
    int column = -1;
    for (uint16_t c = 0; c < t->column_count; ++c)
        if (t->columns[c].field == event->target) column = c;
    if (column < 0) return;
    if (event->op == uiOpFocusIn) t->current_column = static_cast<int16_t>(column);
    if ((event->op == uiOpFieldTextChanged || event->op == uiOpTextEditChanged) && !t->filling) {
        t->columns[column].modified = 1;
        report(context, *t, wgtbOpCellChanged, t->current_row, column);
    }
}

bool move_by_key(yvContext* context, Table& t, uiEvent& event) {
    switch (_UIKYCTS(context, event.data.key.code)) {
        case key_symbol::up:
            if (t.current_row > 0) select_row(context, t, t.current_row - 1, false);
            break;
        case key_symbol::down:
            if (t.current_row >= 0 && t.current_row + 1 < t.row_count) select_row(context, t, t.current_row + 1, false);
            break;
        case key_symbol::page_up:
            previous_page(context, t);
            break;
        case key_symbol::page_down:
            next_page(context, t);
            break;
        default:
            return false;
    }
    uiSetKeyHandled(&event, 1);
    return true;
}

void cells_callback(yvContext* context, uiEvent* event, uintptr_t user_data) {
    auto* t = reinterpret_cast<Table*>(user_data);
    if (!t || !event || event->target != t->cells) return;
    switch (event->op) {
        case uiOpKey:
            move_by_key(context, *t, *event);
            break;
        case uiOpButtonPress: {
            const int row = (event->data.press.y + t->row_separator) / t->row_height;
            int x = 0;
            for (uint16_t c = 0; c < t->column_count; ++c) {
                x += column_span(*t, c);
                if (event->data.press.x < x) {
                    t->current_column = static_cast<int16_t>(c);
                    break;
                }
            }
            select_row(context, *t, row, true);  // below the rows: the last row
            break;
        }
        case uiOpExpose:
            paint_cells(context, *t, *event);
            break;
        default:
            break;
    }
}

uiFont* derived_font(yvContext* context, uiFont* font, uint16_t weight) {
    uiFontSpec spec{};
    spec.mask = uiFnWeight;
    spec.weight = weight;
    uiFont* derived = _UIFNDE(context, font, &spec);
    return derived ? derived : font;
}

bool build_children(yvContext* context, uiView* view, Table& t) {
    uiViewAttrs look{};
    look.mask = uiVwInnerSize | uiVwFgColor | uiVwBgColor | uiVwFont;
    if (_UIVWG(context, view, &look) != uiOk) return false;
    uiFont* font = look.font ? look.font : view_font(context, view);
    FontMeasures measures = measure_font(context, font);
    t.ascent = measures.ascent;
    t.line_spacing = measures.line_spacing;
    t.maximum_width = measures.maximum_width;
    t.row_height = static_cast<int16_t>(2 * t.vertical_margin + t.line_spacing + t.row_separator);
    t.foreground = look.fgcolor;
    t.background = look.bgcolor;
    t.header_font = derived_font(context, font, header_weight);
    t.cell_font = derived_font(context, font, cell_weight);

    if (look.innerwd <= 0) {
        for (uint16_t c = 0; c < t.column_count; ++c)
            if (!t.columns[c].width) t.columns[c].width = static_cast<int16_t>(name_width(t, t.columns[c]));
        uiViewGeometry natural = natural_size(t);
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        size.innerwd = natural.answer[2];
        size.innerht = natural.answer[3];
        _UIVRS(context, view, &size, nullptr);
        look.innerwd = size.innerwd;
        look.innerht = size.innerht;
    }

    uiViewAttrs drawn{};
    drawn.mask = uiVwCallback | uiVwPosition | uiVwInnerSize | uiVwCanvasMovable | uiVwPrivate | uiVwFont;
    drawn.callback = cells_callback;
    drawn.userdata = reinterpret_cast<uintptr_t>(&t);
    drawn.y = static_cast<int16_t>(header_height(t));
    drawn.innerwd = look.innerwd;
    drawn.innerht = static_cast<int16_t>(std::max(look.innerht - header_height(t), 0));
    drawn.canvasmovable = 1;
    drawn.private_view = 1;
    drawn.font = t.cell_font;
    uiDnAttrs canvas{};
    t.cells = _UIDNC(context, view, &drawn, &canvas);
    if (!t.cells) return false;
    _UIVWMP(context, t.cells);

    for (uint16_t c = 0; c < t.column_count; ++c) {
        ColumnState& column = t.columns[c];
        uiViewAttrs label_generic{};
        label_generic.mask = uiVwPrivate | uiVwFont;
        label_generic.private_view = 1;
        label_generic.font = t.header_font;
        uiLbAttrs label{};
        label.mask = uiLbAlignment | uiLbLabel;
        label.alignment = uiLbCentre;
        label.label = column.name.text ? column.name : uiString{"", 0, 0};
        column.label = _UILBC(context, view, &label_generic, &label);
        if (!column.label) return false;
        _UIVWMP(context, column.label);

        uiViewAttrs field_generic{};
        field_generic.mask = uiVwCallback | uiVwNavigable | uiVwTabStop | uiVwFgColor | uiVwBgColor | uiVwFont |
                             uiVwBorderUse | uiVwPrivate | uiVwHighlightFocus;
        field_generic.callback = field_callback;
        field_generic.userdata = reinterpret_cast<uintptr_t>(&t);
        field_generic.navigable = field_generic.tabstop = column.editable ? 1 : 0;
        field_generic.fgcolor = t.foreground;
        field_generic.bgcolor = t.background;
        field_generic.font = t.cell_font;
        field_generic.borderuse = 0;
        field_generic.private_view = 1;
        field_generic.highlightfocus = 1;
        uiFiAttrs field{};
        field.mask = uiFiAlignment | uiFiEditable;
        field.alignment = column.alignment;
        field.editable = column.editable;
        column.field = _UIFIC(context, t.cells, &field_generic, &field);
        if (!column.field) return false;
        _UIVWMP(context, column.field);
    }
    return true;
}

void release(yvContext* context, Table& t) {
    if (t.columns) {
        for (uint16_t c = 0; c < t.column_count; ++c) clear_string(context, t.columns[c].name);
        _UIAPCFR(context, t.columns);
        t.columns = nullptr;
    }
    free_rows(context, t.rows, t.capacity, t.column_count, true);
    t.rows = nullptr;
    t.capacity = t.row_count = 0;
}

int setup(yvContext* context, uiView* view, Table& t, wgtbAttrs* attributes, const uiViewAttrs*, uint16_t) {
    t.view = view;
    t.fit = 1;
    t.all_editable = 1;
    t.first_editable = -1;
    t.current_row = -1;
    t.platform = static_cast<int16_t>(_UIAPQP());
    uiFiAttrs probe{};
    probe.mask = uiFiAlignment;
    _UIFIU(context, &probe);
    t.alignment_supported = (probe.mask & uiFiAlignment) ? 1 : 0;
    t.column_separator = column_separator;
    t.row_separator = row_separator;
    t.separator_style = separator_style;
    t.horizontal_margin = horizontal_margin;
    t.vertical_margin = vertical_margin;
    t.field_inset = field_inset;
    if (apply(context, t, *attributes, true) != wgOk) return wgFailed;
    if (!build_children(context, view, t)) return wgFailed;
    lay_out(context, t);
    if (t.row_count) {
        t.current_row = -1;
        select_row(context, t, 0, false);
    } else {
        hide_fields(context, t);
    }
    return wgOk;
}

uiView* create_method(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                      void* attributes, uint16_t kind) {
    auto* a = static_cast<wgtbAttrs*>(attributes);
    if (!a || !(a->mask & wgtbColumns) || a->column_count < 1 || !a->columns) return nullptr;
    static const uiViewAttrs none{};
    uiViewAttrs copy = generic ? *generic : none;
    copy.mask |= uiVwBorderUse | uiVwBorderWidth | uiVwBorderBevel;
    copy.borderuse = 1;
    copy.borderwd = 1;
    copy.borderbevel = 0;
    return create_view<Table, wgtbAttrs>(context, view_class, parent, &copy, a, kind, setup, release);
}

uiStatus event_method(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    auto* t = static_cast<Table*>(instance);
    if (!t || !event) return uiOk;
    switch (event->op) {
        case uiOpViewCreated:
            pass_on(context, view, t, event, release);
            if (_UIVWGP(context, view)) {
                lay_out(context, *t);
                _UIVWAD(context, view, nullptr);
                _UIVWAD(context, t->cells, nullptr);
            }
            return uiOk;
        case uiOpViewDestroy:
            detach_bar(context, t->vertical_bar);
            detach_bar(context, t->horizontal_bar);
            return pass_on(context, view, t, event, release);
        case uiOpFocusIn:
        case uiOpFocusOut:
            return pass_on(context, view, t, event, release);
        case uiOpResize:
            lay_out(context, *t);
            _UIVWAD(context, view, nullptr);
            _UIVWAD(context, t->cells, nullptr);
            return uiOk;
        case uiOpGeometryRequest:
            if (auto* geometry = static_cast<uiViewGeometry*>(event->data.request.record)) {
                uiViewGeometry natural = natural_size(*t);
                std::copy(std::begin(natural.answer), std::end(natural.answer), geometry->answer);
            }
            return pass_on(context, view, t, event, release);
        case uiOpExpose:
            paint_header(context, *t);
            return uiOk;
        case uiOpScrollNotice1:
            keep_scroll_bar(*event, t->horizontal_bar, t->vertical_bar);
            update_scroll_bars(context, *t);
            return uiOk;
        case uiOpScrollNotice2:
            if (!event->data.scroll.horizontal && event->data.scroll.value != t->top && event->data.scroll.value >= 0) {
                t->top = static_cast<uint16_t>(event->data.scroll.value);
                set_canvas_origin(context, *t);
            }
            return uiOk;
        default:
            if (event->op >= uiOpClient) return pass_on(context, view, t, event, release);
            return uiOk;
    }
}

// ---- resources

constexpr Key<wgtbAttrs> table_keys[] = {
    {"fitcols", NodeKind::Bool, wgtbFitColumns, &wgtbAttrs::fit_columns},
};

int save_grid(yvContext* context, const wgtbAttrs& a, kazNode* attrs) {
    if (a.mask & wgtbColumns) {
        if (!_KAZNSUW(context, attrs, "numcols", a.column_count)) return wgFailed;
        kazNode* list = _KAZNCL(context, attrs, "columns");
        if (!list) return wgFailed;
        uint8_t unit = 0;
        _KAZUKGS(context, &unit);
        for (uint16_t c = 0; c < a.column_count; ++c) {
            const wgtbColumn& column = a.columns[c];
            kazNode* record = _KAZNCT(context, list, "@tail");
            if (!record) return wgFailed;
            if (column.mask & wgtbColName) {
                std::string_view name = string_view(column.name);
                yvString text{const_cast<char*>(name.data()), static_cast<uint16_t>(name.size()), column.name.charset};
                if (!_KAZNSS(context, record, "name", &text)) return wgFailed;
            }
            if (column.mask & wgtbColWidth) {
                int32_t value = column.width;
                if (_KAZUKFH(context, column.width, unit, &value) != 0) return wgFailed;
                kazMeasure measure{unit, 0, value};
                if (!_KAZNSL(context, record, "width", &measure)) return wgFailed;
            }
            if ((column.mask & wgtbColEditable) && !_KAZNSBO(context, record, "editable", column.editable ? 1 : 0))
                return wgFailed;
            if ((column.mask & wgtbColAlignment) &&
                !_KAZNSEW(context, record, "alignment", static_cast<uint16_t>(std::max<int16_t>(column.alignment, 0))))
                return wgFailed;
        }
    }
    if (a.mask & wgtbRows) {
        if (!_KAZNSUW(context, attrs, "numrows", a.row_count)) return wgFailed;
        kazNode* list = _KAZNCL(context, attrs, "cells");
        if (!list) return wgFailed;
        for (uint16_t r = 0; r < a.row_count; ++r) {
            for (uint16_t c = 0; c < a.column_count; ++c) {
                kazNode* record = _KAZNCT(context, list, "@tail");
                std::string_view value = a.rows && a.rows[r] ? string_view(a.rows[r][c]) : std::string_view{};
                yvString text{const_cast<char*>(value.data()), static_cast<uint16_t>(value.size()),
                              a.rows && a.rows[r] ? a.rows[r][c].charset : uint16_t{0}};
                if (!record || !_KAZNSS(context, record, "value", &text)) return wgFailed;
            }
        }
    }
    return wgOk;
}

/// A text below a record into a client copy; false when absent or unreadable.
bool read_text(yvContext* context, kazNode* record, const char* key, uiString& out) {
    if (_KAZNTY(context, record, key) != kazTypeString) return false;
    yvString text{};
    if (_KAZNGSG(context, record, key, &text) != 0) return false;
    uiString bounded{text.text,
                     static_cast<int16_t>(text.text ? std::min<size_t>(strnlen(text.text, text.length), 0x7FFF) : 0),
                     text.charset};
    int code = copy_string(context, out, bounded);
    if (text.text) _KAZCFR(context, text.text);
    return code == 0;
}

int load_grid(yvContext* context, wgtbAttrs& a, kazNode* attrs) {
    uint16_t declared = 0;
    if (_KAZNGUW(context, attrs, "numcols", &declared) == 0) {
        kazNode* list = _KAZNFD(context, attrs, "columns");
        const int present = list ? std::max(_KAZNNC(context, list, ""), 0) : 0;
        const uint16_t count = static_cast<uint16_t>(std::min<int>(declared, present));
        a.columns = count ? static_cast<wgtbColumn*>(_UIAPCAL(context, sizeof(wgtbColumn) * count)) : nullptr;
        if (count && !a.columns) return wgFailed;
        if (a.columns) std::memset(a.columns, 0, sizeof(wgtbColumn) * count);
        a.column_count = 0;
        a.mask |= wgtbColumns;
        kazNode* record = count ? _KAZNFD(context, list, "@first") : nullptr;
        for (; record && a.column_count < count; record = _KAZNFD(context, record, "@next")) {
            wgtbColumn& column = a.columns[a.column_count++];
            if (read_text(context, record, "name", column.name)) column.mask |= wgtbColName;
            kazMeasure measure{};
            int16_t pixels = 0;
            if (_KAZNGL(context, record, "width", &measure) == 0 &&
                _KAZUKTH(context, measure.value, measure.unit, &pixels) == 0 && pixels >= 0) {
                column.width = static_cast<uint16_t>(pixels);
                column.mask |= wgtbColWidth;
            }
            uint16_t word = 0;
            if (_KAZNGEW(context, record, "alignment", &word) == 0) {
                column.alignment = static_cast<int16_t>(word);
                column.mask |= wgtbColAlignment;
            }
            if (_KAZNGBO(context, record, "editable", &word) == 0) {
                column.editable = static_cast<int16_t>(word);
                column.mask |= wgtbColEditable;
            }
        }
    }
    uint16_t rows = 0;
    if (_KAZNGUW(context, attrs, "numrows", &rows) != 0) return wgOk;
    // Rows need their columns, and the cells must be exactly rows x columns.
    kazNode* cells = _KAZNFD(context, attrs, "cells");
    const int present = cells ? _KAZNNC(context, cells, "") : -1;
    if (!(a.mask & wgtbColumns) || a.column_count == 0 || present != rows * a.column_count) return wgFailed;
    a.rows = rows ? static_cast<uiString**>(_UIAPCAL(context, sizeof(uiString*) * rows)) : nullptr;
    if (rows && !a.rows) return wgFailed;
    a.row_count = 0;
    a.mask |= wgtbRows;
    kazNode* record = rows ? _KAZNFD(context, cells, "@first") : nullptr;
    for (uint16_t r = 0; r < rows; ++r) {
        a.rows[r] = new_cells(context, a.column_count);
        if (!a.rows[r]) return wgFailed;
        a.row_count = static_cast<uint16_t>(r + 1);
        for (uint16_t c = 0; c < a.column_count && record; ++c, record = _KAZNFD(context, record, "@next"))
            read_text(context, record, "value", a.rows[r][c]);
    }
    return wgOk;
}

uiView* create_for_load(yvContext* context, uiView* parent, uiViewAttrs* generic, wgtbAttrs* attributes);
uint16_t get_for_save(yvContext* context, uiView* view, wgtbAttrs* attributes);
void free_for_load(yvContext* context, wgtbAttrs* attributes) {
    if (attributes) free_attributes(context, *attributes);
}
uiViewClass* view_class(yvContext* context) {
    return find_or_create_class(context, table_class);
}

const Family<wgtbAttrs> table_family{
    .spec = table_class,
    .view_class = view_class,
    .keys = table_keys,
    .save_mask = wgtbAll,
    .create = create_for_load,
    .get = get_for_save,
    .free = free_for_load,
    .save_more = save_grid,
    .load_more = load_grid,
};

}  // namespace
}  // namespace defkit::controls

using namespace defkit::controls;

DEFKIT_API uint16_t _WGTBSU(yvContext* context) {
    return start_up(context, table_class);
}

DEFKIT_API uiViewClass* _WGTBVC(yvContext* context) {
    return view_class(context);
}

DEFKIT_API uiView* _WGTBC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgtbAttrs* attributes) {
    return create_in(context, _WGTBVC(context), parent, generic, attributes);
}

DEFKIT_API uint16_t _WGTBS(yvContext* context, uiView* view, wgtbAttrs* attributes) {
    Table* t = table_of(context, view);
    if (!t || !attributes) return wgFailed;
    if (attributes->mask & wgtbColumns) return uiCreationOnly;
    const int16_t fit = t->fit;
    if (uint16_t code = commit(context, *t)) return code;
    uint16_t code = apply(context, *t, *attributes, false);
    t->current_row = -1;
    select_row(context, *t, 0, false);
    if (code) return code;
    if (attributes->mask & wgtbRows) refresh_rows(context, *t);
    if (t->fit != fit) code = static_cast<uint16_t>(lay_out(context, *t));
    if (!code && ((attributes->mask & wgtbRows) || t->fit != fit)) {
        _UIVWAD(context, view, nullptr);
        _UIVWAD(context, t->cells, nullptr);
    }
    return code;
}

DEFKIT_API uint16_t _WGTBG(yvContext* context, uiView* view, wgtbAttrs* attributes) {
    Table* t = table_of(context, view);
    if (!t || !attributes) return wgFailed;
    uint16_t code = fill(context, *t, *attributes);
    if (code) free_attributes(context, *attributes);
    return code;
}

DEFKIT_API void _WGTBF(yvContext* context, wgtbAttrs* attributes) {
    if (attributes) free_attributes(context, *attributes);
}

DEFKIT_API uiString** _WGTBALLC(yvContext* context, uint32_t rows_and_columns) {
    const auto rows = static_cast<uint16_t>(rows_and_columns & 0xFFFF);
    const auto columns = static_cast<uint16_t>(rows_and_columns >> 16);
    if (rows == 0) return nullptr;
    auto* array = static_cast<uiString**>(_UIAPCAL(context, sizeof(uiString*) * rows));
    if (!array) return nullptr;
    std::memset(array, 0, sizeof(uiString*) * rows);
    for (uint16_t r = 0; r < rows; ++r) {
        array[r] = new_cells(context, columns);
        if (!array[r]) {
            free_rows(context, array, rows, columns, false);
            return nullptr;
        }
    }
    return array;
}

DEFKIT_API void _WGTBFREC(yvContext* context, uiString** rows, uint16_t row_count, uint16_t column_count,
                          uint16_t flag) {
    free_rows(context, rows, row_count, column_count, flag == 1);
}

DEFKIT_API uint16_t _WGTBGCEL(yvContext* context, uiView* view, uint16_t row, uint16_t column, uiString* out) {
    Table* t = table_of(context, view);
    if (!t || !out) return wgFailed;
    if (uint16_t code = commit(context, *t)) return code;
    if (row >= t->row_count || column >= t->column_count) return wgOutOfRange;
    return static_cast<uint16_t>(copy_string(context, *out, t->rows[row][column]));
}

DEFKIT_API uint16_t _WGTBGROW(yvContext* context, uiView* view, uint16_t row, uiString* out) {
    Table* t = table_of(context, view);
    if (!t || !out) return wgFailed;
    if (uint16_t code = commit(context, *t)) return code;
    if (row >= t->row_count) return wgOutOfRange;
    for (uint16_t c = 0; c < t->column_count; ++c) {
        if (copy_string(context, out[c], t->rows[row][c]) != 0) {
            for (uint16_t done = 0; done < c; ++done) clear_string(context, out[done]);
            return wgStrNoMemory;
        }
    }
    return wgOk;
}

DEFKIT_API uint16_t _WGTBSCEL(yvContext* context, uiView* view, uint16_t row, uint16_t column, const uiString* text) {
    Table* t = table_of(context, view);
    if (!t || !text) return wgFailed;
    if (uint16_t code = commit(context, *t)) return code;
    if (row >= t->row_count || column >= t->column_count) return wgOutOfRange;
    if (uint16_t code = replace_cell(context, t->rows[row][column], *text)) return code;
    t->columns[column].modified = 1;
    if (row == t->current_row)
        show_in_field(context, *t, column, t->rows[row][column],
                      static_cast<int32_t>(source_length(t->rows[row][column])));
    else
        damage_from(context, *t, row);
    report(context, *t, wgtbOpCellChanged, row, column);
    return wgOk;
}

DEFKIT_API uint16_t _WGTBRINS(yvContext* context, uiView* view) {
    Table* t = table_of(context, view);
    if (!t) return wgFailed;
    if (!t->all_editable) return wgFailed;
    return insert_row(context, *t, std::max<int>(t->current_row, 0));
}

DEFKIT_API uint16_t _WGTBRDEL(yvContext* context, uiView* view) {
    Table* t = table_of(context, view);
    if (!t || !t->all_editable) return wgFailed;
    return delete_row(context, *t);
}

DEFKIT_API uint16_t _WGTBRDUP(yvContext* context, uiView* view) {
    Table* t = table_of(context, view);
    if (!t || !t->all_editable) return wgFailed;
    return duplicate_row(context, *t);
}

DEFKIT_API uint16_t _WGTBMNR(yvContext* context, uiView* view) {
    Table* t = table_of(context, view);
    if (!t) return wgFailed;
    if (t->current_row >= 0 && t->current_row + 1 < t->row_count) select_row(context, *t, t->current_row + 1, false);
    return wgOk;
}

DEFKIT_API uint16_t _WGTBMPR(yvContext* context, uiView* view) {
    Table* t = table_of(context, view);
    if (!t) return wgFailed;
    if (t->current_row > 0) select_row(context, *t, t->current_row - 1, false);
    return wgOk;
}

DEFKIT_API uint16_t _WGTBMNS(yvContext* context, uiView* view) {
    Table* t = table_of(context, view);
    return t ? next_page(context, *t) : uint16_t{wgFailed};
}

DEFKIT_API uint16_t _WGTBMPS(yvContext* context, uiView* view) {
    Table* t = table_of(context, view);
    return t ? previous_page(context, *t) : uint16_t{wgFailed};
}

namespace defkit::controls {
namespace {
uiView* create_for_load(yvContext* context, uiView* parent, uiViewAttrs* generic, wgtbAttrs* attributes) {
    return _WGTBC(context, parent, generic, attributes);
}
uint16_t get_for_save(yvContext* context, uiView* view, wgtbAttrs* attributes) {
    return _WGTBG(context, view, attributes);
}
}  // namespace
}  // namespace defkit::controls

DEFKIT_API int _WGTBRSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_view(context, table_family, view, node, name);
}

DEFKIT_API int _WGTBRSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    return save_attrs(context, table_family, *static_cast<const wgtbAttrs*>(attributes), node, name);
}

DEFKIT_API int _WGTBRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_view(context, table_family, view, parent, node, name);
}

DEFKIT_API int _WGTBRLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    auto& a = *static_cast<wgtbAttrs*>(attributes);
    int code = load_attrs(context, table_family, a, node, name);
    if (code != wgOk) free_attributes(context, a);
    return code;
}

DEFKIT_API int _WGTBREG(yvContext* context) {
    const kazClassOps ops{0, _WGTBRSV, _WGTBRSA, _WGTBRLV, nullptr, _WGTBRLA, 0, nullptr};
    return register_family<table_family>(context, ops);
}
