// Saved forms of every saved control, cut short and damaged node by node: each load answers 0 or an error and
// leaves nothing behind (the sanitizer build checks the memory).
#include <functional>
#include <string>

#include "controls_fixture.h"

namespace {

// Saves one filled control of each kind and loads it again and again with a single node damaged. A
// test builds the control and hands it to check with its save and load functions; check saves it
// once and runs load_each_damaged for four kinds of damage, each on fresh copies of that one saved
// tree. A load may succeed or fail, but its code and the view it hands out have to agree.
struct SavedForms : WithSerialisers<WindowTest> {
    void register_families() override {
        for (auto reg : {_WGMLREG, _WGRGREG, _WGTBREG, _WGTRRR, _WGELREG}) ASSERT_EQ(reg(context), 0);
    }

    using Load = int (*)(yvContext*, uiView**, uiView*, kazNode*, const char*);

    /// The nodes below `node` in pre-order.
    std::vector<kazNode*> nodes(kazNode* node) {
        std::vector<kazNode*> out;
        std::function<void(kazNode*)> walk = [&](kazNode* n) {
            out.push_back(n);
            // Only lists and records are entered; other nodes are leaves. A parent comes before
            // its children, so index 0 is the node the walk began with.
            uint16_t type = _KAZNTY(context, n, "");
            if (type != kazTypeList && type != kazTypeRecord) return;
            for (kazNode* child = _KAZNFD(context, n, "@first"); child; child = _KAZNFD(context, child, "@next"))
                walk(child);
        };
        walk(node);
        return out;
    }

    /// Loads a copy of the saved view after `damage` changed its k-th node of "attrs", for every k.
    void load_each_damaged(kazNode* saved, Load load, const std::function<void(kazNode*)>& damage) {
        // Counted on the undamaged tree. The loop starts at 1 because node 0 is "attrs" itself: 7
        // nodes would give 6 loads.
        const size_t count = nodes(_KAZNFD(context, saved, "attrs")).size();
        for (size_t k = 1; k < count; ++k) {
            // A new copy for each k keeps damage from adding up, so a failure points at one node.
            ASSERT_EQ(_KAZNCP(context, saved_root, "copy", saved, ""), 0);
            kazNode* copy = _KAZNFD(context, saved_root, "copy");
            // The copy is walked afresh, as node pointers belong to their own tree; the same
            // pre-order index finds the matching node.
            damage(nodes(_KAZNFD(context, copy, "attrs"))[k]);
            // The non-null start value exposes a failing load that leaves the pointer untouched.
            uiView* view = reinterpret_cast<uiView*>(1);
            int code = load(context, &view, content, copy, "");
            EXPECT_TRUE(code == 0 || code == 1) << code;
            // Code 0 must come with a view and code 1 without one.
            EXPECT_EQ(code == 0, view != nullptr);
            if (view) _UIVWD(context, view);
            // Pumping here handles what is still queued for the destroyed view before the next
            // copy is loaded.
            pump();
            _KAZNDY(context, saved_root, "copy");
        }
    }

    // The saved tree is only read while the four rounds run: the node is removed, turned into the
    // text "x", set to the number 30000, or passed to _KAZNCL. The number matters most for stored
    // counts, which it pushes far above the entries present. The view stays alive throughout, and
    // "saved" is removed at the end so the name is free again.
    void check(uiView* view, int (*save)(yvContext*, uiView*, kazNode*, const char*), Load load) {
        ASSERT_NE(view, nullptr);
        kazNode* saved = _KAZNCT(context, saved_root, "saved");
        ASSERT_EQ(save(context, view, saved, ""), 0);
        load_each_damaged(saved, load, [&](kazNode* n) { _KAZNDY(context, n, ""); });
        load_each_damaged(saved, load, [&](kazNode* n) { _KAZNSC(context, n, "", "x"); });
        load_each_damaged(saved, load, [&](kazNode* n) { _KAZNSEW(context, n, "", 30000); });
        load_each_damaged(saved, load, [&](kazNode* n) { _KAZNCL(context, n, ""); });
        _KAZNDY(context, saved_root, "saved");
    }

    // A fixed inner size of 120 by 80; x and y keep their zero from the initialiser.
    uiViewAttrs at() {
        uiViewAttrs g{};
        g.mask = uiVwPosition | uiVwInnerSize;
        g.innerwd = 120;
        g.innerht = 80;
        return g;
    }
};

TEST_F(SavedForms, LabelLoadsOrFailsCleanly) {
    wgmlAttrs a{};
    a.mask = wgmlAll;
    a.label = uiString{"some words", uiLengthMeasured, 0};
    a.delimiters = uiString{"-/", uiLengthMeasured, 0};
    a.wrap = 1;
    a.cwidth = 10;
    a.cheight = 3;
    uiViewAttrs g = at();
    check(_WGMLC(context, content, &g, &a), _WGMLRSV, _WGMLRLV);
}

TEST_F(SavedForms, RadioGroupLoadsOrFailsCleanly) {
    uiString items[] = {{"one", -1, 0}, {"two", -1, 0}, {"three", -1, 0}};
    uint16_t enabled[] = {1, 0, 1};
    wgrgAttrs a{};
    a.mask = wgrgAll;
    // Item 2 has its flag set; selecting the disabled item 1 would not last, as a disabled item
    // cannot stay selected.
    a.selected = 2;
    a.count = 3;
    a.items = items;
    a.enabled = enabled;
    a.columns = 2;
    a.horizontal = 1;
    uiViewAttrs g = at();
    check(_WGRGC(context, content, &g, &a), _WGRGRSV, _WGRGRLV);
}

TEST_F(SavedForms, TableLoadsOrFailsCleanly) {
    wgtbColumn columns[2] = {};
    columns[0].mask = wgtbColName | wgtbColWidth | wgtbColAlignment | wgtbColEditable;
    columns[0].name = uiString{"Name", -1, 0};
    columns[0].width = 50;
    columns[0].editable = 1;
    // This column gives nothing but a name, so the saved columns come from two differently filled
    // records.
    columns[1].mask = wgtbColName;
    columns[1].name = uiString{"Size", -1, 0};
    uiString row0[] = {{"a", -1, 0}, {"1", -1, 0}}, row1[] = {{"b", -1, 0}, {"2", -1, 0}};
    uiString* rows[] = {row0, row1};
    wgtbAttrs a{};
    a.mask = wgtbAll;
    a.column_count = 2;
    a.columns = columns;
    a.row_count = 2;
    a.rows = rows;
    a.fit_columns = 1;
    uiViewAttrs g = at();
    check(_WGTBC(context, content, &g, &a), _WGTBRSV, _WGTBRLV);
}

TEST_F(SavedForms, TreeLoadsOrFailsCleanly) {
    wgtrAttrs a{};
    a.mask = 0x3708F;
    a.direction = wgtrChart;
    a.rootalign = 2;
    a.displaylevel = 3;
    a.hspacing = 5;
    a.vspacing = 7;
    a.dragoutline = 1;
    a.hsbincrement = 3;
    a.vsbincrement = 4;
    uiViewAttrs g = at();
    check(_WGTRC(context, content, &g, &a), _WGTRRSV, _WGTRRLV);
}

TEST_F(SavedForms, EditableListLoadsOrFailsCleanly) {
    uiString items[] = {{"red", -1, 0}, {"green", -1, 0}};
    uint16_t selections[] = {1};
    uiTlAttrs list{};
    list.mask = uiTlSelectStyle | uiTlItems | uiTlSelections;
    list.selectstyle = uiTlMultiple;
    list.itemcnt = 2;
    list.items = items;
    list.selectioncnt = 1;
    list.selections = selections;
    // The list's settings hang on this record by pointer, so list and the arrays it refers to are
    // kept as locals of the test until check is done.
    wgelAttrs a{};
    a.mask = wgelAll;
    a.list = &list;
    a.can_add = 1;
    a.can_delete = 0;
    uiViewAttrs g = at();
    check(_WGELC(context, content, &g, &a), _WGELRSV, _WGELRLV);
}

}  // namespace
