// Logical palettes and the display's system palette.
//
// The system palette is a table of the colours the display is said to show, the twenty static colours
// first. Realising a palette in the foreground window gives its missing colours places in the table (when
// the table is too full, the places of other palettes are taken back first) and tells every top-level
// window with WM_PALETTECHANGED; realising one in the background only maps it onto what the table holds.
// The display itself shows true colour, so no pixel changes colour: a realisation keeps the books that
// palette-aware programs read, and UpdateColors shows a window's pixels again.
#include <algorithm>
#include <climits>
#include <vector>

#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {
namespace {

constexpr std::size_t system_palette_size = 256;

bool same_colour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

std::vector<PALETTEENTRY> static_colours() {
    GdiObject* stock = gdi_of_type(GetStockObject(DEFAULT_PALETTE), OBJ_PAL);
    return stock ? stock->palette.entries : std::vector<PALETTEENTRY>{};
}

std::vector<PALETTEENTRY>& system_palette() {
    static auto* table = new std::vector<PALETTEENTRY>();
    if (table->empty()) *table = static_colours();
    return *table;
}

int slot_of(const PALETTEENTRY& colour) {
    const auto& table = system_palette();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (same_colour(table[i], colour)) return static_cast<int>(i);
    return -1;
}

// The index of the entry nearest to a colour (0 in an empty list).
UINT nearest_entry(const std::vector<PALETTEENTRY>& entries, BYTE red, BYTE green, BYTE blue) {
    UINT best = 0;
    long best_distance = LONG_MAX;
    for (UINT i = 0; i < entries.size(); ++i) {
        long dr = entries[i].peRed - red, dg = entries[i].peGreen - green, db = entries[i].peBlue - blue;
        long distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) best_distance = distance, best = i;
    }
    return best;
}

// The palette's distinct colours that the table lacks.
std::vector<PALETTEENTRY> missing_colours(const Palette& palette) {
    std::vector<PALETTEENTRY> missing;
    for (const PALETTEENTRY& e : palette.entries)
        if (slot_of(e) < 0 &&
            std::none_of(missing.begin(), missing.end(), [&](const PALETTEENTRY& m) { return same_colour(m, e); }))
            missing.push_back(e);
    return missing;
}

// Gives the palette's missing colours places in the table; answers how many were placed.
UINT place_colours(const Palette& palette) {
    std::vector<PALETTEENTRY> missing = missing_colours(palette);
    if (missing.empty()) return 0;
    auto& table = system_palette();
    if (table.size() + missing.size() > system_palette_size) {
        table.resize(static_colours().size());  // the foreground palette comes first
        missing = missing_colours(palette);
    }
    UINT placed = 0;
    for (const PALETTEENTRY& m : missing) {
        if (table.size() >= system_palette_size) break;
        table.push_back(PALETTEENTRY{m.peRed, m.peGreen, m.peBlue, 0});
        ++placed;
    }
    return placed;
}

// Maps every entry onto its slot, or the nearest one; answers how many entries map elsewhere than before.
UINT map_onto_table(Palette& palette) {
    palette.mapping.resize(palette.entries.size(), -1);
    UINT changed = 0;
    for (std::size_t i = 0; i < palette.entries.size(); ++i) {
        const PALETTEENTRY& e = palette.entries[i];
        int slot = slot_of(e);
        if (slot < 0) slot = static_cast<int>(nearest_entry(system_palette(), e.peRed, e.peGreen, e.peBlue));
        if (palette.mapping[i] != slot) ++changed;
        palette.mapping[i] = slot;
    }
    return changed;
}

void announce_change(HWND changing) {
    std::vector<HWND> tops = state().top_levels;
    for (HWND t : tops)
        if (window(t)) send(t, WM_PALETTECHANGED, changing, 0);
}

bool in_foreground(const Dc& d) {
    return !d.attrs.palette_background && d.hwnd && state().active && top_level_of(d.hwnd) == state().active;
}

}  // namespace
}  // namespace detail

using namespace detail;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || !Startup()) return 0;
    GdiObject o;
    o.type = OBJ_PAL;
    o.palette.entries.assign(palette->palPalEntry, palette->palPalEntry + std::min<int>(256, palette->palNumEntries));
    return gdi_new(std::move(o));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL background) {
    Dc* d = dc(hdc);
    if (!d || !gdi_of_type(palette, OBJ_PAL)) return 0;
    HPALETTE old = d->attrs.palette;
    d->attrs.palette = palette;
    d->attrs.palette_background = background != FALSE;
    return old;
}

UINT RealizePalette(HDC hdc) {
    Dc* d = dc(hdc);
    GdiObject* p = d ? gdi_of_type(d->attrs.palette, OBJ_PAL) : nullptr;
    if (!p) return 0;
    // Bitmaps and printer pages keep every colour exactly.
    if (d->kind != DcKind::Window && d->kind != DcKind::Screen) return static_cast<UINT>(p->palette.entries.size());
    const bool foreground = in_foreground(*d);
    const UINT placed = foreground ? place_colours(p->palette) : 0;
    const UINT remapped = map_onto_table(p->palette);
    if (!foreground) return remapped;
    if (placed) announce_change(d->hwnd);
    return placed;
}

BOOL UpdateColors(HDC hdc) {
    Dc* d = dc(hdc);
    if (!d || d->kind != DcKind::Window || !window(d->hwnd)) return FALSE;
    mark_dirty(top_level_of(d->hwnd), visible_region(d->hwnd, d->client, true));
    return TRUE;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    GdiObject* p = gdi_of_type(palette, OBJ_PAL);
    if (!p) return 0;
    UINT n = 0;
    for (; n < count && start + n < p->palette.entries.size(); ++n)
        if (entries) entries[n] = p->palette.entries[start + n];
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    GdiObject* p = gdi_of_type(palette, OBJ_PAL);
    if (!p || p->stock || !entries) return 0;
    UINT n = 0;
    for (; n < count && start + n < p->palette.entries.size(); ++n) p->palette.entries[start + n] = entries[n];
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    GdiObject* p = gdi_of_type(palette, OBJ_PAL);
    return p ? nearest_entry(p->palette.entries, GetRValue(color), GetGValue(color), GetBValue(color)) : 0;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* entries) {
    const auto& table = system_palette();
    UINT n = 0;
    for (; n < count && start + n < table.size(); ++n)
        if (entries) entries[n] = table[start + n];
    return n;
}

namespace testing {

void ResetSystemPalette() {
    system_palette() = static_colours();
}

}  // namespace testing
}  // namespace win
