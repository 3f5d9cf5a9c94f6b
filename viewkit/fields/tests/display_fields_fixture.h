// Display fields in rows of a drawn view, whose window they draw in, and reading their selection back.
#pragma once

#include <utility>

#include "fields_fixture.h"

struct DisplayFieldsFixture : Fields {
    uiView* canvas = nullptr;
    static constexpr int16_t width = 160, height = 26, row_step = 40, left = 10, top = 10;

    void open_canvas(bool offscreen_host) {
        open(offscreen_host);
        make_canvas();
    }

    /// Another document window with its canvas, in the running window system.
    void open_canvas_in_new_window() {
        uiWindowAttrs attributes{};
        attributes.mask = uiWnSize;
        attributes.wd = 300, attributes.ht = 260;
        window = _UIWNC(context, &attributes);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(_UIWNSH(context, window), uiOk);
        content = _UIWNGC(context, window);
        make_canvas();
    }

    void make_canvas() {
        uiViewAttrs generic{};
        generic.mask = uiVwPosition | uiVwOuterSize;
        generic.outerwd = 280, generic.outerht = 220;
        canvas = _UIDNC(context, content, &generic, nullptr);
        ASSERT_NE(canvas, nullptr);
        _UIVWMP(context, canvas);
        run_waiting();
    }

    /// A display field in a row of the canvas, with a value and more of its record when given.
    uiView* display(int row, const char* value = nullptr, const uiFiAttrs* more = nullptr) {
        uiFiAttrs a = more ? *more : uiFiAttrs{};
        a.mask |= uiFiRendered;
        a.rendered = 1;
        if (value) {
            a.mask |= uiFiValue;
            a.value = text(value);
        }
        uiViewAttrs generic = logged(uiVwPosition | uiVwOuterSize);
        generic.x = left, generic.y = static_cast<int16_t>(top + row_step * row);
        generic.outerwd = width, generic.outerht = height;
        uiView* view = _UIFIC(context, canvas, &generic, &a);
        if (view) _UIVWMP(context, view);
        run_waiting();
        return view;
    }

    std::pair<int32_t, int32_t> selection_of(uiView* view) {
        uiFiAttrs a{};
        a.mask = uiFiSelection;
        EXPECT_EQ(_UIFIG(context, view, &a), uiOk);
        return {a.fselect, a.lselect};
    }
};
