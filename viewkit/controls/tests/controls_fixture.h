// A shown document window of a started window system, and a log of the events that views receive.
#pragma once

#include <string>
#include <vector>

#include <platform/window/api.h>

#include "../../tests/fixture.h"

struct Seen {
    uiView* view;
    uiEvent event;
};

struct EventLog {
    std::vector<Seen> seen;

    /// The events of one op, in arrival order.
    std::vector<Seen> of(uint16_t op) const {
        std::vector<Seen> found;
        for (const Seen& s : seen)
            if (s.event.op == op) found.push_back(s);
        return found;
    }
    std::vector<Seen> of(uint16_t op, const uiView* view) const {
        std::vector<Seen> found;
        for (const Seen& s : of(op))
            if (s.view == view) found.push_back(s);
        return found;
    }
};

inline void log_event(yvContext*, uiEvent* event, uintptr_t user_data) {
    reinterpret_cast<EventLog*>(user_data)->seen.push_back({static_cast<uiView*>(event->target), *event});
}

struct DocumentWindow : StartedWindowSystem {
    uiWindow* window = nullptr;
    uiView* content = nullptr;
    EventLog log;

    void open(bool offscreen_host) {
        if (offscreen_host) setenv("QT_QPA_PLATFORM", "offscreen", 0);
        StartedWindowSystem::SetUp();
        uiWindowAttrs attributes{};
        attributes.mask = uiWnSize | uiWnTitle;
        attributes.wd = 300;
        attributes.ht = 260;
        attributes.title = {const_cast<char*>("Controls"), -1, 0};
        window = _UIWNC(context, &attributes);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(_UIWNSH(context, window), uiOk);
        content = _UIWNGC(context, window);
        ASSERT_NE(content, nullptr);
        run_waiting();
        log.seen.clear();
    }

    void TearDown() override {
        if (window) {
            EXPECT_EQ(_UIWND(context, window), uiOk);
        }
        run_waiting();
        StartedWindowSystem::TearDown();
    }

    /// A generic record that logs the view's events.
    uiViewAttrs logged(uint32_t more_mask = 0) {
        uiViewAttrs attributes{};
        attributes.mask = uiVwCallback | more_mask;
        attributes.callback = log_event;
        attributes.userdata = reinterpret_cast<uintptr_t>(&log);
        return attributes;
    }

    /// A plain drawn view in the window's content, mapped: the page that a form lays its controls on.
    uiView* drawn_page(int16_t y, int16_t width, int16_t height) {
        uiViewAttrs attributes{};
        attributes.mask = uiVwPosition | uiVwOuterSize;
        attributes.x = 0, attributes.y = y, attributes.outerwd = width, attributes.outerht = height;
        uiDnAttrs plain{};
        uiView* page = _UIDNC(context, content, &attributes, &plain);
        if (page) _UIVWMP(context, page);
        return page;
    }

    void run_waiting() {
        uint16_t stopped = 0;
        ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }

    win::HWND parent_window() { return _UI0MGWH(context, window); }
};
