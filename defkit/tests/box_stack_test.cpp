// The box's stack tree, springs and properties, and the builders that make the usual shapes.
#include "controls_fixture.h"

namespace {

constexpr uint32_t rigid = wgbxSpSlot | wgbxSpNatural | wgbxSpShrink | wgbxSpStretch;

class BoxStacks : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        box = make_box(content, nullptr, 200, 100);
        ASSERT_NE(box, nullptr);
        root = _WGBXGC(context, box);
        ASSERT_NE(root, nullptr);
    }
    /// The stack's defined springs, as (slot, natural) pairs in slot order.
    std::vector<std::pair<int, int>> springs(wgbxStack* stack, bool child = false) {
        wgbxStackAttrs a{};
        a.mask = child ? wgbxStChildSprings : wgbxStSprings;
        EXPECT_EQ(_WGBXTG(context, stack, &a), 0);
        std::vector<std::pair<int, int>> out;
        const wgbxSpring* list = child ? a.csprings : a.springs;
        for (int i = 0; i < (child ? a.cspringcnt : a.springcnt); ++i) out.emplace_back(list[i].slot, list[i].natural);
        _WGBXTF(context, &a);
        return out;
    }
    uint8_t dimensions(wgbxStack* stack) {
        wgbxStackAttrs a{};
        a.mask = wgbxStDimensions;
        _WGBXTG(context, stack, &a);
        return a.dimensions;
    }
    uiView* box = nullptr;
    wgbxStack* root = nullptr;
};

using Springs = std::vector<std::pair<int, int>>;

TEST_F(BoxStacks, TreeLinksAndRefusals) {
    wgbxStack* a = _WGBXTC(context, root, wgbxLastChild, nullptr);
    wgbxStack* c = _WGBXTC(context, a, wgbxAfter, nullptr);
    wgbxStack* b = _WGBXTC(context, c, wgbxBefore, nullptr);
    wgbxStack* first = _WGBXTC(context, root, wgbxFirstChild, nullptr);
    ASSERT_TRUE(a && b && c && first);
    std::vector<wgbxStack*> order;
    for (wgbxStack* s = _WGBXTFD(context, root, wgbxRelFirstChild); s; s = _WGBXTFD(context, s, wgbxRelNext))
        order.push_back(s);
    EXPECT_EQ(order, (std::vector<wgbxStack*>{first, a, b, c}));
    EXPECT_EQ(_WGBXTFD(context, root, wgbxRelLastChild), c);
    EXPECT_EQ(_WGBXTFD(context, b, wgbxRelPrevious), a);
    EXPECT_EQ(_WGBXTFD(context, b, wgbxRelParent), root);
    EXPECT_EQ(_WGBXTFD(context, b, 5), nullptr);
    EXPECT_EQ(_WGBXTGB(context, b), box);

    // No siblings of the root, no view stack without a view, no children of a view stack.
    EXPECT_EQ(_WGBXTC(context, root, wgbxAfter, nullptr), nullptr);
    EXPECT_EQ(_WGBXTC(context, root, 9, nullptr), nullptr);  // acts as "before"
    wgbxStackAttrs viewless{};
    viewless.mask = wgbxStKind;
    viewless.kind = wgbxViewStack;
    EXPECT_EQ(_WGBXTC(context, root, wgbxLastChild, &viewless), nullptr);
    wgbxStack* leaf = view_stack(root, make_sized(box, 10, 10));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(_WGBXTC(context, leaf, wgbxLastChild, nullptr), nullptr);

    // Use baseline on a row: 7, and a new stack asked for it is not made.
    wgbxStackAttrs baseline{};
    baseline.mask = wgbxStUseBaseline;
    baseline.usebaseline = 1;
    EXPECT_EQ(_WGBXTS(context, a, &baseline), wgNotApplicable);
    EXPECT_EQ(_WGBXTC(context, root, wgbxLastChild, &baseline), nullptr);

    _WGBXTD(context, a);
    EXPECT_EQ(_WGBXTFD(context, first, wgbxRelNext), b);
}

TEST_F(BoxStacks, DimensionsAreCutToTheParents) {
    wgbxStackAttrs a{};
    a.mask = wgbxStDimensions;
    a.dimensions = wgbxHorizontal;
    ASSERT_EQ(_WGBXTS(context, root, &a), 0);
    EXPECT_EQ(dimensions(root), wgbxBothAxes);  // a root always has both
    wgbxStack* child = _WGBXTC(context, root, wgbxLastChild, &a);
    a.dimensions = wgbxBothAxes;
    wgbxStack* grandchild = _WGBXTC(context, child, wgbxLastChild, &a);
    EXPECT_EQ(dimensions(child), wgbxHorizontal);
    EXPECT_EQ(dimensions(grandchild), wgbxHorizontal);
}

TEST_F(BoxStacks, SpringsMergeBySlotTheEarlierWinning) {
    wgbxSpring given[] = {
        {rigid, wgbxGapLeft, 4, 0, 0, 0},
        {rigid, wgbxGapLeft, 9, 0, 0, 0},                           // same slot: the earlier wins
        {wgbxSpNatural, 0, 7, 0, 0, 0},                             // no slot: slot 1
        {rigid, 12, 3, 0, 0, 0},                                    // no such slot: passed over
        {wgbxSpSlot | wgbxSpElasticity, wgbxOwnWidth, 0, 0, 0, 5},  // the natural defaults to -2
    };
    wgbxStackAttrs a{};
    a.mask = wgbxStSprings;
    a.springcnt = std::size(given);
    a.springs = given;
    ASSERT_EQ(_WGBXTS(context, root, &a), 0);
    EXPECT_EQ(springs(root), (Springs{{1, 7}, {2, 4}, {4, wgbxOwnSize}}));

    // A record with mask 0 undefines slot 1; _WGBXTAS with count 0 changes nothing; _WGBXTS with count 0
    // removes them all.
    wgbxSpring empty{};
    a.springcnt = 1;
    a.springs = &empty;
    ASSERT_EQ(_WGBXTAS(context, root, &a), 0);
    EXPECT_EQ(springs(root), (Springs{{2, 4}, {4, wgbxOwnSize}}));
    a.springcnt = 0;
    ASSERT_EQ(_WGBXTAS(context, root, &a), 0);
    EXPECT_EQ(springs(root).size(), 2u);
    ASSERT_EQ(_WGBXTS(context, root, &a), 0);
    EXPECT_TRUE(springs(root).empty());

    // A table whose only spring was undefined again reports none (and hands out no array to leak).
    wgbxSpring only{wgbxSpNatural, 0, 3, 0, 0, 0};
    a.springcnt = 1;
    a.springs = &only;
    wgbxStack* lone = _WGBXTC(context, root, wgbxLastChild, &a);
    a.springs = &empty;
    ASSERT_EQ(_WGBXTAS(context, lone, &a), 0);
    EXPECT_TRUE(springs(lone).empty());
}

TEST_F(BoxStacks, PropertiesAreReleasedWithTheStack) {
    wgbxStack* row = _WGBXTC(context, root, wgbxLastChild, nullptr);
    static std::vector<uintptr_t> released;
    released.clear();
    auto release = [](void* data, uintptr_t value) { released.push_back(value + reinterpret_cast<uintptr_t>(data)); };
    EXPECT_EQ(_WGBXTGS(context, row, 2, 0), 0u);
    ASSERT_EQ(_WGBXTRS(context, row, 2, 0, 0, nullptr, release), 0);
    ASSERT_EQ(_WGBXTRS(context, row, 2, 0, 40, nullptr, release), 0);  // a value of 0 does not block
    EXPECT_EQ(_WGBXTRS(context, row, 2, 0, 50, nullptr, release), 1);
    EXPECT_EQ(_WGBXTGS(context, row, 2, 0), 40u);
    ASSERT_EQ(_WGBXTRS(context, row, 2, 1, 7, reinterpret_cast<void*>(1), release), 0);
    _WGBXTD(context, row);
    EXPECT_EQ(released, (std::vector<uintptr_t>{8, 40, 0}));
}

TEST_F(BoxStacks, AlignmentSprings) {
    wgbxSpring out[4] = {};
    ASSERT_EQ(_WGBXACS(out, wgbxFill, 1, 5), 4);
    EXPECT_EQ(out[0].slot, wgbxGapLeft);
    EXPECT_EQ(out[0].mask, rigid);
    EXPECT_EQ(out[1].slot, wgbxGapRight);
    EXPECT_EQ(out[2].slot, wgbxOwnWidth);
    EXPECT_EQ(out[2].natural, wgbxOwnSize);
    EXPECT_EQ(out[2].mask, uint32_t(wgbxSpSlot | wgbxSpNatural));
    EXPECT_EQ(out[3].slot, wgbxGapAbove);
    EXPECT_EQ(out[3].natural, 5);
    EXPECT_EQ(_WGBXACS(out, wgbxBaseline, 0, -1), 1);
    EXPECT_EQ(out[0].natural, wgbxLargestBaseline);
    EXPECT_EQ(_WGBXACS(out, 0, 1, -1), 0);  // centred: no edge springs
}

TEST_F(BoxStacks, BuildersLayOutButtonsAndGrids) {
    // A bar of three buttons of different widths: every one takes the largest width and height.
    uiView* buttons[] = {make_sized(box, 40, 20), make_sized(box, 70, 24), make_sized(box, 55, 20)};
    wgbxBarAttrs bar{};
    bar.mask = wgbxBarViews | wgbxBarSpacing;
    bar.count = 3;
    bar.views = buttons;
    bar.spacing = 6;
    wgbxStack* made = _WGBXBC(context, root, wgbxLastChild, &bar);
    ASSERT_NE(made, nullptr);
    wgbxAttrs natural{};
    natural.mask = wgbxCanResize;
    natural.canresize = 0;
    ASSERT_EQ(_WGBXS(context, box, &natural), 0);
    ASSERT_EQ(_WGBXLO(context, box), 0);
    for (uiView* button : buttons) {
        EXPECT_EQ(geometry(button).width, 70);
        EXPECT_EQ(geometry(button).height, 24);
    }
    EXPECT_LT(geometry(buttons[0]).x, geometry(buttons[1]).x);
    EXPECT_LT(geometry(buttons[1]).x, geometry(buttons[2]).x);

    // A grid of 2 rows and 3 columns: one columns row, two rows and three columns, and the cell of row 1,
    // column 2 is cell 5.
    wgbxGridLine columns[3] = {}, rows[2] = {};
    wgbxGridCell cells[6] = {};
    std::vector<uiView*> views;
    for (auto& cell : cells) {
        cell.mask = wgbxCeView;
        cell.view = make_sized(box, 30, 15);
        views.push_back(cell.view);
    }
    wgbxGridAttrs grid{};
    grid.mask = wgbxGrColumns | wgbxGrRows | wgbxGrCells;
    grid.columncnt = 3;
    grid.columns = columns;
    grid.rowcnt = 2;
    grid.rows = rows;
    grid.cellcnt = 6;
    grid.cells = cells;
    wgbxStack* g = _WGBXGRC(context, nullptr, 0, &grid);
    ASSERT_NE(g, nullptr);
    wgbxStack* columns_row = _WGBXTFD(context, g, wgbxRelFirstChild);
    int row_count = 0, column_count = 0;
    for (wgbxStack* s = _WGBXTFD(context, columns_row, wgbxRelNext); s; s = _WGBXTFD(context, s, wgbxRelNext))
        ++row_count;
    for (wgbxStack* s = _WGBXTFD(context, columns_row, wgbxRelFirstChild); s; s = _WGBXTFD(context, s, wgbxRelNext))
        ++column_count;
    EXPECT_EQ(row_count, 2);
    EXPECT_EQ(column_count, 3);
    wgbxSpring gap{wgbxSpSlot | wgbxSpNatural, wgbxGapAbove, 11, 0, 0, 0};
    wgbxStackAttrs add{};
    add.mask = wgbxStSprings | wgbxStKind;
    add.springcnt = 1;
    add.springs = &gap;
    ASSERT_EQ(_WGBXGAE(context, g, 1, 2, &add), 0);
    EXPECT_EQ(add.mask, uint32_t(wgbxStSprings));  // cut to the springs
    wgbxStack* second_row = _WGBXTFD(context, columns_row, wgbxRelNext);
    second_row = _WGBXTFD(context, second_row, wgbxRelNext);
    wgbxStack* cell5 = _WGBXTFD(context, second_row, wgbxRelLastChild);
    wgbxStackAttrs read{};
    read.mask = wgbxStView;
    ASSERT_EQ(_WGBXTG(context, cell5, &read), 0);
    EXPECT_EQ(read.view, views[5]);
    EXPECT_EQ(springs(cell5), (Springs{{0, 11}}));
    EXPECT_EQ(_WGBXGAE(context, g, 2, 0, &add), 1);     // outside the grid
    EXPECT_EQ(_WGBXGAE(context, root, 0, 0, &add), 1);  // not a grid
    EXPECT_EQ(_WGBXAAE(context, g, 2, &add), 0);
    EXPECT_EQ(_WGBXAAE(context, g, 3, &add), 1);
    _WGBXTD(context, g);

    // More cells than rows x columns are not placed beyond the grid.
    grid.rowcnt = 1;
    g = _WGBXGRC(context, nullptr, 0, &grid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(_WGBXGAE(context, g, 0, 2, &add), 0);
    EXPECT_EQ(_WGBXGAE(context, g, 1, 0, &add), 1);
    _WGBXTD(context, g);
}

TEST_F(BoxStacks, AlignedRowLinesUpItsViews) {
    // A row aligned at the bottom, of views 20 and 40 high, in a box 60 high: both bottoms at the row's.
    wgbxAttrs policy{};
    policy.mask = wgbxLayoutPolicy;
    policy.lpolicy = wgbxFillCurrentSize;
    ASSERT_EQ(_WGBXS(context, box, &policy), 0);
    wgbxAlignedElem elements[2] = {};
    elements[0].mask = wgbxElView;
    elements[0].view = make_sized(box, 30, 20);
    elements[1].mask = wgbxElView | wgbxElGap;
    elements[1].view = make_sized(box, 30, 40);
    elements[1].gap = 8;
    wgbxAlignedAttrs row{};
    row.mask = wgbxAlElements | wgbxAlAlignment;
    row.alignment = wgbxTrailing;
    row.count = 2;
    row.elements = elements;
    ASSERT_NE(_WGBXAC(context, root, wgbxLastChild, &row), nullptr);
    ASSERT_EQ(_WGBXLO(context, box), 0);
    Geometry small = geometry(elements[0].view), tall = geometry(elements[1].view);
    EXPECT_EQ(small.y + small.height, tall.y + tall.height);
    EXPECT_GE(tall.x - (small.x + small.width), 8);
}

}  // namespace
