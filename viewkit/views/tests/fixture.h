// A started window system with one shown document window whose content view logs the events it gets.
#pragma once

#include <cstdlib>
#include <vector>

#include <platform/window/api.h>

#include "../../tests/fixture.h"

// Gives tests a shown window to act on and a record of the events that follow. The window, its
// content view and the views made by child all get log_event as callback with the address of one
// log, so their events land in a single list in order of arrival. A test acts, calls run_waiting
// to have waiting events served, then counts entries.
struct EventLog {
    std::vector<uiEvent> events;
    std::vector<uint16_t> ops() const {
        std::vector<uint16_t> list;
        for (const uiEvent& event : events) list.push_back(event.op);
        return list;
    }
    // A null target counts the op for all targets.
    int count(uint16_t op, const void* target = nullptr) const {
        int n = 0;
        for (const uiEvent& event : events) n += event.op == op && (!target || event.target == target);
        return n;
    }
};

inline void log_event(yvContext*, uiEvent* event, uintptr_t user_data) {
    // The event is copied, but its target stays a plain pointer that may outlive the view, so
    // compare it and don't follow it.
    reinterpret_cast<EventLog*>(user_data)->events.push_back(*event);
}

struct DocumentWindow : StartedWindowSystem {
    EventLog log;
    uiWindow* window = nullptr;
    uiView* content = nullptr;

    void SetUp() override {
        StartedWindowSystem::SetUp();
        uiWindowAttrs attributes{};
        attributes.mask = uiWnCallback | uiWnSize;
        attributes.callback = log_event;
        attributes.userdata = reinterpret_cast<uintptr_t>(&log);
        attributes.wd = 200;
        attributes.ht = 120;
        window = _UIWNC(context, &attributes);
        ASSERT_NE(window, nullptr);
        content = _UIWNGC(context, window);
        ASSERT_NE(content, nullptr);
        uiViewAttrs view{};
        view.mask = uiVwCallback;
        view.callback = log_event;
        view.userdata = reinterpret_cast<uintptr_t>(&log);
        ASSERT_EQ(_UIVWS(context, content, &view), uiOk);
        ASSERT_EQ(_UIWNSH(context, window), uiOk);
        run_waiting();
        // Drops the events of creating and showing the window, so counts start from zero in each
        // test.
        log.events.clear();
    }

    void run_waiting() {
        uint16_t stopped = 0;
        ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }

    /// A plain view below `parent`, logging, with the given place and size.
    uiView* child(uiView* parent, int16_t x, int16_t y, int16_t wd, int16_t ht, uint32_t extra_mask = 0,
                  uiViewAttrs* more = nullptr) {
        // Works on a copy, leaving the caller's struct unchanged. extra_mask names the fields of
        // more to apply, as with uiVwTabStop and a tabstop of 0; callback, user data, position and
        // size are overwritten below.
        uiViewAttrs attributes = more ? *more : uiViewAttrs{};
        attributes.mask |= uiVwCallback | uiVwPosition | uiVwOuterSize | extra_mask;
        attributes.callback = log_event;
        attributes.userdata = reinterpret_cast<uintptr_t>(&log);
        attributes.x = x;
        attributes.y = y;
        attributes.outerwd = wd;
        attributes.outerht = ht;
        uiView* view = _UIVWC(context, nullptr, parent, &attributes, nullptr);
        if (view) _UIVWMP(context, view);
        return view;
    }
};
