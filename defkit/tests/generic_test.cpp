// The generic view attributes saved in "genattrs" and read back.
#include "serial_fixture.h"

#include <string>

namespace {

using Generic = SerialTest;

// Attribute records are saved into a "genattrs" record below a named node and loaded into a second
// record, and the tests compare masks, stored node types and values. Further tests load hand-built
// trees with missing or older keys, save twice to the same place, save a record that is refused
// midway, and save live views. The mask tells which fields of a record count, and extension_mask
// does the same for the extended ones.
TEST_F(Generic, AttributeRecordsRoundTrip) {
    uiColormap* colormap = _UIWSDP(context);
    uiColorDesc red{};
    red.mask = uiCdRgb;
    red.red = 0xFFFF;
    int32_t cell = 0;
    ASSERT_EQ(_UICOAD(context, colormap, &red, &cell), uiOk);
    uiFontSpec spec{};
    spec.mask = uiFnSize;
    spec.size = 1000;
    uiFont* font = _UIFNLK(context, &spec);
    ASSERT_NE(font, nullptr);

    uiViewAttrs saved{};
    saved.mask = uiVwPosition | uiVwInnerSize | uiVwMnemonic | uiVwEventMode | uiVwFgColor | uiVwBgPattern | uiVwFont |
                 uiVwBorderWidth | uiVwEnabled | uiVwExtension;
    // These bits go with uiVwExtension in the main mask, and both masks are compared after
    // loading.
    saved.extension_mask = uiVwExtDirection | uiVwExtValidKeys;
    saved.x = -4;
    saved.y = 30;
    saved.innerwd = 120;
    saved.innerht = 24;
    saved.mnemonic = 0xC3A9;  // é: its two UTF-8 bytes as one code
    saved.eventmode = uiEventModeBoth;
    // The record holds a cell number, but the file holds colour components, as the check on
    // "fgcolor.red" below shows.
    saved.fgcolor = static_cast<uint32_t>(cell);
    saved.bgpattern = uiString{const_cast<char*>("dots"), -1, 0};
    saved.font = font;
    saved.borderwd = 2;
    saved.enabled = 1;
    saved.direction = 2;
    saved.validkeys = 0x1234;
    ASSERT_EQ(_KAZUGSA(context, nullptr, &saved, root, "ok"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "ok.genattrs.mnemonic"), kazTypeString);
    EXPECT_EQ(_KAZNTY(context, root, "ok.genattrs.x"), kazTypeMeasure);
    EXPECT_EQ(_KAZNTY(context, root, "ok.genattrs.fgcolor.red"), kazTypeU16);

    uiViewAttrs loaded{};
    ASSERT_EQ(_KAZUGLA(context, nullptr, &loaded, root, "ok"), 0);
    // Equal masks mean that no attribute was lost and none was added on the way.
    EXPECT_EQ(loaded.mask, saved.mask);
    EXPECT_EQ(loaded.extension_mask, saved.extension_mask);
    EXPECT_EQ(loaded.x, -4);
    EXPECT_EQ(loaded.y, 30);
    EXPECT_EQ(loaded.innerwd, 120);
    EXPECT_EQ(loaded.innerht, 24);
    EXPECT_EQ(loaded.mnemonic, 0xC3A9u);
    EXPECT_EQ(loaded.eventmode, uiEventModeBoth);
    // The loaded cell is looked up in the colormap and its red component compared, because the
    // cell number itself need not match the saved one.
    uiColorDesc read{};
    read.mask = uiCdRgb;
    ASSERT_EQ(_UICOFI(context, colormap, static_cast<int32_t>(loaded.fgcolor), &read), uiOk);
    EXPECT_EQ(read.red, 0xFFFF);
    EXPECT_EQ(std::string(loaded.bgpattern.text), "dots");
    // Only the presence of a font is checked, not that it is the same handle.
    EXPECT_NE(loaded.font, nullptr);
    EXPECT_EQ(loaded.borderwd, 2);
    EXPECT_EQ(loaded.direction, 2);
    EXPECT_EQ(loaded.validkeys, 0x1234u);
    // Nothing in the saved masks covers mapping and the saved field was 0, so this 1 is the
    // default set by loading.
    EXPECT_EQ(loaded.mapped, 1);
    // Freeing also resets the text pointer to null, so the record does not keep a dangling string.
    EXPECT_EQ(_KAZUGFR(context, &loaded), 0);
    EXPECT_EQ(loaded.bgpattern.text, nullptr);
}

TEST_F(Generic, PairsOldKeysAndTheMappedFlag) {
    // Builds a fresh tree with an empty "v.genattrs", lets prepare fill it, loads it into out and
    // destroys the tree. The same record is reused for all the loads here, so the exact mask
    // checks also show that bits from an earlier load do not linger.
    auto load = [&](auto prepare, uiViewAttrs& out) {
        kazNode* tree = _KAZNCR(context);
        kazNode* generic = _KAZNCT(context, _KAZNCT(context, tree, "v"), "genattrs");
        prepare(generic);
        EXPECT_EQ(_KAZUGLA(context, nullptr, &out, tree, "v"), 0);
        _KAZNDY(context, tree, nullptr);
    };
    uiViewAttrs a{};
    // Position is one bit for two keys. With only "x" present, the value 5 is still stored, but
    // the bit stays clear.
    load([&](kazNode* g) { _KAZGNSH(context, g, "x", 5); }, a);
    EXPECT_EQ(a.mask & uiVwPosition, 0u);  // "y" is missing
    EXPECT_EQ(a.x, 5);

    // The boolean key "rawmode" is accepted as an event mode: true loads as 1 and sets the event
    // mode bit.
    load([&](kazNode* g) { _KAZNSBO(context, g, "rawmode", 1); }, a);
    EXPECT_EQ(a.mask, uint32_t(uiVwEventMode));
    EXPECT_EQ(a.eventmode, 1);

    // "ismapped" changes the mapped field without setting any mask bit, so a caller has to read
    // the field itself.
    load([&](kazNode* g) { _KAZNSBO(context, g, "ismapped", 0); }, a);
    EXPECT_EQ(a.mapped, 0);
    EXPECT_EQ(a.mask, 0u);

    // With both keys present, "maprequest" decides: mapped ends as 1 although "ismapped" is 0.
    // Unlike "ismapped", it also sets a bit in extension_mask.
    load(
        [&](kazNode* g) {
            _KAZNSBO(context, g, "ismapped", 0);
            _KAZNSBO(context, g, "maprequest", 1);
        },
        a);
    EXPECT_EQ(a.mapped, 1);
    EXPECT_EQ(a.maprequest, 1);
    EXPECT_EQ(a.mask, uint32_t(uiVwExtension));
    EXPECT_EQ(a.extension_mask, uiVwExtMapRequest);

    load([&](kazNode* g) { _KAZNSU4(context, g, "mnemonic", 'K'); }, a);  // the older form
    EXPECT_EQ(a.mask, uint32_t(uiVwMnemonic));
    EXPECT_EQ(a.mnemonic, uint32_t('K'));

    // A missing node and a node without "genattrs" give the same code.
    EXPECT_EQ(_KAZUGLA(context, nullptr, &a, root, "absent"), kazSerGeneric);
    ASSERT_NE(_KAZNCT(context, root, "bare"), nullptr);
    EXPECT_EQ(_KAZUGLA(context, nullptr, &a, root, "bare"), kazSerGeneric);
}

TEST_F(Generic, CanvasKeysOnlyForMovableCanvasesAndSavingAgainKeepsOtherKeys) {
    uiViewAttrs attributes{};
    // The canvas bits are set but canvasmovable is still 0, so neither canvas key is written, and
    // the 3 in canvasx is dropped.
    attributes.mask = uiVwCanvasMovable | uiVwCanvas | uiVwEnabled;
    attributes.canvasx = 3;
    attributes.enabled = 1;
    ASSERT_EQ(_KAZUGSA(context, nullptr, &attributes, root, "v"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "v.genattrs.canvasmovable"), kazTypeNone);
    EXPECT_EQ(_KAZNTY(context, root, "v.genattrs.canvasx"), kazTypeNone);
    EXPECT_EQ(_KAZNTY(context, root, "v.genattrs.enabled"), kazTypeBool);

    // The enabled bit is now left out. Its key from the first save survives, which shows that
    // saving adds to an existing "genattrs" record and does not replace it.
    attributes.mask = uiVwCanvasMovable | uiVwCanvas;
    attributes.canvasmovable = 1;
    ASSERT_EQ(_KAZUGSA(context, nullptr, &attributes, root, "v"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "v.genattrs.canvasx"), kazTypeMeasure);
    EXPECT_EQ(_KAZNTY(context, root, "v.genattrs.enabled"), kazTypeBool);  // kept
}

TEST_F(Generic, ARecordWithTheFontBitAndNoFontIsRefusedAtTheFont) {
    uiViewAttrs attributes{};
    // The font field is still null here. Attributes are written in a fixed order, and a refused
    // save is not rolled back: what came before the font stays in the tree.
    attributes.mask = uiVwFont | uiVwEnabled | uiVwGroup;
    attributes.enabled = 1;
    EXPECT_EQ(_KAZUGSA(context, nullptr, &attributes, root, "v"), kazSerFont);
    EXPECT_EQ(_KAZNTY(context, root, "v.genattrs.group"), kazTypeBool) << "written before the font";
    EXPECT_EQ(_KAZNTY(context, root, "v.genattrs.enabled"), kazTypeNone) << "nothing after it";
}

TEST_F(Generic, LiveViewsSavePositionOnlyBelowAParent) {
    uiWindow* window = make_window();
    ASSERT_NE(window, nullptr);
    uiViewAttrs attributes{};
    attributes.mask = uiVwPosition | uiVwInnerSize;
    attributes.x = 7;
    attributes.y = 9;
    attributes.innerwd = 50;
    attributes.innerht = 20;
    // The view is created below one taken from the window, which gives its position a meaning and
    // lets "x" be saved.
    uiView* child = _UIVWC(context, nullptr, _UIWNGC(context, window), &attributes, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(_KAZUGSV(context, child, root, "child"), 0);
    // The stored measure is read back as pixels, so 7 and 50 must return unchanged. Of the two
    // sizes, the inner one is saved and the outer one is not.
    int16_t pixels = 0;
    EXPECT_EQ(_KAZGNGD(context, root, "child.genattrs.x", &pixels), 0);
    EXPECT_EQ(pixels, 7);
    EXPECT_EQ(_KAZGNGD(context, root, "child.genattrs.innerwd", &pixels), 0);
    EXPECT_EQ(pixels, 50);
    EXPECT_EQ(_KAZNTY(context, root, "child.genattrs.outerwd"), kazTypeNone);

    // Without a parent the "genattrs" record is still made, but position and inner size are both
    // left out.
    uiView* top = make_view(nullptr);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(_KAZUGSV(context, top, root, "top"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "top.genattrs"), kazTypeRecord);
    EXPECT_EQ(_KAZNTY(context, root, "top.genattrs.x"), kazTypeNone);
    EXPECT_EQ(_KAZNTY(context, root, "top.genattrs.innerwd"), kazTypeNone);
}

}  // namespace
