// The system palette: what realising a palette in the front window or behind it does to the table and who is
// told, the palette query at activation, and UpdateColors.
#include <algorithm>
#include <vector>

#include "fixture.h"

namespace wintest {
namespace {

struct Palettes : Offscreen {
    std::vector<HWND> made;
    std::vector<HPALETTE> palettes;

    void SetUp() override {
        Offscreen::SetUp();
        win::testing::ResetSystemPalette();
    }
    void TearDown() override {
        for (HWND hwnd : made) DestroyWindow(hwnd);
        for (HPALETTE p : palettes) DeleteObject(p);
        win::testing::ResetSystemPalette();
    }

    HWND window() {
        HWND hwnd = top();
        made.push_back(hwnd);
        return hwnd;
    }

    // A palette of `count` colours that are no static colour: greens from `first`, or blues.
    HPALETTE ramp(int count, int first, bool blue = false) {
        LOGPALETTE logical{};
        logical.palVersion = 0x300;
        for (int i = 0; i < count; ++i) {
            const BYTE v = static_cast<BYTE>(first + i);
            logical.palPalEntry[logical.palNumEntries++] = blue ? PALETTEENTRY{5, 9, v, 0} : PALETTEENTRY{3, v, 7, 0};
        }
        HPALETTE p = CreatePalette(&logical);
        palettes.push_back(p);
        return p;
    }

    static UINT realise(HWND hwnd, HPALETTE palette, bool background) {
        HDC dc = GetDC(hwnd);
        HPALETTE old = SelectPalette(dc, palette, background ? TRUE : FALSE);
        UINT n = RealizePalette(dc);
        SelectPalette(dc, old, TRUE);
        ReleaseDC(hwnd, dc);
        return n;
    }

    static UINT table_size() { return GetSystemPaletteEntries(0, 0, 256, nullptr); }

    static bool in_table(BYTE red, BYTE green, BYTE blue) {
        PALETTEENTRY entries[256];
        UINT n = GetSystemPaletteEntries(0, 0, 256, entries);
        return std::any_of(entries, entries + n, [&](const PALETTEENTRY& e) {
            return e.peRed == red && e.peGreen == green && e.peBlue == blue;
        });
    }

    static std::vector<Seen> changes(HWND to = 0) {
        std::vector<Seen> out;
        for (const Seen& s : seen())
            if (s.message == WM_PALETTECHANGED && (!to || s.hwnd == to)) out.push_back(s);
        return out;
    }
};

TEST_F(Palettes, TheWindowThatComesToTheFrontIsAskedForItsPalette) {
    HWND first = window();
    HWND second = window();
    seen().clear();
    SetActiveWindow(first);
    EXPECT_EQ(messages_of(first, {WM_ACTIVATE, WM_QUERYNEWPALETTE}),
              (std::vector<UINT>{WM_ACTIVATE, WM_QUERYNEWPALETTE}));
    EXPECT_TRUE(messages_of(second, {WM_QUERYNEWPALETTE}).empty());
    // Shown without activation: not asked.
    HWND quiet = CreateWindow("Recorder", "quiet", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    made.push_back(quiet);
    seen().clear();
    ShowWindow(quiet, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(messages_of(quiet, {WM_QUERYNEWPALETTE}).empty());
}

TEST_F(Palettes, TheFrontWindowPlacesItsColoursAndEveryTopLevelWindowIsTold) {
    HWND front = window();
    HWND behind = window();
    SetActiveWindow(front);
    const UINT before = table_size();
    // Five distinct new colours, each twice, and black and white, which the table has from the start.
    LOGPALETTE logical{};
    logical.palVersion = 0x300;
    for (int i = 0; i < 5; ++i)
        for (int copy = 0; copy < 2; ++copy)
            logical.palPalEntry[logical.palNumEntries++] = PALETTEENTRY{10, static_cast<BYTE>(100 + i), 20, 0};
    logical.palPalEntry[logical.palNumEntries++] = PALETTEENTRY{0, 0, 0, 0};
    logical.palPalEntry[logical.palNumEntries++] = PALETTEENTRY{255, 255, 255, 0};
    HPALETTE palette = CreatePalette(&logical);
    palettes.push_back(palette);

    seen().clear();
    EXPECT_EQ(realise(front, palette, false), 5u);
    EXPECT_EQ(table_size(), before + 5);
    EXPECT_TRUE(in_table(10, 104, 20));
    for (HWND hwnd : {front, behind}) {
        std::vector<Seen> told = changes(hwnd);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].wparam, front);
    }

    // Nothing new the second time: 0, and nobody is told.
    seen().clear();
    EXPECT_EQ(realise(front, palette, false), 0u);
    EXPECT_TRUE(changes().empty());

    // Behind, or as a background palette in front, a palette only maps onto the table: every entry the first
    // time, none the next.
    HPALETTE other = ramp(3, 200);
    seen().clear();
    EXPECT_EQ(realise(behind, other, false), 3u);
    EXPECT_EQ(realise(behind, other, false), 0u);
    EXPECT_EQ(realise(front, ramp(2, 220), true), 2u);
    EXPECT_EQ(table_size(), before + 5);
    EXPECT_FALSE(in_table(3, 200, 7));
    EXPECT_TRUE(changes().empty());
}

TEST_F(Palettes, AFullTableMakesRoomForTheFrontWindowAndTheOthersMapAnew) {
    HWND one = window();
    HWND two = window();
    SetActiveWindow(one);
    HPALETTE first = ramp(200, 1);
    HPALETTE second = ramp(100, 1, true);

    EXPECT_EQ(realise(one, first, false), 200u);
    EXPECT_EQ(realise(two, second, false), 100u);  // behind: maps onto the nearest colours
    SetActiveWindow(two);
    EXPECT_EQ(realise(two, second, false), 100u);  // the other palette's places are taken back
    EXPECT_EQ(table_size(), 120u);
    EXPECT_TRUE(in_table(5, 9, 100));
    EXPECT_FALSE(in_table(3, 1, 7));
    // The first palette, now behind, finds its colours gone.
    EXPECT_GT(realise(one, first, false), 100u);
    SetActiveWindow(one);
    EXPECT_EQ(realise(one, first, false), 200u);
    EXPECT_EQ(table_size(), 220u);
}

TEST_F(Palettes, UpdateColorsShowsTheWindowAgainWithoutAskingItToPaint) {
    HWND hwnd = window();
    win::testing::Pump();
    seen().clear();
    HDC dc = GetDC(hwnd);
    EXPECT_TRUE(UpdateColors(dc));
    ReleaseDC(hwnd, dc);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
    win::testing::Pump();
    EXPECT_TRUE(messages_of(hwnd, {WM_PAINT}).empty());
    HDC memory = CreateCompatibleDC(0);
    EXPECT_FALSE(UpdateColors(memory));
    DeleteDC(memory);
}

}  // namespace
}  // namespace wintest
