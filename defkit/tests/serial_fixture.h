// A context with the toolkit's window system (offscreen), the resource manager and the serialisers started,
// a root node, and a reader of the codes pushed on the error stack.
#pragma once

#include "test_context.h"

#include <vector>

class SerialTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ToolkitTest::SetUp());
        ASSERT_EQ(_KAZSU(context, nullptr), 0);
        ASSERT_EQ(_KAZUSU(context), 0);
        root = _KAZNCR(context);
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override {
        _KAZNDY(context, root, nullptr);
        _KAZUSD(context);
        _KAZSD(context);
        EXPECT_EQ(context->slot[yvSlotResources], nullptr);
        ToolkitTest::TearDown();
    }

    /// The codes on the error stack, newest first.
    std::vector<int> pushed() { return pushed_codes(context); }
    void clear_errors() { _YVERCL(context); }

    uiWindow* make_window() {
        uiWindowAttrs attributes{};
        attributes.mask = uiWnType;
        attributes.type = uiWindowDocument;
        return _UIWNC(context, &attributes);
    }
    uiView* make_view(uiView* parent, uiViewClass* view_class = nullptr) {
        uiViewAttrs attributes{};
        return _UIVWC(context, view_class, parent, &attributes, nullptr);
    }

    kazNode* root = nullptr;
};
