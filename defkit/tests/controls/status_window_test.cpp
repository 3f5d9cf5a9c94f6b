// The status window run modally on the offscreen host: the work callback drives the bar, a click on the
// button ends the run.
#include <platform/window/gdi.h>

#include "controls_fixture.h"

namespace {

// Runs a status window modally and lets its own work callback play the user. Each slice reads the
// percentage back and raises it by ten; once it is 100, a slice saves an image and clicks the
// button, which calls the cancel callback and ends the run. A Task passed as user data links the
// callbacks to the test, so it has to live as long as the window can call them. The other tests
// create windows without running them and check defaults, limits and size.
struct StatusWindow : ControlTest {
    // Counts what the callbacks did. A nested_run of -1 means the nested run has not been tried;
    // any answer of 0 or more ends the trying.
    struct Task {
        StatusWindow* test = nullptr;
        int slices = 0;
        int cancels = 0;
        int nested_run = -1;
        bool clicked = false;
    };

    // Each field is filled in, but the mask decides which optional ones count. User data and both
    // callbacks are added whatever the caller passes.
    wgswStatus* make(Task& task, uint32_t mask = wgswFirstText | wgswPercentage | wgswButtonLabel) {
        wgswAttrs a{};
        a.mask = mask | wgswUserData | wgswCancelCallback | wgswWorkCallback;
        a.first_text = uiString{"Copying rows", uiLengthMeasured, 0};
        a.button_label = uiString{"Cancel", uiLengthMeasured, 0};
        a.percentage = 0;
        a.user_data = reinterpret_cast<uintptr_t>(&task);
        a.cancel = [](yvContext*, wgswStatus*, uintptr_t data) { ++reinterpret_cast<Task*>(data)->cancels; };
        a.work = work_slice;
        task.test = this;
        return _WGSWC(context, &a);
    }

    /// One slice of work: ten percent more; at 100 percent the user presses Cancel.
    static void work_slice(yvContext* context, wgswStatus* status, uintptr_t data) {
        auto& task = *reinterpret_cast<Task*>(data);
        ++task.slices;
        // Tried in the first slice only, while the outer run is active.
        if (task.nested_run < 0) task.nested_run = _WGSWRU(context, status);
        wgswAttrs a{};
        a.mask = wgswPercentage;
        ASSERT_EQ(_WGSWG(context, status, &a), 0);
        // From 0, slices 1 to 10 bring the value to 100, and slice 11 is the first to get past
        // this branch. That is why the test expects at least 11 slices.
        if (a.percentage < 100) {
            a.percentage = static_cast<uint16_t>(a.percentage + 10);
            ASSERT_EQ(_WGSWS(context, status, &a), 0);
            return;
        }
        // More slices may come before the run ends; without this guard they would click again and
        // could raise the cancel count above one.
        if (task.clicked) return;
        // Set before the click, so that a slice arriving while the click is handled already
        // returns above.
        task.clicked = true;
        // Has to come before the click, while the window is still up as the top modal one.
        task.test->save_image(status);
        wgswAttrs parts{};
        parts.mask = wgswParts;
        _WGSWG(context, status, &parts);
        win::testing::Click(task.test->button_of(status), 5, 5);
    }

    win::HWND button_of(wgswStatus* status) {
        // The button is the content view's push button: the only child that takes a click.
        uiView* content = _UIWNGC(context, window_of(status));
        for (uiView* child = _UIVWGZ(context, content); child; child = _UIVWGA(context, child))
            if (_UIVWGC(context, child) == _UIPBVC(context)) return _UI0MGVH(context, child);
        return 0;
    }
    // The argument plays no part: the answer is the top modal window, so the helpers built on this
    // call belong inside a run.
    uiWindow* window_of(wgswStatus* status) {
        // The window is found as the active (modal) one while the run goes on, else as the last made.
        (void)status;
        return _SSUIAPTM_TOPMODAL(context);
    }
    // Told apart from the other labels by its text ending in '%'. The test for empty text comes
    // before back(), which needs at least one character.
    uiView* percentage_label(wgswStatus* status) {
        uiView* content = _UIWNGC(context, window_of(status));
        for (uiView* child = _UIVWGZ(context, content); child; child = _UIVWGA(context, child)) {
            std::string text = label_text(child);
            if (_UIVWGC(context, child) == _UILBVC(context) && !text.empty() && text.back() == '%') return child;
        }
        return nullptr;
    }
    void save_image(wgswStatus* status) {
        // Kept in a member because the test compares it after the run, when the window can no
        // longer be found this way.
        percentage_shown = label_text(percentage_label(status));
        pump_paint(status);
        win::testing::SaveWindowImage(_UI0MGWH(context, window_of(status)), image_path("status-window"));
    }
    void pump_paint(wgswStatus*) { _UIWSSY(context); }

    std::string percentage_shown;
};

TEST_F(StatusWindow, WorkDrivesTheBarToOneHundredAndCancelEndsTheRunOnce) {
    Task task;
    wgswStatus* status = make(task);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(_WGSWRU(context, status), uiOk);
    EXPECT_EQ(task.cancels, 1);
    EXPECT_TRUE(task.clicked);
    EXPECT_EQ(percentage_shown, "100%");
    EXPECT_GE(task.slices, 11);
    EXPECT_EQ(task.nested_run, 0);  // a second run from inside the first does not nest

    // The run is over: nothing is called any more.
    const int slices = task.slices;
    pump();
    EXPECT_EQ(task.slices, slices);
    EXPECT_EQ(task.cancels, 1);
    _WGSWD(context, status);
}

TEST_F(StatusWindow, ShowsThePartsItsRecordGives) {
    struct Case {
        uint32_t mask;
        uint16_t parts;
    } cases[] = {
        {wgswPercentage, wgswShowBar},
        {0, wgswShowSecondText | wgswShowButton},
        {wgswFirstText | wgswButtonLabel, wgswShowFirstText | wgswShowButton},
    };
    // With an empty mask the second text and the button are shown; once the mask names a part,
    // only the named parts are. Both texts are filled in for each case, so a text whose bit is
    // missing must have no effect: the label then reads "Cancel", not "Stop".
    for (const Case& c : cases) {
        wgswAttrs a{};
        a.mask = c.mask;
        a.first_text = uiString{"First", uiLengthMeasured, 0};
        a.button_label = uiString{"Stop", uiLengthMeasured, 0};
        wgswStatus* status = _WGSWC(context, &a);
        ASSERT_NE(status, nullptr);
        wgswAttrs got{};
        got.mask = wgswParts | wgswButtonLabel | wgswTitle;
        ASSERT_EQ(_WGSWG(context, status, &got), 0);
        EXPECT_EQ(got.parts, c.parts) << c.mask;
        EXPECT_EQ(std::string(got.button_label.text), c.mask & wgswButtonLabel ? "Stop" : "Cancel");
        EXPECT_EQ(std::string(got.title.text), "Status Window");
        _WGSWF(context, &got);
        _WGSWD(context, status);
    }
}

TEST_F(StatusWindow, PercentagesAboveOneHundredShowAsOneHundredAndTextsSizeTheWindowOnlyWhenIdle) {
    wgswAttrs a{};
    a.mask = wgswPercentage | wgswFirstText;
    a.percentage = 150;
    a.first_text = uiString{"Short", uiLengthMeasured, 0};
    wgswStatus* status = _WGSWC(context, &a);
    ASSERT_NE(status, nullptr);
    wgswAttrs got{};
    got.mask = wgswPercentage | wgswSize;
    ASSERT_EQ(_WGSWG(context, status, &got), 0);
    EXPECT_EQ(got.percentage, 100);
    // Kept aside because got is filled again after the longer text is set.
    const int16_t narrow = got.width;

    wgswAttrs longer{};
    longer.mask = wgswFirstText;
    std::string text(120, 'w');
    longer.first_text = uiString{text.c_str(), uiLengthMeasured, 0};
    // The window is not running here, so the new text may widen it.
    ASSERT_EQ(_WGSWS(context, status, &longer), 0);
    got.mask = wgswSize;
    ASSERT_EQ(_WGSWG(context, status, &got), 0);
    EXPECT_GT(got.width, narrow);
    _WGSWD(context, status);
}

}  // namespace
