// Colormaps: growable arrays of colour cells with a hash of shared colours, and the palette each one builds
// lazily from its cells. A cell's palette index is its rank among the cells in use.
#include <algorithm>
#include <cstring>

#include "../windows/window_internal.h"
#include "graphics_state.h"

namespace viewkit::graphics {

namespace {

constexpr uint16_t full_component = 0xFFFF;
// This high byte is the one PALETTERGB sets: Windows then matches the colour against the palette
// selected in the device context.
constexpr win::COLORREF palette_relative = 0x02000000;
constexpr std::size_t palette_limit = 256;
constexpr uint16_t palette_version = 0x300;
constexpr win::BYTE reserved_entry = 1;  // PC_RESERVED
// The cell count is stored in 16 bits, so a larger array could not be recorded.
constexpr uint16_t most_cells = 0xFFFF;

// Uses the low bytes only, so colours that differ just in their high bytes share a bucket: 0x1200
// and 0x3400 both add 0. A search must therefore compare whole components, and a cell must sit in
// the chain of its current colour.
int bucket_of(uint16_t red, uint16_t green, uint16_t blue) {
    return ((red & 0xFF) + (green & 0xFF) + (blue & 0xFF)) % colormap_buckets;
}

/// A 16-bit component as the 8-bit value of the palette and of colour references.
win::BYTE component8(uint16_t value) {
    // Full intensity is handled apart because adding 1 to it would wrap to 0. Elsewhere the
    // addition lifts only a low byte of 0xFF into the next step: 0x80FF gives 0x81, while 0x8080
    // gives 0x80.
    if (value == full_component) return 0xFF;
    return static_cast<win::BYTE>(static_cast<uint16_t>(value + 1) >> 8);
}

/// Any type but the free one: a cell in use marked free would be lost to both the free list and the palette.
bool valid_type(uint16_t type) {
    return type != uiCellFree;
}

// A cell has one next link, used by either the free list or a bucket chain. It must be off the
// free list and hold its final colour before it is pushed.
void push_chain(uiColormap* colormap, int32_t index) {
    ColorCell& cell = colormap->cells[index];
    int bucket = bucket_of(cell.red, cell.green, cell.blue);
    cell.next = colormap->chains[bucket];
    colormap->chains[bucket] = index;
}

// Finds the bucket from the colour stored in the cell, so it must run before that colour changes.
// Since link points at either the bucket head or the next field of the preceding cell, removing
// the first cell needs no special case.
void unlink_chain(uiColormap* colormap, int32_t index) {
    ColorCell& cell = colormap->cells[index];
    int32_t* link = &colormap->chains[bucket_of(cell.red, cell.green, cell.blue)];
    while (*link != -1 && *link != index) link = &colormap->cells[*link].next;
    if (*link == index) *link = cell.next;
    cell.next = -1;
}

/// Sixteen more free cells, chained in increasing index; false when memory or the index range runs out.
bool grow(uiColormap* colormap) {
    std::size_t old_count = colormap->allocated;
    std::size_t new_count = old_count + colormap_growth;
    if (new_count > most_cells) return false;
    auto* cells = static_cast<ColorCell*>(_SYVMMAL(colormap->context, new_count * sizeof(ColorCell)));
    if (!cells) return false;
    // The allocator returns raw memory, so every cell is constructed before the old ones are
    // assigned over the front of the array.
    for (std::size_t i = 0; i < new_count; ++i) new (&cells[i]) ColorCell{};
    if (colormap->cells) std::copy(colormap->cells, colormap->cells + old_count, cells);
    for (std::size_t i = old_count; i < new_count; ++i)
        cells[i].next = i + 1 < new_count ? static_cast<int32_t>(i + 1) : -1;
    _SYVMMFR(colormap->context, colormap->cells);
    // Chains and the free list hold indexes, so they survive the move to a new array. A ColorCell
    // reference taken before this call does not.
    colormap->cells = cells;
    colormap->allocated = static_cast<uint16_t>(new_count);
    // The old free list is overwritten rather than joined, so grow may be called only when that
    // list is empty, as _UICOAD makes sure.
    colormap->free_head = static_cast<int32_t>(old_count);
    return true;
}

// The cached colour table is taken from the palette, so it must go whenever the palette does.
// colormap_color_table makes another on demand.
void discard_table(yvContext* context, uiColormap* colormap) {
    if (colormap->table) _UICTD(context, colormap->table);
    colormap->table = nullptr;
    colormap->table_count = 0;
}

/// What every cell change runs: the palette goes, and is rebuilt at once where it is selected for drawing.
uiStatus palette_changed(yvContext* context, uiColormap* colormap) {
    discard_table(context, colormap);
    if (!colormap->palette) return uiOk;
    if (colormap->selected_dc) {
        // The earlier palette goes back into the device context first, because a palette should
        // not be deleted while it is selected there.
        win::SelectPalette(colormap->selected_dc, colormap->previous_palette, win::TRUE);
        colormap->previous_palette = 0;
    }
    win::DeleteObject(colormap->palette);
    colormap->palette = 0;
    // A colormap that is not selected stays without a palette until _UICPZBUILD is next called, so
    // a run of additions does not rebuild it each time.
    if (!colormap->selected_dc) return uiOk;
    if (uiStatus status = _UICPZBUILD(context, colormap)) return status;
    colormap->previous_palette = win::SelectPalette(colormap->selected_dc, colormap->palette, win::TRUE);
    win::RealizePalette(colormap->selected_dc);
    return uiOk;
}

uiColormap* make_empty(yvContext* context, uint16_t count) {
    Graphics* g = graphics_of(context);
    uiColormap* colormap = g ? heap_new<uiColormap>(context) : nullptr;
    if (!colormap) return nullptr;
    // The colormap is listed before its cells are allocated, so the failure path below has to take
    // it off the list again before deleting it.
    g->colormaps.push_back(colormap);
    colormap->context = context;
    std::fill(std::begin(colormap->chains), std::end(colormap->chains), -1);
    if (count) {
        colormap->cells = static_cast<ColorCell*>(_SYVMMAL(context, count * sizeof(ColorCell)));
        if (!colormap->cells) {
            forget(g->colormaps, colormap);
            heap_delete(context, colormap);
            return nullptr;
        }
        // The free list runs upwards from cell 0, so colours added to a new colormap receive
        // indexes in the order they are added.
        for (uint16_t i = 0; i < count; ++i)
            new (&colormap->cells[i]) ColorCell{uiCellFree, 0, 0, 0, 0xFFFF, 1, i + 1 < count ? i + 1 : -1};
        colormap->allocated = count;
        colormap->free_head = 0;
    }
    return colormap;
}

// Black is added first and takes cell 0, white cell 1, which is the order standard_colors reports.
// Both are shared cells by default, so _UICOCH leaves them unchanged and _UICORE refuses to free
// them.
uiColormap* make_black_and_white(yvContext* context) {
    uiColormap* colormap = make_empty(context, 0);
    if (!colormap) return nullptr;
    uiColorDesc black{uiCdRgb, 0, 0, 0, 0, 0, 0, 0};
    uiColorDesc white{uiCdRgb, 0, full_component, full_component, full_component, 0, 0, 0};
    if (_UICOAD(context, colormap, &black, nullptr) != uiOk || _UICOAD(context, colormap, &white, nullptr) != uiOk) {
        destroy_colormap(context, colormap);
        return nullptr;
    }
    return colormap;
}

bool is_application_colormap(yvContext* context, const uiColormap* colormap) {
    Graphics* g = graphics_of(context);
    return g && (colormap == g->default_colormap || colormap == g->mono_colormap);
}

}  // namespace

uiColormap* default_colormap(yvContext* context) {
    Graphics* g = graphics_of(context);
    if (!g) return nullptr;
    // A failed creation leaves the pointer null, so the next call tries again.
    if (!g->default_colormap) g->default_colormap = make_black_and_white(context);
    return g->default_colormap;
}

uiColormap* mono_colormap(yvContext* context) {
    Graphics* g = graphics_of(context);
    if (!g) return nullptr;
    if (!g->mono_colormap) g->mono_colormap = make_black_and_white(context);
    return g->mono_colormap;
}

// Accepts a null colormap and an index of any value, and checks the range before reading the cell,
// so callers can pass their arguments straight through.
bool cell_in_use(const uiColormap* colormap, int32_t cell) {
    return colormap && cell >= 0 && cell < colormap->allocated && colormap->cells[cell].type != uiCellFree;
}

// The use is counted only when a palette is returned, so a caller that got 0 must not call
// unlock_palette. The handle remains the property of the colormap.
win::HPALETTE lock_palette(yvContext* context, uiColormap* colormap) {
    if (!colormap || _UICPZBUILD(context, colormap) != uiOk) return 0;
    ++colormap->palette_uses;
    return colormap->palette;
}

void unlock_palette(yvContext*, uiColormap* colormap) {
    if (colormap && colormap->palette_uses) --colormap->palette_uses;
}

uiStatus select_palette(yvContext* context, uiColormap* colormap, win::HDC dc) {
    if (!colormap) return uiFailed;
    if (uiStatus status = _UICPZBUILD(context, colormap)) return status;
    win::HPALETTE previous = win::SelectPalette(dc, colormap->palette, win::TRUE);
    win::RealizePalette(dc);
    // The stock palette stands in when no previous one is reported, so that unselect_palette has
    // something to put back. Recording the device context makes later cell changes rebuild and
    // reselect the palette at once.
    colormap->previous_palette =
        previous ? previous : static_cast<win::HPALETTE>(win::GetStockObject(win::DEFAULT_PALETTE));
    colormap->selected_dc = dc;
    return uiOk;
}

void unselect_palette(yvContext*, uiColormap* colormap) {
    if (!colormap) return;
    if (colormap->previous_palette && colormap->selected_dc) {
        win::SelectPalette(colormap->selected_dc, colormap->previous_palette, win::TRUE);
        win::RealizePalette(colormap->selected_dc);
    }
    colormap->previous_palette = 0;
    colormap->selected_dc = 0;
}

// Reports the two lowest cells in use: with cell 0 free and cells 1 and 4 in use, it gives 1 and
// 4. No colormap is not an error and gives -1 for both, but a colormap with fewer than two colours
// fails and leaves the outputs untouched.
uiStatus standard_colors(yvContext*, uiColormap* colormap, int32_t* first, int32_t* second) {
    if (!colormap) {
        if (first) *first = -1;
        if (second) *second = -1;
        return uiOk;
    }
    if (colormap->in_use < 2) return uiFailed;
    int32_t found[2] = {-1, -1};
    int taken = 0;
    for (int32_t i = 0; i < colormap->allocated && taken < 2; ++i)
        if (colormap->cells[i].type != uiCellFree) found[taken++] = i;
    if (first) *first = found[0];
    if (second) *second = found[1];
    return uiOk;
}

uiStatus colormap_color_table(yvContext* context, uiColormap* colormap, uiColorTable** table, uint16_t* count) {
    // Every exit goes through this, so both outputs are set on failure too, and either pointer may
    // be null.
    auto answer = [&](uiColorTable* t, uint16_t n, uiStatus status) {
        if (table) *table = t;
        if (count) *count = n;
        return status;
    };
    if (!colormap) return answer(nullptr, 0, uiFailed);
    if (colormap->table) return answer(colormap->table, colormap->table_count, uiOk);
    if (uiStatus status = _UICPZBUILD(context, colormap)) return answer(nullptr, 0, status);
    // The first call has no buffer and only asks for the number of entries. Reading the colours
    // back from the palette gives the table the same numbering as the palette.
    win::UINT entries = win::GetPaletteEntries(colormap->palette, 0, palette_limit, nullptr);
    // At least one element is kept so that data() is a real pointer, since a null one would turn
    // the second call into another count query.
    std::vector<win::PALETTEENTRY> palette(std::max<win::UINT>(entries, 1));
    win::GetPaletteEntries(colormap->palette, 0, entries, palette.data());
    uint16_t n = static_cast<uint16_t>(std::min<std::size_t>(entries, palette_limit));
    std::vector<uint8_t> red(n), green(n), blue(n), index(n);
    for (uint16_t i = 0; i < n; ++i) {
        red[i] = palette[i].peRed;
        green[i] = palette[i].peGreen;
        blue[i] = palette[i].peBlue;
        index[i] = static_cast<uint8_t>(i);
    }
    uiColorTable* made = make_color_table(context, red.data(), green.data(), blue.data(), index.data(), n);
    if (!made) return answer(nullptr, 0, uiNoMemory);
    // The colormap keeps ownership of the table it hands out. The pointer is valid only until the
    // next cell change, when palette_changed discards it.
    colormap->table = made;
    colormap->table_count = n;
    return answer(made, n, uiOk);
}

// The palette is taken out of its device context before it is deleted, and the cells go before the
// struct that points to them.
void destroy_colormap(yvContext* context, uiColormap* colormap) {
    if (!colormap) return;
    if (Graphics* g = graphics_of(context)) forget(g->colormaps, colormap);
    discard_table(context, colormap);
    if (colormap->palette) {
        if (colormap->selected_dc && colormap->previous_palette)
            win::SelectPalette(colormap->selected_dc, colormap->previous_palette, win::TRUE);
        win::DeleteObject(colormap->palette);
    }
    _SYVMMFR(context, colormap->cells);
    heap_delete(context, colormap);
}

unsigned realize_window_palette(yvContext* context, uiWindow* window, bool background) {
    App* app = app_of(context);
    if (!app || !window || !has_own_native(window)) return 0;
    uiColormap* colormap = window->colormap ? window->colormap : default_colormap(context);
    if (!colormap || _UICPZBUILD(context, colormap) != uiOk) return 0;
    const win::HWND hwnd = window->native_window;
    win::HDC dc = win::GetDC(hwnd);
    if (!dc) return 0;
    const win::HPALETTE palette = colormap->palette;
    // With a background request the palette is matched to colours already in the system palette,
    // otherwise it may claim entries of its own when the window is in front.
    const win::HPALETTE previous = win::SelectPalette(dc, palette, background ? win::TRUE : win::FALSE);
    // RealizePalette returns how many entries were mapped anew, and 0 means that nothing needs
    // redrawing. The earlier palette is then restored before the device context is released.
    const unsigned changed = win::RealizePalette(dc);
    if (previous) win::SelectPalette(dc, previous, win::TRUE);
    win::RealizePalette(dc);
    win::ReleaseDC(hwnd, dc);
    // Whoever the change was announced to may have let the application go.
    if (changed == 0 || app_of(context) != app || !win::IsWindow(hwnd)) return changed;
    if (top_level_documents(app)) {
        realize_view_palette(window->top_view, palette, background, window->flags & window_flag::colormap_redraw);
    } else {
        app->flags |= app_flag::realise_palettes;
        win::MSG waiting{};
        // PM_NOREMOVE only looks at the queue. The loop is woken when no message is waiting, so
        // that it gets a turn with the flag set above.
        if (!win::PeekMessage(&waiting, 0, 0, 0, win::PM_NOREMOVE)) wake_loop(context);
    }
    return changed;
}

}  // namespace viewkit::graphics

using namespace viewkit;
using namespace viewkit::graphics;

VIEWKIT_API uiColormap* _UICPC(yvContext* context, const uiColormapAttrs* attributes) {
    if (!graphics_of(context)) return nullptr;
    int count = attributes && (attributes->mask & uiCpColors) ? attributes->count : 0;
    if (count < 0 || (count > 0 && !attributes->colors)) return nullptr;
    uiColormap* colormap = make_empty(context, static_cast<uint16_t>(count));
    if (!colormap) return nullptr;
    // Equal shared colours fold into one cell, so the colormap may end with fewer colours in use
    // than count. One null or refused colour destroys the whole colormap.
    for (int i = 0; i < count; ++i) {
        const uiColorDesc* color = attributes->colors[i];
        if (!color || _UICOAD(context, colormap, color, nullptr) != uiOk) {
            destroy_colormap(context, colormap);
            return nullptr;
        }
    }
    return colormap;
}

VIEWKIT_API uiStatus _UICPD(yvContext* context, uiColormap* colormap) {
    if (!colormap) return uiMissing;
    // The application state keeps pointers to its default and mono colormaps, and destroying
    // either here would leave them dangling.
    if (is_application_colormap(context, colormap)) return uiFailed;
    destroy_colormap(context, colormap);
    return uiOk;
}

VIEWKIT_API uint16_t _UICPGS(yvContext*, uiColormap* colormap) {
    return colormap ? colormap->in_use : 0;
}

VIEWKIT_API uiColormap* _UICPFCT(yvContext* context, uiColorTable* table) {
    if (!table) return nullptr;
    uiColormap* colormap = _UICPC(context, nullptr);
    if (!colormap) return nullptr;
    // Entries of the same colour become one shared cell: red, red, blue makes two cells, while the
    // table copied below keeps three entries.
    for (uint16_t i = 0; i < table->count; ++i) {
        const uiColorTableEntry& entry = table->entries[i];
        uiColorDesc color{};
        color.mask = uiCdRgb | uiCdTolerance;
        color.red = static_cast<uint16_t>(entry.red * 257);
        color.green = static_cast<uint16_t>(entry.green * 257);
        color.blue = static_cast<uint16_t>(entry.blue * 257);
        color.tolerance = 0;
        _UICOAD(context, colormap, &color, nullptr);
    }
    // The copy is attached after the loop because each added cell runs palette_changed, which
    // would discard it.
    colormap->table = _UICTCP(context, table);
    colormap->table_count = colormap->table ? table->count : 0;
    return colormap;
}

// Does nothing when a palette exists, so callers may call it before every use. Cells are numbered
// by rank: with cells 0, 2 and 5 in use, cell 5 becomes entry 2. Cells after the first 256 in use
// get no entry.
VIEWKIT_API uiStatus _UICPZBUILD(yvContext* context, uiColormap* colormap) {
    if (!colormap) return uiFailed;
    if (colormap->palette) return uiOk;
    yvContext* heap = colormap->context ? colormap->context : context;
    auto* logical = static_cast<win::LOGPALETTE*>(_SYVMMAL(heap, sizeof(win::LOGPALETTE)));
    if (!logical) return uiFailed;
    new (logical) win::LOGPALETTE{};
    logical->palVersion = palette_version;
    std::size_t n = 0;
    for (int32_t i = 0; i < colormap->allocated && n < palette_limit; ++i) {
        const ColorCell& cell = colormap->cells[i];
        if (cell.type == uiCellFree) continue;
        win::PALETTEENTRY& entry = logical->palPalEntry[n++];
        entry.peRed = component8(cell.red);
        entry.peGreen = component8(cell.green);
        entry.peBlue = component8(cell.blue);
        // PC_RESERVED keeps other windows from matching their colours to an entry that may change.
        entry.peFlags = cell.type == uiCellReserved ? reserved_entry : 0;
    }
    logical->palNumEntries = static_cast<win::WORD>(n);
    colormap->palette = win::CreatePalette(logical);
    // CreatePalette makes its own copy of the description, so this one can go whether or not the
    // call succeeded.
    _SYVMMFR(heap, logical);
    return colormap->palette ? uiOk : uiFailed;
}

VIEWKIT_API uint32_t _UICPZCOLORREF(yvContext*, uiColormap* colormap, int32_t cell) {
    if (!cell_in_use(colormap, cell)) return palette_relative;  // black for a cell that names nothing
    const ColorCell& c = colormap->cells[cell];
    // The layout is 0x02BBGGRR: red 0xFFFF, green 0x8080 and blue 0 give 0x020080FF.
    return palette_relative | (static_cast<uint32_t>(component8(c.blue)) << 16) |
           (static_cast<uint32_t>(component8(c.green)) << 8) | component8(c.red);
}

VIEWKIT_API uiStatus _UICOAD(yvContext* context, uiColormap* colormap, const uiColorDesc* color, int32_t* out) {
    if (!colormap || !color) return uiMissing;
    uint16_t type = (color->mask & uiCdType) ? color->type : uint16_t{uiCellShared};
    if (!valid_type(type)) return uiNoRoom;
    uint16_t red = 0, green = 0, blue = 0;
    if (color->mask & uiCdRgb) red = color->red, green = color->green, blue = color->blue;
    uint16_t synthesized = (color->mask & uiCdSynthesized) ? color->synthesized : 1;
    uint16_t tolerance = (color->mask & uiCdTolerance) ? color->tolerance : 0xFFFF;

    // Only shared cells are looked up. Any other type takes a cell of its own on every call, even
    // for a colour already present, so that its owner can change or free it alone.
    if (type == uiCellShared) {
        for (int32_t i = colormap->chains[bucket_of(red, green, blue)]; i != -1; i = colormap->cells[i].next) {
            ColorCell& cell = colormap->cells[i];
            if (cell.type == type && cell.synthesized == synthesized && cell.red == red && cell.green == green &&
                cell.blue == blue) {
                // A reused cell keeps the smaller tolerance: a cell at 10 asked for 5 drops to 5,
                // and asked for 20 stays at 10. The colours are unchanged, so the palette is left
                // alone.
                if ((color->mask & uiCdTolerance) && cell.tolerance >= tolerance) cell.tolerance = tolerance;
                if (out) *out = i;
                return uiOk;
            }
        }
    }
    if (colormap->free_head == -1 && !grow(colormap)) return uiFailed;
    int32_t index = colormap->free_head;
    // The reference is taken after any growth, which moves the array, and the free list head is
    // advanced before the assignment overwrites the link.
    ColorCell& cell = colormap->cells[index];
    colormap->free_head = cell.next;
    cell = ColorCell{type, red, green, blue, tolerance, synthesized, -1};
    push_chain(colormap, index);
    ++colormap->in_use;
    uiStatus status = palette_changed(context, colormap);
    // The index is written whatever the palette update reports, because the cell is in use by
    // then.
    if (out) *out = index;
    return status;
}

// The mask set by the caller selects the fields to fill, and the others keep their values.
VIEWKIT_API uiStatus _UICOFI(yvContext*, uiColormap* colormap, int32_t index, uiColorDesc* color) {
    if (!color) return uiMissing;
    if (!cell_in_use(colormap, index)) return uiMissing;
    const ColorCell& cell = colormap->cells[index];
    if (color->mask & uiCdType) color->type = cell.type;
    if (color->mask & uiCdRgb) color->red = cell.red, color->green = cell.green, color->blue = cell.blue;
    if (color->mask & uiCdTolerance) color->tolerance = cell.tolerance;
    if (color->mask & uiCdIndex) color->index = index;
    if (color->mask & uiCdSynthesized) color->synthesized = cell.synthesized;
    return uiOk;
}

// Here n is a rank among the cells in use, not a cell index: with cells 0, 2 and 5 in use, 1
// describes cell 2. A negative n or one past the last colour returns uiOk with the descriptor
// untouched.
VIEWKIT_API uiStatus _UICOFX(yvContext* context, uiColormap* colormap, int32_t n, uiColorDesc* color) {
    if (!colormap || !color) return uiMissing;
    if (n < 0) return uiOk;
    for (int32_t i = 0; i < colormap->allocated; ++i) {
        if (colormap->cells[i].type == uiCellFree) continue;
        if (n-- == 0) return _UICOFI(context, colormap, i, color);
    }
    return uiOk;
}

// _UICOFI copies plain numbers into the descriptor, so there is nothing to release.
VIEWKIT_API void _UICOF(yvContext*, uiColorDesc*) {}

VIEWKIT_API uiStatus _UICOCH(yvContext* context, uiColormap* colormap, const uiColorDesc* color) {
    if (!colormap || !color || !(color->mask & uiCdIndex)) return uiFailed;
    int32_t index = color->index;
    if (!cell_in_use(colormap, index)) return uiMissing;
    ColorCell& cell = colormap->cells[index];
    // A cell of another type is left as it is, yet the call still reports uiOk.
    if (cell.type != uiCellReadWrite) return uiOk;
    // The new type is checked before the first write, so a refused change leaves the cell whole.
    if ((color->mask & uiCdType) && !valid_type(color->type)) return uiNoRoom;
    if (color->mask & uiCdType) cell.type = color->type;
    if (color->mask & uiCdRgb) {
        // The cell leaves its chain under the old colour and joins one under the new colour.
        // Changing the components first would search the wrong bucket.
        unlink_chain(colormap, index);
        cell.red = color->red, cell.green = color->green, cell.blue = color->blue;
        push_chain(colormap, index);
    }
    if (color->mask & uiCdTolerance) cell.tolerance = color->tolerance;
    if (color->mask & uiCdSynthesized) cell.synthesized = color->synthesized;
    return palette_changed(context, colormap);
}

VIEWKIT_API uiStatus _UICORE(yvContext* context, uiColormap* colormap, int32_t index) {
    if (!cell_in_use(colormap, index)) return uiMissing;
    ColorCell& cell = colormap->cells[index];
    // Several callers of _UICOAD may hold the same shared index and the cell keeps no count of
    // them, so it cannot be given up for one.
    if (cell.type == uiCellShared) return uiFailed;
    // Unlinking comes first because the link is then reused for the free list. The cell goes to
    // the head, so the next colour added takes this index, and the palette entries after it move
    // down by one.
    unlink_chain(colormap, index);
    cell.type = uiCellFree;
    cell.next = colormap->free_head;
    colormap->free_head = index;
    --colormap->in_use;
    return palette_changed(context, colormap);
}
