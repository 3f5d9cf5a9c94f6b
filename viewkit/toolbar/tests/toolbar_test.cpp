#include <string>

#include "../../tests/pixels.h"
#include "toolbar_fixture.h"

namespace {

TEST_F(Toolbars, TakeTheSizeOfTheirButtonsInBothIconSizes) {
    uiTbAttrs a = items({{uiCmdCut, uiTbPush}, {uiCmdCopy, uiTbPush}, {uiCmdPaste, uiTbPush}});
    a.mask |= uiTbShowLabels;
    a.showlabels = uiTbNoLabels;
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    // Three 20-pixel boxes from x = 3, one pixel apart, with 3 pixels and a one-pixel outline round them.
    EXPECT_EQ(size_of(view), (std::pair<int16_t, int16_t>{3 + 20 + 1 + 20 + 1 + 20 + 1 + 3, 22 + 6}));
    uiTbAttrs large{};
    large.mask = uiTbIconSize;
    large.iconsize = uiTbLarge;
    ASSERT_EQ(_UITBS(context, view, &large), uiOk);
    uiViewGeometry g{};
    ASSERT_EQ(_UIVWGR(context, view, &g), uiOk);
    EXPECT_EQ(g.answer[0], 3 + 3 * 29 + 3);
    EXPECT_EQ(g.answer[1], 30 + 6);

    uiTbAttrs got{};
    got.mask = uiTbMenu | uiTbIconSize | uiTbShowLabels;
    ASSERT_EQ(_UITBG(context, view, &got), uiOk);
    ASSERT_EQ(got.nitems, 3);
    EXPECT_EQ(got.iconsize, uiTbLarge);
    EXPECT_EQ(got.showlabels, uiTbNoLabels);
    EXPECT_EQ(std::string(got.items[0]->icon.text), "CUT");
    EXPECT_EQ(std::string(got.items[1]->label.text), "Copy");
    EXPECT_EQ(got.items[2]->id, uiCmdPaste);
    EXPECT_EQ(got.items[2]->accelerator.cs, 351);
    _UITBF(context, &got);

    struct Case {
        uint32_t mask;
        uint16_t iconsize, showlabels;
        uiStatus expected;
    } cases[] = {{uiTbIconSize, 3, 0, uiNoRoom}, {uiTbShowLabels, 0, 3, uiNoRoom}, {uiTbIconSize, 0, 0, uiOk}};
    for (const Case& c : cases) {
        uiTbAttrs s{};
        s.mask = c.mask, s.iconsize = c.iconsize, s.showlabels = c.showlabels;
        EXPECT_EQ(_UITBS(context, view, &s), c.expected) << c.mask;
    }
    got.mask = 0x10;
    EXPECT_EQ(_UITBG(context, view, &got), uiTbMaskRefused);
}

TEST_F(Toolbars, AnEmptyToolbarHasASize) {
    uiTbAttrs none{};
    none.mask = uiTbMenu;
    uiView* view = toolbar(&none);
    ASSERT_NE(view, nullptr);
    auto [w, h] = size_of(view);
    EXPECT_GT(w, 0);
    EXPECT_EQ(h, 22 + 6);
    EXPECT_NE(_UITBC(context, canvas, nullptr, nullptr), nullptr);  // a null record is an empty toolbar
}

TEST_F(Toolbars, HideItemsAsTheirRecordsAndTheStandardOnesSay) {
    uiTbAttrs a = items({{uiCmdHelp, uiTbPush}, {uiCmdCut, uiTbPush}, {uiCmdCopy, uiTbPush}});
    records[0].mask |= 0x80;
    records[0].hidden = 0;  // the help button stays hidden even so
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(size_of(view).first, 3 + 2 * 21 + 3);
    uiMenuItemAttrs shown{};
    shown.mask = 0x80;
    ASSERT_EQ(_UITBSI(context, view, uiCmdHelp, &shown), uiOk);
    EXPECT_EQ(size_of(view).first, 3 + 2 * 21 + 3);  // the view keeps its size; its natural size grows
    uiViewGeometry g{};
    ASSERT_EQ(_UIVWGR(context, view, &g), uiOk);
    EXPECT_EQ(g.answer[0], 3 + 3 * 21 + 3);

    uiMenuItemAttrs bad{};
    bad.mask = 0x2;
    EXPECT_EQ(_UITBSI(context, view, uiCmdCut, &bad), uiCreationOnly);
    EXPECT_EQ(_UITBSI(context, view, 0x1234, &shown), uiMissing);
    uiMenuItemAttrs got{};
    got.mask = 0x8 | 0x4000 | 0x80;
    ASSERT_EQ(_UITBGI(context, view, uiCmdHelp, &got), uiOk);
    EXPECT_EQ(std::string(got.label.text), "Help");
    EXPECT_EQ(got.hidden, 0);
    _UITBIF(context, &got);
    uiMenuItemAttrs cut = got;
    cut.mask = 0xFFFF;
    EXPECT_EQ(_UITBMNIU(context, &cut), uiTbItemFields);
}

TEST_F(Toolbars, RunCommandsOnReleaseAndKeepRadioGroupsApart) {
    // Two groups of radios, then a toggle.
    uiTbAttrs a = items({{1, uiTbRadio}, {2, uiTbRadio}, {3, uiTbRadio}, {4, uiTbRadio}, {5, uiTbToggle}});
    records[0].mask |= 0x200;
    records[0].state = 1;
    records[2].mask |= 0x400 | 0x200;
    records[2].startgroup = 1;
    records[2].state = 1;
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    auto state = [&](uint16_t id) {
        uiMenuItemAttrs s{};
        s.mask = 0x200;
        EXPECT_EQ(_UITBGI(context, view, id, &s), uiOk);
        return s.state != 0;
    };
    auto centre = [](int index) { return static_cast<int16_t>(3 + 21 * index + 10); };
    log.seen.clear();
    click(centre(1), 14);  // radio 2 of the first group
    EXPECT_FALSE(state(1));
    EXPECT_TRUE(state(2));
    EXPECT_TRUE(state(3));  // the second group is left alone
    auto commands = log.of(uiOpWindowCommand);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].event.data.command.item, 2);
    EXPECT_EQ(log.of(uiOpWindowItemHighlight).size(), 1u);
    EXPECT_EQ(log.of(uiOpWindowItemUnhighlight).size(), 1u);
    EXPECT_EQ(uiToolbarHelpOf(&log.of(uiOpWindowItemHighlight)[0].event).id, 2);

    // A radio that is on runs nothing; a toggle flips and reports its new state.
    log.seen.clear();
    click(centre(1), 14);
    click(centre(4), 14);
    commands = log.of(uiOpWindowCommand);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].event.data.command.item, 5);
    EXPECT_EQ(commands[0].event.data.command.checked, 1);

    // Released outside the box, a press runs nothing.
    log.seen.clear();
    win::testing::MouseDown(_UI0MGVH(context, canvas), 10 + centre(4), 24);
    win::testing::MouseUp(_UI0MGVH(context, canvas), 10 + centre(4), 80);
    run_waiting();
    EXPECT_TRUE(log.of(uiOpWindowCommand).empty());
    EXPECT_TRUE(state(5));
}

TEST_F(Toolbars, ANewItemListIsRedrawnAndKeepsWhatABadRecordGave) {
    uiTbAttrs a = items({{uiCmdCut, uiTbPush}, {uiCmdCopy, uiTbPush}, {uiCmdPaste, uiTbPush}});
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    // The third button's outline, against the ground past the last button.
    auto pixel = [&](int x, int y) { return seen_pixel(_UI0MGVH(context, canvas), 10 + x, 10 + y) & 0xFFFFFF; };
    const win::COLORREF ground = pixel(68, 14);
    ASSERT_NE(pixel(44, 14), ground);

    uiTbAttrs one = items({{uiCmdCut, uiTbPush}, {0x1234, 7}});
    records[1].mask |= 0x100 | 0x400;
    records[1].enabled = 0;
    records[1].startgroup = 1;
    EXPECT_EQ(_UITBS(context, view, &one), uiMissing);
    run_waiting();
    EXPECT_EQ(pixel(44, 14), ground);  // the old third button is gone from the screen too

    // The bad type is refused, but the number and flags before it are the item's.
    uiMenuItemAttrs got{};
    got.mask = 0x100 | 0x400 | 0x8;
    got.label = {const_cast<char*>("kept"), -1, 0};
    ASSERT_EQ(_UITBGI(context, view, 0x1234, &got), uiOk);
    EXPECT_EQ(got.enabled, 0);
    EXPECT_EQ(got.startgroup, 1);
    EXPECT_EQ(got.label.length, 0);
    _UITBIF(context, &got);
    got.mask = 0x200;
    got.label = {const_cast<char*>("kept"), -1, 0};
    ASSERT_EQ(_UITBGI(context, view, uiCmdCut, &got), uiOk);
    EXPECT_STREQ(got.label.text, "kept");  // a get fills only what its mask names
}

TEST_F(Toolbars, KeepTheGenericAttributesTheyAreMadeWith) {
    // A window's toolbar keeps the border width it is made with, as every frame bar does.
    uiTbAttrs a = items({{uiCmdCut, uiTbPush}});
    uiViewAttrs bar{};
    bar.mask = uiVwBorderUse | uiVwBorderWidth;
    bar.borderuse = 1;
    bar.borderwd = 3;
    uiWindowAttrs w{};
    w.mask = uiWnSize | uiWnExtension;
    w.wd = 200, w.ht = 100;
    w.extension_mask = uiWnExtHorizontalToolbarType | uiWnExtHorizontalToolbarClass;
    w.htatype = 2;
    w.htaclass = uiWindowPart{_UITBVC(context), &bar, &a};
    uiWindow* framed = _UIWNC(context, &w);
    ASSERT_NE(framed, nullptr);
    uiViewAttrs got{};
    got.mask = uiVwBorderWidth;
    ASSERT_EQ(_UIVWG(context, _UIWNGHT(context, framed), &got), uiOk);
    EXPECT_EQ(got.borderwd, 3);
    EXPECT_EQ(_UIWND(context, framed), uiOk);

    // A creation-only attribute is taken when the toolbar is made.
    uiViewAttrs generic = logged(uiVwPosition | uiVwCanvasMovable);
    generic.canvasmovable = 1;
    uiView* view = _UITBC(context, canvas, &generic, &a);
    ASSERT_NE(view, nullptr);
    got.mask = uiVwCanvasMovable;
    ASSERT_EQ(_UIVWG(context, view, &got), uiOk);
    EXPECT_EQ(got.canvasmovable, 1);
}

TEST_F(Toolbars, ARightToLeftBarStartsAtItsRightEnd) {
    // One button in a bar 120 pixels wide, 3 pixels from the leading end inside the bar's one-pixel border.
    auto pixel = [&](int x, int y) { return seen_pixel(_UI0MGVH(context, canvas), 10 + x, 10 + y) & 0xFFFFFF; };
    for (uint16_t direction : {uiOrderLeftToRight, uiOrderRightToLeft}) {
        if (direction == uiOrderRightToLeft) {
            uiAppAttrs right_to_left{};  // views take a reading order only in a right-to-left application
            right_to_left.mask = uiAppLayoutOrder;
            right_to_left.layout_order = uiOrderRightToLeft;
            ASSERT_EQ(_UIAPS(context, &right_to_left), uiOk);
        }
        uiTbAttrs a = items({{uiCmdCut, uiTbPush}});
        uiViewAttrs generic = logged(uiVwPosition | uiVwOuterSize | uiVwExtension);
        generic.x = 10, generic.y = 10;
        generic.outerwd = 120, generic.outerht = 28;
        generic.extension_mask = uiVwExtDirection;
        generic.direction = direction;
        uiView* view = _UITBC(context, canvas, &generic, &a);
        ASSERT_NE(view, nullptr);
        _UIVWMP(context, view);
        run_waiting();
        const bool leading_left = direction == uiOrderLeftToRight;
        const win::COLORREF ground = pixel(60, 14);
        // The outline one pixel outside the box: at 3 from the left, or at 116 from the right end.
        EXPECT_NE(pixel(leading_left ? 3 : 116, 14), ground) << direction;
        EXPECT_EQ(pixel(leading_left ? 116 : 3, 14), ground) << direction;
        EXPECT_EQ(_UIVWD(context, view), uiOk);
        run_waiting();
    }
}

}  // namespace

TEST_F(Toolbars, LetTheClickThatBringsTheApplicationToTheFrontGoBy) {
    uiTbAttrs a = items({{1, uiTbToggle}, {2, uiTbPush}});
    uiView* view = toolbar(&a);
    ASSERT_NE(view, nullptr);
    win::HWND frame = _UI0MGVH(context, canvas);
    while (win::GetParent(frame)) frame = win::GetParent(frame);
    auto state = [&] {
        uiMenuItemAttrs s{};
        s.mask = 0x200;
        EXPECT_EQ(_UITBGI(context, view, 1, &s), uiOk);
        return s.state != 0;
    };
    const int16_t first = 3 + 10;

    // Another program is in front: the pointer over a button shows no help, and the press that comes back
    // to us (press and release alike) runs nothing.
    win::SendMessage(frame, win::WM_ACTIVATEAPP, win::FALSE, 0);
    log.seen.clear();
    win::testing::MouseMove(_UI0MGVH(context, canvas), 10 + first, 24);
    win::testing::MouseDown(_UI0MGVH(context, canvas), 10 + first, 24);
    win::testing::MouseUp(_UI0MGVH(context, canvas), 10 + first, 24);
    run_waiting();
    EXPECT_TRUE(log.of(uiOpWindowCommand).empty());
    EXPECT_TRUE(log.of(uiOpWindowItemHighlight).empty());
    EXPECT_FALSE(state());

    // In front again, the next click runs the button.
    win::SendMessage(frame, win::WM_ACTIVATEAPP, win::TRUE, 0);
    click(first, 14);
    ASSERT_EQ(log.of(uiOpWindowCommand).size(), 1u);
    EXPECT_TRUE(state());
}
