// A started window system whose windows record every event they get.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/testing.h>

#include "../../tests/fixture.h"

namespace window_tests {

// The host's own choice (the test services' X server) stands; without one, the off-screen host.
inline const bool host_chosen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

// One recorded event. The item is copied from the command data whatever the op is, so it means
// something only for command events. The target is kept for comparing addresses and may outlive
// the window it names.
struct Seen {
    uint16_t op;
    void* target;
    uint16_t item;
};

struct Log {
    std::vector<Seen> events;
    std::vector<uint16_t> ops() const {
        std::vector<uint16_t> out;
        for (const Seen& s : events) out.push_back(s.op);
        return out;
    }
    int count(uint16_t op) const {
        int n = 0;
        for (const Seen& s : events) n += s.op == op;
        return n;
    }
};

// The user data must be the address of a Log that lives as long as the callback can be called.
inline void record(yvContext*, uiEvent* event, uintptr_t user_data) {
    reinterpret_cast<Log*>(user_data)->events.push_back({event->op, event->target, event->data.command.item});
}

// Borrows the characters instead of copying them, so s has to outlive the use of the result. The
// length is given as -1, not counted.
inline uiString text(const char* s) {
    return uiString{const_cast<char*>(s), -1, 0};
}

/// A window system in frame mode (or top-level documents mode); the root frame and the window system
/// report to the same log.
struct WindowSystem : StartedApp {
    // The root frame and the windows from make() write here, while the window system's own
    // callback writes to ws_log.
    Log log;
    Log ws_log;
    bool top_level = false;

    // Each test calls this itself, since SetUp() does not start the window system. A failed ASSERT
    // leaves only this function, and the test body goes on.
    void start(bool top_level_documents, uiMenuDesc* menu = nullptr) {
        top_level = top_level_documents;
        uiWindowAttrs root{};
        root.mask = uiWnCallback;
        root.callback = record;
        root.userdata = reinterpret_cast<uintptr_t>(&log);
        uiWsAttrs attributes{};
        // The menu bar bit is set only when a menu is given.
        attributes.mask = uiWsCallback | uiWsRootFrame | uiWsTopLevelDocs | (menu ? static_cast<uint32_t>(uiWsMenuBar) : 0u);
        attributes.callback = record;
        attributes.user_data = reinterpret_cast<uintptr_t>(&ws_log);
        attributes.root_frame = &root;
        attributes.top_level_documents = top_level_documents ? 1 : 0;
        attributes.menu_bar = menu;
        ASSERT_EQ(_UIWSST(context, &attributes), uiOk);
    }

    void SetUp() override {
        // With an overwrite argument of 0, setenv also returns 0 when the variable is already set,
        // so this fails only if the call itself failed.
        ASSERT_TRUE(host_chosen);
        StartedApp::SetUp();
    }
    void TearDown() override {
        // Expects a running window system, so a test that stops it has to start it again before it
        // ends. It is stopped before the application beneath it.
        EXPECT_EQ(_UIWSSH(context), uiOk);
        StartedApp::TearDown();
    }

    // The result is not checked here and may be null. A modality of 0 leaves its mask bit out.
    uiWindow* make(uint16_t kind, int16_t wd = 200, int16_t ht = 120, uint16_t modality = 0) {
        uiWindowAttrs a{};
        a.mask = uiWnCallback | uiWnType | uiWnTitle | uiWnSize | (modality ? static_cast<uint32_t>(uiWnModality) : 0u);
        a.callback = record;
        a.userdata = reinterpret_cast<uintptr_t>(&log);
        a.type = kind;
        a.title = text("sample");
        a.wd = wd;
        a.ht = ht;
        a.modality = modality;
        return _UIWNC(context, &a);
    }

    uiWindow* root() {
        uiWindow* r = nullptr;
        _UIWSGR(context, &r);
        return r;
    }

    // Handles what is queued, without waiting for a quit.
    void serve() {
        uint16_t stopped = 0;
        ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }

    static win::HWND native(uiWindow* window) { return _UI0MGWH(nullptr, window); }
    static win::RECT client_of(uiWindow* window) {
        win::RECT rect{};
        win::GetClientRect(native(window), &rect);
        return rect;
    }
};

/// A menu description on the test's stack: items with labels, ids, and submenus.
struct MenuBuilder {
    std::vector<uiMenuItemAttrs> items;
    std::vector<uiMenuItemAttrs*> pointers;

    MenuBuilder& item(const char* label, uint16_t id, bool enabled = true) {
        uiMenuItemAttrs a{};
        a.mask = uiMiType | uiMiId | uiMiLabel | uiMiEnabled;
        a.type = uiItemCommand;
        a.id = id;
        a.label = text(label);
        a.enabled = enabled ? 1 : 0;
        items.push_back(a);
        return *this;
    }
    // Takes the inner description as it stands now, so inner must be complete before this call and
    // must stay alive afterwards.
    MenuBuilder& submenu(const char* label, uint16_t id, MenuBuilder& inner) {
        item(label, id);
        items.back().mask |= uiMiSubmenu;
        items.back().submenu = inner.description();
        return *this;
    }
    uiMenuDesc description() {
        // The pointers are rebuilt on each call because adding to items can move its elements. The
        // result borrows both vectors and goes stale once another item is added.
        pointers.clear();
        for (uiMenuItemAttrs& a : items) pointers.push_back(&a);
        return uiMenuDesc{static_cast<uint16_t>(pointers.size()), pointers.data()};
    }
};

}  // namespace window_tests
