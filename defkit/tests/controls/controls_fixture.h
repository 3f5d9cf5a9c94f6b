// A context with the toolkit's window system on the offscreen host, for the composite controls, with helpers
// that read what a control shows and write a window's image.
#pragma once

#include <defkit/defkit.h>
#include <gtest/gtest.h>
#include <platform/window/testing.h>

#include <cstdlib>
#include <string>

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
    }
    void TearDown() override {
        pump();
        EXPECT_EQ(_UIWSSH(context), uiOk);
        EXPECT_EQ(_UIAPSH(context), uiOk);
        _YVCND(context);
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

    yvContext* context = nullptr;
};
