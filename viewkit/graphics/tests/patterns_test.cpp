// Fill patterns: the toolkit's list, an application's own lists and tiles, and the brushes they make.
#include <cstdlib>
#include <set>
#include <string>

#include <platform/window/api.h>
#include <platform/window/gdi.h>

#include "graphics_fixture.h"

namespace {

// Returns "?" when there is no such entry. The text is copied by its length before the string is
// given back through the toolkit, which allocated it.
std::string name_at(yvContext* context, uint16_t index) {
    uiString name{};
    if (_UIPNL(context, index, &name) != uiOk) return "?";
    std::string text(name.text, name.length);
    _UIZUTSTRINGFREECLIENT(context, &name);
    return text;
}

uiString literal(const char* text) { return uiString{const_cast<char*>(text), -1, 0}; }

// The pixmap is 8 x 8 and is not cleared at the start; `fill` covers all of it with the current
// pattern before reading, so nothing from an earlier pattern shows through.
struct Patterns : Graphics {
    uiPixmap* pixmap = nullptr;
    void SetUp() override {
        Graphics::SetUp();
        pixmap = make_pixmap(8, 8);
        ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    }
    void TearDown() override {
        _UIPMD(context, pixmap);
        Graphics::TearDown();
    }
    std::vector<std::string> fill() {
        win::PatBlt(pixmap->surface.dc, 0, 0, 8, 8, win::PATCOPY);
        return rows(pixmap->surface.dc, 8, 8);
    }
};

TEST_F(Patterns, TheToolkitListsItsOwnTiles) {
    EXPECT_EQ(_UIPNC(context), 123);
    EXPECT_EQ(name_at(context, 0), "transparent");
    EXPECT_EQ(name_at(context, 17), "gray50");
    EXPECT_EQ(name_at(context, 122), "weave1");
    uiString name{};
    // The list runs from 0 to 122, so 123 is the first index past its end.
    EXPECT_EQ(_UIPNL(context, 123, &name), uiNoRoom);
    EXPECT_EQ(_UIPNL(context, 0, nullptr), uiFailed);

    // `insert(...).second` is false for a duplicate. Each tile must therefore have a name of its
    // own, be accepted under that name, and fill the surface in a way no other one does.
    std::set<std::string> seen;
    std::set<std::vector<std::string>> looks;
    for (uint16_t i = 0; i < 123; ++i) {
        std::string text = name_at(context, i);
        EXPECT_TRUE(seen.insert(text).second) << text;
        uiString pattern = literal(text.c_str());
        ASSERT_EQ(_UIGRSP(context, &pattern), uiOk) << text;
        EXPECT_TRUE(looks.insert(fill()).second) << text << " looks like another tile";
    }
}

TEST_F(Patterns, TilesFillInTextAndBackgroundColours) {
    uiString gray = literal("GRAY50");
    ASSERT_EQ(_UIGRSP(context, &gray), uiOk);
    EXPECT_EQ(fill(), (std::vector<std::string>{".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#",
                                                "#.#.#.#.", ".#.#.#.#", "#.#.#.#."}));
    // Swapped colours swap the tile.
    ASSERT_EQ(_UIGRST(context, uiFnCopyInverted), uiOk);
    // Row 0 was ".#.#.#.#" and comes back with both colours exchanged.
    EXPECT_EQ(fill()[0], "#.#.#.#.");
    ASSERT_EQ(_UIGRST(context, uiFnCopy), uiOk);

    uiString unlisted = literal("weave2");
    ASSERT_EQ(_UIGRSP(context, &unlisted), uiOk);
    EXPECT_EQ(fill()[3], "....###.");

    uiString solid = literal("Solid");
    ASSERT_EQ(_UIGRSP(context, &solid), uiOk);
    // "Solid" fills with the foreground alone, and "transparent" below with the background colour
    // alone.
    EXPECT_EQ(fill()[4], "########");
    uiString transparent = literal("TRANSPARENT");
    ASSERT_EQ(_UIGRSP(context, &transparent), uiOk);
    EXPECT_EQ(fill()[4], "........");
}

TEST_F(Patterns, AnUnknownNameKeepsThePreviousPattern) {
    uiString checker = literal("checker");
    ASSERT_EQ(_UIGRSP(context, &checker), uiOk);
    std::vector<std::string> before = fill();
    uiString unknown = literal("no-such-tile");
    // The name is checked by lookup, and a failure leaves both the recorded name and the brush as
    // they were; the two checks below look at each of them.
    EXPECT_EQ(_UIGRSP(context, &unknown), uiWrongState);
    uiString now{};
    ASSERT_EQ(_UIGRGP(context, &now), uiOk);
    EXPECT_EQ(std::string(now.text, now.length), "checker");
    _UIZUTSTRINGFREECLIENT(context, &now);
    EXPECT_EQ(fill(), before);
    // A change of colour together with the bad name is taken back as well.
    uiGcAttrs both{};
    both.mask = uiGcPattern | uiGcForeground;
    both.pattern = unknown;
    both.foreground = 1;
    // The attributes are taken as a whole or not at all: the foreground is valid, yet it stays 0
    // because the pattern beside it fails.
    EXPECT_EQ(_UIGRS(context, &both), uiWrongState);
    EXPECT_EQ(_UIGRGF(context), 0);
    EXPECT_EQ(fill(), before);
}

// The three functions belong together: what one allocates, the others must be able to resize and
// free. The first argument is not used.
void* client_allocate(uintptr_t, size_t size) { return std::malloc(size); }
void* client_reallocate(uintptr_t, void* old, size_t size) { return std::realloc(old, size); }
void client_free(uintptr_t, void* pointer) { std::free(pointer); }

// Builds a list resource: a 16-bit count, low byte first, then each name with its zero byte. Two
// names "stripes" and "dots" make 2 + 8 + 5 = 15 bytes. The count is passed separately so that it
// can disagree with the names.
void add_list(win::HINSTANCE module, const char* list, uint16_t count, std::vector<std::string> names) {
    std::string bytes{static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
    for (const std::string& name : names) bytes += name + '\0';
    win::AddResource(module, "NAMELIST", list, bytes.data(), bytes.size());
}

TEST(ClientPatterns, AnApplicationAddsItsOwnListsAndTiles) {
    // Repeated here because this test does without the fixture, and it must again come before the
    // start.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::HINSTANCE module = win::RegisterModule("pattern-sample-app");
    add_list(module, "ApiPatternList", 2, {"stripes", "dots"});
    add_list(module, "MswPatternList", 5, {"zigzag"});  // claims five, holds one: only one is counted
    // Eight pixels wide and two rows high, each row padded to 2 bytes. A 0 bit is foreground, so
    // 0x0F reads "####...." and 0xF0 reads "....####".
    const unsigned char stripes[] = {8, 0, 2, 0, 0x0F, 0x0F, 0xF0, 0xF0};
    win::AddResource(module, "APIPATTERN", "stripes", stripes, sizeof stripes);
    const unsigned char short_tile[] = {8, 0, 8, 0, 0xFF, 0xFF};  // says eight rows, holds one
    win::AddResource(module, "APIPATTERN", "dots", short_tile, sizeof short_tile);

    yvContext* context = _YVCNC();
    ASSERT_EQ(_SYVMMST(context), 0);
    ASSERT_EQ(_UIAPZST(context, nullptr, module, 0, 0, client_allocate, client_reallocate, client_free), uiOk);
    // The 123 built-in names, two from the first list and the one name really present in the
    // second. The application's names follow the built-in ones in that order.
    EXPECT_EQ(_UIPNC(context), 126);
    EXPECT_EQ(name_at(context, 123), "stripes");
    EXPECT_EQ(name_at(context, 124), "dots");
    EXPECT_EQ(name_at(context, 125), "zigzag");
    uiString name{};
    EXPECT_EQ(_UIPNL(context, 126, &name), uiNoRoom);

    // Four rows show the two-row tile twice, so its repetition is seen too.
    uiPixmapAttrs size{uiPmSize, 8, 4, nullptr};
    uiPixmap* pixmap = _UIPMC(context, &size);
    ASSERT_NE(pixmap, nullptr);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    uiString stripe_name = literal("Stripes");
    ASSERT_EQ(_UIGRSP(context, &stripe_name), uiOk);
    win::PatBlt(pixmap->surface.dc, 0, 0, 8, 4, win::PATCOPY);
    EXPECT_EQ(Graphics::rows(pixmap->surface.dc, 8, 4), (std::vector<std::string>{"####....", "....####",
                                                                                  "####....", "....####"}));
    uiString dots = literal("dots");
    // "dots" is listed all the same; its short data matters only when the pattern is asked for.
    EXPECT_EQ(_UIGRSP(context, &dots), uiSystemCallFailed);
    _UIPMD(context, pixmap);
    EXPECT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
}

}  // namespace
