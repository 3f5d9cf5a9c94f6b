// Window font records read, set and freed through their attribute records, off screen.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <viewkit/viewkit.h>

#include "../../tests/fixture.h"

namespace {

// These tests drive window font records through get, set and free calls on a started window system
// with no visible display. The fixture routes the toolkit's client allocations through a counting
// allocator, so each test also checks at its end that no client block is still out. A small reader
// copies a record's fields into plain values and frees the client copies at once, which keeps that
// count exact. The tests make and destroy their own windows, with or without a menu, because a set
// is refused when the record's owner has none. The platform variable is set during static
// initialisation, before a test can start the toolkit, and a value already in the environment is
// kept.
const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

/// Client memory that refuses after a budget of allocations and counts what is still out.
struct CountedMemory {
    // Allocations still allowed. The default is high enough never to matter here, and a test
    // lowers it to make a chosen allocation fail.
    int budget = 1 << 30;
    std::set<void*> live;

    static void* allocate(uintptr_t self, size_t size) {
        auto* memory = reinterpret_cast<CountedMemory*>(self);
        // The check uses the value before the decrement: a budget of 2 grants two blocks and
        // refuses the third. Later calls stay refused, as the count goes on below zero.
        if (memory->budget-- <= 0) return nullptr;
        void* block = std::malloc(size);
        memory->live.insert(block);
        return block;
    }
    static void* reallocate(uintptr_t self, void* old, size_t size) {
        auto* memory = reinterpret_cast<CountedMemory*>(self);
        // The old address is dropped before the call because realloc may move the block. The
        // budget is not charged here.
        memory->live.erase(old);
        void* block = std::realloc(old, size);
        memory->live.insert(block);
        return block;
    }
    static void release(uintptr_t self, void* block) {
        reinterpret_cast<CountedMemory*>(self)->live.erase(block);
        std::free(block);
    }
};

struct WindowFonts : StartedWindowSystem {
    CountedMemory memory;

    void SetUp() override {
        ASSERT_TRUE(offscreen);
        StartedWindowSystem::SetUp();
        uiAppAttrs a{};
        a.mask = uiAppClientMemory;
        a.client_user_data = reinterpret_cast<uintptr_t>(&memory);
        a.allocate = CountedMemory::allocate;
        a.reallocate = CountedMemory::reallocate;
        a.free = CountedMemory::release;
        // The hooks keep a raw pointer to the fixture's own member, which lives until after
        // TearDown.
        ASSERT_EQ(_UIAPS(context, &a), uiOk);
    }
    void TearDown() override {
        // Checked before the base class shuts the toolkit down, so a block a test forgot shows up
        // as its own failure.
        EXPECT_TRUE(memory.live.empty()) << memory.live.size() << " client blocks left";
        StartedWindowSystem::TearDown();
    }

    // The menu descriptions are locals, so their pointers hold good just for the create call.
    // Without a menu the mask is 0 and the filled-in menu field is not announced. The caller
    // destroys the window.
    uiWindow* window(bool with_menu) {
        uiMenuItemAttrs font{};
        font.mask = uiMiId;
        font.id = uiCmdFont1;
        uiMenuItemAttrs* items[] = {&font};
        uiMenuItemAttrs title{};
        title.mask = uiMiSubmenu | uiMiLabel;
        title.label = uiString{const_cast<char*>("Text"), -1, 0};
        title.submenu = uiMenuDesc{1, items};
        uiMenuItemAttrs* bar[] = {&title};
        uiWindowAttrs a{};
        a.mask = with_menu ? uint32_t{uiWnMenu} : 0u;
        a.menu = uiMenuDesc{1, bar};
        return _UIWNC(context, &a);
    }

    // Sizes are in hundredths of a point, so 1400 asks for 14 points. The face is borrowed, not
    // copied, and its length of -1 marks a null-terminated string.
    static uiFontSpec spec(const char* face, uint32_t size, uint16_t weight) {
        uiFontSpec s{};
        s.mask = uiFnFace | uiFnSize | uiFnWeight;
        s.face = uiString{const_cast<char*>(face), -1, 0};
        s.size = size;
        s.weight = weight;
        return s;
    }

    struct Read {
        std::string face;
        uint32_t mask = 0, size = 0;
        uint16_t weight = 0, flag = 9;
        std::vector<uint32_t> entries;
    };
    Read read(uiWindowFont* record) {
        uiFmAttrs got{};
        got.mask = uiFmFont | uiFmFlag | uiFmEntries;
        Read r;
        EXPECT_EQ(_UIFMG(context, record, &got), uiOk);
        if (got.font) {
            // A negative length means the text ends at its null, otherwise the length counts.
            r.face = std::string(got.font->face.text, got.font->face.length < 0 ? std::strlen(got.font->face.text)
                                                                                 : std::size_t(got.font->face.length));
            r.mask = got.font->mask;
            r.size = got.font->size;
            r.weight = got.font->weight;
        }
        r.flag = got.flag;
        if (got.entries) r.entries.assign(got.entries, got.entries + got.entrycount);
        // Everything needed has been copied into the result by now, so the client blocks can go
        // back.
        _UIFMF(context, &got);
        return r;
    }
};

TEST_F(WindowFonts, NewRecordsHoldTheMeasuredSystemFontAndTheirOwnerFlag) {
    uiWindow* w = window(false);
    ASSERT_NE(w, nullptr);
    uiWindowFont* record = _UIWNGF(context, w);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(_UIWNGF(context, w), record) << "made once";
    Read r = read(record);
    // All eleven field bits are set: a record's font leaves no field unstated.
    EXPECT_EQ(r.mask, 0x7FFu);
    EXPECT_EQ(r.face, "System");
    EXPECT_GT(r.size, 0u);
    EXPECT_EQ(r.size % 100, 0u) << "whole points";
    EXPECT_TRUE(r.weight == uiFnDemiLight || r.weight == uiFnBold) << r.weight;
    EXPECT_EQ(r.flag, 0);
    EXPECT_TRUE(r.entries.empty());
    // The window system's own record carries the owner flag that a window's record starts without.
    EXPECT_EQ(read(_UIWSGF(context)).flag, 1);
    EXPECT_EQ(_UIWND(context, w), uiOk);
}

TEST_F(WindowFonts, SetStoresTheFontFoundAndTheEntriesOnlyWhenEverythingSucceeds) {
    uiWindow* w = window(true);
    ASSERT_NE(w, nullptr);
    uiWindowFont* record = _UIWNGF(context, w);
    uiFontSpec serif = spec("DejaVu Serif", 1400, uiFnBold);
    uint32_t entries[] = {7, 8, 9};
    uiFmAttrs set{};
    set.mask = uiFmFont | uiFmEntries | uiFmFlag;
    set.font = &serif;
    set.entries = entries;
    set.entrycount = 3;
    set.flag = 1;
    ASSERT_EQ(_UIFMS(context, record, &set), uiOk);
    Read r = read(record);
    EXPECT_EQ(r.face, "DejaVu Serif");
    EXPECT_EQ(r.size, 1400u);
    EXPECT_EQ(r.weight, uiFnBold);
    EXPECT_EQ(r.flag, 1);
    EXPECT_EQ(r.entries, (std::vector<uint32_t>{7, 8, 9}));

    // A failing set changes nothing, not even the fields that were fine.
    uiFontSpec impossible = spec("DejaVu Sans", 1000, uiFnMedium);
    // With nearest matching explicitly turned off, the lookup has to fail instead of settling for
    // a similar font.
    impossible.mask |= uiFnMatchNearest | uiFnKerning;
    impossible.matchnearest = 0;
    impossible.kerning = 0;
    uint32_t other[] = {1};
    set.font = &impossible;
    set.entries = other;
    set.entrycount = 1;
    set.flag = 0;
    // The set also carried a new entry and a cleared flag, and neither may reach the record.
    EXPECT_EQ(_UIFMS(context, record, &set), 8) << "no such font";

    uiPrinter* printer = _UIPRC(context, nullptr);
    ASSERT_NE(printer, nullptr);
    uiFontSpec display_font = spec("DejaVu Sans", 1000, uiFnMedium);
    // The flag is left out of this set, and the surface now comes from the same call as the font.
    set.mask = uiFmSurface | uiFmFont | uiFmEntries;
    set.surface = reinterpret_cast<uiSurface*>(printer);
    set.font = &display_font;
    // The font names no device, which counts as the display, so it is turned away before any
    // lookup.
    EXPECT_EQ(_UIFMS(context, record, &set), 7) << "a display font for a printer's record";

    Read after = read(record);
    EXPECT_EQ(after.face, "DejaVu Serif");
    EXPECT_EQ(after.flag, 1);
    EXPECT_EQ(after.entries, (std::vector<uint32_t>{7, 8, 9}));
    uiFmAttrs surface{};
    surface.mask = uiFmSurface;
    ASSERT_EQ(_UIFMG(context, record, &surface), uiOk);
    EXPECT_EQ(surface.surface, nullptr);

    // The same font on the printer's own surface is taken.
    display_font.mask |= uiFnDevice;
    // Naming the printer as the font's device is the one change from the refused set. Its single
    // entry now replaces the earlier three.
    display_font.device = reinterpret_cast<uiSurface*>(printer);
    EXPECT_EQ(_UIFMS(context, record, &set), uiOk);
    ASSERT_EQ(_UIFMG(context, record, &surface), uiOk);
    EXPECT_EQ(surface.surface, reinterpret_cast<uiSurface*>(printer));
    EXPECT_EQ(read(record).entries, (std::vector<uint32_t>{1}));
    // The record still names the printer's surface, so the window goes before the printer.
    EXPECT_EQ(_UIWND(context, w), uiOk);
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
}

TEST_F(WindowFonts, SetNeedsAnOwnerWithAMenu) {
    uiWindow* w = window(false);
    ASSERT_NE(w, nullptr);
    uiFmAttrs flag_only{};
    flag_only.mask = uiFmFlag;
    flag_only.flag = 1;
    // Even a set that touches nothing but the flag is refused, since the owner is checked before
    // the fields.
    EXPECT_EQ(_UIFMS(context, _UIWNGF(context, w), &flag_only), uiFailed);
    EXPECT_EQ(read(_UIWNGF(context, w)).flag, 0);
    EXPECT_EQ(_UIFMS(context, _UIWSGF(context), &flag_only), uiFailed) << "the window system has no menu";
    EXPECT_EQ(_UIWND(context, w), uiOk);
}

TEST_F(WindowFonts, GetFreesWhatItCopiedWhenClientMemoryRunsOut) {
    uiWindow* w = window(true);
    ASSERT_NE(w, nullptr);
    uiWindowFont* record = _UIWNGF(context, w);
    uint32_t entries[] = {5, 6};
    uiFmAttrs set{};
    set.mask = uiFmEntries;
    set.entries = entries;
    set.entrycount = 2;
    ASSERT_EQ(_UIFMS(context, record, &set), uiOk);
    // The font record, its face, then the entries: each in turn is the one that fails.
    for (int budget = 0; budget < 3; ++budget) {
        // A budget of 0 refuses the font record, 1 its face and 2 the entries. A budget of 3 would
        // let the get succeed.
        memory.budget = budget;
        uiFmAttrs got{};
        got.mask = uiFmFont | uiFmEntries;
        EXPECT_EQ(_UIFMG(context, record, &got), uiNoClientMemory) << budget;
        EXPECT_TRUE(memory.live.empty()) << budget;
    }
    // The final read needs all three allocations again, and shows that the failed gets left the
    // record as it was.
    memory.budget = 1 << 30;
    EXPECT_EQ(read(record).entries, (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(_UIWND(context, w), uiOk);
}

}  // namespace
