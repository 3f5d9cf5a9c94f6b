// The tree: layout of the default nodes, selection by mouse and keys, the drag outline, and its saved form.
#include <cstdlib>
#include <string>
#include <vector>

#include "controls_fixture.h"

namespace {

struct Tree : WindowTest {
    uiView* make(uiViewAttrs generic = {}, wgtrAttrs a = {}) {
        if (!generic.mask) {
            generic = placed(0, 0);
            generic.mask |= uiVwInnerSize;
            generic.innerwd = 200;
            generic.innerht = 150;
        }
        uiView* tree = _WGTRC(context, content, &generic, &a);
        if (tree) _UIVWMP(context, tree);
        return tree;
    }
    /// A root with two children, as the tree's root.
    void grow(uiView* tree) {
        root = _WGTRNC(context, tree, nullptr, 0, nullptr);
        left = _WGTRNC(context, tree, root, wgtrLastChild, nullptr);
        right = _WGTRNC(context, tree, root, wgtrLastChild, nullptr);
        wgtrAttrs a{};
        a.mask = wgtrRoot;
        a.root = root;
        ASSERT_EQ(_WGTRS(context, tree, &a), 0);
        pump();
    }
    uiViewRect box(uiView* tree, wgtrNode* node) {
        wgtrNodeAttrs a{};
        a.mask = wgtrNodeBox;
        _WGTRNGA(context, tree, node, &a);
        return a.box;
    }
    std::vector<wgtrNode*> notified_nodes;
    static void record_notice(yvContext*, uiEvent* event, uintptr_t data) {
        auto* test = reinterpret_cast<Tree*>(data);
        if (event->op < uiOpClient) return;
        test->client_ops.push_back(event->op);
        test->notified_nodes.push_back(wgtrNoticeOf(event).node);
    }
    uiViewAttrs recorded() {
        uiViewAttrs g = placed(0, 0);
        g.callback = record_notice;
        g.mask |= uiVwInnerSize;
        g.innerwd = 200;
        g.innerht = 150;
        return g;
    }
    wgtrNode* root = nullptr;
    wgtrNode* left = nullptr;
    wgtrNode* right = nullptr;
};

TEST_F(Tree, DefaultNodesAreLaidOutBelowTheirParent) {
    uiView* tree = make();
    grow(tree);
    wgtrAttrs a{};
    a.mask = wgtrContentSize;
    ASSERT_EQ(_WGTRG(context, tree, &a), 0);
    // two 20-wide children 10 apart under a 20-high root, 20 down: 50 by 60
    EXPECT_EQ(a.contentwd, 50);
    EXPECT_EQ(a.contentht, 60);
    auto at = [](uiViewRect r) { return std::make_pair<int, int>(r.x, r.y); };
    EXPECT_EQ(at(box(tree, root)), std::make_pair(10, 10));
    EXPECT_EQ(at(box(tree, left)), std::make_pair(10, 50));
    EXPECT_EQ(at(box(tree, right)), std::make_pair(40, 50));
    EXPECT_EQ(_WGTRFI(context, tree, 45u | (55u << 16)), right);
    EXPECT_EQ(_WGTRFI(context, tree, 30u | (30u << 16)), nullptr);

    // Display level 1 shows only the root; a collapsed root hides its children.
    a.mask = wgtrDisplayLevel;
    a.displaylevel = 1;
    ASSERT_EQ(_WGTRS(context, tree, &a), 0);
    EXPECT_EQ(_WGTRFI(context, tree, 45u | (55u << 16)), nullptr);
    a.displaylevel = -1;
    ASSERT_EQ(_WGTRS(context, tree, &a), 0);
    wgtrNodeAttrs collapse{};
    collapse.mask = wgtrNodeExpanded;
    collapse.expanded = 0;
    ASSERT_EQ(_WGTRNSA(context, tree, root, &collapse), 0);
    EXPECT_EQ(_WGTRFI(context, tree, 45u | (55u << 16)), nullptr);
}

TEST_F(Tree, NodesGoWhereTheirPositionSays) {
    uiView* tree = make();
    grow(tree);
    EXPECT_EQ(_WGTRNC(context, tree, root, wgtrBefore, nullptr), nullptr);  // the root has no siblings
    wgtrNode* between = _WGTRNC(context, tree, right, wgtrBefore, nullptr);
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(_WGTRNGN(context, tree, left, wgtrNext), between);
    EXPECT_EQ(_WGTRNGN(context, tree, right, wgtrPrevious), between);
    EXPECT_EQ(_WGTRNGP(context, tree, between), root);

    // Destroying the display root shows the root again; destroying selected nodes forgets them.
    wgtrAttrs a{};
    a.mask = wgtrDisplayRoot | wgtrSelected;
    a.displayroot = left;
    a.selected = left;
    ASSERT_EQ(_WGTRS(context, tree, &a), 0);
    _WGTRND(context, tree, left);
    wgtrAttrs got{};
    got.mask = wgtrDisplayRoot | wgtrSelected;
    ASSERT_EQ(_WGTRG(context, tree, &got), 0);
    EXPECT_EQ(got.displayroot, root);
    EXPECT_EQ(got.selected, nullptr);
}

TEST_F(Tree, AClickReportsThePressThenTheNewSelection) {
    uiView* tree = make(recorded());
    grow(tree);
    press(tree, 45, 55);
    release(tree, 45, 55);
    ASSERT_GE(client_ops.size(), 2u);
    EXPECT_EQ(client_ops[0], wgtrOpPressed);
    EXPECT_EQ(client_ops[1], wgtrOpSelectionChanged);
    EXPECT_EQ(notified_nodes[1], right);

    // A press on empty space reports a null node, and a drag from there draws nothing.
    client_ops.clear();
    notified_nodes.clear();
    press(tree, 150, 120);
    move(tree, 160, 125);
    release(tree, 160, 125);
    ASSERT_FALSE(client_ops.empty());
    EXPECT_EQ(client_ops[0], wgtrOpPressed);
    EXPECT_EQ(notified_nodes[0], nullptr);
}

TEST_F(Tree, ArrowKeysWalkTheTreeAsItIsDrawn) {
    uiView* tree = make(recorded());
    grow(tree);
    press(tree, 15, 15);  // the root, and the focus
    release(tree, 15, 15);
    auto selected = [&] {
        wgtrAttrs a{};
        a.mask = wgtrSelected;
        _WGTRG(context, tree, &a);
        return a.selected;
    };
    ASSERT_EQ(selected(), root);
    win::testing::Key(0x26);  // Up on the root: nothing
    pump();
    EXPECT_EQ(selected(), root);
    win::testing::Key(0x28);  // Down: the first child
    pump();
    EXPECT_EQ(selected(), left);
    win::testing::Key(0x27);  // Right: its next sibling
    pump();
    EXPECT_EQ(selected(), right);
    win::testing::Key(0x27);  // Right on the last child: nothing
    pump();
    EXPECT_EQ(selected(), right);
}

TEST_F(Tree, AChartSpreadsTheFirstLevelAndScrollsTheSelectionIntoView) {
    uiViewAttrs g = recorded();
    g.innerht = 60;
    wgtrAttrs chart{};
    chart.mask = wgtrDirection;
    chart.direction = wgtrChart;
    uiView* tree = make(g, chart);
    grow(tree);
    wgtrNode* grandchild = _WGTRNC(context, tree, left, wgtrLastChild, nullptr);
    wgtrNode* beside = _WGTRNC(context, tree, grandchild, wgtrLastChild, nullptr);
    ASSERT_EQ(_WGTRRF(context, tree), 0);
    // Default 20 by 20 nodes, spacing 10 across and 20 down, margins 10. The grandchild's subtree is one node
    // beside it: 20 + 10 = 30 by 20, so its extent is 50 by 20; the left child holds it below itself with 20
    // down: 50 by 20 + 20 + 20 = 60. The root's row of 50 and 20 with 10 between is 80 wide and the 60 below
    // it with 20 down make 80, so the content is 80 by 20 + 80 = 100. The root sits at the margin, its children
    // 20 below it, the grandchild 20 below the left child and the deepest node 10 to the right of the grandchild.
    wgtrAttrs size{};
    size.mask = wgtrContentSize;
    ASSERT_EQ(_WGTRG(context, tree, &size), 0);
    EXPECT_EQ(size.contentwd, 80);
    EXPECT_EQ(size.contentht, 100);
    auto at = [&](wgtrNode* node) {
        uiViewRect r = box(tree, node);
        return std::make_pair<int, int>(r.x, r.y);
    };
    EXPECT_EQ(at(root), std::make_pair(10, 10));
    EXPECT_EQ(at(left), std::make_pair(10, 50));
    EXPECT_EQ(at(right), std::make_pair(70, 50));
    EXPECT_EQ(at(grandchild), std::make_pair(10, 90));
    EXPECT_EQ(at(beside), std::make_pair(40, 90));

    // A vertical bar tied to the tree: 60 of 10 + 100 + 10 pixels are visible.
    uiViewAttrs place = placed(210, 0);
    place.mask &= ~uiVwCallback;
    uiSbAttrs tie{};
    tie.mask = uiSbScrollee;
    tie.scrollee = tree;
    uiView* bar = _UISBC(context, content, &place, &tie);
    ASSERT_NE(bar, nullptr);
    pump();
    auto bar_state = [&] {
        uiSbAttrs a{};
        a.mask = uiSbThumbValue | uiSbThumbSize | uiSbRange;
        _UISBG(context, bar, &a);
        return std::vector<int>{a.thumbvalue, a.thumbsize, a.minimum, a.maximum};
    };
    auto offset = [&] {
        uiViewAttrs a{};
        a.mask = uiVwCanvas;
        _UIVRG(context, tree, &a);
        return -a.canvasy;
    };
    EXPECT_EQ(bar_state(), (std::vector<int>{0, 60, 0, 120}));

    // Walking down keeps the selection in view, half a spacing (10) clear of the edge it crossed.
    press(tree, 15, 15);
    release(tree, 15, 15);
    win::testing::Key(0x28);  // the left child, 50 to 70: 70 + 10 - 60
    pump();
    EXPECT_EQ(offset(), 20);
    win::testing::Key(0x28);  // the grandchild, 90 to 110: 110 + 10 - 60, the end of the content
    pump();
    EXPECT_EQ(offset(), 60);
    EXPECT_EQ(bar_state(), (std::vector<int>{60, 60, 0, 120}));
    win::testing::Key(0x27);  // the node beside it is already in view
    pump();
    EXPECT_EQ(offset(), 60);
    win::testing::Key(0x25);  // back to the grandchild, then up to the left child at 50: 50 - 10
    pump();
    win::testing::Key(0x26);
    pump();
    EXPECT_EQ(offset(), 40);
    EXPECT_EQ(bar_state()[0], 40);
}

TEST_F(Tree, ADraggedOutlineLeavesNothingBehind) {
    uiView* tree = make(recorded());
    grow(tree);
    press(tree, 45, 55);
    release(tree, 45, 55);
    const std::string before = image_path("tree-before-drag"), after = image_path("tree-after-drag");
    ASSERT_TRUE(save_window("tree-before-drag"));
    press(tree, 45, 55);
    for (int step = 1; step <= 6; ++step) move(tree, 45 + 12 * step, 55 + 6 * step);
    ASSERT_TRUE(save_window("tree-during-drag"));
    release(tree, 117, 91);
    ASSERT_TRUE(save_window("tree-after-drag"));
    EXPECT_EQ(client_ops.back(), wgtrOpReleased);
    // ImageMagick counts the pixels that differ.
    const std::string command = "compare -metric AE " + before + " " + after + " null: 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string during =
        "compare -metric AE " + before + " " + image_path("tree-during-drag") + " null: 2>/dev/null";
    EXPECT_NE(std::system(during.c_str()), 0);  // the outline was there while dragging
}

struct SavedTree : WithSerialisers<Tree> {
    void register_families() override { ASSERT_EQ(_WGTRRR(context), 0); }
};

TEST_F(SavedTree, LoadsItsLayoutButNoNodes) {
    wgtrAttrs a{};
    a.mask = wgtrDirection | wgtrHighlightRecursive | wgtrSpacing;
    a.direction = wgtrRight;
    a.hlrecursive = 1;
    a.hspacing = 14;
    a.vspacing = 6;
    uiView* tree = make({}, a);
    grow(tree);
    kazNode* saved = _KAZNCT(context, saved_root, "tree");
    // The spacing and margins are kept in pixels whatever unit the other measures of the file use.
    ASSERT_EQ(_KAZUKSS(context, kazUnitHundredthsInch), 0);
    ASSERT_EQ(_WGTRRSV(context, tree, saved, ""), 0);
    EXPECT_EQ(_KAZNTY(context, saved, "attrs.hlrecurive"), kazTypeBool);
    kazMeasure spacing{};
    ASSERT_EQ(_KAZNGL(context, saved, "attrs.inspht", &spacing), 0);
    EXPECT_EQ(spacing.unit, kazUnitPixels);
    EXPECT_EQ(spacing.axis, 1);
    EXPECT_EQ(spacing.value, 6);
    uiView* loaded = nullptr;
    ASSERT_EQ(_WGTRRLV(context, &loaded, content, saved, ""), 0);
    wgtrAttrs got{};
    got.mask = wgtrDirection | wgtrHighlightRecursive | wgtrSpacing | wgtrRoot;
    got.vsbincrement = 77;  // not asked for: left as it is
    ASSERT_EQ(_WGTRG(context, loaded, &got), 0);
    EXPECT_EQ(got.direction, wgtrRight);
    EXPECT_EQ(got.hlrecursive, 1);
    EXPECT_EQ(got.hspacing, 14);
    EXPECT_EQ(got.vspacing, 6);
    EXPECT_EQ(got.root, nullptr);
    EXPECT_EQ(got.vsbincrement, 77);

    // Half a pair is no pair: the spacing keeps its default.
    _KAZNDY(context, saved, "attrs.inspht");
    wgtrAttrs half{};
    ASSERT_EQ(_WGTRRLA(context, nullptr, &half, saved, ""), 0);
    EXPECT_FALSE(half.mask & wgtrSpacing);
    EXPECT_TRUE(half.mask & wgtrDirection);
}

}  // namespace
