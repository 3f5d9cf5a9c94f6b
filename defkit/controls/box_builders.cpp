// The builders of the usual stack shapes: an aligned row or column of views, a bar of equal-sized buttons and a
// grid, and the calls that add springs to what they built.
#include "box_internal.h"

#include <initializer_list>

namespace defkit::controls::box {
namespace {

// attach_grid stores the description under this key and second key and grid_of looks it up by the
// same pair, so the two uses have to change together.
constexpr uint8_t grid_key = 2;
constexpr uint16_t grid_second_key = 0;
// Written into a new Grid by attach_grid and compared by grid_of before the record is used.
constexpr uint8_t grid_tag = 3;

/// The grid description kept as the grid stack's property.
struct GridCellStacks {
    // Both stacks hold the same view. The one in the row settles its vertical place and height,
    // the one in the column its horizontal place and width. Each is null until its build pass has
    // made it.
    wgbxStack* in_row;
    wgbxStack* in_column;
};

struct Grid {
    uint8_t tag;
    uint16_t rows;
    uint16_t columns;
    GridCellStacks* cells;  // rows x columns entries, or null
};

// A spring's mask names the fields that are given. The rigid mask covers shrink and stretch, so
// their zeros count as limits; the elastic mask names the slot and the natural length alone.
constexpr uint32_t rigid_mask = wgbxSpSlot | wgbxSpNatural | wgbxSpShrink | wgbxSpStretch;
constexpr uint32_t elastic_mask = wgbxSpSlot | wgbxSpNatural;
constexpr uint32_t fixed_mask = rigid_mask | wgbxSpElasticity;

// With shrink and stretch 0, read_spring gives min = natural = max: a natural of 5 reads as 5, 5,
// 5. The natural may also be a negative policy value, which is resolved first.
constexpr wgbxSpring rigid(uint8_t slot, int16_t natural) {
    return wgbxSpring{rigid_mask, slot, natural, 0, 0, 0};
}
// Unbounded shrink and stretch read as min 0 and no maximum, so a natural of 12 may end up
// anywhere from 0 upwards.
constexpr wgbxSpring elastic(uint8_t slot, int16_t natural) {
    return wgbxSpring{elastic_mask, slot, natural, wgbxUnbounded, wgbxUnbounded, 0};
}
/// A gap of length 0 that neither shrinks nor stretches and has no elasticity.
constexpr wgbxSpring closed(uint8_t slot) {
    return wgbxSpring{fixed_mask, slot, 0, 0, 0, 0};
}

/// A few springs for a new stack; a stack never takes more than one per slot.
struct SpringList {
    std::array<wgbxSpring, wgbxSlotCount> items{};
    uint16_t count = 0;
    SpringList() = default;
    SpringList(std::initializer_list<wgbxSpring> springs) {
        for (const wgbxSpring& spring : springs) push_back(spring);
    }
    void push_back(const wgbxSpring& spring) {
        // A spring beyond the slot count is dropped silently, so the list can't overrun its array.
        if (count < items.size()) items[count++] = spring;
    }
    bool empty() const { return count == 0; }
    uint16_t size() const { return count; }
    wgbxSpring* data() { return items.data(); }
};

struct Springs {
    SpringList own, child;
};

// The attributes point into the arrays of `springs`, which therefore has to outlive the creation
// call. An empty list leaves its mask bit clear and its pointer null.
wgbxStack* make_stack(yvContext* context, wgbxStack* reference, uint8_t position, uint8_t kind, Springs& springs,
                      uint8_t dimensions = wgbxBothAxes) {
    wgbxStackAttrs a{};
    a.mask = wgbxStKind | wgbxStDimensions;
    a.kind = kind;
    a.dimensions = dimensions;
    if (!springs.own.empty()) {
        a.mask |= wgbxStSprings;
        a.springcnt = static_cast<uint16_t>(springs.own.size());
        a.springs = springs.own.data();
    }
    if (!springs.child.empty()) {
        a.mask |= wgbxStChildSprings;
        a.cspringcnt = static_cast<uint16_t>(springs.child.size());
        a.csprings = springs.child.data();
    }
    return _WGBXTC(context, reference, position, &a);
}

// The view stack is appended after the parent's present children, so the order of calls is the
// order of layout. The springs come by value, which keeps the array alive until the creation call
// returns.
wgbxStack* make_view_stack(yvContext* context, wgbxStack* parent, uiView* view, bool use_baseline, SpringList own) {
    wgbxStackAttrs a{};
    a.mask = wgbxStKind | wgbxStView;
    a.kind = wgbxViewStack;
    a.view = view;
    if (use_baseline) {
        a.mask |= wgbxStUseBaseline;
        a.usebaseline = 1;
    }
    if (!own.empty()) {
        a.mask |= wgbxStSprings;
        a.springcnt = static_cast<uint16_t>(own.size());
        a.springs = own.data();
    }
    return _WGBXTC(context, parent, wgbxLastChild, &a);
}

SpringList alignment(uint8_t align, bool horizontal, int16_t spacing) {
    SpringList springs;
    // _WGBXACS writes straight into the array and bypasses push_back, so the count has to be taken
    // from its result. It writes at most four springs.
    springs.count = _WGBXACS(springs.data(), align, horizontal, spacing);
    return springs;
}

/// The release callback of the grid property; its client data is the context.
void release_grid(void* client_data, uintptr_t value) {
    auto* context = static_cast<yvContext*>(client_data);
    auto* grid = reinterpret_cast<Grid*>(value);
    if (!grid) return;
    // The cells go first, because their address is held in the grid record that is freed next.
    _UIAPCFR(context, grid->cells);
    _UIAPCFR(context, grid);
}

void attach_grid(yvContext* context, wgbxStack* stack, const wgbxGridAttrs& a) {
    auto* grid = static_cast<Grid*>(_UIAPCAL(context, sizeof(Grid)));
    // Without memory the grid stack simply has no description: grid_of returns null and the stacks
    // are still built, but _WGBXGAE fails for its cells.
    if (!grid) return;
    *grid = Grid{grid_tag, 0, 0, nullptr};
    // Cells are recorded only when columns, rows and cells are all given. Otherwise a 0 x 0
    // description is attached, and cell_entry finds nothing in it.
    const bool complete = (a.mask & wgbxGrColumns) && (a.mask & wgbxGrRows) && (a.mask & wgbxGrCells);
    if (complete && a.rowcnt && a.columncnt) {
        // Widened before multiplying, since 65535 x 65535 doesn't fit in an int.
        const size_t count = size_t(a.rowcnt) * a.columncnt;
        grid->cells = static_cast<GridCellStacks*>(_UIAPCAL(context, sizeof(GridCellStacks) * count));
        if (grid->cells) {
            std::memset(grid->cells, 0, sizeof(GridCellStacks) * count);
            // The counts are set only once the zeroed cell array exists, so a grid with nonzero
            // counts has cells behind them.
            grid->rows = a.rowcnt;
            grid->columns = a.columncnt;
        }
    }
    // On success the property holds the grid and release_grid is its release callback. On failure
    // nothing else refers to the grid, so it is freed here.
    if (_WGBXTRS(context, stack, grid_key, grid_second_key, reinterpret_cast<uintptr_t>(grid), context, release_grid) !=
        wgOk)
        release_grid(context, reinterpret_cast<uintptr_t>(grid));
}

/// The cell's entry in the grid description, or null for a cell outside it or one it does not record.
GridCellStacks* cell_entry(Grid* grid, size_t row, size_t column) {
    if (!grid || !grid->cells || row >= grid->rows || column >= grid->columns) return nullptr;
    // Entries lie row by row: with 4 columns, row 2 and column 1 give entry 2 * 4 + 1 = 9.
    return &grid->cells[row * grid->columns + column];
}

uint8_t alignment_of(const wgbxGridLine& line) {
    return (line.mask & wgbxLnAlignment) ? line.alignment : uint8_t(wgbxLeading);
}

// Rows take part in the vertical axis only. The grid stack is a column, so its main axis sums the
// rows' heights, while widths come from the separate row of columns.
void build_grid_rows(yvContext* context, wgbxStack* grid_stack, Grid* grid, const wgbxGridAttrs& a) {
    for (uint16_t r = 0; r < a.rowcnt; ++r) {
        const wgbxGridLine& line = a.rows[r];
        // The ends are closed so that spare space can't collect before the first cell or after the
        // last. The alignment springs go to the children, with -1 for no spacing between them.
        Springs springs{{closed(wgbxGapBeforeFirst), closed(wgbxGapAfterLast)},
                        alignment(alignment_of(line), false, -1)};
        if (line.mask & wgbxLnGap) springs.own.push_back(elastic(wgbxGapAbove, line.gap));
        wgbxStack* row = make_stack(context, grid_stack, wgbxLastChild, wgbxRow, springs, wgbxVertical);
        // The row stays in the grid even when it gets no cells, so its gap and its position among
        // the rows are kept.
        if (!row || !(a.mask & wgbxGrCells) || !(a.mask & wgbxGrColumns)) continue;
        for (uint16_t c = 0; c < a.columncnt; ++c) {
            const size_t index = size_t(r) * a.columncnt + c;
            // The cell array may be shorter than rows x columns. With 3 columns and 7 cells, row 2
            // gets cell 6 and stops at index 7.
            if (index >= a.cellcnt) break;
            const wgbxGridCell& cell = a.cells[index];
            // An empty cell makes no stack, so its entry stays null and _WGBXGAE fails for it.
            if (!(cell.mask & wgbxCeView) || !cell.view) continue;
            SpringList own;
            // Without a spring of its own a view stack is held at its view's size. A height
            // explicitly marked as not fixed gets an elastic spring that starts from that size.
            if ((cell.mask & wgbxCeFixedHeight) && cell.fixedheight == 0)
                own.push_back(elastic(wgbxOwnHeight, wgbxOwnSize));
            wgbxStack* stack = make_view_stack(context, row, cell.view, alignment_of(line) == wgbxBaseline, own);
            if (GridCellStacks* entry = cell_entry(grid, r, c)) entry->in_row = stack;
        }
    }
}

void build_grid_columns(yvContext* context, wgbxStack* columns_row, Grid* grid, const wgbxGridAttrs& a) {
    for (uint16_t c = 0; c < a.columncnt; ++c) {
        const wgbxGridLine& line = a.columns[c];
        Springs springs{{}, alignment(alignment_of(line), true, -1)};
        if (line.mask & wgbxLnGap) springs.own.push_back(elastic(wgbxGapLeft, line.gap));
        wgbxStack* column = make_stack(context, columns_row, wgbxLastChild, wgbxColumn, springs);
        if (!column || !(a.mask & wgbxGrCells)) continue;
        // Steps down one column of the row-by-row array: with 3 columns and 7 cells, column 1
        // visits indexes 1 and 4. Dividing the index by the column count gives the row back, here
        // 0 and 1.
        for (size_t index = c; index < a.cellcnt; index += a.columncnt) {
            const wgbxGridCell& cell = a.cells[index];
            if (!(cell.mask & wgbxCeView) || !cell.view) continue;
            SpringList own;
            if ((cell.mask & wgbxCeFixedWidth) && cell.fixedwidth == 0)
                own.push_back(elastic(wgbxOwnWidth, wgbxOwnSize));
            wgbxStack* stack = make_view_stack(context, column, cell.view, false, own);
            if (GridCellStacks* entry = cell_entry(grid, index / a.columncnt, c)) entry->in_column = stack;
        }
    }
}

// Gives null for a stack without the property or with a record of another tag, which callers pass
// on to cell_entry as "no description".
Grid* grid_of(yvContext* context, wgbxStack* stack) {
    auto* grid = reinterpret_cast<Grid*>(_WGBXTGS(context, stack, grid_key, grid_second_key));
    return grid && grid->tag == grid_tag ? grid : nullptr;
}

}  // namespace
}  // namespace defkit::controls::box

using namespace defkit::controls;
using namespace defkit::controls::box;

// The caller provides room for four springs, the most one call writes: wgbxFill with a spacing of
// 6 gives two rigid edge gaps, an elastic own size and an elastic gap of 6. A nonzero `horizontal`
// means the alignment works across, as a column's children need. A spacing of -1 writes no gap.
DEFKIT_API uint16_t _WGBXACS(wgbxSpring* springs, uint8_t align, uint16_t horizontal, int16_t spacing) {
    if (!springs) return 0;
    uint16_t n = 0;
    const bool across = horizontal != 0;
    // A rigid gap of 0 pins the child to that edge, and the opposite gap, left without a spring,
    // stretches. An alignment that pins neither edge leaves both gaps stretchable, so they share
    // the spare space.
    if (align == wgbxLeading || align == wgbxFill) springs[n++] = rigid(across ? wgbxGapLeft : wgbxGapAbove, 0);
    if (align == wgbxTrailing || align == wgbxFill) springs[n++] = rigid(across ? wgbxGapRight : wgbxGapBelow, 0);
    // The gap above becomes the largest baseline among the siblings, which puts their baselines on
    // one line; place_view then raises each view by its own baseline.
    if (align == wgbxBaseline && !across) springs[n++] = rigid(wgbxGapAbove, wgbxLargestBaseline);
    if (align == wgbxFill) springs[n++] = elastic(across ? wgbxOwnWidth : wgbxOwnHeight, wgbxOwnSize);
    // The spacing belongs to the main axis, so it uses the gap at right angles to the alignment:
    // above for a column's children, left for a row's.
    if (spacing != -1) springs[n++] = elastic(across ? wgbxGapAbove : wgbxGapLeft, spacing);
    return n;
}

DEFKIT_API wgbxStack* _WGBXAC(yvContext* context, wgbxStack* reference, uint8_t position, wgbxAlignedAttrs* a) {
    if (!a) return nullptr;
    // A row is the default; only an orientation that is given and is 0 makes a column.
    const bool row = !((a->mask & wgbxAlOrientation) && a->orientation == 0);
    const int16_t spacing = (a->mask & wgbxAlSpacing) ? a->spacing : int16_t(-1);
    const uint8_t align = (a->mask & wgbxAlAlignment) ? a->alignment : uint8_t(wgbxLeading);
    // A column's alignment springs are horizontal, a row's vertical.
    Springs springs{{rigid(wgbxGapBeforeFirst, 0), rigid(wgbxGapAfterLast, 0)}, alignment(align, !row, spacing)};
    wgbxStack* container = make_stack(context, reference, position, row ? wgbxRow : wgbxColumn, springs);
    if (!container || !(a->mask & wgbxAlElements) || !a->elements) return container;
    for (uint16_t i = 0; i < a->count; ++i) {
        const wgbxAlignedElem& element = a->elements[i];
        // Elements of a nonzero type and those without a view are skipped, and the later ones
        // still get their stacks.
        if (element.type != 0 || !(element.mask & wgbxElView) || !element.view) continue;
        SpringList own;
        if ((element.mask & wgbxElFixedHeight) && element.fixedheight == 0)
            own.push_back(elastic(wgbxOwnHeight, wgbxOwnSize));
        if ((element.mask & wgbxElFixedWidth) && element.fixedwidth == 0)
            own.push_back(elastic(wgbxOwnWidth, wgbxOwnSize));
        // An element's own gap wins over the container's spacing, because spring_at looks at a
        // stack's own springs before its parent's child springs.
        if (element.mask & wgbxElGap) own.push_back(elastic(row ? wgbxGapLeft : wgbxGapAbove, element.gap));
        // The first failed creation ends the loop, and the container is returned with the children
        // made so far.
        if (!make_view_stack(context, container, element.view, align == wgbxBaseline && row, own)) break;
    }
    return container;
}

// The child springs resolve both sizes of every button to the largest among its siblings, and
// rigid gaps of 0 hold it to the bar's edges. A null view ends the bar, whereas _WGBXAC skips an
// element without one.
DEFKIT_API wgbxStack* _WGBXBC(yvContext* context, wgbxStack* reference, uint8_t position, wgbxBarAttrs* a) {
    if (!a) return nullptr;
    const bool row = !((a->mask & wgbxBarOrientation) && a->orientation == 0);
    Springs springs{{closed(wgbxGapBeforeFirst), closed(wgbxGapAfterLast)},
                    {rigid(row ? wgbxGapAbove : wgbxGapLeft, 0), rigid(row ? wgbxGapBelow : wgbxGapRight, 0),
                     rigid(wgbxOwnHeight, wgbxLargestSibling), rigid(wgbxOwnWidth, wgbxLargestSibling)}};
    if (a->mask & wgbxBarSpacing) springs.child.push_back(rigid(row ? wgbxGapLeft : wgbxGapAbove, a->spacing));
    wgbxStack* bar = make_stack(context, reference, position, row ? wgbxRow : wgbxColumn, springs);
    if (!bar || !(a->mask & wgbxBarViews) || !a->views) return bar;
    for (uint16_t i = 0; i < a->count; ++i)
        if (!a->views[i] || !make_view_stack(context, bar, a->views[i], false, {})) break;
    return bar;
}

DEFKIT_API wgbxStack* _WGBXGRC(yvContext* context, wgbxStack* reference, uint8_t position, wgbxGridAttrs* a) {
    if (!a) return nullptr;
    Springs springs{{closed(wgbxGapBeforeFirst), closed(wgbxGapAfterLast)},
                    {rigid(wgbxGapLeft, 0), rigid(wgbxGapRight, 0)}};
    wgbxStack* grid_stack = make_stack(context, reference, position, wgbxColumn, springs);
    if (!grid_stack) return nullptr;
    // A copy, so that counts without a usable array can be set to 0 and the build loops skip them,
    // while the caller's attributes stay as they were.
    wgbxGridAttrs given = *a;
    if (!(given.mask & wgbxGrColumns) || !given.columns) given.columncnt = 0;
    if (!(given.mask & wgbxGrRows) || !given.rows) given.rowcnt = 0;
    if (!(given.mask & wgbxGrCells) || !given.cells) given.cellcnt = 0;
    // Attached before the build passes, because they record each cell's stacks in it. If that
    // failed, the lookup below gives null and the passes just record nothing.
    attach_grid(context, grid_stack, given);
    Grid* grid = grid_of(context, grid_stack);
    Springs columns_springs{{closed(wgbxGapBeforeFirst), closed(wgbxGapAfterLast)}, {}};
    // The holder of the columns takes part in the horizontal axis only, so it adds no height to
    // the grid stack's vertical sum.
    wgbxStack* columns_row = make_stack(context, grid_stack, wgbxFirstChild, wgbxRow, columns_springs, wgbxHorizontal);
    build_grid_rows(context, grid_stack, grid, given);
    if (columns_row) build_grid_columns(context, columns_row, grid, given);
    return grid_stack;
}

DEFKIT_API uint16_t _WGBXAAE(yvContext* context, wgbxStack* stack, uint16_t index, wgbxStackAttrs* a) {
    if (!stack || !a) return wgFailed;
    wgbxStack* child = _WGBXTFD(context, stack, wgbxRelFirstChild);
    // Index 0 is the first child. Running past the last one leaves `child` null and fails.
    for (uint16_t i = 0; child && i < index; ++i) child = _WGBXTFD(context, child, wgbxRelNext);
    if (!child) return wgFailed;
    // Everything but the springs is masked out, so a kind or view in the attributes has no effect.
    // The caller's mask is changed by this.
    a->mask &= wgbxStSprings;
    return _WGBXTAS(context, child, a);
}

DEFKIT_API uint16_t _WGBXGAE(yvContext* context, wgbxStack* grid_stack, uint16_t row, uint16_t column,
                             wgbxStackAttrs* a) {
    if (!grid_stack || !a) return wgFailed;
    GridCellStacks* entry = cell_entry(grid_of(context, grid_stack), row, column);
    // Both stacks are required, since the springs are applied first to the one in the row and then
    // to the one in the column.
    if (!entry || !entry->in_row || !entry->in_column) return wgFailed;
    a->mask &= wgbxStSprings;
    // A failure here returns before the stack in the column is touched.
    if (uint16_t code = _WGBXTAS(context, entry->in_row, a)) return code;
    return _WGBXTAS(context, entry->in_column, a);
}
