// A shown document window with helpers to make buttons and labels, read their native state and click them.
#pragma once

#include <string>

#include <viewkit/buttons.h>

#include <platform/window/messages.h>
#include <platform/window/testing.h>

#include "../../controls/tests/controls_fixture.h"

struct ButtonWindow : DocumentWindow {
    int16_t next_y = 5;

    /// A generic record that logs events and stacks the controls down the window.
    uiViewAttrs placed(uint32_t more_mask = 0) {
        uiViewAttrs attributes = logged(uiVwPosition | more_mask);
        attributes.x = 5;
        attributes.y = next_y;
        next_y = static_cast<int16_t>(next_y + 30);
        return attributes;
    }

    static uiString text(const char* s) { return {const_cast<char*>(s), -1, 0}; }

    std::string native_text(uiView* view) {
        char buffer[256] = {};
        win::GetWindowText(_UI0MGVH(context, view), buffer, sizeof buffer);
        return buffer;
    }

    int native_check(uiView* view) {
        return static_cast<int>(win::SendMessage(_UI0MGVH(context, view), win::BM_GETCHECK, 0, 0));
    }

    void click(uiView* view) {
        win::testing::Click(_UI0MGVH(context, view), 6, 6);
        run_waiting();
    }
};
