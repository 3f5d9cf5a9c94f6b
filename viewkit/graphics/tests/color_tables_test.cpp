// Colour tables: components, limits, serial numbers, and the inverse map and dither table of their entries.
#include <array>

#include "../color_lookup.h"
#include "graphics_fixture.h"

namespace {

using viewkit::graphics::build_dither_table;
using viewkit::graphics::build_inverse_map;
using viewkit::graphics::dither_entry;

uiColorTable* make(yvContext* context, std::vector<uint16_t> components) {
    uiColorTableAttrs attributes{uiCtEntries, static_cast<uint16_t>(components.size() / 3), components.data()};
    return _UICTC(context, &attributes);
}

TEST_F(Graphics, ColourTablesKeepHighBytesAndGiveThemBack) {
    uiColorTable* table = make(context, {0x1234, 0xFFFF, 0x00FF});
    ASSERT_NE(table, nullptr);
    uiColorTableAttrs got{uiCtEntries | 0x10, 0, nullptr};
    EXPECT_EQ(_UICTU(context, &got), uint32_t{uiCtEntries});
    ASSERT_EQ(_UICTG(context, table, &got), uiOk);
    ASSERT_EQ(got.count, 1);
    EXPECT_EQ(got.components[0], 0x1212);
    EXPECT_EQ(got.components[1], 0xFFFF);
    EXPECT_EQ(got.components[2], 0x0000);
    _UICTF(context, &got);
    EXPECT_EQ(got.components, nullptr);

    std::vector<uint16_t> full(3 * 256, 0x8000), over(3 * 257, 0x8000);
    uiColorTableAttrs too_many{uiCtEntries, 257, over.data()};
    EXPECT_EQ(_UICTC(context, &too_many), nullptr);
    EXPECT_EQ(_UICTS(context, table, &too_many), uiNoRoom);
    EXPECT_EQ(table->count, 1);
    uiColorTableAttrs none{uiCtEntries, 0, full.data()};
    EXPECT_EQ(_UICTS(context, table, &none), uiNoMemory);
    uiColorTableAttrs most{uiCtEntries, 256, full.data()};
    EXPECT_EQ(_UICTS(context, table, &most), uiOk);
    EXPECT_EQ(table->count, 256);
    EXPECT_EQ(table->entries[255].red, 0x80);
    EXPECT_EQ(_UICTS(context, nullptr, &most), uiFailed);
    EXPECT_EQ(_UICTG(context, nullptr, &got), uiFailed);
    EXPECT_EQ(_UICTD(context, table), uiOk);
}

TEST_F(Graphics, CopiesShareTheSerialAndTakeNoNumber) {
    uiColorTable* first = make(context, {0, 0, 0});
    uiColorTable* copy = _UICTCP(context, first);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->serial, first->serial);
    EXPECT_EQ(copy->entries[0].red, 0);
    uiColorTable* next = make(context, {0, 0, 0});
    EXPECT_EQ(next->serial, first->serial + 1);  // equal entries, yet a new table has a number of its own
    uiColorTableAttrs again{uiCtEntries, 1, nullptr};
    uint16_t white[] = {0xFFFF, 0xFFFF, 0xFFFF};
    again.components = white;
    ASSERT_EQ(_UICTS(context, next, &again), uiOk);
    EXPECT_EQ(next->serial, first->serial + 2);  // new contents, new number

    // A table without entries has no copy, and the failed copy takes no number.
    uiColorTableAttrs no_entries{};
    uiColorTable* empty = _UICTC(context, &no_entries);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count, 0);
    EXPECT_EQ(_UICTCP(context, empty), nullptr);
    uiColorTable* last = make(context, {0, 0, 0});
    EXPECT_EQ(last->serial, empty->serial + 1);
    for (uiColorTable* t : {first, copy, next, empty, last}) _UICTD(context, t);
}

struct Lookups {
    std::array<uint8_t, viewkit::graphics::inverse_map_size> inverse{};
    std::array<uint8_t, viewkit::graphics::dither_table_size> dither{};
    explicit Lookups(std::vector<uiColorTableEntry> entries) {
        build_inverse_map(entries.data(), static_cast<uint16_t>(entries.size()), inverse.data());
        build_dither_table(entries.data(), inverse.data(), dither.data());
    }
    uint8_t at(int r, int g, int b) const { return inverse[r * 256 + g * 16 + b]; }
};

TEST(ColorLookups, OneEntryTakesEveryCell) {
    Lookups one({{200, 10, 90, 0}});
    for (uint8_t entry : one.inverse) ASSERT_EQ(entry, 0);
    for (uint8_t entry : one.dither) ASSERT_EQ(entry, 0);
}

TEST(ColorLookups, BlackAndWhiteDitherTheGreys) {
    Lookups bw({{0, 0, 0, 0}, {255, 255, 255, 0}});
    EXPECT_EQ(bw.at(0, 0, 0), 0);
    EXPECT_EQ(bw.at(15, 15, 15), 1);
    EXPECT_EQ(bw.at(3, 3, 3), 0);
    EXPECT_EQ(bw.at(12, 12, 12), 1);
    // Level 136 is about half way: its 2 x 2 pattern holds both, darkest first.
    uint8_t cell[4] = {
        dither_entry(bw.dither.data(), 0, 0, 136, 136, 136), dither_entry(bw.dither.data(), 1, 0, 136, 136, 136),
        dither_entry(bw.dither.data(), 0, 1, 136, 136, 136), dither_entry(bw.dither.data(), 1, 1, 136, 136, 136)};
    EXPECT_EQ(cell[0], 0);
    EXPECT_EQ(cell[2], 1);
    EXPECT_EQ(cell[0] + cell[1] + cell[2] + cell[3], 2);
    EXPECT_EQ(dither_entry(bw.dither.data(), 1, 1, 255, 255, 255), 1);
    EXPECT_EQ(dither_entry(bw.dither.data(), 0, 0, 0, 0, 0), 0);
}

TEST(ColorLookups, EqualEntriesMapToTheLowerIndex) {
    Lookups twice({{10, 200, 30, 0}, {90, 90, 90, 0}, {10, 200, 30, 0}});
    for (uint8_t entry : twice.inverse) ASSERT_NE(entry, 2);
    EXPECT_EQ(twice.at(0, 12, 2), 0);
    EXPECT_EQ(twice.at(5, 5, 5), 1);
}

TEST(ColorLookups, EachEntryWinsItsOwnCell) {
    std::vector<uiColorTableEntry> cube;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                cube.push_back(uiColorTableEntry{uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51), 0});
    Lookups lookups(cube);
    for (std::size_t e = 0; e < cube.size(); ++e)
        EXPECT_EQ(lookups.at(cube[e].red >> 4, cube[e].green >> 4, cube[e].blue >> 4), e);
}

}  // namespace
