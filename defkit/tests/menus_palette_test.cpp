// Menus, pop-up menus and palettes saved into node trees and loaded back.
#include "serial_fixture.h"

#include <string>

namespace {

using Menus = SerialTest;

// Only the pointer is kept, so the text has to outlive the uiString; the tests pass literals.
uiString text(const char* value) {
    return uiString{const_cast<char*>(value), -1, 0};
}

// The mask names exactly the fields filled in here. A caller that sets more of them has to add
// their bits, or the values do not count.
uiMenuItemAttrs command(uint16_t id, const char* label) {
    uiMenuItemAttrs item{};
    item.mask = uiMiType | uiMiId | uiMiLabel;
    item.type = uiItemCommand;
    item.id = id;
    item.label = text(label);
    return item;
}

TEST_F(Menus, AMenuWithASubmenuComesBackItemByItem) {
    uiMenuItemAttrs open = command(1, "&Open");
    // The item now carries eight bits, of which six come back: tearoff and state are not saved for
    // a command item.
    open.mask |= uiMiMnemonic | uiMiAccelerator | uiMiHelp | uiMiTearOff | uiMiState;
    open.mnemonic = 'O';
    open.accelerator = uiKey{0, 'o', yvModControl, 0};
    open.help = text("Opens a file");
    open.tearoff = 1;
    open.state = 1;  // a command item has no state
    uiMenuItemAttrs wrap{};
    wrap.mask = uiMiType | uiMiId | uiMiLabel | uiMiState | uiMiStartGroup | uiMiIcon;
    wrap.type = uiItemRadio;
    wrap.id = 2;
    wrap.label = text("Wrap");
    wrap.state = 1;
    wrap.startgroup = 1;
    wrap.icon = text("wrapicon");
    // The descriptors hold pointers to the items above and copy nothing, so the items must live
    // until _KAZUMS has saved them.
    uiMenuItemAttrs* inner[] = {&wrap};
    uiMenuItemAttrs view = command(3, "View");
    view.mask |= uiMiSubmenu;
    view.submenu = uiMenuDesc{1, inner};
    uiMenuItemAttrs* items[] = {&open, &view};
    uiMenuDesc menu{2, items};
    ASSERT_EQ(_KAZUMS(context, &menu, root, "menu"), 0);
    // Type 0 means there is no such node, so the dropped fields leave no trace in the tree.
    EXPECT_EQ(_KAZNTY(context, root, "menu.items.@first.tearoff"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "menu.items.@first.state"), 0);
    // The same field is saved for a radio item, which shows that the item's type decides and not
    // the mask alone.
    EXPECT_EQ(_KAZNTY(context, root, "menu.items.@last.submenu.items.@first.state"), kazTypeBool);

    uiMenuDesc loaded{};
    ASSERT_EQ(_KAZUML(context, &loaded, root, "menu"), 0);
    ASSERT_EQ(loaded.nitems, 2);
    const uiMenuItemAttrs& first = *loaded.items[0];
    // The mask is compared as a whole, so a field that appears unasked fails the test just as a
    // lost one does.
    EXPECT_EQ(first.mask, uiMiType | uiMiId | uiMiLabel | uiMiMnemonic | uiMiAccelerator | uiMiHelp);
    EXPECT_EQ(std::string(first.label.text), "&Open");
    EXPECT_EQ(std::string(first.help.text), "Opens a file");
    EXPECT_EQ(first.mnemonic, uint32_t('O'));
    EXPECT_EQ(first.accelerator.keyval, uint32_t('o'));
    EXPECT_EQ(first.accelerator.modifiers, uint32_t(yvModControl));
    EXPECT_EQ(first.submenu.nitems, 0);
    const uiMenuItemAttrs& second = *loaded.items[1];
    ASSERT_TRUE(second.mask & uiMiSubmenu);
    ASSERT_EQ(second.submenu.nitems, 1);
    const uiMenuItemAttrs& radio = *second.submenu.items[0];
    EXPECT_EQ(radio.mask, uiMiType | uiMiId | uiMiLabel | uiMiState | uiMiStartGroup | uiMiIcon);
    EXPECT_EQ(radio.state, 1);
    EXPECT_EQ(std::string(radio.icon.text), "wrapicon");
    // Frees the submenus along with the items and clears the descriptor.
    _KAZUMFR(context, &loaded);
    EXPECT_EQ(loaded.items, nullptr);
}

TEST_F(Menus, SavingAgainDropsOldItemsAndAnEmptyMenuLoadsEmpty) {
    uiMenuItemAttrs a = command(1, "A"), b = command(2, "B");
    uiMenuItemAttrs* items[] = {&a, &b};
    uiMenuDesc two{2, items};
    ASSERT_EQ(_KAZUMS(context, &two, root, "menu"), 0);
    uiMenuDesc none{0, nullptr};
    ASSERT_EQ(_KAZUMS(context, &none, root, "menu"), 0);
    // The list itself is still there but empty: 0 children, where an absent node would count as
    // -1.
    EXPECT_EQ(_KAZNNC(context, root, "menu.items"), 0);
    // The count starts at 7 so that the load is seen to write the 0 itself.
    uiMenuDesc loaded{7, nullptr};
    ASSERT_EQ(_KAZUML(context, &loaded, root, "menu"), 0);
    EXPECT_EQ(loaded.nitems, 0);
    EXPECT_EQ(loaded.items, nullptr);
    EXPECT_EQ(_KAZUML(context, &loaded, root, "absent"), kazSerMenu);
}

TEST_F(Menus, AShortListAndAnOldMnemonicLoad) {
    kazNode* menu = _KAZNCT(context, root, "menu");
    // The tree is built by hand to get a count that disagrees with the list: three items counted,
    // one listed.
    _KAZNSUW(context, menu, "nitems", 3);
    kazNode* item = _KAZNCT(context, _KAZNCL(context, menu, "items"), "@tail");
    // A mnemonic stored as a number instead of a text. The load tries the text first, which pushes
    // kazWrongType, and then takes the number 'x'.
    _KAZNSU4(context, item, "mnemonic", 'x');
    _KAZNSU2(context, item, "state", 1);  // of another type, but an item without a type has no state to read
    uiMenuDesc loaded{};
    clear_errors();
    ASSERT_EQ(_KAZUML(context, &loaded, root, "menu"), 0);
    EXPECT_EQ(pushed(), std::vector<int>{kazWrongType})
        << "the old mnemonic first read as a text; a state is read only for check and radio items";
    ASSERT_EQ(loaded.nitems, 3);
    EXPECT_EQ(loaded.items[0]->mask, uiMiMnemonic);
    EXPECT_EQ(loaded.items[0]->mnemonic, uint32_t('x'));
    // The two items that are counted but not listed are still allocated, with nothing set in them,
    // so a caller can go through all nitems pointers.
    EXPECT_EQ(loaded.items[1]->mask, 0u);
    EXPECT_EQ(loaded.items[2]->mask, 0u);
    _KAZUMFR(context, &loaded);
}

// A failure inside a submenu is absorbed by the item that holds it, while the same failure at the
// top level is returned, as the last part shows.
TEST_F(Menus, AnUnreadableSubmenuLeavesItsItemWithoutOneAndTheRestLoads) {
    kazNode* menu = _KAZNCT(context, root, "menu");
    _KAZNSUW(context, menu, "nitems", 3);
    kazNode* list = _KAZNCL(context, menu, "items");
    _KAZNCT(context, _KAZNCT(context, list, "@tail"), "submenu");  // a submenu without "nitems"
    kazNode* half = _KAZNCT(context, _KAZNCT(context, list, "@tail"), "submenu");
    _KAZNSUW(context, half, "nitems", 2);  // two items counted, none listed: read part of the way
    _KAZNCL(context, half, "items");
    kazNode* last = _KAZNCT(context, list, "@tail");
    yvString label{const_cast<char*>("Quit"), yvMeasured, 2000};
    _KAZNSS(context, last, "label", &label);
    uiMenuDesc loaded{};
    ASSERT_EQ(_KAZUML(context, &loaded, root, "menu"), 0);
    ASSERT_EQ(loaded.nitems, 3);
    for (int i = 0; i < 2; ++i) {
        // Both broken submenus end up alike, whether the count was missing or the reading stopped
        // part of the way.
        EXPECT_EQ(loaded.items[i]->mask & uiMiSubmenu, 0u) << i;
        EXPECT_EQ(loaded.items[i]->submenu.nitems, 0) << i;
        EXPECT_EQ(loaded.items[i]->submenu.items, nullptr) << i << ": what was read of it is freed";
    }
    ASSERT_TRUE(loaded.items[2]->mask & uiMiLabel);
    EXPECT_EQ(std::string(loaded.items[2]->label.text), "Quit");
    _KAZUMFR(context, &loaded);

    // Without its first element a counted list fails, and what was read is left for the free.
    kazNode* empty = _KAZNCT(context, root, "empty");
    _KAZNSUW(context, empty, "nitems", 2);
    _KAZNCL(context, empty, "items");
    // Three counted items with one listed load in the test above; two counted with none listed do
    // not, since there is no first element to start from.
    EXPECT_EQ(_KAZUML(context, &loaded, root, "empty"), kazSerMenu);
    // A failed load may leave memory in the descriptor, so the free is needed after an error too.
    _KAZUMFR(context, &loaded);
    EXPECT_EQ(loaded.nitems, 0);
}

TEST_F(Menus, APopUpMenuSavedAndMadeAgainKeepsItsDepth) {
    uiMenuItemAttrs cut = command(10, "Cut"), paste = command(11, "Paste");
    uiMenuItemAttrs* items[] = {&cut, &paste};
    uiPuAttrs attributes{};
    attributes.mask = uiPuMenu;
    attributes.menu = uiMenuDesc{2, items};
    uiPullDown* menu = _UIPUC(context, &attributes);
    ASSERT_NE(menu, nullptr);
    // The second round saves the menu that the first round made, so a level added by saving or
    // loading would show up as a submenu of the first item.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(_KAZUMPT(context, menu, root, "popup"), 0);
        EXPECT_EQ(_KAZNTY(context, root, "popup.menu.items.@first.submenu"), 0);
        uiPullDown* made = nullptr;
        ASSERT_EQ(_KAZUMPC(context, &made, root, "popup"), 0);
        ASSERT_NE(made, nullptr);
        // The old menu is destroyed once its successor exists, so menu owns exactly one pop-up at
        // the end of each round.
        _UIPUD(context, menu);
        menu = made;
    }
    uiMenuItemAttrs item{};
    item.mask = uiMiLabel;
    // The item is looked up by its id 11, not by its place. The label it returns is released by
    // _UIPUIF.
    ASSERT_EQ(_UIPUGI(context, menu, 11, &item), uiOk);
    EXPECT_EQ(std::string(item.label.text), "Paste");
    _UIPUIF(context, &item);
    _UIPUD(context, menu);
    // The pointer still names the menu destroyed above; a failed load has to overwrite it with
    // null.
    EXPECT_EQ(_KAZUMPC(context, &menu, root, "absent"), kazSerPopupMenu);
    EXPECT_EQ(menu, nullptr);
}

using Palettes = SerialTest;

// Channels run from 0 to 0xFFFF, and the mask says that the three of them are set.
uiColorDesc rgb(uint16_t red, uint16_t green, uint16_t blue) {
    uiColorDesc color{};
    color.mask = uiCdRgb;
    color.red = red;
    color.green = green;
    color.blue = blue;
    return color;
}

TEST_F(Palettes, AColormapComesBackWithItsColoursAndASecondSaveReplacesTheList) {
    uiColorDesc colors[] = {rgb(0xFFFF, 0, 0), rgb(0, 0xFFFF, 0), rgb(0, 0, 0xFFFF)};
    uiColorDesc* pointers[] = {&colors[0], &colors[1], &colors[2]};
    uiColormapAttrs three{uiCpColors, pointers, 3};
    ASSERT_EQ(_KAZUPSA(context, &three, root, "palette"), 0);
    // Starting at pointers + 2 leaves only blue, the third colour. An appending save would give
    // four entries, and one that kept the old head would give red first.
    uiColormapAttrs one{uiCpColors, pointers + 2, 1};
    ASSERT_EQ(_KAZUPSA(context, &one, root, "palette"), 0);
    EXPECT_EQ(_KAZNNC(context, root, "palette.entries"), 1);

    uiColormapAttrs loaded{};
    ASSERT_EQ(_KAZUPLA(context, &loaded, root, "palette"), 0);
    ASSERT_EQ(loaded.count, 1);
    EXPECT_EQ(loaded.colors[0]->blue, 0xFFFF);
    EXPECT_EQ(loaded.colors[0]->red, 0);
    _KAZUPFR(context, &loaded);

    // The three colours are saved under the same name once more, this time to make a real colormap
    // from them.
    ASSERT_EQ(_KAZUPSA(context, &three, root, "palette"), 0);
    uiColormap* colormap = nullptr;
    ASSERT_EQ(_KAZUPLD(context, &colormap, root, "palette"), 0);
    ASSERT_NE(colormap, nullptr);
    ASSERT_EQ(_KAZUPSV(context, colormap, root, "again"), 0);
    uiColormapAttrs again{};
    ASSERT_EQ(_KAZUPLA(context, &again, root, "again"), 0);
    // The count is compared with the colormap's own size and not with 3, so the test does not
    // settle how many entries a made colormap has.
    ASSERT_EQ(again.count, _UICPGS(context, colormap));
    bool green = false;
    // Green is looked for at any index, as the order of the entries in the colormap is not part of
    // what is tested.
    for (int16_t i = 0; i < again.count; ++i)
        green |= again.colors[i]->green == 0xFFFF && again.colors[i]->red == 0 && again.colors[i]->blue == 0;
    EXPECT_TRUE(green);
    _KAZUPFR(context, &again);
    _UICPD(context, colormap);
}

TEST_F(Palettes, OnlyTheCountedEntriesAreRead) {
    uiColorDesc colors[] = {rgb(1, 2, 3), rgb(4, 5, 6)};
    uiColorDesc* pointers[] = {&colors[0], &colors[1]};
    uiColormapAttrs two{uiCpColors, pointers, 2};
    ASSERT_EQ(_KAZUPSA(context, &two, root, "palette"), 0);
    // Lowers the stored count to 1 while two colours stay in the list; the count wins.
    _KAZNSUW(context, root, "palette.entrycnt", 1);
    uiColormapAttrs loaded{};
    ASSERT_EQ(_KAZUPLA(context, &loaded, root, "palette"), 0);
    EXPECT_EQ(loaded.count, 1);
    _KAZUPFR(context, &loaded);
    // The count of 1 is still there, so the load now fails for want of the list, and what it left
    // is freed as after a success.
    _KAZNDY(context, root, "palette.entries");
    EXPECT_EQ(_KAZUPLA(context, &loaded, root, "palette"), kazSerPalette);
    _KAZUPFR(context, &loaded);
}

}  // namespace
