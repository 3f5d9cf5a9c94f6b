// The box's layout worked out by hand from its rules: distribution by weight and slack, the overflow notice,
// the layout policies and the relayout on resize.
#include "controls_fixture.h"

namespace {

struct Notice {
    int count = 0;
    wgbxOverflow last{};
};

void on_box(yvContext*, uiEvent* event, uintptr_t user) {
    if (event->op != wgbxOpOverflow) return;
    auto* notice = reinterpret_cast<Notice*>(user);
    ++notice->count;
    notice->last = *reinterpret_cast<const wgbxOverflow*>(event);
}

class BoxLayout : public ControlsTest {
  protected:
    /// A box of that inner size with the policy, reporting to `notice`, holding a row of two 50 x 20 views.
    uiView* two_views_in_a_row(int16_t width, uint8_t policy) {
        wgbxAttrs a{};
        a.mask = wgbxLayoutPolicy;
        a.lpolicy = policy;
        uiViewAttrs generic{};
        generic.mask = uiVwInnerSize | uiVwCallback;
        generic.innerwd = width;
        generic.innerht = 40;
        generic.callback = on_box;
        generic.userdata = reinterpret_cast<uintptr_t>(&notice);
        uiView* box = _WGBXC(context, content, &generic, &a);
        if (!box) return nullptr;
        left = make_sized(box, 50, 20);
        right = make_sized(box, 50, 20);
        view_stack(_WGBXGC(context, box), left);
        view_stack(_WGBXGC(context, box), right);
        return box;
    }
    Notice notice;
    uiView* left = nullptr;
    uiView* right = nullptr;
};

TEST_F(BoxLayout, TwoRigidViewsShareTheExtraWidthAmongTheGaps) {
    uiView* box = two_views_in_a_row(190, wgbxFillCurrentSize);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(_WGBXLO(context, box), 0);
    // Along the row the items are gap, view, gap, view, gap. The gaps have no springs: (0, 0, unbounded, 0),
    // size 0, weight 1. The views are rigid (50, 50, 50, 0), weight = size 50. d = 190 - 100 = 90, T = 103.
    // Slack: views 50 - 50 - 90*50/103 = -43, gaps 32767, so the views come first and keep 50 (T 53, then 3).
    // Then the gaps in order: 90*1/3 = 30 (d 60, T 2), 60*1/2 = 30 (d 30, T 1), 30. So x = 30 and 30+50+30 = 110.
    // Across, 40 - 20 = 20 is shared by gap above and gap below the same way: 20*1/2 = 10, so y = 10.
    EXPECT_EQ(geometry(left), (Geometry{30, 10, 50, 20}));
    EXPECT_EQ(geometry(right), (Geometry{110, 10, 50, 20}));
    EXPECT_EQ(notice.count, 0);
    wgbxStackLayout layout{};
    ASSERT_EQ(_WGBXTGLS(context, _WGBXTFD(context, _WGBXGC(context, box), wgbxRelLastChild), &layout), 0);
    EXPECT_EQ(layout.x, 110);
    EXPECT_EQ(layout.width, 50);
}

TEST_F(BoxLayout, AMirroredBoxLaysOutFromTheRight) {
    // A box that lays out against its view's direction places the row's first view where the last would be:
    // x = 190 - 50 - 30 = 110, and the second at 190 - 50 - 110 = 30.
    wgbxAttrs a{};
    a.mask = wgbxLayoutPolicy | wgbxLayoutDirection;
    a.lpolicy = wgbxFillCurrentSize;
    uiViewAttrs own{};
    own.mask = uiVwExtension;
    own.extension_mask = uiVwExtDirection;
    ASSERT_EQ(_UIVWG(context, content, &own), uiOk);
    a.layoutdirection = own.direction == uiOrderRightToLeft ? uiOrderLeftToRight : uiOrderRightToLeft;
    uiView* box = make_box(content, &a, 190, 40);
    ASSERT_NE(box, nullptr);
    left = make_sized(box, 50, 20);
    right = make_sized(box, 50, 20);
    view_stack(_WGBXGC(context, box), left);
    view_stack(_WGBXGC(context, box), right);
    ASSERT_EQ(_WGBXLO(context, box), 0);
    EXPECT_EQ(geometry(left).x, 110);
    EXPECT_EQ(geometry(right).x, 30);
}

TEST_F(BoxLayout, ABoxTooNarrowReportsTheWidthItNeeds) {
    uiView* box = two_views_in_a_row(80, wgbxFillCurrentSize);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(_WGBXLO(context, box), 0);
    // d = 80 - 100 = -20. Shrinking, the views' slack is 50 + (-20*50/103 = -9) - 50 = -9, the gaps' 0: the
    // views keep their min of 50 and the gaps their min of 0, so nothing absorbs the -20. The needed width is
    // 80 - (-20) = 100; the height was not short, so the needed height is the height, 40.
    ASSERT_EQ(notice.count, 1);
    EXPECT_EQ(notice.last.box, box);
    EXPECT_EQ(notice.last.width, 80);
    EXPECT_EQ(notice.last.needed_width, 100);
    EXPECT_EQ(notice.last.height, 40);
    EXPECT_EQ(notice.last.needed_height, 40);
    EXPECT_EQ(geometry(left).x, 0);
    EXPECT_EQ(geometry(right).x, 50);
}

TEST_F(BoxLayout, ShrinkingGoesToWhatCanStillGive) {
    // A row of 100 holding a 60-wide view that may shrink by 10 and a 60-wide one that may shrink without
    // limit, with rigid gaps of 0. d = -20: the first gives its 10, the second the other 10.
    wgbxAttrs a{};
    a.mask = wgbxLayoutPolicy;
    a.lpolicy = wgbxFillCurrentSize;
    uiView* box = make_box(content, &a, 100, 30);
    ASSERT_NE(box, nullptr);
    wgbxSpring gaps[] = {{wgbxSpSlot | wgbxSpNatural | wgbxSpShrink | wgbxSpStretch, wgbxGapBeforeFirst, 0, 0, 0, 0},
                         {wgbxSpSlot | wgbxSpNatural | wgbxSpShrink | wgbxSpStretch, wgbxGapAfterLast, 0, 0, 0, 0}};
    wgbxStackAttrs row{};
    row.mask = wgbxStSprings;
    row.springcnt = 2;
    row.springs = gaps;
    ASSERT_EQ(_WGBXTS(context, _WGBXGC(context, box), &row), 0);
    uiView* stiff = make_sized(box, 60, 30);
    uiView* soft = make_sized(box, 60, 30);
    wgbxSpring stiff_width{wgbxSpSlot | wgbxSpShrink | wgbxSpStretch, wgbxOwnWidth, 0, 10, 0, 0};
    wgbxSpring soft_width{wgbxSpSlot | wgbxSpStretch, wgbxOwnWidth, 0, 0, 0, 0};
    wgbxStackAttrs springs{};
    springs.mask = wgbxStSprings;
    springs.springcnt = 1;
    springs.springs = &stiff_width;
    ASSERT_EQ(_WGBXTS(context, view_stack(_WGBXGC(context, box), stiff), &springs), 0);
    springs.springs = &soft_width;
    ASSERT_EQ(_WGBXTS(context, view_stack(_WGBXGC(context, box), soft), &springs), 0);
    ASSERT_EQ(_WGBXLO(context, box), 0);
    EXPECT_EQ(geometry(stiff), (Geometry{0, 0, 50, 30}));
    EXPECT_EQ(geometry(soft), (Geometry{50, 0, 50, 30}));
}

TEST_F(BoxLayout, PoliciesDecideWhetherTheBoxTakesItsNaturalSize) {
    // Policy 0 makes the box its natural size: 50 + 50 wide, 20 high (gaps of 0).
    uiView* box = two_views_in_a_row(190, wgbxNatural);
    ASSERT_EQ(_WGBXLO(context, box), 0);
    uiViewAttrs inner{};
    inner.mask = uiVwInnerSize;
    _UIVWG(context, box, &inner);
    EXPECT_EQ(inner.innerwd, 100);
    EXPECT_EQ(inner.innerht, 20);
    EXPECT_EQ(geometry(right).x, 50);

    // Policy 2 within its tolerance leaves the first layout alone; a later one acts.
    wgbxAttrs tolerant{};
    tolerant.mask = wgbxWidthTolerance | wgbxHeightTolerance | wgbxLayoutPolicy;
    tolerant.lpolicy = wgbxNaturalBeyondTolerance;
    tolerant.wtolerance = {wgbxTolPixels, 100};
    tolerant.htolerance = {wgbxTolPercent, 100};
    uiView* design = two_views_in_a_row(190, wgbxNatural);
    ASSERT_EQ(_WGBXS(context, design, &tolerant), 0);
    ASSERT_EQ(_UIVWS(context, right,
                     [] {
                         static uiViewAttrs at{};
                         at.mask = uiVwPosition;
                         at.x = 120;
                         return &at;
                     }()),
              uiOk);
    ASSERT_EQ(_WGBXLO(context, design), 0);
    EXPECT_EQ(geometry(right).x, 120);  // |100 - 190| = 90 is within 100 pixels, |20 - 40| is 50 per cent
    ASSERT_EQ(_WGBXLO(context, design), 0);
    EXPECT_EQ(geometry(right).x, 50);

    // Policy 6 lays out into the current size and answers 0, also when the measure finds the constraints
    // across contradictory: with its gaps held to 0 the left view can be at most 20 high, the right one is 40.
    uiView* filled = two_views_in_a_row(190, wgbxFillCurrentSize);
    uiViewAttrs taller{};
    taller.mask = uiVwOuterSize;
    taller.outerwd = 50;
    taller.outerht = 40;
    ASSERT_EQ(_UIVWS(context, right, &taller), uiOk);
    wgbxSpring tight[] = {{wgbxSpSlot | wgbxSpNatural | wgbxSpStretch, wgbxGapAbove, 0, 0, 0, 0},
                          {wgbxSpSlot | wgbxSpNatural | wgbxSpStretch, wgbxGapBelow, 0, 0, 0, 0}};
    wgbxStackAttrs held{};
    held.mask = wgbxStSprings;
    held.springcnt = 2;
    held.springs = tight;
    ASSERT_EQ(_WGBXTS(context, _WGBXTFD(context, _WGBXGC(context, filled), wgbxRelFirstChild), &held), 0);
    EXPECT_EQ(_WGBXLO(context, filled), 0);
    EXPECT_EQ(geometry(left).x, 30);

    // Policy 7 needs can resize.
    wgbxAttrs fixed{};
    fixed.mask = wgbxCanResize | wgbxLayoutPolicy;
    fixed.lpolicy = wgbxFillParent;
    ASSERT_EQ(_WGBXS(context, design, &fixed), 0);
    EXPECT_EQ(_WGBXLO(context, design), wgNotApplicable);
}

TEST_F(BoxLayout, FirstResizeLaysOutWhenThePolicyWaitsForIt) {
    uiView* box = two_views_in_a_row(190, wgbxNaturalAtFirstResize);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(_WGBXLO(context, box), 0);
    EXPECT_EQ(geometry(left).x, 0);  // nothing moved
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    size.innerwd = 190;
    size.innerht = 60;
    ASSERT_EQ(_UIVWS(context, box, &size), uiOk);
    serve();
    EXPECT_EQ(geometry(left), (Geometry{30, 20, 50, 20}));
    EXPECT_EQ(geometry(right), (Geometry{110, 20, 50, 20}));

    // With a resize policy, resizes leave the layout alone.
    wgbxAttrs still{};
    still.mask = wgbxResizePolicy;
    still.rpolicy = 1;
    ASSERT_EQ(_WGBXS(context, box, &still), 0);
    size.innerwd = 290;
    ASSERT_EQ(_UIVWS(context, box, &size), uiOk);
    serve();
    EXPECT_EQ(geometry(left).x, 30);
}

TEST_F(BoxLayout, AChildOutOfAnAxisKeepsItsPlaceThere) {
    // A column of two views; the second takes part horizontally only, so it keeps its y and height.
    wgbxStackAttrs column{};
    column.mask = wgbxStKind;
    column.kind = wgbxColumn;
    wgbxAttrs a{};
    a.mask = wgbxContentStack | wgbxLayoutPolicy;
    a.contentstack = &column;
    a.lpolicy = wgbxFillCurrentSize;
    uiView* box = make_box(content, &a, 100, 100);
    ASSERT_NE(box, nullptr);
    uiView* top = make_sized(box, 40, 20);
    uiView* side = make_sized(box, 40, 20);
    uiViewAttrs at{};
    at.mask = uiVwPosition;
    at.y = 77;
    _UIVWS(context, side, &at);
    view_stack(_WGBXGC(context, box), top);
    wgbxStack* only_across = view_stack(_WGBXGC(context, box), side);
    wgbxStackAttrs horizontal{};
    horizontal.mask = wgbxStDimensions;
    horizontal.dimensions = wgbxHorizontal;
    ASSERT_EQ(_WGBXTS(context, only_across, &horizontal), 0);
    ASSERT_EQ(_WGBXLO(context, box), 0);
    EXPECT_EQ(geometry(top), (Geometry{30, 40, 40, 20}));  // alone along the column: (100 - 20) / 2
    EXPECT_EQ(geometry(side), (Geometry{30, 77, 40, 20}));
}

TEST_F(BoxLayout, LengthPoliciesResolveAndCallbacksAreRegistered) {
    uiView* box = two_views_in_a_row(190, wgbxFillCurrentSize);
    wgbxStack* first = _WGBXTFD(context, _WGBXGC(context, box), wgbxRelFirstChild);
    int16_t out = -9;
    struct Case {
        int16_t value;
        uint8_t slot, which;
        uint16_t code;
        int16_t length;
    } cases[] = {
        {25, wgbxGapLeft, 1, 0, 25},
        {wgbxUnbounded, wgbxGapLeft, 0, 0, -1},
        {wgbxOwnSize, wgbxOwnWidth, 1, 0, 50},
        {wgbxOwnSize, wgbxGapLeft, 1, 0, 0},
        {wgbxOwnSize, wgbxOwnWidth, 2, 0, 0},
        {wgbxLargestSibling, wgbxOwnHeight, 1, 0, 20},
        {-50, wgbxGapLeft, 1, 1, 0},
        {-150, wgbxGapLeft, 1, 1, 0},
        {-201, wgbxGapLeft, 1, wgOutOfRange, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_WGBXPGL(context, c.value, first, c.slot, c.which, &out), c.code) << c.value;
        EXPECT_EQ(out, c.length) << c.value;
    }
    EXPECT_EQ(_WGBXPRL(context, box, -50, nullptr), wgOutOfRange);
    ASSERT_EQ(_WGBXPRL(context, box, -150,
                       [](yvContext*, wgbxStack*, uint8_t slot, uint8_t) -> int16_t { return int16_t(slot * 3); }),
              0);
    EXPECT_EQ(_WGBXPGL(context, -150, first, wgbxGapLeft, 1, &out), 0);
    EXPECT_EQ(out, 6);

    int8_t elasticity = 0;
    EXPECT_EQ(_WGBXPGE(context, 7, first, 0, &elasticity), 0);
    EXPECT_EQ(elasticity, 7);
    EXPECT_EQ(_WGBXPGE(context, -30, first, 0, &elasticity), 1);
    EXPECT_EQ(_WGBXPGE(context, -121, first, 0, &elasticity), wgOutOfRange);
    EXPECT_EQ(_WGBXPRE(context, box, -30, nullptr), wgOutOfRange);
    ASSERT_EQ(_WGBXPRE(context, box, -90, [](yvContext*, wgbxStack*, uint8_t) -> int8_t { return 42; }), 0);
    EXPECT_EQ(_WGBXPGE(context, -90, first, 0, &elasticity), 0);
    EXPECT_EQ(elasticity, 42);
}

}  // namespace
