// The radio group: its arrangement, the selection it keeps and reports, and its saved form.
#include "controls_fixture.h"

namespace {

// Builds radio groups in a test window and checks them through the calls a client would make. The
// helper make creates, maps and pumps a group, click presses and releases one button, and the
// tests then read the outcome from the group's attributes, from its buttons, or from the
// client_ops and last_event that the fixture records. The second fixture adds the saved form: a
// group is written into a node tree, nodes are edited there, and the result is loaded again.
// Records filled by a load or a full read are given back with _WGRGF.
struct RadioGroup : WindowTest {
    // The caller's mask decides which fields of extra count; wgrgItems is added because the labels
    // are given on each call. The item records sit in a member, so the array behind a.items
    // outlives this call, but the next make clears and refills it. A generic record with an empty
    // mask is replaced by placed(10, 10), and a group that could not be created comes back null
    // and unmapped.
    uiView* make(std::vector<const char*> labels, uint32_t mask = 0, wgrgAttrs extra = {}, uiViewAttrs generic = {}) {
        items.clear();
        for (const char* label : labels) items.push_back(uiString{label, uiLengthMeasured, 0});
        wgrgAttrs a = extra;
        a.mask = mask | wgrgItems;
        a.count = static_cast<uint16_t>(items.size());
        a.items = items.data();
        if (!generic.mask) generic = placed(10, 10);
        uiView* group = _WGRGC(context, content, &generic, &a);
        if (group) _UIVWMP(context, group);
        pump();
        return group;
    }
    // Follows the sibling chain from the first child, so position k in the result is the button of
    // item k; the tests index it that way.
    std::vector<uiView*> buttons(uiView* group) {
        std::vector<uiView*> out;
        for (uiView* b = _UIVWGZ(context, group); b; b = _UIVWGA(context, b)) out.push_back(b);
        return out;
    }
    uint16_t selected(uiView* group) {
        wgrgAttrs a{};
        a.mask = wgrgSelected;
        _WGRGG(context, group, &a);
        return a.selected;
    }
    uiViewGeometry geometry(uiView* view) {
        uiViewGeometry g{};
        _UIVWGR(context, view, &g);
        return g;
    }
    void click(uiView* button) {
        press(button, 6, 6);
        release(button, 6, 6);
    }
    std::vector<uiString> items;
};

TEST_F(RadioGroup, AHorizontalGroupWithTwoColumnsHasThreeRows) {
    wgrgAttrs grid{};
    grid.columns = 2;
    grid.horizontal = 1;
    uiView* group = make({"one", "two", "three", "four", "five"}, wgrgColumns, grid);
    ASSERT_NE(group, nullptr);
    auto all = buttons(group);
    ASSERT_EQ(all.size(), 5u);
    const int h = geometry(all.back()).answer[3];
    // Five items in two columns need three rows. A row takes 4/3 of a button's height and the last
    // one drops its gap of a third: with h = 18 that is 24 * 3 - 6 = 66.
    EXPECT_EQ(geometry(group).answer[3], (4 * h / 3) * 3 - h / 3);
    // Row by row, two to a row.
    uiViewAttrs third{};
    third.mask = uiVwPosition;
    _UIVWG(context, all[2], &third);
    // Item 2 opens the second row, so it is back at the left edge but lower down.
    EXPECT_EQ(third.x, 0);
    EXPECT_GT(third.y, 0);

    // A vertical group ignores the columns: one above the other.
    wgrgAttrs vertical{};
    vertical.columns = 2;
    // Three items one above the other give three rows as well, hence the same expected height as
    // the grid. It is placed at 150 to stay clear of the first group.
    uiView* column = make({"one", "two", "three"}, wgrgColumns, vertical, placed(10, 150));
    EXPECT_EQ(geometry(column).answer[3], (4 * h / 3) * 3 - h / 3);
}

TEST_F(RadioGroup, KeepsOneOrNoneSelectedAndReportsOnlyChanges) {
    wgrgAttrs first{};
    first.selected = 0;
    uiView* group = make({"red", "green", "blue"}, wgrgSelected, first);
    auto all = buttons(group);
    ASSERT_TRUE(save_window("radio-group"));
    click(all[0]);
    EXPECT_TRUE(client_ops.empty());  // already selected
    click(all[2]);
    EXPECT_EQ(client_ops, (std::vector<uint16_t>{wgrgOpSelected}));
    EXPECT_EQ(wgrgSelectedIndex(&last_event), 2);
    EXPECT_EQ(last_event.target, group);
    EXPECT_EQ(selected(group), 2);
    // The button that lost the selection is asked directly, since the group's index and the
    // buttons' own values have to agree.
    uiRdAttrs value{};
    value.mask = uiRdValue;
    _UIRDG(context, all[0], &value);
    EXPECT_EQ(value.value, 0);

    client_ops.clear();
    // The call itself delivers nothing: the report of the unchanged selection arrives with the
    // next pump, so client_ops is checked on both sides of it.
    ASSERT_EQ(_WGRGNO(context, group), uiOk);
    EXPECT_TRUE(client_ops.empty());
    pump();
    EXPECT_EQ(client_ops, (std::vector<uint16_t>{wgrgOpSelected}));

    // Disabling the selected item clears the selection, silently.
    client_ops.clear();
    // One flag per item; the 0 falls on index 2, the item selected by the click above.
    uint16_t enabled[] = {1, 1, 0};
    wgrgAttrs disable{};
    disable.mask = wgrgEnabled;
    disable.enabled = enabled;
    ASSERT_EQ(_WGRGS(context, group, &disable), 0);
    EXPECT_EQ(selected(group), wgrgNone);
    EXPECT_TRUE(client_ops.empty());

    // An index at the item count selects nothing.
    wgrgAttrs beyond{};
    beyond.mask = wgrgSelected;
    // With three items the valid indexes are 0 to 2, so 3 is the first one out of range.
    beyond.selected = 3;
    ASSERT_EQ(_WGRGS(context, group, &beyond), 0);
    EXPECT_EQ(selected(group), wgrgNone);
}

TEST_F(RadioGroup, AGroupWithoutItemsAnswersAnInchOfTheDisplay) {
    // An empty label list gives a count of 0, so there is no button to take a size from.
    uiView* group = make({});
    uiSurfaceAttrs surface{};
    surface.mask = uiSfResolution;
    ASSERT_EQ(_UISFG(context, nullptr, &surface), uiOk);
    EXPECT_EQ(geometry(group).answer[2], surface.pixels_per_inch_x);
    EXPECT_EQ(geometry(group).answer[3], surface.pixels_per_inch_y);
}

struct SavedGroup : WithSerialisers<RadioGroup> {
    void register_families() override { ASSERT_EQ(_WGRGREG(context), 0); }
};

TEST_F(SavedGroup, AnUnselectedGroupSavesAndLoadsWithItsItemsAndFlags) {
    uint16_t enabled[] = {1, 0};
    wgrgAttrs a{};
    a.enabled = enabled;
    a.horizontal = 1;
    // The mask leaves out wgrgSelected, so the group starts with nothing selected. The wgrgColumns
    // bit is what makes a.horizontal count; columns itself stays 0.
    uiView* group = make({"yes", "no"}, wgrgEnabled | wgrgColumns, a);
    kazNode* saved = _KAZNCT(context, saved_root, "group");
    ASSERT_EQ(_WGRGRSV(context, group, saved, ""), 0);
    uint16_t stored = 0;
    ASSERT_EQ(_KAZNGUW(context, saved, "attrs.selected", &stored), 0);
    EXPECT_EQ(stored, wgrgNone);
    kazNode* attrs = _KAZNFD(context, saved, "attrs");
    std::string keys = key_names(context, attrs);
    // The order of the keys is checked too, and "selected" is written even when nothing is
    // selected.
    EXPECT_EQ(keys, "selected itemcnt items enabled columns ishoriz ");

    // Items written as plain text load with character set 0.
    ASSERT_NE(_KAZNSC(context, saved, "attrs.items.@first", "yes"), nullptr);
    ASSERT_EQ(_KAZNTY(context, saved, "attrs.items.@first"), kazTypeChars);
    wgrgAttrs read{};
    ASSERT_EQ(_WGRGRLA(context, nullptr, &read, saved, ""), 0);
    ASSERT_EQ(read.count, 2);
    EXPECT_EQ(read.items[0].charset, 0);
    EXPECT_STREQ(read.items[0].text, "yes");
    _WGRGF(context, &read);

    uiView* loaded = nullptr;
    ASSERT_EQ(_WGRGRLV(context, &loaded, content, saved, ""), 0);
    wgrgAttrs got{};
    got.mask = wgrgAll;
    ASSERT_EQ(_WGRGG(context, loaded, &got), 0);
    EXPECT_EQ(got.selected, wgrgNone);
    ASSERT_EQ(got.count, 2);
    EXPECT_STREQ(got.items[0].text, "yes");
    EXPECT_STREQ(got.items[1].text, "no");
    EXPECT_EQ(got.enabled[0], 1);
    EXPECT_EQ(got.enabled[1], 0);
    EXPECT_EQ(got.horizontal, 1);
    _WGRGF(context, &got);
}

TEST_F(SavedGroup, EitherOfColumnsAndIshorizSetsTheirBit) {
    kazNode* saved = _KAZNCT(context, saved_root, "group");
    ASSERT_NE(_KAZNCT(context, saved, "attrs"), nullptr);
    ASSERT_NE(_KAZNSBO(context, saved, "attrs.ishoriz", 1), nullptr);
    wgrgAttrs a{};
    // A value of 9 is planted so that the 0 expected below shows the load wrote the field whose
    // key is absent.
    a.columns = 9;
    ASSERT_EQ(_WGRGRLA(context, nullptr, &a, saved, ""), 0);
    EXPECT_EQ(a.mask, uint32_t(wgrgColumns));
    EXPECT_EQ(a.columns, 0);
    EXPECT_EQ(a.horizontal, 1);
    _WGRGF(context, &a);
    // Now the other way round: only the columns key remains, and horizontal starts as 1 to show
    // that it is reset.
    ASSERT_EQ(_KAZNDY(context, saved, "attrs.ishoriz"), 0);
    ASSERT_NE(_KAZNSEW(context, saved, "attrs.columns", 3), nullptr);
    wgrgAttrs b{};
    b.horizontal = 1;
    ASSERT_EQ(_WGRGRLA(context, nullptr, &b, saved, ""), 0);
    EXPECT_EQ(b.mask, uint32_t(wgrgColumns));
    EXPECT_EQ(b.columns, 3);
    EXPECT_EQ(b.horizontal, 0);
    _WGRGF(context, &b);
}

TEST_F(SavedGroup, CountsFromTheFileAreBoundedByTheListsThatAreThere) {
    uint16_t enabled[] = {1, 1, 1};
    wgrgAttrs flags{};
    flags.enabled = enabled;
    uiView* group = make({"a", "b", "c"}, wgrgEnabled, flags);
    kazNode* saved = _KAZNCT(context, saved_root, "group");
    ASSERT_EQ(_WGRGRSV(context, group, saved, ""), 0);

    // A count far above the list reads the three items that are there.
    ASSERT_NE(_KAZNSEW(context, saved, "attrs.itemcnt", 30000), nullptr);
    wgrgAttrs a{};
    ASSERT_EQ(_WGRGRLA(context, nullptr, &a, saved, ""), 0);
    EXPECT_EQ(a.count, 3);
    _WGRGF(context, &a);

    // An item that is no string ends the load there: the items before it, and no flags.
    ASSERT_NE(_KAZNSEW(context, saved, "attrs.itemcnt", 4), nullptr);
    // The new node at the tail has no string value. It is the fourth entry, which the count of 4
    // now reaches, so the load stops after three items and still answers 0.
    ASSERT_NE(_KAZNCT(context, saved, "attrs.items.@tail"), nullptr);
    wgrgAttrs cut{};
    ASSERT_EQ(_WGRGRLA(context, nullptr, &cut, saved, ""), 0);
    EXPECT_EQ(cut.count, 3);
    EXPECT_EQ(cut.mask & wgrgEnabled, 0u);
    _WGRGF(context, &cut);
    // Takes the extra node away again, so the list holds three strings for the next step; itemcnt
    // stays at 4.
    ASSERT_EQ(_KAZNDY(context, saved, "attrs.items.@last"), 0);

    // Fewer flags than items: refused.
    _KAZNDY(context, saved, "attrs.enabled.@first");
    wgrgAttrs b{};
    // Two flags are left for three items, and here the load fails instead of shortening the list.
    EXPECT_EQ(_WGRGRLA(context, nullptr, &b, saved, ""), 1);
    _WGRGF(context, &b);
    // Starts from a non-null pointer, so the null expected below proves that the failed load wrote
    // the result.
    uiView* none = reinterpret_cast<uiView*>(1);
    EXPECT_EQ(_WGRGRLV(context, &none, content, saved, ""), 1);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
