// The serialiser fixture with a document window, the box family started and registered, and a few helpers
// for the composite controls' tests.
#pragma once

#include <defkit/box.h>

#include "serial_fixture.h"

#include <vector>

// Gives a test started serialisers, the registered box family and a window to build in, with
// helpers that make views and read their geometry back. SetUp runs the base set-up first,
// registers the controls and the box family, and only then makes the window; a failed assertion
// ends it at that point. Tests build under content and call serve when queued events must be
// handled before they look.
class ControlsTest : public SerialTest {
  public:
    struct Geometry {
        int16_t x, y, width, height;
        bool operator==(const Geometry&) const = default;
    };

  protected:
    void SetUp() override {
        SerialTest::SetUp();
        ASSERT_EQ(_KAZUCSI(context), 0);
        ASSERT_EQ(_WGBXSU(context), 0);
        ASSERT_EQ(_WGBXREG(context), 0);
        window = make_window();
        ASSERT_NE(window, nullptr);
        content = _UIWNGC(context, window);
    }

    /// Serves the queued events (destroy events among them).
    void serve() {
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
    }
    // Follows the sibling chain until null, so grandchildren do not count.
    int children(uiView* parent) {
        int count = 0;
        for (uiView* child = _UIVWGZ(context, parent); child; child = _UIVWGA(context, child)) ++count;
        return count;
    }
    // The width alone decides: when it is 0 the height is ignored and no size is flagged.
    uiView* make_box(uiView* parent, wgbxAttrs* attributes, int16_t width = 0, int16_t height = 0) {
        uiViewAttrs generic{};
        if (width) {
            generic.mask = uiVwInnerSize;
            generic.innerwd = width;
            generic.innerht = height;
        }
        return _WGBXC(context, parent, &generic, attributes);
    }
    /// A plain view of a fixed outer size at (x, y).
    uiView* make_sized(uiView* parent, int16_t width, int16_t height) {
        uiViewAttrs generic{};
        generic.mask = uiVwOuterSize;
        generic.outerwd = width;
        generic.outerht = height;
        return _UIVWC(context, nullptr, parent, &generic, nullptr);
    }
    Geometry geometry(uiView* view) {
        uiViewAttrs read{};
        read.mask = uiVwPosition | uiVwOuterSize;
        _UIVWG(context, view, &read);
        return {read.x, read.y, read.outerwd, read.outerht};
    }
    // Appends, so the order of calls is the order of the stacks.
    wgbxStack* view_stack(wgbxStack* parent, uiView* view) {
        wgbxStackAttrs a{};
        a.mask = wgbxStKind | wgbxStView;
        a.kind = wgbxViewStack;
        a.view = view;
        return _WGBXTC(context, parent, wgbxLastChild, &a);
    }

    uiWindow* window = nullptr;
    uiView* content = nullptr;
};

// GoogleTest picks this up for failure messages, giving text like (10, 20, 30 x 40).
inline std::ostream& operator<<(std::ostream& out, const ControlsTest::Geometry& g) {
    return out << "(" << g.x << ", " << g.y << ", " << g.width << " x " << g.height << ")";
}
