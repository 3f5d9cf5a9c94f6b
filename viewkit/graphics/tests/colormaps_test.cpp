// Colormaps: sharing of cells, reuse of released ones, checked indexes, colour references and the palette.
#include <platform/window/gdi.h>

#include "graphics_fixture.h"

namespace {

// Every test starts from a colormap without any cells, made with an empty attribute mask, so the
// first colours allocated get predictable cell numbers counting from 0. The base fixture goes up
// first and down last because creating and releasing the colormap both need its context. The
// release is itself expected to succeed, so a test must not delete this colormap on its own.
struct Colormaps : Graphics {
    uiColormap* colormap = nullptr;
    void SetUp() override {
        Graphics::SetUp();
        uiColormapAttrs none{};
        colormap = _UICPC(context, &none);
        ASSERT_NE(colormap, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(_UICPD(context, colormap), uiOk);
        Graphics::TearDown();
    }
    // The mask is filled in before the call because it names the fields wanted back. The result
    // comes back by value, so a caller can compare a single member such as `.red` or `.tolerance`
    // in place.
    uiColorDesc read(int32_t cell) {
        uiColorDesc color{};
        color.mask = uiCdType | uiCdRgb | uiCdTolerance | uiCdIndex | uiCdSynthesized;
        EXPECT_EQ(_UICOFI(context, colormap, cell, &color), uiOk);
        return color;
    }
};

TEST_F(Colormaps, SharedColoursShareOneCell) {
    int32_t black = allocate(colormap, 0, 0, 0);
    EXPECT_EQ(allocate(colormap, 0, 0, 0), black);
    EXPECT_EQ(_UICPGS(context, colormap), 1);
    EXPECT_NE(allocate(colormap, 0, 0, 0, uiCellReadWrite), black);
    // Both operands make a new cell, whatever order they are evaluated in. With the shared cell
    // and the read-write cell of the line before, that gives 1 + 1 + 2 = 4 cells of the same
    // black.
    EXPECT_NE(allocate(colormap, 0, 0, 0, uiCellReadWrite), allocate(colormap, 0, 0, 0, uiCellReadWrite));
    EXPECT_EQ(_UICPGS(context, colormap), 4);

    // Same colour, another synthesized value: another cell.
    uiColorDesc other{};
    // The components stay zero, so this asks for the same black as before and differs only in
    // carrying a synthesized value.
    other.mask = uiCdRgb | uiCdSynthesized;
    other.synthesized = 0;
    int32_t cell = -1;
    ASSERT_EQ(_UICOAD(context, colormap, &other, &cell), uiOk);
    EXPECT_NE(cell, black);

    // A cell keeps the smallest tolerance asked for it.
    uiColorDesc tolerant{};
    tolerant.mask = uiCdRgb | uiCdTolerance;
    // The order matters: 500 comes first, 100 lowers the value, and 300 afterwards must not raise
    // it again. Each request still lands in the black cell, so tolerance plays no part in deciding
    // whether two requests match.
    for (uint16_t tolerance : {500, 100, 300}) {
        tolerant.tolerance = tolerance;
        ASSERT_EQ(_UICOAD(context, colormap, &tolerant, &cell), uiOk);
        EXPECT_EQ(cell, black);
    }
    EXPECT_EQ(read(black).tolerance, 100);
}

TEST_F(Colormaps, ReleasedCellsAreTakenFirstAndIndexesAreChecked) {
    // Read-write requests are never merged, so this fills cells 0 to 4 one after the other.
    for (uint16_t i = 0; i < 5; ++i) allocate(colormap, i, i, i, uiCellReadWrite);
    // Cells 0, 1, 2 and 4 stay in use. Position 3 among them, counting from 0, is therefore cell
    // 4.
    ASSERT_EQ(_UICORE(context, colormap, 3), uiOk);
    EXPECT_EQ(_UICPGS(context, colormap), 4);
    // Reading the n-th cell in use skips the free one.
    uiColorDesc fourth{};
    fourth.mask = uiCdIndex;
    ASSERT_EQ(_UICOFX(context, colormap, 3, &fourth), uiOk);
    EXPECT_EQ(fourth.index, 4);
    uiColorDesc untouched{};
    untouched.mask = uiCdIndex;
    untouched.index = 77;
    // Position 4 lies just past the four cells in use. The call still reports success and leaves
    // the descriptor alone, so a caller can't detect the end from the status; the marker 77 shows
    // that nothing was written.
    ASSERT_EQ(_UICOFX(context, colormap, 4, &untouched), uiOk);
    EXPECT_EQ(untouched.index, 77);
    // Cell 3 is the gap left above. It is filled before the colormap goes on to cell 5.
    EXPECT_EQ(allocate(colormap, 9, 9, 9), 3);

    uiColorDesc color{};
    color.mask = uiCdRgb | uiCdIndex;
    // One index below the range and two beyond the five cells. Reading, changing and releasing
    // report the same status for each of them.
    for (int32_t bad : {-1, 16, 100000}) {
        color.index = bad;
        EXPECT_EQ(_UICOFI(context, colormap, bad, &color), uiMissing) << bad;
        EXPECT_EQ(_UICOCH(context, colormap, &color), uiMissing) << bad;
        EXPECT_EQ(_UICORE(context, colormap, bad), uiMissing) << bad;
        // A bad index has no status to return here. It yields the same value as a black cell, so
        // the reference alone does not tell the two apart.
        EXPECT_EQ(_UICPZCOLORREF(context, colormap, bad), 0x02000000u) << bad;
    }
    ASSERT_EQ(_UICORE(context, colormap, 1), uiOk);
    EXPECT_EQ(_UICORE(context, colormap, 1), uiMissing);  // already free
}

TEST_F(Colormaps, OnlyReadWriteCellsChange) {
    int32_t shared = allocate(colormap, 0x1000, 0x1000, 0x1000);
    int32_t writable = allocate(colormap, 0x1000, 0x1000, 0x1000, uiCellReadWrite);
    uiColorDesc change{};
    change.mask = uiCdRgb | uiCdIndex;
    // Green and blue stay zero, and the RGB bit covers all three components, so an accepted change
    // turns 0x1000 grey into pure red.
    change.red = 0xFFFF;
    change.index = shared;
    // Changing a shared cell is reported as a success but has no effect. Only reading the cell
    // back shows that the request was ignored.
    EXPECT_EQ(_UICOCH(context, colormap, &change), uiOk);
    EXPECT_EQ(read(shared).red, 0x1000);
    change.index = writable;
    EXPECT_EQ(_UICOCH(context, colormap, &change), uiOk);
    EXPECT_EQ(read(writable).red, 0xFFFF);
    // `change.index` still holds a valid cell, but without its mask bit it does not count.
    change.mask = uiCdRgb;
    EXPECT_EQ(_UICOCH(context, colormap, &change), uiFailed);  // no index
    EXPECT_EQ(_UICORE(context, colormap, shared), uiFailed);   // shared cells stay
    // The changed cell left its old hash chain: a shared request of its old colour finds the shared cell.
    EXPECT_EQ(allocate(colormap, 0x1000, 0x1000, 0x1000), shared);
    uiColorDesc bad_type{};
    bad_type.mask = uiCdType;
    bad_type.type = uiCellFree;
    // The type is refused before any cell is handed out, so no place for a cell number is needed.
    EXPECT_EQ(_UICOAD(context, colormap, &bad_type, nullptr), uiNoRoom);

    // A type of no meaning here is kept, takes a cell of its own each time, stays unchanged and can be released.
    uiColorDesc private_type{uiCdType | uiCdRgb, 7, 0x1000, 0x1000, 0x1000, 0, 0, 0};
    int32_t first = -1, second = -1;
    ASSERT_EQ(_UICOAD(context, colormap, &private_type, &first), uiOk);
    ASSERT_EQ(_UICOAD(context, colormap, &private_type, &second), uiOk);
    EXPECT_NE(first, second);
    EXPECT_EQ(read(first).type, 7);
    change.mask = uiCdRgb | uiCdIndex;
    change.index = first;
    EXPECT_EQ(_UICOCH(context, colormap, &change), uiOk);
    EXPECT_EQ(read(first).red, 0x1000);
    EXPECT_EQ(_UICORE(context, colormap, first), uiOk);
    // A read-write cell may be made shared, but never free.
    change.mask = uiCdType | uiCdIndex;
    change.index = writable;
    change.type = uiCellFree;
    EXPECT_EQ(_UICOCH(context, colormap, &change), uiNoRoom);
    change.type = uiCellShared;
    EXPECT_EQ(_UICOCH(context, colormap, &change), uiOk);
    // Once made shared, the cell follows the rule for shared cells and can no longer be released.
    EXPECT_EQ(_UICORE(context, colormap, writable), uiFailed);
}

TEST_F(Colormaps, ColourReferencesRoundComponents) {
    struct Case {
        uint16_t red, green, blue;
        uint32_t reference;
    };
    // References hold 0x02, blue, green and red from the top byte down. Each 16-bit component is
    // rounded to 8 bits rather than cut: 0x7FFF + 0x80 = 0x807F gives 0x80, and 0x00FF gives 0x01
    // where cutting would give 0. 0xFFFF has to stop at 0xFF instead of carrying over into the
    // next byte.
    const Case cases[] = {
        {0xFFFF, 0x7FFF, 0, 0x020080FF},
        {0x00FF, 0xFEFF, 0x8000, 0x0280FF01},
        {0, 0, 0, 0x02000000},
    };
    for (const Case& c : cases) {
        int32_t cell = allocate(colormap, c.red, c.green, c.blue, uiCellReadWrite);
        EXPECT_EQ(_UICPZCOLORREF(context, colormap, cell), c.reference) << std::hex << c.reference;
    }
}

TEST_F(Colormaps, MadeFromDescriptorsSharingDuplicates) {
    uiColorDesc red{uiCdRgb, 0, 0xFFFF, 0, 0, 0, 0, 0};
    uiColorDesc green{uiCdRgb, 0, 0, 0xFFFF, 0, 0, 0, 0};
    // Red is listed twice. Descriptors without a type are shared, so three entries make two cells.
    uiColorDesc* colors[] = {&red, &green, &red};
    uiColormapAttrs attributes{uiCpColors, colors, 3};
    uiColormap* made = _UICPC(context, &attributes);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(_UICPGS(context, made), 2);
    EXPECT_EQ(_UICPZBUILD(context, made), uiOk);
    EXPECT_EQ(_UICPD(context, made), uiOk);

    // The default colormap cannot go and stays usable.
    uiPixmapAttrs none{};
    // With no attributes set, the pixmap comes with the default colormap. That one holds two
    // cells, of which cell 1 is white.
    uiPixmap* pixmap = _UIPMC(context, &none);
    ASSERT_NE(pixmap, nullptr);
    EXPECT_EQ(_UICPD(context, pixmap->colormap), uiFailed);
    EXPECT_EQ(_UICPGS(context, pixmap->colormap), 2);
    EXPECT_EQ(_UICPZCOLORREF(context, pixmap->colormap, 1), 0x02FFFFFFu);
    _UIPMD(context, pixmap);
}

TEST_F(Colormaps, PaletteFollowsCellChangesWhileSelected) {
    // Three read-write cells in the order red, green, blue. The palette lists cells by number,
    // which is what the expected lists below rely on.
    int32_t a = allocate(colormap, 0xFFFF, 0, 0, uiCellReadWrite);
    int32_t b = allocate(colormap, 0, 0xFFFF, 0, uiCellReadWrite);
    allocate(colormap, 0, 0, 0xFFFF, uiCellReadWrite);
    uiPixmap* pixmap = make_pixmap(4, 4, colormap);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    // Asks the device context for its palette on every call instead of keeping a handle, so it
    // sees whatever palette is selected after a change of the colormap. It returns as many entries
    // as the palette really has, up to 8, so the length of the list is compared along with the
    // colours.
    auto entries = [&] {
        auto palette = static_cast<win::HPALETTE>(win::GetCurrentObject(pixmap->surface.dc, win::OBJ_PAL));
        win::PALETTEENTRY e[8]{};
        std::vector<std::string> out;
        for (win::UINT i = 0, n = win::GetPaletteEntries(palette, 0, 8, e); i < n; ++i)
            out.push_back(std::to_string(e[i].peRed) + "," + std::to_string(e[i].peGreen) + "," +
                          std::to_string(e[i].peBlue));
        return out;
    };
    EXPECT_EQ(entries(), (std::vector<std::string>{"255,0,0", "0,255,0", "0,0,255"}));
    // A released cell leaves no hole in the palette: the entries behind it move up, and green goes
    // from place 1 to place 0. A cell number is therefore not the same as a palette position.
    ASSERT_EQ(_UICORE(context, colormap, a), uiOk);
    EXPECT_EQ(entries(), (std::vector<std::string>{"0,255,0", "0,0,255"}));
    // The change goes to the cell that held green. 0x8000 becomes 128 in the palette, and the
    // entry keeps its place.
    uiColorDesc grey{uiCdRgb | uiCdIndex, 0, 0x8000, 0x8000, 0x8000, 0, b, 0};
    ASSERT_EQ(_UICOCH(context, colormap, &grey), uiOk);
    EXPECT_EQ(entries(), (std::vector<std::string>{"128,128,128", "0,0,255"}));
    EXPECT_EQ(allocate(colormap, 0xFFFF, 0xFFFF, 0xFFFF), a);  // the released cell, first in the palette again
    EXPECT_EQ(entries(), (std::vector<std::string>{"255,255,255", "128,128,128", "0,0,255"}));
    // The pixmap draws with its colormap's first two cells.
    EXPECT_EQ(_UIGRGF(context), a);
    EXPECT_EQ(_UIGRGB(context), b);
    EXPECT_EQ(_UISFDE(context), uiOk);
    _UIPMD(context, pixmap);
}

TEST_F(Colormaps, GrowsInStepsWithoutLosingCells) {
    std::vector<int32_t> cells;
    // The largest component is 299 * 200 = 59800, which still fits in 16 bits, so all 300 colours
    // differ and none of them share a cell.
    for (uint16_t i = 0; i < 300; ++i) cells.push_back(allocate(colormap, static_cast<uint16_t>(i * 200), 0, 0));
    for (uint16_t i = 0; i < 300; ++i) {
        EXPECT_EQ(cells[i], i);
        EXPECT_EQ(read(cells[i]).red, i * 200);
        // Asking again must lead to the same cell, which shows that lookup by colour still works
        // after the colormap has grown. The count below stays at 300 for the same reason.
        EXPECT_EQ(allocate(colormap, static_cast<uint16_t>(i * 200), 0, 0), cells[i]);
    }
    EXPECT_EQ(_UICPGS(context, colormap), 300);
    EXPECT_EQ(_UICPZBUILD(context, colormap), uiOk);  // a palette holds at most 256 of them
}

TEST_F(Colormaps, MadeFromAColourTableKeepsItsColours) {
    uint16_t components[] = {0xFFFF, 0, 0, 0x1234, 0x5678, 0x9ABC};
    uiColorTableAttrs attributes{uiCtEntries, 2, components};
    uiColorTable* table = _UICTC(context, &attributes);
    ASSERT_NE(table, nullptr);
    uiColormap* made = _UICPFCT(context, table);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(_UICPGS(context, made), 2);
    uiColorDesc second{};
    second.mask = uiCdRgb | uiCdTolerance;
    ASSERT_EQ(_UICOFI(context, made, 1, &second), uiOk);
    // The table keeps the high byte of a component and the colormap repeats it in both halves:
    // 0x1234 becomes 0x12 and then 0x1212. The byte is cut here, not rounded: rounding 0x9ABC
    // would have given 0x9B9B.
    EXPECT_EQ(second.red, 0x1212);
    EXPECT_EQ(second.blue, 0x9A9A);
    EXPECT_EQ(second.tolerance, 0);
    // The table goes first; the colormap made from it can still be released afterwards.
    EXPECT_EQ(_UICTD(context, table), uiOk);
    EXPECT_EQ(_UICPD(context, made), uiOk);
}

}  // namespace
