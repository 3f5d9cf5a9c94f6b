// What every composite control shares, seen through the box: one class however often it is started, defaults
// for an empty record, get and set agreeing, the record freed at the destroy event after the callback heard of
// it, and a view saved and loaded with its attributes.
#include "controls_fixture.h"

namespace {

using Frame = ControlsTest;

TEST_F(Frame, StartsOnceAndReportsItsVersion) {
    uiViewClass* first = _WGBXVC(context);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(_WGBXSU(context), 0);
    EXPECT_EQ(_WGBXVC(context), first);
    uiString name{"box", -1, 0};
    EXPECT_EQ(_UIVCFD(context, &name), first);

    _WGQV(context, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    uint16_t v[6] = {9, 9, 9, 9, 9, 9};
    _WGQV(context, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<uint16_t>(v, v + 6), (std::vector<uint16_t>{2, 1, 4, 5, 0, 0}));
}

TEST_F(Frame, EmptyRecordGivesDefaultsAndGetFeedsSet) {
    wgbxAttrs none{};
    uiView* box = make_box(content, &none);
    ASSERT_NE(box, nullptr);
    wgbxAttrs got{};
    got.mask = 0xFF;
    ASSERT_EQ(_WGBXG(context, box, &got), 0);
    EXPECT_EQ(got.canresize, 1);
    EXPECT_EQ(got.canremap, 1);
    EXPECT_EQ(got.lpolicy, 0);
    EXPECT_EQ(got.rpolicy, 0);
    EXPECT_EQ(got.contentstack, nullptr);  // never reported
    EXPECT_EQ(geometry(box).width, 100);   // made without a size

    got.lpolicy = wgbxFillCurrentSize;
    got.canremap = 0;
    got.wtolerance = {wgbxTolPercent, 15};
    _WGBXU(context, &got);
    ASSERT_EQ(_WGBXS(context, box, &got), 0);
    wgbxAttrs again{};
    again.mask = 0xFF;
    ASSERT_EQ(_WGBXG(context, box, &again), 0);
    EXPECT_EQ(again.lpolicy, wgbxFillCurrentSize);
    EXPECT_EQ(again.canremap, 0);
    EXPECT_EQ(again.wtolerance.unit, wgbxTolPercent);
    EXPECT_EQ(again.wtolerance.value, 15u);

    // Views of other classes are refused.
    EXPECT_EQ(_WGBXG(context, content, &again), 1);
    EXPECT_EQ(_WGBXGC(context, content), nullptr);
}

TEST_F(Frame, DestroyEventReachesTheCallbackBeforeTheRecordGoes) {
    int destroys = 0;
    uiViewAttrs generic{};
    generic.mask = uiVwCallback;
    generic.callback = [](yvContext*, uiEvent* e, uintptr_t seen) {
        if (e->op == uiOpViewDestroy) ++*reinterpret_cast<int*>(seen);
    };
    generic.userdata = reinterpret_cast<uintptr_t>(&destroys);
    uiView* box = _WGBXC(context, content, &generic, nullptr);
    ASSERT_NE(box, nullptr);
    wgbxStack* row = _WGBXTC(context, _WGBXGC(context, box), wgbxLastChild, nullptr);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(_UIVWD(context, box), uiOk);
    serve();
    EXPECT_EQ(destroys, 1);  // the stacks and the record are freed then: the leak checker sees to that
}

TEST_F(Frame, SavedViewLoadsBackWithItsAttributes) {
    wgbxAttrs a{};
    a.mask = wgbxCanResize | wgbxLayoutPolicy | wgbxResizePolicy | wgbxHeightTolerance | wgbxLayoutDirection;
    a.canresize = 0;
    a.lpolicy = wgbxNaturalBeyondTolerance;
    a.rpolicy = 1;
    a.htolerance = {wgbxTolPixels, 12};
    a.layoutdirection = uiOrderRightToLeft;
    uiView* box = make_box(content, &a, 120, 80);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(_KAZUVSV(context, box, root, "dialog"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "dialog.attrs.lpolicy"), kazTypeU8);
    EXPECT_EQ(_KAZNTY(context, root, "dialog.attrs.lhtolerance.value"), kazTypeMeasure);

    uiView* loaded = nullptr;
    ASSERT_EQ(_KAZUVLD(context, &loaded, content, root, "dialog"), 0);
    ASSERT_NE(loaded, nullptr);
    wgbxAttrs got{};
    got.mask = 0xFF;
    ASSERT_EQ(_WGBXG(context, loaded, &got), 0);
    EXPECT_EQ(got.canresize, 0);
    EXPECT_EQ(got.canremap, 1);
    EXPECT_EQ(got.lpolicy, wgbxNaturalBeyondTolerance);
    EXPECT_EQ(got.rpolicy, 1);
    EXPECT_EQ(got.htolerance.value, 12u);
    EXPECT_EQ(got.layoutdirection, uiOrderRightToLeft);
    EXPECT_EQ(geometry(loaded).width, geometry(box).width);

    // A key taken out loads at its default; a view without "attrs" does not load and leaves no view.
    ASSERT_EQ(_KAZNDY(context, root, "dialog.attrs.lpolicy"), 0);
    wgbxAttrs partial{};
    ASSERT_EQ(_WGBXRLA(context, nullptr, &partial, root, "dialog"), 0);
    EXPECT_FALSE(partial.mask & wgbxLayoutPolicy);
    EXPECT_TRUE(partial.mask & wgbxResizePolicy);
    _WGBXF(context, &partial);
    ASSERT_EQ(_KAZNDY(context, root, "dialog.attrs"), 0);
    const int before = children(content);
    uiView* none = box;
    EXPECT_EQ(_WGBXRLV(context, &none, content, root, "dialog"), 1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(children(content), before);
}

}  // namespace
