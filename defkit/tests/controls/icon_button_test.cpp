// The icon push button under injected pointer input.
#include "controls_fixture.h"

namespace {

// Presses, drags and releases the injected pointer on an icon button and compares the operations
// it reports, in order, with what each step should give. The pointer helpers of the window fixture
// pump after each input, so client_ops is complete when it is read. A test that goes through
// several gestures clears client_ops between them.
struct IconButton : WindowTest {
    uiView* make(const char* icon, uiViewAttrs generic) {
        wgipAttrs a{};
        // Without a name the mask stays empty, which makes a button with no icon.
        if (icon) {
            a.mask = wgipIconName;
            a.icon = uiString{icon, uiLengthMeasured, 0};
        }
        uiView* button = _WGIPC(context, content, &generic, &a);
        if (button) _UIVWMP(context, button);
        pump();
        return button;
    }
    std::pair<int, int> inner(uiView* view) {
        uiViewAttrs a{};
        a.mask = uiVwInnerSize;
        _UIVWG(context, view, &a);
        return {a.innerwd, a.innerht};
    }
};

TEST_F(IconButton, TakesItsIconsSizeWithRoomForTheBevel) {
    // Started twice on purpose: a repeated start has to succeed as well.
    EXPECT_EQ(_WGIPSU(context), 0);
    EXPECT_EQ(_WGIPSU(context), 0);
    EXPECT_EQ(inner(make(nullptr, placed(0, 0))), std::make_pair(37, 37));
    EXPECT_EQ(inner(make("CUTM", placed(50, 0))), std::make_pair(21, 21));
    uiView* button = make("CUTM", placed(100, 0));
    ASSERT_TRUE(save_window("icon-buttons"));
    wgipAttrs got{};
    got.mask = wgipIconName;
    ASSERT_EQ(_WGIPG(context, button, &got), 0);
    EXPECT_STREQ(got.icon.text, "CUTM");
    _WGIPU(context, &got);
    EXPECT_EQ(_WGIPS(context, button, &got), 0);  // a record from get goes back unchanged
    // Freed last, because the set above still reads the icon name from this record.
    _WGIPF(context, &got);
}

TEST_F(IconButton, PressLeaveReturnReleaseReportsEachStepAndTheClick) {
    uiView* button = make("CUTM", placed(20, 20));
    ASSERT_NE(button, nullptr);
    press(button, 5, 5);
    // The button is 21 by 21, so (60, 60) lies outside it and (6, 6) inside.
    move(button, 60, 60);
    move(button, 6, 6);
    release(button, 6, 6);
    EXPECT_EQ(client_ops, (std::vector<uint16_t>{wgipOpPressed, wgipOpLeft, wgipOpReturned, wgipOpClick}));
    EXPECT_EQ(last_event.target, button);

    // Released outside: no click.
    client_ops.clear();
    press(button, 5, 5);
    move(button, 60, 60);
    release(button, 60, 60);
    EXPECT_EQ(client_ops, (std::vector<uint16_t>{wgipOpPressed, wgipOpLeft}));

    // A new inner size while pressed brings the button up: the release then makes no click.
    client_ops.clear();
    press(button, 5, 5);
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    size.innerwd = 40;
    size.innerht = 40;
    // The resize comes between press and release, so the release that follows finds the button
    // already up.
    ASSERT_EQ(_UIVWS(context, button, &size), uiOk);
    release(button, 5, 5);
    EXPECT_EQ(client_ops, (std::vector<uint16_t>{wgipOpPressed}));
}

TEST_F(IconButton, ADisabledButtonIgnoresThePointerAndANotifyArrivesThroughTheQueue) {
    uiViewAttrs generic = placed(20, 20);
    // Added to the mask, not put in its place: without uiVwCallback nothing would be recorded, and
    // the empty result below would prove nothing.
    generic.mask |= uiVwEnabled;
    generic.enabled = 0;
    uiView* button = make("CUTM", generic);
    ASSERT_TRUE(save_window("icon-button-disabled"));
    press(button, 5, 5);
    release(button, 5, 5);
    EXPECT_TRUE(client_ops.empty());

    uiViewAttrs enable{};
    enable.mask = uiVwEnabled;
    enable.enabled = 1;
    ASSERT_EQ(_UIVWS(context, button, &enable), uiOk);
    press(button, 5, 5);
    release(button, 5, 5);
    // The same button and the same point now report a press and a click, so it was the disabled
    // state that kept them back.
    EXPECT_EQ(client_ops, (std::vector<uint16_t>{wgipOpPressed, wgipOpClick}));

    client_ops.clear();
    ASSERT_EQ(_WGIPNO(context, button), uiOk);
    EXPECT_TRUE(client_ops.empty());  // not yet: it is queued
    pump();
    // The notification gives a click alone, with no press before it.
    EXPECT_EQ(client_ops, (std::vector<uint16_t>{wgipOpClick}));
}

}  // namespace
