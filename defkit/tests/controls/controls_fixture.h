// A context with the toolkit's window system on the offscreen host, for the composite controls, with helpers
// that read what a control shows and write a window's image.
#pragma once

#include <platform/window/testing.h>

#include "../test_context.h"

#include <string>
#include <vector>

class ControlTest : public ToolkitTest {
  protected:
    void TearDown() override {
        pump();
        ToolkitTest::TearDown();
    }

    /// Serves everything the host and the toolkit have waiting.
    void pump() {
        win::testing::Pump();
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
    }

    std::string label_text(uiView* label) {
        uiLbAttrs a{};
        a.mask = uiLbLabel;
        if (_UILBG(context, label, &a) != uiOk) return "<none>";
        std::string text = a.label.text ? std::string(a.label.text, a.label.length) : std::string();
        _UILBF(context, &a);
        return text;
    }

    /// Where screenshots of the tests go, for the documents: the build's tests folder.
    static std::string image_path(const std::string& name) {
        return std::string(QUERLINE_BINARY_DIR) + "/tests/" + name + ".png";
    }
};

/// A shown document window with a content view, and a record of the client events its views report.
class WindowTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        uiWindowAttrs a{};
        a.mask = uiWnType | uiWnSize;
        a.type = uiWindowDocument;
        a.wd = 320;
        a.ht = 240;
        window = _UIWNC(context, &a);
        ASSERT_NE(window, nullptr);
        content = _UIWNGC(context, window);
        ASSERT_EQ(_UIWNSH(context, window), uiOk);
        pump();
    }
    void TearDown() override {
        if (window) _UIWND(context, window);
        ControlTest::TearDown();
    }

    /// A generic record that places a view and makes the test's recorder its callback.
    uiViewAttrs placed(int16_t x, int16_t y) {
        uiViewAttrs a{};
        a.mask = uiVwPosition | uiVwCallback;
        a.x = x;
        a.y = y;
        a.callback = record_event;
        a.userdata = reinterpret_cast<uintptr_t>(this);
        return a;
    }
    static void record_event(yvContext*, uiEvent* event, uintptr_t data) {
        auto* test = reinterpret_cast<WindowTest*>(data);
        if (event->op >= uiOpClient) test->client_ops.push_back(event->op);
        test->last_event = *event;
    }

    /// The native window that takes a view's input, and where the view's point (x, y) lies in it.
    struct Target {
        win::HWND hwnd;
        int x, y;
    };
    Target at(uiView* view, int x, int y) {
        win::HWND own = _UI0MGVH(context, view);
        for (uiView* v = view; v && _UI0MGVH(context, v) == own; v = _UIVWGP(context, v)) {
            if (_UIVWGP(context, v) && _UI0MGVH(context, _UIVWGP(context, v)) != own) break;
            if (!_UIVWGP(context, v)) break;
            uiViewAttrs where{};
            where.mask = uiVwPosition;
            _UIVWG(context, v, &where);
            x += where.x;
            y += where.y;
        }
        return {own, x, y};
    }
    void press(uiView* view, int x, int y) {
        Target t = at(view, x, y);
        win::testing::MouseDown(t.hwnd, t.x, t.y);
        pump();
    }
    void move(uiView* view, int x, int y) {
        Target t = at(view, x, y);
        win::testing::MouseMove(t.hwnd, t.x, t.y);
        pump();
    }
    void release(uiView* view, int x, int y) {
        Target t = at(view, x, y);
        win::testing::MouseUp(t.hwnd, t.x, t.y);
        pump();
    }
    bool save_window(const std::string& name) {
        _UIWSSY(context);
        pump();
        return win::testing::SaveWindowImage(_UI0MGWH(context, window), image_path(name));
    }

    uiWindow* window = nullptr;
    uiView* content = nullptr;
    std::vector<uint16_t> client_ops;
    uiEvent last_event{};
};

/// The fixture `Base` with the resource manager and the serialisers started, the families that register_families()
/// registers, and a root node to save views below.
template <typename Base>
class WithSerialisers : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        ASSERT_EQ(_KAZSU(this->context, nullptr), 0);
        ASSERT_EQ(_KAZUSU(this->context), 0);
        ASSERT_NO_FATAL_FAILURE(register_families());
        saved_root = _KAZNCR(this->context);
    }
    void TearDown() override {
        _KAZNDY(this->context, saved_root, nullptr);
        _KAZUSD(this->context);
        _KAZSD(this->context);
        Base::TearDown();
    }
    virtual void register_families() = 0;

    kazNode* saved_root = nullptr;
};
