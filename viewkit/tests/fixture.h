// A started application on a fresh context, stopped and checked for balance at the end of each test.
#pragma once

#include <gtest/gtest.h>
#include <viewkit/viewkit.h>

struct StartedApp : ::testing::Test {
    yvContext* context = nullptr;

    /// The application's start record; null for the defaults.
    virtual const uiAppAttrs* application_attributes() { return nullptr; }

    void SetUp() override {
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_UIAPST(context, application_attributes()), uiOk);
    }

    void TearDown() override {
        ASSERT_EQ(_UIAPSH(context), uiOk);
        // Every slot is empty again, so the context block can go.
        EXPECT_EQ(_YVCND(context), 0);
    }
};

/// A started application with its window system.
struct StartedWindowSystem : StartedApp {
    /// The window system's start record; null for the defaults. Called once the application runs.
    virtual const uiWsAttrs* window_system_attributes() { return nullptr; }

    void SetUp() override {
        StartedApp::SetUp();
        ASSERT_EQ(_UIWSST(context, window_system_attributes()), uiOk);
    }
    void TearDown() override {
        EXPECT_EQ(_UIWSSH(context), uiOk);
        StartedApp::TearDown();
    }
};
