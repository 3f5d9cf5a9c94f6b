// A drawn view in a document window to put toolbars in, with items made from command numbers.
#pragma once

#include <initializer_list>
#include <utility>

#include <platform/window/testing.h>
#include <viewkit/toolbar.h>

#include "../../controls/tests/controls_fixture.h"

struct Toolbars : DocumentWindow {
    uiView* canvas = nullptr;  // a drawn view hands pointer input to the windowless views in it
    uiMenuItemAttrs records[6] = {};
    uiMenuItemAttrs* pointers[6] = {};

    void SetUp() override { open_with_canvas(true); }

    void open_with_canvas(bool offscreen_host) {
        open(offscreen_host);
        uiWindowAttrs attributes{};
        attributes.mask = uiWnCallback;
        attributes.callback = log_event;
        attributes.userdata = reinterpret_cast<uintptr_t>(&log);
        ASSERT_EQ(_UIWNS(context, window, &attributes), uiOk);
        uiViewAttrs generic{};
        generic.mask = uiVwPosition | uiVwOuterSize;
        generic.outerwd = 280, generic.outerht = 200;
        canvas = _UIDNC(context, content, &generic, nullptr);
        ASSERT_NE(canvas, nullptr);
        _UIVWMP(context, canvas);
        run_waiting();
    }

    /// Items of the given command numbers and types (push buttons unless given).
    uiTbAttrs items(std::initializer_list<std::pair<uint16_t, uint16_t>> list) {
        uiTbAttrs a{};
        a.mask = uiTbMenu;
        int n = 0;
        for (auto [id, type] : list) {
            records[n] = uiMenuItemAttrs{};
            records[n].mask = 0x1 | 0x2 | (id < 0x8000 ? 0x10u : 0u);
            records[n].id = id;
            records[n].type = type;
            records[n].icon = {const_cast<char*>("CUT"), -1, 0};
            pointers[n] = &records[n];
            ++n;
        }
        a.nitems = static_cast<uint16_t>(n);
        a.items = pointers;
        return a;
    }

    uiView* toolbar(uiTbAttrs* a, int16_t x = 10, int16_t y = 10) {
        uiViewAttrs generic = logged(uiVwPosition);
        generic.x = x, generic.y = y;
        uiView* view = _UITBC(context, canvas, &generic, a);
        if (view) _UIVWMP(context, view);
        run_waiting();
        return view;
    }

    std::pair<int16_t, int16_t> size_of(uiView* view) {
        uiViewAttrs a{};
        a.mask = uiVwInnerSize;
        EXPECT_EQ(_UIVWG(context, view, &a), uiOk);
        return {a.innerwd, a.innerht};
    }

    /// A click at a point of the toolbar (10, 10 in the content).
    void click(int16_t x, int16_t y) {
        win::testing::Click(_UI0MGVH(context, canvas), 10 + x, 10 + y);
        run_waiting();
    }
};
