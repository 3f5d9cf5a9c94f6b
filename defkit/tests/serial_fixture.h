// A context with the toolkit's window system (offscreen), the resource manager and the serialisers started,
// a root node, and a reader of the codes pushed on the error stack.
#pragma once

#include <defkit/defkit.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

class SerialTest : public ::testing::Test {
  protected:
    /// The application's start record; null for the defaults.
    virtual const uiAppAttrs* application_attributes() { return nullptr; }

    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_UIAPST(context, application_attributes()), uiOk);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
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
        EXPECT_EQ(_UIWSSH(context), uiOk);
        EXPECT_EQ(_UIAPSH(context), uiOk);
        _YVCND(context);
    }

    /// The codes on the error stack, newest first.
    std::vector<int> pushed() {
        std::vector<int> codes;
        for (size_t i = 0; i < _YVERDE(context); ++i) {
            yvErrRecord record{};
            if (_YVERG(context, &record, i) != 0) break;
            codes.push_back(record.code);
            _YVERFR(context, &record);
        }
        return codes;
    }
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

    yvContext* context = nullptr;
    kazNode* root = nullptr;
};
