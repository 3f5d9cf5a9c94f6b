// The terminal-definition layer: start-up from a file or from the window system, the loaded terminal definition,
// and the device's logical attributes and bind tables.
#include "termdef_fixture.h"

#include <cstring>
#include <functional>

// With C linkage the symbol name carries no parameter or return types, so the linker cannot notice
// a mismatch: this declaration and the definition must be changed together.
extern "C" const char* first_standard_key_from_c(void);

namespace {

TEST(TermdefHeader, ServesACProgram) {
    EXPECT_STREQ(first_standard_key_from_c(), "BACKSPACE");
}

TEST_F(TermdefTest, TheSampleDefinitionGivesItsCursorPositionsKeysAndModifiers) {
    kazFile* file = open(sample_definition);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(_YVTISU(context, file, nullptr), 0);  // the device name comes from the file
    char device[16];
    ASSERT_EQ(_YVTTDNG(context, device, sizeof device), 0);
    EXPECT_STREQ(device, "windows");
    // "windows" takes 7 characters and a NUL, 8 bytes in all, so a size of 7 is one short and the
    // call answers 1 instead of cutting the name.
    EXPECT_EQ(_YVTTDNG(context, device, 7), 1) << "no room for the NUL";

    const yvtTermDef* def = _YVTTDFG(context);
    ASSERT_NE(def, nullptr);
    // goto_xy_y and goto_xy_x are offsets of the two number places in the string: ESC is 0, "[" is
    // 1, the first "#" is 2, ";" is 3 and the second "#" is 4. The scroll region string follows
    // the same count.
    EXPECT_STREQ(def->goto_xy, "\x1b[#;#H");
    EXPECT_EQ(def->goto_xy_y, 2);
    EXPECT_EQ(def->goto_xy_x, 4);
    EXPECT_STREQ(def->scroll_rg, "\x1b[#;#r");
    EXPECT_EQ(def->win_top, 2);
    EXPECT_EQ(def->win_bot, 4);
    EXPECT_STREQ(def->cursor_left, "\b");
    EXPECT_STREQ(def->clear_screen, "\x1b[H\x1b[2J");
    // The string is built with an explicit length, so the comparison covers exactly yvtBoxSize
    // characters and does not depend on a NUL after them.
    EXPECT_EQ(std::string(def->box_screen, yvtBoxSize), "lqkxjmtuwvn");
    EXPECT_EQ(def->ncolumns, 80);
    EXPECT_EQ(def->box_scrnsup, 1);
    EXPECT_EQ(def->highest_charset, 2);
    // Bit n of the array stands for character set n, so 0x3 is sets 0 and 1. highest_charset is 2
    // all the same, so that number alone does not say that the bit of its set is on.
    EXPECT_EQ(def->charsets[0], 0x3);
    EXPECT_STREQ(def->screen_toleft, "\x1b[1l");
    EXPECT_EQ(def->native_kbd, nullptr);

    // This has to be fatal, because the next lines index entries 17 and 18. Position and code are
    // different numbers: entry 17 has code 64.
    ASSERT_EQ(def->key_count, 19);
    EXPECT_STREQ(def->keys[17].name, "gold");
    EXPECT_EQ(def->keys[17].code, 64);
    EXPECT_EQ(def->keys[18].code, 65);
    const yvtTermKey* escape = std::find_if(def->keys, def->keys + def->key_count,
                                            [](const yvtTermKey& k) { return std::strcmp(k.name, "esc") == 0; });
    ASSERT_NE(escape, def->keys + def->key_count);
    EXPECT_EQ(escape->code, 4);
    EXPECT_STREQ(escape->encoding, "\x1b\x1b");

    ASSERT_EQ(def->modifier_count, 3);  // in the order of the modifier table: ALT, CONTROL, SHIFT
    EXPECT_EQ(def->modifiers[0].mask, 0x8u);
    EXPECT_EQ(def->modifiers[0].key_count, 1);
    // A modifier refers to its keys by key code and not by index: 65 is the code of keys[18], and
    // the 64 expected for SHIFT below is that of "gold".
    EXPECT_EQ(def->modifiers[0].keys[0].keycap, 65u);
    EXPECT_EQ(def->modifiers[2].mask, 0x1u);
    ASSERT_EQ(def->modifiers[2].key_count, 2);
    EXPECT_EQ(def->modifiers[2].keys[0].keycap, 64u);
    EXPECT_STREQ(def->modifiers[2].binding, "gold meta");

    // The result is an array of separately allocated strings. Each text is freed before the array,
    // because the array holds the only pointers to them.
    uint16_t count = 0;
    uiString* names = _YVTCPNL(context, &count);
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(names[3].text, "reverse");
    for (uint16_t i = 0; i < count; ++i) _UIAPCFR(context, names[i].text);
    _UIAPCFR(context, names);
    uint16_t index = 0;
    EXPECT_EQ(_YVTCPND(context, "underline", &index), 0);
    EXPECT_EQ(index, 2);
    // Names are matched exactly here, unlike those of logical attributes, which _YVTCLA finds in
    // any case.
    EXPECT_EQ(_YVTCPND(context, "UNDERLINE", &index), 1);
    EXPECT_EQ(_KAZFCL(context, file), 0);
}

TEST_F(TermdefTest, StartsAreCountedAndWithoutAFileTheLayerHasOnlyThePlatformName) {
    // Two starts need two shutdowns. The first _YVTSD below only lowers the count and leaves the
    // slot filled; the second one empties it.
    ASSERT_EQ(_YVTSU(context), 0);
    ASSERT_EQ(_YVTSU(context), 0);
    char device[16];
    ASSERT_EQ(_YVTTDNG(context, device, sizeof device), 0);
    EXPECT_STREQ(device, "windows");
    EXPECT_EQ(_YVTTDFG(context), nullptr);
    EXPECT_EQ(_YVTKBTL(context), nullptr);
    EXPECT_EQ(_YVTCLAL(context), nullptr);
    // A pointer that is neither null nor usable shows that a failed lookup sets its result to null
    // and does not merely leave it alone.
    yvBindTable* table = reinterpret_cast<yvBindTable*>(1);
    EXPECT_EQ(_YVTKBT(context, "edit", &table), 1);
    EXPECT_EQ(table, nullptr);
    // The nines mark what was not written. The fourth result is asked for with a null pointer,
    // which the call must skip, so v[3] is still 9 afterwards while the other five have changed.
    uint16_t v[6] = {9, 9, 9, 9, 9, 9};
    _YVTQV(context, &v[0], &v[1], &v[2], nullptr, &v[4], &v[5]);
    EXPECT_EQ((std::vector<uint16_t>(v, v + 6)), (std::vector<uint16_t>{2, 1, 4, 9, 0, 4}));
    EXPECT_EQ(_YVTSD(context), 0);
    EXPECT_NE(context->slot[yvSlotTerminal], nullptr);
    EXPECT_EQ(_YVTSD(context), 0);
    EXPECT_EQ(context->slot[yvSlotTerminal], nullptr);
}

class WindowSystemStart : public TermdefTest {
  protected:
    /// Restarts the window system with the file of the terminal definitions set.
    void restart_with(const std::string& file) {
        // The file of definitions is part of the start record, so a running window system must be
        // shut down before it can get another one. A failed ASSERT in this helper returns from the
        // helper only; the calling test goes on.
        ASSERT_EQ(_UIWSSH(context), uiOk);
        uiWsAttrs start{};
        start.mask = uiWsSecondString;
        // The record points into the caller's string, which must stay alive at least until _UIWSST
        // returns.
        start.second_string = uiString{file.c_str(), -1, 0};
        ASSERT_EQ(_UIWSST(context, &start), uiOk);
    }
    // Turns a colour cell back into red, green and blue, each from 0 to 65535, so that tests
    // compare colours and not cell numbers, which depend on the display.
    uiColorDesc color_of(int32_t cell) {
        uiColorDesc color{};
        color.mask = uiCdRgb;
        EXPECT_EQ(_UICOFI(context, _UIWSDP(context), cell, &color), uiOk);
        return color;
    }
};

TEST_F(WindowSystemStart, TheDeviceClassPicksTheColoursOfLogicalAttributesAndTheBindTablesLoad) {
    restart_with(sample_definition);
    ASSERT_EQ(_YVTSU(context), 0);
    ASSERT_NE(_YVTTDFG(context), nullptr);

    yvtLogicalAttr normal{};
    ASSERT_EQ(_YVTCLA(context, "NORMAL", &normal), 0) << "names are found in any case";
    EXPECT_EQ(normal.mask, uint32_t(yvtLaForeground | yvtLaBackground));
    uiColorDesc fg = color_of(normal.foreground), bg = color_of(normal.background);
    EXPECT_EQ((std::vector<int>{fg.red, fg.green, fg.blue}), (std::vector<int>{0, 0, 65535})) << "blue";
    EXPECT_EQ((std::vector<int>{bg.red, bg.green, bg.blue}), (std::vector<int>{65535, 65535, 65535})) << "white";

    yvtLogicalAttr error{};
    ASSERT_EQ(_YVTCLA(context, "error", &error), 0);
    EXPECT_EQ(error.mask, uint32_t(yvtLaForeground | yvtLaPattern)) << "the mono class is not this device's";
    // The pattern is compared by its own length, not up to a NUL.
    EXPECT_EQ(std::string(error.pattern.text, size_t(error.pattern.length)), "gray25");
    EXPECT_EQ(error.pattern.charset, 1);
    EXPECT_EQ(color_of(error.foreground).red, 49152);

    const yvtTermDef* def = _YVTTDFG(context);
    ASSERT_EQ(def->summary_count, 2);
    EXPECT_STREQ(def->summary[1].name, "error");

    yvBindTable* edit = nullptr;
    ASSERT_EQ(_YVTKBT(context, "edit", &edit), 0);
    ASSERT_NE(edit, nullptr);
    // RETURN gives 21 in "edit" and 30 in "list": the same key may be bound in both tables, and
    // each answers with its own value.
    EXPECT_EQ(match(edit, {key(F1)}), 1);
    EXPECT_EQ(match(edit, {key(RETURN)}), 21);
    yvBindTable* list = nullptr;
    ASSERT_EQ(_YVTKBT(context, "list", &list), 0);
    EXPECT_EQ(match(list, {key(RETURN)}), 30);
    EXPECT_EQ(match(list, {key(HOME, 0x4)}), 31);
    EXPECT_EQ(_YVTKBT(context, "Edit", &edit), 1) << "bind-table names are matched exactly";
}

TEST_F(WindowSystemStart, ADeviceClassWithoutTheDeviceFailsTheStartAndLeavesNothing) {
    kazFile* file = create("other.res");
    ASSERT_NE(file, nullptr);
    kazFile* sample = open(sample_definition);
    // The definition is copied whole from the sample, so the terminal part is known to load and
    // the failure can only come from the device classes added below.
    kazNode* definition = _KAZNCR(context);
    ASSERT_EQ(_KAZRGC(context, sample, "windows", "termdef", definition, ""), 0);
    _KAZFCL(context, sample);
    put(file, "windows", "termdef", definition);
    _KAZNDY(context, definition, nullptr);
    kazNode* classes = _KAZNCR(context);
    // "color" must exist before "color.vga" can be placed under it. The only device listed is vga,
    // so "windows" belongs to no class.
    ASSERT_NE(_KAZNCT(context, classes, "color"), nullptr);
    ASSERT_NE(_KAZNCT(context, classes, "color.vga"), nullptr);
    put(file, "windows", "deviceclass", classes);
    _KAZNDY(context, classes, nullptr);
    // The handle is closed again at once, because the start opens the file itself through its
    // path.
    _KAZFCL(context, reopen(file));

    restart_with(path);
    EXPECT_EQ(_YVTSU(context), 1);
    EXPECT_EQ(context->slot[yvSlotTerminal], nullptr);
    // The second failure has another cause, a file that does not exist, and must end in the same
    // state: answer 1 and an empty slot.
    restart_with((dir / "missing.res").string());
    EXPECT_EQ(_YVTSU(context), 1);
    EXPECT_EQ(context->slot[yvSlotTerminal], nullptr);
}

TEST_F(WindowSystemStart, AttributesResolveForTheDeviceClassAndACommonRecordStandsForItsParent) {
    kazFile* file = create("mono.res");
    kazFile* sample = open(sample_definition);
    // One tree gathers the parts of several resources under separate keys; the last argument of
    // each put then picks the part that is written.
    kazNode* tree = _KAZNCR(context);
    ASSERT_EQ(_KAZRGC(context, sample, "windows", "termdef", tree, "termdef"), 0);
    ASSERT_EQ(_KAZRGC(context, sample, "cm_logicals", "lalist", tree, "normal"), 0);
    _KAZFCL(context, sample);
    put(file, "windows", "termdef", tree, "termdef");
    _KAZNCT(context, tree, "classes");
    _KAZNCT(context, tree, "classes.mono");
    // Listing windows under mono makes mono the class of this device, so attributes are looked up
    // along windows and mono, and values for color must not count.
    _KAZNCT(context, tree, "classes.mono.windows");
    put(file, "windows", "deviceclass", tree, "classes");
    // The sample's "normal", with a value beside the platform's "common" that must not count.
    _KAZNSC(context, tree, "normal.@first.attribute.windows.bgpattern", "ignored");
    put(file, "normal", "logicalattr", tree, "normal.@first.attribute");
    _KAZNCT(context, tree, "plain");
    _KAZNSC(context, tree, "plain.bgpattern", "gray50");
    _KAZNCT(context, tree, "plain.color");
    // This value belongs to the color class. If the lookup took it for the mono device, the
    // pattern would be "other" and not "gray50".
    _KAZNSC(context, tree, "plain.color.bgpattern", "other");
    put(file, "plain", "logicalattr", tree, "plain");
    _KAZNDY(context, tree, nullptr);
    // This handle stays open through the test, because _YVTLAL reads attributes from the file it
    // is given.
    file = reopen(file);

    restart_with(path);
    ASSERT_EQ(_YVTSU(context), 0);
    yvtLogicalAttr normal{};
    ASSERT_EQ(_YVTLAL(context, _UIWSDP(context), file, "normal", &normal), 0);
    EXPECT_EQ(normal.mask, uint32_t(yvtLaForeground)) << "windows.mono: the platform's blue, no background";
    EXPECT_EQ(color_of(normal.foreground).blue, 65535);
    yvtLogicalAttr plain{};
    ASSERT_EQ(_YVTLAL(context, _UIWSDP(context), file, "plain", &plain), 0);
    EXPECT_EQ(plain.mask, uint32_t(yvtLaPattern)) << "a path that names nothing below: the top values";
    EXPECT_EQ(std::string(plain.pattern.text, size_t(plain.pattern.length)), "gray50");
    EXPECT_EQ(_YVTLAF(context, &plain), 0);
    EXPECT_EQ(_YVTLAL(context, _UIWSDP(context), file, "absent", &plain), 1);
    _KAZFCL(context, file);
}

/// A terminal definition built in code, changed by each case, then loaded from a file.
class BrokenDefinitions : public TermdefTest {
  protected:
    // Builds the smallest definition that loads. The first case below loads it unchanged and
    // expects 0, so the code of a later case comes from that case's change. attributes and
    // user_keys are lists, which lets cases append with "@tail"; the others are records with named
    // keys.
    kazNode* minimal() {
        kazNode* d = _KAZNCR(context);
        _KAZNCL(context, d, "attributes");
        _KAZNCT(context, d, "terminal");
        _KAZNCT(context, d, "uikey_standard");
        _KAZNCT(context, d, "uikey_standard.f1");
        // The doubled backslash puts the four characters \eOP into the tree, not an escape byte.
        _KAZNSC(context, d, "uikey_standard.f1.encoding", "\\eOP");
        _KAZNCL(context, d, "user_keys");
        _KAZNCT(context, d, "uikey_modifier");
        return d;
    }
    int load(const std::function<void(kazNode*)>& change) {
        kazNode* d = minimal();
        change(d);
        kazFile* file = create("broken.res");
        put(file, "dev", "termdef", d);
        _KAZNDY(context, d, nullptr);
        file = reopen(file);
        // The resource is stored as "dev" and asked for as "DEV", so the minimal case also shows
        // that the case of a device name does not matter.
        yvtDeviceName name{"DEV", -1};
        // The layer is started without a file first, so that the result of _YVTTITL can be seen by
        // itself. A failed start gives -1, which no case expects.
        int result = _YVTISU(context, nullptr, &name) == 0 ? 0 : -1;
        if (result == 0) {
            result = _YVTTITL(context, file);
            EXPECT_EQ(_YVTTDFG(context) != nullptr, result == 0) << "a failed load leaves no definition";
            _YVTSD(context);
        }
        // The file is closed and removed each time, because the next case creates one with the
        // same name.
        _KAZFCL(context, file);
        std::filesystem::remove(path);
        return result;
    }
    void user_key(kazNode* d, const char* name) {
        // "@tail" appends an entry and the call returns its node, so name and encoding are set
        // relative to that node.
        kazNode* key = _KAZNCT(context, d, "user_keys.@tail");
        _KAZNSC(context, key, "name", name);
        _KAZNSC(context, key, "encoding", "x");
    }
};

TEST_F(BrokenDefinitions, EachFaultFailsTheLoadWithItsCode) {
    struct Case {
        const char* what;
        std::function<void(kazNode*)> change;
        int code;
    } cases[] = {
        {"the minimal definition", [](kazNode*) {}, 0},
        {"no standard keys", [&](kazNode* d) { _KAZNDY(context, d, "uikey_standard"); }, 1},
        {"no terminal", [&](kazNode* d) { _KAZNDY(context, d, "terminal"); }, 1},
        {"a key without encoding", [&](kazNode* d) { _KAZNDY(context, d, "uikey_standard.f1.encoding"); }, 1},
        {"a user key named Return", [&](kazNode* d) { user_key(d, "Return"); }, yvtUserKeyReused},
        {"a name of 32 characters", [&](kazNode* d) { user_key(d, "abcdefghijabcdefghijabcdefghijab"); }, 1},
        {"a modifier of five keys",
         [&](kazNode* d) {
             // k is added first so that each name in the binding is known. Only the number of
             // keys, five with the repeats counted, can then fail the load.
             user_key(d, "k");
             _KAZNCT(context, d, "uikey_modifier.shift");
             _KAZNSC(context, d, "uikey_modifier.shift.binding", "k k F1 k k");
         },
         1},
        {"a modifier of an unknown key",
         [&](kazNode* d) {
             _KAZNCT(context, d, "uikey_modifier.alt");
             // F1 is a known key and the leading blanks are allowed, so the failure is due to
             // nokey alone.
             _KAZNSC(context, d, "uikey_modifier.alt.binding", "  F1 nokey");
         },
         1},
        {"a modifier with an empty binding: bound to no key",
         [&](kazNode* d) {
             _KAZNCT(context, d, "uikey_modifier.alt");
             _KAZNSC(context, d, "uikey_modifier.alt.binding", "");
         },
         0},
        {"a modifier without a binding", [&](kazNode* d) { _KAZNCT(context, d, "uikey_modifier.alt"); }, 1},
        {"193 user keys, past the last key code",
         [&](kazNode* d) {
             // User key codes count up from 64, as in the sample, so the last of 193 keys would
             // need 64 + 192 = 256.
             for (int i = 0; i < 193; ++i) user_key(d, ("k" + std::to_string(i)).c_str());
         },
         1},
        {"an attribute without encoding",
         [&](kazNode* d) { _KAZNSC(context, _KAZNCT(context, d, "attributes.@tail"), "attribute", "bold"); }, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(load(c.change), c.code) << c.what;
}

TEST_F(BrokenDefinitions, CharacterSetsAboveTwoAreKeptAsBitsWithRoomForTheHighest) {
    // Set 5 lies in the first byte, while 8 and 16 are the first bits of the second and third: 16
    // / 8 = 2 and 16 % 8 = 0. An array sized by highest / 8 without one more byte would be too
    // short for them.
    for (uint16_t highest : {5, 8, 16}) {
        kazNode* d = minimal();
        _KAZNCT(context, d, "languages");
        _KAZNCL(context, d, "languages.charsets");
        _KAZNSU2(context, d, "languages.charsets.@tail", 3);
        _KAZNSU2(context, d, "languages.charsets.@tail", highest);
        kazFile* file = create("sets.res");
        put(file, "dev", "termdef", d);
        _KAZNDY(context, d, nullptr);
        file = reopen(file);
        yvtDeviceName name{"dev", 3};
        ASSERT_EQ(_YVTISU(context, file, &name), 0);
        const yvtTermDef* def = _YVTTDFG(context);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->highest_charset, highest);
        // Only 3 and the highest set are listed, yet bit 0 is expected too: set 0 is present
        // without being named.
        EXPECT_EQ(def->charsets[0] & 0x9, 0x9) << "sets 0 and 3";
        EXPECT_TRUE(def->charsets[highest / 8] & (1 << (highest % 8))) << highest;
        _YVTSD(context);
        _KAZFCL(context, file);
        std::filesystem::remove(path);
    }
}

}  // namespace
